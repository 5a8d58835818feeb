// The text that the text page's search reads.

#ifndef PDF_DOC_ENGINE_ZU_TEXT_FIND_H_
#define PDF_DOC_ENGINE_ZU_TEXT_FIND_H_

#include <vector>

#include "core/fpdftext/cpdf_textpage.h"
#include "core/fxcrt/widestring.h"

// One code unit for every character of the text page, at the character's own index, so that
// a match's place in the text is its character index: the character's Unicode value as the
// page's text reads it, a blank for a character the text page generated (blanks and line
// breaks), "-" for a hyphen and U+FFFE for a character without Unicode value.
WideString ZuSearchedText(const CPDF_TextPage& page);

// True when a search for |words| (the pattern split at its blanks) can never find anything:
// nothing to look for but the empty word, which matches no character.
bool ZuSearchFindsNothing(const std::vector<WideString>& words);

#endif  // PDF_DOC_ENGINE_ZU_TEXT_FIND_H_
