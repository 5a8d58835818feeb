/*
 * Builds the start page and keeps its two side columns, last files and extras, in step with the
 * settings. Each show event rebuilds the file list; the first one also builds the extras and
 * applies the stored fold flags. Folding stores the flag and then resizes the page, so the main
 * widget can place it again. File and link clicks end in commands, main widget menus or
 * ZuMainMenu::openRecentFile. The unfold buttons are siblings of the page, so their position and
 * visibility are set by hand.
 */
#include "mainwindow/zulandingpage.h"

#include "ui_zulandingpage.h"

#include "commands/framework/zucommandaction.h"
#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "mainwindow/zumainmenu.h"
#include "mainwindow/zumainwidget.h"
#include "services/zuguiutils.h"
#include "services/zukithooks.h"
#include "services/zurecentfiles.h"
#include "services/zusettings.h"
#include "widgets/kit/zukitutils.h"
#include "widgets/kit/zuorientablepushbutton.h"
#include "widgets/kit/zuwidgetservices.h"
#include "widgets/ribbon/zuribbon.h"

#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kLastFilesVisible = QStringLiteral("landing_page/last_files_visible");
const QString kExtrasVisible = QStringLiteral("landing_page/extras_visible");
// The product's web site, shown as the "Product website" link.
const QString kProductWebsite = QStringLiteral("https://www.example.org/pdfquillmark2");
}  // namespace

ZuLandingPageWidget::ZuLandingPageWidget(QWidget* p_parent)
    : QWidget(p_parent),
      m_ui(new Ui::ZuLandingPageWidget),
      m_mainWidget(qobject_cast<ZuMainWidget*>(p_parent)) {
  ZuWidgetServices::ensureResources();
  // setupUi also connects slots such as on_openFileButton_clicked to the form's objects by name,
  // so no connect call for them appears here. Renaming such a slot or its widget breaks the link
  // without a compile error.
  m_ui->setupUi(this);
  m_ui->appTitleLabel->setText(QStringLiteral("PDF Quillmark Plus 2"));
  m_ui->appVersionLabel->setText(QStringLiteral("Version 2.10.008 (64 Bit)"));
  m_ui->websiteLabel->setText(
      QStringLiteral("<a href=\"%2\">%1</a>").arg(tr("Product website"), kProductWebsite));
  m_ui->copyrightLabel->setText(
      tr("Copyright (C) The PDF Quillmark Plus 2 developers. All rights reserved."));
  // The leading dot limits the rule to plain QWidget objects, so labels and buttons inside keep
  // their own background. Plain QWidget descendants do match, hence the transparent rules for the
  // two inner widgets below.
  m_ui->titleWidget->setStyleSheet(
      QStringLiteral(".QWidget{background: url(:/img/landing/quillmark_v2/bg_title.png) }"));
  m_ui->firstStepsWidget->setStyleSheet(
      QStringLiteral(".QWidget{background: url(:/img/landing/quillmark_v2/bg_firststeps.png) }"));
  m_ui->copyrightWidget->setStyleSheet(
      QStringLiteral(".QWidget{background: url(:/img/landing/quillmark_v2/bg_copyright.png) }"));
  m_ui->firstStepsInnerWidget->setStyleSheet(QStringLiteral(".QWidget{background: transparent }"));
  m_ui->firstStepsGridWidget->setStyleSheet(QStringLiteral(".QWidget{background: transparent }"));
  m_ui->appTitleLabel->setStyleSheet(QStringLiteral(".QLabel{color: #FFF2CC;}"));
  m_ui->appVersionLabel->setStyleSheet(QStringLiteral(".QLabel{color: #B53F00;}"));
  m_ui->copyrightLabel->setStyleSheet(QStringLiteral(".QLabel{color: #17324C;}"));
  auto* shadow = new QGraphicsDropShadowEffect(this);
  shadow->setBlurRadius(20);
  shadow->setOffset(4, 4);
  shadow->setColor(QColor(0, 0, 0, 64));
  setGraphicsEffect(shadow);

  // The unfold buttons lie beside the page's rectangle, where a child would be clipped away, so
  // the page's own parent becomes their parent and owner.
  QWidget* outside = parentWidget();
  const QIcon unfold = ZuWidgetServices::loadIcon(QStringLiteral(":img/landing/fold_u.svg"));
  m_lastFilesUnfoldButton = new ZuOrientablePushButton(2, tr("Last files"), outside);
  m_lastFilesUnfoldButton->setIcon(unfold);
  m_lastFilesUnfoldButton->setIconSize(QSize(24, 24));
  m_lastFilesUnfoldButton->setLayoutDirection(Qt::RightToLeft);
  connect(m_lastFilesUnfoldButton, &QPushButton::clicked, this,
          &ZuLandingPageWidget::onLastFilesUnfoldButtonClicked);
  m_extrasUnfoldButton = new ZuOrientablePushButton(1, tr("Extras"), outside);
  m_extrasUnfoldButton->setIcon(unfold);
  m_extrasUnfoldButton->setIconSize(QSize(24, 24));
  connect(m_extrasUnfoldButton, &QPushButton::clicked, this,
          &ZuLandingPageWidget::onExtrasUnfoldButtonClicked);
  m_lastFilesUnfoldButton->hide();
  m_extrasUnfoldButton->hide();
}

ZuLandingPageWidget::~ZuLandingPageWidget() {
  delete m_ui;
}

// The page already counts as visible when this event arrives, so the isVisible test in the two
// setters below succeeds and a folded column gets its unfold button.
void ZuLandingPageWidget::showEvent(QShowEvent* p_event) {
  QWidget::showEvent(p_event);
  updateLastFiles();
  if (m_firstShowHandled)
    return;
  m_firstShowHandled = true;
  buildExtras();
  const ZuSettings& settings = ZuKitUtils::settings();
  setLastFilesVisible(settings.value(kLastFilesVisible).toBool());
  setExtrasVisible(settings.value(kExtrasVisible).toBool());
}

// Runs once, from the first show event; a second call would try to give the container a second
// layout. Without a main widget there is no command manager, so no buttons are added.
void ZuLandingPageWidget::buildExtras() {
  if (!m_mainWidget)
    return;
  ZuCommandManager* root = m_mainWidget->commandManager();
  auto* box = new QVBoxLayout(m_ui->extrasContainerWidget);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(10);
  auto makeAction = [root](int p_id, const char* p_icon, const QString& p_text,
                           const QString& p_whatsThis, const QString& p_title) {
    ZuCommandAction* action = root->createCommandAction(
        p_id, ZuWidgetServices::loadIcon(QLatin1String(p_icon)), p_text, false, 0);
    action->setWhatsThis(p_whatsThis);
    action->setRichToolTip(p_title);
    return action;
  };
  // Both are large ribbon buttons, which break a label too wide for them onto two lines.
  auto* split = new ZuRibbonToolButton(m_ui->extrasContainerWidget, ZuRibbonSize::Large);
  // A double ampersand shows as one in button text, where a single one would mark a shortcut
  // letter; the tool tip title is passed with a plain one.
  ZuCommandAction* splitAction = makeAction(
      ZuCommandIds::OpenSplitMergeTool, ":img/menu/edit_split_merge.svg", tr("Split && Merge"),
      tr("Split or merge PDF pages with this versatile tool."), tr("Split & Merge"));
  split->setDefaultAction(splitAction);
  splitAction->setParent(split);
  box->addWidget(split);
  auto* reduce = new ZuRibbonToolButton(m_ui->extrasContainerWidget, ZuRibbonSize::Large);
  ZuCommandAction* reduceAction =
      makeAction(ZuCommandIds::OpenFileSizeReduceTool, ":img/menu/edit_size_reduce.svg",
                 tr("Reduce size"), tr("Reduce file size of PDFs with this tool."), QString());
  reduce->setDefaultAction(reduceAction);
  reduceAction->setParent(reduce);
  box->addWidget(reduce);
}

// The main menu calls this as well after changing the list, so it has to cope with a container
// that already has a layout and buttons.
void ZuLandingPageWidget::updateLastFiles() {
  QWidget* container = m_ui->lastFilesContainerWidget;
  auto* box = qobject_cast<QVBoxLayout*>(container->layout());
  if (!box) {
    box = new QVBoxLayout(container);
    box->setContentsMargins(0, 0, 0, 1);
    box->setSpacing(5);
  }
  // takeAt returns null once the layout is empty. It hands over only the layout item, so the
  // button is deleted separately, before the item that points to it.
  while (QLayoutItem* entry = box->takeAt(0)) {
    delete entry->widget();
    delete entry;
  }
  const QFont font = QToolButton().font();
  const QStringList paths = ZuRecentFiles::list(ZuKitUtils::settings());
  for (int i = 0; i < paths.size() && i < kMaxLastFiles; ++i) {
    const QString& path = paths.at(i);
    QString folder, baseName, suffix;
    ZuGuiUtils::splitFilePath(path, &folder, &baseName, &suffix);
    const QString name = baseName + QLatin1Char('.') + suffix;
    const QString shortened =
        ZuKitHooks::shortenTextToWidth(135, font, name, QString(), QString(), 0, nullptr);
    auto* button = new QToolButton(container);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setIcon(
        ZuWidgetServices::loadIcon(QStringLiteral(":img/mainmenu/recent_document.svg")));
    button->setIconSize(QSize(20, 20));
    button->setFixedHeight(24);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    button->setStyleSheet(QStringLiteral(".QToolButton { color: #4080a0;}"));
    // For i = 0 the text starts with 1. The name goes in last, so a %1 inside a file name is not
    // taken for a place marker. As the name may be shortened, the full path travels in the
    // property below.
    button->setText(QStringLiteral("%1. %2").arg(i + 1).arg(shortened));
    button->setProperty("filepath", path);
    button->setToolTip(path);
    connect(button, &QToolButton::clicked, this, &ZuLandingPageWidget::onLastFileButtonClicked);
    box->addWidget(button);
  }
}

void ZuLandingPageWidget::onLastFileButtonClicked() {
  auto* button = qobject_cast<QToolButton*>(sender());
  if (!button || !m_mainWidget)
    return;
  const QVariant path = button->property("filepath");
  if (!path.isValid() || path.isNull())
    return;
  ZuMainMenu::openRecentFile(m_mainWidget, path.toString());
}

void ZuLandingPageWidget::runCommand(int p_id) {
  if (m_mainWidget)
    m_mainWidget->commandManager()->executeCommand(p_id);
}

// The label slots filter the names before they get here: open-file passes from step 1 but not from
// step 3. An unknown name does nothing.
void ZuLandingPageWidget::handleLink(const QString& p_link) {
  if (!m_mainWidget)
    return;
  if (p_link == QLatin1String("open-file-menu"))
    m_mainWidget->showMainMenu();
  else if (p_link == QLatin1String("open-file"))
    runCommand(ZuCommandIds::OpenPDFDocumentsAsk);
  else if (p_link == QLatin1String("open-file-recently-menu"))
    m_mainWidget->showRecentlyMenu();
  else if (p_link == QLatin1String("help-website"))
    runCommand(ZuCommandIds::OpenHelpWebsite);
}

void ZuLandingPageWidget::on_openFileButton_clicked() {
  runCommand(ZuCommandIds::OpenPDFDocumentsAsk);
}

void ZuLandingPageWidget::on_firstStep1Label_linkActivated(const QString& p_link) {
  if (p_link == QLatin1String("open-file-menu") || p_link == QLatin1String("open-file"))
    handleLink(p_link);
}

void ZuLandingPageWidget::on_firstStep3Label_linkActivated(const QString& p_link) {
  if (p_link == QLatin1String("open-file-menu") ||
      p_link == QLatin1String("open-file-recently-menu"))
    handleLink(p_link);
}

void ZuLandingPageWidget::on_firstStep4Label_linkActivated(const QString& p_link) {
  if (p_link == QLatin1String("help-website"))
    handleLink(p_link);
}

// The order matters: updateWidth reads the column's hidden state and has the page placed again,
// and fitToRect reads the stored flag, so both are set first. The isVisible test keeps the unfold
// button away while the page itself is hidden.
void ZuLandingPageWidget::setLastFilesVisible(bool p_visible) {
  m_ui->lastFilesWidget->setVisible(p_visible);
  m_lastFilesUnfoldButton->setVisible(!p_visible && isVisible());
  ZuKitUtils::settings().setValue(kLastFilesVisible, p_visible);
  updateWidth();
}

void ZuLandingPageWidget::setExtrasVisible(bool p_visible) {
  m_ui->extrasWidget->setVisible(p_visible);
  m_extrasUnfoldButton->setVisible(!p_visible && isVisible());
  ZuKitUtils::settings().setValue(kExtrasVisible, p_visible);
  updateWidth();
}

void ZuLandingPageWidget::on_lastFilesFoldButton_clicked() {
  setLastFilesVisible(false);
}

void ZuLandingPageWidget::onLastFilesUnfoldButtonClicked() {
  setLastFilesVisible(true);
}

void ZuLandingPageWidget::on_extrasFoldButton_clicked() {
  setExtrasVisible(false);
}

void ZuLandingPageWidget::onExtrasUnfoldButtonClicked() {
  setExtrasVisible(true);
}

// isHidden tells a folded column from one that is merely not on screen yet, which isVisible would
// not. With both columns open the width is 550 + 200 + 100 = 850; with the files folded it is 650.
void ZuLandingPageWidget::updateWidth() {
  int width = 550;
  if (!m_ui->lastFilesWidget->isHidden())
    width += 200;
  if (!m_ui->extrasWidget->isHidden())
    width += 100;
  setGeometry(QRect(pos(), QSize(width, height())));
  if (m_mainWidget)
    m_mainWidget->placeLandingPage();
}

// Centres the page without resizing it. With the files folded, x stays at least 30 from the area's
// left edge, leaving room for the unfold button at x - 30. For an area starting at 0, 600 wide,
// and a page of 650, centring gives 300 - 325 = -25, so x becomes 30.
void ZuLandingPageWidget::fitToRect(const QRect& p_area) {
  if (!p_area.isValid() || p_area.isNull() || p_area.isEmpty())
    return;
  const int w = width();
  const int h = height();
  const bool lastFilesFolded = !ZuKitUtils::settings().value(kLastFilesVisible).toBool();
  const int x =
      qMax(p_area.left() + (lastFilesFolded ? 30 : 0), p_area.left() + p_area.width() / 2 - w / 2);
  const int y = qMax(p_area.top(), p_area.top() + p_area.height() / 2 - h / 2);
  setGeometry(x, y, w, h);
  m_extrasUnfoldButton->setGeometry(x + w - 1, y, 30, 100);
  m_lastFilesUnfoldButton->setGeometry(x - 30, y, 30, 100);
}

// show() and hide() arrive here too, and hiding the page would not hide its sibling buttons. The
// base call comes first because it can run showEvent, which on the first show stores the flags
// read below.
void ZuLandingPageWidget::setVisible(bool p_visible) {
  QWidget::setVisible(p_visible);
  // Covers a call before the constructor has made the buttons; it makes both, so one test is
  // enough.
  if (!m_lastFilesUnfoldButton)
    return;
  const ZuSettings& settings = ZuKitUtils::settings();
  m_lastFilesUnfoldButton->setVisible(p_visible && !settings.value(kLastFilesVisible).toBool());
  m_extrasUnfoldButton->setVisible(p_visible && !settings.value(kExtrasVisible).toBool());
}
