#pragma once

#include <QList>
#include <QTransform>

#include "commands/undo/zuundoredocmd.h"
#include "fpdfview.h"

class ZuPDFPageObjectIdMarking;

// Image objects in page content are found again by this marking: tag "XXZUPDF_Img", the
// integer "ImgId".
ZuPDFPageObjectIdMarking ZuPDFImageIdMarking();

// Images put into page content. Undo takes them out of their page (the command holds them
// while they are out), redo puts the same objects back at the end of the page with their
// ids and placements.
class ZuPDFImageCreateUndoRedoCmd : public ZuUndoRedoCmd {
 public:
  struct Entry {
    int pageIndex = -1;
    int imageId = -1;
    QTransform placement;
    FPDF_PAGEOBJECT detached = nullptr;  // owned while the image is out of the page
  };

  ZuPDFImageCreateUndoRedoCmd() = default;
  ~ZuPDFImageCreateUndoRedoCmd() override;

  void addImage(int p_pageIndex, int p_imageId, const QTransform& p_placement);
  const QList<Entry>& entries() const { return m_entries; }

  void redo(QVariantHash& p_context) override;
  void undo(QVariantHash& p_context) override;
  qint64 memoryCost() const override { return 128 * m_entries.size(); }

 private:
  QList<Entry> m_entries;
};

// Images taken out of the page content: the reverse of their creation.
class ZuPDFImageDeleteUndoRedoCmd : public ZuPDFImageCreateUndoRedoCmd {
 public:
  void redo(QVariantHash& p_context) override { ZuPDFImageCreateUndoRedoCmd::undo(p_context); }
  void undo(QVariantHash& p_context) override { ZuPDFImageCreateUndoRedoCmd::redo(p_context); }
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

  void addTransform(int p_pageIndex, int p_imageId, const QTransform& p_before, const QTransform& p_after);
  const QList<Entry>& entries() const { return m_entries; }

  void redo(QVariantHash& p_context) override { apply(p_context, false); }
  void undo(QVariantHash& p_context) override { apply(p_context, true); }
  qint64 memoryCost() const override { return 184 * m_entries.size(); }

 private:
  void apply(QVariantHash& p_context, bool p_undo);

  QList<Entry> m_entries;
};
