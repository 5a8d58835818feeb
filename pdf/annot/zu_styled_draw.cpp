#include "pdf/annot/zu_styled_draw.h"

#include <algorithm>
#include <sstream>
#include <utility>
#include <vector>

#include "core/fpdfapi/font/cpdf_font.h"
#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_number.h"
#include "core/fpdfdoc/cpvt_variabletext.h"
#include "core/fpdfdoc/ipvt_fontmap.h"
#include "pdf/annot/engine/zu_annot_appearance_util.h"
#include "pdf/annot/engine/zu_edit_appearance.h"
#include "pdf/annot/engine/zu_fallback_font.h"
#include "pdf/annot/zu_field_style.h"

namespace {

// The control factor of a quarter ellipse drawn as one cubic curve, measured from the
// corner of its bounding box.
constexpr float kEllipseCornerFactor = 0.44959128f;

// Fill-paint choice of one rounded rectangle or ellipse.
struct Paint {
  bool stroke;
  bool fill;  // a plain fill; a shading takes its place
  bool shading;
};

// The outer save with the colours and the width, and the rectangle the path runs on (the
// stroke kept inside |rect|). False when nothing is painted.
bool BeginShape(fxcrt::ostringstream* out,
                const CFX_FloatRect& rect,
                const Paint& paint,
                const CFX_Color& stroke_color,
                float line_width,
                const CFX_Color& fill_color,
                CFX_FloatRect* path_rect) {
  if (!paint.fill && !paint.stroke && !paint.shading)
    return false;
  *out << "q \n";
  if (paint.stroke)
    ZuWriteColorOperator(out, stroke_color, true);
  if (paint.fill)
    ZuWriteColorOperator(out, fill_color, false);
  if (paint.stroke)
    *out << line_width << "  w \n";
  CFX_FloatRect r = rect;
  r.Normalize();
  if (paint.stroke) {
    const float d = std::min({line_width / 2, r.Width() / 2, r.Height() / 2});
    r.left += d;
    r.bottom += d;
    r.right -= d;
    r.top -= d;
  }
  *path_rect = r;
  return true;
}

// The shading pass (when shading) and the paint pass (when stroking or not shading) over
// |path|, then the outer restore.
void FinishShape(fxcrt::ostringstream* out,
                 const CFX_FloatRect& r,
                 const Paint& paint,
                 const ByteString& shading_name,
                 const ByteString& path) {
  if (paint.shading) {
    *out << "q \n" << path << " W n \n";
    *out << r.Width() << " 0 0 " << r.Height() << " " << r.left << " " << r.bottom << " cm\n";
    *out << "/" << shading_name << " sh \nQ \n";
  }
  if (paint.stroke || !paint.shading) {
    const char* op = paint.stroke && paint.fill ? "B " : (paint.stroke ? "S " : "f ");
    *out << path << op << "\n";
  }
  *out << "Q \n";
}

// Index 0 is the field's own font under its alias; the fonts after it draw, in the order
// they were found, the characters that the ones before them can't encode. The provider
// below gives each character the first font that has it; the edit-window queries of the
// map are never asked here.
class FieldTextFontMap final : public IPVT_FontMap {
 public:
  FieldTextFontMap(RetainPtr<CPDF_Font> font, const ByteString& alias) {
    Add(std::move(font), alias);
  }

  void Add(RetainPtr<CPDF_Font> font, const ByteString& alias) {
    fonts_.push_back({std::move(font), alias});
  }
  bool HasAlias(const ByteString& alias) const {
    return std::any_of(fonts_.begin(), fonts_.end(),
                       [&](const Entry& e) { return e.alias == alias; });
  }
  int32_t Count() const { return static_cast<int32_t>(fonts_.size()); }

  RetainPtr<CPDF_Font> GetPDFFont(int32_t nFontIndex) override {
    return nFontIndex >= 0 && nFontIndex < Count() ? fonts_[nFontIndex].font : nullptr;
  }
  ByteString GetPDFFontAlias(int32_t nFontIndex) override {
    return nFontIndex >= 0 && nFontIndex < Count() ? fonts_[nFontIndex].alias : ByteString();
  }
  int32_t GetWordFontIndex(uint16_t, FX_Charset, int32_t) override { return 0; }
  int32_t CharCodeFromUnicode(int32_t, uint16_t) override { return -1; }
  FX_Charset CharSetFromUnicode(uint16_t, FX_Charset) override { return FX_Charset::kANSI; }

 private:
  struct Entry {
    RetainPtr<CPDF_Font> font;
    ByteString alias;
  };
  std::vector<Entry> fonts_;
};

// The variable text's font choice per character: the first font of the map that encodes
// it (the engine's own provider looks at the first two only).
class FieldTextProvider final : public CPVT_VariableText::Provider {
 public:
  explicit FieldTextProvider(FieldTextFontMap* map) : Provider(map), map_(map) {}

  int32_t GetWordFontIndex(uint16_t word, FX_Charset, int32_t) override {
    for (int32_t i = 0; i < map_->Count(); ++i) {
      RetainPtr<CPDF_Font> font = map_->GetPDFFont(i);
      if (!font)
        continue;
      // A fallback font takes only what its face draws; the field's own font what it encodes.
      if (i > 0 ? ZuFontDraws(font.Get(), word)
                : font->CharCodeFromUnicode(word) != CPDF_Font::kInvalidCharCode)
        return i;
    }
    return -1;
  }

 private:
  FieldTextFontMap* const map_;
};

// At most this many fonts join the field's own for one text.
constexpr int kMaxFallbackFonts = 8;

// The characters of |text| that |font| can't encode; line breaks and tabs, which the
// layout doesn't draw with a font, don't count.
WideString UnencodableCharacters(CPDF_Font* font, const WideString& text) {
  WideString missing;
  for (wchar_t c : text) {
    if (c == L'\r' || c == L'\n' || c == L'\t')
      continue;
    if (font->CharCodeFromUnicode(c) == CPDF_Font::kInvalidCharCode && !missing.Contains(c))
      missing += c;
  }
  return missing;
}

}  // namespace

void ZuWriteColorOperator(fxcrt::ostringstream* out, const CFX_Color& color, bool stroke) {
  zu_annot_ap::WriteColor(
      out, color,
      stroke ? zu_annot_ap::PaintOperation::kStroke : zu_annot_ap::PaintOperation::kFill);
}

void ZuWriteRoundedRect(fxcrt::ostringstream* out,
                        const CFX_FloatRect& rect,
                        float radius,
                        bool stroke,
                        const CFX_Color& stroke_color,
                        float line_width,
                        bool fill,
                        const CFX_Color& fill_color,
                        bool shading,
                        const ByteString& shading_name) {
  const Paint paint = {stroke, fill && !shading, shading};
  CFX_FloatRect r;
  if (!BeginShape(out, rect, paint, stroke_color, line_width, fill_color, &r))
    return;
  const float corner = std::min({radius, r.Width() / 2, r.Height() / 2});
  const float k = corner / 2;
  FinishShape(out, r, paint, shading_name, zu_annot_ap::GetCornerPath(r, corner, corner, k, k));
}

void ZuWriteEllipse(fxcrt::ostringstream* out,
                    const CFX_FloatRect& rect,
                    bool stroke,
                    const CFX_Color& stroke_color,
                    float line_width,
                    bool fill,
                    const CFX_Color& fill_color,
                    bool shading,
                    const ByteString& shading_name) {
  const Paint paint = {stroke, fill && !shading, shading};
  CFX_FloatRect r;
  if (!BeginShape(out, rect, paint, stroke_color, line_width, fill_color, &r))
    return;
  const float a = r.Width() / 2;
  const float b = r.Height() / 2;
  FinishShape(
      out, r, paint, shading_name,
      zu_annot_ap::GetCornerPath(r, a, b, kEllipseCornerFactor * a, kEllipseCornerFactor * b));
}

void ZuWriteCheckMark(fxcrt::ostringstream* out,
                      const CFX_FloatRect& rect,
                      const CFX_Color& color) {
  *out << "q\n";
  ZuWriteColorOperator(out, color, false);
  const double sx = (static_cast<double>(rect.right) - rect.left) / 100;
  const double sy = -(static_cast<double>(rect.top) - rect.bottom) / 100;
  *out << sx << " 0 0 " << sy << " " << rect.left << " " << rect.top << " cm ";
  *out << "4.734 59.094 m 30.16 93.801 l 35.945 101.113 40.125 101.727 45.375 94.84 "
          "c 97.73 16.289 l 104.699 5.125 90.344 -6.566 82.199 5.492 c 43.008 65.344 "
          "l 40 68.871 37.801 69.449 33.988 65.477 c 17.613 45.078 l 8.059 33.883 "
          "-6.941 46.246 4.734 59.094 c h f\n";
  *out << "Q\n";
}

void ZuWriteFieldText(CPDF_Document* doc,
                      fxcrt::ostringstream* out,
                      const WideString& text,
                      const ByteString& font_alias,
                      float font_size,
                      const CFX_Color& color,
                      const CFX_FloatRect& plate,
                      const CFX_PointF& offset,
                      uint32_t flags,
                      int32_t char_count) {
  if (!doc || text.IsEmpty() || font_alias.IsEmpty())
    return;
  CPDF_Dictionary* font_dict = ZuGetStyledFontResource(doc, font_alias);
  if (!font_dict)
    return;
  RetainPtr<CPDF_Font> font =
      CPDF_Font::GetStockFont(doc, font_dict->GetNameFor("BaseFont").AsStringView());
  if (!font)
    return;

  // Characters of another script than the stock font's (which encodes only its own
  // single-byte set) are drawn in runs, each with an installed font that has them: text of
  // several scripts that no single code page holds takes one font per script.
  const bool password = flags & kZuTextPassword;
  FieldTextFontMap map(font, font_alias);
  if (!password) {
    WideString missing = UnencodableCharacters(font.Get(), text);
    for (int round = 0;
         !missing.IsEmpty() && round < 2 * kMaxFallbackFonts && map.Count() <= kMaxFallbackFonts;
         ++round) {
      ByteString alias;
      RetainPtr<CPDF_Font> fallback = ZuAddFallbackFont(doc, missing, &alias);
      // Content can only name a font that its resources list, as DR does.
      const bool usable = fallback && !alias.IsEmpty() && !map.HasAlias(alias);
      WideString still;
      for (wchar_t c : missing) {
        if (!usable || !ZuFontDraws(fallback.Get(), c))
          still += c;
      }
      if (still.GetLength() == missing.GetLength()) {
        // No font has the first of them: the others may still find one.
        missing = missing.Last(missing.GetLength() - 1);
        continue;
      }
      map.Add(fallback, alias);
      missing = still;
    }
  }

  FieldTextProvider provider(&map);
  CPVT_VariableText vt;
  vt.SetProvider(&provider);
  CFX_FloatRect plate_rect = plate;
  plate_rect.Normalize();
  vt.SetPlateRect(plate_rect);
  if (font_size >= 0.0001f)
    vt.SetFontSize(font_size);
  else
    vt.SetAutoFontSize(true);
  vt.SetMultiLine(flags & kZuTextMultiLine);
  vt.SetAutoReturn(flags & kZuTextWordWrap);
  vt.SetAlignment((flags & kZuTextAlignRight) ? 2 : ((flags & kZuTextAlignCenter) ? 1 : 0));
  if (password)
    vt.SetPasswordChar('*');
  if (flags & kZuTextComb)
    vt.SetCharArray(char_count);
  else
    vt.SetLimitChar(char_count);
  vt.Initialize();
  vt.SetText(text);
  vt.RearrangeAll();
  const CFX_FloatRect content = vt.GetContentRect();
  CFX_PointF text_offset = offset;
  if (flags & kZuTextVCenter)
    text_offset.y = (content.Height() - plate_rect.Height()) / 2;
  const ByteString body =
      ZuGenerateEditAP(&map, vt.GetIterator(), text_offset, false, password ? '*' : 0);
  if (body.IsEmpty())
    return;
  *out << "q BT \n";
  ZuWriteColorOperator(out, color, false);
  *out << body << "ET \nQ \n";
}

void ZuSetColorArray(CPDF_Array* array, const CFX_Color& color) {
  if (!array)
    return;
  array->Clear();
  const float components[] = {color.fColor1, color.fColor2, color.fColor3, color.fColor4};
  int count = 0;
  switch (color.nColorType) {
    case CFX_Color::Type::kGray:
      count = 1;
      break;
    case CFX_Color::Type::kRGB:
      count = 3;
      break;
    case CFX_Color::Type::kCMYK:
      count = 4;
      break;
    case CFX_Color::Type::kTransparent:
      break;
  }
  for (int i = 0; i < count; ++i)
    array->AppendNew<CPDF_Number>(components[i]);
}
