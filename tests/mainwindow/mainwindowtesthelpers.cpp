/*
 * Bodies and static members behind the main window test helpers and fakes. Two namespace constants
 * do their work before main() runs: one registers the view pointer type with Qt, the other hands
 * GoogleTest the environment that starts and stops the PDF library around all tests. The fake
 * ribbon is filled here with its rotate menu and its enabled categories.
 */
#include "mainwindowtesthelpers.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include "model/zupdflibrary.h"

namespace mwtest {

ZuDocumentView* ProbeCommand::lastRun = nullptr;

ZuDocumentView* viewAnsweringProbe(ZuCommandManager* p_root) {
  // Without the reset, the view found by an earlier probe could pass for the present answer.
  ProbeCommand::lastRun = nullptr;
  if (p_root->executeCommand(kProbeCommandId) != ZuCommandResult::Done)
    return nullptr;
  return ProbeCommand::lastRun;
}

QString PdfFiles::write(const QString& p_name, int p_pages) {
  const std::string file = m_dir.File(p_name.toStdString());
  testpdf::WriteFile(file, testpdf::SimpleDocument(p_pages));
  return QString::fromStdString(file);
}

QString PdfFiles::path(const QString& p_name) const {
  return QString::fromStdString(m_dir.File(p_name.toStdString()));
}

void settle(int p_ms) {
  QTest::qWait(p_ms);
  // processEvents() leaves deleteLater() requests made at this loop level pending, so they are
  // sent explicitly.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

namespace {
// The PDF library runs for the whole test program, as in the application.
class LibraryEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(ZuPDFLibrary::instance()->start()); }
  void TearDown() override { ZuPDFLibrary::instance()->stop(); }
};
// The comma operator drops the returned type id; the call matters, not the 0.
const int kMetaTypes = (qRegisterMetaType<ZuDocumentView*>("ZuDocumentView*"), 0);
const auto* const kLibraryEnvironment = ::testing::AddGlobalTestEnvironment(new LibraryEnvironment);
}  // namespace

}  // namespace mwtest

#include <QVBoxLayout>

#include "mainwindowfakes.h"

namespace mwtest {

int FakeMagnifyWindow::alive = 0;
int FakeMagnifyWindow::created = 0;
QList<RecordingCommand::Run> RecordingCommand::runs;

FakeRibbon::FakeRibbon(ZuCommandManager* p_root) {
  m_widget = new QWidget();
  m_widget->setObjectName(QStringLiteral("fakeRibbon"));
  m_widget->setMinimumHeight(40);
  m_rotateMenu = new QMenu(m_widget);
  for (int id = 100102; id <= 100105; ++id) {
    ZuCommandAction* action = p_root->createCommandAction(id, QIcon(), QStringLiteral("rotate"));
    // addAction() takes no ownership, so the menu becomes the parent and deletes the action with
    // itself.
    action->setParent(m_rotateMenu);
    m_rotateMenu->addAction(action);
  }
  // A plain QAction, so the menu holds four command actions and one of another kind.
  m_rotateMenu->addAction(QStringLiteral("other"));
  for (const char* tab : {"start", "view", "advanced", "convert", "edit"}) {
    for (const char* category : {"help", "update", "extras", "import", "tools"})
      m_categories[{QString::fromLatin1(tab), QString::fromLatin1(category)}] = true;
  }
}

FakeRibbon::~FakeRibbon() = default;

}  // namespace mwtest
