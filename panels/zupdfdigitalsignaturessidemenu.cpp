/*
 * Lists a document's digital signatures with their validation state and shows the details of one
 * on request. validateSignatures() reads the signatures from the engine, loads the stored file's
 * bytes and has each signature checked against them; fillList() turns the results into rows,
 * keeping text, state and details under item roles. The delegate reads text and state back to
 * measure and paint a row. Its width, set when the list is resized, decides where the text wraps,
 * so row heights are worked out again after a fill and after a resize.
 */
#include "panels/zupdfdigitalsignaturessidemenu.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPainter>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

#include "model/zupdfdocument.h"
#include "model/zupdfsignaturehelper.h"
#include "panels/zupdfsidepanelutils.h"
#include "view/zupdfdocumentview.h"
#include "widgets/kit/zuwidgetservices.h"

// ---- Delegate ----

ZuPDFDigitalSignatureItemDelegate::ZuPDFDigitalSignatureItemDelegate(QObject* p_parent)
    : QStyledItemDelegate(p_parent) {
  // The metrics are built from the finished font: paint() draws with the same one, so the text
  // wraps just as rowLayout() measured it.
  m_font = QApplication::font();
  m_font.setPointSize(8);
  m_fontMetrics = std::make_unique<QFontMetrics>(m_font);
  // The order is a contract: statePixmap() uses the validation state as an index into this list,
  // so a name that moves gives another state its icon. A state outside the list yields a null
  // pixmap.
  for (const char* name : {"unknown", "cert", "timestamp", "valid", "invalid", "unsafe", "error"})
    m_statePixmaps.append(
        ZuWidgetServices::loadIcon(
            QStringLiteral(":img/sidemenu/dsignatures/%1.svg").arg(QLatin1String(name)))
            .pixmap(24, 24));
}

ZuPDFDigitalSignatureItemDelegate::~ZuPDFDigitalSignatureItemDelegate() = default;

// Places text and icons of one row, for paint() with the real corner and for updateRowHeights()
// with (0, 0), so both agree on the height. With m_width 300 the text gets 252 pixels between two
// 24 pixel icon columns; if it wraps to a height of 40, the row is 50 high and the icons start 13
// below its top.
ZuPDFDigitalSignatureRowLayout ZuPDFDigitalSignatureItemDelegate::rowLayout(
    const QPoint& p_topLeft,
    const QModelIndex& p_index) const {
  ZuPDFDigitalSignatureRowLayout layout;
  // Below 150 the row keeps that width, so the text column never gets narrower than 102 pixels,
  // even when resizeEvent() sets a width of 0.
  const int w = qMax(m_width, 150);
  const QString text = p_index.data(ZuPDFDigitalSignaturesSideMenu::TextRole).toString();
  const int h =
      m_fontMetrics->boundingRect(QRect(0, 0, w - 48, 1), Qt::TextWordWrap, text).height();
  const int x = p_topLeft.x();
  const int y = p_topLeft.y();
  layout.row = QRect(x, y, w, qMax(h + 10, 24));
  layout.text = QRect(x + 24, y + 5, w - 48, h);
  layout.leftIcon = QRect(x, y + layout.row.height() / 2 - 12, 24, 24);
  layout.rightIcon = QRect(x + layout.row.width() - 24, y + layout.row.height() / 2 - 12, 24, 24);
  return layout;
}

void ZuPDFDigitalSignatureItemDelegate::paint(QPainter* p_painter,
                                              const QStyleOptionViewItem& p_option,
                                              const QModelIndex& p_index) const {
  p_painter->save();
  p_painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
  const QRect r = p_option.rect.adjusted(0, 0, -1, -1);
  if (p_option.state & (QStyle::State_Selected | QStyle::State_MouseOver)) {
    const int alpha = (p_option.state & QStyle::State_Selected) ? 48 : 24;
    p_painter->fillRect(r, QColor(48, 96, 255, alpha));
    p_painter->setPen(QColor(48, 96, 255, 128));
    p_painter->drawRect(r);
  }
  const ZuPDFDigitalSignatureRowLayout layout = rowLayout(p_option.rect.topLeft(), p_index);
  // The state icon on the left; the right place stays free for the reader's eye.
  const int state = p_index.data(ZuPDFDigitalSignaturesSideMenu::StateRole).toInt();
  p_painter->drawPixmap(layout.leftIcon, statePixmap(state));
  p_painter->setFont(m_font);
  p_painter->setPen(state == ZuPDFSignatureValidation::Invalid ||
                            state == ZuPDFSignatureValidation::Error
                        ? QColor(176, 32, 32)
                        : QColor(32, 32, 32));
  p_painter->drawText(layout.text, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                      p_index.data(ZuPDFDigitalSignaturesSideMenu::TextRole).toString());
  p_painter->restore();
}

bool ZuPDFDigitalSignatureItemDelegate::editorEvent(QEvent* p_event,
                                                    QAbstractItemModel* p_model,
                                                    const QStyleOptionViewItem& p_option,
                                                    const QModelIndex& p_index) {
  return QStyledItemDelegate::editorEvent(p_event, p_model, p_option, p_index);
}

// ---- List ----

void ZuPDFDigitalSignaturesListWidgetWithVariableRowHeight::updateRowHeights(QListWidget* p_list) {
  if (!p_list || !p_list->model())
    return;
  if (auto* delegate = qobject_cast<ZuPDFDigitalSignatureItemDelegate*>(p_list->itemDelegate()))
    for (int i = 0; i < p_list->count(); ++i) {
      QListWidgetItem* item = p_list->item(i);
      // The hint is stored in the item and goes stale when the text or the delegate's width
      // changes; both callers run this after such a change.
      item->setSizeHint(delegate->rowLayout(QPoint(0, 0), p_list->model()->index(i, 0)).row.size());
    }
  emit p_list->model()->layoutChanged();
}

void ZuPDFDigitalSignaturesListWidgetWithVariableRowHeight::resizeEvent(QResizeEvent* p_event) {
  QListWidget::resizeEvent(p_event);
  auto* delegate = qobject_cast<ZuPDFDigitalSignatureItemDelegate*>(itemDelegate());
  if (!model() || !delegate)
    return;
  const int width = p_event->size().width();
  // Twenty pixels are kept back from the event's width: 300 gives 280. At 20 or less the width
  // becomes 0, which rowLayout() raises to 150.
  delegate->setWidth(width >= 21 ? width - 20 : 0);
  updateRowHeights(this);
}

// ---- Panel ----

ZuPDFDigitalSignaturesSideMenu::ZuPDFDigitalSignaturesSideMenu(QWidget* p_parent,
                                                               ZuPDFDocumentView* p_view)
    : QWidget(p_parent), ZuPDFSideMenu(ZuPDFSideMenuIds::DigitalSignatures, p_view) {
  m_detailsAction =
      ZuSidePanelUtils::makeAction(this, tr("Details"), QStringLiteral(":img/misc/about.svg"),
                                   tr("Show detailed information about the signature."));
  m_detailsAction->setEnabled(false);
  m_refreshAction =
      ZuSidePanelUtils::makeAction(this, tr("Refresh"), QStringLiteral(":img/misc/refresh.svg"),
                                   tr("Refetch information and revalidate all signatures."));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(0);
  m_toolBar = new QToolBar(this);
  m_toolBar->setIconSize(QSize(24, 24));
  m_toolBar->addAction(m_detailsAction);
  m_toolBar->addAction(m_refreshAction);
  layout->addWidget(m_toolBar);

  m_list = new ZuPDFDigitalSignaturesListWidgetWithVariableRowHeight(this);
  m_list->setDragEnabled(false);
  m_list->setAcceptDrops(false);
  m_list->setDropIndicatorShown(false);
  m_list->setDragDropMode(QAbstractItemView::NoDragDrop);
  m_list->setStyleSheet(ZuWidgetServices::styleSheet(QStringLiteral(":style/listwidget.qss")));
  m_list->setMouseTracking(true);
  m_list->setItemDelegate(&m_delegate);
  m_list->setContextMenuPolicy(Qt::ActionsContextMenu);
  m_list->addAction(m_detailsAction);
  layout->addWidget(m_list, 1);

  connect(m_detailsAction, &QAction::triggered, this,
          &ZuPDFDigitalSignaturesSideMenu::onActionDetailsTriggered);
  connect(m_refreshAction, &QAction::triggered, this,
          &ZuPDFDigitalSignaturesSideMenu::onActionRefreshTriggered);
  connect(m_list, &QListWidget::itemDoubleClicked, this,
          &ZuPDFDigitalSignaturesSideMenu::onSignaturesListWidgetItemDoubleClicked);
  connect(m_list, &QListWidget::itemSelectionChanged, this,
          &ZuPDFDigitalSignaturesSideMenu::onSignaturesListWidgetItemSelectionChanged);
}

ZuPDFDigitalSignaturesSideMenu::~ZuPDFDigitalSignaturesSideMenu() {
  // The details window is a child of the top-level window, so it would outlive the panel; if it
  // was closed already, the QPointer is null and the delete does nothing.
  delete m_detailsWindow;
  // Deleted by hand because m_delegate is a member: members are destroyed before the QWidget base
  // deletes its children, and the list would be left with a dangling delegate.
  delete m_list;
  m_list = nullptr;
}

// Results come in the order of the signatures, and p_handles, which may be null, gets one handle
// for each at the same position. A document without a handle or without signatures gives an empty
// list, and the file is not opened.
QList<ZuPDFSignatureValidation> ZuPDFDigitalSignaturesSideMenu::validateSignatures(
    ZuPDFDocument* p_document,
    QList<quint64>* p_handles) {
  QList<ZuPDFSignatureValidation> results;
  if (!p_document || !p_document->handle())
    return results;
  const QList<ZuPDFSignatureData> signatures =
      ZuPDFSignatureHelper::readSignatures(p_document->handle());
  if (signatures.isEmpty())
    return results;
  // The byte ranges count in the file the engine read: the backup copy when it read one.
  QString path = p_document->backupPath();
  if (path.isEmpty() || !QFile::exists(path))
    path = p_document->filePath();
  if (path.isEmpty() || !QFile::exists(path))
    path = p_document->path();
  QFile file(path);
  // Stays empty when the file cannot be opened, is empty, or has 2147483647 bytes or more: the
  // length below is passed as an int.
  QByteArray bytes;
  // Mapped, not read: a large file is not copied as a whole.
  if (file.open(QIODevice::ReadOnly) && file.size() > 0 && file.size() < (qint64(1) << 31) - 1) {
    // fromRawData() wraps the mapping without a copy, and the mapping ends with the QFile. The
    // validation therefore has to run while file is in scope, and bytes must not be kept beyond
    // it.
    if (uchar* mapped = file.map(0, file.size()))
      bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), int(file.size()));
    else
      bytes = file.readAll();
  }
  // A warning only: the loop still runs with the empty bytes, so each signature gets a result.
  if (bytes.isEmpty())
    qWarning("[ZuPDFDigitalSignaturesSideMenu::validateSignatures] cannot read %s",
             qPrintable(path));
  for (const ZuPDFSignatureData& signature : signatures) {
    results.append(ZuPDFSignatureValidator::validate(signature, bytes));
    if (p_handles)
      p_handles->append(quint64(quintptr(signature.handle)));
  }
  return results;
}

void ZuPDFDigitalSignaturesSideMenu::fillList() {
  m_list->clear();
  QList<quint64> handles;
  const QList<ZuPDFSignatureValidation> results =
      validateSignatures(documentView() ? documentView()->pdfDocument() : nullptr, &handles);
  for (int i = 0; i < results.size(); ++i) {
    auto* item = new QListWidgetItem(m_list);
    item->setData(HandleRole, qulonglong(handles.value(i)));
    item->setData(TextRole, results.at(i).text);
    item->setData(StateRole, results.at(i).state);
    item->setData(DetailsRole, results.at(i).details);
  }
  ZuPDFDigitalSignaturesListWidgetWithVariableRowHeight::updateRowHeights(m_list);
  m_detailsAction->setEnabled(m_list->currentItem() != nullptr);
  ++m_fillCount;
}

void ZuPDFDigitalSignaturesSideMenu::showEvent(QShowEvent* p_event) {
  QWidget::showEvent(p_event);
  // The first show fills the list, later ones keep it. Refresh does not touch m_filled, so a
  // refresh before the first show does not replace that fill.
  if (!isVisible() || m_filled)
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  fillList();
  m_filled = true;
  QApplication::restoreOverrideCursor();
}

void ZuPDFDigitalSignaturesSideMenu::onActionRefreshTriggered() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  fillList();
  QApplication::restoreOverrideCursor();
}

void ZuPDFDigitalSignaturesSideMenu::onSignaturesListWidgetItemSelectionChanged() {
  m_detailsAction->setEnabled(m_list->currentItem() != nullptr);
}

// The argument is not needed: the details come from the current item, which the mouse press has
// already made the clicked one.
void ZuPDFDigitalSignaturesSideMenu::onSignaturesListWidgetItemDoubleClicked(QListWidgetItem*) {
  onActionDetailsTriggered();
}

void ZuPDFDigitalSignaturesSideMenu::onActionDetailsTriggered() {
  QListWidgetItem* item = m_list->currentItem();
  if (!item)
    return;
  // A plain window beside the document, one at a time; it runs no event loop of its own.
  delete m_detailsWindow;
  auto* window = new QDialog(this->window());
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(tr("Signature details"));
  auto* layout = new QVBoxLayout(window);
  auto* browser = new QTextBrowser(window);
  browser->setHtml(item->data(DetailsRole).toString());
  layout->addWidget(browser);
  window->resize(480, 320);
  m_detailsWindow = window;
  window->show();
}
