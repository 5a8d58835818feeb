#include "pdf/doc/fpdf_zu_action.h"

#include <string.h>

#include <vector>

#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfdoc/cpdf_action.h"
#include "core/fpdfdoc/cpdf_interactiveform.h"
#include "fpdfsdk/cpdfsdk_formfillenvironment.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "fpdfsdk/cpdfsdk_interactiveform.h"
#include "pdf/doc/zu_handles.h"
#include "pdf/doc/zu_text.h"

namespace {

CPDF_Action Action(FPDF_ACTION action) {
  return CPDF_Action(ZuDictFromHandle(action));
}

CPDF_InteractiveForm* FormOf(FPDF_FORMHANDLE form) {
  CPDFSDK_FormFillEnvironment* env = CPDFSDKFormFillEnvironmentFromFPDFFormHandle(form);
  return env ? env->GetInteractiveForm()->GetInteractiveForm() : nullptr;
}

// The caller's field handles as dictionaries; a handle that is no dictionary counts as
// null.
std::vector<CPDF_Dictionary*> FieldDicts(const FPDF_ZU_ACROFORM_FIELD* fields, int count) {
  std::vector<CPDF_Dictionary*> dicts;
  for (int i = 0; fields && i < count; ++i)
    dicts.push_back(ZuDictFromHandle(fields[i]));
  return dicts;
}

// Reads the field list of |action| into the caller's outputs (see the header).
bool ReadFieldList(FPDF_FORMHANDLE form,
                   const CPDF_Action& action,
                   int* has_fields,
                   int* exclude,
                   FPDF_ZU_ACROFORM_FIELD* fields,
                   int* count,
                   int* by_name) {
  bool has = false;
  bool excluded = false;
  std::vector<CPDF_Dictionary*> dicts;
  std::vector<int> names;
  if (!action.GetFieldList(FormOf(form), &has, &excluded, &dicts, &names))
    return false;
  if (has_fields)
    *has_fields = has;
  if (exclude)
    *exclude = excluded;
  if (count)
    *count = static_cast<int>(dicts.size());
  for (size_t i = 0; i < dicts.size(); ++i) {
    if (fields)
      fields[i] = ZuHandleFromDict<FPDF_ZU_ACROFORM_FIELD>(dicts[i]);
    if (by_name)
      by_name[i] = names[i];
  }
  return true;
}

void ZeroOutputs(int* has_fields, int* exclude, int* count) {
  for (int* out : {has_fields, exclude, count}) {
    if (out)
      *out = 0;
  }
}

}  // namespace

FPDF_EXPORT int FPDF_CALLCONV FPDFAction_GetRawType(FPDF_ACTION action) {
  return static_cast<int>(Action(action).GetRawType());
}

FPDF_EXPORT int FPDF_CALLCONV FPDFAction_GetTargetType(FPDF_ACTION action) {
  return Action(action).GetTargetType();
}

FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAction_GetNamedDest(FPDF_ACTION action,
                                                                void* buffer,
                                                                unsigned long buflen) {
  CPDF_Action cAction = Action(action);
  if (cAction.GetTargetType() != 2)
    return 0;
  return Utf16EncodeMaybeCopyAndReturnLength(cAction.GetNamedDest(), buffer, buflen);
}

FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAction_GetNamedAction(FPDF_ACTION action,
                                                                  void* buffer,
                                                                  unsigned long buflen) {
  CPDF_Action cAction = Action(action);
  if (cAction.GetActionCode() != PDFACTION_NAMED)
    return 0;
  return NulTerminateMaybeCopyAndReturnLength(cAction.GetNamedAction(), buffer, buflen);
}

FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAction_GetJavaScript(FPDF_ACTION action,
                                                                 void* buffer,
                                                                 unsigned long buflen) {
  CPDF_Action cAction = Action(action);
  if (cAction.GetActionCode() != PDFACTION_JAVASCRIPT)
    return 0;
  absl::optional<WideString> script = cAction.MaybeGetJavaScript();
  if (!script.has_value())
    return 0;
  return Utf16EncodeMaybeCopyAndReturnLength(script.value(), buffer, buflen);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAction_GetResetFormFields(FPDF_FORMHANDLE form,
                                                                  FPDF_ACTION action,
                                                                  int* has_fields,
                                                                  int* exclude,
                                                                  FPDF_ZU_ACROFORM_FIELD* fields,
                                                                  int* count,
                                                                  int* by_name) {
  ZeroOutputs(has_fields, exclude, count);
  CPDF_Action cAction = Action(action);
  if (cAction.GetActionCode() != PDFACTION_RESETFORM)
    return 0;
  return ReadFieldList(form, cAction, has_fields, exclude, fields, count, by_name);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAction_GetSubmitForm(FPDF_FORMHANDLE form,
                                                             FPDF_ACTION action,
                                                             char* url,
                                                             unsigned long* url_size,
                                                             int* flags,
                                                             int* has_fields,
                                                             int* exclude,
                                                             FPDF_ZU_ACROFORM_FIELD* fields,
                                                             int* count,
                                                             int* by_name) {
  ZeroOutputs(has_fields, exclude, count);
  CPDF_Action cAction = Action(action);
  if (cAction.GetActionCode() != PDFACTION_SUBMITFORM)
    return 0;
  const CPDF_Object* target = cAction.GetDict()->GetDirectObjectFor("F");
  const ByteString address =
      target && (target->IsString() || target->IsName()) ? target->GetString() : ByteString();
  if (url_size)
    *url_size = static_cast<unsigned long>(address.GetLength() + 1);
  if (url)
    memcpy(url, address.c_str(), address.GetLength() + 1);
  if (flags)
    *flags = cAction.GetDict()->GetIntegerFor("Flags");
  return ReadFieldList(form, cAction, has_fields, exclude, fields, count, by_name);
}

FPDF_EXPORT int FPDF_CALLCONV FPDFAction_GetSubActionCount(FPDF_ACTION action) {
  return static_cast<int>(Action(action).GetSubActionsCount());
}

FPDF_EXPORT FPDF_ACTION FPDF_CALLCONV FPDFAction_GetSubAction(FPDF_ACTION action, int index) {
  if (index < 0)
    return nullptr;
  return FPDFActionFromCPDFDictionary(
      Action(action).GetSubAction(static_cast<size_t>(index)).GetDict());
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAction_SetURI(FPDF_ACTION action,
                                                      const char* uri,
                                                      unsigned long uri_len) {
  return Action(action).SetURI(ZuBytes(uri, uri_len).AsStringView());
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAction_SetLaunch(FPDF_ACTION action,
                                                         const char* path,
                                                         unsigned long path_len) {
  return Action(action).SetLaunch(ZuWideFromUtf8(path, path_len));
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAction_SetGoTo(FPDF_ACTION action) {
  return Action(action).SetGoTo();
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAction_SetRemoteGoTo(FPDF_ACTION action,
                                                             const char* path,
                                                             unsigned long path_len) {
  return Action(action).SetRemoteGoTo(ZuWideFromUtf8(path, path_len));
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAction_SetNamed(FPDF_ACTION action,
                                                        const char* name,
                                                        unsigned long name_len) {
  return Action(action).SetNamed(ZuBytes(name, name_len));
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAction_SetResetForm(FPDF_DOCUMENT document,
                                                            FPDF_ACTION action,
                                                            FPDF_BOOL has_fields,
                                                            FPDF_BOOL exclude,
                                                            const FPDF_ZU_ACROFORM_FIELD* fields,
                                                            int count,
                                                            const int* by_name) {
  const std::vector<CPDF_Dictionary*> dicts = FieldDicts(fields, count);
  return Action(action).SetResetForm(CPDFDocumentFromFPDFDocument(document), !!has_fields,
                                     !!exclude, fields ? dicts.data() : nullptr, count, by_name);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAction_SetSubmitForm(FPDF_DOCUMENT document,
                                                             FPDF_ACTION action,
                                                             const char* url,
                                                             unsigned long url_len,
                                                             int flags,
                                                             FPDF_BOOL has_fields,
                                                             FPDF_BOOL exclude,
                                                             const FPDF_ZU_ACROFORM_FIELD* fields,
                                                             int count,
                                                             const int* by_name) {
  const std::vector<CPDF_Dictionary*> dicts = FieldDicts(fields, count);
  return Action(action).SetSubmitForm(CPDFDocumentFromFPDFDocument(document),
                                      ZuBytes(url, url_len).AsStringView(), flags, !!has_fields,
                                      !!exclude, fields ? dicts.data() : nullptr, count, by_name);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAction_SetJavaScript(FPDF_ACTION action,
                                                             FPDF_WIDESTRING script,
                                                             unsigned long script_len) {
  return Action(action).SetJavaScript(ZuWideFromUtf16LE(script, script_len));
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAction_SetDest(FPDF_DOCUMENT document,
                                                       FPDF_ACTION action,
                                                       int page_index,
                                                       int fit_mode,
                                                       int param_count,
                                                       const int* has_value,
                                                       const float* values) {
  return Action(action).SetDest(CPDFDocumentFromFPDFDocument(document), page_index, fit_mode,
                                param_count, has_value, values);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAction_SetNamedDest(FPDF_ACTION action,
                                                            const char* name,
                                                            unsigned long name_len) {
  return Action(action).SetNamedDest(ZuBytes(name, name_len));
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAction_ClearDest(FPDF_ACTION action) {
  return Action(action).ClearDest();
}

FPDF_EXPORT int FPDF_CALLCONV FPDFAction_AddSubAction(FPDF_ACTION action) {
  return Action(action).AddSubAction();
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAction_CopyFrom(FPDF_ACTION action, FPDF_ACTION source) {
  return Action(action).CopyFrom(Action(source));
}
