#pragma once

#include <QString>

#include "commands/framework/zucommand.h"
#include "mainwindow/zumainwidgetcommands.h"

class QWidget;
class ZuMainWidget;
class ZuPDFMagnifyWindow;

// Base of the commands whose context is the main widget.
class ZuMainWidgetCommandBase : public ZuCommand {
  Q_OBJECT

 public:
  ZuMainWidgetCommandBase(int p_id, ZuMainWidget* p_mainWidget);

 protected:
  // The main widget; null when the context is none.
  ZuMainWidget* mainWidget() const;
  // Checks a run: 3 for an argument record of another kind than A, 4 for a context that is no
  // main widget; otherwise 0 with *p_args (null without a record) and *p_mainWidget set.
  template <typename A>
  int checkRun(A** p_args, ZuMainWidget** p_mainWidget) const {
    bool ok = true;
    *p_args = argumentsAs<A>(&ok);
    if (!ok)
      return ZuCommandResult::WrongArguments;
    *p_mainWidget = mainWidget();
    return *p_mainWidget ? ZuCommandResult::Done : ZuCommandResult::WrongContext;
  }
};

// Base of the small application commands: none takes an argument record (any record gives
// 3), the context must be the main widget (else 4); then run() does the work.
class ZuApplicationCommand : public ZuMainWidgetCommandBase {
  Q_OBJECT

 public:
  ZuApplicationCommand(int p_id, ZuMainWidget* p_mainWidget);

 protected:
  int exec() override;
  virtual int run(ZuMainWidget* p_mainWidget) = 0;
};

// 0 a one-page A4 document titled "Unnamed"; 1 asks for title, page size and count first.
class ZuNewEmptyDocumentCommand : public ZuApplicationCommand {
  Q_OBJECT
 public:
  ZuNewEmptyDocumentCommand(ZuMainWidget* p_mainWidget, bool p_ask);

 protected:
  int run(ZuMainWidget* p_mainWidget) override;
};

// 10 a new document from image files, 11 from scanned pages.
class ZuNewDocumentFromImagesCommand : public ZuApplicationCommand {
  Q_OBJECT
 public:
  ZuNewDocumentFromImagesCommand(ZuMainWidget* p_mainWidget, bool p_scans);

 protected:
  int run(ZuMainWidget* p_mainWidget) override;
};

// 300 the current tab of the active group, 301 all of its tabs, 302 all others.
class ZuCloseDocumentsCommand : public ZuApplicationCommand {
  Q_OBJECT
 public:
  ZuCloseDocumentsCommand(ZuMainWidget* p_mainWidget, int p_which);

 protected:
  int run(ZuMainWidget* p_mainWidget) override;
};

// 400 shows the magnify window, 401 hides and deletes it.
class ZuShowMagnifyWindowCommand : public ZuApplicationCommand {
  Q_OBJECT
 public:
  ZuShowMagnifyWindowCommand(ZuMainWidget* p_mainWidget, bool p_show);

 protected:
  int run(ZuMainWidget* p_mainWidget) override;
};

// 402 stores the magnify window (null when none is shown) in its Results.
class ZuGetMagnifyWindowCommand : public ZuApplicationCommand {
  Q_OBJECT
 public:
  class Results : public ZuCommandResults {
   public:
    ZuPDFMagnifyWindow* window = nullptr;
  };
  explicit ZuGetMagnifyWindowCommand(ZuMainWidget* p_mainWidget);

 protected:
  int run(ZuMainWidget* p_mainWidget) override;
};

// 800 focuses the search box and selects its text, 801 gives its text, 802 empties it.
class ZuMainSearchTextCommand : public ZuApplicationCommand {
  Q_OBJECT
 public:
  class Results : public ZuCommandResults {
   public:
    QString text;
  };
  ZuMainSearchTextCommand(ZuMainWidget* p_mainWidget, int p_variant);

 protected:
  int run(ZuMainWidget* p_mainWidget) override;
};

// 1400 to 1405: exports the active document through the converter (DOCX, RTF, TXT, XLS, an
// image per page, the document's images).
class ZuExportPDFDocumentCommand : public ZuApplicationCommand {
  Q_OBJECT
 public:
  ZuExportPDFDocumentCommand(ZuMainWidget* p_mainWidget, int p_format);

 protected:
  int run(ZuMainWidget* p_mainWidget) override;
};

// 1500 to 1502: imports a DOCX, RTF or TXT file into a new tab, the file of the arguments or
// one the converter asks for.
class ZuImportPDFDocumentCommand : public ZuMainWidgetCommandBase {
  Q_OBJECT
 public:
  using Arguments = ZuImportDocumentArguments;
  ZuImportPDFDocumentCommand(ZuMainWidget* p_mainWidget, int p_format);

 protected:
  int exec() override;
};

// The one-call commands: 500 settings, 600 quit, 900 help, 1000 about, 1200 split and merge,
// 1300 file size reduction, 1700 updates, 900000 the font inspector.
class ZuMainWidgetCallCommand : public ZuApplicationCommand {
  Q_OBJECT
 public:
  ZuMainWidgetCallCommand(int p_id, ZuMainWidget* p_mainWidget);

  // A dialog window of the commands: title-bar window over the main window without maximize,
  // icon-menu and full-screen buttons, not resizeable, application-modal, deleted on close,
  // shown and centred.
  static QWidget* showDialogWindow(QWidget* p_parent, const QString& p_title, QWidget* p_content);

 protected:
  int run(ZuMainWidget* p_mainWidget) override;
};

class ZuEditSettingsCommand : public ZuMainWidgetCallCommand {
 public:
  explicit ZuEditSettingsCommand(ZuMainWidget* p_mainWidget);
};
class ZuQuitCommand : public ZuMainWidgetCallCommand {
 public:
  explicit ZuQuitCommand(ZuMainWidget* p_mainWidget);
};
class ZuOpenHelpWebsiteCommand : public ZuMainWidgetCallCommand {
 public:
  explicit ZuOpenHelpWebsiteCommand(ZuMainWidget* p_mainWidget);
};
class ZuOpenAboutDialogCommand : public ZuMainWidgetCallCommand {
 public:
  explicit ZuOpenAboutDialogCommand(ZuMainWidget* p_mainWidget);
};
class ZuOpenPDFSplitMergeToolCommand : public ZuMainWidgetCallCommand {
 public:
  explicit ZuOpenPDFSplitMergeToolCommand(ZuMainWidget* p_mainWidget);
};
class ZuOpenPDFFileSizeReduceToolCommand : public ZuMainWidgetCallCommand {
 public:
  explicit ZuOpenPDFFileSizeReduceToolCommand(ZuMainWidget* p_mainWidget);
};
class ZuUpdatesCommand : public ZuMainWidgetCallCommand {
 public:
  explicit ZuUpdatesCommand(ZuMainWidget* p_mainWidget);
};
class ZuOpenFTFontInspector : public ZuMainWidgetCallCommand {
 public:
  explicit ZuOpenFTFontInspector(ZuMainWidget* p_mainWidget);
};

// The application command of an id, with the main widget as context; null for an id that is
// none of them.
ZuCommand* zuCreateApplicationCommand(int p_id, ZuMainWidget* p_mainWidget);
