// The form widgets' border width as a real number, their corner radii, the styled-UI
// query, and radio buttons that a click or Space can switch off.

#include "constants/ascii.h"
#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_number.h"
#include "fpdfsdk/cpdfsdk_baannot.h"
#include "fpdfsdk/cpdfsdk_pageview.h"
#include "fpdfsdk/cpdfsdk_widget.h"
#include "fpdfsdk/formfiller/cffl_interactiveformfiller.h"
#include "fpdfsdk/formfiller/cffl_radiobutton.h"
#include "fpdfsdk/pwl/cpwl_special_button.h"
#include "pdf/annot/engine/zu_field_tree.h"

namespace {

// Radii exist in the Border array but not in a BS dictionary, so a BS entry makes both radii 0
// even when Border is present too. A missing or short Border also gives 0.
float BorderRadius(const CPDF_Dictionary* annot, size_t index) {
  if (annot->GetDictFor("BS"))
    return 0;
  const CPDF_Array* border = annot->GetArrayFor("Border");
  return border && index < border->size() ? border->GetNumberAt(index) : 0;
}

}  // namespace

// BS wins over Border. A BS without a numeric W counts as 1, a Border with fewer than three
// elements as 0, and an annotation with neither entry as 1. Border [0 0 2.5] gives 2.5.
float CPDFSDK_BAAnnot::GetBorderWidth() const {
  const CPDF_Dictionary* annot = GetAnnotDict();
  if (const CPDF_Dictionary* bs = annot->GetDictFor("BS")) {
    // The object is fetched first because a plain number lookup would turn a missing W into 0
    // instead of the default 1.
    const CPDF_Object* width = bs->GetDirectObjectFor("W");
    return width && width->IsNumber() ? width->GetNumber() : 1.0f;
  }
  if (const CPDF_Array* border = annot->GetArrayFor("Border"))
    return border->size() > 2 ? border->GetNumberAt(2) : 0;
  return 1.0f;
}

// Writes to the entry that GetBorderWidth reads. BS is created only when there is no Border
// either, since a new BS would hide Border and turn its corner radii into 0. A Border without a
// third element stays as it is.
void CPDFSDK_BAAnnot::SetBorderWidth(float fWidth) {
  CPDF_Dictionary* annot = GetAnnotDict();
  if (CPDF_Dictionary* bs = annot->GetDictFor("BS")) {
    bs->SetNewFor<CPDF_Number>("W", fWidth);
    return;
  }
  if (CPDF_Array* border = annot->GetArrayFor("Border")) {
    if (border->size() > 2)
      border->SetNewAt<CPDF_Number>(2, fWidth);
    return;
  }
  annot->SetNewFor<CPDF_Dictionary>("BS")->SetNewFor<CPDF_Number>("W", fWidth);
}

float CPDFSDK_BAAnnot::GetBorderRadiusX() const {
  return BorderRadius(GetAnnotDict(), 0);
}

float CPDFSDK_BAAnnot::GetBorderRadiusY() const {
  return BorderRadius(GetAnnotDict(), 1);
}

bool CPDFSDK_Widget::HasStyledUI() const {
  return ZuFieldHasStyledUI(GetAnnotDict());
}

bool CFFL_RadioButton::OnChar(CPDFSDK_Widget* pWidget, uint32_t nChar, Mask<FWL_EVENTFLAG> nFlags) {
  if (nChar != pdfium::ascii::kReturn && nChar != pdfium::ascii::kSpace)
    return CFFL_FormField::OnChar(pWidget, nChar, nFlags);
  CPDFSDK_PageView* pPageView = pWidget->GetPageView();
  // OnButtonUp can destroy the widget, so it is watched here and pWidget is not touched again once
  // pObserved has become null.
  ObservedPtr<CPDFSDK_Widget> pObserved(m_pWidget.Get());
  if (m_pFormFiller->OnButtonUp(pObserved, pPageView, nFlags) || !pObserved)
    return true;
  CFFL_FormField::OnChar(pWidget, nChar, nFlags);
  CPWL_RadioButton* pWnd = CreateOrUpdatePWLRadioButton(pPageView);
  // With m_bMayToggleOff a checked button is switched off and an unchecked one on; otherwise the
  // button ends up checked. The widget still holds the old state here, because CommitData comes
  // afterwards.
  if (pWnd && !pWnd->IsReadOnly())
    pWnd->SetCheck(m_bMayToggleOff ? !m_pWidget->IsChecked() : true);
  return CommitData(pPageView, nFlags);
}

bool CFFL_RadioButton::OnLButtonUp(CPDFSDK_PageView* pPageView,
                                   CPDFSDK_Widget* pWidget,
                                   Mask<FWL_EVENTFLAG> nFlags,
                                   const CFX_PointF& point) {
  CFFL_Button::OnLButtonUp(pPageView, pWidget, nFlags, point);
  // The base class handler may have invalidated this form field, so the window is not touched
  // before this check.
  if (!IsValid())
    return true;
  CPWL_RadioButton* pWnd = CreateOrUpdatePWLRadioButton(pPageView);
  if (pWnd && !pWnd->IsReadOnly())
    pWnd->SetCheck(m_bMayToggleOff ? !m_pWidget->IsChecked() : true);
  return CommitData(pPageView, nFlags);
}
