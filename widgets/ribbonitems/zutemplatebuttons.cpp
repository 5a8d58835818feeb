/*
 * Provides the ribbon buttons for sign, stamp and watermark templates. A shared base class builds
 * the template menu anew each time it is about to open, from the list held by an exchangeable
 * provider, and the three subclasses supply the slots that react to it. A clicked button carries
 * its template name as a property, which the slot reads back through the sender. Signs and
 * watermarks are then run as commands with arguments made by registered factories, while a stamp
 * becomes the current template and its tool is started. The provider and the factories may be
 * absent, so they are tested before use.
 */
#include "widgets/ribbonitems/zutemplatebuttons.h"

#include "commands/framework/zucommand.h"
#include "commands/framework/zucommandaction.h"
#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "commands/framework/zupdftoolids.h"
#include "widgets/kit/zukitutils.h"
#include "widgets/kit/zumenu.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/kit/zumessageinputbox.h"
#include "widgets/kit/zuwidgetservices.h"
#include "widgets/ribbonitems/zuribbonitemsupport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

// ---- seams ----

ZuRibbonTemplateProvider::~ZuRibbonTemplateProvider() = default;

namespace {
// The one place that holds the provider. Being a local static, it is constructed on first use and
// does not depend on the start-up order of other globals.
std::shared_ptr<ZuRibbonTemplateProvider>& providerSlot() {
  static std::shared_ptr<ZuRibbonTemplateProvider> s_provider;
  return s_provider;
}
}  // namespace

// Null until a provider is set. The raw pointer does not keep the provider alive, so it should be
// fetched when needed and not stored across a call to setInstance().
ZuRibbonTemplateProvider* ZuRibbonTemplateProvider::instance() {
  return providerSlot().get();
}

// Replaces the provider and drops this hold on the former one, which is destroyed unless someone
// else still shares it. Passing null removes the provider.
void ZuRibbonTemplateProvider::setInstance(std::shared_ptr<ZuRibbonTemplateProvider> p_provider) {
  providerSlot() = std::move(p_provider);
}

// These start empty and have to be assigned before the commands can run; an empty one is noticed
// by the callers, which then skip the command.
ZuRibbonCommandArguments::NameFactory ZuRibbonCommandArguments::signTemplate;
ZuRibbonCommandArguments::NameFactory ZuRibbonCommandArguments::watermarkTemplate;
ZuRibbonCommandArguments::FlagFactory ZuRibbonCommandArguments::activateTool;

// ---- shared menu builder ----

namespace {

// The texts that differ between the families. They are kept as untranslated literals and go
// through tt() when a menu is built, so a static table can hold them. A null pointer means there
// is no such text or icon.
struct FamilyTexts {
  const char* entryIcon;  // stamp and watermark: one icon for all
  const char* entryToolTip;
  const char* entryWhatsThis;
  const char* deleteWhatsThis;
  const char* newWhatsThis;
  const char* clearWhatsThis;
};

// Indexed directly with the family value, so the rows must stay in the order sign, stamp,
// watermark. Signs have no common icon because theirs depends on the kind of each entry; stamps
// have no entry tooltip because they show a picture instead.
const FamilyTexts kTexts[3] = {
    {nullptr, QT_TRANSLATE_NOOP("ZuTemplateRibbonToolButton", "Add"),
     QT_TRANSLATE_NOOP("ZuTemplateRibbonToolButton", "Add this sign template to the document."),
     QT_TRANSLATE_NOOP("ZuTemplateRibbonToolButton", "Delete this sign template from the list."),
     QT_TRANSLATE_NOOP("ZuTemplateRibbonToolButton", "Create a new sign template."),
     QT_TRANSLATE_NOOP("ZuTemplateRibbonToolButton", "Deletes all sign templates from the list.")},
    {":img/menu/comment_stamp.svg", nullptr, nullptr,
     QT_TRANSLATE_NOOP("ZuTemplateRibbonToolButton",
                       "Delete this user stamp template from the list."),
     QT_TRANSLATE_NOOP("ZuTemplateRibbonToolButton", "Create a new user stamp template."),
     QT_TRANSLATE_NOOP("ZuTemplateRibbonToolButton",
                       "Deletes all user stamp templates from the list.")},
    {":img/menu/edit_watermark_text_edit.svg",
     QT_TRANSLATE_NOOP("ZuTemplateRibbonToolButton", "Add"),
     QT_TRANSLATE_NOOP("ZuTemplateRibbonToolButton",
                       "Add this watermark template to the document."),
     QT_TRANSLATE_NOOP("ZuTemplateRibbonToolButton",
                       "Delete this watermark user template from the list."),
     QT_TRANSLATE_NOOP(
         "ZuTemplateRibbonToolButton",
         "Add the watermark of the current document as template to the list of user templates."),
     QT_TRANSLATE_NOOP("ZuTemplateRibbonToolButton",
                       "Deletes all watermark user templates from the list.")},
};

// The context has to match the one in the marked literals, or the translation is not found and the
// source text appears. Null gives an empty string.
QString tt(const char* p_text) {
  return p_text ? QCoreApplication::translate("ZuTemplateRibbonToolButton", p_text) : QString();
}

QFrame* separatorLine(QWidget* p_parent) {
  auto* line = new QFrame(p_parent);
  line->setStyleSheet(QStringLiteral("color:rgb(200,200,200)"));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Plain);
  line->setFixedHeight(4);
  return line;
}

// For signs the kind tells how the template was made; any value other than 0 and 1 gets the vector
// icon.
QString signIcon(int p_kind) {
  switch (p_kind) {
    case 0:
      return QStringLiteral(":img/sign_edit/sign_from_image.svg");
    case 1:
      return QStringLiteral(":img/sign_edit/sign_from_text.svg");
    default:
      return QStringLiteral(":img/sign_edit/sign_from_vector.svg");
  }
}

// Scale for the stamp preview. A screen with 144 dots per inch gives 2.0. Reported densities are
// held between 72 and 500, so a zero or tiny value gives 1.0 and 600 gives about 6.9. Without a
// screen the result is 1.0.
double pixelsPerPoint() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen ? qBound(72.0, screen->physicalDotsPerInch(), 500.0) : 72.0;
  return dpi / 72.0;
}

}  // namespace

ZuTemplateRibbonToolButton::ZuTemplateRibbonToolButton(QWidget* p_parent,
                                                       ZuCommandManager* p_rootManager,
                                                       ZuRibbonTemplateProvider::Family p_family)
    : ZuRibbonToolButton(p_parent, ZuRibbonSize::Small | ZuRibbonSize::Large),
      m_rootManager(p_rootManager),
      m_family(p_family) {
  // Pressing the button opens the menu at once; there is no default action. The menu is still
  // empty here and is filled by the subclasses.
  setPopupMode(QToolButton::InstantPopup);
  m_menu = new ZuMenu(this);
  setMenu(m_menu);
}

// Fills p_menu with one widget action that holds the list, the delete buttons and a small tool
// bar. The slots arrive as SLOT() strings because they belong to the subclasses, and they are
// looked up by name at run time on this object. A misspelt or undeclared slot is therefore not
// caught when compiling.
void ZuTemplateRibbonToolButton::buildTemplateMenu(ZuMenu* p_menu, const Slots& p_slots) {
  // Removes the content of the previous opening. The old widget action is a child of the menu, so
  // it is deleted here together with its panel and buttons. Anything else the menu owns would go
  // too.
  p_menu->clear();
  ZuRibbonTemplateProvider* provider = ZuRibbonTemplateProvider::instance();
  const QList<ZuRibbonTemplateEntry> all =
      provider ? provider->templates(m_family) : QList<ZuRibbonTemplateEntry>();
  const FamilyTexts& texts = kTexts[m_family];

  auto* action = new QWidgetAction(p_menu);
  // Has no parent until setDefaultWidget() at the end passes it to the action.
  auto* panel = new QWidget;
  auto* box = new QVBoxLayout(panel);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  auto* grid = new QGridLayout;
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  box->addLayout(grid);
  int row = 0;
  // Counts the delete buttons made below; the Clear action is enabled only if there is at least
  // one.
  int deletable = 0;
  struct Section {
    QString header;
    int kind;  // -1: every template
    bool deletable;
  };
  QList<Section> sections;
  // Signs form a single list with no filter, because their kind says image, text or vector and not
  // whether they are built in. The other families are split by kind, and only the user section
  // gets delete buttons.
  if (m_family == ZuRibbonTemplateProvider::Sign)
    sections = {{tt(QT_TRANSLATE_NOOP("ZuTemplateRibbonToolButton", "Templates:")), -1, true}};
  else
    sections = {{tt(QT_TRANSLATE_NOOP("ZuTemplateRibbonToolButton", "Builtin templates:")),
                 ZuTemplateKind::BuiltIn, false},
                {tt(QT_TRANSLATE_NOOP("ZuTemplateRibbonToolButton", "User templates:")),
                 ZuTemplateKind::User, true}};
  for (const Section& section : sections) {
    // The header spans two columns and the lines span three. Entries start in column 1, with the
    // delete button in column 2, which leaves column 0 free as an indent under the header.
    grid->addWidget(new QLabel(section.header, panel), row++, 0, 1, 2);
    grid->addWidget(separatorLine(panel), row++, 0, 1, 3);
    for (const ZuRibbonTemplateEntry& entry : all) {
      // The negative kind of the sign section switches this filter off.
      if (section.kind >= 0 && entry.kind != section.kind)
        continue;
      auto* button = new QToolButton(panel);
      button->setSizePolicy(QSizePolicy::Expanding, button->sizePolicy().verticalPolicy());
      button->setAutoRaise(true);
      button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
      button->setText(entry.name);
      button->setIcon(ZuWidgetServices::loadIcon(texts.entryIcon ? QLatin1String(texts.entryIcon)
                                                                 : signIcon(entry.kind)));
      // The provider needs no null test here: without one the list is empty and this loop body
      // never runs.
      if (m_family == ZuRibbonTemplateProvider::Stamp) {
        const QImage image = provider->stampImage(entry.name, pixelsPerPoint());
        if (!image.isNull()) {
          QByteArray png;
          QBuffer buffer(&png);
          buffer.open(QIODevice::WriteOnly);
          image.save(&buffer, "PNG");
          // The picture is embedded in the tooltip as base64 text, so no temporary file is needed.
          // A stamp without an image gets no tooltip.
          button->setToolTip(QStringLiteral("<img src='data:image/png;base64, %1'></img>")
                                 .arg(QString::fromLatin1(png.toBase64())));
        }
      } else {
        button->setToolTip(tt(texts.entryToolTip));
        button->setWhatsThis(tt(texts.entryWhatsThis));
      }
      // The only link between a button and its template; nameOfSender() reads it under the same
      // property name. The delete button gets its own copy.
      button->setProperty("template-name", entry.name);
      connect(button, SIGNAL(clicked()), this, p_slots.templateClicked);
      grid->addWidget(button, row, 1);
      if (section.deletable) {
        auto* remove = new QToolButton(panel);
        remove->setAutoRaise(true);
        remove->setToolButtonStyle(Qt::ToolButtonIconOnly);
        remove->setToolTip(tt(QT_TRANSLATE_NOOP("ZuTemplateRibbonToolButton", "Delete")));
        remove->setIcon(ZuWidgetServices::loadIcon(QStringLiteral(":img/misc/delete.svg")));
        remove->setWhatsThis(tt(texts.deleteWhatsThis));
        ZuKitUtils::setWidgetToolTip(remove);
        remove->setProperty("template-name", entry.name);
        connect(remove, SIGNAL(clicked()), this, p_slots.deleteClicked);
        grid->addWidget(remove, row, 2);
        ++deletable;
      }
      // Advanced only after both buttons are placed, so an entry and its delete button share one
      // row. A section without entries still shows its header and lines.
      ++row;
    }
    grid->addWidget(separatorLine(panel), row++, 0, 1, 3);
  }
  auto* toolBar = new QToolBar(panel);
  toolBar->setIconSize(QSize(16, 16));
  toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  QAction* create =
      toolBar->addAction(ZuWidgetServices::loadIcon(QStringLiteral(":img/misc/plus.svg")),
                         tt(QT_TRANSLATE_NOOP("ZuTemplateRibbonToolButton", "New")));
  create->setObjectName(QStringLiteral("new"));
  create->setWhatsThis(tt(texts.newWhatsThis));
  ZuKitUtils::setActionToolTip(create, QString());
  int userCount = 0;
  // Each sign counts as a user template, while in the other families only entries of the user kind
  // do. The conditional applies to the whole test, since it binds weaker than the or.
  for (const ZuRibbonTemplateEntry& entry : all)
    userCount +=
        m_family == ZuRibbonTemplateProvider::Sign || entry.kind == ZuTemplateKind::User ? 1 : 0;
  bool underLimit = false;
  switch (m_family) {
    case ZuRibbonTemplateProvider::Sign:
    case ZuRibbonTemplateProvider::Stamp:
      // Without the templates' provider there is no dialog to make one in.
      underLimit = provider && provider->canCreate(m_family) && all.size() < kTemplateLimit;
      break;
    case ZuRibbonTemplateProvider::Watermark: {
      // Zero means that there is no current watermark to make a template from. The number is
      // stored in the action, so the slot later uses the watermark that was current when this menu
      // was built.
      const quint64 watermark = provider ? provider->currentWatermark() : 0;
      underLimit = watermark != 0 && userCount < kTemplateLimit;
      create->setData(QVariant::fromValue<quint64>(watermark));
      break;
    }
  }
  // The limit is enforced here by disabling the action; the slots behind it do not count the
  // templates again.
  create->setEnabled(underLimit);
  connect(create, SIGNAL(triggered()), this, p_slots.create);
  QAction* clear =
      toolBar->addAction(ZuWidgetServices::loadIcon(QStringLiteral(":img/misc/delete.svg")),
                         tt(QT_TRANSLATE_NOOP("ZuTemplateRibbonToolButton", "Clear")));
  clear->setObjectName(QStringLiteral("clear"));
  clear->setWhatsThis(tt(texts.clearWhatsThis));
  ZuKitUtils::setActionToolTip(clear, QString());
  clear->setEnabled(deletable > 0);
  connect(clear, SIGNAL(triggered()), this, p_slots.deleteAll);
  box->addWidget(toolBar);
  // Hands the finished panel to the widget action, which from now on owns it.
  action->setDefaultWidget(panel);
  p_menu->addAction(action);
}

// Works only while a slot of this object is being run by a signal. Called directly, there is no
// sender and the name is empty, as it is for a sender without the property.
QString ZuTemplateRibbonToolButton::nameOfSender() const {
  QObject* source = sender();
  return source ? source->property("template-name").toString() : QString();
}

// Only Yes counts as consent; No and Cancel both give false.
bool ZuTemplateRibbonToolButton::confirm(const QString& p_question) {
  return ZuMessageBox::showMessage(
             window(), tt(QT_TRANSLATE_NOOP("ZuTemplateRibbonToolButton", "Warning")), p_question,
             ZuMessageBox::Yes | ZuMessageBox::No | ZuMessageBox::Cancel,
             ZuMessageBox::Question) == ZuMessageBox::Yes;
}

// Runs a command with an argument record made from the template name. Without a manager or factory
// it logs a warning and does nothing else.
void ZuTemplateRibbonToolButton::runWithName(int p_commandId,
                                             const ZuRibbonCommandArguments::NameFactory& p_factory,
                                             const QString& p_name) {
  if (!m_rootManager || !p_factory) {
    qWarning("[ZuTemplateRibbonToolButton::runWithName] No argument record for command %d.",
             p_commandId);
    return;
  }
  std::unique_ptr<ZuCommandArguments> arguments = p_factory(p_name);
  // The command only borrows the arguments. They are destroyed when this method returns, so they
  // must not be needed after the call.
  m_rootManager->executeCommand(p_commandId, arguments.get());
}

// ---- sign ----

ZuSignCustomRibbonToolButton::ZuSignCustomRibbonToolButton(QWidget* p_parent,
                                                           ZuCommandManager* p_rootManager)
    : ZuTemplateRibbonToolButton(p_parent, p_rootManager, ZuRibbonTemplateProvider::Sign) {
  setIcon(ZuWidgetServices::loadIcon(QStringLiteral(":img/menu/edit_sign.svg")));
  setText(tr("Sign"));
  setToolTip(tr("Sign"));
  setWhatsThis(tr("Add/edit/manage signs and templates."));
  ZuKitUtils::setWidgetToolTip(this);
  // Connected to the opening and not filled once, so templates added or removed since the last
  // time show up correctly.
  connect(m_menu, &QMenu::aboutToShow, this,
          &ZuSignCustomRibbonToolButton::onSignTemplatesMenuAboutToShow);
}

void ZuSignCustomRibbonToolButton::onSignTemplatesMenuAboutToShow() {
  // The order is fixed: pick an entry, delete an entry, create, delete all. A swap would still
  // compile, because all four are plain strings.
  buildTemplateMenu(m_menu, {SLOT(onSignTemplateClicked()), SLOT(onDeleteSignTemplateClicked()),
                             SLOT(onCreateNewSignTemplateActionTriggered()),
                             SLOT(onDeleteAllSignTemplatesActionTriggered())});
}

void ZuSignCustomRibbonToolButton::onCreateNewSignTemplateActionTriggered() {
  // Runs only as the answer to a triggered action; a direct call ends here.
  if (!qobject_cast<QAction*>(sender()))
    return;
  if (ZuRibbonTemplateProvider* provider = ZuRibbonTemplateProvider::instance())
    provider->execCreateDialog(ZuRibbonTemplateProvider::Sign, window());
}

void ZuSignCustomRibbonToolButton::onDeleteAllSignTemplatesActionTriggered() {
  ZuRibbonTemplateProvider* provider = ZuRibbonTemplateProvider::instance();
  // The provider is tested first, so no question is asked when there is nothing that could carry
  // out the deletion.
  if (provider && confirm(tr("Are you sure you want to delete all sign templates?")))
    provider->deleteAllTemplates(ZuRibbonTemplateProvider::Sign);
}

void ZuSignCustomRibbonToolButton::onSignTemplateClicked() {
  runWithName(ZuCommandIds::AddSignTemplateToDocument, ZuRibbonCommandArguments::signTemplate,
              nameOfSender());
  // Buttons inside a widget action do not close the menu the way normal entries do, so it is
  // closed here.
  m_menu->close();
}

void ZuSignCustomRibbonToolButton::onDeleteSignTemplateClicked() {
  // Taken as a copy before the question opens, so the deletion no longer depends on the clicked
  // button.
  const QString name = nameOfSender();
  ZuRibbonTemplateProvider* provider = ZuRibbonTemplateProvider::instance();
  // An entry that has gone since the menu was built, or one that may not be deleted, ends here
  // without a question.
  if (!provider || !provider->containsDeletable(ZuRibbonTemplateProvider::Sign, name))
    return;
  if (confirm(tr("Are you sure you want to delete this sign template?")))
    provider->deleteTemplate(ZuRibbonTemplateProvider::Sign, name);
}

// ---- stamp ----

ZuStampCustomRibbonToolButton::ZuStampCustomRibbonToolButton(QWidget* p_parent,
                                                             ZuCommandManager* p_rootManager)
    : ZuTemplateRibbonToolButton(p_parent, p_rootManager, ZuRibbonTemplateProvider::Stamp) {
  setIcon(ZuWidgetServices::loadIcon(QStringLiteral(":img/menu/comment_stamp.svg")));
  setText(tr("Stamp"));
  setToolTip(tr("Stamp"));
  setWhatsThis(tr("Add/edit/manage stamps and templates."));
  ZuKitUtils::setWidgetToolTip(this);
  connect(m_menu, &QMenu::aboutToShow, this,
          &ZuStampCustomRibbonToolButton::onStampTemplatesMenuAboutToShow);
}

void ZuStampCustomRibbonToolButton::onStampTemplatesMenuAboutToShow() {
  buildTemplateMenu(m_menu,
                    {SLOT(onStampTemplateClicked()), SLOT(onDeleteUserStampTemplateClicked()),
                     SLOT(onCreateNewUserStampTemplateActionTriggered()),
                     SLOT(onDeleteAllUserStampTemplatesActionTriggered())});
}

void ZuStampCustomRibbonToolButton::onCreateNewUserStampTemplateActionTriggered() {
  // As with signs, this needs an action as sender. The window is passed so the dialog has a
  // parent.
  if (!qobject_cast<QAction*>(sender()))
    return;
  if (ZuRibbonTemplateProvider* provider = ZuRibbonTemplateProvider::instance())
    provider->execCreateDialog(ZuRibbonTemplateProvider::Stamp, window());
}

void ZuStampCustomRibbonToolButton::onDeleteAllUserStampTemplatesActionTriggered() {
  ZuRibbonTemplateProvider* provider = ZuRibbonTemplateProvider::instance();
  if (provider && confirm(tr("Are you sure you want to delete all user stamp templates?")))
    provider->deleteAllTemplates(ZuRibbonTemplateProvider::Stamp);
}

void ZuStampCustomRibbonToolButton::onStampTemplateClicked() {
  const QString name = nameOfSender();
  ZuRibbonTemplateProvider* provider = ZuRibbonTemplateProvider::instance();
  if (!provider || !provider->containsTemplate(ZuRibbonTemplateProvider::Stamp, name))
    return;
  // Has to come before the tool is started, so that the tool finds the chosen template as the
  // current one.
  provider->setCurrentStampTemplate(name);
  if (m_rootManager && ZuRibbonCommandArguments::activateTool) {
    const int stampTool = ZuCommandIds::activateTool(ZuPDFToolId::Stamp);
    // The tool command runs twice, first with false and then with true, so the last state is
    // active even if the stamp tool was already in use. Each run gets a record of its own,
    // destroyed at the end of its pass.
    for (bool activate : {false, true}) {
      std::unique_ptr<ZuCommandArguments> arguments =
          ZuRibbonCommandArguments::activateTool(activate);
      m_rootManager->executeCommand(stampTool, arguments.get());
    }
  }
  m_menu->close();
}

void ZuStampCustomRibbonToolButton::onDeleteUserStampTemplateClicked() {
  const QString name = nameOfSender();
  ZuRibbonTemplateProvider* provider = ZuRibbonTemplateProvider::instance();
  // Built-in stamps have no delete button, and this test also keeps any name the provider does not
  // regard as deletable from going further.
  if (!provider || !provider->containsDeletable(ZuRibbonTemplateProvider::Stamp, name))
    return;
  if (confirm(tr("Are you sure you want to delete this user stamp template?")))
    provider->deleteTemplate(ZuRibbonTemplateProvider::Stamp, name);
}

// ---- watermark ----

ZuWatermarkCustomRibbonToolButton::ZuWatermarkCustomRibbonToolButton(
    QWidget* p_parent,
    ZuCommandManager* p_rootManager)
    : ZuTemplateRibbonToolButton(p_parent, p_rootManager, ZuRibbonTemplateProvider::Watermark) {
  setIcon(ZuWidgetServices::loadIcon(QStringLiteral(":img/menu/edit_watermark_text_edit.svg")));
  setText(tr("Watermark"));
  setToolTip(tr("Watermark"));
  setWhatsThis(tr("Add/edit/manage watermarks and templates."));
  ZuKitUtils::setWidgetToolTip(this);
  struct Row {
    int id;
    const char* icon;
    QString text;
    QString whatsThis;
  };
  // Ids 10 to 12 are the three direct watermark commands; 10 is used again for picking a template.
  // The doubled ampersand shows as a single one, because a lone ampersand in a menu text marks a
  // shortcut letter.
  const Row rows[] = {
      {ZuCommandIds::documentWideTextEdit(10), ":img/misc/plus.svg", tr("Add text watermark"),
       tr("Add a watermark with text to the document. Watermarks are displayed on all pages.")},
      {ZuCommandIds::documentWideTextEdit(11), ":img/misc/plus.svg",
       tr("Add text && image watermark"),
       tr("Add a watermark with an image to the document. Watermarks are displayed on all pages.")},
      {ZuCommandIds::documentWideTextEdit(12), ":img/misc/edit.svg", tr("Edit watermark"),
       tr("Edit the existing watermark of the document, if it is present.")},
  };
  for (const Row& row : rows) {
    ZuCommandAction* action = ZuRibbonItemSupport::createAction(
        p_rootManager, row.id, QLatin1String(row.icon), row.text, row.whatsThis);
    // A command for which no action could be made is left out and the remaining rows are still
    // added.
    if (!action)
      continue;
    action->setQuickPinInfo(true, tr("Edit -> Text"), QString());
    m_menu->addAction(action);
    // Adding an action to a menu does not transfer it, so the menu is made its parent and deletes
    // it at the end.
    action->setParent(m_menu);
  }
  // The templates need a menu of their own: buildTemplateMenu() clears the menu it fills, which
  // would delete the three actions above if they shared it.
  m_submenu = new ZuMenu(m_menu);
  m_submenu->setTitle(tr("Templates"));
  m_menu->addMenu(m_submenu);
  // Connected to the submenu, so the templates are collected only when it opens and not with the
  // main menu.
  connect(m_submenu, &QMenu::aboutToShow, this,
          &ZuWatermarkCustomRibbonToolButton::onWatermarkTemplateSubmenuAboutToShow);
}

void ZuWatermarkCustomRibbonToolButton::onWatermarkTemplateSubmenuAboutToShow() {
  buildTemplateMenu(
      m_submenu, {SLOT(onWatermarkTemplateClicked()), SLOT(onDeleteWatermarkUserTemplateClicked()),
                  SLOT(onAddCurrentWatermarkAsUserTemplateActionTriggered()),
                  SLOT(onDeleteAllWatermarkUserTemplatesActionTriggered())});
}

// Saves the current watermark as a user template under a name that is asked for. The watermark
// comes from the data of the triggering action, where the menu builder put it; a missing action or
// a value of 0 ends the method.
void ZuWatermarkCustomRibbonToolButton::onAddCurrentWatermarkAsUserTemplateActionTriggered() {
  auto* action = qobject_cast<QAction*>(sender());
  ZuRibbonTemplateProvider* provider = ZuRibbonTemplateProvider::instance();
  const quint64 watermark = action ? action->data().toULongLong() : 0;
  if (!provider || watermark == 0)
    return;
  // Cut to 32 characters first and trimmed afterwards, so the proposal can be shorter but never
  // longer. A text that has only spaces in that part leaves nothing and becomes "Unnamed".
  QString proposal = provider->watermarkFirstBlockText(watermark).left(32).trimmed();
  if (proposal.isEmpty())
    proposal = tr("Unnamed");
  // Asks until the user cancels or enters a name that is still free. Only these two cases leave
  // the loop.
  for (;;) {
    const ZuMessageInputBox::InputResult answer = ZuMessageInputBox::getText(
        window(), tr("Add watermark user template"),
        tr("Choose a name for the new watermark user template.") + QLatin1Char('\n') +
            tr("(The name must be unique, a maximum of 20 user templates can be added.)"),
        proposal, 0, false, -1, 32);
    if (answer.cancelled)
      return;
    // Tested against all watermark templates, not just those of the user, so the name of a
    // built-in one should count as taken too.
    if (!provider->containsTemplate(ZuRibbonTemplateProvider::Watermark, answer.text)) {
      provider->addWatermarkUserTemplate(answer.text, watermark);
      return;
    }
    ZuMessageBox::showMessage(
        window(), tr("Warning"),
        tr("A watermark template with this name already exist. Choose another one."),
        ZuMessageBox::Ok, ZuMessageBox::Warning);
    // The refused name becomes the next proposal, so the user can change it instead of typing it
    // again.
    proposal = answer.text;
  }
}

void ZuWatermarkCustomRibbonToolButton::onDeleteAllWatermarkUserTemplatesActionTriggered() {
  ZuRibbonTemplateProvider* provider = ZuRibbonTemplateProvider::instance();
  if (provider && confirm(tr("Are you sure you want to delete all watermark user templates?")))
    provider->deleteAllTemplates(ZuRibbonTemplateProvider::Watermark);
}

void ZuWatermarkCustomRibbonToolButton::onWatermarkTemplateClicked() {
  // Same command id as adding a text watermark from the main menu, but here with arguments that
  // name the template to use.
  runWithName(ZuCommandIds::documentWideTextEdit(10), ZuRibbonCommandArguments::watermarkTemplate,
              nameOfSender());
}

void ZuWatermarkCustomRibbonToolButton::onDeleteWatermarkUserTemplateClicked() {
  const QString name = nameOfSender();
  ZuRibbonTemplateProvider* provider = ZuRibbonTemplateProvider::instance();
  // The name and the provider are checked again at the click, since the list was read when the
  // submenu opened.
  if (!provider || !provider->containsDeletable(ZuRibbonTemplateProvider::Watermark, name))
    return;
  if (confirm(tr("Are you sure you want to delete this watermark user template?")))
    provider->deleteTemplate(ZuRibbonTemplateProvider::Watermark, name);
}
