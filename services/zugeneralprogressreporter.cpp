#include "services/zugeneralprogressreporter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QThread>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <algorithm>

#include "services/zuprogresswindowfactory.h"

// ---------------------------------------------------------------------------------------------
// ZuGeneralProgress

namespace {
// The windows of the progresses alive.
QList<const QWidget*>& progressWindows() {
  static QList<const QWidget*> s_windows;
  return s_windows;
}
}  // namespace

bool ZuGeneralProgress::isProgressWindow(const QWidget* p_window) {
  return p_window && progressWindows().contains(p_window);
}

bool ZuGeneralProgress::isProgressWindow(const QWindow* p_window) {
  if (!p_window)
    return false;
  for (const QWidget* window : progressWindows())
    if (window->windowHandle() == p_window)
      return true;
  return false;
}

void ZuGeneralProgress::bringToFront() {
  for (const QWidget* window : progressWindows()) {
    if (!window->isVisible())
      continue;
    auto* shown = const_cast<QWidget*>(window);
    shown->raise();
    shown->activateWindow();
  }
}

namespace {
std::function<bool(const QWidget*)>& inputKeeper() {
  static std::function<bool(const QWidget*)> s_keeper;
  return s_keeper;
}
}  // namespace

void ZuGeneralProgress::setInputKeeper(
    const std::function<bool(const QWidget* p_topLevel)>& p_keeper) {
  inputKeeper() = p_keeper;
}

QWidget* ZuGeneralProgress::frontWindow() {
  const QList<const QWidget*>& windows = progressWindows();
  for (auto it = windows.crbegin(); it != windows.crend(); ++it)
    if ((*it)->isVisible())
      return const_cast<QWidget*>(*it);
  return nullptr;
}

ZuGeneralProgress::ZuGeneralProgress(QWidget* p_parentWidget,
                                     double p_showDelayMs,
                                     int p_alignment,
                                     bool p_titlebarWindow)
    : QObject(nullptr),
      m_parentWidget(p_parentWidget),
      m_showDelayMs(p_showDelayMs),
      m_alignment(p_alignment),
      m_titlebarWindow(p_titlebarWindow) {}

ZuGeneralProgress::~ZuGeneralProgress() {
  destroyWindow();
}

void ZuGeneralProgress::setCancelButtonVisible(bool p_visible) {
  m_cancelButtonVisible = p_visible;
}

void ZuGeneralProgress::createWindow(const QString& p_text,
                                     const QString& p_title,
                                     qint64 p_elapsedMs) {
  destroyWindow();
  m_clock = new QElapsedTimer();
  m_clock->start();
  m_clockOffsetMs = p_elapsedMs;

  QWidget* topLevel = m_parentWidget ? m_parentWidget->window() : nullptr;
  if (m_titlebarWindow) {
    m_content = new QWidget();
    ZuProgressWindowOptions options;
    options.parent = topLevel;
    options.title = p_title;
    options.content = m_content;
    options.closeButtonVisible = m_cancelButtonVisible;
    options.onCloseRequested = [this]() { emit sCancelRequested(); };
    m_window = ZuProgressWindow::createTitled(options);
  } else {
    m_content = new QWidget(topLevel, Qt::Window | Qt::FramelessWindowHint);
    m_content->setWindowModality(Qt::WindowModal);
    m_window = m_content;
  }

  auto* layout = new QVBoxLayout(m_content);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(10);
  m_label = new QLabel(p_text, m_content);
  layout->addWidget(m_label);
  m_progressBar = new QProgressBar(m_content);
  m_progressBar->setRange(0, BarMaximum);
  layout->addWidget(m_progressBar);
  if (m_cancelButtonVisible) {
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* cancel = new QPushButton(tr("Cancel"), m_content);
    connect(cancel, &QPushButton::clicked, this, &ZuGeneralProgress::sCancelRequested);
    row->addWidget(cancel);
    layout->addLayout(row);
  }

  if (topLevel && inputKeeper() && inputKeeper()(topLevel))
    m_window->setWindowModality(Qt::NonModal);

  // Shown once so that the layout gives the content its size.
  m_window->show();
  layout->invalidate();
  m_window->hide();

  const QSize parentSize = m_parentWidget ? m_parentWidget->size() : QSize();
  const QSize contentSize = m_content->size();
  int x = 0;
  int y = 0;
  if (m_alignment & Qt::AlignRight)
    x = parentSize.width() - contentSize.width();
  else if (m_alignment & Qt::AlignHCenter)
    x = parentSize.width() / 2 - contentSize.width() / 2;
  if (m_alignment & Qt::AlignBottom)
    y = parentSize.height() - contentSize.height();
  else if (m_alignment & Qt::AlignVCenter)
    y = parentSize.height() / 2 - contentSize.height() / 2;
  const QPoint position = m_parentWidget ? m_parentWidget->mapToGlobal(QPoint(x, y)) : QPoint(x, y);
  m_window->move(position);
  m_window->resize(m_window->size().expandedTo(contentSize));
  progressWindows().append(m_window);

  updateVisibility();
}

void ZuGeneralProgress::destroyWindow() {
  delete m_clock;
  m_clock = nullptr;
  if (m_window) {
    progressWindows().removeAll(m_window);
    m_window->hide();
    delete m_window;
  }
  m_window = nullptr;
  m_content = nullptr;
  m_label = nullptr;
  m_progressBar = nullptr;
}

void ZuGeneralProgress::updateVisibility() {
  if (!m_window || !m_clock)
    return;
  const bool delayPassed =
      static_cast<double>(m_clock->elapsed() + m_clockOffsetMs) >= m_showDelayMs;
  if (m_window->isHidden() && delayPassed) {
    m_window->show();
    m_window->raise();
    m_window->repaint();
    QApplication::processEvents();
  } else if (m_window->isVisible() && !delayPassed) {
    m_window->hide();
    QApplication::processEvents();
  }
}

// ---------------------------------------------------------------------------------------------
// ZuGeneralProgressReporter

namespace {
// Reporters alive on the GUI thread, and those of them that let the view's keys through.
int s_runningWork = 0;
int s_viewKeyWork = 0;
}  // namespace

ZuGeneralProgressReporter::ZuGeneralProgressReporter(QWidget* p_parentWidget,
                                                     const QString& p_text,
                                                     int p_total,
                                                     double p_showDelayMs,
                                                     int p_alignment,
                                                     bool p_titlebarWindow,
                                                     const QString& p_title)
    : ZuProgressReportInterface(p_total),
      m_generalProgress(p_parentWidget, p_showDelayMs, p_alignment, p_titlebarWindow),
      m_title(p_title),
      m_text(p_text) {
  m_countsAsWork = qApp && QThread::currentThread() == qApp->thread();
  if (m_countsAsWork)
    ++s_runningWork;
}

ZuGeneralProgressReporter::~ZuGeneralProgressReporter() {
  m_generalProgress.destroyWindow();
  delete m_pollClock;
  delete m_firstReportClock;
  setLettingViewKeysThrough(false);
  if (m_countsAsWork)
    --s_runningWork;
}

bool ZuGeneralProgressReporter::isWorkRunning() {
  return s_runningWork > 0;
}

void ZuGeneralProgressReporter::setLettingViewKeysThrough(bool p_on) {
  if (!m_countsAsWork || p_on == m_lettingViewKeysThrough)
    return;
  m_lettingViewKeysThrough = p_on;
  s_viewKeyWork += p_on ? 1 : -1;
}

bool ZuGeneralProgressReporter::isViewKeyWorkOnly() {
  return s_runningWork > 0 && s_viewKeyWork == s_runningWork;
}

namespace {
std::function<void()>& pendingInputRunner() {
  static std::function<void()> s_runner;
  return s_runner;
}
}  // namespace

void ZuGeneralProgressReporter::runPendingInput() {
  if (!isWorkRunning() && pendingInputRunner())
    pendingInputRunner()();
}

void ZuGeneralProgressReporter::setPendingInputRunner(const std::function<void()>& p_runner) {
  pendingInputRunner() = p_runner;
}

void ZuGeneralProgressReporter::setCancellable(bool p_cancellable) {
  m_generalProgress.setCancelButtonVisible(p_cancellable);
  if (p_cancellable)
    QObject::connect(
        &m_generalProgress, &ZuGeneralProgress::sCancelRequested, &m_generalProgress,
        [this]() { m_cancelRequested = true; }, Qt::UniqueConnection);
}

bool ZuGeneralProgressReporter::isCancelRequested() {
  if (m_cancelRequested || (!m_generalProgress.isCancelButtonVisible() && !m_lettingEventsThrough))
    return m_cancelRequested;
  if (!m_pollClock) {
    m_pollClock = new QElapsedTimer();
    m_pollClock->start();
  }
  if (m_pollClock->elapsed() >= 50) {
    m_pollClock->restart();
    // Work that lets events through does so from its start, not only once its window shows:
    // the window below keeps drawing and its timers run, while the input meant for it waits
    // for the work's end (isWorkRunning).
    if (m_lettingEventsThrough ||
        (m_generalProgress.window() && m_generalProgress.window()->isVisible()))
      QApplication::processEvents();
  }
  return m_cancelRequested;
}

void ZuGeneralProgressReporter::progressChanged() {
  ZuProgressReportInterface::progressChanged();
  if (!isLazy())
    report();
}

void ZuGeneralProgressReporter::report() {
  if (!m_windowMade) {
    // Made only once it may show, a file that opens in milliseconds costs no window at all.
    qint64 waited = 0;
    if (m_windowMadeOnlyToShow && m_generalProgress.showDelayMs() > 0) {
      if (!m_firstReportClock) {
        m_firstReportClock = new QElapsedTimer();
        m_firstReportClock->start();
      }
      waited = m_firstReportClock->elapsed();
      if (static_cast<double>(waited) < m_generalProgress.showDelayMs())
        return;
    }
    m_windowMade = true;
    m_generalProgress.createWindow(m_text, m_title, waited);
  }
  QWidget* window = m_generalProgress.window();
  QProgressBar* bar = m_generalProgress.progressBar();
  QLabel* label = m_generalProgress.label();
  if (!window || !bar || !label)
    return;

  if (total() <= 0) {
    // Unknown total: a busy bar, and the label counts the step being worked on.
    if (bar->maximum() != 0) {
      bar->setRange(0, 0);
      window->repaint();
      m_generalProgress.updateVisibility();
    }
    label->setText(QStringLiteral("%1 (%2)").arg(m_text).arg(progress() + 1));
    window->repaint();
    m_generalProgress.updateVisibility();
    return;
  }

  const double fraction = std::clamp(static_cast<double>(progress()) / total(), 0.0, 1.0);
  const int value = static_cast<int>(fraction * ZuGeneralProgress::BarMaximum);
  if (value != bar->value()) {
    if (bar->maximum() != ZuGeneralProgress::BarMaximum)
      bar->setMaximum(ZuGeneralProgress::BarMaximum);
    bar->setValue(value);
    window->repaint();
    m_generalProgress.updateVisibility();
  }
}
