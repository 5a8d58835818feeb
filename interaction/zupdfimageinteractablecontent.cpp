// The content operations of a selected image: its pixels fetched and stored (into every object
// that shows the same image), replaced from a file, recompressed, unclipped, edited, copied
// and removed, each one undo step; and the context menu that offers them.

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>

#include <cmath>

#include "commands/undo/zuundoredohistoryentry.h"
#include "commands/undocmds/zupdfimageundoredocmds.h"
#include "fpdf_edit.h"
#include "interaction/zupdfgeometry.h"
#include "interaction/zupdfimageinteractable.h"
#include "interaction/zupdfinteractionmanager.h"
#include "interaction/zupdftool.h"
#include "model/zuchangereport.h"
#include "model/zuimagefileprobe.h"
#include "model/zupdfdocument.h"
#include "model/zupdfidmarking.h"
#include "model/zupdfimagehelper.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "model/zupdfscopedhandles.h"
#include "pdf/doc/fpdf_zu_edit.h"
#include "pdf/doc/fpdf_zu_image.h"
#include "pdf/doc/fpdf_zu_objstore.h"
#include "services/zuguigeometry.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "widgets/kit/zumessagebox.h"

namespace S = ZuPDFViewCoordSpace;

namespace {

// The registered editor lives in a function-local static, built empty at the first call. The
// reference that comes back is used both to read it and to assign it, so the setter and the
// callers share this one instance for the whole program.
ZuPDFImageInteractable::ImageEditor& imageEditor() {
  static ZuPDFImageInteractable::ImageEditor editor;
  return editor;
}

// Kept the same way as the editor. Empty is a normal state here: replaceFromFile then falls back
// to the helper's own dialog.
ZuPDFImageInteractable::FileChooser& fileChooser() {
  static ZuPDFImageInteractable::FileChooser chooser;
  return chooser;
}

// One object of the document showing an image.
struct Occurrence {
  int pageIndex = -1;
  // Holds the page while the occurrence is in use, since the raw handles below belong to it.
  // onDeleteRequest relies on this when it lets the engine lock go and takes it again.
  QSharedPointer<ZuPDFPage> page;
  FPDF_PAGEOBJECT object = nullptr;
  // The page or form whose content lists the object, and so the one to write again after a change.
  // A null holder is taken as the page itself by setImage.
  FPDF_PAGEOBJECTHOLDER holder = nullptr;
  // Set for an image inside a form XObject, null for one placed straight on the page.
  FPDF_PAGEOBJECT formObject = nullptr;
};

// Every image object of the loaded pages, at any depth of form XObjects, drawing the same
// image as p_image. The caller holds the engine lock and has loaded the pages.
QList<Occurrence> occurrencesOf(ZuPDFDocument* p_document, FPDF_PAGEOBJECT p_image) {
  QList<Occurrence> found;
  for (int i = 0; i < p_document->pageCount(); ++i) {
    // A page that isn't loaded is passed over without a word, so its images would be missing from
    // the result. Callers therefore run loadAllPages first.
    QSharedPointer<ZuPDFPage> page = p_document->page(i, false);
    if (!page || !page->handle())
      continue;
    ZuPDFWalkPageObjects(page->handle(), [&](const ZuPDFPageObjectLocation& p_where) {
      if (p_where.type == FPDF_PAGEOBJ_IMAGE && FPDFImageObj_IsSameImage(p_where.object, p_image))
        found.append(Occurrence{i, page, p_where.object, p_where.holder, p_where.formObject});
      // The same answer for a match as for any other object, so that the walk goes on and collects
      // all of them.
      return false;
    });
  }
  return found;
}

// The corners of the image in page space: 0 top-left, 1 bottom-left, 2 bottom-right,
// 3 top-right in the picture's own sense.
QList<QPointF> quadOf(const QTransform& p_t) {
  // The unit square has its origin at the bottom left with y upwards, so (0, 1) is the top left of
  // the picture. Callers take q[0] - q[3] as the width edge and q[0] - q[1] as the height edge, so
  // this order must stay.
  return {p_t.map(QPointF(0, 1)), p_t.map(QPointF(0, 0)), p_t.map(QPointF(1, 0)),
          p_t.map(QPointF(1, 1))};
}

using ZuPDFGeometry::length;

// Dots per metre to dots per inch: 11811 gives about 300. An image that states no resolution (0)
// counts as 72, which makes one pixel one point and keeps naturalSize from dividing by zero.
double dpiOf(int p_dotsPerMeter) {
  const double dpi = p_dotsPerMeter / 39.37007874015748;
  return dpi > 0 ? dpi : 72.0;
}

// The size in points at the image's own resolution: 600 pixels at 300 dots an inch are 600 * 72 /
// 300 = 144 points. The two axes are taken separately, as their resolutions may differ.
QSizeF naturalSize(const QImage& p_image) {
  return QSizeF(p_image.width() * 72.0 / dpiOf(p_image.dotsPerMeterX()),
                p_image.height() * 72.0 / dpiOf(p_image.dotsPerMeterY()));
}

// The placement of p_image fitted into the area of the old placement, keeping its aspect
// ratio and never enlarging, centred and turned (and mirrored) as the old one.
QTransform fittedPlacement(const QTransform& p_old, const QImage& p_image) {
  // Example: an old area of 200 x 100 with its corner at (50, 50) and a picture of 400 x 400
  // points. The picture shrinks to 100 x 100 around the centre (150, 100), so it covers x from 100
  // to 200 and y from 50 to 150.
  const QList<QPointF> q = quadOf(p_old);
  const QSizeF area(length(q[0] - q[3]), length(q[0] - q[1]));
  QSizeF size = naturalSize(p_image);
  // An area without width or height gives nothing to fit into, so the picture then keeps its
  // natural size around the old centre.
  if (area.width() > 0 && area.height() > 0)
    size = ZuGuiUtils::fitRectF(QRectF(QPointF(), size), QRectF(QPointF(), area), 1, false).size();
  const QPointF right = q[3] - q[0];
  const QPointF up = q[0] - q[1];
  // The sign of the cross product tells a mirrored placement: right (200, 0) and up (0, 100) give
  // +20000, while a picture flipped left to right has right (-200, 0) and gives -20000. The angle
  // alone can't tell that flip from a half turn.
  const double cross = right.x() * up.y() - right.y() * up.x();
  const double angle = std::atan2(right.y(), right.x()) * 180.0 / M_PI;
  const QPointF centre = (q[0] + q[1] + q[2] + q[3]) / 4.0;
  QTransform rotate;
  rotate.rotate(angle);
  // QTransform products apply from left to right: the unit square is scaled, centred on the
  // origin, flipped, turned and moved to the old centre. Flip and turn must come while the centre
  // is at the origin, or they would shift the picture. For the left-right flip above, y is negated
  // and the half turn then negates both axes, which leaves just x reversed.
  return QTransform::fromScale(size.width(), size.height()) *
         QTransform::fromTranslate(-size.width() / 2, -size.height() / 2) *
         QTransform::fromScale(1, cross < 0 ? -1 : 1) * rotate *
         QTransform::fromTranslate(centre.x(), centre.y());
}

bool undoOn() {
  return ZuPDFEditRecording::isUndoRecordingEnabled();
}

// Wraps the command in a history entry of its own, which makes it one undo step. The command
// belongs to the entry from here on, so callers must not delete it afterwards.
void pushCommand(ZuPDFDocumentView* p_view, ZuUndoRedoCmd* p_command) {
  auto* entry = new ZuUndoRedoHistoryEntry();
  entry->addCmd(p_command);
  p_view->pushUndoRedoCmd(entry);
}

}  // namespace

// An empty function takes the registration back: hasImageEditor is then false and editImage
// returns at once.
void ZuPDFImageInteractable::setImageEditor(ImageEditor p_editor) {
  imageEditor() = std::move(p_editor);
}

bool ZuPDFImageInteractable::hasImageEditor() {
  return bool(imageEditor());
}

void ZuPDFImageInteractable::setFileChooser(FileChooser p_chooser) {
  fileChooser() = std::move(p_chooser);
}

// Null when the view is gone; the dialogs then open without a parent.
QWidget* ZuPDFImageInteractable::dialogParent() const {
  ZuPDFDocumentView* view = documentView();
  return view ? view->window() : nullptr;
}

void ZuPDFImageInteractable::showError(const QString& p_text) const {
  ZuMessageBox::showMessage(dialogParent(), tr("Error"), p_text, ZuMessageBox::Ok,
                            ZuMessageBox::Error);
}

// Decodes under the engine lock and reports after it, so that no message box runs its event loop
// while the lock is held. A missing document or page gives a null image without a message; only a
// failed fetch or conversion is reported.
QImage ZuPDFImageInteractable::fetchImage(bool p_showErrors) {
  ZuPDFDocument* document = documentView() ? documentView()->pdfDocument() : nullptr;
  if (!document || !document->handle())
    return QImage();
  QImage image;
  int failure = 0;
  {
    ZuEngineLock lock;
    QSharedPointer<ZuPDFPage> page = document->page(pageIndex());
    if (!page || !page->handle())
      return QImage();
    FPDF_PAGEOBJECT object = ZuPDFImageIdMarking().findById(page->handle(), m_imageId);
    FPDF_BITMAP bitmap = nullptr;
    FPDF_BITMAP mask = nullptr;
    int interpolate = 0;
    const bool fetched = object && FPDFImageObj_GetBitmapAndMask(page->handle(), object, &bitmap,
                                                                 &mask, &interpolate);
    // Both handles are taken over before the result is looked at, so that a bitmap delivered by a
    // call that failed is released too.
    const ZuScopedBitmap ownedBitmap(bitmap);
    const ZuScopedBitmap ownedMask(mask);
    if (!fetched) {
      // The number appears in the message: 1 when the object wasn't found or the engine gave no
      // bitmap, 2 when the bitmap couldn't be turned into a usable QImage.
      failure = 1;
    } else {
      image = ZuPDFImageHelper::fromBitmapWithMask(bitmap, mask, interpolate != 0);
      if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        failure = 2;
    }
  }
  if (failure) {
    if (p_showErrors)
      showError(tr("Failed to fetch image data from PDF.") + QStringLiteral("\n") +
                tr("Internal error.") + QStringLiteral("(%1)\n").arg(failure));
    return QImage();
  }
  return image;
}

// JPEG 2000 data (JPXDecode) counts as JPEG here as well. The filter has to be the only one on the
// stream, so JPEG data wrapped in a further filter gives false.
bool ZuPDFImageInteractable::isJpeg() const {
  ZuEngineLock lock;
  QSharedPointer<ZuPDFPage> page;
  const FPDF_PAGEOBJECT object = locateImage(&page).object;
  return object && (FPDFImageObj_HasSingleFilter(object, "DCTDecode") ||
                    FPDFImageObj_HasSingleFilter(object, "JPXDecode"));
}

bool ZuPDFImageInteractable::hasClipPath() const {
  ZuEngineLock lock;
  QSharedPointer<ZuPDFPage> page;
  const FPDF_PAGEOBJECT object = locateImage(&page).object;
  return object && FPDFPageObj_HasClipPath(object);
}

// Runs in a fixed order: the old state is saved, all pages are loaded, the occurrences and their
// resource names are gathered, the image is stored, the other objects are pointed at it, and the
// holders are written again. Only then can the new names be read for the undo step. Nothing has
// been changed in the image when one of the early returns is taken.
bool ZuPDFImageInteractable::setImage(const QImage& p_image,
                                      bool p_fitToArea,
                                      bool p_asJpeg,
                                      const QByteArray& p_file) {
  ZuPDFDocumentView* view = documentView();
  ZuPDFDocument* document = view ? view->pdfDocument() : nullptr;
  if (!document || !document->handle())
    return false;
  // Read once, so that the whole operation goes by one answer.
  const bool undo = undoOn();
  QImage before;
  bool beforeJpeg = false;
  QByteArray beforeJpegData;
  if (undo) {
    // Without the old pixels an undo would have nothing to put back, so a failed fetch ends the
    // change here; fetchImage has shown its own message when the decoding failed.
    before = fetchImage();
    if (before.isNull())
      return false;
    beforeJpeg = isJpeg();
  }
  // Every page is loaded so that every object showing this image is found.
  view->loadAllPages();
  ZuEngineLock lock;
  QSharedPointer<ZuPDFPage> page = document->page(pageIndex());
  if (!page || !page->handle())
    return false;
  FPDF_PAGEOBJECT object = ZuPDFImageIdMarking().findById(page->handle(), m_imageId);
  if (!object)
    return false;
  // The compressed bytes are kept beside the decoded pixels, so that the undo step has the
  // original data and not just something to compress again. This is done for DCT data alone; a
  // JPEG 2000 image passes isJpeg but leaves this array empty.
  if (undo && FPDFImageObj_HasSingleFilter(object, "DCTDecode")) {
    // The first call, without a buffer, only asks for the size; the second one fills it. If the
    // two sizes differ the bytes are dropped, and empty means no raw data.
    const unsigned long size = FPDFImageObj_GetImageDataRaw(object, nullptr, 0);
    beforeJpegData.resize(int(size));
    if (size == 0 || FPDFImageObj_GetImageDataRaw(object, beforeJpegData.data(), size) != size)
      beforeJpegData.clear();
  }
  QList<Occurrence> occurrences = occurrencesOf(document, object);
  bool includesSelf = false;
  for (const Occurrence& o : occurrences)
    includesSelf = includesSelf || o.object == object;
  // The image itself must be in the list even when the comparison didn't report it, since the loop
  // below does the refitting, the undo entry and the rewriting for listed objects only.
  if (!includesSelf) {
    FPDF_PAGEOBJECTHOLDER holder = nullptr;
    ZuPDFImageIdMarking().findById(page->handle(), m_imageId, &holder);
    occurrences.prepend(Occurrence{pageIndex(), page, object, holder, nullptr});
  }

  // The names each holder gives the image's stream now, for the undo step.
  QList<QByteArray> namesBefore;
  // One name for each occurrence, in the same order: namesBefore[i] is paired with occurrences[i]
  // further down, so the list must not be changed or sorted in between. The names have to be read
  // before the store, which gives the image a new stream.
  for (const Occurrence& o : occurrences)
    namesBefore << ZuPDFImageResourceName(o.page->handle(), o.holder, o.object);
  QVector<FPDF_PAGE> pages;
  document->loadedPageHandles(pages);
  // Starts as "not kept", so that a call without file data goes straight to storing the pixels.
  // The same branch catches a file whose data couldn't be kept or was refused; other failures of
  // the file go on to the error messages.
  int result = ZuPDFImageHelper::SetImageNotKept;
  if (!p_file.isEmpty())
    result = ZuPDFImageHelper::setImageObjectFile(p_file, object, pages);
  bool asJpeg = p_asJpeg;
  if (result == ZuPDFImageHelper::SetImageNotKept ||
      result == ZuPDFImageHelper::SetImageFileRefused) {
    // A photograph whose data can't be kept as it is (turned by its tag, say) stays a JPEG.
    asJpeg = asJpeg || p_file.startsWith("\xFF\xD8\xFF");
    result = ZuPDFImageHelper::setImageObjectImage(p_image, asJpeg, object, pages);
  }
  // A file kept as its DCT data is JPEG data for the undo step as well.
  const bool storedJpeg =
      asJpeg || (!p_file.isEmpty() && FPDFImageObj_HasSingleFilter(object, "DCTDecode"));
  if (result != ZuPDFImageHelper::SetImageDone) {
    // Released before a message box opens, whose event loop may run code that needs the engine.
    lock.unlock();
    const QString prefix = tr("Failed to store image in PDF.") + QStringLiteral("\n");
    // Result codes to the number shown to the user: result 4 reads "(3)" and result 7 reads "(5)".
    // The results tested below it have a text of their own.
    static const QHash<int, int> internal{{1, 1}, {2, 2}, {4, 3}, {5, 4}, {7, 5}};
    if (internal.contains(result))
      showError(prefix + tr("Internal error.") +
                QStringLiteral("(%1)\n").arg(internal.value(result)));
    else if (result == ZuPDFImageHelper::SetImageEmptySize)
      showError(prefix + tr("Invalid image size") +
                QStringLiteral(": %1x%2\n").arg(p_image.width()).arg(p_image.height()));
    else if (result == ZuPDFImageHelper::SetImageNoJpegData)
      showError(prefix + tr("Failed to compress image in JPEG format.") + QStringLiteral("\n"));
    return false;
  }

  // Each object showing the image: refitted when asked, marked for the undo step, and its
  // holder written again (the image's stream is a new one).
  auto* command = undo ? new ZuPDFImageContentUndoRedoCmd(pageIndex(), m_imageId, before, p_image,
                                                          beforeJpeg, storedJpeg)
                       : nullptr;
  const ZuPDFPageObjectIdMarking marking = ZuPDFImageIdMarking();
  QSet<QPair<FPDF_PAGE, FPDF_PAGEOBJECTHOLDER>> regenerated;
  QList<QPair<FPDF_PAGE, FPDF_PAGEOBJECTHOLDER>> order;
  // Notes a holder to be written again, once for each page and holder, in the order first met. A
  // page stands for itself as holder, with its handle cast. Two images in one form thus give two
  // keys, the form and its page, and not four.
  auto note = [&](FPDF_PAGE p_page, FPDF_PAGEOBJECTHOLDER p_holder) {
    const QPair<FPDF_PAGE, FPDF_PAGEOBJECTHOLDER> key(
        p_page, p_holder ? p_holder : reinterpret_cast<FPDF_PAGEOBJECTHOLDER>(p_page));
    if (!regenerated.contains(key)) {
      regenerated.insert(key);
      order.append(key);
    }
  };
  ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::Interaction, -1),
                        ZuReportChangeChanged, ZuReportCategoryPageObject);
  for (const Occurrence& o : occurrences) {
    // Each one draws the very image record just stored.
    if (o.object != object) {
      // The object that was stored into already has the new image; the others still refer to the
      // old one. The cached state of the loaded pages is reset for each before it is switched
      // over.
      FPDFImageObj_ResetPageCaches(pages.data(), pages.size(), o.object);
      FPDFImageObj_ShareImage(o.object, object);
    }
    const QTransform old = ZuPDFImageHelper::objectMatrix(o.object);
    // Without refitting, both matrices in the undo entry are equal and the object stays where it
    // is. Each occurrence is fitted into its own old area, so a picture used at two sizes keeps
    // two sizes.
    QTransform now = old;
    if (p_fitToArea) {
      now = fittedPlacement(old, p_image);
      ZuPDFImageHelper::setImageMatrix(o.object, now);
    }
    // The undo step finds its objects again by id, so each one needs a mark. The marks are set
    // before the holders are written below, so that they go into the written content. Without undo
    // no marks are added.
    if (command && marking.assignId(document->handle(), o.page->handle(), o.object, false, -1)) {
      const int id = marking.idOf(o.object);
      if (id >= 0)
        command->addTransform(o.pageIndex, id, old, now);
    }
    note(o.page->handle(), o.holder);
    if (o.formObject)
      note(o.page->handle(), nullptr);
    report.addEntity(
        new ZuFPDFPageObjectReportEntity(o.object, quint64(quintptr(o.holder)), o.pageIndex));
  }
  // Forms are written first and the pages after them, so that a page is generated when the forms
  // it draws are up to date.
  for (const auto& key : order)
    if (key.second != reinterpret_cast<FPDF_PAGEOBJECTHOLDER>(key.first))
      FPDFPage_GenerateHolderContent(key.first, key.second, true);
  for (const auto& key : order)
    if (key.second == reinterpret_cast<FPDF_PAGEOBJECTHOLDER>(key.first))
      FPDFPage_GenerateHolderContent(key.first, key.second, true);
  if (command) {
    // A second pass, because the names after the change can be read only once the holders have
    // been generated. An object that got no id is left out, as in the first pass.
    for (int i = 0; i < occurrences.size(); ++i) {
      const Occurrence& o = occurrences[i];
      const int id = marking.idOf(o.object);
      if (id >= 0)
        command->addResourceNames(o.pageIndex, id, namesBefore[i],
                                  ZuPDFImageResourceName(o.page->handle(), o.holder, o.object));
    }
    QByteArray afterJpegData;
    // The bytes as they now stand in the document, so that a redo can use the same data. They are
    // read back from the object, which covers both a file kept as it was and pixels compressed
    // just now.
    if (storedJpeg) {
      const unsigned long size = FPDFImageObj_GetImageDataRaw(object, nullptr, 0);
      afterJpegData.resize(int(size));
      if (size == 0 || FPDFImageObj_GetImageDataRaw(object, afterJpegData.data(), size) != size)
        afterJpegData.clear();
    }
    command->setJpegData(beforeJpegData, afterJpegData);
  }
  // The document work is done; the handles, the undo history and the views are brought up to date
  // without the lock.
  lock.unlock();
  if (p_fitToArea)
    reloadHandles();
  // Either the history takes the command or it is deleted here; deleting the null command of a run
  // without undo does nothing.
  if (command && m_imageId >= 0)
    pushCommand(view, command);
  else
    delete command;
  view->processChangeReport(&report);
  view->updateViews(true, true);
  return true;
}

// Checks the file from the cheapest test to the dearest: the header's size, its format, then the
// decoded pixels. A cancelled chooser or a cancelled question leaves the document untouched.
void ZuPDFImageInteractable::replaceFromFile() {
  QWidget* parent = dialogParent();
  const QString path =
      fileChooser() ? fileChooser()(parent) : ZuPDFImageHelper().getOpenImageFileName(parent);
  if (path.isEmpty())
    return;
  const QString prefix = tr("Failed to load image from file.") + QStringLiteral("\n");
  const QString where = QStringLiteral("\n\n(") + path + QStringLiteral(")");
  QImageReader reader(path);
  // A photograph stands as its camera's orientation tag says.
  reader.setAutoTransform(true);
  // Asked before the read, while the reader still stands at the start of the data. It is needed
  // below to tell a drawing from a pixel image.
  const QByteArray format = reader.format();
  // Checked as every image put into a document is: the pixels are allocated only for a file
  // whose header reads and whose size the layer accepts.
  const ZuImageFileProbe probe = ZuImageFileProbe::probe(path);
  const QSize stated = probe.size;
  // Tested before probe.ok, so that a readable header with a refused size is reported with its
  // numbers and not as a bad format.
  if (stated.isValid() && !ZuImageFileProbe::sizeAllowed(stated)) {
    showError(prefix + tr("Invalid image size") +
              QStringLiteral(": %1x%2").arg(stated.width()).arg(stated.height()) + where);
    return;
  }
  if (!probe.ok) {
    showError(prefix + tr("Invalid file format.") + where);
    return;
  }
  QImage image = reader.read();
  if (image.isNull()) {
    showError(prefix + tr("Invalid file format.") + where);
    return;
  }
  if (image.width() <= 0 || image.height() <= 0) {
    showError(prefix + tr("Invalid image size") +
              QStringLiteral(": %1x%2").arg(image.width()).arg(image.height()) + where);
    return;
  }
  // A drawing drawn again at the area's size has no file of its own.
  bool redrawn = false;
  // Only the lengths of the edges count, so a turned image gives the same area as an upright one.
  const QList<QPointF> q = quadOf(placement());
  const QSizeF area(length(q[0] - q[3]), length(q[0] - q[1]));
  if (area.width() > 0 && area.height() > 0 && format.compare("svg", Qt::CaseInsensitive) == 0) {
    // A drawing has no pixels of its own: it is drawn again at the area's size, at 150 dots
    // an inch of the page, so that it stays sharp in print as it is on the screen.
    const QSizeF fitted = ZuGuiUtils::fitRectF(QRectF(QPointF(), naturalSize(image)),
                                               QRectF(QPointF(), area), 1, true)
                              .size();
    constexpr double kDrawingDpi = 150.0;
    // Points to pixels: a drawing fitted to 144 x 72 points needs 144 * 150 / 72 = 300 by 150
    // pixels. At least one pixel is asked for on each side, as a very thin area would round to
    // zero.
    const QSize needed(qMax(1, qRound(fitted.width() * kDrawingDpi / 72.0)),
                       qMax(1, qRound(fitted.height() * kDrawingDpi / 72.0)));
    if (image.width() < needed.width() || image.height() < needed.height()) {
      const int answer = ZuMessageBox::showMessage(
          parent, tr("Question"),
          tr("Do you want to automatically increase the resolution of the loaded image to the "
             "image area?"),
          ZuMessageBox::Yes | ZuMessageBox::No | ZuMessageBox::Cancel, ZuMessageBox::Question);
      // Cancel, or closing the box, gives up the whole replacement. "No" goes on with the drawing
      // as it was first loaded.
      if (answer != ZuMessageBox::Yes && answer != ZuMessageBox::No)
        return;
      if (answer == ZuMessageBox::Yes) {
        QImageReader again(path);
        // Has to be set before the read: the drawing is then rendered at this size instead of
        // being rendered small and stretched.
        again.setScaledSize(needed);
        QImage sharp = again.read();
        if (!sharp.isNull() && sharp.width() > 0 && sharp.height() > 0) {
          // 150 dots an inch are 5906 dots a metre. With this resolution naturalSize gives the
          // fitted size back, 300 pixels being about 144 points again; otherwise the extra pixels
          // would count as a larger picture.
          const int dpm = qRound(kDrawingDpi * 39.37007874015748);
          sharp.setDotsPerMeterX(dpm);
          sharp.setDotsPerMeterY(dpm);
          image = sharp;
          redrawn = true;
        }
      }
    }
  }
  // The file's own compression is kept where a reader shows it as the file does.
  QFile file(path);
  // Empty bytes make setImage store the pixels. That happens for a drawing rendered again, whose
  // file doesn't hold these pixels, and for a file that can't be opened any more.
  const QByteArray bytes =
      !redrawn && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  setImage(image, true, false, bytes);
}

// Decodes the image and stores it again as JPEG in its old placement. The transparency question
// comes before anything is changed, and any answer but "Yes" leaves the image alone.
void ZuPDFImageInteractable::compressJpeg() {
  const QImage image = fetchImage();
  if (image.isNull() || image.width() <= 0 || image.height() <= 0)
    return;
  if (ZuPDFImageHelper::hasTransparency(image)) {
    const int answer = ZuMessageBox::showMessage(
        dialogParent(), tr("Warning"),
        tr("The image contains transparency. This information will be lost when compressing it to "
           "JPEG format.") +
            QStringLiteral("\n\n") + tr("Continue anyway?"),
        ZuMessageBox::Yes | ZuMessageBox::No | ZuMessageBox::Cancel, ZuMessageBox::Warning);
    if (answer != ZuMessageBox::Yes)
      return;
  }
  setImage(image, false, true);
}

// Stores the decoded pixels without JPEG compression. What an earlier JPEG compression lost
// doesn't come back; the image just loses nothing more.
void ZuPDFImageInteractable::compressLossless() {
  const QImage image = fetchImage();
  if (image.isNull() || image.width() <= 0 || image.height() <= 0)
    return;
  setImage(image, false, false);
}

// Works on this one object: other objects showing the same image keep their clip paths, unlike in
// setImage. An image without a clip path returns early and leaves no empty undo step.
void ZuPDFImageInteractable::removeAllClipPaths() {
  ZuPDFDocumentView* view = documentView();
  ZuPDFDocument* document = view ? view->pdfDocument() : nullptr;
  if (!document || !document->handle())
    return;
  ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::Interaction, -1),
                        ZuReportChangeChanged, ZuReportCategoryPageObject);
  ZuUndoRedoCmd* command = nullptr;
  {
    ZuEngineLock lock;
    QSharedPointer<ZuPDFPage> page = document->page(pageIndex());
    if (!page || !page->handle())
      return;
    FPDF_PAGEOBJECTHOLDER holder = nullptr;
    FPDF_PAGEOBJECT object = ZuPDFImageIdMarking().findById(page->handle(), m_imageId, &holder);
    if (!object || !FPDFPageObj_HasClipPath(object))
      return;
    const bool undo = undoOn();
    // Copied before the removal, as there is nothing left to copy after it. The scoped handle
    // frees the copy unless release() hands it to the command.
    ZuScopedClipPath saved(undo ? FPDFPageObj_CopyClipPath(object) : nullptr);
    FPDFPageObj_RemoveClipPath(object);
    FPDFPage_GenerateHolderContent(page->handle(), holder, true);
    // The command keeps the copy for its undo; without one the copy goes.
    if (saved && m_imageId >= 0)
      command =
          new ZuPDFImageRemoveAllClipPathsUndoRedoCmd(pageIndex(), m_imageId, saved.release());
    report.addEntity(
        new ZuFPDFPageObjectReportEntity(object, quint64(quintptr(holder)), pageIndex()));
  }
  if (command)
    pushCommand(view, command);
  view->processChangeReport(&report);
  view->updateViews(true, true);
}

void ZuPDFImageInteractable::editImage() {
  if (!imageEditor())
    return;
  const QImage image = fetchImage();
  if (image.isNull())
    return;
  // Asked before the edit, so that the result is stored in the kind of compression the image had.
  const bool jpeg = isJpeg();
  const QImage edited = imageEditor()(dialogParent(), image);
  if (edited.isNull())
    return;
  // Refitted only when the editor changed the pixel size. A retouched 400 x 300 picture keeps its
  // exact placement, while one cropped to 200 x 300 is fitted into the old area without being
  // stretched.
  setImage(edited, edited.size() != image.size(), jpeg);
}

void ZuPDFImageInteractable::copyImage() {
  const QImage image = fetchImage();
  if (!image.isNull())
    QApplication::clipboard()->setImage(image);
}

// Gathers the occurrences, settles which of them go, and lets a delete command do the removal. The
// lock is held for the gathering and the marking but not during the question between them.
bool ZuPDFImageInteractable::onDeleteRequest(bool p_noUndo,
                                             bool p_noUI,
                                             bool p_deleteAllOccurancesInCaseNoUI,
                                             bool p_skipRegeneratePageContent) {
  (void)p_skipRegeneratePageContent;  // the command writes the holders it changed
  ZuPDFDocumentView* view = documentView();
  ZuPDFDocument* document = view ? view->pdfDocument() : nullptr;
  if (!document || !document->handle())
    return false;
  view->loadAllPages();
  QList<Occurrence> occurrences;
  FPDF_PAGEOBJECT object = nullptr;
  {
    ZuEngineLock lock;
    QSharedPointer<ZuPDFPage> page = document->page(pageIndex());
    if (!page || !page->handle())
      return false;
    object = ZuPDFImageIdMarking().findById(page->handle(), m_imageId);
    if (!object)
      return false;
    occurrences = occurrencesOf(document, object);
  }
  if (occurrences.isEmpty())
    return false;
  // A single occurrence needs no question. With three of them and p_noUI set,
  // p_deleteAllOccurancesInCaseNoUI decides between all three and just this one.
  bool all = occurrences.size() == 1;
  if (occurrences.size() > 1) {
    if (p_noUI) {
      all = p_deleteAllOccurancesInCaseNoUI;
    } else {
      const int answer = ZuMessageBox::showMessage(
          dialogParent(), tr("Warning"),
          tr("The image you want to delete is used at several places in the document.") +
              QStringLiteral("\n\n") + tr("Do you want to delete all occurences?"),
          ZuMessageBox::Yes | ZuMessageBox::No | ZuMessageBox::Cancel, ZuMessageBox::Warning);
      if (answer != ZuMessageBox::Yes && answer != ZuMessageBox::No)
        return false;
      all = answer == ZuMessageBox::Yes;
    }
    if (!all) {
      QList<Occurrence> own;
      // Only the object this interactable stands for remains, compared by its handle and page.
      for (const Occurrence& o : occurrences)
        if (o.object == object && o.pageIndex == pageIndex())
          own.append(o);
      occurrences = own;
    }
  }
  if (occurrences.isEmpty())
    return false;
  auto* command = new ZuPDFImageDeleteUndoRedoCmd();
  command->setAllOccurrences(all);
  {
    ZuEngineLock lock;
    const ZuPDFPageObjectIdMarking marking = ZuPDFImageIdMarking();
    for (const Occurrence& o : occurrences) {
      // The command knows its images by page and id, so each gets a mark first. An object that
      // can't be marked is passed over and stays in the document.
      if (!marking.assignId(document->handle(), o.page->handle(), o.object, false, -1))
        continue;
      command->addImage(o.pageIndex, marking.idOf(o.object),
                        ZuPDFImageHelper::objectMatrix(o.object));
    }
  }
  // The command takes the images out; without undo it is dropped at once, which lets the
  // objects and their data go for good.
  ZuUndoRedoContext context = ZuPDFEditRecording::context(view);
  // Run here and not left to the history, because removedAny can be asked only afterwards; it
  // decides the return value and whether there is a step worth keeping.
  command->redo(context);
  const bool removed = command->removedAny();
  if (removed && undoOn() && !p_noUndo)
    pushCommand(view, command);
  else
    delete command;
  // The hovered object may be the one just removed, so the manager must not hold on to it.
  if (auto* manager = qobject_cast<ZuPDFInteractionManager*>(view->interactionManager()))
    manager->clearHovered();
  return removed;
}

// The check marks and enabled states are read once, while the menu is built, so a menu is meant to
// be made anew for each opening. The connections have the menu as their context and end with it.
QMenu* ZuPDFImageInteractable::createContextMenu(QWidget* p_parent) {
  auto* menu = new QMenu(p_parent);
  QPointer<ZuPDFDocumentView> view = documentView();
  const int page = pageIndex();
  const int id = m_imageId;
  // Each action works on an interactable of its own: the one that opened the menu may be
  // rebuilt by the change reports while the menu is open.
  auto run = [view, page, id](void (ZuPDFImageInteractable::*p_operation)()) {
    // The view is held by a guarded pointer and tested when the action fires, since it may be
    // closed while the menu is open. Page and id are copied, so nothing here refers to the
    // interactable that built the menu.
    return [view, page, id, p_operation]() {
      if (!view)
        return;
      // Deleted through the event loop and not at the end of the lambda, so that the object
      // outlives the operation's own call stack.
      QSharedPointer<ZuPDFImageInteractable> image(new ZuPDFImageInteractable(view, page, id),
                                                   &QObject::deleteLater);
      ((*image).*p_operation)();
    };
  };
  QMenu* replace = menu->addMenu(tr("Replace with"));
  QAction* fromFile = replace->addAction(tr("Image from file"));
  // The object names don't change with the language as the translated texts do, so an action can
  // be found by them.
  fromFile->setObjectName(QStringLiteral("replaceFromFile"));
  connect(fromFile, &QAction::triggered, menu, run(&ZuPDFImageInteractable::replaceFromFile));
  const bool jpeg = isJpeg();
  QMenu* compression = menu->addMenu(tr("Compression"));
  QAction* lossless = compression->addAction(tr("LZW / Zip (Default, lossless)"));
  lossless->setObjectName(QStringLiteral("compressLossless"));
  lossless->setCheckable(true);
  lossless->setChecked(!jpeg);
  connect(lossless, &QAction::triggered, menu, run(&ZuPDFImageInteractable::compressLossless));
  QAction* lossy = compression->addAction(tr("JPEG (lossy, no alpha)"));
  lossy->setObjectName(QStringLiteral("compressJpeg"));
  lossy->setCheckable(true);
  lossy->setChecked(jpeg);
  connect(lossy, &QAction::triggered, menu, run(&ZuPDFImageInteractable::compressJpeg));
  QMenu* clipping = menu->addMenu(tr("Clipping"));
  QAction* unclip = clipping->addAction(tr("Remove all clip paths"));
  unclip->setObjectName(QStringLiteral("removeAllClipPaths"));
  unclip->setEnabled(hasClipPath());
  connect(unclip, &QAction::triggered, menu, run(&ZuPDFImageInteractable::removeAllClipPaths));
  menu->addSeparator();
  QAction* edit = menu->addAction(tr("Edit"));
  edit->setObjectName(QStringLiteral("edit"));
  edit->setEnabled(hasImageEditor());
  connect(edit, &QAction::triggered, menu, run(&ZuPDFImageInteractable::editImage));
  QAction* copy = menu->addAction(tr("Copy"));
  copy->setObjectName(QStringLiteral("copy"));
  copy->setShortcut(QKeySequence::Copy);
  connect(copy, &QAction::triggered, menu, run(&ZuPDFImageInteractable::copyImage));
  QAction* remove = menu->addAction(tr("Remove"));
  remove->setObjectName(QStringLiteral("remove"));
  remove->setShortcut(QKeySequence::Delete);
  // Has a lambda of its own because run takes operations without arguments or result, and
  // onDeleteRequest has both. Its defaults apply: undo is recorded and the user is asked.
  connect(remove, &QAction::triggered, menu, [view, page, id]() {
    if (!view)
      return;
    QSharedPointer<ZuPDFImageInteractable> image(new ZuPDFImageInteractable(view, page, id),
                                                 &QObject::deleteLater);
    image->onDeleteRequest();
  });
  return menu;
}

void ZuPDFImageInteractable::showContextMenu(ZuPDFDocumentSingleView* p_view,
                                             const QPoint& p_globalPos) {
  // The menu may outlive this interactable: nothing of it is used after the menu's loop.
  QScopedPointer<QMenu> menu(createContextMenu(p_view));
  // Blocks until the menu is closed. The menu is deleted on return, and its connections with it.
  menu->exec(p_globalPos);
}

// Opens the context menu on a right click that the base class left unaccepted. The event must come
// through the manager's view, with the interactable in state 1, and lie within the image's bounds
// on its own page.
void ZuPDFImageInteractable::mouseReleaseEvent(ZuPDFDocumentSingleView* p_view,
                                               QMouseEvent* p_event,
                                               bool p_isManagerView) {
  ZuPDFInteractable::mouseReleaseEvent(p_view, p_event, p_isManagerView);
  if (!p_view || !p_event || p_event->isAccepted() || !p_isManagerView || interactionState() != 1 ||
      p_event->button() != Qt::RightButton)
    return;
  // The same coordinates can lie within the bounds on another page, so the page is compared before
  // the point.
  if (p_view->pageIndexAt(p_event->localPos()) != pageIndex())
    return;
  int page = pageIndex();
  const QPointF point = p_view->mapPoint(p_event->localPos(), S::Widget, S::PdfPage, &page);
  if (!bounds().contains(point))
    return;
  // Accepted before the menu opens: its loop may end with this interactable gone, so the event has
  // to be settled by then.
  p_event->accept();
  showContextMenu(p_view, p_event->globalPos());
}

void ZuPDFImageInteractable::mouseDoubleClickEvent(ZuPDFDocumentSingleView* p_view,
                                                   QMouseEvent* p_event,
                                                   bool p_isManagerView) {
  ZuPDFInteractable::mouseReleaseEvent(p_view, p_event, p_isManagerView);
  if (!p_view || !p_event || !p_isManagerView || interactionState() != 1 ||
      p_event->button() != Qt::LeftButton)
    return;
  // Settled before the editor starts, for the same reason as with the context menu.
  p_event->accept();
  // The editor's loop may end with this interactable rebuilt: the edit runs on one of its own.
  QPointer<ZuPDFDocumentView> view = documentView();
  QSharedPointer<ZuPDFImageInteractable> image(
      new ZuPDFImageInteractable(view, pageIndex(), m_imageId), &QObject::deleteLater);
  image->editImage();
}
