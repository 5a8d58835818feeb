// The host's decision before scripts that do not pass the form-fill environment's own
// runner: the ticks of JavaScript timers and the scripts of XFA forms.

#ifndef PDF_ANNOT_ENGINE_ZU_SCRIPT_DECISION_H_
#define PDF_ANNOT_ENGINE_ZU_SCRIPT_DECISION_H_

class CJS_Runtime;

// One tick of an app.setInterval or app.setTimeOut timer: the decision every script run of
// the runtime's environment gets. False without an environment.
bool ZuAllowTimerScript(CJS_Runtime* runtime);

// A FormCalc or JavaScript script of an XFA form, for any event: true only when the host has
// an FFI_AllowJavaScript member and it answers yes. Without the member nothing runs.
bool ZuAllowXfaScript(CJS_Runtime* runtime);

#endif  // PDF_ANNOT_ENGINE_ZU_SCRIPT_DECISION_H_
