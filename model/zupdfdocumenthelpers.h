// Small services on the PDF layer that several features share: action type texts,
// outline-item accessors, document information keys, the cursor wish of on-page objects
// and the conversion of review states.

#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QCursor>
#include <QList>
#include <QString>

#include <functional>

#include "fpdf_doc.h"
#include "fpdfview.h"
#include "model/zupdfdestination.h"

class ZuPDFActionHelper {
  Q_DECLARE_TR_FUNCTIONS(ZuPDFActionHelper)

 public:
  // The translated text of action type 0 to 18, long or as a short label; for type 0
  // |p_emptyForNone| chooses the empty action over the unknown one. Empty for other types.
  static QString actionTypeDescription(int p_type, bool p_longForm, bool p_emptyForNone);

  // An action's data as text (model/zupdfaction.cpp); empty for a null action or another
  // kind. Each takes the engine lock.
  static QString uri(FPDF_DOCUMENT p_document, FPDF_ACTION p_action);
  static QString filePath(FPDF_ACTION p_action);  // launch and remote go-to
  static QString namedActionName(FPDF_ACTION p_action);
  static QString javaScript(FPDF_ACTION p_action);
  static QString namedDestination(FPDF_ACTION p_action);
  // Writes |p_destination| as the "D" of a go-to action.
  static void setDestination(FPDF_DOCUMENT p_document,
                             FPDF_ACTION p_action,
                             const ZuPDFDestination& p_destination);
  // The action followed by every action reachable through Next, depth first in Next order,
  // each dictionary once; the document view executes them in this order.
  static void collectActionChain(FPDF_ACTION p_action, QList<FPDF_ACTION>& p_chain);
};

// Outline items. Each function takes the engine lock.
namespace ZuPDFBookmarkHelper {
QString title(FPDF_BOOKMARK p_bookmark);
ZuPDFDestination destination(FPDF_DOCUMENT p_document, FPDF_BOOKMARK p_bookmark);
// model/zupdfbookmarkhelper.cpp:
void setTitle(FPDF_BOOKMARK p_bookmark, const QString& p_title);
// Black for a null item or one without a colour.
QColor color(FPDF_BOOKMARK p_bookmark);
void setColor(FPDF_BOOKMARK p_bookmark, const QColor& p_color);
QString namedDestination(FPDF_BOOKMARK p_bookmark);
void setDestination(FPDF_DOCUMENT p_document,
                    FPDF_BOOKMARK p_bookmark,
                    const ZuPDFDestination& p_destination);
}  // namespace ZuPDFBookmarkHelper

// The key of the document information dictionary: 0 Title to 7 ModDate; empty otherwise.
QString documentInfoKey(int p_key);

// The editors' review state (0 none to 6 future, 7 another text) of the PDF layer's code
// 2 to 9; -1 otherwise.
int reviewStateFromCode(int p_code);
// The PDF layer's code of the editors' review state 0 to 7; -1 otherwise.
int reviewStateToCode(int p_state);

// The cursor that an on-page object or a comment pop-up wishes the view to show.
struct ZuCursor {
  enum Kind { NoCursor = 0, Shape = 1, Named = 2 };

  int kind = NoCursor;
  int shape = Qt::BlankCursor;
  QString name;

  static ZuCursor shaped(int p_shape);
  static ZuCursor named(const QString& p_name);

  bool operator==(const ZuCursor& p_other) const;
  bool operator!=(const ZuCursor& p_other) const { return !(*this == p_other); }

  // The application's cursor of that name for a named record, else a cursor of |shape|.
  QCursor toCursor() const;

  // The application registers how named cursors are found; without it a named record
  // gives the arrow.
  static void setNamedCursorResolver(std::function<QCursor(const QString&)> p_resolver);
};
