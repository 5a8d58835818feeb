/*
 * Adds or opens a header, footer, page numbering or watermark in the document of the current view.
 * The command's number selects a row of kKinds, which tells exec which text is meant and whether
 * it may be added, edited or both. exec first compares that with what the document already holds,
 * then fetches or creates the text, and for a new one marks the document modified and records an
 * undo step. At the end it activates the hand editor tool and reports the text as the new
 * selection on the current page. Image files pass through checkImage before a watermark is made
 * from them.
 */
#include "templates/zuaddeditdocumentwidetextcommand.h"

#include <QDir>
#include <QFileDialog>
#include <QImageReader>

#include <iterator>
#include <memory>

#include "commands/framework/zucommandids.h"
#include "interaction/zupdfdocumentwidetextundoredocmds.h"
#include "interaction/zupdftool.h"
#include "model/zuchangereport.h"
#include "model/zuimagefileprobe.h"
#include "model/zupdfdocument.h"
#include "model/zupdfdocumentprivatedata.h"
#include "model/zupdfdocumentwidetextkind.h"
#include "templates/zupdfwatermarktemplate.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "widgets/kit/zumessagebox.h"

using Private = ZuPDFDocumentPrivateData;

namespace {

// AddOnly fails with a warning when the text exists and EditOnly when it doesn't; AddOrEdit
// accepts both cases.
enum class Action { AddOrEdit, AddOnly, EditOnly };

// What a command kind does: its text, whether it adds, edits or either, and for a new
// watermark whether it is an image.
struct KindInfo {
  ZuPDFDocumentWideTextKind target;
  Action action;
  // Looked at when no template name is given; with a template, the template decides what the
  // watermark contains.
  bool image;
};

// The command kinds in their order (the number each command is made with).
constexpr KindInfo kKinds[] = {
    {ZuPDFDocumentWideTextKind::Header, Action::AddOrEdit, false},
    {ZuPDFDocumentWideTextKind::Header, Action::AddOnly, false},
    {ZuPDFDocumentWideTextKind::Header, Action::EditOnly, false},
    {ZuPDFDocumentWideTextKind::Footer, Action::AddOrEdit, false},
    {ZuPDFDocumentWideTextKind::Footer, Action::AddOnly, false},
    {ZuPDFDocumentWideTextKind::Footer, Action::EditOnly, false},
    {ZuPDFDocumentWideTextKind::PageNumbering, Action::AddOrEdit, false},
    {ZuPDFDocumentWideTextKind::PageNumbering, Action::AddOnly, false},
    {ZuPDFDocumentWideTextKind::PageNumbering, Action::EditOnly, false},
    {ZuPDFDocumentWideTextKind::Watermark, Action::AddOrEdit, false},
    {ZuPDFDocumentWideTextKind::Watermark, Action::AddOnly, false},
    {ZuPDFDocumentWideTextKind::Watermark, Action::AddOnly, true},
    {ZuPDFDocumentWideTextKind::Watermark, Action::EditOnly, false},
};

// A number no kind has edits the watermark, as the last kind does.
KindInfo infoOf(int p_kind) {
  // Kind 11 gives the image watermark row. Kind 13 or -1 is outside the 13 rows and gives row 12.
  // A row appended at the end would therefore also become the fallback.
  constexpr int count = int(std::size(kKinds));
  return kKinds[p_kind >= 0 && p_kind < count ? p_kind : count - 1];
}

// p_exists alone tells the two messages apart: exec calls this when an add meets an existing text
// or an edit finds none. The strings go through the command class's tr() because a free function
// has no translation context of its own.
QString warningFor(ZuPDFDocumentWideTextKind p_target, bool p_exists) {
  switch (p_target) {
    case ZuPDFDocumentWideTextKind::Header:
      return p_exists
                 ? ZuAddEditDocumentWideTextEditCommand::tr(
                       "A header already exists in the document, remove it first to add a new one.")
                 : ZuAddEditDocumentWideTextEditCommand::tr(
                       "No header exist in the document, add a new one first to edit it.");
    case ZuPDFDocumentWideTextKind::Footer:
      return p_exists
                 ? ZuAddEditDocumentWideTextEditCommand::tr(
                       "A footer already exists in the document, remove it first to add a new one.")
                 : ZuAddEditDocumentWideTextEditCommand::tr(
                       "No footer exist in the document, add a new one first to edit it.");
    case ZuPDFDocumentWideTextKind::PageNumbering:
      return p_exists ? ZuAddEditDocumentWideTextEditCommand::tr(
                            "Automatic page numbering already exists in the document, remove it "
                            "first to add new one.")
                      : ZuAddEditDocumentWideTextEditCommand::tr(
                            "No automatic page numbering exist in the document, add it first to "
                            "edit it.");
    // Leaves the switch for the return below, which also gives the function a result after the
    // last case.
    case ZuPDFDocumentWideTextKind::Watermark:
      break;
  }
  return p_exists ? ZuAddEditDocumentWideTextEditCommand::tr(
                        "A watermark already exists in the document, remove it first to add "
                        "new one.")
                  : ZuAddEditDocumentWideTextEditCommand::tr(
                        "No watermark exist in the document, add a new one first to edit it.");
}

bool undoRecordingEnabled() {
  return ZuPDFEditRecording::isUndoRecordingEnabled();
}

}  // namespace

// p_kind sets both the command id and the table row, so the two can't drift apart. p_watermarks
// may be null and is called only when a new watermark is made from a template.
ZuAddEditDocumentWideTextEditCommand::ZuAddEditDocumentWideTextEditCommand(
    ZuCommandContext* p_context,
    int p_kind,
    ZuPDFWatermarkTemplateManager* (*p_watermarks)())
    : ZuCommand(ZuCommandIds::documentWideTextEdit(p_kind), p_context),
      m_kind(p_kind),
      m_watermarks(p_watermarks) {}

// Returns a reference to one shared function object, so assigning to it changes the chooser for
// all commands of this class, not just for one instance.
ZuAddEditDocumentWideTextEditCommand::ImageChooser&
ZuAddEditDocumentWideTextEditCommand::imageChooser() {
  static ImageChooser s_chooser = [](QWidget* p_parent) {
    return QFileDialog::getOpenFileName(p_parent, tr("Open image file"), QString(),
                                        tr("Images (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff)"));
  };
  return s_chooser;
}

// p_width and p_height are written on success only; after false they keep the caller's values.
// Each failure has shown its message by then, so callers just stop.
bool ZuAddEditDocumentWideTextEditCommand::checkImage(const QString& p_path,
                                                      QWidget* p_parent,
                                                      int* p_width,
                                                      int* p_height) const {
  const QString path = QStringLiteral("(%1)").arg(QDir::toNativeSeparators(p_path));
  // Checked as every image put into a document is: its header and its size before any pixel
  // memory is allocated.
  const ZuImageFileProbe probe = ZuImageFileProbe::probe(p_path);
  // Needs a size that could be read but isn't allowed, so that the message can name it, as in "The
  // image is too large: 50000x40000". Other probe failures go on to the format message.
  if (!probe.ok && probe.size.isValid() && !ZuImageFileProbe::sizeAllowed(probe.size)) {
    ZuMessageBox::showMessage(
        p_parent, tr("Error"),
        tr("Failed to load image from file.") + QLatin1Char('\n') + tr("The image is too large") +
            QStringLiteral(": %1x%2").arg(probe.size.width()).arg(probe.size.height()) +
            QLatin1Char('\n') + QLatin1Char('\n') + path,
        ZuMessageBox::Ok, ZuMessageBox::Error);
    return false;
  }
  // A file the probe rejects is never decoded; it becomes a null image and shares the message for
  // files that fail to load.
  const QImage image = probe.ok ? ZuImageFileProbe::load(p_path) : QImage();
  if (image.isNull()) {
    ZuMessageBox::showMessage(p_parent, tr("Error"),
                              tr("Failed to load image from file.") + QLatin1Char('\n') +
                                  tr("Invalid file format.") + QLatin1Char('\n') +
                                  QLatin1Char('\n') + path,
                              ZuMessageBox::Ok, ZuMessageBox::Error);
    return false;
  }
  if (image.width() <= 0 || image.height() <= 0) {
    ZuMessageBox::showMessage(p_parent, tr("Error"),
                              tr("Failed to load image from file.") + QLatin1Char('\n') +
                                  tr("Invalid image size") +
                                  QStringLiteral(": %1x%2").arg(image.width()).arg(image.height()) +
                                  QLatin1Char('\n') + QLatin1Char('\n') + path,
                              ZuMessageBox::Ok, ZuMessageBox::Error);
    return false;
  }
  *p_width = image.width();
  *p_height = image.height();
  return true;
}

int ZuAddEditDocumentWideTextEditCommand::exec() {
  Arguments* args = nullptr;
  // Arguments are optional, but if there are some they must be of this command's class; another
  // class is refused rather than ignored.
  if (arguments()) {
    args = dynamic_cast<Arguments*>(arguments());
    if (!args)
      return ZuCommandResult::WrongArguments;
  }
  auto* view = dynamic_cast<ZuPDFDocumentView*>(context());
  if (!view)
    return ZuCommandResult::WrongContext;
  ZuPDFDocument* document = view->pdfDocument();
  Private* data = document ? document->privateData() : nullptr;
  // Every missing link from document to item ends in null here, so the single test below covers a
  // view without a document as well.
  auto* item = data
                   ? dynamic_cast<Private::TextDocumentsItem*>(data->item(Private::TextDocumentsId))
                   : nullptr;
  if (!item)
    return ZuCommandResult::NothingToDoOrFailed;
  QWidget* parent = view->window();

  const KindInfo info = infoOf(m_kind);
  const int stored = ZuPDFDocumentWideTextKinds::number(info.target);
  // Has to be read before the switch below, because the calls there may create the text and it
  // would then always seem to exist. The later test for a new text relies on this earlier state.
  const bool existed = item->textDocument(stored) != nullptr;
  if ((info.action == Action::AddOnly && existed) ||
      (info.action == Action::EditOnly && !existed)) {
    ZuMessageBox::showMessage(parent, tr("Warning"), warningFor(info.target, existed),
                              ZuMessageBox::Ok, ZuMessageBox::Warning);
    return ZuCommandResult::NothingToDoOrFailed;
  }

  Private::TextDocument* target = nullptr;
  switch (info.target) {
    case ZuPDFDocumentWideTextKind::Header:
      target = item->header();
      break;
    case ZuPDFDocumentWideTextKind::Footer:
      target = item->footer();
      break;
    case ZuPDFDocumentWideTextKind::PageNumbering:
      target = item->pageNumbering();
      break;
    case ZuPDFDocumentWideTextKind::Watermark: {
      const QString templateName = args ? args->templateName : QString();
      if (!templateName.isEmpty()) {
        // An existing watermark wins over the template: kind 9 with a template name opens the
        // stored one and leaves its content alone.
        if (existed || info.action == Action::EditOnly) {
          target = item->textDocument(stored);
        } else {
          ZuPDFWatermarkTemplateManager* manager = m_watermarks ? m_watermarks() : nullptr;
          // Owned here until the image has been checked, so returning early deletes the new
          // watermark and leaves the document untouched.
          std::unique_ptr<Private::WatermarkTextDocument> made(
              manager ? manager->createWatermarkDocument(templateName) : nullptr);
          if (made && !made->imagePath.isEmpty()) {
            // The two sizes aren't used afterwards; for a template the check serves only to refuse
            // an image that can't be loaded.
            int width = 0, height = 0;
            if (!checkImage(made->imagePath, parent, &width, &height))
              return ZuCommandResult::NothingToDoOrFailed;
          }
          if (made) {
            // Take the pointer before release() empties the unique_ptr; the item receives the
            // watermark and target goes on pointing to it.
            target = made.get();
            item->setWatermark(made.release());
          }
        }
      } else if (info.image) {
        // A chooser that was set to an empty function counts as a cancelled dialog. Nothing has
        // been changed at this point, so leaving here needs no cleanup.
        const QString path = imageChooser() ? imageChooser()(parent) : QString();
        if (path.isEmpty())
          return ZuCommandResult::NothingToDoOrFailed;
        int width = 0, height = 0;
        if (!checkImage(path, parent, &width, &height))
          return ZuCommandResult::NothingToDoOrFailed;
        target = item->watermark(path, width, height);
      } else {
        target = item->watermark(tr("Watermark"));
      }
      break;
    }
  }
  // Kind 0 on a document without a header gives true, and the document becomes modified. With a
  // header already there it gives false, and the text is just opened without an undo step.
  const bool created = target && !existed && info.action != Action::EditOnly;

  // A new box is a change even when it is left as it was made: page numbers and a header
  // made here come with their text already in them.
  if (created)
    document->setModified(true);
  // With recording off the undo step is left out, but the document still counts as modified. The
  // step gets the kind of the text rather than a pointer to it.
  if (created && undoRecordingEnabled())
    ZuPDFEditRecording::push(view, new ZuPDFDocumentWideTextEditCreateUndoRedoCmd(target->kind));
  view->setActiveTool(ZuPDFToolId::HandEditor);
  // Without a target or an active single view there is nothing to select, and the command still
  // ends as done. The report lives on the stack, so it is valid just for the duration of this
  // call.
  if (target) {
    if (ZuPDFDocumentSingleView* single = view->activeSingleView()) {
      ZuChangeReport report(
          ZuChangeReportOrigin(ZuChangeReportOrigin::Command, id()), ZuReportChangeSelection,
          ZuReportCategoryTextDocument,
          {new ZuPDFBasePrivateData::BaseTextDocumentReportEntity(target, single->actualPageNr())});
      view->processChangeReport(&report);
      single->setFocus();
    }
  }
  return ZuCommandResult::Done;
}
