#include "shell/zuapplication.h"

#include <QUrl>

#include "services/zugeneralprogressreporter.h"
#include "services/zurecentfiles.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QScreen>
#include <QSessionManager>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <QWindow>

#include <unistd.h>
#include <cstring>
#include <memory>

#include "model/zuenginelock.h"
#include "model/zupdflibrary.h"
#include "services/zuappfolders.h"
#include "services/zuguiutils.h"
#include "services/zuhandoverblock.h"
#include "services/zusettings.h"
#include "services/zuwaitwatch.h"
#include "shell/zusharedblock.h"
#include "shell/zusoundmodule.h"
#include "shell/zusplashscreen.h"
#include "shell/zuupdatehelper.h"
#include "widgets/window/zucustomtitlebarwindow.h"

Q_DECLARE_LOGGING_CATEGORY(zuStartup)

namespace {

ZuApplication* s_instance = nullptr;

ZuMainWidgetFactory& factorySlot() {
  static ZuMainWidgetFactory factory;
  return factory;
}

}  // namespace

ZuMainWidgetInterface::~ZuMainWidgetInterface() = default;

bool ZuMainWidgetInterface::hasShortcut(const QKeySequence&) {
  return false;
}

bool ZuMainWidgetInterface::triggerShortcut(const QKeySequence&) {
  return false;
}

QStringList ZuMainWidgetInterface::saveModifiedCopies(const QString&) {
  return QStringList();
}

bool ZuMainWidgetInterface::askToSaveModifiedDocuments() {
  return true;
}

void ZuMainWidgetInterface::closeWithoutQuestions() {
  if (QWidget* content = widget()) {
    if (QWidget* window = content->window())
      window->close();
  }
}

ZuApplication::SplashProgressReporting::SplashProgressReporting(ZuSplashScreen* p_splash,
                                                                const QString& p_baseText)
    : ZuProgressReportInterface(-1), m_splash(p_splash), m_baseText(p_baseText) {
  setLazyReporting(true, 200);
}

void ZuApplication::SplashProgressReporting::report() {
  if (!m_splash)
    return;
  m_dots += QLatin1Char('.');
  if (m_dots.size() >= 5)
    m_dots.clear();
  m_lastMessage = m_baseText + QLatin1Char(' ') + m_dots;
  m_splash->showMessage(m_lastMessage);
  QCoreApplication::processEvents();
}

static void initApplicationResources() {
  Q_INIT_RESOURCE(app);
  Q_INIT_RESOURCE(sound);
}

ZuApplication::ZuApplication() : QObject(nullptr) {
  initApplicationResources();
  if (!s_instance)
    s_instance = this;
}

ZuApplication::~ZuApplication() {
  shutdown();
  ZuGeneralProgress::setInputKeeper(nullptr);
  ZuGeneralProgressReporter::setPendingInputRunner(nullptr);
  if (s_instance == this)
    s_instance = nullptr;
}

ZuApplication* ZuApplication::instance() {
  return s_instance;
}

void ZuApplication::setMainWidgetFactory(ZuMainWidgetFactory p_factory) {
  factorySlot() = std::move(p_factory);
}

ZuMainWidgetFactory ZuApplication::mainWidgetFactory() {
  return factorySlot();
}

ZuStartupHooks& ZuApplication::startupHooks() {
  static ZuStartupHooks hooks;
  return hooks;
}

void ZuApplication::setStartupHooks(const ZuStartupHooks& p_hooks) {
  startupHooks() = p_hooks;
}

QString ZuApplication::handOverKey() {
  // One block beside each instance lock: per account (the user id) and per folder the lock
  // lies in, so that a program started with another runtime folder is an instance of its own.
  return QStringLiteral("PDF Quillmark Plus 2ad0d2ea7-bac7-45d9-bb05-3fa2299a86bd_shared_%1@%2")
      .arg(uint(::getuid()))
      .arg(ZuGuiUtils::instanceLockFolder());
}

void ZuApplication::splashMessage(ZuSplashScreen* p_splash, const QString& p_text) {
  if (!p_splash)
    return;
  p_splash->showMessage(p_text);
  QCoreApplication::processEvents();
}

bool ZuApplication::init(ZuSplashScreen* p_splash) {
  if (ZuGuiUtils::isAnotherInstanceRunning()) {
    if (ZuHandOverCommandLine(this))
      return false;
    // The running instance does not answer: this start opens its files itself.
    m_handOverFailed = true;
    qWarning("[ZuApplication::init] The running instance did not take the command line over.");
  }
  // A start that is over within a blink shows no splash: it comes at the first step that
  // finds the start has taken longer.
  if (p_splash)
    p_splash->showWhenSlow(SplashDelayMs);
  if (!m_handOverFailed)
    createHandOverBlock();
  // The style of the other platform has no counterpart here; the platform's own style stays.
  locateFolders();
  m_settings = new ZuSettings(QDir::cleanPath(m_appDataFolder + QStringLiteral("/settings.json")));
  ZuSettings::setApplication(m_settings);
  checkSettingsFile();
  if (m_handOverFailed) {
    m_startupProblems << tr(
        "PDF Quillmark Plus 2 is running already but did not answer. The "
        "files named at this start open in this window.");
  }
  reportUnsavedCopiesOfLastRun();
  recomputeUndoMemoryBudget();
  loadTexts();
  loadTranslations();
  if (p_splash)
    p_splash->updateTexts();
  loadCursors();
  if (QScreen* screen = QGuiApplication::primaryScreen())
    m_dpi = clampedDpi(screen->physicalDotsPerInch());

  if (m_settings->value(QStringLiteral("app/check_for_updates_on_start")).toBool()) {
    splashMessage(p_splash, tr("Checking for updates ..."));
    bool quit = false;
    const int result = ZuUpdateHelper::instance()->checkForUpdatesAtStart(&quit, p_splash);
    if (result == -2 && quit)
      return false;
    if (p_splash && p_splash->isVisible()) {
      p_splash->showMinimized();
      p_splash->showNormal();
      p_splash->raise();
      p_splash->activateWindow();
    }
  }

  m_soundPaths = QStringList{
      QStringLiteral(":sound/beeps/default.wav"), QStringLiteral(":sound/beeps/error.wav"),
      QStringLiteral(":sound/beeps/fail.wav"),    QStringLiteral(":sound/beeps/warning.wav"),
      QStringLiteral(":sound/beeps/info.wav"),    QStringLiteral(":sound/beeps/question.wav"),
      QStringLiteral(":sound/snapshot.wav")};

  splashMessage(p_splash, tr("Loading libraries ..."));
  if (!ZuPDFLibrary::instance()->start())
    return false;
  m_pdfLibraryStarted = true;

  {
    SplashProgressReporting progress(p_splash, tr("Loading fonts"));
    m_fontLibraryStarted = true;
    if (startupHooks().initFontLibrary)
      startupHooks().initFontLibrary(&progress);
  }

  splashMessage(p_splash, tr("Loading scanner interface ..."));
  m_scannerStarted = true;
  if (startupHooks().initScannerInterface)
    startupHooks().initScannerInterface();

  splashMessage(p_splash, tr("Loading view database ..."));
  if (startupHooks().loadViewDatabase)
    startupHooks().loadViewDatabase();
  m_viewDatabaseLoaded = true;

  if (m_handOverBlock && m_handOverTimer)
    m_handOverTimer->start();
  return true;
}

void ZuApplication::shutdown() {
  // Views closed last (a tab, the window) go now, with the threads that draw their pages and
  // thumbnails, while the libraries they use are still there.
  if (QCoreApplication::instance())
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  if (m_viewDatabaseLoaded && startupHooks().saveViewDatabase)
    startupHooks().saveViewDatabase();
  m_viewDatabaseLoaded = false;
  if (m_scannerStarted && startupHooks().closeScannerSession)
    startupHooks().closeScannerSession();
  m_scannerStarted = false;
  if (m_fontLibraryStarted && startupHooks().releaseFontLibrary)
    startupHooks().releaseFontLibrary();
  m_fontLibraryStarted = false;
  if (m_pdfLibraryStarted)
    ZuPDFLibrary::instance()->stop();
  m_pdfLibraryStarted = false;
  if (ZuSettings::application() == m_settings)
    ZuSettings::setApplication(nullptr);
  delete m_settings;
  m_settings = nullptr;
  delete m_handOverTimer;
  m_handOverTimer = nullptr;
  if (m_handOverBlock) {
    m_handOverBlock->detach();
    delete m_handOverBlock;
    m_handOverBlock = nullptr;
  }
}

void ZuApplication::adoptSettings(ZuSettings* p_settings) {
  if (p_settings == m_settings)
    return;
  if (ZuSettings::application() == m_settings)
    ZuSettings::setApplication(p_settings);
  delete m_settings;
  m_settings = p_settings;
}

void ZuApplication::createHandOverBlock() {
  auto* block = new ZuSharedBlock(handOverKey());
  // A block left behind by an instance that crashed is taken over as it is.
  if (!block->create(ZuHandOverBlock::Size)) {
    if (block->error() != ZuSharedBlock::AlreadyExists || !block->attach()) {
      qWarning("[ZuApplication::createHandOverBlock] No hand-over block: %s",
               qPrintable(block->errorString()));
      delete block;
      return;
    }
    block->takeOver();
  }
  if (block->size() < ZuHandOverBlock::Size) {
    block->detach();
    delete block;
    return;
  }
  if (block->lock()) {
    if (block->data())
      std::memset(block->data(), 0, ZuHandOverBlock::Size);
    block->unlock();
  }
  m_handOverBlock = block;
  m_handOverTimer = new QTimer(this);
  m_handOverTimer->setInterval(100);
  connect(m_handOverTimer, &QTimer::timeout, this, [this]() { ZuReceiveHandOver(this); });
}

void ZuApplication::locateFolders() {
  const ZuAppFolders folders = ZuAppFolders::locate();
  m_appDataFolder = folders.appData;
  m_documentsFolder = folders.documents;
  m_tempFolder = folders.temp;
  m_desktopFolder = folders.desktop;
}

void ZuApplication::checkSettingsFile() {
  const QString path = m_settings->filePath();
  const QFileInfo folder(m_appDataFolder);
  if (!folder.isDir()) {
    m_startupProblems << tr("The folder for the program's data can't be made:\n%1\n"
                            "Settings will not be saved.")
                             .arg(QDir::toNativeSeparators(m_appDataFolder));
    return;
  }
  if (!folder.isWritable() || (QFileInfo::exists(path) && !QFileInfo(path).isWritable())) {
    m_startupProblems << tr("The folder for the program's data can't be written to:\n%1\n"
                            "Settings will not be saved.")
                             .arg(QDir::toNativeSeparators(m_appDataFolder));
  }
  if (!QFileInfo::exists(path) || m_settings->load())
    return;
  // The store keeps its defaults; the file it could not read is kept aside before anything
  // may replace it.
  const QString aside = path + QStringLiteral(".damaged");
  QFile::remove(aside);
  if (QFile::copy(path, aside)) {
    // Kept aside, the file may now be replaced by the settings of this run.
    m_settings->resetToDefaults(ZuSettings::AllCategories);
    m_startupProblems << tr("The settings file could not be read:\n%1\n"
                            "The program starts with the default settings. The old file was "
                            "kept as:\n%2")
                             .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(aside));
  } else {
    m_startupProblems << tr("The settings file could not be read:\n%1\n"
                            "The program starts with the default settings.")
                             .arg(QDir::toNativeSeparators(path));
  }
}

void ZuApplication::recomputeUndoMemoryBudget() {
  const int percent =
      m_settings ? m_settings->value(QStringLiteral("undo_redo/global_max_mem_rel_to_ram")).toInt()
                 : 25;
  m_undoLimiter.setMaxMemoryRelativeToRam(ZuGuiUtils::installedMemoryBytes(), percent);
}

void ZuApplication::loadTexts() {
  m_texts.clear();
  // The installed program's texts, then the user's own over them; never the working folder's
  // (an unpacked download, the shared temporary folder).
  QStringList files = {applicationDirFilePath(QStringLiteral("texts.json"))};
  if (!m_appDataFolder.isEmpty())
    files << appDataFilePath(QStringLiteral("texts.json"));
  for (const QString& path : files) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
      readTexts(file.readAll(), &m_texts);
  }
}

void ZuApplication::readTexts(const QByteArray& p_json, QHash<QString, QString>* p_texts) {
  const QJsonObject object = QJsonDocument::fromJson(p_json).object();
  for (auto it = object.begin(); it != object.end(); ++it)
    p_texts->insert(it.key(), it.value().toString());
}

QString ZuApplication::chooseLanguage(const QStringList& p_available,
                                      const QString& p_setting,
                                      const QString& p_system) {
  for (const QString& wish : {p_setting, p_system, QStringLiteral("de"), QStringLiteral("en")}) {
    if (!wish.isEmpty() && p_available.contains(wish))
      return wish;
  }
  return p_available.value(0);
}

QLocale ZuApplication::numberLocale(const QString& p_setting, const QLocale& p_system) {
  if (p_setting.isEmpty())
    return p_system;
  const QLocale chosen(p_setting);
  // The system's own conventions (its country's) stay while it speaks the chosen language; a
  // code Qt doesn't know names no language.
  if (chosen.language() == p_system.language() || chosen.language() == QLocale::C ||
      chosen.language() == QLocale::AnyLanguage)
    return p_system;
  return chosen;
}

void ZuApplication::loadTranslations() {
  m_languages.clear();
  m_languages.append({QStringLiteral("en"), QStringLiteral("English"), QString()});
  // The installed program's translations and the user's own; never the working folder's.
  QStringList folders = {applicationDirFilePath(QStringLiteral("language"))};
  if (!m_appDataFolder.isEmpty())
    folders << appDataFilePath(QStringLiteral("language"));
  folders.removeDuplicates();
  for (const QString& folder : folders) {
    const QStringList files =
        QDir(folder).entryList({QStringLiteral("texts_*.qm")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
      const QString code = file.mid(6, file.size() - 9);
      bool known = false;
      for (const ZuLanguage& language : m_languages)
        known = known || language.code == code;
      if (known || code.isEmpty())
        continue;
      QString name = QLocale(code).nativeLanguageName();
      if (name == QLatin1String("American English") || name.isEmpty())
        name = code == QLatin1String("en") ? QStringLiteral("English") : code;
      m_languages.append({code, name, folder + QLatin1Char('/') + file});
    }
  }
  QStringList codes;
  for (const ZuLanguage& language : m_languages)
    codes << language.code;
  const QString setting =
      m_settings ? m_settings->value(QStringLiteral("language/code")).toString() : QString();
  m_currentLanguageCode = chooseLanguage(codes, setting, QLocale::system().name().left(2));
  // Every number the program shows or reads from the user goes through this one locale; what
  // it writes into documents, settings and files stays in the C locale.
  QLocale::setDefault(numberLocale(setting, QLocale::system()));

  if (m_translator)
    QCoreApplication::removeTranslator(m_translator.get());
  if (m_qtTranslator)
    QCoreApplication::removeTranslator(m_qtTranslator.get());
  m_translator.reset();
  m_qtTranslator.reset();
  for (const ZuLanguage& language : m_languages) {
    if (language.code != m_currentLanguageCode || language.qmFile.isEmpty())
      continue;
    m_translator = std::make_unique<QTranslator>();
    if (m_translator->load(language.qmFile))
      QCoreApplication::installTranslator(m_translator.get());
    else
      m_translator.reset();
  }
  if (m_currentLanguageCode != QLatin1String("en")) {
    m_qtTranslator = std::make_unique<QTranslator>();
    const QString name = QStringLiteral("qt_%1").arg(m_currentLanguageCode);
    if (m_qtTranslator->load(name, applicationDirFilePath(QStringLiteral("translations"))) ||
        m_qtTranslator->load(name, QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
      QCoreApplication::installTranslator(m_qtTranslator.get());
    else
      m_qtTranslator.reset();
  }
}

double ZuApplication::clampedDpi(double p_physicalDpi) {
  return qBound(72.0, p_physicalDpi, 500.0);
}

void ZuApplication::loadCursors() {
  // The cursor images come with the tools; each registers under its name when they exist.
  static const char* const names[] = {"interact", "interactMove", "interactResize", "rotate"};
  for (const char* name : names) {
    const QString path = QStringLiteral(":/cursors/%1.png").arg(QLatin1String(name));
    if (QFile::exists(path))
      m_cursors.insert(QLatin1String(name), QCursor(QPixmap(path)));
  }
}

void ZuApplication::playSound(int p_index) const {
  const QString path = soundPath(p_index);
  if (path.isEmpty())
    return;
  ZuSoundModule::play(QStringLiteral("qrc") + path);
}

QString ZuApplication::userName() const {
  if (m_settings)
    return m_settings->userName();
  const QString name = ZuSettings::accountUserName();
  return name.isEmpty() ? tr("unknown") : name;
}

QStringList ZuApplication::recentFiles() const {
  return m_settings ? ZuRecentFiles::list(*m_settings) : QStringList();
}

void ZuApplication::addRecentFile(const QString& p_path) {
  if (m_settings)
    ZuRecentFiles::add(*m_settings, p_path);
}

void ZuApplication::removeRecentFile(const QString& p_path) {
  if (m_settings)
    ZuRecentFiles::remove(*m_settings, p_path);
}

void ZuApplication::clearRecentFiles() {
  if (m_settings)
    ZuRecentFiles::clear(*m_settings);
}

QString ZuApplication::appDataFilePath(const QString& p_relative) const {
  return QDir::cleanPath(m_appDataFolder + QLatin1Char('/') + p_relative);
}

QString ZuApplication::tempFilePath(const QString& p_relative) const {
  return QDir::cleanPath(m_tempFolder + QLatin1Char('/') + p_relative);
}

QString ZuApplication::applicationDirFilePath(const QString& p_relative) {
  return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') + p_relative);
}

void ZuApplication::setMainWindow(ZuCustomTitlebarWindow* p_window,
                                  ZuMainWidgetInterface* p_mainWidget) {
  if (qApp) {
    if (p_window && p_mainWidget) {
      qApp->installEventFilter(this);
      ZuGeneralProgress::setInputKeeper(
          [this](const QWidget* p_topLevel) { return p_topLevel && p_topLevel == m_mainWindow; });
      ZuGeneralProgressReporter::setPendingInputRunner([this]() { runAllPendingShortcuts(); });
      connect(qApp, &QGuiApplication::commitDataRequest, this, &ZuApplication::onCommitDataRequest,
              Qt::UniqueConnection);
    } else {
      qApp->removeEventFilter(this);
      ZuGeneralProgress::setInputKeeper(nullptr);
      ZuGeneralProgressReporter::setPendingInputRunner(nullptr);
    }
  }
  m_mainWindow = p_window;
  m_mainWidget = p_mainWidget;
  m_mainWidgetWidget = p_mainWidget ? p_mainWidget->widget() : nullptr;
}

ZuCustomTitlebarWindow* ZuApplication::mainWindow() const {
  return m_mainWindow.data();
}

ZuMainWidgetInterface* ZuApplication::mainWidget() const {
  // The interface lives as long as its widget.
  return m_mainWidgetWidget ? m_mainWidget : nullptr;
}

QWidget* ZuApplication::mainWidgetWidget() const {
  return m_mainWidgetWidget.data();
}

namespace {

// The wait between attach attempts while the running instance has not made its block yet.
constexpr int AttachIntervalMs = 250;
// The wait between lock attempts while an earlier hand-over waits to be read; the reader
// gets the lock between them.
constexpr int WriteIntervalMs = 2;
// The wait between looks at a written block while the running instance has not read it (it
// reads every 100 ms), and the least time it is given to read one however long the attach
// took.
constexpr int ReadPollIntervalMs = 10;
constexpr int ReadWaitMinimumMs = 1000;

}  // namespace

QStringList ZuHandOverArguments(const QStringList& p_arguments, const QString& p_workingFolder) {
  QStringList arguments;
  const QDir folder(p_workingFolder);
  for (int i = 0; i < p_arguments.size(); ++i) {
    const QString& argument = p_arguments[i];
    const bool keep = i == 0 || argument.isEmpty() || argument.startsWith(QLatin1Char('-')) ||
                      argument.contains(QLatin1String("://")) || QDir::isAbsolutePath(argument);
    arguments << (keep ? argument : QDir::cleanPath(folder.absoluteFilePath(argument)));
  }
  return arguments;
}

bool ZuHandOverCommandLine(ZuApplication* p_app) {
  return ZuHandOverCommandLine(
      p_app, ZuHandOverArguments(ZuGuiUtils::rawCommandLineArguments(), QDir::currentPath()));
}

bool ZuHandOverCommandLine(ZuApplication* p_app, const QStringList& p_arguments, int p_timeoutMs) {
  // The block is found by its key alone.
  Q_UNUSED(p_app)
  QElapsedTimer clock;
  clock.start();
  auto block = std::make_unique<ZuSharedBlock>(ZuApplication::handOverKey());
  bool attached = false;
  for (;;) {
    if (block->attach()) {
      attached = true;
      break;
    }
    if (block->error() != ZuSharedBlock::NotFound) {
      qWarning("[ZuHandOverCommandLine] The running instance's block can't be reached: %s",
               qPrintable(block->errorString()));
      break;
    }
    if (clock.elapsed() + AttachIntervalMs > p_timeoutMs)
      break;
    ZuWaitWatch::pause(AttachIntervalMs);
  }
  bool written = false;
  QStringList records;
  qint64 writtenAt = 0;
  if (attached) {
    for (;;) {
      if (!block->lock())
        break;
      char* data = static_cast<char*>(block->data());
      const int size = int(qMin<qint64>(block->size(), ZuHandOverBlock::Size));
      if (data && data[0] == 0) {
        ZuHandOverBlock::write(data, size, p_arguments);
        records = ZuHandOverBlock::read(data, size);
        block->unlock();
        written = true;
        writtenAt = clock.elapsed();
        break;
      }
      block->unlock();
      if (!data || clock.elapsed() > p_timeoutMs)
        break;
      ZuWaitWatch::pause(WriteIntervalMs);
    }
  }
  // Written is not yet handed over: the running instance may be stopped or busy and never
  // read it. Only a block it has emptied counts; one still holding our command line when the
  // time is up is taken back, so that this start opens the files itself and the running
  // instance, once it reads again, does not open them a second time.
  bool taken = false;
  if (written) {
    const qint64 deadline = qMax<qint64>(p_timeoutMs, writtenAt + ReadWaitMinimumMs);
    for (;;) {
      ZuWaitWatch::pause(ReadPollIntervalMs);
      if (!block->lock()) {
        if (clock.elapsed() > deadline)
          break;
        continue;
      }
      char* data = static_cast<char*>(block->data());
      const int size = int(qMin<qint64>(block->size(), ZuHandOverBlock::Size));
      const bool ours = data && data[0] == 1 && ZuHandOverBlock::read(data, size) == records;
      if (!ours) {
        block->unlock();
        taken = true;
        break;
      }
      if (clock.elapsed() > deadline) {
        std::memset(data, 0, size_t(size));
        block->unlock();
        break;
      }
      block->unlock();
    }
  }
  if (attached)
    block->detach();
  return taken;
}

void ZuReceiveHandOver(ZuApplication* p_app) {
  if (!p_app)
    return;
  ZuCustomTitlebarWindow* window = p_app->mainWindow();
  ZuMainWidgetInterface* mainWidget = p_app->mainWidget();
  ZuSharedBlock* block = p_app->handOverBlock();
  if (!window || !mainWidget || !block)
    return;
  if (!block->lock())
    return;
  char* data = static_cast<char*>(block->data());
  const int size = int(qMin<qint64>(block->size(), ZuHandOverBlock::Size));
  const bool waiting = data && data[0] == 1;
  QStringList arguments;
  if (waiting) {
    arguments = ZuHandOverBlock::read(data, size);
    std::memset(data, 0, size_t(size));
  }
  block->unlock();
  if (!waiting) {
    // Hand-overs that waited for a modal window open once it is gone.
    if (!p_app->pendingHandOvers().isEmpty() && !QApplication::activeModalWidget() &&
        !ZuGeneralProgressReporter::isWorkRunning())
      QMetaObject::invokeMethod(
          p_app, [p_app]() { p_app->openPendingHandOvers(); }, Qt::QueuedConnection);
    return;
  }
  qCInfo(zuStartup).noquote()
      << "hand-over received:"
      << QString::fromUtf8(
             QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact));
  if (window->customWindowState() & ZuResizeableTitlebarlessWindow::Minimized)
    window->restoreCustomState();
  window->raise();
  window->activateWindow();
  p_app->queueHandOver(arguments);
}

void ZuApplication::queueHandOver(const QStringList& p_arguments) {
  // Handed over while work runs, or while keys pressed during it wait: the files open after
  // the work, in their place among the keys (a Ctrl+Q pressed after the hand-over comes
  // after the opening).
  if (ZuGeneralProgressReporter::isWorkRunning() || !m_pendingInput.isEmpty()) {
    PendingInput input;
    input.handOver = p_arguments;
    queueInput(input);
    return;
  }
  m_pendingHandOvers.append(p_arguments);
  QMetaObject::invokeMethod(
      this, [this]() { openPendingHandOvers(); }, Qt::QueuedConnection);
}

void ZuApplication::openPendingHandOvers() {
  // A run further down the stack (in a box's loop) goes on with the queue when it returns.
  if (m_openingHandOvers)
    return;
  m_openingHandOvers = true;
  while (!m_pendingHandOvers.isEmpty()) {
    ZuMainWidgetInterface* mainWidget = this->mainWidget();
    if (!mainWidget || !m_mainWindow || !m_mainWindow->isVisible()) {
      m_pendingHandOvers.clear();
      break;
    }
    if (QApplication::activeModalWidget() || ZuGeneralProgressReporter::isWorkRunning()) {
      // Said once per wait: the modal window flashes and the fail sound plays.
      if (!m_handOverWaitShown) {
        m_handOverWaitShown = true;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
          auto* window = qobject_cast<ZuCustomTitlebarWindow*>(widget);
          if (window && window->isVisible() && window->windowModality() != Qt::NonModal)
            window->startBlink();
        }
        playSound(2);
      }
      break;
    }
    m_handOverWaitShown = false;
    const QStringList arguments = m_pendingHandOvers.takeFirst();
    mainWidget->openFilesFromOtherInstance(arguments, true);
  }
  m_openingHandOvers = false;
}

// ---- Shortcuts ----

QList<QKeySequence> ZuApplication::shortcutCandidates(const QKeyEvent& p_event) {
  QList<QKeySequence> candidates;
  const int key = p_event.key();
  if (key == 0 || key == Qt::Key_unknown || key == Qt::Key_Control || key == Qt::Key_Shift ||
      key == Qt::Key_Alt || key == Qt::Key_Meta || key == Qt::Key_AltGr ||
      key == Qt::Key_CapsLock || key == Qt::Key_NumLock)
    return candidates;
  const Qt::KeyboardModifiers modifiers =
      p_event.modifiers() &
      (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
  // Shift turns "1" into "!" and "=" into "+". Where Shift was needed for a character, the
  // character is what the user typed ("Ctrl" and "+" is Ctrl++, zoom in); then the key with
  // Shift, and last the key beneath as the layout writes it unshifted ("Ctrl+Shift+1",
  // "Ctrl+Shift+-" for the underscore). The X server reports the shifted character as the
  // native key too; a US layout's pairs then stand for the key beneath.
  static const char kShifted[] = "!@#$%^&*()_+{}|:\"<>?~";
  static const char kBeneath[] = "1234567890-=[]\\;',./`";
  const bool shifted = modifiers & Qt::ShiftModifier;
  const quint32 virtualKey = p_event.nativeVirtualKey();
  const bool character = key > 0x20 && key < 0x7f && !(key >= 'A' && key <= 'Z');
  const char* pair = character ? std::strchr(kShifted, char(key)) : nullptr;
  int plain = 0;
  if (virtualKey >= 0x20 && virtualKey < 0x7f)
    plain = QChar(char(virtualKey)).toUpper().unicode();
  const bool madeByShift = shifted && character && plain != 0 && (plain != key || pair);
  if (plain == key)
    plain = pair ? kBeneath[pair - kShifted] : 0;
  if (madeByShift)
    candidates << QKeySequence(int(modifiers & ~Qt::ShiftModifier) | key);
  candidates << QKeySequence(int(modifiers) | key);
  if (shifted && plain && plain != key)
    candidates << QKeySequence(int(modifiers) | plain);
  // "=" shares its key with "+" on common layouts: Ctrl+= zooms in as Ctrl++ does.
  if (key == Qt::Key_Equal && !shifted)
    candidates << QKeySequence(int(modifiers) | Qt::Key_Plus);
  return candidates;
}

bool ZuApplication::isFieldEditingKey(const QKeyEvent& p_event) {
  return ZuGuiUtils::isFieldEditingKey(p_event);
}

bool ZuApplication::eventFilter(QObject* p_watched, QEvent* p_event) {
  if (m_askingFocusWidget)
    return false;
  if (isClickRefusedDuringWork(p_watched, p_event))
    return true;
  if (m_replayingKey)
    return false;
  if (p_event->type() == QEvent::KeyPress && m_consumedKey) {
    // The key press that follows a shortcut the commands took goes nowhere else: the line
    // edit with the focus would act on it a second time.
    auto* keyEvent = static_cast<QKeyEvent*>(p_event);
    const int key = keyEvent->key() | int(keyEvent->modifiers());
    const bool consumed = key == m_consumedKey;
    m_consumedKey = 0;
    if (consumed)
      return true;
  }
  if (translatesRedoKey(p_watched, p_event))
    return true;
  if (p_event->type() == QEvent::KeyPress || p_event->type() == QEvent::KeyRelease) {
    // Keys that are no command's shortcut wait for the work's end too, in their place among
    // the others: a Page Down pressed during a copy turns the page after it. Their releases
    // go nowhere; the key is sent on with its own.
    auto* keyEvent = static_cast<QKeyEvent*>(p_event);
    // A key that only moves the page view, while the work leaves the view to the reader: it
    // goes to the view now, also from the work's window in front.
    if (QWidget* view = viewForKeyNow(p_watched, *keyEvent)) {
      if (p_watched == view)
        return QObject::eventFilter(p_watched, p_event);
      QKeyEvent forView(keyEvent->type(), keyEvent->key(), keyEvent->modifiers(),
                        keyEvent->nativeScanCode(), keyEvent->nativeVirtualKey(),
                        keyEvent->nativeModifiers(), keyEvent->text(), keyEvent->isAutoRepeat(),
                        keyEvent->count());
      // As a replayed key: the filter lets it (and its way up to the view's parents) pass.
      m_replayingKey = true;
      QCoreApplication::sendEvent(view, &forView);
      m_replayingKey = false;
      return true;
    }
    if (!isKeyKeptForLater(p_watched, *keyEvent))
      return QObject::eventFilter(p_watched, p_event);
    if (p_event->type() == QEvent::KeyPress && !keyEvent->isAutoRepeat())
      queueKey(*keyEvent, QKeySequence());
    return true;
  }
  if (p_event->type() != QEvent::ShortcutOverride)
    return QObject::eventFilter(p_watched, p_event);
  auto* keyEvent = static_cast<QKeyEvent*>(p_event);
  ZuMainWidgetInterface* mainWidget = this->mainWidget();
  if (!mainWidget || !m_mainWindow || keyEvent->isAutoRepeat())
    return false;
  // Only the main window's own key events: a dialog in front keeps its keys. The progress
  // window of work under way has none of its own: the user's shortcuts pressed in it are the
  // main window's, and wait for the work's end as they do there.
  QWidget* widget = qobject_cast<QWidget*>(p_watched);
  QWindow* window = qobject_cast<QWindow*>(p_watched);
  const bool ofMainWindow = (widget && widget->window() == m_mainWindow) ||
                            (window && window == m_mainWindow->windowHandle());
  const bool ofProgressWindow =
      ZuGeneralProgressReporter::isWorkRunning() &&
      ((widget && ZuGeneralProgress::isProgressWindow(widget->window())) ||
       (window && ZuGeneralProgress::isProgressWindow(window)));
  if (!ofMainWindow && !ofProgressWindow)
    return false;
  // A text field with the focus (a line edit, a spin box, an editable combo box, a text box
  // being edited on the page) keeps its own editing keys: Ctrl+Z in the search box undoes the
  // typing, not the last change to the document. The field says so by taking the override.
  QWidget* field = keyField(p_watched);
  if (field && isFieldEditingKey(*keyEvent) && fieldTakes(field, *keyEvent))
    return false;
  if (!viewForKeyNow(p_watched, *keyEvent) &&
      (ZuGeneralProgressReporter::isWorkRunning() || !m_pendingInput.isEmpty())) {
    // Work under way lets events through (its progress window, its Cancel button): a command
    // run now would run inside it. The shortcut waits for the work to end and runs then; so
    // does one pressed after the end while earlier ones still wait, to keep the keys' order.
    for (const QKeySequence& candidate : shortcutCandidates(*keyEvent)) {
      if (mainWidget->hasShortcut(candidate)) {
        queueKey(*keyEvent, candidate);
        keyEvent->accept();
        m_consumedKey = keyEvent->key() | int(keyEvent->modifiers());
        return true;
      }
    }
    // No other shortcut acts now either: the key comes as a key press, which waits as well.
    if (isKeyKeptForLater(p_watched, *keyEvent)) {
      keyEvent->accept();
      return true;
    }
  }
  for (const QKeySequence& candidate : shortcutCandidates(*keyEvent)) {
    if (mainWidget->triggerShortcut(candidate)) {
      keyEvent->accept();
      m_consumedKey = keyEvent->key() | int(keyEvent->modifiers());
      return true;
    }
  }
  return false;
}

QWidget* ZuApplication::keyField(QObject* p_watched) {
  // A key from the keyboard comes to the window before its focus widget: the field asked is
  // then the window's focus widget.
  QWidget* field = QApplication::focusWidget();
  QWidget* widget = qobject_cast<QWidget*>(p_watched);
  QWindow* window = qobject_cast<QWindow*>(p_watched);
  if (widget ? widget != field : !window || !field || field->window()->windowHandle() != window)
    return nullptr;
  return field;
}

bool ZuApplication::fieldTakes(QWidget* p_field, const QKeyEvent& p_key) {
  QKeyEvent probe(QEvent::ShortcutOverride, p_key.key(), p_key.modifiers(), p_key.nativeScanCode(),
                  p_key.nativeVirtualKey(), p_key.nativeModifiers(), p_key.text(), false,
                  p_key.count());
  probe.ignore();
  m_askingFocusWidget = true;
  QCoreApplication::sendEvent(p_field, &probe);
  m_askingFocusWidget = false;
  return probe.isAccepted();
}

bool ZuApplication::translatesRedoKey(QObject* p_watched, QEvent* p_event) {
  const QEvent::Type type = p_event->type();
  if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
    return false;
  auto* keyEvent = static_cast<QKeyEvent*>(p_event);
  const int combined = keyEvent->key() | int(keyEvent->modifiers() & ~Qt::KeypadModifier);
  const bool ctrlY = combined == int(Qt::CTRL | Qt::Key_Y);
  if (type == QEvent::KeyPress) {
    // The press of a Ctrl+Y whose override a text field took: the field gets its own redo key.
    QPointer<QWidget> field = m_redoKeyField;
    m_redoKeyField.clear();
    if (!ctrlY || !field)
      return false;
    QKeyEvent redo(QEvent::KeyPress, m_redoKey[0] & ~int(Qt::KeyboardModifierMask),
                   Qt::KeyboardModifiers(m_redoKey[0] & int(Qt::KeyboardModifierMask)), QString(),
                   keyEvent->isAutoRepeat(), 1);
    QCoreApplication::sendEvent(field, &redo);
    return true;
  }
  // Ctrl+Y redoes in every text field of the program, in every window. Where the platform's
  // own redo key is another one (Ctrl+Shift+Z on X11), a field refuses Ctrl+Y, and the
  // document's Redo would run behind it; the field that takes its own redo key gets that
  // in its place. A field that takes Ctrl+Y itself, or has no redo, is left as it is.
  if (!ctrlY)
    return false;
  QWidget* field = keyField(p_watched);
  if (!field || fieldTakes(field, *keyEvent))
    return false;
  m_redoKey = QKeySequence();
  for (const QKeySequence& binding : QKeySequence::keyBindings(QKeySequence::Redo)) {
    if (binding.count() == 1 && binding != QKeySequence(Qt::CTRL | Qt::Key_Y)) {
      m_redoKey = binding;
      break;
    }
  }
  if (m_redoKey.isEmpty())
    return false;
  const int redo = m_redoKey[0];
  const QKeyEvent asRedo(QEvent::ShortcutOverride, redo & ~int(Qt::KeyboardModifierMask),
                         Qt::KeyboardModifiers(redo & int(Qt::KeyboardModifierMask)));
  if (!fieldTakes(field, asRedo))
    return false;
  m_redoKeyField = field;
  keyEvent->accept();
  return true;
}

bool ZuApplication::isClickRefusedDuringWork(QObject* p_watched, QEvent* p_event) const {
  const QEvent::Type type = p_event->type();
  if (!m_mainWindow || !ZuGeneralProgressReporter::isWorkRunning())
    return false;
  if (type == QEvent::Close && p_event->spontaneous() &&
      (p_watched == m_mainWindow || p_watched == m_mainWindow->windowHandle())) {
    // The window system's close (the window manager's close button, Alt+F4) waits for the
    // user to ask again once the work is done.
    p_event->ignore();
    QApplication::beep();
    ZuGeneralProgress::bringToFront();
    return true;
  }
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
      type != QEvent::MouseButtonDblClick && type != QEvent::Wheel && type != QEvent::DragEnter &&
      type != QEvent::DragMove && type != QEvent::Drop)
    return false;
  auto* widget = qobject_cast<QWidget*>(p_watched);
  if (!widget || widget->window() != m_mainWindow)
    return false;
  // A file dropped on the window during the work is refused as well.
  if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop)
    p_event->ignore();
  // A click on the main window while work runs would act inside the work, on pages it is
  // rewriting; it is refused, and the progress window comes to the front with the keyboard.
  // The keys pressed next wait for the work's end, in either window.
  if (type == QEvent::MouseButtonPress) {
    QApplication::beep();
    ZuGeneralProgress::bringToFront();
  }
  return true;
}

QWidget* ZuApplication::viewForKeyNow(QObject* p_watched, const QKeyEvent& p_event) const {
  // Only while no key waits: the keys pressed before it run first.
  if (!m_mainWindow || !m_pendingInput.isEmpty() || !ZuGeneralProgressReporter::isViewKeyWorkOnly())
    return nullptr;
  if (p_event.modifiers() & ~Qt::KeypadModifier)
    return nullptr;
  switch (p_event.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      break;
    default:
      return nullptr;
  }
  // The page view that had the keyboard in the main window; the work's window in front may
  // have it now.
  QWidget* view = m_mainWindow->focusWidget();
  if (!view || !view->inherits("ZuPDFDocumentSingleView") || !view->isVisible())
    return nullptr;
  auto* widget = qobject_cast<QWidget*>(p_watched);
  QWindow* window = qobject_cast<QWindow*>(p_watched);
  if (widget)
    return widget->window() == m_mainWindow || ZuGeneralProgress::isProgressWindow(widget->window())
               ? view
               : nullptr;
  return window && (window == m_mainWindow->windowHandle() ||
                    ZuGeneralProgress::isProgressWindow(window))
             ? view
             : nullptr;
}

bool ZuApplication::isKeyKeptForLater(QObject* p_watched, const QKeyEvent& p_event) const {
  if (!m_mainWindow || (!ZuGeneralProgressReporter::isWorkRunning() && m_pendingInput.isEmpty()))
    return false;
  auto* widget = qobject_cast<QWidget*>(p_watched);
  if (!widget)
    return false;
  const QWidget* window = widget->window();
  if (viewForKeyNow(p_watched, p_event))
    return false;
  if (window == m_mainWindow)
    return true;
  if (!ZuGeneralProgressReporter::isWorkRunning() || !ZuGeneralProgress::isProgressWindow(window))
    return false;
  // The progress window keeps the keys it answers itself: its Cancel button and its close.
  switch (p_event.key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return false;
    default:
      return true;
  }
}

void ZuApplication::queueKey(const QKeyEvent& p_event, const QKeySequence& p_shortcut) {
  PendingInput input;
  input.shortcut = p_shortcut;
  input.key = p_event.key();
  input.modifiers = int(p_event.modifiers());
  input.text = p_event.text();
  input.nativeScanCode = p_event.nativeScanCode();
  input.nativeVirtualKey = p_event.nativeVirtualKey();
  input.nativeModifiers = p_event.nativeModifiers();
  queueInput(input);
}

void ZuApplication::queueInput(const PendingInput& p_input) {
  m_pendingInput.append(p_input);
  if (m_pendingInput.size() == 1)
    QTimer::singleShot(50, this, &ZuApplication::runPendingShortcuts);
}

void ZuApplication::runPendingInput(const PendingInput& p_input) {
  if (!p_input.handOver.isEmpty()) {
    m_pendingHandOvers.append(p_input.handOver);
    openPendingHandOvers();
    return;
  }
  // A question or dialog that an earlier key opened takes the keys typed after it.
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal && !p_input.shortcut.isEmpty()) {
    if (ZuMainWidgetInterface* mainWidget = this->mainWidget())
      mainWidget->triggerShortcut(p_input.shortcut);
    return;
  }
  QWidget* window = modal ? modal : m_mainWindow.data();
  if (!window)
    return;
  QWidget* target = window->focusWidget() ? window->focusWidget() : window;
  const auto modifiers = Qt::KeyboardModifiers(p_input.modifiers);
  QPointer<QWidget> guard(target);
  m_replayingKey = true;
  QKeyEvent press(QEvent::KeyPress, p_input.key, modifiers, p_input.nativeScanCode,
                  p_input.nativeVirtualKey, p_input.nativeModifiers, p_input.text);
  QCoreApplication::sendEvent(target, &press);
  if (guard) {
    QKeyEvent release(QEvent::KeyRelease, p_input.key, modifiers, p_input.nativeScanCode,
                      p_input.nativeVirtualKey, p_input.nativeModifiers, p_input.text);
    QCoreApplication::sendEvent(target, &release);
  }
  m_replayingKey = false;
}

void ZuApplication::runPendingShortcuts() {
  if (m_pendingInput.isEmpty())
    return;
  if (ZuGeneralProgressReporter::isWorkRunning()) {
    QTimer::singleShot(50, this, &ZuApplication::runPendingShortcuts);
    return;
  }
  // One at a time, in the order pressed: a command that starts work of its own makes the
  // next ones wait for it.
  const PendingInput input = m_pendingInput.takeFirst();
  runPendingInput(input);
  if (!m_pendingInput.isEmpty())
    QTimer::singleShot(0, this, &ZuApplication::runPendingShortcuts);
}

void ZuApplication::runAllPendingShortcuts() {
  // In the order pressed, until one starts work that lets the rest wait for it again.
  while (!m_pendingInput.isEmpty() && !ZuGeneralProgressReporter::isWorkRunning())
    runPendingInput(m_pendingInput.takeFirst());
}

// ---- Ended from outside ----

QString ZuApplication::unsavedCopiesFolder() const {
  return appDataFilePath(QStringLiteral("unsaved changes"));
}

QString ZuApplication::unsavedCopiesRecordPath() const {
  return appDataFilePath(QStringLiteral("unsaved changes/copies.txt"));
}

QStringList ZuApplication::saveUnsavedCopies() {
  ZuMainWidgetInterface* mainWidget = this->mainWidget();
  // Made once: the session's request and the signal that ends it save the same changes.
  if (!mainWidget || m_appDataFolder.isEmpty() || m_unsavedCopiesSaved)
    return QStringList();
  // Asked from inside a nested loop under the engine lock (a script's box): a save lets go of
  // the lock on its way, which it can't under a caller's. The copies are written once this
  // thread is out from under it (saveUnsavedCopiesLeft).
  if (ZuEngineMutex::isHeldByThisThread()) {
    m_unsavedCopiesLeft = true;
    return QStringList();
  }
  m_unsavedCopiesSaved = true;
  QDir().mkpath(unsavedCopiesFolder());
  const QStringList copies = mainWidget->saveModifiedCopies(unsavedCopiesFolder());
  if (copies.isEmpty())
    return copies;
  // Appended: copies of an earlier run that were not named yet stay in the record.
  QFile record(unsavedCopiesRecordPath());
  if (record.open(QIODevice::WriteOnly | QIODevice::Append)) {
    for (const QString& copy : copies)
      record.write(copy.toUtf8() + '\n');
    record.close();
  } else {
    qWarning("[ZuApplication::saveUnsavedCopies] The record %s can't be written.",
             qPrintable(record.fileName()));
  }
  return copies;
}

QStringList ZuApplication::saveUnsavedCopiesLeft() {
  if (!m_unsavedCopiesLeft)
    return QStringList();
  m_unsavedCopiesLeft = false;
  return saveUnsavedCopies();
}

void ZuApplication::reportUnsavedCopiesOfLastRun() {
  if (m_handOverFailed)
    return;
  QFile record(unsavedCopiesRecordPath());
  if (!record.exists() || !record.open(QIODevice::ReadOnly))
    return;
  QStringList copies;
  for (const QByteArray& line : record.readAll().split('\n')) {
    const QString path = QString::fromUtf8(line).trimmed();
    if (!path.isEmpty() && QFileInfo::exists(path))
      copies << QDir::toNativeSeparators(path);
  }
  record.close();
  record.remove();
  if (copies.isEmpty())
    return;
  m_startupProblems << tr("The program was ended last time while documents had unsaved "
                          "changes. Copies with the changes were saved as:\n%1")
                           .arg(copies.join(QLatin1Char('\n')));
}

void ZuApplication::onCommitDataRequest(QSessionManager& p_manager) {
  ZuMainWidgetInterface* mainWidget = this->mainWidget();
  if (!mainWidget)
    return;
  if (p_manager.allowsInteraction()) {
    const bool go = mainWidget->askToSaveModifiedDocuments();
    p_manager.release();
    if (!go)
      p_manager.cancel();
    return;
  }
  // No questions allowed: the changes are kept as copies in the data folder, and no document
  // script runs (or asks) while the session ends.
  ZuPDFLibrary::instance()->stopDocumentScripts();
  saveUnsavedCopies();
}
