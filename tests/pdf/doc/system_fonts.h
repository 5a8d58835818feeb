// Font files of the system, found through fontconfig, for the font and text tests.

#ifndef TESTS_PDF_DOC_SYSTEM_FONTS_H_
#define TESTS_PDF_DOC_SYSTEM_FONTS_H_

#include <fontconfig/fontconfig.h>

#include <string>

#include "tests/pdf/common/test_pdf.h"

namespace systemfonts {

// The file of the best match for a fontconfig pattern such as "DejaVu Sans" or ":lang=zh";
// empty when none.
inline std::string FontFile(const std::string& pattern) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  FcConfigSubstitute(config, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcPattern* match = FcFontMatch(config, pat, &result);
  std::string file;
  FcChar8* path = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
    file = reinterpret_cast<const char*>(path);
  if (match)
    FcPatternDestroy(match);
  FcPatternDestroy(pat);
  FcConfigDestroy(config);
  return file;
}

inline std::string FontData(const std::string& pattern) {
  const std::string file = FontFile(pattern);
  return file.empty() ? std::string() : testpdf::ReadFile(file);
}

}  // namespace systemfonts

#endif  // TESTS_PDF_DOC_SYSTEM_FONTS_H_
