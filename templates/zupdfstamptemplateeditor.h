#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

#include "templates/zupdfstamptemplate.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSlider;
class QSpinBox;
class QToolButton;

// Makes a new user stamp: name, size and rotation, one preset shape with stroke, fill,
// rounded corners and extra lines, and static or dynamic text boxes; a live preview shows it.
class ZuPDFStampTemplateEditor : public QWidget {
  Q_OBJECT

 public:
  ZuPDFStampTemplateEditor(QWidget* p_parent, ZuPDFStampTemplateManager* p_manager);

  // Shows the editor in a modal "Create Stamp Template" window until it closes.
  static void execCreateDialog(QWidget* p_parent, ZuPDFStampTemplateManager* p_manager);

  // The template as the controls describe it now.
  ZuPDFStampTemplate currentTemplate() const;
  // Checks the input and adds the template; false (with the message shown) when it can't.
  bool addTemplate();

  QLineEdit* nameEdit() const { return m_name; }
  QComboBox* presetBox() const { return m_preset; }
  QComboBox* textBox() const { return m_text; }
  QSpinBox* countPoints() const { return m_count; }
  QSpinBox* rotationPhase() const { return m_phase; }
  // Adds the text box's text at the position (points from the top-left corner).
  bool addText(const QPointF& p_position);

 public slots:
  void onShapePresetComboBoxCurrentIndexChanged(int p_index);
  void onShapeCountPointsSpinBoxValueChanged(int p_value);
  void onAddTemplateButtonClicked();
  void onDiscardTemplateButtonClicked();
  void updateShapePreview();

 private:
  QToolButton* colorButton(QColor* p_color);
  void showMessage(const QString& p_title, const QString& p_text, int p_icon);

  ZuPDFStampTemplateManager* m_manager;
  QLabel* m_preview;
  QLineEdit* m_name;
  QDoubleSpinBox* m_width;
  QDoubleSpinBox* m_height;
  QDoubleSpinBox* m_rotation;
  QComboBox* m_preset;
  QSpinBox* m_count;
  QSpinBox* m_phase;
  QGroupBox* m_stroke;
  QSlider* m_strokeOpacity;
  QDoubleSpinBox* m_strokeWidth;
  QGroupBox* m_fill;
  QSlider* m_fillOpacity;
  QGroupBox* m_corner;
  QSpinBox* m_cornerCount;
  QSlider* m_cornerStrength;
  QGroupBox* m_outer;
  QSlider* m_outerDistance;
  QSlider* m_outerWidth;
  QGroupBox* m_inner;
  QSlider* m_innerDistance;
  QSlider* m_innerWidth;
  QComboBox* m_text;
  QDoubleSpinBox* m_fontSize;
  QDoubleSpinBox* m_textX;
  QDoubleSpinBox* m_textY;
  QListWidget* m_textList;
  QColor m_strokeColor = QColor(48, 128, 255);
  QColor m_fillColor = QColor(96, 160, 255);
  QColor m_textColor = Qt::black;
  QList<ZuPDFStampTextItem> m_texts;
};
