// The chain editor of actions in each of the three places that embed it, in the main window as
// the program wires it: the form-field actions editor, the bookmark properties page and the
// link properties page. For every kind of action the page shown is the one whose fields a user
// sees, the fields are typed into, the chain is applied and saved, and qpdf reads every action
// back; kinds without a page of their own (hide, import data) are kept as they were. The
// button's chain runs when it is pressed with scripts allowed, the typed script among it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

#include "commands/framework/zupdftoolids.h"
#include "filetools/zupdfjavascriptcodeeditwidget.h"
#include "model/zupdfacroformfieldhelper.h"
#include "model/zupdfdocument.h"
#include "panels/zupdfactiontreeeditwidget.h"
#include "panels/zupdfbookmarkpropertiessidemenu.h"
#include "panels/zupdfbookmarkssidemenu.h"
#include "panels/zupdfformfieldactionseditor.h"
#include "panels/zupdfformfieldpropertiessidemenu.h"
#include "panels/zupdflinkpropertiessidemenu.h"
#include "panels/zupdflinkssidemenu.h"
#include "pdf/doc/fpdf_zu_action.h"
#include "services/zusettings.h"
#include "tests/common/enginelock.h"
#include "tests/program/actioneditordriver.h"
#include "tests/program/mainwindowtest.h"
#include "tests/program/sidepanels.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewservices.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/kit/zutreeview.h"
#include "widgets/window/zusidemenu.h"

namespace {

namespace H = ZuPDFAcroFormFieldHelper;
namespace S = ZuPDFViewCoordSpace;
using testengine::locked;

// The chain every object of the document starts with: a hide action followed by an import of
// form data, neither of which the editor has fields for.
constexpr const char* kKeptChain =
    "/A << /S /Hide /T (out) /H false /Next << /S /ImportData /F (data.fdf) >> >>";

// One page with a link, a push button "send" and a text field "out"; one bookmark "One". The
// link, the button and the bookmark each start with the kept chain.
std::string actionsDocument() {
  testpdf::Builder b;
  b.Object(1,
           "<< /Type /Catalog /Pages 2 0 R /Outlines 7 0 R /AcroForm << /Fields [5 0 R 6 0 R] "
           "/DA (/Helv 10 Tf 0 g) >> >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R 9 0 R] /Count 2 >>");
  b.Object(3,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R 5 0 R 6 0 R] >>");
  b.Object(4, std::string("<< /Type /Annot /Subtype /Link /Rect [300 700 400 720] ") + kKeptChain +
                  " >>");
  b.Object(5, std::string("<< /Type /Annot /Subtype /Widget /F 4 /P 3 0 R /Rect [72 600 172 630] "
                          "/FT /Btn /Ff 65536 /T (send) ") +
                  kKeptChain + " >>");
  b.Object(6,
           "<< /Type /Annot /Subtype /Widget /F 4 /P 3 0 R /Rect [72 700 272 720] /FT /Tx /T (out) "
           "/DA (/Helv 10 Tf 0 g) >>");
  b.Object(7, "<< /Type /Outlines /First 8 0 R /Last 8 0 R /Count 1 >>");
  b.Object(8, std::string("<< /Title (One) /Parent 7 0 R ") + kKeptChain + " >>");
  b.Object(9, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
  return b.Build();
}

// The script typed into the JavaScript editor: it shows that it ran in the field "out".
const QString kScript = QStringLiteral("this.getField(\"out\").value = \"ran\";");

// A PDF literal string as qpdf writes it.
QString pdfString(const QString& p_text) {
  QString out = p_text;
  out.replace(QLatin1String("\\"), QLatin1String("\\\\"));
  out.replace(QLatin1String("("), QLatin1String("\\("));
  out.replace(QLatin1String(")"), QLatin1String("\\)"));
  return QLatin1Char('(') + out + QLatin1Char(')');
}

// One kind of the table: the field a user types into (a line edit, a combo box, a spin box or
// the script button), the keys typed, and what qpdf must find in the saved file.
struct KindCase {
  int kind;
  const char* field;
  QString typed;
  QStringList wanted;
};

const std::vector<KindCase>& kinds() {
  static const std::vector<KindCase> table = {
      {PDFACTION_GOTO, "pageSpinBox", QStringLiteral("2"), {QStringLiteral("/S /GoTo\n")}},
      {PDFACTION_REMOTEGOTO,
       "remoteFileLineEdit",
       QStringLiteral("other.pdf"),
       {QStringLiteral("/S /GoToR"), QStringLiteral("(other.pdf)")}},
      {PDFACTION_URI,
       "uriLineEdit",
       QStringLiteral("https://example.org/typed"),
       {QStringLiteral("/S /URI"), QStringLiteral("/URI (https://example.org/typed)")}},
      {PDFACTION_LAUNCH,
       "fileLineEdit",
       QStringLiteral("notes.txt"),
       {QStringLiteral("/S /Launch"), QStringLiteral("(notes.txt)")}},
      {PDFACTION_NAMED,
       "namedActionComboBox",
       QString(),
       {QStringLiteral("/S /Named"), QStringLiteral("/N /NextPage")}},
      {PDFACTION_JAVASCRIPT,
       "javaScriptEditButton",
       kScript,
       {QStringLiteral("/S /JavaScript"), QStringLiteral("/JS ") + pdfString(kScript)}},
      {PDFACTION_RESETFORM,
       "formResetFieldSelection",
       QString(),
       {QStringLiteral("/S /ResetForm")}},
      {PDFACTION_SUBMITFORM,
       "formSubmitUrlFileLineEdit",
       QStringLiteral("http://127.0.0.1:9/typed"),
       {QStringLiteral("/S /SubmitForm"), QStringLiteral("(http://127.0.0.1:9/typed)")}},
  };
  return table;
}

// Types |p_code| into the program's JavaScript editor with the keyboard once it shows, and
// confirms it with its OK button.
class ScriptTyper : public QObject {
 public:
  explicit ScriptTyper(const QString& p_code) {
    connect(&m_timer, &QTimer::timeout, this, [this, p_code] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* editor = w->findChild<ZuPDFJavaScriptCodeEditWidget*>();
        if (!editor || !w->isVisible())
          continue;
        auto* text = editor->findChild<QPlainTextEdit*>();
        if (!text || !text->isVisible())
          continue;
        m_timer.stop();
        text->setFocus();
        QTest::keyClicks(text, p_code);
        typed = text->toPlainText();
        for (QPushButton* button : editor->findChildren<QPushButton*>())
          if (button->text() == QLatin1String("OK") && button->isVisible()) {
            ++answered;
            QTest::mouseClick(button, Qt::LeftButton);
            return;
          }
      }
    });
    m_timer.start(20);
  }
  int answered = 0;
  QString typed;

 private:
  QTimer m_timer;
};

// Answers every message box with No and counts them.
class NoAnswerer : public QObject {
 public:
  NoAnswerer() {
    connect(&m_timer, &QTimer::timeout, this, [this] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<ZuMessageBox*>(w);
        if (!box || !box->isVisible())
          continue;
        QAbstractButton* button = box->button(ZuMessageBox::No);
        if (!button)
          button = box->button(ZuMessageBox::Ok);
        if (button) {
          ++answered;
          button->click();
        }
      }
    });
    m_timer.start(20);
  }
  int answered = 0;

 private:
  QTimer m_timer;
};

enum class Editor { FormField, Bookmark, Link };

std::string editorName(const testing::TestParamInfo<Editor>& p_info) {
  switch (p_info.param) {
    case Editor::FormField:
      return "FormFieldActions";
    case Editor::Bookmark:
      return "BookmarkProperties";
    case Editor::Link:
      return "LinkProperties";
  }
  return "Unknown";
}

class ActionEditorsWiring : public programtest::MainWindowTest,
                            public testing::WithParamInterface<Editor> {
 protected:
  void SetUp() override {
    keepEverythingInside();
    ASSERT_NO_FATAL_FAILURE(startProgram(QSize(1280, 900), [](ZuSettings* p_settings) {
      p_settings->setValue(QStringLiteral("view/render_async"), false);
      p_settings->setValue(
          QStringLiteral("msg_overlay/doc_view_msg/acroform_highlighted_fields_hint/show"), false);
    }));
    ASSERT_NO_FATAL_FAILURE(openDocument("actions.pdf", actionsDocument(), 200));
  }

  FPDF_ZU_ACROFORM_FIELD fieldNamed(const QString& p_name) {
    for (const H::WidgetRef& ref : locked([&] {
           return H::allWidgets(view->pdfDocument()->handle(), view->pdfDocument()->pageCount());
         }))
      if (locked([&] { return H::partialName(ref.widget); }) == p_name)
        return ref.widget;
    return nullptr;
  }

  QStackedWidget* propertiesStack() {
    return qobject_cast<QStackedWidget*>(view->sidePanel(true, QStringLiteral("props")));
  }

  // Opens the editor of the test's kind on its object as a user does, runs |p_edit| on its
  // chain editor, and applies.
  void edit(const std::function<void(ZuPDFActionTreeEditWidget*)>& p_edit) {
    switch (GetParam()) {
      case Editor::FormField: {
        auto* props = qobject_cast<ZuPDFAcroFormFieldPropertiesSideMenu*>([&]() -> QWidget* {
          QStackedWidget* stack = propertiesStack();
          for (int i = 0; stack && i < stack->count(); ++i)
            if (qobject_cast<ZuPDFAcroFormFieldPropertiesSideMenu*>(stack->widget(i)))
              return stack->widget(i);
          return nullptr;
        }());
        ASSERT_TRUE(props);
        FPDF_ZU_ACROFORM_FIELD send = fieldNamed(QStringLiteral("send"));
        ASSERT_TRUE(send);
        props->showField(send, 0);
        ASSERT_EQ(props->holder()->widget, send);
        int driven = 0;
        {
          programtest::ActionsEditorDriver driver(
              [&](ZuPDFAcroFormFieldActionsEditWidget* p_editor) {
                ++driven;
                p_editor->triggerList()->setCurrentItem(p_editor->triggerItem(-1));
                ZuPDFActionTreeEditWidget* tree = p_editor->actionTreeEditor();
                ASSERT_TRUE(tree->isVisible());
                p_edit(tree);
                p_editor->okButton()->click();
              });
          props->actionsButton()->click();
        }
        EXPECT_EQ(driven, 1);
        ASSERT_TRUE(props->applyButton()->isEnabled());
        props->applyButton()->click();
        break;
      }
      case Editor::Bookmark: {
        view->leftSideMenu()->setTabOpen(QStringLiteral("bookmarks"), true);
        QTest::qWait(50);
        auto* panel = qobject_cast<ZuPDFBookmarksSideMenu*>(
            view->sidePanel(false, QStringLiteral("bookmarks")));
        ASSERT_TRUE(panel);
        for (int i = 0; i < 50 && !panel->isLoaded(); ++i)
          QTest::qWait(20);
        ASSERT_GT(panel->model()->rowCount(), 0);
        panel->treeView()->selectionModel()->select(panel->model()->index(0, 0),
                                                    QItemSelectionModel::ClearAndSelect);
        panel->action(QStringLiteral("properties"))->trigger();
        QTest::qWait(50);
        auto* page =
            qobject_cast<ZuPDFBookmarkPropertiesSideMenu*>(propertiesStack()->currentWidget());
        ASSERT_TRUE(page);
        ASSERT_TRUE(page->actionEditor()->isVisible()) << "a bookmark with an action shows it";
        p_edit(page->actionEditor());
        (void)QTest::qWaitFor([&] { return page->applyButton()->isEnabled(); }, 5000);
        ASSERT_TRUE(page->applyButton()->isEnabled());
        QTest::mouseClick(page->applyButton(), Qt::LeftButton);
        break;
      }
      case Editor::Link: {
        ZuPDFLinkPropertiesSideMenu* page = nullptr;
        ASSERT_NO_FATAL_FAILURE(programtest::openFirstLinkProperties(view, 50, &page));
        auto* tree = page->findChild<ZuPDFActionTreeEditWidget*>();
        ASSERT_TRUE(tree);
        ASSERT_TRUE(tree->isVisible()) << "a link with an action shows it";
        p_edit(tree);
        (void)QTest::qWaitFor([&] { return page->applyButton()->isEnabled(); }, 5000);
        ASSERT_TRUE(page->applyButton()->isEnabled());
        QTest::mouseClick(page->applyButton(), Qt::LeftButton);
        break;
      }
    }
    QTest::qWait(50);
  }
};

// The widget named |p_name| inside |p_tree|; the test then asks whether a user sees it.
QWidget* named(ZuPDFActionTreeEditWidget* p_tree, const char* p_name) {
  return p_tree->findChild<QWidget*>(QLatin1String(p_name));
}

// The pages of the stack that a user sees: exactly one, with an item selected.
QStringList shownPages(ZuPDFActionTreeEditWidget* p_tree) {
  QStringList shown;
  auto* stack = p_tree->findChild<QStackedWidget*>(QStringLiteral("actionPropertiesStackedWidget"));
  for (int i = 0; stack && i < stack->count(); ++i)
    if (stack->widget(i)->isVisible())
      shown << stack->widget(i)->objectName();
  return shown;
}

// Every text a user can read on the shown properties page.
QStringList shownTexts(ZuPDFActionTreeEditWidget* p_tree) {
  QStringList texts;
  for (QLabel* label : p_tree->findChildren<QLabel*>())
    if (label->isVisible())
      texts << label->text();
  return texts;
}

// Chooses the entry of |p_kind| from the "New" button's menu as a user does: the button
// clicked, the entry picked with the keyboard from the menu that opens.
bool addAction(ZuPDFActionTreeEditWidget* p_tree, int p_kind) {
  auto* button = p_tree->findChild<QToolButton*>(QStringLiteral("newActionButton"));
  if (!button || !button->isVisible() || !button->isEnabled())
    return false;
  bool chosen = false;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
      return;
    timer.stop();
    for (QAction* entry : menu->actions())
      if (entry->data().toInt() == p_kind && entry->isVisible() && entry->isEnabled()) {
        chosen = true;
        menu->setActiveAction(entry);
        QTest::keyClick(menu, Qt::Key_Return);
        return;
      }
    menu->close();
  });
  timer.start(20);
  QTest::mouseClick(button, Qt::LeftButton);
  for (int i = 0; i < 50 && timer.isActive(); ++i)
    QTest::qWait(20);
  return chosen;
}

const char* const kPageOfKind[] = {"unsupportedPage", "destEditPage",   "destEditPage",
                                   "uriActionPage",   "launchPage",     "namedActionPage",
                                   "formResetPage",   "formSubmitPage", "javaScriptPage"};

}  // namespace

// Every kind of action in every editor: the page shown for the kind is the one with its
// fields, seen by a user; the fields typed into, applied, saved and read back by qpdf, the
// hide and import-data actions kept. In the form-field editor the button's chain then runs.
TEST_P(ActionEditorsWiring, EveryKindIsEditedOnItsOwnPageAppliedSavedAndReadBack) {
  ScriptTyper typer(kScript);
  edit([&](ZuPDFActionTreeEditWidget* p_tree) {
    QTreeWidget* tree = p_tree->tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* top = tree->topLevelItem(0);
    ASSERT_EQ(top->childCount(), 1);
    // Hide and import data: not editable, kept.
    for (QTreeWidgetItem* item : {top, top->child(0)}) {
      tree->setCurrentItem(item);
      EXPECT_EQ(shownPages(p_tree), QStringList{QStringLiteral("unsupportedPage")})
          << item->text(0).toStdString();
      EXPECT_TRUE(shownTexts(p_tree).contains(
          QStringLiteral("This action type is not supported for editing.")));
    }
    for (const KindCase& c : kinds()) {
      SCOPED_TRACE(c.kind);
      tree->setCurrentItem(tree->topLevelItem(0));
      ASSERT_TRUE(addAction(p_tree, c.kind));
      EXPECT_EQ(shownPages(p_tree), QStringList{QLatin1String(kPageOfKind[c.kind])});
      EXPECT_EQ(p_tree->pageOfKind(c.kind)->objectName(), QLatin1String(kPageOfKind[c.kind]));
      EXPECT_FALSE(shownTexts(p_tree).contains(
          QStringLiteral("This action type is not supported for editing.")));
      QWidget* field = named(p_tree, c.field);
      ASSERT_TRUE(field);
      ASSERT_TRUE(field->isVisible()) << c.field << " is not seen by a user";
      if (auto* line = qobject_cast<QLineEdit*>(field)) {
        line->setFocus();
        QTest::keyClicks(line, c.typed);
        EXPECT_EQ(line->text(), c.typed);
      } else if (auto* spin = qobject_cast<QSpinBox*>(field)) {
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, c.typed);
        QTest::keyClick(spin, Qt::Key_Tab);
        EXPECT_EQ(spin->value(), c.typed.toInt());
      } else if (auto* combo = qobject_cast<QComboBox*>(field)) {
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        EXPECT_EQ(combo->currentIndex(), 1);
      } else if (auto* button = qobject_cast<QToolButton*>(field)) {
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(typer.answered, 1);
        EXPECT_EQ(typer.typed, kScript);
        EXPECT_TRUE(named(p_tree, "javaScriptLineEdit")->isVisible());
        EXPECT_EQ(qobject_cast<QLineEdit*>(named(p_tree, "javaScriptLineEdit"))->text(),
                  QStringLiteral("1 line(s)"));
      }
      QTest::qWait(20);
    }
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 1 + int(kinds().size()));
  });
  EXPECT_TRUE(document->isModified());

  const std::string saved = dir.File("saved.pdf");
  ASSERT_EQ(document->save(QString::fromStdString(saved), 0, nullptr, true, false, 4),
            ZuPDFDocument::SaveResult::Saved);
  const std::string qdf = dir.File("saved.qdf");
  int code = -1;
  testpdf::RunCapture({"qpdf", "--qdf", "--object-streams=disable", saved, qdf}, &code);
  ASSERT_EQ(code, 0);
  QFile file(QString::fromStdString(qdf));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromLatin1(file.readAll());
  for (const KindCase& c : kinds())
    for (const QString& wanted : c.wanted)
      EXPECT_TRUE(text.contains(wanted)) << c.kind << ": " << wanted.toStdString();
  EXPECT_EQ(text.count(QStringLiteral("/S /Hide")), 3) << "each object keeps its hide action";
  EXPECT_EQ(text.count(QStringLiteral("/S /ImportData")), 3);

  if (GetParam() != Editor::FormField)
    return;
  // The button pressed with scripts allowed runs its chain with the typed script; what would
  // leave the document is refused or answered No.
  ZuSettings* settings = ZuSettings::application();
  settings->setValue(QStringLiteral("security/javascript"), 1);
  for (const char* key :
       {"security/uri_action", "security/launch_action", "security/remote_goto_action",
        "security/reset_form_action", "security/named_action"})
    settings->setValue(QLatin1String(key), 2);
  view->setActiveTool(ZuPDFToolId::Hand);
  QTest::qWait(50);
  int page = 0;
  const QPoint at =
      single->mapPoint(QRectF(72, 600, 100, 30).center(), S::PdfPage, S::Widget, &page).toPoint();
  NoAnswerer no;
  QTest::mouseMove(single, at);
  QTest::mouseClick(single, Qt::LeftButton, Qt::NoModifier, at);
  for (int i = 0; i < 50 && locked([&] { return H::textValue(fieldNamed("out")); }).isEmpty(); ++i)
    QTest::qWait(20);
  EXPECT_EQ(locked([&] { return H::textValue(fieldNamed(QStringLiteral("out"))); }),
            QStringLiteral("ran"));
}

INSTANTIATE_TEST_SUITE_P(ThreeEditors,
                         ActionEditorsWiring,
                         testing::Values(Editor::FormField, Editor::Bookmark, Editor::Link),
                         editorName);
