#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "commands/framework/zucommand.h"

class ZuPDFDocumentView;
class ZuPDFSignTemplateManager;

// Places the named sign template on the view's current page, centred and upright on the
// page as shown, as an undoable edit. Run from the sign menu (byClick) it arms the view's
// sign placing tool instead, which places the sign where the user clicks.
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

  // The placing itself, for the view's page |p_pageIndex|, centred on the page or, when
  // |p_centre| is given (PdfPage space), at that point as far as the sign fits inside the
  // page; the new sign's id or -1.
  static int addSign(ZuPDFDocumentView* p_view,
                     ZuPDFSignTemplateManager* p_manager,
                     const QString& p_name,
                     int p_pageIndex,
                     const QPointF* p_centre = nullptr);

  // The rotation of a sign placed upright on a page turned by |p_quarterTurns|.
  static double uprightRotation(int p_quarterTurns) { return 90.0 * p_quarterTurns; }
  // The point nearest to |p_wanted| at which a sign of |p_size| turned by |p_rotation| lies
  // inside |p_pageBox| (centred across a page it is larger than).
  static QPointF centreInside(const QRectF& p_pageBox,
                              const QSizeF& p_size,
                              double p_rotation,
                              const QPointF& p_wanted);
  // The top-left corner (the sign's position) of a sign with that centre.
  static QPointF positionForCentre(const QPointF& p_centre,
                                   const QSizeF& p_size,
                                   double p_rotation);

 protected:
  int exec() override;

 private:
  ZuPDFSignTemplateManager* (*m_managers)();
};
