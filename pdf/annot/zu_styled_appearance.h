// The styled appearances of form fields in UI style 1: the widget's border entries, the
// appearance streams of each field kind with their states, and the content of each
// stream, drawn with rounded borders, gradient shadings, a drawn check mark, a shaded
// radio dot and captions in the form's own fonts.

#ifndef PDF_ANNOT_ZU_STYLED_APPEARANCE_H_
#define PDF_ANNOT_ZU_STYLED_APPEARANCE_H_

#include <stdint.h>

#include <vector>

#include "core/fxcrt/bytestring.h"
#include "core/fxcrt/fx_coordinates.h"
#include "core/fxcrt/fx_string_wrappers.h"
#include "core/fxcrt/widestring.h"

class CPDF_Dictionary;
class CPDF_Document;

// Appearance states of the content writers.
enum ZuStyledState : int {
  kZuStyledNormal = 0,
  kZuStyledRollover = 1,
  kZuStyledDown = 2,
};

// Border entries of the widget: styled, a Border array [radius radius width] with BS
// removed; else a BS dictionary with Border removed. MK BC and BG get the border and
// background colours. Nothing for a null document or widget.
void ZuSetPushButtonBorder(CPDF_Document* doc, CPDF_Dictionary* widget, bool styled);
// Check boxes, combo and list boxes and text fields.
void ZuSetFieldBorder(CPDF_Document* doc, CPDF_Dictionary* widget, bool styled);
void ZuSetRadioButtonBorder(CPDF_Document* doc, CPDF_Dictionary* widget, bool styled);

// The styled appearance streams of the widget's kind, replacing the data of streams
// that exist under the same keys and deleting the streams of states the kind doesn't
// use. Nothing for a null document or widget. |kid_index| is the widget's index in its
// parent's Kids, the default on-state name.
void ZuGenerateStyledPushButtonAP(CPDF_Document* doc, CPDF_Dictionary* widget);
void ZuGenerateStyledCheckBoxAP(CPDF_Document* doc, CPDF_Dictionary* widget, int kid_index);
void ZuGenerateStyledRadioButtonAP(CPDF_Document* doc, CPDF_Dictionary* widget, int kid_index);
void ZuGenerateStyledTextFieldAP(CPDF_Document* doc, CPDF_Dictionary* widget);

// Writes |content| as the form XObject under |ap|/|state| (or |ap|/|state|/|sub_state|
// when |sub_state| is not empty), reusing a stream that is there, with the Matrix and
// BBox of |rotation| for |widget_rect| and the resources of |kind| in |state|. 1, or 0
// when |ap| is null or |state| is empty.
int ZuWriteStyledAPStream(CPDF_Document* doc,
                          CPDF_Dictionary* ap,
                          const ByteString& state,
                          const ByteString& sub_state,
                          const ByteString& content,
                          const CFX_FloatRect& widget_rect,
                          int kind,
                          int rotation);

// Removes every state of |ap| not in |states| and every sub-state not in |sub_states|,
// deleting their stream objects from the document for good. False when the document or
// |ap| is null.
bool ZuPruneAppearanceStates(CPDF_Document* doc,
                             CPDF_Dictionary* ap,
                             const std::vector<ByteString>& states,
                             const std::vector<ByteString>& sub_states);

// The first key of |ap|/N in ascending order that is neither "Off" nor empty, else
// |default_name|.
ByteString ZuGetOnStateName(const CPDF_Dictionary* ap, const ByteString& default_name);

// The content of one appearance stream in the drawing rectangle |rect| (0, 0, w, h);
// each appends to |out|. |flags| are the text flags of ZuWriteFieldText.
void ZuWritePushButtonContent(CPDF_Document* doc,
                              fxcrt::ostringstream* out,
                              const CFX_FloatRect& rect,
                              int state,
                              const WideString& caption,
                              float font_size,
                              uint32_t flags);
void ZuWriteCheckBoxContent(CPDF_Document* doc,
                            fxcrt::ostringstream* out,
                            const CFX_FloatRect& rect,
                            int state,
                            bool checked,
                            const WideString& caption,
                            float font_size,
                            uint32_t flags);
void ZuWriteRadioButtonContent(CPDF_Document* doc,
                               fxcrt::ostringstream* out,
                               const CFX_FloatRect& rect,
                               int state,
                               bool checked,
                               const WideString& caption,
                               float font_size,
                               uint32_t flags);
// Always in the colours of the normal state; |max_length| is the comb cell count with
// the comb flag, else the length limit (0 = none).
void ZuWriteTextFieldContent(CPDF_Document* doc,
                             fxcrt::ostringstream* out,
                             const CFX_FloatRect& rect,
                             const WideString& value,
                             float font_size,
                             uint32_t flags,
                             int32_t max_length);

#endif  // PDF_ANNOT_ZU_STYLED_APPEARANCE_H_
