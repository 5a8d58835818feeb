// The host's part of the form-fill environment's actions: the action dictionaries that the
// host handles itself, the host's answer before scripts run, and the widget page actions.

#include <set>
#include <thread>

#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfdoc/cpdf_action.h"
#include "core/fpdfdoc/cpdf_formfield.h"
#include "core/fpdfdoc/cpdf_interactiveform.h"
#include "fpdfsdk/cpdfsdk_formfillenvironment.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "fpdfsdk/cpdfsdk_interactiveform.h"
#include "fxjs/ijs_event_context.h"

bool CPDFSDK_FormFillEnvironment::ZuAllowJavaScript() {
  if (std::this_thread::get_id() != m_zuThread)
    return false;
  FPDF_FORMFILLINFO* info = GetFormFillInfo();
  if (!info || !info->FFI_AllowJavaScript)
    return true;
  return info->FFI_AllowJavaScript(info) != 0;
}

// Go-to, remote go-to, launch and reset-form actions belong to the host: it gets the
// dictionary and the engine does nothing more. Returns true for those kinds, whether or not
// the host has the member.
bool CPDFSDK_FormFillEnvironment::ZuDoActionHostDict(const CPDF_Action& action) {
  FPDF_FORMFILLINFO* info = GetFormFillInfo();
  void (*member)(FPDF_FORMFILLINFO*, FPDF_ACTION) = nullptr;
  switch (action.GetType()) {
    case CPDF_Action::Type::kGoTo:
      member = info ? info->FFI_DoGoToActionDict : nullptr;
      break;
    case CPDF_Action::Type::kGoToR:
      member = info ? info->FFI_DoRemoteGoToActionDict : nullptr;
      break;
    case CPDF_Action::Type::kLaunch:
      member = info ? info->FFI_DoLaunchActionDict : nullptr;
      break;
    case CPDF_Action::Type::kResetForm:
      member = info ? info->FFI_DoResetFormActionDict : nullptr;
      break;
    default:
      return false;
  }
  const CPDF_Dictionary* dict = action.GetDict();
  if (member && dict)
    member(info, FPDFActionFromCPDFDictionary(dict));
  return true;
}

namespace {

bool RunWidgetPageChain(CPDFSDK_FormFillEnvironment* env,
                        const CPDF_Action& action,
                        int which,
                        CPDF_FormField* field,
                        std::set<const CPDF_Dictionary*>* visited) {
  const CPDF_Dictionary* dict = action.GetDict();
  if (!dict || visited->count(dict))
    return false;
  visited->insert(dict);
  if (action.GetType() == CPDF_Action::Type::kJavaScript) {
    if (env->IsJSPlatformPresent()) {
      WideString script = action.GetJavaScript();
      if (!script.IsEmpty()) {
        CPDF_Dictionary* field_dict = field->GetFieldDict();
        env->ZuRunScript(script, [which, field](IJS_EventContext* context) {
          context->OnField_PageEvent(which, field);
        });
        // A script may have removed the field from the form.
        CPDF_InteractiveForm* form = env->GetInteractiveForm()->GetInteractiveForm();
        if (!form->GetFieldByDict(field_dict))
          return false;
      }
    }
  } else {
    env->ZuDoActionNoJs(action,
                        static_cast<CPDF_AAction::AActionType>(CPDF_AAction::kPageOpen + which));
  }
  for (size_t i = 0, n = action.GetSubActionsCount(); i < n; ++i) {
    if (!RunWidgetPageChain(env, action.GetSubAction(i), which, field, visited))
      return false;
  }
  return true;
}

}  // namespace

bool CPDFSDK_FormFillEnvironment::ZuExecuteWidgetPageAction(const CPDF_Action& action,
                                                            CPDF_AAction::AActionType type,
                                                            CPDF_FormField* pFormField) {
  if (!pFormField || type < CPDF_AAction::kPageOpen || type > CPDF_AAction::kPageInvisible)
    return false;
  std::set<const CPDF_Dictionary*> visited;
  return RunWidgetPageChain(this, action, type - CPDF_AAction::kPageOpen, pFormField, &visited);
}
