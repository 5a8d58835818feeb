/*
 * Paints the rows of a comment tree and handles the mouse on them; top-level items are drawn as
 * headings, items below them as comments. rowLayout works out every rectangle of a comment from
 * the item's roles and m_width, and sizeHint, paint and editorEvent all use it, so what is
 * measured, drawn and hit stays in step. A null rectangle means that part is not shown. Wrapped
 * contents make a row's height depend on the width, so the tree passes its width on at each resize
 * and has the rows laid out again.
 */
#include "panels/zupdfcommentitemdelegate.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "widgets/kit/zuwidgetservices.h"

namespace {

const QColor kTint(48, 96, 255, 32);
const QColor kOutline(48, 96, 255, 128);

// The item's data must be stored under these same values. FirstCountRole and FirstUsersRole each
// begin a run of six, one per state in the order of m_statePixmaps: for j = 2 the count is at
// Qt::UserRole + 12, the users at Qt::UserRole + 18 and the icon is state_completed. A seventh
// state would run into the next role.
enum Role {
  AuthorRole = Qt::UserRole + 3,
  SubjectRole = Qt::UserRole + 4,
  TypeRole = Qt::UserRole + 5,
  ModifiedRole = Qt::UserRole + 6,
  ContentsRole = Qt::UserRole + 8,
  MarkedRole = Qt::UserRole + 9,
  FirstCountRole = Qt::UserRole + 10,
  FirstUsersRole = Qt::UserRole + 16,
  HistoryRole = Qt::UserRole + 22,
  DatesRole = Qt::UserRole + 23,
};

QPixmap iconPixmap(const QString& p_path) {
  return ZuWidgetServices::loadIcon(p_path).pixmap(16, 16);
}

// Counts the item itself: 1 for a top-level item, 2 for its child, 0 for an invalid index.
int depthOf(const QModelIndex& p_index) {
  int depth = 0;
  for (QModelIndex index = p_index; index.isValid(); index = index.parent())
    ++depth;
  return depth;
}

// A rectangle of the given size whose top-right corner (QRect's right edge) is at the point.
QRect topRightAt(int p_right, int p_top, int p_width, int p_height) {
  return QRect(p_right - p_width + 1, p_top, p_width, p_height);
}

}  // namespace

ZuPDFCommentItemDelegate::ZuPDFCommentItemDelegate(QObject* p_parent)
    : QStyledItemDelegate(p_parent) {
  m_font = QApplication::font();
  m_font.setPointSize(8);
  m_smallFont = m_font;
  m_smallFont.setPointSize(7);
  // The metrics are tied to the fonts as set here; changing a font later without rebuilding them
  // would make rowLayout measure something other than what paint draws.
  m_fontMetrics = std::make_unique<QFontMetrics>(m_font);
  m_smallFontMetrics = std::make_unique<QFontMetrics>(m_smallFont);
  m_tickPixmap = iconPixmap(QStringLiteral(":img/misc/checkbox_tick.svg"));
  m_historyPixmap = iconPixmap(QStringLiteral(":img/sidemenu/comments/state_history.svg"));
  for (const char* name : {"state_accepted", "state_rejected", "state_completed", "state_cancelled",
                           "state_deferred", "state_future"})
    m_statePixmaps.append(
        iconPixmap(QStringLiteral(":img/sidemenu/comments/%1.svg").arg(QLatin1String(name))));
}

ZuPDFCommentItemDelegate::~ZuPDFCommentItemDelegate() = default;

// Also the side of the square cells for the check box, the state icons and the history icon.
int ZuPDFCommentItemDelegate::lineHeight() const {
  return m_fontMetrics->lineSpacing() + 3;
}

// The width comes from m_width less the indentation, not from the option's rectangle, of which
// only the top-left corner is used. It never falls below 100, however deep the item is.
ZuPDFCommentRowLayout ZuPDFCommentItemDelegate::rowLayout(const QStyleOptionViewItem& p_option,
                                                          const QModelIndex& p_index) const {
  ZuPDFCommentRowLayout layout;
  const int x0 = p_option.rect.left();
  const int y0 = p_option.rect.top();
  const int depth = depthOf(p_index);
  const int w = qMax(100, m_width - depth * m_indentStep);
  const int l = lineHeight();

  layout.checkBox = topRightAt(x0 + w, y0, l, l);
  const int dateWidth = m_fontMetrics->boundingRect(QStringLiteral("00 MMM 0000")).width();
  int usedDateWidth = 0;
  // The date is shown only if it takes at most half of what the check box leaves. With l = 16 and
  // a date of 70, w = 220 gives 102, so the date is shown and room is 134; w = 140 gives 62, so it
  // is dropped and room is 124.
  if ((w - l) / 2 >= dateWidth) {
    layout.date = topRightAt(x0 + w - l, y0, dateWidth, 2 * l);
    usedDateWidth = dateWidth;
  }
  const int room = w - l - usedDateWidth;

  QString author = p_index.data(AuthorRole).toString();
  if (!author.isEmpty())
    author += QStringLiteral(": ");
  // The author is served first and the subject gets what is left, possibly nothing.
  const int authorWidth = qMin(room, m_fontMetrics->horizontalAdvance(author));
  layout.author = QRect(x0, y0, authorWidth, l);
  const QString subject = p_index.data(SubjectRole).toString();
  const int subjectWidth = qMin(room - authorWidth, m_fontMetrics->horizontalAdvance(subject));
  layout.subject = QRect(x0 + authorWidth, y0, qMax(0, subjectWidth), l);
  // QRect::bottom() is top + height - 1, so each line starts on the last pixel row of the one
  // above. With y0 = 0 and l = 16 the type starts at 15 and the contents at 30.
  layout.type = QRect(x0, layout.author.bottom(), w - l - usedDateWidth, l);

  const QString contents = p_index.data(ContentsRole).toString();
  // Only the width limits the wrapping; the height of 1 is a placeholder that the measured text
  // outgrows.
  const int contentsHeight =
      m_smallFontMetrics
          ->boundingRect(QRect(0, 0, w, 1), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         contents)
          .height();
  layout.contents = QRect(x0, layout.type.bottom(), w, contentsHeight);
  const QRect stateLine(x0, layout.contents.bottom(), w, l);
  layout.whole = QRect(x0, y0, w, contentsHeight + 3 * l);

  int limit = stateLine.right();
  if (!p_index.data(HistoryRole).toString().isEmpty()) {
    layout.history = topRightAt(stateLine.right(), stateLine.top(), l, l);
    limit = layout.history.left();
  }
  QRect cursor(stateLine.left(), stateLine.top(), l, l);
  for (int j = 0; j < 6; ++j) {
    if (p_index.data(FirstCountRole + j).toInt() <= 0)
      continue;
    // A state needs two cells, icon and count. With x0 = 0, w = 100, l = 16 and a history icon,
    // limit is 84: states fit at 0 and 32, but at 64 the pair would reach 96, so the ellipsis goes
    // there and later states keep null rectangles.
    if (limit <= cursor.left() + 2 * l) {
      layout.ellipsis = cursor;
      break;
    }
    layout.stateIcon[j] = cursor;
    cursor.translate(l, 0);
    layout.stateCount[j] = cursor;
    cursor.translate(l, 0);
  }
  return layout;
}

QSize ZuPDFCommentItemDelegate::sizeHint(const QStyleOptionViewItem& p_option,
                                         const QModelIndex& p_index) const {
  if (p_index.parent().isValid())
    return rowLayout(p_option, p_index).whole.size();
  return QStyledItemDelegate::sizeHint(p_option, p_index);
}

void ZuPDFCommentItemDelegate::paint(QPainter* p_painter,
                                     const QStyleOptionViewItem& p_option,
                                     const QModelIndex& p_index) const {
  p_painter->save();
  p_painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
  p_painter->setFont(m_font);
  const bool isComment = p_index.parent().isValid();
  if (!isComment)
    p_painter->fillRect(p_option.rect, kTint);
  // drawRect paints its right and bottom lines one pixel beyond the size, so the rectangle is
  // shrunk to keep the outline inside the row.
  const QRect r = p_option.rect.adjusted(0, 0, -1, -1);
  const auto tint = [&]() {
    p_painter->fillRect(r, kTint);
    p_painter->setPen(kOutline);
    p_painter->drawRect(r);
  };
  // Selection and hover add up: a selected row under the mouse is tinted twice and looks stronger.
  if (p_option.state & QStyle::State_Selected)
    tint();
  if (p_option.state & QStyle::State_MouseOver)
    tint();

  if (isComment) {
    const ZuPDFCommentRowLayout layout = rowLayout(p_option, p_index);
    const int leftCentred = Qt::AlignLeft | Qt::AlignVCenter;
    if (!layout.date.isNull()) {
      p_painter->setPen(QColor(255, 128, 64));
      p_painter->drawText(layout.date, Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap,
                          p_index.data(ModifiedRole).toString());
    }
    // Must be built just as in rowLayout, whose author width was measured with this suffix.
    QString author = p_index.data(AuthorRole).toString();
    if (!author.isEmpty())
      author += QStringLiteral(": ");
    p_painter->setPen(QColor(48, 96, 255));
    p_painter->drawText(layout.author, leftCentred, author);
    p_painter->setPen(Qt::black);
    p_painter->drawText(layout.subject, leftCentred, p_index.data(SubjectRole).toString());
    p_painter->setPen(QColor(128, 128, 128));
    p_painter->drawText(layout.type, leftCentred,
                        QLatin1Char('[') + p_index.data(TypeRole).toString() + QLatin1Char(']'));
    // The contents' height was measured in the small font, so drawing them in m_font could
    // overflow the row.
    p_painter->setFont(m_smallFont);
    p_painter->setPen(Qt::black);
    p_painter->drawText(layout.contents, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                        p_index.data(ContentsRole).toString());
    const QRect box = layout.checkBox.adjusted(2, 2, -2, -2);
    p_painter->fillRect(box, Qt::white);
    p_painter->setPen(kOutline);
    p_painter->drawRect(box);
    if (p_index.data(MarkedRole).toBool())
      p_painter->drawPixmap(box, m_tickPixmap);
    p_painter->setFont(m_font);
    for (int j = 0; j < 6; ++j) {
      const int count = p_index.data(FirstCountRole + j).toInt();
      // A count above zero with null rectangles belongs to a state that fell behind the ellipsis.
      if (count <= 0 || layout.stateIcon[j].isNull() || layout.stateCount[j].isNull())
        continue;
      p_painter->drawPixmap(layout.stateIcon[j], m_statePixmaps.value(j));
      p_painter->drawText(layout.stateCount[j], leftCentred, QString::number(count));
    }
    if (!layout.ellipsis.isNull())
      p_painter->drawText(layout.ellipsis, leftCentred, QStringLiteral("..."));
    if (!layout.history.isNull())
      p_painter->drawPixmap(layout.history, m_historyPixmap);
  } else {
    p_painter->setPen(QColor(48, 96, 128));
    p_painter->drawText(r.adjusted(5, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                        p_index.data(Qt::DisplayRole).toString());
  }
  p_painter->restore();
}

bool ZuPDFCommentItemDelegate::editorEvent(QEvent* p_event,
                                           QAbstractItemModel* p_model,
                                           const QStyleOptionViewItem& p_option,
                                           const QModelIndex& p_index) {
  if (p_event->type() == QEvent::MouseButtonRelease && p_index.parent().isValid()) {
    const auto* mouse = static_cast<QMouseEvent*>(p_event);
    // The whole cell reacts, including the 2-pixel margin around the drawn box. The mark is not
    // changed here: the signal carries the wanted value, and the tick follows once MarkedRole is
    // updated.
    if (rowLayout(p_option, p_index).checkBox.contains(mouse->pos())) {
      emit sMarkedChanged(p_index, !p_index.data(MarkedRole).toBool());
      return true;
    }
  } else if (p_event->type() == QEvent::MouseMove && p_model) {
    const QPoint pos = static_cast<QMouseEvent*>(p_event)->pos();
    const ZuPDFCommentRowLayout layout = rowLayout(p_option, p_index);
    // Stays empty when the mouse is over none of the areas, which clears the tip left by an
    // earlier one.
    QString tip;
    if (!layout.date.isNull() && layout.date.contains(pos)) {
      tip = p_index.data(DatesRole).toString();
    } else if (!layout.history.isNull() && layout.history.contains(pos)) {
      tip = p_index.data(HistoryRole).toString();
    } else {
      for (int j = 0; j < 6; ++j)
        if (p_index.data(FirstCountRole + j).toInt() > 0 &&
            (layout.stateIcon[j].contains(pos) || layout.stateCount[j].contains(pos))) {
          tip = p_index.data(FirstUsersRole + j).toString();
          break;
        }
    }
    // Written only when it differs, or each mouse move would set the model's data again.
    if (p_index.data(Qt::ToolTipRole).toString() != tip)
      p_model->setData(p_index, tip, Qt::ToolTipRole);
  }
  return QStyledItemDelegate::editorEvent(p_event, p_model, p_option, p_index);
}

void ZuPDFCommentTreeWidgetWithVariableRowHeight::resizeEvent(QResizeEvent* p_event) {
  QTreeWidget::resizeEvent(p_event);
  // The width has to be set before layoutChanged is emitted, since the view then asks sizeHint for
  // new heights. With any other delegate only the new layout is requested.
  if (auto* delegate = qobject_cast<ZuPDFCommentItemDelegate*>(itemDelegate()))
    delegate->setWidth(qMax(0, width() - 20));
  if (model())
    emit model()->layoutChanged();
}
