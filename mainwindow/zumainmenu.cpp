/*
 * Fills the application menu with command entries, shows the recent files and the current
 * document's data in submenus, and reopens recent files. The constructor builds the fixed entries
 * once and binds them by id to commands of the main widget's manager. The two changing submenus
 * are emptied and refilled whenever they are about to show, so nothing has to notify them of
 * changes. openRecentFile also serves the landing page, and changes to the recent list made here
 * refresh that page in return. The link in the document table leads to the security command of the
 * active view.
 */
#include "mainwindow/zumainmenu.h"

#include "commands/framework/zucommandaction.h"
#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "fpdf_formfill.h"
#include "mainwindow/zudocumentview.h"
#include "mainwindow/zulandingpage.h"
#include "mainwindow/zumainwidget.h"
#include "mainwindow/zumainwidgetcommands.h"
#include "mainwindow/zupdfdocumentviewinterface.h"
#include "model/zupdfdates.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "qpdf/zupdfplannedsecurity.h"
#include "services/zuguiutils.h"
#include "services/zukithooks.h"
#include "services/zumeasureunit.h"
#include "services/zurecentfiles.h"
#include "services/zusettings.h"
#include "widgets/kit/zukitutils.h"
#include "widgets/kit/zumenu.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/kit/zuwidgetservices.h"

#include <QDateTime>
#include <QFileInfo>
#include <QToolButton>

namespace {

// Sets icon, texts, shortcut and pin data of a command entry in one place. An empty key sequence
// leaves the entry without a shortcut. The action belongs to no menu yet: the caller adds it,
// through addMenuCommand for a submenu or addAction for the main menu.
ZuCommandAction* menuCommand(ZuCommandManager* p_rootManager,
                             int p_id,
                             const char* p_icon,
                             const QString& p_text,
                             const QKeySequence& p_shortcut,
                             const QString& p_whatsThis,
                             const QString& p_pinName) {
  ZuCommandAction* action = p_rootManager->createCommandAction(
      p_id, ZuWidgetServices::loadIcon(QLatin1String(p_icon)), p_text, false, 0);
  action->setWhatsThis(p_whatsThis);
  if (!p_shortcut.isEmpty()) {
    action->setShortcut(p_shortcut);
    action->setShortcutContext(Qt::ApplicationShortcut);
    action->setApplicationShortcut(true);
  }
  action->setRichToolTip(QString());
  action->setQuickPinInfo(true, ZuMainMenu::tr("File"), p_pinName);
  return action;
}

// The menu holds the entry's action (the main menu's own entries are held by their buttons):
// the shortcut filter fires only actions shown somewhere.
void addMenuCommand(QMenu* p_menu, ZuCommandAction* p_action) {
  // QMenu::addAction does not take ownership of an existing action, so the parent is set as well;
  // the action then dies with its menu.
  p_menu->addAction(p_action);
  p_action->setParent(p_menu);
}

// The platform's key of a standard action; where the platform has none (the offscreen and
// some desktop themes name no Save-as key), the usual one.
QKeySequence standardOr(QKeySequence::StandardKey p_key, const QString& p_usual) {
  const QKeySequence standard(p_key);
  return standard.isEmpty() ? QKeySequence(p_usual, QKeySequence::NativeText) : standard;
}

// The form type of the document, read under the engine lock.
QString formFieldsText(const ZuPDFDocument* p_document) {
  // With no engine handle the type stays FORMTYPE_NONE, which the default branch reports as "no".
  int type = FORMTYPE_NONE;
  if (p_document->handle()) {
    const ZuEngineLock locker;
    type = FPDF_GetFormType(p_document->handle());
  }
  switch (type) {
    case FORMTYPE_ACRO_FORM:
      return ZuMainMenu::tr("yes (Acroform)");
    case FORMTYPE_XFA_FULL:
      return ZuMainMenu::tr("yes (XFA Full)");
    case FORMTYPE_XFA_FOREGROUND:
      return ZuMainMenu::tr("yes (XFA Foreground)");
    default:
      return ZuMainMenu::tr("no");
  }
}

// A date of the document information as "dd.MM.yyyy hh:mm:ss", the raw text when it is none.
QString dateText(const QString& p_raw) {
  QDateTime date;
  // Empty input comes back empty, and the row helper in documentInfoHtml turns it into dashes.
  if (!p_raw.isEmpty() && parsePdfDate(p_raw, date))
    return date.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
  return p_raw;
}

QString orDashes(const QString& p_value) {
  return p_value.isEmpty() ? QStringLiteral("---") : p_value;
}

}  // namespace

// Entries appear in the order of the addAction calls, so moving a block moves its entry. Without a
// main widget there is no command manager, and only the style sheet is set.
ZuMainMenu::ZuMainMenu(QWidget* p_parent, ZuMainWidget* p_mainWidget)
    : ZuRibbonMainMenu(p_parent), m_mainWidget(p_mainWidget) {
  // The entries' own look: without it the platform's hover panel of a raised tool button in
  // a popup paints the hovered entry solid black over its icon and text.
  setStyleSheet(QStringLiteral(
      "ZuRibbonMainMenuButton { background: transparent; border: 1px solid transparent; "
      "color: black; padding: 0px; text-align: left; }"
      "ZuRibbonMainMenuButton:hover { background-color: #d4e8fa; border: 1px solid #a8cbec; }"
      "ZuRibbonMainMenuButton:disabled { color: #a0a0a0; }"));
  if (!m_mainWidget)
    return;
  ZuCommandManager* root = m_mainWidget->commandManager();
  // Adds a main entry with a submenu and returns the submenu for filling. The main menu is the
  // parent of both and deletes them.
  auto submenuEntry = [this](const char* p_icon, const QString& p_text,
                             const QString& p_whatsThis) {
    auto* action = new QAction(ZuWidgetServices::loadIcon(QLatin1String(p_icon)), p_text, this);
    action->setWhatsThis(p_whatsThis);
    ZuKitUtils::setActionToolTip(action, QString());
    auto* menu = new ZuMenu(this);
    addAction(action);
    action->setMenu(menu);
    return menu;
  };
  const QKeySequence none;

  ZuMenu* newMenu = submenuEntry(":img/mainmenu/new.svg", tr("New"),
                                 tr("Create a new document in various ways."));
  addMenuCommand(newMenu,
                 menuCommand(root, ZuCommandIds::NewEmptyDocumentAsk, ":img/mainmenu/new_empty.svg",
                             tr("Empty Document"), QKeySequence(QKeySequence::New),
                             tr("Create a new empty document."), tr("New empty document")));
  addMenuCommand(
      newMenu, menuCommand(root, ZuCommandIds::NewDocumentFromImageFiles,
                           ":img/menu/convert_imgs2pdf.svg", tr("From Image(s)"), none,
                           tr("Create a new document containing one or multiple images or scans."),
                           tr("New document from images(s)")));
  addMenuCommand(newMenu,
                 menuCommand(root, ZuCommandIds::NewDocumentFromScannedPages,
                             ":img/menu/convert_scans2pdf.svg", tr("From Scanned Image(s)"), none,
                             tr("Create a new document from one or multiple scanned pages/images."),
                             tr("New document from scan(s)")));

  ZuMenu* openMenu = submenuEntry(":img/mainmenu/open.svg", tr("Open"),
                                  tr("Open PDF file or import from various formats."));
  addMenuCommand(openMenu,
                 menuCommand(root, ZuCommandIds::OpenPDFDocumentsAsk, ":img/mainmenu/open.svg",
                             tr("PDF(s)"), QKeySequence(QKeySequence::Open),
                             tr("Open a single or multiple PDF files."), tr("Open document")));
  addMenuCommand(openMenu,
                 menuCommand(root, ZuCommandIds::importPDFDocument(ZuCommandIds::ImportDocx),
                             ":img/menu/convert_docx2pdf.svg", tr("Import DOCX (MS Word)"), none,
                             tr("Import a MS Word file (*.docx) into a new PDF document."),
                             tr("Import DOCX")));
  addMenuCommand(
      openMenu,
      menuCommand(root, ZuCommandIds::importPDFDocument(ZuCommandIds::ImportRtf),
                  ":img/menu/convert_rtf2pdf.svg", tr("Import RTF (MS Wordpad / Rich text)"), none,
                  tr("Import a MS Wordpad file (*.rtf) into a new PDF document."),
                  tr("Import RTF")));
  addMenuCommand(
      openMenu,
      menuCommand(root, ZuCommandIds::importPDFDocument(ZuCommandIds::ImportTxt),
                  ":img/menu/convert_txt2pdf.svg", tr("Import TXT (Text)"), none,
                  tr("Import a text file (*.txt) into a new PDF document."), tr("Import TXT")));

  // The action and the menu are kept in members: preselectRecentlyEntry needs the action, and
  // onRecentlyMenuAboutToShow fills the menu, which is empty until then.
  m_recentlyMenu = new ZuMenu(this);
  m_recentlyAction =
      new QAction(ZuWidgetServices::loadIcon(QStringLiteral(":img/mainmenu/recently.svg")),
                  tr("Recently"), this);
  m_recentlyAction->setToolTip(tr("Recently used documents"));
  m_recentlyAction->setMenu(m_recentlyMenu);
  addAction(m_recentlyAction);

  // The argument of savePDFDocument selects the kind of save and with it the command id: 0 here, 2
  // for a new PDF file and 3 for reduced size in the submenu below.
  addAction(menuCommand(root, ZuCommandIds::savePDFDocument(0), ":img/mainmenu/save.svg",
                        tr("Save"), QKeySequence(QKeySequence::Save),
                        tr("Save the current document."), tr("Save document")));

  ZuMenu* saveAsMenu =
      submenuEntry(":img/mainmenu/save_as.svg", tr("Save as"),
                   tr("Save the current document as a new file or export to various formats."));
  addMenuCommand(saveAsMenu,
                 menuCommand(root, ZuCommandIds::savePDFDocument(2), ":img/mainmenu/pdf.svg",
                             tr("PDF"), standardOr(QKeySequence::SaveAs, tr("Ctrl+Shift+S")),
                             tr("Save the current document as a new PDF file (*.pdf)."),
                             tr("Save document as")));
  addMenuCommand(saveAsMenu,
                 menuCommand(root, ZuCommandIds::savePDFDocument(3),
                             ":img/menu/edit_size_reduce.svg", tr("PDF with reduced size"), none,
                             tr("Save the current document as a PDF file with reduced size."),
                             tr("Save with reduced size")));
  // The export entries differ only in these values, so in this menu another format is one more
  // row. Row order is menu order, and none of the rows has a shortcut.
  struct Export {
    int format;
    const char* icon;
    QString text;
    QString whatsThis;
    QString pinName;
  };
  const Export exports[] = {
      {ZuCommandIds::ExportDocx, ":img/menu/convert_pdf2docx.svg", tr("DOCX (MS Word)"),
       tr("Export the current document as a MS Word file (*.docx)."), tr("Save as DOCX")},
      {ZuCommandIds::ExportRtf, ":img/menu/convert_pdf2rtf.svg", tr("RTF (MS Wordpad / Rich text)"),
       tr("Export the current document as a MS Wordpad file (*.rtf)."), tr("Save as RTF")},
      {ZuCommandIds::ExportTxt, ":img/menu/convert_pdf2txt.svg", tr("TXT (Text)"),
       tr("Export the current document as a text file (*.txt)."), tr("Save as TXT")},
      {ZuCommandIds::ExportXls, ":img/menu/convert_pdf2xls.svg", tr("XLS (MS Excel)"),
       tr("Export the current document as a MS Excel file (*.xls)."), tr("Save as XLS")},
      {ZuCommandIds::ExportPageImages, ":img/menu/convert_pdf2imgs.svg", tr("Images"),
       tr("Export the current document as image files. Each page is rendered to a single image."),
       tr("Save as images")},
      {ZuCommandIds::ExportExtractedImages, ":img/menu/convert_pdf_extract_imgs.svg",
       tr("Extract images"),
       tr("Extract all images of the current document and save them individually."),
       tr("Extract images")},
  };
  for (const Export& row : exports)
    addMenuCommand(saveAsMenu, menuCommand(root, ZuCommandIds::exportPDFDocument(row.format),
                                           row.icon, row.text, none, row.whatsThis, row.pinName));

  addAction(menuCommand(root, ZuCommandIds::PrintActiveDocument, ":img/mainmenu/print.svg",
                        tr("Print"), QKeySequence(QKeySequence::Print),
                        tr("Print the current document. Settings can be changed in a dialog before "
                           "the final output."),
                        QString()));
  // The key is given as text because the standard Close key differs by platform, for instance
  // Ctrl+F4 on Windows. The text goes through tr and is parsed as native text, so a translation
  // can use its own key names.
  addAction(menuCommand(root, ZuCommandIds::CloseCurrentDocument, ":img/mainmenu/close.svg",
                        tr("Close"), QKeySequence(tr("Ctrl+W"), QKeySequence::NativeText),
                        tr("Close the current document."), tr("Close document")));
  addSeparator();
  addAction(menuCommand(root, ZuCommandIds::EditSettings, ":img/mainmenu/settings.svg",
                        tr("Settings"), QKeySequence(QKeySequence::Preferences),
                        tr("Customize your preferences."), QString()));
  addSeparator();
  addAction(menuCommand(root, ZuCommandIds::Quit, ":img/mainmenu/quit.svg", tr("Quit"),
                        QKeySequence(tr("Ctrl+Q"), QKeySequence::NativeText),
                        tr("Exit the application."), QString()));

  m_currentDocumentMenu = new ZuMenu(this);
  setDefaultSubmenu(m_currentDocumentMenu);
  connect(m_currentDocumentMenu, &QMenu::aboutToShow, this,
          &ZuMainMenu::onDefaultSubMenuAboutToShow);
  connect(m_recentlyMenu, &QMenu::aboutToShow, this, &ZuMainMenu::onRecentlyMenuAboutToShow);
}

void ZuMainMenu::preselectRecentlyEntry() {
  if (m_recentlyAction)
    setPendingButton(m_recentlyAction);
}

// clear() also deletes the actions the menu owns, along with their connections, so repeated
// opening does not pile up entries.
void ZuMainMenu::onRecentlyMenuAboutToShow() {
  m_recentlyMenu->clear();
  QAction* headline = m_recentlyMenu->addAction(tr("Recently used documents:"));
  headline->setProperty("custom_type", QStringLiteral("headline"));
  m_recentlyMenu->addSeparator();
  const QFont font = QToolButton().font();
  const QStringList paths = ZuRecentFiles::list(ZuKitUtils::settings());
  int n = 1;
  // Unlike the landing page, this list is not cut off at kMaxLastFiles, and it shows the path,
  // shortened to 290, instead of the bare file name.
  for (const QString& path : paths) {
    const QString shortened =
        ZuKitHooks::shortenTextToWidth(290, font, path, QString(), QString(), 0, nullptr);
    // n starts at 1 and rises after use. The path goes in with the last arg call, so a %1 in a
    // folder name is left alone.
    const QString text = QStringLiteral("%1. %2").arg(n++).arg(shortened);
    QAction* action = m_recentlyMenu->addAction(
        ZuWidgetServices::loadIcon(QStringLiteral(":img/mainmenu/recent_document.svg")), text);
    action->setIconText(text);
    action->setProperty("custom_icon_size", QSize(17, 17));
    action->setProperty("use_fixed_height", 21);
    action->setToolTip(path);
    // The slot opens this path; the visible text carries a number and may be shortened, so it
    // cannot serve for that.
    action->setData(path);
    connect(action, &QAction::triggered, this, &ZuMainMenu::onRecentlyMenuActionTriggered);
  }
  // A disabled entry stands in for an empty list, and "Delete all" is offered only when there is
  // something to delete.
  if (paths.isEmpty()) {
    QAction* none = m_recentlyMenu->addAction(tr("--- None ---"));
    none->setEnabled(false);
    none->setProperty("use_fixed_height", 32);
    none->setToolTip(tr("The list of recently used files is empty."));
  } else {
    m_recentlyMenu->addSeparator();
    QAction* deleteAll = m_recentlyMenu->addAction(tr("Delete all"));
    deleteAll->setToolTip(tr("Delete all recently used file entries from list."));
    connect(deleteAll, &QAction::triggered, this,
            &ZuMainMenu::onRecentlyMenuDeleteAllActionTriggered);
  }
}

// Opens a path from the recent list and returns the command's result, whatever the user answers
// afterwards. Paths of an import format run the import command, all others the command that opens
// PDF files. Any result but Done leads to the question whether to drop the entry, and only Yes
// changes the list.
int ZuMainMenu::openRecentFile(ZuMainWidget* p_mainWidget, const QString& p_path) {
  if (!p_mainWidget)
    return ZuCommandResult::NothingToDoOrFailed;
  ZuCommandManager* root = p_mainWidget->commandManager();
  int format = 0;
  int result = 0;
  if (ZuRecentFiles::isImportPath(p_path, &format)) {
    // The arguments live on the stack until this block ends, so the command has to take what it
    // needs from them before executeCommand returns.
    ZuImportDocumentArguments arguments;
    arguments.path = p_path;
    result = root->executeCommand(ZuCommandIds::importPDFDocument(format), &arguments);
  } else {
    ZuOpenDocumentsArguments arguments;
    arguments.paths = QStringList{p_path};
    result = root->executeCommand(ZuCommandIds::OpenPDFDocumentsFromArguments, &arguments);
  }
  if (result != ZuCommandResult::Done) {
    const int answer = ZuMessageBox::showMessage(
        p_mainWidget->window(), QString(),
        tr("Open recently used file failed.\nDo you want to remove the entry from list?"),
        ZuMessageBox::Yes | ZuMessageBox::No, ZuMessageBox::Question);
    if (answer == ZuMessageBox::Yes) {
      ZuRecentFiles::remove(ZuKitUtils::settings(), p_path);
      // The page still holds buttons built from the old list, so it is refreshed after the
      // removal. The cast gives null for a landing page of another class, and the refresh is
      // skipped.
      if (auto* landing = qobject_cast<ZuLandingPageWidget*>(p_mainWidget->landingPage()))
        landing->updateLastFiles();
    }
  }
  return result;
}

// The entries share this slot, and sender() tells which one was triggered; a direct call finds no
// sender and returns.
void ZuMainMenu::onRecentlyMenuActionTriggered() {
  auto* action = qobject_cast<QAction*>(sender());
  if (!action)
    return;
  openRecentFile(m_mainWidget, action->data().toString());
}

// Clears the list without asking. This menu needs no update, since it is refilled the next time it
// shows; the landing page has to be told.
void ZuMainMenu::onRecentlyMenuDeleteAllActionTriggered() {
  ZuRecentFiles::clear(ZuKitUtils::settings());
  if (auto* landing =
          m_mainWidget ? qobject_cast<ZuLandingPageWidget*>(m_mainWidget->landingPage()) : nullptr)
    landing->updateLastFiles();
}

// Returns a three-column HTML table with the sections General, Meta data and Security. p_view may
// be null, which gives the name "Unnamed", but p_document is used without a test and must exist.
QString ZuMainMenu::documentInfoHtml(const ZuDocumentView* p_view,
                                     const ZuPDFDocument* p_document) {
  const QString section = QStringLiteral("<tr><td colspan=\"3\">%1:</td></tr>");
  const QString plain = QStringLiteral("<tr><td></td><td>%1:</td><td>%2</td></tr>");
  const QString wrapping =
      QStringLiteral("<tr><td></td><td>%1:</td><td style=\"word-wrap: break-word\">%2</td></tr>");
  const QString spacer = QStringLiteral("<tr></tr>");
  // Values are escaped because file names and metadata may hold markup characters: a title with a
  // less-than sign shows as typed instead of starting a tag. Label and value go in with a single
  // arg call, so a %1 inside a value is not replaced. An empty value becomes dashes.
  auto row = [](const QString& p_template, const QString& p_label, const QString& p_value) {
    return p_template.arg(p_label, orDashes(p_value).toHtmlEscaped());
  };
  QString html = QStringLiteral("<table width=\"320\">") + spacer + section.arg(tr("General"));
  QString file = p_view ? p_view->titleText(false, false, false) : QString();
  if (file.isEmpty())
    file = tr("Unnamed");
  html += row(plain, tr("File"), file);
  QString folder, baseName, suffix;
  ZuGuiUtils::splitFilePath(p_document->filePath(), &folder, &baseName, &suffix);
  html += row(wrapping, tr("Directory"), folder);
  html += row(plain, tr("Read only"), p_document->isOpenedInPlace() ? tr("yes") : tr("no"));
  html += row(plain, tr("Count pages"),
              QString::number(const_cast<ZuPDFDocument*>(p_document)->pageCount()));
  QString pageSize;
  const ZuPDFPageGeometry& geometry = const_cast<ZuPDFDocument*>(p_document)->pageGeometry();
  // Only the first page is measured, even where later pages differ in size. Without pages the text
  // stays empty and the row shows dashes.
  if (!geometry.pages.isEmpty()) {
    const int unit = ZuKitUtils::settings().value(QStringLiteral("measure/unit")).toInt();
    const QSizeF size = geometry.pages.first().size;
    const QString name = ZuMeasureUnit::name(unit);
    pageSize = QStringLiteral("%1 %2 x %3 %4")
                   .arg(ZuGuiUtils::formatShownNumber(ZuMeasureUnit::convert(size.width(), 4, unit),
                                                      'h', 4),
                        name,
                        ZuGuiUtils::formatShownNumber(
                            ZuMeasureUnit::convert(size.height(), 4, unit), 'h', 4),
                        name);
  }
  html += row(plain, tr("Page size"), pageSize);
  html += row(plain, tr("Form fields"), formFieldsText(p_document));
  html += spacer + section.arg(tr("Meta data"));
  // A label's position is the key passed to documentInfo, so the order must stay as it is. A sixth
  // label would ask for key 5, which is not among the keys listed below.
  const QStringList labels{tr("Title"), tr("Author"), tr("Subject"), tr("Keywords"), tr("Creator")};
  // The keys of the document information: 0 Title to 4 Creator, 6 CreationDate, 7 ModDate.
  for (int key = 0; key < labels.size(); ++key)
    html += row(wrapping, labels[key], p_document->documentInfo(key));
  // The dates stay outside the loop because they pass through dateText first; one that cannot be
  // parsed is shown raw, still escaped by the row helper.
  html += row(wrapping, tr("Created"), dateText(p_document->documentInfo(6)));
  html += row(wrapping, tr("Modified"), dateText(p_document->documentInfo(7)));
  html += spacer + section.arg(tr("Security"));
  html += row(plain, tr("Mode"),
              p_document->password().isEmpty() ? tr("No protection") : tr("Password protection"));
  QString planned;
  switch (p_document->plannedSecurity().mode) {
    case ZuPDFPlannedSecurity::Keep:
      planned = tr("Keep unchanged");
      break;
    case ZuPDFPlannedSecurity::Remove:
      planned = tr("Remove");
      break;
    case ZuPDFPlannedSecurity::NewPassword:
      planned = tr("Set new password");
      break;
    default:
      planned = QStringLiteral("---");
      break;
  }
  // Built without the row helper, whose escaping would turn the link into visible text; the
  // default case above supplies its own dashes for the same reason. The href must equal the string
  // compared in onSubmenuCustomLabelLinkActivated, or a click on it is ignored.
  html += QStringLiteral(
              "<tr><td></td><td>%1:</td><td>%2&nbsp;&nbsp;&nbsp;<a "
              "href=\"edit-planned-security\">[&nbsp;%3&nbsp;]</a>"
              "</td></tr>")
              .arg(tr("Planned"), planned, tr("edit"));
  html += spacer + QStringLiteral("</table>");
  return html;
}

// No active view, a view that is not a PDF view and a PDF view without a document all end in the
// same disabled entry. The cast passes null on, so one test of the document covers the three
// cases.
void ZuMainMenu::onDefaultSubMenuAboutToShow() {
  m_currentDocumentMenu->clear();
  QAction* headline = m_currentDocumentMenu->addAction(tr("Current document:"));
  headline->setProperty("custom_type", QStringLiteral("headline"));
  m_currentDocumentMenu->addSeparator();
  ZuDocumentView* view = m_mainWidget ? m_mainWidget->activeDocumentView() : nullptr;
  auto* pdfView = dynamic_cast<ZuPDFDocumentViewInterface*>(view);
  ZuPDFDocument* document = pdfView ? pdfView->pdfDocument() : nullptr;
  if (!document) {
    QAction* none = m_currentDocumentMenu->addAction(tr("--- None ---"));
    none->setEnabled(false);
    none->setProperty("use_fixed_height", 32);
    none->setToolTip(tr("There is no opened document at the moment."));
    return;
  }
  // The whole table is the text of a single action and a snapshot of this moment; a change made
  // while the submenu is open shows at the next opening.
  QAction* label = m_currentDocumentMenu->addAction(documentInfoHtml(view, document));
  label->setProperty("custom_type", QStringLiteral("label"));
  label->setProperty("custom_label_word_wrap", true);
  label->setProperty("custom_label_allow_url_event", true);
}

// Reacts only to the edit link of the document table. The active view is looked up again instead
// of being kept from the time the table was built, as it may have changed or closed since.
void ZuMainMenu::onSubmenuCustomLabelLinkActivated(QString p_linkUrl) {
  if (p_linkUrl != QLatin1String("edit-planned-security") || !m_mainWidget)
    return;
  ZuDocumentView* view = m_mainWidget->activeDocumentView();
  // The command runs on the view's own command manager, unlike the menu's entries, which use the
  // main widget's.
  if (view && dynamic_cast<ZuPDFDocumentViewInterface*>(view))
    view->commandManager()->executeCommand(ZuCommandIds::EditPlannedSecurity);
}
