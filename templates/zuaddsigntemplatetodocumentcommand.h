#pragma once

#include <QString>

#include "commands/framework/zucommand.h"

class ZuPDFDocumentView;
class ZuPDFSignTemplateManager;

// Places the named sign template on the view's current page, centred and upright on the
// page as shown, as an undoable edit.
class ZuAddSignTemplateToDocumentCommand : public ZuCommand {
  Q_OBJECT

 public:
  class Arguments : public ZuCommandArguments {
   public:
    explicit Arguments(const QString& p_name) : name(p_name) {}
    QString name;
  };

  ZuAddSignTemplateToDocumentCommand(ZuCommandContext* p_context, ZuPDFSignTemplateManager* (*p_managers)());

  // The placing itself, for the view's page |p_pageIndex|; the new sign's id or -1.
  static int addSign(ZuPDFDocumentView* p_view, ZuPDFSignTemplateManager* p_manager, const QString& p_name,
                     int p_pageIndex);

 protected:
  int exec() override;

 private:
  ZuPDFSignTemplateManager* (*m_managers)();
};
