// Check-box and radio-button groups: kids, checked and default kids, on-state names,
// export values, and moving kids between groups.

#include <vector>

#include "core/fpdfapi/parser/cpdf_name.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "core/fpdfapi/parser/cpdf_string.h"
#include "core/fpdfapi/parser/fpdf_parser_decode.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "pdf/annot/fpdf_zu_annot.h"
#include "pdf/annot/zu_field_internal.h"
#include "pdf/doc/zu_text.h"

namespace {

bool IsButtonKind(int kind) {
  return kind == kZuFieldCheckBox || kind == kZuFieldRadioButton;
}

CPDF_Dictionary* ButtonWidget(FPDF_ZU_ACROFORM_FIELD field) {
  return ZuWidgetOfKind(field, kZuFieldCheckBox, kZuFieldRadioButton);
}

// The first key of |states| other than Off (keys in byte order); empty when none.
ByteString FirstOnKey(const CPDF_Dictionary* states) {
  if (!states)
    return ByteString();
  for (const ByteString& key : states->GetKeys()) {
    if (key != "Off")
      return key;
  }
  return ByteString();
}

// The normal appearance (AP/N) alone decides the name: a widget with the keys Off and Yes there
// gives Yes. A null widget or a missing dictionary gives an empty name, which lets callers pass
// the result of KidAt() unchecked.
ByteString OnState(const CPDF_Dictionary* widget) {
  const CPDF_Dictionary* ap = widget ? widget->GetDictFor("AP") : nullptr;
  return FirstOnKey(ap ? ap->GetDictFor("N") : nullptr);
}

ByteString NameOf(const CPDF_Dictionary* dict, const char* key) {
  return dict ? dict->GetNameFor(key) : ByteString();
}

// Gives null past the end and for an entry that is not a dictionary, so loops over Kids must test
// the result.
CPDF_Dictionary* KidAt(CPDF_Dictionary* group, size_t index) {
  CPDF_Array* kids = group->GetArrayFor("Kids");
  return kids && index < kids->size() ? kids->GetDictAt(index) : nullptr;
}

size_t KidCount(CPDF_Dictionary* group) {
  CPDF_Array* kids = group->GetArrayFor("Kids");
  return kids ? kids->size() : 0;
}

// A kid that may take part in a group operation with |widget|'s group.
bool IsKidOf(CPDF_Document* doc, CPDF_Dictionary* group, CPDF_Dictionary* kid, int kind) {
  // A kid with its own T is a field in its own right, and one without an object number cannot be
  // the target of a reference in Kids. The on state must exist because V and DV point to a kid by
  // that name.
  return kid && ZuFieldIsWidget(kid) && ZuFieldKindOf(kid) == kind && !kid->KeyExist("T") &&
         kid->GetObjNum() && ZuFindRefIndex(doc, group->GetArrayFor("Kids"), kid) >= 0 &&
         !OnState(kid).IsEmpty();
}

void RenameKey(CPDF_Dictionary* states, const ByteString& old_name, const ByteString& new_name) {
  if (old_name == new_name)
    return;
  // Takes the object itself out and puts it under the new key, so a stream reference moves without
  // copying the stream. A value already stored under |new_name| is replaced.
  RetainPtr<CPDF_Object> value = states->RemoveFor(old_name);
  if (value)
    states->SetFor(new_name, std::move(value));
}

// Renames the widget's on state to |name| in N, R and D, and AS, V and DV that named it.
bool RenameOnState(CPDF_Document* doc, CPDF_Dictionary* widget, const ByteString& name) {
  // Off is reserved for the unchecked state, so it can never name an on state. These checks come
  // before the first write, so a refused name leaves the widget as it was.
  if (name.IsEmpty() || name == "Off" || !doc || !widget || !IsButtonKind(ZuFieldKindOf(widget)))
    return false;
  CPDF_Dictionary* group = ZuFindFieldDict(widget, false, ByteString());
  if (!group)
    return false;
  CPDF_Dictionary* ap = widget->GetDictFor("AP");
  if (!ap)
    ap = widget->SetNewFor<CPDF_Dictionary>("AP");
  CPDF_Dictionary* normal = ap->GetDictFor("N");
  if (!normal)
    normal = ap->SetNewFor<CPDF_Dictionary>("N");
  // Kept from before the renaming, because AS, V and DV are compared with it further down.
  const ByteString old_name = FirstOnKey(normal);
  if (!old_name.IsEmpty()) {
    RenameKey(normal, old_name, name);
  } else {
    // Without an on state there is nothing to rename, so an empty appearance is added under |name|
    // to make the state exist.
    CPDF_Stream* on = ZuNewEmptyStream(doc);
    normal->SetNewFor<CPDF_Reference>(name, doc, on->GetObjNum());
  }
  // The rollover and down appearances may use another on-state name than N. Whatever theirs is, it
  // becomes |name|, so that one AS value selects the same state in all three. A mode without an on
  // state is not given one.
  for (const char* mode : {"R", "D"}) {
    CPDF_Dictionary* states = ap->GetDictFor(mode);
    const ByteString first = FirstOnKey(states);
    if (!first.IsEmpty())
      RenameKey(states, first, name);
  }
  if (NameOf(widget, "AS") == old_name)
    widget->SetNewFor<CPDF_Name>("AS", name);
  if (NameOf(group, "V") == old_name)
    group->SetNewFor<CPDF_Name>("V", name);
  if (NameOf(group, "DV") == old_name)
    group->SetNewFor<CPDF_Name>("DV", name);
  return true;
}

ByteString DecimalName(size_t index) {
  return ByteString::FormatInteger(static_cast<int>(index));
}

// A group as the move and split operations need it: indirect, with T, held by its
// container.
CPDF_Dictionary* HeldGroup(CPDF_Document* doc,
                           CPDF_Array* fields,
                           CPDF_Dictionary* widget,
                           CPDF_Array** container_out) {
  // Finds the parent group and checks each link that a move has to rewrite: widget and group must
  // be indirect so references can point to them, the T must sit on the group and not on the
  // widget, and the container must really list the group. The container is the grandparent's Kids,
  // or the form's top-level fields when the group has no parent.
  if (!widget || !widget->GetObjNum() || widget->KeyExist("T") ||
      !IsButtonKind(ZuFieldKindOf(widget)))
    return nullptr;
  CPDF_Dictionary* group = ZuFieldParent(widget);
  if (!group || !group->KeyExist("T") || !group->GetObjNum())
    return nullptr;
  CPDF_Dictionary* grand = ZuFieldParent(group);
  CPDF_Array* container = grand ? grand->GetArrayFor("Kids") : fields;
  if (ZuFindRefIndex(doc, container, group) < 0 || KidCount(group) == 0)
    return nullptr;
  if (container_out)
    *container_out = container;
  return group;
}

void SetAll(CPDF_Dictionary* group, const char* key, const ByteString& value) {
  for (size_t i = 0; i < KidCount(group); ++i) {
    if (CPDF_Dictionary* kid = KidAt(group, i))
      kid->SetNewFor<CPDF_Name>(key, value);
  }
}

bool AnyKidWithOnState(CPDF_Dictionary* group, const ByteString& state) {
  for (size_t i = 0; i < KidCount(group); ++i) {
    if (OnState(KidAt(group, i)) == state)
      return true;
  }
  return false;
}

// In a group with Opt the on-state names are kid positions, so that Opt[i] is the export value of
// the kid named i. This must run after Kids has its final order, since the position is taken from
// there.
void RenameKidsToIndices(CPDF_Document* doc, CPDF_Dictionary* group) {
  for (size_t i = 0; i < KidCount(group); ++i)
    RenameOnState(doc, KidAt(group, i), DecimalName(i));
}

}  // namespace

// Splits each check box or radio button that is field and widget in one into a group holding one
// kid. The other functions can then assume a parent that has the T and a kid that has the
// appearance. A second run changes nothing for a converted widget, because its T has moved to the
// group.
FPDF_EXPORT void FPDF_CALLCONV FPDFForm_ConvertButtonsToGroups(FPDF_DOCUMENT document) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  CPDF_Array* fields = nullptr;
  if (!doc || !ZuFormFields(doc, nullptr, &fields))
    return;
  const int count = FPDFForm_GetFields(document, nullptr, 0);
  std::vector<FPDF_ZU_ACROFORM_FIELD> widgets(count);
  if (count)
    FPDFForm_GetFields(document, widgets.data(), count);
  // The handles were all collected beforehand, so rewriting the field tree inside the loop does
  // not disturb the enumeration.
  for (FPDF_ZU_ACROFORM_FIELD handle : widgets) {
    CPDF_Dictionary* widget = ButtonWidget(handle);
    if (!widget || !widget->KeyExist("T"))
      continue;
    CPDF_Dictionary* parent = ZuFieldParent(widget);
    CPDF_Array* container = parent ? parent->GetArrayFor("Kids") : fields;
    const int position = ZuFindRefIndex(doc, container, widget);
    if (position < 0)
      continue;
    CPDF_Dictionary* group = doc->NewIndirect<CPDF_Dictionary>();
    group->SetNewFor<CPDF_Array>("Kids");
    // The group takes over the widget's slot, which keeps the order of the fields.
    container->SetNewAt<CPDF_Reference>(position, doc, group->GetObjNum());
    group->GetArrayFor("Kids")->AppendNew<CPDF_Reference>(doc, widget->GetObjNum());
    // Must come before the widget's Parent is overwritten below. The stored reference is cloned,
    // so the group points to the same parent object.
    if (parent)
      group->SetFor("Parent", widget->GetObjectFor("Parent")->Clone());
    widget->SetNewFor<CPDF_Reference>("Parent", doc, group->GetObjNum());
    // These entries belong to the field and move up. Appearance entries such as AP, AS and MK stay
    // on the widget.
    for (const char* key : {"FT", "Ff", "T", "V", "DV", "Opt"}) {
      if (RetainPtr<CPDF_Object> value = widget->RemoveFor(key))
        group->SetFor(key, std::move(value));
    }
  }
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_GetGroupKidCount(FPDF_ZU_ACROFORM_FIELD field,
                                                               int* count) {
  CPDF_Dictionary* group = ZuGroupOf(ButtonWidget(field));
  if (!group || !count)
    return 0;
  *count = static_cast<int>(KidCount(group));
  return 1;
}

FPDF_EXPORT FPDF_ZU_ACROFORM_FIELD FPDF_CALLCONV FPDFField_GetGroupKid(FPDF_ZU_ACROFORM_FIELD field,
                                                                       int index) {
  CPDF_Dictionary* group = ZuGroupOf(ButtonWidget(field));
  if (!group || index < 0)
    return nullptr;
  return ZuFieldHandle(KidAt(group, static_cast<size_t>(index)));
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_GetGroupIndex(FPDF_DOCUMENT document,
                                                            FPDF_ZU_ACROFORM_FIELD field,
                                                            int* index) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  CPDF_Dictionary* widget = ButtonWidget(field);
  CPDF_Dictionary* group = ZuGroupOf(widget);
  if (!doc || !group || !index || !widget->GetObjNum())
    return 0;
  *index = ZuFindRefIndex(doc, group->GetArrayFor("Kids"), widget);
  return 1;
}

// Looks at the widget's direct parent, whereas FPDFField_GetGroupIndex() goes through ZuGroupOf().
// A return value of 1 does not prove a position was found: the index is negative when Kids does
// not refer to the widget, so callers test both.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_GetIndexInGroup(FPDF_DOCUMENT document,
                                                              FPDF_ZU_ACROFORM_FIELD field,
                                                              int* index) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  CPDF_Dictionary* widget = ButtonWidget(field);
  CPDF_Dictionary* parent = ZuFieldParent(widget);
  CPDF_Array* kids = parent ? parent->GetArrayFor("Kids") : nullptr;
  if (!doc || !kids || !index || !widget->GetObjNum())
    return 0;
  *index = ZuFindRefIndex(doc, kids, widget);
  return 1;
}

// Resolves the name stored in the group's V or DV to a kid: with V = Yes and kids whose on states
// are No and Yes, it returns the second. AS is not consulted, and when several kids share the on
// state the first one wins.
static CPDF_Dictionary* KidNamedBy(FPDF_ZU_ACROFORM_FIELD field, const char* key) {
  CPDF_Dictionary* group = ZuGroupOf(ButtonWidget(field));
  if (!group)
    return nullptr;
  const ByteString value = group->GetNameFor(key);
  if (value.IsEmpty() || value == "Off")
    return nullptr;
  for (size_t i = 0; i < KidCount(group); ++i) {
    CPDF_Dictionary* kid = KidAt(group, i);
    if (kid && OnState(kid) == value)
      return kid;
  }
  return nullptr;
}

FPDF_EXPORT FPDF_ZU_ACROFORM_FIELD FPDF_CALLCONV
FPDFField_GetGroupCheckedKid(FPDF_ZU_ACROFORM_FIELD field) {
  return ZuFieldHandle(KidNamedBy(field, "V"));
}

FPDF_EXPORT FPDF_ZU_ACROFORM_FIELD FPDF_CALLCONV
FPDFField_GetGroupDefaultKid(FPDF_ZU_ACROFORM_FIELD field) {
  return ZuFieldHandle(KidNamedBy(field, "DV"));
}

// A null |kid| unchecks the whole group. Otherwise |kid| must belong to the group of |field|, and
// that is checked before anything is written, so a refusal changes nothing.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetGroupCheckedKid(FPDF_DOCUMENT document,
                                                                 FPDF_ZU_ACROFORM_FIELD field,
                                                                 FPDF_ZU_ACROFORM_FIELD kid) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  CPDF_Dictionary* widget = ButtonWidget(field);
  CPDF_Dictionary* group = ZuGroupOf(widget);
  if (!doc || !group)
    return 0;
  CPDF_Dictionary* chosen = ZuFieldDict(kid);
  ByteString value = "Off";
  if (kid) {
    if (!IsKidOf(doc, group, chosen, ZuFieldKindOf(widget)))
      return 0;
    value = OnState(chosen);
  }
  group->SetNewFor<CPDF_Name>("V", value);
  // V and the AS of the kids have to agree. Choosing the second of three kids named 0, 1, 2 sets V
  // to 1 and the AS values to Off, 1, Off. The comparison is by dictionary, so a sibling that
  // shares the on-state name is switched off too.
  for (size_t i = 0; i < KidCount(group); ++i) {
    if (CPDF_Dictionary* each = KidAt(group, i))
      each->SetNewFor<CPDF_Name>("AS", each == chosen ? value : ByteString("Off"));
  }
  return 1;
}

// Writes DV only. The default matters when the form is reset, so the current V and AS stay as they
// are.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetGroupDefaultKid(FPDF_DOCUMENT document,
                                                                 FPDF_ZU_ACROFORM_FIELD field,
                                                                 FPDF_ZU_ACROFORM_FIELD kid) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  CPDF_Dictionary* widget = ButtonWidget(field);
  CPDF_Dictionary* group = ZuGroupOf(widget);
  if (!doc || !group)
    return 0;
  if (!kid) {
    group->SetNewFor<CPDF_Name>("DV", "Off");
    return 1;
  }
  CPDF_Dictionary* chosen = ZuFieldDict(kid);
  if (!IsKidOf(doc, group, chosen, ZuFieldKindOf(widget)))
    return 0;
  group->SetNewFor<CPDF_Name>("DV", OnState(chosen));
  return 1;
}

FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFField_GetOnStateName(FPDF_ZU_ACROFORM_FIELD field,
                                                                 FPDF_WCHAR* buffer,
                                                                 unsigned long buflen) {
  CPDF_Dictionary* widget = ButtonWidget(field);
  const ByteString state = OnState(widget);
  if (state.IsEmpty())
    return 0;
  // The name's bytes are read as a PDF text string, the counterpart of PDF_EncodeText() in
  // FPDFField_SetOnStateName().
  return ZuCopyText(true, PDF_DecodeText(state.raw_span()), buffer, buflen);
}

// Reads the Opt entry at the kid's position in Kids. It returns 0 without an Opt array, when the
// array is too short or when the entry is empty; it does not fall back to the on-state name.
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFField_GetExportValue(FPDF_DOCUMENT document,
                                                                 FPDF_ZU_ACROFORM_FIELD field,
                                                                 FPDF_WCHAR* buffer,
                                                                 unsigned long buflen) {
  int index = -1;
  if (!FPDFField_GetIndexInGroup(document, field, &index) || index < 0)
    return 0;
  const CPDF_Object* opt = ZuFieldInherited(ZuFieldDict(field), "Opt");
  const CPDF_Array* array = opt ? opt->AsArray() : nullptr;
  if (!array || static_cast<size_t>(index) >= array->size())
    return 0;
  const WideString text = array->GetUnicodeTextAt(index);
  return ZuCopyText(!text.IsEmpty(), text, buffer, buflen);
}

// Tells which setter applies to a kid: with an Opt array the export value is changed through
// FPDFField_SetExportValue(), without one through FPDFField_SetOnStateName(). Each of the two
// refuses the other case.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_HasOptExportValues(FPDF_ZU_ACROFORM_FIELD field) {
  CPDF_Dictionary* widget = ButtonWidget(field);
  if (!widget || widget->KeyExist("T"))
    return 0;
  const CPDF_Object* opt = ZuFieldInherited(widget, "Opt");
  return opt && opt->IsArray();
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetOnStateName(FPDF_DOCUMENT document,
                                                             FPDF_ZU_ACROFORM_FIELD field,
                                                             const FPDF_WCHAR* text,
                                                             unsigned long length) {
  // With Opt the on states hold kid positions, and a free name would break the link between a kid
  // and its export value.
  if (!text || length < 2 || FPDFField_HasOptExportValues(field))
    return 0;
  const ByteString name = PDF_EncodeText(ZuWideFromUtf16LE(text, length).AsStringView());
  return RenameOnState(CPDFDocumentFromFPDFDocument(document), ButtonWidget(field), name);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetExportValue(FPDF_DOCUMENT document,
                                                             FPDF_ZU_ACROFORM_FIELD field,
                                                             const FPDF_WCHAR* text,
                                                             unsigned long length) {
  const WideString value = ZuWideFromUtf16LE(text, length);
  if (value.IsEmpty() || value == L"Off" || !FPDFField_HasOptExportValues(field))
    return 0;
  int index = -1;
  if (!FPDFField_GetIndexInGroup(document, field, &index) || index < 0)
    return 0;
  CPDF_Dictionary* group = ZuFindFieldDict(ZuFieldDict(field), false, "Opt");
  CPDF_Array* opt = group ? group->GetArrayFor("Opt") : nullptr;
  if (!opt || static_cast<size_t>(index) >= opt->size())
    return 0;
  // Replaces an existing entry and never lengthens the array. On states, V and AS hold positions
  // here, so they need no change.
  opt->SetNewAt<CPDF_String>(index, value.AsStringView());
  return 1;
}

// Switches a group between two ways of storing export values. With |to_opt| 0, Opt [Red, Blue] and
// on states 0 and 1 turn into on states Red and Blue without Opt, and V = 1 becomes Blue. A
// non-zero |to_opt| does the reverse.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_ConvertOptToOnStates(FPDF_DOCUMENT document,
                                                                   FPDF_ZU_ACROFORM_FIELD field,
                                                                   int to_opt) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  CPDF_Dictionary* widget = ButtonWidget(field);
  if (!doc || !widget || widget->KeyExist("T"))
    return 0;
  CPDF_Dictionary* group = ZuFindFieldDict(widget, false, "Opt");
  // Opt and V are both rewritten through |group|, so they have to live in the same dictionary.
  if (!group || ZuFindFieldDict(widget, false, "V") != group)
    return 0;
  CPDF_Array* opt = group->GetArrayFor("Opt");
  // The negations reduce both sides to yes or no. They are equal when the group already has the
  // requested form, and the call then succeeds without a change.
  if (!to_opt == !opt)
    return 1;
  int count = 0;
  if (!FPDFField_GetGroupKidCount(field, &count))
    return 0;
  if (!to_opt) {
    for (int i = 0; i < count; ++i) {
      CPDF_Dictionary* kid = KidAt(group, i);
      const WideString value =
          static_cast<size_t>(i) < opt->size() ? opt->GetUnicodeTextAt(i) : WideString();
      ByteString name;
      for (size_t c = 0; c < value.GetLength(); ++c)
        name += static_cast<char>(value[c] & 0xFF);
      // An export value that is empty, as for a kid beyond the end of Opt, or Off is refused as a
      // name, and the kid keeps the on state it has.
      if (!kid || !RenameOnState(doc, kid, name))
        continue;
      // RenameOnState() carries AS and V along when they held the kid's previous on state. This
      // step covers values that hold the kid's position while its on state was called something
      // else.
      const ByteString index = DecimalName(i);
      if (NameOf(kid, "AS") == index)
        kid->SetNewFor<CPDF_Name>("AS", name);
      if (NameOf(group, "V") == index)
        group->SetNewFor<CPDF_Name>("V", name);
    }
    // Only after the loop, which still reads the values from this array.
    group->RemoveFor("Opt");
    return 1;
  }
  opt = group->SetNewFor<CPDF_Array>("Opt");
  for (int i = 0; i < count; ++i) {
    CPDF_Dictionary* kid = KidAt(group, i);
    const ByteString old_name = OnState(kid);
    // One entry is added for every slot in Kids, even one without a dictionary, so that positions
    // in Opt and Kids stay the same. The name has to be read before the renaming below replaces
    // it.
    opt->AppendNew<CPDF_String>(old_name, false);
    if (!kid)
      continue;
    const ByteString index = DecimalName(i);
    RenameOnState(doc, kid, index);
    if (NameOf(kid, "AS") == old_name)
      kid->SetNewFor<CPDF_Name>("AS", index);
    if (NameOf(group, "V") == old_name)
      group->SetNewFor<CPDF_Name>("V", index);
  }
  return 1;
}

// Moves a kid that is alone in its group to the end of the group of |other| and deletes the
// emptied group. A kid with siblings must first be split off with FPDFField_RemoveFromGroup().
// Opt, V, AS and DV are then brought into line with the target group.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_MoveToGroup(FPDF_DOCUMENT document,
                                                          FPDF_ZU_ACROFORM_FIELD field,
                                                          FPDF_ZU_ACROFORM_FIELD other) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  CPDF_Array* fields = nullptr;
  if (!doc || !ZuFormFields(doc, nullptr, &fields))
    return 0;
  CPDF_Dictionary* kid = ZuWidgetDict(field);
  CPDF_Dictionary* target_kid = ZuWidgetDict(other);
  CPDF_Array* old_container = nullptr;
  CPDF_Dictionary* old_group = HeldGroup(doc, fields, kid, &old_container);
  CPDF_Dictionary* target = HeldGroup(doc, fields, target_kid, nullptr);
  if (!old_group || !target || ZuFieldKindOf(kid) != ZuFieldKindOf(target_kid))
    return 0;
  if (old_group == target)
    return 1;
  if (KidCount(old_group) != 1)
    return 0;
  // Keeps the old group alive while its references and its indirect object are removed below.
  RetainPtr<CPDF_Dictionary> hold_group(old_group);
  // Taken now, because the kid may get another on-state name and the old group is gone by the time
  // the default is settled.
  const ByteString old_dv = NameOf(old_group, "DV");
  const bool was_default = old_dv != "Off" && old_dv == OnState(kid);
  CPDF_Array* target_opt = target->GetArrayFor("Opt");
  CPDF_Array* old_opt = old_group->GetArrayFor("Opt");
  // Opt must keep one entry per kid, so a target with Opt gets the kid's export value appended, or
  // its on-state name if the old group has none. As the old group has a single kid, its value is
  // entry 0.
  if (target_opt) {
    if (old_opt && !old_opt->IsEmpty())
      target_opt->AppendNew<CPDF_String>(old_opt->GetUnicodeTextAt(0).AsStringView());
    else
      target_opt->AppendNew<CPDF_String>(OnState(kid), false);
  } else if (old_opt) {
    // The target has no Opt, so the export value becomes the on-state name. This has to happen
    // while the kid's Parent still leads to the old group, where that Opt is found.
    FPDFField_ConvertOptToOnStates(document, field, 0);
  }
  target->GetArrayFor("Kids")->AppendNew<CPDF_Reference>(doc, kid->GetObjNum());
  kid->SetNewFor<CPDF_Reference>("Parent", doc, target->GetObjNum());
  CPDF_Array* old_kids = old_group->GetArrayFor("Kids");
  const int at = ZuFindRefIndex(doc, old_kids, kid);
  if (at >= 0)
    old_kids->RemoveAt(at);
  const int group_at = ZuFindRefIndex(doc, old_container, old_group);
  if (group_at >= 0)
    old_container->RemoveAt(group_at);
  doc->RemoveIndirectObject(old_group->GetObjNum(), true, false);
  // The kid is last in Kids by now, so joining two others it is named 2. V and AS are read only
  // after this, and so are compared under the final names.
  if (target_opt)
    RenameKidsToIndices(doc, target);
  const ByteString target_v = NameOf(target, "V");
  const ByteString kid_as = NameOf(kid, "AS");
  // Nothing was checked in the target, so a checked kid brings its state along. Kids with the same
  // on-state name are switched on with it, since V names them as well.
  if (target_v == "Off" && kid_as != "Off") {
    target->SetNewFor<CPDF_Name>("V", kid_as);
    for (size_t i = 0; i < KidCount(target); ++i) {
      CPDF_Dictionary* each = KidAt(target, i);
      if (each && each != kid && OnState(each) == kid_as)
        each->SetNewFor<CPDF_Name>("AS", kid_as);
    }
  } else if (target_v != "Off" && target_v != OnState(kid)) {
    // The target already has another choice, which wins: with V = 1 and a moved kid named 2, the
    // kid is unchecked.
    kid->SetNewFor<CPDF_Name>("AS", "Off");
  }
  // The target's own default has priority; the kid becomes the default only when DV is Off there.
  if (NameOf(target, "DV") == "Off" && was_default)
    target->SetNewFor<CPDF_Name>("DV", OnState(kid));
  return 1;
}

// Splits a kid off into a new group beside the old one. The new group starts as a copy, so it
// keeps entries such as type and flags, and is then cut down to the one kid and given its own
// name. A kid that is already alone stays where it is, and the call succeeds.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_RemoveFromGroup(FPDF_DOCUMENT document,
                                                              FPDF_ZU_ACROFORM_FIELD field) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  CPDF_Array* fields = nullptr;
  if (!doc || !ZuFormFields(doc, nullptr, &fields))
    return 0;
  CPDF_Dictionary* kid = ZuWidgetDict(field);
  CPDF_Array* container = nullptr;
  CPDF_Dictionary* old_group = HeldGroup(doc, fields, kid, &container);
  if (!old_group)
    return 0;
  CPDF_Array* old_kids = old_group->GetArrayFor("Kids");
  const int kid_index = ZuFindRefIndex(doc, old_kids, kid);
  if (kid_index < 0)
    return 0;
  if (old_kids->size() == 1)
    return 1;
  const int kind = ZuFieldKindOf(kid);
  // Direct entries are copied, references stay references.
  RetainPtr<CPDF_Object> copy = old_group->Clone();
  CPDF_Dictionary* group = doc->AddIndirectObject(std::move(copy))->AsDictionary();
  // The copy's own Kids and Opt, also when the old group keeps them as indirect objects.
  for (const char* key : {"Kids", "Opt"}) {
    if (const CPDF_Array* shared = old_group->GetArrayFor(key))
      group->SetFor(key, shared->Clone());
  }
  CPDF_Array* kids = group->GetArrayFor("Kids");
  CPDF_Array* opt = group->GetArrayFor("Opt");
  // Runs from the end so that removals do not shift the positions still to visit. For kid 1 of 3
  // it removes 2, skips 1 and removes 0. Opt is trimmed at the same positions, which leaves the
  // kid's own value.
  for (size_t i = kids->size(); i > 0; --i) {
    const size_t at = i - 1;
    if (static_cast<int>(at) == kid_index)
      continue;
    kids->RemoveAt(at);
    if (opt && at < opt->size())
      opt->RemoveAt(at);
  }
  // The copied T equals the old group's, and two fields with the same name in one container would
  // count as the same field.
  group->SetNewFor<CPDF_String>(
      "T",
      ZuMakeUniqueFieldName(container,
                            kind == kZuFieldCheckBox ? "CheckBoxGroup" : "RadioButtonGroup"),
      false);
  kid->SetNewFor<CPDF_Reference>("Parent", doc, group->GetObjNum());
  container->AppendNew<CPDF_Reference>(doc, group->GetObjNum());
  const ByteString state = OnState(kid);
  // The copied V may name a sibling that stayed behind. With V = 2 and a kid named 1, the new
  // group starts unchecked.
  if (NameOf(group, "V") != state) {
    group->SetNewFor<CPDF_Name>("V", "Off");
    kid->SetNewFor<CPDF_Name>("AS", "Off");
  }
  if (NameOf(group, "DV") != state)
    group->SetNewFor<CPDF_Name>("DV", "Off");
  // The kid is now at position 0. This waits until Parent points to the new group, where V and DV
  // are renamed too, and until both were compared under the old name.
  if (opt)
    RenameOnState(doc, kid, "0");
  // The old arrays are cut only now, so |kid_index| was valid for the copy as well as for both
  // removals here.
  old_kids->RemoveAt(kid_index);
  CPDF_Array* old_opt = old_group->GetArrayFor("Opt");
  if (old_opt && static_cast<size_t>(kid_index) < old_opt->size())
    old_opt->RemoveAt(kid_index);
  // The choice left with the kid unless a remaining kid shares its on-state name. An old V of Off
  // also ends up here, as no on state is ever called Off, and is simply written again.
  if (!AnyKidWithOnState(old_group, NameOf(old_group, "V"))) {
    old_group->SetNewFor<CPDF_Name>("V", "Off");
    SetAll(old_group, "AS", "Off");
  }
  if (!AnyKidWithOnState(old_group, NameOf(old_group, "DV")))
    old_group->SetNewFor<CPDF_Name>("DV", "Off");
  // The kids after the gap have moved up: with kid 0 of three removed, those named 1 and 2 become
  // 0 and 1.
  if (old_opt)
    RenameKidsToIndices(doc, old_group);
  return 1;
}
