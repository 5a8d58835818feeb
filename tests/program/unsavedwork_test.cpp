// Unsaved work in the main window as the program wires it: quitting through the program's own
// quit command with two edited documents, answered in every way in its real save questions;
// Escape in the save question of closing a tab, of quitting and of closing the window; the
// editing keys of a text field of the ribbon and of a side panel, which edit the field and
// leave the document's history alone; and the shut-down's step that closes a scanner session.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "commands/undo/zucmdbasedundoredohistory.h"
#include "fpdf_doc.h"
#include "fpdfview.h"
#include "images/twain/zutwainlibrary.h"
#include "mainwindow/zumainwidget.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "panels/zupdfbookmarkpropertiessidemenu.h"
#include "panels/zupdfbookmarkssidemenu.h"
#include "panels/zupdfdestinationeditwidget.h"
#include "tests/common/enginelock.h"
#include "tests/program/mainwindowtest.h"
#include "tests/program/outlines.h"
#include "view/zupdfdocumentview.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/kit/zutreeview.h"
#include "widgets/ribbonitems/zusearchtextitem.h"
#include "widgets/window/zusidemenu.h"

using testengine::locked;

namespace {

using programtest::firstBookmarkTitle;

// Answers the save questions as they come, one answer each, as the user does: a click on a
// button, or Escape. Notes the text of each question.
class QuestionAnswerer {
 public:
  static constexpr int kEscape = -1;

  explicit QuestionAnswerer(QList<int> p_answers) : m_answers(std::move(p_answers)) {
    QObject::connect(&m_timer, &QTimer::timeout, [this]() { answer(); });
    m_timer.start(10);
  }
  QStringList questions;

 private:
  void answer() {
    // Escape reaches the box once it is the active window: it is pressed again until the box
    // goes, for three seconds at most.
    if (m_escaping) {
      if (!m_escaping->isVisible()) {
        m_escaping = nullptr;
      } else if (++m_escapeTries > 300) {
        ADD_FAILURE() << "Escape did not close the question";
        m_escaping->close();
        m_escaping = nullptr;
      } else {
        QApplication::setActiveWindow(m_escaping);
        QTest::keyClick(m_escaping, Qt::Key_Escape);
      }
      return;
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<ZuMessageBox*>(widget);
      if (!box || !box->isVisible() || m_answered.contains(box))
        continue;
      m_answered << box;
      questions << box->textLabel()->text();
      if (m_answers.isEmpty()) {
        ADD_FAILURE() << "an unexpected question: " << questions.last().toStdString();
        box->close();
        return;
      }
      const int answer = m_answers.takeFirst();
      if (answer == kEscape) {
        m_escaping = box;
        m_escapeTries = 0;
        QApplication::setActiveWindow(box);
        QTest::keyClick(box, Qt::Key_Escape);
      } else {
        box->button(answer)->click();
      }
      return;
    }
  }

  QList<int> m_answers;
  QList<QPointer<ZuMessageBox>> m_answered;
  QPointer<ZuMessageBox> m_escaping;
  int m_escapeTries = 0;
  QTimer m_timer;
};

class UnsavedWork : public programtest::MainWindowTest {
 protected:
  void SetUp() override {
    keepEverythingInside();
    ASSERT_NO_FATAL_FAILURE(startProgram(QSize(1000, 760)));
  }

  struct Document {
    std::string path;
    ZuPDFDocumentView* view = nullptr;
  };

  // Opens |p_name| (an outlined document) as a second start hands it over and waits for its
  // view.
  Document open(const std::string& p_name) {
    Document opened;
    opened.path = dir.File(p_name);
    testpdf::WriteFile(opened.path, programtest::outlinedDocument(2));
    window->activateWindow();
    app->queueHandOver({QStringLiteral("PDFQuillmark2"), QString::fromStdString(opened.path)});
    for (int i = 0; i < 200 && !opened.view; ++i) {
      QTest::qWait(20);
      opened.view = mainWidget->findPDFDocumentView(QString::fromStdString(opened.path));
    }
    EXPECT_TRUE(opened.view) << p_name;
    if (opened.view)
      for (int i = 0; i < 100 && !opened.view->activeSingleView(); ++i)
        QTest::qWait(20);
    QTest::qWait(100);
    return opened;
  }

  // The bookmark properties page of the view's right side menu, opened for its first bookmark
  // as the bookmarks panel's "Properties" does.
  ZuPDFBookmarkPropertiesSideMenu* bookmarkProperties(ZuPDFDocumentView* p_view) {
    mainWidget->activateDocumentView(p_view);
    QTest::qWait(50);
    p_view->leftSideMenu()->setTabOpen(QStringLiteral("bookmarks"), true);
    QTest::qWait(50);
    auto* panel = qobject_cast<ZuPDFBookmarksSideMenu*>(
        p_view->sidePanel(false, QStringLiteral("bookmarks")));
    if (!panel)
      return nullptr;
    for (int i = 0; i < 50 && !panel->isLoaded(); ++i)
      QTest::qWait(20);
    if (panel->model()->rowCount() == 0)
      return nullptr;
    panel->treeView()->selectionModel()->select(panel->model()->index(0, 0),
                                                QItemSelectionModel::ClearAndSelect);
    QAction* properties = panel->action(QStringLiteral("properties"));
    if (!properties || !properties->isEnabled())
      return nullptr;
    properties->trigger();
    auto* stack = qobject_cast<QStackedWidget*>(p_view->sidePanel(true, QStringLiteral("props")));
    QTest::qWait(50);
    return stack ? qobject_cast<ZuPDFBookmarkPropertiesSideMenu*>(stack->currentWidget()) : nullptr;
  }

  // Renames the first bookmark through its properties page: one undo step, the document
  // modified.
  void renameBookmark(ZuPDFDocumentView* p_view, const QString& p_title) {
    ZuPDFBookmarkPropertiesSideMenu* page = bookmarkProperties(p_view);
    ASSERT_TRUE(page);
    auto* label = page->findChild<QLineEdit*>(QStringLiteral("labelLineEdit"));
    ASSERT_TRUE(label);
    label->setText(p_title);
    (void)QTest::qWaitFor([&] { return page->applyButton()->isEnabled(); }, 5000);
    ASSERT_TRUE(page->applyButton()->isEnabled());
    page->applyButton()->click();
    (void)QTest::qWaitFor([&] { return p_view->pdfDocument()->isModified(); }, 5000);
    ASSERT_TRUE(p_view->pdfDocument()->isModified());
  }

  bool isOpen(const Document& p_document) const {
    return mainWidget->findPDFDocumentView(QString::fromStdString(p_document.path)) != nullptr;
  }

  // Types |p_key| into the widget with the focus, as the user does: the key goes through the
  // application's shortcut filter first.
  void type(QWidget* p_field, int p_key, Qt::KeyboardModifiers p_modifiers = Qt::NoModifier) {
    window->activateWindow();
    ASSERT_EQ(QApplication::focusWidget(), p_field);
    QTest::keyClick(p_field, Qt::Key(p_key), p_modifiers);
    QCoreApplication::processEvents();
  }
};

}  // namespace

// Quit through the program's command 600 with two edited documents: the later tab is asked
// first. Cancel keeps the program with both documents as they were; No on the first and
// Cancel on the second closes the first unsaved and keeps the second edited; Yes to both
// saves both and ends the program.
TEST_F(UnsavedWork, QuitWithTwoEditedDocumentsEndsOrStaysAsAnswered) {
  const int Yes = ZuMessageBox::Yes, No = ZuMessageBox::No, Cancel = ZuMessageBox::Cancel;
  struct Case {
    const char* name;
    QList<int> answers;
    bool running;
    bool aOpen, bOpen;
    QString aFile, bFile;
  };
  const QList<Case> cases{
      {"Cancel", {Cancel}, true, true, true, "One", "One"},
      {"Escape", {QuestionAnswerer::kEscape}, true, true, true, "One", "One"},
      {"No, Cancel", {No, Cancel}, true, true, false, "One", "One"},
      {"Yes, Yes", {Yes, Yes}, false, false, false, "Edited a", "Edited b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!window->isVisible()) {
      TearDown();
      ASSERT_NO_FATAL_FAILURE(startProgram(QSize(1000, 760)));
    }
    Document a = open("a.pdf");
    Document b = open("b.pdf");
    ASSERT_TRUE(a.view && b.view);
    ASSERT_NO_FATAL_FAILURE(renameBookmark(a.view, QStringLiteral("Edited a")));
    ASSERT_NO_FATAL_FAILURE(renameBookmark(b.view, QStringLiteral("Edited b")));
    mainWidget->activateDocumentView(b.view);

    QuestionAnswerer answerer(c.answers);
    ASSERT_TRUE(mainWidget->commandManager()->isCommandEnabled(ZuCommandIds::Quit));
    mainWidget->commandManager()->executeCommand(ZuCommandIds::Quit);
    QTest::qWait(100);

    ASSERT_EQ(answerer.questions.size(), c.answers.size())
        << answerer.questions.join('|').toStdString();
    EXPECT_TRUE(answerer.questions[0].startsWith("b.pdf has been modified"))
        << answerer.questions[0].toStdString();
    if (c.answers.size() > 1) {
      EXPECT_TRUE(answerer.questions[1].startsWith("a.pdf has been modified"));
    }
    EXPECT_EQ(window->isVisible(), c.running);
    EXPECT_EQ(isOpen(a), c.aOpen);
    EXPECT_EQ(isOpen(b), c.bOpen);
    // Nothing of what stays open lost its changes.
    if (c.aOpen) {
      EXPECT_TRUE(mainWidget->findPDFDocumentView(QString::fromStdString(a.path))
                      ->pdfDocument()
                      ->isModified());
    }
    if (c.bOpen) {
      EXPECT_TRUE(mainWidget->findPDFDocumentView(QString::fromStdString(b.path))
                      ->pdfDocument()
                      ->isModified());
    }
    EXPECT_EQ(firstBookmarkTitle(a.path), c.aFile);
    EXPECT_EQ(firstBookmarkTitle(b.path), c.bFile);

    // The next case starts from an empty window.
    if (window->isVisible()) {
      mainWidget->closeWithoutQuestions();
      QTest::qWait(50);
    }
  }
}

// Escape in the save question of closing the tab, of quitting and of closing the window: the
// question goes, the document stays open and edited, the window stays.
TEST_F(UnsavedWork, EscapeInASaveQuestionKeepsTheDocument) {
  ZuCommandManager* commands = mainWidget->commandManager();
  ZuCustomTitlebarWindow* mainWindow = window.get();
  struct Case {
    const char* name;
    std::function<void()> close;
  };
  const QList<Case> cases{
      {"close the tab",
       [commands] { commands->executeCommand(ZuCommandIds::CloseCurrentDocument); }},
      {"quit", [commands] { commands->executeCommand(ZuCommandIds::Quit); }},
      {"close the window", [mainWindow] { mainWindow->close(); }},
  };
  Document a = open("a.pdf");
  ASSERT_TRUE(a.view);
  ASSERT_NO_FATAL_FAILURE(renameBookmark(a.view, QStringLiteral("Edited a")));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QuestionAnswerer answerer({QuestionAnswerer::kEscape});
    c.close();
    QTest::qWait(100);
    EXPECT_EQ(answerer.questions.size(), 1);
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(isOpen(a));
    EXPECT_TRUE(a.view->pdfDocument()->isModified());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
  EXPECT_EQ(firstBookmarkTitle(a.path), QStringLiteral("One"));
}

// Ctrl+Z, Ctrl+A and Delete typed into the ribbon's search box, into the bookmark label's
// line edit and into the target page's spin box of the properties page change the field only:
// the document's last change stays done.
TEST_F(UnsavedWork, EditingKeysInATextFieldEditTheField) {
  Document a = open("a.pdf");
  ASSERT_TRUE(a.view);
  ASSERT_NO_FATAL_FAILURE(renameBookmark(a.view, QStringLiteral("Edited a")));
  auto* history = a.view->undoRedoHistory();
  ASSERT_TRUE(history);
  const int index = history->currentIndex();
  ASSERT_GT(index, 0);

  ZuPDFBookmarkPropertiesSideMenu* page = bookmarkProperties(a.view);
  ASSERT_TRUE(page);
  auto* search = mainWidget->findChild<ZuSearchTextCustomRibbonToolButton*>();
  ASSERT_TRUE(search);
  // The search box shows on the ribbon's start tab.
  window->activateWindow();
  mainWidget->focusSearchBox();
  QTest::qWait(50);
  QLineEdit* searchEdit = search->searchLineEdit();
  ASSERT_TRUE(searchEdit && searchEdit->isVisible());
  auto* label = page->findChild<QLineEdit*>(QStringLiteral("labelLineEdit"));
  auto* pageBox = page->destinationEditor()->findChild<QSpinBox*>(QStringLiteral("pageSpinBox"));
  ASSERT_TRUE(label && pageBox);

  struct Field {
    const char* name;
    QWidget* widget;
    std::function<QString()> text;
  };
  const QList<Field> fields{
      {"search box", searchEdit, [searchEdit] { return searchEdit->text(); }},
      {"bookmark label", label, [label] { return label->text(); }},
      {"target page", pageBox, [pageBox] { return pageBox->text(); }},
  };
  for (const Field& field : fields) {
    SCOPED_TRACE(field.name);
    field.widget->setFocus();
    QTest::qWait(20);
    // The field's own text at first, then one digit typed after it.
    const QString before = field.text();
    type(field.widget, Qt::Key_End);
    type(field.widget, Qt::Key_2);
    const QString typed = field.text();
    ASSERT_NE(typed, before);
    type(field.widget, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field.text(), before) << "the typing undone";
    EXPECT_EQ(history->currentIndex(), index) << "the document's change stays";
    type(field.widget, Qt::Key_A, Qt::ControlModifier);
    type(field.widget, Qt::Key_Delete);
    EXPECT_TRUE(field.text().isEmpty() || field.text() != before) << field.text().toStdString();
    EXPECT_EQ(history->currentIndex(), index);
    EXPECT_TRUE(isOpen(a));
  }
  EXPECT_EQ(a.view->pdfDocument()->isModified(), true);
  // The typing left in the properties page is not applied when the document closes.
  QuestionAnswerer notApplied({ZuMessageBox::No});
  mainWidget->closeWithoutQuestions();
  QTest::qWait(50);
  EXPECT_EQ(notApplied.questions.size(), 1);
}

// The program's start-up registration hands the scanner to the start and the shut-down: the
// start makes the library, and the shut-down's step closes a session still open (here one
// opened on SANE's test backend, enabled in a private configuration folder).
TEST(ScannerShutDown, TheShutDownStepClosesAnOpenSession) {
  ZuMainWidgetAdapter::registerServices();
  const ZuStartupHooks hooks = ZuApplication::startupHooks();
  ASSERT_TRUE(hooks.initScannerInterface);
  ASSERT_TRUE(hooks.closeScannerSession);
  QTemporaryDir sane;
  QFile conf(sane.filePath(QStringLiteral("dll.conf")));
  QFile test(sane.filePath(QStringLiteral("test.conf")));
  ASSERT_TRUE(conf.open(QIODevice::WriteOnly) && test.open(QIODevice::WriteOnly));
  conf.write("test\n");
  test.write("number_of_devices 1\n");
  conf.close();
  test.close();
  qputenv("SANE_CONFIG_DIR", sane.path().toUtf8());
  hooks.initScannerInterface();
  int code = -1;
  ZuTWAINLibrary::instance()->openSession(&code);
  qunsetenv("SANE_CONFIG_DIR");
  // SANE reads its folder's name once per process: after another test of this program
  // started it, the test backend is not there, and the test runs again in a process of its
  // own (as ctest runs every test).
  if (code == ZuTWAINLibrary::NoDevice && !qEnvironmentVariableIsSet("PDFQ_SCANNER_TEST_ANEW")) {
    QProcess anew;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PDFQ_SCANNER_TEST_ANEW"), QStringLiteral("1"));
    anew.setProcessEnvironment(environment);
    anew.setProcessChannelMode(QProcess::MergedChannels);
    anew.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=ScannerShutDown.TheShutDownStepClosesAnOpenSession")});
    ASSERT_TRUE(anew.waitForFinished(120000));
    const QByteArray output = anew.readAll();
    EXPECT_EQ(anew.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    return;
  }
  ASSERT_EQ(code, ZuTWAINLibrary::Opened);
  ASSERT_TRUE(ZuTWAINLibrary::instance()->session());
  hooks.closeScannerSession();
  EXPECT_FALSE(ZuTWAINLibrary::instance()->session());
}
