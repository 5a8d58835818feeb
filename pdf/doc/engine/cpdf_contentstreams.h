// Content-stream tracking: which content streams of a page each page object came
// from, and the CTM where every stream begins and ends.

#ifndef PDF_DOC_ENGINE_CPDF_CONTENTSTREAMS_H_
#define PDF_DOC_ENGINE_CPDF_CONTENTSTREAMS_H_

#include <stddef.h>

class CPDF_PageObjectHolder;
class CPDF_StreamContentParser;

// Called when the parse stage of a holder's content has reached the end of its data:
// completes the parser's CTM records (|stream_count| streams) and, on a page, hands
// them to the page.
void ZuFinishContentStreamTracking(CPDF_PageObjectHolder* pHolder,
                                   CPDF_StreamContentParser* pParser,
                                   size_t stream_count);

#endif  // PDF_DOC_ENGINE_CPDF_CONTENTSTREAMS_H_
