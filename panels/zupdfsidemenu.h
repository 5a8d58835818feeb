// The interfaces every side panel mixes in beside its widget class: a fixed side-menu id and
// the owning document view; properties editors add the holder kind they show, tool panels
// the tools they belong to.

#pragma once

#include <QSet>
#include <QString>

#include "view/zupdfdocumentviewparts.h"

class ZuChangeReport;
class ZuPDFDocumentView;

// Side-menu ids, the identity of a panel as the origin of a change report.
namespace ZuPDFSideMenuIds {
enum {
  Bookmarks = 0,
  BookmarkProperties = 1,
  Comments = 2,
  Links = 3,
  LinkProperties = 4,
  MeasureTool = 5,
  Pages = 6,
  QuickAccess = 7,
  AcroFormFields = 8,
  AcroFormFieldProperties = 9,
  DigitalSignatures = 10,
};
}  // namespace ZuPDFSideMenuIds

class ZuPDFSideMenu : public virtual ZuPDFSideMenuPanel {
 public:
  ZuPDFSideMenu(int p_sideMenuId, ZuPDFDocumentView* p_view);
  ~ZuPDFSideMenu() override;

  int sideMenuId() const override { return m_sideMenuId; }
  ZuPDFDocumentView* documentView() const { return m_documentView; }
  // The tab's title while this panel is the current page of a stacked tab; empty here.
  QString title() const override;
  // The view hands every report that did not come from this panel here.
  void processChangeReport(const ZuChangeReport* p_report) override;
  virtual void onChangeReport(const ZuChangeReport* p_report);

 private:
  int m_sideMenuId;
  ZuPDFDocumentView* m_documentView;
};

// An editor of the properties of one selected object.
class ZuPDFPropertiesSideMenu : public ZuPDFSideMenu, public ZuPDFPropertiesSideMenuPanel {
 public:
  ZuPDFPropertiesSideMenu(int p_sideMenuId, ZuPDFDocumentView* p_view, int p_acceptedKind);

  int sideMenuId() const override { return ZuPDFSideMenu::sideMenuId(); }
  QString title() const override { return ZuPDFSideMenu::title(); }
  void processChangeReport(const ZuChangeReport* p_report) override {
    ZuPDFSideMenu::processChangeReport(p_report);
  }

  int acceptedKind() const { return m_acceptedKind; }
  bool acceptsKind(int p_kind) const override { return p_kind == m_acceptedKind; }
  ZuPDFProperties* currentProperties() const { return m_currentProperties; }
  // Detaches the current holder, then attaches the new one when it is of the accepted kind.
  void setProperties(ZuPDFProperties* p_properties) override;

 protected:
  // Fill the editor from the holder (already current when this runs).
  virtual void attachProperties(ZuPDFProperties* p_properties);
  // Let go of the holder.
  virtual void detachProperties(ZuPDFProperties* p_properties);

 private:
  int m_acceptedKind;
  ZuPDFProperties* m_currentProperties = nullptr;
};

// A panel that belongs to a set of mouse tools. Tools are named by their ids, the way the
// view hands them over.
class ZuPDFToolSideMenu : public ZuPDFSideMenu, public ZuPDFToolSideMenuPanel {
 public:
  ZuPDFToolSideMenu(int p_sideMenuId, ZuPDFDocumentView* p_view, const QSet<int>& p_toolIds);

  int sideMenuId() const override { return ZuPDFSideMenu::sideMenuId(); }
  QString title() const override { return ZuPDFSideMenu::title(); }
  void processChangeReport(const ZuChangeReport* p_report) override {
    ZuPDFSideMenu::processChangeReport(p_report);
  }

  bool supportsTool(int p_toolId) const { return m_toolIds.contains(p_toolId); }
  bool acceptsTool(int p_toolId) const override { return supportsTool(p_toolId); }
  // A tool outside the set counts as none (-1); a change calls toolChanged().
  void onToolActivated(int p_toolId) override;
  int currentToolId() const { return m_currentToolId; }

 protected:
  virtual void toolChanged(int p_oldToolId, int p_newToolId);

 private:
  QSet<int> m_toolIds;
  int m_currentToolId = -1;
};
