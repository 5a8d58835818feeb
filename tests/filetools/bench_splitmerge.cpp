// The split and merge tool against qpdf run by hand: a real manual (refman.pdf, 2,415 pages;
// tools/bench/fetch-manuals.sh) split into 24 files of 100 pages, once by the tool and once by
// the same qpdf command lines started one after the other. Prints both times and their ratio.
//   bench_splitmerge [refman.pdf]

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <cstdio>

#include "filetools/zupdfsplitmergewidget.h"
#include "qpdf/zuqpdfrun.h"
#include "tests/common/bench_util.h"
#include "widgets/kit/zumessageinputbox.h"

namespace {

constexpr int kOutputs = 24;
constexpr int kGroup = 100;

template <typename T>
T* button(QWidget* p_tool, const QString& p_text) {
  for (T* candidate : p_tool->findChildren<T*>())
    if (candidate->text() == p_text)
      return candidate;
  return nullptr;
}

// One run of the tool over |p_source| into |p_folder|; milliseconds from Process to the end.
qint64 runTool(const QString& p_source, const QString& p_folder) {
  ZuPDFSplitterMergerWidget tool;
  tool.show();
  const QString copy = p_folder + QStringLiteral("/refman.pdf");
  QFile::copy(p_source, copy);
  tool.addInputFiles({copy});
  tool.inputList()->item(0)->setSelected(true);
  // The group size box.
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&]() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (auto* box = qobject_cast<ZuMessageInputBox*>(top); box && box->isVisible()) {
        box->lineEdit()->setText(QString::number(kGroup));
        box->okButton()->click();
      }
    }
  });
  answer.start(10);
  button<QToolButton>(&tool, QStringLiteral("Split pages"))->click();
  answer.stop();
  QTreeWidget* tree = tool.outputTree();
  while (tree->topLevelItemCount() > kOutputs)
    delete tree->topLevelItem(tree->topLevelItemCount() - 1);
  QElapsedTimer clock;
  clock.start();
  button<QPushButton>(&tool, QStringLiteral("Process"))->click();
  while (tool.processingState() != ZuPDFSplitterMergerWidget::Finished)
    QTest::qWait(1);
  const qint64 elapsed = clock.elapsed();
  for (int i = 0; i < tree->topLevelItemCount(); ++i)
    if (tree->topLevelItem(i)->data(0, ZuPDFSplitterMergerWidget::StatusRole).toInt() !=
        ZuPDFSplitterMergerWidget::Done)
      std::fprintf(stderr, "output %d failed\n", i);
  return elapsed;
}

// The same command lines run one after the other.
qint64 runByHand(const QString& p_qpdf, const QString& p_source, const QString& p_folder) {
  QElapsedTimer clock;
  clock.start();
  for (int i = 0; i < kOutputs; ++i) {
    QProcess qpdf;
    qpdf.start(p_qpdf,
               {QStringLiteral("--compress-streams=n"),
                QStringLiteral("--preserve-unreferenced-resources"), QStringLiteral("--progress"),
                p_source, QStringLiteral("--pages"), QStringLiteral("."),
                QStringLiteral("%1-%2").arg(i * kGroup + 1).arg((i + 1) * kGroup),
                QStringLiteral("--"), p_folder + QStringLiteral("/hand_%1.pdf").arg(i)});
    qpdf.waitForFinished(-1);
    qpdf.readAll();
  }
  return clock.elapsed();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString source = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : benchutil::manualPath(QStringLiteral("refman.pdf"));
  if (!QFileInfo::exists(source)) {
    std::fprintf(stderr, "no %s (tools/bench/fetch-manuals.sh)\n", qPrintable(source));
    return 1;
  }
  const QString qpdf = ZuQPDFRun::locateProgram();
  qint64 tool = -1, hand = -1;
  // Alternating, the best of three each, so that neither side gets the warmer file cache.
  for (int round = 0; round < 3; ++round) {
    QTemporaryDir toolDir, handDir;
    const qint64 t = runTool(source, toolDir.path());
    const qint64 h = runByHand(qpdf, source, handDir.path());
    tool = tool < 0 ? t : qMin(tool, t);
    hand = hand < 0 ? h : qMin(hand, h);
  }
  std::printf("split of %s into %d files of %d pages\n", qPrintable(QFileInfo(source).fileName()),
              kOutputs, kGroup);
  std::printf("  split and merge tool: %lld ms\n", static_cast<long long>(tool));
  std::printf("  qpdf by hand:         %lld ms\n", static_cast<long long>(hand));
  std::printf("  ratio:                %.3f\n", hand > 0 ? double(tool) / double(hand) : 0.0);
  return 0;
}
