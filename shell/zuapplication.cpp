#include "shell/zuapplication.h"

#include "services/zurecentfiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QSharedMemory>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QTranslator>

#include <cstring>

#include "shell/zusplashscreen.h"
#include "shell/zuupdatehelper.h"
#include "services/zuappfolders.h"
#include "services/zuguiutils.h"
#include "services/zuhandoverblock.h"
#include "services/zusettings.h"
#include "model/zupdflibrary.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace {

ZuApplication* s_instance = nullptr;

ZuMainWidgetFactory& factorySlot() {
  static ZuMainWidgetFactory factory;
  return factory;
}

}  // namespace

ZuMainWidgetInterface::~ZuMainWidgetInterface() = default;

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
}

ZuApplication::ZuApplication() : QObject(nullptr) {
  initApplicationResources();
  if (!s_instance)
    s_instance = this;
}

ZuApplication::~ZuApplication() {
  shutdown();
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
  return QStringLiteral("PDF Quillmark Plus 2ad0d2ea7-bac7-45d9-bb05-3fa2299a86bd_shared");
}

void ZuApplication::splashMessage(ZuSplashScreen* p_splash, const QString& p_text) {
  if (!p_splash)
    return;
  p_splash->showMessage(p_text);
  QCoreApplication::processEvents();
}

bool ZuApplication::init(ZuSplashScreen* p_splash) {
  if (ZuGuiUtils::isAnotherInstanceRunning()) {
    ZuHandOverCommandLine(this);
    return false;
  }
  if (p_splash) {
    p_splash->show();
    QCoreApplication::processEvents();
  }
  createHandOverBlock();
  // The style of the other platform has no counterpart here; the platform's own style stays.
  locateFolders();
  m_settings = new ZuSettings(QDir::cleanPath(m_appDataFolder + QStringLiteral("/settings.json")));
  ZuSettings::setApplication(m_settings);
  checkSettingsFile();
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
    if (p_splash) {
      p_splash->showMinimized();
      p_splash->showNormal();
      p_splash->raise();
      p_splash->activateWindow();
    }
  }

  m_soundPaths = QStringList{QStringLiteral(":sound/beeps/default.wav"), QStringLiteral(":sound/beeps/error.wav"),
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
  auto* block = new QSharedMemory(handOverKey(), this);
  // A block left behind by an instance that crashed is taken over as it is.
  if (!block->create(ZuHandOverBlock::Size, QSharedMemory::ReadWrite) &&
      !block->attach(QSharedMemory::ReadWrite)) {
    delete block;
    return;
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
      m_settings ? m_settings->value(QStringLiteral("undo_redo/global_max_mem_rel_to_ram")).toInt() : 25;
  m_undoLimiter.setMaxMemoryRelativeToRam(ZuGuiUtils::installedMemoryBytes(), percent);
}

void ZuApplication::loadTexts() {
  m_texts.clear();
  QFile file(QStringLiteral("texts.json"));
  if (!file.open(QIODevice::ReadOnly))
    return;
  const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
  const QJsonObject object = doc.object();
  for (auto it = object.begin(); it != object.end(); ++it)
    m_texts.insert(it.key(), it.value().toString());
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

void ZuApplication::loadTranslations() {
  m_languages.clear();
  m_languages.append({QStringLiteral("en"), QStringLiteral("English"), QString()});
  QStringList folders = {applicationDirFilePath(QStringLiteral("language")),
                         currentDirFilePath(QStringLiteral("language"))};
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
  // The sounds come with the program's sound output, which is not part of it yet.
  Q_UNUSED(p_index);
}

QString ZuApplication::userName() const {
  if (m_settings)
    return m_settings->userName();
  QString name = qEnvironmentVariable("USER");
  if (name.isEmpty())
    name = qEnvironmentVariable("USERNAME");
  return name;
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

QString ZuApplication::currentDirFilePath(const QString& p_relative) {
  return QDir::cleanPath(QDir::currentPath() + QLatin1Char('/') + p_relative);
}

void ZuApplication::setMainWindow(ZuCustomTitlebarWindow* p_window,
                                  ZuMainWidgetInterface* p_mainWidget) {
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

// Attach attempts while the running instance has not made its block yet, and the wait
// between them: about one minute in all.
constexpr int AttachAttempts = 241;
constexpr int AttachIntervalMs = 250;
// Lock attempts while an earlier hand-over waits to be read. Each busy attempt sleeps a
// millisecond, so the reader gets the lock between them; about one minute in all.
constexpr int WriteAttempts = 60000;

}  // namespace

void ZuHandOverCommandLine(ZuApplication* p_app) {
  ZuHandOverCommandLine(p_app, ZuGuiUtils::rawCommandLineArguments());
}

void ZuHandOverCommandLine(ZuApplication* p_app, const QStringList& p_arguments) {
  auto* block = new QSharedMemory(ZuApplication::handOverKey(), p_app);
  bool attached = false;
  for (int attempt = 0; attempt < AttachAttempts; ++attempt) {
    if (block->attach(QSharedMemory::ReadWrite)) {
      attached = true;
      break;
    }
    if (block->error() != QSharedMemory::NotFound)
      break;
    QThread::msleep(AttachIntervalMs);
  }
  if (attached) {
    for (int attempt = 0; attempt < WriteAttempts; ++attempt) {
      if (!block->lock())
        break;
      char* data = static_cast<char*>(block->data());
      const int size = int(qMin<qint64>(block->size(), ZuHandOverBlock::Size));
      if (data && data[0] == 0) {
        ZuHandOverBlock::write(data, size, p_arguments);
        block->unlock();
        break;
      }
      block->unlock();
      QThread::msleep(1);
    }
    block->detach();
  }
  delete block;
}

void ZuReceiveHandOver(ZuApplication* p_app) {
  if (!p_app)
    return;
  ZuCustomTitlebarWindow* window = p_app->mainWindow();
  ZuMainWidgetInterface* mainWidget = p_app->mainWidget();
  QSharedMemory* block = p_app->handOverBlock();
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
  // Released before the files open: opening may wait in a message box, and a second start
  // must not wait for the user meanwhile.
  block->unlock();
  if (!waiting)
    return;
  if (window->customWindowState() & ZuResizeableTitlebarlessWindow::Minimized)
    window->restoreCustomState();
  window->raise();
  window->activateWindow();
  mainWidget->openFilesFromOtherInstance(arguments, true);
}
