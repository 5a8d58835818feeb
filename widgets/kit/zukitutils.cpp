/*
 * Number texts, tool tip tables and width fitting for the kit's widgets. The tool tip setters end
 * in buildToolTipHtml, the action one by way of a hook that this code fills during static
 * initialisation. The fitting calls wrap their measuring in a function and give it to a
 * WidthKeeper, a named child of the fitted widget, which runs it at once and again after font,
 * style or entry changes. A widget has one keeper, and a later call only swaps the function in it.
 */
#include "widgets/kit/zukitutils.h"

#include "services/zuguiutils.h"

#include "services/zukithooks.h"
#include "services/zusettings.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMetaObject>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QWidget>

#include <cmath>
#include <functional>
#include <utility>

namespace ZuKitUtils {

QString formatNumber(double p_value, char p_format, int p_precision) {
  return ZuGuiUtils::formatNumber(p_value, p_format, p_precision);
}

// Both values are scaled and rounded before they are compared, so the rounding step decides, not
// the distance: with 2 decimals 0.996 and 1.004 both become 100 and are equal, while 1.004 and
// 1.006 become 100 and 101 and differ.
bool fuzzyEqual(double p_a, double p_b, int p_decimals) {
  const double factor = std::pow(10.0, qMax(0, p_decimals));
  return std::llround(p_a * factor) == std::llround(p_b * factor);
}

// The separator also stands before the first number: 1 and 2.5 with ';' and precision 2 give
// ";1;2.50". parseFloatList reads this back, since it skips the empty part at the front.
QString joinFloats(const QVector<float>& p_values, QChar p_separator, int p_precision) {
  QString text;
  for (float value : p_values)
    text += p_separator + formatNumber(value, 'h', p_precision);
  return text;
}

bool parseFloatList(const QString& p_text, QVector<float>* p_values, QChar p_separator) {
  p_values->clear();
  const QStringList parts = p_text.trimmed().split(p_separator, Qt::SkipEmptyParts);
  // Collected apart from p_values, so that a bad part leaves the caller with the list emptied
  // above and not with the numbers before it: "1;x" gives false and no numbers, "1;;2" gives true
  // and two.
  QVector<float> values;
  values.reserve(parts.size());
  for (const QString& part : parts) {
    bool ok = false;
    const float value = part.toFloat(&ok);
    if (!ok)
      return false;
    values.append(value);
  }
  *p_values = values;
  return true;
}

QString buildToolTipHtml(const QString& p_title,
                         const QKeySequence& p_shortcut,
                         const QString& p_description) {
  // The texts are escaped before any tag is added, so "<" or "&" in them shows as typed. Each
  // piece fills its own place marker before it is appended; a "%1" inside the title is thus never
  // replaced by the shortcut or the description.
  const QString title = p_title.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1Char(' '));
  QString html = QStringLiteral("<table><tr><td><b>%1</b></td>").arg(title);
  if (!p_shortcut.isEmpty())
    html += QStringLiteral("<td align=\"right\"><b>&nbsp;&nbsp;&nbsp;%1</b></td>")
                .arg(p_shortcut.toString(QKeySequence::NativeText).toHtmlEscaped());
  html += QStringLiteral("</tr>");
  if (!p_description.isEmpty())
    html +=
        QStringLiteral("<tr><td colspan=\"2\">%1</td></tr>")
            .arg(p_description.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br/>")));
  html += QStringLiteral("</table>");
  return html;
}

namespace {
// An action text without its mnemonic marks: "&&" stands for "&".
QString withoutMnemonics(QString p_text) {
  // The doubled mark is parked as the character 1 while single marks are removed: "Save && &Close"
  // becomes "Save & Close". Removing '&' first would lose the real one too.
  p_text.replace(QLatin1String("&&"), QLatin1String("\x01")).remove(QLatin1Char('&'));
  return p_text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

void richActionToolTip(QAction* p_action, const QString& p_title) {
  if (!p_action)
    return;
  p_action->setToolTip(
      buildToolTipHtml(p_title.isEmpty() ? withoutMnemonics(p_action->text()) : p_title,
                       p_action->shortcut(), p_action->whatsThis()));
}
}  // namespace

// Goes through the hook and not straight to richActionToolTip, so the function installed in
// ZuKitHooks at the time of the call decides how the tool tip looks.
void setActionToolTip(QAction* p_action, const QString& p_title) {
  ZuKitHooks::setActionToolTip(p_action, p_title);
}

void setWidgetToolTip(QWidget* p_widget, const QKeySequence& p_shortcut) {
  if (!p_widget)
    return;
  // The current tool tip is taken as a plain title and escaped, so set a plain one before each
  // call; a second call in a row would show the first table's tags as text.
  p_widget->setToolTip(buildToolTipHtml(p_widget->toolTip(), p_shortcut, p_widget->whatsThis()));
}

ZuSettings& settings() {
  return *ZuSettings::application();
}

void setSettings(ZuSettings* p_settings) {
  ZuSettings::setApplication(p_settings);
}

// Installed once: the kit's rich tool tips replace the plain built-in ones.
static const bool s_richToolTips = (ZuKitHooks::setActionToolTipFunction(&richActionToolTip), true);

namespace {

// Measures two widths: boxText is the widest text in the box's own font and sets the box, listText
// the widest in the entries' fonts and sets the list. p_alsoShown counts for the box alone, as
// these texts are not in the list.
void fitComboBoxNow(QComboBox* p_box, int p_minimumWidth, const QStringList& p_alsoShown) {
  // The box shows the current entry in its own font; the list each entry in the entry's font.
  int boxText = 0, listText = 0;
  const QFontMetrics boxMetrics(p_box->font());
  for (const QString& text : p_alsoShown)
    boxText = qMax(boxText, boxMetrics.horizontalAdvance(text));
  for (int i = 0; i < p_box->count(); ++i) {
    const QString text = p_box->itemText(i);
    boxText = qMax(boxText, boxMetrics.horizontalAdvance(text));
    const QVariant font = p_box->itemData(i, Qt::FontRole);
    const QFontMetrics metrics(font.canConvert<QFont>() ? font.value<QFont>() : p_box->font());
    listText = qMax(listText, metrics.horizontalAdvance(text));
  }
  // QComboBox::initStyleOption is protected, so the fields the size depends on are filled in by
  // hand.
  QStyleOptionComboBox option;
  option.initFrom(p_box);
  option.editable = p_box->isEditable();
  option.frame = p_box->hasFrame();
  int textWidth = boxText + 4;
  if (QLineEdit* edit = p_box->lineEdit()) {
    // An editable box shows its text in the line edit, inside the line edit's own margins.
    const QMargins margins = edit->textMargins() + edit->contentsMargins();
    textWidth = boxText + 2 * 2 + 1 + margins.left() + margins.right();
  }
  const QSize box = p_box->style()->sizeFromContents(QStyle::CT_ComboBox, &option,
                                                     QSize(textWidth, boxMetrics.height()), p_box);
  p_box->setFixedWidth(qMax(p_minimumWidth, box.width()));
  if (QAbstractItemView* view = p_box->view()) {
    const int margins = 2 * view->frameWidth() +
                        2 * p_box->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) +
                        p_box->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 12;
    // Read after setFixedWidth, so width() is already the new one. The list is never narrower than
    // the box: with a box of 120, a listText of 150 and margins of 40 it gets 190, with a listText
    // of 60 it gets 120.
    view->setMinimumWidth(qMax(p_box->width(), listText + margins));
  }
}

void fitLineEditNow(QLineEdit* p_edit, const QStringList& p_texts, int p_minimumWidth) {
  const QFontMetrics metrics(p_edit->font());
  int text = 0;
  for (const QString& shown : p_texts)
    text = qMax(text, metrics.horizontalAdvance(shown));
  // As QLineEdit measures its size hint: the text, its margins of 2 on each side and the cursor,
  // then the frame the style draws around it.
  const QMargins margins = p_edit->textMargins() + p_edit->contentsMargins();
  QStyleOptionFrame option;
  option.initFrom(p_edit);
  option.rect = p_edit->contentsRect();
  option.lineWidth = p_edit->hasFrame() ? p_edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth,
                                                                       &option, p_edit)
                                        : 0;
  // The frame fields must match what the line edit is drawn with, as the style adds its frame to
  // the contents according to them; a line edit without a frame has a line width of 0.
  option.midLineWidth = 0;
  option.state |= QStyle::State_Sunken;
  const QSize size = p_edit->style()->sizeFromContents(
      QStyle::CT_LineEdit, &option,
      QSize(text + 2 * 2 + 1 + margins.left() + margins.right(), metrics.height()), p_edit);
  p_edit->setFixedWidth(qMax(p_minimumWidth, size.width()));
}

// Fits its widget again when the widget's font or style changes, or a combo box gets entries.
class WidthKeeper : public QObject {
 public:
  // The widget is the parent, so the keeper dies with it and the widget pointer captured in m_fit
  // can't outlive its target. Without a Q_OBJECT of its own the class can't be told from other
  // QObjects by findChild; the object name set here is what finds it.
  WidthKeeper(QWidget* p_widget, std::function<void()> p_fit)
      : QObject(p_widget), m_fit(std::move(p_fit)) {
    setObjectName(QStringLiteral("zu_width_keeper"));
    p_widget->installEventFilter(this);
  }
  void setFit(std::function<void()> p_fit) { m_fit = std::move(p_fit); }
  // A call that arrives while m_fit is still running is dropped, so a fit that sets off another
  // change can't recurse.
  void fit() {
    if (m_fitting)
      return;
    m_fitting = true;
    m_fit();
    m_fitting = false;
  }

 protected:
  bool eventFilter(QObject* p_object, QEvent* p_event) override {
    switch (p_event->type()) {
      case QEvent::Polish:
      case QEvent::FontChange:
      case QEvent::StyleChange:
        if (p_object == parent())
          QMetaObject::invokeMethod(
              this, [this]() { fit(); }, Qt::QueuedConnection);
        break;
      default:
        break;
    }
    return false;
  }

 private:
  std::function<void()> m_fit;
  bool m_fitting = false;
};

void keepFitted(QWidget* p_widget, std::function<void()> p_fit) {
  auto* keeper = p_widget->findChild<WidthKeeper*>(QStringLiteral("zu_width_keeper"),
                                                   Qt::FindDirectChildrenOnly);
  if (keeper)
    keeper->setFit(std::move(p_fit));
  else
    keeper = new WidthKeeper(p_widget, std::move(p_fit));
  keeper->fit();
}

}  // namespace

void fitComboBoxToItems(QComboBox* p_box, int p_minimumWidth, const QStringList& p_alsoShown) {
  if (!p_box)
    return;
  // Asked before keepFitted, which creates the keeper: the model is connected on the first call
  // only, or each further call would add one more fit to every inserted row.
  const bool first = !p_box->findChild<WidthKeeper*>(QStringLiteral("zu_width_keeper"),
                                                     Qt::FindDirectChildrenOnly);
  keepFitted(p_box, [p_box, p_minimumWidth, p_alsoShown]() {
    fitComboBoxNow(p_box, p_minimumWidth, p_alsoShown);
  });
  if (first && p_box->model()) {
    auto* keeper = p_box->findChild<WidthKeeper*>(QStringLiteral("zu_width_keeper"),
                                                  Qt::FindDirectChildrenOnly);
    QObject::connect(p_box->model(), &QAbstractItemModel::rowsInserted, keeper,
                     [keeper]() { keeper->fit(); });
    // Covers entries whose text or font changes in place. Removed rows cause no fit of their own,
    // so the box keeps its width until the next one.
    QObject::connect(p_box->model(), &QAbstractItemModel::dataChanged, keeper,
                     [keeper]() { keeper->fit(); });
  }
}

void fitLineEditToTexts(QLineEdit* p_edit, const QStringList& p_texts, int p_minimumWidth) {
  if (!p_edit)
    return;
  keepFitted(p_edit, [p_edit, p_texts, p_minimumWidth]() {
    fitLineEditNow(p_edit, p_texts, p_minimumWidth);
  });
}

}  // namespace ZuKitUtils
