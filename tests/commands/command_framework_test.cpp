/*
 * Exercises the command framework from both ends: commands run directly with typed records, and
 * commands reached by id through a tree of managers or through actions. The two command subclasses
 * write down what they saw inside exec(), and the checks read those traces afterwards. Control
 * goes from an action or executeCommand() to the root manager, down through the managers that are
 * switched on, and into exec(); state changes travel the other way, to the actions bound to the
 * same id. Commands handed to a manager are created with new and not deleted by the tests. The
 * tests that create a QWidget need a QApplication to exist first.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>
#include <QWidget>

#include "commands/framework/zucommand.h"
#include "commands/framework/zucommandaction.h"
#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "commands/framework/zupdftoolids.h"

namespace {

// Stand-ins for the main widget, a document view and a single view.
struct ZuTestMainContext : ZuCommandContext {};
struct ZuTestDocumentContext : ZuCommandContext {};
struct ZuTestViewContext : ZuCommandContext {};

// A jump-to-page-like command: needs a view context, takes an optional page argument (or
// reads "page_nr" from its data when run without one) and may fill a result record.
class ZuTestPageCommand : public ZuCommand {
 public:
  // The default of -1 stands for "no page given" and is also what a run without any page argument
  // or data ends up recording.
  struct Arguments : ZuCommandArguments {
    int pageNr = -1;
  };
  struct Results : ZuCommandResults {
    int pageNr = -1;
    ZuCommandContext* context = nullptr;
  };

  ZuTestPageCommand(int p_id, ZuCommandContext* p_context, bool p_needsResults = false)
      : ZuCommand(p_id, p_context), m_needsResults(p_needsResults) {}

  int runs = 0;
  // Starts at -2, not -1, so a check can tell "exec() stopped before recording a page" from
  // "exec() ran without a page", which records -1.
  int lastPageNr = -2;
  bool argumentsSetDuringRun = false;
  // Optional hook called inside exec(), used to start a second run while the first is still
  // active.
  std::function<void()> duringExec;

 protected:
  // Checks arguments first, then the context, then the results, so the first mismatch decides the
  // return code. The run is counted before these checks, while lastPageNr changes only once all of
  // them have passed.
  int exec() override {
    ++runs;
    bool ok = false;
    // A null pointer alone is ambiguous here: ok stays true when no record was passed, which is
    // allowed, and turns false when a record of another kind was passed.
    Arguments* arguments = argumentsAs<Arguments>(&ok);
    if (!ok)
      return ZuCommandResult::WrongArguments;
    // Declared at function level because arguments may point at it until the end of exec(). Its
    // pageNr stays -1 if the data has no usable page entry.
    Arguments fromData;
    if (!arguments) {
      readDataValue(customData(), ZuCommandDataKey::PageNr, &fromData.pageNr);
      arguments = &fromData;
    }
    if (!contextAs<ZuTestViewContext>())
      return ZuCommandResult::WrongContext;
    // A null result record is an error only for a command built with p_needsResults; otherwise the
    // run goes on and simply reports nothing back.
    Results* results = resultsAs<Results>();
    if (m_needsResults && !results)
      return ZuCommandResult::WrongResults;
    // The this-> is needed because the local variable hides the method of the same name. The value
    // is false for a run fed from the data, since fromData is not the record stored by run().
    argumentsSetDuringRun = this->arguments() != nullptr;
    lastPageNr = arguments->pageNr;
    if (results) {
      results->pageNr = arguments->pageNr;
      results->context = context();
    }
    // Comes last, so the outer run has already recorded its page and filled its results. A nested
    // run then overwrites lastPageNr with its own page.
    if (duringExec)
      duringExec();
    return ZuCommandResult::Done;
  }

 private:
  bool m_needsResults;
};

class ZuOtherArguments : public ZuCommandArguments {};

// A counting command for a context of any kind.
class ZuCountingCommand : public ZuCommand {
 public:
  using ZuCommand::ZuCommand;
  int runs = 0;
  // Copies taken during exec(), so the checks see the state the command had while running, not
  // what it was changed to before or after.
  bool checkedWhenRun = false;
  QVariantHash dataWhenRun;

 protected:
  int exec() override {
    ++runs;
    checkedWhenRun = isChecked();
    dataWhenRun = customData();
    return ZuCommandResult::Done;
  }
};

// The tree of a main widget with two document views, each with one single view.
struct ZuTestTree {
  // Members are destroyed in reverse order, so the managers go before the contexts that their
  // commands point to, and child managers go before their parents. Keep the contexts first and the
  // root ahead of the other managers.
  ZuTestMainContext mainContext;
  ZuTestDocumentContext docContext[2];
  ZuTestViewContext viewContext[2];
  ZuCommandManager root;
  ZuCommandManager docManager[2] = {ZuCommandManager(&root), ZuCommandManager(&root)};
  // View manager i hangs below document manager i, so switching off one document manager takes its
  // view's commands out of the search as well.
  ZuCommandManager viewManager[2] = {ZuCommandManager(&docManager[0]),
                                     ZuCommandManager(&docManager[1])};
};

}  // namespace

TEST(ZuCommandTest, RunStoresRecordsOnlyWhileRunningAndChecksTheirKinds) {
  ZuTestViewContext view;
  ZuTestMainContext mainWidget;
  ZuTestPageCommand command(ZuCommandIds::JumpToPage, &view, true);

  ZuTestPageCommand::Arguments arguments;
  arguments.pageNr = 4;
  ZuTestPageCommand::Results results;
  EXPECT_EQ(command.run(&arguments, &results), ZuCommandResult::Done);
  EXPECT_TRUE(command.argumentsSetDuringRun);
  EXPECT_EQ(results.pageNr, 4);
  // Both records live on the caller's stack, so the command must forget them once run() returns; a
  // kept pointer would dangle.
  EXPECT_EQ(command.arguments(), nullptr);
  EXPECT_EQ(command.results(), nullptr);

  ZuOtherArguments other;
  // Reset from the 4 left by the successful run. Without this the check below could not show that
  // the rejected run stopped before recording a page.
  command.lastPageNr = -2;
  EXPECT_EQ(command.run(&other, &results), ZuCommandResult::WrongArguments);
  EXPECT_EQ(command.lastPageNr, -2);
  // Arguments and context are both fine here, so the missing result record is what fails. The next
  // check shows that the stored arguments are cleared after a failed run too.
  EXPECT_EQ(command.run(&arguments, nullptr), ZuCommandResult::WrongResults);
  EXPECT_EQ(command.arguments(), nullptr);

  // Built without the need for results and run without arguments, both of which are allowed, so
  // only the kind of context can stop it.
  ZuTestPageCommand onMainWidget(ZuCommandIds::JumpToPage, &mainWidget);
  EXPECT_EQ(onMainWidget.run(nullptr, nullptr), ZuCommandResult::WrongContext);
}

TEST(ZuCommandTest, ArgumentsFromDataNeedTheExactVariantType) {
  ZuTestViewContext view;
  ZuTestPageCommand command(ZuCommandIds::JumpToPage, &view);
  // Only an int counts as a page number. QVariant could convert 7.0 or "7" to 7, but the reader
  // must refuse both and leave the default of -1.
  const struct {
    const char* name;
    QVariantHash data;
    int expected;
  } cases[] = {
      {"absent", {}, -1},
      {"int", {{ZuCommandDataKey::PageNr, 7}}, 7},
      {"double", {{ZuCommandDataKey::PageNr, 7.0}}, -1},
      {"string", {{ZuCommandDataKey::PageNr, QStringLiteral("7")}}, -1},
      {"invalid", {{ZuCommandDataKey::PageNr, QVariant()}}, -1},
  };
  // One command serves all cases. After "int" has left 7 in lastPageNr, the -1 expected for
  // "double" can only come from a fresh run that found no usable page.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    command.setCustomData(c.data);
    EXPECT_EQ(command.run(nullptr, nullptr), ZuCommandResult::Done);
    EXPECT_EQ(command.lastPageNr, c.expected);
  }

  // The rule holds in the other direction too: an int 2 is not accepted for a double, and the
  // target keeps the value it had before the call.
  double scale = -1;
  EXPECT_FALSE(ZuCommand::readDataValue(QVariantHash{{ZuCommandDataKey::Scale, 2}},
                                        ZuCommandDataKey::Scale, &scale));
  EXPECT_EQ(scale, -1);
  // References are read less strictly than plain values: a 32-bit unsigned and a 64-bit unsigned
  // number are both accepted, a string is not. The cast to 64 bits has to come before the shift,
  // as 1 << 40 does not fit an int.
  quint64 face = 0;
  EXPECT_TRUE(
      ZuCommand::readDataReference({{ZuCommandDataKey::Font, 5u}}, ZuCommandDataKey::Font, &face));
  EXPECT_EQ(face, 5u);
  EXPECT_TRUE(ZuCommand::readDataReference({{ZuCommandDataKey::Font, qulonglong(1) << 40}},
                                           ZuCommandDataKey::Font, &face));
  EXPECT_EQ(face, quint64(1) << 40);
  EXPECT_FALSE(ZuCommand::readDataReference({{ZuCommandDataKey::Font, QStringLiteral("Arial")}},
                                            ZuCommandDataKey::Font, &face));
}

TEST(ZuCommandTest, ARunInsideARunGetsItsOwnRecordsBack) {
  ZuTestViewContext view;
  ZuCommandManager manager;
  auto* command = new ZuTestPageCommand(ZuCommandIds::JumpToPage, &view);
  manager.registerCommand(command);
  ZuTestPageCommand::Arguments outer;
  outer.pageNr = 1;
  ZuCommandArguments* seenAfterInner = nullptr;
  // The inner run calls the same hook again, so this flag ends the recursion after one level.
  bool nested = false;
  command->duringExec = [&] {
    if (nested)
      return;
    nested = true;
    ZuTestPageCommand::Arguments inner;
    inner.pageNr = 2;
    // While this call is active the command holds &inner. On return it must hold &outer again, not
    // null, or the rest of the outer exec() would lose its arguments; the next line captures which
    // of the two it is.
    manager.executeCommand(ZuCommandIds::JumpToPage, &inner, nullptr);
    seenAfterInner = command->arguments();
  };
  // Compared with a plain 0, which also pins the number behind ZuCommandResult::Done, the value
  // exec() returns.
  EXPECT_EQ(manager.executeCommand(ZuCommandIds::JumpToPage, &outer, nullptr), 0);
  EXPECT_EQ(seenAfterInner, &outer);
  EXPECT_EQ(command->arguments(), nullptr);
}

TEST(ZuCommandTest, ChangeSignalsFireOnlyOnRealChanges) {
  ZuTestMainContext context;
  ZuCountingCommand command(ZuCommandIds::Quit, &context);
  QSignalSpy enabled(&command, &ZuCommand::sEnabledChanged);
  QSignalSpy checked(&command, &ZuCommand::sCheckedChanged);
  QSignalSpy data(&command, &ZuCommand::sCustomDataChanged);

  EXPECT_TRUE(command.isEnabled());
  EXPECT_FALSE(command.isChecked());
  // Commands start out enabled, so this call changes nothing. Of the three setEnabled() calls only
  // the second one may fire, and of the two setChecked() calls only the first.
  command.setEnabled(true);
  command.setEnabled(false);
  command.setEnabled(false);
  command.setChecked(true);
  command.setChecked(true);
  EXPECT_EQ(enabled.count(), 1);
  // The second signal argument carries the new state.
  EXPECT_EQ(enabled.at(0).at(1).toBool(), false);
  EXPECT_EQ(checked.count(), 1);

  command.setCustomData({{ZuCommandDataKey::Scale, 1.5}});
  // An equal hash, the same single value again and a null key must all stay silent, which leaves
  // the count at 1 from the first call.
  command.setCustomData({{ZuCommandDataKey::Scale, 1.5}});
  command.setCustomDataValue(ZuCommandDataKey::Scale, 1.5);
  command.setCustomDataValue(QString(), 3);
  command.setCustomDataValue(QStringLiteral(""), 3);
  EXPECT_EQ(data.count(), 1);
  // A value of another type is a change, even when Qt would call it equal.
  command.setCustomDataValue(ZuCommandDataKey::PageNr, 2);
  command.setCustomDataValue(ZuCommandDataKey::PageNr, 2.0);
  // One signal for the scale, one for the int 2 and one for the double 2.0 that replaced it.
  EXPECT_EQ(data.count(), 3);
  EXPECT_EQ(command.customData().value(ZuCommandDataKey::PageNr).userType(),
            int(QMetaType::Double));
  // Scale is unchanged and PageNr goes from the double 2.0 back to the int 2, so the type of one
  // entry is enough to fire the fourth signal.
  command.setCustomData({{ZuCommandDataKey::Scale, 1.5}, {ZuCommandDataKey::PageNr, 2}});
  EXPECT_EQ(data.count(), 4);
  EXPECT_EQ(command.customData().size(), 2);
}

TEST(ZuCommandManagerTest, CommandsRunByIdReachTheRightManagerOfTheTree) {
  ZuTestTree tree;
  auto* quit = new ZuCountingCommand(ZuCommandIds::Quit, &tree.mainContext);
  tree.root.registerCommand(quit);
  ZuCountingCommand* undo[2];
  ZuTestPageCommand* jump[2];
  for (int i = 0; i < 2; ++i) {
    undo[i] = new ZuCountingCommand(ZuCommandIds::Undo, &tree.docContext[i]);
    tree.docManager[i].registerCommand(undo[i]);
    jump[i] = new ZuTestPageCommand(ZuCommandIds::JumpToPage, &tree.viewContext[i]);
    tree.viewManager[i].registerCommand(jump[i]);
  }
  EXPECT_EQ(tree.viewManager[1].root(), &tree.root);

  // Only the active document view is switched on.
  tree.docManager[0].setEnabled(false);
  ZuTestPageCommand::Arguments arguments;
  arguments.pageNr = 3;
  ZuTestPageCommand::Results results;
  // From any manager of the tree, the search starts at the root.
  EXPECT_EQ(tree.viewManager[0].executeCommand(ZuCommandIds::JumpToPage, &arguments, &results),
            ZuCommandResult::Done);
  // Both jump commands share one id, so the context in the results is what tells which of them
  // ran: the one under the enabled document manager, although the call was made on the view
  // manager of the other.
  EXPECT_EQ(results.context, &tree.viewContext[1]);
  EXPECT_EQ(jump[0]->runs, 0);
  EXPECT_EQ(tree.root.executeCommand(ZuCommandIds::Undo), ZuCommandResult::Done);
  EXPECT_EQ(undo[1]->runs, 1);
  // Quit is registered at the root, so a call made on a child manager has to go up to find it.
  EXPECT_EQ(tree.docManager[1].executeCommand(ZuCommandIds::Quit), ZuCommandResult::Done);
  EXPECT_EQ(quit->runs, 1);

  tree.docManager[0].setEnabled(true);
  tree.docManager[1].setEnabled(false);
  // With the switches swapped, the same ids must resolve to the other document. This shows that
  // the lookup follows the current state and is not fixed by an earlier search.
  EXPECT_EQ(tree.root.findCommand(ZuCommandIds::JumpToPage), jump[0]);
  EXPECT_EQ(tree.root.findCommand(ZuCommandIds::Undo), undo[0]);

  // Manager 1 is still off from above, so now both branches are closed and their commands count as
  // not found, even though they remain registered.
  tree.docManager[0].setEnabled(false);
  EXPECT_EQ(tree.root.executeCommand(ZuCommandIds::JumpToPage), ZuCommandResult::NotFound);
  EXPECT_EQ(tree.root.executeCommand(ZuCommandIds::Undo), ZuCommandResult::NotFound);
  EXPECT_EQ(tree.root.executeCommand(123456), ZuCommandResult::NotFound);
}

TEST(ZuCommandManagerTest, RegisteringAnIdTwiceKeepsTheFirstCommand) {
  ZuTestMainContext context;
  ZuCommandManager manager;
  auto* first = new ZuCountingCommand(ZuCommandIds::Quit, &context);
  // A QPointer turns null when its object is deleted, which is how the test sees that
  // registerCommand() destroys a command it refuses.
  QPointer<ZuCountingCommand> second = new ZuCountingCommand(ZuCommandIds::Quit, &context);
  EXPECT_TRUE(manager.registerCommand(first));
  EXPECT_FALSE(manager.registerCommand(second));
  EXPECT_TRUE(second.isNull());
  // False is returned here as well, but this time the command must not be deleted, since it is the
  // registered one; the run below still uses it.
  EXPECT_FALSE(manager.registerCommand(first));  // the same command again stays registered
  EXPECT_EQ(manager.commands().size(), 1);
  manager.executeCommand(ZuCommandIds::Quit);
  EXPECT_EQ(first->runs, 1);
}

TEST(ZuCommandManagerTest, StateChangesReachEveryBoundActionOfTheTree) {
  ZuTestTree tree;
  auto* color = new ZuCountingCommand(ZuCommandIds::CommentStrokeColor, &tree.docContext[0]);
  tree.docManager[0].registerCommand(color);
  // Actions bound to the id in the root (ribbon), in a document manager and in a single
  // view's manager, plus one for another id.
  ZuCommandAction* bound[3] = {
      tree.root.createCommandAction(ZuCommandIds::CommentStrokeColor, QIcon(), "Colour", true),
      tree.docManager[1].createCommandAction(ZuCommandIds::CommentStrokeColor, QIcon(), "C2"),
      tree.viewManager[0].createCommandAction(ZuCommandIds::CommentStrokeColor, QIcon(), "C3",
                                              true)};
  ZuCommandAction* unrelated =
      tree.root.createCommandAction(ZuCommandIds::CommentFillColor, QIcon(), "Fill");
  // Hidden managers' actions follow too.
  tree.docManager[1].setEnabled(false);

  // QSignalSpy is a QObject and cannot be copied or moved, so the vector holds pointers to the
  // spies.
  std::vector<std::unique_ptr<QSignalSpy>> applied;
  for (ZuCommandAction* action : bound)
    applied.push_back(std::make_unique<QSignalSpy>(action, &ZuCommandAction::sCustomDataApplied));
  QSignalSpy unrelatedApplied(unrelated, &ZuCommandAction::sCustomDataApplied);

  // The command lives in document manager 0, yet its state must reach actions in the root, in the
  // other document's switched-off manager and in a view manager.
  tree.docManager[0].setCommandEnabled(ZuCommandIds::CommentStrokeColor, false);
  for (ZuCommandAction* action : bound)
    EXPECT_FALSE(action->isEnabled());
  EXPECT_TRUE(unrelated->isEnabled());
  EXPECT_FALSE(tree.docManager[0].isCommandEnabled(ZuCommandIds::CommentStrokeColor));

  tree.docManager[0].setCommandChecked(ZuCommandIds::CommentStrokeColor, true);
  EXPECT_TRUE(bound[0]->isChecked());
  EXPECT_TRUE(bound[2]->isChecked());
  EXPECT_FALSE(bound[1]->isChecked());  // not checkable

  const QVariantHash data{{ZuCommandDataKey::Color, QColor(Qt::red)},
                          {ZuCommandDataKey::ColorType, 4},
                          {ZuCommandDataKey::ColorPossibleTypes, 1 | 2 | 4}};
  tree.docManager[0].setCommandCustomData(ZuCommandIds::CommentStrokeColor, data);
  tree.docManager[0].setCommandCustomDataValue(ZuCommandIds::CommentStrokeColor,
                                               ZuCommandDataKey::Opacity, 0.5);
  for (int i = 0; i < 3; ++i) {
    // One signal for the whole hash and one for the single value added after it. ASSERT is used
    // because at(1) below would be out of range with fewer.
    ASSERT_EQ(applied[i]->count(), 2);
    // The second signal carries the complete data, not just the new opacity, so the colour entries
    // from the first call must still be there. The possible types 1 | 2 | 4 arrive as 7.
    const QVariantHash received = applied[i]->at(1).at(0).toHash();
    EXPECT_EQ(received.value(ZuCommandDataKey::Color).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(received.value(ZuCommandDataKey::ColorType).toInt(), 4);
    EXPECT_EQ(received.value(ZuCommandDataKey::ColorPossibleTypes).toInt(), 7);
    EXPECT_EQ(received.value(ZuCommandDataKey::Opacity).toDouble(), 0.5);
    EXPECT_EQ(bound[i]->customData(), received);
  }
  EXPECT_EQ(unrelatedApplied.count(), 0);

  // The setters act on a manager's own commands only.
  tree.root.setCommandEnabled(ZuCommandIds::CommentStrokeColor, true);
  // The root has an action for this id but not the command, so its setter does nothing and the
  // command stays disabled from the earlier call.
  EXPECT_FALSE(color->isEnabled());
  EXPECT_FALSE(tree.root.isCommandEnabled(ZuCommandIds::CommentStrokeColor));
}

TEST(ZuCommandManagerTest, TriggeredActionsCopyTheirDataIntoTheCommandAndRunIt) {
  ZuTestTree tree;
  auto* width = new ZuCountingCommand(ZuCommandIds::CommentStrokeWidth, &tree.docContext[1]);
  tree.docManager[1].registerCommand(width);
  auto* rulers = new ZuCountingCommand(ZuCommandIds::RulersVisible, &tree.docContext[1]);
  tree.docManager[1].registerCommand(rulers);

  ZuCommandAction* widthAction =
      tree.root.createCommandAction(ZuCommandIds::CommentStrokeWidth, QIcon(), "Width");
  widthAction->setCustomDataValue(ZuCommandDataKey::StrokeWidth, 2.5);
  widthAction->setCustomDataValue(QString(), 1);
  // Triggering has to copy the action's data into the command before running it. Nothing else sets
  // data on this command, so the 2.5 seen in exec() came from the action, and the null key left no
  // entry.
  widthAction->trigger();
  EXPECT_EQ(width->runs, 1);
  EXPECT_EQ(width->dataWhenRun, QVariantHash({{ZuCommandDataKey::StrokeWidth, 2.5}}));

  ZuCommandAction* rulersAction =
      tree.root.createCommandAction(ZuCommandIds::RulersVisible, QIcon(), "Rulers", true);
  // Qt toggles a checkable action before it emits triggered, so the command must already see the
  // new checked state, true, when it runs.
  rulersAction->trigger();
  EXPECT_TRUE(rulersAction->isChecked());
  EXPECT_EQ(rulers->runs, 1);
  EXPECT_TRUE(rulers->checkedWhenRun);

  // An action whose command is hidden runs nothing; one without a manager neither.
  tree.docManager[1].setEnabled(false);
  widthAction->trigger();
  EXPECT_EQ(width->runs, 1);
  tree.docManager[1].setEnabled(true);
  // The id belongs to a command that can be reached again by now, so only the missing manager
  // keeps this action from running it.
  ZuCommandAction orphan(nullptr, ZuCommandIds::CommentStrokeWidth, QIcon(), "Orphan");
  orphan.trigger();
  EXPECT_EQ(width->runs, 1);
}

TEST(ZuCommandManagerTest, MenuActionsPropagateIntoTheToolButtonsDefaultAction) {
  ZuTestTree tree;
  auto* start = new ZuCountingCommand(ZuCommandIds::CommentLineStartStyle, &tree.docContext[0]);
  auto* end = new ZuCountingCommand(ZuCommandIds::CommentLineEndStyle, &tree.docContext[0]);
  tree.docManager[0].registerCommand(start);
  tree.docManager[0].registerCommand(end);
  // Both line style commands belong to document 0; switching off the other document leaves that
  // branch active.
  tree.docManager[1].setEnabled(false);

  QWidget window;
  auto* button = new QToolButton(&window);
  ZuCommandAction* defaultAction =
      tree.root.createCommandAction(ZuCommandIds::CommentLineStartStyle, QIcon(), "Default", true);
  button->setDefaultAction(defaultAction);
  auto* menu = new QMenu(button);
  button->setMenu(menu);
  ZuCommandAction* item = tree.root.createCommandAction(
      ZuCommandIds::CommentLineEndStyle, QIcon(), "Line end", true,
      ZuCommandAction::PropagateText | ZuCommandAction::PropagateCommandId |
          ZuCommandAction::PropagateCommandData | ZuCommandAction::PropagateToolTip |
          ZuCommandAction::PropagateCheckAndTrigger);
  // Ties the item to the menu, which is a child of the button and so of the window. The window is
  // declared after the tree and is destroyed first, taking the item with it, so the manager has to
  // cope with actions deleted from outside.
  item->setParent(menu);
  menu->addAction(item);
  item->setToolTip("End tip");
  item->setCustomDataValue(ZuCommandDataKey::Style, 3);

  // The copying has to come before the hand-over: the default action was created for the line
  // start style, and would run that command if it were triggered before receiving the item's id.
  item->trigger();
  EXPECT_EQ(defaultAction->text(), "Line end");
  EXPECT_EQ(defaultAction->toolTip(), "End tip");
  EXPECT_EQ(defaultAction->commandId(), ZuCommandIds::CommentLineEndStyle);
  EXPECT_EQ(defaultAction->customData().value(ZuCommandDataKey::Style).toInt(), 3);
  EXPECT_TRUE(defaultAction->isChecked());
  // The item ran its command, then the default action ran the command it now carries.
  EXPECT_EQ(end->runs, 2);
  // Zero runs confirm that the default action did not fire with its old id.
  EXPECT_EQ(start->runs, 0);

  // Without the hand-over bit only the copy happens.
  item->setPropagationFlags(ZuCommandAction::PropagateText);
  item->setText("Plain");
  item->trigger();
  EXPECT_EQ(defaultAction->text(), "Plain");
  // Up by one from 2: the item ran its own command and the default action was not triggered.
  EXPECT_EQ(end->runs, 3);

  // A default action pointing back at the item doesn't run forever.
  button->setDefaultAction(item);
  // The item is now its own default action, so handing over the trigger leads straight back to it.
  // The count may rise only from 3 to 4, one run for one trigger.
  item->setPropagationFlags(ZuCommandAction::PropagateCheckAndTrigger);
  item->trigger();
  EXPECT_EQ(end->runs, 4);
}

TEST(ZuCommandManagerTest, SyncAndShortcutsAndActionLifetimes) {
  ZuTestTree tree;
  auto* rulers = new ZuCountingCommand(ZuCommandIds::RulersVisible, &tree.docContext[0]);
  tree.docManager[0].registerCommand(rulers);
  tree.docManager[1].setEnabled(false);
  // Set before the action exists, so the new action starts out of step with the command and the
  // sync below has something to correct.
  rulers->setChecked(true);
  rulers->setCustomData({{ZuCommandDataKey::Scale, 2.0}});

  ZuCommandAction* action =
      tree.root.createCommandAction(ZuCommandIds::RulersVisible, QIcon(), "Rulers", true);
  ZuCommandAction* missing = tree.root.createCommandAction(777777, QIcon(), "Missing");
  missing->setEnabled(false);
  QSignalSpy toggled(action, &QAction::toggled);
  QSignalSpy applied(action, &ZuCommandAction::sCustomDataApplied);
  tree.root.syncCommandActions(false);
  EXPECT_TRUE(action->isChecked());
  // An unforced sync fires toggled only for the real change from unchecked to checked.
  EXPECT_EQ(toggled.count(), 1);
  EXPECT_EQ(applied.count(), 1);
  EXPECT_EQ(action->customData().value(ZuCommandDataKey::Scale).toDouble(), 2.0);
  EXPECT_FALSE(missing->isEnabled());            // no command: left alone
  tree.viewManager[0].syncCommandActions(true);  // forced: the signals fire again
  EXPECT_TRUE(action->isChecked());
  // The forced sync adds two toggles, off and back on, because QAction emits the signal only on a
  // change and the action must end up checked again. The data signal fires just once more.
  EXPECT_EQ(toggled.count(), 3);
  EXPECT_EQ(applied.count(), 2);

  // Application shortcuts: only enabled, widget-parented, flagged root actions fire.
  QWidget window;
  // The conditions are added one at a time from here, so each refusal has a single cause: first no
  // parent widget, then no flag, then a disabled action.
  action->setShortcut(QKeySequence("Ctrl+R"));
  EXPECT_FALSE(tree.root.triggerShortcut(QKeySequence("Ctrl+R")));  // no parent widget
  action->setParent(&window);
  EXPECT_FALSE(tree.root.triggerShortcut(QKeySequence("Ctrl+R")));  // no flag
  action->setApplicationShortcut(true);
  rulers->setEnabled(false);  // disables the action
  // Asked on a view manager, while the action belongs to the root; the successful call below takes
  // the same route.
  EXPECT_FALSE(tree.viewManager[0].triggerShortcut(QKeySequence("Ctrl+R")));
  rulers->setEnabled(true);
  EXPECT_TRUE(tree.viewManager[0].triggerShortcut(QKeySequence("Ctrl+R")));
  EXPECT_EQ(rulers->runs, 1);
  // No action carries this key sequence, so the caller is told that nothing was triggered.
  EXPECT_FALSE(tree.root.triggerShortcut(QKeySequence("Ctrl+T")));

  // An action deleted with the widget it was parented to leaves its manager at once.
  const int before = tree.root.actions().size();
  // Deleting a child QObject also removes it from its parent, so the window will not delete it a
  // second time.
  delete action;
  EXPECT_EQ(tree.root.actions().size(), before - 1);
  rulers->setChecked(false);  // nothing left to reach the deleted action

  // A child manager outlives its parent as a root.
  auto* parent = new ZuCommandManager;
  // The child is on the stack, so the parent's destructor may only detach it, never delete it.
  ZuCommandManager child(parent);
  QPointer<ZuCommandAction> parentAction = parent->createCommandAction(1, QIcon(), "x");
  delete parent;
  // The parent's own actions, unlike its child managers, are deleted along with it.
  EXPECT_TRUE(parentAction.isNull());
  EXPECT_EQ(child.parentManager(), nullptr);
  EXPECT_EQ(child.root(), &child);
}

TEST(ZuCommandIdsTest, IdsAndDataKeysAreThePersistentOnes) {
  using namespace ZuCommandIds;
  // The numbers and key strings are spelled out instead of being taken from the constants, so
  // renumbering an id or renaming a key makes this test fail.
  EXPECT_EQ(kindOf(OpenPDFDocumentsAsk), Kind::Application);
  EXPECT_EQ(kindOf(FontInspector), Kind::Application);
  EXPECT_EQ(kindOf(TextSelectToolbarBookmark), Kind::View);
  EXPECT_EQ(kindOf(Redo), Kind::Document);
  EXPECT_EQ(kindOf(2000), Kind::None);
  EXPECT_EQ(activateTool(ZuPDFToolId::TextSelect), 200107);
  EXPECT_EQ(constrainView(ConstrainPageWidth), 100501);
  // The argument counts from 1, not 0: 1 gives 100700 and 7 gives 100706.
  EXPECT_EQ(textSelectToolbarMarkup(1), 100700);
  EXPECT_EQ(textSelectToolbarMarkup(7), 100706);
  EXPECT_EQ(exportPDFDocument(ExportExtractedImages), 1405);
  EXPECT_EQ(Undo, 204900);
  // QVector compares element by element, so the order of the ids is checked as well.
  EXPECT_EQ(disabledWithoutDocuments(),
            QVector<int>({200, 201, 202, 203, 300, 700, 701, 1400, 1401, 1402, 1403, 1404, 1405}));
  EXPECT_EQ(ZuCommandDataKey::ColorPossibleTypes, "color_possible_types");
  EXPECT_EQ(ZuCommandDataKey::FontStyleDifferent, "font_style_different");
  EXPECT_EQ(ZuCommandDataKey::HeadlineTag, "headline_tag");

  QVector<float> dashes;
  // Blanks around the pattern are tolerated. The three values can be held exactly in a float, so
  // comparing them with == is reliable.
  EXPECT_TRUE(ZuCommandDataKey::parseDashPattern(" 3|1.5|0.5 ", &dashes));
  EXPECT_EQ(dashes, QVector<float>({3.0f, 1.5f, 0.5f}));
  EXPECT_TRUE(ZuCommandDataKey::parseDashPattern("", &dashes));
  EXPECT_TRUE(dashes.isEmpty());
  // The first part parses and the second does not. On failure the list must come back empty and
  // not hold the 3 read so far.
  EXPECT_FALSE(ZuCommandDataKey::parseDashPattern("3|x", &dashes));
  EXPECT_TRUE(dashes.isEmpty());
}
