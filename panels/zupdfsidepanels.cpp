/*
 * Plugs the side panels into the document view's table of factories. Installing loads the
 * resources, sets up the default pins and the insert dialog, and then replaces the createSidePanel
 * function with one that maps a page name to a new panel. Names it does not know go to the
 * function that was there before, so several installers can be chained.
 */
#include "panels/zupdfsidepanels.h"

#include <QDir>

#include "panels/zupdfbookmarkpropertiessidemenu.h"
#include "panels/zupdfbookmarkssidemenu.h"
#include "panels/zupdfcommentssidemenu.h"
#include "panels/zupdfdigitalsignaturessidemenu.h"
#include "panels/zupdfformfieldpropertiessidemenu.h"
#include "panels/zupdfformfieldssidemenu.h"
#include "panels/zupdflinkpropertiessidemenu.h"
#include "panels/zupdflinkssidemenu.h"
#include "panels/zupdfmeasuretoolsidemenu.h"
#include "panels/zupdfpagessidemenu.h"
#include "panels/zupdfquickaccesssidemenu.h"
#include "view/zupdfdocumentviewparts.h"

// Q_INIT_RESOURCE declares a function and so cannot be used inside a namespace; keep this helper
// at global scope.
static void initPanelResources() {
  Q_INIT_RESOURCE(panels);
}

void ZuInstallSidePanels() {
  initPanelResources();
  ZuPDFQuickAccessSideMenu::installDefaultPinnedCommands();
  // The page insert command asks through the pages dialog.
  ZuPDFPagesSideMenu::installInsertPagesDialog();
  ZuPDFDocumentViewParts& parts = ZuPDFDocumentViewParts::instance();
  // Panels of other folders registered before keep their pages.
  auto previous = parts.createSidePanel;
  // The earlier function is captured by value, because the assignment overwrites the member it was
  // read from. A name that both functions know is answered here.
  parts.createSidePanel = [previous](const QString& p_name, ZuPDFDocumentView* p_view,
                                     QWidget* p_parent) -> QWidget* {
    if (p_name == QLatin1String("bookmark_props"))
      return new ZuPDFBookmarkPropertiesSideMenu(p_parent, p_view);
    if (p_name == QLatin1String("quick")) {
      auto* panel = new ZuPDFQuickAccessSideMenu(p_parent, p_view);
      // The pins are read before the panel is handed out, so the view gets it already filled.
      panel->loadQuickPinFunctionsFromSettings();
      return panel;
    }
    if (p_name == QLatin1String("link_props"))
      return new ZuPDFLinkPropertiesSideMenu(p_parent, p_view);
    if (p_name == QLatin1String("bookmarks"))
      return new ZuPDFBookmarksSideMenu(p_parent, p_view);
    if (p_name == QLatin1String("pages"))
      return new ZuPDFPagesSideMenu(p_parent, p_view);
    if (p_name == QLatin1String("comments"))
      return new ZuPDFCommentsSideMenu(p_parent, p_view);
    if (p_name == QLatin1String("links"))
      return new ZuPDFLinksSideMenu(p_parent, p_view);
    if (p_name == QLatin1String("measure"))
      return new ZuPDFMeasureToolSideMenu(p_parent, p_view);
    if (p_name == QLatin1String("acroform"))
      return new ZuPDFFormFieldsSideMenu(p_parent, p_view);
    if (p_name == QLatin1String("acroform_props"))
      return new ZuPDFAcroFormFieldPropertiesSideMenu(p_parent, p_view);
    if (p_name == QLatin1String("dsignatures"))
      return new ZuPDFDigitalSignaturesSideMenu(p_parent, p_view);
    // Without an earlier function an unknown name gives null, so the caller has to expect a
    // missing panel.
    return previous ? previous(p_name, p_view, p_parent) : nullptr;
  };
}
