#include "templates/zupdfsigntemplateeditor.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFormLayout>
#include <QGraphicsPathItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

#include "templates/zupdfsigntemplate.h"
#include "text/zuftfontdatabase.h"
#include "text/zuftfontdbface.h"
#include "text/zuftlibrary.h"
#include "view/zupdfviewservices.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace {

double pixelsPerPoint() {
  const double ppp = ZuPDFViewServices::pixelsPerPoint();
  return ppp > 0 ? ppp : 1.0;
}

QByteArray handwritingFontId() {
  ZuFTLibrary* library = ZuFTLibrary::instance();
  ZuFTFontDatabase* database = library ? library->database() : nullptr;
  if (!database)
    return QByteArray();
  for (const char* name : {"HandmadeScriptPro", "AlpertonPro", "BallantinesSerial", "ArialMT"})
    if (const ZuFTFontDBFace* face =
            database->faceByPostScriptName(QLatin1String(name), Qt::CaseSensitive, false))
      return face->key();
  const QList<const ZuFTFontDBFace*> handwritten = database->handwrittenFaces();
  if (!handwritten.isEmpty())
    return handwritten.first()->key();
  const ZuFTFontDBFace* face = database->faceById(4);
  return face ? face->key() : QByteArray();
}

}  // namespace

// ---- view ----

ZuPDFSignTemplateEditorGraphicsView::ZuPDFSignTemplateEditorGraphicsView(QWidget* p_parent)
    : QGraphicsView(p_parent) {
  setRenderHint(QPainter::Antialiasing);
  setFrameShape(QFrame::NoFrame);
  auto* scene = new QGraphicsScene(this);
  scene->setBackgroundBrush(Qt::gray);
  setScene(scene);
  area = scene->addRect(QRectF(), QPen(Qt::transparent), QBrush(Qt::white));
  imageItem = scene->addPixmap(QPixmap());
  imageItem->setVisible(false);
  strokesItem = scene->addPath(QPainterPath(), QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  textItem = scene->addSimpleText(QString());
  textItem->setVisible(false);
  area->setCursor(Qt::CrossCursor);
}

void ZuPDFSignTemplateEditorGraphicsView::mousePressEvent(QMouseEvent* p_event) {
  const QPointF point = mapToScene(p_event->pos());
  if (!area->rect().contains(point) || mode == 1) {
    QGraphicsView::mousePressEvent(p_event);
    return;
  }
  if (mode == 2 && p_event->button() == Qt::LeftButton) {
    m_drawing = true;
    m_lastPoint = point;
    strokes.moveTo(point);
    strokesItem->setPath(strokes);
  } else if (mode == 2 && p_event->button() == Qt::RightButton) {
    strokes = QPainterPath();
    strokesItem->setPath(strokes);
  } else if (mode == 0 && p_event->button() == Qt::LeftButton) {
    emit sImageRequested();
  } else if (mode == 0 && p_event->button() == Qt::RightButton) {
    emit sImageCleared();
  }
  p_event->accept();
}

void ZuPDFSignTemplateEditorGraphicsView::mouseMoveEvent(QMouseEvent* p_event) {
  const QPointF point = mapToScene(p_event->pos());
  if (mode == 2 && m_drawing && (p_event->buttons() & Qt::LeftButton) && area->rect().contains(point)) {
    const QPointF d = point - m_lastPoint;
    if (std::hypot(d.x(), d.y()) / pixelsPerPoint() > 2) {
      strokes.lineTo(point);
      strokesItem->setPath(strokes);
      m_lastPoint = point;
    }
    p_event->accept();
    return;
  }
  QGraphicsView::mouseMoveEvent(p_event);
}

void ZuPDFSignTemplateEditorGraphicsView::mouseReleaseEvent(QMouseEvent* p_event) {
  const QPointF point = mapToScene(p_event->pos());
  if (mode == 2 && m_drawing && p_event->button() == Qt::LeftButton) {
    if (area->rect().contains(point))
      strokes.lineTo(point);
    strokesItem->setPath(strokes);
    m_drawing = false;
    p_event->accept();
    return;
  }
  QGraphicsView::mouseReleaseEvent(p_event);
}

// ---- editor ----

ZuPDFSignTemplateEditor::ZuPDFSignTemplateEditor(QWidget* p_parent, ZuPDFSignTemplateManager* p_manager)
    : QWidget(p_parent), m_manager(p_manager) {
  m_fontId = handwritingFontId();
  setMinimumSize(700, 400);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* toolbar = new QToolBar(this);
  toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  struct Kind {
    QString text;
    const char* icon;
    int type;
    QString whatsThis;
  };
  const Kind kinds[] = {
      {tr("Freehand sign"), ":img/sign_edit/sign_from_vector.svg", 2,
       tr("Draw strokes as a sign.\n\nLeft click and drag to draw.\nRight click to clear all drawn.")},
      {tr("Text sign"), ":img/sign_edit/sign_from_text.svg", 1, tr("Input text as sign.")},
      {tr("Image sign"), ":img/sign_edit/sign_from_image.svg", 0,
       tr("Load an image with a sign.\n\nLeft click to insert an image from file.\nRight click to clear an image.")},
  };
  for (const Kind& kind : kinds) {
    QAction* action = toolbar->addAction(QIcon(QLatin1String(kind.icon)), kind.text);
    action->setCheckable(true);
    action->setChecked(kind.type == 2);
    action->setWhatsThis(kind.whatsThis);
    action->setProperty("type", kind.type);
    const int type = kind.type;
    connect(action, &QAction::triggered, this, [this, type]() { setMode(type); });
    m_typeActions.append(action);
  }
  layout->addWidget(toolbar);
  auto* body = new QHBoxLayout;
  m_view = new ZuPDFSignTemplateEditorGraphicsView(this);
  body->addWidget(m_view, 1);
  auto* panel = new QWidget(this);
  panel->setFixedWidth(220);
  auto* form = new QFormLayout(panel);
  form->setContentsMargins(5, 5, 5, 5);
  form->setSpacing(3);
  QString name;
  for (int n = 1;; ++n) {
    name = tr("Sign") + QString::number(n);
    if (!m_manager || !m_manager->containsTemplate(name))
      break;
  }
  m_nameEdit = new QLineEdit(name, panel);
  m_nameEdit->setMaxLength(32);
  form->addRow(tr("Name") + QLatin1Char(':'), m_nameEdit);
  auto spin = [panel](double p_value, double p_min, double p_max, int p_decimals) {
    auto* box = new QDoubleSpinBox(panel);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setDecimals(p_decimals);
    box->setRange(p_min, p_max);
    box->setValue(p_value);
    return box;
  };
  m_width = spin(210, 1, 10000, 2);
  m_width->setSuffix(tr(" pt"));
  m_height = spin(100, 1, 10000, 2);
  m_height->setSuffix(tr(" pt"));
  form->addRow(tr("Width") + QLatin1Char(':'), m_width);
  form->addRow(tr("Height") + QLatin1Char(':'), m_height);
  m_strokeWidth = spin(1.5, 0, 50, 2);
  form->addRow(tr("Stroke width") + QLatin1Char(':'), m_strokeWidth);
  m_fontSize = spin(30, 1, 500, 1);
  form->addRow(tr("Font size") + QLatin1Char(':'), m_fontSize);
  m_textEdit = new QPlainTextEdit(panel);
  m_textEdit->setEnabled(false);
  m_textEdit->setMaximumHeight(80);
  form->addRow(tr("Text") + QLatin1Char(':'), m_textEdit);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* add = new QPushButton(QIcon(QStringLiteral(":img/misc/checkbox_tick.svg")), tr("Add"), panel);
  add->setObjectName(QStringLiteral("add"));
  add->setToolTip(tr("Add"));
  add->setWhatsThis(tr("Add the created sign to the list of templates. Afterwards this editor window is closed."));
  auto* discard = new QPushButton(QIcon(QStringLiteral(":img/misc/close.svg")), tr("Discard"), panel);
  discard->setToolTip(tr("Discard"));
  discard->setWhatsThis(
      tr("Discard the created sign and do NOT add it to the template list. Afterwards this editor window is closed."));
  buttons->addWidget(add);
  buttons->addWidget(discard);
  form->addRow(buttons);
  body->addWidget(panel);
  layout->addLayout(body, 1);
  connect(add, &QPushButton::clicked, this, &ZuPDFSignTemplateEditor::onAddButtonClicked);
  connect(discard, &QPushButton::clicked, this, &ZuPDFSignTemplateEditor::onDiscardButtonClicked);
  connect(m_width, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this]() { updateSize(); });
  connect(m_height, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this]() { updateSize(); });
  connect(m_strokeWidth, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this](double p_width) {
    QPen pen = m_view->strokesItem->pen();
    pen.setWidthF(p_width * pixelsPerPoint());
    m_view->strokesItem->setPen(pen);
  });
  connect(m_textEdit, &QPlainTextEdit::textChanged, this, [this]() {
    m_view->textItem->setText(m_textEdit->toPlainText());
    QFont font = m_view->textItem->font();
    font.setPointSizeF(m_fontSize->value());
    m_view->textItem->setFont(font);
    const QRectF r = m_view->textItem->boundingRect();
    m_view->textItem->setPos(m_view->area->rect().center() - r.center());
  });
  connect(m_view, &ZuPDFSignTemplateEditorGraphicsView::sImageRequested, this, [this]() {
    const QString path = QFileDialog::getOpenFileName(window(), tr("Open image file"), QString(),
                                                      tr("Images (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff)"));
    if (!path.isEmpty())
      loadImage(path);
  });
  connect(m_view, &ZuPDFSignTemplateEditorGraphicsView::sImageCleared, this, [this]() {
    m_view->imageItem->setPixmap(QPixmap());
    m_imagePath.clear();
    m_imageSize = QSize();
  });
  QPen pen = m_view->strokesItem->pen();
  pen.setWidthF(1.5 * pixelsPerPoint());
  m_view->strokesItem->setPen(pen);
  updateSize();
}

void ZuPDFSignTemplateEditor::updateSize() {
  const QRectF area(0, 0, std::floor(m_width->value() * pixelsPerPoint()),
                    std::floor(m_height->value() * pixelsPerPoint()));
  const QRectF old = m_view->area->rect();
  m_view->area->setRect(area);
  m_view->scene()->setSceneRect(area);
  if (!m_view->strokes.isEmpty() && old.width() > 0 && old.height() > 0) {
    QTransform scale;
    scale.scale(area.width() / old.width(), area.height() / old.height());
    m_view->strokes = scale.map(m_view->strokes);
    m_view->strokesItem->setPath(m_view->strokes);
  }
  if (!m_view->imageItem->pixmap().isNull()) {
    const QSizeF image = m_view->imageItem->pixmap().size();
    const double s = std::min(area.width() / image.width(), area.height() / image.height());
    m_view->imageItem->setTransform(QTransform::fromTranslate((area.width() - image.width() * s) / 2,
                                                              (area.height() - image.height() * s) / 2)
                                        .scale(s, s));
  }
}

void ZuPDFSignTemplateEditor::setMode(int p_mode) {
  m_view->mode = p_mode;
  m_view->imageItem->setVisible(p_mode == 0);
  m_view->strokesItem->setVisible(p_mode == 2);
  m_view->textItem->setVisible(p_mode == 1);
  m_textEdit->setEnabled(p_mode == 1);
  m_view->area->setCursor(p_mode == 0 ? Qt::PointingHandCursor : p_mode == 2 ? Qt::CrossCursor : Qt::IBeamCursor);
  for (QAction* action : m_typeActions)
    action->setChecked(action->property("type").toInt() == p_mode);
}

bool ZuPDFSignTemplateEditor::loadImage(const QString& p_path) {
  QImageReader reader(p_path);
  const QSize size = reader.size();
  const QString where = QStringLiteral("\n\n(") + p_path + QLatin1Char(')');
  // The size is checked before any pixel memory is allocated.
  if (size.isValid() && (size.width() > 20000 || size.height() > 20000 ||
                         qint64(size.width()) * size.height() > 64LL * 1024 * 1024)) {
    showError(tr("Failed to load image from file.") + QLatin1Char('\n') + tr("Invalid image size") +
              QStringLiteral(": %1x%2").arg(size.width()).arg(size.height()) + where);
    return false;
  }
  const QImage image = reader.read();
  if (image.isNull()) {
    showError(tr("Failed to load image from file.") + QLatin1Char('\n') + tr("Invalid file format.") + where);
    return false;
  }
  m_view->imageItem->setPixmap(QPixmap::fromImage(image));
  m_imagePath = p_path;
  m_imageSize = image.size();
  updateSize();
  return true;
}

QVector<QVector<QPointF>> ZuPDFSignTemplateEditor::strokesInPoints() const {
  QVector<QVector<QPointF>> strokes;
  const double scale = 1.0 / pixelsPerPoint();
  for (int i = 0; i < m_view->strokes.elementCount(); ++i) {
    const QPainterPath::Element e = m_view->strokes.elementAt(i);
    if (e.isMoveTo()) {
      strokes.append({QPointF(e.x, e.y) * scale});
    } else if (e.isLineTo()) {
      if (strokes.isEmpty())
        strokes.append(QVector<QPointF>());
      strokes.last().append(QPointF(e.x, e.y) * scale);
    }
  }
  return strokes;
}

void ZuPDFSignTemplateEditor::showError(const QString& p_text) {
  ZuMessageBox::showMessage(window(), tr("Error"), p_text, ZuMessageBox::Ok, ZuMessageBox::Error);
}

bool ZuPDFSignTemplateEditor::addTemplate() {
  const QString name = m_nameEdit->text();
  if (name.isEmpty()) {
    showError(tr("The name of the sign template can not be empty."));
    return false;
  }
  if (!m_manager || m_manager->containsTemplate(name)) {
    showError(tr("A sign template with this name already exist."));
    return false;
  }
  const QSizeF size(m_width->value(), m_height->value());
  if (size.isEmpty()) {
    showError(tr("The current width and height of the sign template is invalid."));
    return false;
  }
  std::unique_ptr<ZuPDFSignTemplate> made;
  switch (m_view->mode) {
    case 1: {
      if (m_color.alpha() == 0) {
        showError(tr("The current color of the sign template is invalid."));
        return false;
      }
      if (m_fontId.isEmpty()) {
        showError(tr("The current font is invalid"));
        return false;
      }
      if (m_textEdit->toPlainText().isEmpty()) {
        showError(tr("No text has been entered."));
        return false;
      }
      auto* text = new ZuPDFTextSignTemplate();
      text->setText(m_textEdit->toPlainText());
      text->setColor(m_color);
      text->setFontId(m_fontId);
      text->setFontSize(m_fontSize->value());
      made.reset(text);
      break;
    }
    case 2: {
      if (m_color.alpha() == 0) {
        showError(tr("The current color of the sign template is invalid."));
        return false;
      }
      if (m_strokeWidth->value() <= 0) {
        showError(tr("The stroke width of the sign template must be greater zero."));
        return false;
      }
      const QVector<QVector<QPointF>> strokes = strokesInPoints();
      if (strokes.isEmpty()) {
        showError(tr("No strokes has been drawn."));
        return false;
      }
      auto* vector = new ZuPDFVectorSignTemplate();
      vector->setStrokes(strokes);
      vector->setStrokeWidth(m_strokeWidth->value());
      vector->setColor(m_color);
      made.reset(vector);
      break;
    }
    default: {
      if (m_imagePath.isEmpty()) {
        showError(tr("No image has been added as a sign."));
        return false;
      }
      if (m_imageSize.isEmpty()) {
        showError(tr("The sign image has an invalid size."));
        return false;
      }
      auto* image = new ZuPDFImageSignTemplate();
      image->setImagePath(m_imagePath);
      image->setImageSize(m_imageSize);
      made.reset(image);
      break;
    }
  }
  made->setName(name);
  made->setSize(size);
  if (!m_manager->addTemplate(made.get()))
    return false;
  made.release();
  return true;
}

void ZuPDFSignTemplateEditor::onAddButtonClicked() {
  if (addTemplate())
    closeHost();
}

void ZuPDFSignTemplateEditor::onDiscardButtonClicked() {
  closeHost();
}

void ZuPDFSignTemplateEditor::closeHost() {
  if (QWidget* host = window())
    host->close();
}

void ZuPDFSignTemplateEditor::execCreateDialog(QWidget* p_parent, ZuPDFSignTemplateManager* p_manager) {
  auto* window = new ZuCustomTitlebarWindow(p_parent ? p_parent->window() : nullptr);
  auto* editor = new ZuPDFSignTemplateEditor(window, p_manager);
  window->setCentralWidget(editor);
  window->setWindowTitle(tr("Create Sign Template"));
  window->setWindowModality(Qt::ApplicationModal);
  window->setAttribute(Qt::WA_DeleteOnClose);
  QEventLoop loop;
  connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
  window->resize(900, 520);
  window->show();
  ZuCustomTitlebarWindow::centerOnScreen(window);
  loop.exec();
}
