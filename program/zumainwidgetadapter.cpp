/*
 * Wraps the main widget for the start and wires the program's parts together. The adapter's
 * methods forward to the one ZuMainWidget it creates. registerServices fills service tables, hooks
 * and the main widget factory with callbacks, and runs before the application object exists; the
 * callbacks therefore look up ZuApplication::instance() when called, and those that need it have
 * an answer for null. The start later runs the hooks and calls the factory, which makes the
 * adapter.
 */
#include "program/zumainwidgetadapter.h"

#include <QApplication>
#include <QDir>

#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QUrl>

#include "appcommands/zuappcommandservices.h"
#include "appcommands/zudocumentcommands.h"
#include "appcommands/zuformfieldcommands.h"
#include "appcommands/zuprintpdfdocumentscommand.h"
#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "filetools/zupdfjavascriptcodeeditwidget.h"
#include "filetools/zupdfsecuritycheckwidgets.h"
#include "forms/zupdfdocumentviewformfield.h"
#include "images/twain/zutwainlibrary.h"
#include "images/zuimagesservices.h"
#include "images/zupdfimageeditor.h"
#include "interaction/zupdfimageinteractable.h"
#include "interaction/zupdfinteractionparts.h"
#include "interaction/zupdftool.h"
#include "interaction/zupdfviewtools.h"
#include "mainwindow/zumainribbonbuilder.h"
#include "mainwindow/zumainwidget.h"
#include "mainwindow/zumainwidgetservices.h"
#include "model/zupdfdocument.h"
#include "panels/zupdfactiontreeeditwidget.h"
#include "panels/zupdfnewdocumentpagesdialog.h"
#include "panels/zupdfpagessidemenu.h"
#include "panels/zupdfsidepanels.h"
#include "services/zuguiutils.h"
#include "services/zusettings.h"
#include "shell/zuaboutwidget.h"
#include "shell/zuproductlinks.h"
#include "shell/zusettingswidget.h"
#include "shell/zuupdatewidget.h"
#include "templates/zupdftocoptionseditwidget.h"
#include "templates/zutemplateparts.h"
#include "text/zuftstartup.h"
#include "text/zupdftexteditor.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfmagnifywindow.h"
#include "view/zupdfunsupportedfeaturenotificationwidget.h"
#include "view/zupdfviewservices.h"
#include "view/zupdfviewstatestore.h"

// Only declares the category; its definition has to be linked in from elsewhere.
Q_DECLARE_LOGGING_CATEGORY(zuStartup)

ZuMainWidgetAdapter::ZuMainWidgetAdapter(QWidget* p_parent) : m_widget(new ZuMainWidget(p_parent)) {
  // No pointer is kept: the main widget is its parent and deletes it.
  new ZuPDFUnsupportedFeatureNotificationWidget(m_widget);
}

// The main widget is not deleted here: m_widget is a plain pointer, and a widget made with a
// parent belongs to that parent.
ZuMainWidgetAdapter::~ZuMainWidgetAdapter() = default;

QWidget* ZuMainWidgetAdapter::widget() {
  return m_widget;
}

void ZuMainWidgetAdapter::buildTitleBarQuickAccess(ZuCustomTitlebarWindow* p_window) {
  Q_UNUSED(p_window);
  m_widget->buildTitleBarQuickAccess();
}

void ZuMainWidgetAdapter::onCustomTitlebarWindowWindowClosing(bool& p_preventClose) {
  // The flag goes on by reference, so a refusal set by the main widget reaches the closing window.
  m_widget->onCustomTitlebarWindowWindowClosing(p_preventClose);
}

void ZuMainWidgetAdapter::openCommandLineFiles(const QStringList& p_arguments) {
  Q_UNUSED(p_arguments);
}

void ZuMainWidgetAdapter::openFilesFromOtherInstance(const QStringList& p_arguments,
                                                     bool p_bringToFront) {
  // Logged as compact JSON, so that arguments with spaces, quotes or line breaks stay distinct and
  // on one line; noquote keeps QDebug from escaping the JSON again.
  qCInfo(zuStartup).noquote()
      << "hand-over:"
      << QString::fromUtf8(
             QJsonDocument(QJsonArray::fromStringList(p_arguments)).toJson(QJsonDocument::Compact));
  m_widget->openFilesFromOtherInstance(p_arguments, p_bringToFront);
}

bool ZuMainWidgetAdapter::hasShortcut(const QKeySequence& p_sequence) {
  return m_widget->hasShortcut(p_sequence);
}

bool ZuMainWidgetAdapter::triggerShortcut(const QKeySequence& p_sequence) {
  return m_widget->triggerShortcut(p_sequence);
}

QStringList ZuMainWidgetAdapter::saveModifiedCopies(const QString& p_folder) {
  const QStringList copies = m_widget->saveModifiedCopies(p_folder);
  // The paths go to the log as well as to the caller, which leaves a trace of where unsaved work
  // was written.
  for (const QString& copy : copies)
    qCInfo(zuStartup).noquote() << "copy of unsaved changes:" << copy;
  return copies;
}

bool ZuMainWidgetAdapter::askToSaveModifiedDocuments() {
  return m_widget->askToSaveModifiedDocuments();
}

void ZuMainWidgetAdapter::closeWithoutQuestions() {
  m_widget->closeWithoutQuestions();
}

void ZuMainWidgetAdapter::registerServices() {
  ZuInstallInteractionParts();
  ZuInstallSidePanels();
  // The path is worked out at each call, not here, because there is no application yet to ask;
  // without one the result is an empty path.
  ZuInstallTemplateParts([](const QString& p_relative) {
    ZuApplication* app = ZuApplication::instance();
    return app ? app->appDataFilePath(p_relative) : QString();
  });
  ZuMainWidgetServices& services = ZuMainWidgetServices::instance();
  services.createSettingsWidget = [](QWidget* p_parent) -> QWidget* {
    return new ZuSettingsWidget(p_parent);
  };
  services.execUpdateDialog = [](QWidget* p_parent) {
    // Starts as false, so a dialog that ends without setting it reports that no installation was
    // started.
    bool installStarted = false;
    ZuUpdateWidget::execDialog(p_parent, &installStarted);
    return installStarted;
  };
  services.recomputeUndoMemoryBudget = []() {
    if (ZuApplication* app = ZuApplication::instance())
      app->recomputeUndoMemoryBudget();
  };
  services.settingsValue = [](const QString& p_key) {
    ZuApplication* app = ZuApplication::instance();
    // An invalid QVariant stands both for a missing application or store and for a key without a
    // value, so callers can't tell these apart by the result.
    return app && app->settings() ? app->settings()->value(p_key) : QVariant();
  };
  services.rawCommandLineArguments = []() { return ZuGuiUtils::rawCommandLineArguments(); };
  services.createMagnifyWindow = [](ZuMainWidget* p_parent) -> QWidget* {
    return new ZuPDFMagnifyWindow(p_parent);
  };
  services.playSound = [](int p_index) {
    if (ZuApplication* app = ZuApplication::instance())
      app->playSound(p_index);
  };
  ZuPDFDocumentView::installAsMainWidgetDocumentView();
  ZuPDFDocumentViewFormField::installRecreation();
  ZuFormFieldCommands::install();
  ZuDocumentCommands::install();
  ZuMainRibbonBuilder::install();
  // Document actions and scripts ask the user as the security settings say.
  ZuPDFActionSecurityCheckWidget::registerWithDocumentView();
  // A script's print request opens the print dialog with the request's settings.
  ZuPDFDocumentViewFormField::setScriptPrintRunner(
      [](ZuPDFDocumentView* p_view, const ZuPDFPrintSettings& p_settings, bool p_printAtOnce) {
        // The command gets a pointer to this local object, so it has to read what it needs before
        // executeCommand returns. The request's settings are copied into the preset, and usePreset
        // marks them as the ones to use.
        ZuPrintPDFDocumentsCommand::Arguments arguments;
        arguments.view = p_view;
        arguments.usePreset = true;
        arguments.preset = p_settings;
        arguments.printImmediately = p_printAtOnce;
        p_view->commandManager()->executeCommand(ZuCommandIds::PrintActiveDocument, &arguments);
      });

  // The open, save, print, application and page commands take the stand-ins' places.
  ZuAppCommandServices& commands = ZuAppCommandServices::instance();
  commands.addRecentFile = [](const QString& p_path) {
    if (ZuApplication* app = ZuApplication::instance())
      app->addRecentFile(p_path);
  };
  commands.tempFilePath = [](const QString& p_name) {
    ZuApplication* app = ZuApplication::instance();
    // Before the application exists the system's temporary folder serves instead. That fallback
    // only joins folder and name; it creates no file.
    return app ? app->tempFilePath(p_name) : QDir::temp().filePath(p_name);
  };
  commands.createFormEnvironment = []() -> ZuPDFFormEnvironment* {
    return new ZuPDFDocumentViewFormField();
  };
  // The new-document command asks for title, page size and count in the pages dialog.
  commands.execNewDocumentDialog = [](QWidget* p_parent, QString* p_title, QSizeF* p_size,
                                      int* p_count) {
    // Title, size and count are both input and output: their present values are handed to the
    // dialog, so all three pointers must be valid. After a cancel they keep those values.
    const ZuPDFNewDocumentPagesDialog::Result result =
        ZuPDFNewDocumentPagesDialog::exec(p_parent, 0, *p_size, *p_count, *p_title);
    if (result.cancelled)
      return false;
    *p_title = result.title;
    *p_size = result.pageSize;
    *p_count = result.pageCount;
    return true;
  };
  // JavaScript actions of bookmarks and links are edited in the code editor.
  ZuPDFActionTreeEditWidget::setJavaScriptEditor(&ZuPDFJavaScriptCodeEditWidget::execDialog);
  // The pages panel prints its selected pages through the print command.
  ZuPDFPagesSideMenu::setPrintRunner(
      [](ZuPDFDocumentView* p_view, const QList<QPair<int, int>>& p_ranges) {
        ZuPrintPDFDocumentsCommand::Arguments arguments;
        arguments.view = p_view;
        arguments.usePreset = true;
        // The stored print settings are loaded first and the panel's choices set over them. In the
        // reverse order, a stored range, subset or page order could replace the selection.
        ZuSettings* settings = ZuPDFViewServices::settings();
        // A view without a document counts as 0 pages.
        const int count = p_view->pdfDocument() ? p_view->pdfDocument()->pageCount() : 0;
        arguments.preset.loadFromSettings(settings, &count);
        arguments.preset.setPageRangeType(ZuPDFPrintSettings::CustomPages);
        arguments.preset.setCustomPageRanges(p_ranges);
        arguments.preset.setPageSubset(0);
        arguments.preset.setPageOrderReversed(false);
        // The user still gets to see the print dialog, with the selected ranges filled in.
        arguments.printImmediately = false;
        p_view->commandManager()->executeCommand(ZuCommandIds::PrintDocumentView, &arguments);
      });
  commands.createAboutWidget = [](QWidget* p_parent) -> QWidget* {
    return new ZuAboutWidget(p_parent);
  };
  commands.openHelpWebsite = []() {
    // Looked up at each call, so a changed program language takes effect; a language without a
    // help address opens nothing.
    const QString link = ZuProductLinks::instance().linksForCurrentLanguage().helpAddress;
    if (!link.isEmpty())
      QDesktopServices::openUrl(QUrl(ZuProductLinks::browserAddress(link)));
  };
  commands.createFontInspector = &ZuFTStartup::createFontInspector;
  // "Save to file" of a snapshot takes the image the active snapshot tool copied last.
  commands.snapshotImage = [](ZuPDFDocumentView* p_view, bool* p_isSnapshotTool) {
    // qobject_cast gives null for null and for another type, so a missing view, another tool
    // manager and another active tool all end in a null tool.
    auto* tools = p_view ? qobject_cast<ZuPDFToolManager*>(p_view->toolManager()) : nullptr;
    auto* tool =
        tools ? qobject_cast<ZuPDFSnapshotViewToClipboardTool*>(tools->activeTool()) : nullptr;
    // The flag separates two cases that both give a null image: another tool is active, or the
    // snapshot tool has not copied anything yet.
    if (p_isSnapshotTool)
      *p_isSnapshotTool = tool;
    return tool ? tool->lastImage() : QImage();
  };
  // The ribbon's table of contents: the headline level the marking tool writes, and the
  // generator with its options window.
  commands.setHeadlineTag = [](ZuPDFDocumentView* p_view, int p_level) {
    auto* tools = p_view ? qobject_cast<ZuPDFToolManager*>(p_view->toolManager()) : nullptr;
    auto* formatting =
        tools ? qobject_cast<ZuPDFTOCHeadlineToolFormatting*>(tools->toolFormatting(1)) : nullptr;
    // False tells the caller that the level was not set, because the view is null or has no
    // formatting of this type.
    if (!formatting)
      return false;
    formatting->setHeadlineTag(p_level);
    return true;
  };
  commands.generateTableOfContents = &ZuPDFTOCOptionsEditWidget::generateForView;
  ZuAppCommandServices::install();

  // A text box edited on a page repaints through its single view's own update.
  ZuPDFTextEditor::setViewRepaintHook([](QWidget* p_widget) {
    // The hook is called with a plain QWidget. False means it is not a single view and was not
    // repainted here, which leaves the repaint to the caller.
    auto* view = qobject_cast<ZuPDFDocumentSingleView*>(p_widget);
    if (!view)
      return false;
    view->updateView(false, false, nullptr);
    return true;
  });

  // The image dialogs' temporary folder and language are the application's.
  ZuImagesServices& images = ZuImagesServices::instance();
  // Copies the callback assigned above, so this line has to stay after that assignment; earlier,
  // it would copy whatever the field held before.
  images.tempFilePath = commands.tempFilePath;
  images.currentLanguageCode = []() {
    ZuApplication* app = ZuApplication::instance();
    return app ? app->currentLanguageCode() : QString();
  };
  // An image of the page is edited in the image editor; its result goes back to the page.
  ZuPDFImageInteractable::setImageEditor(&ZuPDFImageEditor::execDialog);
  // This is a copy of the present hooks. Those not assigned below keep their values, and nothing
  // changes until setStartupHooks hands the copy back.
  ZuStartupHooks hooks = ZuApplication::startupHooks();
  // The scanner library is made in its step of the start; an in-process session still open
  // is closed in the shut-down's step for it. Both run while the application object exists,
  // which it does not yet when the program registers its services.
  hooks.initScannerInterface = []() { ZuTWAINLibrary::instance(); };
  hooks.closeScannerSession = []() { ZuTWAINLibrary::instance()->closeSession(); };
  hooks.initFontLibrary = [](ZuProgressReportInterface* p_progress) {
    ZuFTStartup::startFontLibrary(p_progress);
  };
  hooks.releaseFontLibrary = &ZuFTStartup::stopFontLibrary;
  // Loading and saving use the same store instance, so what is saved at the end is what was loaded
  // plus the changes of this run.
  hooks.loadViewDatabase = []() { loadViewDatabase(ZuPDFViewStateStore::instance()); };
  hooks.saveViewDatabase = []() { saveViewDatabase(ZuPDFViewStateStore::instance()); };
  ZuApplication::setStartupHooks(hooks);

  // Only stored here; the adapter and its main widget are built when the start calls the factory.
  ZuApplication::setMainWidgetFactory([](QWidget* p_parent) -> ZuMainWidgetInterface* {
    // The settings store exists once the start has made it, before the main window.
    if (ZuApplication* app = ZuApplication::instance()) {
      // Set before the adapter is made, so views created along with the main widget already find
      // the application's resolution.
      ZuPDFViewServices::setPixelsPerPoint(app->pixelsPerPoint());
    }
    return new ZuMainWidgetAdapter(p_parent);
  });
}
