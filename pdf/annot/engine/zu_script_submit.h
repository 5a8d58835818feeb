// A script's doc.submitForm: the arguments read in either of the two forms scripts use, the
// positional list (cURL, bFDF, bEmpty, aFields) and one object with named members (cURL,
// bFDF, bEmpty, aFields, cSubmitAs), and the fields handed to the environment's submission,
// whose host asks before anything leaves.

#ifndef PDF_ANNOT_ENGINE_ZU_SCRIPT_SUBMIT_H_
#define PDF_ANNOT_ENGINE_ZU_SCRIPT_SUBMIT_H_

#include <vector>

#include "fxjs/cjs_result.h"
#include "v8/include/v8-forward.h"

class CJS_Runtime;
class CPDFSDK_FormFillEnvironment;

// Without aFields the whole form is submitted, as a submit action without a field list is;
// empty fields only with bEmpty. cSubmitAs "HTML" (or bFDF false) sends the fields URL-encoded,
// every other format the form data format: the engine writes no other.
CJS_Result ZuScriptSubmitForm(CJS_Runtime* runtime,
                              CPDFSDK_FormFillEnvironment* env,
                              const std::vector<v8::Local<v8::Value>>& params);

#endif  // PDF_ANNOT_ENGINE_ZU_SCRIPT_SUBMIT_H_
