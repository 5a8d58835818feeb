/*
 * Runs the updater program to look for a new version, to install one or to fetch a file. The calls
 * build an argument list and hand it to start(), which either waits and returns the exit code or
 * leaves the updater running and returns TakenOver. The helper's own results are negative, which
 * keeps them apart from the exit codes in the same int. checkForUpdatesAtStart() goes from a
 * waiting check to a question and, on Yes, to an updater that runs on, while |p_quitRequested|
 * tells the caller to close the application.
 */
#include "shell/zuupdatehelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "services/zuownprograms.h"
#include "services/zuwaitwatch.h"
#include "shell/zuapplication.h"
#include "shell/zuproductlinks.h"
#include "shell/zuupdatenewshelper.h"
#include "widgets/kit/zumessagebox.h"

namespace {

QString flag(bool p_value) {
  return p_value ? QStringLiteral("1") : QStringLiteral("0");
}

// Adds the closing slash when it is missing, so that a file name can be appended: "a/b" and "a/b/"
// both give "a/b/".
QString updateFolderAddress() {
  QString address = ZuProductLinks::instance().linksForCurrentLanguage().updateAddress.trimmed();
  if (!address.endsWith(QLatin1Char('/')))
    address += QLatin1Char('/');
  return address;
}

// The link of the update question: the news of the running and older versions, over the
// widget, while the question stays open.
class ShowCurrentAndOlderUpdateNewsExtraLinkCallback : public ZuMessageBoxExtraLinkCallback {
 public:
  explicit ShowCurrentAndOlderUpdateNewsExtraLinkCallback(QWidget* p_widget) : m_widget(p_widget) {}
  void onLinkActivated() override {
    ZuUpdateNewsHelper::instance()->showNewsForCurrentVersion(m_widget);
  }

 private:
  QWidget* m_widget;
};

}  // namespace

ZuUpdateHelper* ZuUpdateHelper::instance() {
  static ZuUpdateHelper helper;
  return &helper;
}

QString ZuUpdateHelper::updaterPath() const {
  // Only the program's own: the check runs at every start, before any click.
  return ZuOwnPrograms::findOwn({QStringLiteral("tools/updater/updater")});
}

// The order is fixed: title, folder, program file, history address, then the five flags as "1" or
// "0". For checkForUpdates() the list ends in 0 1 1 0 0.
QStringList ZuUpdateHelper::updaterArguments(bool p_flag1,
                                             bool p_flag2,
                                             bool p_flag3,
                                             bool p_flag4,
                                             bool p_flag5) const {
  const QString programDir = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
  QString programFile = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
  // Makes the file relative to its folder: "/opt/x/bin/prog" in "/opt/x/bin" becomes "prog", the
  // extra 1 being the separator. A path that doesn't begin with the folder stays whole.
  if (programFile.startsWith(programDir))
    programFile = programFile.mid(programDir.size() + 1);
  return {ZuProductLinks::productTitle(),
          programDir,
          programFile,
          historyUrl(),
          flag(p_flag1),
          flag(p_flag2),
          flag(p_flag3),
          flag(p_flag4),
          flag(p_flag5)};
}

// The reference to an array of six makes the compiler refuse any other length, so the list has
// nine entries: the switch, two addresses and six flags.
QStringList ZuUpdateHelper::downloadArguments(const QString& p_address,
                                              const QString& p_destination,
                                              const bool (&p_flags)[6]) {
  QStringList arguments = {QStringLiteral("--download-file"), p_address, p_destination};
  for (bool value : p_flags)
    arguments << flag(value);
  return arguments;
}

int ZuUpdateHelper::start(const QStringList& p_arguments, bool p_wait) {
  const QString path = updaterPath();
  if (path.isEmpty())
    return NoUpdater;
  // The updater gets its arguments as a list, never through a shell.
  if (!p_wait) {
    // A detached updater lives on after this program ends, which an installation needs. The result
    // tells only whether it started, not how it ends.
    qint64 pid = 0;
    return QProcess::startDetached(path, p_arguments, QString(), &pid) ? TakenOver : StartFailed;
  }
  QProcess process;
  // Forwarded channels send the updater's output straight to this program's own output instead of
  // collecting it in |process|.
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.start(path, p_arguments);
  if (!ZuWaitWatch::waitForStarted(process, -1))
    return StartFailed;
  ZuWaitWatch::waitForFinished(process, -1);
  // After a crash the exit code means nothing, so this case is reported as StartFailed too.
  if (process.exitStatus() != QProcess::NormalExit)
    return StartFailed;
  return process.exitCode();
}

int ZuUpdateHelper::runUpdater(bool p_flag1,
                               bool p_flag2,
                               bool p_flag3,
                               bool p_flag4,
                               bool p_flag5,
                               bool p_elevated,
                               bool p_wait) {
  // Nothing is raised here: an updater that must write where the user can't asks for the
  // rights itself.
  Q_UNUSED(p_elevated);
  return start(updaterArguments(p_flag1, p_flag2, p_flag3, p_flag4, p_flag5), p_wait);
}

int ZuUpdateHelper::downloadFile(const QString& p_address,
                                 const QString& p_destination,
                                 bool p_flag1,
                                 bool p_flag2,
                                 bool p_flag3,
                                 bool p_flag4,
                                 bool p_flag5,
                                 bool p_flag6,
                                 bool p_elevated,
                                 bool p_wait) {
  Q_UNUSED(p_elevated);
  const bool flags[6] = {p_flag1, p_flag2, p_flag3, p_flag4, p_flag5, p_flag6};
  return start(downloadArguments(p_address, p_destination, flags), p_wait);
}

// Waits for the updater, so the caller is held up until the check is over.
int ZuUpdateHelper::checkForUpdates() {
  return runUpdater(false, true, true, false, false, false, true);
}

// Asks with |p_text| and starts the installation on Yes; every other answer gives Declined and
// leaves |p_quitRequested| untouched.
int ZuUpdateHelper::askAndInstall(const QString& p_text, bool* p_quitRequested, QWidget* p_widget) {
  // The callback and both lists are locals handed over by address; they last until showMessage()
  // returns the answer. |p_widget| serves only the link, as the question itself gets no parent.
  ShowCurrentAndOlderUpdateNewsExtraLinkCallback callback(p_widget);
  const QStringList linkTexts = {tr("Hints on changes")};
  const ZuMessageBox::LinkCallbacks callbacks = {&callback};
  const int answer = ZuMessageBox::showMessage(
      nullptr, ZuProductLinks::productTitle(), p_text,
      ZuMessageBox::Cancel | ZuMessageBox::Yes | ZuMessageBox::No, ZuMessageBox::Question,
      QSize(0, 0), false, Qt::AutoText, -1, false, QString(), nullptr, &linkTexts, &callbacks);
  if (answer != ZuMessageBox::Yes)
    return Declined;
  // Not waited for, since the application has to close while the updater goes on.
  const int result = runUpdater(false, false, false, false, true, true, false);
  // Quitting is requested only when the updater did start; after NoUpdater or StartFailed the
  // application stays open.
  if (result == TakenOver && p_quitRequested)
    *p_quitRequested = true;
  return result;
}

int ZuUpdateHelper::checkForUpdatesAtStart(bool* p_quitRequested, QWidget* p_widget) {
  // Reset first, because askAndInstall() only ever sets it to true: the caller then reads a
  // definite value on each way out. Null is allowed.
  if (p_quitRequested)
    *p_quitRequested = false;
  const int result = checkForUpdates();
  // Only 21 to 23 lead to the question. Other results go back as they are, such as 19 for up to
  // date, 20 for a version to be installed by hand, or NoUpdater.
  if (result < 21 || result > 23)
    return result;
  return askAndInstall(tr("A newer version of the application is available.\n\nDo you want to "
                          "update now?\n(This will close the application and start the updater "
                          "process.)"),
                       p_quitRequested, p_widget);
}

// Makes no check of its own but goes straight to the question, so it suits a caller that already
// knows of an update.
int ZuUpdateHelper::installUpdate(bool* p_quitRequested, QWidget* p_widget) {
  if (p_quitRequested)
    *p_quitRequested = false;
  return askAndInstall(
      tr("The application will be closed in order to install the update.\n\nContinue?"),
      p_quitRequested, p_widget);
}

QString ZuUpdateHelper::historyUrl() const {
  return updateFolderAddress() + QStringLiteral("updateHistory.zuhist");
}

QString ZuUpdateHelper::newsUrl() const {
  return updateFolderAddress() + QStringLiteral("updateNews.xml");
}

// Waits for the download and drops its result; a caller can tell only from the file itself.
// Without an application object the bare file name is used, which is relative to the working
// folder.
void ZuUpdateHelper::downloadNews() {
  ZuApplication* app = ZuApplication::instance();
  const QString destination = app ? app->appDataFilePath(QStringLiteral("updateNews.xml"))
                                  : QStringLiteral("updateNews.xml");
  // The six flags go out as 1 1 1 0 1 0. The last two values are |p_elevated| and |p_wait|, and
  // the final true makes this call block.
  downloadFile(newsUrl(), QDir::toNativeSeparators(destination), true, true, true, false, true,
               false, false, true);
}
