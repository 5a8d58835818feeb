/*
 * Builds the editor in which a user composes a stamp and adds it to the manager's list. The scene
 * works in pixels and holds three shape layers plus movable text items; three side pages and a
 * ribbon change them, and the shape controls lead to updateShapePreview(), which makes the layers
 * anew. Templates are in points, so writeToTemplate() scales what the scene holds on the way out.
 * A text item carries both its raw text, which is stored, and the expanded text, which is shown.
 * addTemplate() checks the input, brings the scene up to date and hands the result to the manager,
 * which saves it later.
 */
#include "templates/zupdfstamptemplateeditor.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <QGraphicsPathItem>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyleOptionGraphicsItem>
#include <QVBoxLayout>

#include "model/zupdflibrary.h"
#include "services/zumeasureunit.h"
#include "templates/zupdfstampdynamictext.h"
#include "templates/zupdfstampshape.h"
#include "templates/zutemplateeditorsize.h"
#include "templates/zutemplateeditorutils.h"
#include "text/zuftfontdatabase.h"
#include "text/zuftfontdbface.h"
#include "text/zuftfontfacesource.h"
#include "text/zuftlibrary.h"
#include "text/zutextblock.h"
#include "text/zutextdocument.h"
#include "view/zupdfviewservices.h"
#include "widgets/kit/zucolorpickbutton.h"
#include "widgets/kit/zucolorpickmenu.h"
#include "widgets/kit/zudoublespinbox.h"
#include "widgets/kit/zukitutils.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/ribbon/zuribbon.h"
#include "widgets/ribbonitems/zutextformatitems.h"
#include "widgets/window/zucustomtitlebar.h"
#include "widgets/window/zucustomtitlebarwindow.h"
#include "widgets/window/zuslider.h"

namespace {

// The range must precede the value: a new slider ends at 99 and would cut a start value of 255
// down to that.
ZuSlider* slider(int p_min, int p_max, int p_page, int p_value) {
  auto* s = new ZuSlider(Qt::Horizontal);
  s->setRange(p_min, p_max);
  s->setSingleStep(1);
  s->setPageStep(p_page);
  s->setWheelStep(p_page);
  s->setValue(p_value);
  return s;
}

// Range and decimals come before the value, because a new box holds at most 99.99 with two
// decimals and would clamp or round what it is given.
QDoubleSpinBox* number(double p_min, double p_max, int p_decimals, double p_value) {
  auto* box = new ZuDoubleSpinBox;
  box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  box->setRange(p_min, p_max);
  box->setDecimals(p_decimals);
  box->setValue(p_value);
  // The range would make the field as wide as ten million; the labels keep their room.
  box->setMinimumWidth(70);
  box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  return box;
}

// As with number(), the range goes first: a new QSpinBox ends at 99.
QSpinBox* integer(int p_min, int p_max, int p_value) {
  auto* box = new QSpinBox;
  box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  box->setRange(p_min, p_max);
  box->setValue(p_value);
  box->setMinimumWidth(70);
  box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  return box;
}

// Adds the colon itself, so callers pass the bare text.
QLabel* label(const QString& p_text) {
  auto* l = new QLabel(p_text + QLatin1Char(':'));
  l->setMinimumWidth(50);
  l->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}

// Gives the box the grid that addRow() relies on, with the stretch in column 1, where the controls
// go.
QGroupBox* group(const QString& p_title, bool p_checkable, bool p_checked) {
  auto* box = new QGroupBox(p_title);
  box->setCheckable(p_checkable);
  if (p_checkable)
    box->setChecked(p_checked);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(5, 5, 5, 5);
  grid->setSpacing(5);
  grid->setColumnStretch(1, 1);
  return box;
}

// Works only on boxes made by group(), since the layout is cast to QGridLayout without a test.
void addRow(QGroupBox* p_group,
            const QString& p_label,
            QWidget* p_control,
            QWidget* p_extra = nullptr) {
  auto* grid = static_cast<QGridLayout*>(p_group->layout());
  const int row = grid->rowCount();
  // The control takes the room its label leaves.
  p_control->setMinimumWidth(qMax(p_control->minimumWidth(), 70));
  p_control->setSizePolicy(QSizePolicy::Ignored, p_control->sizePolicy().verticalPolicy());
  grid->addWidget(label(p_label), row, 0);
  // Without an extra widget the control also takes column 2, so its right edge lines up with rows
  // that have a unit box.
  grid->addWidget(p_control, row, 1, 1, p_extra ? 1 : 2);
  if (p_extra)
    grid->addWidget(p_extra, row, 2);
}

// A layer is visible when it has a path and an outline or a fill that shows.
bool isVisibleLayer(const QGraphicsPathItem* p_item) {
  // The path is tested first because a default QBrush reports opaque black although it paints
  // nothing; an empty layer would otherwise count as visible.
  if (p_item->path().isEmpty())
    return false;
  const QPen pen = p_item->pen();
  return (pen.widthF() > 0 && pen.color().alpha() > 0) || p_item->brush().color().alpha() > 0;
}

// Replaces path, pen and brush together, so a layer that was switched off arrives as a default one
// and empties its item.
void showLayer(QGraphicsPathItem* p_item, const ZuPDFStampShapePath& p_layer) {
  p_item->setPath(p_layer.path);
  p_item->setPen(p_layer.pen);
  p_item->setBrush(p_layer.brush);
}

}  // namespace

using namespace ZuTemplateEditorUtils;

// ---- text item ----

ZuPDFStampTemplateEditorTextDocumentGraphicsItem::ZuPDFStampTemplateEditorTextDocumentGraphicsItem(
    const QString& p_rawText,
    const QString& p_shownText,
    const ZuTextCharFormat& p_format)
    : m_document(new ZuTextDocument()), m_rawText(p_rawText), m_shownText(p_shownText) {
  // ItemSendsGeometryChanges is what makes Qt report moves to itemChange(), where the position is
  // kept inside the stamp.
  setFlags(ItemIsSelectable | ItemIsMovable | ItemSendsGeometryChanges);
  setPen(Qt::NoPen);
  setBrush(Qt::NoBrush);
  setCursor(Qt::PointingHandCursor);
  // The same modes and tab stop as in ZuPDFStampTemplate::setUpTextDocument(), so that the preview
  // matches the finished stamp.
  m_document->setSizeMode(1);
  m_document->setClipMode(0);
  m_document->setTabStopDistance(30);
  m_document->setVerticalTextAlignment(0);
  // The default format remembers the face the user chose. coverCharacters() may give single
  // characters another face, and format() needs the chosen one back.
  m_document->setDefaultCharFormat(p_format);
  m_document->setPlainText(p_shownText);
  m_document->setCharFormatForAll(p_format);
  m_document->coverCharacters(0, m_document->endPosition());
  m_document->layout(true);
}

// Changes the default format along with the characters, or format() would go on reporting the old
// face. Coverage is worked out again because the new face can lack other characters.
void ZuPDFStampTemplateEditorTextDocumentGraphicsItem::setFontFace(ZuFTFace* p_face) {
  ZuTextCharFormat chosen = m_document->defaultCharFormat();
  chosen.setFontFace(p_face);
  m_document->setDefaultCharFormat(chosen);
  m_document->setFontFace(p_face, 0, m_document->endPosition());
  m_document->coverCharacters(0, m_document->endPosition());
  m_document->layout(true);
  update();
}

ZuPDFStampTemplateEditorTextDocumentGraphicsItem::
    ~ZuPDFStampTemplateEditorTextDocumentGraphicsItem() {
  // The item owns its document; pointers from document() end with the item.
  delete m_document;
}

// Size and colour come from the first character, because the editor changes them on the characters
// and not in the default format. An empty document has no characters, so the default format serves
// for everything.
ZuTextCharFormat ZuPDFStampTemplateEditorTextDocumentGraphicsItem::format() const {
  ZuTextCharFormat format = m_document->blocks().isEmpty() ? m_document->defaultCharFormat()
                                                           : m_document->firstCharFormat();
  // The face chosen for the text, not the one a character it lacks is drawn with.
  if (ZuFTFace* chosen = m_document->defaultCharFormat().fontFace())
    format.setFontFace(chosen);
  return format;
}

void ZuPDFStampTemplateEditorTextDocumentGraphicsItem::paint(
    QPainter* p_painter,
    const QStyleOptionGraphicsItem* p_option,
    QWidget* p_widget) {
  // The base draws the selection frame.
  QStyleOptionGraphicsItem option(*p_option);
  QGraphicsRectItem::paint(p_painter, &option, p_widget);
  const double ppp = pixelsPerPoint();
  // Size changes in the editor only call update(), so the layout is renewed here and the item's
  // rectangle then follows the text.
  m_document->layout(true);
  const QSizeF size = m_document->sizePt() * ppp;
  const QRectF wanted(rect().topLeft(), size);
  // setRect() asks for another repaint, so it must not run for rounding differences alone. The
  // added 1 is there because qFuzzyCompare() compares relative to the values and does not work
  // against 0, which is the usual left and top.
  if (!qFuzzyCompare(wanted.left() + 1, rect().left() + 1) ||
      !qFuzzyCompare(wanted.top() + 1, rect().top() + 1) ||
      !qFuzzyCompare(wanted.width() + 1, rect().width() + 1) ||
      !qFuzzyCompare(wanted.height() + 1, rect().height() + 1))
    setRect(wanted);
  p_painter->save();
  // Text that sticks out past the stamp's edge is cut off here, as it is at the border of the
  // finished image.
  if (scene())
    p_painter->setClipRect(mapRectFromScene(scene()->sceneRect()));
  QTransform transform;
  // The rectangle is already in pixels and the document in points, so only the text is scaled, not
  // this offset.
  transform.translate(rect().left(), rect().top());
  transform.scale(ppp, ppp);
  m_document->paint(p_painter, transform);
  p_painter->restore();
}

QVariant ZuPDFStampTemplateEditorTextDocumentGraphicsItem::itemChange(GraphicsItemChange p_change,
                                                                      const QVariant& p_value) {
  // The returned point replaces the requested one. Only the top-left corner is held inside: on a
  // stamp 200 pixels wide, x 250 becomes 200, and a long text may still reach over the right edge.
  // An item without a scene is not limited.
  if (p_change == ItemPositionChange && scene()) {
    QPointF position = p_value.toPointF();
    const QRectF area = scene()->sceneRect();
    position.setX(qBound(area.left(), position.x(), area.right()));
    position.setY(qBound(area.top(), position.y(), area.bottom()));
    return position;
  }
  return QGraphicsRectItem::itemChange(p_change, p_value);
}

// ---- scene ----

ZuPDFStampTemplateEditorGraphicsScene::ZuPDFStampTemplateEditorGraphicsScene(QObject* p_parent)
    : QGraphicsScene(p_parent) {
  setBackgroundBrush(Qt::gray);
  // Added before the layers, because items with equal z values stack in the order they were added.
  // Texts come later still and so lie on top.
  areaItem = addRect(QRectF(), Qt::NoPen, checkerboard());
  const QPen none(Qt::transparent, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
  mainShapeItem = addPath(QPainterPath(), none, QBrush(Qt::transparent));
  innerLineItem = addPath(QPainterPath(), none, QBrush(Qt::transparent));
  outerLineItem = addPath(QPainterPath(), none, QBrush(Qt::transparent));
  connect(this, &QGraphicsScene::selectionChanged, this,
          &ZuPDFStampTemplateEditorGraphicsScene::onItemSelectionChanged);
}

// The scene rectangle stands for the stamp's area: text positions are limited to it and painting
// is clipped to it. areaItem shows the same area to the user.
void ZuPDFStampTemplateEditorGraphicsScene::setStampSize(const QSize& p_pixels) {
  const QRectF area(0, 0, p_pixels.width(), p_pixels.height());
  setSceneRect(area);
  areaItem->setRect(area);
  // Text boxes outside the smaller stamp come back to its edge.
  for (ZuPDFStampTemplateEditorTextDocumentGraphicsItem* item : textItems())
    item->setPos(item->pos());
}

QList<ZuPDFStampTemplateEditorTextDocumentGraphicsItem*>
ZuPDFStampTemplateEditorGraphicsScene::textItems() const {
  QList<ZuPDFStampTemplateEditorTextDocumentGraphicsItem*> result;
  // Ascending order is bottom to top, so the texts are stored in the order in which they have to
  // be drawn again.
  for (QGraphicsItem* item : items(Qt::AscendingOrder))
    if (item->type() == ZuPDFStampTemplateEditorTextDocumentGraphicsItem::Type)
      result.append(static_cast<ZuPDFStampTemplateEditorTextDocumentGraphicsItem*>(item));
  return result;
}

// Qt promises no order for the selection, so callers must not rely on one.
QList<ZuPDFStampTemplateEditorTextDocumentGraphicsItem*>
ZuPDFStampTemplateEditorGraphicsScene::selectedTextItems() const {
  QList<ZuPDFStampTemplateEditorTextDocumentGraphicsItem*> result;
  for (QGraphicsItem* item : selectedItems())
    if (item->type() == ZuPDFStampTemplateEditorTextDocumentGraphicsItem::Type)
      result.append(static_cast<ZuPDFStampTemplateEditorTextDocumentGraphicsItem*>(item));
  return result;
}

// A text item counts as content whatever it says; a shape layer counts only if something of it
// would show.
bool ZuPDFStampTemplateEditorGraphicsScene::isStampEmpty() const {
  for (const QGraphicsPathItem* item : {mainShapeItem, outerLineItem, innerLineItem})
    if (isVisibleLayer(item))
      return false;
  return textItems().isEmpty();
}

// Works on a copy of the selection, which shrinks as items leave the scene. removeItem() passes
// ownership to the caller, hence the delete. The shape layers are not selectable and so cannot be
// removed this way.
void ZuPDFStampTemplateEditorGraphicsScene::deleteSelectedItems() {
  const QList<QGraphicsItem*> selected = selectedItems();
  for (QGraphicsItem* item : selected) {
    removeItem(item);
    delete item;
  }
}

void ZuPDFStampTemplateEditorGraphicsScene::onItemSelectionChanged() {
  const QList<QGraphicsItem*> selected = selectedItems();
  // With nothing selected the ribbon keeps its format, which newTextFormat() then uses for the
  // next text.
  if (selected.isEmpty())
    return;
  // With several items selected, the first one decides what the ribbon shows.
  ZuPDFStampTemplateEditorTextDocumentGraphicsItem* item =
      selected.first()->type() == ZuPDFStampTemplateEditorTextDocumentGraphicsItem::Type
          ? static_cast<ZuPDFStampTemplateEditorTextDocumentGraphicsItem*>(selected.first())
          : nullptr;
  emit sSelectedTextDocumentChanged(item, item ? item->format() : ZuTextCharFormat());
}

// ---- view ----

ZuPDFStampTemplateEditorGraphicsView::ZuPDFStampTemplateEditorGraphicsView(QWidget* p_parent)
    : QGraphicsView(p_parent) {
  setRenderHint(QPainter::Antialiasing);
  setFrameShape(QFrame::NoFrame);
}

void ZuPDFStampTemplateEditorGraphicsView::keyPressEvent(QKeyEvent* p_event) {
  QGraphicsView::keyPressEvent(p_event);
  // Deletes after the base class has handled the key. With another kind of scene the cast gives
  // null and nothing happens.
  if (p_event->key() == Qt::Key_Delete)
    if (auto* s = qobject_cast<ZuPDFStampTemplateEditorGraphicsScene*>(scene()))
      s->deleteSelectedItems();
}

// ---- editor ----

ZuPDFStampTemplateEditor::ZuPDFStampTemplateEditor(QWidget* p_parent,
                                                   ZuPDFStampTemplateManager* p_manager)
    : QWidget(p_parent), m_manager(p_manager) {
  // Makes the window open at a useful size; onFirstShown() lifts the minimum again so that it can
  // be made smaller.
  setMinimumSize(800, 600);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addSpacing(3);
  m_ribbon = new ZuRibbonMenu(this);
  if (m_ribbon->closeDocumentButton())
    m_ribbon->closeDocumentButton()->hide();
  layout->addWidget(m_ribbon);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  m_view = new ZuPDFStampTemplateEditorGraphicsView(this);
  // The view is the scene's parent and deletes it.
  m_scene = new ZuPDFStampTemplateEditorGraphicsScene(m_view);
  m_view->setScene(m_scene);
  connect(m_scene, &ZuPDFStampTemplateEditorGraphicsScene::sSelectedTextDocumentChanged, this,
          &ZuPDFStampTemplateEditor::onSelectedTextDocumentChanged);
  row->addWidget(m_view, 1);
  m_pages = new QStackedWidget(this);
  m_pages->setFixedWidth(250);
  // The order fixes the page numbers 0, 1 and 2 used by showPage() and the ribbon buttons. The
  // general page must also be built first, because the shape page reads the unit from m_size,
  // which is set up there.
  m_pages->addWidget(buildGeneralPage());
  m_pages->addWidget(buildShapePage());
  m_pages->addWidget(buildTextPage());
  row->addWidget(m_pages);
  layout->addLayout(row, 1);
  // The page buttons must exist before showPage(), which checks the one for the current page.
  buildRibbon();
  showPage(0);
  // The first preview is made by hand, since the controls are filled in before their signals are
  // connected.
  m_scene->setStampSize(sizeInPixels());
  updateShapePreview();
}

QWidget* ZuPDFStampTemplateEditor::buildGeneralPage() {
  // Proposes a name the manager does not have yet, so the stamp can be added without touching the
  // field. Without a manager every name counts as free.
  const QString name = ZuTemplateEditorUtils::freeName(tr("Stamp"), [this](const QString& p_name) {
    return m_manager && m_manager->containsTemplate(p_name);
  });
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(5, 5, 5, 5);
  QGroupBox* general = group(tr("General"), false, false);
  static_cast<QGridLayout*>(general->layout())->setSpacing(3);
  m_name = new QLineEdit(name);
  m_name->setMaxLength(32);
  // The first function makes the number fields; the second runs after a short pause when the size
  // changes, so typing does not redraw the stamp at each digit.
  m_size.build(
      this, nullptr, [](double p_value) { return number(0, 10000000, 4, p_value); },
      [this]() { onSizeChangedTimerTimeout(); });
  // The preview does not show the rotation; currentTemplate() reads it from here.
  m_rotation = number(-180, 180, 2, 0);
  addRow(general, tr("Name"), m_name);
  addRow(general, tr("Width"), m_size.widthSpin(), m_size.widthUnit());
  addRow(general, tr("Height"), m_size.heightSpin(), m_size.heightUnit());
  auto* degrees = new QLabel(QStringLiteral("°"));
  addRow(general, tr("Rotation"), m_rotation, degrees);
  const QString rotationTip =
      tr("Initial clockwise rotation in degrees of the stamp.\nThis rotation is used when the "
         "stamp is added to the "
         "document.");
  auto* grid = static_cast<QGridLayout*>(general->layout());
  for (int c = 0; c < 3; ++c)
    if (QLayoutItem* item = grid->itemAtPosition(3, c))
      if (item->widget())
        item->widget()->setToolTip(rotationTip);
  column->addWidget(general);
  column->addStretch(1);
  connect(m_name, &QLineEdit::textEdited, this,
          &ZuPDFStampTemplateEditor::onNameLineEditTextEdited);
  return page;
}

// Signals are connected after the controls have their start values. updateShapePreview() reads
// controls from the whole page and would meet missing ones if it ran during the build.
QWidget* ZuPDFStampTemplateEditor::buildShapePage() {
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(5, 5, 5, 5);
  column->setSpacing(5);
  QGroupBox* shape = group(tr("Shape"), false, false);
  m_preset = new QComboBox;
  // The data holds corner count and phase, which onShapePresetComboBoxCurrentIndexChanged() splits
  // at the semicolon. Four corners give a rectangle at phase 45 and a diamond at phase 0; the
  // ellipse is a polygon of 30 corners.
  m_preset->addItem(tr("Triangle"), QStringLiteral("3;90"));
  m_preset->addItem(tr("Rectangle / Square"), QStringLiteral("4;45"));
  m_preset->addItem(tr("Diamond"), QStringLiteral("4;0"));
  m_preset->addItem(tr("Octagon"), QStringLiteral("8;0"));
  m_preset->addItem(tr("Ellipse / Cirlce"), QStringLiteral("30;0"));
  m_preset->setCurrentIndex(1);
  // The start values have to match the preset selected above, as no signal copies them over yet.
  m_count = integer(3, 10000, 4);
  m_phase = integer(0, 360, 45);
  addRow(shape, tr("Preset"), m_preset);
  addRow(shape, tr("Count points"), m_count);
  addRow(shape, tr("Rotation phase"), m_phase);
  column->addWidget(shape);

  m_stroke = group(tr("Stroke"), true, true);
  m_strokeColor = new ZuColorPickButton;
  m_strokeColor->setPickedColor(QColor(48, 128, 255));
  m_strokeOpacity = slider(0, 255, 8, 255);
  // m_strokeWidthPt holds the real width in points; the field only shows it in the chosen unit.
  m_strokeWidth =
      number(0, 10000000, 4, ZuMeasureUnit::convert(m_strokeWidthPt, kPointUnit, m_size.unit()));
  m_strokeWidthUnit = unitBox(nullptr, m_size.unit());
  m_size.addUnitBox(m_strokeWidthUnit);
  m_size.setOtherLengthsShower([this]() {
    // Without the blocker the rounded display would be read back as the new width: 1 point shows
    // as 0.0139 inches, which would return as 1.0008 points.
    const QSignalBlocker blocker(m_strokeWidth);
    m_strokeWidth->setValue(ZuMeasureUnit::convert(m_strokeWidthPt, kPointUnit, m_size.unit()));
  });
  addRow(m_stroke, tr("Color"), m_strokeColor);
  addRow(m_stroke, tr("Opacity"), m_strokeOpacity);
  addRow(m_stroke, tr("Width"), m_strokeWidth, m_strokeWidthUnit);
  column->addWidget(m_stroke);
  m_fill = group(tr("Fill"), true, true);
  m_fillColor = new ZuColorPickButton;
  m_fillColor->setPickedColor(QColor(96, 160, 255));
  m_fillOpacity = slider(0, 255, 8, 200);
  addRow(m_fill, tr("Color"), m_fillColor);
  addRow(m_fill, tr("Opacity"), m_fillOpacity);
  column->addWidget(m_fill);
  m_corner = group(tr("Corner / Rounding"), true, false);
  m_cornerCount = integer(2, 100, 10);
  m_cornerStrength = slider(0, 100, 5, 10);
  addRow(m_corner, tr("Count points"), m_cornerCount);
  addRow(m_corner, tr("Strength"), m_cornerStrength);
  column->addWidget(m_corner);
  m_outer = group(tr("Extra outer line"), true, false);
  m_outerDistance = slider(0, 100, 5, 10);
  m_outerWidth = slider(0, 100, 5, 10);
  addRow(m_outer, tr("Distance"), m_outerDistance);
  addRow(m_outer, tr("Width"), m_outerWidth);
  column->addWidget(m_outer);
  m_inner = group(tr("Extra inner line"), true, false);
  m_innerDistance = slider(0, 100, 5, 10);
  m_innerWidth = slider(0, 100, 5, 10);
  addRow(m_inner, tr("Distance"), m_innerDistance);
  addRow(m_inner, tr("Width"), m_innerWidth);
  column->addWidget(m_inner);
  column->addStretch(1);

  connect(m_preset, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &ZuPDFStampTemplateEditor::onShapePresetComboBoxCurrentIndexChanged);
  connect(m_count, QOverload<int>::of(&QSpinBox::valueChanged), this,
          &ZuPDFStampTemplateEditor::onShapeCountPointsSpinBoxValueChanged);
  connect(m_phase, QOverload<int>::of(&QSpinBox::valueChanged), this,
          &ZuPDFStampTemplateEditor::onShapeRotationPhaseSpinBoxValueChanged);
  connect(m_cornerCount, QOverload<int>::of(&QSpinBox::valueChanged), this,
          &ZuPDFStampTemplateEditor::updateShapePreview);
  // Converts with the unit currently shown, so the stored width stays in points.
  connect(m_strokeWidth, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
          [this](double p_value) {
            m_strokeWidthPt = ZuMeasureUnit::convert(p_value, m_size.unit(), kPointUnit);
            updateShapePreview();
          });
  connect(m_strokeWidthUnit, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &ZuPDFStampTemplateEditor::onShapeStrokeWidthComboboxCurrentIndexChanged);
  for (ZuColorPickButton* button : {m_strokeColor, m_fillColor})
    connect(button, &ZuColorPickButton::sPickedColorChanged, this,
            &ZuPDFStampTemplateEditor::updateShapePreview);
  for (ZuSlider* s : {m_strokeOpacity, m_fillOpacity, m_cornerStrength, m_outerDistance,
                      m_outerWidth, m_innerDistance, m_innerWidth}) {
    // A drag updates the preview once, on release; the handler below therefore ignores changes
    // while the handle is held down.
    connect(s, &QSlider::sliderReleased, this, &ZuPDFStampTemplateEditor::updateShapePreview);
    // Keys, the wheel and clicks beside the handle change the value without a release.
    connect(s, &QSlider::valueChanged, this, [this, s]() {
      if (!s->isSliderDown())
        updateShapePreview();
    });
  }
  // QGroupBox sends clicked for the user's own action on the check box, not when code sets the
  // state.
  for (QGroupBox* box : {m_stroke, m_fill, m_corner, m_outer, m_inner})
    connect(box, &QGroupBox::clicked, this, &ZuPDFStampTemplateEditor::updateShapePreview);
  return page;
}

QWidget* ZuPDFStampTemplateEditor::buildTextPage() {
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(5, 5, 5, 5);
  QGroupBox* text = group(tr("Text"), false, false);
  m_text = new QComboBox;
  m_text->setEditable(true);
  // Pressing Enter must not add the typed text to the list of dynamic fields.
  m_text->setInsertPolicy(QComboBox::NoInsert);
  // The markers are kept as item data and put in the text field when chosen. QT_TR_NOOP only marks
  // the labels for translation; tr() translates them when the list is filled.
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
  // Qt selects the first entry added, so the choice is undone to start with an empty field.
  m_text->setCurrentIndex(-1);
  m_text->setEditText(QString());
  auto* add = new QPushButton(tr("Add"));
  add->setObjectName(QStringLiteral("addText"));
  auto* grid = static_cast<QGridLayout*>(text->layout());
  grid->addWidget(m_text, 0, 0, 1, 2);
  grid->addWidget(add, 1, 1);
  column->addWidget(text);
  column->addStretch(1);
  // Unlike currentIndexChanged, activated is also sent when the same entry is picked again, so its
  // marker can be inserted twice in a row.
  connect(m_text, QOverload<int>::of(&QComboBox::activated), this,
          &ZuPDFStampTemplateEditor::onTextComboBoxCurrentIndexChanged);
  connect(add, &QPushButton::clicked, this, &ZuPDFStampTemplateEditor::onAddTextButtonClicked);
  return page;
}

void ZuPDFStampTemplateEditor::buildRibbon() {
  m_ribbon->addTab(QStringLiteral("tool"), tr("Tools"));
  ZuRibbonTab* tab = m_ribbon->tab(QStringLiteral("tool"));
  tab->addCategory(QStringLiteral("tool"), tr("Tool"));
  tab->addCategory(QStringLiteral("text"), tr("Text"));
  tab->addCategory(QStringLiteral("template"), tr("Template"));
  auto button = [this, tab](const char* p_category, const QString& p_text, const char* p_icon,
                            const QString& p_whatsThis) {
    auto* b = new ZuRibbonToolButton(this, ZuRibbonSize::Large | ZuRibbonSize::Medium);
    b->setText(p_text);
    b->setToolTip(p_text);
    b->setWhatsThis(p_whatsThis);
    b->setIcon(QIcon(QLatin1String(p_icon)));
    ZuKitUtils::setWidgetToolTip(b);
    tab->category(QLatin1String(p_category))->addItem(b);
    return b;
  };
  const struct {
    QString text;
    const char* icon;
    QString whatsThis;
  } pages[] = {
      {tr("General"), ":img/misc/general.svg",
       tr("Edit general settings of the stamp, like name and size.")},
      {tr("Edit shape"), ":img/stamp_edit/stamp_shape.svg",
       tr("Edit the look of the stamp shape.")},
      {tr("Add text"), ":img/menu/edit_text_edit.svg",
       tr("Add static or dynamic text to the stamp.")},
  };
  for (int i = 0; i < 3; ++i) {
    ZuRibbonToolButton* b = button("tool", pages[i].text, pages[i].icon, pages[i].whatsThis);
    b->setCheckable(true);
    // The number is the page's index in m_pages; onSidemenuLinkedToolButtonClicked() reads it back
    // from the button.
    b->setProperty("tool", i);
    connect(b, &QToolButton::clicked, this,
            &ZuPDFStampTemplateEditor::onSidemenuLinkedToolButtonClicked);
    m_pageButtons.append(b);
  }
  m_deleteTextButton = button("tool", tr("Delete text"), ":img/stamp_edit/text_delete.svg",
                              tr("Delete all selected texts of the stamp."));
  connect(m_deleteTextButton, &QToolButton::clicked, this,
          &ZuPDFStampTemplateEditor::onDeleteTextButtonClicked);

  m_textFormat = new ZuTextFormatWOCCustomRibbonItem(this, true, true, false, {});
  // New texts start in the face a new stamp text has: the sans-serif face of the user's
  // language.
  if (ZuFTFace* start = ZuPDFStampTemplate::textFace(ZuPDFStampTextItem().fontId))
    if (const ZuFontFaceEntry* entry = entryOf(start->dbFace()))
      m_textFormat->setFontFace(entry, false);
  // The same size and colour as a new ZuPDFStampTextItem. They are set before the signals are
  // connected, so no change handler runs yet.
  m_textFormat->setFontSize(12);
  m_textFormat->setPickedColor(ZuPDFColorTypeColor, Qt::black);
  m_textFormat->setPickedOpacity(1.0);
  tab->category(QStringLiteral("text"))->addItem(m_textFormat);
  connect(m_textFormat, &ZuTextFormatWOCCustomRibbonItem::sFontFaceChanged, this,
          &ZuPDFStampTemplateEditor::onTextFontFaceChanged);
  connect(m_textFormat, &ZuTextFormatWOCCustomRibbonItem::sFontSizeChanged, this,
          &ZuPDFStampTemplateEditor::onTextFontSizeChanged);
  connect(m_textFormat, &ZuTextFormatWOCCustomRibbonItem::sPickedColorChanged, this,
          &ZuPDFStampTemplateEditor::onTextColorChanged);
  connect(m_textFormat, &ZuTextFormatWOCCustomRibbonItem::sPickedOpacityChanged, this,
          &ZuPDFStampTemplateEditor::onTextOpacityChanged);

  m_addTemplateButton = button("template", tr("Add"), ":img/stamp_edit/apply.svg",
                               tr("Add the stamp template to the list of user templates."));
  m_addTemplateButton->setObjectName(QStringLiteral("add"));
  ZuRibbonToolButton* discard =
      button("template", tr("Discard"), ":img/stamp_edit/discard.svg",
             tr("Discard the stamp template and do NOT add it to the user template list. "
                "Afterwards this editor window is closed."));
  connect(m_addTemplateButton, &QToolButton::clicked, this,
          &ZuPDFStampTemplateEditor::onAddTemplateButtonClicked);
  connect(discard, &QToolButton::clicked, this,
          &ZuPDFStampTemplateEditor::onDiscardTemplateButtonClicked);
}

void ZuPDFStampTemplateEditor::showEvent(QShowEvent* p_event) {
  QWidget::showEvent(p_event);
  // Show events come again whenever the window is hidden and shown; the setup below is for the
  // first time only.
  if (m_firstShown)
    return;
  m_firstShown = true;
  // A zero timer runs after the current event is done, so the large minimum size still applies
  // while the window opens.
  QTimer::singleShot(0, this, &ZuPDFStampTemplateEditor::onFirstShown);
}

void ZuPDFStampTemplateEditor::onFirstShown() {
  setMinimumSize(0, 0);
  m_ribbon->activateTab(QStringLiteral("tool"));
}

void ZuPDFStampTemplateEditor::showPage(int p_page) {
  if (p_page < 0 || p_page >= m_pages->count())
    return;
  m_pages->setCurrentIndex(p_page);
  // Sets the state of all buttons, because a click on the button of the current page has just
  // unchecked it.
  for (int i = 0; i < m_pageButtons.size(); ++i)
    m_pageButtons[i]->setChecked(i == p_page);
  // The text page opens with an empty field, so the previous text is not added again by mistake.
  if (p_page == 2)
    m_text->setEditText(QString());
}

void ZuPDFStampTemplateEditor::onSidemenuLinkedToolButtonClicked() {
  const QVariant page = sender() ? sender()->property("tool") : QVariant();
  showPage(page.isValid() ? page.toInt() : m_pages->currentIndex());
}

void ZuPDFStampTemplateEditor::onDeleteTextButtonClicked() {
  m_scene->deleteSelectedItems();
}

void ZuPDFStampTemplateEditor::onNameLineEditTextEdited(QString) {}

// The width in points stays the same; another unit changes only how the lengths are shown.
void ZuPDFStampTemplateEditor::onShapeStrokeWidthComboboxCurrentIndexChanged(int p_index) {
  m_size.changeUnit(p_index);
  updateShapePreview();
}

// Called after the pause in size changes, and directly by addTemplate(). The scene gets its size
// first, then the layers are made to fit it.
void ZuPDFStampTemplateEditor::onSizeChangedTimerTimeout() {
  m_scene->setStampSize(sizeInPixels());
  updateShapePreview();
}

QSizeF ZuPDFStampTemplateEditor::sizeInPoints() const {
  return m_size.points();
}

QSize ZuPDFStampTemplateEditor::sizeInPixels() const {
  return m_size.pixels();
}

void ZuPDFStampTemplateEditor::onShapePresetComboBoxCurrentIndexChanged(int p_index) {
  const QStringList parts =
      m_preset->itemData(p_index).toString().split(QLatin1Char(';'), Qt::SkipEmptyParts);
  if (parts.size() == 2) {
    // The count must be set before the phase: a changed count runs
    // onShapeCountPointsSpinBoxValueChanged(), which puts in its own default phase. For the
    // diamond, the 0 written next then wins.
    m_count->setValue(parts[0].toInt());
    m_phase->setValue(parts[1].toInt());
  }
  updateShapePreview();
}

// A new count replaces a phase the user has set by hand; the phase can be adjusted again
// afterwards.
void ZuPDFStampTemplateEditor::onShapeCountPointsSpinBoxValueChanged(int p_value) {
  m_phase->setValue(stampDefaultRotationPhase(p_value));
  updateShapePreview();
}

void ZuPDFStampTemplateEditor::onShapeRotationPhaseSpinBoxValueChanged(int) {
  updateShapePreview();
}

// Makes all three layers anew from the controls, whichever of them changed, so no state is carried
// over from the last preview.
void ZuPDFStampTemplateEditor::updateShapePreview() {
  const double ppp = pixelsPerPoint();
  QColor stroke = m_strokeColor->pickedColor(), fill = m_fillColor->pickedColor();
  // The slider alone decides the opacity; an alpha within the picked colour is overwritten.
  stroke.setAlpha(m_strokeOpacity->value());
  fill.setAlpha(m_fillOpacity->value());
  // The size is in pixels here, so the stroke width is brought to pixels as well: at 1.5 pixels
  // per point, 2 points become 3. Corner points of 0 stand for rounding switched off, and slider
  // values are percentages, so 10 is passed as 0.1.
  const ZuPDFStampPresetShape preset = createStampPresetShape(
      QSizeF(sizeInPixels()), m_count->value(), m_phase->value(),
      m_corner->isChecked() ? m_cornerCount->value() : 0, m_cornerStrength->value() / 100.0,
      m_stroke->isChecked(), m_strokeWidthPt * ppp, stroke, m_fill->isChecked(), fill,
      m_outer->isChecked(), m_outerDistance->value() / 100.0, m_outerWidth->value() / 100.0,
      m_inner->isChecked(), m_innerDistance->value() / 100.0, m_innerWidth->value() / 100.0);
  showLayer(m_scene->outerLineItem, preset.outerLine);
  showLayer(m_scene->mainShapeItem, preset.mainShape);
  showLayer(m_scene->innerLineItem, preset.innerLine);
}

void ZuPDFStampTemplateEditor::onTextComboBoxCurrentIndexChanged(int p_index) {
  // Puts the marker, such as $Date$, in place of the entry's label, which the combo box has just
  // written into the field.
  if (p_index >= 0)
    m_text->setEditText(m_text->itemData(p_index).toString());
}

// Takes the format from the ribbon, which shows either the user's last choice or the text selected
// last.
ZuTextCharFormat ZuPDFStampTemplateEditor::newTextFormat() const {
  ZuTextCharFormat format;
  ZuFTFace* face = openFace(dbFaceOf(m_textFormat->fontFace()));
  // Without a face chosen, the face a new stamp text has by default.
  if (!face)
    face = ZuPDFStampTemplate::textFace(ZuPDFStampTextItem().fontId);
  if (face)
    format.setFontFace(face);
  // A size of zero or less, as when the field holds no usable number, becomes 12; a pick that is
  // not a plain colour becomes black.
  format.setSize(m_textFormat->fontSize() > 0 ? m_textFormat->fontSize() : 12);
  const QPair<int, QColor> picked = m_textFormat->pickedColor();
  format.setRgb(picked.first == ZuPDFColorTypeColor ? picked.second : QColor(Qt::black));
  format.setOpacity(m_textFormat->pickedOpacity());
  return format;
}

// The position is in points from the stamp's top-left corner. Returns false, with a message, only
// when there is no text to add.
bool ZuPDFStampTemplateEditor::addText(const QPointF& p_position) {
  const QString raw = m_text->currentText();
  if (raw.isEmpty()) {
    showMessage(tr("Error"), tr("Enter some text first."), ZuMessageBox::Error);
    return false;
  }
  // The expanded text is for display and the raw text is what writeToTemplate() stores.
  const QString shown = ZuPDFStampDynamicTextRealizer().realize(raw);
  auto* item = new ZuPDFStampTemplateEditorTextDocumentGraphicsItem(raw, shown, newTextFormat());
  // The text goes in whole; the user hears of what no installed face can draw.
  const QString uncovered = item->document()->uncoveredCharacters();
  if (!uncovered.isEmpty())
    showMessage(tr("Warning"), ZuTextDocument::uncoveredMessage(uncovered), ZuMessageBox::Warning);
  // A placeholder size; the first paint() replaces it by the size of the text.
  item->setRect(0, 0, 10, 10);
  // Added to the scene before it is moved, since itemChange() limits the position only for an item
  // that has a scene.
  m_scene->addItem(item);
  item->setPos(p_position * pixelsPerPoint());
  showPage(0);
  return true;
}

void ZuPDFStampTemplateEditor::onAddTextButtonClicked() {
  // New texts start in the top-left corner and are dragged into place by the user.
  addText(QPointF(0, 0));
}

void ZuPDFStampTemplateEditor::onTextFontFaceChanged(const ZuFontFaceEntry* p_face) {
  ZuFTFace* face = openFace(dbFaceOf(p_face));
  // If the font cannot be opened, the selected texts keep the one they have.
  if (!face)
    return;
  for (ZuPDFStampTemplateEditorTextDocumentGraphicsItem* item : m_scene->selectedTextItems())
    item->setFontFace(face);
}

// Applies to the whole text of each selected item. The update() is needed because paint() renews
// the layout and the item's rectangle.
void ZuPDFStampTemplateEditor::onTextFontSizeChanged(double p_sizePt) {
  if (p_sizePt <= 0)
    return;
  for (ZuPDFStampTemplateEditorTextDocumentGraphicsItem* item : m_scene->selectedTextItems()) {
    item->document()->setFontSize(p_sizePt, 0, item->document()->endPosition());
    item->update();
  }
}

void ZuPDFStampTemplateEditor::onTextColorChanged(int p_pickType, QColor p_color) {
  if (p_pickType != ZuPDFColorTypeColor)
    return;
  for (ZuPDFStampTemplateEditorTextDocumentGraphicsItem* item : m_scene->selectedTextItems()) {
    ZuTextDocument* document = item->document();
    // The colour carries the opacity in its alpha, so each text's own opacity is read first and
    // put into the new colour; otherwise a new colour would make faded text opaque.
    const double opacity = item->format().opacity();
    QColor color(p_color.red(), p_color.green(), p_color.blue());
    color.setAlphaF(opacity);
    document->setColor(color, 0, document->endPosition());
    item->update();
  }
}

// Changes the opacity alone, so selected texts of different colours keep them.
void ZuPDFStampTemplateEditor::onTextOpacityChanged(double p_opacity) {
  for (ZuPDFStampTemplateEditorTextDocumentGraphicsItem* item : m_scene->selectedTextItems()) {
    item->document()->setOpacity(p_opacity, 0, item->document()->endPosition());
    item->update();
  }
}

void ZuPDFStampTemplateEditor::onSelectedTextDocumentChanged(
    ZuPDFStampTemplateEditorTextDocumentGraphicsItem* p_item,
    ZuTextCharFormat p_format) {
  if (!p_item)
    return;
  // Without the blocker, showing the format would call the change handlers above, which would
  // apply the first text's format to everything selected.
  const QSignalBlocker blocker(m_textFormat);
  if (ZuFTFace* face = p_format.fontFace())
    if (const ZuFontFaceEntry* entry = entryOf(face->dbFace()))
      m_textFormat->setFontFace(entry, false);
  m_textFormat->setFontSize(p_format.size());
  // Colour and opacity are separate controls, so the colour is shown without its alpha.
  m_textFormat->setPickedColor(ZuPDFColorTypeColor, p_format.opaqueColor());
  m_textFormat->setPickedOpacity(p_format.opacity());
}

void ZuPDFStampTemplateEditor::writeToTemplate(ZuPDFStampTemplate* p_template) const {
  // Turns scene pixels back into template points: at 1.5 pixels per point, x 150 is stored as 100.
  const double pointsPerPixel = 1.0 / pixelsPerPoint();
  QList<ZuPDFStampShape> shapes;
  // This is the order in which toImage() draws the shapes. A layer that is switched off is stored
  // too, as a record that shows nothing, so a template made here has three shapes.
  for (const QGraphicsPathItem* item :
       {m_scene->mainShapeItem, m_scene->outerLineItem, m_scene->innerLineItem}) {
    ZuPDFStampShapePath layer;
    layer.path = item->path();
    layer.pen = item->pen();
    layer.brush = item->brush();
    ZuPDFStampShape record;
    record.fromPath(layer, pointsPerPixel);
    shapes.append(record);
  }
  p_template->setShapes(shapes);
  QList<ZuPDFStampTextItem> texts;
  for (ZuPDFStampTemplateEditorTextDocumentGraphicsItem* item : m_scene->textItems()) {
    const ZuTextCharFormat format = item->format();
    const ZuFTFontDBFace* dbFace = format.fontFace() ? format.fontFace()->dbFace() : nullptr;
    // A stored text names its font by database key, so a text whose face has no database entry is
    // left out.
    if (!dbFace)
      continue;
    ZuPDFStampTextItem text;
    text.position = item->pos() * pointsPerPixel;
    // Keeps the markers, so a date is filled in when the stamp is drawn and not fixed on the day
    // it was designed.
    text.text = item->rawText();
    text.fontId = dbFace->key();
    text.fontSize = format.size();
    text.color = format.color();
    texts.append(text);
  }
  p_template->setTexts(texts);
}

// Builds the template from the present controls and scene. Size comes from the fields but shapes
// from the scene, so the two must agree; addTemplate() sees to that first. The user kind is
// required by addUserTemplate().
ZuPDFStampTemplate ZuPDFStampTemplateEditor::currentTemplate() const {
  ZuPDFStampTemplate stamp(m_name->text(), ZuTemplateKind::User);
  stamp.setSize(sizeInPoints());
  stamp.setRotation(m_rotation->value());
  writeToTemplate(&stamp);
  return stamp;
}

void ZuPDFStampTemplateEditor::showMessage(const QString& p_title,
                                           const QString& p_text,
                                           int p_icon) {
  ZuMessageBox::showMessage(window(), p_title, p_text, ZuMessageBox::Ok, p_icon);
}

// Checks name, size and contents in turn and tells the user about the first problem found. True
// means that the manager has accepted the template.
bool ZuPDFStampTemplateEditor::addTemplate() {
  const QString name = m_name->text();
  if (name.isEmpty()) {
    showMessage(tr("Error"), tr("The name of the user stamp template can not be empty."),
                ZuMessageBox::Error);
    return false;
  }
  if (!m_manager || m_manager->containsTemplate(name)) {
    showMessage(tr("Error"), tr("A stamp template with this name already exist."),
                ZuMessageBox::Error);
    return false;
  }
  const QSizeF size = sizeInPoints();
  // isEmpty() is also true when just one side is zero, so 150 by 0 is refused.
  if (size.isNull() || !size.isValid() || size.isEmpty()) {
    showMessage(tr("Error"), tr("The current width and height of the stamp template is invalid."),
                ZuMessageBox::Error);
    return false;
  }
  // The preview follows the size only after its pause; the template takes the size now.
  m_size.timer()->stop();
  onSizeChangedTimerTimeout();
  // Looks at the layers in the scene, so it has to come after the update above.
  if (m_scene->isStampEmpty()) {
    showMessage(tr("Warning"), tr("No stamp has been added because it is completly empty."),
                ZuMessageBox::Warning);
    return false;
  }
  return m_manager->addUserTemplate(currentTemplate());
}

// Answering No leaves the editor open for another stamp, which then needs a new name because this
// one is taken.
void ZuPDFStampTemplateEditor::onAddTemplateButtonClicked() {
  if (!addTemplate())
    return;
  if (ZuMessageBox::showMessage(window(), tr("Question"), tr("Close the window now?"),
                                ZuMessageBox::Yes | ZuMessageBox::No,
                                ZuMessageBox::Question) == ZuMessageBox::Yes)
    onDiscardTemplateButtonClicked();
}

// Closes the window that holds the editor. Templates already added stay with the manager, which is
// why the Yes answer above can use this too.
void ZuPDFStampTemplateEditor::onDiscardTemplateButtonClicked() {
  if (QWidget* host = window())
    host->close();
}

// The editor is created with the window as its parent, so the window deletes it. The manager is
// only borrowed and has to outlive the window.
void ZuPDFStampTemplateEditor::execCreateDialog(QWidget* p_parent,
                                                ZuPDFStampTemplateManager* p_manager) {
  ZuTemplateEditorUtils::execEditorWindow(
      p_parent,
      [p_manager](QWidget* p_window) { return new ZuPDFStampTemplateEditor(p_window, p_manager); },
      tr("Create Stamp Template"), QSize(1000, 700));
}
