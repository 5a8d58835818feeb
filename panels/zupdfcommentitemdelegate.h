// Paints the rows of the comments tree: group rows as a tinted band, comment rows as a card
// with author, subject, type, date, wrapped contents, the marked check box and the
// review-state counters. Row heights follow the contents and the tree's width.

#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <memory>

struct ZuPDFCommentRowLayout {
  QRect checkBox;
  QRect date;
  QRect author;
  QRect subject;
  QRect type;
  QRect contents;
  QRect stateIcon[6];
  QRect stateCount[6];
  QRect ellipsis;
  QRect history;
  QRect whole;
};

class ZuPDFCommentItemDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit ZuPDFCommentItemDelegate(QObject* p_parent = nullptr);
  ~ZuPDFCommentItemDelegate() override;

  int width() const { return m_width; }
  void setWidth(int p_width) { m_width = qMax(0, p_width); }
  int indentStep() const { return m_indentStep; }
  void setIndentStep(int p_step) { m_indentStep = p_step; }

  ZuPDFCommentRowLayout rowLayout(const QStyleOptionViewItem& p_option,
                                  const QModelIndex& p_index) const;

  QSize sizeHint(const QStyleOptionViewItem& p_option, const QModelIndex& p_index) const override;
  void paint(QPainter* p_painter,
             const QStyleOptionViewItem& p_option,
             const QModelIndex& p_index) const override;

 signals:
  void sMarkedChanged(QModelIndex p_index, bool p_marked);

 protected:
  bool editorEvent(QEvent* p_event,
                   QAbstractItemModel* p_model,
                   const QStyleOptionViewItem& p_option,
                   const QModelIndex& p_index) override;

 private:
  int lineHeight() const;

  int m_width = 150;
  int m_indentStep = 10;
  QFont m_font;
  QFont m_smallFont;
  std::unique_ptr<QFontMetrics> m_fontMetrics;
  std::unique_ptr<QFontMetrics> m_smallFontMetrics;
  QPixmap m_tickPixmap;
  QPixmap m_historyPixmap;
  QList<QPixmap> m_statePixmaps;
};

// The comments tree: tells its delegate the width rows are laid out for.
class ZuPDFCommentTreeWidgetWithVariableRowHeight : public QTreeWidget {
  Q_OBJECT

 public:
  using QTreeWidget::indexFromItem;
  using QTreeWidget::itemFromIndex;
  using QTreeWidget::QTreeWidget;

 protected:
  void resizeEvent(QResizeEvent* p_event) override;
};
