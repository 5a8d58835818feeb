// The parts the bookmark and link pages of the properties side menu share: the scrolled frame
// and general grid of the form, the "Link" group that edits where the item leads (nothing, a
// page destination, a named destination or an action) with the loading of a target into it,
// and the Apply / Revert button row.

#pragma once

#include <QString>

#include <functional>

#include "fpdf_doc.h"
#include "fpdf_formfill.h"
#include "fpdfview.h"
#include "model/zupdfdestination.h"

class QComboBox;
class QObject;
class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;
class ZuPDFActionTreeEditWidget;
class ZuPDFDestinationEditWidget;
class ZuStackedWidget;

struct ZuPDFLinkTargetForm {
  // The margins of the form and inside its groups: narrow, as the side menu is.
  static constexpr int kMargin = 4;

  // The target kinds, as the link type combo box lists them.
  enum Kind { None = 0, Destination = 1, NamedDestination = 2, Action = 3 };

  ZuStackedWidget* stack = nullptr;
  ZuPDFDestinationEditWidget* destination = nullptr;
  ZuPDFActionTreeEditWidget* action = nullptr;
  QPushButton* applyButton = nullptr;
  QPushButton* revertButton = nullptr;

  // The group box titled |p_title| on |p_parent|, its stack showing "---", the destination
  // editor and the action editor.
  QGroupBox* createGroup(QWidget* p_parent, const QString& p_title);
  // The stack page that edits a target of kind |p_kind|.
  static int pageOfKind(int p_kind);
  // Shows a target of kind |p_kind| (the destination, the name of a named destination, the
  // action dictionary of an action) without announcing changes.
  void load(FPDF_DOCUMENT p_document,
            FPDF_FORMHANDLE p_formHandle,
            int p_pageCount,
            int p_kind,
            const ZuPDFDestination& p_destination,
            const QString& p_name,
            FPDF_ACTION p_action);
  // Forgets the document and the action.
  void clear();
  // Shows the editor of kind |p_kind|.
  void showKind(int p_kind);
  // Writes the action editor's chain as the target of |p_item| (an outline item or a link:
  // both are dictionaries with an /A), or clears the target without one.
  void writeAction(FPDF_DOCUMENT p_document, FPDF_BOOKMARK p_item) const;

  // The link type combo box (named "linkTypeComboBox") on |p_parent|, listing the kinds.
  static QComboBox* createKindBox(QWidget* p_parent);
  // Ends the form the page's |p_layout| on |p_contents| fills: the "Link" group, the Apply /
  // Revert row and the stretch below, then puts the form into |p_scroll|.
  void finishForm(QVBoxLayout* p_layout,
                  QWidget* p_contents,
                  QScrollArea* p_scroll,
                  QPushButton** p_apply,
                  QPushButton** p_revert);
  // Enables or disables Apply and Revert together.
  void setButtonsEnabled(bool p_enabled);
  // Calls |p_destinationEdited| or |p_actionEdited| (within |p_context|) on each change the
  // destination or the action editor reports.
  void onEditorsEdited(QObject* p_context,
                       const std::function<void()>& p_destinationEdited,
                       const std::function<void()>& p_actionEdited);
  // Asks whether the edits of |p_what| not applied yet should be applied now: true for yes.
  static bool askToApply(QWidget* p_parent, const QString& p_what);

  // The frame of a properties page: a scroll area filling |p_owner| (a side menu narrower
  // than the form still reaches every field), aligned top left when |p_alignTopLeft|, and the
  // form's widget, whose groups get room for their titles. The caller fills the form's
  // layout, then puts the form into |*p_scroll|.
  static QWidget* createScrolledForm(QWidget* p_owner, bool p_alignTopLeft, QScrollArea** p_scroll);
  // The form of a group box titled |p_title| on |p_form| (the form's parent widget): labels
  // beside their fields, or above them where the panel is too narrow for both.
  static QFormLayout* createGeneralForm(QWidget* p_form, const QString& p_title);

  // The row of the Apply and Revert buttons (texts |p_applyText|, |p_revertText|) on |p_parent|.
  static QHBoxLayout* createButtons(QWidget* p_parent,
                                    const QString& p_applyText,
                                    const QString& p_revertText,
                                    QPushButton** p_apply,
                                    QPushButton** p_revert);
};
