// The host's decision before timer ticks and XFA scripts.

#include "pdf/annot/engine/zu_script_decision.h"

#include "fpdfsdk/cpdfsdk_formfillenvironment.h"
#include "fxjs/cjs_runtime.h"

bool ZuAllowTimerScript(CJS_Runtime* runtime) {
  CPDFSDK_FormFillEnvironment* env = runtime ? runtime->GetFormFillEnv() : nullptr;
  return env && env->ZuAllowJavaScript();
}

bool ZuAllowXfaScript(CJS_Runtime* runtime) {
  CPDFSDK_FormFillEnvironment* env = runtime ? runtime->GetFormFillEnv() : nullptr;
  if (!env)
    return false;
  FPDF_FORMFILLINFO* info = env->GetFormFillInfo();
  // A null member allows AcroForm scripts; an XFA form needs the host's explicit yes.
  if (!info || !info->FFI_AllowJavaScript)
    return false;
  return env->ZuAllowJavaScript();
}
