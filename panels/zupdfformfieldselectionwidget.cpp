/*
 * Shows a document's form fields as a tree of check marks and turns the marks into a selection of
 * widgets, and back. Three radio buttons decide whether the tree counts at all, and whether the
 * checked fields are included or left out. The constructor fills the tree once; after that a click
 * spreads down to the rows below, the parents are worked out again from their children, and
 * sChanged goes out. The m_syncing flag keeps the code's own changes to rows from being taken for
 * the user's. The widget works embedded in another panel or inside the modal dialog that
 * selectFields() runs.
 */
#include "panels/zupdfformfieldselectionwidget.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "model/zupdfacroformfieldhelper.h"
#include "model/zupdffieldkind.h"
#include "model/zupdflibrary.h"
#include "model/zupdfobjectrefs.h"

namespace H = ZuPDFAcroFormFieldHelper;

namespace {
// The row's widget; held, so it never equals another widget made at its address.
FPDF_ZU_ACROFORM_FIELD widgetOf(const QTreeWidgetItem* p_node) {
  return p_node->data(0, ZuPDFAcroFormFieldSelectionWidget::WidgetRole)
      .value<ZuPDFFieldWidgetRef>()
      .heldHandle();
}

QString referenceTip() {
  return ZuPDFAcroFormFieldSelectionWidget::tr(
             "If checked, the correspondung field is addressed via reference,") +
         QLatin1Char('\n') +
         ZuPDFAcroFormFieldSelectionWidget::tr("else it is addressed by its name.");
}

// Visits the item before its children, so a visitor that resets a parent cannot undo what it did
// to a row below.
void forEachItem(QTreeWidgetItem* p_item, const std::function<void(QTreeWidgetItem*)>& p_visit) {
  p_visit(p_item);
  for (int i = 0; i < p_item->childCount(); ++i)
    forEachItem(p_item->child(i), p_visit);
}

// Hands out a reference to one function-wide object, so that setAnswerForTests() can assign it and
// selectFields() can look at it later. While it is empty the real dialog is shown.
ZuPDFAcroFormFieldSelectionWidget::Answer& answerForTests() {
  static ZuPDFAcroFormFieldSelectionWidget::Answer answer;
  return answer;
}
}  // namespace

ZuPDFAcroFormFieldSelectionWidget::ZuPDFAcroFormFieldSelectionWidget(QWidget* p_parent,
                                                                     FPDF_DOCUMENT p_document,
                                                                     int p_pageCount,
                                                                     const QString& p_allText,
                                                                     const QString& p_includeText,
                                                                     const QString& p_excludeText,
                                                                     bool p_showReferenceColumn,
                                                                     bool p_showLegend,
                                                                     bool p_embedded,
                                                                     const QString& p_warning)
    : QWidget(p_parent),
      m_document(p_document),
      m_pageCount(p_pageCount),
      m_tree(new QTreeWidget(this)) {
  setObjectName(QStringLiteral("acroformFieldSelection"));
  auto* layout = new QVBoxLayout(this);
  if (p_embedded) {
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
  } else {
    setMinimumSize(350, 500);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(5);
  }
  // Only a null text falls back to the default; an empty but non-null text is kept and gives a
  // radio button without a label.
  const QString texts[3] = {
      p_allText.isNull() ? tr("Use all fields") : p_allText,
      p_includeText.isNull() ? tr("Use selected fields") : p_includeText,
      p_excludeText.isNull() ? tr("Use all but selected fields") : p_excludeText};
  for (int i = 0; i < 3; ++i) {
    m_radios[i] = new QRadioButton(texts[i], this);
    // In a narrow side menu the text may be cut short; its tool tip keeps it whole.
    m_radios[i]->setMinimumWidth(40);
    m_radios[i]->setToolTip(texts[i]);
    connect(m_radios[i], &QRadioButton::clicked, this,
            &ZuPDFAcroFormFieldSelectionWidget::onRadioClicked);
    layout->addWidget(m_radios[i]);
  }
  // setChecked() does not emit clicked, so onRadioClicked() does not run here and the tree has to
  // be disabled by hand in the next line.
  m_radios[0]->setChecked(true);
  m_tree->setEnabled(false);
  m_tree->setColumnCount(2);
  m_tree->setHeaderLabels({tr("Field"), tr("R")});
  m_tree->headerItem()->setToolTip(1, referenceTip());
  // By default the last section takes the spare width. That would widen the narrow R column, so
  // the field names are made to stretch instead.
  m_tree->header()->setStretchLastSection(false);
  m_tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  m_tree->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  // Hiding the column keeps its boxes: they still hold their state, and selection() goes on
  // reading by reference or by name from them.
  m_tree->setColumnHidden(1, !p_showReferenceColumn);
  connect(m_tree, &QTreeWidget::itemChanged, this,
          &ZuPDFAcroFormFieldSelectionWidget::onTreeWidgetItemChanged);
  layout->addWidget(m_tree, 1);
  if (p_showLegend) {
    auto* legend = new QLabel(tr("R = As reference (checked) or by name (unchecked)"), this);
    legend->setObjectName(QStringLiteral("legendLabel"));
    legend->setToolTip(legend->text());
    legend->setWordWrap(true);
    layout->addWidget(legend);
  }
  if (!p_warning.isEmpty()) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, p_showLegend ? 20 : 5, 0, 0);
    row->setSpacing(5);
    auto* icon = new QLabel(this);
    icon->setFixedSize(20, 20);
    icon->setPixmap(QIcon(QStringLiteral(":/img/messagebox/warning.svg")).pixmap(16, 16));
    row->addWidget(icon);
    auto* label = new QLabel(p_warning, this);
    label->setWordWrap(true);
    row->addWidget(label, 1);
    layout->addLayout(row);
  }
  if (!p_embedded) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 20, 0, 0);
    row->addStretch(1);
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    connect(ok, &QPushButton::clicked, this, &ZuPDFAcroFormFieldSelectionWidget::onOKButtonClicked);
    connect(cancel, &QPushButton::clicked, this,
            &ZuPDFAcroFormFieldSelectionWidget::onCancelButtonClicked);
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
  }
  fill();
}

// Rebuilds the whole tree: one "Form" root, a row for each field below it and, where needed, a row
// for each widget below the field. Only the lowest rows carry a widget and its page, which is why
// reading and setting a selection look at the leaves alone. The engine lock is held throughout
// because the field types and state names are read on the way.
void ZuPDFAcroFormFieldSelectionWidget::fill() {
  const ZuEngineLock lock;
  // setCheckState() on a row emits itemChanged, which is already connected here. Without the flag
  // each new row would set off a pass over the half-built tree and an sChanged.
  m_syncing = true;
  m_tree->clear();
  if (m_document) {
    auto* root = new QTreeWidgetItem(m_tree, {tr("Form")});
    root->setToolTip(0, tr("Form"));
    setUpItem(root);
    const QList<H::FieldGroup*> groups = H::fieldGroups(m_document, m_pageCount);
    for (const H::FieldGroup* group : groups) {
      auto* item = new QTreeWidgetItem(root, {group->fullName});
      setUpItem(item);
      // The type is read from the field's first widget. A field without widgets has no first one
      // to ask, so it counts as Unknown and ends up as a row that carries no widget.
      const ZuPDFFieldKind kind =
          group->widgets.isEmpty()
              ? ZuPDFFieldKind::Unknown
              : ZuPDFFieldKinds::fromNumber(FPDFField_GetType(group->widgets.first().widget));
      // A field with a single widget is its own leaf, so the widget goes on the field's row. Check
      // boxes and radio buttons get child rows even when there is just one widget, so that the
      // name of the on state can be seen.
      if (group->widgets.size() == 1 && !ZuPDFFieldKinds::isCheckOrRadio(kind)) {
        item->setData(
            0, WidgetRole,
            QVariant::fromValue(ZuPDFFieldWidgetRef(m_document, group->widgets.first().widget)));
        item->setData(0, PageRole, group->widgets.first().pageIndex);
        continue;
      }
      for (int i = 0; i < group->widgets.size(); ++i) {
        const H::WidgetRef& ref = group->widgets[i];
        // The on-state name labels the row; without one the widget's number does. Both numbers are
        // shown counted from 1: the second widget, on page index 0, becomes "Widget 2 (page 1)".
        QString text = H::onStateName(m_document, ref.widget, false);
        if (text.isEmpty())
          text = tr("Widget %1").arg(i + 1);
        text += tr(" (page %1)").arg(ref.pageIndex + 1);
        auto* child = new QTreeWidgetItem(item, {text});
        child->setToolTip(0, text);
        setUpItem(child);
        child->setData(0, WidgetRole,
                       QVariant::fromValue(ZuPDFFieldWidgetRef(m_document, ref.widget)));
        child->setData(0, PageRole, ref.pageIndex);
      }
    }
    // The groups belong to the caller of fieldGroups(). The rows hold their own widget references
    // and page numbers, not pointers into the groups, so these can go now.
    qDeleteAll(groups);
    m_tree->expandAll();
  }
  m_syncing = false;
}

// The item must already be in the tree, since setItemWidget() needs its cell. Setting a check
// state is also what makes Qt draw a check box in column 0. The reference box starts checked, so a
// field is addressed by reference unless the user says otherwise.
void ZuPDFAcroFormFieldSelectionWidget::setUpItem(QTreeWidgetItem* p_item) {
  p_item->setCheckState(0, Qt::Unchecked);
  auto* box = new QCheckBox;
  box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  box->setChecked(true);
  box->setToolTip(referenceTip());
  // The box lives in the item's cell and goes with it.
  connect(box, &QCheckBox::clicked, this,
          [this, p_item](bool p_checked) { onReferenceBoxClicked(p_item, p_checked); });
  m_tree->setItemWidget(p_item, 1, box);
  p_item->setToolTip(1, referenceTip());
}

// Gives null for a null item and for a cell without a box; the callers test for that.
QCheckBox* ZuPDFAcroFormFieldSelectionWidget::referenceBox(QTreeWidgetItem* p_item) const {
  return p_item ? qobject_cast<QCheckBox*>(m_tree->itemWidget(p_item, 1)) : nullptr;
}

// A parent's box: checked when all boxes below are, partly when some are.
void ZuPDFAcroFormFieldSelectionWidget::syncReferenceBoxes(QTreeWidgetItem* p_item) {
  if (!p_item || p_item->childCount() == 0)
    return;
  int checked = 0, partly = 0;
  for (int i = 0; i < p_item->childCount(); ++i) {
    QTreeWidgetItem* child = p_item->child(i);
    // The children go first, because the parent's state is counted from their finished states.
    // With three children, two of them checked, checked is 2 and the parent becomes partly
    // checked; one partly checked child alone has the same effect.
    syncReferenceBoxes(child);
    QCheckBox* box = referenceBox(child);
    const Qt::CheckState state = box ? box->checkState() : Qt::Unchecked;
    if (state == Qt::Checked)
      ++checked;
    else if (state == Qt::PartiallyChecked)
      ++partly;
  }
  if (QCheckBox* box = referenceBox(p_item)) {
    const Qt::CheckState state = checked == p_item->childCount()
                                     ? Qt::Checked
                                     : (checked || partly ? Qt::PartiallyChecked : Qt::Unchecked);
    // Tristate stays on only while the box is partly checked. Left on, a click on an unchecked box
    // would step to partly checked instead of checked.
    box->setTristate(state == Qt::PartiallyChecked);
    box->setCheckState(state);
  }
}

void ZuPDFAcroFormFieldSelectionWidget::onReferenceBoxClicked(QTreeWidgetItem* p_item,
                                                              bool p_checked) {
  QTreeWidgetItem* item = p_item;
  if (!item)
    return;
  m_syncing = true;
  forEachItem(item, [&](QTreeWidgetItem* p_node) {
    if (QCheckBox* box = referenceBox(p_node)) {
      // To Qt a partly checked box already counts as checked, so setChecked(true) alone would
      // change nothing and leave it partly checked. Ending tristate first clears that state.
      box->setTristate(false);
      box->setChecked(p_checked);
    }
  });
  // The clicked item may lie below others whose state depends on it, so the boxes are worked out
  // again from the top.
  for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
    syncReferenceBoxes(m_tree->topLevelItem(i));
  m_syncing = false;
  emit sChanged();
}

void ZuPDFAcroFormFieldSelectionWidget::onRadioClicked(bool p_checked) {
  if (!p_checked)
    return;
  // The marks mean nothing under "all fields", so the tree can be used only with the other two
  // radio buttons. Its marks stay as they are when it is disabled.
  m_tree->setEnabled(!m_radios[0]->isChecked());
  emit sChanged();
}

// Does for the check marks what syncReferenceBoxes() does for the boxes. Callers must have
// m_syncing set: otherwise each changed parent would be handled as a click, and a partly checked
// one would check all rows below it.
void ZuPDFAcroFormFieldSelectionWidget::syncParents(QTreeWidgetItem* p_item) {
  if (!p_item || p_item->childCount() == 0)
    return;
  int checked = 0, partly = 0;
  for (int i = 0; i < p_item->childCount(); ++i) {
    QTreeWidgetItem* child = p_item->child(i);
    syncParents(child);
    if (child->checkState(0) == Qt::Checked)
      ++checked;
    else if (child->checkState(0) == Qt::PartiallyChecked)
      ++partly;
  }
  p_item->setCheckState(0, checked == p_item->childCount()
                               ? Qt::Checked
                               : (checked || partly ? Qt::PartiallyChecked : Qt::Unchecked));
}

void ZuPDFAcroFormFieldSelectionWidget::onTreeWidgetItemChanged(QTreeWidgetItem* p_item,
                                                                int p_column) {
  // Besides the code's own changes, this drops changes in column 1, which holds no check mark of
  // the tree.
  if (m_syncing || !p_item || p_column != 0)
    return;
  m_syncing = true;
  // Anything but unchecked is spread as checked, so the rows below never receive a partly checked
  // state.
  const Qt::CheckState state = p_item->checkState(0) == Qt::Unchecked ? Qt::Unchecked : Qt::Checked;
  std::function<void(QTreeWidgetItem*)> spread = [&](QTreeWidgetItem* p_node) {
    p_node->setCheckState(0, state);
    for (int i = 0; i < p_node->childCount(); ++i)
      spread(p_node->child(i));
  };
  spread(p_item);
  for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
    syncParents(m_tree->topLevelItem(i));
  m_syncing = false;
  emit sChanged();
}

// Resets every row and then marks those named in the selection; widgets that have no row in the
// tree are passed over. No sChanged is emitted, so the caller can load a selection without it
// looking like an edit.
void ZuPDFAcroFormFieldSelectionWidget::setSelection(
    const ZuPDFAcroFormFieldSelection& p_selection) {
  m_syncing = true;
  // The exclude flag counts only together with useSelection: without the latter the first button
  // is chosen, whatever exclude says.
  const int radio = !p_selection.useSelection ? 0 : (p_selection.exclude ? 2 : 1);
  m_radios[radio]->setChecked(true);
  m_tree->setEnabled(radio != 0);
  for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
    forEachItem(m_tree->topLevelItem(i), [&](QTreeWidgetItem* p_node) {
      p_node->setCheckState(0, Qt::Unchecked);
      QCheckBox* box = referenceBox(p_node);
      if (box) {
        box->setTristate(false);
        box->setChecked(true);
      }
      // Only leaves below the root stand for widgets. The parent test also rules out the "Form"
      // row of a document without fields, which is a leaf too.
      if (!p_selection.useSelection || p_node->childCount() > 0 || !p_node->parent())
        return;
      const FPDF_ZU_ACROFORM_FIELD widget = widgetOf(p_node);
      // A row on which no page was stored reads as page 0, so the page test alone would not turn
      // it away; the widget has to be there as well.
      const int index = widget && p_node->data(0, PageRole).toInt() >= 0
                            ? p_selection.widgets.indexOf(widget)
                            : -1;
      if (index < 0)
        return;
      p_node->setCheckState(0, Qt::Checked);
      // byName runs parallel to widgets. An index beyond its end reads as false, so such a widget
      // is addressed by reference.
      if (box)
        box->setChecked(!p_selection.byName.value(index, false));
    });
    syncParents(m_tree->topLevelItem(i));
    syncReferenceBoxes(m_tree->topLevelItem(i));
  }
  m_syncing = false;
}

// The counterpart of setSelection(). Under "all fields" the default selection is returned and any
// marks in the tree are ignored. With another radio button and no marks the result still has
// useSelection set, but names no widgets. Widgets are added in the order of the rows.
ZuPDFAcroFormFieldSelection ZuPDFAcroFormFieldSelectionWidget::selection() const {
  ZuPDFAcroFormFieldSelection selection;
  if (m_radios[0]->isChecked())
    return selection;
  selection.useSelection = true;
  selection.exclude = m_radios[2]->isChecked();
  std::function<void(QTreeWidgetItem*)> visit = [&](QTreeWidgetItem* p_node) {
    if (p_node->childCount() == 0 && p_node->parent() && p_node->checkState(0) == Qt::Checked) {
      const FPDF_ZU_ACROFORM_FIELD widget = widgetOf(p_node);
      if (widget && p_node->data(0, PageRole).toInt() >= 0) {
        // A missing box counts as by name.
        const QCheckBox* box = referenceBox(p_node);
        selection.add(widget, !box || box->checkState() != Qt::Checked);
      }
    }
    for (int i = 0; i < p_node->childCount(); ++i)
      visit(p_node->child(i));
  };
  for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
    visit(m_tree->topLevelItem(i));
  return selection;
}

void ZuPDFAcroFormFieldSelectionWidget::onOKButtonClicked() {
  // Set before the signal, because a directly connected receiver may ask isCanceled() at once.
  m_canceled = false;
  emit sDone();
}

void ZuPDFAcroFormFieldSelectionWidget::onCancelButtonClicked() {
  m_canceled = true;
  emit sDone();
}

void ZuPDFAcroFormFieldSelectionWidget::setAnswerForTests(Answer p_answer) {
  answerForTests() = std::move(p_answer);
}

ZuPDFAcroFormFieldSelectionWidget::Result ZuPDFAcroFormFieldSelectionWidget::selectFields(
    QWidget* p_parent,
    const QString& p_title,
    FPDF_DOCUMENT p_document,
    int p_pageCount,
    const QString& p_allText,
    const QString& p_includeText,
    const QString& p_excludeText,
    bool p_showReferenceColumn,
    bool p_showLegend,
    const QString& p_warning) {
  QDialog dialog(p_parent);
  dialog.setWindowTitle(p_title);
  // The dialog owns the widget and lives on the stack, so the result has to be read before this
  // method returns.
  auto* widget = new ZuPDFAcroFormFieldSelectionWidget(
      &dialog, p_document, p_pageCount, p_allText, p_includeText, p_excludeText,
      p_showReferenceColumn, p_showLegend, false, p_warning);
  auto* layout = new QVBoxLayout(&dialog);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(widget);
  // Both buttons end in sDone and so accept the dialog. What tells OK from Cancel is isCanceled(),
  // not the value of exec().
  connect(widget, &ZuPDFAcroFormFieldSelectionWidget::sDone, &dialog, &QDialog::accept);
  // A test's answer gets the filled widget and supplies the result itself, so no modal loop starts
  // that would wait for a user.
  if (answerForTests())
    return answerForTests()(widget);
  dialog.exec();
  Result result;
  result.canceled = widget->isCanceled();
  // After a cancel the selection in the result stays at its default; callers must look at canceled
  // first, as that default is also what "all fields" gives.
  if (!result.canceled)
    result.selection = widget->selection();
  return result;
}
