/*
 * Gives side panels their default behaviour, with hooks that do nothing until a panel overrides
 * them. Change reports pass through processChangeReport() to onChangeReport(). Property holders
 * and tool ids go through a setter that filters them, updates the stored state and then calls the
 * panel's hook.
 */
#include "panels/zupdfsidemenu.h"

ZuPDFSideMenu::ZuPDFSideMenu(int p_sideMenuId, ZuPDFDocumentView* p_view)
    : m_sideMenuId(p_sideMenuId), m_documentView(p_view) {}

ZuPDFSideMenu::~ZuPDFSideMenu() = default;

QString ZuPDFSideMenu::title() const {
  return QString();
}

void ZuPDFSideMenu::processChangeReport(const ZuChangeReport* p_report) {
  onChangeReport(p_report);
}

void ZuPDFSideMenu::onChangeReport(const ZuChangeReport*) {}

ZuPDFPropertiesSideMenu::ZuPDFPropertiesSideMenu(int p_sideMenuId,
                                                 ZuPDFDocumentView* p_view,
                                                 int p_acceptedKind)
    : ZuPDFSideMenu(p_sideMenuId, p_view), m_acceptedKind(p_acceptedKind) {}

void ZuPDFPropertiesSideMenu::setProperties(ZuPDFProperties* p_properties) {
  // The detach hook runs while currentProperties() still returns the old holder. Passing the
  // current holder again therefore detaches and refills, and a holder of another kind leaves the
  // editor with none.
  if (m_currentProperties) {
    ZuPDFProperties* old = m_currentProperties;
    detachProperties(old);
    m_currentProperties = nullptr;
  }
  if (p_properties && p_properties->kind() == m_acceptedKind) {
    m_currentProperties = p_properties;
    attachProperties(p_properties);
  }
}

void ZuPDFPropertiesSideMenu::attachProperties(ZuPDFProperties*) {}

void ZuPDFPropertiesSideMenu::detachProperties(ZuPDFProperties*) {}

ZuPDFToolSideMenu::ZuPDFToolSideMenu(int p_sideMenuId,
                                     ZuPDFDocumentView* p_view,
                                     const QSet<int>& p_toolIds)
    : ZuPDFSideMenu(p_sideMenuId, p_view), m_toolIds(p_toolIds) {}

void ZuPDFToolSideMenu::onToolActivated(int p_toolId) {
  const int tool = supportsTool(p_toolId) ? p_toolId : -1;
  if (tool == m_currentToolId)
    return;
  const int old = m_currentToolId;
  // Stored before the hook, so currentToolId() is already new inside it. With tools {4, 5}, going
  // from 4 to 9 calls toolChanged(4, -1); going on to 7 calls nothing.
  m_currentToolId = tool;
  toolChanged(old, tool);
}

void ZuPDFToolSideMenu::toolChanged(int, int) {}
