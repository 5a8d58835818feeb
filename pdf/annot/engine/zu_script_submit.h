// A script's doc.submitForm: the arguments read in either of the two forms scripts use, the
// positional list (cURL, bFDF, bEmpty, aFields) and one object with named members (cURL,
// bFDF, bEmpty, aFields, cSubmitAs), and the fields handed to the environment's submission,
// whose host asks before anything leaves.

#ifndef PDF_ANNOT_ENGINE_ZU_SCRIPT_SUBMIT_H_
#define PDF_ANNOT_ENGINE_ZU_SCRIPT_SUBMIT_H_

#include <vector>

#include "core/fxcrt/widestring.h"
#include "fxjs/cjs_result.h"
#include "v8/include/v8-forward.h"

class CJS_Runtime;
class CPDF_Action;
class CPDF_FormField;
class CPDFSDK_FormFillEnvironment;

// Without aFields the whole form is submitted, as a submit action without a field list is;
// empty fields only with bEmpty. cSubmitAs "HTML" (or bFDF false) sends the fields URL-encoded,
// "FDF" (the default) the form data format; any other format is refused (see ZuSubmitFields).
CJS_Result ZuScriptSubmitForm(CJS_Runtime* runtime,
                              CPDFSDK_FormFillEnvironment* env,
                              const std::vector<v8::Local<v8::Value>>& params);

// A submit-form action: the fields its list chooses (ZuFieldsOfObjects, all but them with the
// Include/Exclude flag, all without a list) in the format its flags ask for. A list that
// chooses no field hands the host nothing to send, which it reports. True when the data went
// to the host.
bool ZuDoSubmitFormAction(CPDFSDK_FormFillEnvironment* env, const CPDF_Action& action);

// Hands the fields (|include|: these, else all but these) to the host in |format|: empty or
// "FDF" the form data format, "HTML" URL-encoded. Any other format is written by nothing here:
// the host is told (FFI_SubmitFormatRefused) and nothing is sent. False when nothing went.
bool ZuSubmitFields(CPDFSDK_FormFillEnvironment* env,
                    const WideString& url,
                    const std::vector<CPDF_FormField*>& fields,
                    bool include,
                    const WideString& format);

#endif  // PDF_ANNOT_ENGINE_ZU_SCRIPT_SUBMIT_H_
