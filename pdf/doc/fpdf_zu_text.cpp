// Text-object editing and fonts found by their identifier.

#include "pdf/doc/fpdf_zu_text.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/fpdfapi/font/cpdf_font.h"
#include "core/fpdfapi/font/cpdf_fontencoding.h"
#include "core/fpdfapi/font/cpdf_type1font.h"
#include "core/fpdfapi/page/cpdf_clippath.h"
#include "core/fpdfapi/page/cpdf_docpagedata.h"
#include "core/fpdfapi/page/cpdf_page.h"
#include "core/fpdfapi/page/cpdf_textobject.h"
#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_name.h"
#include "core/fpdfapi/parser/cpdf_number.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "core/fpdfapi/parser/cpdf_string.h"
#include "core/fxge/cfx_font.h"
#include "core/fxge/cfx_fontmapper.h"
#include "core/fxge/cfx_fontmgr.h"
#include "core/fxge/fx_font.h"
#include "core/fxge/fx_freetype.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "pdf/doc/engine/zu_font_embed.h"
#include "pdf/doc/engine/zu_font_subset.h"
#include FT_FONT_FORMATS_H

namespace {

// Null for a null handle as well as for an object that is not text, so callers need a single
// check.
CPDF_TextObject* TextObjectOf(FPDF_PAGEOBJECT object) {
  CPDF_PageObject* page_object = CPDFPageObjectFromFPDFPageObject(object);
  return page_object ? page_object->AsText() : nullptr;
}

// The three portions of a Type 1 program as PDF stores it: clear text up to and including
// "eexec" and its line end, the encrypted portion in binary, and the trailer of zeros and
// "cleartomark". PFB segments are joined; a PFA's hexadecimal portion is decoded. False when
// the data has neither form.
bool Type1Portions(pdfium::span<const uint8_t> p_data,
                   std::vector<uint8_t>* p_out,
                   size_t* p_length1,
                   size_t* p_length2) {
  p_out->clear();
  const uint8_t* d = p_data.data();
  const size_t n = p_data.size();
  // 0x80 is the marker byte that starts each PFB segment. A PFA starts with "%!" instead and is
  // handled further down.
  if (n > 6 && d[0] == 0x80) {
    size_t at = 0;
    size_t portion = 0;
    size_t lengths[3] = {0, 0, 0};
    // Each turn reads one segment. The loop ends at the end-of-file segment, type 3, at the end of
    // the data or at a byte that is not a marker.
    while (at + 2 <= n && d[at] == 0x80 && d[at + 1] != 3) {
      if (at + 6 > n)
        return false;
      const int type = d[at + 1];
      // A segment header has six bytes: the marker, the type and a length with its low byte first.
      // The bytes 80 01 2C 01 00 00 announce 300 bytes of clear text.
      const size_t length = size_t(d[at + 2]) | size_t(d[at + 3]) << 8 | size_t(d[at + 4]) << 16 |
                            size_t(d[at + 5]) << 24;
      at += 6;
      // Compared with what is left rather than by adding to the position, so that a huge length
      // cannot overflow the sum.
      if (length > n - at)
        return false;
      // Clear text, binary, clear text: each change of type starts the next portion.
      if (type == 2 && portion == 0)
        portion = 1;
      else if (type == 1 && portion == 1)
        portion = 2;
      // Neighbouring segments of one type add to the same portion. Types 1, 2, 2, 1 give portions
      // 0, 1, 1, 2, and the six-byte headers are left out of the output.
      p_out->insert(p_out->end(), d + at, d + at + length);
      lengths[portion] += length;
      at += length;
    }
    *p_length1 = lengths[0];
    *p_length2 = lengths[1];
    // The trailer may be missing, but a program without clear text or without an encrypted portion
    // is refused.
    return lengths[0] > 0 && lengths[1] > 0;
  }
  // A copy as a string gives the searches below; the length is passed because the encrypted
  // portion may hold zero bytes.
  const std::string text(reinterpret_cast<const char*>(d), n);
  size_t eexec = text.find("eexec");
  if (text.compare(0, 2, "%!") != 0 || eexec == std::string::npos)
    return false;
  // One line end after "eexec", then the encrypted portion: hexadecimal or binary.
  size_t start = eexec + 5;
  // Blanks are skipped first, then one line end in any of its forms: CR, LF or CR LF. Nothing
  // further is skipped yet, since a byte that looks like white space could already belong to a
  // binary portion.
  while (start < n && (text[start] == ' ' || text[start] == '\t'))
    ++start;
  if (start < n && text[start] == '\r')
    ++start;
  if (start < n && text[start] == '\n')
    ++start;
  // The Type 1 format requires a binary portion to have a character that is not a hexadecimal
  // digit among its first four, so four digits mean hexadecimal. With fewer than four bytes left
  // the portion counts as binary.
  bool hexadecimal = start + 4 <= n;
  for (size_t i = start; i < start + 4 && i < n; ++i)
    hexadecimal = hexadecimal && isxdigit(static_cast<unsigned char>(text[i]));
  // The trailer: the zeros before "cleartomark".
  size_t trailer = text.rfind("cleartomark");
  // Without a trailer after the start, the encrypted portion is taken to run to the end of the
  // data.
  if (trailer == std::string::npos || trailer < start)
    trailer = n;
  // Steps back over zeros and white space, at most to the start, so that the rows of zeros are
  // counted with the trailer.
  while (trailer > start &&
         (text[trailer - 1] == '0' || isspace(static_cast<unsigned char>(text[trailer - 1]))))
    --trailer;
  // A binary portion needs no conversion: the whole data is copied, and just the two lengths are
  // worked out. The caller takes the rest as the third.
  if (!hexadecimal) {
    p_out->assign(d, d + n);
    *p_length1 = start;
    *p_length2 = trailer - start;
    return *p_length2 > 0;
  }
  // Now that the portion is known to be hexadecimal, more white space can be skipped. It stays in
  // the clear text, because the start moves and becomes the first length.
  while (start < n && isspace(static_cast<unsigned char>(text[start])))
    ++start;
  p_out->assign(d, d + start);
  auto hex = [](char c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
  };
  // Holds the first digit of a pair until the second arrives, -1 when none is waiting. For "4F" it
  // keeps 4, then 4 << 4 | 15 gives the byte 0x4F. White space between the two digits does not
  // disturb the pair.
  int high = -1;
  for (size_t i = start; i < trailer; ++i) {
    const int v = hex(text[i]);
    if (v < 0) {
      if (isspace(static_cast<unsigned char>(text[i])))
        continue;
      return false;  // a binary portion after all: not a PFA
    }
    if (high < 0) {
      high = v;
    } else {
      p_out->push_back(static_cast<uint8_t>(high << 4 | v));
      high = -1;
    }
  }
  *p_length1 = start;
  *p_length2 = p_out->size() - start;
  // Separates the binary bytes from the trailer. It is added after the second length is taken, so
  // it belongs to the third portion.
  p_out->push_back('\n');
  p_out->insert(p_out->end(), d + trailer, d + n);
  return *p_length2 > 0;
}

}  // namespace

// Sets the text from character codes of the object's current font, without any conversion from
// Unicode. The caller must give count codes and, when kernings is not null, count - 1 kernings,
// one for each gap between neighbours.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFTextObj_SetCharCodes(FPDF_PAGEOBJECT text_object,
                                                             int count,
                                                             const uint32_t* codes,
                                                             const float* kernings) {
  CPDF_TextObject* text = TextObjectOf(text_object);
  if (!text || count < 1 || !codes)
    return false;
  RetainPtr<CPDF_Font> font = text->GetFont();
  if (!font)
    return false;
  // Each code becomes a segment of its own, so that a kerning can stand between any two.
  // AppendChar writes the code in as many bytes as the font's encoding uses.
  std::vector<ByteString> items(count);
  for (int i = 0; i < count; ++i)
    font->AppendChar(&items[i], codes[i]);
  // One code has no gap and gives an empty list; without kernings the gaps stay zero.
  std::vector<float> kerns(count - 1, 0.0f);
  if (kernings)
    kerns.assign(kernings, kernings + count - 1);
  text->SetSegments(items.data(), kerns, count);
  return true;
}

// Makes a simple Type 1 font with at most 256 one-byte codes over an embedded program. The index
// in glyph_names is the code, and a null or empty name leaves that code unused. A face with more
// glyphs needs several parts, and those after the first can pass an earlier one as sibling to
// share its descriptor and program.
FPDF_EXPORT FPDF_FONT FPDF_CALLCONV FPDFText_LoadType1FontPart(FPDF_DOCUMENT document,
                                                               const uint8_t* data,
                                                               uint32_t size,
                                                               const char* const* glyph_names,
                                                               const uint32_t* unicodes,
                                                               int count,
                                                               const char* id,
                                                               int id_length,
                                                               FPDF_FONT sibling) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  if (!doc || !data || size == 0 || !glyph_names || count < 1 || count > 256)
    return nullptr;
  const auto span = pdfium::make_span(data, size);
  auto program = std::make_unique<CFX_Font>();
  // Loaded here to read glyph numbers, widths and metrics. What goes into the document is taken
  // from the caller's bytes, by Type1Portions.
  if (!program->LoadEmbedded(span, /*force_vertical=*/false, /*object_tag=*/0))
    return nullptr;
  FXFT_FaceRec* face = program->GetFaceRec();
  // FreeType also opens other formats under the same call. Their bytes do not belong in a
  // "FontFile" stream, so the name of the format must be exactly "Type 1".
  const char* format = face ? FT_Get_Font_Format(face) : nullptr;
  if (!format || strcmp(format, "Type 1") != 0)
    return nullptr;

  // The lowest and highest used codes, which become FirstChar and LastChar. Both stay -1 when no
  // code has a name, and then there is nothing to make.
  int first = -1, last = -1;
  std::vector<int> widths(count, 0);
  for (int c = 0; c < count; ++c) {
    if (!glyph_names[c] || !glyph_names[c][0])
      continue;
    // The names are looked up in the program itself. Index 0 means that the name was not found;
    // the code keeps its place in the encoding with width 0.
    const FT_UInt glyph = FT_Get_Name_Index(face, const_cast<FT_String*>(glyph_names[c]));
    widths[c] = glyph ? program->GetGlyphWidth(glyph) : 0;
    if (first < 0)
      first = c;
    last = c;
  }
  if (first < 0)
    return nullptr;

  // The descriptor and program of the sibling part, or new ones.
  uint32_t descriptor_number = 0;
  // The sibling is used just when its descriptor is an indirect object, since a second font can
  // refer to it by number alone. Otherwise the number stays 0 and a new descriptor is written.
  CPDF_Font* sibling_font = sibling ? CPDFFontFromFPDFFont(sibling) : nullptr;
  if (sibling_font && sibling_font->GetFontDict()) {
    const CPDF_Object* ref = sibling_font->GetFontDict()->GetObjectFor("FontDescriptor");
    if (ref && ref->AsReference())
      descriptor_number = ref->AsReference()->GetRefObjNum();
  }
  ByteString name = program->GetPsName();
  if (name.IsEmpty())
    name = CFX_Font::kUntitledFontName;
  // Splitting the program and writing the descriptor are needed once for a group of parts. The
  // split comes before the first new object, so data it refuses leaves nothing behind in the
  // document.
  if (!descriptor_number) {
    std::vector<uint8_t> portions;
    size_t length1 = 0, length2 = 0;
    if (!Type1Portions(span, &portions, &length1, &length2))
      return nullptr;
    CPDF_Dictionary* descriptor = doc->NewIndirect<CPDF_Dictionary>();
    descriptor->SetNewFor<CPDF_Name>("Type", "FontDescriptor");
    descriptor->SetNewFor<CPDF_Name>("FontName", name);
    // The flags come from the face; the font is declared nonsymbolic because it carries an
    // explicit encoding by glyph names.
    int flags = FXFONT_NONSYMBOLIC;
    if (FXFT_Is_Face_fixedwidth(face))
      flags |= FXFONT_FIXED_PITCH;
    if (FXFT_Is_Face_Italic(face))
      flags |= FXFONT_ITALIC;
    descriptor->SetNewFor<CPDF_Number>("Flags", flags);
    descriptor->SetRectFor("FontBBox", CFX_FloatRect(program->GetBBox().value_or(FX_RECT())));
    // ItalicAngle and StemV are chosen from the italic and bold traits, not measured, and
    // CapHeight below takes the ascent.
    descriptor->SetNewFor<CPDF_Number>("ItalicAngle", program->IsItalic() ? -12 : 0);
    descriptor->SetNewFor<CPDF_Number>("Ascent", program->GetAscent());
    descriptor->SetNewFor<CPDF_Number>("Descent", program->GetDescent());
    descriptor->SetNewFor<CPDF_Number>("CapHeight", program->GetAscent());
    descriptor->SetNewFor<CPDF_Number>("StemV", program->IsBold() ? 120 : 70);
    CPDF_Stream* stream = doc->NewIndirect<CPDF_Stream>();
    stream->SetData(portions);
    // PDF needs the sizes of the three portions to find where the encrypted one starts and ends.
    // They count the stored bytes, so a program given as PFA has the lengths after its conversion.
    stream->GetDict()->SetNewFor<CPDF_Number>("Length1", static_cast<int>(length1));
    stream->GetDict()->SetNewFor<CPDF_Number>("Length2", static_cast<int>(length2));
    // The trailer is what remains: of 30000 bytes with 2000 clear and 27500 encrypted, 500. It is
    // 0 for a program without a trailer.
    stream->GetDict()->SetNewFor<CPDF_Number>(
        "Length3", static_cast<int>(portions.size() - length1 - length2));
    descriptor->SetNewFor<CPDF_Reference>("FontFile", doc, stream->GetObjNum());
    descriptor_number = descriptor->GetObjNum();
  }

  CPDF_Dictionary* font = doc->NewIndirect<CPDF_Dictionary>();
  // Stored with its explicit length and in hexadecimal, so an identifier may contain any bytes.
  // FPDFText_FindFontById compares the same entry.
  if (id && id_length > 0)
    font->SetNewFor<CPDF_String>("ZUPDF_FontID", ByteString(id, id_length), /*bHex=*/true);
  font->SetNewFor<CPDF_Name>("Type", "Font");
  font->SetNewFor<CPDF_Name>("Subtype", "Type1");
  font->SetNewFor<CPDF_Name>("BaseFont", name);
  font->SetNewFor<CPDF_Number>("FirstChar", first);
  font->SetNewFor<CPDF_Number>("LastChar", last);
  CPDF_Array* width_array = font->SetNewFor<CPDF_Array>("Widths");
  CPDF_Dictionary* encoding = font->SetNewFor<CPDF_Dictionary>("Encoding");
  encoding->SetNewFor<CPDF_Name>("Type", "Encoding");
  CPDF_Array* differences = encoding->SetNewFor<CPDF_Array>("Differences");
  // The code that the next name would get without a number before it. A number is written when a
  // gap breaks the run: codes 65, 66 and 70 give 65 /A /B 70 /F.
  int expected = -1;
  ByteString cmap;
  int mapped = 0;
  for (int c = first; c <= last; ++c) {
    // Written before the name is checked: "Widths" must have one element for each code from first
    // to last, and unused codes count with width 0.
    width_array->AppendNew<CPDF_Number>(widths[c]);
    if (!glyph_names[c] || !glyph_names[c][0])
      continue;
    if (c != expected)
      differences->AppendNew<CPDF_Number>(c);
    differences->AppendNew<CPDF_Name>(glyph_names[c]);
    expected = c + 1;
    // Codes without a Unicode value, or with one beyond the last code point, are drawn as usual
    // but get no entry in the map to Unicode.
    const uint32_t u = unicodes ? unicodes[c] : 0;
    if (u == 0 || u > 0x10FFFF)
      continue;
    char entry[40];
    if (u > 0xFFFF) {
      // Values above 0xFFFF are written as a UTF-16 surrogate pair. For U+1F600, v is 0xF600, the
      // high half D800 + 3D = D83D and the low half DC00 + 200 = DE00.
      const uint32_t v = u - 0x10000;
      snprintf(entry, sizeof(entry), "<%02X> <%04X%04X>\n", c, 0xD800 + (v >> 10),
               0xDC00 + (v & 0x3FF));
    } else {
      snprintf(entry, sizeof(entry), "<%02X> <%04X>\n", c, u);
    }
    // At most 100 entries a block.
    if (mapped % 100 == 0) {
      if (mapped)
        cmap += "endbfchar\n";
      cmap += "@@beginbfchar\n";
    }
    cmap += entry;
    ++mapped;
  }
  if (mapped) {
    cmap += "endbfchar\n";
    // Each block's count is filled in now that the blocks are known.
    ByteString counted;
    // Entries not yet assigned to a block. With 250 mapped codes the three markers get 100, 100
    // and 50.
    int left = mapped;
    for (size_t at = 0;;) {
      const auto found = cmap.Find("@@beginbfchar", at);
      if (!found.has_value()) {
        counted += cmap.Substr(at);
        break;
      }
      counted += cmap.Substr(at, found.value() - at);
      counted += ByteString::Format("%d beginbfchar", std::min(left, 100));
      left -= std::min(left, 100);
      // Skips the 13 characters of the marker "@@beginbfchar"; the line end after it is copied
      // with the next piece.
      at = found.value() + 13;
    }
    // The code space is one byte wide, <00> to <FF>, matching the two-digit codes written above.
    ByteString body =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n";
    body += counted;
    body += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    CPDF_Stream* to_unicode = doc->NewIndirect<CPDF_Stream>();
    to_unicode->SetData(body.raw_span());
    font->SetNewFor<CPDF_Reference>("ToUnicode", doc, to_unicode->GetObjNum());
  }
  // New or shared, the descriptor is referred to by number, so parts of one face do not repeat the
  // program.
  font->SetNewFor<CPDF_Reference>("FontDescriptor", doc, descriptor_number);
  // The document's font cache builds the font from the dictionary. Leak passes the reference on to
  // the caller, who has to close the font handle.
  return FPDFFontFromCPDFFont(CPDF_DocPageData::FromDocument(doc)->GetFont(font).Leak());
}

// Makes a second font over the program of an embedded Type0 font, with widths given by the caller.
// The base font is read and left unchanged; the new dictionaries share its descriptor and so its
// font program. The arrays glyphs and widths, and unicodes when given, run in parallel with count
// elements.
FPDF_EXPORT FPDF_FONT FPDF_CALLCONV FPDFText_LoadFontWithGlyphWidths(FPDF_DOCUMENT document,
                                                                     FPDF_FONT base,
                                                                     const uint32_t* glyphs,
                                                                     const int* widths,
                                                                     const uint32_t* unicodes,
                                                                     int count) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  CPDF_Font* base_font = base ? CPDFFontFromFPDFFont(base) : nullptr;
  if (!doc || !base_font || !glyphs || !widths || count < 1 || count > 0xFFFF)
    return nullptr;
  const CPDF_Dictionary* base_dict = base_font->GetFontDict();
  // Requires a base whose codes are two-byte glyph identifiers, Identity-H, and whose dictionary
  // has the mark of an embedded font under kZuEmbeddedFontKey.
  if (!base_dict || base_dict->GetObjNum() == 0 || base_dict->GetNameFor("Subtype") != "Type0" ||
      base_dict->GetNameFor("Encoding") != "Identity-H" ||
      !base_dict->GetBooleanFor(kZuEmbeddedFontKey, false)) {
    return nullptr;
  }
  const CPDF_Array* descendants = base_dict->GetArrayFor("DescendantFonts");
  const CPDF_Dictionary* base_cid = descendants ? descendants->GetDictAt(0) : nullptr;
  const CPDF_Dictionary* descriptor = base_cid ? base_cid->GetDictFor("FontDescriptor") : nullptr;
  // Codes are the program's glyph numbers.
  const CPDF_Object* map = base_cid ? base_cid->GetDirectObjectFor("CIDToGIDMap") : nullptr;
  // The descriptor must be an indirect object so that two fonts can refer to it. A missing
  // CIDToGIDMap counts as identity, while a stream map would break the rule that codes are glyph
  // numbers.
  if (!base_cid || !descriptor || descriptor->GetObjNum() == 0 ||
      (map && !(map->IsName() && map->GetString() == "Identity"))) {
    return nullptr;
  }
  const ByteString cid_type = base_cid->GetNameFor("Subtype");
  // Two kinds of program are accepted: TrueType in "FontFile2" and a complete OpenType file in
  // "FontFile3". A bare CFF program has another subtype there and is refused.
  const bool truetype = cid_type == "CIDFontType2" && descriptor->GetStreamFor("FontFile2");
  const CPDF_Stream* cff = descriptor->GetStreamFor("FontFile3");
  const bool opentype =
      cid_type == "CIDFontType0" && cff && cff->GetDict()->GetNameFor("Subtype") == "OpenType";
  if (!truetype && !opentype)
    return nullptr;
  // Maps ordered by glyph, so widths and Unicode entries are written in ascending order whatever
  // the order of the input.
  std::map<uint32_t, uint32_t> glyph_widths;
  std::map<uint32_t, uint32_t> glyph_unicodes;
  for (int i = 0; i < count; ++i) {
    // Glyph 0, a negative width or a number above 0xFFFF refuses the whole call, and so does a
    // glyph given twice, because emplace does not replace an earlier width. All this is checked
    // before an object is created.
    if (widths[i] < 0 || glyphs[i] == 0 || glyphs[i] > 0xFFFF ||
        !glyph_widths.emplace(glyphs[i], static_cast<uint32_t>(widths[i])).second) {
      return nullptr;
    }
    const uint32_t u = unicodes ? unicodes[i] : 0;
    // A surrogate half is not a character on its own and gets no mapping; neither does 0 or a
    // value above 0x10FFFF. The glyph still keeps its width.
    if (u != 0 && u <= 0x10FFFF && !(u >= 0xD800 && u < 0xE000))
      glyph_unicodes[glyphs[i]] = u;
  }

  ByteString blocks;
  ByteString entries;
  int mapped = 0;
  // Closes a block: entries are gathered first, so their number can be written in front of them.
  // With nothing gathered it does nothing, which matters for the last call when the count is a
  // multiple of 100.
  auto flush = [&]() {
    if (!mapped)
      return;
    blocks += ByteString::Format("%d beginbfchar\n", mapped) + entries + "endbfchar\n";
    entries.clear();
    mapped = 0;
  };
  for (const auto& it : glyph_unicodes) {
    char entry[48];
    const uint32_t u = it.second;
    // The same surrogate split as for a one-byte font, but the code has four digits because it is
    // a two-byte glyph number.
    if (u > 0xFFFF) {
      const uint32_t v = u - 0x10000;
      snprintf(entry, sizeof(entry), "<%04X> <%04X%04X>\n", it.first, 0xD800 + (v >> 10),
               0xDC00 + (v & 0x3FF));
    } else {
      snprintf(entry, sizeof(entry), "<%04X> <%04X>\n", it.first, u);
    }
    entries += entry;
    // At most 100 entries a block.
    if (++mapped == 100)
      flush();
  }
  flush();

  CPDF_Dictionary* cid_font = doc->NewIndirect<CPDF_Dictionary>();
  // Copies just the entries that describe the face. Widths are left out, since they are what
  // differs. A cloned reference still refers to the same object, so the descriptor is shared.
  for (const char* key :
       {"Type", "Subtype", "BaseFont", "CIDSystemInfo", "FontDescriptor", "CIDToGIDMap"}) {
    if (const CPDF_Object* value = base_cid->GetObjectFor(key))
      cid_font->SetFor(key, value->Clone());
  }
  // Glyphs that the caller did not list get width 0, not the PDF default of 1000.
  cid_font->SetNewFor<CPDF_Number>("DW", 0);
  ZuAppendCidWidths(cid_font->SetNewFor<CPDF_Array>("W"), glyph_widths);

  CPDF_Dictionary* font = doc->NewIndirect<CPDF_Dictionary>();
  font->SetNewFor<CPDF_Name>("Type", "Font");
  font->SetNewFor<CPDF_Name>("Subtype", "Type0");
  font->SetNewFor<CPDF_Name>("BaseFont", base_dict->GetNameFor("BaseFont"));
  font->SetNewFor<CPDF_Name>("Encoding", "Identity-H");
  font->SetNewFor<CPDF_Array>("DescendantFonts")
      ->AppendNew<CPDF_Reference>(doc, cid_font->GetObjNum());
  // An identifier of its own: the content writer names fonts by base name and identifier, and
  // two such fonts of one face differ in their widths.
  const CPDF_Object* base_id = base_dict->GetDirectObjectFor("ZUPDF_FontID");
  // The new dictionary's own object number makes the identifier unique in the document: a base
  // identifier "abc" and object 57 give "abc|widths|57". A base without an identifier gives
  // "|widths|57".
  ZuSetFontId(font, (base_id && base_id->IsString() ? base_id->GetString() : ByteString()) +
                        ByteString::Format("|widths|%u", font->GetObjNum()));
  // Without any valid Unicode value the font has no map, rather than an empty one.
  if (!blocks.IsEmpty()) {
    ByteString body =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    body += blocks;
    body += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    CPDF_Stream* to_unicode = doc->NewIndirect<CPDF_Stream>();
    to_unicode->SetData(body.raw_span());
    font->SetNewFor<CPDF_Reference>("ToUnicode", doc, to_unicode->GetObjNum());
  }
  return FPDFFontFromCPDFFont(CPDF_DocPageData::FromDocument(doc)->GetFont(font).Leak());
}

// Sets the text from Unicode segments, with a kerning in each gap between them. Unlike
// FPDFTextObj_SetCharCodes, a segment may hold several characters, which are turned into codes of
// the object's current font. When given, kernings must have count - 1 values.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFTextObj_SetSegments(FPDF_PAGEOBJECT text_object,
                                                            int count,
                                                            const FPDF_WIDESTRING* segments,
                                                            const float* kernings) {
  CPDF_TextObject* text = TextObjectOf(text_object);
  if (!text || count < 1 || !segments)
    return false;
  RetainPtr<CPDF_Font> font = text->GetFont();
  if (!font)
    return false;
  std::vector<ByteString> codes(count);
  size_t total = 0;
  for (int i = 0; i < count; ++i) {
    // Each segment ends at its zero unit, and a null segment counts as empty.
    for (const FPDF_WCHAR* unit = segments[i]; unit && *unit; ++unit)
      font->AppendChar(&codes[i], font->CharCodeFromUnicode(*unit));
    total += codes[i].GetLength();
  }
  // The engine's setter needs at least one item; count = 1 with an empty segment has none.
  if (count == 1 && total == 0)
    return false;
  std::vector<float> kerns(count - 1, 0.0f);
  if (kernings)
    kerns.assign(kernings, kernings + count - 1);
  text->SetSegments(codes.data(), kerns, count);
  return true;
}

// The number is also the limit for the index of FPDFTextObj_GetItemQuad. It is 0 for an object
// that is not text.
FPDF_EXPORT int FPDF_CALLCONV FPDFTextObj_CountItems(FPDF_PAGEOBJECT text_object) {
  CPDF_TextObject* text = TextObjectOf(text_object);
  return text ? static_cast<int>(text->CountItems()) : 0;
}

// Both positions are passed on as pointers, so the text object can change them for the caller. A
// result of 0 also stands for a handle that is not text or a missing position.
FPDF_EXPORT int FPDF_CALLCONV FPDFTextObj_DeleteItems(FPDF_PAGEOBJECT text_object,
                                                      int* first,
                                                      int* last,
                                                      int bExtendFirst,
                                                      int bExtendLast,
                                                      int bCountOnly) {
  CPDF_TextObject* text = TextObjectOf(text_object);
  if (!text || !first || !last)
    return 0;
  return text->DeleteItems(first, last, !!bExtendFirst, !!bExtendLast, !!bCountOnly);
}

// The index goes to the text object as it is; true says that the handle was text, not that the
// origin moved.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFTextObj_MoveOriginToItem(FPDF_PAGEOBJECT text_object,
                                                                 int index) {
  CPDF_TextObject* text = TextObjectOf(text_object);
  if (!text)
    return false;
  text->MoveOriginToItem(index);
  return true;
}

// The copy belongs to no page. The caller owns it until it is inserted into a page or destroyed.
FPDF_EXPORT FPDF_PAGEOBJECT FPDF_CALLCONV FPDFTextObj_Clone(FPDF_PAGEOBJECT text_object) {
  CPDF_TextObject* text = TextObjectOf(text_object);
  if (!text)
    return nullptr;
  std::unique_ptr<CPDF_TextObject> copy = text->Clone();
  // The copy must not claim the original's place in a content stream. Unbound and marked as
  // changed, it is written as new content once it is on a page.
  copy->SetContentStream(CPDF_PageObject::kNoContentStream);
  copy->SetContentStreams({});
  copy->SetDirty(true);
  return FPDFPageObjectFromCPDFPageObject(copy.release());
}

namespace {

// The first font dictionary that a font resource of a node of the page tree (its own
// resources, not inherited ones) refers to and that |wanted| accepts; null when none.
CPDF_Dictionary* FindPageTreeFont(CPDF_Document* doc,
                                  const std::function<bool(const CPDF_Dictionary&)>& wanted) {
  if (!doc->GetRoot())
    return nullptr;
  // The page tree breadth first, each node once.
  std::deque<CPDF_Dictionary*> queue;
  // Keeps a damaged tree, in which a node is its own descendant or hangs under two parents, from
  // being walked endlessly or twice.
  std::set<CPDF_Dictionary*> seen;
  if (CPDF_Dictionary* root = doc->GetRoot()->GetDictFor("Pages")) {
    queue.push_back(root);
    seen.insert(root);
  }
  while (!queue.empty()) {
    CPDF_Dictionary* node = queue.front();
    queue.pop_front();
    CPDF_Dictionary* resources = node->GetDictFor("Resources");
    CPDF_Dictionary* fonts = resources ? resources->GetDictFor("Font") : nullptr;
    if (fonts) {
      // The lock is held while the predicate runs, so the predicate must not change this font
      // dictionary.
      CPDF_DictionaryLocker locker(fonts);
      for (const auto& it : locker) {
        CPDF_Dictionary* font_dict = ToDictionary(it.second->GetDirect());
        if (font_dict && wanted(*font_dict))
          return font_dict;
      }
    }
    // A page has no "Kids" and ends its branch; an intermediate node adds its children behind the
    // nodes already waiting, which gives the breadth-first order.
    if (CPDF_Array* kids = node->GetArrayFor("Kids")) {
      for (size_t i = 0; i < kids->size(); ++i) {
        CPDF_Dictionary* kid = kids->GetDictAt(i);
        if (kid && seen.insert(kid).second)
          queue.push_back(kid);
      }
    }
  }
  return nullptr;
}

}  // namespace

// Searches the resources of the page tree, so a font made earlier but not yet named there is not
// found. The caller gets a reference of its own to the font.
FPDF_EXPORT FPDF_FONT FPDF_CALLCONV FPDFText_FindFontById(FPDF_DOCUMENT document,
                                                          const char* id,
                                                          int length) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  if (!doc || !id || length <= 0)
    return nullptr;
  // Built with the length, not up to a NUL, to match identifiers that contain zero bytes.
  const ByteString wanted(id, length);
  // A saved subset has only the glyphs drawn when it was written: new text needs the face.
  CPDF_Dictionary* font_dict = FindPageTreeFont(doc, [&wanted](const CPDF_Dictionary& dict) {
    const CPDF_String* value = ToString(dict.GetDirectObjectFor("ZUPDF_FontID"));
    return value && value->GetString() == wanted &&
           !ZuIsSubsetFontName(dict.GetNameFor("BaseFont"));
  });
  RetainPtr<CPDF_Font> font =
      font_dict ? CPDF_DocPageData::FromDocument(doc)->GetFont(font_dict) : nullptr;
  return font ? FPDFFontFromCPDFFont(font.Leak()) : nullptr;
}

namespace {

// The glyphs that the widths "W" of the CID font |cid_font| list.
std::set<uint32_t> ListedGlyphs(const CPDF_Dictionary* cid_font) {
  std::set<uint32_t> glyphs;
  const CPDF_Array* widths = cid_font ? cid_font->GetArrayFor("W") : nullptr;
  // "W" mixes two forms of different length, so the step is chosen inside the loop: two elements
  // for a list, three for a range.
  for (size_t i = 0; widths && i < widths->size();) {
    const CPDF_Object* first = widths->GetDirectObjectAt(i);
    const CPDF_Object* next = widths->GetDirectObjectAt(i + 1);
    // An element that is not a number, or a last one with nothing after it, ends the reading;
    // glyphs found so far are kept.
    if (!first || !first->IsNumber() || !next)
      break;
    const int start = first->GetInteger();
    // The list form counts up from its first glyph: 5 [500 600] lists glyphs 5 and 6.
    if (const CPDF_Array* run = next->AsArray()) {
      // c [w1 w2 ...]
      for (size_t n = 0; n < run->size() && start >= 0; ++n)
        glyphs.insert(static_cast<uint32_t>(start) + static_cast<uint32_t>(n));
      i += 2;
    } else {
      // c_first c_last w
      const int last = next->GetInteger();
      // The range form gives one width to several glyphs: 10 12 500 lists 10, 11 and 12. The limit
      // of 65536 stops a damaged range from filling the set with numbers beyond two-byte codes.
      for (int g = std::max(start, 0); g <= last && g - start < 65536; ++g)
        glyphs.insert(static_cast<uint32_t>(g));
      i += 3;
    }
  }
  return glyphs;
}

}  // namespace

// Looks for a subset font in the page's own resources that can already draw the given text, so
// that no other font has to be added. The arrays characters and glyphs are parallel, and a font
// qualifies when it covers each pair.
FPDF_EXPORT FPDF_FONT FPDF_CALLCONV FPDFText_FindSubsetFontOnPage(FPDF_PAGE page,
                                                                  const char* id,
                                                                  int length,
                                                                  const uint32_t* characters,
                                                                  const uint32_t* glyphs,
                                                                  int count) {
  CPDF_Page* pdf_page = CPDFPageFromFPDFPage(page);
  CPDF_Document* doc = pdf_page ? pdf_page->GetDocument() : nullptr;
  if (!doc || !id || length <= 0 || !characters || !glyphs || count < 1)
    return nullptr;
  const CPDF_Dictionary* resources = pdf_page->GetPageResources();
  const CPDF_Dictionary* fonts = resources ? resources->GetDictFor("Font") : nullptr;
  if (!fonts)
    return nullptr;
  const ByteString wanted(id, length);
  CPDF_DictionaryLocker locker(fonts);
  for (const auto& it : locker) {
    CPDF_Dictionary* dict = ToDictionary(it.second->GetDirect());
    if (!dict)
      continue;
    const CPDF_String* value = ToString(dict->GetDirectObjectFor("ZUPDF_FontID"));
    // The counterpart of FPDFText_FindFontById, which passes over subset names: here the name must
    // be that of a subset. Identity-H makes a code equal to a glyph number, on which the
    // comparison below relies.
    if (!value || value->GetString() != wanted ||
        !ZuIsSubsetFontName(dict->GetNameFor("BaseFont")) ||
        dict->GetNameFor("Subtype") != "Type0" || dict->GetNameFor("Encoding") != "Identity-H") {
      continue;
    }
    const CPDF_Array* descendants = dict->GetArrayFor("DescendantFonts");
    // The widths serve as the list of glyphs in the subset: a glyph that is not listed there is
    // taken as missing.
    const std::set<uint32_t> listed =
        ListedGlyphs(descendants ? descendants->GetDictAt(0) : nullptr);
    bool covered = true;
    // One missing glyph is enough to reject the font, and the loop stops there.
    for (int i = 0; i < count && covered; ++i)
      covered = listed.count(glyphs[i]) > 0;
    RetainPtr<CPDF_Font> font =
        covered ? CPDF_DocPageData::FromDocument(doc)->GetFont(dict) : nullptr;
    // The glyph alone is not enough: the font must also map the character back to that same code,
    // or text typed with it would get another glyph. Resetting the font ends this loop through its
    // condition, and the search goes on with the next font.
    for (int i = 0; font && i < count; ++i) {
      // Characters above 0xFFFF are refused before the cast, since wchar_t has 16 bits on some
      // platforms and would cut them off.
      if (characters[i] > 0xFFFF ||
          font->CharCodeFromUnicode(static_cast<wchar_t>(characters[i])) != glyphs[i]) {
        font.Reset();
      }
    }
    if (font)
      return FPDFFontFromCPDFFont(font.Leak());
  }
  return nullptr;
}

namespace {

// The lookup takes a pointer to the name and may rewrite it, so it works on a copy and the
// caller's string is untouched.
absl::optional<CFX_FontMapper::StandardFont> StandardFontOf(const char* name) {
  if (!name)
    return absl::nullopt;
  ByteString copy(name);
  return CFX_FontMapper::GetStandardFontName(&copy);
}

RetainPtr<CPDF_Font> FontOf(FPDF_PAGEOBJECT object) {
  CPDF_TextObject* text = TextObjectOf(object);
  return text ? text->GetFont() : nullptr;
}

// Returns the size needed with the NUL, copied or not, so a caller can ask first with a null
// buffer. "Arial" needs 6: with a length of 5 nothing is written and 6 is returned.
int CopyOut(const ByteString& text, char* buffer, int length) {
  const int needed = static_cast<int>(text.GetLength()) + 1;
  if (buffer && length >= needed)
    memcpy(buffer, text.c_str(), needed);
  return needed;
}

// One of the font's names, from its program or from its dictionary (0 when |from_dict|
// is null), copied out with its NUL.
int CopyFontName(FPDF_PAGEOBJECT object,
                 int from_program,
                 char* buffer,
                 int length,
                 ByteString (CFX_Font::*program_name)() const,
                 ByteString (*from_dict)(const CPDF_Font&)) {
  RetainPtr<CPDF_Font> font = FontOf(object);
  // 0 means that there is no such name to give. An existing but empty name returns 1, for its NUL.
  if (!font || (!from_program && !from_dict))
    return 0;
  // The member pointer picks the name read from the loaded program; the function pointer reads the
  // same kind of name from the PDF font.
  return CopyOut(from_program ? (font->GetFont()->*program_name)() : from_dict(*font), buffer,
                 length);
}

}  // namespace

// Gives a document font for a standard font name, reusing an equal dictionary from the page tree
// before making a new one. Repeated use over several sessions therefore does not add a font object
// each time.
FPDF_EXPORT FPDF_FONT FPDF_CALLCONV FPDFText_LoadSharedStandardFont(FPDF_DOCUMENT document,
                                                                    const char* name) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  if (!doc || !StandardFontOf(name).has_value())
    return nullptr;
  // The dictionary content generation would write for the stock font, made once.
  RetainPtr<CPDF_Font> stock = CPDF_Font::GetStockFont(doc, ByteStringView(name));
  if (!stock || !stock->IsType1Font())
    return nullptr;
  const ByteString base_font = stock->GetBaseFontName();
  const CPDF_FontEncoding* encoding = stock->AsType1Font()->GetEncoding();
  // Turns the encoding into the PDF object that would be written for it: a name for a predefined
  // encoding, otherwise a dictionary, or null when there is nothing to write.
  RetainPtr<CPDF_Object> encoding_object =
      encoding ? encoding->Realize(doc->GetByteStringPool()) : nullptr;
  const CPDF_Name* encoding_name = encoding_object ? encoding_object->AsName() : nullptr;
  // A page that draws it already (a session before, an earlier text of this one) has that
  // dictionary: found again, it makes no new object.
  CPDF_Dictionary* dict = nullptr;
  // Reuse is tried when the encoding is a name or absent, since these can be compared directly. An
  // encoding dictionary goes straight to a new font.
  if (!encoding_object || encoding_name) {
    dict = FindPageTreeFont(doc, [&](const CPDF_Dictionary& font) {
      const CPDF_Object* font_encoding = font.GetDirectObjectFor("Encoding");
      // Absent must match absent: a font without an encoding entry is not the same as one that
      // names an encoding.
      const bool same_encoding = encoding_name
                                     ? font_encoding && font_encoding->AsName() &&
                                           font_encoding->GetString() == encoding_name->GetString()
                                     : !font_encoding;
      if (font.GetNameFor("Subtype") != "Type1" || font.GetNameFor("BaseFont") != base_font ||
          !same_encoding)
        return false;
      // Nothing beside what the stock font has: no widths, descriptor or map of its own.
      CPDF_DictionaryLocker locker(&font);
      // Any key outside this list, such as "Widths", "FontDescriptor" or "ToUnicode", could change
      // how text is measured or read, so that font is not shared. "Name" is allowed because it
      // does not affect this.
      for (const auto& it : locker) {
        if (it.first != "Type" && it.first != "Subtype" && it.first != "BaseFont" &&
            it.first != "Encoding" && it.first != "Name")
          return false;
      }
      return true;
    });
  }
  if (!dict) {
    dict = doc->NewIndirect<CPDF_Dictionary>();
    dict->SetNewFor<CPDF_Name>("Type", "Font");
    dict->SetNewFor<CPDF_Name>("Subtype", "Type1");
    dict->SetNewFor<CPDF_Name>("BaseFont", base_font);
    // Left out when the stock font has no encoding to write, which is the form the search above
    // matches by a missing entry.
    if (encoding_object)
      dict->SetFor("Encoding", encoding_object);
  }
  RetainPtr<CPDF_Font> font = CPDF_DocPageData::FromDocument(doc)->GetFont(dict);
  return font ? FPDFFontFromCPDFFont(font.Leak()) : nullptr;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFFont_IsStandardFontName(const char* name) {
  return StandardFontOf(name).has_value();
}

// The index is the value of the font mapper's enumeration, -1 for a name it does not know or for
// null.
FPDF_EXPORT int FPDF_CALLCONV FPDFFont_GetStandardFontIndex(const char* name) {
  absl::optional<CFX_FontMapper::StandardFont> font = StandardFontOf(name);
  return font.has_value() ? static_cast<int>(font.value()) : -1;
}

// Gives the program built into the font manager without copying it, so the caller must not free or
// change the bytes. Either output may be null when it is not wanted, and neither is set on
// failure.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFFont_GetStandardFontData(const char* name,
                                                                 const uint8_t** data,
                                                                 uint32_t* size) {
  absl::optional<CFX_FontMapper::StandardFont> font = StandardFontOf(name);
  if (!font.has_value())
    return false;
  pdfium::span<const uint8_t> program = CFX_FontMgr::GetStandardFont(font.value());
  if (program.empty())
    return false;
  if (data)
    *data = program.data();
  if (size)
    *size = static_cast<uint32_t>(program.size());
  return true;
}

// The two sources can differ: the dictionary's name is what the PDF states, while the program's is
// read from the font that is actually loaded, which may be a substitute.
FPDF_EXPORT int FPDF_CALLCONV FPDFTextObj_GetBaseFontName(FPDF_PAGEOBJECT text_object,
                                                          int fromProgram,
                                                          char* buffer,
                                                          int length) {
  return CopyFontName(text_object, fromProgram, buffer, length, &CFX_Font::GetBaseFontName,
                      [](const CPDF_Font& font) { return font.GetBaseFontName(); });
}

FPDF_EXPORT int FPDF_CALLCONV FPDFTextObj_GetFontPsName(FPDF_PAGEOBJECT text_object,
                                                        int fromProgram,
                                                        char* buffer,
                                                        int length) {
  // The dictionary has no PostScript name: 0 without |fromProgram|.
  return CopyFontName(text_object, fromProgram, buffer, length, &CFX_Font::GetPsName, nullptr);
}

// Without fromProgram the family comes from the PDF font's own record of it, not from the loaded
// program.
FPDF_EXPORT int FPDF_CALLCONV FPDFTextObj_GetFontFamilyName(FPDF_PAGEOBJECT text_object,
                                                            int fromProgram,
                                                            char* buffer,
                                                            int length) {
  return CopyFontName(text_object, fromProgram, buffer, length, &CFX_Font::GetFamilyName,
                      [](const CPDF_Font& font) { return font.GetZuFontFamily(); });
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFTextObj_IsStandardFont(FPDF_PAGEOBJECT text_object) {
  RetainPtr<CPDF_Font> font = FontOf(text_object);
  return font && font->IsStandardFont();
}

FPDF_EXPORT int FPDF_CALLCONV FPDFTextObj_GetStandardFontIndex(FPDF_PAGEOBJECT text_object) {
  RetainPtr<CPDF_Font> font = FontOf(text_object);
  if (!font || !font->IsStandardFont())
    return -1;
  // Goes through the same lookup by name as the public function, so both give one numbering. The
  // result can still be -1 when the base name is not known there.
  return FPDFFont_GetStandardFontIndex(font->GetBaseFontName().c_str());
}

// -1 tells an object without a font from any weight that the font reports.
FPDF_EXPORT int FPDF_CALLCONV FPDFTextObj_GetFontWeight(FPDF_PAGEOBJECT text_object) {
  RetainPtr<CPDF_Font> font = FontOf(text_object);
  return font ? font->GetZuFontWeight() : -1;
}

FPDF_EXPORT int FPDF_CALLCONV FPDFTextObj_IsItalic(FPDF_PAGEOBJECT text_object, int fromProgram) {
  RetainPtr<CPDF_Font> font = FontOf(text_object);
  if (!font)
    return 0;
  if (fromProgram)
    return font->GetFont()->IsItalic() ? 1 : 0;
  // This is the flag bit itself, not 1, so callers should test for non-zero.
  return font->GetFontFlags() & FXFONT_ITALIC;
}

// Describes an embedded program alone, not a substitute: for a font that is not embedded, or whose
// face did not load, the result is 0. Any other result has the embedded bit set, so an upright
// regular face still differs from no program.
FPDF_EXPORT int FPDF_CALLCONV FPDFTextObj_GetFontProgramTraits(FPDF_PAGEOBJECT text_object) {
  RetainPtr<CPDF_Font> font = FontOf(text_object);
  if (!font || !font->IsEmbedded())
    return 0;
  const CFX_Font* program = font->GetFont();
  if (!program || !program->GetFace())
    return 0;
  return FPDF_ZU_PROGRAM_EMBEDDED | (program->IsFixedWidth() ? FPDF_ZU_PROGRAM_FIXED_PITCH : 0) |
         (program->IsBold() ? FPDF_ZU_PROGRAM_BOLD : 0) |
         (program->IsItalic() ? FPDF_ZU_PROGRAM_ITALIC : 0);
}

// Gives the corners of one character's box in the order bottom left, bottom right, top right, top
// left, after the text matrix. A turned or slanted text therefore gives a turned or slanted quad,
// not an upright rectangle.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFTextObj_GetItemQuad(FPDF_PAGEOBJECT text_object,
                                                            int index,
                                                            FS_QUADPOINTSF* quad) {
  CPDF_TextObject* text = TextObjectOf(text_object);
  if (!text || !quad || index < 0 || static_cast<size_t>(index) >= text->CountItems())
    return false;
  RetainPtr<CPDF_Font> font = text->GetFont();
  // Items also include the kernings between characters. They carry the invalid code and have no
  // box, so the call returns false for them.
  const CPDF_TextObject::Item item = text->GetItemInfo(index);
  if (!font || item.m_CharCode == CPDF_Font::kInvalidCharCode)
    return false;
  // Font metrics are in thousandths of the font size. At size 12 the factor is 0.012, so an ascent
  // of 750 gives 9 and a descent of -250 gives -3. The width from GetCharWidth is already scaled.
  const float size = text->GetFontSize() / 1000;
  float width = text->GetCharWidth(item.m_CharCode);
  float bottom = font->GetTypeDescent() * size;
  float top = font->GetTypeAscent() * size;
  // Some fonts state no usable ascent and descent. The height then comes from the box of this
  // character, so it can differ from one character to the next.
  if (top - bottom < 0.0001f) {
    const FX_RECT box = font->GetCharBBox(item.m_CharCode);
    bottom = box.bottom * size;
    top = box.top * size;
  }
  // A character such as a space can have an empty box too; the quad then gets the height of one
  // font size, so that it is never flat.
  if (top - bottom < 0.0001f)
    top = bottom + text->GetFontSize();
  const CFX_Matrix matrix = text->GetTextMatrix();
  // The corners are built around the item's origin in text space and transformed one by one, which
  // keeps rotation and skew.
  const CFX_PointF corners[4] = {
      matrix.Transform(CFX_PointF(item.m_Origin.x, item.m_Origin.y + bottom)),
      matrix.Transform(CFX_PointF(item.m_Origin.x + width, item.m_Origin.y + bottom)),
      matrix.Transform(CFX_PointF(item.m_Origin.x + width, item.m_Origin.y + top)),
      matrix.Transform(CFX_PointF(item.m_Origin.x, item.m_Origin.y + top))};
  quad->x1 = corners[0].x;
  quad->y1 = corners[0].y;
  quad->x2 = corners[1].x;
  quad->y2 = corners[1].y;
  quad->x3 = corners[2].x;
  quad->y3 = corners[2].y;
  quad->x4 = corners[3].x;
  quad->y4 = corners[3].y;
  return true;
}

FPDF_EXPORT int FPDF_CALLCONV FPDFPageObj_CountClipTexts(FPDF_PAGEOBJECT page_object) {
  CPDF_PageObject* object = CPDFPageObjectFromFPDFPageObject(page_object);
  // An object without any clipping has no clip data behind the path, and its text list must not be
  // asked for.
  if (!object || !object->m_ClipPath.HasRef())
    return 0;
  return static_cast<int>(object->m_ClipPath.GetTextCount());
}

// The returned text still belongs to the clip path of the page object, so the caller must not
// destroy it or use it after that object is gone.
FPDF_EXPORT FPDF_PAGEOBJECT FPDF_CALLCONV FPDFPageObj_GetClipText(FPDF_PAGEOBJECT page_object,
                                                                  int index) {
  CPDF_PageObject* object = CPDFPageObjectFromFPDFPageObject(page_object);
  if (!object || !object->m_ClipPath.HasRef() || index < 0 ||
      static_cast<size_t>(index) >= object->m_ClipPath.GetTextCount()) {
    return nullptr;
  }
  return FPDFPageObjectFromCPDFPageObject(object->m_ClipPath.GetText(index));
}

// For changes that the engine does not notice by itself: a marked object has its content written
// anew when the page content is next generated. A null handle is ignored.
FPDF_EXPORT void FPDF_CALLCONV FPDFPageObj_MarkContentChanged(FPDF_PAGEOBJECT page_object) {
  if (CPDF_PageObject* object = CPDFPageObjectFromFPDFPageObject(page_object))
    object->SetDirty(true);
}
