/*
 * Shows the running version, checks for updates and starts the installation from one dialog.
 * execDialog builds the window and waits in a local event loop; the first showEvent queues
 * checkForUpdates, whose result code sets the status text and may switch the action button to
 * installing. The button's slot then either checks again or calls the updater, and a started
 * installation closes the window. The m_installStarted flag carries that outcome from the slot
 * back to the caller of execDialog, so it has to be set before the window closes.
 */
#include "shell/zuupdatewidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "services/zuguiutils.h"
#include "services/zusettings.h"
#include "services/zuupdateversion.h"
#include "shell/zuapplication.h"
#include "shell/zuupdatehelper.h"
#include "shell/zuupdatenewshelper.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace {
// Read in the constructor and written by the toggle slot; both must use the same key or the choice
// is lost at the next opening.
const char kCheckOnStartKey[] = "app/check_for_updates_on_start";
}

ZuUpdateWidget::ZuUpdateWidget(QWidget* p_parent) : QWidget(p_parent) {
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(tr("Current version"), this), 0, 0);
  auto* versionLabel = new QLabel(ZuUpdateVersion::currentText(), this);
  versionLabel->setObjectName(QStringLiteral("versionLabel"));
  grid->addWidget(versionLabel, 0, 1);
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);

  m_statusLabel = new QLabel(this);
  m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
  m_statusLabel->setWordWrap(true);
  m_statusLabel->setMinimumWidth(380);
  layout->addWidget(m_statusLabel);

  auto* changes = new QLabel(this);
  changes->setObjectName(QStringLiteral("showUpdateChangesLinkLabel"));
  changes->setText(QStringLiteral("<a style=\"color: #34667F\" href=\"%1\">%2</a>")
                       .arg(QStringLiteral("show-update-changes"), tr("Hints on changes")));
  connect(changes, &QLabel::linkActivated, this,
          &ZuUpdateWidget::onShowUpdateChangesLinkLabelLinkActivated);
  layout->addWidget(changes);

  m_checkOnStart = new QCheckBox(tr("Automatically check for updates on application start"), this);
  m_checkOnStart->setObjectName(QStringLiteral("checkForUpdatesOnAppStartCheckBox"));
  m_checkOnStart->setIcon(QIcon(QStringLiteral(":img/misc/checkbox_tick.svg")));
  ZuApplication* app = ZuApplication::instance();
  // Set before toggled is connected, so loading the value doesn't write it back. A key that isn't
  // stored yet gives an invalid variant, which toBool() turns into false, leaving the box
  // unchecked.
  if (app && app->settings())
    m_checkOnStart->setChecked(app->settings()->value(QLatin1String(kCheckOnStartKey)).toBool());
  connect(m_checkOnStart, &QCheckBox::toggled, this,
          &ZuUpdateWidget::onCheckForUpdatesOnAppStartCheckBoxToggled);
  layout->addWidget(m_checkOnStart);
  layout->addStretch(1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  m_actionButton = new QPushButton(this);
  m_actionButton->setObjectName(QStringLiteral("checkForOrInstallUpdatesButton"));
  m_actionButton->setIconSize(QSize(24, 24));
  connect(m_actionButton, &QPushButton::clicked, this,
          &ZuUpdateWidget::onCheckForOrInstallUpdatesButtonClicked);
  buttons->addWidget(m_actionButton);
  auto* closeButton =
      new QPushButton(QIcon(QStringLiteral(":img/misc/close.svg")), tr("Close"), this);
  closeButton->setObjectName(QStringLiteral("closeButton"));
  closeButton->setIconSize(QSize(24, 24));
  // A shortcut works wherever the focus is in the window, so Return closes the dialog even while
  // the action button has the focus.
  closeButton->setShortcut(QKeySequence(QStringLiteral("Return")));
  connect(closeButton, &QPushButton::clicked, this, &ZuUpdateWidget::onCloseButtonClicked);
  buttons->addWidget(closeButton);
  layout->addLayout(buttons);
  // Gives the action button its first text, icon and mode, so it must follow the creation of
  // m_actionButton.
  setInstallMode(false);
}

// Works with frame geometry, since move() on a top-level window also places the frame. Without a
// visible window to centre over, it falls back to centring on the screen.
void ZuUpdateWidget::placeOverParent(QWidget* p_window, QWidget* p_parent) {
  QWidget* over = p_parent ? p_parent->window() : nullptr;
  if (!p_window || !over || !over->isVisible()) {
    ZuCustomTitlebarWindow::centerOnScreen(p_window);
    return;
  }
  // Centred over the main window, kept on the screen that shows it.
  QRect geometry = p_window->frameGeometry();
  geometry.moveCenter(over->frameGeometry().center());
  if (QScreen* screen = over->screen()) {
    const QRect area = screen->availableGeometry();
    // right() is the last pixel inside the area, hence the + 1. On an area from 0 to 1919 a 400
    // pixel wide window may start at 1520 at most and then ends at 1919. The qMax covers a window
    // wider than the area: the upper bound would fall below the lower one, so it is raised and the
    // window sits at the left edge.
    geometry.moveLeft(qBound(area.left(), geometry.left(),
                             qMax(area.left(), area.right() - geometry.width() + 1)));
    geometry.moveTop(qBound(area.top(), geometry.top(),
                            qMax(area.top(), area.bottom() - geometry.height() + 1)));
  }
  p_window->move(geometry.topLeft());
}

void ZuUpdateWidget::execDialog(QWidget* p_parent, bool* p_installStarted) {
  auto* window = new ZuCustomTitlebarWindow(p_parent);
  window->setClosesOnEscape(true);
  window->setObjectName(QStringLiteral("updateWindow"));
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowModality(Qt::WindowModal);
  window->setWindowTitle(tr("Updates"));
  auto* widget = new ZuUpdateWidget(window);
  window->setCentralWidget(widget);
  QEventLoop loop;
  bool installStarted = false;
  // The flag is copied while the window is closing because the widget is deleted along with it and
  // can't be asked after exec(). If another handler has already prevented the close, the loop
  // keeps running. The loop as context object ends the connection before the captured locals go
  // out of scope.
  connect(window, &ZuResizeableTitlebarlessWindow::sClosing, &loop, [&](bool& p_preventClose) {
    if (p_preventClose)
      return;
    installStarted = widget->installStarted();
    loop.quit();
  });
  // Placed before it is shown: a window moved once its showing is under way can be put back
  // where it was made (the screen's corner) when the window manager maps it.
  window->adjustSize();
  placeOverParent(window, p_parent);
  window->show();
  loop.exec();
  // Callers that don't need the outcome may pass null.
  if (p_installStarted)
    *p_installStarted = installStarted;
}

void ZuUpdateWidget::showEvent(QShowEvent* p_event) {
  QWidget::showEvent(p_event);
  // A widget gets a show event each time it is shown again, so the flag limits the automatic check
  // to the first one.
  if (m_shownOnce)
    return;
  m_shownOnce = true;
  // Queued rather than called directly, so that the show event is finished before the check
  // starts.
  QTimer::singleShot(0, this, &ZuUpdateWidget::checkForUpdates);
}

void ZuUpdateWidget::checkForUpdates() {
  m_statusLabel->setText(tr("Check for updates, please wait ..."));
  // setText only schedules painting, which would have to wait for the event loop; repaint() draws
  // the message before the call below takes over.
  m_statusLabel->repaint();
  const int result = ZuUpdateHelper::instance()->checkForUpdates();
  QString text;
  if (result == 19) {
    text = tr("No updates available. The program is up to date.");
  } else if (result == 20) {
    text =
        tr("A newer version of the program is available. However, this must be installed and "
           "is not available via the automatic update.");
  } else if (result >= 21 && result <= 23) {
    // Codes 21 to 23 are the ones that offer the installation. Code 20 also reports a newer
    // version but leaves the button as it is, and a code not listed here counts as a failed check.
    text = tr("An update to a newer version of the program is available.");
    setInstallMode(true);
  } else if (result == 1) {
    text = tr("Checking for updates canceled.");
  } else {
    text = tr("Checking for updates failed.");
  }
  m_statusLabel->setText(text);
}

void ZuUpdateWidget::setInstallMode(bool p_install) {
  if (p_install) {
    m_actionButton->setText(tr("Install update"));
    m_actionButton->setIcon(QIcon(QStringLiteral(":img/misc/install.svg")));
  } else {
    m_actionButton->setText(tr("Check for updates again"));
    m_actionButton->setIcon(QIcon(QStringLiteral(":img/misc/refresh.svg")));
  }
  // This property is the sole record of the mode, and the click slot reads it to choose between
  // checking and installing. It must change together with text and icon, or the button would do
  // something other than it says.
  m_actionButton->setProperty("install", p_install);
}

void ZuUpdateWidget::onCheckForUpdatesOnAppStartCheckBoxToggled(bool p_checked) {
  ZuApplication* app = ZuApplication::instance();
  if (app && app->settings())
    app->settings()->setValue(QLatin1String(kCheckOnStartKey), p_checked);
}

void ZuUpdateWidget::onShowUpdateChangesLinkLabelLinkActivated(const QString& p_link) {
  Q_UNUSED(p_link);
  // Waits until the news window closes, so the line below runs after the user is done with it.
  ZuUpdateNewsHelper::instance()->showAllNews(this);
  unsetCursor();
}

void ZuUpdateWidget::onCheckForOrInstallUpdatesButtonClicked() {
  if (m_actionButton->property("install").toBool()) {
    // Reset first so that an earlier attempt can't count as this one. If the updater leaves it
    // false, the dialog stays open in install mode and the user can try again.
    m_installStarted = false;
    ZuUpdateHelper::instance()->installUpdate(&m_installStarted, this);
    if (m_installStarted)
      onCloseButtonClicked();
  } else {
    checkForUpdates();
  }
}

void ZuUpdateWidget::onCloseButtonClicked() {
  ZuGuiUtils::closeHostWindow(this);
}
