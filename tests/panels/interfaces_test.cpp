// The side-menu interfaces: holders attach only to the editor of their kind, a tool panel
// follows only the tools of its set.

#include <gtest/gtest.h>

#include <QStringList>

#include "panels/zupdfproperties.h"
#include "panels/zupdfsidemenu.h"

namespace {

// Logs each hook call as text, so a test can compare the whole sequence, including calls that must
// not happen.
class RecordingEditor : public ZuPDFPropertiesSideMenu {
 public:
  explicit RecordingEditor(int p_kind) : ZuPDFPropertiesSideMenu(4, nullptr, p_kind) {}
  QStringList log;

 protected:
  void attachProperties(ZuPDFProperties* p_properties) override {
    // Reading currentProperties() inside the hook pins the order: the expected "current=1" holds
    // only if the base class stores the holder before it calls attachProperties.
    log << QStringLiteral("attach %1 current=%2")
               .arg(p_properties->kind())
               .arg(currentProperties() == p_properties);
  }
  void detachProperties(ZuPDFProperties* p_properties) override {
    log << QStringLiteral("detach %1").arg(p_properties->kind());
  }
};

class RecordingToolPanel : public ZuPDFToolSideMenu {
 public:
  RecordingToolPanel() : ZuPDFToolSideMenu(5, nullptr, {4, 5, 6}) {}
  QStringList log;

 protected:
  void toolChanged(int p_old, int p_new) override {
    // The expected entries have current equal to the new id, so currentToolId() must already be
    // updated when this hook runs.
    log << QStringLiteral("%1>%2 current=%3").arg(p_old).arg(p_new).arg(currentToolId());
  }
};

TEST(SideMenuInterfacesTest, HoldersAttachToTheEditorOfTheirKind) {
  // Both holders are declared before the editor, so they are destroyed after it.
  ZuPDFLinkProperties link;
  ZuPDFBookmarkProperties bookmark;
  EXPECT_EQ(link.kind(), 2);
  EXPECT_EQ(link.pageIndex(), -1);
  EXPECT_EQ(bookmark.kind(), 1);
  RecordingEditor editor(2);
  EXPECT_EQ(editor.sideMenuId(), 4);
  EXPECT_TRUE(editor.acceptsKind(2));
  editor.setProperties(&link);
  editor.setProperties(&link);      // detached and attached again
  editor.setProperties(&bookmark);  // another kind only clears
  EXPECT_EQ(editor.currentProperties(), nullptr);
  // The bookmark has already left the editor empty, so this call must add no second detach; the
  // log stays at four entries.
  editor.setProperties(nullptr);
  EXPECT_EQ(editor.log,
            QStringList({QStringLiteral("attach 2 current=1"), QStringLiteral("detach 2"),
                         QStringLiteral("attach 2 current=1"), QStringLiteral("detach 2")}));
}

TEST(SideMenuInterfacesTest, ToolPanelsFollowOnlyTheirTools) {
  RecordingToolPanel panel;
  EXPECT_TRUE(panel.supportsTool(5));
  EXPECT_FALSE(panel.supportsTool(0));
  // The first activation logs "-1>4": a new panel starts with -1, the same value it returns to
  // when tool 0 is activated.
  panel.onToolActivated(4);
  panel.onToolActivated(4);  // no change
  panel.onToolActivated(6);
  panel.onToolActivated(0);  // outside the set counts as none
  EXPECT_EQ(panel.log,
            QStringList({QStringLiteral("-1>4 current=4"), QStringLiteral("4>6 current=6"),
                         QStringLiteral("6>-1 current=-1")}));
}

}  // namespace
