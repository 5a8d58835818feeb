// Page-tree edits of documents and of their XFA context: delete, unlink with a way back,
// relink, move; the context's page cache follows every edit.

#ifndef PDF_DOC_ENGINE_ZU_PAGE_TREE_H_
#define PDF_DOC_ENGINE_ZU_PAGE_TREE_H_

#include <stdint.h>

#include "core/fxcrt/widestring.h"

class CPDF_Dictionary;
class CPDF_Document;

// Whether |dict| is a page as the page tree's readers take it: "Type" "Page", or a leaf
// of the tree without "Type" (no "Kids"), which the engine's own walk loads as a page.
bool ZuIsPageDictionary(const CPDF_Dictionary* dict);

// The record of a page unlinked with a way back: the object number of its dictionary,
// which stays live in the object store. 0 once relinked.
struct CPDF_RemovedPage {
  uint32_t objnum = 0;
};

// The product title written into "Creator" of new documents and "Producer" of documents
// that pages were imported into.
WideString ZuProductTitle();

// Attaches a new XFA context to |doc| unless it has an extension already.
void ZuAttachContext(CPDF_Document* doc);

// Page-tree edits through the document's context when it has one, else through the
// document itself.
bool ZuDeletePage(CPDF_Document* doc, int page_index);
CPDF_RemovedPage* ZuDetachPage(CPDF_Document* doc, int page_index);
bool ZuReattachPage(CPDF_Document* doc, int page_index, CPDF_RemovedPage* record);
bool ZuMovePage(CPDF_Document* doc, int from, int to);

// Gives every page dictionary that the page tree lists more than once a copy of its own for
// each later listing, so that an edit of one page never shows on another; the number of
// copies made.
int ZuSeparateRepeatedPages(CPDF_Document* doc);

// Gives a document whose page tree yields no page dictionary (the root's "Pages" missing or
// no dictionary, its "Kids" missing, empty, no array or naming nothing) a tree of its own:
// every dictionary of "Type" "Page" in the file, in object-number order, as a kid of the
// root's "Pages", each with what it inherited from its former parents. The number of pages
// of the new tree; 0 when the tree yields a page already or the file holds none.
int ZuRebuildPageTree(CPDF_Document* doc);

// Gives a document whose page tree reaches a node twice (a branch listing an ancestor, a
// branch listed twice, two branches sharing one Kids array) a tree of the pages a reader's walk
// finds: each a kid of the root's "Pages", with what it inherited, a page found again a copy
// of its own. The number of pages of the new tree; 0 for a sound tree.
int ZuRepairPageTree(CPDF_Document* doc);

#endif  // PDF_DOC_ENGINE_ZU_PAGE_TREE_H_
