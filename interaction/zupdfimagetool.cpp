#include "interaction/zupdfimagetool.h"

#include <QFile>
#include <QIcon>
#include <QImageReader>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include "commands/undo/zuundoredohistoryentry.h"
#include "commands/undocmds/zupdfimageundoredocmds.h"
#include "fpdf_edit.h"
#include "model/zuchangereport.h"
#include "model/zuimagefileprobe.h"
#include "model/zupdfdocument.h"
#include "model/zupdfidmarking.h"
#include "model/zupdfimagehelper.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "model/zupdfscopedhandles.h"
#include "pdf/doc/fpdf_zu_image.h"
#include "services/zuguigeometry.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "widgets/kit/zumessagebox.h"

namespace S = ZuPDFViewCoordSpace;

namespace {

ZuPDFImageTool::FileChooser& fileChooser() {
  static ZuPDFImageTool::FileChooser chooser;
  return chooser;
}

ZuPDFImageTool::ErrorPresenter& errorPresenter() {
  static ZuPDFImageTool::ErrorPresenter presenter;
  return presenter;
}

// The layer's limits for pixels in memory.
constexpr int kMaxSide = 32768;
constexpr qint64 kMaxPixels = qint64(1) << 27;

bool isJpeg(const QByteArray& p_data) {
  return p_data.size() > 3 && uchar(p_data[0]) == 0xFF && uchar(p_data[1]) == 0xD8 &&
         uchar(p_data[2]) == 0xFF;
}

bool isPng(const QByteArray& p_data) {
  return p_data.startsWith("\x89PNG\r\n\x1a\n");
}

// An image with an alpha channel that hides nothing is stored without a soft mask.
QImage opaqueWithoutAlpha(const QImage& p_image) {
  if (p_image.hasAlphaChannel() && !ZuPDFImageHelper::hasTransparency(p_image))
    return p_image.convertToFormat(QImage::Format_RGB32);
  return p_image;
}

constexpr double kInchesPerMetre = 39.37007874015748;

// The resolution of an axis: what the file's header states, else what the decoded image
// carries, else 72 dpi.
double axisDpi(double p_stated, int p_dotsPerMetre) {
  if (p_stated > 0)
    return p_stated;
  return p_dotsPerMetre > 0 ? p_dotsPerMetre / kInchesPerMetre : 72.0;
}

}  // namespace

ZuPDFImageTool::ZuPDFImageTool(ZuPDFDocumentView* p_view)
    : ZuPDFDragCreationTool(ZuPDFToolId::Image, p_view) {}

void ZuPDFImageTool::setFileChooser(FileChooser p_chooser) {
  fileChooser() = std::move(p_chooser);
}

void ZuPDFImageTool::setErrorPresenter(ErrorPresenter p_presenter) {
  errorPresenter() = std::move(p_presenter);
}

void ZuPDFImageTool::mouseRelease(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  if (p_view != singleView() || !m_drawing)
    return;
  m_selectPage = m_pageIndex;
  FPDF_PAGEOBJECT placed = insertImage(p_view, QString(), QImage(), true, false);
  finishCreation(p_view);
  p_event->accept();
  finishPlacement(placed);
}

void ZuPDFImageTool::finishPlacement(FPDF_PAGEOBJECT p_last) {
  ZuPDFDocumentView* view = documentView();
  if (!view)
    return;
  view->toolManager()->setActiveTool(ZuPDFToolId::HandEditor);
  if (!p_last || m_selectPage < 0 || m_lastImageId < 0 || !view->pdfDocument())
    return;
  // The object is found again by its mark: the page may have been closed since.
  QSharedPointer<ZuPDFPage> page = view->pdfDocument()->page(m_selectPage);
  FPDF_PAGEOBJECT image = nullptr;
  {
    ZuEngineLock lock;
    image = page && page->handle() ? ZuPDFImageIdMarking().findById(page->handle(), m_lastImageId)
                                   : nullptr;
  }
  if (!image)
    return;
  ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::Tool, ZuPDFToolId::Image),
                        ZuReportChangeSelection, ZuReportCategoryPageObject);
  report.addEntity(
      new ZuFPDFPageObjectReportEntity(image, quint64(quintptr(page->handle())), m_selectPage));
  view->processChangeReport(&report);
}

void ZuPDFImageTool::paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter) {
  paintDraggedRect(p_view, p_painter,
                   QPen(QColor(48, 96, 255), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin),
                   QColor(48, 96, 255, 96));
}

void ZuPDFImageTool::showError(const QString& p_prefix,
                               const QString& p_reason,
                               const QString& p_path) const {
  QString text = p_prefix + QStringLiteral("\n") + p_reason;
  if (!p_path.isEmpty())
    text += QStringLiteral("\n\n(") + p_path + QStringLiteral(")");
  QWidget* parent = documentView();
  if (errorPresenter())
    errorPresenter()(parent, text);
  else
    ZuMessageBox::showMessage(parent, tr("Error"), text, ZuMessageBox::Ok, ZuMessageBox::Error);
}

FPDF_PAGEOBJECT ZuPDFImageTool::insertImage(ZuPDFDocumentSingleView* p_view,
                                            const QString& p_path,
                                            const QImage& p_image,
                                            bool p_generateContent,
                                            bool p_mergeUndo) {
  ZuPDFDocumentView* view = documentView();
  ZuPDFDocument* document = view ? view->pdfDocument() : nullptr;
  if (!p_view || !document || !document->handle() || m_pageIndex < 0)
    return nullptr;
  QSharedPointer<ZuPDFPage> page = document->page(m_pageIndex);
  if (!page || !page->handle())
    return nullptr;
  QString path = p_path;
  if (p_image.isNull() && path.isEmpty()) {
    path = fileChooser() ? fileChooser()(view) : ZuPDFImageHelper().getOpenImageFileName(view);
    if (path.isEmpty())
      return nullptr;
  }
  const bool fromFile = p_image.isNull();
  const QString prefix =
      fromFile ? tr("Failed to load image from file.") : tr("Failed to add image.");

  // What goes into the object: the file's JPEG data as it is, a PNG's own compressed data
  // (or its pixels) as the layer stores it after decoding the file, a bitmap the layer
  // decoded after checking the file, or a Qt image.
  QByteArray data;
  QImage image = p_image;
  bool jpeg = false;
  bool png = false;
  bool reencodedJpeg = false;
  bool vector = false;
  QSize pixels;
  // The resolution the file states; an image without one is placed at 72 dpi.
  QPointF dpi;
  if (fromFile) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
      showError(prefix, tr("The file could not be read."), path);
      return nullptr;
    }
    data = file.readAll();
    int width = 0, height = 0;
    const int check = FPDF_ZuCheckImageFile(reinterpret_cast<const uint8_t*>(data.constData()),
                                            size_t(data.size()), &width, &height);
    if (check == FPDF_ZU_IMAGE_DAMAGED) {
      showError(prefix, tr("The file is damaged."), path);
      return nullptr;
    }
    if (check == FPDF_ZU_IMAGE_TOO_LARGE) {
      showError(prefix,
                tr("The image is too large") + QStringLiteral(": %1x%2").arg(width).arg(height),
                path);
      return nullptr;
    }
    if (check == FPDF_ZU_IMAGE_OK) {
      if (width < 1 || height < 1) {
        showError(prefix,
                  tr("Invalid image size") + QStringLiteral(": %1x%2").arg(width).arg(height),
                  path);
        return nullptr;
      }
      jpeg = isJpeg(data);
      png = isPng(data);
      pixels = QSize(width, height);
    }
    // A JPEG whose data a reader would show otherwise than the file (turned by its EXIF
    // tag, CMYK without Adobe's marker, 12 bits) is decoded and stored as a JPEG again.
    if (jpeg) {
      const ZuImageFileProbe probe = ZuImageFileProbe::probeBytes(data);
      reencodedJpeg = !probe.jpegPassThrough || probe.exifOrientation != 1;
      jpeg = !reencodedJpeg;
    }
    if (check != FPDF_ZU_IMAGE_OK || reencodedJpeg) {
      // Another format Qt reads: its header and size are checked before it is decoded.
      QImageReader reader(path);
      reader.setAutoTransform(true);
      const ZuImageFileProbe probe = ZuImageFileProbe::probeBytes(data);
      const QSize size = probe.size;
      if (size.isValid() && !ZuImageFileProbe::sizeAllowed(size)) {
        showError(prefix,
                  tr("The image is too large") +
                      QStringLiteral(": %1x%2").arg(size.width()).arg(size.height()),
                  path);
        return nullptr;
      }
      if (!probe.ok) {
        showError(prefix, tr("Invalid file format."), path);
        return nullptr;
      }
      image = reader.read();
      if (image.isNull()) {
        showError(prefix, tr("Invalid file format."), path);
        return nullptr;
      }
      vector = QImageReader::imageFormat(path).compare("svg", Qt::CaseInsensitive) == 0;
    }
    dpi = ZuImageFileProbe::resolutionOf(data);
  }
  if (!image.isNull()) {
    if (image.width() < 1 || image.height() < 1) {
      showError(prefix,
                tr("Invalid image size") +
                    QStringLiteral(": %1x%2").arg(image.width()).arg(image.height()),
                path);
      return nullptr;
    }
    pixels = image.size();
    // A drawing is measured at the resolution its reader gives it; an image from the
    // clipboard carries its own.
    if (vector || !fromFile)
      dpi = QPointF(axisDpi(0, image.dotsPerMeterX()), axisDpi(0, image.dotsPerMeterY()));
  } else if (!jpeg && data.isEmpty()) {
    showError(prefix, tr("Invalid file format."), path);
    return nullptr;
  }
  dpi = QPointF(axisDpi(dpi.x(), 0), axisDpi(dpi.y(), 0));
  QSizeF natural(pixels.width() * 72.0 / dpi.x(), pixels.height() * 72.0 / dpi.y());  // points

  // A drawing placed into a larger area may be drawn again at the pixels that area needs.
  const bool drawn = m_first != m_second;
  if (drawn && vector) {
    const QRectF fitted = ZuGuiUtils::fitRectF(QRectF(QPointF(0, 0), natural),
                                               QRectF(m_first, m_second).normalized(), 1, true);
    const QSize needed(int(fitted.width() * dpi.x() / 72.0), int(fitted.height() * dpi.y() / 72.0));
    if (image.width() < needed.width() || image.height() < needed.height()) {
      const int answer = ZuMessageBox::showMessage(
          view, tr("Question"),
          tr("Do you want to automatically increase the resolution of the loaded image to the "
             "choosen area?"),
          ZuMessageBox::Yes | ZuMessageBox::No | ZuMessageBox::Cancel, ZuMessageBox::Question);
      if (answer == ZuMessageBox::Yes) {
        const QImage sharper = QIcon(path).pixmap(needed).toImage();
        if (!sharper.isNull() && sharper.width() > 0 && sharper.height() > 0) {
          image = sharper;
          natural = QSizeF(image.width() * 72.0 / dpi.x(), image.height() * 72.0 / dpi.y());
        }
      } else if (answer != ZuMessageBox::No) {
        return nullptr;
      }
    }
  }

  ZuEngineLock lock;
  // A TIFF is decoded by the layer, which checks its size first; a file whose pixels can't
  // be read is damaged. A PNG is decoded when it is stored.
  const bool ownData = image.isNull() && (jpeg || png);
  ZuScopedBitmap bitmap;
  if (!ownData && !reencodedJpeg) {
    int result = FPDF_ZU_IMAGE_OK;
    bitmap.reset(image.isNull() ? FPDFBitmap_ZuLoadImageFile(
                                      reinterpret_cast<const uint8_t*>(data.constData()),
                                      size_t(data.size()), &result)
                                : ZuPDFImageHelper::toBitmap(opaqueWithoutAlpha(image)));
    if (!bitmap) {
      lock.unlock();
      if (result == FPDF_ZU_IMAGE_DAMAGED)
        showError(prefix, tr("The file is damaged."), path);
      else if (result == FPDF_ZU_IMAGE_TOO_LARGE)
        showError(prefix, tr("The image is too large"), path);
      else
        showError(prefix, tr("Internal error.") + QStringLiteral("(2)"), path);
      return nullptr;
    }
  }
  FPDF_DOCUMENT handle = document->handle();
  ZuScopedPageObject owned(FPDFPageObj_NewImageObj(handle));
  FPDF_PAGEOBJECT object = owned.get();
  if (!object) {
    lock.unlock();
    showError(prefix, tr("Internal error.") + QStringLiteral("(1)"), path);
    return nullptr;
  }
  int stored = ZuPDFImageHelper::SetImageSetFailed;
  if (ownData) {
    stored = ZuPDFImageHelper::setImageObjectFile(data, object, {page->handle()});
  } else if (reencodedJpeg) {
    stored = ZuPDFImageHelper::setImageObjectImage(image, true, object, {page->handle()});
  } else {
    if (FPDFImageObj_SetBitmap(nullptr, 0, object, bitmap.get()))
      stored = ZuPDFImageHelper::SetImageDone;
    bitmap.reset();
  }
  if (stored != ZuPDFImageHelper::SetImageDone) {
    owned.reset();
    lock.unlock();
    if (stored == ZuPDFImageHelper::SetImageFileRefused)
      showError(prefix, tr("The file is damaged."), path);
    else
      showError(prefix, tr("Internal error.") + QStringLiteral("(3)"), path);
    return nullptr;
  }

  // Placement: natural size around the click, or fitted into the drawn rectangle without
  // enlarging.
  QRectF target(QPointF(0, 0), natural);
  if (m_first == m_second) {
    target.moveCenter(m_first);
  } else {
    target = ZuGuiUtils::fitRectF(target, QRectF(m_first, m_second).normalized(), 1, false);
  }
  int pageNr = m_pageIndex;
  const QPointF corner = p_view->mapPoint(target.topLeft(), S::PagePtYUp, S::PdfPage, &pageNr);
  QTransform transform;
  transform.translate(corner.x(), corner.y());
  transform.rotate(page->rotation() * 90.0);
  transform.scale(target.width(), target.height());
  FPDFImageObj_SetMatrix(object, transform.m11(), transform.m12(), transform.m21(), transform.m22(),
                         transform.dx(), transform.dy());
  // The page owns it from here.
  FPDFPage_InsertObject(page->handle(), owned.release(), false);

  // The mark finds the image again for the undo steps and the selection; with undo off
  // it is still given, so that the hand editor can select the new image.
  m_lastImageId = -1;
  const ZuPDFPageObjectIdMarking marking = ZuPDFImageIdMarking();
  if (marking.assignId(handle, page->handle(), object, false, -1))
    m_lastImageId = marking.idOf(object);
  if (ZuPDFEditRecording::isUndoRecordingEnabled()) {
    {
      const int id = m_lastImageId;
      if (id >= 0) {
        ZuUndoRedoHistoryEntry* current = p_mergeUndo ? view->currentUndoRedoCmd() : nullptr;
        ZuPDFImageCreateUndoRedoCmd* command = nullptr;
        if (current)
          for (ZuUndoRedoCmd* cmd : current->commands())
            if ((command = dynamic_cast<ZuPDFImageCreateUndoRedoCmd*>(cmd)))
              break;
        if (command) {
          command->addImage(m_pageIndex, id, transform);
        } else {
          command = new ZuPDFImageCreateUndoRedoCmd();
          command->addImage(m_pageIndex, id, transform);
          auto* entry = new ZuUndoRedoHistoryEntry();
          entry->addCmd(command);
          view->pushUndoRedoCmd(entry);
        }
      }
    }
  }
  if (p_generateContent)
    FPDFPage_GenerateContent(page->handle(), true);
  lock.unlock();
  ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::Tool, ZuPDFToolId::Image),
                        ZuReportChangeNew, ZuReportCategoryPageObject);
  report.addEntity(
      new ZuFPDFPageObjectReportEntity(object, quint64(quintptr(page->handle())), m_pageIndex));
  view->processChangeReport(&report);
  return object;
}

bool ZuPDFImageTool::pasteMimeData(const QMimeData* p_data,
                                   ZuPDFDocumentSingleView* p_view,
                                   const QPoint& p_position) {
  if (!p_data || p_view != singleView() || (p_data->urls().isEmpty() && !p_data->hasImage()))
    return false;
  const int page = p_view->pageIndexAt(p_position);
  if (page < 0)
    return false;
  startCreation(p_view, page, p_position);
  m_selectPage = page;
  FPDF_PAGEOBJECT last = nullptr;
  if (!p_data->urls().isEmpty()) {
    QStringList files;
    for (const QUrl& url : p_data->urls())
      if (!url.toLocalFile().isEmpty())
        files.append(url.toLocalFile());
    // The page stays loaded until its content is written after the last image.
    QSharedPointer<ZuPDFPage> held = documentView()->pdfDocument()->page(page);
    int inserted = 0;
    for (int i = 0; i < files.size(); ++i)
      if (FPDF_PAGEOBJECT placed = insertImage(p_view, files[i], QImage(), false, inserted > 0)) {
        last = placed;
        ++inserted;
      }
    if (last) {
      // The content of the page is written once, after the last image.
      ZuEngineLock lock;
      if (held && held->handle())
        FPDFPage_GenerateContent(held->handle(), true);
    }
  } else {
    // Checked as a file is, before its pixels are decoded.
    QString refusal;
    const QImage image = ZuImageFileProbe::loadMimeImage(p_data, &refusal);
    if (!image.isNull())
      last = insertImage(p_view, QString(), image, true, false);
    else if (!refusal.isEmpty())
      showError(tr("Failed to add image."), refusal, QString());
  }
  finishCreation(p_view);
  finishPlacement(last);
  return true;
}
