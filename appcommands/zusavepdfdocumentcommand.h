#pragma once

#include "appcommands/zuapplicationcommands.h"
#include "mainwindow/zumainwidgetcommands.h"

class ZuMainWidget;
class ZuPDFDocumentView;

// Writes a document view's document (200 + variant): in place, to a given path or to a path
// chosen in the save dialog, 203 with file-size reduction. 200 to 203 save the active view,
// 204 to 206 the view of the arguments. A save whose qpdf step failed leaves the target as it
// was and the document modified: it is an error like every other failed save.
class ZuSavePDFDocumentCommand : public ZuMainWidgetCommandBase {
  Q_OBJECT

 public:
  using Arguments = ZuSaveDocumentViewArguments;

  ZuSavePDFDocumentCommand(ZuMainWidget* p_mainWidget, int p_variant);

  // The name the save dialog proposes for a document path and title.
  static QString proposedName(const QString& p_path, const QString& p_title);

 protected:
  int exec() override;

 private:
  int save(ZuMainWidget* p_mainWidget, ZuPDFDocumentView* p_view, const QString& p_givenPath);
  void showError(ZuMainWidget* p_mainWidget, const QString& p_text);

  int m_variant;
};
