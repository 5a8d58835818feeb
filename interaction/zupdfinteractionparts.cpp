/*
 * Fills the shared parts table with functions that build the three managers, then runs the install
 * steps of two text classes. The view code can so create these managers through their base classes
 * without depending on this folder.
 */
#include "interaction/zupdfinteractionparts.h"

#include "interaction/zupdfacroformfieldtool.h"
#include "interaction/zupdfcommentpopup.h"
#include "interaction/zupdfdocumentwidetextinteractables.h"
#include "interaction/zupdfinteractionmanager.h"
#include "interaction/zupdftool.h"
#include "text/zupdftexteditsgenerator.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewparts.h"

void ZuInstallInteractionParts() {
  ZuPDFDocumentViewParts& parts = ZuPDFDocumentViewParts::instance();
  // The lambdas capture nothing and run later, once for each manager wanted, with the view that
  // the manager is to serve.
  parts.createToolManager = [](ZuPDFDocumentView* p_view) -> ZuPDFToolManagerBase* {
    return new ZuPDFToolManager(p_view);
  };
  parts.createInteractionManager = [](ZuPDFDocumentView* p_view) -> ZuPDFInteractionManagerBase* {
    return new ZuPDFInteractionManager(p_view);
  };
  parts.createCommentPopupManager = [](ZuPDFDocumentView* p_view) -> ZuPDFCommentPopupManagerBase* {
    return new ZuPDFCommentPopupManager(p_view);
  };
  // The header, footer, page-number and watermark boxes.
  ZuPDFDocumentWideTextEditInteractable::install();
  // Pages rebuild selected text as text boxes with the text floor's reconstructor.
  ZuPDFTextEditsFromFPDFTextReconstructor::install();
}
