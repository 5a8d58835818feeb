// A process reached through a getter, a pointer and a reference.
#include <QProcess>

class Runner {
 public:
  QProcess* process() { return &m_process; }
  QProcess& processRef() { return m_process; }

 private:
  QProcess m_process;
};

bool finish(Runner& p_runner) {
  p_runner.process()->start(QStringLiteral("true"), QStringList());
  return p_runner.process()->waitForFinished() &&  // refused
         p_runner.processRef().waitForStarted();   // refused
}
