// The XFA font manager's scan of the installed fonts, made when XFA first asks for its font
// manager instead of when the library starts: most documents have no XFA form, and the scan
// reads every installed font file.

#ifndef PDF_DOC_ENGINE_ZU_XFA_FONTS_H_
#define PDF_DOC_ENGINE_ZU_XFA_FONTS_H_

class CFGAS_FontMgr;

// The module has made |manager|; its fonts are scanned on its first use.
void ZuDeferXfaFontScan(CFGAS_FontMgr* manager);

// XFA is about to use |manager|: scans the fonts once, the first time. Safe from any thread.
void ZuScanXfaFontsOnFirstUse(CFGAS_FontMgr* manager);

#endif  // PDF_DOC_ENGINE_ZU_XFA_FONTS_H_
