#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class ZuPDFDocumentView;
class ZuPDFSignTemplateManager;

// Placing a sign template on a page as an undoable edit, and the geometry of a sign placed
// upright and kept inside its page: what the sign command and the sign placing tool share.
namespace ZuPDFSignPlacement {

// The placing itself, for the view's page |p_pageIndex|, centred on the page or, when
// |p_centre| is given (PdfPage space), at that point as far as the sign fits inside the
// page; the new sign's id or -1.
int addSign(ZuPDFDocumentView* p_view,
            ZuPDFSignTemplateManager* p_manager,
            const QString& p_name,
            int p_pageIndex,
            const QPointF* p_centre = nullptr);

// The rotation of a sign placed upright on a page turned by |p_quarterTurns|.
inline double uprightRotation(int p_quarterTurns) {
  return 90.0 * p_quarterTurns;
}
// The point nearest to |p_wanted| at which a sign of |p_size| turned by |p_rotation| lies
// inside |p_pageBox| (centred across a page it is larger than).
QPointF centreInside(const QRectF& p_pageBox,
                     const QSizeF& p_size,
                     double p_rotation,
                     const QPointF& p_wanted);
// The top-left corner (the sign's position) of a sign with that centre.
QPointF positionForCentre(const QPointF& p_centre, const QSizeF& p_size, double p_rotation);

}  // namespace ZuPDFSignPlacement
