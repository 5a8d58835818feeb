// A program run to its end by QProcess's static call.
#include <QProcess>
#include <QStringList>

int runTool() {
  return QProcess::execute(QStringLiteral("true"), QStringList());  // refused
}
