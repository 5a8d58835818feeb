#include "panels/zupdfsidepanels.h"

#include <QDir>

#include "panels/zupdfcommentssidemenu.h"
#include "panels/zupdfdigitalsignaturessidemenu.h"
#include "panels/zupdfformfieldpropertiessidemenu.h"
#include "panels/zupdfformfieldssidemenu.h"
#include "panels/zupdflinkssidemenu.h"
#include "view/zupdfdocumentviewparts.h"

static void initPanelResources() {
  Q_INIT_RESOURCE(panels);
}

void ZuInstallSidePanels() {
  initPanelResources();
  ZuPDFDocumentViewParts& parts = ZuPDFDocumentViewParts::instance();
  // Panels of other folders registered before keep their pages.
  auto previous = parts.createSidePanel;
  parts.createSidePanel = [previous](const QString& p_name, ZuPDFDocumentView* p_view) -> QWidget* {
    if (p_name == QLatin1String("comments"))
      return new ZuPDFCommentsSideMenu(nullptr, p_view);
    if (p_name == QLatin1String("links"))
      return new ZuPDFLinksSideMenu(nullptr, p_view);
    if (p_name == QLatin1String("acroform"))
      return new ZuPDFFormFieldsSideMenu(nullptr, p_view);
    if (p_name == QLatin1String("acroform_props"))
      return new ZuPDFAcroFormFieldPropertiesSideMenu(nullptr, p_view);
    if (p_name == QLatin1String("dsignatures"))
      return new ZuPDFDigitalSignaturesSideMenu(nullptr, p_view);
    return previous ? previous(p_name, p_view) : nullptr;
  };
}
