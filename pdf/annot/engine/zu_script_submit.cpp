// The arguments of a script's doc.submitForm in both forms, and the fields they name.

#include "pdf/annot/engine/zu_script_submit.h"

#include "core/fpdfdoc/cpdf_formfield.h"
#include "core/fpdfdoc/cpdf_interactiveform.h"
#include "fpdfsdk/cpdfsdk_formfillenvironment.h"
#include "fpdfsdk/cpdfsdk_interactiveform.h"
#include "fxjs/cjs_runtime.h"
#include "fxjs/js_resources.h"
#include "v8/include/v8-container.h"
#include "v8/include/v8-object.h"

namespace {

struct SubmitArguments {
  WideString url;
  bool fdf = true;
  bool empty = false;
  bool urlEncoded = false;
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
  for (size_t i = 0; i < runtime->GetArrayLength(array); ++i)
    args->names.push_back(runtime->ToWideString(runtime->GetArrayElement(array, i)));
}

bool present(v8::Local<v8::Value> value) {
  return !value.IsEmpty() && !value->IsUndefined() && !value->IsNull();
}

SubmitArguments readArguments(CJS_Runtime* runtime,
                              const std::vector<v8::Local<v8::Value>>& params) {
  SubmitArguments args;
  WideString submitAs;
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
  submitAs.MakeUpper();
  if (submitAs == L"HTML")
    args.urlEncoded = true;
  else if (submitAs.IsEmpty())
    args.urlEncoded = !args.fdf;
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
  auto take = [&](const WideString& name) {
    const size_t count = form->CountFields(name);
    for (size_t i = 0; i < count; ++i) {
      CPDF_FormField* field = form->GetField(i, name);
      if (!field || (!args.empty && field->GetValue().IsEmpty()))
        continue;
      fields.push_back(field);
    }
  };
  if (args.names.empty())
    take(WideString());
  for (const WideString& name : args.names)
    take(name);

  if (form->CheckRequiredFields(&fields, true)) {
    runtime->BeginBlock();
    sdkForm->SubmitFields(args.url, fields, true, args.urlEncoded);
    runtime->EndBlock();
  }
  return CJS_Result::Success();
}
