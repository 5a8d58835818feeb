#pragma once

#include <QColor>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QList>
#include <QTimer>
#include <QWidget>

#include "templates/zutemplateeditorsize.h"

#include "templates/zupdfstamptemplate.h"
#include "text/zutextcharformat.h"

class QComboBox;
class QDoubleSpinBox;
class QGraphicsPathItem;
class QGroupBox;
class QLineEdit;
class QSpinBox;
class QStackedWidget;
class ZuColorPickButton;
class ZuFTFontDBFace;
class ZuRibbonMenu;
class ZuRibbonToolButton;
class ZuSlider;
class ZuTextDocument;
class ZuTextFormatWOCCustomRibbonItem;
struct ZuFontFaceEntry;
struct ZuPDFStampShapePath;

// One text box of the stamp: its text as typed (dynamic fields kept) and as shown (fields
// filled in), in a text document that fits its content. It is dragged with the mouse; its
// top-left corner stays inside the stamp.
class ZuPDFStampTemplateEditorTextDocumentGraphicsItem : public QGraphicsRectItem {
 public:
  ZuPDFStampTemplateEditorTextDocumentGraphicsItem(const QString& p_rawText,
                                                   const QString& p_shownText,
                                                   const ZuTextCharFormat& p_format);
  ~ZuPDFStampTemplateEditorTextDocumentGraphicsItem() override;

  enum { Type = UserType + 71 };
  int type() const override { return Type; }

  ZuTextDocument* document() const { return m_document; }
  QString rawText() const { return m_rawText; }
  QString shownText() const { return m_shownText; }
  // The format of the first character (of the first block when it has none), with the face
  // chosen for the text.
  ZuTextCharFormat format() const;
  // The face of the whole text; a character it lacks is drawn in the nearest face that has it.
  void setFontFace(ZuFTFace* p_face);

  void paint(QPainter* p_painter,
             const QStyleOptionGraphicsItem* p_option,
             QWidget* p_widget) override;

 protected:
  QVariant itemChange(GraphicsItemChange p_change, const QVariant& p_value) override;

 private:
  ZuTextDocument* m_document;
  QString m_rawText;
  QString m_shownText;
};

// The stamp area (screen pixels), the three shape layers and the text boxes.
class ZuPDFStampTemplateEditorGraphicsScene : public QGraphicsScene {
  Q_OBJECT

 public:
  explicit ZuPDFStampTemplateEditorGraphicsScene(QObject* p_parent);

  QGraphicsRectItem* areaItem = nullptr;
  QGraphicsPathItem* mainShapeItem = nullptr;
  QGraphicsPathItem* innerLineItem = nullptr;
  QGraphicsPathItem* outerLineItem = nullptr;

  void setStampSize(const QSize& p_pixels);
  QList<ZuPDFStampTemplateEditorTextDocumentGraphicsItem*> textItems() const;
  QList<ZuPDFStampTemplateEditorTextDocumentGraphicsItem*> selectedTextItems() const;
  // No visible shape layer and no text box.
  bool isStampEmpty() const;
  // Removes and deletes the selected text boxes.
  void deleteSelectedItems();

 signals:
  void sSelectedTextDocumentChanged(ZuPDFStampTemplateEditorTextDocumentGraphicsItem* p_textItem,
                                    ZuTextCharFormat p_globalTextElementFormat);

 public slots:
  void onItemSelectionChanged();
};

class ZuPDFStampTemplateEditorGraphicsView : public QGraphicsView {
  Q_OBJECT

 public:
  explicit ZuPDFStampTemplateEditorGraphicsView(QWidget* p_parent);

 protected:
  void keyPressEvent(QKeyEvent* p_event) override;
};

// Makes a new user stamp: name, size and rotation, one preset shape with stroke, fill,
// rounded corners and extra lines, and static or dynamic text boxes placed with the mouse on
// the live preview.
class ZuPDFStampTemplateEditor : public QWidget {
  Q_OBJECT

 public:
  ZuPDFStampTemplateEditor(QWidget* p_parent, ZuPDFStampTemplateManager* p_manager);

  // Shows the editor in a modal "Create Stamp Template" window until it closes.
  static void execCreateDialog(QWidget* p_parent, ZuPDFStampTemplateManager* p_manager);

  // The template as the controls and the preview describe it now.
  ZuPDFStampTemplate currentTemplate() const;
  // Checks the input and adds the template; false (with the message shown) when it can't.
  bool addTemplate();
  // Adds the text box's text with its top-left corner at the position (points).
  bool addText(const QPointF& p_position);

  ZuRibbonMenu* ribbon() const { return m_ribbon; }
  ZuPDFStampTemplateEditorGraphicsView* view() const { return m_view; }
  ZuPDFStampTemplateEditorGraphicsScene* scene() const { return m_scene; }
  QStackedWidget* pages() const { return m_pages; }
  const QList<ZuRibbonToolButton*>& pageButtons() const { return m_pageButtons; }
  ZuRibbonToolButton* deleteTextButton() const { return m_deleteTextButton; }
  ZuRibbonToolButton* addTemplateButton() const { return m_addTemplateButton; }
  ZuTextFormatWOCCustomRibbonItem* textFormat() const { return m_textFormat; }
  QLineEdit* nameEdit() const { return m_name; }
  QDoubleSpinBox* widthSpin() const { return m_size.widthSpin(); }
  QDoubleSpinBox* heightSpin() const { return m_size.heightSpin(); }
  QDoubleSpinBox* rotationSpin() const { return m_rotation; }
  QComboBox* widthUnit() const { return m_size.widthUnit(); }
  QComboBox* heightUnit() const { return m_size.heightUnit(); }
  QComboBox* strokeWidthUnit() const { return m_strokeWidthUnit; }
  QDoubleSpinBox* strokeWidthSpin() const { return m_strokeWidth; }
  QComboBox* presetBox() const { return m_preset; }
  QComboBox* textBox() const { return m_text; }
  QSpinBox* countPoints() const { return m_count; }
  QSpinBox* rotationPhase() const { return m_phase; }
  ZuColorPickButton* strokeColorButton() const { return m_strokeColor; }
  ZuColorPickButton* fillColorButton() const { return m_fillColor; }
  ZuSlider* fillOpacitySlider() const { return m_fillOpacity; }
  QGroupBox* strokeGroup() const { return m_stroke; }
  QGroupBox* fillGroup() const { return m_fill; }
  QTimer* sizeTimer() { return m_size.timer(); }
  int unit() const { return m_size.unit(); }
  // The stamp's size in points.
  QSizeF sizeInPoints() const;
  // The stamp's size in whole pixels of the preview.
  QSize sizeInPixels() const;

 public slots:
  void onFirstShown();
  void onSidemenuLinkedToolButtonClicked();
  void onDeleteTextButtonClicked();
  void onNameLineEditTextEdited(QString p_text);
  void onSizeChangedTimerTimeout();
  void onShapePresetComboBoxCurrentIndexChanged(int p_index);
  void onShapeCountPointsSpinBoxValueChanged(int p_value);
  void onShapeRotationPhaseSpinBoxValueChanged(int p_value);
  void onShapeStrokeWidthComboboxCurrentIndexChanged(int p_index);
  void onTextComboBoxCurrentIndexChanged(int p_index);
  void onAddTextButtonClicked();
  void onTextFontFaceChanged(const ZuFontFaceEntry* p_face);
  void onTextFontSizeChanged(double p_sizePt);
  void onTextColorChanged(int p_pickType, QColor p_color);
  void onTextOpacityChanged(double p_opacity);
  void onSelectedTextDocumentChanged(ZuPDFStampTemplateEditorTextDocumentGraphicsItem* p_textItem,
                                     ZuTextCharFormat p_globalTextElementFormat);
  void onAddTemplateButtonClicked();
  void onDiscardTemplateButtonClicked();
  void updateShapePreview();

 protected:
  void showEvent(QShowEvent* p_event) override;

 private:
  void buildRibbon();
  QWidget* buildGeneralPage();
  QWidget* buildShapePage();
  QWidget* buildTextPage();
  void showPage(int p_page);
  void showMessage(const QString& p_title, const QString& p_text, int p_icon);
  ZuTextCharFormat newTextFormat() const;
  void writeToTemplate(ZuPDFStampTemplate* p_template) const;

  ZuPDFStampTemplateManager* m_manager;
  bool m_firstShown = false;
  ZuRibbonMenu* m_ribbon = nullptr;
  QList<ZuRibbonToolButton*> m_pageButtons;
  ZuRibbonToolButton* m_deleteTextButton = nullptr;
  ZuRibbonToolButton* m_addTemplateButton = nullptr;
  ZuTextFormatWOCCustomRibbonItem* m_textFormat = nullptr;
  ZuPDFStampTemplateEditorGraphicsView* m_view;
  ZuPDFStampTemplateEditorGraphicsScene* m_scene;
  QStackedWidget* m_pages;
  ZuTemplateEditorSize m_size{QSizeF(150, 50)};
  // In points, as the size; unit changes only change how it is shown.
  double m_strokeWidthPt = 5;
  QLineEdit* m_name;
  QDoubleSpinBox* m_rotation;
  QComboBox* m_preset;
  QSpinBox* m_count;
  QSpinBox* m_phase;
  QGroupBox* m_stroke;
  ZuColorPickButton* m_strokeColor;
  ZuSlider* m_strokeOpacity;
  QDoubleSpinBox* m_strokeWidth;
  QComboBox* m_strokeWidthUnit;
  QGroupBox* m_fill;
  ZuColorPickButton* m_fillColor;
  ZuSlider* m_fillOpacity;
  QGroupBox* m_corner;
  QSpinBox* m_cornerCount;
  ZuSlider* m_cornerStrength;
  QGroupBox* m_outer;
  ZuSlider* m_outerDistance;
  ZuSlider* m_outerWidth;
  QGroupBox* m_inner;
  ZuSlider* m_innerDistance;
  ZuSlider* m_innerWidth;
  QComboBox* m_text;
};
