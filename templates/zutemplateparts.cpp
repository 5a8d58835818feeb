/*
 * Connects the stamp, sign and watermark templates to the ribbon, the tools and the document
 * views. Installation stores the path function, sets a flag and registers a provider and several
 * factories; before it the three managers are null. Each manager is made at its first request over
 * its own file, lives in a static slot and is destroyed when the application quits. The provider,
 * the commands and the stamp tool reach the managers through the accessor functions, so installing
 * creates none of them.
 */
#include "templates/zutemplateparts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

#include "commands/framework/zucommandids.h"
#include "interaction/zupdfcommenttools.h"
#include "interaction/zupdftool.h"
#include "mainwindow/zumainwidget.h"
#include "model/zupdfdocument.h"
#include "model/zupdfdocumentprivatedata.h"
#include "model/zupdfpageprivatedata.h"
#include "templates/zuaddeditdocumentwidetextcommand.h"
#include "templates/zuaddsigntemplatetodocumentcommand.h"
#include "templates/zupdfcommentstampinteractable.h"
#include "templates/zupdfcommentstamptool.h"
#include "templates/zupdfsigninteractable.h"
#include "templates/zupdfsignplacetool.h"
#include "templates/zupdfsigntemplate.h"
#include "templates/zupdfsigntemplateeditor.h"
#include "templates/zupdfstamptemplate.h"
#include "templates/zupdfstamptemplateeditor.h"
#include "templates/zupdfwatermarktemplate.h"
#include "text/zutextdocument.h"
#include "view/zupdfdocumentcommands.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewparts.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/ribbonitems/zuribbontemplates.h"

namespace {

// This and the slots below are statics inside functions, made at first use, so they don't depend
// on the order in which static objects of different source files are constructed.
std::function<QString(const QString&)>& appDataPath() {
  static std::function<QString(const QString&)> s_path;
  return s_path;
}

std::unique_ptr<ZuPDFSignTemplateManager>& signManagerSlot() {
  static std::unique_ptr<ZuPDFSignTemplateManager> s_manager;
  return s_manager;
}

std::unique_ptr<ZuPDFStampTemplateManager>& stampManagerSlot() {
  static std::unique_ptr<ZuPDFStampTemplateManager> s_manager;
  return s_manager;
}

std::unique_ptr<ZuPDFWatermarkTemplateManager>& watermarkManagerSlot() {
  static std::unique_ptr<ZuPDFWatermarkTemplateManager> s_manager;
  return s_manager;
}

// The watermark of the document in the active tab of a main window; null when there is none.
ZuPDFDocumentPrivateData::WatermarkTextDocument* activeWatermark() {
  ZuMainWidget* mainWidget = nullptr;
  // The first main widget found is kept unless a later one sits in the active window. With two
  // main windows, the active one wins whichever comes first; with none active, the first one is
  // used.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    ZuMainWidget* found = qobject_cast<ZuMainWidget*>(top);
    // The main widget may be the top-level window itself or a child somewhere inside it.
    if (!found)
      found = top->findChild<ZuMainWidget*>();
    if (found && (!mainWidget || top->isActiveWindow()))
      mainWidget = found;
  }
  // Each step passes null on, so no window, no tab, another kind of view or a document without
  // text items all end in a null result.
  auto* view =
      mainWidget ? qobject_cast<ZuPDFDocumentView*>(mainWidget->activeDocumentView()) : nullptr;
  ZuPDFDocument* document = view ? view->pdfDocument() : nullptr;
  ZuPDFDocumentPrivateData* data = document ? document->privateData() : nullptr;
  auto* item = data ? dynamic_cast<ZuPDFDocumentPrivateData::TextDocumentsItem*>(
                          data->item(ZuPDFDocumentPrivateData::TextDocumentsId))
                    : nullptr;
  // The static cast relies on the text document stored under WatermarkKind being a
  // WatermarkTextDocument. A null stays null.
  return item ? static_cast<ZuPDFDocumentPrivateData::WatermarkTextDocument*>(
                    item->textDocument(ZuPDFDocumentPrivateData::WatermarkKind))
              : nullptr;
}

bool& installed() {
  static bool s_installed = false;
  return s_installed;
}

// Tells the user once about a template file that was set aside.
void reportLoadProblem(const QString& p_problem) {
  // A message box is a widget and needs a QApplication; under a plain QCoreApplication the problem
  // is not shown.
  if (p_problem.isEmpty() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
    return;
  // Waits for the next turn of the event loop, so the box does not open in the middle of the call
  // that first asked for a manager. The text is captured by value because the reference is gone by
  // then.
  QTimer::singleShot(0, [p_problem]() {
    // Nobody keeps the pointer to the box, so it has to delete itself when closed.
    if (ZuMessageBox* box = ZuMessageBox::showMessageNonBlocking(
            nullptr, QCoreApplication::translate("ZuTemplateParts", "Templates"), p_problem,
            ZuMessageBox::Ok, ZuMessageBox::Warning))
      box->setAttribute(Qt::WA_DeleteOnClose);
  });
}

// Holds no state of its own: each request looks up the manager of its family again, and a missing
// manager gives an empty list, false, a null image or no action.
class TemplateProvider : public ZuRibbonTemplateProvider {
 public:
  QList<ZuRibbonTemplateEntry> templates(Family p_family) const override {
    QList<ZuRibbonTemplateEntry> list;
    if (p_family == Sign)
      if (ZuPDFSignTemplateManager* manager = ZuTemplateParts::signTemplateManager())
        for (const ZuPDFSignTemplate* sign : manager->templates())
          list.append({sign->name(), sign->kind()});
    if (p_family == Stamp)
      if (ZuPDFStampTemplateManager* manager = ZuTemplateParts::stampTemplateManager())
        for (const ZuPDFStampTemplate& stamp : manager->templates())
          list.append({stamp.name(), stamp.kind()});
    if (p_family == Watermark)
      if (ZuPDFWatermarkTemplateManager* manager = ZuTemplateParts::watermarkTemplateManager())
        for (const ZuPDFWatermarkTemplateManager::Template& entry : manager->templates())
          list.append({entry.name, entry.kind});
    return list;
  }
  bool containsDeletable(Family p_family, const QString& p_name) const override {
    // For signs, being in the list is enough to be deletable. Stamps and watermarks have built-in
    // templates too, so there the name must belong to a user template.
    if (p_family == Sign)
      return containsTemplate(p_family, p_name);
    if (p_family == Watermark) {
      ZuPDFWatermarkTemplateManager* watermarks = ZuTemplateParts::watermarkTemplateManager();
      return watermarks && watermarks->isUserTemplate(p_name);
    }
    // The manager stays null for any family but stamps, which makes the answer false for a family
    // not handled above.
    ZuPDFStampTemplateManager* manager =
        p_family == Stamp ? ZuTemplateParts::stampTemplateManager() : nullptr;
    return manager && manager->isUserTemplate(p_name);
  }
  bool containsTemplate(Family p_family, const QString& p_name) const override {
    if (p_family == Sign) {
      ZuPDFSignTemplateManager* signs = ZuTemplateParts::signTemplateManager();
      return signs && signs->containsTemplate(p_name);
    }
    if (p_family == Watermark) {
      ZuPDFWatermarkTemplateManager* watermarks = ZuTemplateParts::watermarkTemplateManager();
      return watermarks && watermarks->containsTemplate(p_name);
    }
    ZuPDFStampTemplateManager* manager =
        p_family == Stamp ? ZuTemplateParts::stampTemplateManager() : nullptr;
    return manager && manager->containsTemplate(p_name);
  }
  void deleteTemplate(Family p_family, const QString& p_name) override {
    if (p_family == Sign)
      if (ZuPDFSignTemplateManager* signs = ZuTemplateParts::signTemplateManager())
        signs->deleteTemplate(p_name);
    if (ZuPDFStampTemplateManager* manager =
            p_family == Stamp ? ZuTemplateParts::stampTemplateManager() : nullptr)
      manager->deleteUserTemplate(p_name);
    if (p_family == Watermark)
      if (ZuPDFWatermarkTemplateManager* watermarks = ZuTemplateParts::watermarkTemplateManager())
        watermarks->deleteUserTemplate(p_name);
  }
  void deleteAllTemplates(Family p_family) override {
    if (p_family == Sign)
      if (ZuPDFSignTemplateManager* signs = ZuTemplateParts::signTemplateManager())
        signs->deleteAllTemplates();
    if (ZuPDFStampTemplateManager* manager =
            p_family == Stamp ? ZuTemplateParts::stampTemplateManager() : nullptr)
      manager->deleteAllUserTemplates();
    if (p_family == Watermark)
      if (ZuPDFWatermarkTemplateManager* watermarks = ZuTemplateParts::watermarkTemplateManager())
        watermarks->deleteAllUserTemplates();
  }
  QImage stampImage(const QString& p_name, double p_scale) const override {
    ZuPDFStampTemplateManager* manager = ZuTemplateParts::stampTemplateManager();
    // The stamp pointer belongs to the manager and is used only within this call; an unknown name
    // gives a null image.
    const ZuPDFStampTemplate* stamp = manager ? manager->templateByName(p_name) : nullptr;
    return stamp ? stamp->toImage(p_scale, Qt::white, 1.0) : QImage();
  }
  void setCurrentStampTemplate(const QString& p_name) override {
    if (ZuPDFStampTemplateManager* manager = ZuTemplateParts::stampTemplateManager())
      manager->setCurrentTemplateName(p_name);
  }
  // Watermarks open no dialog, in keeping with canCreate. Their templates are made from the active
  // document's watermark by addWatermarkUserTemplate.
  void execCreateDialog(Family p_family, QWidget* p_parent) override {
    if (p_family == Sign)
      ZuPDFSignTemplateEditor::execCreateDialog(p_parent, ZuTemplateParts::signTemplateManager());
    else if (p_family == Stamp)
      ZuPDFStampTemplateEditor::execCreateDialog(p_parent, ZuTemplateParts::stampTemplateManager());
  }
  bool canCreate(Family p_family) const override { return p_family != Watermark; }
  quint64 currentWatermark() const override {
    // The address serves as a plain number to compare with later, 0 for no watermark. It is not
    // turned back into a pointer, so a number kept after its document closed is never followed.
    return reinterpret_cast<quintptr>(activeWatermark());
  }
  QString watermarkFirstBlockText(quint64 p_watermark) const override {
    // The reference is trusted only while it is still the active document's watermark.
    ZuPDFDocumentPrivateData::WatermarkTextDocument* watermark = activeWatermark();
    if (!watermark || reinterpret_cast<quintptr>(watermark) != p_watermark)
      return QString();
    ZuTextDocument text;
    text.fromByteArray(watermark->content(), true, 0);
    // Cut at the first paragraph separator and then at the first line feed, so a text of "DRAFT",
    // a line feed and "Copy" gives "DRAFT".
    return text.toPlainText()
        .section(QChar::ParagraphSeparator, 0, 0)
        .section(QLatin1Char('\n'), 0, 0);
  }
  bool addWatermarkUserTemplate(const QString& p_name, quint64 p_watermark) override {
    ZuPDFDocumentPrivateData::WatermarkTextDocument* watermark = activeWatermark();
    ZuPDFWatermarkTemplateManager* manager = ZuTemplateParts::watermarkTemplateManager();
    // The null test is needed beside the comparison: with no watermark the address is 0 and would
    // equal a reference of 0. A document switched since the reference was taken fails the
    // comparison.
    if (!manager || !watermark || reinterpret_cast<quintptr>(watermark) != p_watermark)
      return false;
    return manager->addUserTemplate(p_name, watermark);
  }
};

// The manager of |p_slot|, made on first use over the file |p_fileName| of the
// application-data folder; null before the parts are installed.
template <typename ManagerT>
ManagerT* installedManager(std::unique_ptr<ManagerT>& p_slot, const char* p_fileName) {
  if (!installed())
    return nullptr;
  // The installed flag stays set when the managers are released, so a request after that makes a
  // new manager from the file.
  if (!p_slot) {
    // Without a path function the manager gets an empty path, which for watermarks means no user
    // file.
    const QString path = appDataPath() ? appDataPath()(QString::fromLatin1(p_fileName)) : QString();
    p_slot.reset(new ManagerT(path));
    // The user's changes are written when the application quits.
    if (QCoreApplication* app = QCoreApplication::instance())
      QObject::connect(app, &QCoreApplication::aboutToQuit, app, &ZuTemplateParts::releaseManagers,
                       Qt::UniqueConnection);
    // Reached only when the manager has just been made, so later requests don't repeat the
    // message.
    reportLoadProblem(p_slot->loadProblem());
  }
  return p_slot.get();
}

}  // namespace

// Like the two accessors below, returns a pointer owned by the slot. It is valid until
// releaseManagers, so callers should ask again rather than keep it.
ZuPDFStampTemplateManager* ZuTemplateParts::stampTemplateManager() {
  return installedManager(stampManagerSlot(), "stamp.tmpl");
}

ZuPDFSignTemplateManager* ZuTemplateParts::signTemplateManager() {
  return installedManager(signManagerSlot(), "signs.tmpl");
}

ZuPDFWatermarkTemplateManager* ZuTemplateParts::watermarkTemplateManager() {
  return installedManager(watermarkManagerSlot(), "watermark.tmpl");
}

// Destroying the watermark manager writes its changed user templates. Running this again does no
// harm, because resetting an empty slot does nothing.
void ZuTemplateParts::releaseManagers() {
  signManagerSlot().reset();
  stampManagerSlot().reset();
  watermarkManagerSlot().reset();
}

// Meant to run once, before the views make their commands. A second call would wrap the command
// factory set by the first, and each view would get the sign and watermark commands twice.
void ZuInstallTemplateParts(const std::function<QString(const QString&)>& p_appDataFilePath) {
  // The path function and the flag come first, so that a manager requested through anything
  // registered below finds its file.
  appDataPath() = p_appDataFilePath;
  installed() = true;
  ZuRibbonTemplateProvider::setInstance(std::make_shared<TemplateProvider>());
  // The stamp button turns the stamp tool on with the activation command's own record.
  ZuRibbonCommandArguments::activateTool = [](bool p_on) -> std::unique_ptr<ZuCommandArguments> {
    return std::make_unique<ZuActivateToolCommand::Arguments>(p_on);
  };
  ZuPDFInteractableFactory::setSubtypeFactory(
      13,
      [](ZuPDFDocumentView* p_view, FPDF_ZU_ANNOTATION p_annotation,
         int p_pageIndex) -> ZuPDFInteractable* {
        return new ZuPDFCommentStampInteractable(p_view, p_annotation, p_pageIndex);
      });
  // Placed signs keep their records in the pages' own data.
  ZuPDFPagePrivateData::install();
  ZuRibbonCommandArguments::watermarkTemplate =
      [](const QString& p_name) -> std::unique_ptr<ZuCommandArguments> {
    return std::make_unique<ZuAddEditDocumentWideTextEditCommand::Arguments>(p_name);
  };
  ZuRibbonCommandArguments::signTemplate =
      [](const QString& p_name) -> std::unique_ptr<ZuCommandArguments> {
    // Chosen from the menu, the sign is placed where the user then clicks.
    return std::make_unique<ZuAddSignTemplateToDocumentCommand::Arguments>(p_name, true);
  };
  auto& parts = ZuPDFDocumentViewParts::instance();
  // The factory set before is kept and called first, so its commands stay in the list. The lambda
  // copies it because this local variable is gone when a view asks for its commands.
  auto earlier = parts.createDocumentCommands;
  parts.createDocumentCommands = [earlier](ZuPDFDocumentView* p_view) {
    QList<ZuCommand*> commands = earlier ? earlier(p_view) : QList<ZuCommand*>();
    // The command gets the accessor function, not a manager, so making commands for a view does
    // not load the template file.
    commands << new ZuAddSignTemplateToDocumentCommand(p_view,
                                                       &ZuTemplateParts::signTemplateManager);
    // Each kind of document-wide text gets its own command, and all of them share the watermark
    // accessor.
    for (int kind : ZuCommandIds::kDocumentWideTextEditKinds)
      commands << new ZuAddEditDocumentWideTextEditCommand(
          p_view, kind, &ZuTemplateParts::watermarkTemplateManager);
    return commands;
  };
  ZuPDFInteractableFactory::setPageContentFactory(&ZuPDFSignInteractable::atPoint);
  ZuPDFInteractableFactory::setReportEntityFactory(&ZuPDFSignInteractable::forReportEntity);
  ZuPDFCommentStampTool::setTemplateManagerSource(&ZuTemplateParts::stampTemplateManager);
  // Makes the two tools that work with templates and returns null for any other tool id.
  ZuPDFCommentTool::setExtraFactory([](int p_toolId, ZuPDFDocumentView* p_view) -> ZuPDFTool* {
    if (p_toolId == ZuPDFToolId::Stamp)
      return new ZuPDFCommentStampTool(p_view);
    if (p_toolId == ZuPDFToolId::PlaceSign)
      return new ZuPDFSignPlaceTool(p_view);
    return nullptr;
  });
}
