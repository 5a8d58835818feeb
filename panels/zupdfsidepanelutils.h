// What the list panels share: their actions and trees, stepping over selectable rows,
// showing an annotation in the view, and deleting one with its dependents.

#pragma once

#include <QKeySequence>
#include <QString>

#include <functional>
#include <initializer_list>

#include "model/zupdfobjectrefs.h"
#include "pdf/annot/fpdf_zu_annot.h"
#include "widgets/kit/zumessageinputbox.h"

class QAction;
class QObject;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class ZuPDFDocumentView;

namespace ZuSidePanelUtils {

// An action whose icon is hidden in menus, with its what's-this text and rich tool tip.
QAction* makeAction(QObject* p_parent,
                    const QString& p_text,
                    const QString& p_icon,
                    const QString& p_whatsThis,
                    const QKeySequence& p_shortcut = QKeySequence());
// No drag and drop, no header, indentation 10, the tree style sheet.
void setUpTree(QTreeWidget* p_tree);
// Adds |p_actions| to |p_tree|'s actions (what its context menu lists) in order; each null
// entry adds a separator there.
void addTreeActions(QTreeWidget* p_tree, std::initializer_list<QAction*> p_actions);
// The next or previous selectable row in visible order; null at either end.
QTreeWidgetItem* nextSelectableItem(QTreeWidgetItem* p_row);
QTreeWidgetItem* previousSelectableItem(QTreeWidgetItem* p_row);
// Scrolls the active single view to the annotation's rectangle, turning to its page first
// when the layout shows one page at a time.
void showAnnotationInView(ZuPDFDocumentView* p_view,
                          FPDF_ZU_ANNOTATION p_annotation,
                          int p_page,
                          bool p_unused = true);
// Whether the view's "props" tab has an editor for holders of the kind.
bool hasPropertiesEditor(ZuPDFDocumentView* p_view, int p_kind);
// The user name comments are written with.
QString userName();
// False while the setting "undo_redo/disabled" is on.
bool isUndoRecordingEnabled();
// The multi-line input box for a reply.
ZuMessageInputBox::InputResult askText(QWidget* p_parent,
                                       const QString& p_title,
                                       int p_lines,
                                       int p_maxLength);
// Rows name their annotation by a checked reference (never its handle as a number) in
// column 0 under |p_role|.
void setRowAnnotation(QTreeWidgetItem* p_row,
                      int p_role,
                      FPDF_DOCUMENT p_document,
                      FPDF_ZU_ANNOTATION p_annotation,
                      int p_page);
ZuPDFAnnotationRef rowAnnotationRef(const QTreeWidgetItem* p_row, int p_role);
// The row's annotation while it is still on its page of |p_document|: null for a row
// without one and for one whose annotation is gone, so that nothing acts on it.
FPDF_ZU_ANNOTATION rowAnnotation(const QTreeWidgetItem* p_row,
                                 int p_role,
                                 FPDF_DOCUMENT p_document);
// Deletes the annotation with its pop-up, group members and replies, as one undo step
// unless undo is off; |p_removeRow| takes the panel's row away first. Reports go out with
// the panel as origin.
void deleteAnnotation(ZuPDFDocumentView* p_view,
                      int p_sideMenuId,
                      FPDF_ZU_ANNOTATION p_annotation,
                      int p_page,
                      const std::function<void()>& p_removeRow);

}  // namespace ZuSidePanelUtils
