// The action model: every kind built, chained, written the way the property panels write,
// saved, reopened and read again; verbatim copies of unchanged actions; the typed setters;
// chain editing; trigger maps; chains that loop; the outline-item and link helpers; and
// that reading and writing actions never runs them.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fpdf_doc.h"
#include "fpdf_formfill.h"
#include "model/zupdfaction.h"
#include "model/zupdfdocumenthelpers.h"
#include "model/zupdflibrary.h"
#include "pdf/annot/fpdf_zu_annot.h"
#include "pdf/doc/fpdf_zu_bookmark.h"
#include "tests/pdf/common/qpdf_check.h"
#include "tests/pdf/common/saved_pdf.h"
#include "tests/pdf/common/test_pdf.h"

namespace {

// Lets the dictionary functions read actions and form fields through the annotation handle type.
// It is valid only for handles that stand for a dictionary.
FPDF_ZU_ANNOTATION AsDict(void* handle) {
  return reinterpret_cast<FPDF_ZU_ANNOTATION>(handle);
}

// A string entry of any dictionary, for checks; "<none>" when missing.
QString StringEntry(void* dict, const char* key) {
  // Keeps a missing key apart from one with an empty value.
  if (!FPDFAnnotDict_HasKey(AsDict(dict), key))
    return "<none>";
  // The first call only asks for the size in bytes. "kept" needs 10 with its terminator, which
  // gives a buffer of 6 units; it starts zero-filled and has one unit to spare, so the text ends
  // in a zero.
  const unsigned long needed = FPDFAnnotDict_GetStringValue(AsDict(dict), key, nullptr, 0);
  std::vector<FPDF_WCHAR> buf(needed / 2 + 1);
  FPDFAnnotDict_GetStringValue(AsDict(dict), key, buf.data(), needed);
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(buf.data()));
}

// Prints a coordinate only if the destination has it, so an absent value and a zero look
// different. The order is fixed whatever the view type is: a rectangle on the second page reads
// "p1 v5 l=10 t=400 r=300 b=20".
QString DestText(const ZuPDFDestination& d) {
  if (!d.valid)
    return "invalid";
  QString text = QString("p%1 v%2").arg(d.pageIndex).arg(d.viewType);
  auto part = [&](const char* name, bool has, double value) {
    if (has)
      text += QString(" %1=%2").arg(name).arg(value);
  };
  part("l", d.hasLeft, d.left);
  part("t", d.hasTop, d.top);
  part("r", d.hasRight, d.right);
  part("b", d.hasBottom, d.bottom);
  part("z", d.hasZoom, d.zoom);
  return text;
}

// Names come from the "T" entry of each field's own dictionary, so the document must still be
// open. The suffix tells how the list refers to the field, as in "has=1 ex=1 name:name city:ref".
// An absent list and an empty one differ in "has".
QString FieldsText(const ZuPDFActionFieldList& list) {
  QString text = QString("has=%1 ex=%2").arg(list.hasFields()).arg(list.exclude());
  for (int i = 0; i < list.count(); ++i)
    text += " " + StringEntry(list.fieldAt(i), "T") + (list.byNameAt(i) ? ":name" : ":ref");
  return text;
}

// The whole tree of an action as text: kind, data and chain.
QString Describe(const ZuPDFAction* a, int depth = 0) {
  if (!a)
    return "null";
  // Two spaces per level make the nesting part of the compared text, so the same actions chained
  // in another shape do not compare equal.
  QString text = QString(depth * 2, ' ') +
                 QString("kind %1 type %2").arg(a->editorKind()).arg(a->pdfActionType());
  // These are separate tests rather than an else chain, so an action that belongs to several of
  // the classes writes the data of each.
  if (auto* g = dynamic_cast<const ZuPDFGotoAction*>(a)) {
    // Only the data of the destination kind is written.
    text += QString(" dest%1 ").arg(g->destinationKind());
    if (g->destinationKind() == ZuPDFGotoAction::ExplicitDestination)
      text += "[" + DestText(g->destination()) + "]";
    if (g->destinationKind() == ZuPDFGotoAction::NamedDestination)
      text += g->namedDestination();
  }
  if (auto* r = dynamic_cast<const ZuPDFRemoteGotoAction*>(a))
    text += " file " + r->filePath();
  if (auto* u = dynamic_cast<const ZuPDFUriAction*>(a))
    text += " " + u->uri();
  if (auto* l = dynamic_cast<const ZuPDFLaunchAction*>(a))
    text += " " + l->filePath();
  if (auto* n = dynamic_cast<const ZuPDFNamedAction*>(a))
    text += " " + n->name();
  if (auto* j = dynamic_cast<const ZuPDFJavaScriptAction*>(a))
    text += " " + j->script();
  if (auto* f = dynamic_cast<const ZuPDFFormResetAction*>(a))
    text += " " + FieldsText(f->fields());
  if (auto* s = dynamic_cast<const ZuPDFFormSubmitAction*>(a))
    text += QString(" %1 flags=%2 ").arg(s->url()).arg(s->flags()) + FieldsText(s->fields());
  // Recurses without a guard of its own and relies on the model's tree being finite, which
  // LoopingChainsAreReadOnce checks.
  for (int i = 0; i < a->nextActionCount(); ++i)
    text += "\n" + Describe(a->nextAction(i), depth + 1);
  return text;
}

// Two pages with the form fields "name" and "city", loose objects from |extra| (numbered
// from 30) and one outline item per entry of |item_actions| (its "A" value).
std::string FormDocument(const std::vector<std::string>& extra = {},
                         const std::vector<std::string>& item_actions = {},
                         const std::string& second_page_annots = "") {
  // Fixed numbers: 1 to 4 for catalog and pages, 20 to 22 for the form, from 30 for the extra
  // objects, 49 for the outline root and from 50 for its items. The extra objects therefore have
  // room for 19 entries before they reach the outline.
  testpdf::Builder b;
  std::string outlines;
  // Without items the catalog has no outline entry, so a test that calls NewItem then starts from
  // a document without an outline.
  if (!item_actions.empty())
    outlines = "/Outlines 49 0 R";
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm 20 0 R " + outlines + " >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [21 0 R 22 0 R] >>");
  b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [" +
                  second_page_annots + "] >>");
  b.Object(20, "<< /Fields [21 0 R 22 0 R] >>");
  // Field and widget are one object, listed both on the page and in the form. Field() depends on
  // this when it uses an annotation handle as a field handle.
  b.Object(21, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [0 0 50 20] /P 3 0 R >>");
  b.Object(22, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (city) /Rect [0 30 50 50] /P 3 0 R >>");
  for (size_t i = 0; i < extra.size(); ++i)
    b.Object(30 + static_cast<int>(i), extra[i]);
  const int n = static_cast<int>(item_actions.size());
  if (n) {
    // Items are numbered from 50, so the last is 49 + n: two items are 50 and 51.
    b.Object(49, "<< /Type /Outlines /First 50 0 R /Last " + std::to_string(49 + n) +
                     " 0 R /Count " + std::to_string(n) + " >>");
  }
  for (int i = 0; i < n; ++i) {
    // The value is inserted as it stands, so it can be a dictionary or a reference such as "30 0
    // R".
    std::string item = "<< /Title (item) /Parent 49 0 R /A " + item_actions[i];
    // Neighbours are linked by number. For i = 1 the previous item is 49 + 1 = 50, and for i = 0
    // the next is 51 + 0 = 51; the ends leave the key out.
    if (i > 0)
      item += " /Prev " + std::to_string(49 + i) + " 0 R";
    if (i + 1 < n)
      item += " /Next " + std::to_string(51 + i) + " 0 R";
    b.Object(50 + i, item + " >>");
  }
  return b.Build();
}

// Holds one document at a time together with its form environment and the bytes it was loaded
// from. A test may close and open several times; TearDown closes whatever is left.
class ActionModelTest : public ::testing::Test {
 protected:
  ActionModelTest() = default;
  void Open(const std::string& pdf) {
    // PDFium does not copy the buffer, so the bytes are kept in a member until the document is
    // closed. Close an open document before calling this, since the assignment replaces bytes it
    // still reads from.
    pdf_ = pdf;
    doc_ = FPDF_LoadMemDocument64(pdf_.data(), pdf_.size(), nullptr);
    // A failure leaves only Open; form_ then stays null.
    ASSERT_TRUE(doc_);
    info_ = FPDF_FORMFILLINFO();
    info_.version = 2;
    form_ = FPDFDOC_InitFormFillEnvironment(doc_, &info_);
  }
  // The form environment has to go before its document. Both handles are reset, so the second call
  // from TearDown does nothing after a test has closed by itself.
  void Close() {
    if (form_)
      FPDFDOC_ExitFormFillEnvironment(form_);
    if (doc_)
      FPDF_CloseDocument(doc_);
    form_ = nullptr;
    doc_ = nullptr;
  }
  // Saves while the document is open, then loads the result. Bookmark, field and action handles
  // taken before are dead afterwards and must be fetched again. The saved bytes stay in saved_ for
  // checks on the file itself.
  void Reopen() {
    saved_ = testpdf::SaveToString(doc_);
    ASSERT_FALSE(saved_.empty());
    Close();
    Open(saved_);
  }
  void TearDown() override { Close(); }

  // Counts top-level items from 0 and gives null past the last one.
  FPDF_BOOKMARK Item(int i) {
    FPDF_BOOKMARK b = FPDFBookmark_GetFirstChild(doc_, nullptr);
    while (b && i-- > 0)
      b = FPDFBookmark_GetNextSibling(doc_, b);
    return b;
  }
  // New items go to the end of the top level: after one existing item, the first new one is
  // Item(1).
  FPDF_BOOKMARK NewItem() {
    const std::u16string title = u"item";
    // The length is in bytes: four UTF-16 units make 8.
    return FPDFBookmark_Create(doc_, reinterpret_cast<FPDF_WIDESTRING>(title.data()), 8, nullptr,
                               nullptr, 1);
  }
  // The outline panel's way of replacing an item's action.
  void WriteInto(FPDF_BOOKMARK item, const ZuPDFAction& action) {
    // The order matters. The old action is set aside, an empty one takes its place, and the backup
    // is dropped only after writing. An unchanged action is copied from its source, which may be
    // the very action being replaced.
    ASSERT_TRUE(FPDFBookmark_DisableAction(item));
    ASSERT_TRUE(FPDFBookmark_SetNewAction(item));
    action.write(doc_, FPDFBookmark_GetAction(item));
    ASSERT_TRUE(FPDFBookmark_DropActionBackup(item));
  }
  // The caller owns the result, which is null for an item without an action.
  std::unique_ptr<ZuPDFAction> Read(FPDF_BOOKMARK item) {
    return std::unique_ptr<ZuPDFAction>(
        ZuPDFAction::create(doc_, form_, FPDFBookmark_GetAction(item)));
  }
  // The index counts the annotations of the first page: in FormDocument 0 is "name" and 1 is
  // "city".
  FPDF_ZU_ACROFORM_FIELD Field(int i) {
    FPDF_ZU_ANNOTATION widget = FPDFDoc_GetPageAnnot(doc_, 0, i);
    return reinterpret_cast<FPDF_ZU_ACROFORM_FIELD>(widget);
  }

  // Declared first, so it is constructed before the other members and destroyed after them; it
  // also spans TearDown.
  ZuEngineLock locker_;
  std::string pdf_;
  std::string saved_;
  FPDF_DOCUMENT doc_ = nullptr;
  // The form environment keeps using this structure, so it must live as long as form_.
  FPDF_FORMFILLINFO info_;
  FPDF_FORMHANDLE form_ = nullptr;
};

// Builds an action of |kind| with data of its own.
ZuPDFAction* Sample(int kind,
                    ActionModelTest* t,
                    FPDF_ZU_ACROFORM_FIELD a,
                    FPDF_ZU_ACROFORM_FIELD b) {
  // The kind decides the class that is created, so each cast below is valid only under its own
  // case label. The caller takes over the result.
  ZuPDFAction* action = ZuPDFAction::createEmpty(kind);
  switch (kind) {
    case PDFACTION_GOTO:
      // FitR takes left, bottom, right, top. Described, these values read l=10 t=400 r=300 b=20.
      static_cast<ZuPDFGotoAction*>(action)->setDestination(
          ZuPDFDestination::fromValues(1, ZuPDFDestination::FitR, {10, 20, 300, 400}));
      break;
    case PDFACTION_REMOTEGOTO: {
      auto* remote = static_cast<ZuPDFRemoteGotoAction*>(action);
      // The path and the name below contain non-ASCII letters, so a wrong text encoding would show
      // after the round trip.
      remote->setFilePath(QString::fromUtf8("../Bände/zwei.pdf"));
      remote->setDestinationKind(ZuPDFGotoAction::NamedDestination);
      remote->setNamedDestination(QString::fromUtf8("Kapitel Ω"));
      break;
    }
    case PDFACTION_URI:
      static_cast<ZuPDFUriAction*>(action)->setUri("https://example.org/a?b=c");
      break;
    case PDFACTION_LAUNCH:
      static_cast<ZuPDFLaunchAction*>(action)->setFilePath(QString::fromUtf8("/srv/naïve.pdf"));
      break;
    case PDFACTION_NAMED:
      static_cast<ZuPDFNamedAction*>(action)->setName("LastPage");
      break;
    case PDFACTION_RESETFORM: {
      ZuPDFActionFieldList list;
      list.setHasFields(true);
      list.setExclude(true);
      // One field is listed by name and the other by reference, so both forms of entry are written
      // and read.
      list.add(a, true);
      list.add(b, false);
      static_cast<ZuPDFFormResetAction*>(action)->setFields(list);
      break;
    }
    case PDFACTION_SUBMITFORM: {
      auto* submit = static_cast<ZuPDFFormSubmitAction*>(action);
      submit->setUrl("https://example.org/in");
      submit->setSubmitFormat(ZuPDFFormSubmitAction::Xfdf);
      ZuPDFActionFieldList list;
      list.setHasFields(true);
      list.add(b, true);
      submit->setFields(list);
      break;
    }
    case PDFACTION_JAVASCRIPT:
      // Cyrillic and Chinese characters do not fit a one-byte Latin encoding, so a lossy
      // conversion would show.
      static_cast<ZuPDFJavaScriptAction*>(action)->setScript(
          QString::fromUtf8("app.alert('Привет, 世界');"));
      break;
    // Eight of the nine kinds have a case above; the remaining one is used without data.
    default:
      break;
  }
  (void)t;
  return action;
}

TEST_F(ActionModelTest, EveryKindChainedWrittenSavedAndReadAgain) {
  Open(FormDocument());
  ASSERT_TRUE(form_);
  std::vector<QString> expected;
  // The nine kinds are 0 to 8.
  for (int kind = 0; kind <= 8; ++kind) {
    // Three deep: this kind, then the next kind, then the one after it.
    std::unique_ptr<ZuPDFAction> root(Sample(kind, this, Field(0), Field(1)));
    // The remainder wraps the chain round: kind 8 is followed by 0 and then 1, so each kind
    // appears as a root, as a child and as a grandchild.
    ZuPDFAction* second = Sample((kind + 1) % 9, this, Field(0), Field(1));
    second->addNextAction(Sample((kind + 2) % 9, this, Field(0), Field(1)));
    root->addNextAction(second);
    // Taken before writing, so the expected text cannot be affected by what write does.
    expected.push_back(Describe(root.get()));
    // One item per kind, in order, so that Item(kind) finds it again below.
    WriteInto(NewItem(), *root);
  }
  EXPECT_EQ(expected[1].left(expected[1].indexOf('\n')),
            "kind 1 type 1 dest1 [p1 v5 l=10 t=400 r=300 b=20]");
  // Round 0 reads what was just written, writes it back and saves; round 1 reads that result from
  // the saved file.
  for (int round = 0; round < 2; ++round) {
    for (int kind = 0; kind <= 8; ++kind) {
      std::unique_ptr<ZuPDFAction> read = Read(Item(kind));
      EXPECT_EQ(Describe(read.get()).toStdString(), expected[kind].toStdString())
          << "round " << round;
      // Written back unchanged, it gives the same tree again.
      if (round == 0)
        WriteInto(Item(kind), *read);
    }
    Reopen();
  }
}

TEST_F(ActionModelTest, UnchangedActionsAreCopiedVerbatim) {
  // The chain mixes a reference to object 30 with a sound action written in place, and "Custom" is
  // a key the model does not know.
  Open(FormDocument({"<< /S /Named /N /NextPage >>"},
                    {"<< /S /URI /URI (https://a.example/) /Custom (kept) "
                     "/Next [30 0 R << /S /Sound /Custom (sound) >>] >>"}));
  std::unique_ptr<ZuPDFAction> action = Read(Item(0));
  ASSERT_TRUE(action);
  EXPECT_TRUE(action->isUnchanged());
  ASSERT_EQ(action->nextActionCount(), 2);
  // The sound action has no editor kind of its own, but its type in the file is still reported.
  EXPECT_EQ(action->nextAction(1)->editorKind(), PDFACTION_UNSUPPORTED);
  EXPECT_EQ(action->nextAction(1)->pdfActionType(), 7);

  // Written unchanged: unknown keys and the sound action survive.
  FPDF_BOOKMARK copy = NewItem();
  // The copy goes into another item, so the source stays in place and can be written again below.
  WriteInto(copy, *action);
  FPDF_ACTION written = FPDFBookmark_GetAction(copy);
  EXPECT_EQ(StringEntry(written, "Custom"), "kept");
  EXPECT_EQ(FPDFAction_GetSubActionCount(written), 2);
  EXPECT_EQ(StringEntry(FPDFAction_GetSubAction(written, 1), "Custom"), "sound");

  // The same text keeps it unchanged; another one regenerates it from the model's fields.
  auto* uri = static_cast<ZuPDFUriAction*>(action.get());
  // The setter compares with the present text, so setting an equal value does not cut the link to
  // the source.
  uri->setUri("https://a.example/");
  EXPECT_TRUE(action->isUnchanged());
  // The letter ß is C3 9F in UTF-8 and is therefore expected as %C3%9F in the stored address.
  uri->setUri(QString::fromUtf8("https://b.example/straße"));
  EXPECT_FALSE(action->isUnchanged());
  FPDF_BOOKMARK changed = NewItem();
  WriteInto(changed, *action);
  written = FPDFBookmark_GetAction(changed);
  // Regenerating writes only what the model holds, so the unknown key is gone.
  EXPECT_EQ(StringEntry(written, "Custom"), "<none>");
  // Stored as 7-bit bytes, the address keeps its non-ASCII part percent-encoded.
  EXPECT_EQ(ZuPDFActionHelper::uri(doc_, written), "https://b.example/stra%C3%9Fe");
  // Whether to copy is decided for each action, not for the whole tree: the root was regenerated,
  // its untouched child is still copied.
  EXPECT_EQ(StringEntry(FPDFAction_GetSubAction(written, 1), "Custom"), "sound");

  // A new action has no source: never modified, always regenerated.
  std::unique_ptr<ZuPDFAction> fresh(ZuPDFAction::createEmpty(PDFACTION_URI));
  static_cast<ZuPDFUriAction*>(fresh.get())->setUri("x:y");
  // Modified means different from the source. Without a source both answers are false, so one is
  // not the negation of the other.
  EXPECT_FALSE(fresh->isModified());
  EXPECT_FALSE(fresh->isUnchanged());
  // Kinds end at 8; a number beyond gives null, as do a null action and a null original below.
  EXPECT_EQ(ZuPDFAction::createEmpty(9), nullptr);
  EXPECT_EQ(ZuPDFAction::create(doc_, form_, nullptr), nullptr);
  EXPECT_EQ(ZuPDFAction::clone(nullptr), nullptr);
}

TEST_F(ActionModelTest, SubmitFlagsAndFormats) {
  // The flags 7 are 1 + 2 + 4, where 4 selects HTML. The bit of value 2 is the one hasOtherFlags
  // reports.
  Open(FormDocument({}, {"<< /S /SubmitForm /F (https://in.example/) /Flags 7 >>",
                         "<< /S /GoTo /D [3 0 R /Fit] >>"}));
  std::unique_ptr<ZuPDFAction> action = Read(Item(0));
  auto* submit = dynamic_cast<ZuPDFFormSubmitAction*>(action.get());
  ASSERT_TRUE(submit);
  EXPECT_EQ(submit->url(), "https://in.example/");
  EXPECT_TRUE(submit->hasOtherFlags());
  EXPECT_EQ(submit->submitFormat(), ZuPDFFormSubmitAction::Html);
  EXPECT_FALSE(submit->fields().hasFields());
  // Setting the format it already has leaves the action unchanged.
  submit->setSubmitFormat(ZuPDFFormSubmitAction::Html);
  EXPECT_TRUE(submit->isUnchanged());
  submit->setUrl("https://out.example/");
  // The new address forces a regeneration, which keeps 1 and 4 and drops 2, hence 5 when read
  // again.
  WriteInto(Item(0), *submit);
  std::unique_ptr<ZuPDFAction> reread = Read(Item(0));
  EXPECT_EQ(static_cast<ZuPDFFormSubmitAction*>(reread.get())->flags(), 0x5);
  EXPECT_FALSE(static_cast<ZuPDFFormSubmitAction*>(reread.get())->hasOtherFlags());

  // Switching PDF (0x104 holds its bit) to XFDF clears every format bit first.
  Close();
  // 260 is 256 + 4, so the PDF bit and the HTML bit are both set, and the PDF bit decides.
  Open(FormDocument({}, {"<< /S /SubmitForm /F (u) /Flags 260 >>"}));
  std::unique_ptr<ZuPDFAction> pdf = Read(Item(0));
  auto* as_pdf = static_cast<ZuPDFFormSubmitAction*>(pdf.get());
  EXPECT_EQ(as_pdf->submitFormat(), ZuPDFFormSubmitAction::Pdf);
  as_pdf->setSubmitFormat(ZuPDFFormSubmitAction::Xfdf);
  // 0x20 is the XFDF bit alone; had either 256 or 4 remained, the value would differ.
  EXPECT_EQ(as_pdf->flags(), 0x20);
  EXPECT_FALSE(as_pdf->isUnchanged());
}

TEST_F(ActionModelTest, GotoDestinationsAndCopiesBetweenKinds) {
  Open(FormDocument());
  // An explicit destination that is not valid writes a go-to without "D".
  ZuPDFGotoAction go;
  go.setDestinationKind(ZuPDFGotoAction::ExplicitDestination);
  // A default-constructed destination is not valid.
  go.setDestination(ZuPDFDestination());
  FPDF_BOOKMARK item = NewItem();
  WriteInto(item, go);
  FPDF_ACTION written = FPDFBookmark_GetAction(item);
  // The action itself is still written and keeps its type; only its target is absent, which is
  // target type 0.
  EXPECT_EQ(FPDFAction_GetType(written), static_cast<unsigned long>(PDFACTION_GOTO));
  EXPECT_EQ(FPDFAction_GetTargetType(written), 0);

  // A remote go-to copied into a go-to keeps the destination, not the file.
  ZuPDFRemoteGotoAction remote;
  remote.setFilePath("other.pdf");
  remote.setDestinationKind(ZuPDFGotoAction::ExplicitDestination);
  // FitH takes a single value, the top edge.
  const ZuPDFDestination dest = ZuPDFDestination::fromValues(1, ZuPDFDestination::FitH, {50});
  remote.setDestination(dest);
  remote.addNextAction(ZuPDFAction::createEmpty(PDFACTION_NAMED));
  go.copyFrom(&remote);
  EXPECT_EQ(go.destination(), dest);
  EXPECT_EQ(go.nextActionCount(), 1);
  // The chain is copied in depth: the same content, but another object, so the two actions do not
  // share children.
  EXPECT_NE(go.nextAction(0), remote.nextAction(0));
  ZuPDFUriAction uri;
  uri.setUri("x:y");
  // The two kinds have no data in common, so the address is reset to empty rather than kept.
  uri.copyFrom(&go);
  EXPECT_EQ(uri.uri(), "");
  ZuPDFLaunchAction launch;
  launch.setFilePath("a.pdf");
  ZuPDFNamedAction named;
  named.setName("Quit");
  named.copyFrom(&launch);  // texts of another kind are not taken over
  EXPECT_EQ(named.name(), "");
  std::unique_ptr<ZuPDFAction> copy(ZuPDFAction::clone(&remote));
  EXPECT_EQ(Describe(copy.get()).toStdString(), Describe(&remote).toStdString());
  // Copying from null empties the action: the chain and the link to the source both go.
  copy->copyFrom(nullptr);
  EXPECT_EQ(copy->nextActionCount(), 0);
  EXPECT_EQ(copy->source(), nullptr);
}

// Starts from a, b, c. Moving a down gives b, a, c; moving c up gives b, c, a; removing c leaves
// b, a.
TEST_F(ActionModelTest, ChainEditing) {
  ZuPDFUriAction root;
  ZuPDFAction* a = ZuPDFAction::createEmpty(PDFACTION_NAMED);
  ZuPDFAction* b = ZuPDFAction::createEmpty(PDFACTION_LAUNCH);
  ZuPDFAction* c = ZuPDFAction::createEmpty(PDFACTION_JAVASCRIPT);
  root.addNextAction(a);
  root.addNextAction(b);
  root.addNextAction(c);
  // The same pointer is not added twice, so the count stays at 3.
  root.addNextAction(a);        // already there
  root.addNextAction(nullptr);  // ignored
  ASSERT_EQ(root.nextActionCount(), 3);
  // The first action cannot go up and the last cannot go down; both calls return false and leave
  // the order alone.
  EXPECT_FALSE(root.moveNextActionUp(a));
  EXPECT_FALSE(root.moveNextActionDown(c));
  EXPECT_TRUE(root.moveNextActionDown(a));
  EXPECT_EQ(root.nextAction(0), b);
  EXPECT_EQ(root.nextAction(1), a);
  EXPECT_TRUE(root.moveNextActionUp(c));
  EXPECT_EQ(root.nextAction(1), c);
  // An index outside the chain, on either side, gives null.
  EXPECT_EQ(root.nextAction(3), nullptr);
  EXPECT_EQ(root.nextAction(-1), nullptr);
  // Never added to the chain, so both removing and moving it must fail.
  ZuPDFNamedAction stranger;
  EXPECT_FALSE(root.removeNextAction(&stranger));
  EXPECT_FALSE(root.moveNextActionUp(&stranger));
  EXPECT_TRUE(root.removeNextAction(c));
  EXPECT_EQ(root.nextActionCount(), 2);
  // There is no source to differ from, so editing the chain does not count as a modification.
  EXPECT_FALSE(root.isModified());
  root.clearNextActions();
  EXPECT_EQ(root.nextActionCount(), 0);
}

// Keys are trigger numbers, with -1 for the main action. A trigger can have an action, be
// explicitly cleared, or be absent: here -1 and 12 are set, 7 is cleared and 0 is never touched.
TEST_F(ActionModelTest, TriggerMaps) {
  auto* map = new ZuPDFTriggerActions;
  ZuPDFUriAction uri;
  uri.setUri("https://x.example/");
  ZuPDFAction::setTriggerAction(map, -1, &uri);
  ZuPDFAction::setTriggerAction(map, 12, &uri);
  ZuPDFAction::clearTriggerAction(map, 7);
  EXPECT_TRUE(ZuPDFAction::hasTriggerAction(*map, -1));
  // The map stores a copy, so the action on the stack stays with the test.
  EXPECT_NE(ZuPDFAction::triggerAction(*map, -1), &uri);
  EXPECT_TRUE(ZuPDFAction::isTriggerActionCleared(*map, 7));
  EXPECT_FALSE(ZuPDFAction::hasTriggerAction(*map, 7));
  EXPECT_TRUE(ZuPDFAction::isTriggerActionAbsent(*map, 0));
  // Replacing a trigger's action by itself keeps a live copy.
  ZuPDFAction::setTriggerAction(map, 12, ZuPDFAction::triggerAction(*map, 12));
  // The argument was the very object being replaced, so it has to be copied before the old one is
  // deleted. Reading the address checks that the stored one is intact.
  EXPECT_EQ(static_cast<ZuPDFUriAction*>(ZuPDFAction::triggerAction(*map, 12))->uri(),
            "https://x.example/");
  ZuPDFAction::removeTriggerAction(map, 12);
  EXPECT_TRUE(ZuPDFAction::isTriggerActionAbsent(*map, 12));

  ZuPDFTriggerActions copy;
  ZuPDFAction::copyTriggerActions(&copy, *map);
  EXPECT_EQ(copy.keys(), map->keys());
  EXPECT_TRUE(ZuPDFAction::isTriggerActionCleared(copy, 7));
  // The copied map has actions of its own, so the two maps can be deleted independently.
  EXPECT_NE(copy.value(-1), map->value(-1));
  ZuPDFAction::deleteTriggerActions(map);
  // This map lives on the stack, so only its actions are deleted here.
  qDeleteAll(copy);
}

// A widget's actions read as a trigger map, edited and written back: changed triggers are
// regenerated, unchanged ones copied from their old dictionaries, dropped ones removed, and
// no backup key is left behind.
TEST_F(ActionModelTest, WidgetTriggerActionsReadEditedAndWritten) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] >> >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [4 0 R] >>");
  // The entries A, Fo and K of this widget are read as triggers -1, 4 and 12.
  b.Object(4,
           "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [0 0 50 20] /P 3 0 R "
           "/A << /S /URI /URI (https://main.example/) >> "
           "/AA << /Fo << /S /URI /URI (https://a.example/) /Next << /S /Named /N /NextPage >> >> "
           "/K << /S /JavaScript /JS (1;) >> >> >>");
  Open(b.Build());
  FPDF_ZU_ACROFORM_FIELD name = Field(0);
  // Any one of the three handles being null gives an empty map.
  EXPECT_TRUE(ZuPDFAction::createTriggerActions(nullptr, form_, name).isEmpty());
  EXPECT_TRUE(ZuPDFAction::createTriggerActions(doc_, nullptr, name).isEmpty());
  EXPECT_TRUE(ZuPDFAction::createTriggerActions(doc_, form_, nullptr).isEmpty());
  ZuPDFTriggerActions map = ZuPDFAction::createTriggerActions(doc_, form_, name);
  ASSERT_EQ(map.keys(), (QList<int>{-1, 4, 12}));
  EXPECT_EQ(map.value(-1)->editorKind(), PDFACTION_URI);
  EXPECT_EQ(map.value(4)->nextActionCount(), 1);
  EXPECT_EQ(map.value(12)->editorKind(), PDFACTION_JAVASCRIPT);
  // The main action changes, focus (4) stays, keystroke (12) goes, cursor enter (0) comes.
  static_cast<ZuPDFUriAction*>(map.value(-1))->setUri("https://changed.example/");
  ZuPDFAction::removeTriggerAction(&map, 12);
  ZuPDFNamedAction enter;
  enter.setName("FirstPage");
  // Stores a copy, as in TriggerMaps, so the local action can go out of scope.
  ZuPDFAction::setTriggerAction(&map, 0, &enter);
  // The map goes back to the widget it was read from, so the old dictionaries must stay readable
  // until the unchanged actions have been copied from them.
  ZuPDFAction::writeTriggerActions(map, doc_, name);
  ZuPDFAction::writeTriggerActions(map, nullptr, name);  // nothing
  // The map is a local, so the test deletes its actions itself, before the document they were read
  // from is closed.
  qDeleteAll(map);

  Reopen();
  // The earlier field handle belonged to the closed document.
  name = Field(0);
  ZuPDFTriggerActions again = ZuPDFAction::createTriggerActions(doc_, form_, name);
  ASSERT_EQ(again.keys(), (QList<int>{-1, 0, 4}));
  EXPECT_EQ(static_cast<ZuPDFUriAction*>(again.value(-1))->uri(), "https://changed.example/");
  EXPECT_EQ(static_cast<ZuPDFNamedAction*>(again.value(0))->name(), "FirstPage");
  EXPECT_EQ(static_cast<ZuPDFUriAction*>(again.value(4))->uri(), "https://a.example/");
  ASSERT_EQ(again.value(4)->nextActionCount(), 1);
  EXPECT_EQ(again.value(4)->nextAction(0)->editorKind(), PDFACTION_NAMED);
  // Searches the saved bytes, because reading through the model would not reveal a key it does not
  // know.
  EXPECT_EQ(saved_.find("ZU_PDF_BKP_"), std::string::npos) << "no backup left";
  qDeleteAll(again);
}

// Chains that come back to an action already read: every dictionary is read once, the
// executor's list names each once, and the tree written from them is finite.
TEST_F(ActionModelTest, LoopingChainsAreReadOnce) {
  // Object 30 leads to 31; 31 leads back to 30, to itself and to 32; 32 leads to itself. Starting
  // at 30, the repeats are skipped and 30, 31, 32 remain, each nested in the one before.
  Open(FormDocument({"<< /S /Named /N /NextPage /Next 31 0 R >>",
                     "<< /S /Named /N /PrevPage /Next [30 0 R 31 0 R 32 0 R] >>",
                     "<< /S /URI /URI (self) /Next 32 0 R >>"},
                    {"30 0 R", "32 0 R"}));
  std::unique_ptr<ZuPDFAction> action = Read(Item(0));
  EXPECT_EQ(Describe(action.get()).toStdString(),
            "kind 5 type 10 NextPage\n"
            "  kind 5 type 10 PrevPage\n"
            "    kind 3 type 6 self");
  QList<FPDF_ACTION> chain;
  ZuPDFActionHelper::collectActionChain(FPDFBookmark_GetAction(Item(0)), chain);
  EXPECT_EQ(chain.size(), 3);
  // The same list is passed again. It is emptied first, so the size is 1 for the self-referring
  // object 32 and not 4.
  ZuPDFActionHelper::collectActionChain(FPDFBookmark_GetAction(Item(1)), chain);
  EXPECT_EQ(chain.size(), 1);
  ZuPDFActionHelper::collectActionChain(nullptr, chain);
  // A null action empties the list as well.
  EXPECT_TRUE(chain.isEmpty());

  FPDF_BOOKMARK item = NewItem();
  WriteInto(item, *action);
  std::unique_ptr<ZuPDFAction> reread = Read(item);
  EXPECT_EQ(Describe(reread.get()).toStdString(), Describe(action.get()).toStdString());
  Reopen();
  // The saved file must also satisfy a parser that is independent of the model.
  EXPECT_EQ(testpdf::QpdfCheck(saved_), 0);
}

TEST_F(ActionModelTest, OutlineItemAndLinkHelpers) {
  // The destination is a hex string in UTF-16BE: FEFF is the byte-order mark and 03A9 is the
  // letter Ω. It sits on the second page, through the last argument.
  Open(FormDocument({"<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] "
                     "/Dest <FEFF0041006E00680061006E0067002003A9> >>"},
                    {"<< /S /GoTo /D /Ziel >>"}, "30 0 R"));
  FPDF_BOOKMARK item = Item(0);
  // Twelve characters of one UTF-16 unit each, so the length query below must give (12 + 1) * 2 =
  // 26 bytes with the terminator; a byte-order mark would make it 28.
  const QString title = QString::fromUtf8("Глава 1 — 概要");
  ZuPDFBookmarkHelper::setTitle(item, title);
  EXPECT_EQ(ZuPDFBookmarkHelper::title(item), title);
  // Handed to the layer as UTF-16LE without a byte-order mark.
  EXPECT_EQ(FPDFBookmark_GetTitle(item, nullptr, 0),
            static_cast<unsigned long>((title.size() + 1) * 2));

  // An item without a colour counts as black, and so does a null item below.
  EXPECT_EQ(ZuPDFBookmarkHelper::color(item), QColor(Qt::black));
  // Colours are stored as fractions: 51 / 255 is 0.2, which must come back as 51.
  ZuPDFBookmarkHelper::setColor(item, QColor(255, 0, 51));
  EXPECT_EQ(ZuPDFBookmarkHelper::color(item), QColor(255, 0, 51));
  FPDFBookmark_SetColor(item, 2, -1, 0.5f);  // out of range in a file
  // The parts come back limited to 0 to 1: 2 becomes 1, -1 becomes 0 and 0.5 stays.
  EXPECT_EQ(ZuPDFBookmarkHelper::color(item), QColor::fromRgbF(1, 0, 0.5));
  EXPECT_EQ(ZuPDFBookmarkHelper::color(nullptr), QColor(Qt::black));

  EXPECT_EQ(ZuPDFBookmarkHelper::namedDestination(item), "");  // the target is an action
  // The length is in bytes: ü takes two in UTF-8, so these six characters make 7.
  FPDFBookmark_SetNamedDest(item, "Ziel-ü", strlen("Ziel-ü"));
  EXPECT_EQ(ZuPDFBookmarkHelper::namedDestination(item), QString::fromUtf8("Ziel-ü"));
  const ZuPDFDestination dest =
      ZuPDFDestination::fromValues(1, ZuPDFDestination::XYZ, {72, 500, 0});
  ZuPDFBookmarkHelper::setDestination(doc_, item, dest);
  // The explicit destination has replaced the name set before as the item's target.
  EXPECT_EQ(FPDFBookmark_GetTargetType(item), FPDF_TARGET_DEST);
  EXPECT_EQ(ZuPDFBookmarkHelper::destination(doc_, item), dest);
  // Null handles must simply be ignored; for the two setters there is no result to check, so
  // getting past them is the test.
  ZuPDFBookmarkHelper::setDestination(nullptr, item, ZuPDFDestination());
  ZuPDFBookmarkHelper::setTitle(nullptr, title);
  EXPECT_EQ(ZuPDFBookmarkHelper::namedDestination(nullptr), "");

  FPDF_PAGE page = FPDF_LoadPage(doc_, 1);
  ASSERT_TRUE(page);
  // The cursor of the enumeration; it must start at 0.
  int position = 0;
  FPDF_LINK link = nullptr;
  ASSERT_TRUE(FPDFLink_Enumerate(page, &position, &link));
  EXPECT_EQ(ZuPDFDestinationHelper::linkNamedDestination(link), QString::fromUtf8("Anhang Ω"));
  // The document defines no destination under that name, so there is nothing to resolve it to.
  EXPECT_FALSE(ZuPDFDestinationHelper::linkDestination(doc_, link).valid);
  EXPECT_EQ(ZuPDFDestinationHelper::linkNamedDestination(nullptr), "");
  // The page has to be closed before TearDown closes the document.
  FPDF_ClosePage(page);
}

// Reading, cloning, editing, rewriting and listing actions that would launch a program,
// open its address, submit to it, import from it or script it runs none of them.
TEST_F(ActionModelTest, NothingRunsWhileActionsAreModelled) {
  testpdf::TempDir dir;
  // This file appears only if the script below is run, so its absence at the end is the proof.
  const std::string marker = dir.File("ran");
  const std::string program = dir.File("leave-marker.sh");
  ASSERT_TRUE(testpdf::WriteFile(program, "#!/bin/sh\ntouch '" + marker + "'\n"));
  // Without the execute permission a launch would fail unnoticed and the final check would pass
  // for the wrong reason.
  ASSERT_EQ(chmod(program.c_str(), 0755), 0);
  const std::string uri = "file://" + program;
  // Objects 30 to 33 open, submit to, import from and script the program; the item's own action
  // launches it and chains all four.
  Open(FormDocument(
      {"<< /S /URI /URI (" + uri + ") >>", "<< /S /SubmitForm /F (" + uri + ") /Flags 4 >>",
       "<< /S /ImportData /F (" + program + ") >>",
       "<< /S /JavaScript /JS (app.launchURL\\('" + uri + "'\\);) >>"},
      {"<< /S /Launch /F (" + program + ") /Next [30 0 R 31 0 R 32 0 R 33 0 R] >>"}));
  std::unique_ptr<ZuPDFAction> action = Read(Item(0));
  ASSERT_EQ(action->nextActionCount(), 4);
  EXPECT_EQ(static_cast<ZuPDFLaunchAction*>(action.get())->filePath(),
            QString::fromStdString(program));
  std::unique_ptr<ZuPDFAction> copy(ZuPDFAction::clone(action.get()));
  // This setter gets the path the action already has, the next one gets a new address, so both
  // uses of a setter are covered.
  static_cast<ZuPDFLaunchAction*>(copy.get())->setFilePath(QString::fromStdString(program));
  static_cast<ZuPDFUriAction*>(copy->nextAction(0))->setUri(QString::fromStdString(uri + "?x"));
  // The copy becomes Item(1), which is read again after saving; the original is then written back
  // over Item(0).
  WriteInto(NewItem(), *copy);
  WriteInto(Item(0), *action);
  QList<FPDF_ACTION> chain;
  ZuPDFActionHelper::collectActionChain(FPDFBookmark_GetAction(Item(0)), chain);
  // The launch action and its four chained ones.
  EXPECT_EQ(chain.size(), 5);
  Reopen();
  std::unique_ptr<ZuPDFAction> reread = Read(Item(1));
  EXPECT_EQ(Describe(reread.get()).toStdString(), Describe(copy.get()).toStdString());
  // A program started in the background would need a moment to leave its marker; without the wait
  // the check could come too early.
  usleep(100 * 1000);
  // access returns 0 when the file exists, so any other value means the script did not run.
  EXPECT_NE(access(marker.c_str(), F_OK), 0);
}

}  // namespace
