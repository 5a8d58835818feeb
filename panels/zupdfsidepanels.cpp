#include "panels/zupdfsidepanels.h"

#include <QDir>

#include "panels/zupdfbookmarkpropertiessidemenu.h"
#include "panels/zupdfbookmarkssidemenu.h"
#include "panels/zupdfcommentssidemenu.h"
#include "panels/zupdfdigitalsignaturessidemenu.h"
#include "panels/zupdflinkpropertiessidemenu.h"
#include "panels/zupdfformfieldpropertiessidemenu.h"
#include "panels/zupdfformfieldssidemenu.h"
#include "panels/zupdflinkssidemenu.h"
#include "panels/zupdfmeasuretoolsidemenu.h"
#include "panels/zupdfpagessidemenu.h"
#include "panels/zupdfquickaccesssidemenu.h"
#include "view/zupdfdocumentviewparts.h"

static void initPanelResources() {
  Q_INIT_RESOURCE(panels);
}

void ZuInstallSidePanels() {
  initPanelResources();
  // The page insert command asks through the pages dialog.
  ZuPDFPagesSideMenu::installInsertPagesDialog();
  ZuPDFDocumentViewParts& parts = ZuPDFDocumentViewParts::instance();
  // Panels of other folders registered before keep their pages.
  auto previous = parts.createSidePanel;
  parts.createSidePanel = [previous](const QString& p_name, ZuPDFDocumentView* p_view) -> QWidget* {
    if (p_name == QLatin1String("bookmark_props"))
      return new ZuPDFBookmarkPropertiesSideMenu(nullptr, p_view);
    if (p_name == QLatin1String("quick")) {
      auto* panel = new ZuPDFQuickAccessSideMenu(nullptr, p_view);
      panel->loadQuickPinFunctionsFromSettings();
      return panel;
    }
    if (p_name == QLatin1String("link_props"))
      return new ZuPDFLinkPropertiesSideMenu(nullptr, p_view);
    if (p_name == QLatin1String("bookmarks"))
      return new ZuPDFBookmarksSideMenu(nullptr, p_view);
    if (p_name == QLatin1String("pages"))
      return new ZuPDFPagesSideMenu(nullptr, p_view);
    if (p_name == QLatin1String("comments"))
      return new ZuPDFCommentsSideMenu(nullptr, p_view);
    if (p_name == QLatin1String("links"))
      return new ZuPDFLinksSideMenu(nullptr, p_view);
    if (p_name == QLatin1String("measure"))
      return new ZuPDFMeasureToolSideMenu(nullptr, p_view);
    if (p_name == QLatin1String("acroform"))
      return new ZuPDFFormFieldsSideMenu(nullptr, p_view);
    if (p_name == QLatin1String("acroform_props"))
      return new ZuPDFAcroFormFieldPropertiesSideMenu(nullptr, p_view);
    if (p_name == QLatin1String("dsignatures"))
      return new ZuPDFDigitalSignaturesSideMenu(nullptr, p_view);
    return previous ? previous(p_name, p_view) : nullptr;
  };
}
