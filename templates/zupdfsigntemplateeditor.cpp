/*
 * Lets the user make a sign template by drawing strokes, typing a line or choosing an image, then
 * hands it to the template manager. The view turns mouse and key events into changes of the scene,
 * steered by the scene's mode: 0 image, 1 text, 2 strokes, the same numbers as the templates'
 * kind(). The scene holds the content of all three modes at once and shows one, so switching back
 * and forth loses nothing. Scene geometry is in pixels, while templates, font sizes and stroke
 * widths are in points, with pixelsPerPoint() as the bridge. Nothing reaches the manager until
 * addTemplate() has checked the content of the current mode.
 */
#include "templates/zupdfsigntemplateeditor.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <QGraphicsPathItem>
#include <QGraphicsPixmapItem>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

#include "model/zuimagefileprobe.h"
#include "model/zupdfimagehelper.h"
#include "model/zupdflibrary.h"
#include "services/zuguigeometry.h"
#include "services/zumeasureunit.h"
#include "templates/zupdfsigntemplate.h"
#include "templates/zutemplateeditorsize.h"
#include "templates/zutemplateeditorutils.h"
#include "text/zuftfontdatabase.h"
#include "text/zuftfontdbface.h"
#include "text/zuftfontfacesource.h"
#include "text/zuftlibrary.h"
#include "text/zutextcursor.h"
#include "text/zutextdocument.h"
#include "view/zupdfviewservices.h"
#include "widgets/kit/zudoublespinbox.h"
#include "widgets/kit/zukitutils.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/ribbon/zuribbon.h"
#include "widgets/ribbonitems/zucolorpickitems.h"
#include "widgets/ribbonitems/zustrokewidthitems.h"
#include "widgets/ribbonitems/zutextformatitems.h"
#include "widgets/window/zucustomtitlebar.h"
#include "widgets/window/zucustomtitlebarwindow.h"

using namespace ZuTemplateEditorUtils;

// ---- text item ----

ZuPDFSignTemplateEditorTextEditorGraphicsItem::ZuPDFSignTemplateEditorTextEditorGraphicsItem()
    : m_document(new ZuTextDocument()), m_cursor(new ZuTextCursor(m_document)) {
  // The item is a rectangle just for its geometry. With the default pen, the base class call in
  // paint() would draw a black frame around the text.
  setPen(Qt::NoPen);
  setBrush(Qt::NoBrush);
  m_document->setSizeMode(0);
  m_document->setClipMode(0);
  m_document->setTabStopDistance(30.0);
  m_document->setVerticalTextAlignment(1);
  m_document->setPlainText(QString());
  m_cursor->setPosition(0);
  applyToAll();
}

ZuPDFSignTemplateEditorTextEditorGraphicsItem::~ZuPDFSignTemplateEditorTextEditorGraphicsItem() {
  // The cursor was built on the document, so it goes first, while the document still exists.
  delete m_cursor;
  delete m_document;
}

QString ZuPDFSignTemplateEditorTextEditorGraphicsItem::plainText() const {
  return m_document->toPlainText();
}

// Gives the whole text one face, size and colour, since a text sign stores a single value of each.
// It runs after each setter and each handled key, so typed or changed text can't keep a format of
// its own.
void ZuPDFSignTemplateEditorTextEditorGraphicsItem::applyToAll() {
  ZuTextCharFormat format = m_document->defaultCharFormat();
  if (m_face)
    format.setFontFace(m_face);
  format.setSize(m_size);
  format.setRgb(m_color);
  m_document->setDefaultCharFormat(format);
  // The default format is set above; the text already in the document is restyled separately over
  // its full range, from 0 to the end.
  const int end = m_document->endPosition();
  if (m_face)
    m_document->setFontFace(m_face, 0, end);
  m_document->setFontSize(m_size, 0, end);
  // The colour is rebuilt from its three channels, so its alpha here is 255 whatever m_color
  // holds.
  m_document->setColor(QColor(m_color.red(), m_color.green(), m_color.blue()), 0, end);
  m_document->setAlignment(1, 0, end);
  const int position = m_cursor->position();
  m_cursor->setPosition(qBound(0, position, m_document->endPosition()));
  update();
}

// A null face is stored but leaves the document's face as it was, because applyToAll() tests it
// before use.
void ZuPDFSignTemplateEditorTextEditorGraphicsItem::setFontFace(ZuFTFace* p_face) {
  m_face = p_face;
  applyToAll();
}

// A size of zero or less is ignored and the last one stays in force.
void ZuPDFSignTemplateEditorTextEditorGraphicsItem::setFontSize(double p_size) {
  if (p_size > 0)
    m_size = p_size;
  applyToAll();
}

void ZuPDFSignTemplateEditorTextEditorGraphicsItem::setColor(const QColor& p_color) {
  m_color = p_color;
  applyToAll();
}

// Takes the rectangle in scene pixels and gives the document the same box in points. If
// pixelsPerPoint() is 2, an area of 400 by 200 pixels becomes 200 by 100 points.
void ZuPDFSignTemplateEditorTextEditorGraphicsItem::setArea(const QRectF& p_rect) {
  setRect(p_rect);
  const double ppp = pixelsPerPoint();
  m_document->setSizePt(QSizeF(p_rect.width() / ppp, p_rect.height() / ppp));
  m_document->layout(true);
  update();
}

// Edits the text or moves the caret for one key press. The result tells the view whether the key
// was used; on false it passes the event to QGraphicsView. Shift makes the movement keys extend
// the selection instead of dropping it.
bool ZuPDFSignTemplateEditorTextEditorGraphicsItem::handleKey(QKeyEvent* p_event) {
  const ZuTextCursor::MoveMode mode = (p_event->modifiers() & Qt::ShiftModifier)
                                          ? ZuTextCursor::KeepAnchor
                                          : ZuTextCursor::MoveAnchor;
  bool handled = true;
  switch (p_event->key()) {
    case Qt::Key_Backspace:
      if (m_cursor->hasSelection())
        m_cursor->removeSelectedText();
      else
        m_cursor->deletePreviousChar();
      break;
    case Qt::Key_Delete:
      if (m_cursor->hasSelection())
        m_cursor->removeSelectedText();
      else
        m_cursor->deleteChar();
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      m_cursor->insertLineBreak();
      break;
    case Qt::Key_Left:
      m_cursor->movePosition(ZuTextCursor::Left, mode);
      break;
    case Qt::Key_Right:
      m_cursor->movePosition(ZuTextCursor::Right, mode);
      break;
    case Qt::Key_Up:
      m_cursor->movePosition(ZuTextCursor::Up, mode);
      break;
    case Qt::Key_Down:
      m_cursor->movePosition(ZuTextCursor::Down, mode);
      break;
    case Qt::Key_Home:
      m_cursor->movePosition(ZuTextCursor::StartOfLine, mode);
      break;
    case Qt::Key_End:
      m_cursor->movePosition(ZuTextCursor::EndOfLine, mode);
      break;
    default:
      // Select-all is tested before the text branch, because that branch turns away whatever is
      // pressed with Ctrl or Meta held and would leave the shortcut unhandled.
      if (p_event->matches(QKeySequence::SelectAll)) {
        m_cursor->select(0);
      } else {
        QString text = p_event->text();
        // Control characters are stripped so that they can't enter the sign. Escape, for example,
        // arrives as the single character 0x1b, leaves an empty string and is reported as not
        // handled.
        text.remove(QRegExp(QStringLiteral("[\\x0000-\\x001f\\x007f]")));
        if (text.isEmpty() || (p_event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
          handled = false;
        else
          m_cursor->insertText(text);
      }
  }
  // Needed after caret moves too: applyToAll() ends with update(), which is what redraws the caret
  // in its new place.
  if (handled)
    applyToAll();
  return handled;
}

// Converts a click step by step: from the scene to the item, then relative to the box's corner,
// then from pixels to points.
void ZuPDFSignTemplateEditorTextEditorGraphicsItem::placeCaret(const QPointF& p_scenePoint) {
  const double ppp = pixelsPerPoint();
  const QPointF local = mapFromScene(p_scenePoint) - rect().topLeft();
  QPointF point(local.x() / ppp, local.y() / ppp);
  // The text needn't begin at the top of the box, so its vertical offset is taken off. If
  // pixelsPerPoint() is 2, a click 100 pixels down is at 50 points, and with an offset of 30 it is
  // looked up at 20.
  point.ry() -= m_document->verticalOffset();
  const int position = m_document->positionAt(point);
  // A negative position means that no text was hit; the caret then goes to the end.
  m_cursor->setPosition(position >= 0 ? position : m_document->endPosition());
  update();
}

void ZuPDFSignTemplateEditorTextEditorGraphicsItem::paint(QPainter* p_painter,
                                                          const QStyleOptionGraphicsItem* p_option,
                                                          QWidget* p_widget) {
  QGraphicsRectItem::paint(p_painter, p_option, p_widget);
  const double ppp = pixelsPerPoint();
  // The box is set again from the current rectangle, so painting doesn't depend on setArea()
  // having been the last to change it.
  m_document->setSizePt(QSizeF(rect().width() / ppp, rect().height() / ppp));
  QTransform transform;
  // QTransform applies the later call to a point first: points are scaled to pixels, then moved by
  // the corner, which is already in pixels. With a corner at 10 and a scale of 2, x = 5 lands at 5
  // * 2 + 10 = 20; in the other order it would land at 30.
  transform.translate(rect().left(), rect().top());
  transform.scale(ppp, ppp);
  p_painter->save();
  m_document->paint(p_painter, transform, m_cursor, -1);
  p_painter->restore();
}

// ---- scene ----

ZuPDFSignTemplateEditorGraphicsScene::ZuPDFSignTemplateEditorGraphicsScene(QObject* p_parent)
    : QGraphicsScene(p_parent) {
  setBackgroundBrush(Qt::gray);
  // Items without a z value stack in the order they are added, so the area must come first to lie
  // beneath the image, the strokes and the text.
  areaItem = addRect(QRectF(), QPen(Qt::transparent), checkerboard());
  imageItem = addPixmap(QPixmap());
  imageItem->setVisible(false);
  // The image's file path is kept under key 257 and its pixel size under 258. An empty path or
  // size means that no image is loaded; fitImageToArea() and the editor's addTemplate() read these
  // and not the pixmap.
  imageItem->setData(257, QString());
  imageItem->setData(258, QSize());
  strokesItem =
      addPath(QPainterPath(), QPen(color, penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin),
              QBrush(Qt::transparent));
  // The scene owns the item from addItem() on and deletes it with itself.
  textItem = new ZuPDFSignTemplateEditorTextEditorGraphicsItem();
  textItem->setVisible(false);
  addItem(textItem);
  areaItem->setCursor(Qt::CrossCursor);
}

// Resizes the area and adapts all three kinds of content, including the hidden ones, so that each
// still fits when its mode is chosen.
void ZuPDFSignTemplateEditorGraphicsScene::setSignSize(const QSize& p_pixels) {
  // Read before setRect() replaces it, as the strokes are scaled by the ratio of new to old size.
  const QRectF old = areaItem->rect();
  const QRectF area(0, 0, p_pixels.width(), p_pixels.height());
  // Must come before fitImageToArea(), which fits the image into sceneRect().
  setSceneRect(area);
  areaItem->setRect(area);
  fitImageToArea();
  // The old area is empty on the first call; the test on it prevents a division by zero.
  if (!strokes.isEmpty() && old.width() > 0 && old.height() > 0) {
    QTransform scale;
    // Width and height scale independently. Going from 400 by 200 to 800 by 200 gives factors 2
    // and 1, so a point at (100, 50) moves to (200, 50). The pen width isn't scaled.
    scale.scale(area.width() / old.width(), area.height() / old.height());
    setStrokes(scale.map(strokes));
  }
  textItem->setArea(area);
}

// Strokes and text share one colour, so both are updated whichever is visible. pen() returns a
// copy, which has to be set again to take effect.
void ZuPDFSignTemplateEditorGraphicsScene::setColor(const QColor& p_color) {
  color = p_color;
  QPen pen = strokesItem->pen();
  pen.setColor(p_color);
  strokesItem->setPen(pen);
  textItem->setColor(p_color);
}

void ZuPDFSignTemplateEditorGraphicsScene::setPenWidth(double p_pixels) {
  penWidth = p_pixels;
  QPen pen = strokesItem->pen();
  pen.setWidthF(p_pixels);
  strokesItem->setPen(pen);
}

// A face that can't be opened changes nothing; the text keeps its present one.
void ZuPDFSignTemplateEditorGraphicsScene::setTextFontFace(const ZuFTFontDBFace* p_dbFace) {
  if (ZuFTFace* face = openFace(p_dbFace))
    textItem->setFontFace(face);
}

void ZuPDFSignTemplateEditorGraphicsScene::setTextFontSize(double p_size) {
  textItem->setFontSize(p_size);
}

// Keeps the path and the item that shows it in step. The view edits a copy of the path and hands
// it back here, since changing the member alone would not redraw anything.
void ZuPDFSignTemplateEditorGraphicsScene::setStrokes(const QPainterPath& p_path) {
  strokes = p_path;
  strokesItem->setPath(strokes);
}

void ZuPDFSignTemplateEditorGraphicsScene::fitImageToArea() {
  // The stored size is used, and it is empty when no image is loaded, which would otherwise mean
  // dividing by zero below.
  const QSize size = imageItem->data(258).toSize();
  if (!size.isValid() || size.isEmpty())
    return;
  const QRectF fitted = ZuGuiUtils::fitRectF(QRectF(QPointF(), size), sceneRect(), 1, true);
  QTransform transform;
  transform.translate(fitted.left(), fitted.top());
  transform.scale(fitted.width() / size.width(), fitted.height() / size.height());
  // Replaces the former transform instead of adding to it, so each fit starts from the original
  // pixels and repeated resizing doesn't degrade the image. A 400 by 200 image fitted to 200 by
  // 100 gets a scale of 0.5.
  imageItem->setTransform(transform);
}

// Splits the one painter path into separate strokes, with a new one at each move. If
// pixelsPerPoint() is 2, move (20, 20), line (40, 20), move (60, 60), line (60, 80) becomes two
// strokes: (10, 10), (20, 10) and (30, 30), (30, 40).
QVector<QVector<QPointF>> ZuPDFSignTemplateEditorGraphicsScene::strokesInPoints() const {
  QVector<QVector<QPointF>> result;
  const double scale = 1.0 / pixelsPerPoint();
  const QPainterPath path = QTransform::fromScale(scale, scale).map(strokes);
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    if (e.isMoveTo()) {
      result.append({QPointF(e.x, e.y)});
    } else if (e.isLineTo()) {
      // Makes sure that last() below has a stroke to return.
      if (result.isEmpty())
        result.append(QVector<QPointF>());
      result.last().append(QPointF(e.x, e.y));
    }
  }
  return result;
}

// ---- view ----

ZuPDFSignTemplateEditorGraphicsView::ZuPDFSignTemplateEditorGraphicsView(QWidget* p_parent)
    : QGraphicsView(p_parent) {
  setRenderHint(QPainter::Antialiasing);
  setFrameShape(QFrame::NoFrame);
  // Lets the view take the keyboard by click as well as by Tab, which typing a text sign depends
  // on.
  setFocusPolicy(Qt::StrongFocus);
}

// Null when the view has no scene or one of another type; the event handlers test for this and
// fall back to QGraphicsView.
ZuPDFSignTemplateEditorGraphicsScene* ZuPDFSignTemplateEditorGraphicsView::signScene() const {
  return qobject_cast<ZuPDFSignTemplateEditorGraphicsScene*>(scene());
}

void ZuPDFSignTemplateEditorGraphicsView::mousePressEvent(QMouseEvent* p_event) {
  ZuPDFSignTemplateEditorGraphicsScene* s = signScene();
  if (!s) {
    QGraphicsView::mousePressEvent(p_event);
    return;
  }
  const QPointF point = mapToScene(p_event->pos());
  // Text mode is settled before the area test, so a click outside the sign still focuses the view
  // and places the caret. The other modes react inside the area alone.
  if (s->mode == 1) {
    setFocus(Qt::MouseFocusReason);
    if (p_event->button() == Qt::LeftButton)
      s->textItem->placeCaret(point);
    p_event->accept();
    return;
  }
  if (!s->areaItem->rect().contains(point)) {
    QGraphicsView::mousePressEvent(p_event);
    return;
  }
  if (s->mode == 2 && p_event->button() == Qt::LeftButton) {
    m_drawing = true;
    m_lastPoint = point;
    QPainterPath path = s->strokes;
    // A move starts a new subpath, so the earlier strokes stay and the new one isn't joined to
    // them by a line.
    path.moveTo(point);
    s->setStrokes(path);
  } else if (s->mode == 2 && p_event->button() == Qt::RightButton) {
    s->setStrokes(QPainterPath());
  } else if (s->mode == 0 && p_event->button() == Qt::LeftButton) {
    // The view knows nothing of files or dialogs; the editor answers these two signals by asking
    // for an image or clearing the present one.
    emit sImageRequested();
  } else if (s->mode == 0 && p_event->button() == Qt::RightButton) {
    emit sImageCleared();
  }
  p_event->accept();
}

// Extends the stroke while the left button is held inside the area. Outside it points are dropped
// but the stroke stays open, so on return a straight line joins it to the last point kept.
void ZuPDFSignTemplateEditorGraphicsView::mouseMoveEvent(QMouseEvent* p_event) {
  ZuPDFSignTemplateEditorGraphicsScene* s = signScene();
  const QPointF point = mapToScene(p_event->pos());
  if (s && s->mode == 2 && m_drawing && (p_event->buttons() & Qt::LeftButton) &&
      s->areaItem->rect().contains(point)) {
    const QPointF d = point - m_lastPoint;
    // Thins the points to steps of more than 2 points, whatever the screen resolution. If
    // pixelsPerPoint() is 1.5, a move of 2 pixels is 1.33 points and is skipped, while 4 pixels is
    // 2.67 and is kept. m_lastPoint advances with kept points alone, so slow small moves add up
    // until they count.
    if (std::hypot(d.x(), d.y()) / pixelsPerPoint() > 2) {
      QPainterPath path = s->strokes;
      path.lineTo(point);
      s->setStrokes(path);
      m_lastPoint = point;
    }
    p_event->accept();
    return;
  }
  QGraphicsView::mouseMoveEvent(p_event);
}

void ZuPDFSignTemplateEditorGraphicsView::mouseReleaseEvent(QMouseEvent* p_event) {
  ZuPDFSignTemplateEditorGraphicsScene* s = signScene();
  const QPointF point = mapToScene(p_event->pos());
  if (s && s->mode == 2 && m_drawing && p_event->button() == Qt::LeftButton) {
    QPainterPath path = s->strokes;
    // The last point is added without the distance test, so the stroke ends where the button was
    // released. A release outside the area leaves it at the last point kept.
    if (s->areaItem->rect().contains(point))
      path.lineTo(point);
    s->setStrokes(path);
    m_drawing = false;
    p_event->accept();
    return;
  }
  QGraphicsView::mouseReleaseEvent(p_event);
}

void ZuPDFSignTemplateEditorGraphicsView::mouseDoubleClickEvent(QMouseEvent* p_event) {
  ZuPDFSignTemplateEditorGraphicsScene* s = signScene();
  if (s && s->mode == 1 && p_event->button() == Qt::LeftButton) {
    // The caret is placed first because select() works from the cursor's position.
    s->textItem->placeCaret(mapToScene(p_event->pos()));
    s->textItem->cursor()->select(3);
    s->textItem->update();
    p_event->accept();
    return;
  }
  // Qt delivers the second press of a double click as this event and not as a press. Without
  // passing it on, a stroke begun quickly after another would not start.
  mousePressEvent(p_event);
}

void ZuPDFSignTemplateEditorGraphicsView::keyPressEvent(QKeyEvent* p_event) {
  ZuPDFSignTemplateEditorGraphicsScene* s = signScene();
  // The text gets the key first; what it doesn't use, such as Ctrl shortcuts other than
  // select-all, goes on to the base class.
  if (s && s->mode == 1 && s->textItem->handleKey(p_event)) {
    p_event->accept();
    return;
  }
  QGraphicsView::keyPressEvent(p_event);
}

bool ZuPDFSignTemplateEditorGraphicsView::focusNextPrevChild(bool p_next) {
  // Tab belongs to the text while a text sign is typed.
  ZuPDFSignTemplateEditorGraphicsScene* s = signScene();
  // False tells Qt that the focus didn't move, and the key press then continues to
  // keyPressEvent().
  if (s && s->mode == 1)
    return false;
  return QGraphicsView::focusNextPrevChild(p_next);
}

// ---- editor ----

const ZuFTFontDBFace* ZuPDFSignTemplateEditor::defaultSignFace() {
  return ZuPDFTextSignTemplate::defaultFace();
}

ZuPDFSignTemplateEditor::ZuPDFSignTemplateEditor(QWidget* p_parent,
                                                 ZuPDFSignTemplateManager* p_manager)
    : QWidget(p_parent), m_manager(p_manager) {
  const ZuFTFontDBFace* signFace = defaultSignFace();
  // Stays empty when no face is found, in which case addTemplate() refuses a text sign until the
  // user picks a font.
  m_fontId = signFace ? signFace->key() : QByteArray();
  const QString name = ZuTemplateEditorUtils::freeName(tr("Sign"), [this](const QString& p_name) {
    return m_manager && m_manager->containsTemplate(p_name);
  });

  // Makes the window open at a usable size. onFirstShown() lifts the limit again, so the user can
  // shrink it afterwards.
  setMinimumSize(700, 400);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  m_toolbar = new ZuRibbonMenu(this);
  if (m_toolbar->closeDocumentButton())
    m_toolbar->closeDocumentButton()->hide();
  layout->addWidget(m_toolbar);
  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(0);
  m_view = new ZuPDFSignTemplateEditorGraphicsView(this);
  // setScene() doesn't take ownership, so the scene is made a child of the view and is deleted
  // with it.
  m_scene = new ZuPDFSignTemplateEditorGraphicsScene(m_view);
  m_view->setScene(m_scene);
  body->addWidget(m_view, 1);

  auto* panel = new QWidget(this);
  panel->setFixedWidth(200);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  auto* grid = new QGridLayout;
  grid->setContentsMargins(5, 5, 5, 5);
  grid->setSpacing(3);
  m_nameEdit = new QLineEdit(name, panel);
  m_nameEdit->setMaxLength(32);
  auto spin = [panel](double p_value) {
    auto* box = new ZuDoubleSpinBox(panel);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Decimals and range come before the value, because a Qt double spin box rounds and clamps a
    // value when it is set. With Qt's defaults of two decimals and a maximum of 99.99, 210.5 would
    // turn into 99.99. The range admits 0, which addTemplate() rejects later.
    box->setDecimals(4);
    box->setRange(0, 10000000);
    box->setValue(p_value);
    return box;
  };
  m_size.build(this, panel, spin, [this]() { onSizeChangedTimerTimeout(); });
  grid->addWidget(new QLabel(tr("Name") + QLatin1Char(':'), panel), 0, 0);
  grid->addWidget(m_nameEdit, 0, 1, 1, 2);
  grid->addWidget(new QLabel(tr("Width") + QLatin1Char(':'), panel), 1, 0);
  grid->addWidget(m_size.widthSpin(), 1, 1);
  grid->addWidget(m_size.widthUnit(), 1, 2);
  grid->addWidget(new QLabel(tr("Height") + QLatin1Char(':'), panel), 2, 0);
  grid->addWidget(m_size.heightSpin(), 2, 1);
  grid->addWidget(m_size.heightUnit(), 2, 2);
  column->addLayout(grid);
  column->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(5, 5, 5, 5);
  buttons->setSpacing(5);
  buttons->addStretch();
  auto* add =
      new QPushButton(QIcon(QStringLiteral(":img/misc/checkbox_tick.svg")), tr("Add"), panel);
  add->setObjectName(QStringLiteral("add"));
  add->setIconSize(QSize(24, 24));
  add->setToolTip(tr("Add"));
  add->setWhatsThis(tr(
      "Add the created sign to the list of templates. Afterwards this editor window is closed."));
  auto* discard =
      new QPushButton(QIcon(QStringLiteral(":img/misc/close.svg")), tr("Discard"), panel);
  discard->setObjectName(QStringLiteral("discard"));
  discard->setIconSize(QSize(24, 24));
  discard->setToolTip(tr("Discard"));
  discard->setWhatsThis(
      tr("Discard the created sign and do NOT add it to the template list. Afterwards this editor "
         "window is closed."));
  ZuKitUtils::setWidgetToolTip(add);
  ZuKitUtils::setWidgetToolTip(discard);
  buttons->addWidget(add);
  buttons->addWidget(discard);
  column->addLayout(buttons);
  body->addWidget(panel);
  layout->addLayout(body, 1);
  connect(add, &QPushButton::clicked, this, &ZuPDFSignTemplateEditor::onAddButtonClicked);
  connect(discard, &QPushButton::clicked, this, &ZuPDFSignTemplateEditor::onCancelButtonClicked);
  connect(m_nameEdit, &QLineEdit::textEdited, this,
          &ZuPDFSignTemplateEditor::onNameLineEditTextEdited);
  connect(m_view, &ZuPDFSignTemplateEditorGraphicsView::sImageRequested, this, [this]() {
    const QString path = ZuPDFImageHelper().getOpenImageFileName(window());
    // The path is empty when the dialog was cancelled; the present image then stays.
    if (!path.isEmpty())
      loadImage(path);
  });
  connect(m_view, &ZuPDFSignTemplateEditorGraphicsView::sImageCleared, this, [this]() {
    // The path and size must go along with the pixmap. addTemplate() judges by them, so clearing
    // the picture alone would still let the removed image be saved.
    m_scene->imageItem->setPixmap(QPixmap());
    m_scene->imageItem->setData(257, QString());
    m_scene->imageItem->setData(258, QSize());
  });

  m_scene->setColor(m_color);
  m_scene->setPenWidth(m_strokeWidth * pixelsPerPoint());
  m_scene->setTextFontFace(signFace);
  m_scene->setTextFontSize(m_fontSize);
  // Gives the items their first real area. It follows the font setup, so the text is laid out with
  // its face and size already in place.
  m_scene->setSignSize(m_size.pixels());

  // The toolbar: the kind of sign, the text's font and the colour and width of strokes.
  m_toolbar->addTab(QStringLiteral("tool"), tr("Tools"));
  ZuRibbonTab* tab = m_toolbar->tab(QStringLiteral("tool"));
  tab->addCategory(QStringLiteral("type"), tr("Type"));
  tab->addCategory(QStringLiteral("text"), tr("Text"));
  tab->addCategory(QStringLiteral("style"), tr("Style"));
  struct Kind {
    QString text;
    QString tip;
    const char* icon;
    int type;
    QString whatsThis;
  };
  const Kind kinds[] = {
      {tr("Freehand sign"), tr("Freehand sign"), ":img/sign_edit/sign_from_vector.svg", 2,
       tr("Draw strokes as a sign.\n\nLeft click and drag to draw.\nRight click to clear all "
          "drawn.")},
      {tr("Text sign"), tr("Text"), ":img/sign_edit/sign_from_text.svg", 1,
       tr("Input text as sign.")},
      {tr("Image sign"), tr("Image sign"), ":img/sign_edit/sign_from_image.svg", 0,
       tr("Load an image with a sign.\n\nLeft click to insert an image from file.\nRight click to "
          "clear an image.")},
  };
  for (const Kind& kind : kinds) {
    auto* button = new ZuRibbonToolButton(this, ZuRibbonSize::Large | ZuRibbonSize::Medium);
    button->setText(kind.text);
    button->setToolTip(kind.tip);
    button->setWhatsThis(kind.whatsThis);
    button->setIcon(QIcon(QLatin1String(kind.icon)));
    button->setCheckable(true);
    // The number travels on the button itself: onSignTypeButtonClicked() reads it back and passes
    // it to setMode(), which also compares it to decide which button is checked.
    button->setProperty("type", kind.type);
    ZuKitUtils::setWidgetToolTip(button);
    tab->category(QStringLiteral("type"))->addItem(button);
    connect(button, &QToolButton::clicked, this, &ZuPDFSignTemplateEditor::onSignTypeButtonClicked);
    m_typeButtons.append(button);
  }
  // Handwriting faces to be handed to the font selector. The list stays empty without a font
  // database, and faces without an entry are left out.
  QList<const ZuFontFaceEntry*> firstFaces;
  if (ZuFTFontDatabase* database = fontDatabase())
    for (const ZuFTFontDBFace* face : database->handwrittenFaces())
      if (const ZuFontFaceEntry* entry = entryOf(face))
        firstFaces.append(entry);
  m_textFormat = new ZuTextFormatWOCCustomRibbonItem(this, false, false, false, firstFaces);
  // A text sign stores a face id and no bold or italic flag, so these buttons would have nothing
  // to set.
  m_textFormat->boldButton()->hide();
  m_textFormat->italicButton()->hide();
  m_textFormat->setFontFace(entryOf(signFace), false);
  m_textFormat->setFontSize(m_fontSize);
  tab->category(QStringLiteral("text"))->addItem(m_textFormat);
  connect(m_textFormat, &ZuTextFormatWOCCustomRibbonItem::sFontFaceChanged, this,
          &ZuPDFSignTemplateEditor::onTextFontFaceChanged);
  connect(m_textFormat, &ZuTextFormatWOCCustomRibbonItem::sFontSizeChanged, this,
          &ZuPDFSignTemplateEditor::onTextFontSizeChanged);
  m_colorButton = new ZuColorPickMenuWOCCustomRibbonToolButton(
      this, ZuRibbonSize::Large | ZuRibbonSize::Medium,
      QStringLiteral(":img/textformat/text_color.svg"), QString(), tr("Color"),
      tr("Color of strokes or text."), 3, Qt::red, 5, 3);
  // Restricts the picker to plain colours, the one type onColorPicked() accepts.
  m_colorButton->setPossiblePickTypes(ZuPDFColorTypeColor);
  m_colorButton->setPickedColor(ZuPDFColorTypeColor, m_color);
  tab->category(QStringLiteral("style"))->addItem(m_colorButton);
  connect(m_colorButton, &ZuColorPickMenuWOCCustomRibbonToolButton::sPickedColorChanged, this,
          &ZuPDFSignTemplateEditor::onColorPicked);
  m_strokeWidthItem = new ZuStrokeWidthWOCCustomRibbonItem(this, m_strokeWidth);
  m_strokeWidthItem->setStrokeWidth(m_strokeWidth);
  tab->category(QStringLiteral("style"))->addItem(m_strokeWidthItem);
  connect(m_strokeWidthItem, &ZuStrokeWidthWOCCustomRibbonItem::sStrokeWidthChanged, this,
          &ZuPDFSignTemplateEditor::onStrokeWidthChanged);
  // Comes last because setMode() touches the scene, the view and the type buttons, which must all
  // exist by now. Freehand drawing is the kind the editor starts with.
  setMode(2);
}

void ZuPDFSignTemplateEditor::showEvent(QShowEvent* p_event) {
  QWidget::showEvent(p_event);
  if (m_firstShown)
    return;
  // A widget gets a show event each time it is shown; the flag limits the setup to the first. The
  // zero timer delays it until control is back in the event loop, after the window has been shown.
  m_firstShown = true;
  QTimer::singleShot(0, this, &ZuPDFSignTemplateEditor::onFirstShown);
}

void ZuPDFSignTemplateEditor::onFirstShown() {
  setMinimumSize(0, 0);
  m_toolbar->activateTab(QStringLiteral("tool"));
}

// Serves all the type buttons and finds the kind through sender(). When it is called without a
// sender, the current mode is applied again.
void ZuPDFSignTemplateEditor::onSignTypeButtonClicked() {
  const QVariant type = sender() ? sender()->property("type") : QVariant();
  if (type.isValid())
    setMode(type.toInt());
  else
    setMode(m_mode);
}

void ZuPDFSignTemplateEditor::setMode(int p_mode) {
  m_mode = p_mode;
  m_scene->mode = p_mode;
  m_scene->imageItem->setVisible(p_mode == 0);
  m_scene->strokesItem->setVisible(p_mode == 2);
  m_scene->textItem->setVisible(p_mode == 1);
  m_scene->areaItem->setCursor(p_mode == 0   ? Qt::PointingHandCursor
                               : p_mode == 2 ? Qt::CrossCursor
                                             : Qt::IBeamCursor);
  // In text mode the whole viewport shows the text cursor, as a click anywhere in it places the
  // caret. Otherwise the special cursor belongs to the area item alone.
  m_view->viewport()->setCursor(p_mode == 1 ? Qt::IBeamCursor : Qt::ArrowCursor);
  // A checkable button toggles itself when clicked, so clicking the active kind would uncheck it.
  // Setting all of them from the mode restores it and keeps exactly one checked.
  for (ZuRibbonToolButton* button : m_typeButtons)
    button->setChecked(button->property("type").toInt() == p_mode);
  if (p_mode == 1)
    m_view->setFocus(Qt::OtherFocusReason);
}

void ZuPDFSignTemplateEditor::onNameLineEditTextEdited(QString) {}

void ZuPDFSignTemplateEditor::onSizeChangedTimerTimeout() {
  m_scene->setSignSize(m_size.pixels());
}

// Taken from the size fields and not from the scene, whose area is in whole pixels.
QSizeF ZuPDFSignTemplateEditor::sizeInPoints() const {
  return m_size.points();
}

void ZuPDFSignTemplateEditor::onColorPicked(int p_colorType, QColor p_color) {
  if (p_colorType != ZuPDFColorTypeColor)
    return;
  m_color = p_color;
  m_scene->setColor(p_color);
}

void ZuPDFSignTemplateEditor::onStrokeWidthChanged(double p_widthPt) {
  m_strokeWidth = p_widthPt;
  // The member keeps the width in points for the template; the scene needs it in pixels.
  m_scene->setPenWidth(p_widthPt * pixelsPerPoint());
}

void ZuPDFSignTemplateEditor::onTextFontFaceChanged(const ZuFontFaceEntry* p_face) {
  const ZuFTFontDBFace* dbFace = dbFaceOf(p_face);
  if (!dbFace) {
    // Without a database face there is no id to store. Clearing it makes addTemplate() refuse a
    // text sign until another font is picked.
    m_fontId.clear();
    return;
  }
  m_scene->setTextFontFace(dbFace);
  m_fontId = dbFace->key();
}

void ZuPDFSignTemplateEditor::onTextFontSizeChanged(double p_sizePt) {
  m_fontSize = p_sizePt;
  m_scene->setTextFontSize(p_sizePt);
}

// Loads an image file into the scene. The scene is touched after the last check, so a failed load
// reports its reason and leaves the former image in place.
bool ZuPDFSignTemplateEditor::loadImage(const QString& p_path) {
  const QString where = QStringLiteral("\n\n(") + p_path + QLatin1Char(')');
  // The file is checked as every image put into a document is, before any pixel memory is
  // allocated: its structure and its size from its header.
  const ZuImageFileProbe probe = ZuImageFileProbe::probe(p_path);
  QImageReader reader(p_path);
  if (!probe.ok) {
    // The size the header states, for the message.
    const QSize size = probe.size.isValid() ? probe.size : reader.size();
    // Tells two failures apart: a known size that isn't allowed is reported with its figures, and
    // anything else counts as a bad format.
    if (size.isValid() && !ZuImageFileProbe::sizeAllowed(size))
      showError(tr("Failed to load image from file.") + QLatin1Char('\n') +
                tr("Invalid image size") +
                QStringLiteral(": %1x%2").arg(size.width()).arg(size.height()) + where);
    else
      showError(tr("Failed to load image from file.") + QLatin1Char('\n') +
                tr("Invalid file format.") + where);
    return false;
  }
  const QImage image = reader.read();
  // The header can be in order while the pixel data is not, so decoding may still fail after the
  // probe has passed.
  if (image.isNull()) {
    showError(tr("Failed to load image from file.") + QLatin1Char('\n') +
              tr("Invalid file format.") + where);
    return false;
  }
  if (image.width() == 0 || image.height() == 0) {
    showError(tr("Failed to load image from file.") + QLatin1Char('\n') + tr("Invalid image size") +
              QStringLiteral(": %1x%2").arg(image.width()).arg(image.height()) + where);
    return false;
  }
  m_scene->imageItem->setPixmap(QPixmap::fromImage(image));
  m_scene->imageItem->setData(257, p_path);
  // Must be stored before fitImageToArea(), which works from this size and would otherwise use
  // that of the previous image.
  m_scene->imageItem->setData(258, image.size());
  m_scene->fitImageToArea();
  return true;
}

QVector<QVector<QPointF>> ZuPDFSignTemplateEditor::strokesInPoints() const {
  return m_scene->strokesInPoints();
}

void ZuPDFSignTemplateEditor::showError(const QString& p_text) {
  ZuMessageBox::showMessage(window(), tr("Error"), p_text, ZuMessageBox::Ok, ZuMessageBox::Error);
}

// Checks the name and size first, then what the current mode needs, and stops with a message at
// the first failing check. Content drawn or loaded in the other modes is ignored.
bool ZuPDFSignTemplateEditor::addTemplate() {
  const QString name = m_nameEdit->text();
  if (name.isEmpty()) {
    showError(tr("The name of the sign template can not be empty."));
    return false;
  }
  // Past this test m_manager is known not to be null, which the call at the end relies on.
  if (!m_manager || m_manager->containsTemplate(name)) {
    showError(tr("A sign template with this name already exist."));
    return false;
  }
  const QSizeF size = sizeInPoints();
  // Catches a spin box left at 0: a size of 0 by 100 counts as empty.
  if (size.isNull() || !size.isValid() || size.isEmpty()) {
    showError(tr("The current width and height of the sign template is invalid."));
    return false;
  }
  // Holds the new template until the manager has accepted it, so that an early return can't leak
  // it.
  std::unique_ptr<ZuPDFSignTemplate> made;
  switch (m_mode) {
    case 1: {
      // Rejects a fully transparent colour, which would make the sign invisible; partial
      // transparency passes.
      if (m_color.alpha() == 0) {
        showError(tr("The current color of the sign template is invalid."));
        return false;
      }
      if (m_fontId.isEmpty()) {
        showError(tr("The current font is invalid"));
        return false;
      }
      if (m_fontSize <= 0) {
        showError(tr("The current font size is invalid"));
        return false;
      }
      const QString text = m_scene->textItem->plainText();
      if (text.isEmpty()) {
        showError(tr("No text has been entered."));
        return false;
      }
      auto* typed = new ZuPDFTextSignTemplate();
      typed->setText(text);
      typed->setColor(m_color);
      typed->setFontId(m_fontId);
      typed->setFontSize(m_fontSize);
      made.reset(typed);
      break;
    }
    case 2: {
      if (m_color.alpha() == 0) {
        showError(tr("The current color of the sign template is invalid."));
        return false;
      }
      if (m_strokeWidth <= 0) {
        showError(tr("The stroke width of the sign template must be greater zero."));
        return false;
      }
      // Converted to points here, the unit of the stroke width and the template's size.
      const QVector<QVector<QPointF>> strokes = strokesInPoints();
      if (strokes.isEmpty()) {
        showError(tr("No strokes has been drawn."));
        return false;
      }
      auto* vector = new ZuPDFVectorSignTemplate();
      vector->setStrokes(strokes);
      vector->setStrokeWidth(m_strokeWidth);
      vector->setColor(m_color);
      made.reset(vector);
      break;
    }
    // Covers mode 0. The template receives the image's path and pixel size, not its pixels.
    default: {
      const QString path = m_scene->imageItem->data(257).toString();
      const QSize imageSize = m_scene->imageItem->data(258).toSize();
      if (path.isEmpty()) {
        showError(tr("No image has been added as a sign."));
        return false;
      }
      if (imageSize.isNull() || imageSize.isEmpty() || !imageSize.isValid()) {
        showError(tr("The sign image has an invalid size."));
        return false;
      }
      auto* image = new ZuPDFImageSignTemplate();
      image->setImagePath(path);
      image->setImageSize(imageSize);
      made.reset(image);
      break;
    }
  }
  made->setName(name);
  made->setSize(size);
  // On success the manager has the pointer and release() gives up ownership; without it the
  // template would be deleted here while the manager still lists it. On failure the unique_ptr
  // deletes it.
  if (!m_manager->addTemplate(made.get()))
    return false;
  made.release();
  return true;
}

void ZuPDFSignTemplateEditor::onAddButtonClicked() {
  // The window closes on success alone, so after an error the user can correct the input and keeps
  // the work done so far.
  if (addTemplate())
    closeHost();
}

void ZuPDFSignTemplateEditor::onCancelButtonClicked() {
  closeHost();
}

// Closes the top-level window around the editor, not just this widget.
void ZuPDFSignTemplateEditor::closeHost() {
  if (QWidget* host = window())
    host->close();
}

void ZuPDFSignTemplateEditor::execCreateDialog(QWidget* p_parent,
                                               ZuPDFSignTemplateManager* p_manager) {
  // The factory gets the window as the editor's parent, which is how closeHost() later finds it
  // through window().
  ZuTemplateEditorUtils::execEditorWindow(
      p_parent,
      [p_manager](QWidget* p_window) { return new ZuPDFSignTemplateEditor(p_window, p_manager); },
      tr("Create Sign Template"), QSize(900, 520));
}
