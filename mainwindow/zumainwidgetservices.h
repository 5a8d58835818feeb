#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QMenu;
class QWidget;
class ZuCommand;
class ZuCommandManager;
class ZuDocumentView;
class ZuMainWidget;
class ZuPDFDocument;

// What the main widget's ribbon offers it. The ribbon builder makes one for a main widget; its
// widget goes into the main widget's ribbon area.
class ZuMainWidgetRibbon {
 public:
  virtual ~ZuMainWidgetRibbon();

  virtual QWidget* widget() = 0;
  virtual void activateTab(const QString& p_objectName) = 0;
  // The object name of the visible tab, empty when none.
  virtual QString visibleTabName() const = 0;
  // Every category as (tab object name, category object name).
  virtual QList<QPair<QString, QString>> categories() const = 0;
  virtual void setCategoryEnabled(const QString& p_tab, const QString& p_category, bool p_on) = 0;
  virtual void setCloseDocumentButtonVisible(bool p_visible) = 0;
  // Clicks the main button; with p_recently the recent-files entry is preselected first.
  virtual void showMainMenu(bool p_recently) = 0;
  // The search box; false when the ribbon has none.
  virtual bool hasSearchBox() const = 0;
  virtual QString searchBoxText() const = 0;
  virtual void clearAndFocusSearchBox() = 0;
  virtual void focusAndSelectAllSearchBox() = 0;
  // The rotate drop-down menu, null when none.
  virtual QMenu* rotateMenu() const = 0;
};

// The parts of the main widget that later subsystems and the application shell fill in. Each
// is a plain function set once at start-up; until it is set a small fallback serves (the tests
// and the capture programs run on the fallbacks).
struct ZuMainWidgetServices {
  // The application commands the main widget registers: returns the command of that id with
  // the main widget as context, or null so that the main widget's own stand-in serves.
  std::function<ZuCommand*(int p_id, ZuMainWidget* p_mainWidget)> createApplicationCommand;
  // Builds the ribbon of a main widget; null leaves the ribbon area empty.
  std::function<ZuMainWidgetRibbon*(ZuMainWidget* p_mainWidget)> buildRibbon;
  // Creates the view of an opened document (taking ownership of it) inside p_parent, the
  // document stack that will show it; the fallback is a plain view that names the document.
  std::function<ZuDocumentView*(ZuPDFDocument* p_document,
                                ZuCommandManager* p_parentManager,
                                QWidget* p_parent)>
      createDocumentView;
  // Creates the magnify window (it emits sClosed() and sRequestDocumentViewRepaint()); null
  // when there is none.
  std::function<QWidget*(ZuMainWidget* p_parent)> createMagnifyWindow;
  // The settings page shown in the settings window; null shows an empty window.
  std::function<QWidget*(QWidget* p_parent)> createSettingsWidget;
  // Runs the update dialog; returns whether the user asked for the installation.
  std::function<bool(QWidget* p_parent)> execUpdateDialog;
  std::function<void()> recomputeUndoMemoryBudget;
  // A settings value; an invalid variant for a key that is not known.
  std::function<QVariant(const QString& p_key)> settingsValue;
  // The process's own command line, program path first.
  std::function<QStringList()> rawCommandLineArguments;
  // Whether the window or service a command of the table needs is there; a command whose
  // service is missing stays disabled instead of returning without effect (null: all are).
  std::function<bool(int p_id)> isCommandAvailable;
  // Plays one of the program's sounds (2 is the "fail" sound).
  std::function<void(int p_index)> playSound;

  static ZuMainWidgetServices& instance();

  // The calls with their fallbacks.
  static QVariant setting(const QString& p_key);
  static QStringList commandLine();
  static void sound(int p_index);
  static bool available(int p_id);
};
