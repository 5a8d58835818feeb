/*
 * Exercises the tab widget of a PDF document against real PDF files that each test writes into a
 * temporary folder. The fixture puts factories for recording parts into a shared parts object, and
 * a view picks up panels and managers from there, so a test must change a factory or a setting
 * before it opens the view. What reaches the recording parts lands in counters, pointers and one
 * global name list, which the tests compare with exact expected values, order included. Commands
 * run through a root command manager that finds those of an active view. Closing a view stores its
 * reading position in a global store, which is why the fixture empties that store after a test.
 * Later tests render, undo, save and reopen to check the same paths on real documents and laid-out
 * windows.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QSet>
#include <QSplitter>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "commands/framework/zupdftoolids.h"
#include "commands/undo/zuundoredocmd.h"
#include "commands/undo/zuundoredohistoryentry.h"
#include "mainwindow/zudocumentview.h"
#include "model/zuchangereport.h"
#include "model/zupdfannotationhelper.h"
#include "model/zupdfdocument.h"
#include "model/zupdfformenvironment.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "pdf/annot/fpdf_zu_annot.h"
#include "services/zusettings.h"
#include "tests/common/enginelock.h"
#include "tests/pdf/common/test_pdf.h"
#include "tests/qpdf/testpdf.h"
#include "view/zupdfdocumentcommands.h"
#include "view/zupdfdocumentscrollview.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewoverlaymessagewidget.h"
#include "view/zupdfdocumentviewparts.h"
#include "view/zupdfviewservices.h"
#include "view/zupdfviewstatestore.h"
#include "widgets/window/zusidemenu.h"

using testengine::locked;

namespace {

// The document view's tests run with the PDF library started, as the program does.
class LibraryEnvironment : public ::testing::Environment {
 public:
  // A fatal failure here makes GoogleTest skip the tests, so none of them runs against a library
  // that did not start.
  void SetUp() override { ASSERT_TRUE(ZuPDFLibrary::instance()->start()); }
  void TearDown() override { ZuPDFLibrary::instance()->stop(); }
};
// The call runs during static initialization, before the tests start, and GoogleTest takes
// ownership of the environment. The variable exists so that the call has a place to run at
// namespace scope; deleting through it would free the object twice.
const auto* const g_libraryEnvironment =
    ::testing::AddGlobalTestEnvironment(new LibraryEnvironment);

// ---- Stand-ins for the later parts, recording what reaches them ----

QStringList g_received;  // names of the listeners a change report reached, in order

// A widget and a panel interface in one object: the view places it as a QWidget, and the fixture's
// panel() helper gets back to this type with dynamic_cast.
class RecordingPanel : public QWidget, public ZuPDFSideMenuPanel {
 public:
  // The id is what a report's origin is matched against. A panel made with id 2, for example, is
  // left out when a report comes from SideMenu 2.
  RecordingPanel(const QString& p_name, int p_id) : m_name(p_name), m_id(p_id) {}
  int sideMenuId() const override { return m_id; }
  QString title() const override { return m_name + QStringLiteral(" title"); }
  // Keeps just the name, in order of arrival, so that a test can compare the whole delivery
  // sequence with one list.
  void processChangeReport(const ZuChangeReport*) override { g_received << m_name; }
  void createBookmarkFromView() override { ++bookmarksStarted; }
  void loadQuickPinFunctionsFromSettings() override { ++quickReloads; }
  int bookmarksStarted = 0;
  int quickReloads = 0;

 private:
  QString m_name;
  int m_id;
};

// Shown inside the "tool" tab, which holds a stack of such panels and picks one by asking whether
// it accepts the active tool.
class RecordingToolPanel : public QWidget, public ZuPDFToolSideMenuPanel {
 public:
  QString title() const override { return QStringLiteral("Measure"); }
  // The range includes both ends: 4, 5 and 6 open the tool tab, while a tool outside it, such as
  // the hand tool, leaves the tab closed and disabled.
  bool acceptsTool(int p_toolId) const override { return p_toolId >= 4 && p_toolId <= 6; }
  void onToolActivated(int p_toolId) override { lastTool = p_toolId; }
  // Starts at -1 so that "not activated yet" differs from any of the accepted ids 4 to 6.
  int lastTool = -1;
};

// One page of the "props" stack. It answers for a single kind and remembers which properties
// object it was last given.
class RecordingPropertiesPanel : public QWidget, public ZuPDFPropertiesSideMenuPanel {
 public:
  RecordingPropertiesPanel(int p_kind, int p_id) : m_kind(p_kind), m_id(p_id) {}
  int sideMenuId() const override { return m_id; }
  QString title() const override { return QStringLiteral("Properties %1").arg(m_kind); }
  void processChangeReport(const ZuChangeReport*) override {
    // The name is the same for every kind. The expected lists hold it once, so a report that also
    // reached the pages of kind 1 or 2, whose id is -1, would show up as an extra entry and fail
    // the comparison.
    g_received << QStringLiteral("acroform_props");
  }
  bool acceptsKind(int p_kind) const override { return p_kind == m_kind; }
  // Stores the bare pointer without owning it. Null is a normal value here and means that the page
  // has been detached.
  void setProperties(ZuPDFProperties* p_properties) override { attached = p_properties; }
  ZuPDFProperties* attached = nullptr;

 private:
  int m_kind;
  int m_id;
};

// Carries nothing but a kind, which is enough to see which page accepts it. Kinds 1 to 3 have a
// page in these tests; kind 7 has none.
class Properties : public ZuPDFProperties {
 public:
  explicit Properties(int p_kind) : ZuPDFProperties(p_kind) {}
};

// Records change reports and lets a test decide which text edits the current selection permits.
class RecordingInteractionManager : public ZuPDFInteractionManagerBase {
 public:
  using ZuPDFInteractionManagerBase::ZuPDFInteractionManagerBase;
  void processChangeReport(const ZuChangeReport*) override {
    g_received << QStringLiteral("interaction");
  }
  // A mask of 0 plays the part of "no text is being edited": the method returns false and leaves
  // *p_mask untouched, so a caller may read the mask only after true.
  bool currentTextEditPermissions(int* p_mask) const override {
    if (textEditMask == 0)
      return false;
    *p_mask = textEditMask;
    return true;
  }
  int textEditMask = 0;
};

// Adds its name to the shared list after the panels and the interaction manager; that order is
// part of what the report tests check.
class RecordingPopupManager : public ZuPDFCommentPopupManagerBase {
 public:
  using ZuPDFCommentPopupManagerBase::ZuPDFCommentPopupManagerBase;
  void processChangeReport(const ZuChangeReport*) override {
    g_received << QStringLiteral("popups");
  }
};

// Hands out whatever formatting state the test filled in, whichever tool is active, so differences
// between tools must come from how the view reads the state.
class FormattingToolManager : public ZuPDFToolManagerBase {
 public:
  using ZuPDFToolManagerBase::ZuPDFToolManagerBase;
  // Copies the whole state and reports that formatting is available; a test therefore has to set
  // the fields before the tool change that makes the view ask.
  bool commentFormatting(ZuPDFCommentFormattingState* p_state) const override {
    *p_state = state;
    return true;
  }
  ZuPDFCommentFormattingState state;
};

// Tool 5 has two shortcut actions, owned by its tool object while it is not active.
class ActionToolManager : public ZuPDFToolManagerBase {
 public:
  // The actions start as children of the tool object. That is the ownership the shortcut test
  // expects to find again once the tool has been deactivated.
  explicit ActionToolManager(ZuPDFDocumentView* p_view) : ZuPDFToolManagerBase(p_view) {
    for (int i = 0; i < 2; ++i)
      actions << new QAction(&tool);
  }
  // Tool 5 alone has an object and actions. Null and an empty list for the others mean there is
  // nothing to hand to the single views.
  QObject* toolObject(int p_toolId) override { return p_toolId == 5 ? &tool : nullptr; }
  QList<QAction*> toolActions(int p_toolId) const override {
    return p_toolId == 5 ? actions : QList<QAction*>();
  }
  // Parent of the two actions while they are not lent to a view; destroying it destroys the
  // actions it still owns. The list below holds plain pointers.
  QObject tool;
  QList<QAction*> actions;
};

// A form environment that counts what the view asks of it.
class RecordingFormEnvironment : public ZuPDFFormEnvironment, public ZuPDFViewFormEnvironment {
 public:
  // Does nothing, and formHandle() below returns null, so these tests cover the binding of the
  // environment and not form filling in the engine.
  void init(ZuPDFDocument*) override {}
  FPDF_FORMHANDLE formHandle() const override { return nullptr; }
  unsigned char formFieldHighlightAlpha() const override { return 0; }
  // Keeps the last view and flag and counts the calls. The count lets a test tell "not bound yet"
  // (0) from a binding, which the pointer alone would not show after a rebinding.
  void setView(ZuPDFDocumentView* p_view, bool p_recreated) override {
    boundView = p_view;
    recreated = p_recreated;
    ++bindings;
  }
  void finishEditing() override { ++finished; }
  bool hasAcroForm() const override { return acroForm; }
  bool highlightFields() const override { return highlight; }
  void setHighlightFields(bool p_on) override { highlight = p_on; }
  int focusedPage() const override { return -1; }
  void forceFocusedPage(int) override {}
  QVariantHash focusStates() const override { return {}; }
  void restoreFocusStates(const QVariantHash&) override {}

  ZuPDFDocumentView* boundView = nullptr;
  bool recreated = false;
  int bindings = 0;
  int finished = 0;
  // Both flags start as true, so a test that needs a document without a form, or one with the
  // highlight off, has to clear them itself.
  bool acroForm = true;
  bool highlight = true;
};

// Installs the recording parts for one test and removes them afterwards.
class DocumentViewTest : public ::testing::Test {
 protected:
  // Settings and factories go in before any view exists, because a view reads them while it is
  // being built. A test may still replace single factories before it calls openView().
  void SetUp() override {
    ZuPDFViewServices::setSettings(&m_settings);
    g_received.clear();
    ZuPDFDocumentViewParts& parts = ZuPDFDocumentViewParts::instance();
    // Returns null for a name it does not know. "dsignatures" is such a name, and the tests rely
    // on that tab being there without a panel.
    parts.createSidePanel = [](const QString& p_name, ZuPDFDocumentView*, QWidget*) -> QWidget* {
      static const QMap<QString, int> ids = {{"bookmarks", 0}, {"comments", 2}, {"links", 3},
                                             {"pages", 6},     {"acroform", 8}, {"quick", -1}};
      // Membership has to be asked with contains(): value() gives 0 for an unknown name, and 0 is
      // the id of "bookmarks". The -1 of "quick" is likewise a real entry and not a sign of
      // absence.
      if (ids.contains(p_name))
        return new RecordingPanel(p_name, ids.value(p_name));
      if (p_name == QLatin1String("measure"))
        return new RecordingToolPanel;
      // The three properties pages differ in kind (1, 2, 3). The form-field page further down also
      // has a side menu id, 9, and can therefore be the origin of a report.
      if (p_name == QLatin1String("bookmark_props"))
        return new RecordingPropertiesPanel(1, -1);
      if (p_name == QLatin1String("link_props"))
        return new RecordingPropertiesPanel(2, -1);
      if (p_name == QLatin1String("acroform_props"))
        return new RecordingPropertiesPanel(3, 9);
      return nullptr;
    };
    // interaction() casts the view's manager to this exact type without a check, so a test that
    // replaces this factory with another type must not use that helper.
    parts.createInteractionManager = [](ZuPDFDocumentView* p_view) {
      return new RecordingInteractionManager(p_view);
    };
    parts.createCommentPopupManager = [](ZuPDFDocumentView* p_view) {
      return new RecordingPopupManager(p_view);
    };
    // Captures the fixture, so this function must not outlive it; TearDown() drops it together
    // with the other factories.
    parts.resetAnnotationSearch = [this](ZuPDFDocument*) { ++m_annotationSearchResets; };
    ASSERT_TRUE(writeTestPdf(pdfPath(), 3));
  }
  // The parts, the settings pointer and the position store are global and outlast the fixture.
  // Resetting the parts releases lambdas that point at this object, the settings must be unhooked
  // before m_settings is destroyed, and stored positions would otherwise be counted by a later
  // test.
  void TearDown() override {
    ZuPDFDocumentViewParts::instance() = ZuPDFDocumentViewParts();
    ZuPDFViewServices::setSettings(nullptr);
    ZuPDFViewStateStore::instance().clear();
  }

  // One path for the whole test. Several tests overwrite this file with more pages or another
  // structure before they open it.
  QString pdfPath() const { return m_dir.filePath(QStringLiteral("three.pdf")); }
  // Opens the fixture's file in a view below m_root. The status check is an EXPECT because the
  // ASSERT macros return without a value and cannot be used in a function that returns one.
  std::unique_ptr<ZuPDFDocumentView> openView(ZuPDFFormEnvironment* p_form = nullptr) {
    auto* document = new ZuPDFDocument(pdfPath(), QString(), p_form);
    EXPECT_EQ(document->status(), ZuPDFDocument::Loaded);
    return std::make_unique<ZuPDFDocumentView>(nullptr, document, &m_root);
  }
  // The unchecked cast holds because SetUp() installs a factory that makes this type.
  static RecordingInteractionManager* interaction(ZuPDFDocumentView* p_view) {
    return static_cast<RecordingInteractionManager*>(p_view->interactionManager());
  }
  // Asking through sidePanel() makes the panel when it does not exist yet, so this helper changes
  // the view. Use existingSidePanel() to look without creating. The result is null when the panel
  // is of another type.
  template <typename T>
  static T* panel(ZuPDFDocumentView* p_view, bool p_right, const char* p_tab) {
    return dynamic_cast<T*>(p_view->sidePanel(p_right, QString::fromLatin1(p_tab)));
  }
  // A tab counts as open when its button is checked and the menu is unfolded. A checked button in
  // a folded menu shows nothing, and a name without a button counts as closed.
  static bool isTabOpen(ZuSideMenu* p_menu, const QString& p_name) {
    ZuSideMenuTabButton* button = p_menu->tabButton(p_name);
    return button && button->isChecked() && !p_menu->isFolded();
  }
  // Returns the names in the order of p_names, not in the order of opening, so results can be
  // compared with fixed lists. Two open tabs would both appear and fail a test that expects one.
  static QStringList openTabs(ZuSideMenu* p_menu, const QStringList& p_names) {
    QStringList open;
    for (const QString& name : p_names)
      if (isTabOpen(p_menu, name))
        open << name;
    return open;
  }

  // Removed with its files when the fixture goes, which gives each test its own copy of the
  // document and its own file paths.
  QTemporaryDir m_dir;
  ZuSettings m_settings;
  // Parent of the views' command managers. Running a command here checks the route from the
  // program down to the active view as well as the command itself.
  ZuCommandManager m_root;
  int m_annotationSearchResets = 0;
};

// The order matters: openTabs() and the tests' lists of made panels come out in it. It is not the
// order in which reports are delivered.
const QStringList kLeftTabs = {"pages", "bookmarks", "comments",
                               "links", "acroform",  "dsignatures"};
// "tool" and "props" can be disabled, since each depends on something to show; "quick" is the tab
// that opens when no name is stored.
const QStringList kRightTabs = {"quick", "tool", "props"};

// Settings act when a view is built, so every case writes all four values and then opens a fresh
// view. Values left over from the case before would otherwise leak into the next.
TEST_F(DocumentViewTest, SideMenusOpenTheTabsTheSettingsName) {
  struct Case {
    bool leftOn;
    const char* leftTab;
    bool rightOn;
    const char* rightTab;
    QStringList leftOpen;
    QStringList rightOpen;
  };
  // Empty names fall back to "pages" and "quick". An unknown name opens nothing instead of falling
  // back, and a menu that is switched off stays closed even when a valid tab name is stored for
  // it.
  const Case cases[] = {
      {true, "", true, "", {"pages"}, {"quick"}},
      {true, "links", true, "quick", {"links"}, {"quick"}},
      {false, "links", false, "quick", {}, {}},
      {true, "no such tab", true, "no such tab", {}, {}},
      // "props" is disabled while it shows nothing, so a stored "props" opens nothing.
      {true, "comments", true, "props", {"comments"}, {}},
      // The "tool" tab closes again when the hand tool shows no tool panel; the next
      // enabled tab opens in its place.
      {true, "pages", true, "tool", {"pages"}, {"quick"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.leftTab) + " / " + c.rightTab);
    m_settings.setValue("view/menu_visibility/left_side_menu", c.leftOn);
    m_settings.setValue("view/menu_visibility/left_side_menu_tab_name", QString(c.leftTab));
    m_settings.setValue("view/menu_visibility/right_side_menu", c.rightOn);
    m_settings.setValue("view/menu_visibility/right_side_menu_tab_name", QString(c.rightTab));
    auto view = openView();
    EXPECT_EQ(openTabs(view->leftSideMenu(), kLeftTabs), c.leftOpen);
    EXPECT_EQ(openTabs(view->rightSideMenu(), kRightTabs), c.rightOpen);
    // Every tab and panel exists whether a tab is open or not.
    for (const QString& name : kLeftTabs)
      EXPECT_NE(view->leftSideMenu()->tab(name), nullptr) << name.toStdString();
    // The cast also proves that the panel came from the fixture's factory.
    EXPECT_NE(panel<RecordingPanel>(view.get(), false, "pages"), nullptr);
    // A tab without a panel is allowed: the loop above found its page, while the factory returned
    // null for it.
    EXPECT_EQ(view->sidePanel(false, QStringLiteral("dsignatures")), nullptr);
    EXPECT_FALSE(view->rightSideMenu()->tabButton(QStringLiteral("props"))->isEnabled());
    EXPECT_FALSE(view->rightSideMenu()->tabButton(QStringLiteral("tool"))->isEnabled());
  }
}

// A document that asks to open with its outline or thumbnails shown opens that panel, whatever
// the settings name; without such a wish the settings hold.
TEST_F(DocumentViewTest, TheDocumentsPageModeOpensItsPanel) {
  // Each mode is tried with the left menu switched on and off in the settings, because the wish of
  // the document has to win over both values.
  const struct {
    const char* mode;
    bool leftOn;
    QStringList leftOpen;
  } cases[] = {
      {"/UseOutlines", true, {"bookmarks"}},
      {"/UseOutlines", false, {"bookmarks"}},
      {"/UseThumbs", true, {"pages"}},
      {"/UseNone", true, {"links"}},
      {"/UseNone", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + (c.leftOn ? " with" : " without") + " the left menu");
    // Builds a one-page document by hand in place of the fixture's file, since the page mode is an
    // entry of the PDF catalog. The view of the previous pass is gone by now, so the file can be
    // written again.
    testpdf::Builder b;
    b.Object(1, std::string("<< /Type /Catalog /Pages 2 0 R /PageMode ") + c.mode +
                    " /Outlines 4 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>");
    // A single outline entry that points at the page, so the document that asks for its outline
    // also has one.
    b.Object(4, "<< /Type /Outlines /First 5 0 R /Last 5 0 R /Count 1 >>");
    b.Object(5, "<< /Title (One) /Parent 4 0 R /Dest [3 0 R /Fit] >>");
    ASSERT_TRUE(testpdf::WriteFile(pdfPath().toStdString(), b.Build()));
    m_settings.setValue("view/menu_visibility/left_side_menu", c.leftOn);
    // "links" is a tab that no page mode asks for. An open "links" tab therefore means the
    // settings decided, and "bookmarks" or "pages" means the document did.
    m_settings.setValue("view/menu_visibility/left_side_menu_tab_name", QStringLiteral("links"));
    auto view = openView();
    EXPECT_EQ(openTabs(view->leftSideMenu(), kLeftTabs), c.leftOpen);
  }
}

// Which listeners a change report reaches, and whether it marks the document modified.
TEST_F(DocumentViewTest, ChangeReportsReachEveryListenerButTheirSender) {
  // This is the delivery order, which the test compares exactly. It differs from the tab order,
  // where "pages" comes before "bookmarks".
  const QStringList all = {"bookmarks", "pages",          "comments",    "links",
                           "acroform",  "acroform_props", "interaction", "popups"};
  // Works on a copy of the full list, so the order of the remaining listeners stays the same in
  // every case.
  auto without = [&](const QString& p_name) {
    QStringList list = all;
    list.removeAll(p_name);
    return list;
  };
  // One report and its effect: who sends it, what kind of change it tells of, whether the document
  // counts as modified afterwards, and who hears of it.
  struct Case {
    const char* what;
    ZuChangeReportOrigin origin;
    int kind;
    bool modified;
    QStringList receivers;
  };
  // A sender is left out by its origin and id together. SideMenu 2 skips "comments", SideMenu 4
  // matches no panel and so reaches all, and Tool 30 or a command reaches all as well. A selection
  // report follows the same rule but leaves the document unmodified.
  const Case cases[] = {
      {"bookmarks panel",
       {ZuChangeReportOrigin::SideMenu, 0},
       ZuReportChangeChanged,
       true,
       without("bookmarks")},
      {"comments panel",
       {ZuChangeReportOrigin::SideMenu, 2},
       ZuReportChangeNew,
       true,
       without("comments")},
      {"links panel",
       {ZuChangeReportOrigin::SideMenu, 3},
       ZuReportChangeDeleted,
       true,
       without("links")},
      {"pages panel",
       {ZuChangeReportOrigin::SideMenu, 6},
       ZuReportChangePages,
       true,
       without("pages")},
      {"form-field panel",
       {ZuChangeReportOrigin::SideMenu, 8},
       ZuReportChangeMoved,
       true,
       without("acroform")},
      {"form-field properties",
       {ZuChangeReportOrigin::SideMenu, 9},
       ZuReportChangeChanged,
       true,
       without("acroform_props")},
      {"another side menu", {ZuChangeReportOrigin::SideMenu, 4}, ZuReportChangeChanged, true, all},
      {"interaction layer",
       {ZuChangeReportOrigin::Interaction, -1},
       ZuReportChangeChanged,
       true,
       without("interaction")},
      {"comment pop-ups",
       {ZuChangeReportOrigin::CommentPopups, -1},
       ZuReportChangeChanged,
       true,
       without("popups")},
      {"a tool", {ZuChangeReportOrigin::Tool, 30}, ZuReportChangeNew, true, all},
      {"a command",
       {ZuChangeReportOrigin::Command, ZuCommandIds::Undo},
       ZuReportChangeChanged,
       true,
       all},
      {"form environment",
       {ZuChangeReportOrigin::FormFieldEnvironment, -1},
       ZuReportChangeChanged,
       true,
       all},
      {"undo step", {ZuChangeReportOrigin::UndoRedo, -1}, ZuReportChangeDeleted, true, all},
      {"contents generator",
       {ZuChangeReportOrigin::TableOfContents, -1},
       ZuReportChangeNew,
       true,
       all},
      {"selection request",
       {ZuChangeReportOrigin::SideMenu, 2},
       ZuReportChangeSelection,
       false,
       without("comments")},
      {"selection from a tool",
       {ZuChangeReportOrigin::Tool, 0},
       ZuReportChangeSelection,
       false,
       all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new view and document for each case, because the modified flag stays set once a report has
    // raised it and the next case must start from false.
    auto view = openView();
    // The panels are made when they are first needed; here all of them are.
    EXPECT_EQ(view->existingSidePanel(true, QStringLiteral("props")), nullptr);
    // Asking for "props" makes its whole stack, including the form-field page that listens as
    // "acroform_props". Without this step that name would be missing from the received list.
    ASSERT_NE(view->sidePanel(true, QStringLiteral("props")), nullptr);
    for (const QString& name : kLeftTabs)
      view->sidePanel(false, name);
    ZuDocument* document = view->document();
    ASSERT_FALSE(document->isModified());
    int modifiedSignals = 0;
    // Counts real changes of the flag. The report is sent twice below, so a signal sent per report
    // would give 2 where 1 is expected.
    QObject::connect(document, &ZuDocument::sModifiedChanged, [&] { ++modifiedSignals; });
    // Building the view and its panels may already have reported something; only what this report
    // causes should be compared.
    g_received.clear();
    // The category is the same for all cases, so differences in the outcome come from the origin
    // and the kind.
    ZuChangeReport report(c.origin, c.kind, ZuReportCategoryBookmark);
    view->processChangeReport(&report);
    EXPECT_EQ(g_received, c.receivers);
    EXPECT_EQ(document->isModified(), c.modified);
    // A second report changes nothing more: the signal comes only with the change.
    view->processChangeReport(&report);
    // A selection report must give 0 here even after two deliveries.
    EXPECT_EQ(modifiedSignals, c.modified ? 1 : 0);
  }
}

// A panel is made when its page first shows or when something asks for it, not with the
// view (but for the tabs the view opens with); change reports go to the panels made so far
// and make none.
TEST_F(DocumentViewTest, PanelsAreMadeWhenFirstShownOrAskedFor) {
  // All menu settings are fixed first, since they decide which panel is made together with the
  // view: here "pages" on the left and none on the right.
  m_settings.setValue("view/menu_visibility/left_side_menu", true);
  m_settings.setValue("view/menu_visibility/left_side_menu_tab_name", QStringLiteral("pages"));
  m_settings.setValue("view/menu_visibility/right_side_menu", false);
  auto view = openView();
  // (The tool tab follows the active tool, which the view sets at once.)
  const QStringList kQuickAndProps = {"quick", "props"};
  // Looks with existingSidePanel(), which makes nothing. With sidePanel() the check itself would
  // create the panels whose absence it is meant to prove.
  const auto made = [&view](bool p_right, const QStringList& p_names) {
    QStringList names;
    for (const QString& name : p_names)
      if (view->existingSidePanel(p_right, name))
        names << name;
    return names;
  };
  // The tab that opens with the view comes with its panel, so that the view lays out once.
  EXPECT_EQ(made(false, kLeftTabs), QStringList({"pages"}));
  EXPECT_EQ(made(true, kQuickAndProps), QStringList());

  view->resize(800, 600);
  view->show();
  // Showing the view makes no further panel: the one for the open tab was there already, and the
  // others wait until they are needed.
  EXPECT_EQ(made(false, kLeftTabs), QStringList({"pages"}));
  EXPECT_EQ(made(true, kQuickAndProps), QStringList());

  // An origin that matches no listener, so a name missing from the received list means that the
  // panel was not made and not that it was skipped as the sender.
  ZuChangeReport report({ZuChangeReportOrigin::Tool, 30}, ZuReportChangeNew,
                        ZuReportCategoryBookmark);
  g_received.clear();
  view->processChangeReport(&report);
  // The interaction and pop-up managers come with the view and hear the report from the start; of
  // the panels, just the one that exists does.
  EXPECT_EQ(g_received, QStringList({"pages", "interaction", "popups"}));
  EXPECT_EQ(made(false, kLeftTabs), QStringList({"pages"}));

  // Asked for (as a command that works on the panel asks), and opened by the user.
  EXPECT_NE(panel<RecordingPanel>(view.get(), false, "comments"), nullptr);
  // A click goes the way of the user: opening the tab is what makes its panel.
  view->leftSideMenu()->tabButton(QStringLiteral("links"))->click();
  EXPECT_EQ(made(false, kLeftTabs), QStringList({"pages", "comments", "links"}));
  g_received.clear();
  view->processChangeReport(&report);
  // The same report now reaches the two new panels as well, in delivery order and ahead of the
  // managers.
  EXPECT_EQ(g_received, QStringList({"pages", "comments", "links", "interaction", "popups"}));

  // Quick access reloads its pins only once it is there; made later, it reads them then.
  view->refreshQuickAccess();
  // The refresh found no panel and must not have made one.
  EXPECT_EQ(made(true, kQuickAndProps), QStringList());
  view->rightSideMenu()->tabButton(QStringLiteral("quick"))->click();
  ASSERT_EQ(made(true, kQuickAndProps), QStringList({"quick"}));
  auto* quick = panel<RecordingPanel>(view.get(), true, "quick");
  ASSERT_NE(quick, nullptr);
  view->refreshQuickAccess();
  // One and not two: the first refresh came before the panel existed and is neither stored nor
  // repeated for it.
  EXPECT_EQ(quick->quickReloads, 1);
}

// One view serves all cases, as a report changes nothing that the next case depends on; the
// counter is cleared for each instead.
TEST_F(DocumentViewTest, RemovedAnnotationsResetTheAnnotationSearch) {
  auto view = openView();
  struct Case {
    int kind;
    int categories;
    int resets;
  };
  // Both conditions are needed: the kind must be a deletion and the categories must contain the
  // annotation bit. Categories combine with "or", and annotation plus pages still gives one reset,
  // not two. Deleted form fields do not count as annotations here.
  const Case cases[] = {
      {ZuReportChangeDeleted, ZuReportCategoryAnnotation, 1},
      {ZuReportChangeDeleted, ZuReportCategoryAnnotation | ZuReportCategoryPages, 1},
      {ZuReportChangeDeleted, ZuReportCategoryFormField, 0},
      {ZuReportChangeChanged, ZuReportCategoryAnnotation, 0},
      {ZuReportChangeNew, ZuReportCategoryAnnotation, 0},
  };
  for (const Case& c : cases) {
    m_annotationSearchResets = 0;
    ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::Tool, 2), c.kind,
                          c.categories);
    view->processChangeReport(&report);
    EXPECT_EQ(m_annotationSearchResets, c.resets) << c.kind << " " << c.categories;
  }
}

// Checks that the layout follows reports, not the document: the page is already gone from the
// model while the view still shows the old count.
TEST_F(DocumentViewTest, PageChangesRelayoutTheActiveSingleView) {
  auto view = openView();
  ZuPDFDocumentSingleView* single = view->activeSingleView();
  // The layout publishes its page count in the custom data of the "jump to page" command, which
  // makes it visible without painting.
  auto shownPageCount = [&] {
    return single->commandManager()
        ->findCommand(ZuCommandIds::JumpToPage)
        ->customData()
        .value(QStringLiteral("page_count"));
  };
  // Forces a layout first, so that the count of 3 is known to come from the view's own layout.
  single->invalidateLayout();
  ASSERT_EQ(shownPageCount(), 3);
  // From here the document has 2 pages and the view still says 3. The gap is what tells the two
  // reports below apart.
  ASSERT_TRUE(view->pdfDocument()->deletePage(2));
  ZuChangeReport changed(ZuChangeReportOrigin(ZuChangeReportOrigin::Command, 5),
                         ZuReportChangeChanged, ZuReportCategoryPages);
  view->processChangeReport(&changed);
  EXPECT_EQ(shownPageCount(), 3) << "only a page report lays the pages out again";
  ZuChangeReport pages(ZuChangeReportOrigin(ZuChangeReportOrigin::Command, 5), ZuReportChangePages,
                       ZuReportCategoryPages);
  view->processChangeReport(&pages);
  // The page report closes the gap: 3 becomes 2.
  EXPECT_EQ(shownPageCount(), 2);
}

// Walks the whole id range, both ends included, and returns every checked command, so a test
// notices a second checked tool as well as a missing one. An id without a command is reported as a
// failure and then skipped, which keeps the loop from using a null pointer.
QList<int> checkedToolCommands(ZuCommandManager* p_manager) {
  QList<int> checked;
  for (int id = ZuCommandIds::ActivateToolBase; id <= ZuCommandIds::ActivateToolLast; ++id) {
    ZuCommand* command = p_manager->findCommand(id);
    EXPECT_NE(command, nullptr) << id;
    if (command && command->isChecked())
      checked << id;
  }
  return checked;
}

// Commands are run at m_root while the states are read from the view's own manager, so the test
// covers lookup, activation and the check marks together.
TEST_F(DocumentViewTest, ToolCommandsActivateTheirToolAndCheckOnlyIt) {
  auto view = openView();
  // Needed for the root manager to find this view's commands; the end of the test shows that they
  // are not found after the view is made inactive.
  view->setActive(true);
  ZuCommandManager* manager = view->commandManager();
  EXPECT_EQ(view->toolManager()->activeToolId(), ZuPDFToolId::Hand);
  EXPECT_EQ(checkedToolCommands(manager),
            QList<int>{ZuCommandIds::activateTool(ZuPDFToolId::Hand)});

  // The argument says whether the tool should be on or off. Passing it makes the outcome
  // independent of the command's present check mark.
  ZuActivateToolCommand::Arguments on(true), off(false);
  // A result of 0 means success; the other results compared in this test are named refusals.
  EXPECT_EQ(m_root.executeCommand(ZuCommandIds::activateTool(ZuPDFToolId::MeasureAngle), &on), 0);
  EXPECT_EQ(view->toolManager()->activeToolId(), ZuPDFToolId::MeasureAngle);
  EXPECT_EQ(checkedToolCommands(manager),
            QList<int>{ZuCommandIds::activateTool(ZuPDFToolId::MeasureAngle)});
  // Activating the active tool again keeps it; deactivating returns to the hand tool.
  EXPECT_EQ(m_root.executeCommand(ZuCommandIds::activateTool(ZuPDFToolId::MeasureAngle), &on), 0);
  EXPECT_EQ(checkedToolCommands(manager),
            QList<int>{ZuCommandIds::activateTool(ZuPDFToolId::MeasureAngle)});
  EXPECT_EQ(m_root.executeCommand(ZuCommandIds::activateTool(ZuPDFToolId::MeasureAngle), &off), 0);
  EXPECT_EQ(view->toolManager()->activeToolId(), ZuPDFToolId::Hand);
  EXPECT_EQ(checkedToolCommands(manager),
            QList<int>{ZuCommandIds::activateTool(ZuPDFToolId::Hand)});
  // Without arguments the command's own checked state decides (a checkable action sets it).
  manager->findCommand(ZuCommandIds::ActivateToolLast)->setChecked(true);
  // This relies on ActivateToolLast being the command of the TextField tool: the check mark set
  // through one id is what the run through the other id reads.
  EXPECT_EQ(m_root.executeCommand(ZuCommandIds::activateTool(ZuPDFToolId::TextField)), 0);
  EXPECT_EQ(view->toolManager()->activeToolId(), ZuPDFToolId::TextField);
  manager->findCommand(ZuCommandIds::ActivateToolLast)->setChecked(false);
  EXPECT_EQ(m_root.executeCommand(ZuCommandIds::activateTool(ZuPDFToolId::TextField)), 0);
  // Run with the mark cleared, the same command switches the tool off, and the hand tool takes
  // over.
  EXPECT_EQ(view->toolManager()->activeToolId(), ZuPDFToolId::Hand);

  // Foreign arguments and foreign contexts are refused.
  ZuCommandArguments foreign;
  // The base argument type is not what a tool command expects, so it must be refused and not cast
  // blindly.
  EXPECT_EQ(m_root.executeCommand(ZuCommandIds::activateTool(ZuPDFToolId::MeasureAngle), &foreign),
            ZuCommandResult::WrongArguments);
  EXPECT_EQ(m_root.executeCommand(ZuCommandIds::Undo, &on), ZuCommandResult::WrongArguments);
  ZuCommandContext notAView;
  // These commands are made by hand with a context that is no document view. Each must find that
  // out before it uses the context. They are not registered with a manager, so the loop deletes
  // them itself.
  for (ZuCommand* command : std::initializer_list<ZuCommand*>{
           new ZuActivateToolCommand(&notAView, 3), new ZuSplitViewCommand(&notAView, 1),
           new ZuRulersVisibleCommand(&notAView), new ZuUndoRedoCommand(&notAView, true)}) {
    EXPECT_EQ(command->run(nullptr, nullptr), ZuCommandResult::WrongContext) << command->id();
    delete command;
  }
  // An inactive tab's commands are not found.
  view->setActive(false);
  // The same call succeeded while the view was active, so it is the activation that controls the
  // lookup.
  EXPECT_EQ(m_root.executeCommand(ZuCommandIds::activateTool(ZuPDFToolId::MeasureAngle), &on),
            ZuCommandResult::NotFound);
}

TEST_F(DocumentViewTest, TheActiveToolsShortcutsGoToEverySingleView) {
  // Must be set before openView(), because the view makes its tool manager while it is built.
  // TearDown() puts the defaults back.
  ZuPDFDocumentViewParts::instance().createToolManager = [](ZuPDFDocumentView* p_view) {
    return new ActionToolManager(p_view);
  };
  auto view = openView();
  auto* tools = static_cast<ActionToolManager*>(view->toolManager());
  // Counts how many of the two actions are attached to one widget: 2 means the shortcuts work
  // there, 0 means they were taken away.
  auto actionsOf = [&](ZuPDFDocumentSingleView* p_view) {
    int count = 0;
    for (QAction* action : tools->actions)
      count += p_view->actions().contains(action) ? 1 : 0;
    return count;
  };
  // Works with this tool because it is the one for which ActionToolManager returns an object and
  // actions.
  view->toolManager()->setActiveTool(ZuPDFToolId::MeasureAngle);
  EXPECT_EQ(actionsOf(view->activeSingleView()), 2);
  // A new split view receives them; joining gives the deleted view's back first.
  view->setSplitMode(1, 0.5);
  // Both panes must hold the same two actions; a QAction may be attached to several widgets at
  // once.
  for (ZuPDFDocumentSingleView* single : view->singleViews())
    EXPECT_EQ(actionsOf(single), 2);
  view->setSplitMode(0, 0.5);
  // Joining deletes the extra view later, through the event queue. Delivering those events here
  // makes the deletion happen now, so the checks below really see whether an action went with the
  // view.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(view->singleViews().size(), 1);
  for (QAction* action : tools->actions)
    EXPECT_NE(action->parent(), nullptr) << "a tool's action is never deleted with a view";
  EXPECT_EQ(actionsOf(view->activeSingleView()), 2);
  view->toolManager()->setActiveTool(ZuPDFToolId::Hand);
  // Deactivation has two effects that belong together: the actions leave the view, and they return
  // to the tool object as their owner.
  EXPECT_EQ(actionsOf(view->activeSingleView()), 0);
  for (QAction* action : tools->actions)
    EXPECT_EQ(action->parent(), &tools->tool);
}

// Follows the "tool" tab through activation and back; its state and title come from whichever tool
// panel accepts the active tool.
TEST_F(DocumentViewTest, MeasureToolsOpenTheToolTab) {
  auto view = openView();
  ZuSideMenu* right = view->rightSideMenu();
  // The "tool" side panel is a stack, and the recording panel is its first page. The stack is
  // reached through sidePanel(), the page through the cast.
  auto* measure = dynamic_cast<RecordingToolPanel*>(
      qobject_cast<QStackedWidget*>(view->sidePanel(true, QStringLiteral("tool")))->widget(0));
  ASSERT_NE(measure, nullptr);
  // These are the ids the recording panel accepts. Going from one to the next must keep the tab
  // open and still tell the panel about each new tool.
  for (int tool : {4, 5, 6}) {
    view->toolManager()->setActiveTool(tool);
    EXPECT_EQ(measure->lastTool, tool);
    EXPECT_TRUE(isTabOpen(right, QStringLiteral("tool")));
    EXPECT_TRUE(right->tabButton(QStringLiteral("tool"))->isEnabled());
    EXPECT_EQ(right->tab(QStringLiteral("tool"))->title(), QStringLiteral("Measure"));
  }
  // No panel accepts the hand tool, so the tab is closed, disabled and loses its title; "quick"
  // then opens, being the next enabled tab.
  view->toolManager()->setActiveTool(ZuPDFToolId::Hand);
  EXPECT_FALSE(isTabOpen(right, QStringLiteral("tool")));
  EXPECT_FALSE(right->tabButton(QStringLiteral("tool"))->isEnabled());
  EXPECT_EQ(right->tab(QStringLiteral("tool"))->title(), QString());
  EXPECT_TRUE(isTabOpen(right, QStringLiteral("quick")));
}

// Walks one stack through the attached, replaced, detached and not accepted states, in that order,
// because each step starts from what the step before left.
TEST_F(DocumentViewTest, PropertiesPagesTakeTheirKindOnly) {
  auto view = openView();
  auto* stack = qobject_cast<QStackedWidget*>(view->sidePanel(true, QStringLiteral("props")));
  // Pages follow the kinds in order: index 0 takes kind 1, index 1 takes kind 2 and index 2 takes
  // kind 3.
  ASSERT_EQ(stack->count(), 3);
  auto page = [&](int i) { return dynamic_cast<RecordingPropertiesPanel*>(stack->widget(i)); };
  ZuSideMenu* right = view->rightSideMenu();
  // Kind 7 is accepted by no page. The three objects are local and are destroyed before the view,
  // so the last call of the test detaches them from every page.
  Properties bookmark(1), link(2), other(7);
  view->showPropertiesSideMenuPage(&bookmark, true);
  EXPECT_EQ(page(0)->attached, &bookmark);
  view->showPropertiesSideMenuPage(&link, true);
  // Showing another kind must clear the earlier page, or it would keep pointing at properties it
  // no longer displays.
  EXPECT_EQ(page(0)->attached, nullptr);
  EXPECT_EQ(page(1)->attached, &link);
  EXPECT_EQ(page(2)->attached, nullptr);
  EXPECT_EQ(stack->currentIndex(), 1);
  EXPECT_TRUE(isTabOpen(right, QStringLiteral("props")));
  EXPECT_EQ(right->tab(QStringLiteral("props"))->title(), QStringLiteral("Properties 2"));
  view->detachAllProperties();
  EXPECT_EQ(page(1)->attached, nullptr);
  // Detaching empties the page and the title but leaves the tab enabled; it takes properties
  // without a page, as in the next step, to disable it.
  EXPECT_TRUE(right->tabButton(QStringLiteral("props"))->isEnabled());
  EXPECT_EQ(right->tab(QStringLiteral("props"))->title(), QString());
  view->showPropertiesSideMenuPage(&other, true);
  EXPECT_FALSE(right->tabButton(QStringLiteral("props"))->isEnabled());
  EXPECT_FALSE(isTabOpen(right, QStringLiteral("props")));
  // Null is a valid argument and leaves nothing attached anywhere.
  view->showPropertiesSideMenuPage(nullptr, false);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(page(i)->attached, nullptr);
}

// Keeps a pointer to the first scroll view for the whole test and compares it after every change
// of mode, since that pane has to survive splitting and joining.
TEST_F(DocumentViewTest, SplittingAddsTheNewViewFirstAndJoiningKeepsTheLast) {
  auto view = openView();
  view->resize(1000, 700);
  view->show();
  view->setActive(true);
  // value(0) gives null for an empty list, which the next check catches; operator[] would not
  // allow that.
  ZuPDFDocumentScrollView* original = view->scrollViews().value(0);
  ASSERT_NE(original, nullptr);
  // Collects every checked split command, so that two marks at once would be seen as well as a
  // wrong one.
  auto checkedSplit = [&] {
    QList<int> ids;
    for (int id : {ZuCommandIds::SplitViewNone, ZuCommandIds::SplitViewHorizontal,
                   ZuCommandIds::SplitViewVertical})
      if (view->commandManager()->findCommand(id)->isChecked())
        ids << id;
    return ids;
  };
  EXPECT_EQ(checkedSplit(), QList<int>{ZuCommandIds::SplitViewNone});

  // Switched on before the split, so the rulers of the new pane can only have been taken over from
  // the existing one.
  view->setRulersVisible(true);
  EXPECT_EQ(m_root.executeCommand(ZuCommandIds::SplitViewHorizontal), 0);
  QList<ZuPDFDocumentScrollView*> views = view->scrollViews();
  ASSERT_EQ(views.size(), 2);
  // The new pane goes to the front and becomes the active one, while the original moves to index
  // 1.
  EXPECT_EQ(views[1], original);
  EXPECT_EQ(view->activeSingleView(), views[0]->singleView());
  EXPECT_TRUE(views[0]->areRulersVisible());
  // The handles start a split, and a tab that is already split offers none; they come back after
  // joining.
  EXPECT_FALSE(views[0]->areSplitHandlesVisible());
  EXPECT_FALSE(views[1]->areSplitHandlesVisible());
  EXPECT_EQ(view->splitter()->orientation(), Qt::Horizontal);
  // One pixel of difference is allowed, because an odd width cannot be halved evenly.
  const QList<int> sizes = view->splitter()->sizes();
  EXPECT_LE(std::abs(sizes[0] - sizes[1]), 1);
  EXPECT_EQ(checkedSplit(), QList<int>{ZuCommandIds::SplitViewHorizontal});
  // Just the active pane answers commands. With both enabled, a command could reach the wrong one.
  EXPECT_TRUE(views[0]->singleView()->commandManager()->isEnabled());
  EXPECT_FALSE(original->singleView()->commandManager()->isEnabled());

  // Going from one split to the other turns the splitter around and keeps both panes; no third one
  // is added.
  EXPECT_EQ(m_root.executeCommand(ZuCommandIds::SplitViewVertical), 0);
  EXPECT_EQ(view->scrollViews().size(), 2);
  EXPECT_EQ(view->splitter()->orientation(), Qt::Vertical);
  EXPECT_EQ(checkedSplit(), QList<int>{ZuCommandIds::SplitViewVertical});

  EXPECT_EQ(m_root.executeCommand(ZuCommandIds::SplitViewNone), 0);
  // The removed pane is deleted through the event queue, so the queue is emptied before the
  // remaining views are counted.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(view->scrollViews().size(), 1);
  EXPECT_EQ(view->scrollViews()[0], original);
  EXPECT_EQ(view->activeSingleView(), original->singleView());
  EXPECT_TRUE(original->areSplitHandlesVisible());
  EXPECT_EQ(checkedSplit(), QList<int>{ZuCommandIds::SplitViewNone});

  // Dragging the splitter until one pane is empty joins the tab.
  view->setSplitMode(1, 0.3);
  const int width = view->splitter()->width();
  // The ratio is the share of the first pane: 0.3 of a width of 1000 would be 300. The 3 pixels
  // leave room for the splitter handle and rounding.
  EXPECT_NEAR(view->splitter()->sizes()[0], width * 0.3, 3);
  // Setting sizes in code does not count as a drag for the splitter, so the view's handler is
  // called directly afterwards. It sees a first pane of width 0 and joins the tab.
  view->splitter()->setSizes({0, width});
  view->onSplitterMoved(0, 1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(view->splitMode(), 0);
  EXPECT_EQ(view->scrollViews().size(), 1);
}

// The drag takes its position from the mouse cursor, not from arguments, so the test needs a
// window that is really on screen.
TEST_F(DocumentViewTest, SplitDragSplitsOnlyInsideTheView) {
  auto view = openView();
  view->resize(1000, 700);
  view->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
  ZuPDFDocumentSingleView* single = view->activeSingleView();
  // Top left corner of the pane in screen coordinates; the x and y of each case are offsets from
  // it.
  const QPoint origin = view->scrollViews()[0]->mapToGlobal(QPoint(0, 0));
  struct Case {
    bool horizontalHandle;
    int x, y;
    int mode;
  };
  // A ratio of 0 or 1 leaves the tab whole. Inside the view the kind of handle chooses the mode: a
  // quarter of the width with the horizontal handle gives mode 1, half the height with the other
  // gives mode 2. The last case has to end split, since the check after the loop builds on it.
  const Case cases[] = {
      {true, -40, 10, 0},   // left of the view: ratio 0
      {true, 5000, 10, 0},  // right of it: ratio 1
      {false, 10, -40, 0}, {true, single->width() / 4, 10, 1}, {false, 10, single->height() / 2, 2},
  };
  for (const Case& c : cases) {
    // A case may have left the tab split, and no drag would start then, so each one begins from a
    // joined view.
    view->setSplitMode(0, 0.5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Fetched again because joining may have deleted the pane that was active before.
    single = view->activeSingleView();
    QCursor::setPos(origin + QPoint(c.x, c.y));
    view->beginSplitDrag(c.horizontalHandle);
    EXPECT_TRUE(single->splitPreviewLine().visible);
    // The line runs across the direction of the drag: the handle for a side-by-side split draws a
    // vertical one.
    EXPECT_EQ(single->splitPreviewLine().vertical, c.horizontalHandle);
    // A release of the other handle's kind does not end the drag.
    view->endSplitDrag(!c.horizontalHandle);
    EXPECT_TRUE(single->splitPreviewLine().visible);
    view->endSplitDrag(c.horizontalHandle);
    EXPECT_FALSE(single->splitPreviewLine().visible);
    // The mode is checked after the matching release; until then the drag has shown a preview and
    // split nothing.
    EXPECT_EQ(view->splitMode(), c.mode) << c.x << "," << c.y;
  }
  // No drag starts while the tab is split.
  ASSERT_EQ(view->splitMode(), 2);
  view->beginSplitDrag(true);
  EXPECT_FALSE(view->activeSingleView()->splitPreviewLine().visible);
}

// The three flags ask, in order, for the full path, the modified star and the read-only note. Each
// is an offer: the star or note appears only if the document's state calls for it.
TEST_F(DocumentViewTest, TitleText) {
  auto view = openView();
  EXPECT_EQ(view->titleText(false, false, false), QStringLiteral("three.pdf"));
  EXPECT_EQ(view->titleText(true, false, false), pdfPath());
  // The star needs both the state and the flag, so the same document is asked once with the flag
  // and once without.
  view->document()->setModified(true);
  EXPECT_EQ(view->titleText(false, true, false), QStringLiteral("three.pdf*"));
  EXPECT_EQ(view->titleText(false, false, false), QStringLiteral("three.pdf"));

  // A file name without a suffix ends in a point.
  const QString bare = m_dir.filePath(QStringLiteral("report"));
  ASSERT_TRUE(writeTestPdf(bare, 1));
  // "report" has an empty suffix and still gets the point that separates name and suffix, hence
  // "report.".
  ZuPDFDocumentView bareView(nullptr, new ZuPDFDocument(bare, QString()), &m_root);
  EXPECT_EQ(bareView.titleText(false, false, false), QStringLiteral("report."));
  // The note is requested but stays away, because this document is not opened in place.
  EXPECT_EQ(bareView.titleText(false, false, true), QStringLiteral("report."));
  // A backup copy is read straight from its own file: it is shown read only.
  const QString backup = m_dir.filePath(QStringLiteral("report.pdf.001.bak"));
  ASSERT_TRUE(writeTestPdf(backup, 1));
  ZuPDFDocumentView backupView(nullptr, new ZuPDFDocument(backup, QString()), &m_root);
  // Guards the next two checks, whose read-only note depends on this state.
  ASSERT_TRUE(backupView.pdfDocument()->isOpenedInPlace());
  EXPECT_EQ(backupView.titleText(false, false, true),
            QStringLiteral("report.pdf.001.bak (READ ONLY)"));
  backupView.document()->setModified(true);
  // With everything on, the order is path, note, star.
  EXPECT_EQ(backupView.titleText(true, true, true), backup + QStringLiteral(" (READ ONLY)*"));

  // A new document is named by its title, or "Unnamed".
  ZuPDFDocumentView named(nullptr, new ZuPDFDocument(QStringLiteral("Letter"), QList<QSizeF>()),
                          &m_root);
  EXPECT_EQ(named.titleText(true, false, true), QStringLiteral("Letter"));
  named.document()->setModified(true);
  EXPECT_EQ(named.titleText(true, true, true), QStringLiteral("Letter*"));
  ZuPDFDocumentView unnamed(nullptr, new ZuPDFDocument(QString(), QList<QSizeF>()), &m_root);
  EXPECT_EQ(unnamed.titleText(false, false, false), QStringLiteral("Unnamed"));
  // A view without a document is allowed and uses the same name as an untitled one.
  ZuPDFDocumentView empty(nullptr, nullptr, &m_root);
  EXPECT_EQ(empty.titleText(false, true, true), QStringLiteral("Unnamed"));
}

// The test keeps the raw pointer to steer the environment after the view has been built around it.
TEST_F(DocumentViewTest, FormEnvironmentIsBoundFinishedAndGatesTheFormCommands) {
  auto* form = new RecordingFormEnvironment;
  auto view = openView(form);
  // Building the view does not bind the environment; that waits for afterFirstShown(), so a tab
  // that was not shown yet has no binding.
  EXPECT_EQ(form->bindings, 0);
  view->afterFirstShown();
  EXPECT_EQ(form->boundView, view.get());
  EXPECT_FALSE(form->recreated);
  // The view passes the request on once to the environment, which is how unfinished field input
  // gets completed.
  view->finishPendingEditing();
  EXPECT_EQ(form->finished, 1);

  ZuCommandManager* manager = view->commandManager();
  const int resetsAndExports[] = {
      ZuCommandIds::FormFieldsResetBase, ZuCommandIds::FormFieldsResetBase + 1,
      ZuCommandIds::FormFieldsExportBase, ZuCommandIds::FormFieldsExportBase + 1};
  // The form commands come with the form fields; plain commands of their ids show the rule.
  for (int id : {ZuCommandIds::FormFieldsHighlightSwitch, ZuCommandIds::FormFieldsResetBase,
                 ZuCommandIds::FormFieldsResetBase + 1, ZuCommandIds::FormFieldsExportBase,
                 ZuCommandIds::FormFieldsExportBase + 1})
    manager->registerCommand(new ZuCommand(id, view.get()));
  struct Case {
    bool acroForm;
    int tool;
    bool highlightEnabled;
    bool othersEnabled;
  };
  // The highlight switch asks for a form and nothing else. Reset and export also need the right
  // tool: with tool 1 the form is still there, yet they are off. Without a form everything is off,
  // even with tool 0.
  const Case cases[] = {{true, 0, true, true}, {true, 1, true, false}, {false, 0, false, false}};
  for (const Case& c : cases) {
    form->acroForm = c.acroForm;
    view->toolManager()->setActiveTool(c.tool);
    EXPECT_EQ(manager->isCommandEnabled(ZuCommandIds::FormFieldsHighlightSwitch),
              c.highlightEnabled);
    for (int id : resetsAndExports)
      EXPECT_EQ(manager->isCommandEnabled(id), c.othersEnabled) << id;
  }
}

// Replaces the environment of a view that was already shown and checks what moves over to the new
// one.
TEST_F(DocumentViewTest, RecreatedFormEnvironmentKeepsTheHighlightAndIsBoundQuietly) {
  auto* form = new RecordingFormEnvironment;
  // Set against the default of true, so a false in the new environment can only have been carried
  // over.
  form->highlight = false;
  auto view = openView(form);
  view->afterFirstShown();
  RecordingFormEnvironment recreated;
  ZuPDFDocument* seen = nullptr;
  // Installed after the view was built, which is early enough because the factory is called by
  // recreateFormFieldHandler(). It hands out a local object.
  ZuPDFDocumentViewParts::instance().recreateFormEnvironment = [&](ZuPDFDocument* p_document) {
    seen = p_document;
    return &recreated;
  };
  view->recreateFormFieldHandler();
  EXPECT_EQ(seen, view->pdfDocument());
  EXPECT_FALSE(recreated.highlight) << "the old environment's highlight flag is carried over";
  EXPECT_EQ(recreated.boundView, view.get());
  EXPECT_TRUE(recreated.recreated) << "no open action, no hints the second time";
}

// First no command is registered, then plain commands are, and then the selection changes; each
// stage shows one part of how the states are set.
TEST_F(DocumentViewTest, TextBoxAndFormattingCommandsFollowTheSelection) {
  auto view = openView();
  ZuCommandManager* manager = view->commandManager();
  const QList<int> textIds = {
      ZuCommandIds::EditTextFont,        ZuCommandIds::EditTextSize,
      ZuCommandIds::EditTextStyleBase,   ZuCommandIds::EditTextStyleBase + 5,
      ZuCommandIds::EditTextColor,       ZuCommandIds::EditTextOpacity,
      ZuCommandIds::EditTextAlignBase,   ZuCommandIds::EditTextAlignBase + 3,
      ZuCommandIds::EditTextVAlignBase,  ZuCommandIds::EditTextVAlignBase + 2,
      ZuCommandIds::EditTextLineSpacing, ZuCommandIds::EditTextCharSpacing};
  // An id without a registered command counts as disabled.
  for (int id : textIds)
    EXPECT_FALSE(manager->isCommandEnabled(id)) << id;
  // The registered stand-ins exist only when the later folders register them; the states are
  // kept on whatever is registered. Register plain commands for the ids to see the rule.
  for (int id : textIds)
    manager->registerCommand(new ZuCommand(id, view.get()));
  // The mask must be in place before the signal, since the view asks for it while handling the
  // selection change. Two bits are set, and three of the twelve listed commands come on.
  interaction(view.get())->textEditMask = 0x40 | 0x100;
  emit view->interactionManager()->sSelectionChanged();
  QList<int> enabled;
  for (int id : textIds)
    if (manager->isCommandEnabled(id))
      enabled << id;
  // The two alignment commands switch together, while fonts, styles and colours stay off. The list
  // follows the order of textIds.
  EXPECT_EQ(enabled, (QList<int>{ZuCommandIds::EditTextSize, ZuCommandIds::EditTextAlignBase,
                                 ZuCommandIds::EditTextAlignBase + 3}));
  // With a tool other than a hand tool, selection changes leave the states alone.
  view->toolManager()->setActiveTool(ZuPDFToolId::MarkHeadline);
  // A mask of 0 makes the manager report no text edit, which would switch the commands off under a
  // hand tool. They stay on because another tool is active.
  interaction(view.get())->textEditMask = 0;
  emit view->interactionManager()->sSelectionChanged();
  EXPECT_TRUE(manager->isCommandEnabled(ZuCommandIds::EditTextSize));
}

// The view gets one state from the tool manager and spreads it over many commands: the values go
// into their custom data, and the "applies" fields and possible types decide whether they are
// enabled.
TEST_F(DocumentViewTest, CommentFormattingCommandsCarryTheFormatting) {
  ZuPDFDocumentViewParts::instance().createToolManager = [](ZuPDFDocumentView* p_view) {
    auto* manager = new FormattingToolManager(p_view);
    // Filled in before the manager is returned, so the state is complete at the first moment the
    // view can ask for it.
    manager->state.strokeColorType = 4;
    manager->state.strokeColor = QColor(Qt::red);
    manager->state.strokeColorPossibleTypes = 0;
    manager->state.fillColorPossibleTypes = 6;
    manager->state.dashPattern = {3.0f, 1.5f, 0.25f};
    manager->state.dashPatternApplies = true;
    manager->state.strokeWidth = 2.0;
    manager->state.strokeWidthApplies = false;
    manager->state.eraserWidth = 9.0;
    manager->state.eraserWidthApplies = true;
    return manager;
  };
  auto view = openView();
  ZuCommandManager* manager = view->commandManager();
  const QList<int> ids = {ZuCommandIds::CommentStrokeColor,       ZuCommandIds::CommentOpacity,
                          ZuCommandIds::CommentStrokeWidth,       ZuCommandIds::CommentFillColor,
                          ZuCommandIds::CommentLineStartStyle,    ZuCommandIds::CommentLineEndStyle,
                          ZuCommandIds::CommentStrokeDashPattern, ZuCommandIds::CommentIcon};
  for (int id : ids)
    manager->registerCommand(new ZuCommand(id, view.get()));
  // Changing the tool is what makes the view read the state, so the commands had to be registered
  // first.
  view->toolManager()->setActiveTool(ZuPDFToolId::Underline);
  ZuCommand* stroke = manager->findCommand(ZuCommandIds::CommentStrokeColor);
  // No possible types (0) disables the command, yet its colour and type are still delivered, as
  // the next checks show. The fill command has possible types and is enabled.
  EXPECT_FALSE(stroke->isEnabled());
  EXPECT_EQ(stroke->customData().value("color_type").toInt(), 4);
  EXPECT_EQ(stroke->customData().value("color").value<QColor>(), QColor(Qt::red));
  EXPECT_EQ(stroke->customData().value("color_possible_types").toInt(), 0);
  EXPECT_TRUE(manager->isCommandEnabled(ZuCommandIds::CommentFillColor));
  // Every entry is led by a bar. A whole number is written bare and a fraction with six decimals,
  // so 3, 1.5 and 0.25 become "|3|1.500000|0.250000".
  EXPECT_EQ(manager->findCommand(ZuCommandIds::CommentStrokeDashPattern)
                ->customData()
                .value("pattern")
                .toString(),
            QStringLiteral("|3|1.500000|0.250000"));
  EXPECT_TRUE(manager->isCommandEnabled(ZuCommandIds::CommentStrokeDashPattern));
  // Disabled because the width does not apply, while the value 2.0 is still carried in the
  // command.
  EXPECT_FALSE(manager->isCommandEnabled(ZuCommandIds::CommentStrokeWidth));
  EXPECT_EQ(manager->findCommand(ZuCommandIds::CommentStrokeWidth)
                ->customData()
                .value("stroke_width")
                .toDouble(),
            2.0);
  // The ink eraser shows its own width.
  view->toolManager()->setActiveTool(ZuPDFToolId::InkRubber);
  // The same state now gives 9.0 and an enabled command, because for this tool the view reads the
  // eraser's width and its own "applies" flag.
  EXPECT_TRUE(manager->isCommandEnabled(ZuCommandIds::CommentStrokeWidth));
  EXPECT_EQ(manager->findCommand(ZuCommandIds::CommentStrokeWidth)
                ->customData()
                .value("stroke_width")
                .toDouble(),
            9.0);
}

// Undo step of a test edit: takes a square annotation off the page and puts it back.
class SquareUndoRedoCmd : public ZuUndoRedoCmd {
 public:
  // p_runs belongs to the test and must live as long as the command can be run.
  SquareUndoRedoCmd(ZuPDFDocumentView* p_view, int* p_runs)
      : m_view(p_view), m_document(p_view->pdfDocument()), m_runs(p_runs) {}
  // The command may go away after an undo, while it still holds the removed annotation; the record
  // is then released here, under the engine lock.
  ~SquareUndoRedoCmd() override {
    locked([&] { return FPDFAnnot_FreeRemovedObjectRecord(&m_removed); });
  }
  // Takes off the last annotation of the page, which is the square the test has just added. With 3
  // annotations the index would be 2. The removed object is kept in m_removed for redo().
  void undo(ZuUndoRedoContext& p_context) override {
    check(p_context);
    // Held over both calls, so that the count cannot change before it is used as an index.
    const ZuEngineLock lock;
    const int count = locked([&] { return FPDFDoc_GetPageAnnotCount(m_document->handle(), 0); });
    ASSERT_TRUE(locked([&] {
      return FPDFDoc_RemovePageAnnotRestorable(m_document->handle(), 0, count - 1, &m_removed);
    }));
  }
  // Puts back the object that undo() stored, so it needs an undo before it; the history's order of
  // steps provides for that.
  void redo(ZuUndoRedoContext& p_context) override {
    check(p_context);
    const ZuEngineLock lock;
    ASSERT_NE(
        locked([&] { return FPDFDoc_RestorePageAnnot(m_document->handle(), 0, -1, &m_removed); }),
        nullptr);
  }

 private:
  // Counts each run and confirms that the context leads back to the view the edit was made in.
  void check(ZuUndoRedoContext& p_context) {
    ++*m_runs;
    EXPECT_EQ(ZuPDFDocumentView::ofUndoRedoContext(p_context), m_view);
  }
  ZuPDFDocumentView* m_view;
  ZuPDFDocument* m_document;
  int* m_runs;
  // Holds the removed annotation between undo and redo; null until the first undo.
  FPDF_REMOVEDOBJECT m_removed = nullptr;
};

// Gives a null image when the page cannot be had. Callers check for that, because two null images
// would compare as equal.
QImage renderPage(ZuPDFDocument* p_document) {
  QSharedPointer<ZuPDFPage> page = p_document->page(0);
  return page ? page->render(1.0, 0, nullptr, true, false, false, nullptr) : QImage();
}

// Compares rendered pages, so undo and redo have to restore what is seen and not just the state of
// the history.
TEST_F(DocumentViewTest, UndoAndRedoThroughTheCommandsOnARealEdit) {
  auto view = openView();
  view->setActive(true);
  ZuPDFDocument* document = view->pdfDocument();
  ZuCommandManager* manager = view->commandManager();
  EXPECT_FALSE(manager->isCommandEnabled(ZuCommandIds::Undo));
  EXPECT_FALSE(manager->isCommandEnabled(ZuCommandIds::Redo));
  // Undo with an empty history does nothing.
  EXPECT_EQ(m_root.executeCommand(ZuCommandIds::Undo), 0);

  // Taken before the square is added; the page must look exactly like this again after the undo.
  const QImage before = renderPage(document);
  ASSERT_FALSE(before.isNull());
  {
    // The lock lasts for this block and is released before the page is rendered again.
    const ZuEngineLock lock;
    ASSERT_NE(ZuPDFAnnotationHelper::createSquareOrCircle(
                  document->handle(), 0, QUuid::createUuid(), QStringLiteral("Tester"),
                  QDateTime::currentDateTime(), true, QRectF(300, 300, 200, 150), Qt::darkGreen,
                  6.0, Qt::yellow, {}),
              nullptr);
  }
  const QImage after = renderPage(document);
  // Without a visible difference the later comparisons with "before" and "after" would prove
  // nothing, so the test stops here.
  ASSERT_NE(after, before);

  int runs = 0;
  auto* entry = new ZuUndoRedoHistoryEntry;
  entry->addCmd(new SquareUndoRedoCmd(view.get(), &runs));
  // The edit was already made above, so pushing just records it; running it again would take the
  // square off the page.
  view->pushUndoRedoCmd(entry);
  EXPECT_EQ(runs, 0) << "pushing does not run the change again";
  EXPECT_EQ(view->currentUndoRedoCmd(), entry);
  EXPECT_TRUE(manager->isCommandEnabled(ZuCommandIds::Undo));
  EXPECT_FALSE(manager->isCommandEnabled(ZuCommandIds::Redo));

  EXPECT_EQ(m_root.executeCommand(ZuCommandIds::Undo), 0);
  EXPECT_EQ(renderPage(document), before);
  // After the one entry is undone there is no current step, and redo takes the place of undo among
  // the enabled commands.
  EXPECT_EQ(view->currentUndoRedoCmd(), nullptr);
  EXPECT_FALSE(manager->isCommandEnabled(ZuCommandIds::Undo));
  EXPECT_TRUE(manager->isCommandEnabled(ZuCommandIds::Redo));
  // The history is exhausted: the command still returns 0, and the run count below stays at 1, so
  // no step was repeated.
  EXPECT_EQ(m_root.executeCommand(ZuCommandIds::Undo), 0);
  EXPECT_EQ(runs, 1);

  EXPECT_EQ(m_root.executeCommand(ZuCommandIds::Redo), 0);
  EXPECT_EQ(renderPage(document), after);
  EXPECT_TRUE(manager->isCommandEnabled(ZuCommandIds::Undo));
  EXPECT_FALSE(manager->isCommandEnabled(ZuCommandIds::Redo));
  EXPECT_EQ(runs, 2);

  // While a stroke is drawn the history takes nothing.
  view->setInkStrokeInProgress(true);
  EXPECT_TRUE(view->isInkStrokeInProgress());
  // The refused entry is empty. That the current step is still the old one shows that nothing was
  // added.
  view->pushUndoRedoCmd(new ZuUndoRedoHistoryEntry);
  EXPECT_EQ(view->currentUndoRedoCmd(), entry);
  view->setInkStrokeInProgress(false);
  // Clearing also updates the command states, not just the list of steps.
  view->clearUndoRedoHistory();
  EXPECT_FALSE(manager->isCommandEnabled(ZuCommandIds::Undo));
}

// A tab as the main window shows it: sized, shown, then told it was first shown.
std::unique_ptr<ZuPDFDocumentView> showView(std::unique_ptr<ZuPDFDocumentView> p_view) {
  // The size is set before showing, so the first layout already works with the final view size.
  p_view->resize(1100, 800);
  p_view->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(p_view.get()));
  QCoreApplication::processEvents();
  // Told after the events have run, that is after the tab was laid out. openAsTheProgramDoes()
  // below covers the opposite order.
  p_view->afterFirstShown();
  QCoreApplication::processEvents();
  return p_view;
}

// Page 5 at 150 % in two-page mode.
ZuPDFViewState leaveAtPageFive(ZuPDFDocumentView* p_view) {
  ZuPDFDocumentSingleView* single = p_view->activeSingleView();
  single->setViewMode(2);
  single->changeZoom(1, 1.5, nullptr, false);
  // Page numbers start at 0, so 4 is the fifth page. Events run afterwards to let the move settle
  // before the state is read.
  single->goToPage(2, 4, true, false, true);
  QCoreApplication::processEvents();
  const ZuPDFViewState state = single->viewState();
  EXPECT_EQ(state.actualPage, 4);
  EXPECT_EQ(state.viewMode, 2);
  EXPECT_DOUBLE_EQ(state.zoom, 1.5);
  return state;
}

// Goes through three ways of coming back (reopening, restarting, a damaged file) on the same two
// documents. The steps share the global store, so their order matters.
TEST_F(DocumentViewTest, ReadingPositionsComeBackAfterReopeningAndRestarting) {
  const QString second = m_dir.filePath(QStringLiteral("seven.pdf"));
  ASSERT_TRUE(writeTestPdf(second, 7));
  // Replaces the three-page file, which has no fifth page to return to.
  ASSERT_TRUE(writeTestPdf(pdfPath(), 7));
  auto open = [&](const QString& p_path) {
    return showView(std::make_unique<ZuPDFDocumentView>(
        nullptr, new ZuPDFDocument(p_path, QString()), &m_root));
  };
  // Close and reopen: the same view state.
  ZuPDFViewState first = leaveAtPageFive(open(pdfPath()).get());
  // The first view was a temporary and was destroyed at the end of the line above, which stored
  // its position. This one therefore opens after a real close.
  EXPECT_EQ(open(pdfPath())->activeSingleView()->viewState(), first);

  // Two documents and a restart of the program: both come back from the file.
  ZuPDFViewState other;
  {
    // Two tabs are open at the same time, so their positions must be kept apart by document.
    auto a = open(pdfPath());
    auto b = open(second);
    first = leaveAtPageFive(a.get());
    b->activeSingleView()->goToPage(2, 6, true, false, true);
    // Read while the views still live; the end of the block closes both and records their
    // positions, so the store can be saved after it and not before.
    other = b->activeSingleView()->viewState();
    EXPECT_EQ(other.actualPage, 6);
  }
  const QString database = m_dir.filePath(QStringLiteral("CWYLO.db"));
  ASSERT_TRUE(saveViewDatabase(ZuPDFViewStateStore::instance(), database));
  // Empties the memory as a restart would. What comes back below can only stem from the file.
  ZuPDFViewStateStore::instance().clear();
  ASSERT_EQ(loadViewDatabase(ZuPDFViewStateStore::instance(), database),
            ZuViewDatabaseLoadResult::Complete);
  EXPECT_EQ(open(pdfPath())->activeSingleView()->viewState(), first);
  EXPECT_EQ(open(second)->activeSingleView()->viewState(), other);

  // Without the setting positions are still recorded, only not applied.
  m_settings.setValue("view/restore_view_where_we_left_off", false);
  // Page 0 although a position on page 6 is stored for this document: the setting governs whether
  // it is applied.
  EXPECT_EQ(open(second)->activeSingleView()->viewState().actualPage, 0);
  EXPECT_NE(ZuPDFViewStateStore::instance().find(second), nullptr);

  // A damaged store is set aside, and documents still open.
  QFile damaged(database);
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  // The length is given because the data begins with a zero byte, at which a plain C string would
  // end.
  damaged.write(QByteArray("\x00\x00\x00\x05\x7f\xff", 6));
  damaged.close();
  EXPECT_EQ(loadViewDatabase(ZuPDFViewStateStore::instance(), database),
            ZuViewDatabaseLoadResult::Damaged);
  // The file is kept under a new name, so its contents are not lost when positions are saved
  // again.
  EXPECT_TRUE(QFile::exists(database + QStringLiteral(".damaged")));
  // Switched on again, or opening at page 0 would merely show that the setting is off. As it is,
  // the check shows that a failed load leaves no earlier position in the store.
  m_settings.setValue("view/restore_view_where_we_left_off", true);
  auto reopened = open(pdfPath());
  EXPECT_EQ(reopened->activeSingleView()->viewState().actualPage, 0);
  EXPECT_EQ(reopened->pdfDocument()->pageCount(), 7);
}

// Covers a document that loads although none of its pages can be had: the tab must open, lay out,
// paint and close like any other.
TEST_F(DocumentViewTest, DocumentWhosePagesAllFailStillOpensWithAMessage) {
  // The page tree claims three pages but holds none.
  testpdf::Builder builder;
  builder.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  // The count says 3 while the list of children is empty, so the page count is known but each page
  // fails when it is fetched.
  builder.Object(2, "<< /Type /Pages /Kids [] /Count 3 >>");
  const std::string bytes = builder.Build();
  const QString path = m_dir.filePath(QStringLiteral("broken.pdf"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes.data(), qint64(bytes.size()));
  file.close();
  auto* document = new ZuPDFDocument(path, QString());
  // Both checks make sure that the case is the intended one, with a loaded document of three
  // pages. A document refused at loading would not reach the message.
  ASSERT_EQ(document->status(), ZuPDFDocument::Loaded);
  ASSERT_EQ(document->pageCount(), 3);
  auto view = showView(std::make_unique<ZuPDFDocumentView>(nullptr, document, &m_root));
  const auto overlays = view->findChildren<ZuPDFDocumentViewOverlayMessageWidget*>();
  ASSERT_EQ(overlays.size(), 1);
  EXPECT_TRUE(overlays[0]->isVisible());
  EXPECT_EQ(overlays[0]->titleLabel()->text(), QStringLiteral("Error"));
  // The layout goes by the stated count and keeps room for pages it cannot show.
  EXPECT_EQ(view->activeSingleView()->layout().pageCount, 3);
  // Paints at once and not through the event queue, so a failure while painting falls within this
  // test.
  view->activeSingleView()->repaint();
  view.reset();
  // Closing such a tab records its position like that of a sound one.
  EXPECT_NE(ZuPDFViewStateStore::instance().find(path), nullptr);

  // A sound document shows no such message.
  auto sound = showView(openView());
  // Rules out that the message appears for every document that is shown this way.
  EXPECT_TRUE(sound->findChildren<ZuPDFDocumentViewOverlayMessageWidget*>().isEmpty());
}

// Positions are looked up by file path, and a document made in memory has none.
TEST_F(DocumentViewTest, NewDocumentsRecordNoReadingPosition) {
  {
    ZuPDFDocumentView view(nullptr, new ZuPDFDocument(QStringLiteral("New"), QList<QSizeF>()),
                           &m_root);
    // Changes the view first, so there is something that could have been recorded when the block
    // ends and the view closes.
    view.activeSingleView()->setViewMode(3);
  }
  // Counts the whole store, which works because the fixture clears it after each test.
  EXPECT_EQ(ZuPDFViewStateStore::instance().count(), 0);
}

// Checks the message's place after showing and after resizing, and then that a message switched
// off in the settings is thrown away.
TEST_F(DocumentViewTest, OverlayMessagesFollowTheView) {
  auto view = openView();
  view->resize(900, 700);
  view->show();
  // The guarded pointer turns null when the widget is deleted, so the test can ask whether the
  // view kept or dropped the message without touching freed memory.
  QPointer<ZuPDFDocumentViewOverlayMessageWidget> shown = new ZuPDFDocumentViewOverlayMessageWidget(
      nullptr, QStringLiteral("T"), QStringLiteral("M"), 0, QString(), QSize(350, 250), 2, 10);
  view->showOverlayMessage(shown);
  ASSERT_FALSE(shown.isNull());
  EXPECT_EQ(shown->parentWidget(), view.get());
  // The message sits 10 pixels from the left and bottom edges: its height of 250 plus the margin
  // makes 260, which gives y = 440 here and y = 240 after the view shrinks to a height of 500.
  EXPECT_EQ(shown->geometry(), QRect(10, 700 - 260, 350, 250));
  view->resize(600, 500);
  EXPECT_EQ(shown->geometry(), QRect(10, 500 - 260, 350, 250));

  m_settings.setValue("msg_overlay/doc_view_msg/xfa_only_visualize/show", false);
  // Names the setting that was just switched off, while the first message had no key and could not
  // be refused this way.
  QPointer<ZuPDFDocumentViewOverlayMessageWidget> refused =
      new ZuPDFDocumentViewOverlayMessageWidget(
          nullptr, QStringLiteral("T"), QStringLiteral("M"), 1,
          QStringLiteral("msg_overlay/doc_view_msg/xfa_only_visualize/show"), QSize(350, 250), 2,
          10);
  view->showOverlayMessage(refused);
  // Deleted within the call, as no events run in between. The caller must not use a message again
  // after handing it over.
  EXPECT_TRUE(refused.isNull());
}

// The view forwards these requests to the panel concerned, and the counters show that each arrives
// once.
TEST_F(DocumentViewTest, BookmarkAndQuickAccessGoToTheirPanels) {
  auto view = openView();
  // Opens the tab and makes its panel before the bookmark is started; the default settings would
  // have opened "pages".
  view->addBookmarkViaSideMenu();
  EXPECT_TRUE(isTabOpen(view->leftSideMenu(), QStringLiteral("bookmarks")));
  EXPECT_EQ(panel<RecordingPanel>(view.get(), false, "bookmarks")->bookmarksStarted, 1);
  auto* quick = panel<RecordingPanel>(view.get(), true, "quick");
  ASSERT_NE(quick, nullptr);
  view->refreshQuickAccess();
  EXPECT_EQ(quick->quickReloads, 1);
  view->setFullScreenMode(true);
  // Asks isHidden() and not isVisible(): this view was not shown, so isVisible() would be false
  // with or without full screen.
  EXPECT_TRUE(view->leftSideMenu()->isHidden());
  EXPECT_TRUE(view->rightSideMenu()->isHidden());
  view->setFullScreenMode(false);
  EXPECT_FALSE(view->leftSideMenu()->isHidden());
}

}  // namespace

namespace {

// A tab opened as the program opens one: put into its place, told it was first shown before
// any event ran (so before it was laid out), then shown.
ZuPDFDocumentView* openAsTheProgramDoes(
    QWidget* p_parent,
    ZuPDFDocumentView* p_view,
    const std::function<void(ZuPDFDocumentView*)>& p_beforeShow = {}) {
  // p_parent needs a layout. Adding the view also makes it a child of p_parent, which will delete
  // it unless the test does so first.
  p_parent->layout()->addWidget(p_view);
  p_view->afterFirstShown();
  // Runs in the gap between restoring the position and the first layout, where a document's
  // opening action may already move the view.
  if (p_beforeShow)
    p_beforeShow(p_view);
  p_parent->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(p_parent));
  // Lets the event loop run for a moment, so that layout and first paint are done before the
  // caller reads any positions.
  QTest::qWait(30);
  return p_view;
}

// The page point at the middle of the view.
QPointF centrePoint(ZuPDFDocumentSingleView* p_view, int* p_page) {
  // Works with the current view size, so the same page point can be compared between views of
  // different sizes, for instance with and without rulers.
  const QPointF centre(p_view->viewSize().width() / 2.0, p_view->viewSize().height() / 2.0);
  return p_view->mapPoint(centre, ZuPDFViewCoordSpace::Widget, ZuPDFViewCoordSpace::PagePt, p_page,
                          true);
}

// Leaves a document in one tab, opens it in a second and compares the states, for each mix of
// rulers and fit rule. It then covers a move made before the first layout.
TEST_F(DocumentViewTest, ReadingPositionsComeBackAtTheirPlaceWithAndWithoutRulers) {
  ASSERT_TRUE(writeTestPdf(pdfPath(), 30));
  struct Case {
    bool rulers;
    int constraint;  // 0: 150 % without constraint
  };
  // Rulers take space from the view and a fit rule derives the zoom from that space, so the two
  // influence each other; all six pairs are tried.
  const Case cases[] = {{false, 0}, {false, 1}, {false, 2}, {true, 0}, {true, 1}, {true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rulers " << c.rulers << ", constraint " << c.constraint);
    // Declared outside the block, because the first tab has to be gone before the second opens
    // while its values are still needed.
    ZuPDFViewState saved;
    QPointF savedCentre;
    int savedCentrePage = -1;
    {
      QWidget parent;
      new QVBoxLayout(&parent);
      parent.resize(1100, 800);
      ZuPDFDocumentView* view = openAsTheProgramDoes(
          &parent,
          new ZuPDFDocumentView(nullptr, new ZuPDFDocument(pdfPath(), QString()), &m_root));
      // Applies to this tab alone. The next one starts without rulers and so has a larger view
      // than the one that was saved.
      view->setRulersVisible(c.rulers);
      QTest::qWait(30);
      ZuPDFDocumentSingleView* single = view->activeSingleView();
      single->setViewMode(1);
      if (c.constraint == 0)
        single->changeZoom(1, 1.5, nullptr, false);
      else
        single->setViewConstraint(c.constraint);
      single->goToPage(2, 12, true, false, true);
      // Moves away from the place the page jump leads to, so restoring the page number alone would
      // not be enough to pass.
      single->scrollBy(QPointF(0, 137), false);
      QTest::qWait(30);
      saved = single->viewState();
      savedCentre = centrePoint(single, &savedCentrePage);
      // Closing the tab records the position. Deleting a child widget takes it off its parent, so
      // the parent does not delete it again.
      delete view;
    }
    QWidget parent;
    new QVBoxLayout(&parent);
    parent.resize(1100, 800);
    ZuPDFDocumentView* again = openAsTheProgramDoes(
        &parent, new ZuPDFDocumentView(nullptr, new ZuPDFDocument(pdfPath(), QString()), &m_root));
    ZuPDFDocumentSingleView* single = again->activeSingleView();
    const ZuPDFViewState back = single->viewState();
    EXPECT_EQ(back.actualPage, saved.actualPage);
    EXPECT_EQ(back.viewConstraint, saved.viewConstraint);
    EXPECT_EQ(back.viewMode, saved.viewMode);
    // Rulers without a fit rule still belong here: with a fixed 150 % the view size does not
    // affect the zoom. Rulers with constraint 1 or 2 go to the other branch.
    if (!c.rulers || c.constraint == 0) {
      // The same view size, or no fit rule: the very same position.
      EXPECT_DOUBLE_EQ(back.zoom, saved.zoom);
      EXPECT_NEAR(back.scrollPosition.x(), saved.scrollPosition.x(), 0.5);
      EXPECT_NEAR(back.scrollPosition.y(), saved.scrollPosition.y(), 0.5);
    } else {
      // The rulers are off in the new tab: the fit rule fits the larger view, around the
      // same page point in the middle.
      int page = -1;
      const QPointF centre = centrePoint(single, &page);
      // Zoom and scroll values may differ, but the middle of the view must lie on the same page,
      // within 30 points of the old height on it.
      EXPECT_EQ(page, savedCentrePage);
      EXPECT_NEAR(centre.y(), savedCentre.y(), 30);
    }
    delete again;
  }
  // A move made after the restore and before the first paint (an action's destination) stays.
  ZuPDFViewState stored;
  // Written by hand, so the wish for page 12 is certain to be in the store before the tab opens.
  stored.viewMode = 1;
  stored.zoom = 1.0;
  stored.viewConstraint = 0;
  stored.actualPage = 12;
  stored.scrollPosition = QPointF(0, 12 * 800);
  ZuPDFViewStateStore::instance().insert(pdfPath(), stored);
  QWidget parent;
  new QVBoxLayout(&parent);
  parent.resize(1100, 800);
  ZuPDFDocumentView* moved = openAsTheProgramDoes(
      &parent, new ZuPDFDocumentView(nullptr, new ZuPDFDocument(pdfPath(), QString()), &m_root),
      [](ZuPDFDocumentView* p_view) {
        // Asks for page 3 while the restored position has not been laid out yet. A restore that
        // was applied again at the first layout would end on page 12.
        p_view->activeSingleView()->goToPage(2, 3, true, false, true);
      });
  EXPECT_EQ(moved->activeSingleView()->actualPageNr(), 3);
  delete moved;
}

}  // namespace
