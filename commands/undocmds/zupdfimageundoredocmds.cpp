/*
 * Takes images out of pages, puts them back, and changes their placement, picture or clip path for
 * undo and redo. Commands find an image by page index and a marked id, because its object and
 * holder may differ between runs. An image taken out lives on in its entry until it is put back or
 * the command is destroyed. Edits run under the engine lock: change the objects, collect the
 * touched holders, regenerate these, then restore resource names where needed. Deletions are
 * reported before the objects leave their pages, other changes after regeneration and outside the
 * lock.
 */
#include "commands/undocmds/zupdfimageundoredocmds.h"

#include <QSet>

#include <functional>

#include "commands/undo/zuundoredodatacodec.h"
#include "commands/undocmds/zuundoredodocumenttarget.h"
#include "fpdf_edit.h"
#include "model/zuchangereport.h"
#include "model/zupdfdocument.h"
#include "model/zupdfidmarking.h"
#include "model/zupdfimagehelper.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "pdf/doc/fpdf_zu_image.h"
#include "pdf/doc/fpdf_zu_objstore.h"

// The one marking by which the commands here find images. Code that gives images their ids must
// use the same mark name and key, or the lookups find nothing.
ZuPDFPageObjectIdMarking ZuPDFImageIdMarking() {
  return ZuPDFPageObjectIdMarking(QStringLiteral("XXZUPDF_Img"), QStringLiteral("ImgId"),
                                  FPDF_PAGEOBJ_IMAGE);
}

QByteArray ZuPDFImageResourceName(FPDF_PAGE p_page,
                                  FPDF_PAGEOBJECTHOLDER p_holder,
                                  FPDF_PAGEOBJECT p_image) {
  // The name belongs to the image's stream within this holder's resources, so the same image can
  // have another name in another holder.
  const int number = FPDFImageObj_GetStreamObjNum(p_image);
  // The first call asks for the length alone, the terminating zero included; below 2 there is no
  // name. A name of three characters gives length 4, and the chop leaves 3 bytes.
  const unsigned long length =
      FPDFPage_GetXObjectReferenceName(p_page, p_holder, number, nullptr, 0);
  if (length < 2)
    return QByteArray();
  QByteArray name(int(length), '\0');
  FPDFPage_GetXObjectReferenceName(p_page, p_holder, number, name.data(), length);
  name.chop(1);
  return name;
}

namespace {

constexpr int kHandEditorTool = 1;

// Gives the image's stream its old name in the holder's resources; true when the image was
// marked changed for that, and its holder is to be written again.
bool renameBack(FPDF_PAGE p_page,
                FPDF_PAGEOBJECTHOLDER p_holder,
                FPDF_PAGEOBJECT p_image,
                const QByteArray& p_name) {
  // Nothing is done without a stored name, for an image without a numbered stream, or when the
  // name is already right. False in these cases saves the holder a second writing.
  const int number = FPDFImageObj_GetStreamObjNum(p_image);
  if (p_name.isEmpty() || number <= 0 ||
      ZuPDFImageResourceName(p_page, p_holder, p_image) == p_name)
    return false;
  if (!FPDFPage_SetXObjectReferenceName(p_page, p_holder, number, p_name.constData()))
    return false;
  ZuPDFImageHelper::setImageMatrix(p_image,
                                   ZuPDFImageHelper::objectMatrix(p_image));  // marks it changed
  return true;
}

// The holders whose content changed, each regenerated once; the pages stay open until the
// report naming their objects has gone out.
class TouchedHolders {
 public:
  // A null holder stands for the page itself and is turned into the page's own handle, so both
  // ways of naming the page give the same key.
  void add(const QSharedPointer<ZuPDFPage>& p_page, FPDF_PAGEOBJECTHOLDER p_holder) {
    if (!p_page || !p_page->handle())
      return;
    if (!p_holder)
      p_holder = reinterpret_cast<FPDF_PAGEOBJECTHOLDER>(p_page->handle());
    const QPair<FPDF_PAGE, FPDF_PAGEOBJECTHOLDER> key(p_page->handle(), p_holder);
    // Several images in one holder lead to one entry: three images on a page cause a single
    // regeneration.
    if (m_seen.contains(key))
      return;
    m_seen.insert(key);
    // The set answers whether a holder is known, the list keeps the order in which holders were
    // added.
    m_order.append(key);
    // The keys are bare handles, so the page must be kept alive for as long as they are used.
    m_pages.append(p_page);
  }
  void regenerate() const {
    // Form XObjects first, so that a page that shows them writes their new content.
    for (const auto& key : m_order)
      if (key.second != reinterpret_cast<FPDF_PAGEOBJECTHOLDER>(key.first))
        FPDFPage_GenerateHolderContent(key.first, key.second, true);
    // Second pass: the pages themselves, recognised by a holder equal to the page handle.
    for (const auto& key : m_order)
      if (key.second == reinterpret_cast<FPDF_PAGEOBJECTHOLDER>(key.first))
        FPDFPage_GenerateHolderContent(key.first, key.second, true);
  }
  // No resource of these holders names the stream any more once it is out of the document.
  void dropReferences(int p_objectNumber) const {
    for (const auto& key : m_order)
      FPDFPage_DropXObjectReferences(key.first, key.second, p_objectNumber);
  }

 private:
  QSet<QPair<FPDF_PAGE, FPDF_PAGEOBJECTHOLDER>> m_seen;
  QList<QPair<FPDF_PAGE, FPDF_PAGEOBJECTHOLDER>> m_order;
  QList<QSharedPointer<ZuPDFPage>> m_pages;
};

// Null for a missing target, a missing document and a document without a handle, so callers need a
// single check before using either.
ZuPDFDocument* documentOf(ZuUndoRedoDocumentTarget* p_target) {
  ZuPDFDocument* document = p_target ? p_target->pdfDocument() : nullptr;
  return document && document->handle() ? document : nullptr;
}

// Names every image of the entries that is in its page now.
// The pages stay open in p_held while the report names their objects.
void reportPresent(ZuPDFDocument* p_document,
                   const QList<ZuPDFImagePlacementEntry>& p_entries,
                   ZuChangeReport* p_report,
                   QList<QSharedPointer<ZuPDFPage>>& p_held) {
  const ZuPDFPageObjectIdMarking marking = ZuPDFImageIdMarking();
  const ZuEngineLock lock;
  for (const ZuPDFImagePlacementEntry& entry : p_entries) {
    // An image held by its entry is on no page and cannot be named as present.
    if (entry.detached)
      continue;
    QSharedPointer<ZuPDFPage> page = p_document->page(entry.pageIndex);
    if (!page || !page->handle())
      continue;
    FPDF_PAGEOBJECTHOLDER holder = nullptr;
    // The report refers to the object by pointer. Letting go of the page here could free the
    // object before the report is processed.
    p_held.append(page);
    if (FPDF_PAGEOBJECT image = marking.findById(page->handle(), entry.imageId, &holder))
      p_report->addEntity(
          new ZuFPDFPageObjectReportEntity(image, quint64(quintptr(holder)), entry.pageIndex));
  }
}

void removeStreams(FPDF_DOCUMENT p_document,
                   int p_stream,
                   int p_smask,
                   int p_metadata,
                   bool p_keep) {
  // Image, soft mask and metadata are separate numbered objects; a number of 0 or -1 means there
  // is none. Callers pass p_keep as true when restoreStreams may have to bring the objects back,
  // and false when the command itself goes away.
  for (int number : {p_stream, p_smask, p_metadata})
    if (number > 0)
      FPDF_DeleteIndirectObject(p_document, number, 1, p_keep ? 1 : 0);
}

void restoreStreams(FPDF_DOCUMENT p_document, int p_stream, int p_smask, int p_metadata) {
  // Counterpart of removeStreams with p_keep true; it must get the same numbers.
  for (int number : {p_stream, p_smask, p_metadata})
    if (number > 0)
      FPDF_RestoreIndirectObject(p_document, number);
}

// Takes the entry's image out of its holder into the entry. The caller holds the lock.
bool detach(ZuPDFDocument* p_document,
            ZuPDFImagePlacementEntry& p_entry,
            const QVector<FPDF_PAGE>& p_pages,
            TouchedHolders& p_touched) {
  // On failure the entry stays without a detached image, and the callers then skip it. The
  // placement is not recorded here, so it must already be in the entry.
  QSharedPointer<ZuPDFPage> page = p_document->page(p_entry.pageIndex);
  if (!page || !page->handle())
    return false;
  const ZuPDFPageObjectLocation where =
      ZuPDFImageIdMarking().findWithLocation(page->handle(), p_entry.imageId);
  if (!where.object)
    return false;
  // -1 means that the image lay directly on the page; attach then uses the page as holder.
  p_entry.formId = -1;
  if (where.formObject) {
    // The form needs an id of its own, since attach has to find it again later and cannot rely on
    // a kept pointer.
    const ZuPDFPageObjectIdMarking forms = ZuPDFPageObjectIdMarking::forXForms();
    if (forms.assignId(p_document->handle(), page->handle(), where.formObject, false, -1))
      p_entry.formId = forms.idOf(where.formObject);
    // The page shows the form's new content only once its own stream names the form's mark.
    p_touched.add(page, nullptr);
  }
  // Index and resource name can be read only while the image is still in its holder.
  p_entry.index = FPDFPage_GetObjectIndexInHolder(page->handle(), where.holder, where.object);
  p_entry.resourceName = ZuPDFImageResourceName(page->handle(), where.holder, where.object);
  // Done for the loaded pages before the object leaves, so that none of them goes on using cached
  // data of it.
  FPDFImageObj_ResetPageCaches(const_cast<FPDF_PAGE*>(p_pages.constData()), p_pages.size(),
                               where.object);
  if (!FPDFPage_RemoveObjectFromHolder(page->handle(), where.holder, where.object))
    return false;
  // From here the entry owns the object: either attach hands it back to a holder or releaseHeld
  // destroys it.
  p_entry.detached = where.object;
  p_touched.add(page, where.holder);
  return true;
}

// Puts the entry's image back into its holder with its id. The caller holds the lock.
FPDF_PAGEOBJECT attach(ZuPDFDocument* p_document,
                       ZuPDFImagePlacementEntry& p_entry,
                       TouchedHolders& p_touched,
                       FPDF_PAGEOBJECTHOLDER* p_holder) {
  QSharedPointer<ZuPDFPage> page = p_document->page(p_entry.pageIndex);
  if (!page || !page->handle() || !p_entry.detached)
    return nullptr;
  // The page is the default holder. It is replaced by the form's inner holder when a form id was
  // stored and the form is found, and the object count is then that of the form.
  FPDF_PAGEOBJECTHOLDER holder = reinterpret_cast<FPDF_PAGEOBJECTHOLDER>(page->handle());
  int count = FPDFPage_CountObjects(page->handle());
  if (p_entry.formId >= 0)
    if (FPDF_PAGEOBJECT form =
            ZuPDFPageObjectIdMarking::forXForms().findById(page->handle(), p_entry.formId))
      if (FPDF_PAGEOBJECTHOLDER inner = FPDFFormObj_GetHolder(form)) {
        holder = inner;
        count = FPDFFormObj_CountObjects(form);
      }
  FPDF_PAGEOBJECT image = p_entry.detached;
  // Cleared because the object now passes to the holder. If it stayed set, releaseHeld would
  // destroy an object that is in use on a page.
  p_entry.detached = nullptr;
  ZuPDFImageHelper::setImageMatrix(image, p_entry.placement);
  // An index equal to the count is still valid and puts the image last: with 3 objects, 0 to 3 are
  // accepted. For any other value the image is inserted without a position.
  if (p_entry.index >= 0 && p_entry.index <= count)
    FPDFPage_InsertObjectAtIndexInHolder(page->handle(), holder, image, p_entry.index, false);
  else
    FPDFPage_InsertObjectInHolder(page->handle(), holder, image, false);
  // The image must carry its old id again, since restoreNames and the other commands look it up by
  // that id.
  ZuPDFImageIdMarking().assignId(p_document->handle(), page->handle(), image, true,
                                 p_entry.imageId);
  p_touched.add(page, holder);
  // For an image inside a form the page is written too, as in detach.
  if (holder != reinterpret_cast<FPDF_PAGEOBJECTHOLDER>(page->handle()))
    p_touched.add(page, nullptr);
  *p_holder = holder;
  return image;
}

// After the holders were written: each image put back gets the name its stream had, and the
// holders that changed for it are written again.
void restoreNames(ZuPDFDocument* p_document, const QList<ZuPDFImagePlacementEntry>& p_entries) {
  TouchedHolders again;
  for (const ZuPDFImagePlacementEntry& entry : p_entries) {
    // Entries still holding their image were not put back, and without a stored name there is
    // nothing to restore.
    if (entry.detached || entry.resourceName.isEmpty())
      continue;
    QSharedPointer<ZuPDFPage> page = p_document->page(entry.pageIndex);
    if (!page || !page->handle())
      continue;
    // Looked up afresh by id, which also tells whether the image lies in a form.
    const ZuPDFPageObjectLocation where =
        ZuPDFImageIdMarking().findWithLocation(page->handle(), entry.imageId);
    if (where.object &&
        renameBack(page->handle(), where.holder, where.object, entry.resourceName)) {
      again.add(page, where.holder);
      // The form's holder has changed, so the page showing it is regenerated after it.
      if (where.formObject)
        again.add(page, nullptr);
    }
  }
  // Writes nothing when no name had to be changed, since the list of holders is then empty.
  again.regenerate();
}

// For destructors. With a document, the entries' kept streams are dropped for good; with null,
// only the detached objects are destroyed and the caller deals with the streams.
void releaseHeld(FPDF_DOCUMENT p_document, QList<ZuPDFImagePlacementEntry>& p_entries) {
  for (ZuPDFImagePlacementEntry& entry : p_entries) {
    if (p_document)
      removeStreams(p_document, entry.streamObjNum, entry.smaskObjNum, entry.metadataObjNum, false);
    // A detached object belongs to no page, so nobody else would free it.
    if (entry.detached)
      FPDFPageObj_Destroy(entry.detached);
    entry.detached = nullptr;
  }
}

// Puts the image objects taken out back into their holders, in the reverse order of their
// removal so that each lands at its old position, and gives them their names back; with
// |p_ownStreams| each entry's own streams come back first. |p_first| runs under the engine
// lock before. Reports the images and updates the views.
void putBack(ZuUndoRedoDocumentTarget* p_target,
             QList<ZuPDFImagePlacementEntry>& p_entries,
             bool p_ownStreams,
             const std::function<void()>& p_first) {
  ZuPDFDocument* document = documentOf(p_target);
  if (!document)
    return;
  p_target->activateTool(kHandEditorTool);
  ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::UndoRedo, -1), ZuReportChangeNew,
                        ZuReportCategoryPageObject);
  // Declared outside the locked block because it keeps the pages open, and with them the objects
  // that the report names.
  TouchedHolders touched;
  {
    const ZuEngineLock lock;
    // Runs before any image is attached, so streams shared by the entries exist again by the time
    // holders are written.
    p_first();
    // Example: two images at positions 1 and 2. After the first is taken from 1, the second is
    // also taken from 1. Going backwards, the second returns to 1, then the first to 1, which
    // moves the second to 2.
    for (int i = p_entries.size() - 1; i >= 0; --i) {
      ZuPDFImagePlacementEntry& entry = p_entries[i];
      if (p_ownStreams && entry.detached)
        restoreStreams(document->handle(), entry.streamObjNum, entry.smaskObjNum,
                       entry.metadataObjNum);
      FPDF_PAGEOBJECTHOLDER holder = nullptr;
      FPDF_PAGEOBJECT image = attach(document, entry, touched, &holder);
      // An image that cannot be put back stays with its entry, and the remaining ones still go in.
      if (!image)
        continue;
      // The streams are in use again. releaseHeld deletes by these numbers without checking
      // whether the entry is detached, so they must not stay behind.
      if (p_ownStreams)
        entry.streamObjNum = entry.smaskObjNum = entry.metadataObjNum = -1;
      report.addEntity(
          new ZuFPDFPageObjectReportEntity(image, quint64(quintptr(holder)), entry.pageIndex));
    }
    touched.regenerate();
    // Comes after the first writing and may cause a second one for the holders whose names
    // changed.
    restoreNames(document, p_entries);
  }
  p_target->processChangeReport(&report);
  p_target->updateViews(true, false);
}

}  // namespace

// Create and delete ----------------------------------------------------------------------

void ZuPDFImagePlacementsUndoRedoCmd::addImage(int p_pageIndex,
                                               int p_imageId,
                                               const QTransform& p_placement) {
  // The entry starts out attached; index, form and stream numbers are filled in only when the
  // image is taken out.
  ZuPDFImagePlacementEntry entry;
  entry.pageIndex = p_pageIndex;
  entry.imageId = p_imageId;
  entry.placement = p_placement;
  m_entries.append(entry);
}

// Create ---------------------------------------------------------------------------------

ZuPDFImageCreateUndoRedoCmd::~ZuPDFImageCreateUndoRedoCmd() {
  const ZuEngineLock lock;
  // m_document is set while the creation is undone and null after a redo. The images' streams are
  // therefore dropped only if the command dies in the undone state.
  releaseHeld(m_document, m_entries);
}

// Takes the created images out and keeps both objects and streams, so that redo puts back the very
// same images instead of building new ones.
void ZuPDFImageCreateUndoRedoCmd::undo(ZuUndoRedoContext& p_context) {
  ZuUndoRedoDocumentTarget* target = p_context.documentTarget();
  ZuPDFDocument* document = documentOf(target);
  if (!document)
    return;
  target->clearHoveredAndSelection();
  target->activateTool(kHandEditorTool);
  ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::UndoRedo, -1),
                        ZuReportChangeDeleted, ZuReportCategoryPageObject);
  QList<QSharedPointer<ZuPDFPage>> held;
  // Must precede detach: afterwards the images can no longer be found on their pages.
  reportPresent(document, m_entries, &report, held);
  target->processChangeReport(&report);
  TouchedHolders touched;
  {
    const ZuEngineLock lock;
    QVector<FPDF_PAGE> pages;
    document->loadedPageHandles(pages);
    for (ZuPDFImagePlacementEntry& entry : m_entries) {
      // An entry that already holds its image is skipped, so its data is not counted twice in
      // m_dataSize.
      if (entry.detached || !detach(document, entry, pages, touched))
        continue;
      // Each created image has its own streams, so the numbers are kept per entry. They are read
      // from the object before the streams are removed.
      entry.streamObjNum = FPDFImageObj_GetStreamObjNum(entry.detached);
      entry.smaskObjNum = FPDFImageObj_GetSMaskObjNum(entry.detached);
      entry.metadataObjNum = FPDFImageObj_GetMetadataObjNum(entry.detached);
      m_dataSize += qint64(FPDFImageObj_GetDataSize(entry.detached));
      removeStreams(document->handle(), entry.streamObjNum, entry.smaskObjNum, entry.metadataObjNum,
                    true);
    }
    // Remembered for the destructor, which has no context to get the document from.
    m_document = document->handle();
    touched.regenerate();
    for (const ZuPDFImagePlacementEntry& entry : m_entries)
      if (entry.detached)
        touched.dropReferences(entry.streamObjNum);
  }
  target->updateViews(true, false);
}

void ZuPDFImageCreateUndoRedoCmd::redo(ZuUndoRedoContext& p_context) {
  // With own streams, putBack restores each entry's streams just before attaching its image. The
  // reset runs first because the command then no longer holds any data.
  putBack(p_context.documentTarget(), m_entries, true, [this]() {
    m_document = nullptr;
    m_dataSize = 0;
  });
}

// Delete ---------------------------------------------------------------------------------

ZuPDFImageDeleteUndoRedoCmd::~ZuPDFImageDeleteUndoRedoCmd() {
  const ZuEngineLock lock;
  // Non-null only while the shared streams are removed but kept; they are now dropped for good.
  if (m_document)
    removeStreams(m_document, m_streamObjNum, m_smaskObjNum, m_metadataObjNum, false);
  // Null, because the stream numbers of a deletion are kept once in the command and not in the
  // entries.
  releaseHeld(nullptr, m_entries);
}

// Tells whether the command holds at least one image; if no image was found, it has nothing to
// undo.
bool ZuPDFImageDeleteUndoRedoCmd::removedAny() const {
  for (const ZuPDFImagePlacementEntry& entry : m_entries)
    if (entry.detached)
      return true;
  return false;
}

// Takes the listed images off their pages. Their common streams go too, but only with
// m_allOccurrences; otherwise other objects may still show the same image and the streams stay.
void ZuPDFImageDeleteUndoRedoCmd::redo(ZuUndoRedoContext& p_context) {
  ZuUndoRedoDocumentTarget* target = p_context.documentTarget();
  ZuPDFDocument* document = documentOf(target);
  if (!document)
    return;
  target->activateTool(kHandEditorTool);
  target->clearHoveredAndSelection();
  ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::UndoRedo, -1),
                        ZuReportChangeDeleted, ZuReportCategoryPageObject);
  QList<QSharedPointer<ZuPDFPage>> held;
  // The images are named while they are still on their pages; the held pages keep them valid for
  // the report.
  reportPresent(document, m_entries, &report, held);
  target->processChangeReport(&report);
  TouchedHolders touched;
  {
    const ZuEngineLock lock;
    QVector<FPDF_PAGE> pages;
    document->loadedPageHandles(pages);
    bool first = true;
    for (ZuPDFImagePlacementEntry& entry : m_entries) {
      if (entry.detached)
        continue;
      // The placement the image has now: the one undo gives back.
      if (QSharedPointer<ZuPDFPage> page = document->page(entry.pageIndex))
        if (page->handle())
          if (FPDF_PAGEOBJECT image = ZuPDFImageIdMarking().findById(page->handle(), entry.imageId))
            entry.placement = ZuPDFImageHelper::objectMatrix(image);
      if (!detach(document, entry, pages, touched))
        continue;
      // All entries show the same image in this case, so the numbers are read once, from the first
      // image really taken out. An entry that detach could not handle does not count as the first.
      if (m_allOccurrences && first) {
        m_streamObjNum = FPDFImageObj_GetStreamObjNum(entry.detached);
        m_smaskObjNum = FPDFImageObj_GetSMaskObjNum(entry.detached);
        m_metadataObjNum = FPDFImageObj_GetMetadataObjNum(entry.detached);
        m_dataSize = qint64(FPDFImageObj_GetDataSize(entry.detached));
        m_document = document->handle();
      }
      first = false;
    }
    // After the loop, when the images have left their holders. m_document is still null if none
    // was taken out, and the streams are then not touched.
    if (m_allOccurrences && m_document)
      removeStreams(m_document, m_streamObjNum, m_smaskObjNum, m_metadataObjNum, true);
    touched.regenerate();
    // Resource entries would otherwise go on naming a stream that is no longer in the document.
    if (m_allOccurrences && m_document)
      touched.dropReferences(m_streamObjNum);
  }
  target->updateViews(true, false);
}

void ZuPDFImageDeleteUndoRedoCmd::undo(ZuUndoRedoContext& p_context) {
  // False, since the streams are restored once for all images by the function passed in, not entry
  // by entry.
  putBack(p_context.documentTarget(), m_entries, false, [this]() {
    // Null when the streams were left in the document, so there is nothing to restore. Clearing it
    // also keeps the destructor from deleting streams that are in use again.
    if (m_document) {
      restoreStreams(m_document, m_streamObjNum, m_smaskObjNum, m_metadataObjNum);
      m_document = nullptr;
      m_streamObjNum = m_smaskObjNum = m_metadataObjNum = -1;
      m_dataSize = 0;
    }
  });
}

// Transform ------------------------------------------------------------------------------

void ZuPDFImageTransformUndoRedoCmd::addTransform(int p_pageIndex,
                                                  int p_imageId,
                                                  const QTransform& p_before,
                                                  const QTransform& p_after) {
  m_entries.append(Entry{p_pageIndex, p_imageId, p_before, p_after});
}

// Serves both directions: undo sets the placement from before, redo the one from after. These are
// complete matrices and not differences, so a repeated run does not move an image further.
void ZuPDFImageTransformUndoRedoCmd::apply(ZuUndoRedoContext& p_context, bool p_undo) {
  ZuUndoRedoDocumentTarget* target = p_context.documentTarget();
  ZuPDFDocument* document = documentOf(target);
  if (!document)
    return;
  target->activateTool(kHandEditorTool);
  const ZuPDFPageObjectIdMarking marking = ZuPDFImageIdMarking();
  ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::UndoRedo, -1),
                        ZuReportChangeChanged, ZuReportCategoryPageObject);
  TouchedHolders touched;
  {
    const ZuEngineLock lock;
    for (const Entry& entry : m_entries) {
      QSharedPointer<ZuPDFPage> page = document->page(entry.pageIndex);
      if (!page || !page->handle())
        continue;
      FPDF_PAGEOBJECTHOLDER holder = nullptr;
      FPDF_PAGEOBJECT image = marking.findById(page->handle(), entry.imageId, &holder);
      // A page or image that is gone is passed over; the other transforms still apply.
      if (!image)
        continue;
      ZuPDFImageHelper::setImageMatrix(image, p_undo ? entry.before : entry.after);
      touched.add(page, holder);
      report.addEntity(
          new ZuFPDFPageObjectReportEntity(image, quint64(quintptr(holder)), entry.pageIndex));
    }
    touched.regenerate();
  }
  target->processChangeReport(&report);
  target->updateViews(true, false);
}

// Content --------------------------------------------------------------------------------

ZuPDFImageContentUndoRedoCmd::ZuPDFImageContentUndoRedoCmd(int p_pageIndex,
                                                           int p_imageId,
                                                           const QImage& p_before,
                                                           const QImage& p_after,
                                                           bool p_beforeAsJpeg,
                                                           bool p_afterAsJpeg)
    : m_pageIndex(p_pageIndex),
      m_imageId(p_imageId),
      m_before(ZuUndoRedoDataCodec::imageToByteArray(p_before, true)),
      m_after(ZuUndoRedoDataCodec::imageToByteArray(p_after, true)),
      m_beforeAsJpeg(p_beforeAsJpeg),
      m_afterAsJpeg(p_afterAsJpeg) {}

// Optional: with empty data, apply falls back to the stored picture.
void ZuPDFImageContentUndoRedoCmd::setJpegData(const QByteArray& p_before,
                                               const QByteArray& p_after) {
  m_beforeJpeg = p_before;
  m_afterJpeg = p_after;
}

// Called once for each object whose stream name is to be kept; apply gives the name back by page
// and image id.
void ZuPDFImageContentUndoRedoCmd::addResourceNames(int p_pageIndex,
                                                    int p_imageId,
                                                    const QByteArray& p_before,
                                                    const QByteArray& p_after) {
  m_names.append(Names{p_pageIndex, p_imageId, p_before, p_after});
}

// Also names the objects that share the picture: apply gives every object listed here the new
// image as well as its placement.
void ZuPDFImageContentUndoRedoCmd::addTransform(int p_pageIndex,
                                                int p_imageId,
                                                const QTransform& p_before,
                                                const QTransform& p_after) {
  m_transforms.append(
      ZuPDFImageTransformUndoRedoCmd::Entry{p_pageIndex, p_imageId, p_before, p_after});
}

qint64 ZuPDFImageContentUndoRedoCmd::memoryCost() const {
  // Example: two transforms count 2 * 184 + 10 = 378, to which the sizes of the stored pictures
  // and JPEG data are added.
  return 184 * m_transforms.size() + m_before.size() + m_after.size() + m_beforeJpeg.size() +
         m_afterJpeg.size() + 10;
}

// Replaces the picture of one image, then lets the other listed objects share it, writes the
// holders and finally restores the stream names.
void ZuPDFImageContentUndoRedoCmd::apply(ZuUndoRedoContext& p_context, bool p_undo) {
  ZuUndoRedoDocumentTarget* target = p_context.documentTarget();
  ZuPDFDocument* document = documentOf(target);
  if (!document)
    return;
  target->activateTool(kHandEditorTool);
  const ZuPDFPageObjectIdMarking marking = ZuPDFImageIdMarking();
  ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::UndoRedo, -1),
                        ZuReportChangeChanged, ZuReportCategoryPageObject);
  // Keeps the pages open past the locked block, until the report with its object pointers has been
  // processed.
  TouchedHolders touched;
  {
    const ZuEngineLock lock;
    QSharedPointer<ZuPDFPage> page = document->page(m_pageIndex);
    if (!page || !page->handle())
      return;
    FPDF_PAGEOBJECTHOLDER holder = nullptr;
    FPDF_PAGEOBJECT image = marking.findById(page->handle(), m_imageId, &holder);
    if (!image)
      return;
    QVector<FPDF_PAGE> pages;
    document->loadedPageHandles(pages);
    const QByteArray& jpeg = p_undo ? m_beforeJpeg : m_afterJpeg;
    // This start value sends the empty case straight into the fallback below.
    int result = ZuPDFImageHelper::SetImageNoJpegData;
    if (!jpeg.isEmpty())
      result = ZuPDFImageHelper::setImageObjectJpegData(jpeg, image, pages);
    // Reached without JPEG data or when setting it failed. The picture is decoded only now, so the
    // usual JPEG case does not pay for it.
    if (result != ZuPDFImageHelper::SetImageDone) {
      const QImage picture =
          ZuUndoRedoDataCodec::imageFromByteArray(p_undo ? m_before : m_after, true);
      result = ZuPDFImageHelper::setImageObjectImage(
          picture, p_undo ? m_beforeAsJpeg : m_afterAsJpeg, image, pages);
    }
    // If the fallback fails too, the placements and names stay as they are and neither report nor
    // view update follows.
    if (result != ZuPDFImageHelper::SetImageDone)
      return;
    touched.add(page, holder);
    report.addEntity(
        new ZuFPDFPageObjectReportEntity(image, quint64(quintptr(holder)), m_pageIndex));
    for (const ZuPDFImageTransformUndoRedoCmd::Entry& entry : m_transforms) {
      QSharedPointer<ZuPDFPage> other = document->page(entry.pageIndex);
      if (!other || !other->handle())
        continue;
      FPDF_PAGEOBJECTHOLDER otherHolder = nullptr;
      FPDF_PAGEOBJECT shown = marking.findById(other->handle(), entry.imageId, &otherHolder);
      if (!shown)
        continue;
      // Every object that showed the image shows the new one.
      if (shown != image) {
        // Loaded pages must drop what they cached for this object before it changes to the other
        // image.
        FPDFImageObj_ResetPageCaches(pages.data(), pages.size(), shown);
        FPDFImageObj_ShareImage(shown, image);
      }
      // Also done for the main image when it is listed, since a new picture may come with a new
      // placement.
      ZuPDFImageHelper::setImageMatrix(shown, p_undo ? entry.before : entry.after);
      touched.add(other, otherHolder);
      // The main image is already in the report and is not named twice.
      if (shown != image)
        report.addEntity(new ZuFPDFPageObjectReportEntity(shown, quint64(quintptr(otherHolder)),
                                                          entry.pageIndex));
    }
    touched.regenerate();
    // The stream is a new object: it takes the name it had in each holder at that state.
    TouchedHolders again;
    for (const Names& names : m_names) {
      QSharedPointer<ZuPDFPage> other = document->page(names.pageIndex);
      if (!other || !other->handle())
        continue;
      const ZuPDFPageObjectLocation where =
          marking.findWithLocation(other->handle(), names.imageId);
      // Needs the holders written with the new stream first. With a name "A" before and "B" after,
      // undo looks for "A" and redo for "B"; a holder that already uses the right name is not
      // written again.
      if (where.object && renameBack(other->handle(), where.holder, where.object,
                                     p_undo ? names.before : names.after)) {
        again.add(other, where.holder);
        if (where.formObject)
          again.add(other, nullptr);
      }
    }
    again.regenerate();
  }
  target->processChangeReport(&report);
  target->updateViews(true, false);
}

// Clip paths -----------------------------------------------------------------------------

ZuPDFImageRemoveAllClipPathsUndoRedoCmd::ZuPDFImageRemoveAllClipPathsUndoRedoCmd(
    int p_pageIndex,
    int p_imageId,
    FPDF_CLIPPATH p_clipPath)
    : m_pageIndex(p_pageIndex), m_imageId(p_imageId), m_clipPath(p_clipPath) {}

ZuPDFImageRemoveAllClipPathsUndoRedoCmd::~ZuPDFImageRemoveAllClipPathsUndoRedoCmd() = default;

// Redo removes the clip path from the image, undo sets the stored one again. If the page or the
// image is missing, the run ends without a report.
void ZuPDFImageRemoveAllClipPathsUndoRedoCmd::apply(ZuUndoRedoContext& p_context, bool p_undo) {
  ZuUndoRedoDocumentTarget* target = p_context.documentTarget();
  ZuPDFDocument* document = documentOf(target);
  if (!document)
    return;
  target->activateTool(kHandEditorTool);
  ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::UndoRedo, -1),
                        ZuReportChangeChanged, ZuReportCategoryPageObject);
  TouchedHolders touched;
  {
    const ZuEngineLock lock;
    QSharedPointer<ZuPDFPage> page = document->page(m_pageIndex);
    if (!page || !page->handle())
      return;
    FPDF_PAGEOBJECTHOLDER holder = nullptr;
    FPDF_PAGEOBJECT image = ZuPDFImageIdMarking().findById(page->handle(), m_imageId, &holder);
    if (!image)
      return;
    if (p_undo) {
      // Without a stored clip path the image had none to get back, and undo leaves it unclipped.
      if (m_clipPath)
        FPDFPageObj_SetClipPath(image, m_clipPath.get());
    } else {
      FPDFPageObj_RemoveClipPath(image);
    }
    touched.add(page, holder);
    report.addEntity(
        new ZuFPDFPageObjectReportEntity(image, quint64(quintptr(holder)), m_pageIndex));
    // Writes the change into the holder's content, which may be a form rather than the page.
    touched.regenerate();
  }
  target->processChangeReport(&report);
  target->updateViews(true, false);
}
