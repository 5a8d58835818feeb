/*
 * Doubles that let a main window test see what the window did: a magnify window that counts its
 * live instances, a ribbon that keeps its state in public fields, and a command that logs its
 * runs. The ribbon takes calls through the ZuMainWidgetRibbon interface, and a test reads the
 * outcome from its fields. The counters and the run log are static, so they outlive single
 * objects, and a test that compares absolute numbers has to reset them first.
 */
#pragma once

#include <QMenu>
#include <QStringList>
#include <QWidget>

#include "commands/framework/zucommand.h"
#include "commands/framework/zucommandaction.h"
#include "commands/framework/zucommandmanager.h"
#include "mainwindow/zumainwidgetcommands.h"
#include "mainwindow/zumainwidgetservices.h"

namespace mwtest {

// A magnify window as the view subsystem makes it: it reports closing and repaint requests.
class FakeMagnifyWindow : public QWidget {
  Q_OBJECT

 public:
  FakeMagnifyWindow() : QWidget(nullptr, Qt::Tool) { ++alive; }
  ~FakeMagnifyWindow() override { --alive; }
  static int alive;
  static int created;

 signals:
  void sClosed();
  void sRequestDocumentViewRepaint();
};

// A ribbon with named tabs and categories, a search box and a rotate menu.
class FakeRibbon : public ZuMainWidgetRibbon {
 public:
  explicit FakeRibbon(ZuCommandManager* p_root);
  ~FakeRibbon() override;

  QWidget* widget() override { return m_widget; }
  void activateTab(const QString& p_objectName) override { visibleTab = p_objectName; }
  QString visibleTabName() const override { return visibleTab; }
  // QMap sorts its keys, so the pairs come by tab and then by category, not in the order of
  // insertion.
  QList<QPair<QString, QString>> categories() const override { return m_categories.keys(); }
  void setCategoryEnabled(const QString& p_tab, const QString& p_category, bool p_on) override {
    // An unknown pair is inserted here and from then on turns up in categories() too.
    m_categories[{p_tab, p_category}] = p_on;
  }
  void setCloseDocumentButtonVisible(bool p_visible) override { closeButtonVisible = p_visible; }
  void showMainMenu(bool p_recently) override { mainMenuShown << p_recently; }
  bool hasSearchBox() const override { return true; }
  QString searchBoxText() const override { return searchText; }
  void clearAndFocusSearchBox() override {
    searchText.clear();
    ++searchFocused;
  }
  void focusAndSelectAllSearchBox() override { ++searchFocused; }
  QMenu* rotateMenu() const override { return m_rotateMenu; }

  bool isCategoryEnabled(const QString& p_tab, const QString& p_category) const {
    // value() yields false for an unknown pair and, unlike operator[], adds nothing to the map.
    return m_categories.value({p_tab, p_category});
  }

  QString visibleTab = QStringLiteral("view");
  bool closeButtonVisible = true;
  QList<bool> mainMenuShown;
  QString searchText = QStringLiteral("needle");
  int searchFocused = 0;

 private:
  QWidget* m_widget = nullptr;
  QMenu* m_rotateMenu = nullptr;
  QMap<QPair<QString, QString>, bool> m_categories;
};

// Stands in for an application command of a later subsystem and records its runs.
class RecordingCommand : public ZuCommand {
 public:
  RecordingCommand(int p_id, ZuCommandContext* p_context) : ZuCommand(p_id, p_context) {}
  struct Run {
    int id;
    QStringList paths;
  };
  static QList<Run> runs;

 protected:
  int exec() override {
    Run run{id(), {}};
    // dynamic_cast gives null for absent or other arguments, so such a run is logged with an empty
    // path list. Opening two documents logs both paths, an import logs its single one.
    if (auto* open = dynamic_cast<ZuOpenDocumentsArguments*>(arguments()))
      run.paths = open->paths;
    if (auto* import = dynamic_cast<ZuImportDocumentArguments*>(arguments()))
      run.paths << import->path;
    runs.append(run);
    return ZuCommandResult::Done;
  }
};

}  // namespace mwtest
