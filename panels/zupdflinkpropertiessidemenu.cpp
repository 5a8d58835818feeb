#include "panels/zupdflinkpropertiessidemenu.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <memory>

#include "model/zupdfaction.h"
#include "model/zupdfdestination.h"
#include "model/zupdfdocument.h"
#include "model/zupdfdocumenthelpers.h"
#include "model/zupdflibrary.h"
#include "panels/zupdfactiontreeeditwidget.h"
#include "panels/zupdfdestinationeditwidget.h"
#include "panels/zupdflinktargetform.h"
#include "panels/zupdfnarrowform.h"
#include "panels/zupdfproperties.h"
#include "pdf/doc/fpdf_zu_bookmark.h"
#include "pdf/doc/fpdf_zu_link.h"
#include "view/zupdfdocumentview.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/kit/zustackedwidget.h"
#include "widgets/kit/zuwidgetservices.h"

namespace {
constexpr int kLinkKind = 2;
constexpr int kActionKind = 3;
}  // namespace

ZuPDFLinkPropertiesSideMenu::ZuPDFLinkPropertiesSideMenu(QWidget* p_parent,
                                                         ZuPDFDocumentView* p_view)
    : QWidget(p_parent),
      ZuPDFPropertiesSideMenu(ZuPDFSideMenuIds::LinkProperties, p_view, kLinkKind) {
  QScrollArea* scroll = nullptr;
  QWidget* contents = ZuPDFLinkTargetForm::createScrolledForm(this, false, &scroll);
  auto* layout = new QVBoxLayout(contents);
  layout->setContentsMargins(ZuPDFLinkTargetForm::kMargin, ZuPDFLinkTargetForm::kMargin,
                             ZuPDFLinkTargetForm::kMargin, ZuPDFLinkTargetForm::kMargin);
  QFormLayout* form = ZuPDFLinkTargetForm::createGeneralForm(contents, tr("General"));
  QWidget* general = form->parentWidget();
  auto* typeLabel = new QLabel(tr("Link type:"), general);
  typeLabel->setObjectName(QStringLiteral("linkTypeLabel"));
  m_linkTypeComboBox = new QComboBox(general);
  m_linkTypeComboBox->setObjectName(QStringLiteral("linkTypeComboBox"));
  m_linkTypeComboBox->addItems(
      {tr("None"), tr("Page destination"), tr("Named page destination"), tr("Action")});
  ZuPDFNarrowForm::letShrink(m_linkTypeComboBox);
  form->addRow(typeLabel, m_linkTypeComboBox);
  layout->addWidget(general);
  layout->addWidget(m_target.createGroup(contents, tr("Link")));
  m_linkStackedWidget = m_target.stack;
  m_destEditWidget = m_target.destination;
  m_actionTreeEditWidget = m_target.action;
  layout->addLayout(ZuPDFLinkTargetForm::createButtons(contents, tr("Apply"), tr("Revert"),
                                                       &m_applyButton, &m_revertButton));
  layout->addStretch(1);
  scroll->setWidget(contents);
  QMetaObject::connectSlotsByName(this);
  connect(m_destEditWidget, &ZuPDFDestinationEditWidget::sDelayedChangesMade, this,
          &ZuPDFLinkPropertiesSideMenu::onDestEditWidgetDelayedChangesMade);
  connect(m_actionTreeEditWidget, &ZuPDFActionTreeEditWidget::sDelayedChangesMade, this, [this]() {
    if (!m_loading)
      setEdited();
  });
  m_applyButton->setEnabled(false);
  m_revertButton->setEnabled(false);
}

ZuPDFLinkPropertiesSideMenu::~ZuPDFLinkPropertiesSideMenu() = default;

QString ZuPDFLinkPropertiesSideMenu::title() const {
  return tr("Link properties");
}

void ZuPDFLinkPropertiesSideMenu::setEdited() {
  m_applyButton->setEnabled(m_properties != nullptr);
  m_revertButton->setEnabled(m_properties != nullptr);
}

void ZuPDFLinkPropertiesSideMenu::on_linkTypeComboBox_currentIndexChanged(int p_index) {
  if (m_loading)
    return;
  m_linkStackedWidget->setCurrentIndex(ZuPDFLinkTargetForm::pageOfKind(p_index));
  m_destEditWidget->setLinkType(p_index);
  setEdited();
}

void ZuPDFLinkPropertiesSideMenu::onDestEditWidgetDelayedChangesMade() {
  if (!m_loading)
    setEdited();
}

void ZuPDFLinkPropertiesSideMenu::attachProperties(ZuPDFProperties* p_properties) {
  const ZuEngineLock locker;
  m_loading = true;
  m_properties = qobject_cast<ZuPDFLinkProperties*>(p_properties);
  if (m_properties && m_properties->document() && m_properties->link()) {
    FPDF_DOCUMENT document = m_properties->document();
    FPDF_LINK link = m_properties->link();
    const int kind = FPDFLink_GetTargetType(link);
    m_linkTypeComboBox->setCurrentIndex(kind);
    const ZuPDFDestination destination = ZuPDFDestinationHelper::linkDestination(document, link);
    const QString name = kind == 2 ? ZuPDFDestinationHelper::linkNamedDestination(link) : QString();
    FPDF_ACTION dictionary = kind == kActionKind ? FPDFLink_GetAction(link) : nullptr;
    m_target.load(document, m_properties->formHandle(), m_properties->pageCount(), kind,
                  destination, name, dictionary);
  }
  m_loading = false;
  m_applyButton->setEnabled(false);
  m_revertButton->setEnabled(false);
}

void ZuPDFLinkPropertiesSideMenu::detachProperties(ZuPDFProperties*) {
  if (m_properties && m_applyButton->isEnabled()) {
    const int answer = ZuMessageBox::showMessage(
        window(), tr("Question"),
        tr("A link has been modified, but the changes were not applied yet.") +
            QStringLiteral("\n\n") + tr("Do you want to apply the changes now?"),
        ZuMessageBox::Yes | ZuMessageBox::No, ZuMessageBox::Question);
    if (answer == ZuMessageBox::Yes)
      on_applyButton_clicked();
  }
  m_properties = nullptr;
  m_target.clear();
  m_applyButton->setEnabled(false);
  m_revertButton->setEnabled(false);
}

void ZuPDFLinkPropertiesSideMenu::on_revertButton_clicked() {
  if (!m_properties)
    return;
  m_applyButton->setEnabled(false);
  m_revertButton->setEnabled(false);
  attachProperties(m_properties);
}

void ZuPDFLinkPropertiesSideMenu::on_applyButton_clicked() {
  if (!m_properties)
    return;
  {
    const ZuEngineLock locker;
    FPDF_DOCUMENT document = m_properties->document();
    auto link = reinterpret_cast<FPDF_BOOKMARK>(m_properties->link());
    if (!document || !link)
      return;
    switch (m_linkTypeComboBox->currentIndex()) {
      case 0:
        FPDFBookmark_ClearTarget(link);
        break;
      case 1:
        ZuPDFBookmarkHelper::setDestination(document, link, m_destEditWidget->destination());
        break;
      case 2: {
        const QByteArray bytes = m_destEditWidget->namedDestination().toUtf8();
        FPDFBookmark_SetNamedDest(link, bytes.constData(), bytes.size());
        break;
      }
      default:
        if (ZuPDFAction* action = m_actionTreeEditWidget->action()) {
          FPDF_ACTION target = nullptr;
          if (FPDFBookmark_DisableAction(link) && FPDFBookmark_SetNewAction(link))
            target = FPDFLink_GetAction(m_properties->link());
          if (target)
            action->write(document, target);
          FPDFBookmark_DropActionBackup(link);
        } else {
          FPDFBookmark_ClearTarget(link);
        }
        break;
    }
  }
  m_applyButton->setEnabled(false);
  m_revertButton->setEnabled(false);
  if (documentView() && documentView()->pdfDocument())
    documentView()->pdfDocument()->setModified(true);
  emit m_properties->sEdited(nullptr);
  attachProperties(m_properties);
}
