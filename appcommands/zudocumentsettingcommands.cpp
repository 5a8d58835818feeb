/*
 * Runs document-view commands that save a snapshot, add a bookmark, generate a table of contents
 * or tag a headline. The shared exec() checks arguments and context, then hands the view to the
 * run() of the command. Much of the real work is done by callbacks in ZuAppCommandServices, which
 * may be unset; each run() tests its callback before calling it and has a defined outcome without
 * it.
 */
#include "appcommands/zudocumentsettingcommands.h"

#include <QFileDialog>
#include <QImageWriter>

#include "appcommands/zuappcommandservices.h"
#include "commands/framework/zucommandids.h"
#include "commands/framework/zupdftoolids.h"
#include "model/zupdfdocument.h"
#include "view/zupdfdocumentview.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/kit/zuwidgetservices.h"

namespace Ids = ZuCommandIds;

ZuDocumentViewCommand::ZuDocumentViewCommand(int p_id, ZuPDFDocumentView* p_view)
    : ZuCommand(p_id, p_view) {}

// The arguments are checked first, so an unwanted record gives WrongArguments even if the context
// is wrong too. run() can rely on a non-null view.
int ZuDocumentViewCommand::exec() {
  if (arguments() && !acceptsArguments())
    return ZuCommandResult::WrongArguments;
  auto* view = contextAs<ZuPDFDocumentView>();
  if (!view)
    return ZuCommandResult::WrongContext;
  return run(view);
}

// ---- Snapshot ----

ZuSaveSnapshotInClipboardToFileCommand::ZuSaveSnapshotInClipboardToFileCommand(
    ZuPDFDocumentView* p_view)
    : ZuDocumentViewCommand(Ids::SaveSnapshotInClipboardToFile, p_view) {}

// Builds the filter text of the save dialog from the formats Qt can write. With png and jpg it
// returns "Image Files (*.png *.jpg);;PNG Files (*.png);;JPG Files (*.jpg)" and sets *p_pngFilter
// to "PNG Files (*.png)". That must equal the list entry letter for letter, as the dialog uses it
// to preselect one. It stays empty if png is not among the formats.
QString ZuSaveSnapshotInClipboardToFileCommand::filterList(QString* p_pngFilter) {
  QStringList entries;
  QStringList patterns;
  p_pngFilter->clear();
  for (const QByteArray& format : QImageWriter::supportedImageFormats()) {
    const QString name = QString::fromLatin1(format);
    if (name.isEmpty())
      continue;
    const QString entry = QStringLiteral("%1 %2 (*.%3)").arg(name.toUpper(), tr("Files"), name);
    entries << entry;
    patterns << QStringLiteral("*.") + name;
    if (name == QLatin1String("png"))
      *p_pngFilter = entry;
  }
  return QStringLiteral("%1 (%2);;").arg(tr("Image Files"), patterns.join(QLatin1Char(' '))) +
         entries.join(QStringLiteral(";;"));
}

int ZuSaveSnapshotInClipboardToFileCommand::run(ZuPDFDocumentView* p_view) {
  const auto& snapshot = ZuAppCommandServices::instance().snapshotImage;
  bool isSnapshotTool = false;
  // Without the callback the flag stays false and the image null, so the command ends below before
  // any dialog opens.
  const QImage image = snapshot ? snapshot(p_view, &isSnapshotTool) : QImage();
  if (!isSnapshotTool || image.isNull())
    return ZuCommandResult::NothingToDoOrFailed;
  QString pngFilter;
  const QString filters = filterList(&pngFilter);
  const auto& ask = ZuAppCommandServices::instance().getSaveFileName;
  // A set callback replaces Qt's dialog entirely. Only the Qt dialog receives the preselected png
  // filter.
  const QString name =
      ask ? ask(p_view->window(), tr("Save snapshot"), QStringLiteral("snapshot.png"), filters)
          : QFileDialog::getSaveFileName(p_view->window(), tr("Save snapshot"),
                                         QStringLiteral("snapshot.png"), filters, &pngFilter);
  // An empty name means the user cancelled, which is no failure and shows no message.
  if (name.isEmpty())
    return ZuCommandResult::Done;
  // No format is passed, so Qt derives it from the suffix of the name. A name with an unknown
  // suffix makes the save fail and leads to the error message.
  if (image.save(name))
    return ZuCommandResult::Done;
  ZuMessageBox::showMessage(p_view->window(), tr("Error"), tr("Failed to save snapshot image."),
                            ZuMessageBox::Ok, ZuMessageBox::Error);
  return ZuCommandResult::NothingToDoOrFailed;
}

// ---- Bookmark, table of contents ----

ZuCreateBookmarkFromViewCommand::ZuCreateBookmarkFromViewCommand(ZuPDFDocumentView* p_view)
    : ZuDocumentViewCommand(Ids::CreateBookmarkFromView, p_view) {}

int ZuCreateBookmarkFromViewCommand::run(ZuPDFDocumentView* p_view) {
  p_view->addBookmarkViaSideMenu();
  return ZuCommandResult::Done;
}

ZuTOCGenerateCommand::ZuTOCGenerateCommand(ZuPDFDocumentView* p_view)
    : ZuDocumentViewCommand(Ids::TOCGenerate, p_view) {}

int ZuTOCGenerateCommand::run(ZuPDFDocumentView* p_view) {
  if (!p_view->pdfDocument())
    return ZuCommandResult::NothingToDoOrFailed;
  const auto& generate = ZuAppCommandServices::instance().generateTableOfContents;
  // Held in a local so that it lasts until the function returns, covering both the generation and
  // the warning box.
  std::shared_ptr<void> guard = ZuWidgetServices::makeNestedLoopGuard();
  // The sign carries the outcome: 0 for success, negative for no marked headlines, positive for a
  // document closed in the meantime. A missing callback counts as -1 and leads to the warning.
  const int generated = generate ? generate(p_view) : -1;
  // Its document was closed meanwhile: nothing is shown for it any more.
  if (generated > 0)
    return ZuCommandResult::Done;
  if (generated < 0) {
    ZuMessageBox::showMessage(p_view->window(), tr("Warning"),
                              tr("No headlines marked to create the table of contents with."),
                              ZuMessageBox::Ok, ZuMessageBox::Warning);
    return ZuCommandResult::NothingToDoOrFailed;
  }
  // Reached only with 0, so the tool changes after a successful generation and not after a
  // warning.
  p_view->setActiveTool(ZuPDFToolId::Hand);
  return ZuCommandResult::Done;
}

ZuTOCHeadlineTagCommand::ZuTOCHeadlineTagCommand(ZuPDFDocumentView* p_view)
    : ZuDocumentViewCommand(Ids::TOCHeadlineTag, p_view) {}

int ZuTOCHeadlineTagCommand::run(ZuPDFDocumentView* p_view) {
  bool ok = true;
  Arguments* args = argumentsAs<Arguments>(&ok);
  if (!ok)
    return ZuCommandResult::WrongArguments;
  // Lives on the stack for the whole run, because args may point to it until the end.
  Arguments fromData;
  if (!args) {
    readDataValue<int>(customData(), ZuCommandDataKey::HeadlineTag, &fromData.headlineLevel);
    args = &fromData;
  }
  const auto& setTag = ZuAppCommandServices::instance().setHeadlineTag;
  // Only levels 1 to 6 are passed on. A level such as 0 or 7 tags nothing, yet the command still
  // refreshes the headline command and reports Done.
  if (args->headlineLevel >= 1 && args->headlineLevel <= 6 && setTag)
    setTag(p_view, args->headlineLevel);
  p_view->updateHeadlineTagCommand();
  return ZuCommandResult::Done;
}
