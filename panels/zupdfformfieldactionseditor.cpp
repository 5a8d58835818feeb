#include "panels/zupdfformfieldactionseditor.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/zupdfacroformfieldrecord.h"
#include "panels/zupdfformdesignservices.h"

ZuPDFFormFieldActionsEditor::ZuPDFFormFieldActionsEditor(QWidget* p_parent, const QMap<int, QString>& p_scripts)
    : QDialog(p_parent),
      m_scripts(p_scripts),
      m_triggers(new QListWidget(this)),
      m_preview(new QPlainTextEdit(this)),
      m_edit(new QPushButton(tr("Edit JavaScript..."), this)),
      m_remove(new QPushButton(tr("Remove"), this)) {
  setWindowTitle(tr("Field actions"));
  setObjectName(QStringLiteral("formFieldActionsEditor"));
  m_preview->setReadOnly(true);
  for (int trigger : ZuPDFAcroFormFieldRecord::editableTriggers()) {
    auto* item = new QListWidgetItem(m_triggers);
    item->setData(Qt::UserRole, trigger);
    refreshRow(m_triggers->count() - 1);
  }
  m_edit->setEnabled(bool(ZuPDFFormDesignServices::instance().editScript));
  connect(m_triggers, &QListWidget::currentRowChanged, this, &ZuPDFFormFieldActionsEditor::onCurrentTriggerChanged);
  connect(m_edit, &QPushButton::clicked, this, &ZuPDFFormFieldActionsEditor::onEditClicked);
  connect(m_remove, &QPushButton::clicked, this, &ZuPDFFormFieldActionsEditor::onRemoveClicked);
  auto* side = new QVBoxLayout;
  side->addWidget(m_preview, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_edit);
  buttons->addWidget(m_remove);
  buttons->addStretch(1);
  side->addLayout(buttons);
  auto* row = new QHBoxLayout;
  row->addWidget(m_triggers);
  row->addLayout(side, 1);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row, 1);
  layout->addWidget(box);
  resize(620, 380);
  m_triggers->setCurrentRow(0);
}

QString ZuPDFFormFieldActionsEditor::triggerName(int p_trigger) {
  using namespace ZuPDFFieldTrigger;
  switch (p_trigger) {
    case CursorEnter: return tr("Mouse enter");
    case CursorExit: return tr("Mouse exit");
    case ButtonDown: return tr("Mouse down");
    case ButtonUp: return tr("Mouse up");
    case GetFocus: return tr("On focus");
    case LoseFocus: return tr("On blur");
    case KeyStroke: return tr("Keystroke");
    case Format: return tr("Format");
    case Validate: return tr("Validate");
    case Calculate: return tr("Calculate");
    default: return QString::number(p_trigger);
  }
}

void ZuPDFFormFieldActionsEditor::refreshRow(int p_row) {
  QListWidgetItem* item = m_triggers->item(p_row);
  if (!item)
    return;
  const int trigger = item->data(Qt::UserRole).toInt();
  const bool has = !m_scripts.value(trigger).isEmpty();
  item->setText(has ? tr("%1 (JavaScript)").arg(triggerName(trigger)) : triggerName(trigger));
  QFont font = item->font();
  font.setBold(has);
  item->setFont(font);
}

int ZuPDFFormFieldActionsEditor::currentTrigger() const {
  QListWidgetItem* item = m_triggers->currentItem();
  return item ? item->data(Qt::UserRole).toInt() : -1;
}

void ZuPDFFormFieldActionsEditor::setScript(int p_trigger, const QString& p_script) {
  if (p_script.isEmpty())
    m_scripts.remove(p_trigger);
  else
    m_scripts.insert(p_trigger, p_script);
  for (int row = 0; row < m_triggers->count(); ++row)
    if (m_triggers->item(row)->data(Qt::UserRole).toInt() == p_trigger)
      refreshRow(row);
  onCurrentTriggerChanged();
}

void ZuPDFFormFieldActionsEditor::onCurrentTriggerChanged() {
  const int trigger = currentTrigger();
  m_preview->setPlainText(m_scripts.value(trigger));
  m_remove->setEnabled(m_scripts.contains(trigger));
}

void ZuPDFFormFieldActionsEditor::onEditClicked() {
  const int trigger = currentTrigger();
  const auto& editor = ZuPDFFormDesignServices::instance().editScript;
  if (trigger < 0 || !editor)
    return;
  QString code = m_scripts.value(trigger);
  if (editor(this, code))
    setScript(trigger, code);
}

void ZuPDFFormFieldActionsEditor::onRemoveClicked() {
  const int trigger = currentTrigger();
  if (trigger >= 0)
    setScript(trigger, QString());
}

bool ZuPDFFormFieldActionsEditor::edit(QWidget* p_parent, QMap<int, QString>& p_scripts) {
  ZuPDFFormFieldActionsEditor editor(p_parent, p_scripts);
  if (editor.exec() != QDialog::Accepted)
    return false;
  p_scripts = editor.scripts();
  return true;
}
