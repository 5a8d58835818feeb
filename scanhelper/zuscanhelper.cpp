/*
 * Runs a scan in a process of its own and leaves the images as PNG files, with a list of their
 * paths, in a destination folder. scanHelperMain first moves the process into an empty folder and
 * cleans the SANE configuration path; runScanHelper then creates the application, reads the
 * arguments and calls scanToDestination. The result travels back as a number: the count of saved
 * images, or one of the exit codes for a failure. The order matters, because the folder and the
 * environment must be settled before the scanner library starts, and a relative destination can be
 * resolved only with the start folder remembered beforehand.
 */
#include "scanhelper/zuscanhelper.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <unistd.h>

#include <cstdio>

#include "images/twain/zuscanoptionsdialog.h"
#include "images/twain/zutwainlibrary.h"
#include "widgets/kit/zumessagebox.h"

namespace {

// The folder the helper was started from: a destination named relative to it is found there
// after the helper moved into its own folder.
QString& startFolder() {
  static QString folder;
  return folder;
}

// SANE reads its configuration from the folders of SANE_CONFIG_DIR, and where that ends in a
// separator or is unset from the working folder too. Only absolute folders stay; the default
// the separator stands for is the system's configuration alone.
void keepSystemSaneConfiguration() {
  // An unset variable gives a null array and is left alone.
  const QByteArray given = qgetenv("SANE_CONFIG_DIR");
  if (given.isNull())
    return;
  QStringList kept;
  for (const QString& entry : QString::fromLocal8Bit(given).split(QLatin1Char(':'))) {
    if (entry.startsWith(QLatin1Char('/')))
      kept << entry;
  }
  // The closing separator is an empty entry after the split and was dropped above, so its meaning
  // is written out as a folder. "/a:rel:" becomes "/a:/etc/sane.d", which no longer ends in a
  // separator.
  if (given.endsWith(':'))
    kept << QStringLiteral("/etc/sane.d");
  kept.removeDuplicates();
  if (kept.isEmpty())
    qunsetenv("SANE_CONFIG_DIR");
  else
    qputenv("SANE_CONFIG_DIR", kept.join(QLatin1Char(':')).toLocal8Bit());
}

// Held for the life of the process, so that one copy scans at a time per user.
bool isAnotherHelperRunning() {
  // Static, so that the lock outlives this call; a local object would release it on return and let
  // a second helper in.
  static std::unique_ptr<QLockFile> lock;
  if (lock && lock->isLocked())
    return false;
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  QString name = QStringLiteral("ZuTwainInterface1553e068-924f-4d1c-bff6-ab815748bc3d.lock");
  // The runtime folder belongs to one user, but the temporary folder is shared, so there the user
  // id is added to the name. Otherwise the helpers of two users would block each other.
  if (folder.isEmpty()) {
    folder = QDir::tempPath();
    name = QStringLiteral("%1.%2").arg(name).arg(uint(::getuid()));
  }
  QDir().mkpath(folder);
  lock = std::make_unique<QLockFile>(folder + QLatin1Char('/') + name);
  // With 0 a lock never expires by age, so a long scan keeps it. QLockFile still recognizes a lock
  // whose process has died.
  lock->setStaleLockTime(0);
  if (lock->tryLock(0))
    return false;
  // Only a lock held by someone else counts as another helper. When the lock file can't be created
  // for another reason, such as missing rights, the helper goes on without a lock.
  return lock->error() == QLockFile::LockFailedError;
}

// Adds a slash only where one is missing: "/out", "scan1" and "png" give "/out/scan1.png". An
// empty folder gives a relative path, and an empty suffix leaves out the dot.
QString joinFilePath(const QString& p_folder, const QString& p_baseName, const QString& p_suffix) {
  QString path = p_folder;
  if (!path.isEmpty() && !path.endsWith('/'))
    path += '/';
  return path + p_baseName + (p_suffix.isEmpty() ? QString() : '.' + p_suffix);
}

}  // namespace

void showScanHelperError(const QString& p_text) {
  // Unattended, nobody would close a message box and the process would wait forever, so the text
  // goes to stderr.
  if (ZuScanOptionsDialog::isUnattended()) {
    std::fprintf(stderr, "%s\n", p_text.toUtf8().constData());
    return;
  }
  ZuMessageBox::showMessage(nullptr, ZuMain::tr("Error"), p_text, ZuMessageBox::Ok,
                            ZuMessageBox::Error);
}

ZuApplication::ZuApplication(int& p_argc, char** p_argv) : QApplication(p_argc, p_argv) {}

ZuApplication::~ZuApplication() {
  // The installed translators live inside these records, so the records have to last as long as
  // the application uses them.
  qDeleteAll(m_languages);
}

QString ZuApplication::currentLanguageCode() const {
  return m_currentLanguage >= 0 ? m_languages[m_currentLanguage]->code : QString();
}

bool ZuApplication::initScanHelper(const QString& p_language) {
  // Asked before anything else is loaded, so that a second copy ends without creating the scanner
  // library.
  if (isAnotherHelperRunning())
    return false;
  loadScanHelperTranslations(p_language);
  ZuTWAINLibrary::instance();
  return true;
}

void ZuApplication::loadScanHelperTranslations(const QString& p_language) {
  m_currentLanguage = -1;
  // The installed program's own folders; never the working folder.
  auto folderOf = [](const QString& p_name) {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + '/' + p_name);
  };
  const QDir languageDir(folderOf(QStringLiteral("language")));
  const QDir translationsDir(folderOf(QStringLiteral("translations")));
  const QStringList files =
      languageDir.entryList({QStringLiteral("twain_texts_*.qm")}, QDir::Files);
  for (const QString& file : files) {
    auto* record = new ZuLanguageRecord();
    // The code is what stands between the last underscore and the last dot: "twain_texts_de.qm"
    // gives "de".
    QString code = file.left(file.lastIndexOf('.'));
    code = code.mid(code.lastIndexOf('_') + 1);
    record->code = code;
    const QLocale locale(code);
    record->languageName = QLocale::languageToString(locale.language());
    record->nativeLanguageName = locale.nativeLanguageName();
    record->textsLoaded = record->textsTranslator.load(file, languageDir.canonicalPath());
    record->qtLoaded = record->qtTranslator.load(QStringLiteral("qt_%1.qm").arg(code),
                                                 translationsDir.canonicalPath());
    m_languages << record;
  }
  auto indexOf = [this](const QString& p_code) {
    for (int i = 0; i < m_languages.size(); ++i) {
      if (m_languages[i]->code == p_code)
        return i;
    }
    return -1;
  };
  // The choice falls through in order: the language asked for, the system's, English, then the
  // first one found. The requested code must match a record's code exactly; the system name is cut
  // at its underscore, so "de_DE" looks for "de", while "C" has none and goes on to English.
  int chosen = -1;
  if (!p_language.isEmpty())
    chosen = indexOf(p_language);
  if (chosen < 0) {
    const QString system = QLocale::system().name();
    const int underscore = system.indexOf('_');
    if (underscore > 0)
      chosen = indexOf(system.left(underscore));
  }
  if (chosen < 0)
    chosen = indexOf(QStringLiteral("en"));
  if (chosen < 0 && !m_languages.isEmpty())
    chosen = 0;
  // No language file was found: the texts stay as they are in the source and currentLanguageCode()
  // stays empty.
  if (chosen < 0)
    return;
  m_currentLanguage = chosen;
  ZuLanguageRecord* record = m_languages[chosen];
  // The two files load independently, so a language without Qt's own translation still shows the
  // helper's texts.
  if (record->textsLoaded)
    installTranslator(&record->textsTranslator);
  if (record->qtLoaded)
    installTranslator(&record->qtTranslator);
  QLocale::setDefault(QLocale(record->code));
}

int scanToDestination(const QString& p_folder) {
  const QString listPath =
      joinFilePath(p_folder, QStringLiteral("scanned_files"), QStringLiteral("dat"));
  // A list from an earlier scan is removed first. If this scan then saves nothing, no list exists
  // and old paths can't be taken for new ones.
  QFile::remove(listPath);
  ZuTWAINLibrary* library = ZuTWAINLibrary::instance();
  int code = 0;
  // The strong reference keeps the session alive during the acquisition; it is dropped before the
  // library is told to close the session.
  QSharedPointer<ZuTWAINSession> session = library->openSession(&code).toStrongRef();
  if (code != 0 || !session) {
    // A user who cancels the choice of a scanner gets no message, but the exit code still tells
    // it. A code of 0 without a session is shown as error -1.
    if (code != ZuTWAINLibrary::ChoiceCancelled)
      showScanHelperError(ZuTWAINLibrary::openResultText(code == 0 ? -1 : code));
    session.reset();
    library->closeSessionNow();
    return SCAN_HELPER_EXIT_TWAIN_BASE - code;
  }
  ZuTwainHandle list = twainDriverNewAcquisitionList();
  int status = 0;
  const int result = twainDriverAcquire(session->sourceHandle, 1000, -1, 1, 1, list, &status);
  int count = 0;
  QString listText;
  // A cancelled acquisition is no error: no message appears, and the count stays 0.
  if (status == kTwainAcquireCancelled) {
  } else if (result == 0 || status != kTwainAcquireDone) {
    showScanHelperError(ZuMain::tr("Image acquisition failed."));
    session.reset();
    library->closeSessionNow();
  } else {
    for (int a = 0; a < twainDriverListCount(list); ++a) {
      for (int i = 0; i < twainDriverImageCount(list, a); ++i) {
        ZuTwainHandle handle = twainDriverImageAt(list, a, i);
        if (!handle)
          continue;
        const QImage image = dibToQImage(handle);
        if (image.isNull() || image.width() <= 0 || image.height() <= 0)
          continue;
        QString path;
        // Takes the first free number, so existing files aren't overwritten: with scan1.png and
        // scan2.png present, the next image becomes scan3.png.
        for (int number = 1; number <= 1000000; ++number) {
          const QString candidate =
              joinFilePath(p_folder, QStringLiteral("scan%1").arg(number), QStringLiteral("png"));
          if (!QFileInfo::exists(candidate)) {
            path = candidate;
            break;
          }
        }
        // An image that can't be saved is skipped before the list and the count are updated, so
        // both cover the same files.
        if (path.isEmpty() || !image.save(path, "png", -1))
          continue;
        // Lines end in CR LF, as the main program's reader expects either way.
        listText += QFileInfo(path).absoluteFilePath() + QStringLiteral("\r\n");
        ++count;
      }
    }
  }
  if (!listText.isEmpty()) {
    QFile file(listPath);
    // Without the list the main program can't learn the names, so this code replaces the count,
    // although the images themselves stay in the folder.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
      count = SCAN_HELPER_EXIT_LIST_NOT_WRITABLE;
    else
      file.write(listText.toUtf8());
  }
  twainDriverFreeAcquisitionList(list, 1);
  session.reset();
  library->closeSessionNow();
  return count;
}

void closeTwainAtExit() {
  ZuTWAINLibrary::instance()->closeSession();
}

int runScanHelper(ZuMain& p_main, int p_argc, char** p_argv) {
  Q_UNUSED(p_main);
  // Declared outside the inner block, so that the application object is destroyed before the code
  // is returned.
  int code = SCAN_HELPER_EXIT_NOT_STARTED;
  {
    ZuApplication app(p_argc, p_argv);
    ZuApplication::setApplicationName(QStringLiteral("ZuTwainInterface"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        ZuMain::tr("Opens scanner UI and saves all scanned images to a destination directory."));
    parser.addHelpOption();
    parser.addPositionalArgument(
        QStringLiteral("dst-dir"),
        ZuMain::tr("Destination directory where scanned images are saved."));
    const QCommandLineOption language(QStringList{QStringLiteral("l"), QStringLiteral("language")},
                                      QString(), QStringLiteral("lang_locale_name"));
    parser.addOption(language);
    // Ends the process itself for --help or an unknown option, so the lines below see valid
    // options.
    parser.process(app);
    if (!app.initScanHelper(parser.value(language)))
      return SCAN_HELPER_EXIT_NOT_STARTED;
    QStringList positional = parser.positionalArguments();
    // The working folder is no longer the one the user started from. With a start in "/home/u",
    // "out" becomes "/home/u/out"; an absolute path passes unchanged.
    if (!positional.isEmpty() && !startFolder().isEmpty())
      positional[0] = QDir(startFolder()).absoluteFilePath(positional[0]);
    if (positional.isEmpty()) {
      showScanHelperError(ZuMain::tr("Start scanning failed. Destination directory required."));
      code = SCAN_HELPER_EXIT_NOT_STARTED;
    } else if (!QFileInfo(positional.first()).isDir()) {
      showScanHelperError(
          ZuMain::tr("Start scanning failed. Destination directory does not exist."));
      code = SCAN_HELPER_EXIT_NO_DESTINATION;
    } else {
      code = scanToDestination(positional.first());
    }
    // Called inside the block, while the application object still exists.
    closeTwainAtExit();
  }
  return code;
}

int scanHelperMain(int p_argc, char** p_argv) {
  // SANE's backends read configuration files from the working folder, which is the user's (an
  // unpacked download, the shared temporary folder): the helper works in an empty folder of
  // its own, entered before SANE or Qt start.
  startFolder() = QDir::currentPath();
  // The start folder has to be stored before this point, since the working folder changes next.
  // The temporary folder is deleted with this object when the function returns, so it must outlive
  // the whole run.
  QTemporaryDir ownFolder(QDir::tempPath() + QStringLiteral("/ZuTwainInterface-XXXXXX"));
  if (!ownFolder.isValid() || !QDir::setCurrent(ownFolder.path())) {
    std::fprintf(stderr, "ZuTwainInterface: no folder of its own to work in\n");
    return SCAN_HELPER_EXIT_NOT_STARTED;
  }
  keepSystemSaneConfiguration();
  ZuMain main;
  return runScanHelper(main, p_argc, p_argv);
}
