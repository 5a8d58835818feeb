/*
 * Checks the ribbon that ZuMainRibbonBuilder makes against tables of what it should hold. The
 * fixture builds a fresh ribbon on a recording command manager for each test, and entry() finds
 * the button of a table row in the widget tree. From there the tests go both ways: they trigger a
 * button's action and count the runs in the manager, or change a command's state in the manager
 * and look at the button. The manager holds no commands of the test when the ribbon is built, so a
 * test adds the ones it needs afterwards. A new ribbon entry needs a row in kRows to be covered.
 */
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "commands/framework/zucommandaction.h"
#include "commands/framework/zucommandids.h"
#include "commands/framework/zupdftoolids.h"
#include "mainwindow/zumainmenu.h"
#include "mainwindow/zumainribbonbuilder.h"
#include "tests/widgets/recordingcommand.h"
#include "widgets/ribbon/zuribbon.h"
#include "widgets/ribbon/zuribbonmainmenu.h"
#include "widgets/ribbonitems/zusearchtextitem.h"

namespace {

// Every entry the ribbon makes by the entry recipe, as the tables of the ribbon list them:
// tab, category, command id, shortcut ("" none, "@help" the platform's help key), checkable,
// pin location ("" not pinnable).
struct Row {
  const char* tab;
  const char* category;
  int id;
  const char* shortcut;
  bool checkable;
  const char* location;
};

// The same command may stand in more than one category: FormFieldsHighlightSwitch is pinnable
// under "start" but has an empty location under "forms". Tests that loop over the rows must
// therefore not take the id as a unique key. Rows made with activateTool() are all checkable,
// since a tool stays active after the press, and the convert rows have no pin location.
const Row kRows[] = {
    {"start", "bookmark", ZuCommandIds::CreateBookmarkFromView, "Ctrl+B", false,
     "Start -> Bookmark"},
    {"start", "snapshot", ZuCommandIds::activateTool(ZuPDFToolId::SnapshotView), "", true,
     "Start -> Snapshot"},
    {"start", "snapshot", ZuCommandIds::activateTool(ZuPDFToolId::SnapshotSection), "", true,
     "Start -> Snapshot"},
    {"start", "snapshot", ZuCommandIds::activateTool(ZuPDFToolId::SnapshotPageSection), "", true,
     "Start -> Snapshot"},
    {"start", "snapshot", ZuCommandIds::SaveSnapshotInClipboardToFile, "", false,
     "Start -> Snapshot"},
    {"start", "blacken", ZuCommandIds::activateTool(ZuPDFToolId::BlackenText), "", true,
     "Start -> Blackening"},
    {"start", "forms", ZuCommandIds::FormFieldsHighlightSwitch, "", true, "Start -> Forms"},
    {"start", "security", ZuCommandIds::EditPlannedSecurity, "", false, "Start -> Security"},
    {"start", "help", ZuCommandIds::OpenHelpWebsite, "@help", false, "Start -> Help"},
    {"start", "help", ZuCommandIds::OpenAboutDialog, "", false, "Start -> Help"},
    {"start", "update", ZuCommandIds::Updates, "", false, "Start -> Update"},
    {"view", "zoom", ZuCommandIds::ScaleViewToOne, "Ctrl+1", true, "View -> Zoom"},
    {"view", "zoom", ZuCommandIds::constrainView(ZuCommandIds::ConstrainCompletePage), "Ctrl+2",
     true, "View -> Zoom"},
    {"view", "zoom", ZuCommandIds::constrainView(ZuCommandIds::ConstrainPageWidth), "Ctrl+3", true,
     "View -> Zoom"},
    {"view", "zoom", ZuCommandIds::constrainView(ZuCommandIds::ConstrainPageHeight), "Ctrl+4", true,
     "View -> Zoom"},
    {"view", "zoom", ZuCommandIds::activateTool(ZuPDFToolId::ZoomToArea), "Ctrl+5", true,
     "View -> Zoom"},
    {"view", "goto", ZuCommandIds::ViewHistoryBack, "Alt+Left", false, "View -> Goto"},
    {"view", "goto", ZuCommandIds::ViewHistoryForward, "Alt+Right", false, "View -> Goto"},
    {"view", "layout", ZuCommandIds::switchViewMode(ZuCommandIds::SinglePageMode), "", true,
     "View -> Layout"},
    {"view", "layout", ZuCommandIds::switchViewMode(ZuCommandIds::MultiPageMode), "", true,
     "View -> Layout"},
    {"view", "layout", ZuCommandIds::switchViewMode(ZuCommandIds::MultiPageCoverMode), "", true,
     "View -> Layout"},
    {"view", "layout", ZuCommandIds::switchViewMode(ZuCommandIds::FloatingMode), "", true,
     "View -> Layout"},
    {"view", "layout", ZuCommandIds::switchViewMode(ZuCommandIds::FloatingMultiPageMode), "", true,
     "View -> Layout"},
    {"view", "layout", ZuCommandIds::switchViewMode(ZuCommandIds::FloatingMultiPageCoverMode), "",
     true, "View -> Layout"},
    {"view", "split", ZuCommandIds::SplitViewNone, "", true, "View -> Splitting"},
    {"view", "split", ZuCommandIds::SplitViewHorizontal, "", true, "View -> Splitting"},
    {"view", "split", ZuCommandIds::SplitViewVertical, "", true, "View -> Splitting"},
    {"view", "assist", ZuCommandIds::activateTool(ZuPDFToolId::Magnifier), "", true,
     "View -> Assistance"},
    {"view", "measure", ZuCommandIds::RulersVisible, "Ctrl+R", true, "View -> Measure"},
    {"view", "measure", ZuCommandIds::activateTool(ZuPDFToolId::MeasureDistance), "", true,
     "View -> Measure"},
    {"view", "measure", ZuCommandIds::activateTool(ZuPDFToolId::MeasureAngle), "", true,
     "View -> Measure"},
    {"view", "measure", ZuCommandIds::activateTool(ZuPDFToolId::MeasureArea), "", true,
     "View -> Measure"},
    {"comment", "text_markup", ZuCommandIds::activateTool(ZuPDFToolId::Highlight), "", true,
     "Comment -> Markup text"},
    {"comment", "text_markup", ZuCommandIds::activateTool(ZuPDFToolId::Underline), "", true,
     "Comment -> Markup text"},
    {"comment", "text_markup", ZuCommandIds::activateTool(ZuPDFToolId::StrikeOut), "", true,
     "Comment -> Markup text"},
    {"comment", "text_markup", ZuCommandIds::activateTool(ZuPDFToolId::Squiggly), "", true,
     "Comment -> Markup text"},
    {"comment", "text_markup", ZuCommandIds::activateTool(ZuPDFToolId::HighlightAndComment), "",
     true, "Comment -> Markup text"},
    {"comment", "text_markup", ZuCommandIds::activateTool(ZuPDFToolId::StrikeOutAndComment), "",
     true, "Comment -> Markup text"},
    {"comment", "pin", ZuCommandIds::activateTool(ZuPDFToolId::TextNote), "", true,
     "Comment -> Pin"},
    {"comment", "links", ZuCommandIds::activateTool(ZuPDFToolId::LinkRect), "", true,
     "Comment -> Links"},
    {"comment", "links", ZuCommandIds::activateTool(ZuPDFToolId::TextLink), "", true,
     "Comment -> Links"},
    {"comment", "freehand", ZuCommandIds::activateTool(ZuPDFToolId::InkPen), "", true,
     "Comment -> Freehand"},
    {"comment", "freehand", ZuCommandIds::activateTool(ZuPDFToolId::InkRubber), "", true,
     "Comment -> Freehand"},
    {"comment", "shapes", ZuCommandIds::activateTool(ZuPDFToolId::Line), "", true,
     "Comment -> Shapes"},
    {"comment", "shapes", ZuCommandIds::activateTool(ZuPDFToolId::Rectangle), "", true,
     "Comment -> Shapes"},
    {"comment", "shapes", ZuCommandIds::activateTool(ZuPDFToolId::Polygon), "", true,
     "Comment -> Shapes"},
    {"comment", "shapes", ZuCommandIds::activateTool(ZuPDFToolId::Arrow), "", true,
     "Comment -> Shapes"},
    {"comment", "shapes", ZuCommandIds::activateTool(ZuPDFToolId::Ellipse), "", true,
     "Comment -> Shapes"},
    {"comment", "shapes", ZuCommandIds::activateTool(ZuPDFToolId::Polyline), "", true,
     "Comment -> Shapes"},
    {"convert", "import", ZuCommandIds::importPDFDocument(ZuCommandIds::ImportDocx), "", false, ""},
    {"convert", "import", ZuCommandIds::importPDFDocument(ZuCommandIds::ImportRtf), "", false, ""},
    {"convert", "import", ZuCommandIds::importPDFDocument(ZuCommandIds::ImportTxt), "", false, ""},
    {"convert", "import", 10, "", false, ""},
    {"convert", "import", 11, "", false, ""},
    {"convert", "export", ZuCommandIds::exportPDFDocument(ZuCommandIds::ExportDocx), "", false, ""},
    {"convert", "export", ZuCommandIds::exportPDFDocument(ZuCommandIds::ExportRtf), "", false, ""},
    {"convert", "export", ZuCommandIds::exportPDFDocument(ZuCommandIds::ExportTxt), "", false, ""},
    {"convert", "export", ZuCommandIds::exportPDFDocument(ZuCommandIds::ExportXls), "", false, ""},
    {"convert", "export", ZuCommandIds::exportPDFDocument(ZuCommandIds::ExportPageImages), "",
     false, ""},
    {"convert", "export", ZuCommandIds::exportPDFDocument(ZuCommandIds::ExportExtractedImages), "",
     false, ""},
    {"edit", "text", ZuCommandIds::activateTool(ZuPDFToolId::TextBox), "", true, "Edit -> Text"},
    {"edit", "text", ZuCommandIds::activateTool(ZuPDFToolId::ReconstructText), "", true,
     "Edit -> Text"},
    {"edit", "text", ZuCommandIds::documentWideTextEdit(ZuCommandIds::HeaderText), "", false,
     "Edit -> Text"},
    {"edit", "text", ZuCommandIds::documentWideTextEdit(ZuCommandIds::FooterText), "", false,
     "Edit -> Text"},
    {"edit", "text", ZuCommandIds::documentWideTextEdit(ZuCommandIds::PageNumbering), "", false,
     "Edit -> Text"},
    {"edit", "image", ZuCommandIds::activateTool(ZuPDFToolId::Image), "", true, "Edit -> Image"},
    {"forms", "fields", ZuCommandIds::activateTool(ZuPDFToolId::PushButtonField), "", true,
     "Forms -> Fields"},
    {"forms", "fields", ZuCommandIds::activateTool(ZuPDFToolId::CheckBoxField), "", true,
     "Forms -> Fields"},
    {"forms", "fields", ZuCommandIds::activateTool(ZuPDFToolId::RadioButtonField), "", true,
     "Forms -> Fields"},
    {"forms", "fields", ZuCommandIds::activateTool(ZuPDFToolId::ListBoxField), "", true,
     "Forms -> Fields"},
    {"forms", "fields", ZuCommandIds::activateTool(ZuPDFToolId::ComboBoxField), "", true,
     "Forms -> Fields"},
    {"forms", "fields", ZuCommandIds::activateTool(ZuPDFToolId::TextField), "", true,
     "Forms -> Fields"},
    {"forms", "forms", ZuCommandIds::FormFieldsHighlightSwitch, "", true, ""},
    {"forms", "data", ZuCommandIds::formFieldsExport(1), "", false, "Forms -> Data"},
    {"forms", "data", ZuCommandIds::formFieldsReset(1), "", false, "Forms -> Data"},
    {"advanced", "toc", ZuCommandIds::activateTool(ZuPDFToolId::MarkHeadline), "", true,
     "Advanced -> Table of contents"},
    {"advanced", "toc", ZuCommandIds::activateTool(ZuPDFToolId::EraseHeadline), "", true,
     "Advanced -> Table of contents"},
    {"advanced", "toc", ZuCommandIds::TOCGenerate, "", false, "Advanced -> Table of contents"},
    {"advanced", "extras", ZuCommandIds::OpenSplitMergeTool, "", false, "Advanced -> Extras"},
    {"advanced", "extras", ZuCommandIds::OpenFileSizeReduceTool, "", false, "Advanced -> Extras"},
};

// Tabs visited by the tests that look for the standard tools in each tab; a new tab has to be
// added here as well as to the list in TabsAndCategoriesInOrder.
const char* const kTabs[] = {"start", "view", "comment", "convert", "edit", "forms", "advanced"};

// The ids of the command-bound widgets, by tab and category.
struct WidgetRow {
  const char* tab;
  const char* category;
  QList<int> ids;
};
// These controls are not all plain entry buttons, so they are looked up by the command actions
// found beneath the category instead of through entry(). The check asks whether each id is
// present: the order within a row does not matter, and further ids in the category do not fail it.
const WidgetRow kWidgetRows[] = {
    {"start",
     "search",
     {ZuCommandIds::SearchTextBase, ZuCommandIds::SearchTextBase + 1,
      ZuCommandIds::SearchTextBase + 2, ZuCommandIds::SearchTextBase + 3}},
    {"view",
     "zoom",
     {ZuCommandIds::ScaleViewSmaller, ZuCommandIds::ScaleViewTo, ZuCommandIds::ScaleViewLarger}},
    {"view",
     "goto",
     {ZuCommandIds::JumpToFirstPage, ZuCommandIds::JumpToPreviousPage, ZuCommandIds::JumpToPage,
      ZuCommandIds::JumpToNextPage, ZuCommandIds::JumpToLastPage}},
    {"view",
     "layout",
     {ZuCommandIds::RotateViewLeft, ZuCommandIds::RotateViewRight, ZuCommandIds::RotateViewTo0,
      ZuCommandIds::RotateViewTo90, ZuCommandIds::RotateViewTo180,
      ZuCommandIds::RotateViewToMinus90}},
    {"comment",
     "style",
     {ZuCommandIds::CommentStrokeColor, ZuCommandIds::CommentFillColor,
      ZuCommandIds::CommentOpacity, ZuCommandIds::CommentStrokeWidth,
      ZuCommandIds::CommentStrokeDashPattern, ZuCommandIds::CommentLineStartStyle,
      ZuCommandIds::CommentLineEndStyle, ZuCommandIds::CommentIcon}},
    {"comment",
     "textformat",
     {ZuCommandIds::CommentPopupTextFont, ZuCommandIds::CommentPopupTextSize,
      ZuCommandIds::CommentPopupTextStyleBase, ZuCommandIds::CommentPopupTextStyleBase + 1,
      ZuCommandIds::CommentPopupTextStyleBase + 2, ZuCommandIds::CommentPopupTextStyleBase + 3,
      ZuCommandIds::CommentPopupTextColor}},
    {"edit",
     "text",
     {ZuCommandIds::documentWideTextEdit(10), ZuCommandIds::documentWideTextEdit(11),
      ZuCommandIds::documentWideTextEdit(12)}},
    {"edit",
     "textformat",
     {ZuCommandIds::EditTextFont, ZuCommandIds::EditTextSize, ZuCommandIds::EditTextStyleBase,
      ZuCommandIds::EditTextStyleBase + 5, ZuCommandIds::EditTextColor,
      ZuCommandIds::EditTextOpacity, ZuCommandIds::EditTextAlignBase + 3,
      ZuCommandIds::EditTextVAlignBase + 2, ZuCommandIds::EditTextLineSpacing,
      ZuCommandIds::EditTextCharSpacing}},
    {"advanced", "toc", {ZuCommandIds::TOCHeadlineTag}},
};

class RibbonBuilderTest : public ::testing::Test {
 protected:
  // The builder keeps working with the manager it gets here, so the manager has to outlive it.
  void SetUp() override { builder = std::make_unique<ZuMainRibbonBuilder>(&root.manager, nullptr); }
  // Takes the ribbon and its actions down while the manager still exists. The member order below
  // gives the same sequence, as builder is declared after root and so is destroyed before it.
  void TearDown() override { builder.reset(); }
  ZuRibbonMenu* ribbon() const { return builder->ribbonMenu(); }
  ZuRibbonCategory* category(const char* p_tab, const char* p_category) const {
    ZuRibbonTab* tab = ribbon()->tab(QLatin1String(p_tab));
    // A missing tab ends in null instead of a crash, so the caller can report the tab and category
    // by name.
    return tab ? tab->category(QLatin1String(p_category)) : nullptr;
  }
  // The entry button of an id in a category.
  QToolButton* entry(const Row& p_row) const {
    // The look-up reads tab, category and id alone. That is why tests can pass a row with the
    // shortcut, checkable and location fields left blank or false.
    ZuRibbonCategory* c = category(p_row.tab, p_row.category);
    if (!c)
      return nullptr;
    for (QToolButton* button : c->findChildren<QToolButton*>()) {
      // qobject_cast turns a missing default action, or one that is no ZuCommandAction, into null,
      // and such buttons are passed over.
      auto* action = qobject_cast<ZuCommandAction*>(button->defaultAction());
      // The button type is checked as well, because another kind of tool button in the category
      // may carry an action with the same id. The first match wins.
      if (action && action->commandId() == p_row.id && dynamic_cast<ZuRibbonToolButton*>(button))
        return button;
    }
    return nullptr;
  }
  static QList<int> idsIn(QWidget* p_widget) {
    QList<int> ids;
    // findChildren() searches the whole subtree, so actions held by nested widgets and menus count
    // too.
    for (ZuCommandAction* action : p_widget->findChildren<ZuCommandAction*>())
      ids << action->commandId();
    return ids;
  }

  // Declared before the builder on purpose of lifetime: members are destroyed in reverse order.
  RecordingManager root;
  std::unique_ptr<ZuMainRibbonBuilder> builder;
};

TEST_F(RibbonBuilderTest, TabsAndCategoriesInOrder) {
  // Object names are compared, not the visible titles, since the names are what tab() and
  // category() look up.
  QStringList tabs;
  for (ZuRibbonTab* tab : ribbon()->tabs())
    tabs << tab->objectName();
  EXPECT_EQ(tabs,
            (QStringList{"start", "view", "comment", "convert", "edit", "forms", "advanced"}));
  // Lists the category names of a tab in ribbon order. The tab is used without a null check, so it
  // must exist; the comparison of the tab list above reports a missing one first.
  auto names = [this](const char* p_tab) {
    QStringList list;
    for (ZuRibbonCategory* c : ribbon()->tab(QLatin1String(p_tab))->categories())
      list << c->objectName();
    return list;
  };
  EXPECT_EQ(names("start"), (QStringList{"tools", "bookmark", "snapshot", "blacken", "search",
                                         "forms", "security", "help", "update"}));
  EXPECT_EQ(names("view"),
            (QStringList{"tools", "zoom", "goto", "layout", "split", "assist", "measure"}));
  EXPECT_EQ(names("comment"), (QStringList{"tools", "text_markup", "pin", "links", "freehand",
                                           "shapes", "stamp", "style", "textformat"}));
  EXPECT_EQ(names("convert"), (QStringList{"tools", "import", "export"}));
  const QStringList edit = names("edit");
  // The "debug" category depends on where the test program runs from, so both forms are accepted.
  // When it is there, its place between "textformat" and "image" is still checked.
  if (edit.contains(QStringLiteral("debug")))
    EXPECT_EQ(edit, (QStringList{"tools", "text", "textformat", "debug", "image", "sign"}));
  else
    EXPECT_EQ(edit, (QStringList{"tools", "text", "textformat", "image", "sign"}));
  EXPECT_EQ(names("forms"), (QStringList{"tools", "fields", "forms", "data"}));
  EXPECT_EQ(names("advanced"), (QStringList{"tools", "toc", "extras"}));
  EXPECT_EQ(ribbon()->mainButton()->text(), QStringLiteral("File"));
  // The first argument is the folder of the program, the second the build folder. A folder below
  // the build folder counts, as "/build/x/tests" lies in "/build/x".
  EXPECT_TRUE(ZuMainRibbonBuilder::showsDebugCategory(QStringLiteral("/build/x/tests"),
                                                      QStringLiteral("/build/x")));
  EXPECT_FALSE(ZuMainRibbonBuilder::showsDebugCategory(QStringLiteral("/usr/bin"),
                                                       QStringLiteral("/build/x")));
  // The comparison keeps upper and lower case apart, so "/Build/x" does not match "/build/x".
  EXPECT_FALSE(ZuMainRibbonBuilder::showsDebugCategory(QStringLiteral("/Build/x"),
                                                       QStringLiteral("/build/x")));
  // An empty build folder has to be ruled out separately: every path starts with the empty string,
  // so a bare prefix test would show the category everywhere.
  EXPECT_FALSE(ZuMainRibbonBuilder::showsDebugCategory(QStringLiteral("/usr/bin"), QString()));
}

TEST_F(RibbonBuilderTest, EveryEntrySitsInItsCategoryWithItsShortcutAndPin) {
  for (const Row& row : kRows) {
    QToolButton* button = entry(row);
    // Stops the test at the first missing button, since the lines below would dereference null.
    // The message names the row, as the loop itself gives no hint which one failed.
    ASSERT_NE(button, nullptr) << row.tab << "/" << row.category << " " << row.id;
    auto* action = static_cast<ZuCommandAction*>(button->defaultAction());
    // The button owns its action, so the same command in two categories has two actions, each of
    // which dies with its button.
    EXPECT_EQ(action->parent(), button);
    EXPECT_EQ(action->isCheckable(), row.checkable) << row.id;
    // qstrcmp() returns 0 on equality. "@help" is replaced by the platform's own help key, which
    // can differ between systems, and an empty text gives an empty key sequence that stands for no
    // shortcut.
    const QKeySequence expected = qstrcmp(row.shortcut, "@help") == 0
                                      ? QKeySequence(QKeySequence::HelpContents)
                                      : QKeySequence(QString::fromLatin1(row.shortcut));
    EXPECT_EQ(action->shortcut(), expected) << row.id;
    // The application shortcut flag has to follow the presence of a key: set for "Ctrl+B", not set
    // for a row with "".
    EXPECT_EQ(action->isApplicationShortcut(), !expected.isEmpty()) << row.id;
    if (!expected.isEmpty()) {
      // With this context the key works from any window of the application, not just while the
      // ribbon has the focus. Rows without a key are left out, as the context means nothing for
      // them.
      EXPECT_EQ(action->shortcutContext(), Qt::ApplicationShortcut) << row.id;
    }
    // Tests the first character: an empty location starts with the terminating zero and so means
    // not pinnable, while "View -> Zoom" starts with 'V' and means pinnable.
    EXPECT_EQ(action->isQuickPinnable(), *row.location != 0) << row.id;
    if (*row.location) {
      EXPECT_EQ(action->quickPinLocationText(), QString::fromLatin1(row.location)) << row.id;
    }
    EXPECT_FALSE(action->whatsThis().isEmpty()) << row.id;
    // The tool tip is rich text built as a table; a plain tool tip, such as the one Qt derives
    // from the action text, would fail here.
    EXPECT_TRUE(action->toolTip().startsWith(QStringLiteral("<table>"))) << row.id;
  }
  for (const WidgetRow& row : kWidgetRows) {
    ZuRibbonCategory* c = category(row.tab, row.category);
    ASSERT_NE(c, nullptr) << row.category;
    // Collected once for the category and then searched for each expected id.
    const QList<int> ids = idsIn(c);
    for (int id : row.ids)
      EXPECT_TRUE(ids.contains(id)) << row.tab << "/" << row.category << " " << id;
  }
}

TEST_F(RibbonBuilderTest, EveryTabStartsWithTheThreeTools) {
  for (const char* tab : kTabs) {
    ZuRibbonCategory* tools = category(tab, "tools");
    ASSERT_NE(tools, nullptr) << tab;
    // Compares pointers, so "tools" must be the first category of the tab and not merely one of
    // them.
    EXPECT_EQ(ribbon()->tab(QLatin1String(tab))->categories().first(), tools);
    QList<int> ids;
    // The casts are unchecked: they rely on this category holding nothing but tool buttons with a
    // ZuCommandAction as default action. An item of another kind added here would make the test
    // itself misbehave instead of failing cleanly.
    for (ZuRibbonItem* item : tools->content()->items())
      ids << static_cast<ZuCommandAction*>(
                 static_cast<QToolButton*>(item->widget())->defaultAction())
                 ->commandId();
    // Unlike the check of the widget rows, this one compares whole lists, so order matters and a
    // fourth tool would fail it.
    EXPECT_EQ(ids, (QList<int>{ZuCommandIds::activateTool(ZuPDFToolId::Hand),
                               ZuCommandIds::activateTool(ZuPDFToolId::HandEditor),
                               ZuCommandIds::activateTool(ZuPDFToolId::TextSelect)}))
        << tab;
    for (ZuRibbonItem* item : tools->content()->items()) {
      auto* action =
          static_cast<ZuCommandAction*>(static_cast<QToolButton*>(item->widget())->defaultAction());
      // The pin location is the same in all tabs and names no tab, unlike the "Tab -> Category"
      // form of the other entries.
      EXPECT_EQ(action->quickPinLocationText(), QStringLiteral("Standard tools"));
      EXPECT_TRUE(action->isCheckable());
    }
  }
}

TEST_F(RibbonBuilderTest, TriggeringRunsExactlyThatCommandAndStatesFollowIt) {
  QList<int> ids;
  for (const Row& row : kRows) {
    // Drops repeated ids, such as FormFieldsHighlightSwitch, which has a row in two tabs, so that
    // each command is added once.
    if (!ids.contains(row.id))
      ids << row.id;
  }
  // All commands are in place before the first press; otherwise a press that runs a wrong command
  // could go unnoticed.
  for (int id : ids)
    root.add(id);
  for (const Row& row : kRows) {
    QToolButton* button = entry(row);
    ASSERT_NE(button, nullptr);
    // Counts are compared with those just before the press, because an id in two rows is pressed
    // twice. FormFieldsHighlightSwitch, for example, has 1 run from its "start" button when its
    // "forms" button is pressed, and must then show 2.
    QMap<int, int> before;
    for (int id : ids)
      before[id] = root.get(id)->runs;
    button->defaultAction()->trigger();
    // Goes through all commands, not just the pressed one: the pressed id must grow by 1 and the
    // others by 0, which also catches two entries that were wired to each other's commands.
    for (int id : ids)
      EXPECT_EQ(root.get(id)->runs, before[id] + (id == row.id ? 1 : 0))
          << "pressing " << row.id << " ran " << id;

    // The state is changed in the manager, never on the button, to show that it travels from the
    // command through the action to the button.
    root.manager.setCommandEnabled(row.id, false);
    EXPECT_FALSE(button->defaultAction()->isEnabled()) << row.id;
    EXPECT_FALSE(button->isEnabled()) << row.id;
    // Enabled again, since a later row may use the same command and a disabled action ignores
    // trigger().
    root.manager.setCommandEnabled(row.id, true);
    EXPECT_TRUE(button->isEnabled()) << row.id;
    // Buttons that are not checkable stay unchecked whatever the command says, so they are left
    // out. The check mark is taken back afterwards to leave a shared command as it was.
    if (row.checkable) {
      root.manager.setCommandChecked(row.id, true);
      EXPECT_TRUE(button->isChecked()) << row.id;
      root.manager.setCommandChecked(row.id, false);
      EXPECT_FALSE(button->isChecked()) << row.id;
    }
  }
}

TEST_F(RibbonBuilderTest, EntriesWithoutACommandShowDisabled) {
  root.add(ZuCommandIds::OpenAboutDialog);
  // Brings the entries in line with the commands the manager holds now; they were made before the
  // about command was added.
  ZuMainRibbonBuilder::updateEntryStates(&root.manager);
  const Row about = {"start", "help", ZuCommandIds::OpenAboutDialog, "", false, ""};
  const Row help = {"start", "help", ZuCommandIds::OpenHelpWebsite, "", false, ""};
  EXPECT_TRUE(entry(about)->isEnabled());
  EXPECT_FALSE(entry(help)->isEnabled());
  // isHidden() tells whether the widget was hidden explicitly. isVisible() would be no use here,
  // as it is false for any widget whose window has not been shown.
  EXPECT_FALSE(entry(help)->isHidden());
  // Once 900 is registered, the next refresh has to turn the help entry on, so the state must be
  // worked out anew and not kept from the first refresh.
  root.add(900);
  ZuMainRibbonBuilder::updateEntryStates(&root.manager);
  EXPECT_TRUE(entry(help)->isEnabled());
}

TEST_F(RibbonBuilderTest, ToolShortcutsCheckTheToolInEveryTab) {
  root.add(ZuCommandIds::activateTool(ZuPDFToolId::HandEditor));
  ribbon()->show();
  EXPECT_TRUE(root.manager.triggerShortcut(QKeySequence(QStringLiteral("Alt+2"))));
  // Each of the seven tabs has its own button for this tool, yet the key must run the command once
  // and must not be lost as ambiguous between them.
  EXPECT_EQ(root.get(ZuCommandIds::activateTool(ZuPDFToolId::HandEditor))->runs, 1);
  // Recording a run does not check anything by itself, so the test sets the state as the tool
  // would, and the buttons of all tabs have to show it, not just the one in the visible tab.
  root.manager.setCommandChecked(ZuCommandIds::activateTool(ZuPDFToolId::HandEditor), true);
  for (const char* tab : kTabs) {
    const Row editor = {tab, "tools", ZuCommandIds::activateTool(ZuPDFToolId::HandEditor),
                        "",  true,    ""};
    EXPECT_TRUE(entry(editor)->isChecked()) << tab;
  }
}

TEST_F(RibbonBuilderTest, RotateButtonTakesOverThePickedRotation) {
  root.add(ZuCommandIds::RotateViewLeft);
  RecordingCommand* right = root.add(ZuCommandIds::RotateViewRight);
  RecordingCommand* ninety = root.add(ZuCommandIds::RotateViewTo90);
  QMenu* menu = builder->rotateMenu();
  ASSERT_NE(menu, nullptr);
  // Six actions, matching the six rotate ids listed for the layout category in kWidgetRows: left,
  // right, and the four fixed angles. The indexes used below rely on that order.
  ASSERT_EQ(menu->actions().size(), 6);
  // The menu is a child of its button, which is how the test gets from one to the other.
  auto* button = qobject_cast<QToolButton*>(menu->parent());
  ASSERT_NE(button, nullptr);
  // In this mode the button face runs the default action and a separate arrow opens the menu, so
  // the face needs a rotation of its own; it starts with RotateViewLeft.
  EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);
  auto* buttonAction = static_cast<ZuCommandAction*>(button->defaultAction());
  EXPECT_EQ(buttonAction->commandId(), ZuCommandIds::RotateViewLeft);
  EXPECT_FALSE(buttonAction->isQuickPinnable());
  EXPECT_TRUE(buttonAction->toolTip().contains(QStringLiteral("Rotate left")));
  // Index 3 is the turn to 90 degrees, after left, right and the turn to 0.
  auto* ninetyAction = static_cast<ZuCommandAction*>(menu->actions()[3]);
  EXPECT_EQ(ninetyAction->quickPinName(), QStringLiteral("Rotate to 90°"));
  ninetyAction->trigger();
  EXPECT_EQ(ninety->runs, 1);
  // Picking a fixed angle runs it but leaves the button face alone.
  EXPECT_EQ(buttonAction->commandId(), ZuCommandIds::RotateViewLeft);
  // Index 1 is the turn to the right. A relative turn is taken over by the button: its command id
  // and its tool tip both change with the pick.
  menu->actions()[1]->trigger();
  EXPECT_EQ(right->runs, 1);
  EXPECT_EQ(buttonAction->commandId(), ZuCommandIds::RotateViewRight);
  EXPECT_TRUE(buttonAction->toolTip().contains(QStringLiteral("Rotate right")));
  // The second run comes from the button itself, which shows that the new id is really executed
  // and not just displayed.
  buttonAction->trigger();
  EXPECT_EQ(right->runs, 2);
}

TEST_F(RibbonBuilderTest, TextsAndToolTipTitles) {
  const Row update = {"start", "update", ZuCommandIds::Updates, "", false, ""};
  // The line break is part of the text and keeps the label of the large button on two lines.
  EXPECT_EQ(entry(update)->text(), QStringLiteral("Check for\nupdates"));
  const Row split = {"advanced", "extras", ZuCommandIds::OpenSplitMergeTool, "", false, ""};
  // In an action text Qt reads a single ampersand as the mark of a mnemonic, so a doubled one is
  // needed to display one. The tool tip is HTML and needs the ampersand as an entity instead,
  // hence the different forms of the same title.
  EXPECT_EQ(entry(split)->defaultAction()->text(), QStringLiteral("Split && Merge"));
  EXPECT_TRUE(entry(split)->toolTip().contains(QStringLiteral("<b>Split &amp; Merge</b>")));
  const Row importWord = {
      "convert", "import", ZuCommandIds::importPDFDocument(ZuCommandIds::ImportDocx),
      "",        false,    ""};
  const Row exportWord = {
      "convert", "export", ZuCommandIds::exportPDFDocument(ZuCommandIds::ExportDocx),
      "",        false,    ""};
  // Import and export share the button text, as the category already tells them apart; the tool
  // tip stands alone and so has to name the direction.
  EXPECT_EQ(entry(importWord)->text(), entry(exportWord)->text());
  EXPECT_TRUE(entry(importWord)->toolTip().contains(QStringLiteral("Import DOCX")));
  EXPECT_TRUE(builder->hasSearchBox());
  builder->searchBox()->searchLineEdit()->setText(QStringLiteral("needle"));
  // The text set in the line edit must come back through the builder, which is the way the main
  // window reads it.
  EXPECT_EQ(builder->searchBoxText(), QStringLiteral("needle"));
}

TEST_F(RibbonBuilderTest, CategoriesSwitchOnAndOffByName) {
  const QList<QPair<QString, QString>> all = builder->categories();
  EXPECT_TRUE(all.contains(qMakePair(QStringLiteral("start"), QStringLiteral("help"))));
  EXPECT_TRUE(all.contains(qMakePair(QStringLiteral("advanced"), QStringLiteral("extras"))));
  // Tab and category are given by object name, the same pairs that categories() returns.
  builder->setCategoryEnabled(QStringLiteral("start"), QStringLiteral("bookmark"), false);
  EXPECT_FALSE(category("start", "bookmark")->isEnabled());
  const Row bookmark = {"start", "bookmark", ZuCommandIds::CreateBookmarkFromView, "", false, ""};
  // Qt passes the disabled state of a parent widget on to its children, so the entry counts as
  // disabled along with its category.
  EXPECT_FALSE(entry(bookmark)->isEnabled());
  ribbon()->show();
  builder->activateTab(QStringLiteral("view"));
  EXPECT_EQ(builder->visibleTabName(), QStringLiteral("view"));
  builder->setCloseDocumentButtonVisible(false);
  // Checks the explicit hidden flag, so the result does not depend on which parts of the window
  // are on screen.
  EXPECT_TRUE(ribbon()->closeDocumentButton()->isHidden());
}

}  // namespace
