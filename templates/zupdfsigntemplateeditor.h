#pragma once

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "templates/zutemplateeditorsize.h"

class QComboBox;
class QDoubleSpinBox;
class QGraphicsPathItem;
class QGraphicsPixmapItem;
class QLineEdit;
class ZuColorPickMenuWOCCustomRibbonToolButton;
class ZuFTFace;
class ZuFTFontDBFace;
class ZuPDFSignTemplateManager;
class ZuRibbonMenu;
class ZuRibbonToolButton;
class ZuStrokeWidthWOCCustomRibbonItem;
class ZuTextCursor;
class ZuTextDocument;
class ZuTextFormatWOCCustomRibbonItem;
struct ZuFontFaceEntry;

// The typed text of a text sign inside the sign area: a text document in the sign font,
// centred in the area, with a caret; keys and clicks edit it.
class ZuPDFSignTemplateEditorTextEditorGraphicsItem : public QGraphicsRectItem {
 public:
  ZuPDFSignTemplateEditorTextEditorGraphicsItem();
  ~ZuPDFSignTemplateEditorTextEditorGraphicsItem() override;

  ZuTextDocument* document() const { return m_document; }
  ZuTextCursor* cursor() const { return m_cursor; }
  QString plainText() const;
  void setFontFace(ZuFTFace* p_face);
  void setFontSize(double p_size);
  void setColor(const QColor& p_color);
  // The area's size changed (pixels).
  void setArea(const QRectF& p_rect);
  // Editing keys: text, line breaks, deletion and caret moves; false for keys it leaves alone.
  bool handleKey(QKeyEvent* p_event);
  // Puts the caret at the scene point.
  void placeCaret(const QPointF& p_scenePoint);

  void paint(QPainter* p_painter,
             const QStyleOptionGraphicsItem* p_option,
             QWidget* p_widget) override;

 private:
  void applyToAll();

  ZuTextDocument* m_document;
  ZuTextCursor* m_cursor;
  ZuFTFace* m_face = nullptr;
  double m_size = 30;
  QColor m_color = Qt::black;
};

// The sign area and its three kinds of content, in screen pixels.
class ZuPDFSignTemplateEditorGraphicsScene : public QGraphicsScene {
  Q_OBJECT

 public:
  explicit ZuPDFSignTemplateEditorGraphicsScene(QObject* p_parent);

  int mode = 2;
  double penWidth = 2;
  QColor color = Qt::black;
  QPainterPath strokes;
  QGraphicsRectItem* areaItem = nullptr;
  QGraphicsPixmapItem* imageItem = nullptr;
  QGraphicsPathItem* strokesItem = nullptr;
  ZuPDFSignTemplateEditorTextEditorGraphicsItem* textItem = nullptr;

  // The sign area becomes (0, 0, w, h) pixels; strokes are scaled along, the image fitted again.
  void setSignSize(const QSize& p_pixels);
  void setColor(const QColor& p_color);
  void setPenWidth(double p_pixels);
  void setTextFontFace(const ZuFTFontDBFace* p_dbFace);
  void setTextFontSize(double p_size);
  void setStrokes(const QPainterPath& p_path);
  void fitImageToArea();
  // The strokes in points relative to the sign's top-left corner.
  QVector<QVector<QPointF>> strokesInPoints() const;
};

// Draws strokes into the sign area with the left button (the right button clears them),
// asks for an image in image mode, and hands keys and clicks to the text in text mode.
class ZuPDFSignTemplateEditorGraphicsView : public QGraphicsView {
  Q_OBJECT

 public:
  explicit ZuPDFSignTemplateEditorGraphicsView(QWidget* p_parent);

  ZuPDFSignTemplateEditorGraphicsScene* signScene() const;

 signals:
  void sImageRequested();
  void sImageCleared();

 protected:
  void mousePressEvent(QMouseEvent* p_event) override;
  void mouseMoveEvent(QMouseEvent* p_event) override;
  void mouseReleaseEvent(QMouseEvent* p_event) override;
  void mouseDoubleClickEvent(QMouseEvent* p_event) override;
  void keyPressEvent(QKeyEvent* p_event) override;
  bool focusNextPrevChild(bool p_next) override;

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
  ZuPDFSignTemplateEditorGraphicsScene* scene() const { return m_scene; }
  ZuRibbonMenu* toolbar() const { return m_toolbar; }
  QLineEdit* nameEdit() const { return m_nameEdit; }
  QDoubleSpinBox* widthSpin() const { return m_size.widthSpin(); }
  QDoubleSpinBox* heightSpin() const { return m_size.heightSpin(); }
  QComboBox* widthUnit() const { return m_size.widthUnit(); }
  QComboBox* heightUnit() const { return m_size.heightUnit(); }
  ZuTextFormatWOCCustomRibbonItem* textFormat() const { return m_textFormat; }
  ZuColorPickMenuWOCCustomRibbonToolButton* colorButton() const { return m_colorButton; }
  ZuStrokeWidthWOCCustomRibbonItem* strokeWidthItem() const { return m_strokeWidthItem; }
  const QList<ZuRibbonToolButton*>& typeButtons() const { return m_typeButtons; }
  QTimer* sizeTimer() { return m_size.timer(); }
  int mode() const { return m_mode; }
  int unit() const { return m_size.unit(); }
  QColor color() const { return m_color; }
  double strokeWidth() const { return m_strokeWidth; }
  QByteArray fontId() const { return m_fontId; }
  double fontSize() const { return m_fontSize; }
  // The sign's size in points as the width and height fields give it.
  QSizeF sizeInPoints() const;
  QVector<QVector<QPointF>> strokesInPoints() const;
  void setMode(int p_mode);
  // Shows the image file in the sign area; false (with a message) when it can't be used.
  bool loadImage(const QString& p_path);
  // False, with the message shown, when the input is incomplete.
  bool addTemplate();

  // The face the editor starts typed signs with: a handwriting face when the system has one.
  static const ZuFTFontDBFace* defaultSignFace();

 public slots:
  void onFirstShown();
  void onSignTypeButtonClicked();
  void onNameLineEditTextEdited(QString p_text);
  void onSizeChangedTimerTimeout();
  void onColorPicked(int p_colorType, QColor p_color);
  void onStrokeWidthChanged(double p_widthPt);
  void onTextFontFaceChanged(const ZuFontFaceEntry* p_face);
  void onTextFontSizeChanged(double p_sizePt);
  void onAddButtonClicked();
  void onCancelButtonClicked();

 protected:
  void showEvent(QShowEvent* p_event) override;

 private:
  void closeHost();
  void showError(const QString& p_text);

  ZuPDFSignTemplateManager* m_manager;
  bool m_firstShown = false;
  ZuRibbonMenu* m_toolbar;
  QList<ZuRibbonToolButton*> m_typeButtons;
  ZuTextFormatWOCCustomRibbonItem* m_textFormat = nullptr;
  ZuColorPickMenuWOCCustomRibbonToolButton* m_colorButton = nullptr;
  ZuStrokeWidthWOCCustomRibbonItem* m_strokeWidthItem = nullptr;
  ZuPDFSignTemplateEditorGraphicsView* m_view;
  ZuPDFSignTemplateEditorGraphicsScene* m_scene;
  QLineEdit* m_nameEdit;
  ZuTemplateEditorSize m_size{QSizeF(210, 100)};
  int m_mode = 2;
  QColor m_color = Qt::black;
  double m_strokeWidth = 1.5;
  QByteArray m_fontId;
  double m_fontSize = 30;
};
