#include "pdf/annot/fpdf_zu_formfill.h"

#include <string.h>

#include <algorithm>
#include <vector>

#include "constants/annotation_common.h"
#include "core/fpdfapi/parser/cfdf_document.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfdoc/cpdf_aaction.h"
#include "core/fpdfdoc/cpdf_action.h"
#include "core/fpdfdoc/cpdf_formcontrol.h"
#include "core/fpdfdoc/cpdf_formfield.h"
#include "core/fpdfdoc/cpdf_interactiveform.h"
#include "fpdfsdk/cpdfsdk_formfillenvironment.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "fpdfsdk/cpdfsdk_interactiveform.h"
#include "fxjs/ijs_event_context.h"
#include "pdf/doc/fpdf_zu_action.h"
#include "pdf/doc/zu_handles.h"

namespace {

CPDFSDK_FormFillEnvironment* Env(FPDF_FORMHANDLE handle) {
  return CPDFSDKFormFillEnvironmentFromFPDFFormHandle(handle);
}

CPDF_InteractiveForm* FormOf(CPDFSDK_FormFillEnvironment* env) {
  return env ? env->GetInteractiveForm()->GetInteractiveForm() : nullptr;
}

CPDF_FormField* FieldOfWidget(CPDF_InteractiveForm* form, const CPDF_Dictionary* widget) {
  if (!form || !widget)
    return nullptr;
  CPDF_FormControl* control = form->GetControlByDict(widget);
  return control ? control->GetField() : nullptr;
}

// The fields of the listed widgets, each once, in list order.
std::vector<CPDF_FormField*> FieldsOf(CPDF_InteractiveForm* form,
                                      const FPDF_ZU_ACROFORM_FIELD* widgets,
                                      int count) {
  std::vector<CPDF_FormField*> fields;
  for (int i = 0; widgets && i < count; ++i) {
    CPDF_FormField* field = FieldOfWidget(form, ZuDictFromHandle(widgets[i]));
    if (field && std::find(fields.begin(), fields.end(), field) == fields.end())
      fields.push_back(field);
  }
  return fields;
}

bool BadList(const FPDF_ZU_ACROFORM_FIELD* widgets, int count) {
  return !widgets && count > 0;
}

unsigned long CopyOut(const ByteString& text, char* buffer, unsigned long length) {
  const unsigned long needed = static_cast<unsigned long>(text.GetLength()) + 1;
  if (buffer && length >= needed)
    memcpy(buffer, text.c_str(), needed);
  return needed;
}

unsigned long ExportFDF(FPDF_FORMHANDLE handle,
                        char* buffer,
                        unsigned long length,
                        bool selected,
                        bool exclude,
                        const FPDF_ZU_ACROFORM_FIELD* widgets,
                        int count) {
  CPDFSDK_FormFillEnvironment* env = Env(handle);
  CPDF_InteractiveForm* form = FormOf(env);
  if (!form || (selected && BadList(widgets, count)))
    return 0;
  std::unique_ptr<CFDF_Document> fdf;
  if (selected)
    fdf = form->ExportToFDF(env->GetFilePath(), FieldsOf(form, widgets, count), !exclude);
  else
    fdf = form->ExportToFDF(env->GetFilePath());
  if (!fdf)
    return 1;
  return CopyOut(fdf->WriteToString(), buffer, length);
}

// The action's script when it is a JavaScript action and the host has a platform; empty
// otherwise.
bool ScriptOf(CPDFSDK_FormFillEnvironment* env, FPDF_ACTION handle, WideString* script) {
  CPDF_Dictionary* dict = ZuDictFromHandle(handle);
  if (!env || !dict || !env->IsJSPlatformPresent())
    return false;
  CPDF_Action action(dict);
  if (action.GetType() != CPDF_Action::Type::kJavaScript)
    return false;
  *script = action.GetJavaScript();
  return true;
}

// Hands the script of a bookmark's or link's action to the engine's runner with the event
// set up by |event|.
bool RunSourceScript(FPDF_FORMHANDLE handle,
                     const void* source,
                     FPDF_ACTION action,
                     const CPDFSDK_FormFillEnvironment::RunScriptCallback& event) {
  CPDFSDK_FormFillEnvironment* env = Env(handle);
  WideString script;
  if (!source || !ScriptOf(env, action, &script))
    return false;
  env->ZuRunScript(script, event);
  return true;
}

}  // namespace

FPDF_EXPORT void FPDF_CALLCONV FPDF_GetFormFieldHighlightAlpha(FPDF_FORMHANDLE hHandle,
                                                               unsigned char* alpha) {
  if (!alpha)
    return;
  CPDFSDK_FormFillEnvironment* env = Env(hHandle);
  *alpha = env ? env->GetInteractiveForm()->GetHighlightAlpha() : 0;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FORM_HasPageView(FPDF_FORMHANDLE hHandle, FPDF_PAGE page) {
  CPDFSDK_FormFillEnvironment* env = Env(hHandle);
  IPDF_Page* pdfPage = IPDFPageFromFPDFPage(page);
  return env && pdfPage && env->GetPageView(pdfPage) ? 1 : 0;
}

FPDF_EXPORT void FPDF_CALLCONV FORM_DoWidgetPageAAction(FPDF_FORMHANDLE hHandle,
                                                        FPDF_ZU_ACROFORM_FIELD widget,
                                                        int type) {
  CPDFSDK_FormFillEnvironment* env = Env(hHandle);
  CPDF_InteractiveForm* form = FormOf(env);
  CPDF_Dictionary* dict = ZuDictFromHandle(widget);
  if (!form || !dict || type < 0 || type > 3)
    return;
  if (dict->GetNameFor(pdfium::annotation::kType) != "Annot" ||
      dict->GetNameFor(pdfium::annotation::kSubtype) != "Widget") {
    return;
  }
  CPDF_FormField* field = FieldOfWidget(form, dict);
  if (!field)
    return;
  const auto trigger = static_cast<CPDF_AAction::AActionType>(CPDF_AAction::kPageOpen + type);
  CPDF_AAction aa(dict->GetDictFor("AA"));
  if (!aa.GetDict() || !aa.ActionExist(trigger))
    return;
  env->ZuExecuteWidgetPageAction(aa.GetAction(trigger), trigger, field);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FORM_ResetForm(FPDF_FORMHANDLE hHandle) {
  CPDF_InteractiveForm* form = FormOf(Env(hHandle));
  if (!form)
    return false;
  form->ResetForm();
  return true;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FORM_DoResetFormAction(FPDF_FORMHANDLE hHandle,
                                                           FPDF_ACTION action) {
  CPDFSDK_FormFillEnvironment* env = Env(hHandle);
  CPDF_InteractiveForm* form = FormOf(env);
  if (!form || !ZuDictFromHandle(action))
    return false;
  // The engine's own reset, whose field list takes references and names alike.
  const CPDF_Action reset(ZuDictFromHandle(action));
  if (reset.GetType() != CPDF_Action::Type::kResetForm)
    return false;
  env->GetInteractiveForm()->DoAction_ResetForm(reset);
  return true;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FORM_ResetFields(FPDF_FORMHANDLE hHandle,
                                                     int bSelected,
                                                     int bExclude,
                                                     const FPDF_ZU_ACROFORM_FIELD* widgets,
                                                     int count) {
  CPDF_InteractiveForm* form = FormOf(Env(hHandle));
  if (!form)
    return false;
  if (!bSelected) {
    form->ResetForm();
    return true;
  }
  if (BadList(widgets, count))
    return false;
  std::vector<CPDF_FormField*> fields = FieldsOf(form, widgets, count);
  form->ResetForm(fields, !bExclude);
  return true;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FORM_CheckRequiredFields(FPDF_FORMHANDLE hHandle) {
  CPDF_InteractiveForm* form = FormOf(Env(hHandle));
  return form && form->CheckRequiredFields(nullptr, true);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV
FORM_CheckRequiredFieldsOf(FPDF_FORMHANDLE hHandle,
                           int bSelected,
                           int bExclude,
                           const FPDF_ZU_ACROFORM_FIELD* widgets,
                           int count) {
  CPDF_InteractiveForm* form = FormOf(Env(hHandle));
  if (!form)
    return false;
  if (!bSelected)
    return form->CheckRequiredFields(nullptr, true);
  if (BadList(widgets, count))
    return false;
  std::vector<CPDF_FormField*> fields = FieldsOf(form, widgets, count);
  return form->CheckRequiredFields(&fields, !bExclude);
}

FPDF_EXPORT unsigned long FPDF_CALLCONV FORM_ExportFormToFDF(FPDF_FORMHANDLE hHandle,
                                                             char* buffer,
                                                             unsigned long length) {
  return ExportFDF(hHandle, buffer, length, false, false, nullptr, 0);
}

FPDF_EXPORT unsigned long FPDF_CALLCONV
FORM_ExportFieldsToFDF(FPDF_FORMHANDLE hHandle,
                       char* buffer,
                       unsigned long length,
                       int bSelected,
                       int bExclude,
                       const FPDF_ZU_ACROFORM_FIELD* widgets,
                       int count) {
  return ExportFDF(hHandle, buffer, length, bSelected, bExclude, widgets, count);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FORM_DoBookmarkJavaScriptAction(FPDF_FORMHANDLE hHandle,
                                                                    FPDF_BOOKMARK bookmark,
                                                                    FPDF_ACTION action) {
  return RunSourceScript(hHandle, bookmark, action,
                         [](IJS_EventContext* context) { context->OnBookmark_MouseUp(); });
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FORM_DoLinkJavaScriptAction(FPDF_FORMHANDLE hHandle,
                                                                FPDF_LINK link,
                                                                FPDF_ACTION action) {
  return RunSourceScript(hHandle, link, action,
                         [](IJS_EventContext* context) { context->OnLink_MouseUp(); });
}
