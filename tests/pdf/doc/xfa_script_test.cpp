// The engine with V8: document JavaScript runs and reaches the host's platform callbacks,
// and XFA forms load, lay out and run their JavaScript and FormCalc scripts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fpdf_edit.h"
#include "fpdf_formfill.h"
#include "fpdfview.h"
#include "pdf/doc/fpdf_zu_pagetree.h"
#include "tests/pdf/common/saved_pdf.h"
#include "tests/pdf/common/test_pdf.h"

namespace {

struct Host;

// The platform record with a way back to its host.
struct JsPlatform : IPDF_JSPLATFORM {
  Host* host = nullptr;
};

// A minimal host: records alerts and hands pages to the engine.
struct Host : FPDF_FORMFILLINFO {
  JsPlatform js;
  std::vector<std::string> alerts;
  FPDF_DOCUMENT doc = nullptr;
  std::vector<FPDF_PAGE> pages;
  // The answer before scripts, and how often it was asked.
  int allowScripts = 1;
  int scriptQuestions = 0;

  Host() : FPDF_FORMFILLINFO(), js() {
    js.host = this;
    version = 2;
    xfa_disabled = 0;
    js.version = 3;
    js.app_alert = &Host::Alert;
    m_pJsPlatform = &js;
    FFI_GetPage = &Host::GetPage;
    FFI_AllowJavaScript = [](FPDF_FORMFILLINFO* info) {
      Host* host = static_cast<Host*>(info);
      ++host->scriptQuestions;
      return host->allowScripts;
    };
    FFI_GetCurrentPage = &Host::GetCurrentPage;
    FFI_GetCurrentPageIndex = [](FPDF_FORMFILLINFO*, FPDF_DOCUMENT) { return 0; };
    FFI_SetTimer = [](FPDF_FORMFILLINFO*, int, TimerCallback) { return 1; };
    FFI_KillTimer = [](FPDF_FORMFILLINFO*, int) {};
    FFI_Invalidate = [](FPDF_FORMFILLINFO*, FPDF_PAGE, double, double, double, double) {};
    FFI_OnChange = [](FPDF_FORMFILLINFO*) {};
    FFI_SetCursor = [](FPDF_FORMFILLINFO*, int) {};
    FFI_GetLocalTime = [](FPDF_FORMFILLINFO*) { return FPDF_SYSTEMTIME(); };
    FFI_GetRotation = [](FPDF_FORMFILLINFO*, FPDF_PAGE) { return 0; };
    FFI_DisplayCaret = [](FPDF_FORMFILLINFO*, FPDF_PAGE, FPDF_BOOL, double, double, double,
                          double) {};
    FFI_PageEvent = [](FPDF_FORMFILLINFO*, int, FPDF_DWORD) {};
    FFI_GetPageViewRect = [](FPDF_FORMFILLINFO*, FPDF_PAGE, double* l, double* t, double* r,
                             double* b) {
      *l = 0;
      *t = 792;
      *r = 612;
      *b = 0;
    };
  }
  ~Host() {
    for (FPDF_PAGE p : pages)
      if (p)
        FPDF_ClosePage(p);
  }
  FPDF_PAGE Page(int index) {
    if (index < 0)
      return nullptr;
    if (pages.size() <= static_cast<size_t>(index))
      pages.resize(index + 1, nullptr);
    if (!pages[index])
      pages[index] = FPDF_LoadPage(doc, index);
    return pages[index];
  }

  static int Alert(IPDF_JSPLATFORM* js, FPDF_WIDESTRING msg, FPDF_WIDESTRING, int, int) {
    Host* host = static_cast<JsPlatform*>(js)->host;
    std::string text;
    for (const unsigned short* p = msg; p && *p; ++p)
      text += static_cast<char>(*p < 128 ? *p : '?');
    host->alerts.push_back(text);
    return 1;
  }
  static FPDF_PAGE GetPage(FPDF_FORMFILLINFO* info, FPDF_DOCUMENT, int index) {
    return static_cast<Host*>(info)->Page(index);
  }
  static FPDF_PAGE GetCurrentPage(FPDF_FORMFILLINFO* info, FPDF_DOCUMENT) {
    return static_cast<Host*>(info)->Page(0);
  }
};

// |p_script| goes into a PDF string as it stands, so its parentheses come escaped.
std::string AcroFormWithDocumentScript(
    const std::string& p_script =
        "var n = 6 * 7; app.alert\\('answer ' + n + ' ' + app.viewerType\\);") {
  testpdf::Builder b;
  b.Object(1,
           "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [] >> "
           "/Names << /JavaScript << /Names [(init) 4 0 R] >> >> >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
  b.Object(4, "<< /S /JavaScript /JS (" + p_script + ") >>");
  return b.Build();
}

// Runs the document's scripts and returns the alerts they raised.
std::vector<std::string> DocumentScriptAlerts(const std::string& p_pdf) {
  FPDF_DOCUMENT doc = FPDF_LoadMemDocument64(p_pdf.data(), p_pdf.size(), nullptr);
  if (!doc)
    return {"(no document)"};
  std::vector<std::string> alerts;
  {
    Host host;
    host.doc = doc;
    FPDF_FORMHANDLE form = FPDFDOC_InitFormFillEnvironment(doc, &host);
    if (form) {
      FORM_DoDocumentJSAction(form);
      for (FPDF_PAGE& p : host.pages) {
        if (p) {
          FPDF_ClosePage(p);
          p = nullptr;
        }
      }
      FPDFDOC_ExitFormFillEnvironment(form);
    }
    alerts = host.alerts;
  }
  FPDF_CloseDocument(doc);
  return alerts;
}

TEST(DocumentScript, RunsOnV8AndReachesTheHost) {
  const std::string pdf = AcroFormWithDocumentScript();
  FPDF_DOCUMENT doc = FPDF_LoadMemDocument64(pdf.data(), pdf.size(), nullptr);
  ASSERT_TRUE(doc);
  Host host;
  host.doc = doc;
  FPDF_FORMHANDLE form = FPDFDOC_InitFormFillEnvironment(doc, &host);
  ASSERT_TRUE(form);
  FORM_DoDocumentJSAction(form);
  ASSERT_EQ(host.alerts.size(), 1u);
  EXPECT_EQ(host.alerts[0].rfind("answer 42 ", 0), 0u) << host.alerts[0];
  for (FPDF_PAGE& p : host.pages) {
    if (p) {
      FPDF_ClosePage(p);
      p = nullptr;
    }
  }
  FPDFDOC_ExitFormFillEnvironment(form);
  FPDF_CloseDocument(doc);
}

// Endless recursion in a document's script ends in the script's own RangeError, caught by
// the script; the process goes on.
TEST(DocumentScript, EndlessRecursionEndsInARangeError) {
  const std::vector<std::string> alerts = DocumentScriptAlerts(AcroFormWithDocumentScript(
      "function down\\(n\\) { return down\\(n + 1\\) + 1; } var r = 'none'; "
      "try { down\\(0\\); } catch \\(e\\) { r = e.name; } app.alert\\('deep ' + r\\);"));
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0], "deep RangeError");
}

// A dynamic XFA form: a text field, a JavaScript button and a FormCalc button; with
// |p_packets| its XFA entry is an array of packets (as saving the form data needs).
std::string XfaDocument(bool p_packets = false) {
  const std::string body =
      "<subform w=\"8.5in\" h=\"11in\" name=\"body\">\n"
      "<field name=\"Text\" x=\"1in\" y=\"1in\" w=\"3in\" h=\"0.5in\">\n"
      "<ui><textEdit/></ui><font typeface=\"DejaVu Sans\" size=\"12pt\"/>\n"
      "<value><text>Hello from XFA</text></value></field>\n"
      "<field name=\"JsButton\" x=\"1in\" y=\"3in\" w=\"2in\" h=\"1in\">\n"
      "<ui><button/></ui><caption><value><text>JS</text></value></caption>\n"
      "<event activity=\"click\"><script contentType=\"application/x-javascript\">"
      "xfa.host.messageBox(\"js \" + (20 + 22));</script></event></field>\n"
      "<field name=\"FcButton\" x=\"1in\" y=\"5in\" w=\"2in\" h=\"1in\">\n"
      "<ui><button/></ui><caption><value><text>FC</text></value></caption>\n"
      "<event activity=\"click\"><script contentType=\"application/x-formcalc\">"
      "xfa.host.messageBox(Concat(\"fc \", Sum(40, 2)))</script></event></field>\n"
      "</subform>";
  return testpdf::XfaDocument(body, "[0 0 612 792]", p_packets);
}

void Click(FPDF_FORMHANDLE form, FPDF_PAGE page, double x, double y) {
  FORM_OnMouseMove(form, page, 0, x, y);
  EXPECT_TRUE(FORM_OnLButtonDown(form, page, 0, x, y));
  EXPECT_TRUE(FORM_OnLButtonUp(form, page, 0, x, y));
}

TEST(Xfa, LoadsLaysOutAndRunsScripts) {
  const std::string pdf = XfaDocument();
  FPDF_DOCUMENT doc = FPDF_LoadMemDocument64(pdf.data(), pdf.size(), nullptr);
  ASSERT_TRUE(doc);
  EXPECT_EQ(FPDF_GetFormType(doc), FORMTYPE_XFA_FULL);
  Host host;
  host.doc = doc;
  FPDF_FORMHANDLE form = FPDFDOC_InitFormFillEnvironment(doc, &host);
  ASSERT_TRUE(form);
  ASSERT_TRUE(FPDF_LoadXFA(doc));
  ASSERT_EQ(FPDF_GetPageCount(doc), 1);

  FPDF_PAGE page = host.Page(0);
  ASSERT_TRUE(page);
  EXPECT_FLOAT_EQ(FPDF_GetPageWidth(page), 612);
  FORM_OnAfterLoadPage(page, form);

  // The form's widgets draw: the page is not blank.
  FPDF_BITMAP bmp = FPDFBitmap_CreateEx(612, 792, FPDFBitmap_BGRA, nullptr, 0);
  FPDFBitmap_FillRect(bmp, 0, 0, 612, 792, 0xFFFFFFFF);
  FPDF_RenderPageBitmap(bmp, page, 0, 0, 612, 792, 0, 0);
  FPDF_FFLDraw(form, bmp, page, 0, 0, 612, 792, 0, 0);
  const auto* px = static_cast<const unsigned char*>(FPDFBitmap_GetBuffer(bmp));
  int dark = 0;
  for (int i = 0; i < 612 * 792; ++i)
    dark += px[i * 4] < 128;
  EXPECT_GT(dark, 50);
  FPDFBitmap_Destroy(bmp);

  // XFA pages measure y from the top of the page.
  EXPECT_EQ(FPDFPage_HasFormFieldAtPoint(form, page, 144, 90), FPDF_FORMFIELD_XFA_TEXTFIELD);
  EXPECT_EQ(FPDFPage_HasFormFieldAtPoint(form, page, 144, 252), FPDF_FORMFIELD_XFA_PUSHBUTTON);
  Click(form, page, 144, 252);  // JS button, 3in..4in from the top
  Click(form, page, 144, 396);  // FormCalc button, 5in..6in from the top
  ASSERT_EQ(host.alerts.size(), 2u);
  EXPECT_EQ(host.alerts[0], "js 42");
  EXPECT_EQ(host.alerts[1], "fc 42");

  FORM_OnBeforeClosePage(page, form);
  for (FPDF_PAGE& p : host.pages) {
    if (p) {
      FPDF_ClosePage(p);
      p = nullptr;
    }
  }
  FPDFDOC_ExitFormFillEnvironment(form);
  FPDF_CloseDocument(doc);
}

// XFA scripts of every kind run only on the host's yes; without the question member none runs.
TEST(Xfa, ScriptsRunOnlyWithTheHostsYes) {
  const std::string pdf = XfaDocument();
  struct Case {
    bool member;
    int answer;
    size_t alerts;
    bool asked;
  };
  for (const Case& c : {Case{false, 1, 0, false}, Case{true, 0, 0, true}, Case{true, 1, 2, true}}) {
    SCOPED_TRACE(std::to_string(c.member) + " " + std::to_string(c.answer));
    FPDF_DOCUMENT doc = FPDF_LoadMemDocument64(pdf.data(), pdf.size(), nullptr);
    ASSERT_TRUE(doc);
    Host host;
    host.doc = doc;
    host.allowScripts = c.answer;
    if (!c.member)
      host.FFI_AllowJavaScript = nullptr;
    FPDF_FORMHANDLE form = FPDFDOC_InitFormFillEnvironment(doc, &host);
    ASSERT_TRUE(form);
    ASSERT_TRUE(FPDF_LoadXFA(doc));
    FPDF_PAGE page = host.Page(0);
    ASSERT_TRUE(page);
    FORM_OnAfterLoadPage(page, form);
    Click(form, page, 144, 252);
    Click(form, page, 144, 396);
    EXPECT_EQ(host.alerts.size(), c.alerts);
    EXPECT_EQ(host.scriptQuestions > 0, c.asked);
    FORM_OnBeforeClosePage(page, form);
    for (FPDF_PAGE& p : host.pages) {
      if (p) {
        FPDF_ClosePage(p);
        p = nullptr;
      }
    }
    FPDFDOC_ExitFormFillEnvironment(form);
    FPDF_CloseDocument(doc);
  }
}

// An XFA document opened with its form environment, XFA loaded and page 0 announced; closed
// in reverse order.
struct OpenXfa {
  explicit OpenXfa(const std::string& p_pdf) : bytes(p_pdf) {
    doc = FPDF_LoadMemDocument64(bytes.data(), bytes.size(), nullptr);
    host.doc = doc;
    form = doc ? FPDFDOC_InitFormFillEnvironment(doc, &host) : nullptr;
    if (form && FPDF_LoadXFA(doc))
      page = host.Page(0);
    if (page)
      FORM_OnAfterLoadPage(page, form);
  }
  ~OpenXfa() {
    if (page)
      FORM_OnBeforeClosePage(page, form);
    for (FPDF_PAGE& p : host.pages) {
      if (p) {
        FPDF_ClosePage(p);
        p = nullptr;
      }
    }
    if (form)
      FPDFDOC_ExitFormFillEnvironment(form);
    if (doc)
      FPDF_CloseDocument(doc);
  }
  std::string bytes;
  Host host;
  FPDF_DOCUMENT doc = nullptr;
  FPDF_FORMHANDLE form = nullptr;
  FPDF_PAGE page = nullptr;
};

// The text of the text field, selected after a click into it.
std::string FieldText(FPDF_FORMHANDLE form, FPDF_PAGE page) {
  Click(form, page, 144, 90);
  unsigned short text[128] = {};
  FORM_SelectAllText(form, page);
  const unsigned long size = FORM_GetSelectedText(form, page, text, sizeof(text));
  std::string value;
  for (unsigned long i = 0; i + 2 < size && text[i]; ++i)
    value += static_cast<char>(text[i]);
  FORM_ForceToKillFocus(form);
  return value;
}

// A filled dynamic XFA form whose JavaScript and FormCalc click scripts wrote fields keeps the
// values through a save and a reopen.
TEST(Xfa, FilledAndScriptedValuesSurviveSaveAndReopen) {
  std::string pdf = XfaDocument(true);
  const std::string js = "xfa.host.messageBox(\"js \" + (20 + 22));";
  const std::string fc = "xfa.host.messageBox(Concat(\"fc \", Sum(40, 2)))";
  auto replace = [&pdf](const std::string& from, const std::string& to) {
    const size_t at = pdf.find(from);
    ASSERT_NE(at, std::string::npos);
    pdf.replace(at, from.size(), to);
  };
  // Same lengths keep the cross-reference table right: padded with blanks.
  auto padded = [](std::string text, size_t size) {
    text.resize(size, ' ');
    return text;
  };
  replace(js, padded("Text.rawValue += \"|js\" + (20 + 22);", js.size()));
  replace(fc, padded("Text = Concat(Text, \"|fc\", Sum(40, 2))", fc.size()));
  std::string saved;
  {
    OpenXfa xfa(pdf);
    ASSERT_TRUE(xfa.page);
    // Typing at the end of the text field, then leaving it.
    Click(xfa.form, xfa.page, 144, 90);
    FORM_OnKeyDown(xfa.form, xfa.page, 35, 0);  // End
    FORM_OnChar(xfa.form, xfa.page, '!', 0);
    FORM_ForceToKillFocus(xfa.form);
    Click(xfa.form, xfa.page, 144, 252);
    Click(xfa.form, xfa.page, 144, 396);
    EXPECT_EQ(FieldText(xfa.form, xfa.page), "Hello from XFA!|js42|fc42");
    saved = testpdf::SaveToString(xfa.doc);
  }
  ASSERT_FALSE(saved.empty());
  OpenXfa reopened(saved);
  ASSERT_TRUE(reopened.page);
  EXPECT_EQ(FieldText(reopened.form, reopened.page), "Hello from XFA!|js42|fc42");
}

TEST(Xfa, PageTreeEditsOfAFullXfaDocumentAreRefused) {
  const std::string pdf = XfaDocument();
  FPDF_DOCUMENT doc = FPDF_LoadMemDocument64(pdf.data(), pdf.size(), nullptr);
  ASSERT_TRUE(doc);
  Host host;
  host.doc = doc;
  FPDF_FORMHANDLE form = FPDFDOC_InitFormFillEnvironment(doc, &host);
  ASSERT_TRUE(form);
  ASSERT_TRUE(FPDF_LoadXFA(doc));
  ASSERT_EQ(FPDF_GetFormType(doc), FORMTYPE_XFA_FULL);
  const int count = FPDF_GetPageCount(doc);
  FPDF_REMOVEDPAGE removed = nullptr;
  EXPECT_FALSE(FPDFPage_Delete(doc, 0));
  EXPECT_FALSE(FPDFPage_DeleteAndKeepRemnants(doc, 0, &removed));
  EXPECT_EQ(removed, nullptr);
  EXPECT_FALSE(FPDFPage_Move(doc, 0, count));
  EXPECT_EQ(FPDF_GetPageCount(doc), count);
  double w = 0, h = 0;
  EXPECT_TRUE(FPDF_GetPageSizeByIndex(doc, 0, &w, &h));  // the PDF page is still linked
  FPDFDOC_ExitFormFillEnvironment(form);
  FPDF_CloseDocument(doc);
}

}  // namespace
