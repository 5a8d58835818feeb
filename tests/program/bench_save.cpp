// Not a test: Ctrl+S after one comment in the running program (the main window as the program
// wires it), on a copy of a manual: the longest stretch in which the window's event loop did not
// run, from the key until everything the save set off has settled, the time the key took, and
// the digest of the saved file with its trailer's /ID left out (qpdf's packing gives every file
// an identifier of its own), which the same document saved by another build must match.
//   bench_save [manual.pdf]
//   bench_save --against OTHER_BENCH_SAVE [--rounds N] [manual.pdf]
// The second form runs this bench and OTHER_BENCH_SAVE (the same bench built from another
// checkout) one after the other, N rounds (3), each run in a process of its own, and prints the
// figures side by side with their medians and whether the saved files are the same. The default
// manual is R's refman.pdf (benchutil::manualPath); the goal is a longest block of 100 ms.

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSharedPointer>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "fpdf_annot.h"
#include "mainwindow/zumainwidget.h"
#include "model/zuenginelock.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "program/zumainwidgetadapter.h"
#include "services/zusettings.h"
#include "shell/zuapplication.h"
#include "shell/zumain.h"
#include "tests/common/bench_edits.h"
#include "tests/common/bench_util.h"
#include "tests/program/bench_gui_figures.h"
#include "view/zupdfdocumentview.h"
#include "widgets/window/zucustomtitlebarwindow.h"

using benchgui::Figures;
using benchgui::measured;

namespace {

constexpr double GoalMs = 100;

QString manualNamed(const QString& p_argument) {
  if (QFileInfo::exists(p_argument) || p_argument.contains(QLatin1Char('/')))
    return p_argument;
  const QString known = benchutil::manualPath(p_argument);
  return known.isEmpty() ? p_argument : known;
}

// The file's digest without the value of its trailer's /ID.
QString digestWithoutId(const QString& p_path) {
  QFile file(p_path);
  if (!file.open(QIODevice::ReadOnly))
    return QStringLiteral("unreadable");
  QByteArray bytes = file.readAll();
  static const QRegularExpression id(QStringLiteral("/ID\\s*\\[[^\\]]*\\]"));
  QString text = QString::fromLatin1(bytes);
  text.replace(id, QStringLiteral("/ID[]"));
  return QString::fromLatin1(
      QCryptographicHash::hash(text.toLatin1(), QCryptographicHash::Sha256).toHex().left(16));
}

int runOnce(int argc, char** argv, const QString& p_manual) {
  if (!QFileInfo::exists(p_manual)) {
    std::printf("no %s (the r-doc-pdf package installs refman.pdf)\n", qPrintable(p_manual));
    return 2;
  }
  benchutil::offscreenUnlessAsked();
  QApplication qapp(argc, argv);
  if (!ZuPDFLibrary::instance()->start())
    return 2;
  QTemporaryDir home;
  const QString copy = home.filePath(QFileInfo(p_manual).fileName());
  if (!QFile::copy(p_manual, copy)) {
    std::printf("can't copy %s\n", qPrintable(p_manual));
    return 2;
  }
  ZuMainWidgetAdapter::registerServices();
  benchgui::commandLineWithoutFiles();
  const benchgui::MessageBoxesToOutput boxes;
  auto app = std::make_unique<ZuApplication>();
  app->adoptSettings(new ZuSettings(home.filePath(QStringLiteral("settings.json"))));
  std::unique_ptr<ZuCustomTitlebarWindow> window(ZuMain::createMainWindow(app.get()));
  ZuMainWidget* mainWidget = static_cast<ZuMainWidgetAdapter*>(app->mainWidget())->mainWidget();
  window->resize(1400, 1000);
  window->show();
  if (!QTest::qWaitForWindowExposed(window.get()))
    std::printf("the window was not exposed\n");
  ZuPDFDocumentView* view = benchgui::openHandedOver(app.get(), mainWidget, copy);
  if (!view) {
    std::printf("the manual did not open\n");
    return 3;
  }
  QTest::qWait(1500);
  ZuPDFDocument* document = view->pdfDocument();
  if (!benchutil::addComment(document)) {
    std::printf("no comment could be added\n");
    return 4;
  }
  view->updateViews(true, true);
  QTest::qWait(500);
  const Figures save = measured(
      [&]() { QTest::keyClick(view->window()->windowHandle(), Qt::Key_S, Qt::ControlModifier); });
  const bool saved = !document->isModified();
  std::printf("%s, %d pages, Ctrl+S after one comment: %s\n",
              qPrintable(QFileInfo(p_manual).fileName()), document->pageCount(),
              saved ? "saved" : "NOT SAVED");
  std::printf("longest block %.1f ms (goal %.0f ms), key %.1f ms, saved file %s\n",
              save.longestBlockMs, GoalMs, save.stepMs, qPrintable(digestWithoutId(copy)));
  mainWidget->closeWithoutQuestions();
  app->setMainWindow(nullptr, nullptr);
  window.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  app.reset();
  return saved ? 0 : 5;
}

struct Run {
  double blockMs = -1;
  double keyMs = -1;
  QString digest;
};

Run runChild(const QString& p_program, const QString& p_manual) {
  QProcess child;
  child.start(p_program, {p_manual});
  Run run;
  if (!child.waitForFinished(300000))
    return run;
  const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
  static const QRegularExpression line(
      QStringLiteral("longest block ([0-9.]+) ms .*key ([0-9.]+) ms, saved file (\\S+)"));
  const QRegularExpressionMatch match = line.match(out);
  if (match.hasMatch()) {
    run.blockMs = match.captured(1).toDouble();
    run.keyMs = match.captured(2).toDouble();
    run.digest = match.captured(3);
  } else {
    std::printf("%s gave no figures:\n%s\n", qPrintable(p_program), qPrintable(out));
  }
  return run;
}

int compare(const QString& p_self, const QString& p_other, int p_rounds, const QString& p_manual) {
  std::vector<double> ours, theirs, oursKey, theirsKey;
  QStringList digests;
  std::printf("Ctrl+S after one comment on %s, longest GUI block ms (key ms)\n",
              qPrintable(QFileInfo(p_manual).fileName()));
  std::printf("%-6s %20s %20s\n", "round", "this build", "other build");
  for (int round = 1; round <= p_rounds; ++round) {
    const Run other = runChild(p_other, p_manual);
    const Run self = runChild(p_self, p_manual);
    std::printf("%-6d %11.1f (%6.1f) %11.1f (%6.1f)\n", round, self.blockMs, self.keyMs,
                other.blockMs, other.keyMs);
    ours.push_back(self.blockMs);
    theirs.push_back(other.blockMs);
    oursKey.push_back(self.keyMs);
    theirsKey.push_back(other.keyMs);
    digests << self.digest << other.digest;
  }
  std::printf("%-6s %11.1f (%6.1f) %11.1f (%6.1f)\n", "median", benchutil::median(ours),
              benchutil::median(oursKey), benchutil::median(theirs), benchutil::median(theirsKey));
  digests.removeDuplicates();
  std::printf("saved files: %s (%s)\n",
              digests.size() == 1 && !digests.first().isEmpty() ? "identical" : "DIFFER",
              qPrintable(digests.join(QLatin1Char(' '))));
  std::printf("goal: longest block at most %.0f ms: %s\n", GoalMs,
              benchutil::median(ours) <= GoalMs ? "met" : "NOT MET");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QString other;
  int rounds = 3;
  QString manual = QStringLiteral("refman.pdf");
  for (int i = 1; i < argc; ++i) {
    const QString argument = QString::fromLocal8Bit(argv[i]);
    if (argument == QLatin1String("--against") && i + 1 < argc)
      other = QString::fromLocal8Bit(argv[++i]);
    else if (argument == QLatin1String("--rounds") && i + 1 < argc)
      rounds = std::max(1, atoi(argv[++i]));
    else
      manual = argument;
  }
  manual = manualNamed(manual);
  if (!other.isEmpty()) {
    QCoreApplication core(argc, argv);
    return compare(QCoreApplication::applicationFilePath(), other, rounds, manual);
  }
  return runOnce(argc, argv, manual);
}
