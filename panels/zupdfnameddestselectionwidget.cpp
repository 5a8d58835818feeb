/*
 * Fills a list from a pool thread while the window stays responsive. The constructor builds the
 * widgets and starts fillNamedDestsList, which reads the names and hands them to the onStart_,
 * onProgress_ and onEnd_ slots on the widget's thread, waiting for each call to finish. The two
 * threads share just the atomic flags m_abort and m_running, and the widgets are touched by the
 * slots alone. Closing and destruction go through stopWorker, so the worker has ended before the
 * members it uses go away.
 */
#include "panels/zupdfnameddestselectionwidget.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QThreadPool>
#include <QVBoxLayout>

#include "model/zupdfdestination.h"
#include "services/zuguiutils.h"
#include "services/zuwaitwatch.h"
#include "widgets/kit/zuwidgetservices.h"

ZuPDFNamedDestSelectionWidget::ZuPDFNamedDestSelectionWidget(QWidget* p_parent,
                                                             FPDF_DOCUMENT p_document)
    : QWidget(p_parent), m_document(p_document) {
  setObjectName(QStringLiteral("ZuPDFNamedDestSelectionWidget"));
  resize(400, 550);
  setMinimumSize(400, 550);
  auto* layout = new QVBoxLayout(this);
  layout->setObjectName(QStringLiteral("verticalLayout"));
  auto* label = new QLabel(tr("Named page destinations:"), this);
  label->setObjectName(QStringLiteral("namedDestsLabel"));
  m_list = new QListWidget(this);
  m_list->setObjectName(QStringLiteral("namedDestsListWidget"));
  m_list->setUniformItemSizes(true);
  m_progressHintLabel = new QLabel(tr("Browsing destinations ... please wait"), this);
  m_progressHintLabel->setObjectName(QStringLiteral("progressHintLabel"));
  m_progressBar = new QProgressBar(this);
  m_progressBar->setObjectName(QStringLiteral("progressBar"));
  auto* buttons = new QHBoxLayout;
  buttons->setObjectName(QStringLiteral("horizontalLayout"));
  buttons->setContentsMargins(0, 9, 0, 0);
  buttons->addStretch(1);
  m_selectButton = new QPushButton(tr("Select"), this);
  m_selectButton->setObjectName(QStringLiteral("selectButton"));
  m_selectButton->setIcon(
      ZuWidgetServices::loadIcon(QStringLiteral(":/img/misc/checkbox_tick_24x24.png")));
  m_selectButton->setIconSize(QSize(24, 24));
  m_selectButton->setFixedHeight(30);
  m_cancelButton = new QPushButton(tr("Cancel"), this);
  m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
  m_cancelButton->setIcon(ZuWidgetServices::loadIcon(QStringLiteral(":/img/misc/close_24x24.png")));
  m_cancelButton->setIconSize(QSize(24, 24));
  m_cancelButton->setFixedHeight(30);
  buttons->addWidget(m_selectButton);
  buttons->addWidget(m_cancelButton);
  layout->addWidget(label);
  layout->addWidget(m_list);
  layout->addWidget(m_progressHintLabel);
  layout->addWidget(m_progressBar);
  layout->addLayout(buttons);
  // Matches the on_ slots to the children by object name, so it must follow the creation and
  // naming of the widgets.
  QMetaObject::connectSlotsByName(this);
  m_progressHintLabel->hide();
  m_progressBar->hide();
  m_selectButton->setEnabled(false);
  // Set before the start, not inside the worker: a stopWorker that comes before the pool gets to
  // the task must still wait for it.
  m_running = true;
  QThreadPool::globalInstance()->start([this]() {
    fillNamedDestsList();
    // The worker's last access to the widget: once this is false, the waiting thread may go on to
    // destroy it.
    m_running = false;
  });
}

ZuPDFNamedDestSelectionWidget::~ZuPDFNamedDestSelectionWidget() {
  // Done in this destructor's body, while the slots and the flags that the worker uses still
  // exist.
  stopWorker();
}

void ZuPDFNamedDestSelectionWidget::stopWorker() {
  // Nothing sets the flag back, so a stopped chooser can't be filled again; a second stop finds
  // the worker already ended.
  m_abort = true;
  // A worker handing over a batch waits for this thread: its call is served (and does
  // nothing, the flag being set) so that it can see the flag and end.
  ZuWaitWatch::waitUntil(
      [this]() {
        // Serves just the queued calls to this widget, so no input or paint event is handled in
        // the middle of the wait. It has to run on the widget's own thread.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        return !m_running;
      },
      "a wait for the named destinations' worker");
}

void ZuPDFNamedDestSelectionWidget::fillNamedDestsList() {
  if (m_abort || !m_document)
    return;
  const int count = ZuPDFDestinationHelper::namedDestinationCount(m_document);
  // The slots are named by strings, so a renamed slot fails at run time and not in the build. The
  // blocking call also keeps the worker from running ahead of the list.
  QMetaObject::invokeMethod(this, "onStart_fillNamedDestsList", Qt::BlockingQueuedConnection,
                            Q_ARG(int, count));
  QStringList batch;
  batch.reserve(BatchSize);
  for (int i = 0; i < count; ++i) {
    if (m_abort)
      return;
    batch.append(ZuPDFDestinationHelper::namedDestinationName(m_document, i));
    if (m_abort)
      return;
    // Names travel in blocks to spare a thread switch for each one: 4500 names go as 2000, 2000
    // and, after the loop, the remaining 500. With exactly 4000 nothing is left over and the last
    // call is skipped.
    if (batch.size() == BatchSize) {
      QMetaObject::invokeMethod(this, "onProgress_fillNamedDestsList", Qt::BlockingQueuedConnection,
                                Q_ARG(QStringList, batch));
      batch.clear();
    }
  }
  if (m_abort)
    return;
  if (!batch.isEmpty())
    QMetaObject::invokeMethod(this, "onProgress_fillNamedDestsList", Qt::BlockingQueuedConnection,
                              Q_ARG(QStringList, batch));
  if (m_abort)
    return;
  QMetaObject::invokeMethod(this, "onEnd_fillNamedDestsList", Qt::BlockingQueuedConnection);
}

void ZuPDFNamedDestSelectionWidget::onStart_fillNamedDestsList(int p_countNamedDests) {
  if (m_abort)
    return;
  m_list->clear();
  m_progressHintLabel->show();
  m_progressBar->show();
  m_progressBar->setRange(0, p_countNamedDests);
  m_progressBar->setValue(0);
}

void ZuPDFNamedDestSelectionWidget::onProgress_fillNamedDestsList(
    const QStringList& newNamedDestNames) {
  if (m_abort)
    return;
  m_list->addItems(newNamedDestNames);
  m_list->update();
  // One list entry per name read, so the entry count is the progress and ends at the range set in
  // onStart_.
  m_progressBar->setValue(m_list->count());
}

void ZuPDFNamedDestSelectionWidget::onEnd_fillNamedDestsList() {
  if (m_abort)
    return;
  m_progressHintLabel->hide();
  m_progressBar->hide();
}

void ZuPDFNamedDestSelectionWidget::on_namedDestsListWidget_currentItemChanged(
    QListWidgetItem* p_current,
    QListWidgetItem*) {
  m_selectButton->setEnabled(p_current != nullptr);
}

void ZuPDFNamedDestSelectionWidget::on_selectButton_clicked() {
  QListWidgetItem* current = m_list->currentItem();
  if (!current)
    return;
  // The name is read and announced before the close is asked for, while the item surely still
  // exists.
  emit sSelectRequest(current->text());
  ZuGuiUtils::closeHostWindow(this);
}

void ZuPDFNamedDestSelectionWidget::on_namedDestsListWidget_itemDoubleClicked(
    QListWidgetItem* p_item) {
  // A double click counts as a press of Select, so it obeys the same conditions.
  if (!p_item || !m_selectButton->isEnabled() || !m_list->currentItem())
    return;
  on_selectButton_clicked();
}

void ZuPDFNamedDestSelectionWidget::on_cancelButton_clicked() {
  ZuGuiUtils::closeHostWindow(this);
}

void ZuPDFNamedDestSelectionWidget::onCustomTitlebarWindowWindowClosing(bool& p_preventClose) {
  stopWorker();
  // The close is not held up: by now the worker has ended.
  p_preventClose = false;
}

void ZuPDFNamedDestSelectionWidget::closeEvent(QCloseEvent* p_event) {
  QWidget::closeEvent(p_event);
  stopWorker();
}
