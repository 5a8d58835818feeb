#pragma once

#include <QString>

#include <functional>

#include "commands/framework/zucommand.h"

class QWidget;
class ZuPDFWatermarkTemplateManager;

// Adds or opens for editing one of the four document-wide texts of the view's document: the
// header (kinds 0 to 2), the footer (3 to 5), the automatic page numbering (6 to 8) or the
// watermark (9 to 12: text, text from a template, image). Kind 0, 3 and 6 add or edit, the
// next one only adds and the one after only edits; 9 adds a text watermark or edits, 10 and
// 11 add a text and an image watermark, 12 edits. A new text is an undoable edit; the text box
// opens on the current page.
class ZuAddEditDocumentWideTextEditCommand : public ZuCommand {
  Q_OBJECT

 public:
  class Arguments : public ZuCommandArguments {
   public:
    explicit Arguments(const QString& p_templateName = QString()) : templateName(p_templateName) {}
    // A watermark template (kinds 9 to 11).
    QString templateName;
  };

  using ImageChooser = std::function<QString(QWidget* p_parent)>;

  ZuAddEditDocumentWideTextEditCommand(ZuCommandContext* p_context,
                                       int p_kind,
                                       ZuPDFWatermarkTemplateManager* (*p_watermarks)());

  int kind() const { return m_kind; }

  // The "Open image file" dialog of kind 11 (tests replace it); empty when cancelled.
  static ImageChooser& imageChooser();

 protected:
  int exec() override;

 private:
  // Loads the image; false (the error shown) when it can't be used.
  bool checkImage(const QString& p_path, QWidget* p_parent, int* p_width, int* p_height) const;

  int m_kind;
  ZuPDFWatermarkTemplateManager* (*m_watermarks)();
};
