#include "widgets/kit/zukitutils.h"

#include "services/zuguiutils.h"

#include "services/zukithooks.h"
#include "services/zusettings.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>

#include <cmath>

namespace ZuKitUtils {

QString formatNumber(double p_value, char p_format, int p_precision) {
  return ZuGuiUtils::formatNumber(p_value, p_format, p_precision);
}

QString formatNumberComma(double p_value, char p_format, int p_precision) {
  return formatNumber(p_value, p_format, p_precision).replace(QLatin1Char('.'), QLatin1Char(','));
}

bool readCommaNumber(const QString& p_text, double* p_value) {
  bool ok = false;
  const double value =
      QString(p_text).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
  if (ok)
    *p_value = value;
  return ok;
}

bool fuzzyEqual(double p_a, double p_b, int p_decimals) {
  const double factor = std::pow(10.0, qMax(0, p_decimals));
  return std::llround(p_a * factor) == std::llround(p_b * factor);
}

QString joinFloats(const QVector<float>& p_values, QChar p_separator, int p_precision) {
  QString text;
  for (float value : p_values)
    text += p_separator + formatNumber(value, 'h', p_precision);
  return text;
}

bool parseFloatList(const QString& p_text, QVector<float>* p_values, QChar p_separator) {
  p_values->clear();
  const QStringList parts = p_text.trimmed().split(p_separator, Qt::SkipEmptyParts);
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

void setActionToolTip(QAction* p_action, const QString& p_title) {
  ZuKitHooks::setActionToolTip(p_action, p_title);
}

void setWidgetToolTip(QWidget* p_widget, const QKeySequence& p_shortcut) {
  if (!p_widget)
    return;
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

void fitComboBoxToItems(QComboBox* p_box, int p_minimumWidth) {
  if (!p_box)
    return;
  // The box shows the current entry in its own font; the list each entry in the entry's font.
  int boxText = 0, listText = 0;
  const QFontMetrics boxMetrics(p_box->font());
  for (int i = 0; i < p_box->count(); ++i) {
    const QString text = p_box->itemText(i);
    boxText = qMax(boxText, boxMetrics.horizontalAdvance(text));
    const QVariant font = p_box->itemData(i, Qt::FontRole);
    const QFontMetrics metrics(font.canConvert<QFont>() ? font.value<QFont>() : p_box->font());
    listText = qMax(listText, metrics.horizontalAdvance(text));
  }
  QStyleOptionComboBox option;
  option.initFrom(p_box);
  option.editable = p_box->isEditable();
  option.frame = p_box->hasFrame();
  const QSize box = p_box->style()->sizeFromContents(
      QStyle::CT_ComboBox, &option, QSize(boxText + 4, boxMetrics.height()), p_box);
  p_box->setFixedWidth(qMax(p_minimumWidth, box.width()));
  if (QAbstractItemView* view = p_box->view()) {
    const int margins = 2 * view->frameWidth() +
                        2 * p_box->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) +
                        p_box->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 12;
    view->setMinimumWidth(qMax(p_box->width(), listText + margins));
  }
}

}  // namespace ZuKitUtils
