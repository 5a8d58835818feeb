/*
 * Supplies the parts of a form that edits a target: a stack with one page per sort of target, the
 * kind box, the buttons and the scrolled frame around them. createGroup makes the stack and both
 * editors, and load, showKind, clear and onEditorsEdited work on these, so it has to run first;
 * finishForm calls it and completes the layout. After that, load fills the editors without
 * counting as an edit, showKind follows a change of kind, and writeAction stores the edited action
 * chain in a bookmark.
 */
#include "panels/zupdflinktargetform.h"

#include <QComboBox>
#include <QCoreApplication>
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
#include "pdf/doc/fpdf_zu_bookmark.h"
#include "widgets/kit/zumessagebox.h"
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
  // The order of these three calls fixes the page numbers that pageOfKind returns: 0 for none, 1
  // for the destination, 2 for the action.
  stack->addWidget(none);
  stack->addWidget(destination);
  stack->addWidget(action);
  linkLayout->addWidget(stack);
  return linkGroup;
}

// Four kinds share three pages. Both kinds of destination use page 1, and any unknown value falls
// back to the empty page 0.
int ZuPDFLinkTargetForm::pageOfKind(int p_kind) {
  return p_kind == Destination || p_kind == NamedDestination ? 1 : (p_kind == Action ? 2 : 0);
}

// Fills both editors whatever the kind is, and shows the page that fits it.
void ZuPDFLinkTargetForm::load(FPDF_DOCUMENT p_document,
                               FPDF_FORMHANDLE p_formHandle,
                               int p_pageCount,
                               int p_kind,
                               const ZuPDFDestination& p_destination,
                               const QString& p_name,
                               FPDF_ACTION p_action) {
  stack->setCurrentIndex(pageOfKind(p_kind));
  // Filling the editor would otherwise look like an edit by the user. Signals are silenced during
  // the setters, and changes still pending are dropped afterwards.
  destination->setChangesSilenced(true);
  destination->setDocument(p_document);
  destination->setLinkType(p_kind);
  destination->setNamedDestination(p_name);
  destination->setDestination(p_destination);
  destination->setChangesSilenced(false);
  destination->discardPendingChanges();
  // The model is deleted when load returns, so the action editor must not hold on to this pointer.
  // Without an action it receives null.
  std::unique_ptr<ZuPDFAction> model(
      p_action ? ZuPDFAction::create(p_document, p_formHandle, p_action) : nullptr);
  action->setAction(p_document, p_pageCount, model.get());
  action->discardPendingChanges();
}

// Detaches both editors from the document. The visible page of the stack does not change.
void ZuPDFLinkTargetForm::clear() {
  destination->setDocument(nullptr);
  action->clearAction();
  action->discardPendingChanges();
}

// Hands the buttons back through p_apply and p_revert, which must not be null. The layout has no
// parent yet; the caller has to add it to one, as finishForm does.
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

// Returns the contents widget without placing it in the scroll area. finishForm does that once the
// contents have their layout, because QScrollArea does not show a layout added after setWidget.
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
  // The top margin leaves room for the title, which is drawn in the margin above the frame.
  contents->setStyleSheet(QStringLiteral(
      "QGroupBox { margin-top: 1.4em; padding-top: 2px; } "
      "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 6px; }"));
  *p_scroll = scroll;
  return contents;
}

// The group box becomes a child of p_form but is not added to a layout here; that is left to the
// caller.
QFormLayout* ZuPDFLinkTargetForm::createGeneralForm(QWidget* p_form, const QString& p_title) {
  auto* general = new QGroupBox(p_title, p_form);
  general->setObjectName(QStringLiteral("generalGroupBox"));
  QFormLayout* form = ZuPDFNarrowForm::create(general);
  form->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  return form;
}

// Both destination kinds show the same page, so the destination editor must also be told which of
// the two it is editing.
void ZuPDFLinkTargetForm::showKind(int p_kind) {
  stack->setCurrentIndex(pageOfKind(p_kind));
  destination->setLinkType(p_kind);
}

// Without a chain the bookmark's target is cleared and nothing else is done. Otherwise a new
// action is set up in the bookmark first, and the chain is then written into it.
void ZuPDFLinkTargetForm::writeAction(FPDF_DOCUMENT p_document, FPDF_BOOKMARK p_item) const {
  ZuPDFAction* chain = action ? action->action() : nullptr;
  if (!chain) {
    FPDFBookmark_ClearTarget(p_item);
    return;
  }
  FPDF_ACTION target = nullptr;
  // The new action is set only if the first call succeeds. If either fails, target stays null and
  // the chain is not written.
  if (FPDFBookmark_DisableAction(p_item) && FPDFBookmark_SetNewAction(p_item))
    target = FPDFBookmark_GetAction(p_item);
  if (target)
    chain->write(p_document, target);
  FPDFBookmark_DropActionBackup(p_item);
}

QComboBox* ZuPDFLinkTargetForm::createKindBox(QWidget* p_parent) {
  // Looks the texts up under this class's own translation context, wherever the form is used.
  auto tr = [](const char* p_text) {
    return QCoreApplication::translate("ZuPDFLinkTargetForm", p_text);
  };
  auto* box = new QComboBox(p_parent);
  box->setObjectName(QStringLiteral("linkTypeComboBox"));
  box->addItems({tr("None"), tr("Page destination"), tr("Named page destination"), tr("Action")});
  ZuPDFNarrowForm::letShrink(box);
  return box;
}

// Last step of building a form: p_contents needs its finished layout before setWidget, and the
// button members must be set before setButtonsEnabled uses them. Both buttons start disabled, as
// nothing has been edited yet.
void ZuPDFLinkTargetForm::finishForm(QVBoxLayout* p_layout,
                                     QWidget* p_contents,
                                     QScrollArea* p_scroll,
                                     QPushButton** p_apply,
                                     QPushButton** p_revert) {
  auto tr = [](const char* p_text) {
    return QCoreApplication::translate("ZuPDFLinkTargetForm", p_text);
  };
  p_layout->addWidget(createGroup(p_contents, tr("Link")));
  p_layout->addLayout(createButtons(p_contents, tr("Apply"), tr("Revert"), p_apply, p_revert));
  p_layout->addStretch(1);
  p_scroll->setWidget(p_contents);
  applyButton = *p_apply;
  revertButton = *p_revert;
  setButtonsEnabled(false);
}

void ZuPDFLinkTargetForm::setButtonsEnabled(bool p_enabled) {
  applyButton->setEnabled(p_enabled);
  revertButton->setEnabled(p_enabled);
}

// The connections end when p_context is destroyed, so the callbacks may use that object. Both
// editors must exist already.
void ZuPDFLinkTargetForm::onEditorsEdited(QObject* p_context,
                                          const std::function<void()>& p_destinationEdited,
                                          const std::function<void()>& p_actionEdited) {
  QObject::connect(destination, &ZuPDFDestinationEditWidget::sDelayedChangesMade, p_context,
                   p_destinationEdited);
  QObject::connect(action, &ZuPDFActionTreeEditWidget::sDelayedChangesMade, p_context,
                   p_actionEdited);
}

// Returns true only for Yes. p_what comes first, set off from the question by an empty line.
bool ZuPDFLinkTargetForm::askToApply(QWidget* p_parent, const QString& p_what) {
  auto tr = [](const char* p_text) {
    return QCoreApplication::translate("ZuPDFLinkTargetForm", p_text);
  };
  return ZuMessageBox::showMessage(
             p_parent, tr("Question"),
             p_what + QStringLiteral("\n\n") + tr("Do you want to apply the changes now?"),
             ZuMessageBox::Yes | ZuMessageBox::No, ZuMessageBox::Question) == ZuMessageBox::Yes;
}
