#include <QPointer>

#include <gtest/gtest.h>

#include "mainwindow/zudocumentview.h"
#include "mainwindowtesthelpers.h"
#include "model/zudocument.h"

using namespace mwtest;

namespace {

// A view of any document with the probe command.
class PlainView : public ZuDocumentView {
 public:
  PlainView(ZuDocument* p_document, ZuCommandManager* p_root)
      : ZuDocumentView(nullptr, p_document, p_root) {
    commandManager()->registerCommand(new ProbeCommand(this, nullptr));
  }
  QString titleText(bool, bool, bool) const override { return QStringLiteral("plain"); }
  void onActivated() override { ++activated; }
  void onDeactivated() override { ++deactivated; }
  int activated = 0;
  int deactivated = 0;
};

TEST(ZuDocumentTest, ModifiedSignalOnlyOnChange) {
  ZuDocument document;
  QList<bool> emitted;
  QObject::connect(&document, &ZuDocument::sModifiedChanged,
                   [&](const ZuDocument& p_document, bool p_modified) {
                     EXPECT_EQ(&p_document, &document);
                     emitted << p_modified;
                   });
  document.setModified(false);
  EXPECT_TRUE(emitted.isEmpty());
  document.setModified(true);
  document.setModified(true);
  EXPECT_EQ(emitted, QList<bool>({true}));
  document.setModified(false);
  EXPECT_EQ(emitted, QList<bool>({true, false}));
  // Receivers below the model connect by the normalized name.
  EXPECT_GE(document.metaObject()->indexOfSignal("sModifiedChanged(ZuDocument,bool)"), 0);
  EXPECT_FALSE(document.isModified());
}

TEST(ZuDocumentViewTest, ActiveFlagDrivesHooksAndCommandLookup) {
  ZuCommandManager root;
  PlainView view(new ZuDocument, &root);
  EXPECT_FALSE(view.isActive());
  // A manager is enabled until the first change of the active flag.
  EXPECT_EQ(viewAnsweringProbe(&root), &view);

  view.setActive(true);
  view.setActive(true);
  EXPECT_EQ(view.activated, 1);
  EXPECT_TRUE(view.commandManager()->isEnabled());

  view.setActive(false);
  EXPECT_EQ(view.deactivated, 1);
  EXPECT_FALSE(view.commandManager()->isEnabled());
  // Registered but hidden: the same answer as for an id nobody holds.
  EXPECT_EQ(root.executeCommand(kProbeCommandId), ZuCommandResult::NotFound);
  EXPECT_EQ(root.executeCommand(kProbeCommandId), root.executeCommand(123456));

  view.setActive(true);
  EXPECT_EQ(viewAnsweringProbe(&root), &view);
}

TEST(ZuDocumentViewTest, DestructionDeletesDocumentThenLeavesTheTree) {
  ZuCommandManager root;
  auto* document = new ZuDocument;
  QPointer<ZuDocument> guard(document);
  auto* view = new PlainView(document, &root);
  EXPECT_EQ(view->document(), document);
  ASSERT_EQ(root.childManagers().size(), 1);
  delete view;
  EXPECT_TRUE(guard.isNull());
  EXPECT_TRUE(root.childManagers().isEmpty());

  // Without a document only the manager and the widget go.
  auto* empty = new PlainView(nullptr, &root);
  EXPECT_EQ(empty->document(), nullptr);
  delete empty;
  EXPECT_TRUE(root.childManagers().isEmpty());
}

}  // namespace
