#pragma once

#include <functional>

#include "appcommands/zudocumentsettingcommands.h"

// 203120 / 203121: writes the values of all fields, or of a chosen set, to an FDF file.
class ZuFormFieldsExportCommand : public ZuDocumentViewCommand {
  Q_OBJECT

 public:
  ZuFormFieldsExportCommand(ZuPDFDocumentView* p_view, int p_variant);
  // The proposed file: the document's path with ".fdf" for ".pdf", without a backup suffix,
  // or the title with ".fdf" for a document never saved.
  static QString defaultFileName(const QString& p_filePath, const QString& p_title);
  // The save dialog (parent, title, default name, filter) -> the chosen path; replaceable for
  // tests.
  using SaveDialog =
      std::function<QString(QWidget*, const QString&, const QString&, const QString&)>;
  static SaveDialog& saveDialog();

 protected:
  int run(ZuPDFDocumentView* p_view) override;

 private:
  int m_variant;
};

// 203110 / 203111: resets all fields, or a chosen set, to their default values.
class ZuFormFieldsResetCommand : public ZuDocumentViewCommand {
  Q_OBJECT

 public:
  ZuFormFieldsResetCommand(ZuPDFDocumentView* p_view, int p_variant);

 protected:
  int run(ZuPDFDocumentView* p_view) override;

 private:
  int m_variant;
};

// 203100: switches the highlight of the form fields on or off.
class ZuFormFieldsHightlightSwitchCommand : public ZuDocumentViewCommand {
  Q_OBJECT

 public:
  explicit ZuFormFieldsHightlightSwitchCommand(ZuPDFDocumentView* p_view);

 protected:
  int run(ZuPDFDocumentView* p_view) override;
};

namespace ZuFormFieldCommands {
// Adds the three commands to every document view and gives the form-field editors the
// script editor. Called once at start-up.
void install();
}  // namespace ZuFormFieldCommands
