#pragma once

#include <QString>

#include "commands/framework/zucommand.h"

class ZuPDFDocumentView;

// The document commands that hand over to one operation of the view, a tool, a side menu or
// a dialog. Their context is a ZuPDFDocumentView; none records anything in the undo history.
// Each checks a foreign argument record (3) before the context (4).
class ZuDocumentViewCommand : public ZuCommand {
  Q_OBJECT

 public:
  ZuDocumentViewCommand(int p_id, ZuPDFDocumentView* p_view);

 protected:
  int exec() override;
  virtual bool acceptsArguments() const { return false; }
  virtual int run(ZuPDFDocumentView* p_view) = 0;
};

// 203200: saves the image the snapshot tool holds into a file the user names.
class ZuSaveSnapshotInClipboardToFileCommand : public ZuDocumentViewCommand {
  Q_OBJECT
 public:
  explicit ZuSaveSnapshotInClipboardToFileCommand(ZuPDFDocumentView* p_view);
  // The filter list of the save dialog and the PNG entry preselected in it (empty when the
  // image writer has no PNG).
  static QString filterList(QString* p_pngFilter);

 protected:
  int run(ZuPDFDocumentView* p_view) override;
};

// 203300: the bookmarks side menu starts a new bookmark for the current view.
class ZuCreateBookmarkFromViewCommand : public ZuDocumentViewCommand {
  Q_OBJECT
 public:
  explicit ZuCreateBookmarkFromViewCommand(ZuPDFDocumentView* p_view);

 protected:
  int run(ZuPDFDocumentView* p_view) override;
};

// 204500: generates a table of contents from the marked headlines.
class ZuTOCGenerateCommand : public ZuDocumentViewCommand {
  Q_OBJECT
 public:
  explicit ZuTOCGenerateCommand(ZuPDFDocumentView* p_view);

 protected:
  int run(ZuPDFDocumentView* p_view) override;
};

// 204600: the headline level (1 to 6) of the TOC headline tool, from "headline_tag".
class ZuTOCHeadlineTagCommand : public ZuDocumentViewCommand {
  Q_OBJECT
 public:
  class Arguments : public ZuCommandArguments {
   public:
    int headlineLevel = 1;
  };
  explicit ZuTOCHeadlineTagCommand(ZuPDFDocumentView* p_view);

 protected:
  bool acceptsArguments() const override { return true; }
  int run(ZuPDFDocumentView* p_view) override;
};
