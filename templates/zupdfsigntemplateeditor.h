#pragma once

#include <QGraphicsView>
#include <QPainterPath>
#include <QWidget>

class QAction;
class QDoubleSpinBox;
class QGraphicsPathItem;
class QGraphicsPixmapItem;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QLineEdit;
class QPlainTextEdit;
class ZuPDFSignTemplateManager;

// The sign area of the editor: strokes are drawn into it with the left button, the right
// button clears them; in image mode a left click asks for an image file.
class ZuPDFSignTemplateEditorGraphicsView : public QGraphicsView {
  Q_OBJECT

 public:
  explicit ZuPDFSignTemplateEditorGraphicsView(QWidget* p_parent);

  int mode = 2;
  QPainterPath strokes;
  QGraphicsRectItem* area = nullptr;
  QGraphicsPathItem* strokesItem = nullptr;
  QGraphicsPixmapItem* imageItem = nullptr;
  QGraphicsSimpleTextItem* textItem = nullptr;

 signals:
  void sImageRequested();
  void sImageCleared();

 protected:
  void mousePressEvent(QMouseEvent* p_event) override;
  void mouseMoveEvent(QMouseEvent* p_event) override;
  void mouseReleaseEvent(QMouseEvent* p_event) override;

 private:
  bool m_drawing = false;
  QPointF m_lastPoint;
};

// Makes a new hand-made sign template: strokes drawn with the mouse, a typed text shown in a
// handwriting font, or an image file. "Add" checks the input and adds the template.
class ZuPDFSignTemplateEditor : public QWidget {
  Q_OBJECT

 public:
  ZuPDFSignTemplateEditor(QWidget* p_parent, ZuPDFSignTemplateManager* p_manager);

  // Shows the editor in a modal "Create Sign Template" window until it closes.
  static void execCreateDialog(QWidget* p_parent, ZuPDFSignTemplateManager* p_manager);

  ZuPDFSignTemplateEditorGraphicsView* view() const { return m_view; }
  QLineEdit* nameEdit() const { return m_nameEdit; }
  QPlainTextEdit* textEdit() const { return m_textEdit; }
  // The strokes in points relative to the sign's top-left corner.
  QVector<QVector<QPointF>> strokesInPoints() const;
  void setMode(int p_mode);
  // Shows the image file in the sign area; false (with a message) when it can't be used.
  bool loadImage(const QString& p_path);
  // False, with the message shown, when the input is incomplete.
  bool addTemplate();

 public slots:
  void onAddButtonClicked();
  void onDiscardButtonClicked();

 private:
  void closeHost();
  void showError(const QString& p_text);
  void updateSize();

  ZuPDFSignTemplateManager* m_manager;
  ZuPDFSignTemplateEditorGraphicsView* m_view;
  QLineEdit* m_nameEdit;
  QDoubleSpinBox* m_width;
  QDoubleSpinBox* m_height;
  QDoubleSpinBox* m_strokeWidth;
  QDoubleSpinBox* m_fontSize;
  QPlainTextEdit* m_textEdit;
  QList<QAction*> m_typeActions;
  QColor m_color = Qt::black;
  QByteArray m_fontId;
  QString m_imagePath;
  QSize m_imageSize;
};
