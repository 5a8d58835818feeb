/*
 * Holds the canvas of the image editor: a scene that owns the working image, a view that turns
 * mouse input into panning, cutting out and zooming, and a control for typing or picking a scale.
 * The scene keeps the image apart from what it displays, so filters can be previewed on a copy
 * before they are made permanent. While a cutout is dragged, the view passes the rectangle to the
 * scene and also announces it by signal. The view and the zoom control do not touch each other
 * here; both report through signals and share one list of scale steps.
 */
#include "images/zupdfimageeditorcanvas.h"

#include <QColorDialog>
#include <QComboBox>
#include <QGraphicsLineItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QRegExpValidator>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

#include "model/zupdfimagehelper.h"
#include "services/zuguiutils.h"
#include "widgets/kit/zukitutils.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/window/zulineedit.h"

// Must stay sorted in ascending order, because both searches below stop at their first match. It
// must also contain exactly 1.0, which the zoom control looks up as its initial entry. The first
// and last values match the limits in setScale().
const QList<double> ZuImageEditorScaleSteps{0.01,  0.02, 0.04, 0.0625, 0.125, 0.25, 0.33, 0.5,
                                            0.667, 0.75, 1.0,  1.25,   1.5,   1.75, 2,    3,
                                            4,     6,    8,    10,     20,    40,   60,   80};

namespace {

// Searches from the largest step down and returns the first one strictly smaller than the given
// scale, so 0.3 gives 0.25 and 1.0 gives 0.75. At 0.01 or below nothing is left and the result is
// -1, which callers must test before use.
double stepBelow(double p_scale) {
  for (int i = ZuImageEditorScaleSteps.size() - 1; i >= 0; --i) {
    if (ZuImageEditorScaleSteps[i] < p_scale)
      return ZuImageEditorScaleSteps[i];
  }
  return -1;
}

// Counterpart of stepBelow(): 1.0 gives 1.25 and 1.1 gives 1.25 too, while 80 or more gives -1.
double stepAbove(double p_scale) {
  for (double step : ZuImageEditorScaleSteps) {
    if (step > p_scale)
      return step;
  }
  return -1;
}

// A checkerboard of 8-pixel squares (drawn here; the editor has no image file for it).
QPixmap checkerboard() {
  // One tile holds two gray squares on its diagonal over white; repeated as a brush texture, it
  // forms the full pattern.
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::white);
  QPainter painter(&pixmap);
  painter.fillRect(0, 0, 8, 8, QColor(204, 204, 204));
  painter.fillRect(8, 8, 8, 8, QColor(204, 204, 204));
  return pixmap;
}

}  // namespace

// ---- Scene ----

ZuPDFImageEditorGraphicsScene::ZuPDFImageEditorGraphicsScene(QObject* p_parent,
                                                             const QImage& p_image)
    : QGraphicsScene(p_parent), image(p_image) {
  setBackgroundBrush(Qt::gray);
  m_checkerboardBrush = QBrush(checkerboard());
  // Items of equal Z value are stacked in the order they are added: checkerboard, picture, shades,
  // edge lines. Adding them in another order would hide the picture behind the pattern or the
  // cutout overlay behind the picture.
  m_checkerboardItem = addRect(QRectF(0, 0, image.width(), image.height()), QPen(Qt::transparent),
                               m_checkerboardBrush);
  m_pixmapItem = addPixmap(QPixmap());
  showImage(image);
  for (auto*& shade : m_shadeItems) {
    shade = addRect(QRectF(), QPen(Qt::transparent), QBrush(QColor(200, 200, 200, 200)));
    shade->hide();
  }
  QPen edgePen(QBrush(QColor(80, 128, 255, 255)), 2.0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
  for (auto*& edge : m_edgeItems) {
    edge = addLine(QLineF(), edgePen);
    edge->hide();
  }
}

// Replaces just the displayed pixmap and leaves the image member alone, which lets updatePreview()
// show a filtered copy. The pixmap item must already exist.
void ZuPDFImageEditorGraphicsScene::showImage(const QImage& p_image) {
  QPixmap pixmap;
  pixmap.convertFromImage(p_image);
  m_pixmapItem->setPixmap(pixmap);
}

// Converts the working image in place. When a format with transparency is left for one without,
// and the image really has fully transparent pixels, the user is asked first; Cancel returns
// before anything has changed.
void ZuPDFImageEditorGraphicsScene::setImageFormat(QImage::Format p_format,
                                                   QWidget* p_dialogParent) {
  if (image.format() == p_format)
    return;
  const bool fromAlpha =
      image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_Indexed8;
  const bool toAlpha = p_format == QImage::Format_ARGB32 || p_format == QImage::Format_Indexed8;
  if (fromAlpha && !toAlpha && ZuPDFImageHelper::hasFullyTransparentPixels(image)) {
    const QString text = tr("All transparency information in the image will be removed.") + "\n" +
                         tr("By default fully transparent pixels will be replaced with black.") +
                         "\n\n" + tr("Do you want to choose another color for the replacement?");
    const int answer = ZuMessageBox::showMessage(
        p_dialogParent ? p_dialogParent->window() : nullptr, tr("Warning"), text,
        ZuMessageBox::Yes | ZuMessageBox::No | ZuMessageBox::Cancel, ZuMessageBox::Warning);
    QColor color = Qt::black;
    // Yes opens the colour dialog and No keeps black. Leaving the colour dialog without a choice
    // gives an invalid colour, which falls back to black, so the conversion still goes on.
    if (answer == ZuMessageBox::Yes)
      color = QColorDialog::getColor(Qt::black, p_dialogParent ? p_dialogParent->window() : nullptr,
                                     QString());
    else if (answer != ZuMessageBox::No)
      return;
    if (!color.isValid())
      color = Qt::black;
    // The replacement has to come before convertTo(), since afterwards the alpha values that mark
    // these pixels are gone.
    ZuReplaceFullTransparentPixelsWithColorImageFilter filter;
    filter.setReplacementColor(color);
    filter.apply(image, image);
  }
  image.convertTo(p_format);
  showImage(image);
}

// Stores the filters without redrawing; the display follows with the next updatePreview().
void ZuPDFImageEditorGraphicsScene::setPreviewFilters(
    const QList<QSharedPointer<ZuImageFilter>>& p_filters) {
  if (p_filters.isEmpty() && previewFilters.isEmpty())
    return;
  previewFilters = p_filters;
}

void ZuPDFImageEditorGraphicsScene::updatePreview() {
  if (image.isNull())
    return;
  if (previewFilters.isEmpty()) {
    showImage(image);
    return;
  }
  // Each preview starts again from the unfiltered image, so repeated changes of a value do not add
  // up. The filters run in list order, each on the result of the one before.
  QImage preview = image.copy();
  for (const QSharedPointer<ZuImageFilter>& filter : qAsConst(previewFilters))
    filter->apply(preview, preview);
  showImage(preview);
}

void ZuPDFImageEditorGraphicsScene::applyPreviewFilters() {
  if (previewFilters.isEmpty() || image.isNull())
    return;
  QImage result = image.copy();
  for (const QSharedPointer<ZuImageFilter>& filter : qAsConst(previewFilters))
    filter->apply(result, result);
  image = result;
  // The filters are now part of the image; if they stayed in the list, the next updatePreview()
  // would apply them a second time.
  previewFilters.clear();
  showImage(image);
}

// Sets the selection in image pixels and lays out its overlay. A null or empty rectangle, or one
// wholly outside the image, clears the selection and hides the overlay.
void ZuPDFImageEditorGraphicsScene::setCutoutRect(const QRect& p_rect) {
  auto hideOverlay = [this]() {
    cutoutRect = QRect();
    for (auto* shade : m_shadeItems)
      shade->hide();
    for (auto* edge : m_edgeItems)
      edge->hide();
  };
  if (p_rect.isNull() || p_rect.isEmpty() || !p_rect.isValid() || image.isNull()) {
    hideOverlay();
    return;
  }
  // Keeps the selection inside the image: for an image of 100 x 80, a rectangle at (90, 70) of
  // size 30 x 30 becomes 10 x 10.
  const QRect rect = p_rect.intersected(image.rect());
  if (rect.isNull() || rect.isEmpty()) {
    hideOverlay();
    return;
  }
  cutoutRect = rect;
  const int w = image.width(), h = image.height();
  const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
  // The edge lines run across the full image, not just along the selection. The top and bottom
  // shades span the full width, and the left and right ones fill the height of the selection
  // between them.
  m_edgeItems[0]->setLine(l, 0, l, h);
  m_edgeItems[1]->setLine(r, 0, r, h);
  m_edgeItems[2]->setLine(0, t, w, t);
  m_edgeItems[3]->setLine(0, b, w, b);
  m_shadeItems[0]->setRect(0, 0, w, t);
  m_shadeItems[1]->setRect(0, b, w, h - b);
  m_shadeItems[2]->setRect(0, t, l, rect.height());
  m_shadeItems[3]->setRect(r, t, w - r, rect.height());
  for (auto* shade : m_shadeItems)
    shade->show();
  for (auto* edge : m_edgeItems)
    edge->show();
}

void ZuPDFImageEditorGraphicsScene::applyCutout() {
  if (cutoutRect.isNull() || cutoutRect.isEmpty() || !cutoutRect.isValid() || image.isNull())
    return;
  image = image.copy(cutoutRect);
  showImage(image);
  m_checkerboardItem->setRect(QRectF(0, 0, image.width(), image.height()));
  // The old rectangle refers to the image before the cut. Clearing it also hides the overlay,
  // which must happen before the bounds are gathered below, because that loop takes in the visible
  // items.
  setCutoutRect(QRect());
  QRectF bounds;
  for (QGraphicsItem* item : items()) {
    if (item->isVisible())
      bounds |= item->sceneBoundingRect();
  }
  // A scene rectangle that Qt tracks by itself grows but never shrinks, so the smaller size has to
  // be set explicitly.
  setSceneRect(bounds);
}

void ZuPDFImageEditorGraphicsScene::setCheckerboardViewTransform(
    const QTransform& p_viewTransform) {
  if (p_viewTransform.m11() == 0 || p_viewTransform.m22() == 0)
    return;
  // The brush gets the inverse of the view's scale, which keeps the squares the same size on
  // screen. At a scale of 4 the brush shrinks to 0.25: a square covers 2 scene units, which the
  // view draws as 8 pixels.
  m_checkerboardBrush.setTransform(
      QTransform::fromScale(1 / p_viewTransform.m11(), 1 / p_viewTransform.m22()));
  m_checkerboardItem->setBrush(m_checkerboardBrush);
}

// ---- View ----

ZuPDFImageEditorGraphicsView::ZuPDFImageEditorGraphicsView(QWidget* p_parent)
    : QGraphicsView(p_parent) {
  viewport()->setCursor(Qt::OpenHandCursor);
  // Delivers move events without a pressed button too, so the cursor position is reported while
  // merely hovering.
  setMouseTracking(true);
  setFrameShape(QFrame::NoFrame);
}

void ZuPDFImageEditorGraphicsView::mousePressEvent(QMouseEvent* p_event) {
  // Calls the handler of QWidget instead of QGraphicsView, so the press is not forwarded to the
  // scene's items. That handler ignores the event, hence the accept() at the end for presses
  // handled here.
  QWidget::mousePressEvent(p_event);
  if (p_event->button() != Qt::LeftButton)
    return;
  if (mode == 0) {
    m_dragging = true;
    m_lastMousePos = p_event->pos();
    viewport()->setCursor(Qt::ClosedHandCursor);
  } else if (auto* editorScene = qobject_cast<ZuPDFImageEditorGraphicsScene*>(scene())) {
    m_dragging = true;
    // The anchor is kept in scene coordinates, so it stays on the same image point if the view
    // scrolls.
    m_cutoutAnchor = mapToScene(p_event->pos());
    editorScene->setCutoutRect(QRect());
    emit sCutoutRectChanged(QRect());
  }
  p_event->accept();
}

void ZuPDFImageEditorGraphicsView::mouseMoveEvent(QMouseEvent* p_event) {
  QWidget::mouseMoveEvent(p_event);
  const QPointF scenePos = mapToScene(p_event->pos());
  emit sCurrentSceneCursorPosChanged(true, scenePos);
  if ((p_event->buttons() & Qt::LeftButton) && m_dragging) {
    if (mode == 0) {
      // Moving the mouse from x = 100 to x = 90 raises the scroll value by 10, so the picture
      // follows the hand. The last position is renewed after each move because the shifts are
      // relative.
      horizontalScrollBar()->setValue(horizontalScrollBar()->value() + m_lastMousePos.x() -
                                      p_event->pos().x());
      verticalScrollBar()->setValue(verticalScrollBar()->value() + m_lastMousePos.y() -
                                    p_event->pos().y());
      m_lastMousePos = p_event->pos();
    } else if (auto* editorScene = qobject_cast<ZuPDFImageEditorGraphicsScene*>(scene())) {
      // normalized() allows dragging in any direction, and toAlignedRect() rounds outwards to
      // whole pixels: from (10.6, 10.6) to (5.2, 7.9) gives left 5, top 7, width 6, height 4.
      const QRect rect = QRectF(m_cutoutAnchor, scenePos).normalized().toAlignedRect();
      editorScene->setCutoutRect(rect);
      // Carries the rectangle as dragged; the scene's cutoutRect holds the part clipped to the
      // image.
      emit sCutoutRectChanged(rect);
    }
  }
  p_event->accept();
}

void ZuPDFImageEditorGraphicsView::mouseReleaseEvent(QMouseEvent* p_event) {
  QWidget::mouseReleaseEvent(p_event);
  if (p_event->button() == Qt::LeftButton && m_dragging) {
    m_dragging = false;
    if (mode == 0)
      viewport()->setCursor(Qt::OpenHandCursor);
    p_event->accept();
  }
}

void ZuPDFImageEditorGraphicsView::wheelEvent(QWheelEvent* p_event) {
  if (p_event->buttons() != Qt::NoButton || m_dragging ||
      !(p_event->modifiers() & Qt::ControlModifier))
    return;
  // Only the sign matters. At scale 1.0 a wheel delta of 120 gives 15 and leads to 1.25, while
  // -120 gives -15 and leads to 0.75.
  const int direction = qRound(p_event->angleDelta().y() / 8.0);
  const double scale = transform().m11();
  const double step = direction < 0 ? stepBelow(scale) : stepAbove(scale);
  if (step < 0)
    return;
  // Replaces the whole transform instead of multiplying it, so the scale lands exactly on a step.
  // The signal comes afterwards, so listeners can read the new scale from the view.
  setTransform(QTransform::fromScale(step, step));
  emit sViewScaleChanged();
}

// ---- Zoom control ----

QString ZuPDFImageEditorViewScaleCustomRibbonItem::scaleText(double p_scale) {
  return ZuGuiUtils::formatShownNumber(p_scale * 100, 'h', 2) + "%";
}

// Turns shown text back into a factor, so 50% gives 0.5; text that cannot be read counts as 1.0.
// The range is not limited here.
double ZuPDFImageEditorViewScaleCustomRibbonItem::parseScale(const QString& p_text) {
  QString text = p_text;
  text.remove('%');
  double value = 0.0;
  return ZuGuiUtils::readShownNumber(text, &value) ? value / 100 : 1.0;
}

ZuPDFImageEditorViewScaleCustomRibbonItem::ZuPDFImageEditorViewScaleCustomRibbonItem(
    QWidget* p_parent)
    : QWidget(p_parent), ZuRibbonItem(2) {
  setFixedHeight(28);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto makeButton = [this](const QString& p_icon, const QString& p_text, const QString& p_help) {
    auto* button = new QToolButton(this);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIcon(QIcon(p_icon));
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(28, 28);
    button->setText(p_text);
    button->setToolTip(p_text);
    button->setWhatsThis(p_help);
    return button;
  };
  QToolButton* down = makeButton(QStringLiteral(":img/menu/view_scale_minus.svg"), tr("Zoom out"),
                                 tr("Scale down the view."));
  m_comboBox = new QComboBox(this);
  m_comboBox->setToolTip(tr("Zoom"));
  m_comboBox->setWhatsThis(tr("Scale factor of the view."));
  m_comboBox->setEditable(true);
  m_comboBox->setInsertPolicy(QComboBox::NoInsert);
  auto* edit = new ZuLineEdit(m_comboBox);
  edit->setMaxLength(8);
  edit->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  m_comboBox->setLineEdit(edit);
  // Must follow setLineEdit(), which installs a default completer that would otherwise complete
  // typed numbers to list entries.
  m_comboBox->setCompleter(nullptr);
  const QRegExp pattern(
      QStringLiteral("^\\d*%1?\\d*\\s?\\%?$").arg(ZuGuiUtils::decimalSeparatorPattern()));
  m_comboBox->setValidator(new QRegExpValidator(pattern, m_comboBox));
  for (double step : ZuImageEditorScaleSteps)
    m_comboBox->addItem(scaleText(step), step);
  m_comboBox->setCurrentIndex(ZuImageEditorScaleSteps.indexOf(1.0));
  ZuKitUtils::fitComboBoxToItems(m_comboBox, 80, {scaleText(88.8888)});
  QToolButton* up = makeButton(QStringLiteral(":img/menu/view_scale_plus.svg"), tr("Zoom in"),
                               tr("Scale up the view."));
  layout->addWidget(down);
  layout->addWidget(m_comboBox);
  layout->addWidget(up);
  // Connected after the list is filled and the initial entry chosen, so building the control sends
  // no scale request.
  connect(down, &QToolButton::clicked, this,
          &ZuPDFImageEditorViewScaleCustomRibbonItem::onScaleDownButtonClicked);
  connect(up, &QToolButton::clicked, this,
          &ZuPDFImageEditorViewScaleCustomRibbonItem::onScaleUpButtonClicked);
  connect(edit, &QLineEdit::editingFinished, this,
          &ZuPDFImageEditorViewScaleCustomRibbonItem::onZoomLineEditEditingFinished);
  connect(m_comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &ZuPDFImageEditorViewScaleCustomRibbonItem::onZoomComboBoxCurrentIndexChanged);
}

// Updates the shown text without changing the list's current index, so the text may hold a scale
// between two steps.
void ZuPDFImageEditorViewScaleCustomRibbonItem::setScale(double p_scale) {
  QSignalBlocker blocker(m_comboBox);
  m_comboBox->lineEdit()->setText(scaleText(qBound(0.01, p_scale, 80.0)));
}

void ZuPDFImageEditorViewScaleCustomRibbonItem::onZoomLineEditEditingFinished() {
  emit sScaleViewRequest(parseScale(m_comboBox->lineEdit()->text()));
}

void ZuPDFImageEditorViewScaleCustomRibbonItem::onZoomComboBoxCurrentIndexChanged(int p_index) {
  Q_UNUSED(p_index);
  // The combo box has already put the chosen entry into its line edit when this signal arrives, so
  // typed and picked scales go through the same parsing.
  emit sScaleViewRequest(parseScale(m_comboBox->lineEdit()->text()));
}

void ZuPDFImageEditorViewScaleCustomRibbonItem::onScaleDownButtonClicked() {
  // Starts from the text rather than the current index, because the text may lie between two
  // steps.
  const double step = stepBelow(parseScale(m_comboBox->lineEdit()->text()));
  // The step comes from the same list, so indexOf() finds an exact match; at the smallest step the
  // result is -1 and nothing happens.
  if (step > 0)
    m_comboBox->setCurrentIndex(ZuImageEditorScaleSteps.indexOf(step));
}

void ZuPDFImageEditorViewScaleCustomRibbonItem::onScaleUpButtonClicked() {
  const double step = stepAbove(parseScale(m_comboBox->lineEdit()->text()));
  if (step > 0)
    m_comboBox->setCurrentIndex(ZuImageEditorScaleSteps.indexOf(step));
}
