// Pieces of the action model that bookmarks, links and actions share: the destination
// writer, the text of a named destination and the backup key of a switched-off action.

#ifndef PDF_DOC_ENGINE_ZU_ACTION_H_
#define PDF_DOC_ENGINE_ZU_ACTION_H_

#include "core/fxcrt/bytestring.h"
#include "core/fxcrt/widestring.h"

class CPDF_Dictionary;
class CPDF_Document;
class CPDF_Object;

// The key an "A" entry moves to when it is switched off; additional actions use the
// prefix followed by their trigger key.
constexpr char kZuActionBackupKey[] = "ZU_PDF_BKP_A";
constexpr char kZuActionBackupPrefix[] = "ZU_PDF_BKP_";

// Writes an explicit destination array under |key| of |dict|: the page (a reference when
// the document has a page at |page_index| and |page_as_number| is false, else the index as
// a number, as the destinations of other files have it), the fit mode
// |mode| (1 XYZ to 8 FitBV) and the mode's parameters, each values[i] when has_value[i]
// is non-zero and null otherwise. Fails, writing nothing, for a negative index without a
// page, a mode outside 1 to 8, a declared count below the mode's parameter count or a
// missing array.
bool ZuWriteDestination(CPDF_Document* doc,
                        CPDF_Dictionary* dict,
                        const ByteString& key,
                        int page_index,
                        int mode,
                        int declared_count,
                        const int* has_value,
                        const float* values,
                        bool page_as_number = false);

// The text of a destination that names a named destination: a string decoded as a PDF
// text string, a name as UTF-8. Empty for anything else.
WideString ZuNamedDestText(const CPDF_Object* dest);

// Whether |dest| (a direct object) names a destination rather than being one.
bool ZuIsNamedDest(const CPDF_Object* dest);

// Empties |dict| (every key).
void ZuClearDictionary(CPDF_Dictionary* dict);

#endif  // PDF_DOC_ENGINE_ZU_ACTION_H_
