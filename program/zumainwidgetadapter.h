#pragma once

#include "shell/zuapplication.h"

class ZuMainWidget;

// The main window's main widget as the start sees it.
class ZuMainWidgetAdapter : public ZuMainWidgetInterface {
 public:
  explicit ZuMainWidgetAdapter(QWidget* p_parent = nullptr);
  ~ZuMainWidgetAdapter() override;

  QWidget* widget() override;
  void buildTitleBarQuickAccess(ZuCustomTitlebarWindow* p_window) override;
  void onCustomTitlebarWindowWindowClosing(bool& p_preventClose) override;
  // The main widget opens its own command line once it is first shown.
  void openCommandLineFiles(const QStringList& p_arguments) override;
  void openFilesFromOtherInstance(const QStringList& p_arguments, bool p_bringToFront) override;
  bool triggerShortcut(const QKeySequence& p_sequence) override;
  bool hasShortcut(const QKeySequence& p_sequence) override;
  QStringList saveModifiedCopies(const QString& p_folder) override;
  bool askToSaveModifiedDocuments() override;
  void closeWithoutQuestions() override;
  ZuMainWidget* mainWidget() const { return m_widget; }

  // Registers what the main widget, the document views and printing need of the shell, and
  // the start-up steps of the view database.
  static void registerServices();

 private:
  ZuMainWidget* m_widget;
};
