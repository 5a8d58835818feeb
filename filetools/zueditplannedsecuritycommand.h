#pragma once

#include "commands/framework/zucommand.h"

class QWidget;
class ZuPDFDocument;

// What the planned-security command needs of the document view that registers it, which has
// this as one more base beside its command context.
class ZuPlannedSecurityTarget {
 public:
  virtual ~ZuPlannedSecurityTarget() = default;
  // The window the dialog belongs to.
  virtual QWidget* plannedSecurityWindow() const = 0;
  // The document whose planned security is edited; null when the view holds none.
  virtual ZuPDFDocument* plannedSecurityDocument() const = 0;
};

// Edits the planned security of the view's document in the dialog; a changed record marks the
// document modified and is stored for the next save. Takes no arguments.
class ZuEditPlannedSecurityCommand : public ZuCommand {
  Q_OBJECT

 public:
  explicit ZuEditPlannedSecurityCommand(ZuCommandContext* p_context);

 protected:
  int exec() override;
};
