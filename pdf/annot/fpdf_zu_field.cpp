// Form fields: the field tree, creation, removal with or without a way back, restore and
// the generated appearance.

#include "pdf/annot/fpdf_zu_field.h"

#include <stdint.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "core/fpdfapi/parser/cpdf_name.h"
#include "core/fpdfapi/parser/cpdf_number.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "core/fpdfapi/parser/cpdf_string.h"
#include "core/fpdfdoc/cpdf_formcontrol.h"
#include "core/fpdfdoc/cpdf_formfield.h"
#include "core/fpdfdoc/cpdf_interactiveform.h"
#include "fpdfsdk/cpdfsdk_formfillenvironment.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "fpdfsdk/cpdfsdk_interactiveform.h"
#include "pdf/annot/fpdf_zu_annot.h"
#include "pdf/annot/zu_field_internal.h"
#include "pdf/annot/zu_field_style.h"
#include "pdf/annot/zu_styled_appearance.h"
#include "pdf/doc/engine/zu_object_store.h"
#include "pdf/doc/zu_handles.h"

// The record behind FPDF_REMOVEDFIELD.
struct ZuRemovedField {
  // One step on the path from the top-level field to the widget. Levels that stayed in the tree
  // are recorded too, because FPDFDoc_RestoreField() walks through them to reach the place it must
  // refill.
  struct Level {
    // Index in the level's container (Fields or the parent's Kids) at removal time, or -1 when no
    // reference was found there. For a removed level -1 means append on restore; for one that
    // stayed it makes the restore fail.
    int32_t position = -1;
    // Cleared again as soon as a restore brings the level back, so that a later attempt with the
    // same record treats it as part of the tree.
    bool removed = false;
    // Nonzero only while a removed parent level waits for its restore. It stays 0 for the widget,
    // whose object belongs to the annotation record.
    uint32_t objnum = 0;
  };
  // Becomes null when the document is destroyed, which lets the record be released afterwards
  // without touching it.
  ObservedPtr<CPDF_Document> store;
  // Owned by this record; released with it unless a restore consumes it first.
  FPDF_REMOVEDOBJECT annot = nullptr;
  int32_t annots_index = -1;
  std::vector<Level> levels;  // top-level field first, the widget last
};

namespace {

// The handle is the record's own address, so null maps to null and callers test the result.
ZuRemovedField* RecordOf(FPDF_REMOVEDFIELD record) {
  return reinterpret_cast<ZuRemovedField*>(record);
}

FPDF_REMOVEDFIELD HandleOf(ZuRemovedField* record) {
  return reinterpret_cast<FPDF_REMOVEDFIELD>(record);
}

// Indexed by kind. Slot 0 is only a filler, since FPDFDoc_CreateField() rejects kind 0 before it
// looks here.
const char* const kBaseNames[] = {"",         "PushButton", "CheckBoxGroup", "RadioButtonGroup",
                                  "ComboBox", "ListBox",    "TextField"};
// The initial Ff value, also indexed by kind; both tables must grow together with the range check
// in FPDFDoc_CreateField().
const uint32_t kNewFlags[] = {0, kZuFfPushButton, 0, kZuFfRadio | kZuFfNoToggleToOff, kZuFfCombo, 0,
                              0};

// Adds the widgets at and below the given dictionary to the running count. Counting goes on past
// the capacity, so a caller can ask for the total first and allocate afterwards.
void ListSubtree(CPDF_Dictionary* dict,
                 std::set<const CPDF_Dictionary*>* visited,
                 FPDF_ZU_ACROFORM_FIELD* out,
                 int capacity,
                 int* count) {
  // An explicit stack keeps deep trees off the call stack.
  std::vector<CPDF_Dictionary*> stack = {dict};
  while (!stack.empty()) {
    CPDF_Dictionary* level = stack.back();
    stack.pop_back();
    // A dictionary can be pushed twice before its first visit, as when Kids names it twice, so the
    // check on pushing is not enough. This one also ends loops in Kids.
    if (!visited->insert(level).second)
      continue;
    if (ZuFieldIsWidget(level)) {
      // A field merged with its widget is reported here, before any kids it may have.
      if (out && *count < capacity)
        out[*count] = ZuFieldHandle(level);
      ++*count;
    }
    CPDF_Array* kids = level->GetArrayFor("Kids");
    if (!kids)
      continue;
    // Pushed in reverse because the stack hands back the last entry first: Kids [A, B, C] go on as
    // C, B, A, so A and its whole subtree are listed before B.
    for (size_t i = kids->size(); i > 0; --i) {
      CPDF_Dictionary* kid = kids->GetDictAt(i - 1);
      if (kid && !visited->count(kid))
        stack.push_back(kid);
    }
  }
}

// The container of |dict| in the field tree: its Parent's Kids, or Fields at the top.
// Null when the parent has no Kids.
CPDF_Array* ContainerOf(CPDF_Dictionary* dict, CPDF_Array* fields) {
  // A dictionary without a usable Parent counts as top-level, whether or not Fields really holds
  // it; ZuFindRefIndex() settles that.
  CPDF_Dictionary* parent = ZuFieldParent(dict);
  return parent ? parent->GetArrayFor("Kids") : fields;
}

// The border entries of the widget's kind, styled or not.
void SetBorder(CPDF_Document* doc, CPDF_Dictionary* widget, int kind, bool styled) {
  switch (kind) {
    case kZuFieldPushButton:
      ZuSetPushButtonBorder(doc, widget, styled);
      break;
    case kZuFieldRadioButton:
      ZuSetRadioButtonBorder(doc, widget, styled);
      break;
    // Combo boxes, list boxes and text fields share this general border.
    default:
      ZuSetFieldBorder(doc, widget, styled);
      break;
  }
}

// The border entries and, in the styled look, the appearance streams of the widget's
// kind; combo and list boxes get only the border.
void WriteAppearance(CPDF_Document* doc,
                     CPDF_Dictionary* widget,
                     int kind,
                     bool styled,
                     int kid_index) {
  // The border is handled in both looks; the unstyled one ends here and gets no appearance stream
  // from this function.
  SetBorder(doc, widget, kind, styled);
  if (!styled)
    return;
  switch (kind) {
    case kZuFieldPushButton:
      ZuGenerateStyledPushButtonAP(doc, widget);
      break;
    case kZuFieldCheckBox:
      ZuGenerateStyledCheckBoxAP(doc, widget, kid_index);
      break;
    case kZuFieldRadioButton:
      ZuGenerateStyledRadioButtonAP(doc, widget, kid_index);
      break;
    case kZuFieldText:
      ZuGenerateStyledTextFieldAP(doc, widget);
      break;
    default:
      break;
  }
}

}  // namespace

// Shared helpers ---------------------------------------------------------------------------

bool ZuFormFields(CPDF_Document* doc, CPDF_Dictionary** form, CPDF_Array** fields) {
  // Both outputs are written even on failure. The form can be non-null while the result is false,
  // namely when AcroForm exists without a Fields array.
  CPDF_Dictionary* root = doc ? doc->GetRoot() : nullptr;
  CPDF_Dictionary* acroform = root ? root->GetDictFor("AcroForm") : nullptr;
  CPDF_Array* list = acroform ? acroform->GetArrayFor("Fields") : nullptr;
  if (form)
    *form = acroform;
  if (fields)
    *fields = list;
  return !!list;
}

bool ZuIsXfaForm(FPDF_DOCUMENT document) {
  const int type = FPDF_GetFormType(document);
  return type == FORMTYPE_XFA_FULL || type == FORMTYPE_XFA_FOREGROUND;
}

CPDF_Dictionary* ZuFieldParent(CPDF_Dictionary* dict) {
  // Resolves an indirect reference first; a Parent that is not a dictionary is treated as missing.
  CPDF_Object* parent = dict ? dict->GetDirectObjectFor("Parent") : nullptr;
  return parent ? parent->AsDictionary() : nullptr;
}

int ZuFindRefIndex(CPDF_Document* doc, const CPDF_Array* array, const CPDF_Dictionary* dict) {
  // A direct object has number 0 and cannot be the target of a reference, so there is nothing to
  // search for. Callers may pass a null container and need only test for a negative result.
  if (!array || !dict || !dict->GetObjNum())
    return -1;
  return array->FindReference(doc, dict->GetObjNum());
}

ByteString ZuMakeUniqueFieldName(const CPDF_Array* array, const ByteString& base) {
  // Tries the base name, then the base with 1, 2 and so on. With "TextField" and "TextField1"
  // taken the result is "TextField2". The loop ends because each round tries a new name and the
  // array is finite.
  ByteString candidate = base;
  if (!array)
    return candidate;
  for (int counter = 1;; ++counter) {
    bool clash = false;
    for (size_t i = 0; i < array->size() && !clash; ++i) {
      const CPDF_Dictionary* entry = array->GetDictAt(i);
      // Only direct entries of the array are compared, not their kids, and an entry without T
      // cannot clash.
      clash = entry && entry->KeyExist("T") && entry->GetStringFor("T") == candidate;
    }
    if (!clash)
      return candidate;
    candidate = base + ByteString::FormatInteger(counter);
  }
}

unsigned long ZuCopyText(bool present,
                         const WideString& text,
                         FPDF_WCHAR* buffer,
                         unsigned long buflen) {
  // An absent text gives 0, whereas a present but empty one still reports its terminator, so
  // callers can tell the two apart.
  return present ? Utf16EncodeMaybeCopyAndReturnLength(text, buffer, buflen) : 0;
}

WideString ZuObjectText(const CPDF_Object* object) {
  // A text value may be stored as a string or as a stream; both are accepted, and null reads as
  // empty text.
  if (!object)
    return WideString();
  if (const CPDF_Stream* stream = object->AsStream())
    return stream->GetUnicodeText();
  return object->GetUnicodeText();
}

CPDF_Stream* ZuNewEmptyStream(CPDF_Document* doc) {
  // Made indirect so that an appearance dictionary can refer to it by object number.
  return doc->NewIndirect<CPDF_Stream>(pdfium::span<const uint8_t>(), doc->New<CPDF_Dictionary>());
}

CPDF_Dictionary* ZuGroupOf(CPDF_Dictionary* widget) {
  // A widget with a T of its own is a field by itself, not a member of a group. Kids of a group
  // carry no T, which is how FPDFDoc_CreateField() builds them.
  if (!widget || widget->KeyExist("T"))
    return nullptr;
  CPDF_Dictionary* parent = ZuFieldParent(widget);
  return parent && parent->KeyExist("T") && parent->GetArrayFor("Kids") ? parent : nullptr;
}

// Interface -------------------------------------------------------------------------------

FPDF_EXPORT FPDF_DICTIONARY FPDF_CALLCONV FPDFDoc_GetAcroForm(FPDF_DOCUMENT document) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  CPDF_Dictionary* root = doc ? doc->GetRoot() : nullptr;
  return ZuHandleFromDict<FPDF_DICTIONARY>(root ? root->GetDictFor("AcroForm") : nullptr);
}

FPDF_EXPORT int FPDF_CALLCONV FPDFForm_GetFields(FPDF_DOCUMENT document,
                                                 FPDF_ZU_ACROFORM_FIELD* fields,
                                                 int capacity) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  CPDF_Array* list = nullptr;
  // The null check has to come first, since the XFA test is made on the raw document handle.
  if (!doc || ZuIsXfaForm(document) || !ZuFormFields(doc, nullptr, &list))
    return 0;
  int count = 0;
  for (size_t i = 0; i < list->size(); ++i) {
    CPDF_Dictionary* top = list->GetDictAt(i);
    if (!top)
      continue;
    // The set is new for each top-level entry: it stops loops inside one field, but a widget
    // reachable from two entries of Fields is counted twice.
    std::set<const CPDF_Dictionary*> visited;
    // A negative capacity is raised to 0 and so only counts.
    ListSubtree(top, &visited, fields, std::max(capacity, 0), &count);
  }
  return count;
}

FPDF_EXPORT int FPDF_CALLCONV FPDFDoc_GetPageWidgets(FPDF_DOCUMENT document,
                                                     int page_index,
                                                     FPDF_ZU_ACROFORM_FIELD* fields,
                                                     int capacity) {
  if (!CPDFDocumentFromFPDFDocument(document) || ZuIsXfaForm(document))
    return 0;
  const int total = FPDFDoc_GetPageAnnotCount(document, page_index);
  int count = 0;
  for (int i = 0; i < total; ++i) {
    FPDF_ZU_ANNOTATION annot = FPDFDoc_GetPageAnnot(document, page_index, i);
    // Reads the page's annotations rather than the field tree, so widgets that no entry of Fields
    // leads to are found as well.
    if (FPDFAnnotDict_GetSubtype(annot) != FPDF_ANNOT_WIDGET)
      continue;
    // The count starts at 0, so a zero or negative capacity copies nothing while the total is
    // still returned.
    if (fields && count < capacity)
      fields[count] = reinterpret_cast<FPDF_ZU_ACROFORM_FIELD>(annot);
    ++count;
  }
  return count;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_IsWidget(FPDF_ZU_ACROFORM_FIELD field) {
  return ZuFieldIsWidget(ZuFieldDict(field));
}

FPDF_EXPORT int FPDF_CALLCONV FPDFField_GetKind(FPDF_ZU_ACROFORM_FIELD field) {
  return ZuFieldKindOf(ZuFieldDict(field));
}

FPDF_EXPORT int FPDF_CALLCONV FPDFField_GetType(FPDF_ZU_ACROFORM_FIELD field) {
  // A second name for the kind; the two calls give the same number.
  return FPDFField_GetKind(field);
}

FPDF_EXPORT FPDF_ZU_ACROFORM_FIELD FPDF_CALLCONV FPDFDoc_CreateField(FPDF_DOCUMENT document,
                                                                     int page_index,
                                                                     int kind) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  if (kind == 0 || !doc || ZuIsXfaForm(document))
    return nullptr;
  CPDF_Dictionary* root = doc->GetRoot();
  if (!root)
    return nullptr;
  CPDF_Dictionary* form = root->GetDictFor("AcroForm");
  if (!form) {
    // AcroForm becomes an indirect object that the catalog refers to, while a missing Fields array
    // is created directly inside it.
    form = doc->NewIndirect<CPDF_Dictionary>();
    root->SetNewFor<CPDF_Reference>("AcroForm", doc, form->GetObjNum());
  }
  CPDF_Array* fields = form->GetArrayFor("Fields");
  if (!fields)
    fields = form->SetNewFor<CPDF_Array>("Fields");
  // The range must be checked before the kind is used as an index into kNewFlags and kBaseNames
  // below.
  if (!FPDFForm_EnsureDefaultResources(doc) || kind < 0 || kind > kZuFieldText)
    return nullptr;

  // Relies on the order of the kinds: 1 to 3 are the buttons, 4 and 5 the choice fields and 6 the
  // text field.
  const bool button = kind <= kZuFieldRadioButton;
  const bool grouped = kind == kZuFieldCheckBox || kind == kZuFieldRadioButton;
  CPDF_Dictionary* group = nullptr;
  if (grouped) {
    // The group exists before the widget, so a failed annotation has to delete it again or it
    // would stay in the document with nothing referring to it.
    group = doc->NewIndirect<CPDF_Dictionary>();
    group->SetNewFor<CPDF_Array>("Kids");
  }
  CPDF_Dictionary* widget =
      ZuDictFromHandle(FPDFDoc_CreatePageAnnot(document, page_index, FPDF_ANNOT_WIDGET));
  if (!widget) {
    if (group)
      doc->DeleteIndirectObject(group->GetObjNum());
    return nullptr;
  }
  // Decides where the field's own entries go. For check boxes and radio buttons FT, Ff, T, DA, Q
  // and the UI style are written to the group and inherited by the kid; for the other kinds field
  // and widget are the same dictionary.
  CPDF_Dictionary* field = grouped ? group : widget;
  int flags = widget->GetIntegerFor("F");
  // The value 4 is PDF's Print annotation flag. A push button loses it and every other kind gains
  // it: F 4 becomes 0 for a push button, F 0 becomes 4 for a text field.
  flags = kind == kZuFieldPushButton ? (flags & ~4) : (flags | 4);
  widget->SetNewFor<CPDF_Number>("F", flags);
  field->SetNewFor<CPDF_Name>("FT", button ? "Btn" : (kind == kZuFieldText ? "Tx" : "Ch"));
  field->SetNewFor<CPDF_Number>("Ff", static_cast<int>(kNewFlags[kind]));
  // Unique among the top-level fields. The new field joins Fields only at the end, so it cannot
  // clash with itself; a second text field in a form that has "TextField" becomes "TextField1".
  field->SetNewFor<CPDF_String>("T", ZuMakeUniqueFieldName(fields, kBaseNames[kind]), false);
  if (button)
    widget->SetNewFor<CPDF_Name>("H", "P");
  CPDF_Dictionary* mk = widget->SetNewFor<CPDF_Dictionary>("MK");
  mk->SetNewFor<CPDF_Number>("R", 0);
  if (button)
    mk->SetNewFor<CPDF_String>("CA", ByteString(), false);
  if (grouped) {
    // Both directions are needed: listing goes down through Kids, while removal and inherited
    // entries go up through Parent.
    group->GetArrayFor("Kids")->AppendNew<CPDF_Reference>(doc, widget->GetObjNum());
    widget->SetNewFor<CPDF_Reference>("Parent", doc, group->GetObjNum());
  }
  field->SetNewFor<CPDF_String>("DA", ZuGetDefaultFieldDA(), false);
  field->SetNewFor<CPDF_Number>("Q", kind == kZuFieldPushButton ? 1 : 0);
  if (grouped) {
    // The key placed in N is the name of the kid's on state. It gets an empty stream at first, so
    // the name exists before the styled appearance is generated.
    CPDF_Dictionary* normal =
        widget->SetNewFor<CPDF_Dictionary>("AP")->SetNewFor<CPDF_Dictionary>("N");
    CPDF_Stream* on = ZuNewEmptyStream(doc);
    normal->SetNewFor<CPDF_Reference>(kind == kZuFieldCheckBox ? "CheckBox1" : "RadioButton1", doc,
                                      on->GetObjNum());
    // V, AS and DV must agree: the new button is off, and off is also its default.
    group->SetNewFor<CPDF_Name>("V", "Off");
    widget->SetNewFor<CPDF_Name>("AS", "Off");
    group->SetNewFor<CPDF_Name>("DV", "Off");
  }
  // Set on the field dictionary, so a kid finds it through its Parent chain.
  field->SetNewFor<CPDF_Number>(kZuUIStyleKey, 1);
  // The new widget is the only kid of its group, hence index 0.
  WriteAppearance(doc, widget, kind, true, 0);
  FPDFAnnotDict_SetHasGeneratedAP(document, reinterpret_cast<FPDF_ZU_ANNOTATION>(widget));
  // Fields receives the group for grouped kinds, yet the caller gets the widget, as a field handle
  // denotes the widget.
  fields->AppendNew<CPDF_Reference>(doc, field->GetObjNum());
  return ZuFieldHandle(widget);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFDoc_RemoveField(FPDF_DOCUMENT document,
                                                        int page_index,
                                                        FPDF_ZU_ACROFORM_FIELD field) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  CPDF_Dictionary* widget = ZuWidgetDict(field);
  CPDF_Array* fields = nullptr;
  if (!doc || page_index < 0 || !widget || !ZuFormFields(doc, nullptr, &fields))
    return 0;
  CPDF_Dictionary* level = widget;
  // Keeps the widget alive while its own page entry goes.
  RetainPtr<CPDF_Dictionary> hold(widget);
  // Climbs from the widget towards Fields. The depth limit also ends the walk when Parent entries
  // form a loop.
  for (int depth = 0; level && depth < kZuFieldMaxDepth; ++depth) {
    // Parent and container are looked up before the level is removed, because only the widget is
    // held and a parent level may be freed below.
    CPDF_Dictionary* parent = ZuFieldParent(level);
    CPDF_Array* container = ContainerOf(level, fields);
    const int position = ZuFindRefIndex(doc, container, level);
    // A position of 0 or more implies a container, since the search returns -1 for a null one.
    if (position >= 0)
      container->RemoveAt(position);
    // The widget must also leave the page's Annots, so it goes through the annotation call; the
    // levels above it are plain objects of the document.
    if (level == widget) {
      FPDFDoc_RemovePageAnnotByDict(document, page_index,
                                    reinterpret_cast<FPDF_ZU_ANNOTATION>(widget));
    } else if (level->GetObjNum()) {
      doc->RemoveIndirectObject(level->GetObjNum(), true, false);
    }
    // Goes on only while the container has just become empty. A group whose only kid goes is
    // removed from Fields in the second round; a group with another kid ends the walk in the
    // first. Fields itself stays, even when empty.
    if (!container || !container->IsEmpty() || container == fields)
      break;
    level = parent;
  }
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFDoc_RemoveFieldRestorable(FPDF_DOCUMENT document,
                                                                  int page_index,
                                                                  FPDF_ZU_ACROFORM_FIELD field,
                                                                  FPDF_REMOVEDFIELD* removed) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  if (!doc || !field || !removed)
    return 0;
  *removed = nullptr;
  CPDF_Dictionary* widget = ZuWidgetDict(field);
  CPDF_Array* fields = nullptr;
  if (page_index < 0 || !widget || !ZuFormFields(doc, nullptr, &fields))
    return 0;
  auto record = std::make_unique<ZuRemovedField>();
  record->store.Reset(doc);
  RetainPtr<CPDF_Dictionary> hold(widget);
  bool removing = true;
  // Holds every visited level until the function returns, so the pointers in the visited set and
  // the Parent links remain valid after objects are removed.
  std::vector<RetainPtr<CPDF_Dictionary>> kept;
  CPDF_Dictionary* level = widget;
  std::set<const CPDF_Dictionary*> visited;
  // The set ends a loop of Parent entries, and its size limits the path to kZuFieldMaxDepth
  // levels.
  while (level && visited.insert(level).second &&
         static_cast<int>(visited.size()) <= kZuFieldMaxDepth) {
    kept.emplace_back(level);
    CPDF_Dictionary* parent = ZuFieldParent(level);
    CPDF_Array* container = ContainerOf(level, fields);
    ZuRemovedField::Level entry;
    // Taken before the removal, which would lose it.
    entry.position = ZuFindRefIndex(doc, container, level);
    // Unlike FPDFDoc_RemoveField(), the climb continues after the last removal. The levels above
    // are then only recorded, so a restore can find its way down to them.
    if (removing) {
      if (entry.position >= 0)
        container->RemoveAt(entry.position);
      if (level == widget) {
        // The index must be read while the widget is still in Annots; it is where the restore puts
        // the annotation back.
        record->annots_index = FPDFDoc_GetPageAnnotIndex(
            document, page_index, reinterpret_cast<FPDF_ZU_ANNOTATION>(widget));
        if (record->annots_index >= 0)
          FPDFDoc_RemovePageAnnotRestorable(document, page_index, record->annots_index,
                                            &record->annot);
      } else if (level->GetObjNum()) {
        entry.objnum = level->GetObjNum();
        // The last argument is true here and false for a final removal; it keeps the object
        // available to RestoreIndirectObject() under the same number.
        doc->RemoveIndirectObject(entry.objnum, true, true);
      }
      entry.removed = true;
      // Evaluated after the reference has gone. Once false it stays false, since it is only set
      // inside this branch.
      removing = container && container != fields && container->IsEmpty();
    }
    // The climb runs from the bottom up, so each level goes to the front: first [widget], then
    // [group, widget].
    record->levels.insert(record->levels.begin(), entry);
    level = parent;
  }
  // Reached when the widget is not on the given page or its annotation could not be taken out with
  // a record.
  if (record->annots_index < 0 || !record->annot) {
    // What left the field tree stays out; the kept parents are purged with the record.
    FPDF_REMOVEDFIELD failed = HandleOf(record.release());
    FPDFField_ReleaseRemovalRecord(&failed);
    return 0;
  }
  *removed = HandleOf(record.release());
  return 1;
}

FPDF_EXPORT FPDF_ZU_ACROFORM_FIELD FPDF_CALLCONV FPDFDoc_RestoreField(FPDF_DOCUMENT document,
                                                                      int page_index,
                                                                      FPDF_REMOVEDFIELD* handle) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  ZuRemovedField* record = handle ? RecordOf(*handle) : nullptr;
  CPDF_Array* fields = nullptr;
  // The record is accepted only for the document it was made from, as its object numbers mean
  // nothing elsewhere.
  if (!record || !doc || page_index < 0 || !ZuFormFields(doc, nullptr, &fields) ||
      record->levels.empty() || record->store.Get() != doc) {
    return nullptr;
  }
  CPDF_Array* container = fields;
  // Walks down all levels but the last, which is the widget and is restored through the annotation
  // call afterwards.
  for (size_t i = 0; i + 1 < record->levels.size(); ++i) {
    ZuRemovedField::Level& entry = record->levels[i];
    if (!container)
      return nullptr;
    CPDF_Dictionary* dict = nullptr;
    if (entry.removed) {
      const size_t size = container->size();
      // If the container has become shorter, the level is appended: a recorded position of 3 in an
      // array that now has 2 entries gives 2.
      const size_t at = entry.position >= 0 && static_cast<size_t>(entry.position) <= size
                            ? static_cast<size_t>(entry.position)
                            : size;
      if (entry.objnum) {
        doc->RestoreIndirectObject(entry.objnum);
        CPDF_Object* object = doc->GetIndirectObject(entry.objnum);
        dict = object ? object->AsDictionary() : nullptr;
        if (!dict)
          return nullptr;
        // The object is in use again. Without this, releasing the record after a later failure
        // would purge it.
        entry.objnum = 0;
      }
      entry.removed = false;
      if (!dict)
        return nullptr;
      // The next round, or the widget's insertion, needs a Kids array to insert into.
      if (!dict->GetArrayFor("Kids"))
        dict->SetNewFor<CPDF_Array>("Kids");
      container->InsertNewAt<CPDF_Reference>(at, doc, dict->GetObjNum());
      // Stores the index really used, so another attempt with the kept record finds this level by
      // position.
      entry.position = static_cast<int32_t>(at);
    } else {
      // A level that stayed in the tree is followed by its index alone, so entries before it must
      // be in the order they had at removal. An index outside the array fails.
      if (entry.position < 0 || static_cast<size_t>(entry.position) >= container->size())
        return nullptr;
      dict = container->GetDictAt(entry.position);
      if (!dict)
        return nullptr;
    }
    container = dict->GetArrayFor("Kids");
  }
  if (!container)
    return nullptr;
  // Ownership moves to a local for the call and returns to the record on failure, so the record
  // never keeps a handle that was consumed.
  FPDF_REMOVEDOBJECT annot = record->annot;
  record->annot = nullptr;
  FPDF_ZU_ANNOTATION widget =
      FPDFDoc_RestorePageAnnot(document, page_index, record->annots_index, &annot);
  if (!widget) {
    record->annot = annot;
    return nullptr;
  }
  CPDF_Dictionary* widget_dict = ZuDictFromHandle(widget);
  const int32_t position = record->levels.back().position;
  // Same rule as for the parent levels: the old place if it still exists, otherwise the end.
  const size_t at = position >= 0 && static_cast<size_t>(position) <= container->size()
                        ? static_cast<size_t>(position)
                        : container->size();
  container->InsertNewAt<CPDF_Reference>(at, doc, widget_dict->GetObjNum());
  delete record;
  *handle = nullptr;
  return ZuFieldHandle(widget_dict);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_ReleaseRemovalRecord(FPDF_REMOVEDFIELD* handle) {
  ZuRemovedField* record = handle ? RecordOf(*handle) : nullptr;
  if (!record)
    return 0;
  if (record->annot)
    FPDFAnnot_ReleaseRemovedObject(&record->annot);
  // With the document gone its objects are gone too, and only the record itself is left to free.
  if (CPDF_Document* doc = record->store.Get()) {
    for (const ZuRemovedField::Level& entry : record->levels) {
      // Zero for levels that stayed, were already restored or had no object number, and for the
      // widget, so live objects are not purged.
      if (entry.objnum)
        doc->RemoveIndirectObject(entry.objnum, true, false);
    }
  }
  delete record;
  *handle = nullptr;
  return 1;
}

FPDF_EXPORT int FPDF_CALLCONV FPDFField_GetRemovalRecordSize(FPDF_REMOVEDFIELD handle) {
  ZuRemovedField* record = RecordOf(handle);
  if (!record)
    return 0;
  // For a group and its widget, two levels, this adds 4 + 2 * 5 = 14 to the size of the annotation
  // record.
  return FPDFAnnot_GetRemovedObjectSize(record->annot) + 4 +
         5 * static_cast<int>(record->levels.size());
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_HasGeneratedAP(FPDF_DOCUMENT document,
                                                             FPDF_ZU_ACROFORM_FIELD field) {
  CPDF_Dictionary* widget = ZuWidgetDict(field);
  if (!document || !widget)
    return 0;
  return FPDFAnnotDict_HasGeneratedAP(document, reinterpret_cast<FPDF_ZU_ANNOTATION>(widget));
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_RegenerateAP(FPDF_DOCUMENT document,
                                                           FPDF_ZU_ACROFORM_FIELD field,
                                                           int force) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  if (!doc || !FPDFForm_EnsureDefaultResources(doc))
    return 0;
  CPDF_Dictionary* widget = ZuWidgetOfKind(field, kZuFieldPushButton, kZuFieldText);
  if (!widget)
    return 0;
  const bool generated = FPDFField_HasGeneratedAP(document, field);
  // An appearance not marked as generated came from elsewhere and is kept unless forced; that
  // still counts as success.
  if (!force && !generated)
    return 1;
  const bool styled = ZuFieldHasStyledUI(widget);
  const int kind = ZuFieldKindOf(widget);
  int kid_index = 0;
  // Only these two styled kinds need their place among the kids; the others pass 0, which their
  // generators do not receive.
  if (styled && (kind == kZuFieldCheckBox || kind == kZuFieldRadioButton)) {
    CPDF_Dictionary* parent = ZuFieldParent(widget);
    kid_index = parent ? ZuFindRefIndex(doc, parent->GetArrayFor("Kids"), widget) : -1;
    // Without a place in the parent's Kids the on-state appearance cannot be generated. The border
    // entries are still written, but the result is 0 and the generated mark stays as it was.
    if (kid_index < 0) {
      SetBorder(doc, widget, kind, styled);
      return 0;
    }
  }
  WriteAppearance(doc, widget, kind, styled, kid_index);
  // Reached only when forced: from now on the appearance counts as generated and later calls
  // without force refresh it too.
  if (!generated)
    FPDFAnnotDict_SetHasGeneratedAP(document, reinterpret_cast<FPDF_ZU_ANNOTATION>(widget));
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FORM_ResetFieldAppearance(FPDF_FORMHANDLE form,
                                                              FPDF_ZU_ACROFORM_FIELD field) {
  CPDFSDK_FormFillEnvironment* env = CPDFSDKFormFillEnvironmentFromFPDFFormHandle(form);
  CPDF_Dictionary* widget = ZuWidgetDict(field);
  if (!env || !widget)
    return 0;
  const int kind = ZuFieldKindOf(widget);
  if (kind == kZuFieldSignature || kind == kZuFieldNone)
    return 0;
  int style = -1;
  // A missing style key is not the same as style 0: the engine's look requires the key to be found
  // with the value 0.
  const bool has_style = ZuFieldInheritedInteger(widget, kZuUIStyleKey, &style);
  const bool engine_look = has_style && style == 0;
  // Buttons and text fields go on to the engine only with style 0. Combo and list boxes always go
  // on, because WriteAppearance() gives them nothing but a border.
  if ((kind <= kZuFieldRadioButton || kind == kZuFieldText) && !engine_look)
    return 1;
  // The engine's field is found through this widget's own control, never by name: an
  // empty full name means every field of the form to the engine, and a field without a
  // name is not one of its fields at all.
  CPDFSDK_InteractiveForm* sdk_form = env->GetInteractiveForm();
  CPDF_InteractiveForm* engine_form = sdk_form->GetInteractiveForm();
  CPDF_FormControl* control = engine_form->GetControlByDict(widget);
  CPDF_FormField* found = control ? control->GetField() : nullptr;
  if (!found)
    return 0;
  // The engine writes only widgets whose page has a view; this widget without one is
  // left unwritten, which is a failure, not a reset.
  if (!sdk_form->GetWidget(control))
    return 0;
  // No replacement text is passed, so the engine draws the value the field already has.
  sdk_form->ResetFieldAppearance(found, absl::nullopt);
  return 1;
}

FPDF_EXPORT FPDF_ZU_HOLD FPDF_CALLCONV FPDFField_Hold(FPDF_ZU_ACROFORM_FIELD field) {
  return ZuHoldHandle(field);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_IsOnPage(FPDF_DOCUMENT document,
                                                       int page_index,
                                                       FPDF_ZU_ACROFORM_FIELD field) {
  // Looks the dictionary up in the page's Annots at each call, so the answer follows removals and
  // restores; a negative index becomes 0.
  CPDF_Dictionary* dict = ZuDictFromHandle(field);
  return dict && FPDFDoc_GetPageAnnotIndex(document, page_index,
                                           ZuHandleFromDict<FPDF_ZU_ANNOTATION>(dict)) >= 0;
}
