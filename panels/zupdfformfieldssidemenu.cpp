#include "panels/zupdfformfieldssidemenu.h"

#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "model/zuchangereport.h"
#include "model/zupdfacroformfieldhelper.h"
#include "model/zupdfdocument.h"
#include "model/zupdfformenvironment.h"
#include "model/zupdflibrary.h"
#include "view/zupdfdocumentview.h"

namespace H = ZuPDFAcroFormFieldHelper;

namespace {

QString kindText(int p_kind) {
  switch (p_kind) {
    case 1: return ZuPDFFormFieldsSideMenu::tr("Button");
    case 2: return ZuPDFFormFieldsSideMenu::tr("Check box");
    case 3: return ZuPDFFormFieldsSideMenu::tr("Radio button");
    case 4: return ZuPDFFormFieldsSideMenu::tr("Combo box");
    case 5: return ZuPDFFormFieldsSideMenu::tr("List box");
    case 6: return ZuPDFFormFieldsSideMenu::tr("Text field");
    default: return QString();
  }
}

}  // namespace

ZuPDFFormFieldsSideMenu::ZuPDFFormFieldsSideMenu(QWidget* p_parent, ZuPDFDocumentView* p_view)
    : QWidget(p_parent), ZuPDFSideMenu(ZuPDFSideMenuIds::AcroFormFields, p_view), m_tree(new QTreeWidget(this)) {
  setObjectName(QStringLiteral("acroformFields"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_tree->setHeaderHidden(true);
  layout->addWidget(m_tree);
  connect(m_tree, &QTreeWidget::currentItemChanged, this, &ZuPDFFormFieldsSideMenu::onCurrentItemChanged);
  m_holder.formFlag = true;
}

void ZuPDFFormFieldsSideMenu::showEvent(QShowEvent* p_event) {
  QWidget::showEvent(p_event);
  if (m_dirty)
    rebuild();
}

void ZuPDFFormFieldsSideMenu::rebuild() {
  m_dirty = false;
  m_filling = true;
  m_tree->clear();
  ZuPDFDocument* document = documentView() ? documentView()->pdfDocument() : nullptr;
  if (document && document->handle()) {
    const ZuEngineLock lock;
    auto* root = new QTreeWidgetItem(m_tree, {tr("Form")});
    root->setData(0, PageRole, -1);
    const QList<H::FieldGroup*> groups = H::fieldGroups(document->handle(), document->pageCount());
    for (const H::FieldGroup* group : groups) {
      const int kind = group->widgets.isEmpty() ? 0 : FPDFField_GetType(group->widgets.first().widget);
      auto* item = new QTreeWidgetItem(root, {group->name});
      item->setToolTip(0, QStringLiteral("%1 (%2)").arg(group->fullName, kindText(kind)));
      item->setData(0, WidgetRole, quint64(quintptr(group->widgets.first().widget)));
      item->setData(0, PageRole, group->widgets.first().pageIndex);
      if (group->widgets.size() == 1 && kind != 2 && kind != 3)
        continue;
      for (int i = 0; i < group->widgets.size(); ++i) {
        const H::WidgetRef& ref = group->widgets[i];
        QString text = H::onStateName(document->handle(), ref.widget, false);
        if (text.isEmpty())
          text = tr("Widget %1").arg(i + 1);
        auto* child = new QTreeWidgetItem(item, {tr("%1 (page %2)").arg(text).arg(ref.pageIndex + 1)});
        child->setData(0, WidgetRole, quint64(quintptr(ref.widget)));
        child->setData(0, PageRole, ref.pageIndex);
      }
    }
    qDeleteAll(groups);
    m_tree->expandAll();
  }
  m_filling = false;
}

void ZuPDFFormFieldsSideMenu::onCurrentItemChanged(QTreeWidgetItem* p_current, QTreeWidgetItem*) {
  ZuPDFDocumentView* view = documentView();
  if (m_filling || !p_current || !view)
    return;
  const auto widget =
      reinterpret_cast<FPDF_ZU_ACROFORM_FIELD>(quintptr(p_current->data(0, WidgetRole).toULongLong()));
  const int page = p_current->data(0, PageRole).toInt();
  ZuPDFDocument* document = view->pdfDocument();
  m_holder.document = document ? document->handle() : nullptr;
  m_holder.pageCount = document ? document->pageCount() : 0;
  m_holder.formHandle = document && document->formField() ? document->formField()->formHandle() : nullptr;
  if (!widget) {
    m_holder.widget = nullptr;
    m_holder.pageIndex = -1;
    m_holder.groupFlag = false;
    m_holder.formFlag = true;
    view->showPropertiesSideMenuPage(&m_holder, true);
    return;
  }
  // The field item of a check-box or radio-button group stands for the whole group.
  int kind = 0;
  {
    const ZuEngineLock lock;
    kind = FPDFField_GetType(widget);
  }
  if (p_current->childCount() > 0 && (kind == 2 || kind == 3)) {
    m_holder.widget = widget;
    m_holder.pageIndex = page;
    m_holder.groupFlag = true;
    m_holder.formFlag = false;
    view->showPropertiesSideMenuPage(&m_holder, true);
    return;
  }
  // The view selects the field and its properties page shows it.
  ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::SideMenu, sideMenuId()),
                        ZuReportChangeSelection, ZuReportCategoryFormField);
  report.addEntity(new ZuFPDFZuAcroFormFieldReportEntity(widget, page));
  view->processChangeReport(&report);
}

void ZuPDFFormFieldsSideMenu::onChangeReport(const ZuChangeReport* p_report) {
  if (!p_report || !p_report->hasCategory(ZuReportCategoryFormField))
    return;
  const int kind = p_report->kind();
  if (kind != ZuReportChangeNew && kind != ZuReportChangeDeleted && kind != ZuReportChangeChanged)
    return;
  // A removal is reported while the field still exists: fill the tree once the edit is done.
  m_dirty = true;
  if (isVisible())
    QTimer::singleShot(0, this, [this] {
      if (m_dirty)
        rebuild();
    });
}
