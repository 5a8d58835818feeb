// The fields an action's field list chooses: "Fields" of submit-form and reset-form actions,
// "T" of hide actions.

#ifndef PDF_ANNOT_ENGINE_ZU_ACTION_FIELDS_H_
#define PDF_ANNOT_ENGINE_ZU_ACTION_FIELDS_H_

#include <vector>

class CPDF_FormField;
class CPDF_InteractiveForm;
class CPDF_Object;

// The list's entries as the PDF allows them: a field dictionary (a field with kids stands for
// every terminal field below it), a widget annotation (its field), or a fully qualified name
// (the field of that name and every field below it). Entries that name nothing are skipped;
// each field comes once, in list order.
std::vector<CPDF_FormField*> ZuFieldsOfObjects(CPDF_InteractiveForm* form,
                                               const std::vector<const CPDF_Object*>& objects);

#endif  // PDF_ANNOT_ENGINE_ZU_ACTION_FIELDS_H_
