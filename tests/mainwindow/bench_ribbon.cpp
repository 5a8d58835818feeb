// Building the main window's ribbon: the time from nothing to the whole ribbon with every tab,
// category, entry and command-bound widget, on the offscreen platform, as the median of several
// runs. Beside it, the same number of plain tool buttons with their icons, made and laid out by
// Qt alone, for scale. The goal: the ribbon is built in under 100 ms.
//   bench_ribbon [runs]

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QTextStream>
#include <QToolButton>

#include <algorithm>
#include <vector>

#include "commands/framework/zucommandaction.h"
#include "commands/framework/zucommandmanager.h"
#include "mainwindow/zumainribbonbuilder.h"
#include "widgets/kit/zuwidgetservices.h"
#include "widgets/ribbon/zuribbon.h"

namespace {

double median(std::vector<double> p_values) {
  std::sort(p_values.begin(), p_values.end());
  return p_values[p_values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 9;
  ZuWidgetServices::ensureResources();
  std::vector<double> ribbonTimes;
  std::vector<double> plainTimes;
  int actionCount = 0;
  for (int run = 0; run < runs; ++run) {
    {
      ZuCommandManager root;
      QWidget parent;
      QElapsedTimer timer;
      timer.start();
      ZuMainRibbonBuilder builder(&root, &parent);
      builder.ribbonMenu()->resize(1280, 122);
      builder.activateTab(QStringLiteral("start"));
      ribbonTimes.push_back(timer.nsecsElapsed() / 1e6);
      actionCount = root.actions().size();
    }
    {
      QWidget parent;
      auto* box = new QHBoxLayout(&parent);
      QElapsedTimer timer;
      timer.start();
      const QIcon icon(QStringLiteral(":img/menu/tool_hand.svg"));
      for (int i = 0; i < actionCount; ++i) {
        auto* button = new QToolButton(&parent);
        auto* action = new QAction(icon, QStringLiteral("Entry"), button);
        button->setDefaultAction(action);
        box->addWidget(button);
      }
      parent.resize(1280, 122);
      parent.adjustSize();
      plainTimes.push_back(timer.nsecsElapsed() / 1e6);
    }
  }
  QTextStream out(stdout);
  out << "ribbon build (" << actionCount << " command actions), median of " << runs
      << " runs: " << QString::number(median(ribbonTimes), 'f', 1) << " ms (goal < 100 ms)\n";
  out << "plain Qt tool buttons, same count:                "
      << QString::number(median(plainTimes), 'f', 1) << " ms\n";
  return median(ribbonTimes) < 100.0 ? 0 : 1;
}
