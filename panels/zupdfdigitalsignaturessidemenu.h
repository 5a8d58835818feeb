// The "dsignatures" tab of the left side menu: one row per digital signature of the
// document with its validation state, a Details view and a Refresh that fetches and checks
// every signature again. Filled on first show and on Refresh only.

#pragma once

#include <QDialog>
#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QListWidget>
#include <QPixmap>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

#include <memory>

#include "panels/zupdfsidemenu.h"
#include "panels/zupdfsignaturevalidator.h"

class QAction;
class QDialog;
class QToolBar;
class ZuPDFDocument;

struct ZuPDFDigitalSignatureRowLayout {
  QRect text;
  QRect leftIcon;
  QRect rightIcon;
  QRect row;
};

class ZuPDFDigitalSignatureItemDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit ZuPDFDigitalSignatureItemDelegate(QObject* p_parent = nullptr);
  ~ZuPDFDigitalSignatureItemDelegate() override;

  int width() const { return m_width; }
  void setWidth(int p_width) { m_width = p_width; }
  ZuPDFDigitalSignatureRowLayout rowLayout(const QPoint& p_topLeft,
                                           const QModelIndex& p_index) const;
  QPixmap statePixmap(int p_state) const { return m_statePixmaps.value(p_state); }

  void paint(QPainter* p_painter,
             const QStyleOptionViewItem& p_option,
             const QModelIndex& p_index) const override;

 protected:
  bool editorEvent(QEvent* p_event,
                   QAbstractItemModel* p_model,
                   const QStyleOptionViewItem& p_option,
                   const QModelIndex& p_index) override;

 private:
  int m_width = 150;
  QFont m_font;
  std::unique_ptr<QFontMetrics> m_fontMetrics;
  QList<QPixmap> m_statePixmaps;
};

class ZuPDFDigitalSignaturesListWidgetWithVariableRowHeight : public QListWidget {
  Q_OBJECT

 public:
  using QListWidget::QListWidget;
  static void updateRowHeights(QListWidget* p_list);

 protected:
  void resizeEvent(QResizeEvent* p_event) override;
};

class ZuPDFDigitalSignaturesSideMenu : public QWidget, public ZuPDFSideMenu {
  Q_OBJECT

 public:
  enum Role {
    HandleRole = Qt::UserRole + 1,
    TextRole = Qt::UserRole + 2,
    StateRole = Qt::UserRole + 3,
    DetailsRole = Qt::UserRole + 4,
  };

  ZuPDFDigitalSignaturesSideMenu(QWidget* p_parent, ZuPDFDocumentView* p_view);
  ~ZuPDFDigitalSignaturesSideMenu() override;

  QListWidget* listWidget() const { return m_list; }
  QAction* detailsAction() const { return m_detailsAction; }
  QAction* refreshAction() const { return m_refreshAction; }
  bool isFilled() const { return m_filled; }
  // How many times the list was filled.
  int fillCount() const { return m_fillCount; }
  // The details window of the last Details, while it is open.
  QDialog* detailsWindow() const { return m_detailsWindow; }

  // Fetches and checks every signature of the document's stored file.
  static QList<ZuPDFSignatureValidation> validateSignatures(ZuPDFDocument* p_document,
                                                            QList<quint64>* p_handles);

 public slots:
  void onActionDetailsTriggered();
  void onActionRefreshTriggered();
  void onSignaturesListWidgetItemDoubleClicked(QListWidgetItem* p_item);
  void onSignaturesListWidgetItemSelectionChanged();

 protected:
  void showEvent(QShowEvent* p_event) override;

 private:
  void fillList();

  ZuPDFDigitalSignatureItemDelegate m_delegate;
  ZuPDFDigitalSignaturesListWidgetWithVariableRowHeight* m_list = nullptr;
  QToolBar* m_toolBar = nullptr;
  QAction* m_detailsAction = nullptr;
  QAction* m_refreshAction = nullptr;
  QPointer<QDialog> m_detailsWindow;
  bool m_filled = false;
  int m_fillCount = 0;
};
