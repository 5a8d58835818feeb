#include "pdf/doc/engine/zu_font_subset.h"

#include <hb-subset.h>
#include <hb.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "core/fpdfapi/font/cpdf_font.h"
#include "core/fpdfapi/page/cpdf_docpagedata.h"
#include "core/fpdfapi/page/cpdf_streamparser.h"
#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_boolean.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_name.h"
#include "core/fpdfapi/parser/cpdf_number.h"
#include "core/fpdfapi/parser/cpdf_parser.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "core/fpdfapi/parser/cpdf_stream_acc.h"
#include "core/fpdfapi/parser/cpdf_string.h"
#include "core/fpdfapi/parser/fpdf_parser_utility.h"
#include "core/fxcrt/fx_extension.h"
#include "pdf/doc/engine/zu_font_embed.h"

const char kZuEmbeddedFontKey[] = "ZUPDF_Embedded";

namespace {

struct HbBlobFree {
  void operator()(hb_blob_t* blob) const { hb_blob_destroy(blob); }
};
struct HbFaceFree {
  void operator()(hb_face_t* face) const { hb_face_destroy(face); }
};
struct HbInputFree {
  void operator()(hb_subset_input_t* input) const { hb_subset_input_destroy(input); }
};
using HbBlob = std::unique_ptr<hb_blob_t, HbBlobFree>;
using HbFace = std::unique_ptr<hb_face_t, HbFaceFree>;
using HbInput = std::unique_ptr<hb_subset_input_t, HbInputFree>;

using Substitutes = std::map<uint32_t, RetainPtr<const CPDF_Object>>;

// Written under the engine lock, as every write is.
std::map<const CPDF_Document*, Substitutes>& Registry() {
  static auto* registry = new std::map<const CPDF_Document*, Substitutes>;
  return *registry;
}

// A font embedded in this session whose program can be cut down.
struct Candidate {
  CPDF_Dictionary* font = nullptr;      // the font dictionary content names
  CPDF_Dictionary* cid_font = nullptr;  // its descendant, for a Type0 font
  CPDF_Dictionary* descriptor = nullptr;
  const CPDF_Stream* file = nullptr;
  bool truetype_file = false;  // FontFile2 (Length1 follows the data)
  RetainPtr<CPDF_Font> engine_font;
  std::set<uint32_t> codes;
  bool named_by_da = false;
};

uint32_t ReferenceNumber(const CPDF_Dictionary* dict, const ByteString& key) {
  const CPDF_Object* object = dict ? dict->GetObjectFor(key) : nullptr;
  const CPDF_Reference* ref = object ? object->AsReference() : nullptr;
  return ref ? ref->GetRefObjNum() : 0;
}

// The font of |dict| when the program embedded it in this session (every object past the
// file's last) as a TrueType or OpenType program not yet cut down; fills |out|.
bool MakeCandidate(CPDF_Document* doc, CPDF_Dictionary* dict, uint32_t file_last, Candidate* out) {
  if (!dict->GetBooleanFor(kZuEmbeddedFontKey, false) || dict->GetObjNum() <= file_last ||
      ZuIsSubsetFontName(dict->GetNameFor("BaseFont"))) {
    return false;
  }
  const ByteString subtype = dict->GetNameFor("Subtype");
  CPDF_Dictionary* cid_font = nullptr;
  if (subtype == "Type0") {
    if (dict->GetNameFor("Encoding") != "Identity-H")
      return false;
    CPDF_Array* descendants = dict->GetArrayFor("DescendantFonts");
    cid_font = descendants ? descendants->GetDictAt(0) : nullptr;
    if (!cid_font || cid_font->GetObjNum() <= file_last)
      return false;
    // Glyph numbers are the codes: a CID to glyph map other than the identity is not ours.
    const CPDF_Object* map = cid_font->GetDirectObjectFor("CIDToGIDMap");
    if (map && !(map->IsName() && map->GetString() == "Identity"))
      return false;
  } else if (subtype != "TrueType" && subtype != "Type1") {
    return false;
  }
  CPDF_Dictionary* descriptor = (cid_font ? cid_font : dict)->GetDictFor("FontDescriptor");
  if (!descriptor || descriptor->GetObjNum() <= file_last)
    return false;
  const CPDF_Stream* file = descriptor->GetStreamFor("FontFile2");
  bool truetype = true;
  if (!file) {
    // Bare CFF and Type 1 programs are no OpenType font that the subsetter reads.
    file = descriptor->GetStreamFor("FontFile3");
    if (!file || file->GetDict()->GetNameFor("Subtype") != "OpenType")
      return false;
    truetype = false;
  }
  if (file->GetObjNum() <= file_last)
    return false;
  out->font = dict;
  out->cid_font = cid_font;
  out->descriptor = descriptor;
  out->file = file;
  out->truetype_file = truetype;
  out->engine_font = CPDF_DocPageData::FromDocument(doc)->GetFont(dict);
  return !!out->engine_font;
}

CPDF_Dictionary* InheritedResources(CPDF_Dictionary* page) {
  std::set<CPDF_Dictionary*> seen;
  for (CPDF_Dictionary* node = page; node && seen.insert(node).second;
       node = node->GetDictFor("Parent")) {
    if (CPDF_Dictionary* resources = node->GetDictFor("Resources"))
      return resources;
  }
  return nullptr;
}

using FontNames = std::map<ByteString, Candidate*>;

FontNames CandidatesNamedBy(const CPDF_Dictionary* resources,
                            const std::map<const CPDF_Dictionary*, Candidate*>& candidates) {
  FontNames names;
  const CPDF_Dictionary* fonts = resources ? resources->GetDictFor("Font") : nullptr;
  if (!fonts)
    return names;
  CPDF_DictionaryLocker locker(fonts);
  for (const auto& it : locker) {
    const CPDF_Dictionary* font = ToDictionary(it.second->GetDirect());
    auto found = font ? candidates.find(font) : candidates.end();
    if (found != candidates.end())
      names[it.first] = found->second;
  }
  return names;
}

void AddCodes(Candidate* candidate, const CPDF_String* text) {
  if (!candidate || !text)
    return;
  const ByteString bytes = text->GetString();
  const ByteStringView view = bytes.AsStringView();
  size_t offset = 0;
  while (offset < view.GetLength()) {
    const size_t before = offset;
    candidate->codes.insert(candidate->engine_font->GetNextChar(view, &offset));
    if (offset <= before)
      break;
  }
}

// The codes that content |data| shows in each of the |names| fonts. Graphics states saved
// and restored keep their font; inline image data is passed over.
void ScanContent(pdfium::span<const uint8_t> data, const FontNames& names) {
  CPDF_StreamParser parser(data);
  std::vector<Candidate*> saved;
  Candidate* current = nullptr;
  ByteString last_name;
  RetainPtr<CPDF_Object> last_operand;
  while (true) {
    const CPDF_StreamParser::ElementType type = parser.ParseNextElement();
    if (type == CPDF_StreamParser::kEndOfData)
      break;
    if (type == CPDF_StreamParser::kName) {
      last_name = PDF_NameDecode(parser.GetWord().Substr(1));
      continue;
    }
    if (type == CPDF_StreamParser::kOther) {
      last_operand = parser.GetObject();
      continue;
    }
    if (type != CPDF_StreamParser::kKeyword)
      continue;
    const ByteStringView word = parser.GetWord();
    if (word == "Tf") {
      auto found = names.find(last_name);
      current = found != names.end() ? found->second : nullptr;
    } else if (word == "q") {
      saved.push_back(current);
    } else if (word == "Q") {
      if (!saved.empty()) {
        current = saved.back();
        saved.pop_back();
      }
    } else if (word == "Tj" || word == "'" || word == "\"") {
      AddCodes(current, last_operand ? last_operand->AsString() : nullptr);
    } else if (word == "TJ") {
      const CPDF_Array* items = last_operand ? last_operand->AsArray() : nullptr;
      for (size_t i = 0; items && i < items->size(); ++i)
        AddCodes(current, ToString(items->GetObjectAt(i)));
    } else if (word == "ID") {
      // The image data ends at the first EI between white space.
      const size_t size = data.size();
      size_t at = parser.GetPos() + 1;
      while (at + 2 < size &&
             !(PDFCharIsWhitespace(data[at - 1]) && data[at] == 'E' && data[at + 1] == 'I' &&
               (at + 2 == size || PDFCharIsWhitespace(data[at + 2]) ||
                PDFCharIsDelimiter(data[at + 2])))) {
        ++at;
      }
      parser.SetPos(static_cast<uint32_t>(std::min(at + 2, size)));
    }
    last_operand.Reset();
  }
}

void ScanStream(const CPDF_Stream* stream, const FontNames& names) {
  if (!stream || names.empty())
    return;
  auto acc = pdfium::MakeRetain<CPDF_StreamAcc>(stream);
  acc->LoadAllDataFiltered();
  ScanContent(acc->GetSpan(), names);
}

// The font names that the default appearance |da| sets with Tf.
std::vector<ByteString> DefaultAppearanceFonts(const ByteString& da) {
  std::vector<ByteString> fonts;
  CPDF_StreamParser parser(da.raw_span());
  ByteString last_name;
  while (true) {
    const CPDF_StreamParser::ElementType type = parser.ParseNextElement();
    if (type == CPDF_StreamParser::kEndOfData)
      break;
    if (type == CPDF_StreamParser::kName)
      last_name = PDF_NameDecode(parser.GetWord().Substr(1));
    else if (type == CPDF_StreamParser::kKeyword && parser.GetWord() == "Tf")
      fonts.push_back(last_name);
  }
  return fonts;
}

// Six capital letters from the glyphs the subset keeps, so that the same glyphs of the same
// face give the same name.
ByteString SubsetTag(const ByteString& name, const std::set<uint32_t>& glyphs) {
  uint64_t hash = 14695981039346656037ull;
  auto mix = [&hash](uint32_t value) {
    for (int i = 0; i < 4; ++i) {
      hash ^= (value >> (8 * i)) & 0xFF;
      hash *= 1099511628211ull;
    }
  };
  for (uint8_t c : name.raw_span())
    mix(c);
  for (uint32_t glyph : glyphs)
    mix(glyph);
  char tag[8];
  for (int i = 0; i < 6; ++i) {
    tag[i] = static_cast<char>('A' + hash % 26);
    hash /= 26;
  }
  tag[6] = '+';
  tag[7] = 0;
  return ByteString(tag);
}

// The glyphs |glyphs| of the program |data| as an OpenType font of the same glyph numbers,
// the characters |unicodes| kept in its character map; empty when the subsetter refuses.
std::vector<uint8_t> SubsetProgram(pdfium::span<const uint8_t> data,
                                   const std::set<uint32_t>& glyphs,
                                   const std::set<uint32_t>& unicodes) {
  HbBlob blob(hb_blob_create_or_fail(reinterpret_cast<const char*>(data.data()),
                                     static_cast<unsigned int>(data.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr));
  if (!blob)
    return {};
  // The engine loads the first face of a collection.
  HbFace face(hb_face_create(blob.get(), 0));
  HbInput input(hb_subset_input_create_or_fail());
  if (!face || !input || hb_face_get_glyph_count(face.get()) == 0)
    return {};
  hb_set_t* glyph_set = hb_subset_input_glyph_set(input.get());
  hb_set_t* unicode_set = hb_subset_input_unicode_set(input.get());
  for (uint32_t glyph : glyphs)
    hb_set_add(glyph_set, glyph);
  for (uint32_t unicode : unicodes)
    hb_set_add(unicode_set, unicode);
  hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_RETAIN_GIDS);
  HbFace subset(hb_subset_or_fail(face.get(), input.get()));
  if (!subset)
    return {};
  HbBlob result(hb_face_reference_blob(subset.get()));
  unsigned int length = 0;
  const char* bytes = result ? hb_blob_get_data(result.get(), &length) : nullptr;
  if (!bytes || length == 0)
    return {};
  return std::vector<uint8_t>(bytes, bytes + length);
}

// A ToUnicode map of two-byte codes for the codes drawn in |candidate|.
RetainPtr<CPDF_Stream> CidToUnicode(const Candidate& candidate) {
  ByteString entries;
  int count = 0;
  ByteString body =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  auto flush = [&]() {
    if (!count)
      return;
    body += ByteString::Format("%d beginbfchar\n", count);
    body += entries;
    body += "endbfchar\n";
    entries.clear();
    count = 0;
  };
  for (uint32_t code : candidate.codes) {
    if (code > 0xFFFF)
      continue;
    const WideString text = candidate.engine_font->UnicodeFromCharCode(code);
    if (text.IsEmpty())
      continue;
    ByteString hex;
    for (wchar_t c : text) {
      char utf16[8];
      const size_t n = FXSYS_ToUTF16BE(static_cast<uint32_t>(c), utf16);
      hex += ByteString(utf16, n);
    }
    entries += ByteString::Format("<%04X> <", code) + hex + ">\n";
    // At most 100 entries a block.
    if (++count == 100)
      flush();
  }
  flush();
  body += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  return pdfium::MakeRetain<CPDF_Stream>(body.raw_span(), pdfium::MakeRetain<CPDF_Dictionary>());
}

// The glyphs and characters that |candidate| draws, added to |glyphs| and |unicodes|.
void CollectGlyphs(const Candidate& candidate,
                   std::set<uint32_t>* glyphs,
                   std::set<uint32_t>* unicodes) {
  CPDF_Font* font = candidate.engine_font.Get();
  for (uint32_t code : candidate.codes) {
    if (candidate.cid_font) {
      glyphs->insert(code);
    } else {
      const int glyph = font->GlyphFromCharCode(code, nullptr);
      if (glyph > 0)
        glyphs->insert(static_cast<uint32_t>(glyph));
      // The character map of a simple font draws the codes: keep them as the program's
      // Unicode and symbol maps have them.
      unicodes->insert(code);
      unicodes->insert(0xF000 + code);
    }
    for (wchar_t c : font->UnicodeFromCharCode(code))
      unicodes->insert(static_cast<uint32_t>(c));
  }
}

// The subset objects of the fonts |group| (all over one program and descriptor) into |out|;
// nothing when the program can't be cut.
void Substitute(const std::vector<const Candidate*>& group, Substitutes* out) {
  if (group.empty())
    return;
  const Candidate& first = *group.front();
  std::set<uint32_t> glyphs = {0};
  std::set<uint32_t> unicodes;
  for (const Candidate* candidate : group)
    CollectGlyphs(*candidate, &glyphs, &unicodes);
  auto acc = pdfium::MakeRetain<CPDF_StreamAcc>(first.file);
  acc->LoadAllDataFiltered();
  const std::vector<uint8_t> program = SubsetProgram(acc->GetSpan(), glyphs, unicodes);
  if (program.empty())
    return;

  RetainPtr<CPDF_Dictionary> file_dict = ToDictionary(first.file->GetDict()->Clone());
  for (const char* key : {"Filter", "DecodeParms", "Length", "DL"})
    file_dict->RemoveFor(key);
  if (first.truetype_file)
    file_dict->SetNewFor<CPDF_Number>("Length1", static_cast<int>(program.size()));
  out->emplace(first.file->GetObjNum(),
               pdfium::MakeRetain<CPDF_Stream>(program, std::move(file_dict)));

  const ByteString base = (first.cid_font ? first.cid_font : first.font)->GetNameFor("BaseFont");
  const ByteString tag = SubsetTag(base, glyphs);
  RetainPtr<CPDF_Dictionary> descriptor = ToDictionary(first.descriptor->Clone());
  descriptor->SetNewFor<CPDF_Name>("FontName", tag + descriptor->GetNameFor("FontName"));
  out->emplace(first.descriptor->GetObjNum(), descriptor);

  for (const Candidate* each : group) {
    const Candidate& candidate = *each;
    CPDF_Font* font = candidate.engine_font.Get();
    RetainPtr<CPDF_Dictionary> font_dict = ToDictionary(candidate.font->Clone());
    font_dict->SetNewFor<CPDF_Name>("BaseFont", tag + candidate.font->GetNameFor("BaseFont"));
    if (candidate.cid_font) {
      RetainPtr<CPDF_Dictionary> cid_dict = ToDictionary(candidate.cid_font->Clone());
      cid_dict->SetNewFor<CPDF_Name>("BaseFont", tag + candidate.cid_font->GetNameFor("BaseFont"));
      // Widths and characters of the glyphs drawn only: a face's whole lists are large.
      std::map<uint32_t, uint32_t> widths;
      for (uint32_t code : candidate.codes)
        widths[code] = static_cast<uint32_t>(font->GetCharWidthF(code));
      auto width_array = pdfium::MakeRetain<CPDF_Array>();
      ZuAppendCidWidths(width_array.Get(), widths);
      if (const uint32_t w = ReferenceNumber(candidate.cid_font, "W"))
        out->emplace(w, width_array);
      else
        cid_dict->SetFor("W", width_array);
      out->emplace(candidate.cid_font->GetObjNum(), cid_dict);
      if (const uint32_t to_unicode = ReferenceNumber(candidate.font, "ToUnicode"))
        out->emplace(to_unicode, CidToUnicode(candidate));
    }
    out->emplace(candidate.font->GetObjNum(), font_dict);
  }
}

}  // namespace

void ZuMarkEmbeddedFont(CPDF_Dictionary* font_dict) {
  if (font_dict)
    font_dict->SetNewFor<CPDF_Boolean>(kZuEmbeddedFontKey, true);
}

bool ZuIsSubsetFontName(const ByteString& name) {
  if (name.GetLength() < 7 || name[6] != '+')
    return false;
  for (size_t i = 0; i < 6; ++i) {
    if (name[i] < 'A' || name[i] > 'Z')
      return false;
  }
  return true;
}

void ZuPrepareFontSubsets(CPDF_Document* doc) {
  if (!doc)
    return;
  Registry().erase(doc);
  const CPDF_Parser* parser = doc->GetParser();
  const uint32_t file_last = parser ? parser->GetLastObjNum() : 0;

  // Every font the program embedded in this session; one program per font.
  std::vector<std::unique_ptr<Candidate>> owned;
  std::map<const CPDF_Dictionary*, Candidate*> candidates;
  std::map<uint32_t, int> uses;
  for (const auto& it : *doc) {
    CPDF_Dictionary* dict = it.second ? it.second->AsDictionary() : nullptr;
    if (!dict || dict->GetNameFor("Type") != "Font")
      continue;
    auto candidate = std::make_unique<Candidate>();
    if (!MakeCandidate(doc, dict, file_last, candidate.get()))
      continue;
    ++uses[candidate->file->GetObjNum()];
    ++uses[candidate->descriptor->GetObjNum()];
    candidates[dict] = candidate.get();
    owned.push_back(std::move(candidate));
  }
  if (candidates.empty())
    return;

  // Content of pages and of form XObjects (appearances among them) with their resources;
  // only objects of this session can draw in its fonts, and those are all in memory.
  const CPDF_Dictionary* form = doc->GetRoot() ? doc->GetRoot()->GetDictFor("AcroForm") : nullptr;
  const CPDF_Dictionary* dr = form ? form->GetDictFor("DR") : nullptr;
  const FontNames default_fonts = CandidatesNamedBy(dr, candidates);
  // A form without resources of its own draws with those of the page that shows it: any
  // page's names of the fonts.
  std::vector<const CPDF_Stream*> bare_forms;
  FontNames page_names;
  for (const auto& it : *doc) {
    CPDF_Object* object = it.second.Get();
    if (!object)
      continue;
    if (const CPDF_Stream* stream = object->AsStream()) {
      const CPDF_Dictionary* resources = stream->GetDict()->GetDictFor("Resources");
      if (resources)
        ScanStream(stream, CandidatesNamedBy(resources, candidates));
      else if (stream->GetDict()->GetNameFor("Subtype") == "Form")
        bare_forms.push_back(stream);
      continue;
    }
    CPDF_Dictionary* dict = object->AsDictionary();
    if (!dict)
      continue;
    // A reader types a field's new text in the font its default appearance names.
    const CPDF_Object* da = dict->GetDirectObjectFor("DA");
    if (da && da->IsString()) {
      for (const ByteString& name : DefaultAppearanceFonts(da->GetString())) {
        auto found = default_fonts.find(name);
        if (found != default_fonts.end())
          found->second->named_by_da = true;
      }
    }
    // Pages by their content: a file's page tree may leave out the types.
    const ByteString type = dict->GetNameFor("Type");
    if ((type != "Page" && !type.IsEmpty()) || !dict->KeyExist("Contents"))
      continue;
    const FontNames names = CandidatesNamedBy(InheritedResources(dict), candidates);
    if (names.empty())
      continue;
    page_names.insert(names.begin(), names.end());
    const CPDF_Object* contents = dict->GetDirectObjectFor("Contents");
    if (const CPDF_Array* parts = contents ? contents->AsArray() : nullptr) {
      for (size_t i = 0; i < parts->size(); ++i)
        ScanStream(parts->GetStreamAt(i), names);
    } else if (contents) {
      ScanStream(contents->AsStream(), names);
    }
  }
  for (const CPDF_Stream* stream : bare_forms)
    ScanStream(stream, page_names);
  if (form) {
    const CPDF_Object* da = form->GetDirectObjectFor("DA");
    if (da && da->IsString()) {
      for (const ByteString& name : DefaultAppearanceFonts(da->GetString())) {
        auto found = default_fonts.find(name);
        if (found != default_fonts.end())
          found->second->named_by_da = true;
      }
    }
  }

  // The fonts over one program are cut together, to the glyphs any of them draws; a program
  // whose descriptor other fonts share too, or that a default appearance names, stays whole.
  std::map<uint32_t, std::vector<const Candidate*>> groups;
  std::set<uint32_t> whole;
  for (const auto& candidate : owned) {
    const uint32_t file = candidate->file->GetObjNum();
    groups[file].push_back(candidate.get());
    if (candidate->named_by_da)
      whole.insert(file);
  }
  Substitutes substitutes;
  for (const auto& it : groups) {
    if (whole.count(it.first) || it.second.empty())
      continue;
    const CPDF_Dictionary* descriptor = it.second.front()->descriptor;
    bool shared = uses[descriptor->GetObjNum()] != static_cast<int>(it.second.size());
    for (const Candidate* candidate : it.second)
      shared = shared || candidate->descriptor != descriptor;
    if (!shared)
      Substitute(it.second, &substitutes);
  }
  if (!substitutes.empty())
    Registry()[doc] = std::move(substitutes);
}

const CPDF_Object* ZuFontSubsetObject(CPDF_Document* doc,
                                      uint32_t objnum,
                                      const CPDF_Object* object) {
  auto& registry = Registry();
  if (registry.empty())
    return object;
  auto found = registry.find(doc);
  if (found == registry.end())
    return object;
  auto substitute = found->second.find(objnum);
  return substitute != found->second.end() ? substitute->second.Get() : object;
}

void ZuForgetFontSubsets(CPDF_Document* doc) {
  Registry().erase(doc);
}
