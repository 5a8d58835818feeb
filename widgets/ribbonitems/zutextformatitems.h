#pragma once

#include <QColor>
#include <QFont>
#include <QVariantHash>
#include <QWidget>

#include "widgets/kit/zufontfacesource.h"
#include "widgets/ribbon/zuribbon.h"

class QComboBox;
class QToolButton;
class ZuColorPickMenuWOCCustomRibbonToolButton;
class ZuCommandManager;
class ZuFTFontFaceChooser;
class ZuOpacityPickMenuWOCCustomRibbonToolButton;

namespace ZuTextFormat {
// The editable font size box: standard sizes, digits with one decimal comma.
QComboBox* makeSizeBox(QWidget* p_parent);
// "12", "10,50"; an empty text for sizes not above 0.
QString sizeText(double p_size);
// Sets the box's text only when it differs.
void showSize(QComboBox* p_box, const QString& p_text);
}  // namespace ZuTextFormat

// Formats the text of comment pop-up notes (commands 201100-201400).
class ZuCommentPopupTextFormatCustomRibbonItem : public QWidget, public ZuRibbonItem {
  Q_OBJECT

 public:
  ZuCommentPopupTextFormatCustomRibbonItem(QWidget* p_parent, ZuCommandManager* p_rootManager);
  QWidget* widget() override { return this; }
  // The families of the font database, as the other font lists show them (no style list: the
  // pop-up text takes bold and italic from its buttons).
  ZuFTFontFaceChooser* fontChooser() const { return m_fontChooser; }
  QComboBox* sizeBox() const { return m_sizeBox; }

 public slots:
  void onFontChanged(const ZuFontFaceEntry* p_face);
  void onSizeChanged(const QString& p_sizeText);
  void onCommandActionChanged();
  void onCommandActionCustomDataApplied(QVariantHash p_data);

 private:
  ZuFTFontFaceChooser* m_fontChooser = nullptr;
  QComboBox* m_sizeBox = nullptr;
};

// Formats the text being edited on a page (commands 203400-204200).
class ZuEditTextFormatCustomRibbonItem : public QWidget, public ZuRibbonItem {
  Q_OBJECT

 public:
  ZuEditTextFormatCustomRibbonItem(QWidget* p_parent, ZuCommandManager* p_rootManager);
  QWidget* widget() override { return this; }
  ZuFTFontFaceChooser* fontFaceChooser() const { return m_chooser; }
  QComboBox* sizeBox() const { return m_sizeBox; }

 public slots:
  void onCurrentFontFaceChanged(const ZuFontFaceEntry* p_dbFace);
  void onSizeChanged(const QString& p_sizeText);
  void onCommandActionChanged();
  void onCommandActionCustomDataApplied(QVariantHash p_data);

 private:
  ZuFTFontFaceChooser* m_chooser = nullptr;
  QComboBox* m_sizeBox = nullptr;
};

// The same format controls without a command, for the template editors.
class ZuTextFormatWOCCustomRibbonItem : public QWidget, public ZuRibbonItem {
  Q_OBJECT

 public:
  ZuTextFormatWOCCustomRibbonItem(QWidget* p_parent,
                                  bool p_showColor,
                                  bool p_showOpacity,
                                  bool p_withAlignment,
                                  const QList<const ZuFontFaceEntry*>& p_faces);
  QWidget* widget() override { return this; }

  const ZuFontFaceEntry* fontFace() const;
  double fontSize() const;
  QPair<int, QColor> pickedColor() const;
  double pickedOpacity() const;
  // 0 left (also when none is checked), 1 centre, 2 right.
  int horizontalAlignment() const;
  void setFontFace(const ZuFontFaceEntry* p_face, bool p_styleDifferent);
  void setFontSize(double p_size);
  void setPickedColor(int p_type, const QColor& p_color);
  void setPickedOpacity(double p_opacity);
  void setHorizontalAlignment(int p_alignment);

  ZuFTFontFaceChooser* fontFaceChooser() const { return m_chooser; }
  QComboBox* sizeBox() const { return m_sizeBox; }
  QToolButton* boldButton() const { return m_boldButton; }
  QToolButton* italicButton() const { return m_italicButton; }
  QToolButton* alignButton(int p_alignment) const;

 signals:
  void sFontFaceChanged(const ZuFontFaceEntry* p_dbFace);
  void sFontSizeChanged(double p_sizePt);
  void sPickedColorChanged(int p_type, QColor p_color);
  void sPickedOpacityChanged(double p_opacity);
  void sHorizontalTextAlignmentChanged(int p_halign);
  void sChanged();

 public slots:
  void onCurrentFontFaceChanged(const ZuFontFaceEntry* p_dbFace);
  void onSizeChanged(const QString& p_sizeText);
  void onBoldButtonClicked(bool p_checked);
  void onItalicButtonClicked(bool p_checked);
  void onColorPicked(int p_pickType, QColor p_color);
  void onOpacityPicked(double p_opacity);
  void onHAlignButtonClicked();

 private:
  void updateStyleButtons();
  void applyStyle(bool p_bold, bool p_italic, bool p_italicClicked);

  ZuFTFontFaceChooser* m_chooser = nullptr;
  QComboBox* m_sizeBox = nullptr;
  QToolButton* m_boldButton = nullptr;
  QToolButton* m_italicButton = nullptr;
  QToolButton* m_alignLeft = nullptr;
  QToolButton* m_alignCenter = nullptr;
  QToolButton* m_alignRight = nullptr;
  ZuColorPickMenuWOCCustomRibbonToolButton* m_colorButton = nullptr;
  ZuOpacityPickMenuWOCCustomRibbonToolButton* m_opacityButton = nullptr;
};
