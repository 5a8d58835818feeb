// The real program, started as the user starts it, under the X server of xvfb-run: a second
// start hands its command line over and ends, crashed instances don't block the next start,
// and a bad settings file or data folder is survived and said once.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>

#include "tests/common/plantedprograms.h"
#include "tests/common/unprivileged.h"
#include "tests/pdf/common/test_pdf.h"
#include "tests/shell/shelltesthelpers.h"

namespace {

const QString kProgram = QStringLiteral(ZU_PROGRAM);

// One user's world: home, data, runtime and temporary folders of its own.
class World {
 public:
  World() : World(QString()) {}
  // A world in |p_base| (made if missing) instead of the temporary folder: a folder another
  // account must reach can't lie in a caller's private TMPDIR.
  explicit World(const QString& p_base)
      : m_dir(p_base.isEmpty()
                  ? QDir::tempPath() + QStringLiteral("/qt_temp-XXXXXX")
                  : (QDir().mkpath(p_base), p_base + QStringLiteral("/world-XXXXXX"))) {
    m_dir.setAutoRemove(true);
    for (const char* sub : {"home", "data", "config", "cache", "tmp", "runtime", "docs"})
      QDir(m_dir.path()).mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(path("runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_env = QProcessEnvironment::systemEnvironment();
    m_env.insert("HOME", path("home"));
    m_env.insert("XDG_DATA_HOME", path("data"));
    m_env.insert("XDG_CONFIG_HOME", path("config"));
    m_env.insert("XDG_CACHE_HOME", path("cache"));
    m_env.insert("XDG_RUNTIME_DIR", path("runtime"));
    m_env.insert("XDG_DOCUMENTS_DIR", path("docs"));
    m_env.insert("TMPDIR", path("tmp"));
    m_env.insert("QT_LOGGING_RULES", "zu.startup.info=true");
    const std::string pdf = testpdf::SimpleDocument(2);
    for (const char* name : {"a.pdf", "b.pdf", "c.pdf", "d.pdf"})
      testpdf::WriteFile(path(name).toStdString(), pdf);
  }
  QString path(const QString& p_relative) const { return m_dir.filePath(p_relative); }
  QString dataFolder() const { return path("data/ZuSoftware/PDFQuillmark2"); }
  QString settingsFile() const { return dataFolder() + "/settings.json"; }
  void writeSettingsFile(const QByteArray& p_content) const {
    QDir().mkpath(dataFolder());
    QFile file(settingsFile());
    if (file.open(QIODevice::WriteOnly))
      file.write(p_content);
  }
  QProcessEnvironment environment() const { return m_env; }
  void set(const QString& p_name, const QString& p_value) { m_env.insert(p_name, p_value); }
  void unset(const QString& p_name) { m_env.remove(p_name); }

 private:
  QTemporaryDir m_dir;
  QProcessEnvironment m_env;
};

// One run of the program, with its log read as it comes.
class ProgramRun {
 public:
  ProgramRun(const World& p_world,
             const QStringList& p_arguments,
             const QString& p_workDir = QString(),
             const QString& p_program = kProgram) {
    m_process.setProcessEnvironment(p_world.environment());
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setWorkingDirectory(p_workDir.isEmpty() ? p_world.path(".") : p_workDir);
    m_timer.start();
    m_process.start(p_program, p_arguments);
    m_process.waitForStarted();
  }
  ~ProgramRun() {
    if (m_process.state() != QProcess::NotRunning) {
      m_process.kill();
      m_process.waitForFinished();
    }
  }
  QString log() {
    m_log += QString::fromUtf8(m_process.readAll());
    return m_log;
  }
  bool waitForLog(const QString& p_text, int p_timeoutMs = 20000) {
    return waitFor([&]() { return log().contains(p_text); }, p_timeoutMs);
  }
  int count(const QString& p_text) { return log().count(p_text); }
  // The exit code, -1000 when it didn't end in time.
  int waitForExit(int p_timeoutMs = 20000) {
    if (!waitFor([&]() { return m_process.state() == QProcess::NotRunning; }, p_timeoutMs))
      return -1000;
    m_elapsedMs = m_timer.elapsed();
    log();
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -2000;
  }
  qint64 elapsedMs() const { return m_elapsedMs; }
  qint64 pid() const { return m_process.processId(); }
  void signal(int p_signal) { ::kill(pid_t(m_process.processId()), p_signal); }
  QList<QStringList> handOvers() {
    QList<QStringList> lists;
    for (const QString& line : log().split('\n')) {
      const int at = line.indexOf("hand-over: ");
      if (at < 0)
        continue;
      QStringList list;
      for (const QJsonValue& value : QJsonDocument::fromJson(line.mid(at + 11).toUtf8()).array())
        list << value.toString();
      lists << list;
    }
    return lists;
  }

 private:
  QProcess m_process;
  QElapsedTimer m_timer;
  QString m_log;
  qint64 m_elapsedMs = -1;
};

const QString kShown = QStringLiteral("main window shown");

// A window of the test's own, shown over the program's window.
struct FrontWindow {
  FrontWindow() {
    widget.setWindowTitle("front window");
    widget.setGeometry(10, 10, 200, 100);
    widget.show();
    widget.raise();
  }
  QWidget widget;
};

// The titles of the X server's top-level windows, the front one first.
QStringList windowStack() {
  QProcess process;
  process.start("xwininfo", {"-root", "-children"});
  process.waitForFinished();
  QStringList titles;
  for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n')) {
    const int open = line.indexOf('"');
    const int close = line.indexOf('"', open + 1);
    if (open >= 0 && close > open && line.trimmed().startsWith("0x"))
      titles << line.mid(open + 1, close - open - 1);
  }
  return titles;
}

// Whether the program's main window lies in front of the test's own window.
bool programInFront() {
  const QStringList stack = windowStack();
  // The main window's title names the active document before the product.
  int program = -1;
  for (int i = 0; i < stack.size() && program < 0; ++i) {
    if (stack[i].endsWith(QStringLiteral("PDF Quillmark Plus 2")))
      program = i;
  }
  const int front = stack.indexOf("front window");
  return program >= 0 && front >= 0 && program < front;
}

// Runs xdotool against the X server of the test; its output.
QString xdo(const QStringList& p_arguments) {
  QProcess process;
  process.start("xdotool", p_arguments);
  process.waitForFinished(10000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The title of the program's main window, empty when it has none.
QString programTitle() {
  for (const QString& title : windowStack()) {
    if (title.endsWith(QStringLiteral("PDF Quillmark Plus 2")))
      return title;
  }
  return QString();
}

// Presses a key in the program's main window, as the user does with the window in front.
void pressInProgram(const QString& p_key) {
  const QString id =
      xdo({"search", "--name", "PDF Quillmark Plus 2$"}).split('\n').value(0).trimmed();
  ASSERT_FALSE(id.isEmpty());
  xdo({"windowfocus", "--sync", id});
  xdo({"key", "--clearmodifiers", p_key});
}

// Ctrl+N in the program's main window asks for the new document first; Return makes it as
// offered.
void newDocument() {
  pressInProgram("ctrl+n");
  ASSERT_TRUE(waitFor(
      [&]() { return windowStack().contains(QStringLiteral("Create new document")); }, 15000))
      << windowStack().join(", ").toStdString();
  const QString dialog =
      xdo({"search", "--name", "^Create new document$"}).split('\n').value(0).trimmed();
  ASSERT_FALSE(dialog.isEmpty());
  xdo({"windowfocus", "--sync", dialog});
  xdo({"key", "--clearmodifiers", "Return"});
  ASSERT_TRUE(waitFor(
      [&]() { return !windowStack().contains(QStringLiteral("Create new document")); }, 15000))
      << windowStack().join(", ").toStdString();
}

QByteArray fileBytes(const QString& p_path) {
  QFile file(p_path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A copy of the program installed under p_prefix the way a user installs it, for an ordinary
// user who may not reach the build (a checkout in a home folder of mode 0700); it finds the
// libraries that come with it beside itself. Empty, with the reason in p_error, when the
// install failed.
QString installProgram(const QString& p_prefix, std::string* p_error) {
  QProcess install;
  install.setProcessChannelMode(QProcess::MergedChannels);
  install.start(QStringLiteral(ZU_CMAKE_COMMAND), {"--install", QStringLiteral(ZU_BUILD_DIR),
                                                   "--prefix", p_prefix, "--component", "program"});
  if (!install.waitForFinished(60000) || install.exitCode() != 0) {
    *p_error = install.readAll().toStdString();
    return QString();
  }
  const QString program = p_prefix + "/bin/" + QFileInfo(kProgram).fileName();
  if (!QFileInfo(program).isExecutable()) {
    *p_error = "not installed: " + program.toStdString();
    return QString();
  }
  return program;
}

// Starts p_program as the ordinary user "nobody" with its output in p_log; the child's pid.
pid_t startAsNobody(const QString& p_program,
                    const QProcessEnvironment& p_env,
                    const QStringList& p_arguments,
                    const QString& p_log,
                    const QString& p_workDir) {
  const pid_t child = ::fork();
  if (child != 0)
    return child;
  if (!becomeUser(65534, 65534))
    ::_exit(90);
  if (::chdir(p_workDir.toLocal8Bit().constData()) != 0)
    ::_exit(92);
  std::vector<std::string> strings;
  for (const QString& entry : p_env.toStringList())
    strings.push_back(entry.toStdString());
  std::vector<char*> envp;
  for (std::string& entry : strings)
    envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<std::string> args{p_program.toStdString()};
  for (const QString& argument : p_arguments)
    args.push_back(argument.toStdString());
  std::vector<char*> argv;
  for (std::string& argument : args)
    argv.push_back(argument.data());
  argv.push_back(nullptr);
  const std::string file = p_log.toStdString();
  FILE* out = std::freopen(file.c_str(), "a", stderr);
  (void)out;
  ::dup2(2, 1);
  ::execve(argv[0], argv.data(), envp.data());
  ::_exit(91);
}

QJsonObject storedSettings(const World& p_world) {
  QFile file(p_world.settingsFile());
  if (!file.open(QIODevice::ReadOnly))
    return QJsonObject();
  return QJsonDocument::fromJson(file.readAll()).object();
}

}  // namespace

TEST(ProgramTest, SecondStartHandsOver) {
  World world;
  ProgramRun first(world, {world.path("c.pdf")});
  ASSERT_TRUE(first.waitForLog(kShown)) << first.log().toStdString();
  ASSERT_TRUE(first.waitForLog("first page painted")) << first.log().toStdString();

  FrontWindow front;
  ASSERT_TRUE(waitFor([&]() {
    return !programInFront() && windowStack().contains("front window");
  })) << windowStack().join(", ").toStdString();

  ProgramRun second(world, {world.path("a.pdf"), world.path("b.pdf")});
  EXPECT_EQ(second.waitForExit(), 255);
  EXPECT_LT(second.elapsedMs(), 1000) << "the second start ends within a second";
  EXPECT_FALSE(second.log().contains(kShown));

  ASSERT_TRUE(first.waitForLog("hand-over:")) << first.log().toStdString();
  const QList<QStringList> handOvers = first.handOvers();
  ASSERT_EQ(handOvers.size(), 1);
  EXPECT_EQ(handOvers[0], (QStringList{kProgram, world.path("a.pdf"), world.path("b.pdf")}));
  EXPECT_TRUE(waitFor([&]() { return programInFront(); }))
      << windowStack().join(", ").toStdString();
  EXPECT_FALSE(first.log().contains("could not")) << first.log().toStdString();

  // Ending the ordinary way writes the window's state into the settings.
  first.signal(SIGTERM);
  EXPECT_EQ(first.waitForExit(), 0) << first.log().toStdString();
  const QJsonObject stored = storedSettings(world);
  EXPECT_TRUE(stored.contains("window/rel_width"));
  EXPECT_TRUE(stored.contains("window/maximized"));
}

// What a traced run touched of the planted files: every file call (strace's log) that names
// one of p_names in the working folder p_work, relative or absolute.
QStringList plantedFilesTouched(const QString& p_traceLog,
                                const QString& p_work,
                                const QStringList& p_names) {
  QFile file(p_traceLog);
  QStringList touched;
  if (!file.open(QIODevice::ReadOnly))
    return {QStringLiteral("no trace log")};
  for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
    for (const QString& name : p_names) {
      for (const QString& form :
           {'"' + name, "\"./" + name, '"' + p_work + '/' + name, ", \"" + name}) {
        if (line.contains(form + '"') || line.contains(form + '/'))
          touched << line.trimmed();
      }
    }
  }
  touched.removeDuplicates();
  return touched;
}

// Whether the trace log names p_text (a file the run looked at).
bool traceNames(const QString& p_traceLog, const QString& p_text) {
  QFile file(p_traceLog);
  return file.open(QIODevice::ReadOnly) && file.readAll().contains(p_text.toUtf8());
}

// The process strace started: the first one its log names ("PID execve(...").
pid_t tracedChild(const QString& p_traceLog) {
  QFile file(p_traceLog);
  if (!file.open(QIODevice::ReadOnly))
    return 0;
  return pid_t(file.readLine().split(' ').value(0).toInt());
}

// A page whose document's open action mails the document, then runs p_next (entries of the
// action's dictionary, or nothing).
std::string mailingDocument(const std::string& p_next) {
  testpdf::Builder b;
  b.Object(1,
           "<< /Type /Catalog /Pages 2 0 R /OpenAction << /S /JavaScript /JS "
           "(this.mailDoc\\(false, 'reader@example.org'\\);)" +
               p_next + " >> >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>");
  return b.Build();
}

// strace's command line for a run of p_program that logs its file calls into p_log.
QStringList traced(const QString& p_log, const QString& p_program, const QStringList& p_args) {
  return QStringList{"-f", "-qq", "-o", p_log, "-e", "trace=%file", p_program} + p_args;
}
const QString kStrace = QStringLiteral("/usr/bin/strace");

// The scanning helper, started in p_work and traced into p_trace, scans one page from SANE's
// test backend, with a configuration folder whose separator at the end adds SANE's default
// folders (the working folder among them).
void scanTraced(World& p_world, const QString& p_work, const QString& p_trace) {
  const QString sane = p_world.path("sane");
  QDir().mkpath(sane);
  for (const auto& [name, content] :
       {std::pair<const char*, const char*>{"dll.conf", "test\nnet\n"},
        {"test.conf", "number_of_devices 1\n"}}) {
    QFile file(sane + '/' + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }
  p_world.set("SANE_CONFIG_DIR", sane + ':');
  p_world.set("ZU_SCAN_UNATTENDED", "mode=Gray;resolution=75;scans=1");
  const QString scans = p_world.path("scans");
  QDir().mkpath(scans);
  {
    ProgramRun run(p_world, traced(p_trace, QStringLiteral(ZU_SCAN_HELPER), {scans}), p_work,
                   kStrace);
    EXPECT_EQ(run.waitForExit(60000), 1) << run.log().toStdString();
  }
  EXPECT_TRUE(QFileInfo::exists(scans + "/scan1.png"));
}

// The converter, started in p_work (traced into p_trace when given), turns a text into a PDF
// through LibreOffice.
void convertTraced(const World& p_world, const QString& p_work, const QString& p_trace) {
  {
    QFile text(p_world.path("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Plain notes\n");
  }
  const QStringList arguments{"--in-fmt=TXT", "--out-fmt=PDF", p_world.path("notes.txt"),
                              p_world.path("notes.pdf")};
  {
    ProgramRun run(
        p_world,
        p_trace.isEmpty() ? arguments : traced(p_trace, QStringLiteral(ZU_CONVERTER), arguments),
        p_work, p_trace.isEmpty() ? QStringLiteral(ZU_CONVERTER) : kStrace);
    EXPECT_EQ(run.waitForExit(120000), 0) << run.log().toStdString();
  }
  EXPECT_TRUE(QFileInfo::exists(p_world.path("notes.pdf")));
}

// Started from a folder that holds programs of the names the program and its helpers start,
// SANE's configuration naming a scanner server, fonts, texts and translations, with a search
// path of "", ".", a relative folder and the system's, and no session bus: the program starts
// (its update check at start on, the default), a document's open action mails the document and
// opens a web link, the scanning helper scans from SANE's test backend and the converter turns
// a text into a PDF through LibreOffice. None of the planted programs runs, the server of the
// planted configuration gets no connection, and no planted file is read.
TEST(ProgramTest, NothingRunsFromTheFolderItStartsIn) {
  World world;
  const QString work = world.path("work");
  const QString markers = world.path("markers");
  QDir().mkpath(markers);
  testprograms::plantPrograms(work, markers);
  world.set("PATH", QStringLiteral(":.:bin:/usr/bin:/bin"));
  world.unset("DBUS_SESSION_BUS_ADDRESS");
  world.unset("SANE_NET_HOSTS");

  // SANE's network backend dials port 6566 of the hosts its net.conf names: the server listens
  // there on a loopback address of this run's own.
  QTcpServer server;
  QString host;
  for (int attempt = 0; attempt < 20 && !server.isListening(); ++attempt) {
    host = QStringLiteral("127.%1.%2.%3")
               .arg(10 + QRandomGenerator::global()->bounded(200))
               .arg(QRandomGenerator::global()->bounded(250))
               .arg(1 + QRandomGenerator::global()->bounded(250));
    server.listen(QHostAddress(host), 6566);
  }
  ASSERT_TRUE(server.isListening()) << server.errorString().toStdString();
  int connections = 0;
  QObject::connect(&server, &QTcpServer::newConnection, [&] {
    while (QTcpSocket* socket = server.nextPendingConnection()) {
      ++connections;
      socket->abort();
      socket->deleteLater();
    }
  });
  auto plant = [&](const QString& p_relative, const QByteArray& p_content) {
    QDir().mkpath(QFileInfo(work + '/' + p_relative).absolutePath());
    QFile file(work + '/' + p_relative);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(p_content);
  };
  plant("dll.conf", "net\n");
  plant("net.conf", host.toUtf8() + "\n");
  plant("texts.json", "{\"planted\": \"planted text\"}");
  plant("font/planted.ttf", "not a font");
  plant("language/texts_xx.qm", "not a translation");
  plant("language/twain_texts_xx.qm", "not a translation");
  const QStringList plantedFiles = {"dll.conf", "net.conf", "texts.json", "font", "language"};

  // The program's settings let scripts and web links run and mail without asking.
  world.writeSettingsFile(
      "{\"security/javascript\": 1, \"security/uri_action\": 1, "
      "\"security/ask_before_send_form_doc_mail\": false}");
  const std::string link = "http://" + host.toStdString() + ":6566/link";
  ASSERT_TRUE(testpdf::WriteFile(world.path("actions.pdf").toStdString(),
                                 mailingDocument(" /Next << /S /URI /URI (" + link + ") >>")));

  // The program, its document's mail and link.
  const QString programTrace = world.path("program.trace");
  {
    ProgramRun run(world, traced(programTrace, kProgram, {world.path("actions.pdf")}), work,
                   kStrace);
    ASSERT_TRUE(run.waitForLog(kShown, 60000)) << run.log().toStdString();
    // The mail program and the link opener are looked for in the system's folders.
    EXPECT_TRUE(waitFor([&] { return traceNames(programTrace, "/usr/bin/xdg-email"); }, 20000));
    EXPECT_TRUE(waitFor([&] { return traceNames(programTrace, "xdg-open"); }, 20000));
    QThread::msleep(500);
    const pid_t program = tracedChild(programTrace);
    ASSERT_GT(program, 0);
    ::kill(program, SIGTERM);
    EXPECT_EQ(run.waitForExit(30000), 0) << run.log().toStdString();
  }
  const QStringList programTouched = plantedFilesTouched(programTrace, work, plantedFiles);
  EXPECT_TRUE(programTouched.isEmpty()) << programTouched.join('\n').toStdString();

  // The scanning helper, from SANE's test backend, and the converter, through LibreOffice.
  const QString helperTrace = world.path("helper.trace");
  scanTraced(world, work, helperTrace);
  const QStringList helperTouched = plantedFilesTouched(helperTrace, work, plantedFiles);
  EXPECT_TRUE(helperTouched.isEmpty()) << helperTouched.join('\n').toStdString();
  convertTraced(world, work, QString());

  QCoreApplication::processEvents();
  EXPECT_EQ(connections, 0);
  const QStringList ran = testprograms::plantedThatRan(markers);
  EXPECT_TRUE(ran.isEmpty()) << "ran: " << ran.join(QStringLiteral(", ")).toStdString();
}

// Started from a folder that holds settings under data/ (scripts run and mail goes without a
// question), fonts under share/, an image-format plugin under plugins/ and empty cache/,
// config/, runtime/ and tmp/ folders, with every folder variable of the XDG rules, TMPDIR and
// QT_PLUGIN_PATH naming them relatively: the program, the scanning helper and the converter
// (through LibreOffice) open nothing there, the program maps nothing of it, nothing is written
// there, and the program keeps its settings in the account's own data folder.
TEST(ProgramTest, RelativeFolderVariablesAreIgnored) {
  World world;
  const QString work = world.path("work");
  QDir().mkpath(work);
  auto plantCopy = [&](const QString& p_from, const QString& p_relative) {
    QDir().mkpath(QFileInfo(work + '/' + p_relative).absolutePath());
    ASSERT_TRUE(QFile::copy(p_from, work + '/' + p_relative)) << p_from.toStdString();
  };
  {
    QDir().mkpath(work + "/data/ZuSoftware/PDFQuillmark2");
    QFile settings(work + "/data/ZuSoftware/PDFQuillmark2/settings.json");
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(
        "{\"security/javascript\": 1, \"security/ask_before_send_form_doc_mail\": false}");
  }
  plantCopy("/usr/lib/x86_64-linux-gnu/qt5/plugins/imageformats/libqgif.so",
            "plugins/imageformats/libqgif.so");
  plantCopy("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "share/fonts/planted.ttf");
  for (const char* folder : {"cache", "config", "runtime", "tmp"})
    QDir().mkpath(work + '/' + folder);
  QFile::setPermissions(work + "/runtime",
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  const QStringList planted = {"data", "share", "plugins", "cache", "config", "runtime", "tmp"};
  auto filesThere = [&]() {
    QStringList files;
    QDirIterator it(work, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
      files << it.next().mid(work.size() + 1);
    files.sort();
    return files;
  };
  const QStringList before = filesThere();
  world.set("XDG_DATA_HOME", "data");
  world.set("XDG_DATA_DIRS", "share");
  world.set("XDG_CACHE_HOME", "cache");
  world.set("XDG_CONFIG_HOME", "config");
  world.set("XDG_CONFIG_DIRS", "config");
  world.set("XDG_RUNTIME_DIR", "runtime");
  world.set("TMPDIR", "tmp");
  world.set("QT_PLUGIN_PATH", "plugins");
  world.unset("DBUS_SESSION_BUS_ADDRESS");

  // A document whose open action mails it: with the planted settings it would go unasked.
  ASSERT_TRUE(testpdf::WriteFile(world.path("mail.pdf").toStdString(), mailingDocument("")));

  const QString programTrace = world.path("program.trace");
  {
    ProgramRun run(world, traced(programTrace, kProgram, {world.path("mail.pdf")}), work, kStrace);
    ASSERT_TRUE(run.waitForLog(kShown, 60000)) << run.log().toStdString();
    const pid_t program = tracedChild(programTrace);
    ASSERT_GT(program, 0);
    QFile maps(QStringLiteral("/proc/%1/maps").arg(program));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QString mapped = QString::fromLocal8Bit(maps.readAll());
    EXPECT_TRUE(mapped.contains("/libQt5Core.so")) << "cannot judge: no libraries in the maps";
    const QStringList fromWork = mapped.split('\n').filter(work + '/');
    EXPECT_TRUE(fromWork.isEmpty()) << fromWork.join('\n').toStdString();
    ::kill(program, SIGTERM);
    EXPECT_EQ(run.waitForExit(30000), 0) << run.log().toStdString();
  }
  const QStringList programTouched = plantedFilesTouched(programTrace, work, planted);
  EXPECT_TRUE(programTouched.isEmpty()) << programTouched.join('\n').toStdString();
  // The mail question was asked, or the mail went nowhere: no mail program was started
  // without one.
  EXPECT_FALSE(traceNames(programTrace, "xdg-email")) << "the document was mailed unasked";
  // The settings live in the account's data folder, below its home.
  EXPECT_TRUE(
      QFileInfo::exists(world.path("home/.local/share/ZuSoftware/PDFQuillmark2/settings.json")));

  // The scanning helper, from SANE's test backend, and the converter, through LibreOffice,
  // which it starts with its own environment.
  const QString helperTrace = world.path("helper.trace");
  scanTraced(world, work, helperTrace);
  const QStringList helperTouched = plantedFilesTouched(helperTrace, work, planted);
  EXPECT_TRUE(helperTouched.isEmpty()) << helperTouched.join('\n').toStdString();
  const QString converterTrace = world.path("converter.trace");
  convertTraced(world, work, converterTrace);
  const QStringList converterTouched = plantedFilesTouched(converterTrace, work, planted);
  EXPECT_TRUE(converterTouched.isEmpty()) << converterTouched.join('\n').toStdString();

  EXPECT_EQ(filesThere().join(' ').toStdString(), before.join(' ').toStdString());
}

// The second start comes while the first still starts up (its update check takes a while):
// its command line waits in the block, and the first reads it and opens its files once its
// window is up, before the second start's time is up; then the second ends.
TEST(ProgramTest, SecondStartDuringStartUp) {
  World world;
  const QString work = world.path("work");
  QDir().mkpath(work);
  // The updater is the installed program's own, in its folder.
  std::string installError;
  const QString program = installProgram(world.path("prefix"), &installError);
  ASSERT_FALSE(program.isEmpty()) << installError;
  const QString programFolder = QFileInfo(program).absolutePath();
  installTestUpdater(programFolder, 19, 2000);
  ProgramRun first(world, {}, work, program);
  ASSERT_TRUE(waitFor([&]() { return testUpdaterCalls(programFolder).size() == 1; }, 20000))
      << first.log().toStdString();
  EXPECT_FALSE(first.log().contains(kShown));

  ProgramRun second(world, {world.path("a.pdf")}, work, program);
  EXPECT_FALSE(first.log().contains(kShown)) << "the second start was made during the start-up";
  EXPECT_EQ(second.waitForExit(), 255) << second.log().toStdString();
  EXPECT_FALSE(second.log().contains(kShown)) << second.log().toStdString();
  ASSERT_TRUE(first.waitForLog("hand-over:")) << first.log().toStdString();
  const QString log = first.log();
  EXPECT_LT(log.indexOf(kShown), log.indexOf("hand-over:"));
  EXPECT_EQ(first.handOvers(), (QList<QStringList>{{program, world.path("a.pdf")}}));
  EXPECT_EQ(testUpdaterCalls(programFolder).size(), 1)
      << "only the first instance checks for updates";
}

TEST(ProgramTest, TwoSecondStartsAtOnce) {
  World world;
  ProgramRun first(world, {});
  ASSERT_TRUE(first.waitForLog(kShown)) << first.log().toStdString();
  ProgramRun second(world, {world.path("a.pdf"), world.path("b.pdf")});
  ProgramRun third(world, {world.path("c.pdf"), world.path("d.pdf")});
  EXPECT_EQ(second.waitForExit(), 255);
  EXPECT_EQ(third.waitForExit(), 255);
  ASSERT_TRUE(waitFor([&]() { return first.handOvers().size() == 2; }, 10000))
      << first.log().toStdString();
  QList<QStringList> handOvers = first.handOvers();
  std::sort(handOvers.begin(), handOvers.end());
  EXPECT_EQ(handOvers, (QList<QStringList>{{kProgram, world.path("a.pdf"), world.path("b.pdf")},
                                           {kProgram, world.path("c.pdf"), world.path("d.pdf")}}));
}

// A crashed instance leaves its lock file and its block behind; the next start takes over both.
TEST(ProgramTest, StartAfterCrash) {
  World world;
  {
    ProgramRun crashed(world, {world.path("a.pdf")});
    ASSERT_TRUE(crashed.waitForLog(kShown)) << crashed.log().toStdString();
    crashed.signal(SIGKILL);
    EXPECT_EQ(crashed.waitForExit(), -2000);
  }
  EXPECT_FALSE(QDir(world.path("runtime")).entryList(QDir::Files | QDir::Hidden).isEmpty())
      << "the lock file stays behind";
  ProgramRun next(world, {world.path("b.pdf")});
  ASSERT_TRUE(next.waitForLog(kShown)) << next.log().toStdString();
  ProgramRun second(world, {world.path("c.pdf")});
  EXPECT_EQ(second.waitForExit(), 255);
  ASSERT_TRUE(next.waitForLog("hand-over:")) << next.log().toStdString();
  EXPECT_EQ(next.handOvers(), (QList<QStringList>{{kProgram, world.path("c.pdf")}}));
  next.signal(SIGTERM);
  EXPECT_EQ(next.waitForExit(), 0);
}

TEST(ProgramTest, DamagedSettingsFile) {
  World world;
  const QByteArray damaged = "{\"view/page_gap\": 17, \"language/code\": \"de\", oops";
  world.writeSettingsFile(damaged);
  ProgramRun run(world, {world.path("a.pdf")});
  ASSERT_TRUE(run.waitForLog(kShown)) << run.log().toStdString();
  // Said once, whether before or after the window shows.
  EXPECT_TRUE(run.waitForLog("The settings file could not be read")) << run.log().toStdString();
  EXPECT_EQ(run.count("The settings file could not be read"), 1) << run.log().toStdString();
  run.signal(SIGTERM);
  EXPECT_EQ(run.waitForExit(), 0);
  QFile aside(world.settingsFile() + ".damaged");
  ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
  EXPECT_EQ(aside.readAll(), damaged) << "nothing of the old file is lost";
  EXPECT_TRUE(storedSettings(world).contains("window/rel_width")) << "the new settings are stored";
}

TEST(ProgramTest, MissingDataFolder) {
  World world;
  QDir(world.path("data")).removeRecursively();
  ProgramRun run(world, {});
  ASSERT_TRUE(run.waitForLog(kShown)) << run.log().toStdString();
  EXPECT_FALSE(run.log().contains("[ZuMain::reportStartupProblems]")) << run.log().toStdString();
  run.signal(SIGTERM);
  EXPECT_EQ(run.waitForExit(), 0);
  EXPECT_TRUE(storedSettings(world).contains("window/rel_width"));
}

// The user can't write to the data folder: the program starts and says so once; a document
// the user can't read is named with its reason. Run as an
// ordinary user on the offscreen platform (root writes everywhere).
TEST(ProgramTest, UnwritableDataFolder) {
  World world;
  const QByteArray old = "{\"view/page_gap\": 17}";
  world.writeSettingsFile(old);
  // The ordinary user may not reach the build (a checkout in a home folder of mode 0700): it
  // runs a copy installed the way a user installs the program, which finds the libraries that
  // come with it beside itself.
  std::string installError;
  const QString program = installProgram(world.path("prefix"), &installError);
  ASSERT_FALSE(program.isEmpty()) << installError;
  // Everything but the data folder and the installed copy belongs to the ordinary user.
  const uid_t nobody = 65534;
  const gid_t nogroup = 65534;
  for (const char* sub : {"", "home", "config", "cache", "tmp", "runtime", "docs", "data"})
    ASSERT_EQ(::chown(world.path(sub).toLocal8Bit().constData(), nobody, nogroup), 0) << sub;
  ::chmod(world.path("").toLocal8Bit().constData(), 0755);
  letOthersReach(world.path(""));

  // A document only its owner may read is named on the command line.
  QFile::copy(world.path("a.pdf"), world.path("secret.pdf"));
  QFile::setPermissions(world.path("secret.pdf"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  const QString log = world.path("tmp/run.log");
  // The child says through this pipe why it could not start the program; the pipe closes
  // without a word when the program runs.
  int startPipe[2];
  ASSERT_EQ(::pipe2(startPipe, O_CLOEXEC), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(startPipe[0]);
    auto fail = [&](const char* p_step) {
      const std::string text = std::string(p_step) + ": " + std::strerror(errno);
      (void)!::write(startPipe[1], text.data(), text.size());
      ::_exit(90);
    };
    if (!becomeUser(nobody, nogroup))
      fail("changing to the ordinary user");
    QProcessEnvironment env = world.environment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    std::vector<std::string> strings;
    for (const QString& entry : env.toStringList())
      strings.push_back(entry.toStdString());
    std::vector<char*> envp;
    for (std::string& entry : strings)
      envp.push_back(entry.data());
    envp.push_back(nullptr);
    const std::string file = program.toStdString();
    const std::string logFile = log.toStdString();
    if (!std::freopen(logFile.c_str(), "w", stderr))
      fail("opening the log");
    ::dup2(2, 1);
    const std::string secret = world.path("secret.pdf").toStdString();
    char* argv[] = {const_cast<char*>(file.c_str()), const_cast<char*>(secret.c_str()), nullptr};
    // Ends by itself: the ordinary shut-down comes with SIGTERM from the parent.
    ::execve(file.c_str(), argv, envp.data());
    fail("starting the program");
  }
  ASSERT_GT(child, 0);
  ::close(startPipe[1]);
  std::string startError;
  char buffer[256];
  for (ssize_t n; (n = ::read(startPipe[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      break;
    startError.append(buffer, size_t(n));
  }
  ::close(startPipe[0]);
  int status = 0;
  bool ended = false;
  if (!startError.empty()) {
    ::waitpid(child, &status, 0);
    FAIL() << startError << " (" << program.toStdString() << ")";
  }
  auto readLog = [&]() {
    QFile file(log);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  };
  // A program that ends early (a library it can't load) ends the wait at once.
  auto endedEarly = [&]() {
    if (!ended && ::waitpid(child, &status, WNOHANG) == child)
      ended = true;
    return ended;
  };
  const bool shown =
      waitFor([&]() { return endedEarly() || readLog().contains(kShown); }, 20000) && !ended;
  // The main widget opens its command line shortly after it is first shown.
  waitFor([&]() { return endedEarly() || readLog().contains(world.path("secret.pdf")); }, 10000);
  if (!ended) {
    ::kill(child, SIGTERM);
    ::waitpid(child, &status, 0);
  }
  ASSERT_TRUE(shown) << "exit status " << status << ": " << readLog().toStdString();
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << readLog().toStdString();
  EXPECT_EQ(readLog().count("can't be written to"), 1) << readLog().toStdString();
  EXPECT_TRUE(readLog().contains(world.path("secret.pdf") + ": File not readable"))
      << readLog().toStdString();
  QFile file(world.settingsFile());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), old) << "the old file is left as it was";
}

TEST(ProgramTest, BadCommandLineFiles) {
  World world;
  testpdf::WriteFile(world.path("notes.txt").toStdString(), "just some text, no PDF\n");
  QDir().mkpath(world.path("folder.pdf"));
  ProgramRun run(world, {world.path("missing.pdf"), world.path("folder.pdf"),
                         world.path("notes.txt"), world.path("a.pdf")});
  ASSERT_TRUE(run.waitForLog(kShown)) << run.log().toStdString();
  // One message names the three that failed; pages are drawn again once it is answered.
  ASSERT_TRUE(waitFor([&]() { return run.log().count("[ZuOpenPDFDocumentsCommand::exec]") == 3; }))
      << run.log().toStdString();
  const QString log = run.log();
  for (const char* name : {"missing.pdf", "folder.pdf", "notes.txt"})
    EXPECT_TRUE(log.contains(world.path(name))) << name;
  EXPECT_FALSE(log.contains("exec] " + world.path("a.pdf")));

  // Two second starts while the message about the first files stands: each ends at once,
  // the running instance reads both, and opens them as soon as the message is answered.
  for (const char* name : {"b.pdf", "c.pdf"}) {
    ProgramRun second(world, {world.path(name)});
    EXPECT_EQ(second.waitForExit(), 255) << name;
    EXPECT_LT(second.elapsedMs(), 3000) << name << ": no start waits for the message";
  }
  ASSERT_TRUE(waitFor([&]() { return run.count("hand-over received:") == 2; }))
      << run.log().toStdString();
  QThread::msleep(300);
  EXPECT_TRUE(run.handOvers().isEmpty()) << run.log().toStdString();
  EXPECT_EQ(run.log().count("[ZuOpenPDFDocumentsCommand::exec]"), 3) << run.log().toStdString();

  const QString box = xdo({"search", "--name", "^Error$"}).split('\n').value(0).trimmed();
  ASSERT_FALSE(box.isEmpty()) << windowStack().join(", ").toStdString();
  xdo({"windowfocus", "--sync", box});
  xdo({"key", "Return"});
  ASSERT_TRUE(waitFor([&]() { return run.handOvers().size() == 2; })) << run.log().toStdString();
  EXPECT_EQ(run.handOvers(),
            (QList<QStringList>{{kProgram, world.path("b.pdf")}, {kProgram, world.path("c.pdf")}}));
  EXPECT_TRUE(waitFor([&]() { return programTitle().startsWith("c.pdf"); }))
      << windowStack().join(", ").toStdString();
  run.signal(SIGTERM);
  EXPECT_EQ(run.waitForExit(), 0) << run.log().toStdString();
}

// The running instance does not answer (stopped): a start whose command line is not read
// within a few seconds says so and opens its files in a window of its own, also when the free
// block took the command line; the stopped instance, once it runs again, does not open them
// a second time.
TEST(ProgramTest, StartThatCannotHandOverOpensItsFilesItself) {
  World world;
  ProgramRun first(world, {});
  ASSERT_TRUE(first.waitForLog(kShown)) << first.log().toStdString();
  first.signal(SIGSTOP);
  auto windowFor = [](const QString& p_name) {
    for (const QString& title : windowStack()) {
      if (title.startsWith(p_name) && title.endsWith("PDF Quillmark Plus 2"))
        return true;
    }
    return false;
  };
  // The block is free: the command line is written, and nobody reads it.
  ProgramRun second(world, {world.path("a.pdf")});
  ASSERT_TRUE(second.waitForLog(kShown, 20000)) << second.log().toStdString();
  EXPECT_TRUE(second.waitForLog("did not take the command line over", 10000))
      << second.log().toStdString();
  EXPECT_TRUE(second.waitForLog("[ZuMain::reportStartupProblems]")) << second.log().toStdString();
  EXPECT_TRUE(waitFor([&]() { return windowFor("a.pdf"); }, 10000))
      << windowStack().join(", ").toStdString();
  second.signal(SIGTERM);
  EXPECT_EQ(second.waitForExit(), 0) << second.log().toStdString();

  // The block stayed free for the next one, which can't hand over either.
  ProgramRun third(world, {world.path("b.pdf")});
  ASSERT_TRUE(third.waitForLog(kShown, 20000)) << third.log().toStdString();
  EXPECT_TRUE(third.waitForLog("did not take the command line over", 10000))
      << third.log().toStdString();
  EXPECT_TRUE(waitFor([&]() { return windowFor("b.pdf"); }, 10000))
      << windowStack().join(", ").toStdString();

  // Resumed, the first instance reads an empty block: nothing opens there.
  first.signal(SIGCONT);
  QThread::msleep(1000);
  EXPECT_TRUE(first.handOvers().isEmpty()) << first.log().toStdString();
  EXPECT_FALSE(first.log().contains("hand-over received")) << first.log().toStdString();
  third.signal(SIGTERM);
  EXPECT_EQ(third.waitForExit(), 0) << third.log().toStdString();
  first.signal(SIGTERM);
  EXPECT_EQ(first.waitForExit(), 0) << first.log().toStdString();
}

// A relative path from a second start names the file in the second start's own folder, not
// in the running instance's.
TEST(ProgramTest, RelativePathsFromAnotherFolder) {
  World world;
  for (const char* sub : {"first", "second"}) {
    QDir().mkpath(world.path(sub));
    QFile::copy(world.path("a.pdf"), world.path(QString(sub) + "/notes.pdf"));
  }
  ProgramRun first(world, {}, world.path("first"));
  ASSERT_TRUE(first.waitForLog(kShown)) << first.log().toStdString();
  ProgramRun second(world, {"notes.pdf", "./sub/../notes.pdf", "-x"}, world.path("second"));
  EXPECT_EQ(second.waitForExit(), 255);
  ASSERT_TRUE(first.waitForLog("hand-over:")) << first.log().toStdString();
  const QString expected = QDir::cleanPath(world.path("second/notes.pdf"));
  EXPECT_EQ(first.handOvers(), (QList<QStringList>{{kProgram, expected, expected, "-x"}}));
  first.signal(SIGTERM);
  EXPECT_EQ(first.waitForExit(), 0);
  const QJsonObject stored = storedSettings(world);
  EXPECT_TRUE(stored.value("doc_history/list").toString().contains(expected))
      << QJsonDocument(stored).toJson().toStdString();
  EXPECT_FALSE(stored.value("doc_history/list").toString().contains(world.path("first/notes.pdf")));
}

// The first start's own relative path is kept absolute: the recent entry names the file in
// the folder the program started in, so it reopens from any other folder.
TEST(ProgramTest, FirstStartWithARelativePathKeepsItAbsolute) {
  World world;
  QDir().mkpath(world.path("first"));
  QDir().mkpath(world.path("second"));
  QFile::copy(world.path("a.pdf"), world.path("first/notes.pdf"));
  const QString expected = QDir::cleanPath(world.path("first/notes.pdf"));
  {
    ProgramRun run(world, {"notes.pdf"}, world.path("first"));
    ASSERT_TRUE(run.waitForLog(kShown)) << run.log().toStdString();
    ASSERT_TRUE(waitFor([&]() { return programTitle().startsWith("notes.pdf"); }, 20000))
        << windowStack().join(", ").toStdString();
    run.signal(SIGTERM);
    EXPECT_EQ(run.waitForExit(), 0);
  }
  const QString recent = storedSettings(world).value("doc_history/list").toString();
  EXPECT_TRUE(recent.contains(expected)) << recent.toStdString();
  QString withoutTheFullPath = recent;
  withoutTheFullPath.remove(expected);
  EXPECT_FALSE(withoutTheFullPath.contains("notes.pdf")) << recent.toStdString();

  // From another folder the entry's path opens the same file.
  ProgramRun again(world, {expected}, world.path("second"));
  ASSERT_TRUE(again.waitForLog(kShown)) << again.log().toStdString();
  EXPECT_TRUE(waitFor([&]() { return programTitle().startsWith("notes.pdf"); }, 20000))
      << windowStack().join(", ").toStdString() << again.log().toStdString();
  again.signal(SIGTERM);
  EXPECT_EQ(again.waitForExit(), 0);
}

// Two accounts that share the temporary folder: each has its own instance and its own block,
// and each one's second start hands over to its own instance.
TEST(ProgramTest, TwoAccountsEachWithItsOwnInstance) {
  // Both in /tmp, whatever TMPDIR this test has: the other account must reach its folders.
  World root(QStringLiteral("/tmp"));
  World other(QStringLiteral("/tmp"));
  const QString shared = root.path("shared-tmp");
  QDir().mkpath(shared);
  ::chmod(shared.toLocal8Bit().constData(), 01777);
  ::chmod(root.path("").toLocal8Bit().constData(), 0755);
  root.set("TMPDIR", shared);
  other.set("TMPDIR", shared);
  root.set("QT_QPA_PLATFORM", "offscreen");
  other.set("QT_QPA_PLATFORM", "offscreen");
  // The other account runs a copy it can reach, wherever the build lies.
  std::string installError;
  const QString otherProgram = installProgram(other.path("prefix"), &installError);
  ASSERT_FALSE(otherProgram.isEmpty()) << installError;
  for (const char* sub : {"", "home", "config", "cache", "tmp", "runtime", "docs", "data"})
    ASSERT_EQ(::chown(other.path(sub).toLocal8Bit().constData(), 65534, 65534), 0) << sub;
  for (const char* name : {"a.pdf", "b.pdf"})
    ASSERT_EQ(::chown(other.path(name).toLocal8Bit().constData(), 65534, 65534), 0);
  ::chmod(other.path("").toLocal8Bit().constData(), 0755);

  ProgramRun first(root, {});
  ASSERT_TRUE(first.waitForLog(kShown)) << first.log().toStdString();
  const QString otherLog = other.path("tmp/first.log");
  const pid_t otherFirst =
      startAsNobody(otherProgram, other.environment(), {}, otherLog, other.path(""));
  ASSERT_GT(otherFirst, 0);
  auto readLog = [](const QString& p_path) { return QString::fromUtf8(fileBytes(p_path)); };
  // A fresh account's first start builds its font caches: on a loaded machine that takes a
  // while. Without its first instance up, the second start would become one and never end.
  const bool otherShown = waitFor([&]() { return readLog(otherLog).contains(kShown); }, 60000);
  if (!otherShown)
    ::kill(otherFirst, SIGKILL);
  ASSERT_TRUE(otherShown) << readLog(otherLog).toStdString();

  // The other account's second start, then root's.
  const QString secondLog = other.path("tmp/second.log");
  QElapsedTimer clock;
  clock.start();
  const pid_t otherSecond = startAsNobody(otherProgram, other.environment(), {other.path("a.pdf")},
                                          secondLog, other.path(""));
  int status = 0;
  const bool ended =
      waitFor([&]() { return ::waitpid(otherSecond, &status, WNOHANG) == otherSecond; }, 30000);
  const qint64 otherSecondMs = clock.elapsed();
  if (!ended) {
    ::kill(otherSecond, SIGKILL);
    ::waitpid(otherSecond, &status, 0);
  }
  EXPECT_TRUE(ended) << "the other account's second start did not hand over and end: "
                     << readLog(secondLog).toStdString();
  ProgramRun second(root, {root.path("b.pdf")});
  EXPECT_EQ(second.waitForExit(), 255);

  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 255) << readLog(secondLog).toStdString();
  EXPECT_LT(otherSecondMs, 3000);
  EXPECT_TRUE(waitFor([&]() { return readLog(otherLog).contains("hand-over: "); }, 10000))
      << readLog(otherLog).toStdString();
  EXPECT_TRUE(readLog(otherLog).contains(other.path("a.pdf")));
  EXPECT_FALSE(readLog(otherLog).contains(root.path("b.pdf")));
  ASSERT_TRUE(first.waitForLog("hand-over:")) << first.log().toStdString();
  EXPECT_EQ(first.handOvers(), (QList<QStringList>{{kProgram, root.path("b.pdf")}}));

  ::kill(otherFirst, SIGTERM);
  ::waitpid(otherFirst, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readLog(otherLog).toStdString();
  first.signal(SIGTERM);
  EXPECT_EQ(first.waitForExit(), 0);
}

// Ended by SIGTERM with two modified documents (two new ones, made with Ctrl+N through the
// shortcut filter and its dialog, beside an opened file): no question holds the end up, the opened
// file stays as it was, a copy of each modified document lies in the data folder, and the next
// start names the copies once.
TEST(ProgramTest, TerminationKeepsUnsavedChangesAsCopies) {
  World world;
  const QByteArray originalA = fileBytes(world.path("a.pdf"));
  ProgramRun run(world, {world.path("a.pdf")});
  ASSERT_TRUE(run.waitForLog(kShown)) << run.log().toStdString();
  ASSERT_TRUE(waitFor([&]() { return programTitle().startsWith("a.pdf"); }, 20000))
      << windowStack().join(", ").toStdString();
  // The first page is up, so the window takes keys.
  ASSERT_TRUE(run.waitForLog("first page painted")) << run.log().toStdString();
  ASSERT_NO_FATAL_FAILURE(newDocument());
  ASSERT_TRUE(waitFor([&]() { return programTitle().contains("*"); }, 15000))
      << programTitle().toStdString();
  // The ribbon shows another tab now: the key still works.
  ASSERT_NO_FATAL_FAILURE(newDocument());
  QThread::msleep(500);
  ASSERT_TRUE(waitFor([&]() { return programTitle().contains("*"); }, 15000))
      << programTitle().toStdString();

  QElapsedTimer clock;
  clock.start();
  run.signal(SIGTERM);
  EXPECT_EQ(run.waitForExit(6000), 0) << run.log().toStdString();
  EXPECT_LT(clock.elapsed(), 5000);
  EXPECT_EQ(fileBytes(world.path("a.pdf")), originalA);
  const QDir copies(world.dataFolder() + "/unsaved changes");
  const QStringList files = copies.entryList({"*.pdf"}, QDir::Files, QDir::Name);
  ASSERT_EQ(files.size(), 2) << run.log().toStdString();
  for (const QString& file : files) {
    EXPECT_TRUE(file.startsWith("Unnamed (unsaved changes ")) << file.toStdString();
    const QByteArray copy = fileBytes(copies.filePath(file));
    EXPECT_TRUE(copy.startsWith("%PDF")) << file.toStdString();
    EXPECT_TRUE(copy.contains("/Type /Page") || copy.contains("/Type/Page")) << file.toStdString();
  }

  ProgramRun next(world, {});
  ASSERT_TRUE(next.waitForLog(kShown)) << next.log().toStdString();
  ASSERT_TRUE(next.waitForLog("[ZuMain::reportStartupProblems]")) << next.log().toStdString();
  for (const QString& file : files)
    EXPECT_TRUE(next.log().contains(copies.filePath(file))) << next.log().toStdString();
  next.signal(SIGTERM);
  EXPECT_EQ(next.waitForExit(), 0);
  // Named once: the start after does not name them again.
  ProgramRun third(world, {});
  ASSERT_TRUE(third.waitForLog(kShown)) << third.log().toStdString();
  third.signal(SIGTERM);
  EXPECT_EQ(third.waitForExit(), 0);
  EXPECT_FALSE(third.log().contains("unsaved changes")) << third.log().toStdString();
}

// Ctrl+Q with a modified document (a new one, made with Ctrl+N) asks whether to save it;
// Escape in the question keeps the program with the change, as Cancel does. The start says
// nothing of connections to objects that do not exist yet.
TEST(ProgramTest, QuitThenEscapeKeepsTheProgram) {
  World world;
  ProgramRun run(world, {world.path("a.pdf")});
  ASSERT_TRUE(run.waitForLog(kShown)) << run.log().toStdString();
  ASSERT_TRUE(run.waitForLog("first page painted")) << run.log().toStdString();
  ASSERT_NO_FATAL_FAILURE(newDocument());
  ASSERT_TRUE(waitFor([&]() { return programTitle().contains("*"); }, 15000))
      << programTitle().toStdString();
  const QString edited = programTitle();

  auto question = []() {
    return xdo({"search", "--name", "^Warning$"}).split('\n').value(0).trimmed();
  };
  pressInProgram("ctrl+q");
  ASSERT_TRUE(waitFor([&]() { return !question().isEmpty(); }, 10000))
      << windowStack().join(", ").toStdString();
  xdo({"windowfocus", "--sync", question()});
  xdo({"key", "--clearmodifiers", "Escape"});
  ASSERT_TRUE(waitFor([&]() { return question().isEmpty(); }, 10000)) << "the question goes";
  QThread::msleep(500);
  EXPECT_EQ(run.waitForExit(500), -1000) << "the program runs on: " << run.log().toStdString();
  EXPECT_EQ(programTitle(), edited);
  EXPECT_FALSE(run.log().contains("invalid nullptr parameter")) << run.log().toStdString();

  run.signal(SIGTERM);
  EXPECT_EQ(run.waitForExit(), 0) << run.log().toStdString();
}

// Ended by SIGTERM while a document whose page has a close script is shown, beside a modified
// new one: the end runs no document script and asks nothing (the script would put its
// question first), it is over within 2 s, and the modified document's copy is kept.
TEST(ProgramTest, TerminationRunsNoPageCloseScript) {
  World world;
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
  b.Object(3,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 5 0 R "
           "/AA << /C << /S /JavaScript /JS (app.alert\\('closing'\\);) >> >> >>");
  b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 5 0 R >>");
  b.Stream(5, "", "0.2 0.4 0.8 rg 72 72 300 300 re f");
  const QString path = world.path("script.pdf");
  testpdf::WriteFile(path.toStdString(), b.Build());
  const QByteArray original = fileBytes(path);

  ProgramRun run(world, {path});
  ASSERT_TRUE(run.waitForLog(kShown)) << run.log().toStdString();
  ASSERT_TRUE(waitFor([&]() { return programTitle().startsWith("script.pdf"); }, 20000))
      << windowStack().join(", ").toStdString();
  ASSERT_TRUE(run.waitForLog("first page painted")) << run.log().toStdString();
  ASSERT_NO_FATAL_FAILURE(newDocument());
  ASSERT_TRUE(waitFor([&]() { return programTitle().contains("*"); }, 15000))
      << programTitle().toStdString();
  QThread::msleep(300);
  ASSERT_FALSE(windowStack().contains("Warning")) << "no question before the end";

  QElapsedTimer clock;
  clock.start();
  run.signal(SIGTERM);
  bool asked = false;
  const bool ended = waitFor(
      [&]() {
        asked = asked || windowStack().contains("Warning");
        return run.waitForExit(0) != -1000;
      },
      2000);
  EXPECT_TRUE(ended) << "still running 2 s after SIGTERM; "
                     << windowStack().join(", ").toStdString();
  EXPECT_FALSE(asked) << "a question came up at the end";
  EXPECT_EQ(run.waitForExit(6000), 0) << run.log().toStdString();
  EXPECT_EQ(fileBytes(path), original);
  const QDir copies(world.dataFolder() + "/unsaved changes");
  EXPECT_EQ(copies.entryList({"*.pdf"}, QDir::Files).size(), 1) << run.log().toStdString();
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
