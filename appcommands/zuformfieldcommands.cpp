#include "appcommands/zuformfieldcommands.h"

#include <QFile>
#include <QFileDialog>

#include "commands/framework/zucommandids.h"
#include "forms/zupdfdocumentviewformfield.h"
#include "model/zupdfdocument.h"
#include "panels/zupdfformfieldselectionwidget.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewparts.h"
#include "widgets/kit/zumessagebox.h"

namespace Ids = ZuCommandIds;

namespace {

ZuPDFDocumentViewFormField* formOf(ZuPDFDocumentView* p_view) {
  ZuPDFDocument* document = p_view ? p_view->pdfDocument() : nullptr;
  if (!document || !document->handle())
    return nullptr;
  return dynamic_cast<ZuPDFDocumentViewFormField*>(document->formField());
}

}  // namespace

// ---- Export ----

ZuFormFieldsExportCommand::ZuFormFieldsExportCommand(ZuPDFDocumentView* p_view, int p_variant)
    : ZuDocumentViewCommand(Ids::formFieldsExport(p_variant), p_view), m_variant(p_variant) {}

ZuFormFieldsExportCommand::SaveDialog& ZuFormFieldsExportCommand::saveDialog() {
  static SaveDialog dialog = [](QWidget* p_parent, const QString& p_title, const QString& p_name,
                                const QString& p_filter) {
    return QFileDialog::getSaveFileName(p_parent, p_title, p_name, p_filter);
  };
  return dialog;
}

QString ZuFormFieldsExportCommand::defaultFileName(const QString& p_filePath,
                                                   const QString& p_title) {
  QString name = p_filePath;
  if (ZuPDFDocument::isBackupFileName(name))
    name.chop(8);
  if (name.isEmpty())
    name = p_title + QStringLiteral(".fdf");
  if (name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
    name.chop(4);
    name += QStringLiteral(".fdf");
  }
  return name;
}

int ZuFormFieldsExportCommand::run(ZuPDFDocumentView* p_view) {
  ZuPDFDocumentViewFormField* form = formOf(p_view);
  if (!form)
    return ZuCommandResult::WrongContext;
  if (!form->hasAcroForm() || m_variant < 0 || m_variant > 1)
    return ZuCommandResult::NothingToDoOrFailed;
  ZuPDFDocument* document = p_view->pdfDocument();
  const QString name = defaultFileName(document->filePath(), document->title());
  const QString filter = tr("%1 (*.fdf)").arg(tr("FDF Files"));
  ZuPDFAcroFormFieldSelection selection;
  if (m_variant == 1) {
    const ZuPDFAcroFormFieldSelectionWidget::Result result =
        ZuPDFAcroFormFieldSelectionWidget::selectFields(
            p_view->window(), tr("Select fields to export"), document->handle(),
            document->pageCount(), tr("Export all fields"), tr("Export selected fields"),
            tr("Export all but selected fields"));
    if (result.canceled)
      return ZuCommandResult::Done;
    selection = result.selection;
  }
  const bool filled =
      m_variant == 0 ? form->checkRequiredFields() : form->checkRequiredFieldsOf(selection);
  if (!filled && ZuMessageBox::showMessage(p_view, tr("Warning"),
                                           tr("Not all required fields have been filled in.") +
                                               QStringLiteral("\n\n") + tr("Continue anyway?"),
                                           ZuMessageBox::Yes | ZuMessageBox::No,
                                           ZuMessageBox::Warning) != ZuMessageBox::Yes)
    return ZuCommandResult::Done;
  const QString path = saveDialog()(p_view, tr("Save FDF file"), name, filter);
  if (path.isEmpty())
    return ZuCommandResult::Done;
  const QString fdf = m_variant == 0 ? form->exportFormToFDF() : form->exportFieldsToFDF(selection);
  QFile file(path);
  // The FDF text holds the engine's bytes one per character: written back byte for byte, so
  // that values outside ASCII survive.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    ZuMessageBox::showMessage(p_view, tr("Error"),
                              tr("Failed to write FDF file with exported form data."),
                              ZuMessageBox::Ok, ZuMessageBox::Error);
    return ZuCommandResult::Done;
  }
  const QByteArray bytes = fdf.toLatin1();
  if (file.write(bytes) != bytes.size() || !file.flush()) {
    file.close();
    ZuMessageBox::showMessage(p_view, tr("Error"),
                              tr("Failed to write FDF file with exported form data."),
                              ZuMessageBox::Ok, ZuMessageBox::Error);
    return ZuCommandResult::Done;
  }
  file.close();
  return ZuCommandResult::Done;
}

// ---- Reset ----

ZuFormFieldsResetCommand::ZuFormFieldsResetCommand(ZuPDFDocumentView* p_view, int p_variant)
    : ZuDocumentViewCommand(Ids::formFieldsReset(p_variant), p_view), m_variant(p_variant) {}

int ZuFormFieldsResetCommand::run(ZuPDFDocumentView* p_view) {
  ZuPDFDocumentViewFormField* form = formOf(p_view);
  if (!form)
    return ZuCommandResult::WrongContext;
  if (!form->hasAcroForm() || m_variant < 0 || m_variant > 1)
    return ZuCommandResult::NothingToDoOrFailed;
  if (m_variant == 0) {
    form->resetForm();
    return ZuCommandResult::Done;
  }
  ZuPDFDocument* document = p_view->pdfDocument();
  const ZuPDFAcroFormFieldSelectionWidget::Result result =
      ZuPDFAcroFormFieldSelectionWidget::selectFields(
          p_view->window(), tr("Select fields to reset"), document->handle(), document->pageCount(),
          tr("Reset all fields"), tr("Reset selected fields"), tr("Reset all but selected fields"),
          false, false,
          tr("Warning: Data may get lost when resetting form fields to their default value."));
  if (result.canceled)
    return ZuCommandResult::Done;
  return form->resetFields(result.selection) ? ZuCommandResult::Done
                                             : ZuCommandResult::NothingToDoOrFailed;
}

// ---- Highlight ----

ZuFormFieldsHightlightSwitchCommand::ZuFormFieldsHightlightSwitchCommand(ZuPDFDocumentView* p_view)
    : ZuDocumentViewCommand(Ids::FormFieldsHighlightSwitch, p_view) {}

int ZuFormFieldsHightlightSwitchCommand::run(ZuPDFDocumentView* p_view) {
  if (ZuPDFViewFormEnvironment* environment = p_view->formFieldHandler()) {
    const bool on = !environment->highlightFields();
    environment->setHighlightFields(on);
    setChecked(on);
  }
  return ZuCommandResult::Done;
}

// ---- Start-up ----

namespace ZuFormFieldCommands {

void install() {
  auto& factory = ZuPDFDocumentViewParts::instance().createDocumentCommands;
  const auto before = factory;
  factory = [before](ZuPDFDocumentView* p_view) {
    QList<ZuCommand*> commands = before ? before(p_view) : QList<ZuCommand*>();
    commands << new ZuFormFieldsExportCommand(p_view, 0) << new ZuFormFieldsExportCommand(p_view, 1)
             << new ZuFormFieldsResetCommand(p_view, 0) << new ZuFormFieldsResetCommand(p_view, 1)
             << new ZuFormFieldsHightlightSwitchCommand(p_view);
    return commands;
  };
}

}  // namespace ZuFormFieldCommands
