// Copies of shared page content: before a page's content is rewritten, a content stream, a
// "Contents" array or a form XObject that another page also draws becomes the page's own
// copy, so that the other pages keep theirs as they are.

#ifndef PDF_DOC_ENGINE_ZU_SHARED_CONTENT_H_
#define PDF_DOC_ENGINE_ZU_SHARED_CONTENT_H_

#include <stdint.h>

#include <set>

#include "core/fxcrt/retain_ptr.h"

class CPDF_Dictionary;
class CPDF_Document;
class CPDF_Object;
class CPDF_Form;
class CPDF_Page;
class CPDF_PageObjectHolder;

// Gives |page| its own copy of each content stream at |rewritten| (indices of its
// "Contents") that another page also draws, and its own "Contents" array when another page
// shares that array and |array_changes| or a stream copy has to go into it.
void ZuUnsharePageContents(CPDF_Page* page, const std::set<int32_t>& rewritten, bool array_changes);

// A page's "Contents" names stream |objnum| now (|delta| 1) or no more (-1): the count of the
// pages sharing it follows an edit of "Contents" made outside the content generator.
void ZuNoteContentsUse(CPDF_Document* doc, uint32_t objnum, int delta);

// Gives |holder| (a page, or a form drawn on one) its own copy of |form|'s stream when
// more than one page draws that stream: the copy takes the names under which |holder|'s
// resources refer to the stream, and |form| draws from it. True when a copy was made.
bool ZuUnshareForm(CPDF_PageObjectHolder* holder, CPDF_Form* form);

// The holder on |page| (the page itself, or a form at any depth) whose objects include a
// form object drawing |form|; null when none does.
CPDF_PageObjectHolder* ZuFindFormParent(CPDF_Page* page, const CPDF_Form* form);

// The document's graphics state written as |dict| is: one made through this call before
// (by the content writer or another caller) that the document still holds as it was, else
// |dict| added as a new object. Every page drawing with the same state uses the one object.
CPDF_Object* ZuAddSharedGraphicsState(CPDF_Document* doc, RetainPtr<CPDF_Dictionary> dict);

#endif  // PDF_DOC_ENGINE_ZU_SHARED_CONTENT_H_
