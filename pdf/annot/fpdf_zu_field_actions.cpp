// Field actions (A and the triggers of AA with their switch-off backups), the default
// appearance string and the font size.

#include <stdio.h>

#include "core/fpdfapi/parser/cpdf_name.h"
#include "core/fpdfapi/parser/cpdf_string.h"
#include "core/fpdfdoc/cpdf_aaction.h"
#include "core/fpdfdoc/cpdf_action.h"
#include "core/fpdfdoc/cpdf_defaultappearance.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "pdf/annot/zu_field_internal.h"
#include "pdf/annot/zu_field_style.h"
#include "pdf/doc/engine/zu_number.h"

namespace {

constexpr char kActionBackup[] = "ZU_PDF_BKP_A";

bool ValidTrigger(int type) {
  return type >= 0 && type < CPDF_AAction::kNumberOfActions;
}

CPDF_AAction::AActionType Trigger(int type) {
  return static_cast<CPDF_AAction::AActionType>(type);
}

ByteString FormatNumber(float value) {
  return ZuNumberString(value);
}

ByteString DefaultAppearanceOf(CPDF_Document* doc, CPDF_Dictionary* widget) {
  const CPDF_Object* da = ZuFieldInherited(widget, "DA");
  if (da && da->IsString())
    return da->GetString();
  CPDF_Dictionary* root = doc ? doc->GetRoot() : nullptr;
  const CPDF_Dictionary* form = root ? root->GetDictFor("AcroForm") : nullptr;
  const CPDF_Object* form_da = form ? form->GetDirectObjectFor("DA") : nullptr;
  if (form_da && form_da->IsString())
    return form_da->GetString();
  return ZuGetDefaultFieldDA();
}

}  // namespace

// "/" font " " size " Tf " and the colour operator of the existing string's colour (or
// the default colour).
ByteString ZuMakeDefaultAppearance(const ByteString& existing,
                                   float size,
                                   const CFX_Color& default_color,
                                   const ByteString& default_font) {
  CPDF_DefaultAppearance parsed(existing);
  const CFX_Color color = parsed.GetColor().value_or(default_color);
  ByteString font = default_font;
  if (!existing.IsEmpty()) {
    float ignored = 0;
    font = parsed.GetFont(&ignored).value_or(ByteString());
  }
  ByteString da = "/" + font + " " + FormatNumber(size) + " Tf ";
  switch (color.nColorType) {
    case CFX_Color::Type::kGray:
      da += FormatNumber(color.fColor1) + " g\n";
      break;
    case CFX_Color::Type::kRGB:
      da += FormatNumber(color.fColor1) + " " + FormatNumber(color.fColor2) + " " +
            FormatNumber(color.fColor3) + " rg\n";
      break;
    case CFX_Color::Type::kCMYK:
      da += FormatNumber(color.fColor1) + " " + FormatNumber(color.fColor2) + " " +
            FormatNumber(color.fColor3) + " " + FormatNumber(color.fColor4) + " k\n";
      break;
    default:
      break;
  }
  return da;
}

// Actions ----------------------------------------------------------------------------------

FPDF_EXPORT FPDF_ACTION FPDF_CALLCONV FPDFField_GetAction(FPDF_ZU_ACROFORM_FIELD field) {
  CPDF_Dictionary* widget = ZuWidgetDict(field);
  return widget ? FPDFActionFromCPDFDictionary(widget->GetDictFor("A")) : nullptr;
}

FPDF_EXPORT FPDF_ACTION FPDF_CALLCONV FPDFField_GetAAction(FPDF_ZU_ACROFORM_FIELD field, int type) {
  CPDF_Dictionary* widget = ZuWidgetDict(field);
  CPDF_Dictionary* aa = widget ? widget->GetDictFor("AA") : nullptr;
  if (!aa || !ValidTrigger(type))
    return nullptr;
  CPDF_AAction actions(aa);
  if (!actions.ActionExist(Trigger(type)))
    return nullptr;
  return FPDFActionFromCPDFDictionary(actions.GetAction(Trigger(type)).GetDict());
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_CreateAction(FPDF_ZU_ACROFORM_FIELD field) {
  CPDF_Dictionary* widget = ZuWidgetDict(field);
  if (!widget)
    return 0;
  widget->SetNewFor<CPDF_Dictionary>("A")->SetNewFor<CPDF_Name>("Type", "Action");
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_CreateAAction(FPDF_ZU_ACROFORM_FIELD field,
                                                            int type) {
  CPDF_Dictionary* widget = ZuWidgetDict(field);
  if (!widget || !ValidTrigger(type))
    return 0;
  CPDF_Dictionary* aa = widget->GetDictFor("AA");
  if (!aa)
    aa = widget->SetNewFor<CPDF_Dictionary>("AA");
  return CPDF_AAction(aa).NewAction(Trigger(type));
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_RemoveAction(FPDF_ZU_ACROFORM_FIELD field) {
  CPDF_Dictionary* widget = ZuWidgetDict(field);
  if (!widget)
    return 0;
  widget->RemoveFor("A");
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_RemoveAAction(FPDF_ZU_ACROFORM_FIELD field,
                                                            int type) {
  CPDF_Dictionary* widget = ZuWidgetDict(field);
  if (!widget || !ValidTrigger(type))
    return 0;
  CPDF_Dictionary* aa = widget->GetDictFor("AA");
  if (!aa)
    return 1;
  CPDF_AAction actions(aa);
  if (actions.ActionExist(Trigger(type)))
    actions.RemoveAction(Trigger(type));
  if (aa->size() == 0)
    widget->RemoveFor("AA");
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_DisableAction(FPDF_ZU_ACROFORM_FIELD field) {
  CPDF_Dictionary* widget = ZuWidgetDict(field);
  if (!widget)
    return 0;
  if (widget->KeyExist("A"))
    widget->SetFor(kActionBackup, widget->RemoveFor("A"));
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_DisableAAction(FPDF_ZU_ACROFORM_FIELD field,
                                                             int type) {
  CPDF_Dictionary* widget = ZuWidgetDict(field);
  if (!widget || !ValidTrigger(type))
    return 0;
  CPDF_Dictionary* aa = widget->GetDictFor("AA");
  if (!aa || !aa->KeyExist(CPDF_AAction::GetKey(Trigger(type))))
    return 1;
  return CPDF_AAction(aa).DisableAction(Trigger(type));
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_DropActionBackup(FPDF_ZU_ACROFORM_FIELD field) {
  CPDF_Dictionary* widget = ZuWidgetDict(field);
  if (!widget)
    return 0;
  widget->RemoveFor(kActionBackup);
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_DropAActionBackup(FPDF_ZU_ACROFORM_FIELD field,
                                                                int type) {
  CPDF_Dictionary* widget = ZuWidgetDict(field);
  if (!widget || !ValidTrigger(type))
    return 0;
  CPDF_Dictionary* aa = widget->GetDictFor("AA");
  if (aa)
    CPDF_AAction(aa).DropActionBackup(Trigger(type));
  return 1;
}

// Default appearance and font size -------------------------------------------------------

FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFField_GetDefaultAppearance(FPDF_DOCUMENT document,
                                                                       FPDF_ZU_ACROFORM_FIELD field,
                                                                       char* buffer,
                                                                       unsigned long buflen) {
  CPDF_Dictionary* widget = ZuWidgetDict(field);
  if (!widget)
    return 0;
  return NulTerminateMaybeCopyAndReturnLength(
      DefaultAppearanceOf(CPDFDocumentFromFPDFDocument(document), widget), buffer, buflen);
}

FPDF_EXPORT float FPDF_CALLCONV FPDFField_GetFontSize(FPDF_DOCUMENT document,
                                                      FPDF_ZU_ACROFORM_FIELD field) {
  CPDF_Dictionary* widget = ZuWidgetOfKind(field, kZuFieldPushButton, kZuFieldText);
  if (!widget)
    return 0;
  float size = 0;
  CPDF_DefaultAppearance(DefaultAppearanceOf(CPDFDocumentFromFPDFDocument(document), widget))
      .GetFont(&size);
  return size;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetFontSize(FPDF_DOCUMENT document,
                                                          FPDF_ZU_ACROFORM_FIELD field,
                                                          float size) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  CPDF_Dictionary* widget = ZuWidgetOfKind(field, kZuFieldPushButton, kZuFieldText);
  if (!doc || !widget)
    return 0;
  const ByteString current = DefaultAppearanceOf(doc, widget);
  const int kind = ZuFieldKindOf(widget);
  const bool from_parent = kind == kZuFieldCheckBox || kind == kZuFieldRadioButton;
  CPDF_Dictionary* target = ZuFindFieldDict(widget, !from_parent, "DA");
  if (!target)
    return 0;
  // A kid's own DA would hide the group's new size.
  if (from_parent)
    widget->RemoveFor("DA");
  const CFX_Color default_color(CFX_Color::Type::kRGB, 45 / 255.0f, 51 / 255.0f, 66 / 255.0f);
  target->SetNewFor<CPDF_String>(
      "DA",
      ZuMakeDefaultAppearance(current, size > 0 ? size : 0, default_color,
                              ZuGetDefaultFieldFontAlias()),
      false);
  return 1;
}
