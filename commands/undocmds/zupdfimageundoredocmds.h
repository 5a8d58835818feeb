#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QTransform>

#include "commands/undo/zuundoredocmd.h"
#include "fpdfview.h"
#include "model/zupdfscopedhandles.h"
#include "pdf/doc/fpdf_zu_edit.h"

class ZuPDFPageObjectIdMarking;

// Image objects in page content are found again by this marking: tag "XXZUPDF_Img", the
// integer "ImgId".
ZuPDFPageObjectIdMarking ZuPDFImageIdMarking();

// Where an image was and what it consists of, while it is out of its page.
struct ZuPDFImagePlacementEntry {
  int pageIndex = -1;
  int imageId = -1;
  QTransform placement;
  FPDF_PAGEOBJECT detached = nullptr;  // owned while the image is out of the page
  int streamObjNum = -1;
  int smaskObjNum = -1;
  int metadataObjNum = -1;
  int formId = -1;          // the form XObject holding the image; -1 on the page itself
  int index = -1;           // its position in its holder's list when it was taken out
  QByteArray resourceName;  // the name its holder's resources gave its stream
};

// What the creation and the deletion of images share: the images' places, in the order they
// were added.
class ZuPDFImagePlacementsUndoRedoCmd : public ZuUndoRedoCmd {
 public:
  void addImage(int p_pageIndex, int p_imageId, const QTransform& p_placement);
  const QList<ZuPDFImagePlacementEntry>& entries() const { return m_entries; }

 protected:
  QList<ZuPDFImagePlacementEntry> m_entries;
};

// Images put into page content. Undo takes them out of their holders (the command holds
// them while they are out) and takes their image, soft-mask and metadata streams out of the
// document's objects, kept for restoring; redo puts streams and objects back where they were,
// with their ids and placements.
class ZuPDFImageCreateUndoRedoCmd : public ZuPDFImagePlacementsUndoRedoCmd {
 public:
  ZuPDFImageCreateUndoRedoCmd() = default;
  ~ZuPDFImageCreateUndoRedoCmd() override;

  void redo(ZuUndoRedoContext& p_context) override;
  void undo(ZuUndoRedoContext& p_context) override;
  qint64 memoryCost() const override { return 128 * m_entries.size() + m_dataSize; }

 private:
  FPDF_DOCUMENT m_document = nullptr;  // while it holds removed streams
  qint64 m_dataSize = 0;
};

// Image objects taken out of the page content. With the all-occurrences flag every object
// showing one image was taken, and the image's streams with them.
class ZuPDFImageDeleteUndoRedoCmd : public ZuPDFImagePlacementsUndoRedoCmd {
 public:
  ZuPDFImageDeleteUndoRedoCmd() = default;
  ~ZuPDFImageDeleteUndoRedoCmd() override;

  void setAllOccurrences(bool p_all) { m_allOccurrences = p_all; }
  bool allOccurrences() const { return m_allOccurrences; }
  // True when the last redo took at least one image out.
  bool removedAny() const;

  void redo(ZuUndoRedoContext& p_context) override;
  void undo(ZuUndoRedoContext& p_context) override;
  qint64 memoryCost() const override { return m_dataSize + 108 * m_entries.size() + 20; }

 private:
  bool m_allOccurrences = false;
  FPDF_DOCUMENT m_document = nullptr;  // while the data is removed
  int m_streamObjNum = -1;
  int m_smaskObjNum = -1;
  int m_metadataObjNum = -1;
  qint64 m_dataSize = 0;
};

// Moves, scales or rotates of images: each entry sets the image's placement back (undo) or
// forth (redo).
class ZuPDFImageTransformUndoRedoCmd : public ZuUndoRedoCmd {
 public:
  struct Entry {
    int pageIndex = -1;
    int imageId = -1;
    QTransform before;
    QTransform after;
  };

  void addTransform(int p_pageIndex,
                    int p_imageId,
                    const QTransform& p_before,
                    const QTransform& p_after);
  const QList<Entry>& entries() const { return m_entries; }

  void redo(ZuUndoRedoContext& p_context) override { apply(p_context, false); }
  void undo(ZuUndoRedoContext& p_context) override { apply(p_context, true); }
  qint64 memoryCost() const override { return 184 * m_entries.size(); }

 private:
  void apply(ZuUndoRedoContext& p_context, bool p_undo);

  QList<Entry> m_entries;
};

// New pixels of an image (shared by every object that shows it), with the placements that
// changed with them. The pictures are kept as compressed blobs; a picture that was JPEG data
// keeps those bytes, so that undo gives the stream its very data back.
class ZuPDFImageContentUndoRedoCmd : public ZuUndoRedoCmd {
 public:
  ZuPDFImageContentUndoRedoCmd(int p_pageIndex,
                               int p_imageId,
                               const QImage& p_before,
                               const QImage& p_after,
                               bool p_beforeAsJpeg,
                               bool p_afterAsJpeg);

  // The JPEG data the stream held before or after the change (stored unchanged).
  void setJpegData(const QByteArray& p_before, const QByteArray& p_after);
  // The names the holder of an image object gave its stream before and after the change: each
  // step gives the stream its name back, so that the page's content reads as it did.
  void addResourceNames(int p_pageIndex,
                        int p_imageId,
                        const QByteArray& p_before,
                        const QByteArray& p_after);
  void addTransform(int p_pageIndex,
                    int p_imageId,
                    const QTransform& p_before,
                    const QTransform& p_after);
  const QList<ZuPDFImageTransformUndoRedoCmd::Entry>& transforms() const { return m_transforms; }

  void redo(ZuUndoRedoContext& p_context) override { apply(p_context, false); }
  void undo(ZuUndoRedoContext& p_context) override { apply(p_context, true); }
  qint64 memoryCost() const override;

 private:
  void apply(ZuUndoRedoContext& p_context, bool p_undo);

  int m_pageIndex;
  int m_imageId;
  QByteArray m_before;
  QByteArray m_after;
  QByteArray m_beforeJpeg;
  QByteArray m_afterJpeg;
  bool m_beforeAsJpeg;
  bool m_afterAsJpeg;
  QList<ZuPDFImageTransformUndoRedoCmd::Entry> m_transforms;
  struct Names {
    int pageIndex;
    int imageId;
    QByteArray before;
    QByteArray after;
  };
  QList<Names> m_names;
};

// The name under which the holder's resources refer to the image's stream; empty for none.
QByteArray ZuPDFImageResourceName(FPDF_PAGE p_page,
                                  FPDF_PAGEOBJECTHOLDER p_holder,
                                  FPDF_PAGEOBJECT p_image);

// The clip path of an image removed; undo gives the saved path back.
class ZuPDFImageRemoveAllClipPathsUndoRedoCmd : public ZuUndoRedoCmd {
 public:
  // Takes the clip path record over.
  ZuPDFImageRemoveAllClipPathsUndoRedoCmd(int p_pageIndex, int p_imageId, FPDF_CLIPPATH p_clipPath);
  ~ZuPDFImageRemoveAllClipPathsUndoRedoCmd() override;

  void redo(ZuUndoRedoContext& p_context) override { apply(p_context, false); }
  void undo(ZuUndoRedoContext& p_context) override { apply(p_context, true); }
  qint64 memoryCost() const override { return 0; }

 private:
  void apply(ZuUndoRedoContext& p_context, bool p_undo);

  int m_pageIndex;
  int m_imageId;
  ZuScopedClipPath m_clipPath;
};
