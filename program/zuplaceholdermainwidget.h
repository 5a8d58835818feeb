#pragma once

#include <QImage>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

#include "app/shell/zuapplication.h"

class QLabel;
class ZuPDFDocument;

// Stands in for the main window's main widget until that lands: opens the documents named on
// the command line or handed over by a second start, says which could not be opened, and shows
// the first page of the last one.
class ZuPlaceholderMainWidget : public QWidget, public ZuMainWidgetInterface {
  Q_OBJECT

 public:
  explicit ZuPlaceholderMainWidget(QWidget* p_parent = nullptr);
  ~ZuPlaceholderMainWidget() override;

  QWidget* widget() override { return this; }
  void buildTitleBarQuickAccess(ZuCustomTitlebarWindow* p_window) override;
  void onCustomTitlebarWindowWindowClosing(bool& p_preventClose) override;
  void openCommandLineFiles(const QStringList& p_arguments) override;
  void openFilesFromOtherInstance(const QStringList& p_arguments, bool p_bringToFront) override;

  // Opens the files and reports, in one message, every one that could not be opened.
  void openFiles(const QStringList& p_paths);

 protected:
  void paintEvent(QPaintEvent* p_event) override;
  void resizeEvent(QResizeEvent* p_event) override;

 private:
  std::vector<std::unique_ptr<ZuPDFDocument>> m_documents;
  QImage m_page;
  bool m_firstPagePainted = false;
};
