// The fields an action's field list chooses, by reference and by name.

#include "pdf/annot/engine/zu_action_fields.h"

#include <algorithm>

#include "constants/form_fields.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_object.h"
#include "core/fpdfdoc/cpdf_formcontrol.h"
#include "core/fpdfdoc/cpdf_formfield.h"
#include "core/fpdfdoc/cpdf_interactiveform.h"

namespace {

// Whether |field| is |ancestor| or lies below it in the field tree.
bool IsBelow(const CPDF_Dictionary* field, const CPDF_Dictionary* ancestor) {
  // The depth the engine's own field tree reads.
  constexpr int kMaxDepth = 32;
  // Depth 0 is the field itself, so at most 32 parents are followed. The limit also ends the walk
  // when damaged Parent entries form a ring.
  for (int depth = 0; field && depth <= kMaxDepth; ++depth) {
    if (field == ancestor)
      return true;
    field = field->GetDictFor(pdfium::form_fields::kParent);
  }
  return false;
}

// The linear search drops repeats while keeping the order of first appearance, which a sorted set
// would lose.
void Add(std::vector<CPDF_FormField*>* fields, CPDF_FormField* field) {
  if (field && std::find(fields->begin(), fields->end(), field) == fields->end())
    fields->push_back(field);
}

}  // namespace

std::vector<CPDF_FormField*> ZuFieldsOfObjects(CPDF_InteractiveForm* form,
                                               const std::vector<const CPDF_Object*>& objects) {
  std::vector<CPDF_FormField*> fields;
  if (!form)
    return fields;
  for (const CPDF_Object* object : objects) {
    if (!object)
      continue;
    if (const CPDF_Dictionary* dict = object->AsDictionary()) {
      if (CPDF_FormField* field = form->GetFieldByDict(const_cast<CPDF_Dictionary*>(dict))) {
        Add(&fields, field);
        continue;
      }
      if (CPDF_FormControl* control = form->GetControlByDict(dict)) {
        Add(&fields, control->GetField());
        continue;
      }
      // Neither a field nor a widget, so the dictionary may be an inner node of the field tree.
      // The empty name makes the form count all its fields, and those with this dictionary among
      // their ancestors are taken. An unrelated dictionary adds nothing.
      const size_t count = form->CountFields(WideString());
      for (size_t i = 0; i < count; ++i) {
        CPDF_FormField* field = form->GetField(i, WideString());
        if (field && IsBelow(field->GetFieldDict(), dict))
          Add(&fields, field);
      }
      continue;
    }
    if (!object->IsString())
      continue;
    const WideString name = object->GetUnicodeText();
    // An empty name would match every field, as in the loop above, so one blank entry would choose
    // the whole form.
    if (name.IsEmpty())
      continue;
    const size_t count = form->CountFields(name);
    for (size_t i = 0; i < count; ++i)
      Add(&fields, form->GetField(i, name));
  }
  return fields;
}
