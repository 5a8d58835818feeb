/*
 * Holds the helpers that list panels share for building actions and trees, walking rows and acting
 * on the annotation behind a row. A row stores a reference to its annotation, which is resolved
 * against the document again at the time of use. Showing an annotation goes through the active
 * single view, and deleting one goes through either a direct removal or an undo command. Engine
 * calls that read annotations run under ZuEngineLock, held just for the block that needs it.
 */
#include "panels/zupdfsidepanelutils.h"

#include <QAction>
#include <QSet>
#include <QStackedWidget>
#include <QTreeWidget>

#include "commands/undo/zuundoredocmd.h"
#include "commands/undo/zuundoredohistoryentry.h"
#include "commands/undocmds/zupdfannotationsdeleteundoredocmd.h"
#include "model/zuchangereport.h"
#include "model/zupdfannotationhelper.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "pdf/annot/fpdf_zu_annot_geometry.h"
#include "services/zusettings.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewparts.h"
#include "view/zupdfviewservices.h"
#include "view/zupdfviewtypes.h"
#include "widgets/kit/zukitutils.h"
#include "widgets/kit/zutreewidget.h"
#include "widgets/kit/zuwidgetservices.h"
#include "widgets/window/zusidemenu.h"

namespace ZuSidePanelUtils {

QAction* makeAction(QObject* p_parent,
                    const QString& p_text,
                    const QString& p_icon,
                    const QString& p_whatsThis,
                    const QKeySequence& p_shortcut) {
  auto* action = new QAction(p_text, p_parent);
  if (!p_icon.isEmpty())
    action->setIcon(ZuWidgetServices::loadIcon(p_icon));
  action->setIconVisibleInMenu(false);
  action->setWhatsThis(p_whatsThis);
  if (!p_shortcut.isEmpty())
    action->setShortcut(p_shortcut);
  ZuKitUtils::setActionToolTip(action, QString());
  return action;
}

void setUpTree(QTreeWidget* p_tree) {
  p_tree->setDragEnabled(false);
  p_tree->setAcceptDrops(false);
  p_tree->setDropIndicatorShown(false);
  p_tree->setDragDropMode(QAbstractItemView::NoDragDrop);
  p_tree->setHeaderHidden(true);
  p_tree->setColumnCount(1);
  p_tree->setIndentation(10);
  p_tree->setStyleSheet(ZuWidgetServices::styleSheet(QStringLiteral(":style/treewidget.qss")));
}

void addTreeActions(QTreeWidget* p_tree, std::initializer_list<QAction*> p_actions) {
  for (QAction* action : p_actions) {
    // A null entry becomes a separator owned by the tree; the other actions keep the parent they
    // were made with.
    if (!action) {
      action = new QAction(p_tree);
      action->setSeparator(true);
    }
    p_tree->addAction(action);
  }
}

// Goes down into an expanded row first, otherwise to the next sibling of the row or of its nearest
// ancestor that has one. Rows that cannot be selected are stepped through, not skipped with their
// children. With A (expanded, child A1) followed by B, the order is A, A1, B, null.
QTreeWidgetItem* nextSelectableItem(QTreeWidgetItem* p_row) {
  QTreeWidgetItem* row = p_row;
  while (row) {
    if (row->isExpanded() && row->childCount() > 0) {
      row = row->child(0);
    } else {
      QTreeWidgetItem* up = row;
      row = nullptr;
      while (up && !row) {
        row = ZuTreeWidget::nextSiblingItem(up);
        up = up->parent();
      }
    }
    if (row && (row->flags() & Qt::ItemIsSelectable))
      return row;
  }
  return nullptr;
}

// Mirrors nextSelectableItem(): the row before is the deepest last visible descendant of the
// previous sibling, or the parent when there is no such sibling. With A (expanded, child A1)
// followed by B, B leads to A1, then A, then null.
QTreeWidgetItem* previousSelectableItem(QTreeWidgetItem* p_row) {
  QTreeWidgetItem* row = p_row;
  while (row) {
    if (QTreeWidgetItem* sibling = ZuTreeWidget::previousSiblingItem(row)) {
      row = sibling;
      while (row->isExpanded() && row->childCount() > 0)
        row = row->child(row->childCount() - 1);
    } else {
      row = row->parent();
    }
    if (row && (row->flags() & Qt::ItemIsSelectable))
      return row;
  }
  return nullptr;
}

void showAnnotationInView(ZuPDFDocumentView* p_view,
                          FPDF_ZU_ANNOTATION p_annotation,
                          int p_page,
                          bool) {
  ZuPDFDocumentSingleView* single = p_view ? p_view->activeSingleView() : nullptr;
  if (!single || !p_annotation)
    return;
  FS_RECTF rect{};
  {
    // The lock covers just the reading of the rectangle and is released before the view is called.
    const ZuEngineLock lock;
    if (!FPDFAnnotDict_GetRect(p_annotation, &rect))
      return;
  }
  // PDF coordinates grow upwards, so bottom is the smaller y: left 10, bottom 700, right 60, top
  // 720 gives a 50 by 20 rectangle at (10, 700). Normalizing also accepts corners stored in
  // swapped order. A rectangle without width or height is not valid and ends the call.
  const QRectF pageRect =
      QRectF(QPointF(rect.left, rect.bottom), QPointF(rect.right, rect.top)).normalized();
  if (!pageRect.isValid())
    return;
  namespace S = ZuPDFViewCoordSpace;
  int page = p_page;
  const QPointF a = single->mapPoint(pageRect.topLeft(), S::PdfPage, S::LayoutPx, &page);
  // mapPoint() gets the page by address and may change it, so it is set again to map both corners
  // from the same page.
  page = p_page;
  const QPointF b = single->mapPoint(pageRect.bottomRight(), S::PdfPage, S::LayoutPx, &page);
  // Normalized again because mapping to layout pixels can swap top and bottom.
  const QRectF layoutRect = QRectF(a, b).normalized();
  if (!layoutRect.isValid())
    return;
  if (!single->isFloatingViewMode() && single->actualPageNr() != p_page)
    single->goToPage(2, p_page, true, false, false);
  single->ensureRectVisible(layoutRect);
}

bool hasPropertiesEditor(ZuPDFDocumentView* p_view, int p_kind) {
  ZuSideMenu* menu = p_view ? p_view->rightSideMenu() : nullptr;
  ZuSideMenuTab* tab = menu ? menu->tab(QStringLiteral("props")) : nullptr;
  auto* stack = tab ? qobject_cast<QStackedWidget*>(tab->widget()) : nullptr;
  // The panel interface is mixed in beside the widget class, so the page is cross-cast with
  // dynamic_cast. Pages without that interface are passed over.
  for (int i = 0; stack && i < stack->count(); ++i)
    if (auto* editor = dynamic_cast<ZuPDFPropertiesSideMenuPanel*>(stack->widget(i)))
      if (editor->acceptsKind(p_kind))
        return true;
  return false;
}

QString userName() {
  return ZuSettings::application()->userName();
}

bool isUndoRecordingEnabled() {
  ZuSettings* settings = ZuPDFViewServices::settings();
  // Missing settings or a missing value both leave recording on.
  return !(settings && settings->value(QStringLiteral("undo_redo/disabled")).toBool());
}

ZuMessageInputBox::InputResult askText(QWidget* p_parent,
                                       const QString& p_title,
                                       int p_lines,
                                       int p_maxLength) {
  return ZuMessageInputBox::getText(p_parent, p_title, QString(), QString(), 0, true, p_lines,
                                    p_maxLength);
}

void deleteAnnotation(ZuPDFDocumentView* p_view,
                      int p_sideMenuId,
                      FPDF_ZU_ANNOTATION p_annotation,
                      int p_page,
                      const std::function<void()>& p_removeRow) {
  ZuPDFDocument* document = p_view ? p_view->pdfDocument() : nullptr;
  // These checks come before the row is removed, so a call that cannot delete anything leaves the
  // panel's list as it was.
  if (!document || !document->handle() || !p_annotation)
    return;
  FPDF_DOCUMENT handle = document->handle();
  if (p_removeRow)
    p_removeRow();
  if (!isUndoRecordingEnabled()) {
    {
      // The report is sent while the annotation still exists, because its entity carries the
      // handle. The inner block destroys the report before the annotation is removed.
      ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::SideMenu, p_sideMenuId),
                            ZuReportChangeDeleted, ZuReportCategoryAnnotation);
      report.addEntity(new ZuFPDFZuAnnotationReportEntity(p_annotation, p_page));
      p_view->processChangeReport(&report);
    }
    ZuPDFAnnotationHelper::removeAnnotationWithDependents(handle, p_annotation, p_page, true);
    p_view->updateViews(true, true);
    // The views are updated and the hover and selection cleared, since either could still refer to
    // a removed annotation.
    p_view->interactionManager()->clearHovered();
    p_view->interactionManager()->clearSelection();
    return;
  }
  auto* command = new ZuPDFAnnotationsDeleteUndoRedoCmd(p_page);
  {
    const ZuEngineLock lock;
    // A set keeps an annotation from being added twice, even if the collected dependents already
    // include the chosen one. The lock ends with this block, before the command runs.
    QSet<FPDF_ZU_ANNOTATION> annotations;
    ZuPDFAnnotationHelper::collectDependents(handle, p_page, p_annotation, true, annotations);
    annotations.insert(p_annotation);
    command->addAnnotations(handle, annotations, p_annotation);
  }
  // The origin has to be set before redo() below, which is the first run.
  command->setFirstRunReportOrigin(ZuChangeReportOrigin::SideMenu, p_sideMenuId);
  ZuUndoRedoContext context = p_view->undoRedoContext();
  context.setFirstTime(true);
  // The deletion is carried out here by running the command once; the history entry that wraps it
  // is pushed afterwards.
  command->redo(context);
  auto* entry = new ZuUndoRedoHistoryEntry();
  entry->addCmd(command);
  p_view->pushUndoRedoCmd(entry);
}

void setRowAnnotation(QTreeWidgetItem* p_row,
                      int p_role,
                      FPDF_DOCUMENT p_document,
                      FPDF_ZU_ANNOTATION p_annotation,
                      int p_page) {
  if (p_row)
    p_row->setData(0, p_role,
                   QVariant::fromValue(ZuPDFAnnotationRef(p_document, p_annotation, p_page)));
}

ZuPDFAnnotationRef rowAnnotationRef(const QTreeWidgetItem* p_row, int p_role) {
  // A null row gives a default-made reference, so rowAnnotation() can resolve the result without a
  // check of its own.
  return p_row ? p_row->data(0, p_role).value<ZuPDFAnnotationRef>() : ZuPDFAnnotationRef();
}

FPDF_ZU_ANNOTATION rowAnnotation(const QTreeWidgetItem* p_row,
                                 int p_role,
                                 FPDF_DOCUMENT p_document) {
  return rowAnnotationRef(p_row, p_role).resolve(p_document);
}

}  // namespace ZuSidePanelUtils
