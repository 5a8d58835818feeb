#pragma once

#include "services/zurecentfiles.h"

#include <QCursor>
#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

#include "commands/undo/zuundoredogloballimiter.h"
#include "services/zuprogressreportinterface.h"
#include "services/zustylesheetpreprocessor.h"

class QKeyEvent;
class QSessionManager;
class ZuSharedBlock;
class QTimer;
class QTranslator;
class QWidget;
class ZuCustomTitlebarWindow;
class ZuSettings;
class ZuSplashScreen;

// What the start needs of the main widget. The main window's subsystem implements it (on the
// main widget itself or on a small object that lives as long as it) and registers a factory
// with ZuApplication::setMainWidgetFactory before the program starts.
class ZuMainWidgetInterface {
 public:
  virtual ~ZuMainWidgetInterface();
  // The widget that becomes the main window's central widget; the window owns it.
  virtual QWidget* widget() = 0;
  // Puts the quick-access buttons into the main window's title bar.
  virtual void buildTitleBarQuickAccess(ZuCustomTitlebarWindow* p_window) = 0;
  // The main window is asked to close; setting p_preventClose keeps it open.
  virtual void onCustomTitlebarWindowWindowClosing(bool& p_preventClose) = 0;
  // The program's own command line (program path first), once the window is shown.
  virtual void openCommandLineFiles(const QStringList& p_arguments) = 0;
  // A command line handed over by a second start (program path first).
  virtual void openFilesFromOtherInstance(const QStringList& p_arguments, bool p_bringToFront) = 0;
  // Runs the command whose shortcut is p_sequence, wherever its entry lies; false when none
  // fired.
  virtual bool triggerShortcut(const QKeySequence& p_sequence);
  // Whether a command has the shortcut p_sequence, enabled or not.
  virtual bool hasShortcut(const QKeySequence& p_sequence);
  // Writes a copy of every modified document as a new file into p_folder (the originals
  // stay as they are) and returns the copies' paths; the documents stay modified.
  virtual QStringList saveModifiedCopies(const QString& p_folder);
  // Asks for every modified document whether to save it; false when the user cancelled.
  virtual bool askToSaveModifiedDocuments();
  // Closes the main window without questions: the program is being ended from outside.
  virtual void closeWithoutQuestions();
};

// Makes the main widget inside the window that shows it (p_parent), so that its widgets take
// the window's style once instead of again when moved into it.
using ZuMainWidgetFactory = std::function<ZuMainWidgetInterface*(QWidget* p_parent)>;

// The steps of the start and the shut-down that belong to later subsystems. Each does nothing
// until that subsystem registers it (ZuApplication::setStartupHooks).
struct ZuStartupHooks {
  std::function<void(ZuProgressReportInterface* p_progress)> initFontLibrary;
  std::function<void()> releaseFontLibrary;
  std::function<void()> initScannerInterface;
  std::function<void()> closeScannerSession;
  std::function<void()> loadViewDatabase;
  std::function<void()> saveViewDatabase;
};

// One language the program can show: its code ("en", "de") and its name in that language.
struct ZuLanguage {
  QString code;
  QString nativeName;
  QString qmFile;  // empty for the built-in English
};

// The application's services: folders, the settings store, languages, screen factors, the
// undo budget and the hand-over block. One exists while the program runs, beside the Qt
// application object; ZuApplication::instance() reaches it.
class ZuApplication : public QObject {
  Q_OBJECT

 public:
  // The splash shows only for a start that takes longer than this.
  static constexpr int SplashDelayMs = 300;

  // Turns the progress of the font library's start into splash messages.
  class SplashProgressReporting : public ZuProgressReportInterface {
   public:
    SplashProgressReporting(ZuSplashScreen* p_splash, const QString& p_baseText);
    QString lastMessage() const { return m_lastMessage; }

   protected:
    void report() override;

   private:
    ZuSplashScreen* m_splash;
    QString m_baseText;
    QString m_dots = QStringLiteral("...");
    QString m_lastMessage;
  };

  ZuApplication();
  ~ZuApplication() override;

  static ZuApplication* instance();

  static void setMainWidgetFactory(ZuMainWidgetFactory p_factory);
  static ZuMainWidgetFactory mainWidgetFactory();
  static void setStartupHooks(const ZuStartupHooks& p_hooks);
  static ZuStartupHooks& startupHooks();

  // The start-up sequence; false when the process must end.
  bool init(ZuSplashScreen* p_splash);
  // Releases the libraries and what the start made; safe after a failed init and twice.
  void shutdown();

  ZuSettings* settings() const { return m_settings; }
  // Puts a store in place of the one the start makes from settings.json (owned).
  void adoptSettings(ZuSettings* p_settings);
  QString appDataFolder() const { return m_appDataFolder; }
  QString documentsFolder() const { return m_documentsFolder; }
  QString tempFolder() const { return m_tempFolder; }
  QString desktopFolder() const { return m_desktopFolder; }
  QString appDataFilePath(const QString& p_relative) const;
  QString tempFilePath(const QString& p_relative) const;
  static QString applicationDirFilePath(const QString& p_relative);

  // What went wrong at the start in a way the user must hear of (each once).
  QStringList startupProblems() const { return m_startupProblems; }

  // Languages: built-in English plus every "texts_<code>.qm" in the "language" folder.
  QVector<ZuLanguage> languages() const { return m_languages; }
  QString currentLanguageCode() const { return m_currentLanguageCode; }
  void loadTranslations();
  // The language chosen from the setting, the system language, German, English, the first one.
  static QString chooseLanguage(const QStringList& p_available,
                                const QString& p_setting,
                                const QString& p_system);
  // The locale numbers are shown and read in (the program's default QLocale, set by
  // loadTranslations): the system's, unless the setting names a language of another one.
  static QLocale numberLocale(const QString& p_setting, const QLocale& p_system);
  // A text of texts.json by key; empty when it has none.
  QString text(const QString& p_key) const { return m_texts.value(p_key); }
  // Puts the texts of a texts file (a JSON object of texts by key) over those in p_texts; what
  // is not a JSON object adds nothing.
  static void readTexts(const QByteArray& p_json, QHash<QString, QString>* p_texts);

  double pixelsPerPoint() const { return m_dpi / 72.0; }
  double pointsPerPixel() const { return 72.0 / m_dpi; }
  static double clampedDpi(double p_physicalDpi);

  ZuUndoRedoGlobalLimiter* undoRedoGlobalLimiter() { return &m_undoLimiter; }
  void recomputeUndoMemoryBudget();

  QCursor cursor(const QString& p_name) const { return m_cursors.value(p_name, QCursor()); }
  void loadCursors();
  QString soundPath(int p_index) const { return m_soundPaths.value(p_index); }
  void playSound(int p_index) const;

  QString userName() const;

  // The recent files ("doc_history/list": absolute paths joined by "|", newest first).
  static constexpr int MaxRecentFiles = ZuRecentFiles::MaxEntries;
  QStringList recentFiles() const;
  // Puts the path first, without duplicates, keeping at most MaxRecentFiles entries.
  void addRecentFile(const QString& p_path);
  // Removes every entry equal to the path (case-sensitive) and duplicates.
  void removeRecentFile(const QString& p_path);
  void clearRecentFiles();

  ZuStyleSheetPreprocessor* styleSheetPreprocessor() { return &m_styleSheetPreprocessor; }

  // The main window and its main widget, once the program made them.
  void setMainWindow(ZuCustomTitlebarWindow* p_window, ZuMainWidgetInterface* p_mainWidget);
  ZuCustomTitlebarWindow* mainWindow() const;
  ZuMainWidgetInterface* mainWidget() const;
  QWidget* mainWidgetWidget() const;

  ZuSharedBlock* handOverBlock() const { return m_handOverBlock; }
  QTimer* handOverTimer() const { return m_handOverTimer; }
  // The key of the hand-over block: one block per instance lock (user and its folder).
  static QString handOverKey();
  // Command lines read from the block that wait to be opened (program path first each).
  void queueHandOver(const QStringList& p_arguments);
  QList<QStringList> pendingHandOvers() const { return m_pendingHandOvers; }
  // Passes the waiting command lines to the main widget in order, outside the reader's
  // timer: a message box, password prompt or question while opening never holds up the
  // reading of the next hand-over. While a modal window stands they wait (the window
  // flashes once) and open as soon as it is gone.
  void openPendingHandOvers();

  // Offers the shortcut-override key events of the main window to the main widget's
  // commands, so that an entry's shortcut works whatever ribbon tab is showing.
  bool eventFilter(QObject* p_watched, QEvent* p_event) override;
  // The sequences a shortcut-override key event is offered as: the modifiers and the key,
  // and with Shift held also the modifiers and the unshifted key.
  static QList<QKeySequence> shortcutCandidates(const QKeyEvent& p_event);
  // Whether the key is one of a text field's own editing keys: undo, redo, cut, copy, paste,
  // select all, delete.
  static bool isFieldEditingKey(const QKeyEvent& p_event);
  // The text field a key event for p_watched is offered to: the focus widget when the event
  // is for it or for its window; null otherwise.
  static QWidget* keyField(QObject* p_watched);
  // Whether the field takes the key itself (accepts its shortcut override).
  bool fieldTakes(QWidget* p_field, const QKeyEvent& p_key);
  // Ctrl+Y in a text field whose redo key is another one: the field redoes (true: the event
  // was dealt with here).
  bool translatesRedoKey(QObject* p_watched, QEvent* p_event);
  // Runs the keys pressed while work ran, once no work runs any more.
  void runPendingShortcuts();
  // Runs every waiting key now, unless work runs (ZuGeneralProgressReporter::runPendingInput).
  void runAllPendingShortcuts();
  // Whether the event is a click on the main window while work runs, which is refused (as
  // its wheel, a drop and the window system's close are).
  bool isClickRefusedDuringWork(QObject* p_watched, QEvent* p_event) const;
  // Whether keys pressed (or files handed over) during work still wait to run.
  bool hasPendingShortcuts() const { return !m_pendingInput.isEmpty(); }

  // The folder the copies of modified documents go to when the program is ended from
  // outside, and the record that names them at the next start.
  QString unsavedCopiesFolder() const;
  QString unsavedCopiesRecordPath() const;
  // Ended from outside (SIGTERM, SIGHUP, the session without interaction): every modified
  // document is copied into the data folder and the copies are recorded. Returns the copies.
  QStringList saveUnsavedCopies();
  // The copies that saveUnsavedCopies left for later (asked under the engine lock), written
  // now; the caller is out from under the lock.
  QStringList saveUnsavedCopiesLeft();
  // The session manager asks to save the user's data before the session ends.
  void onCommitDataRequest(QSessionManager& p_manager);
  // The folder settings.json lives in is made and can be written to; the settings file is
  // read, and a file that can't be understood is kept aside as "settings.json.damaged".
  void checkSettingsFile();

  bool viewDatabaseLoaded() const { return m_viewDatabaseLoaded; }

  // The folders from the platform's locations (made when missing).
  void locateFolders();

 private:
  void createHandOverBlock();
  void reportUnsavedCopiesOfLastRun();
  void loadTexts();
  void splashMessage(ZuSplashScreen* p_splash, const QString& p_text);

  QString m_appDataFolder;
  QString m_documentsFolder;
  QString m_tempFolder;
  QString m_desktopFolder;
  ZuSettings* m_settings = nullptr;
  ZuSharedBlock* m_handOverBlock = nullptr;
  QTimer* m_handOverTimer = nullptr;
  ZuUndoRedoGlobalLimiter m_undoLimiter;
  QVector<ZuLanguage> m_languages;
  QString m_currentLanguageCode = QStringLiteral("en");
  std::unique_ptr<QTranslator> m_translator;
  std::unique_ptr<QTranslator> m_qtTranslator;
  QHash<QString, QString> m_texts;
  QHash<QString, QCursor> m_cursors;
  QStringList m_soundPaths;
  ZuStyleSheetPreprocessor m_styleSheetPreprocessor;
  QStringList m_startupProblems;
  QList<QStringList> m_pendingHandOvers;
  bool m_openingHandOvers = false;
  bool m_handOverWaitShown = false;
  // Set when the running instance did not take this start's command line over: this start
  // opens the files itself and leaves the other instance's block alone.
  bool m_handOverFailed = false;
  bool m_unsavedCopiesSaved = false;
  bool m_unsavedCopiesLeft = false;
  // The key (and modifiers) of the shortcut the commands just took; its key press is eaten.
  int m_consumedKey = 0;
  // Set while the focused widget is asked whether it takes an editing key itself.
  bool m_askingFocusWidget = false;
  // The field whose Ctrl+Y goes to it as its own redo key, and that key.
  QPointer<QWidget> m_redoKeyField;
  QKeySequence m_redoKey;
  // What the user asked for while work ran, in order, to run once it has ended
  // (runPendingShortcuts): a key, taken as the commands' shortcut when it is one, or a
  // command line another start handed over.
  struct PendingInput {
    QKeySequence shortcut;
    int key = 0;
    int modifiers = 0;
    QString text;
    quint32 nativeScanCode = 0;
    quint32 nativeVirtualKey = 0;
    quint32 nativeModifiers = 0;
    QStringList handOver;
  };
  // Keeps the key for the work's end: |p_shortcut| is the command it runs, or empty.
  void queueKey(const QKeyEvent& p_event, const QKeySequence& p_shortcut);
  void queueInput(const PendingInput& p_input);
  // Whether the key event of the main window or of a progress window waits for the work's
  // end instead of going on now.
  bool isKeyKeptForLater(QObject* p_watched, const QKeyEvent& p_event) const;
  // A key that only moves the page view, pressed in the main window or in the work's window
  // while the work that runs leaves the view to the reader: the page view it goes to now.
  QWidget* viewForKeyNow(QObject* p_watched, const QKeyEvent& p_event) const;
  // Carries out one kept entry: the shortcut's command, or the key sent to the window that
  // has the keyboard now (a question a command before it opened takes it).
  void runPendingInput(const PendingInput& p_input);
  QList<PendingInput> m_pendingInput;
  // Set while a kept key is sent on: it goes where it is sent.
  bool m_replayingKey = false;
  double m_dpi = 96.0;
  bool m_viewDatabaseLoaded = false;
  bool m_pdfLibraryStarted = false;
  bool m_fontLibraryStarted = false;
  bool m_scannerStarted = false;
  QPointer<ZuCustomTitlebarWindow> m_mainWindow;
  ZuMainWidgetInterface* m_mainWidget = nullptr;
  QPointer<QWidget> m_mainWidgetWidget;
};

// Writes p_arguments (the raw command line made absolute by default) into the running
// instance's block; false when the running instance did not take it within a few seconds.
bool ZuHandOverCommandLine(ZuApplication* p_app,
                           const QStringList& p_arguments,
                           int p_timeoutMs = 5000);
bool ZuHandOverCommandLine(ZuApplication* p_app);
// The command line as a second start hands it over: every argument that names a file by a
// relative path is made absolute in p_workingFolder (the running instance works elsewhere);
// the program path and arguments that look like options or addresses stay as they are.
QStringList ZuHandOverArguments(const QStringList& p_arguments, const QString& p_workingFolder);
// The hand-over timer's work in the running instance: reads a waiting command line, clears
// the block, brings the main window to the front and queues the arguments for opening (a
// queued call, never inside the timer's slot).
void ZuReceiveHandOver(ZuApplication* p_app);
