/*
 * Draws the styled appearances of push buttons, check boxes, radio buttons and text fields and
 * writes matching border entries into the widget. Each generator takes the same path: Prepare
 * reads the widget into a Setup, PruneAndSeparate clears the AP dictionary, a content writer fills
 * a text buffer, and Flush passes it to ZuWriteStyledAPStream. Clearing has to precede writing,
 * because the writer overwrites whatever stream it finds under a key. Content refers to fonts and
 * shadings by name, and these resolve through the Resources that ZuSetStyledAPResources fills for
 * each stream from the form's DR.
 */
#include "pdf/annot/zu_styled_appearance.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "constants/form_flags.h"
#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_name.h"
#include "core/fpdfapi/parser/cpdf_number.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "core/fxge/cfx_color.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "pdf/annot/engine/zu_form_ap.h"
#include "pdf/annot/fpdf_zu_field.h"
#include "pdf/annot/zu_field_internal.h"
#include "pdf/annot/zu_field_style.h"
#include "pdf/annot/zu_styled_draw.h"

namespace {

// Indexed by the kZuStyled state values, so the order must stay normal, rollover, down. The arrays
// of captions rely on the same order.
const char* const kStateKeys[] = {"N", "R", "D"};

// Any value outside the three states counts as normal, which keeps the index into kStateKeys in
// range.
int ClampState(int state) {
  return state < kZuStyledNormal || state > kZuStyledDown ? kZuStyledNormal : state;
}

CFX_Color BorderColor(int state) {
  switch (ClampState(state)) {
    case kZuStyledRollover:
      return CFX_Color(73, 103, 176);
    case kZuStyledDown:
      return CFX_Color(54, 83, 150);
    default:
      return CFX_Color(81, 92, 119);
  }
}

// Rollover keeps the white of the normal state; only the pressed state darkens the ground.
CFX_Color BackgroundColor(int state) {
  return ClampState(state) == kZuStyledDown ? CFX_Color(184, 191, 208) : CFX_Color(255, 255, 255);
}

CFX_Color TextColor(int state) {
  switch (ClampState(state)) {
    case kZuStyledRollover:
      return CFX_Color(52, 74, 124);
    case kZuStyledDown:
      return CFX_Color(34, 54, 96);
    default:
      return CFX_Color(45, 51, 66);
  }
}

ByteString StateKey(int state) {
  return kStateKeys[ClampState(state)];
}

// |rect| shrunk by |d| on every side, without normalising.
CFX_FloatRect Shrunk(const CFX_FloatRect& rect, float d) {
  // Too large a |d| turns the result inside out: a rectangle from 0 to 4 with d 3 runs from left 3
  // to right 1.
  return CFX_FloatRect(rect.left + d, rect.bottom + d, rect.right - d, rect.top - d);
}

// 3.3 percent of the size, at most 1: a size of 20 gives 0.66, and from about 30.3 on the width
// stays 1.
float BorderWidthFor(float s) {
  return std::min(0.033f * s, 1.0f);
}

// A tenth of the size, at most 3: a size of 20 gives 2, and from 30 on the radius stays 3.
float OuterRadiusFor(float s) {
  return std::min(0.1f * s, 3.0f);
}

// The inner corner radius for the inner rectangle |inner| of a drawing of size |s|.
float InnerRadiusFor(const CFX_FloatRect& inner, float s) {
  // This is the outer radius scaled by m / s, so both outlines keep the same proportions. Size 100
  // with an inner side of 96 gives min(9.6, 2.88) = 2.88, where the outer radius is 3.
  const float m = std::min(inner.Width(), inner.Height());
  return std::min(0.1f * m, 3.0f * m / s);
}

CFX_FloatRect WidgetRect(const CPDF_Dictionary* widget) {
  // A file may name any two opposite corners in Rect; normalising makes the width and height
  // non-negative for the sizes derived from them.
  CFX_FloatRect rect = widget->GetRectFor("Rect");
  rect.Normalize();
  return rect;
}

float SizeOfWidget(CPDF_Dictionary* widget) {
  const CFX_FloatRect rect = WidgetRect(widget);
  return std::min(rect.Width(), rect.Height());
}

int NormalizedRotation(int rotation) {
  // Division by 90 drops the remainder before the full turns are removed: 100 gives 90, 450 gives
  // 90 and 360 gives 0. A negative result is taken as no rotation.
  int rot = (rotation / 90) * 90 % 360;
  return rot < 0 ? 0 : rot;
}

CPDF_Dictionary* MKOf(CPDF_Dictionary* widget) {
  return ToDictionary(widget->GetDirectObjectFor("MK"));
}

int WidgetRotation(CPDF_Dictionary* widget) {
  CPDF_Dictionary* mk = MKOf(widget);
  if (!mk || !mk->KeyExist("R"))
    return 0;
  return NormalizedRotation(mk->GetIntegerFor("R"));
}

void WriteBorder(CPDF_Dictionary* widget,
                 bool styled,
                 float radius,
                 const char* style,
                 const CFX_Color& background) {
  const float bw = BorderWidthFor(SizeOfWidget(widget));
  // Just one of Border and BS is left in the widget. PDF readers ignore Border when BS is present,
  // so a BS left behind would hide the rounded corners written here. |radius| matters only for the
  // styled form, |style| only for the other.
  if (styled) {
    CPDF_Array* border = widget->SetNewFor<CPDF_Array>("Border");
    border->AppendNew<CPDF_Number>(radius);
    border->AppendNew<CPDF_Number>(radius);
    border->AppendNew<CPDF_Number>(bw);
    widget->RemoveFor("BS");
  } else {
    CPDF_Dictionary* bs = widget->SetNewFor<CPDF_Dictionary>("BS");
    bs->SetNewFor<CPDF_Number>("W", bw);
    bs->SetNewFor<CPDF_Name>("S", style);
    widget->RemoveFor("Border");
  }
  // An existing MK is reused rather than replaced, because it also holds the captions and the
  // rotation that the generators read.
  CPDF_Dictionary* mk = MKOf(widget);
  if (!mk)
    mk = widget->SetNewFor<CPDF_Dictionary>("MK");
  if (!mk)
    return;
  // MK has room for one border colour and one background, so it describes the normal state only.
  ZuSetColorArray(mk->SetNewFor<CPDF_Array>("BC"), BorderColor(kZuStyledNormal));
  ZuSetColorArray(mk->SetNewFor<CPDF_Array>("BG"), background);
}

// What the four generators read from the widget before drawing.
struct Setup {
  // Points into the widget's own dictionary and is not owned; it is valid as long as the widget
  // keeps this AP entry.
  CPDF_Dictionary* ap = nullptr;
  CFX_FloatRect widget_rect;
  CFX_FloatRect draw;  // (0, 0, w, h), the sides swapped for a quarter turn
  int rotation = 0;
  float font_size = 0;
  int q = 0;
  uint32_t field_flags = 0;
};

bool Prepare(CPDF_Document* doc, CPDF_Dictionary* widget, Setup* setup) {
  if (!doc || !widget)
    return false;
  // An AP that is missing or no dictionary is replaced by an empty one, so the later steps can
  // count on having one.
  setup->ap = ToDictionary(widget->GetDirectObjectFor("AP"));
  if (!setup->ap)
    setup->ap = widget->SetNewFor<CPDF_Dictionary>("AP");
  if (!setup->ap)
    return false;
  setup->widget_rect = WidgetRect(widget);
  const float w = setup->widget_rect.Width(), h = setup->widget_rect.Height();
  setup->rotation = WidgetRotation(widget);
  // Content is drawn upright and turned by the stream's Matrix. A widget of 100 by 20 with
  // rotation 90 is therefore drawn in a space 20 wide and 100 high; ZuWriteStyledAPStream swaps
  // its BBox in the same way, and the two must agree.
  setup->draw = setup->rotation == 90 || setup->rotation == 270 ? CFX_FloatRect(0, 0, h, w)
                                                                : CFX_FloatRect(0, 0, w, h);
  ZuFieldInheritedInteger(widget, "Q", &setup->q);
  setup->field_flags = ZuFieldFlags(widget);
  setup->font_size =
      FPDFField_GetFontSize(FPDFDocumentFromCPDFDocument(doc), ZuFieldHandle(widget));
  return true;
}

// 1 is centred and 2 is right; everything else, including values PDF doesn't define, is left.
uint32_t AlignmentFlags(int q) {
  if (q == 1)
    return kZuTextAlignCenter;
  if (q == 2)
    return kZuTextAlignRight;
  return kZuTextAlignLeft;
}

uint32_t ButtonTextFlags(const Setup& setup) {
  uint32_t flags = AlignmentFlags(setup.q) | kZuTextVCenter;
  if (setup.field_flags & pdfium::form_flags::kTextMultiline)
    flags |= kZuTextMultiLine | kZuTextWordWrap;
  return flags;
}

// The captions of N, R and D: CA, then RC when present (else CA), then AC when present
// (else RC).
void ReadCaptions(CPDF_Dictionary* widget, WideString captions[3]) {
  // With only CA "Go" and AC "Wait", the captions are "Go", "Go" and "Wait". Without MK all three
  // are empty.
  CPDF_Dictionary* mk = MKOf(widget);
  captions[0] = mk ? mk->GetUnicodeTextFor("CA") : WideString();
  captions[1] = mk && mk->KeyExist("RC") ? mk->GetUnicodeTextFor("RC") : captions[0];
  captions[2] = mk && mk->KeyExist("AC") ? mk->GetUnicodeTextFor("AC") : captions[1];
}

// Where a stream sits in AP: {"N", ""} is AP/N itself, {"D", "Off"} is the Off entry of the
// dictionary AP/D.
struct StreamKey {
  ByteString state;
  ByteString sub_state;
};

// The stream objects that the appearances of widgets other than the one of |ap| use.
std::set<uint32_t> StreamsOfOtherWidgets(CPDF_Document* doc, const CPDF_Dictionary* ap) {
  std::set<uint32_t> used;
  FPDF_DOCUMENT document = FPDFDocumentFromCPDFDocument(doc);
  // The first call only asks for the number of widgets, the second fills the array of that size.
  const int count = FPDFForm_GetFields(document, nullptr, 0);
  if (count <= 0)
    return used;
  std::vector<FPDF_ZU_ACROFORM_FIELD> widgets(count);
  FPDFForm_GetFields(document, widgets.data(), count);
  // Streams are compared by object number, and 0 marks an object that is not indirect and so can't
  // be shared by reference.
  auto add = [&used](const CPDF_Object* object) {
    const CPDF_Stream* stream = ToStream(object);
    if (stream && stream->GetObjNum())
      used.insert(stream->GetObjNum());
  };
  for (FPDF_ZU_ACROFORM_FIELD handle : widgets) {
    const CPDF_Dictionary* other =
        ToDictionary(reinterpret_cast<CPDF_Dictionary*>(handle)->GetDirectObjectFor("AP"));
    if (!other || other == ap)
      continue;
    CPDF_DictionaryLocker states(other);
    // Both layouts are covered: a stream directly under the state, as push buttons have, and a
    // dictionary of sub-states, as check boxes and radio buttons have.
    for (const auto& state : states) {
      add(state.second->GetDirect());
      if (const CPDF_Dictionary* sub = ToDictionary(state.second->GetDirect())) {
        CPDF_DictionaryLocker sub_states(sub);
        for (const auto& sub_state : sub_states)
          add(sub_state.second->GetDirect());
      }
    }
  }
  return used;
}

// A stream that a file lists under two of the keys about to be written (say N/Off and
// D/Off), or that another widget shows too, would get this appearance's content
// everywhere; such a key loses its entry (every key after the first, for a stream of this
// widget alone) so that it gets a stream of its own.
void SeparateSharedStreams(CPDF_Dictionary* ap,
                           const std::vector<StreamKey>& keys,
                           const std::set<uint32_t>& others) {
  // Example: N/Off and D/Off both lead to object 12. N/Off is met first and keeps it, while D/Off
  // fails to insert and loses its entry. If another widget shows object 12 as well, both entries
  // go.
  std::set<uint32_t> seen;
  for (const StreamKey& key : keys) {
    CPDF_Dictionary* parent = ap;
    ByteString entry = key.state;
    if (!key.sub_state.IsEmpty()) {
      parent = ToDictionary(ap->GetDirectObjectFor(key.state));
      entry = key.sub_state;
    }
    // A state without a sub-dictionary has nothing to separate; ZuWriteStyledAPStream makes that
    // dictionary later.
    if (!parent)
      continue;
    const CPDF_Stream* stream = ToStream(parent->GetDirectObjectFor(entry));
    if (!stream || !stream->GetObjNum())
      continue;
    // Only the entry is removed, never the stream object, since something else still shows it.
    if (others.count(stream->GetObjNum()) || !seen.insert(stream->GetObjNum()).second)
      parent->RemoveFor(entry);
  }
}

void Flush(CPDF_Document* doc,
           const Setup& setup,
           const StreamKey& key,
           fxcrt::ostringstream* out,
           int kind) {
  ZuWriteStyledAPStream(doc, setup.ap, key.state, key.sub_state, ByteString(*out),
                        setup.widget_rect, kind, setup.rotation);
  // The buffer serves all states in turn. Without emptying it, each stream would also contain the
  // drawing of the states before it.
  out->str("");
  out->clear();
}

// Deletes the stream object behind |object| for good when it is an indirect stream that
// no other widget shows.
void DeleteStreamObject(CPDF_Document* doc,
                        const CPDF_Object* object,
                        const std::set<uint32_t>& others) {
  const CPDF_Stream* stream = ToStream(object);
  if (stream && stream->GetObjNum() && !others.count(stream->GetObjNum()))
    doc->RemoveIndirectObject(stream->GetObjNum(), true, false);
}

bool Contains(const std::vector<ByteString>& keys, const ByteString& key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::vector<ByteString> KeysOf(const CPDF_Dictionary* dict) {
  std::vector<ByteString> keys;
  // The keys are copied because a dictionary must not be changed while a locker walks it, and
  // PruneStates removes entries as it goes.
  CPDF_DictionaryLocker locker(dict);
  for (const auto& it : locker)
    keys.push_back(it.first);
  return keys;
}

void PruneStates(CPDF_Document* doc,
                 CPDF_Dictionary* ap,
                 const std::vector<ByteString>& states,
                 const std::vector<ByteString>& sub_states,
                 const std::set<uint32_t>& others) {
  // Example with states N, R, D and sub-states "Yes" and "Off": AP/N/Yes stays and AP/N/1 goes.
  // With no sub-states listed, as for push buttons, a dictionary under N is emptied but stays; the
  // writer then finds no stream there and puts a reference in its place.
  for (const ByteString& key : KeysOf(ap)) {
    const bool keep_state = Contains(states, key);
    if (CPDF_Dictionary* sub = ToDictionary(ap->GetDirectObjectFor(key))) {
      for (const ByteString& sub_key : KeysOf(sub)) {
        // The sub-states of a state that goes are deleted with it.
        if (keep_state && Contains(sub_states, sub_key))
          continue;
        // The object is reached through its entry, so it has to be deleted before the entry is
        // removed.
        DeleteStreamObject(doc, sub->GetDirectObjectFor(sub_key), others);
        sub->RemoveFor(sub_key);
      }
    }
    if (keep_state)
      continue;
    DeleteStreamObject(doc, ap->GetDirectObjectFor(key), others);
    ap->RemoveFor(key);
  }
}

// Before the streams |keys| are written: the states the kind doesn't use go, and every
// key gets a stream of its own; the other widgets' streams are looked up once for both.
void PruneAndSeparate(CPDF_Document* doc,
                      CPDF_Dictionary* ap,
                      const std::vector<ByteString>& states,
                      const std::vector<ByteString>& sub_states,
                      const std::vector<StreamKey>& keys) {
  // The set must be gathered before pruning, which needs it to tell the streams it may delete from
  // those it may only unlink.
  const std::set<uint32_t> others = StreamsOfOtherWidgets(doc, ap);
  PruneStates(doc, ap, states, sub_states, others);
  SeparateSharedStreams(ap, keys, others);
}

void GenerateButtonStates(CPDF_Document* doc, CPDF_Dictionary* widget, int kid_index, int kind) {
  Setup setup;
  if (!Prepare(doc, widget, &setup))
    return;
  WideString captions[3];
  ReadCaptions(widget, captions);
  const uint32_t flags = ButtonTextFlags(setup);
  // The name is read before the old states are pruned, because the field's value and the widget's
  // AS refer to the on state by name and must go on matching it. Only a widget without one falls
  // back to the kid index: index 2 gives "2".
  const ByteString on = ZuGetOnStateName(setup.ap, ByteString::Format("%d", kid_index));
  std::vector<StreamKey> keys;
  // Six streams in all, one for each pairing of N, R and D with off and on. The same pairs are
  // written below, and each must be listed here to be freed of shared streams.
  for (int state = kZuStyledNormal; state <= kZuStyledDown; ++state) {
    keys.push_back({StateKey(state), "Off"});
    keys.push_back({StateKey(state), on});
  }
  PruneAndSeparate(doc, setup.ap, {"N", "R", "D"}, {on, "Off"}, keys);
  fxcrt::ostringstream out;
  for (int state = kZuStyledNormal; state <= kZuStyledDown; ++state) {
    for (bool checked : {false, true}) {
      if (kind == kZuFieldCheckBox) {
        ZuWriteCheckBoxContent(doc, &out, setup.draw, state, checked, captions[state],
                               setup.font_size, flags);
      } else {
        ZuWriteRadioButtonContent(doc, &out, setup.draw, state, checked, captions[state],
                                  setup.font_size, flags);
      }
      Flush(doc, setup, {StateKey(state), checked ? on : ByteString("Off")}, &out, kind);
    }
  }
}

// The box X, the caption rectangle C and the border width of a check box or radio
// button in the drawing rectangle |rect|.
struct BoxGeometry {
  // The shorter side of the drawing, from which the other measures are derived.
  float s = 0;
  float bw = 0;
  CFX_FloatRect box;
  CFX_FloatRect caption;
  CFX_FloatRect inner;
};

// A drawing of 100 by 20 gives s 20, a box from (0, 0) to (20, 20), a border of 0.66, an inner box
// inset by 1.32 and a caption starting at 20 + 3.3 = 23.3. The box is centred vertically: at 20
// wide and 50 high it spans 15 to 35. The gap before the caption is at most 5.
BoxGeometry BoxFor(const CFX_FloatRect& rect) {
  BoxGeometry g;
  const float w = rect.Width(), h = rect.Height();
  g.s = std::min(w, h);
  const double half_h = h / 2.0, half_s = g.s / 2.0;
  g.box = CFX_FloatRect(0, static_cast<float>(half_h - half_s), g.s,
                        static_cast<float>(half_h + half_s));
  g.caption = CFX_FloatRect(g.s + std::min(0.165f * g.s, 5.0f), 0, w, h);
  g.bw = BorderWidthFor(g.s);
  g.inner = Shrunk(g.box, 2 * g.bw);
  return g;
}

void WriteBoxCaption(CPDF_Document* doc,
                     fxcrt::ostringstream* out,
                     const CFX_FloatRect& rect,
                     const BoxGeometry& g,
                     int state,
                     const WideString& caption,
                     float font_size,
                     uint32_t flags) {
  // A widget about as wide as it is high has no room beside the box, so the caption is dropped: at
  // 20 by 20 it would start at 23.3.
  if (rect.Width() <= g.caption.left)
    return;
  ZuWriteFieldText(doc, out, caption, ZuGetDefaultFieldFontAlias(), font_size, TextColor(state),
                   g.caption, CFX_PointF(), flags, 0);
}

}  // namespace

void ZuSetPushButtonBorder(CPDF_Document* doc, CPDF_Dictionary* widget, bool styled) {
  if (!doc || !widget)
    return;
  // MK can hold only a flat colour. This one is the middle of the N gradient in kBoxStops, between
  // 190 203 216 and 242 245 247, with the last component rounded down.
  WriteBorder(widget, styled, OuterRadiusFor(SizeOfWidget(widget)), "B", CFX_Color(216, 224, 231));
}

void ZuSetFieldBorder(CPDF_Document* doc, CPDF_Dictionary* widget, bool styled) {
  if (!doc || !widget)
    return;
  WriteBorder(widget, styled, OuterRadiusFor(SizeOfWidget(widget)), "S",
              BackgroundColor(kZuStyledNormal));
}

void ZuSetRadioButtonBorder(CPDF_Document* doc, CPDF_Dictionary* widget, bool styled) {
  if (!doc || !widget)
    return;
  // Half the size as corner radius turns the border of a square widget into a circle.
  WriteBorder(widget, styled, SizeOfWidget(widget) / 2, "S", BackgroundColor(kZuStyledNormal));
}

void ZuGenerateStyledPushButtonAP(CPDF_Document* doc, CPDF_Dictionary* widget) {
  Setup setup;
  if (!Prepare(doc, widget, &setup))
    return;
  WideString captions[3];
  ReadCaptions(widget, captions);
  const uint32_t flags = ButtonTextFlags(setup);
  // The streams sit directly under N, R and D, so no sub-states are kept. A widget that was drawn
  // as a check box before loses its on and off streams here.
  PruneAndSeparate(doc, setup.ap, {"N", "R", "D"}, {}, {{"N", ""}, {"R", ""}, {"D", ""}});
  fxcrt::ostringstream out;
  for (int state = kZuStyledNormal; state <= kZuStyledDown; ++state) {
    ZuWritePushButtonContent(doc, &out, setup.draw, state, captions[state], setup.font_size, flags);
    Flush(doc, setup, {StateKey(state), ""}, &out, kZuFieldPushButton);
  }
}

void ZuGenerateStyledCheckBoxAP(CPDF_Document* doc, CPDF_Dictionary* widget, int kid_index) {
  GenerateButtonStates(doc, widget, kid_index, kZuFieldCheckBox);
}

void ZuGenerateStyledRadioButtonAP(CPDF_Document* doc, CPDF_Dictionary* widget, int kid_index) {
  GenerateButtonStates(doc, widget, kid_index, kZuFieldRadioButton);
}

void ZuGenerateStyledTextFieldAP(CPDF_Document* doc, CPDF_Dictionary* widget) {
  Setup setup;
  if (!Prepare(doc, widget, &setup))
    return;
  const WideString value = ZuObjectText(ZuFieldInherited(widget, "V"));
  int max_length = 0;
  ZuFieldInheritedInteger(widget, "MaxLen", &max_length);
  // A negative limit means none.
  max_length = std::max(max_length, 0);
  const uint32_t ff = setup.field_flags;
  uint32_t flags = AlignmentFlags(setup.q);
  // Multi-line text wraps and is not centred vertically. Button captions differ: ButtonTextFlags
  // centres them in both cases.
  flags |= (ff & pdfium::form_flags::kTextMultiline) ? (kZuTextMultiLine | kZuTextWordWrap)
                                                     : kZuTextVCenter;
  if (ff & pdfium::form_flags::kTextPassword)
    flags |= kZuTextPassword;
  if (ZuCombCellCount(*widget) > 0)
    flags |= kZuTextComb;
  // A text field gets a single look. Old R and D entries are removed because viewers fall back to
  // N without them, whereas stale ones would go on showing the former value.
  PruneAndSeparate(doc, setup.ap, {"N"}, {}, {{"N", ""}});
  fxcrt::ostringstream out;
  ZuWriteTextFieldContent(doc, &out, setup.draw, value, setup.font_size, flags, max_length);
  Flush(doc, setup, {"N", ""}, &out, kZuFieldText);
}

int ZuWriteStyledAPStream(CPDF_Document* doc,
                          CPDF_Dictionary* ap,
                          const ByteString& state,
                          const ByteString& sub_state,
                          const ByteString& content,
                          const CFX_FloatRect& widget_rect,
                          int kind,
                          int rotation) {
  // Finds or makes the stream for one state and rewrites it completely. A stream already there
  // keeps its object number and every reference to it, so other users of the object would see the
  // new content; the generators separate shared streams first for this reason.
  if (!doc || !ap || state.IsEmpty())
    return 0;
  CPDF_Dictionary* parent = ap;
  ByteString key = state;
  if (!sub_state.IsEmpty()) {
    // A stream that sits where sub-states are needed is no dictionary, so it is replaced by an
    // empty one.
    parent = ToDictionary(ap->GetDirectObjectFor(state));
    if (!parent)
      parent = ap->SetNewFor<CPDF_Dictionary>(state);
    key = sub_state;
  }
  CPDF_Stream* stream = ToStream(parent->GetDirectObjectFor(key));
  if (!stream) {
    stream = ZuNewEmptyStream(doc);
    if (!stream)
      return 0;
    parent->SetNewFor<CPDF_Reference>(key, doc, stream->GetObjNum());
  }
  CPDF_Dictionary* dict = stream->GetDict();
  dict->SetNewFor<CPDF_Number>("FormType", 1);
  dict->SetNewFor<CPDF_Name>("Type", "XObject");
  dict->SetNewFor<CPDF_Name>("Subtype", "Form");
  CFX_FloatRect rect = widget_rect;
  rect.Normalize();
  const float w = rect.Width(), h = rect.Height();
  CFX_Matrix matrix;
  CFX_FloatRect bbox(0, 0, w, h);
  // Each matrix maps the BBox back onto (0, 0, w, h). For a widget of 100 by 20 turned by 90, the
  // BBox is 20 by 100 and a point (x, y) goes to (100 - y, x): (0, 0) lands at (100, 0) and (20,
  // 100) at (0, 20).
  switch (NormalizedRotation(rotation)) {
    case 90:
      matrix = CFX_Matrix(0, 1, -1, 0, w, 0);
      bbox = CFX_FloatRect(0, 0, h, w);
      break;
    case 180:
      matrix = CFX_Matrix(-1, 0, 0, -1, w, h);
      break;
    case 270:
      matrix = CFX_Matrix(0, -1, 1, 0, 0, h);
      bbox = CFX_FloatRect(0, 0, h, w);
      break;
    default:
      break;
  }
  // Written for an unrotated widget too, since a reused stream may still carry the matrix of an
  // earlier rotation.
  dict->SetMatrixFor("Matrix", matrix);
  dict->SetRectFor("BBox", bbox);
  // Resources of a file's appearance may be an object that other appearances share;
  // those keep theirs and this stream gets its own.
  CPDF_Dictionary* resources = ToDictionary(dict->GetObjectFor("Resources"));
  // GetObjectFor doesn't follow references, so Resources kept as a separate object come back as
  // null and are replaced here. Resolving the reference instead would let the next call empty a
  // dictionary that other streams depend on.
  if (!resources)
    resources = dict->SetNewFor<CPDF_Dictionary>("Resources");
  // Gradients depend on N, R or D alone, so on and off streams of a state get the same resources.
  ZuSetStyledAPResources(doc, resources, state, kind);
  // The content is plain text; a Filter left from the old data would make readers try to decode
  // it.
  stream->SetDataAndRemoveFilter(content.raw_span());
  return 1;
}

bool ZuPruneAppearanceStates(CPDF_Document* doc,
                             CPDF_Dictionary* ap,
                             const std::vector<ByteString>& states,
                             const std::vector<ByteString>& sub_states) {
  if (!doc || !ap)
    return false;
  PruneStates(doc, ap, states, sub_states, StreamsOfOtherWidgets(doc, ap));
  return true;
}

ByteString ZuGetOnStateName(const CPDF_Dictionary* ap, const ByteString& default_name) {
  // The result is the first key that is neither empty nor "Off". When N is a single stream there
  // are no sub-states to read, and the default is returned.
  const CPDF_Dictionary* normal = ap ? ToDictionary(ap->GetDirectObjectFor("N")) : nullptr;
  if (!normal)
    return default_name;
  CPDF_DictionaryLocker locker(normal);
  for (const auto& it : locker) {
    if (!it.first.IsEmpty() && it.first != "Off")
      return it.first;
  }
  return default_name;
}

void ZuWritePushButtonContent(CPDF_Document* doc,
                              fxcrt::ostringstream* out,
                              const CFX_FloatRect& rect,
                              int state,
                              const WideString& caption,
                              float font_size,
                              uint32_t flags) {
  state = ClampState(state);
  const float s = std::min(rect.Width(), rect.Height());
  const float bw = BorderWidthFor(s);
  CFX_FloatRect inner = Shrunk(rect, 2 * bw);
  const float ri = InnerRadiusFor(inner, s);
  // Painted from back to front: border and ground, then the gradient, then the caption. The
  // gradient starts two border widths in, which leaves a ring of the ground colour inside the
  // border.
  ZuWriteRoundedRect(out, rect, OuterRadiusFor(s), true, BorderColor(state), bw, true,
                     BackgroundColor(state), false, ByteString());
  // Pressing moves the face right and down by half a border width, 0.33 at size 20, while the
  // outline stays. The caption is laid out in the same rectangle and moves with it.
  if (state == kZuStyledDown)
    inner.Translate(bw / 2, -bw / 2);
  // The name must be one that ZuSetStyledAPResources lists for this kind and state, or the
  // gradient can't be found when the stream is drawn.
  ZuWriteRoundedRect(out, inner, ri, false, CFX_Color(), bw, false, CFX_Color(), true,
                     "ZuPDF_Sh_PB_" + StateKey(state));
  ZuWriteFieldText(doc, out, caption, "ZuPDF_Fo_PB", font_size, TextColor(state), inner,
                   CFX_PointF(), flags, 0);
}

void ZuWriteCheckBoxContent(CPDF_Document* doc,
                            fxcrt::ostringstream* out,
                            const CFX_FloatRect& rect,
                            int state,
                            bool checked,
                            const WideString& caption,
                            float font_size,
                            uint32_t flags) {
  state = ClampState(state);
  const BoxGeometry g = BoxFor(rect);
  const float unclamped = 0.033f * g.s;
  // The limits of gap and border match, so the gap comes to two border widths and the mark sits
  // four inside the box: at size 20 that is 1.32 + 1.32 = 2.64.
  const float gap = static_cast<float>(std::min(2.0 * unclamped, 2.0));
  CFX_FloatRect inner = g.inner;
  CFX_FloatRect mark = Shrunk(g.box, 2 * g.bw + gap);
  const float ri = InnerRadiusFor(inner, g.s);
  ZuWriteRoundedRect(out, g.box, OuterRadiusFor(g.s), true, BorderColor(state), g.bw, true,
                     BackgroundColor(state), false, ByteString());
  // The gradient and the mark move by the same amount, so the mark stays centred on the face while
  // the outline keeps its place.
  if (state == kZuStyledDown) {
    inner.Translate(g.bw / 2, -g.bw / 2);
    mark.Translate(g.bw / 2, -g.bw / 2);
  }
  ZuWriteRoundedRect(out, inner, ri, false, BorderColor(state), g.bw / 2, false, CFX_Color(), true,
                     "ZuPDF_Sh_CB_" + StateKey(state));
  if (checked)
    ZuWriteCheckMark(out, mark, TextColor(state));
  WriteBoxCaption(doc, out, rect, g, state, caption, font_size, flags);
}

void ZuWriteRadioButtonContent(CPDF_Document* doc,
                               fxcrt::ostringstream* out,
                               const CFX_FloatRect& rect,
                               int state,
                               bool checked,
                               const WideString& caption,
                               float font_size,
                               uint32_t flags) {
  state = ClampState(state);
  const BoxGeometry g = BoxFor(rect);
  CFX_FloatRect inner = g.inner;
  // A quarter of the size off each side leaves a dot half as wide as the button: 10 at size 20.
  CFX_FloatRect dot = Shrunk(g.box, 0.25f * g.s);
  ZuWriteEllipse(out, g.box, true, BorderColor(state), g.bw, true, BackgroundColor(state), false,
                 ByteString());
  if (state == kZuStyledDown) {
    inner.Translate(g.bw / 2, -g.bw / 2);
    dot.Translate(g.bw / 2, -g.bw / 2);
  }
  // The disc takes the check box gradient; only the dot has shadings of its own.
  ZuWriteEllipse(out, inner, false, BorderColor(state), g.bw / 2, false, CFX_Color(), true,
                 "ZuPDF_Sh_CB_" + StateKey(state));
  if (checked) {
    ZuWriteEllipse(out, dot, true, BorderColor(state), g.bw / 2, false, CFX_Color(), true,
                   "ZuPDF_Sh_RB_" + StateKey(state));
  }
  WriteBoxCaption(doc, out, rect, g, state, caption, font_size, flags);
}

void ZuWriteTextFieldContent(CPDF_Document* doc,
                             fxcrt::ostringstream* out,
                             const CFX_FloatRect& rect,
                             const WideString& value,
                             float font_size,
                             uint32_t flags,
                             int32_t max_length) {
  const float s = std::min(rect.Width(), rect.Height());
  const float bw = BorderWidthFor(s);
  // Text keeps clear of the border by one border width; button faces are inset by two.
  const CFX_FloatRect text_rect = Shrunk(rect, bw);
  const CFX_Color border = BorderColor(kZuStyledNormal);
  ZuWriteRoundedRect(out, rect, OuterRadiusFor(s), true, border, bw, true,
                     BackgroundColor(kZuStyledNormal), false, ByteString());
  // The dividers are drawn before the marked text section opens, so they belong to the frame and
  // not to the text.
  if (flags & kZuTextComb) {
    ZuFormBorder solid;
    solid.fWidth = bw;
    *out << ZuCombDividersAP(text_rect, max_length, solid, border);
  }
  *out << "/Tx BMC ";
  // The Tx marked content tells form software which part of the stream is the field's text, to be
  // replaced when the value changes. Border and ground stay outside it, and the section has to be
  // closed by the EMC below.
  ZuWriteFieldText(doc, out, value, ZuGetDefaultFieldFontAlias(), font_size,
                   TextColor(kZuStyledNormal), text_rect, CFX_PointF(), flags, max_length);
  *out << "EMC\n";
}
