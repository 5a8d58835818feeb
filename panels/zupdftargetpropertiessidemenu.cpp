/*
 * Builds the link target part of a properties page and turns the user's changes into the state of
 * the Apply and Revert buttons. A page calls beginForm(), adds its rows to the group it gets back,
 * then calls finishForm(), which fills the widget pointers the slots and accessors rely on.
 * Changes of the link type and in the editors end in setEdited(), unless m_loading is set.
 */
#include "panels/zupdftargetpropertiessidemenu.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

ZuPDFTargetPropertiesSideMenu::ZuPDFTargetPropertiesSideMenu(QWidget* p_parent,
                                                             int p_sideMenuId,
                                                             ZuPDFDocumentView* p_view,
                                                             int p_acceptedKind)
    : QWidget(p_parent), ZuPDFPropertiesSideMenu(p_sideMenuId, p_view, p_acceptedKind) {}

QFormLayout* ZuPDFTargetPropertiesSideMenu::beginForm(bool p_alignTopLeft) {
  m_contents = ZuPDFLinkTargetForm::createScrolledForm(this, p_alignTopLeft, &m_scroll);
  m_layout = new QVBoxLayout(m_contents);
  m_layout->setContentsMargins(ZuPDFLinkTargetForm::kMargin, ZuPDFLinkTargetForm::kMargin,
                               ZuPDFLinkTargetForm::kMargin, ZuPDFLinkTargetForm::kMargin);
  m_general = ZuPDFLinkTargetForm::createGeneralForm(m_contents, tr("General"));
  return m_general;
}

void ZuPDFTargetPropertiesSideMenu::finishForm() {
  QWidget* general = m_general->parentWidget();
  m_linkTypeComboBox = ZuPDFLinkTargetForm::createKindBox(general);
  auto* typeLabel = new QLabel(tr("Link type:"), general);
  typeLabel->setObjectName(QStringLiteral("linkTypeLabel"));
  m_general->addRow(typeLabel, m_linkTypeComboBox);
  m_layout->addWidget(general);
  m_target.finishForm(m_layout, m_contents, m_scroll, &m_applyButton, &m_revertButton);
  m_linkStackedWidget = m_target.stack;
  m_destEditWidget = m_target.destination;
  m_actionTreeEditWidget = m_target.action;
  // Matches slots to child widgets by object name, so the combo box and the buttons must exist
  // below this widget by now; widgets made later would stay unconnected.
  QMetaObject::connectSlotsByName(this);
  m_target.onEditorsEdited(
      this, [this]() { onDestEditWidgetDelayedChangesMade(); },
      [this]() {
        if (!m_loading)
          setEdited();
      });
}

void ZuPDFTargetPropertiesSideMenu::setEdited() {
  m_target.setButtonsEnabled(shownProperties() != nullptr);
}

void ZuPDFTargetPropertiesSideMenu::on_linkTypeComboBox_currentIndexChanged(int p_index) {
  // While m_loading is set, a new index neither switches the editor nor counts as an edit, so
  // loading code has to show the matching editor itself.
  if (m_loading)
    return;
  m_target.showKind(p_index);
  setEdited();
}

void ZuPDFTargetPropertiesSideMenu::onDestEditWidgetDelayedChangesMade() {
  if (!m_loading)
    setEdited();
}

void ZuPDFTargetPropertiesSideMenu::on_revertButton_clicked() {
  ZuPDFProperties* shown = shownProperties();
  if (!shown)
    return;
  // Revert undoes no single edits: it attaches the same item again.
  m_target.setButtonsEnabled(false);
  attachProperties(shown);
}
