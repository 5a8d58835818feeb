// The application commands with the real main widget and document views in-process, run by
// id through the root command manager: opening, saving, the page undo commands through the
// tab's history, and the small application and document-setting commands.

#include <gtest/gtest.h>

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "appcommands/zuappcommandservices.h"
#include "appcommands/zuapplicationcommands.h"
#include "appcommands/zudocumentsettingcommands.h"
#include "appcommands/zuprintpdfdocumentscommand.h"
#include "appcommands/zusavepdfdocumentcommand.h"
#include "commands/framework/zucommandids.h"
#include "commands/undo/zuundoredohistoryentry.h"
#include "commands/undocmds/zupdfacroformfieldundoredocmds.h"
#include "commands/undocmds/zupdfannotationcreateundoredocmds.h"
#include "commands/undocmds/zupdfpagedeleteundoredocmd.h"
#include "commands/undocmds/zupdfpageinsertundoredocmd.h"
#include "commands/undocmds/zupdfpagemoveundoredocmd.h"
#include "commands/undocmds/zupdfpagerotateundoredocmd.h"
#include "commands/undocmds/zupdfpageundoredotarget.h"
#include "filetools/zueditplannedsecuritycommand.h"
#include "fpdf_annot.h"
#include "mainwindow/zudocumentgroupview.h"
#include "mainwindow/zumainwidget.h"
#include "mainwindow/zumainwidgetcommands.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "qpdf/zupdfplannedsecurity.h"
#include "services/zuownprograms.h"
#include "tests/appcommands/appcommands_test_util.h"
#include "tests/appcommands/boxscript.h"
#include "tests/common/unprivileged.h"
#include "tests/pdf/common/test_pdf.h"
#include "view/zupdfasyncpagerenderer.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewrenderer.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/kit/zumessagechoicebox.h"
#include "widgets/kit/zumessageinputbox.h"

namespace Ids = ZuCommandIds;
using apptest::BoxScript;
using apptest::cancelInput;
using apptest::clickOk;
using apptest::enterPassword;
using apptest::PageState;

namespace {

// Gives a test its own main widget, temporary folder and set of service hooks. The hooks replace
// the file dialogs and the recent-files list with the fields below, so a command that would ask
// for a path takes it from saveAnswer or openAnswer at once. Message boxes are not hooked; a test
// answers them with a BoxScript that must exist before the command is run, because a modal box
// holds up the command until it is answered.
class AppCommandsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ZuAppCommandServices::install(); }

  // The hooks are set before the main widget is created and capture this fixture, so they read the
  // answer fields at the time of the call. A test can therefore change saveAnswer between two
  // commands without setting the hook again.
  void SetUp() override {
    auto& services = ZuAppCommandServices::instance();
    services.addRecentFile = [this](const QString& p_path) { recent.prepend(p_path); };
    // Notes the proposed name before answering. That lets a test check both what was proposed and,
    // through an empty proposedNames, that the dialog was not reached. An empty saveAnswer stands
    // for a cancelled dialog.
    services.getSaveFileName = [this](QWidget*, const QString&, const QString& p_proposed,
                                      const QString&) {
      proposedNames << p_proposed;
      return saveAnswer;
    };
    services.getOpenFileNames = [this](QWidget*, const QString&) { return openAnswer; };
    mw = std::make_unique<ZuMainWidget>();
    mw->resize(1000, 700);
    mw->show();
    // Runs the event loop briefly so that the show and layout events of the new window are handled
    // before the first command.
    QTest::qWait(10);
  }
  // The order matters: the modified marks go first, then the widget with its tabs, then the
  // objects waiting for deletion, and last the hooks, which are still callable while the widget is
  // being destroyed.
  void TearDown() override {
    // Nothing asks to save at the end.
    for (ZuDocumentGroupView* group : mw->documentGroupViews()) {
      for (ZuPDFDocumentViewInterface* pdf : group->pdfViewInterfaces()) {
        // A tab may have no document, so the pointer is checked before the mark is cleared.
        if (pdf->pdfDocument())
          pdf->pdfDocument()->setModified(false);
      }
    }
    mw.reset();
    // Objects given to deleteLater() go away only when their event is delivered, and no event loop
    // runs between the end of a test and this point. Delivering the events here keeps views of one
    // test from living on into the next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The hooks hold pointers to this fixture and, in some tests, references to local variables,
    // so they must not outlast the test.
    ZuAppCommandServices::instance() = ZuAppCommandServices();
    // The insert-pages dialog is set apart from the other services, so replacing their instance
    // does not clear it.
    ZuPDFPageUndoRedoServices::setInsertPagesDialog(nullptr);
  }

  // Returns the full path in the temporary folder. A failed write is reported with EXPECT, since
  // ASSERT cannot be used in a function that returns a value.
  QString write(const std::string& p_name, const std::string& p_data) {
    const std::string path = dir.File(p_name);
    EXPECT_TRUE(testpdf::WriteFile(path, p_data));
    return QString::fromStdString(path);
  }
  // Goes through the root command manager, as the interface does, so commands that belong to the
  // active tab are reached as well. In these tests 0 means done or declined by the user, 1 means
  // not carried out, and the ZuCommandResult values tell of arguments, results or a context of the
  // wrong type.
  int run(int p_id, ZuCommandArguments* p_args = nullptr, ZuCommandResults* p_results = nullptr) {
    return mw->commandManager()->executeCommand(p_id, p_args, p_results);
  }
  // The arguments live on the stack, which suffices because the command has finished, password
  // prompts included, when executeCommand() returns.
  int open(const QStringList& p_paths) {
    ZuOpenDocumentsArguments args;
    args.paths = p_paths;
    return run(Ids::OpenPDFDocumentsFromArguments, &args);
  }
  // Sums over the document groups, so tabs are counted whichever group they are in.
  int tabCount() const {
    int n = 0;
    for (ZuDocumentGroupView* group : mw->documentGroupViews())
      n += group->pdfViewInterfaces().size();
    return n;
  }
  // Looked up anew at each call: after a command that opens, activates or closes a tab, view() and
  // document() may give another object. A test that needs the earlier one has to keep the pointer
  // itself.
  ZuPDFDocumentView* view() const { return mw->activePDFDocumentView(); }
  // Null when no tab is active, so tests check it, or the result of open(), before using it.
  ZuPDFDocument* document() const { return view() ? view()->pdfDocument() : nullptr; }
  // What the active document holds now, through a saved copy.
  QVector<PageState> documentState() {
    // The same file name serves for repeated calls, so the former copy is removed first and cannot
    // be mistaken for a new one if the save fails. Saving this way leaves the document's modified
    // mark as it was, which the undo tests rely on.
    const QString copy = QString::fromStdString(dir.File("state.pdf"));
    QFile::remove(copy);
    EXPECT_EQ(document()->save(copy, 0, nullptr, true, false, 4), ZuPDFDocument::SaveResult::Saved);
    return apptest::fileState(copy);
  }

  // Members are destroyed in reverse order, so the folder outlives the main widget declared after
  // it.
  testpdf::TempDir dir;
  std::unique_ptr<ZuMainWidget> mw;
  // Newest first, because the hook prepends: opening x and then y gives {y, x}.
  QStringList recent;
  QStringList proposedNames;
  QString saveAnswer;
  QStringList openAnswer;
};

// Uses the same password as user and owner password, with a 256-bit key. The qpdf program must be
// found by its name. A failure is reported here, but the path is returned all the same, so a later
// check in the test may fail too.
QString encrypt(const QString& p_in, const QString& p_out, const QString& p_password) {
  const int code =
      testpdf::Run({"qpdf", "--encrypt", p_password.toStdString(), p_password.toStdString(), "256",
                    "--", p_in.toStdString(), p_out.toStdString()});
  EXPECT_EQ(code, 0);
  return p_out;
}

// ---- Open ----

TEST_F(AppCommandsTest, OpeningSeveralFilesHandlesEachAsItsCase) {
  // The second open() takes four paths that end differently: a missing file, a file that already
  // has a tab, an empty path, and an encrypted file that is asked for twice. One bad path must not
  // keep the later ones from being opened.
  const QString a = write("a.pdf", apptest::taggedDocument(2));
  const QString b = write("b.pdf", apptest::taggedDocument(3));
  const QString plain = write("plain.pdf", apptest::taggedDocument(4));
  const QString locked = encrypt(plain, QString::fromStdString(dir.File("locked.pdf")), "secret");
  const QString missing = QString::fromStdString(dir.File("missing.pdf"));
  ASSERT_EQ(open({a}), 0);
  ZuPDFDocumentView* viewOfA = view();
  ASSERT_NE(viewOfA, nullptr);
  ASSERT_EQ(open({b}), 0);
  // The tab of a must not be the active one now; otherwise opening a again below would not be the
  // case of a tab in the background.
  ASSERT_NE(view(), viewOfA);
  recent.clear();

  // The steps are used in the order in which the boxes appear: a wrong password, the right one,
  // and OK for the error table that comes after the last file.
  BoxScript script({enterPassword("wrong"), enterPassword("secret"), clickOk()});
  EXPECT_EQ(open({missing, a, QString(), locked}), 0);
  ASSERT_EQ(script.answered(), 3);
  // The password prompt names the file; the second one says the first answer was wrong.
  EXPECT_TRUE(script.texts[0].contains(locked));
  EXPECT_FALSE(script.texts[0].contains(QStringLiteral("The entered password was wrong.")));
  EXPECT_TRUE(script.texts[1].contains(QStringLiteral("The entered password was wrong.")));
  EXPECT_EQ(script.titles[0], QStringLiteral("Enter password"));
  // One error table with one row: the missing file.
  EXPECT_EQ(script.titles[2], QStringLiteral("Error"));
  EXPECT_TRUE(script.texts[2].contains(QStringLiteral("File not found")));
  // Two rows are the heading and the missing file. The empty path is passed over without a row.
  EXPECT_EQ(script.texts[2].count(QStringLiteral("<tr>")), 2);

  // The tabs are a, b and locked; a has not been opened a second time.
  EXPECT_EQ(tabCount(), 3);
  ASSERT_NE(document(), nullptr);
  EXPECT_EQ(document()->filePath(), locked);
  EXPECT_EQ(document()->pageCount(), 4);
  // A file that was already open is entered in the recent files too, while the missing file and
  // the empty path are not. The encrypted file was handled last and so stands first.
  EXPECT_EQ(recent, (QStringList{locked, a}));
}

TEST_F(AppCommandsTest, OpeningAnOpenFileOnlyActivatesItsTab) {
  const QString a = write("a.pdf", apptest::taggedDocument(2));
  const QString b = write("b.pdf", apptest::taggedDocument(3));
  ASSERT_EQ(open({a, b}), 0);
  // The last of several opened files becomes the active tab, so opening a below really has to
  // switch.
  EXPECT_EQ(document()->filePath(), b);
  EXPECT_EQ(open({a}), 0);
  EXPECT_EQ(tabCount(), 2);
  EXPECT_EQ(document()->filePath(), a);
}

TEST_F(AppCommandsTest, CancellingThePasswordSkipsTheFileSilently) {
  const QString plain = write("plain.pdf", apptest::taggedDocument(1));
  const QString locked = encrypt(plain, QString::fromStdString(dir.File("locked.pdf")), "pw");
  {
    BoxScript script({cancelInput()});
    // The result is 1 because no file of the list could be shown; the cancelled prompt leaves no
    // tab behind.
    EXPECT_EQ(open({locked}), 1);
    QTest::qWait(50);
  }
  EXPECT_EQ(tabCount(), 0);
}

TEST_F(AppCommandsTest, OpenRefusalsAndTheAskingVariant) {
  // Serves as an argument object of a type the open command does not take. That is told apart from
  // missing arguments and from an empty list, which both give 1.
  ZuSaveDocumentViewArguments foreign;
  EXPECT_EQ(run(Ids::OpenPDFDocumentsFromArguments, &foreign), ZuCommandResult::WrongArguments);
  EXPECT_EQ(open({}), 1);
  EXPECT_EQ(run(Ids::OpenPDFDocumentsFromArguments), 1);
  // 101 with the dialog cancelled shows nothing.
  openAnswer.clear();
  EXPECT_EQ(run(Ids::OpenPDFDocumentsAsk), 1);
  openAnswer = QStringList{write("asked.pdf", apptest::taggedDocument(2))};
  EXPECT_EQ(run(Ids::OpenPDFDocumentsAsk), 0);
  EXPECT_EQ(tabCount(), 1);
}

// ---- Save ----

TEST_F(AppCommandsTest, SaveToANewPathAdoptsItAndEntersItInTheRecentFiles) {
  const QString a = write("a.pdf", apptest::taggedDocument(3));
  ASSERT_EQ(open({a}), 0);
  // Marks the document without changing it, so that the cleared mark after the save comes from the
  // save itself.
  document()->setModified(true);
  recent.clear();
  ZuSaveDocumentViewArguments args;
  args.path = QString::fromStdString(dir.File("new.pdf"));
  EXPECT_EQ(run(Ids::savePDFDocument(1), &args), 0);
  EXPECT_EQ(document()->filePath(), args.path);
  EXPECT_FALSE(document()->isModified());
  EXPECT_EQ(recent, QStringList{args.path});
  // The pages are compared and not the bytes, since a save may write the same pages differently.
  EXPECT_EQ(apptest::fileState(args.path), apptest::fileState(a));

  // 200 saves in place; 202 asks, and a cancelled dialog writes nothing and is no failure.
  document()->setModified(true);
  EXPECT_EQ(run(Ids::savePDFDocument(0)), 0);
  EXPECT_FALSE(document()->isModified());
  saveAnswer = QString();
  document()->setModified(true);
  EXPECT_EQ(run(Ids::savePDFDocument(2)), 0);
  // A cancelled dialog returns 0 like a save, so the mark that stays is what shows that nothing
  // was written.
  EXPECT_TRUE(document()->isModified());
  // The proposal is the path adopted by the first save and no longer that of a.pdf.
  EXPECT_EQ(proposedNames.value(0), args.path);
}

TEST_F(AppCommandsTest, SaveOverAnExistingFileKeepsItsPermissions) {
  const QString a = write("a.pdf", apptest::taggedDocument(3));
  const QString existing = write("existing.pdf", apptest::taggedDocument(1));
  // Sets mode 0640 on the file that will be replaced. A save that puts a new file in its place has
  // to carry these bits over.
  ASSERT_TRUE(QFile::setPermissions(
      existing, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
  ASSERT_EQ(open({a}), 0);
  ZuSaveDocumentViewArguments args;
  args.path = existing;
  EXPECT_EQ(run(Ids::savePDFDocument(1), &args), 0);
  // On Unix, Qt also reports what the current user may do as the User flags, so the expected set
  // holds ReadUser and WriteUser although they were not set above.
  EXPECT_EQ(QFile::permissions(existing), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ReadUser | QFileDevice::WriteUser |
                                              QFileDevice::ReadGroup);
  // The old file had one page, so three pages prove that it was overwritten and not just left with
  // its permissions.
  EXPECT_EQ(apptest::fileState(existing).size(), 3);
}

TEST_F(AppCommandsTest, SaveRefusesANameThatAnotherTabShows) {
  const QString a = write("a.pdf", apptest::taggedDocument(2));
  const QString b = write("b.pdf", apptest::taggedDocument(3));
  ASSERT_EQ(open({a, b}), 0);
  // Kept to show that the refusal comes before anything is written to the file. The active tab is
  // b, and a is the file of the tab in the background.
  const QByteArray before = QByteArray::fromStdString(testpdf::ReadFile(a.toStdString()));
  ZuSaveDocumentViewArguments args;
  args.path = a;
  {
    BoxScript script({clickOk()});
    EXPECT_EQ(run(Ids::savePDFDocument(1), &args), 1);
    // value(0) gives an empty string when no box has appeared, so the check fails instead of
    // reading beyond the list.
    EXPECT_TRUE(script.texts.value(0).contains(
        QStringLiteral("File cannot be written because it is opened in this application.")));
  }
  EXPECT_EQ(QByteArray::fromStdString(testpdf::ReadFile(a.toStdString())), before);
  // The dialog path is guarded the same way.
  saveAnswer = a;
  BoxScript again({clickOk()});
  EXPECT_EQ(run(Ids::savePDFDocument(2)), 1);
}

TEST_F(AppCommandsTest, AnOpenFileIsKnownByEveryNameWhateverWasLoaded) {
  // A small file is read into memory, one of 10 MiB or more through a backup copy: either
  // way the tab stands for the file the user opened.
  testpdf::Builder large;
  large.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  large.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  large.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
  // The stream alone is 4096 bytes longer than the limit for loading into memory, so the file is
  // above it whatever the other objects add.
  large.Stream(4, "", std::string(size_t(ZuPDFDocument::MemoryLoadLimit) + 4096, 'x'));
  // The folder must exist both for writing the files and for the dotted path below, which leaves
  // it and enters it again.
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir.File("a"))));
  struct Case {
    const char* name;
    std::string data;
    // The expected openMode(). Checking it makes sure that the two cases really take the two ways
    // of loading.
    int mode;
  };
  const std::vector<Case> cases = {
      {"small.pdf", apptest::taggedDocument(2), ZuPDFDocument::MemoryLoad},
      {"large.pdf", large.Build(), ZuPDFDocument::BackupLoad}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = write(std::string("a/") + c.name, c.data);
    const QString other = write(std::string("other-") + c.name, apptest::taggedDocument(3));
    const QString symlink = QString::fromStdString(dir.File(std::string("symlink-") + c.name));
    const QString hardlink = QString::fromStdString(dir.File(std::string("hardlink-") + c.name));
    ASSERT_TRUE(QFile::link(path, symlink));
    // A hard link is a second directory entry for the same file. Resolving the path does not lead
    // back to the first name, so the two can be matched only by the identity of the file, not by
    // comparing cleaned-up paths.
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(hardlink).constData()),
              0);
    const QString dotted = QString::fromStdString(dir.File(std::string("a/../a/./") + c.name));
    ASSERT_EQ(open({path, other}), 0);
    ASSERT_EQ(tabCount(), 2);
    ZuPDFDocument* opened = nullptr;
    // Looks for the document by the path it was opened with. The pointer is compared later, so a
    // second document loaded from the same file would be noticed even if its path were equal.
    for (ZuPDFDocumentViewInterface* pdf : mw->documentGroupViews().first()->pdfViewInterfaces()) {
      if (pdf->pdfDocument()->filePath() == path)
        opened = pdf->pdfDocument();
    }
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->openMode(), c.mode);
    const QByteArray before = QByteArray::fromStdString(testpdf::ReadFile(path.toStdString()));
    for (const QString& name : {path, symlink, hardlink, dotted}) {
      SCOPED_TRACE(name.toStdString());
      // Opening it again only shows its tab.
      ASSERT_EQ(open({other}), 0);
      EXPECT_EQ(open({name}), 0);
      EXPECT_EQ(tabCount(), 2);
      EXPECT_EQ(document(), opened);
      // The other tab can't be saved over it, given the name or choosing it in the dialog.
      ASSERT_EQ(open({other}), 0);
      ZuSaveDocumentViewArguments args;
      args.path = name;
      {
        BoxScript script({clickOk()});
        EXPECT_EQ(run(Ids::savePDFDocument(1), &args), 1);
        EXPECT_TRUE(script.texts.value(0).contains(
            QStringLiteral("File cannot be written because it is opened in this application.")));
      }
      saveAnswer = name;
      {
        BoxScript script({clickOk()});
        EXPECT_EQ(run(Ids::savePDFDocument(2)), 1);
        EXPECT_TRUE(script.texts.value(0).contains(
            QStringLiteral("File cannot be written because it is opened in this application.")));
      }
      EXPECT_EQ(QByteArray::fromStdString(testpdf::ReadFile(path.toStdString())), before);
      // A refused save must not make the document adopt the refused path.
      EXPECT_EQ(document()->filePath(), other);
    }
    // The tab itself saves to its own file under any of its names.
    ASSERT_EQ(open({path}), 0);
    // The rule is about other tabs: here the name belongs to the tab that is saving, so the save
    // goes through even though the path is spelled differently.
    ZuSaveDocumentViewArguments own;
    own.path = dotted;
    EXPECT_EQ(run(Ids::savePDFDocument(1), &own), 0);
    run(Ids::CloseAllDocuments);
    // The closed views are deleted now, so the next case starts without tabs and can reuse the
    // index of the first group.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(tabCount(), 0);
  }
}

TEST_F(AppCommandsTest, SaveVariantsChooseTheirViewAndArguments) {
  EXPECT_EQ(run(Ids::savePDFDocument(0)), 1);  // no document
  EXPECT_EQ(run(Ids::savePDFDocument(4)), 1);  // no view given
  ZuOpenDocumentsArguments foreign;
  EXPECT_EQ(run(Ids::savePDFDocument(4), &foreign), ZuCommandResult::WrongArguments);
  const QString a = write("a.pdf", apptest::taggedDocument(2));
  ASSERT_EQ(open({a}), 0);
  ZuSaveDocumentViewArguments args;
  // Variants 4 and 5 take the view from the arguments and not from the active tab; 5 also takes
  // the path from there.
  args.view = view();
  args.path = QString::fromStdString(dir.File("by-view.pdf"));
  EXPECT_EQ(run(Ids::savePDFDocument(5), &args), 0);
  EXPECT_TRUE(QFile::exists(args.path));
  // What follows the .pdf ending is cut off: a.pdf.007.bak gives a.pdf, and the title t is not
  // used because there is a path. With an empty path, the case below, the title gets the ending
  // .pdf.
  EXPECT_EQ(ZuSavePDFDocumentCommand::proposedName(QStringLiteral("/x/a.pdf.007.bak"), "t"),
            QStringLiteral("/x/a.pdf"));
  EXPECT_EQ(ZuSavePDFDocumentCommand::proposedName(QString(), QStringLiteral("Unnamed")),
            QStringLiteral("Unnamed.pdf"));
}

TEST_F(AppCommandsTest, SaveWithSizeReductionAndSecurityRunsQpdf) {
  const QString a = write("a.pdf", apptest::taggedDocument(3));
  ASSERT_EQ(open({a}), 0);
  saveAnswer = QString::fromStdString(dir.File("reduced.pdf"));
  {
    // OK accepts the profile that is preselected. The file dialog needs no step here, because the
    // hook answers it with saveAnswer.
    BoxScript script({clickOk()});
    EXPECT_EQ(run(Ids::savePDFDocument(3)), 0);
    EXPECT_EQ(script.titles.value(0), QStringLiteral("Choose profile"));
  }
  EXPECT_EQ(apptest::fileState(saveAnswer).size(), 3);

  // Planned security belongs to the document and is carried out by the next save, so nothing is
  // encrypted until the command runs.
  ZuPDFPlannedSecurity security;
  security.mode = ZuPDFPlannedSecurity::NewPassword;
  security.password = QStringLiteral("pw");
  document()->setPlannedSecurity(security);
  ZuSaveDocumentViewArguments args;
  args.path = QString::fromStdString(dir.File("secured.pdf"));
  EXPECT_EQ(run(Ids::savePDFDocument(1), &args), 0);
  // Opening without the password and then with it shows that the file is really encrypted and that
  // the password is the planned one.
  EXPECT_EQ(ZuPDFDocument(args.path, QString()).status(), ZuPDFDocument::PasswordWrong);
  EXPECT_EQ(ZuPDFDocument(args.path, QStringLiteral("pw")).status(), ZuPDFDocument::Loaded);
}

// A document with one signature field holding a signature (not a valid one: the save
// decides by the field alone).
std::string signedLooking() {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /SigFlags 3 >> >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [4 0 R] >>");
  // Field and widget are one object, so it is listed both in the form's Fields and in the page's
  // Annots. Its /V entry, pointing to the signature dictionary, makes it a field that holds a
  // signature.
  b.Object(4,
           "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Signature1) /Rect [0 0 0 0] /P 3 0 R "
           "/V 5 0 R >>");
  b.Object(5,
           "<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /adbe.pkcs7.detached "
           "/ByteRange [0 10 20 30] /Contents <3000> >>");
  return b.Build();
}

// Builds a step for a BoxScript. The button is captured by value because the step runs after this
// function has returned. If the box is not a ZuMessageBox, the assertion leaves the step without a
// click.
BoxScript::Step clickButton(int p_button) {
  return [p_button](QWidget* p_box, const QString&) {
    auto* box = qobject_cast<ZuMessageBox*>(p_box);
    ASSERT_NE(box, nullptr);
    box->button(p_button)->click();
  };
}

TEST_F(AppCommandsTest, ASignedDocumentIsSavedByAppendingAndAFullRewriteAsksFirst) {
  const std::string original = signedLooking();
  const QString a = write("signed.pdf", original);
  ASSERT_EQ(open({a}), 0);
  // The questions below depend on this; without a recognised signature the saves would go through
  // unasked.
  ASSERT_TRUE(document()->hasSignatures());

  // A plain save keeps the file's bytes and appends to them, without a question.
  document()->setModified(true);
  ZuSaveDocumentViewArguments args;
  args.path = QString::fromStdString(dir.File("appended.pdf"));
  EXPECT_EQ(run(Ids::savePDFDocument(1), &args), 0);
  // An incremental save writes its changes after the old data, so the new file must begin with the
  // original, byte for byte. That is what keeps the byte ranges of a signature meaningful.
  EXPECT_EQ(testpdf::ReadFile(args.path.toStdString()).substr(0, original.size()), original);

  // Security rewrites the whole file: asked first; No writes nothing, Yes saves.
  ZuPDFPlannedSecurity security;
  security.mode = ZuPDFPlannedSecurity::NewPassword;
  security.password = QStringLiteral("pw");
  document()->setPlannedSecurity(security);
  args.path = QString::fromStdString(dir.File("secured.pdf"));
  {
    BoxScript script({clickButton(ZuMessageBox::No)});
    // Declining is the user's choice and gives 0, like a cancelled file dialog. Only the absence
    // of the file below tells it from a completed save.
    EXPECT_EQ(run(Ids::savePDFDocument(1), &args), 0);
    EXPECT_EQ(script.titles.value(0), QStringLiteral("Digital signatures"));
    EXPECT_TRUE(script.texts.value(0).contains(QStringLiteral("Applying security rewrites")))
        << script.texts.value(0).toStdString();
  }
  EXPECT_FALSE(QFile::exists(args.path));
  {
    BoxScript script({clickButton(ZuMessageBox::Yes)});
    EXPECT_EQ(run(Ids::savePDFDocument(1), &args), 0);
  }
  EXPECT_EQ(ZuPDFDocument(args.path, QStringLiteral("pw")).status(), ZuPDFDocument::Loaded);
  // Takes the security away again, so that the next question can come from the size reduction
  // alone.
  document()->setPlannedSecurity(ZuPDFPlannedSecurity());

  // The size reduction asks too, before its file dialog.
  saveAnswer = QString::fromStdString(dir.File("reduced.pdf"));
  // Emptied so that any entry afterwards would mean the file dialog was reached before the
  // question was answered.
  proposedNames.clear();
  {
    BoxScript script({clickButton(ZuMessageBox::No)});
    EXPECT_EQ(run(Ids::savePDFDocument(3)), 0);
    EXPECT_TRUE(script.texts.value(0).contains(QStringLiteral("Reducing its size rewrites")));
  }
  EXPECT_TRUE(proposedNames.isEmpty());
  EXPECT_FALSE(QFile::exists(saveAnswer));
}

TEST_F(AppCommandsTest, AFailedQpdfStepIsAnErrorAndTheDocumentStaysModified) {
  const QString a = write("a.pdf", apptest::taggedDocument(3));
  // The target exists beforehand: a failed step must leave it as it was, which a missing target
  // could not show.
  const QString target = write("target.pdf", apptest::taggedDocument(1));
  const QByteArray before = QByteArray::fromStdString(testpdf::ReadFile(target.toStdString()));
  // A qpdf that always fails, the one that comes with the program.
  const QString tools = QString::fromStdString(dir.File("program/tools/qpdf"));
  ASSERT_TRUE(QDir().mkpath(tools));
  {
    // The inner block closes the file before it is made executable and run. Until then its text
    // may still be in the buffer, and Linux refuses to execute a file that is open for writing.
    QFile script(tools + QStringLiteral("/qpdf"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nexit 2\n");
  }
  QFile::setPermissions(tools + QStringLiteral("/qpdf"),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  // This folder setting holds for the whole process, not for one document. It is therefore taken
  // back right after the save and before the checks.
  ZuOwnPrograms::setProgramFolder(QString::fromStdString(dir.File("program")));

  ASSERT_EQ(open({a}), 0);
  ZuPDFPlannedSecurity security;
  security.mode = ZuPDFPlannedSecurity::NewPassword;
  security.password = QStringLiteral("pw");
  document()->setPlannedSecurity(security);
  document()->setModified(true);
  recent.clear();
  ZuSaveDocumentViewArguments args;
  args.path = target;
  {
    BoxScript script({clickOk()});
    EXPECT_EQ(run(Ids::savePDFDocument(1), &args), 1);
    EXPECT_EQ(script.titles.value(0), QStringLiteral("Error"));
    EXPECT_TRUE(script.texts.value(0).contains(
        QStringLiteral("Failed to apply security settings (password protection and permission).")));
  }
  ZuOwnPrograms::setProgramFolder(QString());
  // After the failure the document is as before: still modified, still under its old path, not in
  // the recent files, and with the target's bytes untouched. Its content could otherwise be lost
  // when the tab is closed without a question.
  EXPECT_TRUE(document()->isModified());
  EXPECT_EQ(document()->filePath(), a);
  EXPECT_TRUE(recent.isEmpty());
  EXPECT_EQ(QByteArray::fromStdString(testpdf::ReadFile(target.toStdString())), before);
}

TEST_F(AppCommandsTest, SaveIntoAReadOnlyFolderIsAnErrorAndLosesNothing) {
  const QString a = write("a.pdf", apptest::taggedDocument(3));
  ASSERT_EQ(open({a}), 0);
  document()->setModified(true);
  const QString folder = QString::fromStdString(dir.File("readonly"));
  ASSERT_TRUE(QDir().mkpath(folder));
  // Walks from the folder up to / or /tmp and lets other users read and enter the folders on the
  // way. Without this the unprivileged child could fail for lack of access to a parent folder, and
  // not because the target folder is read-only.
  for (QDir up(folder); up.path() != QLatin1String("/") && up.path() != QLatin1String("/tmp");
       up.cdUp())
    QFile::setPermissions(
        up.path(), QFile::permissions(up.path()) | QFileDevice::ExeOther | QFileDevice::ReadOther);
  // No write permission for anyone. The save runs in an unprivileged process because root may
  // write regardless of these bits, so the test would not fail as wanted when run as root.
  ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                QFileDevice::ReadOther | QFileDevice::ExeOther));
  const QString target = folder + QStringLiteral("/out.pdf");
  // The child's message box paints the view, which reads the page renderer's results under
  // the renderer's own lock: no render may be under way at the fork, or the child waits for
  // a lock no thread of it will let go.
  for (int i = 0; i < 250; ++i) {
    ZuPDFDocumentSingleView* single = view() ? view()->activeSingleView() : nullptr;
    auto* async = single ? qobject_cast<ZuPDFViewAsyncRenderer*>(single->renderer()) : nullptr;
    ZuPDFAsyncPageRenderer* renderer = async ? async->pageRenderer() : nullptr;
    if (!renderer || !renderer->hasPendingJobs())
      break;
    QTest::qWait(20);
  }
  QTest::qWait(100);
  const int result = runUnprivileged(
      [&]() {
        // Works on the child's copy of the process, so the parent's document does not change and
        // the state has to be checked in here. Failed expectations in a child would not reach the
        // parent's test run; the number returned tells which check failed, and 0 means that all
        // passed.
        ZuSaveDocumentViewArguments args;
        args.path = target;
        BoxScript script({clickOk()});
        const int code = run(Ids::savePDFDocument(1), &args);
        if (code != 1)
          return 1;
        if (script.titles.value(0) != QLatin1String("Error"))
          return 2;
        if (!document()->isModified() || document()->filePath() != a)
          return 3;
        if (QFile::exists(target))
          return 4;
        return 0;
      },
      ZuPDFLibrary::instance()->mutex());
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(QFile::exists(target));
  // Gives the owner write access back, so that the folder can be cleared away with the temporary
  // folder.
  QFile::setPermissions(folder,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// ---- Page undo commands through the tab's history ----

struct PageStep {
  // One change in a series: a step starts from the pages the previous one left, so the expected
  // lists describe the whole document after the steps so far.
  const char* name;
  // Creates a new command for the step. It is handed on to a history entry, so an object kept in
  // the table could not be shared.
  std::function<ZuPDFPageUndoRedoCmdBase*()> make;
  // The expected pages as indices into the original's pages (0..4) or, from 10 on, the
  // inserted file's pages; rotated pages are listed in rotatedBy.
  QVector<int> pages;
  // Runs parallel to pages, one number per page: how many quarter turns to the left it has had
  // compared with its source page. It moves along with its page when pages are deleted, inserted
  // or moved.
  QVector<int> quarterTurnsLeft;
};

TEST_F(AppCommandsTest, PageCommandsKeepEveryPageThroughUndoRedoAndSave) {
  const QString original = write("five.pdf", apptest::taggedDocument(5, "", true));
  const QString other = write("other.pdf", apptest::formDocument(2));
  const QVector<PageState> originalPages = apptest::fileState(original);
  const QVector<PageState> otherPages = apptest::fileState(other);
  ASSERT_EQ(originalPages.size(), 5);
  // Makes sure that page 1 carries a note and a filled form field. Only then do the comparisons
  // below show that annotations survive the commands.
  ASSERT_EQ(originalPages[1].annotations,
            (QStringList{QStringLiteral("/Text|Note 1|"), QStringLiteral("/Widget||Value 1")}));
  ASSERT_EQ(open({original}), 0);
  ZuPDFDocumentView* tab = view();
  // Stands in for the dialog of the insert command: it chooses the other file and returns true for
  // accepted. It refers to a local variable and is taken away again in TearDown().
  ZuPDFPageUndoRedoServices::setInsertPagesDialog(
      [&other](QWidget*, const QSizeF&, ZuPDFInsertPagesChoice* p_choice) {
        p_choice->fromFile = true;
        p_choice->path = other;
        return true;
      });

  // The lists follow from each other: deleting 0 and 2 from {0, 1, 2, 3, 4} leaves {1, 3, 4};
  // inserting two pages at 1 gives {1, 10, 11, 3, 4}; moving the first page down exchanges it with
  // 10. The turns of pages 1 and 3 go with them.
  const PageStep steps[] = {
      {"rotate pages 1 and 3 left",
       []() {
         // The page numbers are deliberately not in ascending order; the result must be the same
         // as for {1, 3}.
         return new ZuPDFPageRotateUndoRedoCmd({3, 1}, true);
       },
       {0, 1, 2, 3, 4},
       {0, 1, 0, 1, 0}},
      {"delete pages 0 and 2",
       []() {
         return new ZuPDFPageDeleteUndoRedoCmd({0, 2});
       },
       {1, 3, 4},
       {1, 1, 0}},
      {"insert the other file at 1",
       []() { return new ZuPDFPageInsertUndoRedoCmd(1); },
       {1, 10, 11, 3, 4},
       {1, 0, 0, 1, 0}},
      {"move page 0 down",
       []() { return new ZuPDFPageMoveUndoRedoCmd(0, false); },
       {10, 1, 11, 3, 4},
       {0, 1, 0, 1, 0}},
  };
  auto expected = [&](const QVector<int>& p_pages, const QVector<int>& p_turns) {
    QVector<PageState> pages;
    for (int i = 0; i < p_pages.size(); ++i) {
      // Numbers from 10 on mean the inserted file: 11 is otherPages[1], while 3 is
      // originalPages[3].
      PageState page = p_pages[i] >= 10 ? otherPages[p_pages[i] - 10] : originalPages[p_pages[i]];
      // Adding 360 first keeps the remainder from going negative: an unrotated page turned once
      // gives (0 + 360 - 90) % 360 = 270.
      page.rotate = (page.rotate + 360 - 90 * p_turns[i]) % 360;
      pages.append(page);
    }
    return pages;
  };

  // Holds the state before the first step and after the finished ones, so its last element is what
  // an undo of the current step must bring back.
  QVector<QVector<PageState>> states{originalPages};
  for (const PageStep& step : steps) {
    SCOPED_TRACE(step.name);
    ZuUndoRedoContext context = tab->undoRedoContext();
    ZuPDFPageUndoRedoCmdBase* command = step.make();
    // firstRun() makes the change itself. Pushing the entry afterwards just records it: a second
    // run would turn the pages twice and fail the next comparison.
    ASSERT_TRUE(command->firstRun(context));
    auto* entry = new ZuUndoRedoHistoryEntry();
    entry->addCmd(command);
    tab->pushUndoRedoCmd(entry);
    const QVector<PageState> want = expected(step.pages, step.quarterTurnsLeft);
    EXPECT_EQ(documentState(), want);
    EXPECT_TRUE(document()->isModified());

    EXPECT_EQ(run(Ids::Undo), 0);
    EXPECT_EQ(documentState(), states.last());
    EXPECT_EQ(run(Ids::Redo), 0);
    EXPECT_EQ(documentState(), want);

    // Saved and opened again, the file holds the same pages.
    const QString saved = QString::fromStdString(dir.File("saved.pdf"));
    QFile::remove(saved);
    ASSERT_EQ(document()->save(saved, 0, nullptr, true, false, 4),
              ZuPDFDocument::SaveResult::Saved);
    // Opens the copy with the program's own document class as well, so the file is checked by
    // loading it and by reading its page states.
    ZuPDFDocument reopened(saved, QString());
    ASSERT_EQ(reopened.status(), ZuPDFDocument::Loaded);
    EXPECT_EQ(reopened.pageCount(), want.size());
    EXPECT_EQ(apptest::fileState(saved), want);
    states.append(want);
  }

  // Four undos for the four steps. The history must then be at its beginning, which the disabled
  // Undo command shows.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(run(Ids::Undo), 0);
  EXPECT_FALSE(mw->commandManager()->findCommand(Ids::Undo)->isEnabled());
  ZuSaveDocumentViewArguments args;
  args.path = QString::fromStdString(dir.File("final.pdf"));
  // Saving after the undos checks that pages deleted and brought back are complete in the file,
  // with annotations and rotation.
  ASSERT_EQ(run(Ids::savePDFDocument(1), &args), 0);
  EXPECT_EQ(apptest::fileState(args.path), originalPages);
}

// Undo and redo back to the state of the file take the modified mark ("*") away; a save moves
// that state.
TEST_F(AppCommandsTest, UndoToTheStateOfTheFileClearsTheModifiedMark) {
  ASSERT_EQ(open({write("three.pdf", apptest::taggedDocument(3))}), 0);
  ZuPDFDocumentView* tab = view();
  // Turns page 0 once to the left and records it as one history entry, so one Undo takes back
  // exactly one call.
  auto rotate = [&]() {
    ZuUndoRedoContext context = tab->undoRedoContext();
    auto* command = new ZuPDFPageRotateUndoRedoCmd({0}, true);
    ASSERT_TRUE(command->firstRun(context));
    auto* entry = new ZuUndoRedoHistoryEntry();
    entry->addCmd(command);
    tab->pushUndoRedoCmd(entry);
  };
  ASSERT_FALSE(document()->isModified());
  rotate();
  EXPECT_TRUE(document()->isModified());
  EXPECT_EQ(run(Ids::Undo), 0);
  EXPECT_FALSE(document()->isModified());
  EXPECT_EQ(run(Ids::Redo), 0);
  EXPECT_TRUE(document()->isModified());

  ZuSaveDocumentViewArguments args;
  args.path = QString::fromStdString(dir.File("saved.pdf"));
  ASSERT_EQ(run(Ids::savePDFDocument(1), &args), 0);
  EXPECT_FALSE(document()->isModified());
  // The file now holds one turn. Undoing to none is a change against the file, even though it is
  // the state in which the document was opened.
  EXPECT_EQ(run(Ids::Undo), 0);
  EXPECT_TRUE(document()->isModified());  // the saved file has the rotation
  EXPECT_EQ(run(Ids::Redo), 0);
  EXPECT_FALSE(document()->isModified());
  // A copy ("save as copy") is not the document's file: the state stays modified.
  rotate();
  ASSERT_EQ(
      document()->save(QString::fromStdString(dir.File("copy.pdf")), 0, nullptr, true, false, 4),
      ZuPDFDocument::SaveResult::Saved);
  EXPECT_EQ(run(Ids::Undo), 0);
  EXPECT_FALSE(document()->isModified());
}

TEST_F(AppCommandsTest, ThePageCommandsFindOnlyLiveViews) {
  const QString a = write("a.pdf", apptest::taggedDocument(3));
  ASSERT_EQ(open({a}), 0);
  ZuPDFDocumentView* tab = view();
  ZuUndoRedoContext context = tab->undoRedoContext();
  // The command is kept on the stack and not pushed to the history, so it is still there when the
  // tab and its history are gone.
  ZuPDFPageDeleteUndoRedoCmd command({1});
  EXPECT_TRUE(command.firstRun(context));
  EXPECT_EQ(document()->pageCount(), 2);
  // With the mark set, closing would ask whether to save, and no script is there to answer.
  document()->setModified(false);
  run(Ids::CloseAllDocuments);
  // Closing leaves the view to a deferred deletion. Until that event is delivered it still exists,
  // and the case of a vanished view would not be tested.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(tabCount(), 0);
  command.undo(context);  // the view is gone: nothing happens, nothing crashes
}

// A context kept beyond the view it came from names neither the view nor any of its targets,
// and the annotation and form-field commands run with it leave everything alone.
TEST_F(AppCommandsTest, TheCommandsOfAViewThatIsGoneFindNoTarget) {
  ASSERT_EQ(open({write("a.pdf", apptest::taggedDocument(2))}), 0);
  // Taken while the view is alive and kept as a value. The two checks below show that its targets
  // were there, so the null pointers later come from the deletion.
  ZuUndoRedoContext context = view()->undoRedoContext();
  ASSERT_NE(context.documentTarget(), nullptr);
  ASSERT_NE(context.formFieldTarget(), nullptr);
  document()->setModified(false);
  run(Ids::CloseAllDocuments);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(tabCount(), 0);
  // Another document takes the place the closed view had.
  ASSERT_EQ(open({write("b.pdf", apptest::taggedDocument(2))}), 0);
  document()->setModified(false);

  EXPECT_EQ(context.view(), nullptr);
  EXPECT_EQ(context.documentTarget(), nullptr);
  EXPECT_EQ(context.formFieldTarget(), nullptr);
  ZuPDFCommentSquareEllipseCreateUndoRedoCmd square(
      0, 7, QUuid::createUuid(), QStringLiteral("Tester"), QDateTime::currentDateTimeUtc(),
      QColor(0, 120, 0), 1.5, QColor(), {}, true, QRectF(50, 400, 120, 80));
  // Both commands are run directly with the old context. If the context fell back on the active
  // tab, they would change b.pdf, which is the only document now.
  square.redo(context);
  ZuPDFAcroFormFieldCreateUndoRedoCmd field(0, 9, 6, 0, FS_RECTF{50, 750, 200, 730});
  field.redo(context);
  EXPECT_FALSE(document()->isModified());
  // The page is read by calling the PDF engine directly, so the engine's lock is held until the
  // end of the test.
  const ZuEngineLock lock;
  // A square and a form field's widget would both be annotations of page 0, so a count of 0 rules
  // out both.
  EXPECT_EQ(FPDFPage_GetAnnotCount(document()->page(0, true)->handle()), 0);
}

// ---- Application commands ----

TEST_F(AppCommandsTest, ApplicationCommandsCheckArgumentsContextAndResults) {
  ZuSaveDocumentViewArguments foreign;
  for (int id : {Ids::NewEmptyDocument, Ids::Quit, Ids::CloseCurrentDocument, Ids::GetMagnifyWindow,
                 Ids::MainSearchGetText, Ids::FontInspector}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(run(id, &foreign), ZuCommandResult::WrongArguments);
  }
  // Built without a main widget, and run directly rather than through the manager, to reach the
  // case of a missing context.
  ZuQuitCommand wrongContext(nullptr);
  EXPECT_EQ(static_cast<ZuCommand&>(wrongContext).run(nullptr, nullptr),
            ZuCommandResult::WrongContext);

  EXPECT_EQ(run(Ids::GetMagnifyWindow), ZuCommandResult::WrongResults);
  ZuGetMagnifyWindowCommand::Results magnify;
  // A marker that is not null and is not dereferenced. Without it, the null below could not be
  // told from a field the command had left untouched.
  magnify.window = reinterpret_cast<ZuPDFMagnifyWindow*>(1);
  EXPECT_EQ(run(Ids::GetMagnifyWindow, nullptr, &magnify), 0);
  EXPECT_EQ(magnify.window, nullptr);
  EXPECT_EQ(run(Ids::MainSearchGetText), ZuCommandResult::WrongResults);
  ZuMainSearchTextCommand::Results search;
  EXPECT_EQ(run(Ids::MainSearchGetText, nullptr, &search), 0);

  // The about box opens without waiting: a modal window titled "About" over the main window.
  EXPECT_EQ(run(Ids::OpenAboutDialog), 0);
  QWidget* about = nullptr;
  // The command hands back no pointer to its window, so the box is looked for among the visible
  // top-level windows by its title.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible() && widget->windowTitle() == QLatin1String("About"))
      about = widget;
  }
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->windowModality(), Qt::ApplicationModal);
  about->close();

  // Export needs a document; without a converter an export fails.
  EXPECT_EQ(run(Ids::ExportPDFDocumentBase), 1);
  ZuImportDocumentArguments importArgs;
  importArgs.path = QStringLiteral("/x/a.docx");
  int importedFormat = -1;
  QString importedPath;
  ZuAppCommandServices::instance().importDocument = [&](int p_format, ZuMainWidget*, bool p_hasPath,
                                                        const QString& p_path) {
    importedFormat = p_format;
    importedPath = p_hasPath ? p_path : QString();
    return true;
  };
  // The format is the distance from the base id: base + 1 calls the hook with format 1. The path
  // from the arguments arrives with p_hasPath set, and then no file needs to be asked for.
  EXPECT_EQ(run(Ids::ImportPDFDocumentBase + 1, &importArgs), 0);
  EXPECT_EQ(importedFormat, 1);
  EXPECT_EQ(importedPath, importArgs.path);
}

TEST_F(AppCommandsTest, NewEmptyDocuments) {
  EXPECT_EQ(run(Ids::NewEmptyDocument), 0);
  ASSERT_NE(document(), nullptr);
  EXPECT_EQ(document()->pageCount(), 1);
  EXPECT_EQ(document()->title(), QStringLiteral("Unnamed"));
  // The page size is compared with a small tolerance, because it passes through floating-point
  // conversions.
  const QSizeF size = document()->pageGeometry().pages[0].size;
  EXPECT_NEAR(size.width(), 595.275590551181, 1e-3);
  EXPECT_NEAR(size.height(), 841.8897637795275, 1e-3);
  // 1 asks; cancelled it leaves no tab, answered it makes the document asked for.
  EXPECT_EQ(run(Ids::NewEmptyDocumentAsk), 1);
  EXPECT_EQ(tabCount(), 1);
  ZuAppCommandServices::instance().execNewDocumentDialog = [](QWidget*, QString* p_title,
                                                              QSizeF* p_size, int* p_count) {
    *p_title = QStringLiteral("Notes");
    *p_size = QSizeF(200, 300);
    *p_count = 3;
    return true;
  };
  EXPECT_EQ(run(Ids::NewEmptyDocumentAsk), 0);
  EXPECT_EQ(tabCount(), 2);
  EXPECT_EQ(document()->pageCount(), 3);
  EXPECT_EQ(document()->title(), QStringLiteral("Notes"));
  ZuAppCommandServices::instance().execNewDocumentDialog = [](QWidget*, QString* p_title, QSizeF*,
                                                              int*) {
    *p_title = QStringLiteral("  ");
    return true;
  };
  EXPECT_EQ(run(Ids::NewEmptyDocumentAsk), 1);
  EXPECT_EQ(tabCount(), 2);
}

TEST_F(AppCommandsTest, PrintNeedsAViewAndADocument) {
  EXPECT_EQ(run(Ids::PrintDocumentView), 1);
  ZuPrintPDFDocumentsCommand::Arguments args;
  EXPECT_EQ(run(Ids::PrintDocumentView, &args), 1);
  // Enabled by hand while no document is open, so that the run below meets the case of the missing
  // document.
  mw->commandManager()->setCommandEnabled(Ids::PrintActiveDocument, true);
  EXPECT_EQ(run(Ids::PrintActiveDocument), 1);
  ZuSaveDocumentViewArguments foreign;
  EXPECT_EQ(run(Ids::PrintActiveDocument, &foreign), ZuCommandResult::WrongArguments);
  const QString a = write("a.pdf", apptest::taggedDocument(3));
  ASSERT_EQ(open({a}), 0);
  // The print source reads the document and the current page from the view. Page numbers start at
  // 0, so a newly opened document gives 0.
  ZuPDFDocumentViewPrintSource source(view());
  EXPECT_EQ(source.pdfDocument(), document());
  EXPECT_EQ(source.actualPageNr(), 0);
}

// ---- Document-setting commands ----

TEST_F(AppCommandsTest, EveryTabHasThePlannedSecurityCommandOfItsDocument) {
  const QString a = write("a.pdf", apptest::taggedDocument(2));
  ASSERT_EQ(open({a}), 0);
  // Looked up in the tab's own command manager. The command's context is the way to the document,
  // so two tabs cannot plan security for each other's file.
  ZuCommand* command = view()->commandManager()->findCommand(Ids::EditPlannedSecurity);
  ASSERT_NE(command, nullptr);
  auto* target = dynamic_cast<ZuPlannedSecurityTarget*>(command->context());
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->plannedSecurityDocument(), document());
  ZuSaveDocumentViewArguments foreign;
  // Run through the root manager, which passes the id on to the command of the active tab.
  EXPECT_EQ(run(Ids::EditPlannedSecurity, &foreign), ZuCommandResult::WrongArguments);
}

TEST_F(AppCommandsTest, SnapshotAndHeadlineCommands) {
  const QString a = write("a.pdf", apptest::taggedDocument(2));
  ASSERT_EQ(open({a}), 0);
  // Enabled in the root manager and in the tab's, since the command is known to both and no real
  // snapshot tool is active to enable it.
  mw->commandManager()->setCommandEnabled(Ids::SaveSnapshotInClipboardToFile, true);
  view()->commandManager()->setCommandEnabled(Ids::SaveSnapshotInClipboardToFile, true);
  // A snapshot tool without an image: 1, nothing asked.
  ZuAppCommandServices::instance().snapshotImage = [](ZuPDFDocumentView*, bool* p_tool) {
    *p_tool = true;
    return QImage();
  };
  EXPECT_EQ(run(Ids::SaveSnapshotInClipboardToFile), 1);
  EXPECT_TRUE(proposedNames.isEmpty());
  QImage image(20, 10, QImage::Format_ARGB32);
  image.fill(Qt::red);
  // Refers to the local image, which stays alive until the hooks are replaced only in effect as
  // long as the test body runs; no snapshot is taken after that.
  ZuAppCommandServices::instance().snapshotImage = [&image](ZuPDFDocumentView*, bool* p_tool) {
    *p_tool = true;
    return image;
  };
  saveAnswer = QString::fromStdString(dir.File("snap.png"));
  EXPECT_EQ(run(Ids::SaveSnapshotInClipboardToFile), 0);
  EXPECT_EQ(proposedNames.value(0), QStringLiteral("snapshot.png"));
  EXPECT_EQ(QImage(saveAnswer).size(), QSize(20, 10));
  // The folder does not exist, so writing the image fails after the dialog was answered. That
  // gives an error box and 1, unlike the missing image above, which ends without a box.
  saveAnswer = QString::fromStdString(dir.File("nofolder/snap.png"));
  {
    BoxScript script({clickOk()});
    EXPECT_EQ(run(Ids::SaveSnapshotInClipboardToFile), 1);
    EXPECT_TRUE(script.texts.value(0).contains(QStringLiteral("Failed to save snapshot image.")));
  }
  QString png;
  // Returns the whole filter list and passes the PNG entry out through the pointer.
  const QString filters = ZuSaveSnapshotInClipboardToFileCommand::filterList(&png);
  EXPECT_TRUE(filters.startsWith(QStringLiteral("Image Files (")));
  EXPECT_EQ(png, QStringLiteral("PNG Files (*.png)"));

  // Headline levels outside 1..6 are ignored.
  QList<int> levels;
  ZuAppCommandServices::instance().setHeadlineTag = [&levels](ZuPDFDocumentView*, int p_level) {
    levels << p_level;
    return true;
  };
  // The command returns 0 for the ignored levels too, so the list filled by the hook is what shows
  // that 7 and 0 were not passed on and 3 was.
  for (int level : {7, 0, 3}) {
    ZuTOCHeadlineTagCommand::Arguments args;
    args.headlineLevel = level;
    EXPECT_EQ(run(Ids::TOCHeadlineTag, &args), 0);
  }
  EXPECT_EQ(levels, QList<int>{3});
  // Without headlines the generator warns and returns 1.
  BoxScript warning({clickOk()});
  EXPECT_EQ(run(Ids::TOCGenerate), 1);
  EXPECT_EQ(warning.titles.value(0), QStringLiteral("Warning"));
}

}  // namespace
