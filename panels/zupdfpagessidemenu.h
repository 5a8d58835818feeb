// The "pages" tab of the left side menu: a tool bar over the page thumbnails; the thumbnail
// size, the page edit mode, page edits made through the page undo commands, and printing the
// selected pages.

#pragma once

#include <QList>
#include <QPair>
#include <QSet>
#include <QWidget>

#include <functional>

#include "panels/zupdfpagesview.h"
#include "panels/zupdfsidemenu.h"
#include "view/zupdfviewtypes.h"

class QAction;
class QToolBar;
class ZuPDFDocumentSingleView;

class ZuPDFPagesSideMenu : public QWidget, public ZuPDFSideMenu {
  Q_OBJECT

 public:
  // Prints the document of the view with custom ranges of 0-based page indices; set at
  // start-up by the program, which owns the print command's arguments.
  using PrintRunner =
      std::function<void(ZuPDFDocumentView* p_view, const QList<QPair<int, int>>& p_ranges)>;
  static void setPrintRunner(const PrintRunner& p_runner);
  // The insert-pages dialog of the page insert command: the pages dialog in its insert mode.
  static void installInsertPagesDialog();

  ZuPDFPagesSideMenu(QWidget* p_parent, ZuPDFDocumentView* p_view);
  ~ZuPDFPagesSideMenu() override;

  void onChangeReport(const ZuChangeReport* p_report) override;
  // Their thumbnails are drawn again once the event loop runs: the caller holds the engine
  // lock, which the thumbnail threads need.
  void pagesRedrawn(const QVector<int>& p_pages) override;
  void updatePrintAction();

  bool isEditMode() const { return m_editMode; }
  bool isInitialised() const { return m_initialised; }
  int thumbnailSizeIndex() const { return m_thumbnailSizeIndex; }
  ZuPDFPagesView* pagesView() const { return m_pagesView; }
  QAction* zoomInAction() const { return m_zoomInAction; }
  QAction* zoomOutAction() const { return m_zoomOutAction; }
  QAction* printAction() const { return m_printAction; }
  QAction* editAction() const { return m_editAction; }
  // The ranges the print action hands on for the selected pages (ascending, merged).
  static QList<QPair<int, int>> pageRanges(QList<int> p_pages);
  // Moves the pages (present indices) to the insert position as one undo step; false when
  // nothing moved.
  bool movePages(const QList<int>& p_pages, int p_insertAt);

 public slots:
  void onSingleViewActivated(ZuPDFDocumentSingleView* p_singleView);
  void onSingleViewDeactivated(ZuPDFDocumentSingleView* p_singleView);
  void onSingleViewViewChanged(ZuPDFViewChangeCauses p_causes);
  void onActionThumbsSizeIncTriggered();
  void onActionThumbsSizeDecTriggered();
  void onActionPrint();
  void onActionEdit(bool p_checked);
  void onPageEditActionButtonClicked(
      ZuPDFPageEditActionButtonGraphicItem::EditActionType p_editAction,
      int p_pageNr);
  void onPagesDropped(const QList<int>& p_pages, int p_insertAt);

 protected:
  void showEvent(QShowEvent* p_event) override;
  void resizeEvent(QResizeEvent* p_event) override;

 private:
  bool hasXfaForm() const;
  void updateZoomActions();
  void connectScene();

  QAction* m_zoomInAction = nullptr;
  QAction* m_zoomOutAction = nullptr;
  QAction* m_printAction = nullptr;
  QAction* m_editAction = nullptr;
  // Pages whose thumbnails wait to be drawn again.
  QSet<int> m_redrawn;
  ZuPDFPagesView* m_pagesView = nullptr;
  int m_thumbnailSizeIndex = 3;
  bool m_initialised = false;
  bool m_editMode = false;
  bool m_sceneConnected = false;
};
