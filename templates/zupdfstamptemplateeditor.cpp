#include "templates/zupdfstamptemplateeditor.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "templates/zupdfstampdynamictext.h"
#include "templates/zupdfstampshape.h"
#include "view/zupdfviewservices.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace {

double pixelsPerPoint() {
  const double ppp = ZuPDFViewServices::pixelsPerPoint();
  return ppp > 0 ? ppp : 1.0;
}

QSlider* slider(int p_min, int p_max, int p_page, int p_value) {
  auto* s = new QSlider(Qt::Horizontal);
  s->setRange(p_min, p_max);
  s->setSingleStep(1);
  s->setPageStep(p_page);
  s->setValue(p_value);
  return s;
}

QDoubleSpinBox* number(double p_min, double p_max, int p_decimals, double p_value) {
  auto* box = new QDoubleSpinBox;
  box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  box->setRange(p_min, p_max);
  box->setDecimals(p_decimals);
  box->setValue(p_value);
  return box;
}

QGroupBox* group(const QString& p_title, bool p_checkable, bool p_checked) {
  auto* box = new QGroupBox(p_title);
  box->setCheckable(p_checkable);
  if (p_checkable)
    box->setChecked(p_checked);
  new QFormLayout(box);
  return box;
}

QFormLayout* formOf(QGroupBox* p_box) {
  return static_cast<QFormLayout*>(p_box->layout());
}

}  // namespace

ZuPDFStampTemplateEditor::ZuPDFStampTemplateEditor(QWidget* p_parent, ZuPDFStampTemplateManager* p_manager)
    : QWidget(p_parent), m_manager(p_manager) {
  setMinimumSize(800, 600);
  auto* layout = new QHBoxLayout(this);
  m_preview = new QLabel(this);
  m_preview->setAlignment(Qt::AlignCenter);
  m_preview->setStyleSheet(QStringLiteral("background: gray"));
  layout->addWidget(m_preview, 1);
  auto* side = new QWidget;
  auto* column = new QVBoxLayout(side);

  QString name;
  for (int n = 1;; ++n) {
    name = tr("Stamp") + QString::number(n);
    if (!m_manager || !m_manager->containsTemplate(name))
      break;
  }
  QGroupBox* general = group(tr("General"), false, false);
  m_name = new QLineEdit(name);
  m_name->setMaxLength(32);
  m_width = number(0, 10000000, 4, 150);
  m_width->setSuffix(tr(" pt"));
  m_height = number(0, 10000000, 4, 50);
  m_height->setSuffix(tr(" pt"));
  m_rotation = number(-180, 180, 2, 0);
  m_rotation->setSuffix(QStringLiteral("°"));
  m_rotation->setToolTip(
      tr("Initial clockwise rotation in degrees of the stamp.\nThis rotation is used when the stamp is added to the "
         "document."));
  formOf(general)->addRow(tr("Name") + QLatin1Char(':'), m_name);
  formOf(general)->addRow(tr("Width") + QLatin1Char(':'), m_width);
  formOf(general)->addRow(tr("Height") + QLatin1Char(':'), m_height);
  formOf(general)->addRow(tr("Rotation") + QLatin1Char(':'), m_rotation);
  column->addWidget(general);

  QGroupBox* shape = group(tr("Shape"), false, false);
  m_preset = new QComboBox;
  m_preset->addItem(tr("Triangle"), QStringLiteral("3;90"));
  m_preset->addItem(tr("Rectangle / Square"), QStringLiteral("4;45"));
  m_preset->addItem(tr("Diamond"), QStringLiteral("4;0"));
  m_preset->addItem(tr("Octagon"), QStringLiteral("8;0"));
  m_preset->addItem(tr("Ellipse / Cirlce"), QStringLiteral("30;0"));
  m_preset->setCurrentIndex(1);
  m_count = new QSpinBox;
  m_count->setRange(3, 10000);
  m_count->setValue(4);
  m_phase = new QSpinBox;
  m_phase->setRange(0, 360);
  m_phase->setValue(45);
  formOf(shape)->addRow(tr("Preset") + QLatin1Char(':'), m_preset);
  formOf(shape)->addRow(tr("Count points") + QLatin1Char(':'), m_count);
  formOf(shape)->addRow(tr("Rotation phase") + QLatin1Char(':'), m_phase);
  column->addWidget(shape);

  m_stroke = group(tr("Stroke"), true, true);
  m_strokeOpacity = slider(0, 255, 8, 255);
  m_strokeWidth = number(0, 10000000, 4, 5);
  m_strokeWidth->setSuffix(tr(" pt"));
  formOf(m_stroke)->addRow(tr("Color") + QLatin1Char(':'), colorButton(&m_strokeColor));
  formOf(m_stroke)->addRow(tr("Opacity") + QLatin1Char(':'), m_strokeOpacity);
  formOf(m_stroke)->addRow(tr("Width") + QLatin1Char(':'), m_strokeWidth);
  column->addWidget(m_stroke);
  m_fill = group(tr("Fill"), true, true);
  m_fillOpacity = slider(0, 255, 8, 200);
  formOf(m_fill)->addRow(tr("Color") + QLatin1Char(':'), colorButton(&m_fillColor));
  formOf(m_fill)->addRow(tr("Opacity") + QLatin1Char(':'), m_fillOpacity);
  column->addWidget(m_fill);
  m_corner = group(tr("Corner / Rounding"), true, false);
  m_cornerCount = new QSpinBox;
  m_cornerCount->setRange(2, 100);
  m_cornerCount->setValue(10);
  m_cornerStrength = slider(0, 100, 5, 10);
  formOf(m_corner)->addRow(tr("Count points") + QLatin1Char(':'), m_cornerCount);
  formOf(m_corner)->addRow(tr("Strength") + QLatin1Char(':'), m_cornerStrength);
  column->addWidget(m_corner);
  m_outer = group(tr("Extra outer line"), true, false);
  m_outerDistance = slider(0, 100, 5, 10);
  m_outerWidth = slider(0, 100, 5, 10);
  formOf(m_outer)->addRow(tr("Distance") + QLatin1Char(':'), m_outerDistance);
  formOf(m_outer)->addRow(tr("Width") + QLatin1Char(':'), m_outerWidth);
  column->addWidget(m_outer);
  m_inner = group(tr("Extra inner line"), true, false);
  m_innerDistance = slider(0, 100, 5, 10);
  m_innerWidth = slider(0, 100, 5, 10);
  formOf(m_inner)->addRow(tr("Distance") + QLatin1Char(':'), m_innerDistance);
  formOf(m_inner)->addRow(tr("Width") + QLatin1Char(':'), m_innerWidth);
  column->addWidget(m_inner);

  QGroupBox* text = group(tr("Text"), false, false);
  m_text = new QComboBox;
  m_text->setEditable(true);
  m_text->setInsertPolicy(QComboBox::NoInsert);
  const struct {
    const char* field;
    const char* value;
  } fields[] = {{QT_TR_NOOP("Date"), "$Date$"},
                {QT_TR_NOOP("Time"), "$Time$"},
                {QT_TR_NOOP("Date, Time"), "$Date$, $Time$"},
                {QT_TR_NOOP("Year"), "$Year$"},
                {QT_TR_NOOP("User name"), "$Username$"}};
  for (const auto& f : fields)
    m_text->addItem(tr("Dynamic") + QStringLiteral(": ") + tr(f.field), QLatin1String(f.value));
  m_text->setCurrentIndex(-1);
  m_text->setEditText(QString());
  connect(m_text, QOverload<int>::of(&QComboBox::activated), this, [this](int p_index) {
    if (p_index >= 0)
      m_text->setEditText(m_text->itemData(p_index).toString());
  });
  m_fontSize = number(1, 500, 1, 12);
  m_textX = number(-10000, 10000, 2, 10);
  m_textY = number(-10000, 10000, 2, 10);
  auto* addTextButton = new QPushButton(tr("Add"));
  auto* deleteText = new QPushButton(tr("Delete text"));
  m_textList = new QListWidget;
  m_textList->setMaximumHeight(70);
  formOf(text)->addRow(m_text);
  formOf(text)->addRow(tr("Size") + QLatin1Char(':'), m_fontSize);
  formOf(text)->addRow(tr("Color") + QLatin1Char(':'), colorButton(&m_textColor));
  formOf(text)->addRow(tr("Left") + QLatin1Char(':'), m_textX);
  formOf(text)->addRow(tr("Top") + QLatin1Char(':'), m_textY);
  formOf(text)->addRow(addTextButton);
  formOf(text)->addRow(m_textList);
  formOf(text)->addRow(deleteText);
  column->addWidget(text);
  connect(addTextButton, &QPushButton::clicked, this, [this]() { this->addText(QPointF(m_textX->value(), m_textY->value())); });
  connect(deleteText, &QPushButton::clicked, this, [this]() {
    const int row = m_textList->currentRow();
    if (row >= 0 && row < m_texts.size()) {
      m_texts.removeAt(row);
      delete m_textList->takeItem(row);
      updateShapePreview();
    }
  });

  auto* buttons = new QHBoxLayout;
  auto* add = new QPushButton(QIcon(QStringLiteral(":img/misc/checkbox_tick.svg")), tr("Add"));
  add->setObjectName(QStringLiteral("add"));
  add->setWhatsThis(tr("Add the stamp template to the list of user templates."));
  auto* discard = new QPushButton(QIcon(QStringLiteral(":img/misc/close.svg")), tr("Discard"));
  discard->setWhatsThis(tr("Discard the stamp template and do NOT add it to the user template list. Afterwards "
                           "this editor window is closed."));
  buttons->addStretch();
  buttons->addWidget(add);
  buttons->addWidget(discard);
  column->addLayout(buttons);
  column->addStretch();
  auto* scroll = new QScrollArea;
  scroll->setWidget(side);
  scroll->setWidgetResizable(true);
  scroll->setFixedWidth(320);
  layout->addWidget(scroll);

  connect(add, &QPushButton::clicked, this, &ZuPDFStampTemplateEditor::onAddTemplateButtonClicked);
  connect(discard, &QPushButton::clicked, this, &ZuPDFStampTemplateEditor::onDiscardTemplateButtonClicked);
  connect(m_preset, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &ZuPDFStampTemplateEditor::onShapePresetComboBoxCurrentIndexChanged);
  connect(m_count, QOverload<int>::of(&QSpinBox::valueChanged), this,
          &ZuPDFStampTemplateEditor::onShapeCountPointsSpinBoxValueChanged);
  for (QSpinBox* box : {m_phase, m_cornerCount})
    connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this, &ZuPDFStampTemplateEditor::updateShapePreview);
  for (QDoubleSpinBox* box : {m_width, m_height, m_strokeWidth})
    connect(box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ZuPDFStampTemplateEditor::updateShapePreview);
  for (QSlider* s : {m_strokeOpacity, m_fillOpacity, m_cornerStrength, m_outerDistance, m_outerWidth,
                     m_innerDistance, m_innerWidth})
    connect(s, &QSlider::sliderReleased, this, &ZuPDFStampTemplateEditor::updateShapePreview);
  for (QGroupBox* box : {m_stroke, m_fill, m_corner, m_outer, m_inner})
    connect(box, &QGroupBox::clicked, this, &ZuPDFStampTemplateEditor::updateShapePreview);
  updateShapePreview();
}

QToolButton* ZuPDFStampTemplateEditor::colorButton(QColor* p_color) {
  auto* button = new QToolButton;
  auto paint = [button, p_color]() {
    QPixmap swatch(32, 16);
    swatch.fill(*p_color);
    button->setIcon(QIcon(swatch));
  };
  paint();
  connect(button, &QToolButton::clicked, this, [this, p_color, paint]() {
    const QColor chosen = QColorDialog::getColor(*p_color, this);
    if (chosen.isValid()) {
      *p_color = chosen;
      paint();
      updateShapePreview();
    }
  });
  return button;
}

void ZuPDFStampTemplateEditor::onShapePresetComboBoxCurrentIndexChanged(int p_index) {
  const QStringList parts = m_preset->itemData(p_index).toString().split(QLatin1Char(';'), Qt::SkipEmptyParts);
  if (parts.size() == 2) {
    m_count->setValue(parts[0].toInt());
    m_phase->setValue(parts[1].toInt());
  }
  updateShapePreview();
}

void ZuPDFStampTemplateEditor::onShapeCountPointsSpinBoxValueChanged(int p_value) {
  m_phase->setValue(stampDefaultRotationPhase(p_value));
  updateShapePreview();
}

ZuPDFStampTemplate ZuPDFStampTemplateEditor::currentTemplate() const {
  ZuPDFStampTemplate stamp(m_name->text(), 1);
  const QSizeF size(m_width->value(), m_height->value());
  stamp.setSize(size);
  stamp.setRotation(m_rotation->value());
  QColor stroke = m_strokeColor, fill = m_fillColor;
  stroke.setAlpha(m_strokeOpacity->value());
  fill.setAlpha(m_fillOpacity->value());
  const ZuPDFStampPresetShape preset = createStampPresetShape(
      size, m_count->value(), m_phase->value(), m_corner->isChecked() ? m_cornerCount->value() : 0,
      m_cornerStrength->value() / 100.0, m_stroke->isChecked(), m_strokeWidth->value(), stroke, m_fill->isChecked(),
      fill, m_outer->isChecked(), m_outerDistance->value() / 100.0, m_outerWidth->value() / 100.0,
      m_inner->isChecked(), m_innerDistance->value() / 100.0, m_innerWidth->value() / 100.0);
  QList<ZuPDFStampShape> shapes;
  for (const ZuPDFStampShapePath* layer : {&preset.mainShape, &preset.outerLine, &preset.innerLine}) {
    if (layer->path.isEmpty())
      continue;
    ZuPDFStampShape record;
    record.fromPath(*layer, 1.0);
    shapes.append(record);
  }
  stamp.setShapes(shapes);
  stamp.setTexts(m_texts);
  return stamp;
}

void ZuPDFStampTemplateEditor::updateShapePreview() {
  const ZuPDFStampTemplate stamp = currentTemplate();
  QImage image = stamp.toImage(pixelsPerPoint(), Qt::white, 1.0);
  m_preview->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
}

bool ZuPDFStampTemplateEditor::addText(const QPointF& p_position) {
  const QString raw = m_text->currentText();
  if (raw.isEmpty()) {
    showMessage(tr("Error"), tr("Enter some text first."), ZuMessageBox::Error);
    return false;
  }
  ZuPDFStampTextItem item;
  item.text = raw;
  item.position = p_position;
  item.fontSize = m_fontSize->value();
  item.color = m_textColor;
  m_texts.append(item);
  m_textList->addItem(ZuPDFStampDynamicTextRealizer().realize(raw));
  m_text->setEditText(QString());
  updateShapePreview();
  return true;
}

void ZuPDFStampTemplateEditor::showMessage(const QString& p_title, const QString& p_text, int p_icon) {
  ZuMessageBox::showMessage(window(), p_title, p_text, ZuMessageBox::Ok, p_icon);
}

bool ZuPDFStampTemplateEditor::addTemplate() {
  const QString name = m_name->text();
  if (name.isEmpty()) {
    showMessage(tr("Error"), tr("The name of the user stamp template can not be empty."), ZuMessageBox::Error);
    return false;
  }
  if (!m_manager || m_manager->containsTemplate(name)) {
    showMessage(tr("Error"), tr("A stamp template with this name already exist."), ZuMessageBox::Error);
    return false;
  }
  const ZuPDFStampTemplate stamp = currentTemplate();
  if (stamp.size().isEmpty()) {
    showMessage(tr("Error"), tr("The current width and height of the stamp template is invalid."),
                ZuMessageBox::Error);
    return false;
  }
  if (stamp.shapes().isEmpty() && stamp.texts().isEmpty()) {
    showMessage(tr("Warning"), tr("No stamp has been added because it is completly empty."), ZuMessageBox::Warning);
    return false;
  }
  return m_manager->addUserTemplate(stamp);
}

void ZuPDFStampTemplateEditor::onAddTemplateButtonClicked() {
  if (!addTemplate())
    return;
  if (ZuMessageBox::showMessage(window(), tr("Question"), tr("Close the window now?"),
                                ZuMessageBox::Yes | ZuMessageBox::No, ZuMessageBox::Question) == ZuMessageBox::Yes)
    onDiscardTemplateButtonClicked();
}

void ZuPDFStampTemplateEditor::onDiscardTemplateButtonClicked() {
  if (QWidget* host = window())
    host->close();
}

void ZuPDFStampTemplateEditor::execCreateDialog(QWidget* p_parent, ZuPDFStampTemplateManager* p_manager) {
  auto* window = new ZuCustomTitlebarWindow(p_parent ? p_parent->window() : nullptr);
  window->setCentralWidget(new ZuPDFStampTemplateEditor(window, p_manager));
  window->setWindowTitle(tr("Create Stamp Template"));
  window->setWindowModality(Qt::ApplicationModal);
  window->setAttribute(Qt::WA_DeleteOnClose);
  QEventLoop loop;
  connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
  window->resize(1000, 700);
  window->show();
  ZuCustomTitlebarWindow::centerOnScreen(window);
  loop.exec();
}
