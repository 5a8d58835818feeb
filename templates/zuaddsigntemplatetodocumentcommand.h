#pragma once

#include <QString>

#include "commands/framework/zucommand.h"

class ZuPDFDocumentView;
class ZuPDFSignTemplateManager;

// Places the named sign template on the view's current page, centred and upright on the
// page as shown, as an undoable edit. Run from the sign menu (byClick) it arms the view's
// sign placing tool instead, which places the sign where the user clicks. The placing itself
// is ZuPDFSignPlacement's, which both use.
class ZuAddSignTemplateToDocumentCommand : public ZuCommand {
  Q_OBJECT

 public:
  class Arguments : public ZuCommandArguments {
   public:
    explicit Arguments(const QString& p_name, bool p_byClick = false)
        : name(p_name), byClick(p_byClick) {}
    QString name;
    bool byClick;
  };

  ZuAddSignTemplateToDocumentCommand(ZuCommandContext* p_context,
                                     ZuPDFSignTemplateManager* (*p_managers)());

 protected:
  int exec() override;

 private:
  ZuPDFSignTemplateManager* (*m_managers)();
};
