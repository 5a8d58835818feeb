// The arguments of a script's doc.submitForm in both forms, and the fields they name.

#include "pdf/annot/engine/zu_script_submit.h"

#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfdoc/cpdf_action.h"
#include "core/fpdfdoc/cpdf_formfield.h"
#include "core/fpdfdoc/cpdf_interactiveform.h"
#include "fpdfsdk/cpdfsdk_formfillenvironment.h"
#include "fpdfsdk/cpdfsdk_interactiveform.h"
#include "fxjs/cjs_runtime.h"
#include "fxjs/js_resources.h"
#include "pdf/annot/engine/zu_action_fields.h"
#include "v8/include/v8-container.h"
#include "v8/include/v8-object.h"

namespace {

// The arguments after both call forms have been brought to one shape. The initial values are the
// defaults for whatever the script leaves out.
struct SubmitArguments {
  WideString url;
  bool fdf = true;
  bool empty = false;
  // "HTML", "FDF" or the format the script named.
  WideString format;
  // An empty list stands for the whole form, not for no fields.
  std::vector<WideString> names;
};

void addNames(CJS_Runtime* runtime, v8::Local<v8::Value> value, SubmitArguments* args) {
  if (value.IsEmpty() || value->IsUndefined() || value->IsNull())
    return;
  // One name alone stands for a list of one.
  if (value->IsString()) {
    args->names.push_back(runtime->ToWideString(value));
    return;
  }
  if (!value->IsArray())
    return;
  v8::Local<v8::Array> array = runtime->ToArray(value);
  // Elements that aren't strings are converted to text and then used as names.
  for (size_t i = 0; i < runtime->GetArrayLength(array); ++i)
    args->names.push_back(runtime->ToWideString(runtime->GetArrayElement(array, i)));
}

// An explicit null or undefined counts as left out, so the default applies instead of a conversion
// to false.
bool present(v8::Local<v8::Value> value) {
  return !value.IsEmpty() && !value->IsUndefined() && !value->IsNull();
}

// Reads params[0] unchecked, so the caller must have ruled out an empty list.
SubmitArguments readArguments(CJS_Runtime* runtime,
                              const std::vector<v8::Local<v8::Value>>& params) {
  SubmitArguments args;
  WideString submitAs;
  // An object carries named members; anything else is taken as the positional form, whose order is
  // URL, FDF flag, empty flag and names. Only the object form can name a format through cSubmitAs.
  if (params[0]->IsObject() && !params[0]->IsString()) {
    v8::Local<v8::Object> object = runtime->ToObject(params[0]);
    v8::Local<v8::Value> url = runtime->GetObjectProperty(object, "cURL");
    if (present(url))
      args.url = runtime->ToWideString(url);
    // Members left out keep their defaults, as the positional arguments do.
    v8::Local<v8::Value> fdf = runtime->GetObjectProperty(object, "bFDF");
    if (present(fdf))
      args.fdf = runtime->ToBoolean(fdf);
    v8::Local<v8::Value> empty = runtime->GetObjectProperty(object, "bEmpty");
    if (present(empty))
      args.empty = runtime->ToBoolean(empty);
    addNames(runtime, runtime->GetObjectProperty(object, "aFields"), &args);
    v8::Local<v8::Value> as = runtime->GetObjectProperty(object, "cSubmitAs");
    if (present(as))
      submitAs = runtime->ToWideString(as);
  } else {
    args.url = runtime->ToWideString(params[0]);
    if (params.size() > 1 && present(params[1]))
      args.fdf = runtime->ToBoolean(params[1]);
    if (params.size() > 2 && present(params[2]))
      args.empty = runtime->ToBoolean(params[2]);
    if (params.size() > 3)
      addNames(runtime, params[3], &args);
  }
  // ZuSubmitFields compares formats exactly and in capitals, so " xfdf " has to become "XFDF"
  // here. A named format overrides bFDF, which decides only when cSubmitAs is missing or blank.
  submitAs.Trim();
  submitAs.MakeUpper();
  if (submitAs.IsEmpty())
    args.format = args.fdf ? L"FDF" : L"HTML";
  else
    args.format = submitAs;
  return args;
}

}  // namespace

CJS_Result ZuScriptSubmitForm(CJS_Runtime* runtime,
                              CPDFSDK_FormFillEnvironment* env,
                              const std::vector<v8::Local<v8::Value>>& params) {
  if (!runtime || !env || params.empty())
    return CJS_Result::Failure(JSMessage::kParamError);
  const SubmitArguments args = readArguments(runtime, params);
  if (args.url.IsEmpty())
    return CJS_Result::Failure(JSMessage::kParamError);
  CPDFSDK_InteractiveForm* sdkForm = env->GetInteractiveForm();
  CPDF_InteractiveForm* form = sdkForm ? sdkForm->GetInteractiveForm() : nullptr;
  if (!form)
    return CJS_Result::Failure(JSMessage::kBadObjectError);

  std::vector<CPDF_FormField*> fields;
  // A name can stand for several fields, such as the children of a parent field, so the matches
  // are counted and fetched one by one. Fields without a value are left out unless the script set
  // bEmpty.
  auto take = [&](const WideString& name) {
    const size_t count = form->CountFields(name);
    for (size_t i = 0; i < count; ++i) {
      CPDF_FormField* field = form->GetField(i, name);
      if (!field || (!args.empty && field->GetValue().IsEmpty()))
        continue;
      fields.push_back(field);
    }
  };
  // The empty name matches the fields of the whole form.
  if (args.names.empty())
    take(WideString());
  for (const WideString& name : args.names)
    take(name);

  // The block has to be ended again, so no return may come between the two calls. The script gets
  // success whatever ZuSubmitFields answers.
  runtime->BeginBlock();
  ZuSubmitFields(env, args.url, fields, true, args.format);
  runtime->EndBlock();
  return CJS_Result::Success();
}

// Both scripts and submit actions end here. The include flag tells whether the list names the
// fields to send or the ones to leave out.
bool ZuSubmitFields(CPDFSDK_FormFillEnvironment* env,
                    const WideString& url,
                    const std::vector<CPDF_FormField*>& fields,
                    bool include,
                    const WideString& format) {
  CPDFSDK_InteractiveForm* sdkForm = env ? env->GetInteractiveForm() : nullptr;
  CPDF_InteractiveForm* form = sdkForm ? sdkForm->GetInteractiveForm() : nullptr;
  if (!form || url.IsEmpty())
    return false;
  const bool html = format == L"HTML";
  // Only HTML and FDF can be produced, and an empty format means FDF. For any other format the
  // host is told its name and nothing is sent.
  if (!html && !format.IsEmpty() && format != L"FDF") {
    FPDF_FORMFILLINFO* info = env->GetFormFillInfo();
    if (info && info->FFI_SubmitFormatRefused) {
      // The local string owns the buffer, so the pointer is valid only until the host's function
      // returns.
      const ByteString utf16 = format.ToUTF16LE();
      info->FFI_SubmitFormatRefused(info, reinterpret_cast<FPDF_WIDESTRING>(utf16.c_str()));
    }
    return false;
  }
  // This comes before the submission, so a required field that fails the check keeps all data from
  // being sent.
  if (!form->CheckRequiredFields(&fields, include))
    return false;
  return sdkForm->SubmitFields(url, fields, include, html);
}

bool ZuDoSubmitFormAction(CPDFSDK_FormFillEnvironment* env, const CPDF_Action& action) {
  CPDFSDK_InteractiveForm* sdkForm = env ? env->GetInteractiveForm() : nullptr;
  CPDF_InteractiveForm* form = sdkForm ? sdkForm->GetInteractiveForm() : nullptr;
  const CPDF_Dictionary* dict = action.GetDict();
  if (!form || !dict)
    return false;
  const WideString url = action.GetFilePath();
  if (url.IsEmpty())
    return false;
  // The flags' formats: SubmitPDF (bit 9) before XFDF (bit 6) before ExportFormat (bit 3).
  const uint32_t flags = action.GetFlags();
  // The first matching flag wins: flags of 0x104 give PDF although the HTML bit is set too, and
  // ZuSubmitFields then refuses it.
  WideString format = L"FDF";
  if (flags & 0x100)
    format = L"PDF";
  else if (flags & 0x20)
    format = L"XFDF";
  else if (flags & 0x4)
    format = L"HTML";
  // Without Fields the action covers the whole form, expressed as an exclude list with nothing in
  // it.
  if (!dict->KeyExist("Fields"))
    return ZuSubmitFields(env, url, {}, false, format);
  const std::vector<CPDF_FormField*> fields = ZuFieldsOfObjects(form, action.GetAllFields());
  // The lowest flag bit turns the list into an exclude list: flags of 0x5 send everything but the
  // listed fields, as HTML.
  const bool include = !(flags & 0x1);
  // Fields is present here but led to no form field, which must not be mistaken for the whole
  // form. The host gets the URL with empty data, and the format isn't looked at.
  if (include && fields.empty()) {
    env->SubmitForm({}, url);
    return false;
  }
  return ZuSubmitFields(env, url, fields, include, format);
}
