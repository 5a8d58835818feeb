#include "panels/zupdflinktargetform.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

#include "model/zupdfaction.h"
#include "panels/zupdfactiontreeeditwidget.h"
#include "panels/zupdfdestinationeditwidget.h"
#include "panels/zupdfnarrowform.h"
#include "widgets/kit/zustackedwidget.h"
#include "widgets/kit/zuwidgetservices.h"

QGroupBox* ZuPDFLinkTargetForm::createGroup(QWidget* p_parent, const QString& p_title) {
  auto* linkGroup = new QGroupBox(p_title, p_parent);
  linkGroup->setObjectName(QStringLiteral("linkGroupBox"));
  auto* linkLayout = new QVBoxLayout(linkGroup);
  linkLayout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  stack = new ZuStackedWidget(linkGroup);
  stack->setObjectName(QStringLiteral("linkStackedWidget"));
  stack->setSizeToCurrent(false, true);
  auto* none = new QLabel(QStringLiteral("---"), stack);
  none->setObjectName(QStringLiteral("noneLabel"));
  none->setAlignment(Qt::AlignCenter);
  destination = new ZuPDFDestinationEditWidget(stack);
  destination->setObjectName(QStringLiteral("destEditWidget"));
  action = new ZuPDFActionTreeEditWidget(stack, true);
  action->setObjectName(QStringLiteral("actionTreeEditWidget"));
  stack->addWidget(none);
  stack->addWidget(destination);
  stack->addWidget(action);
  linkLayout->addWidget(stack);
  return linkGroup;
}

int ZuPDFLinkTargetForm::pageOfKind(int p_kind) {
  return p_kind == Destination || p_kind == NamedDestination ? 1 : (p_kind == Action ? 2 : 0);
}

void ZuPDFLinkTargetForm::load(FPDF_DOCUMENT p_document,
                               FPDF_FORMHANDLE p_formHandle,
                               int p_pageCount,
                               int p_kind,
                               const ZuPDFDestination& p_destination,
                               const QString& p_name,
                               FPDF_ACTION p_action) {
  stack->setCurrentIndex(pageOfKind(p_kind));
  destination->setChangesSilenced(true);
  destination->setDocument(p_document);
  destination->setLinkType(p_kind);
  destination->setNamedDestination(p_name);
  destination->setDestination(p_destination);
  destination->setChangesSilenced(false);
  destination->discardPendingChanges();
  std::unique_ptr<ZuPDFAction> model(
      p_action ? ZuPDFAction::create(p_document, p_formHandle, p_action) : nullptr);
  action->setAction(p_document, p_pageCount, model.get());
  action->discardPendingChanges();
}

void ZuPDFLinkTargetForm::clear() {
  destination->setDocument(nullptr);
  action->clearAction();
  action->discardPendingChanges();
}

QHBoxLayout* ZuPDFLinkTargetForm::createButtons(QWidget* p_parent,
                                                const QString& p_applyText,
                                                const QString& p_revertText,
                                                QPushButton** p_apply,
                                                QPushButton** p_revert) {
  auto* buttons = new QHBoxLayout;
  buttons->setObjectName(QStringLiteral("botHL"));
  buttons->addStretch(1);
  auto* apply = new QPushButton(p_applyText, p_parent);
  apply->setObjectName(QStringLiteral("applyButton"));
  apply->setIcon(ZuWidgetServices::loadIcon(QStringLiteral(":/img/misc/checkbox_tick_24x24.png")));
  auto* revert = new QPushButton(p_revertText, p_parent);
  revert->setObjectName(QStringLiteral("revertButton"));
  revert->setIcon(ZuWidgetServices::loadIcon(QStringLiteral(":/img/misc/revert_24x24.png")));
  for (QPushButton* button : {apply, revert}) {
    button->setFixedHeight(30);
    button->setIconSize(QSize(24, 24));
    buttons->addWidget(button);
  }
  *p_apply = apply;
  *p_revert = revert;
  return buttons;
}

QWidget* ZuPDFLinkTargetForm::createScrolledForm(QWidget* p_owner,
                                                 bool p_alignTopLeft,
                                                 QScrollArea** p_scroll) {
  auto* outer = new QVBoxLayout(p_owner);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(p_owner);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll->setWidgetResizable(true);
  if (p_alignTopLeft)
    scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  outer->addWidget(scroll);
  auto* contents = new QWidget(scroll);
  contents->setStyleSheet(QStringLiteral(
      "QGroupBox { margin-top: 1.4em; padding-top: 2px; } "
      "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 6px; }"));
  *p_scroll = scroll;
  return contents;
}

QFormLayout* ZuPDFLinkTargetForm::createGeneralForm(QWidget* p_form, const QString& p_title) {
  auto* general = new QGroupBox(p_title, p_form);
  general->setObjectName(QStringLiteral("generalGroupBox"));
  QFormLayout* form = ZuPDFNarrowForm::create(general);
  form->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  return form;
}
