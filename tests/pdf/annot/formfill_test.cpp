// The form-fill environment's host members, the script permission and the added form calls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "fpdf_annot.h"
#include "fpdf_doc.h"
#include "fpdf_formfill.h"
#include "fpdfview.h"
#include "pdf/annot/fpdf_zu_annot.h"
#include "pdf/annot/fpdf_zu_formfill.h"
#include "tests/pdf/common/test_pdf.h"

namespace {

// The script goes into a PDF literal string, so callers escape its parentheses: \\( in the C++
// source is \( in the PDF and reaches the engine as a plain parenthesis.
std::string Js(const std::string& script) {
  return "<< /S /JavaScript /JS (" + script + ") >>";
}

// Host with the five members recording what reaches them.
struct Host : FPDF_FORMFILLINFO {
  // Lives inside the host because m_pJsPlatform points at it; copying a Host copies that pointer,
  // not its target.
  IPDF_JSPLATFORM js;
  std::vector<std::string> calls;
  std::vector<FPDF_ACTION> actions;
  int allow = 1;
  int asked = 0;

  // Both the base and js are value-initialised, so each callback that the body doesn't set stays
  // null.
  Host() : FPDF_FORMFILLINFO(), js() {
    // Version 1 is refused by FPDFDOC_InitFormFillEnvironment, as the first test checks.
    version = 2;
    js.version = 3;
    m_pJsPlatform = &js;
    // A lambda without captures converts to the plain function pointer that the struct wants.
    // State is reached by casting |p| back to Host, which works only because the pointer handed to
    // the engine is that of a Host.
    FFI_DoGoToActionDict = [](FPDF_FORMFILLINFO* p, FPDF_ACTION a) { Record(p, "goto", a); };
    FFI_DoRemoteGoToActionDict = [](FPDF_FORMFILLINFO* p, FPDF_ACTION a) { Record(p, "gotor", a); };
    FFI_DoLaunchActionDict = [](FPDF_FORMFILLINFO* p, FPDF_ACTION a) { Record(p, "launch", a); };
    FFI_DoResetFormActionDict = [](FPDF_FORMFILLINFO* p, FPDF_ACTION a) { Record(p, "reset", a); };
    // Counts each question, so that a test can tell a refused script from one that was never about
    // to run.
    FFI_AllowJavaScript = [](FPDF_FORMFILLINFO* p) {
      Host* h = static_cast<Host*>(p);
      ++h->asked;
      return h->allow;
    };
    // Ignores the document and the page index: the fixture has one page, and |page| is null until
    // Open() has loaded it.
    FFI_GetPage = [](FPDF_FORMFILLINFO* p, FPDF_DOCUMENT, int) {
      return static_cast<Host*>(p)->page;
    };
  }
  // Appends to both lists, so calls[i] and actions[i] belong to the same event. The action is kept
  // as a bare handle, to be used only while its document is open.
  static void Record(FPDF_FORMFILLINFO* p, const char* what, FPDF_ACTION a) {
    static_cast<Host*>(p)->calls.push_back(what);
    static_cast<Host*>(p)->actions.push_back(a);
  }
  FPDF_PAGE page = nullptr;
};

// A page with text fields A (value "old", default "def"), Req (required, empty), a required
// check box, and a push button whose mouse-up action is |button_action|. The page's first
// widget carries |widget_aa|.
std::string FormPdf(const std::string& button_action,
                    const std::string& widget_aa = "",
                    const std::string& catalog_extra = "",
                    const std::vector<std::pair<int, std::string>>& extra = {}) {
  testpdf::Builder b;
  // This function uses the object numbers 1 to 3 and 5 to 10 itself; extra objects take others,
  // such as 11 to 13.
  for (const auto& object : extra)
    b.Object(object.first, object.second);
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm 10 0 R " + catalog_extra + " >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  // The order of Annots sets the indices that Value() and Widget() take: 0 is A, 1 is Req, 2 is
  // the check box and 3 is the button.
  b.Object(
      3,
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [5 0 R 6 0 R 7 0 R 8 0 R] >>");
  b.Object(
      5,
      "<< /Type /Annot /Subtype /Widget /FT /Tx /T (A) /V (old) /DV (def) /Rect [10 250 100 270] "
      "/P 3 0 R /DA (/Helv 10 Tf 0 g) " +
          (widget_aa.empty() ? "" : "/AA " + widget_aa) + " >>");
  // Ff 2 is the Required flag. There is no V, so the field counts as empty.
  b.Object(
      6,
      "<< /Type /Annot /Subtype /Widget /FT /Tx /T (Req) /Ff 2 /Rect [10 200 100 220] /P 3 0 R "
      "/DA (/Helv 10 Tf 0 g) >>");
  b.Object(
      7,
      "<< /Type /Annot /Subtype /Widget /FT /Btn /T (Box) /Ff 2 /Rect [10 150 30 170] /P 3 0 R >>");
  // Ff 65536 is bit 17, which makes the button a push button. ClickButton() aims at (50, 30),
  // inside this Rect.
  b.Object(
      8,
      "<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /T (Go) /Rect [10 10 100 50] /P 3 0 R "
      "/A " +
          button_action + " >>");
  b.Object(9, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  b.Object(10,
           "<< /Fields [5 0 R 6 0 R 7 0 R 8 0 R] /DA (/Helv 10 Tf 0 g) /DR << /Font << /Helv 9 0 R "
           ">> >> >>");
  return b.Build();
}

class FormFillTest : public ::testing::Test {
 protected:
  // The ASSERTs leave only this function, not the calling test, so a failed load can leave the
  // later handles null.
  void Open(const std::string& pdf) {
    // FPDF_LoadMemDocument64 reads from the caller's buffer for as long as the document is open,
    // hence the copy in a member.
    pdf_ = pdf;
    doc_ = FPDF_LoadMemDocument64(pdf_.data(), pdf_.size(), nullptr);
    ASSERT_NE(doc_, nullptr);
    form_ = FPDFDOC_InitFormFillEnvironment(doc_, &host_);
    ASSERT_NE(form_, nullptr);
    page_ = FPDF_LoadPage(doc_, 0);
    // Set before FORM_OnAfterLoadPage, so that FFI_GetPage already answers with the page if the
    // engine asks during that call.
    host_.page = page_;
    FORM_OnAfterLoadPage(page_, form_);
  }
  // Closes in the reverse order of Open(): the page while the form environment still exists, then
  // the environment, then the document. The null checks cover an Open() that stopped halfway and
  // the first Reopen() of a test. The handles aren't cleared here, so whoever calls this early
  // must do it.
  void TearDown() override {
    if (page_) {
      FORM_OnBeforeClosePage(page_, form_);
      FPDF_ClosePage(page_);
    }
    if (form_)
      FPDFDOC_ExitFormFillEnvironment(form_);
    if (doc_)
      FPDF_CloseDocument(doc_);
  }
  // A whole click, since the button's action belongs to the release of the mouse.
  void ClickButton() {
    FORM_OnMouseMove(form_, page_, 0, 50, 30);
    FORM_OnLButtonDown(form_, page_, 0, 50, 30);
    FORM_OnLButtonUp(form_, page_, 0, 50, 30);
  }
  std::wstring Value(int annot_index) {
    FPDF_ANNOTATION annot = FPDFPage_GetAnnot(page_, annot_index);
    // Zeroed, so the loop below ends at once when nothing is written; an empty value and a failed
    // read both give an empty string.
    unsigned short buffer[128] = {};
    FPDFAnnot_GetFormFieldValue(form_, annot, reinterpret_cast<FPDF_WCHAR*>(buffer),
                                sizeof(buffer));
    FPDFPage_CloseAnnot(annot);
    std::wstring out;
    for (int i = 0; buffer[i]; ++i)
      out += static_cast<wchar_t>(buffer[i]);
    return out;
  }
  // The field handle is the widget's annotation dictionary, which callers go on using after the
  // annotation handle is closed.
  FPDF_ZU_ACROFORM_FIELD Widget(int annot_index) {
    FPDF_ANNOTATION annot = FPDFPage_GetAnnot(page_, annot_index);
    FPDF_ZU_ACROFORM_FIELD widget =
        reinterpret_cast<FPDF_ZU_ACROFORM_FIELD>(FPDFAnnot_GetAnnotDict(annot));
    FPDFPage_CloseAnnot(annot);
    return widget;
  }
  void Reopen(const std::string& pdf) {
    // Must come before host_ is replaced, because the old form environment was given its address.
    TearDown();
    // Without these resets a failing Open() would leave stale handles for the final TearDown() to
    // close a second time.
    page_ = nullptr;
    form_ = nullptr;
    doc_ = nullptr;
    host_ = Host();
    // The copy points at the temporary's script platform; point it at its own.
    host_.m_pJsPlatform = &host_.js;
    Open(pdf);
  }
  std::string pdf_;
  Host host_;
  FPDF_DOCUMENT doc_ = nullptr;
  FPDF_FORMHANDLE form_ = nullptr;
  FPDF_PAGE page_ = nullptr;
};

TEST_F(FormFillTest, VersionOneIsRefusedAndASecondInitGivesTheFirstHandle) {
  Open(FormPdf(Js("1;")));
  Host old;
  old.version = 1;
  // The document already has an environment here, so null rather than form_ shows that the version
  // is checked before the existing handle is returned.
  EXPECT_EQ(FPDFDOC_InitFormFillEnvironment(doc_, &old), nullptr);
  EXPECT_EQ(FPDFDOC_InitFormFillEnvironment(doc_, &host_), form_);
}

// Each of the host's action kinds reaches its member with the action dictionary and the
// engine does nothing itself; without the member nothing happens at all.
TEST_F(FormFillTest, HostActionsReachTheirMembersWithTheDictionary) {
  struct Case {
    std::string action;
    std::string call;
  };
  const Case cases[] = {
      {"<< /S /Launch /F (/bin/sh) >>", "launch"},
      {"<< /S /GoToR /F (other.pdf) /D [0 /Fit] >>", "gotor"},
      {"<< /S /GoTo /D [3 0 R /Fit] >>", "goto"},
      {"<< /S /ResetForm >>", "reset"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    Reopen(FormPdf(c.action));
    ClickButton();
    // Stops the test on a mismatch, since the next lines index actions[0].
    ASSERT_EQ(host_.calls, std::vector<std::string>{c.call});
    EXPECT_NE(host_.actions[0], nullptr);
    EXPECT_EQ(Value(0), L"old") << "a reset waits for the host";
    if (c.call == "reset") {
      // Carries out the reset that the host was handed; only now does A go from "old" to its DV,
      // "def".
      EXPECT_TRUE(FORM_DoResetFormAction(form_, host_.actions[0]));
      EXPECT_EQ(Value(0), L"def");
    }
  }
  TearDown();
  page_ = nullptr;
  form_ = nullptr;
  doc_ = nullptr;
  host_ = Host();
  // Reopen() would build a fresh host with this member set and open at once, leaving no moment to
  // clear it.
  host_.FFI_DoLaunchActionDict = nullptr;
  Open(FormPdf("<< /S /Launch /F (/bin/sh) >>"));
  ClickButton();
  EXPECT_TRUE(host_.calls.empty());
}

TEST_F(FormFillTest, RefusedScriptsDoNotRunAndTheViewerTypeIsTheProductTitle) {
  Open(FormPdf(Js("this.getField\\('A'\\).value = 'ran';")));
  host_.allow = 0;
  ClickButton();
  EXPECT_EQ(Value(0), L"old");
  EXPECT_GT(host_.asked, 0);
  host_.allow = 1;
  // The same document and button as before: the permission is asked for again, not remembered from
  // the refusal.
  ClickButton();
  EXPECT_EQ(Value(0), L"ran");
  // app.viewerType is the product's title.
  Reopen(FormPdf(Js("this.getField\\('A'\\).value = app.viewerType;")));
  ClickButton();
  EXPECT_EQ(Value(0), L"PDF Quillmark Plus 2");
}

TEST_F(FormFillTest, ResetsChecksAndFdfExport) {
  Open(FormPdf(Js("1;")));
  // Required: Req is empty (the required check box never counts).
  EXPECT_FALSE(FORM_CheckRequiredFields(form_));
  // A count of 2 without an array is an error, unlike the count of 0 below.
  EXPECT_FALSE(FORM_ResetFields(form_, 1, 0, nullptr, 2));
  // Selected with nothing listed: nothing; excluded with nothing listed: everything.
  EXPECT_TRUE(FORM_ResetFields(form_, 1, 0, nullptr, 0));
  EXPECT_EQ(Value(0), L"old");
  // Excluding A resets the others only; listing A resets it.
  const FPDF_ZU_ACROFORM_FIELD a[] = {Widget(0), nullptr};
  // The count of 2 includes the null entry, which is passed over without failing the call.
  EXPECT_TRUE(FORM_ResetFields(form_, 1, 1, a, 2));
  EXPECT_EQ(Value(0), L"old");
  EXPECT_TRUE(FORM_ResetFields(form_, 1, 0, a, 2));
  EXPECT_EQ(Value(0), L"def");
  EXPECT_TRUE(FORM_CheckRequiredFieldsOf(form_, 1, 0, a, 1)) << "A is not required";
  // With A excluded, the empty Req is among the fields checked.
  EXPECT_FALSE(FORM_CheckRequiredFieldsOf(form_, 1, 1, a, 1));
  // A null buffer asks for the size in bytes, which includes the terminating zero checked below.
  const unsigned long needed = FORM_ExportFormToFDF(form_, nullptr, 0);
  ASSERT_GT(needed, 1u);
  std::string text(needed, 'x');
  EXPECT_EQ(FORM_ExportFormToFDF(form_, &text[0], needed - 1), needed);
  EXPECT_EQ(text, std::string(needed, 'x')) << "one byte too small copies nothing";
  EXPECT_EQ(FORM_ExportFormToFDF(form_, &text[0], needed), needed);
  EXPECT_EQ(text.substr(0, 8), "%FDF-1.2");
  EXPECT_EQ(text.back(), '\0');
  // A was reset above, so the export holds its default value and not "old".
  EXPECT_NE(text.find("(def)"), std::string::npos);
  EXPECT_EQ(FORM_ExportFormToFDF(nullptr, nullptr, 0), 0u);
  // Starts at a value that neither getter call is expected to give, so both writes show.
  unsigned char alpha = 7;
  FPDF_SetFormFieldHighlightAlpha(form_, 80);
  FPDF_GetFormFieldHighlightAlpha(form_, &alpha);
  EXPECT_EQ(alpha, 80);
  FPDF_GetFormFieldHighlightAlpha(nullptr, &alpha);
  EXPECT_EQ(alpha, 0);
}

// A reset action's field list as the PDF allows it: a reference to a field with kids stands for
// the fields below it, one to a widget for its field, a name for the field of that name and
// the fields below it; the Exclude flag resets all others. Fields: A (annotation 0) and, below
// the field "p", "p.a" (its own widget, annotation 1) and "p.b" (field and widget in one,
// annotation 2).
TEST_F(FormFillTest, AResetActionsListTakesReferencesToParentsAndWidgetsAndNames) {
  // The values expected after the reset. Only A has a DV, so a reset p.a or p.b ends up empty. In
  // the fifth case Exclude spares both of them and A becomes "def"; in the last one nothing listed
  // exists, which resets nothing rather than everything.
  const struct {
    const char* list;
    const wchar_t* a;
    const wchar_t* pa;
    const wchar_t* pb;
  } cases[] = {
      {"/Fields [20 0 R]", L"old", L"", L""},
      {"/Fields [23 0 R]", L"old", L"", L"vb"},
      {"/Fields [(p)]", L"old", L"", L""},
      {"/Fields [(p.b)]", L"old", L"va", L""},
      {"/Fields [(p.b) 21 0 R] /Flags 1", L"def", L"va", L"vb"},
      {"/Fields [(nothing) 99 0 R]", L"old", L"va", L"vb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    testpdf::Builder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R 20 0 R 8 0 R] >> >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.Object(3,
             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] "
             "/Annots [5 0 R 23 0 R 22 0 R 8 0 R] >>");
    b.Object(5,
             "<< /Type /Annot /Subtype /Widget /FT /Tx /T (A) /V (old) /DV (def) "
             "/Rect [10 250 100 270] /P 3 0 R >>");
    // FT stands only here; p.a and p.b inherit it through Parent.
    b.Object(20, "<< /T (p) /FT /Tx /Kids [21 0 R 22 0 R] >>");
    b.Object(21, "<< /T (a) /Parent 20 0 R /V (va) /Kids [23 0 R] >>");
    b.Object(22,
             "<< /Type /Annot /Subtype /Widget /T (b) /Parent 20 0 R /V (vb) "
             "/Rect [10 150 100 170] /P 3 0 R >>");
    // Has no T, so it is merely a widget of field 21: Value(1) reads the V stored there.
    b.Object(23,
             "<< /Type /Annot /Subtype /Widget /Parent 21 0 R /Rect [10 200 100 220] /P 3 0 R >>");
    // At the same place as the button of FormPdf(), so ClickButton() hits it too.
    b.Object(8,
             "<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /T (Go) /Rect [10 10 100 50] "
             "/P 3 0 R /A << /S /ResetForm " +
                 std::string(c.list) + " >> >>");
    Reopen(b.Build());
    // The button hands the action to the host, which resets through the layer.
    ClickButton();
    ASSERT_EQ(host_.actions.size(), 1u);
    EXPECT_TRUE(FORM_DoResetFormAction(form_, host_.actions[0]));
    EXPECT_EQ(Value(0), c.a);
    EXPECT_EQ(Value(1), c.pa);
    EXPECT_EQ(Value(2), c.pb);
  }
}

TEST_F(FormFillTest, WidgetPageActionsRunTheirChainOnceAndOnlyForKnownTriggers) {
  // The page-open action appends "x" and names itself as its Next action.
  Open(FormPdf(
      Js("1;"), "<< /PO 11 0 R >>", "",
      {{11, "<< /S /JavaScript /JS (this.getField\\('A'\\).value += 'x';) /Next 11 0 R >>"}}));
  // None of these three calls may run the script: 4 is no known trigger, the AA has no entry for
  // 1, and Req has no AA.
  FORM_DoWidgetPageAAction(form_, Widget(0), 4);
  FORM_DoWidgetPageAAction(form_, Widget(0), 1);
  FORM_DoWidgetPageAAction(form_, Widget(1), 0);
  EXPECT_EQ(Value(0), L"old");
  // Trigger 0 is the page-open entry PO. Its Next leads back to object 11, so "oldx" rather than
  // "oldxx" shows that the chain stops at an action already run.
  FORM_DoWidgetPageAAction(form_, Widget(0), 0);
  EXPECT_EQ(Value(0), L"oldx");
  host_.allow = 0;
  FORM_DoWidgetPageAAction(form_, Widget(0), 0);
  EXPECT_EQ(Value(0), L"oldx");
}

TEST_F(FormFillTest, BookmarkScriptsAreHandedOverEvenWhenRefused) {
  Open(FormPdf(Js("1;"), "", "/Outlines 12 0 R",
               {{12, "<< /Type /Outlines /First 13 0 R /Last 13 0 R /Count 1 >>"},
                {13, "<< /Title (b) /Parent 12 0 R /A " +
                         Js("this.getField\\('A'\\).value = event.type;") + " >>"}}));
  // A null parent asks for the first top-level bookmark, object 13.
  FPDF_BOOKMARK bookmark = FPDFBookmark_GetFirstChild(doc_, nullptr);
  ASSERT_NE(bookmark, nullptr);
  FPDF_ACTION action = FPDFBookmark_GetAction(bookmark);
  host_.allow = 0;
  // True says that the action was handed over, not that its script ran: A keeps "old".
  EXPECT_TRUE(FORM_DoBookmarkJavaScriptAction(form_, bookmark, action));
  EXPECT_EQ(Value(0), L"old");
  host_.allow = 1;
  EXPECT_TRUE(FORM_DoBookmarkJavaScriptAction(form_, bookmark, action));
  // The script stores event.type, so the value also shows which kind of event it ran as.
  EXPECT_EQ(Value(0), L"BookMark");
  // The action is valid in both calls; the missing bookmark or link alone makes them fail.
  EXPECT_FALSE(FORM_DoBookmarkJavaScriptAction(form_, nullptr, action));
  EXPECT_FALSE(FORM_DoLinkJavaScriptAction(form_, nullptr, action));
}

}  // namespace
