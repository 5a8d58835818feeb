// The action model: every kind written, read back, chained, saved and reopened; kinds and
// destinations of hand-written actions; field lists; chains that loop; additional-action
// backups; link targets; and that reading or writing an action never runs it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_name.h"
#include "core/fpdfapi/parser/cpdf_number.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "core/fpdfdoc/cpdf_aaction.h"
#include "fpdf_doc.h"
#include "fpdf_formfill.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "fpdfview.h"
#include "pdf/doc/fpdf_zu_action.h"
#include "pdf/doc/fpdf_zu_bookmark.h"
#include "pdf/doc/fpdf_zu_link.h"
#include "tests/pdf/common/qpdf_check.h"
#include "tests/pdf/common/saved_pdf.h"
#include "tests/pdf/common/test_pdf.h"
#include "tests/pdf/doc/utf16_text.h"

namespace {

using testpdf::Utf8;

// Reads UTF-16LE text through a copy-out call; "<none>" when it reports nothing.
std::string Text16(const std::function<unsigned long(void*, unsigned long)>& get) {
  const unsigned long size = get(nullptr, 0);
  if (!size)
    return "<none>";
  // Two bytes a unit: "undefined" is reported as 20 bytes, which makes 10 units, and the last one,
  // the terminator, is dropped below.
  std::u16string text(size / 2, u'\0');
  EXPECT_EQ(get(&text[0], size), size);
  text.pop_back();
  return Utf8(text);
}

// Reads zero-terminated bytes through a copy-out call; "<none>" when it reports nothing.
std::string Bytes(const std::function<unsigned long(void*, unsigned long)>& get) {
  // The same two calls as in Text16, but with one byte a character: "NextPage" is reported as 9.
  const unsigned long size = get(nullptr, 0);
  if (!size)
    return "<none>";
  std::string text(size, '\0');
  EXPECT_EQ(get(&text[0], size), size);
  text.pop_back();
  return text;
}

// A destination array as text: numbers, null, names and "ref" for references.
std::string ArrayText(const CPDF_Array* array) {
  if (!array)
    return "<none>";
  std::ostringstream out;
  out << "[";
  for (size_t i = 0; i < array->size(); ++i) {
    // The element is looked at without following a reference, so a page written as a reference can
    // be told from one written as a number.
    const CPDF_Object* o = array->GetObjectAt(i);
    out << (i ? " " : "");
    if (o->IsReference())
      out << "ref";
    else if (o->IsNull())
      out << "null";
    else if (o->IsName())
      out << "/" << o->GetString().c_str();
    else
      out << o->GetNumber();
  }
  out << "]";
  return out.str();
}

// Three pages, a form with the fields "name", "city" and "address.street" (all widgets
// on page 0), and loose objects from |extra| (numbers from 30).
std::string FormDocument(const std::vector<std::string>& extra = {}) {
  // Object numbers are fixed, because the tests address objects by them: pages 3 to 5, the form
  // 20, its fields 21 to 24.
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm 20 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>");
  b.Object(3,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] "
           "/Annots [21 0 R 22 0 R 24 0 R] >>");
  b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>");
  b.Object(5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>");
  b.Object(20, "<< /Fields [21 0 R 22 0 R 23 0 R] >>");
  b.Object(21, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [0 0 50 20] /P 3 0 R >>");
  b.Object(22, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (city) /Rect [0 30 50 50] /P 3 0 R >>");
  // Field 23 is no widget, just the parent that gives 24 its type and the first half of the name
  // "address.street".
  b.Object(23, "<< /FT /Tx /T (address) /Kids [24 0 R] >>");
  b.Object(24,
           "<< /Type /Annot /Subtype /Widget /T (street) /Parent 23 0 R /Rect [0 60 50 80] "
           "/P 3 0 R >>");
  // The first extra is object 30, the next 31 and so on, so a test's list order decides the
  // numbers it passes to Act and Obj.
  for (size_t i = 0; i < extra.size(); ++i)
    b.Object(30 + static_cast<int>(i), extra[i]);
  return b.Build();
}

// Public members: the kind table's writers and readers use them.
class ActionsTest : public ::testing::Test {
 public:
  // Keeps its own copy of the bytes, because a document loaded from memory goes on reading them
  // until it is closed.
  void Open(const std::string& pdf) {
    pdf_ = pdf;
    doc_ = FPDF_LoadMemDocument64(pdf_.data(), pdf_.size(), nullptr);
    ASSERT_TRUE(doc_);
    // Cleared at each opening, so no callback is set. It is a member because the form environment
    // keeps using it until it is shut down.
    info_ = FPDF_FORMFILLINFO();
    info_.version = 2;
    form_ = FPDFDOC_InitFormFillEnvironment(doc_, &info_);
    ASSERT_TRUE(form_);
  }
  // The old document has to be closed before Open overwrites |pdf_|, the buffer it reads from.
  // Pointers and handles taken before this call are stale afterwards; objects are looked up again
  // by number.
  void Reopen() {
    saved_ = testpdf::SaveToString(doc_);
    ASSERT_FALSE(saved_.empty());
    Close();
    Open(saved_);
  }
  void Close() {
    // The form environment refers to the document, so it goes first.
    if (form_)
      FPDFDOC_ExitFormFillEnvironment(form_);
    if (doc_)
      FPDF_CloseDocument(doc_);
    // Cleared handles let TearDown call this again after a test has closed the document itself.
    form_ = nullptr;
    doc_ = nullptr;
  }
  void TearDown() override { Close(); }

  // Reaches the engine's own objects behind the public handle, so a test can compare what a call
  // wrote with what the getters say.
  CPDF_Document* Store() { return CPDFDocumentFromFPDFDocument(doc_); }
  // Null for an object that is missing or no dictionary; the tests fetch loose arrays through
  // Store() instead.
  CPDF_Dictionary* Obj(int num) {
    CPDF_Object* o = Store()->GetOrParseIndirectObject(num);
    return o ? o->AsDictionary() : nullptr;
  }
  FPDF_ACTION Act(int num) { return FPDFActionFromCPDFDictionary(Obj(num)); }
  // A field handle is the field's dictionary under another type, which is why Fields can cast it
  // back to get its object number.
  FPDF_ZU_ACROFORM_FIELD Field(int num) {
    return reinterpret_cast<FPDF_ZU_ACROFORM_FIELD>(Obj(num));
  }
  // The field list of a reset or submit action as "number:byName" entries.
  std::string Fields(FPDF_ACTION action, bool submit, FPDF_FORMHANDLE form) {
    // Starting at -1 makes a value the getter left alone show up in the text.
    int has = -1, exclude = -1, count = -1;
    FPDF_BOOL ok = submit ? FPDFAction_GetSubmitForm(form, action, nullptr, nullptr, nullptr, &has,
                                                     &exclude, nullptr, &count, nullptr)
                          : FPDFAction_GetResetFormFields(form, action, &has, &exclude, nullptr,
                                                          &count, nullptr);
    // The wrong kind of action for the getter ends up here, as opposed to an action without a
    // field list, which gives "has=0".
    if (!ok)
      return "<fail>";
    // The first call, without arrays, delivered the count; the second one fills arrays of that
    // size.
    std::vector<FPDF_ZU_ACROFORM_FIELD> fields(count);
    std::vector<int> by_name(count);
    if (submit) {
      FPDFAction_GetSubmitForm(form, action, nullptr, nullptr, nullptr, &has, &exclude,
                               fields.data(), &count, by_name.data());
    } else {
      FPDFAction_GetResetFormFields(form, action, &has, &exclude, fields.data(), &count,
                                    by_name.data());
    }
    std::ostringstream out;
    out << "has=" << has << " exclude=" << exclude;
    for (int i = 0; i < count; ++i) {
      // For example "24:1" is object 24 listed by its name, and "22:0" is object 22 listed by
      // reference.
      out << " " << reinterpret_cast<CPDF_Dictionary*>(fields[i])->GetObjNum() << ":" << by_name[i];
    }
    return out.str();
  }

  std::string pdf_;
  std::string saved_;
  FPDF_DOCUMENT doc_ = nullptr;
  FPDF_FORMFILLINFO info_;
  FPDF_FORMHANDLE form_ = nullptr;
};

// One kind of action: how to write it and what reading it back gives.
struct KindRow {
  // Used in failure messages, to tell which row went wrong.
  const char* name;
  // What FPDFAction_GetType must report for the row.
  int code;
  // What FPDFAction_GetRawType must report. It is the finer of the two numbers: it still tells
  // apart kinds that FPDFAction_GetType lumps together as unsupported.
  int raw;
  // Receives the test itself, so that a row can look up fields and use the current form handle.
  std::function<bool(ActionsTest*, FPDF_DOCUMENT, FPDF_ACTION)> write;
  // Everything the getters report, as one text.
  std::function<std::string(ActionsTest*, FPDF_DOCUMENT, FPDF_ACTION)> read;
};

// Gives for example "page 1 view 1 10 null 2": the page index, the view mode, then each reported
// parameter, with null where it is no number.
std::string DestText(FPDF_DOCUMENT doc, FPDF_DEST dest) {
  if (!dest)
    return "no dest";
  // The 9 must be overwritten by FPDFDest_GetView. The arrays hold four entries because the
  // largest view, FitR, has four parameters.
  unsigned long n = 9;
  float v[4];
  int has[4];
  std::ostringstream out;
  out << "page " << FPDFDest_GetDestPageIndex(doc, dest) << " view "
      << FPDFDest_GetView(dest, &n, v, has);
  for (unsigned long i = 0; i < n; ++i)
    out << " " << (has[i] ? std::to_string(static_cast<int>(v[i])) : "null");
  return out.str();
}

// The order of the rows is also the order of kExpectedReads, and the chaining test steps through
// it, so a new row needs its expected text at the same position.
std::vector<KindRow> KindRows() {
  // These helpers are local, so the rows capture them by value; the table is used after this
  // function has returned.
  auto uri = [](FPDF_DOCUMENT doc, FPDF_ACTION a) {
    return Bytes([&](void* b, unsigned long n) { return FPDFAction_GetURIPath(doc, a, b, n); });
  };
  auto path = [](FPDF_ACTION a) {
    return Bytes([&](void* b, unsigned long n) { return FPDFAction_GetFilePath(a, b, n); });
  };
  auto named_dest = [](FPDF_ACTION a) {
    return Text16([&](void* b, unsigned long n) { return FPDFAction_GetNamedDest(a, b, n); });
  };
  return {
      {"uri", PDFACTION_URI, 6,
       [](ActionsTest*, FPDF_DOCUMENT, FPDF_ACTION a) {
         // Bytes keep their low 7 bits only: 0xE9 becomes 'i'.
         return FPDFAction_SetURI(a, "https://example.org/?q=\xE9", 24);
       },
       [uri](ActionsTest*, FPDF_DOCUMENT doc, FPDF_ACTION a) { return uri(doc, a); }},
      {"launch", PDFACTION_LAUNCH, 4,
       [](ActionsTest*, FPDF_DOCUMENT, FPDF_ACTION a) {
         // The length passed is in bytes of UTF-8: this path has 25 characters but 26 bytes, as
         // the ï takes two.
         const std::string p = "/home/user/naïve file.pdf";
         return FPDFAction_SetLaunch(a, p.data(), p.size());
       },
       [path](ActionsTest*, FPDF_DOCUMENT, FPDF_ACTION a) { return path(a); }},
      {"goto explicit", PDFACTION_GOTO, 1,
       [](ActionsTest*, FPDF_DOCUMENT doc, FPDF_ACTION a) {
         // The second parameter is switched off, so its 99 must not be written; it reads back as
         // null between 10 and 2.
         const int has[3] = {1, 0, 1};
         const float values[3] = {10, 99, 2};
         return FPDFAction_SetGoTo(a) &&
                FPDFAction_SetDest(doc, a, 1, PDFDEST_VIEW_XYZ, 3, has, values);
       },
       [](ActionsTest*, FPDF_DOCUMENT doc, FPDF_ACTION a) {
         // The number in front is the target type: 1 here for an explicit destination, 2 in the
         // next row for a named one.
         return std::to_string(FPDFAction_GetTargetType(a)) + " " +
                DestText(doc, FPDFAction_GetDest(doc, a));
       }},
      {"goto named", PDFACTION_GOTO, 1,
       [](ActionsTest*, FPDF_DOCUMENT, FPDF_ACTION a) {
         // Goes in as UTF-8 and is read back as UTF-16, so the Ω checks the conversion in both
         // directions.
         const std::string name = "kapitel-Ω";
         return FPDFAction_SetGoTo(a) && FPDFAction_SetNamedDest(a, name.data(), name.size());
       },
       [named_dest](ActionsTest*, FPDF_DOCUMENT, FPDF_ACTION a) {
         return std::to_string(FPDFAction_GetTargetType(a)) + " " + named_dest(a);
       }},
      {"remote goto", PDFACTION_REMOTEGOTO, 2,
       [](ActionsTest*, FPDF_DOCUMENT doc, FPDF_ACTION a) {
         // Fit has no parameters and the call declares 0 of them, so the expected text ends after
         // "view 2" in spite of the filled arrays.
         const int has[1] = {1};
         const float values[1] = {0};
         // A page beyond this document's last one is written as its index.
         return FPDFAction_SetRemoteGoTo(a, "other.pdf", 9) &&
                FPDFAction_SetDest(doc, a, 7, PDFDEST_VIEW_FIT, 0, has, values);
       },
       [path](ActionsTest*, FPDF_DOCUMENT doc, FPDF_ACTION a) {
         return path(a) + " " + DestText(doc, FPDFAction_GetDest(doc, a));
       }},
      {"named", PDFACTION_NAMED, 10,
       [](ActionsTest*, FPDF_DOCUMENT, FPDF_ACTION a) {
         // The 8 is the length of the name without a terminator.
         return FPDFAction_SetNamed(a, "NextPage", 8);
       },
       [](ActionsTest*, FPDF_DOCUMENT, FPDF_ACTION a) {
         return Bytes([&](void* b, unsigned long n) { return FPDFAction_GetNamedAction(a, b, n); });
       }},
      {"reset form", PDFACTION_RESETFORM, 12,
       [](ActionsTest* t, FPDF_DOCUMENT doc, FPDF_ACTION a) {
         // The null in the middle must be skipped together with its by-name flag: the list reads
         // back as "24:1 22:0", with the 0 still belonging to field 22.
         const FPDF_ZU_ACROFORM_FIELD fields[3] = {t->Field(24), nullptr, t->Field(22)};
         const int by_name[3] = {1, 1, 0};
         return FPDFAction_SetResetForm(doc, a, 1, 1, fields, 3, by_name);
       },
       [](ActionsTest* t, FPDF_DOCUMENT, FPDF_ACTION a) { return t->Fields(a, false, t->form_); }},
      {"submit form", PDFACTION_SUBMITFORM, 11,
       [](ActionsTest* t, FPDF_DOCUMENT doc, FPDF_ACTION a) {
         // The flags go in as 0x25, which is 37, and come back as 36: the lowest bit means
         // "exclude the listed fields", and the exclude argument of 0 clears it.
         const FPDF_ZU_ACROFORM_FIELD fields[1] = {t->Field(21)};
         const int by_name[1] = {0};
         return FPDFAction_SetSubmitForm(doc, a, "https://example.org/in", 22, 0x25, 1, 0, fields,
                                         1, by_name);
       },
       [](ActionsTest* t, FPDF_DOCUMENT, FPDF_ACTION a) {
         unsigned long size = 0;
         int flags = -1;
         // This first call asks for the size of the address; the second fills a buffer of that
         // size, whose last byte is the terminator removed below.
         FPDFAction_GetSubmitForm(t->form_, a, nullptr, &size, &flags, nullptr, nullptr, nullptr,
                                  nullptr, nullptr);
         std::string url(size, '\0');
         FPDFAction_GetSubmitForm(t->form_, a, &url[0], &size, &flags, nullptr, nullptr, nullptr,
                                  nullptr, nullptr);
         url.pop_back();
         return url + " flags=" + std::to_string(flags) + " " + t->Fields(a, true, t->form_);
       }},
      {"javascript", PDFACTION_JAVASCRIPT, 14,
       [](ActionsTest*, FPDF_DOCUMENT, FPDF_ACTION a) {
         // The size is in bytes, hence twice the number of UTF-16 units. The Cyrillic text would
         // not survive an eight-bit encoding.
         const std::u16string js = u"app.alert('Привет, 世界');";
         return FPDFAction_SetJavaScript(a, reinterpret_cast<FPDF_WIDESTRING>(js.data()),
                                         js.size() * 2);
       },
       [](ActionsTest*, FPDF_DOCUMENT, FPDF_ACTION a) {
         return Text16([&](void* b, unsigned long n) { return FPDFAction_GetJavaScript(a, b, n); });
       }},
  };
}

// One text for each row of KindRows, in the same order. The length check at the start of the
// chaining test catches a missing entry, but not two swapped ones.
const char* const kExpectedReads[] = {
    "https://example.org/?q=i",   "/home/user/naïve file.pdf",
    "1 page 1 view 1 10 null 2",  "2 kapitel-Ω",
    "other.pdf page 7 view 2",    "NextPage",
    "has=1 exclude=1 24:1 22:0",  "https://example.org/in flags=36 has=1 exclude=0 21:0",
    "app.alert('Привет, 世界');",
};

// Nine items with chains of three put every kind at each of the three depths. The row index wraps
// around: the last item, a script, chains the address and the launch of rows 0 and 1.
TEST_F(ActionsTest, EveryKindWrittenChainedSavedAndReadAgain) {
  Open(FormDocument());
  const std::vector<KindRow> rows = KindRows();
  const size_t n = rows.size();
  ASSERT_EQ(n, sizeof(kExpectedReads) / sizeof(kExpectedReads[0]));
  // One outline item per kind; its action chains the next two kinds of the table.
  for (size_t i = 0; i < n; ++i) {
    // Three UTF-16 units, which is the 6 bytes passed as the title's size.
    const std::u16string title = u"row";
    FPDF_BOOKMARK item = FPDFBookmark_Create(doc_, reinterpret_cast<FPDF_WIDESTRING>(title.data()),
                                             6, nullptr, nullptr, 1);
    // Gives the new item an empty action, which the first round of the loop below turns into its
    // kind.
    ASSERT_TRUE(FPDFBookmark_SetNewAction(item));
    FPDF_ACTION action = FPDFBookmark_GetAction(item);
    for (size_t depth = 0; depth < 3; ++depth) {
      const KindRow& row = rows[(i + depth) % n];
      // The kind has to be written before the sub-action is added, since a kind setter empties the
      // action and would drop the chain.
      ASSERT_TRUE(row.write(this, doc_, action)) << row.name;
      if (depth < 2) {
        // The result is the index of the new action, 0 because each action gets a single follower.
        // The third action gets none.
        ASSERT_EQ(FPDFAction_AddSubAction(action), 0);
        action = FPDFAction_GetSubAction(action, 0);
        ASSERT_TRUE(action);
      }
    }
  }
  // Reads through |doc_| and |form_| at the time of the call, so the same check works on the
  // reopened document. Items are expected in the order they were created.
  auto check_all = [&](const char* when) {
    FPDF_BOOKMARK item = FPDFBookmark_GetFirstChild(doc_, nullptr);
    for (size_t i = 0; i < n; ++i, item = FPDFBookmark_GetNextSibling(doc_, item)) {
      ASSERT_TRUE(item) << when;
      FPDF_ACTION action = FPDFBookmark_GetAction(item);
      for (size_t depth = 0; depth < 3; ++depth) {
        const size_t k = (i + depth) % n;
        SCOPED_TRACE(std::string(when) + ": " + rows[k].name + " at depth " +
                     std::to_string(depth));
        ASSERT_TRUE(action);
        EXPECT_EQ(FPDFAction_GetType(action), static_cast<unsigned long>(rows[k].code));
        EXPECT_EQ(FPDFAction_GetRawType(action), rows[k].raw);
        EXPECT_EQ(rows[k].read(this, doc_, action), kExpectedReads[k]);
        // The first two actions have one follower and the last has none, so nothing was added or
        // lost on the way.
        EXPECT_EQ(FPDFAction_GetSubActionCount(action), depth < 2 ? 1 : 0);
        // After the last depth this has nothing to return, and the loop ends before the result is
        // used.
        action = FPDFAction_GetSubAction(action, 0);
      }
    }
  };
  check_all("written");
  Reopen();
  check_all("reopened");
}

TEST_F(ActionsTest, KindsOfHandWrittenActions) {
  struct Row {
    const char* body;
    int code;
    int raw;
  };
  // The first two rows fail on their Type: it may be left out, but if present it must be the name
  // Action. The kind itself may be a string, as in the JavaScript row. Kinds without a public code
  // still have a raw number, such as 9 for Hide.
  const Row rows[] = {
      {"<< /Type /Annot /S /URI /URI (x) >>", PDFACTION_UNSUPPORTED, 0},
      {"<< /Type (Action) /S /URI /URI (x) >>", PDFACTION_UNSUPPORTED, 0},
      {"<< /Type /Action /S /GoToE >>", PDFACTION_UNSUPPORTED, 3},
      {"<< /S /Hide >>", PDFACTION_UNSUPPORTED, 9},
      {"<< /S /ImportData /F (data.fdf) >>", PDFACTION_UNSUPPORTED, 13},
      {"<< /S (JavaScript) /JS (1) >>", PDFACTION_JAVASCRIPT, 14},
      {"<< /S /Unheard >>", PDFACTION_UNSUPPORTED, 0},
      {"<< /S /GoTo3DView >>", PDFACTION_UNSUPPORTED, 18},
      {"<< >>", PDFACTION_UNSUPPORTED, 0},
  };
  // Row i becomes object 30 + i, which the loop below counts on.
  std::vector<std::string> bodies;
  for (const Row& r : rows)
    bodies.push_back(r.body);
  Open(FormDocument(bodies));
  for (size_t i = 0; i < sizeof(rows) / sizeof(rows[0]); ++i) {
    SCOPED_TRACE(rows[i].body);
    FPDF_ACTION a = Act(30 + static_cast<int>(i));
    EXPECT_EQ(FPDFAction_GetType(a), static_cast<unsigned long>(rows[i].code));
    EXPECT_EQ(FPDFAction_GetRawType(a), rows[i].raw);
    // Getters of other kinds report nothing.
    if (rows[i].code != PDFACTION_JAVASCRIPT) {
      // The script row is left out because it does have a text to report.
      EXPECT_EQ(FPDFAction_GetJavaScript(a, nullptr, 0), 0u);
    }
    // No row is a named action or a go-to within the document, so both getters must stay empty
    // even for the related GoToE and GoTo3DView.
    EXPECT_EQ(FPDFAction_GetNamedAction(a, nullptr, 0), 0u);
    EXPECT_EQ(FPDFAction_GetTargetType(a), 0);
  }
  // A null action counts as no kind instead of being an error.
  EXPECT_EQ(FPDFAction_GetType(nullptr), 0u);
  EXPECT_EQ(FPDFAction_GetRawType(nullptr), 0);
  EXPECT_EQ(FPDFAction_GetFilePath(Act(34), nullptr, 0), 0u);  // import data is no file kind
}

TEST_F(ActionsTest, DestinationWriterChecksAndArrays) {
  Open(FormDocument({"<< /S /GoTo >>", "<< /S /URI >>"}));
  struct Row {
    int page;
    int mode;
    // The number of parameters the caller claims to pass, which may differ from what the mode
    // takes.
    int declared;
    // When false, null pointers are passed in place of both arrays.
    bool arrays;
    std::vector<int> has;
    const char* expected;  // "<none>" for a refused write
  };
  // XYZ takes three parameters, so declaring 2 is refused, while FitBV takes one and the surplus
  // of the declared 7 is ignored. Missing arrays are refused even for Fit, which needs no values.
  // Page 9 lies beyond the three pages and is written as a number, but page -1 is refused, and so
  // are the modes 0 and 9.
  const Row rows[] = {
      {0, PDFDEST_VIEW_XYZ, 2, true, {1, 1, 1}, "<none>"},
      {0, PDFDEST_VIEW_FIT, 0, false, {}, "<none>"},
      {0, PDFDEST_VIEW_FITH, 1, true, {0}, "[ref /FitH null]"},
      {9, PDFDEST_VIEW_XYZ, 3, true, {1, 1, 0}, "[9 /XYZ 1 2 null]"},
      {-1, PDFDEST_VIEW_FIT, 0, true, {}, "<none>"},
      {0, 0, 4, true, {}, "<none>"},
      {0, 9, 4, true, {}, "<none>"},
      {2, PDFDEST_VIEW_FITR, 4, true, {1, 1, 1, 1}, "[ref /FitR 1 2 3 4]"},
      {1, PDFDEST_VIEW_FITB, 0, true, {}, "[ref /FitB]"},
      {1, PDFDEST_VIEW_FITBV, 7, true, {1}, "[ref /FitBV 1]"},
  };
  const float values[4] = {1, 2, 3, 4};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.expected);
    Obj(30)->RemoveFor("D");
    std::vector<int> has = r.has;
    // Padded to four entries, the most that a mode takes, whatever count the row declares.
    has.resize(4, 0);
    const bool ok =
        FPDFAction_SetDest(doc_, Act(30), r.page, r.mode, r.declared,
                           r.arrays ? has.data() : nullptr, r.arrays ? values : nullptr);
    EXPECT_EQ(ok, std::string(r.expected) != "<none>");
    // Compared as text, so the kind of each element counts: "ref" for a page of this document,
    // null for a parameter that is switched off.
    EXPECT_EQ(ArrayText(Obj(30)->GetArrayFor("D")), r.expected);
  }
  // The page reference names the page at the index.
  const int has[4] = {1, 1, 1, 1};
  ASSERT_TRUE(FPDFAction_SetDest(doc_, Act(30), 2, PDFDEST_VIEW_FITR, 4, has, values));
  // The same dictionary, not an equal one: index 2 is the third page, object 5.
  EXPECT_EQ(Obj(30)->GetArrayFor("D")->GetDirectObjectAt(0), Store()->GetPageDictionary(2));

  // Only go-to kinds take destinations.
  EXPECT_FALSE(FPDFAction_SetDest(doc_, Act(31), 0, PDFDEST_VIEW_FIT, 0, has, values));
  // Object 31 is a URI action, so naming a destination and clearing one are refused as well.
  EXPECT_FALSE(FPDFAction_SetNamedDest(Act(31), "x", 1));
  EXPECT_FALSE(FPDFAction_ClearDest(Act(31)));
  EXPECT_FALSE(FPDFAction_SetDest(nullptr, Act(30), 0, PDFDEST_VIEW_FIT, 0, has, values));
  // The action still holds the FitR destination written above, so there is something to remove.
  ASSERT_TRUE(FPDFAction_ClearDest(Act(30)));
  EXPECT_FALSE(Obj(30)->KeyExist("D"));
}

TEST_F(ActionsTest, ViewsReportWhichParametersAreNumbers) {
  Open(FormDocument({"[3 0 R /XYZ 10 null]", "[3 0 R /FitH]", "[3 0 R /Nonsense 1 2]"}));
  // The outputs start at 9, a value no check expects, so an output the getter leaves alone is
  // noticed.
  unsigned long count = 9;
  float v[4] = {9, 9, 9, 9};
  int has[4] = {9, 9, 9, 9};
  auto dest = [&](int num) {
    // Objects 30 to 32 are arrays, for which Obj would give null.
    return FPDFDestFromCPDFArray(Store()->GetOrParseIndirectObject(num)->AsArray());
  };
  EXPECT_EQ(FPDFDest_GetView(dest(30), &count, v, has), PDFDEST_VIEW_XYZ);
  // The count is the number of entries in the array, not the three that XYZ can have; the null is
  // counted too.
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(v[0], 10);
  // A null parameter reads as 0, and only its entry in |has| tells it from a real 0.
  EXPECT_EQ(v[1], 0);
  EXPECT_EQ(has[0], 1);
  EXPECT_EQ(has[1], 0);
  EXPECT_EQ(FPDFDest_GetView(dest(31), &count, v, has), PDFDEST_VIEW_FITH);
  EXPECT_EQ(count, 0u);
  // This entry was 1 after the call before, so the getter also clears the entries beyond the
  // count.
  EXPECT_EQ(has[0], 0);
  EXPECT_EQ(FPDFDest_GetView(dest(32), &count, v, has), PDFDEST_VIEW_UNKNOWN_MODE);
  // The two numbers behind an unknown view name are not reported.
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(FPDFDest_GetView(nullptr, &count, v, has), 0u);
  EXPECT_EQ(count, 0u);
}

TEST_F(ActionsTest, ChainsGrowFromSingleDictionariesArraysAndJunk) {
  Open(FormDocument({
      "<< /S /URI /URI (a) /Next 31 0 R >>",  // 30: Next refers to a dictionary
      "<< /S /Named /N /NextPage >>",         // 31
      "<< /S /URI /Next 33 0 R >>",           // 32: Next refers to an array
      "[31 0 R]",                             // 33
      "<< /S /URI /Next 5 >>",                // 34: Next is junk
      "<< /S /URI /URI (b) /Next << /S /Named /N /Quit >> /Custom [1 2 3 0 R] >>",  // 35
  }));
  // Index 1, because the single dictionary that Next referred to becomes element 0 of a new array.
  EXPECT_EQ(FPDFAction_AddSubAction(Act(30)), 1);
  const CPDF_Array* next = Obj(30)->GetArrayFor("Next");
  ASSERT_TRUE(next);
  ASSERT_EQ(next->size(), 2u);
  // The old follower is kept as a reference to object 31 instead of being copied into the array.
  EXPECT_TRUE(next->GetObjectAt(0)->IsReference());
  EXPECT_EQ(next->GetDictAt(0), Obj(31));
  EXPECT_EQ(next->GetDictAt(1)->GetNameFor("Type"), "Action");
  EXPECT_EQ(FPDFAction_GetSubActionCount(Act(30)), 2);
  // The handle is the dictionary inside the array, so a change through it changes the chain.
  EXPECT_EQ(FPDFAction_GetSubAction(Act(30), 1), FPDFActionFromCPDFDictionary(next->GetDictAt(1)));
  // An index past the end or below zero gives null.
  EXPECT_EQ(FPDFAction_GetSubAction(Act(30), 2), nullptr);
  EXPECT_EQ(FPDFAction_GetSubAction(Act(30), -1), nullptr);

  // An indirect array grows in place.
  EXPECT_EQ(FPDFAction_AddSubAction(Act(32)), 1);
  // The action shares array 33 by reference, so the new entry must show in object 33 itself, which
  // had one element.
  EXPECT_EQ(Store()->GetOrParseIndirectObject(33)->AsArray()->size(), 2u);
  // A Next that is a number counts as no chain, and adding an action replaces it: the new one gets
  // index 0.
  EXPECT_EQ(FPDFAction_GetSubActionCount(Act(34)), 0);
  EXPECT_EQ(FPDFAction_AddSubAction(Act(34)), 0);
  EXPECT_EQ(FPDFAction_GetSubActionCount(Act(34)), 1);
  // Failure is -1, as 0 is a valid index.
  EXPECT_EQ(FPDFAction_AddSubAction(nullptr), -1);

  // Copying keeps every entry but the chain; references stay references.
  ASSERT_TRUE(FPDFAction_CopyFrom(Act(31), Act(35)));
  // Object 31 was a named action. Its N is gone, so copying replaces the old content instead of
  // merging into it, and the source's Next was left behind.
  EXPECT_FALSE(Obj(31)->KeyExist("Next"));
  EXPECT_FALSE(Obj(31)->KeyExist("N"));
  EXPECT_EQ(Obj(31)->GetStringFor("URI"), "b");
  // "3 0 R" is one element, so the array has three and the reference is at index 2.
  EXPECT_TRUE(Obj(31)->GetArrayFor("Custom")->GetObjectAt(2)->IsReference());
  // The target gets an array of its own; a later change to one action does not reach the other.
  EXPECT_NE(Obj(31)->GetArrayFor("Custom"), Obj(35)->GetArrayFor("Custom"));
  // Copying an action onto itself succeeds and changes nothing; emptying the target first would
  // destroy the source, and its chain is still there.
  EXPECT_TRUE(FPDFAction_CopyFrom(Act(35), Act(35)));
  EXPECT_TRUE(Obj(35)->KeyExist("Next"));
  EXPECT_FALSE(FPDFAction_CopyFrom(Act(35), nullptr));

  // A kind setter empties the action, its chain with it.
  ASSERT_TRUE(FPDFAction_SetNamed(Act(35), "Quit", 4));
  // The address, the custom array and the chain that the object had before are gone; the kind
  // setter starts from an empty dictionary.
  EXPECT_EQ(Obj(35)->size(), 3u);
  EXPECT_EQ(FPDFAction_GetSubActionCount(Act(35)), 0);
}

// Chains that lead back to an action already in them stay readable and savable.
TEST_F(ActionsTest, LoopingChainsSaveSoundly) {
  // Object 30 leads to 31, which leads back to 30 and to itself, and 32 follows itself.
  Open(FormDocument({
      "<< /S /URI /URI (a) /Next 31 0 R >>",
      "<< /S /Named /N /NextPage /Next [30 0 R 31 0 R] >>",
      "<< /S /URI /URI (self) /Next 32 0 R >>",
  }));
  // Each call takes one step along the chain, so a loop just leads back to a handle already seen.
  EXPECT_EQ(FPDFAction_GetSubAction(Act(30), 0), Act(31));
  EXPECT_EQ(FPDFAction_GetSubAction(Act(31), 0), Act(30));
  EXPECT_EQ(FPDFAction_GetSubAction(Act(32), 0), Act(32));
  // The array already holds the two looping references, so the new action gets index 2.
  EXPECT_EQ(FPDFAction_AddSubAction(Act(31)), 2);
  ASSERT_TRUE(FPDFAction_SetURI(FPDFAction_GetSubAction(Act(31), 2), "c", 1));
  // Makes the loop reachable from the catalog, so that it is part of the document proper in the
  // saved file.
  Obj(1)->SetNewFor<CPDF_Reference>("OpenAction", Store(), 30);
  Reopen();
  EXPECT_EQ(testpdf::QpdfCheck(saved_), 0);
  // The two references and the added address action, all still there after saving.
  EXPECT_EQ(FPDFAction_GetSubActionCount(Act(31)), 3);
}

TEST_F(ActionsTest, FieldListsAreReportedOnceEach) {
  Open(FormDocument({
      "<< /S /ResetForm /Fields [(city) 22 0 R (address.street) 21 0 R (nobody) 5 (city)] >>",
      "<< /S /ResetForm /Fields [22 0 R (city)] /Flags 3 >>",
      "<< /S /SubmitForm /F (a) >>",
      "<< /S /SubmitForm /F /b /Flags 6 /Fields [] >>",
      "<< /S /ResetForm >>",
  }));
  // The list has seven entries for three fields. City is named first, so its later reference and
  // second name are dropped and it keeps by-name 1. The unknown name and the number 5 lead to no
  // field.
  EXPECT_EQ(Fields(Act(30), false, form_), "has=1 exclude=0 22:1 24:1 21:0");
  // Here the reference comes first, so the same field is reported with by-name 0. The lowest bit
  // of the flags 3 is set, which means exclude.
  EXPECT_EQ(Fields(Act(31), false, form_), "has=1 exclude=1 22:0");
  // Without a form handle names resolve to nothing.
  EXPECT_EQ(Fields(Act(30), false, nullptr), "has=1 exclude=0 22:0 21:0");
  // No list at all, which is different from the empty list of object 33 below: that one gives
  // has=1.
  EXPECT_EQ(Fields(Act(34), false, form_), "has=0 exclude=0");
  // Each getter accepts its own kind and fails on the other one.
  EXPECT_EQ(Fields(Act(32), false, form_), "<fail>");
  EXPECT_EQ(Fields(Act(30), true, form_), "<fail>");
  EXPECT_EQ(Fields(Act(33), true, form_), "has=1 exclude=0");

  unsigned long size = 0;
  int flags = -1;
  // Filled with a letter, so that the terminator the getter writes can be seen.
  char url[2] = {'x', 'x'};
  ASSERT_TRUE(FPDFAction_GetSubmitForm(form_, Act(32), nullptr, &size, &flags, nullptr, nullptr,
                                       nullptr, nullptr, nullptr));
  // The address "a" and its terminator.
  EXPECT_EQ(size, 2u);
  EXPECT_EQ(flags, 0);
  // |size| still holds the 2 from the query and now tells the getter how large the buffer is.
  ASSERT_TRUE(FPDFAction_GetSubmitForm(form_, Act(32), url, &size, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr));
  // Compares both bytes; a plain C string comparison would not look at the terminator as a byte.
  EXPECT_EQ(std::string(url, 2), std::string("a\0", 2));
  int has = 7;
  EXPECT_FALSE(FPDFAction_GetSubmitForm(form_, nullptr, nullptr, &size, &flags, &has, nullptr,
                                        nullptr, nullptr, nullptr));
  // The outputs are reset even when the call fails, so a caller does not go on with an old value.
  EXPECT_EQ(has, 0);

  // Writing: missing arrays with a count fail and change nothing; direct dictionaries
  // and empty names are skipped; without a list neither Flags nor Fields is written.
  const FPDF_ZU_ACROFORM_FIELD some[2] = {Field(22), Field(23)};
  // Field 22 by reference, field 23 by name.
  const int by_ref[2] = {0, 1};
  // The by-name array is missing although two fields are announced.
  EXPECT_FALSE(FPDFAction_SetResetForm(doc_, Act(34), 1, 0, some, 2, nullptr));
  EXPECT_FALSE(FPDFAction_SetResetForm(nullptr, Act(34), 0, 0, nullptr, 0, nullptr));
  // Object 34 was written without a Type, so its absence shows that the refused calls left the
  // action alone.
  EXPECT_FALSE(Obj(34)->KeyExist("Type"));
  ASSERT_TRUE(FPDFAction_SetResetForm(doc_, Act(34), 0, 1, some, 2, by_ref));
  // The call asked for exclusion and passed two fields, but without a list both are dropped.
  EXPECT_FALSE(Obj(34)->KeyExist("Flags"));
  EXPECT_FALSE(Obj(34)->KeyExist("Fields"));
  // A dictionary directly inside another has no object number, so a field list can't refer to it.
  CPDF_Dictionary* direct = Obj(20)->SetNewFor<CPDF_Dictionary>("Loose");
  const FPDF_ZU_ACROFORM_FIELD odd[2] = {reinterpret_cast<FPDF_ZU_ACROFORM_FIELD>(direct),
                                         Field(23)};
  ASSERT_TRUE(FPDFAction_SetSubmitForm(doc_, Act(34), "u", 1, 0x7, 1, 0, odd, 2, by_ref));
  // 7 with the lowest bit cleared, because the listed fields are to be included.
  EXPECT_EQ(Obj(34)->GetIntegerFor("Flags"), 6);
  // The direct dictionary was asked for by reference and is skipped, which leaves the name of
  // field 23.
  EXPECT_EQ(Obj(34)->GetArrayFor("Fields")->size(), 1u);
  EXPECT_EQ(Obj(34)->GetArrayFor("Fields")->GetObjectAt(0)->GetUnicodeText(), L"address");
  ASSERT_TRUE(FPDFAction_SetSubmitForm(doc_, Act(34), "u", 1, 0x7, 0, 0, nullptr, 0, nullptr));
  // Without a list the flags are written as given, lowest bit included, and the Fields of the call
  // before are gone.
  EXPECT_EQ(Obj(34)->GetIntegerFor("Flags"), 7);
  EXPECT_FALSE(Obj(34)->KeyExist("Fields"));
}

TEST_F(ActionsTest, AdditionalActionsSwitchOffToTheirBackupKeys) {
  Open(FormDocument(
      {"<< /K << /S /JavaScript /JS (1) >> /C 31 0 R >>", "<< /S /JavaScript /JS (calc) >>"}));
  CPDF_Dictionary* aa = Obj(30);
  // Works on the dictionary itself, so each call can be checked through |aa|.
  CPDF_AAction actions(aa);
  // Calculating a field and closing a page share the key C. The key alone does not tell the
  // trigger; it depends on what the dictionary belongs to.
  EXPECT_EQ(CPDF_AAction::GetKey(CPDF_AAction::kCalculate), "C");
  EXPECT_EQ(CPDF_AAction::GetKey(CPDF_AAction::kClosePage), "C");
  // The backup key is the action's own key behind a fixed prefix.
  EXPECT_EQ(CPDF_AAction::GetBackupKey(CPDF_AAction::kGetFocus), "ZU_PDF_BKP_Fo");

  // The calculate action moves as it is: the reference stays a reference.
  ASSERT_TRUE(actions.DisableAction(CPDF_AAction::kCalculate));
  EXPECT_FALSE(aa->KeyExist("C"));
  EXPECT_TRUE(aa->GetObjectFor("ZU_PDF_BKP_C")->IsReference());
  // Nothing under the key: true, and the earlier backup stays.
  ASSERT_TRUE(actions.DisableAction(CPDF_AAction::kCalculate));
  // Disabling twice is harmless: an absent action must not wipe out the backup made the first
  // time.
  EXPECT_EQ(aa->GetDictFor("ZU_PDF_BKP_C"), Obj(31));
  // A new action written under the key replaces the backup at the next switch-off.
  ASSERT_TRUE(actions.NewAction(CPDF_AAction::kCalculate));
  CPDF_Dictionary* fresh = aa->GetDictFor("C");
  ASSERT_TRUE(fresh);
  // The new action starts empty and is not filled from the backup.
  EXPECT_EQ(fresh->size(), 0u);
  ASSERT_TRUE(actions.DisableAction(CPDF_AAction::kCalculate));
  // The same dictionary as before, now under the backup key: it was moved, and the backup of
  // object 31 was replaced.
  EXPECT_EQ(aa->GetDictFor("ZU_PDF_BKP_C"), fresh);
  ASSERT_TRUE(actions.DropActionBackup(CPDF_AAction::kCalculate));
  EXPECT_FALSE(aa->KeyExist("ZU_PDF_BKP_C"));
  // Removes the remaining K entry, so a size of 0 proves that the calls above left no other key
  // behind.
  actions.RemoveAction(CPDF_AAction::kKeyStroke);
  EXPECT_EQ(aa->size(), 0u);

  // Without a dictionary there is nowhere to write, and the calls report false.
  CPDF_AAction none(nullptr);
  EXPECT_FALSE(none.NewAction(CPDF_AAction::kFormat));
  EXPECT_FALSE(none.DisableAction(CPDF_AAction::kFormat));
  EXPECT_FALSE(none.DropActionBackup(CPDF_AAction::kFormat));
}

TEST_F(ActionsTest, LinkTargets) {
  Open(FormDocument({
      "<< /Type /Annot /Subtype /Link /Dest /undefined >>",
      "<< /Type /Annot /Subtype /Link /Dest [3 0 R /Fit] /A << /S /URI /URI (x) >> >>",
      "<< /Type /Annot /Subtype /Link /A 5 >>",
      "<< /Type /Annot /Subtype /Link /A (text) >>",
      "<< /Type /Annot /Subtype /Link /A 36 0 R >>",
      "<< /Type /Annot /Subtype /Link /Dest <FEFF005300740072006100DF0065> >>",
      "<< /S /JavaScript /Length 0 >> stream\nendstream",
  }));
  // The link is made straight from the annotation's dictionary; the pages don't list these
  // annotations.
  auto link = [&](int num) { return FPDFLinkFromCPDFDictionary(Obj(num)); };
  auto named = [&](int num) {
    return Text16([&](void* b, unsigned long n) { return FPDFLink_GetNamedDest(link(num), b, n); });
  };
  // A name counts as a target even if the document defines no destination of that name: the name
  // can be read, but it leads to no destination.
  EXPECT_EQ(FPDFLink_GetTargetType(link(30)), FPDF_TARGET_NAMEDDEST);
  EXPECT_EQ(named(30), "undefined");
  EXPECT_EQ(FPDFLink_GetDest(doc_, link(30)), nullptr);
  // With both entries present the destination decides the type, while the action can still be
  // fetched.
  EXPECT_EQ(FPDFLink_GetTargetType(link(31)), FPDF_TARGET_DEST);
  EXPECT_TRUE(FPDFLink_GetAction(link(31)));
  // The destination is an explicit array and so has no name to report.
  EXPECT_EQ(named(31), "<none>");
  // An A entry that is a number or, in the next link, a string is no action, so neither link has a
  // target.
  EXPECT_EQ(FPDFLink_GetTargetType(link(32)), FPDF_TARGET_NONE);
  EXPECT_EQ(FPDFLink_GetTargetType(link(33)), FPDF_TARGET_NONE);
  // Object 36 is a stream, and its dictionary is accepted as the action.
  EXPECT_EQ(FPDFLink_GetTargetType(link(34)), FPDF_TARGET_ACTION);
  // The bytes FEFF mark the string as big-endian UTF-16, in which 00DF is the ß.
  EXPECT_EQ(named(35), "Straße");
  EXPECT_EQ(FPDFLink_GetTargetType(nullptr), 0);
  EXPECT_EQ(FPDFLink_GetNamedDest(nullptr, nullptr, 0), 0u);
}

// A host that records what the engine hands it, script requests included.
struct RecordingHost : FPDF_FORMFILLINFO {
  // The callbacks are plain function pointers without captures, so the place to record to has to
  // be static. The test sets it before the engine can call back.
  static std::vector<std::string>* calls;
  // A member, because the host points to it and both must live as long as the form environment.
  IPDF_JSPLATFORM js;
  // Clears both structures, so a callback that isn't set below is null.
  RecordingHost() : FPDF_FORMFILLINFO(), js() {
    version = 2;
    m_pJsPlatform = &js;
    js.version = 3;
    FFI_DoURIAction = [](FPDF_FORMFILLINFO*, FPDF_BYTESTRING uri) {
      calls->push_back(std::string("uri ") + uri);
    };
    FFI_ExecuteNamedAction = [](FPDF_FORMFILLINFO*, FPDF_BYTESTRING name) {
      calls->push_back(std::string("named ") + name);
    };
    // The test expects no such entry, so a page jump would make the recorded list differ.
    FFI_DoGoToAction = [](FPDF_FORMFILLINFO*, int page, int, float*, int) {
      calls->push_back("goto " + std::to_string(page));
    };
    // Answers at once with 0, where a real host would show a dialog and wait.
    js.app_alert = [](IPDF_JSPLATFORM*, FPDF_WIDESTRING, FPDF_WIDESTRING, int, int) {
      calls->push_back("alert");
      return 0;
    };
    js.Doc_submitForm = [](IPDF_JSPLATFORM*, void*, int, FPDF_WIDESTRING url) {
      // Copies 16-bit units up to the terminator; a null address is recorded as an empty one.
      std::u16string text;
      for (const FPDF_WCHAR* c = url; c && *c; ++c)
        text.push_back(static_cast<char16_t>(*c));
      calls->push_back("submit " + Utf8(text));
    };
  }
};
std::vector<std::string>* RecordingHost::calls = nullptr;

// A document whose open action chains a launch of a program, a URI, a form submission, an
// import, a script and a named action, every one aimed at a program that leaves a marker:
// reading, copying, rewriting and saving them runs nothing, and the engine's own
// document-open run hands the host only what it asked the host to do.
TEST_F(ActionsTest, ActionsRunOnlyThroughTheHost) {
  testpdf::TempDir dir;
  // Exists only if the program below was started, whichever action did it.
  const std::string marker = dir.File("ran");
  const std::string program = dir.File("leave-marker.sh");
  ASSERT_TRUE(testpdf::WriteFile(program, "#!/bin/sh\ntouch '" + marker + "'\n"));
  // The program must be able to run, or a missing marker would prove nothing.
  ASSERT_EQ(chmod(program.c_str(), 0755), 0);
  const std::string file_uri = "file://" + program;
  Open(FormDocument({
      "<< /S /Launch /F (" + program + ") /Win << /F (" + program +
          ") >> /Next [31 0 R 32 0 R 33 0 R 34 0 R 35 0 R] >>",
      "<< /S /URI /URI (" + file_uri + ") >>",
      "<< /S /SubmitForm /F (" + file_uri + ") /Flags 4 >>",
      "<< /S /ImportData /F (" + program + ") >>",
      "<< /S /JavaScript /JS (app.alert\\('x'\\); app.launchURL\\('" + file_uri +
          "'\\); this.submitForm\\('" + file_uri + "'\\);) >>",
      "<< /S /Named /N /NextPage >>",
  }));
  // Object 30 starts the chain, so everything up to object 35 hangs on the document's open action.
  Obj(1)->SetNewFor<CPDF_Reference>("OpenAction", Store(), 30);
  // Each getter is tried on each of the six actions, including those of another kind.
  for (int i = 30; i <= 35; ++i) {
    FPDF_ACTION a = Act(i);
    std::vector<char> buffer(4096);
    FPDFAction_GetFilePath(a, buffer.data(), buffer.size());
    FPDFAction_GetURIPath(doc_, a, buffer.data(), buffer.size());
    FPDFAction_GetJavaScript(a, buffer.data(), buffer.size());
    FPDFAction_GetNamedAction(a, buffer.data(), buffer.size());
    FPDFAction_GetSubmitForm(form_, a, buffer.data(), nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr);
    // The key is written anew in each round, so the saved file also carries a copy of the last
    // action.
    CPDF_Dictionary* copy = Obj(20)->SetNewFor<CPDF_Dictionary>("Copy");
    FPDFAction_CopyFrom(FPDFActionFromCPDFDictionary(copy), a);
  }
  // Saves and loads again with the plain form environment, where opening must not run the open
  // action by itself.
  Reopen();
  EXPECT_NE(access(marker.c_str(), F_OK), 0);

  // The engine runs the document's open action through a host of its own.
  Close();
  // Loaded here and not through Open, which would attach the test's own form environment. The
  // bytes in |saved_| must stay unchanged while the document is open.
  doc_ = FPDF_LoadMemDocument64(saved_.data(), saved_.size(), nullptr);
  ASSERT_TRUE(doc_);
  // Calls are recorded in the order of the chain, objects 31 to 35. The launchURL call in the
  // script has no entry of its own in the expected list.
  std::vector<std::string> calls;
  RecordingHost::calls = &calls;
  RecordingHost host;
  FPDF_FORMHANDLE form = FPDFDOC_InitFormFillEnvironment(doc_, &host);
  ASSERT_TRUE(form);
  // The open action and its chain run here, inside the call.
  FORM_DoDocumentOpenAction(form);
  FORM_DoDocumentJSAction(form);
  // Shut down while |host| still exists and before TearDown closes the document; |form_| is null
  // since Close, so it isn't shut down twice.
  FPDFDOC_ExitFormFillEnvironment(form);
  // The launch (this host has no member for it) and the import run nothing; the URI and the
  // submission of the open action go to the host, whose own question decides, as do the
  // script's alert, the script's submission (as the submission action, from any event) and the
  // named action.
  EXPECT_EQ(calls, (std::vector<std::string>{"uri " + file_uri, "submit " + file_uri, "alert",
                                             "submit " + file_uri, "named NextPage"}));
  // The list is local to this test, so the static pointer must not outlast it.
  RecordingHost::calls = nullptr;
  // A started program would run alongside the test, so it gets a tenth of a second to leave its
  // marker before the last check.
  usleep(100 * 1000);
  EXPECT_NE(access(marker.c_str(), F_OK), 0);
}

}  // namespace
