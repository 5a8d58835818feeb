// ID marks: the XXZUPDF_Marks dictionary of annotations and outline items and the integer
// accessors of marking dictionaries.

#include <gtest/gtest.h>

#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_number.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "core/fpdfapi/parser/cpdf_string.h"
#include "pdf/annot/fpdf_zu_annot_marks.h"
#include "tests/pdf/annot/annot_test_util.h"

namespace {

using annottest::Dict;
using annottest::MemDoc;

// Overload for mark handles, beside the one for annotations brought in above. A mark handle is the
// dictionary's own address, so the cast makes no object and checks no type.
CPDF_Dictionary* Dict(FPDF_DICTIONARY dict) {
  return reinterpret_cast<CPDF_Dictionary*>(dict);
}

TEST(MarksTest, GetCreatesNothingAndGetOrCreateMakesOneEntry) {
  MemDoc doc(testpdf::SimpleDocument(1));
  FPDF_ZU_ANNOTATION annot = FPDFDoc_CreatePageAnnot(doc.get(), 0, 1);
  EXPECT_FALSE(FPDFAnnotDict_GetIdMarkByName(annot, "XXZUPDF_Annot"));
  // A plain lookup has no side effect: not even the outer dictionary may appear.
  EXPECT_FALSE(Dict(annot)->KeyExist("XXZUPDF_Marks"));

  FPDF_DICTIONARY mark = FPDFAnnotDict_GetOrCreateIdMarkByName(annot, "XXZUPDF_Annot");
  ASSERT_TRUE(mark);
  const CPDF_Dictionary* marks = Dict(annot)->GetDictFor("XXZUPDF_Marks");
  ASSERT_TRUE(marks);
  EXPECT_EQ(marks->size(), 1u);
  EXPECT_EQ(Dict(mark)->size(), 0u);
  // Repeated calls return the same handle, whether through creation or lookup, so a caller may
  // compare handles to recognise a mark.
  EXPECT_EQ(FPDFAnnotDict_GetOrCreateIdMarkByName(annot, "XXZUPDF_Annot"), mark);
  EXPECT_EQ(FPDFAnnotDict_GetIdMarkByName(annot, "XXZUPDF_Annot"), mark);
  // The length cuts the name: the first 13 characters are XXZUPDF_Annot, so the rest of the string
  // is ignored and the existing mark is found.
  EXPECT_EQ(FPDFAnnotDict_GetIdMark(annot, "XXZUPDF_AnnotTrailing", 13), mark);

  // A second marking sits beside the first.
  FPDF_DICTIONARY field = FPDFAnnotDict_GetOrCreateIdMarks(annot, "XXZUPDF_AcroField", 17);
  ASSERT_TRUE(field);
  EXPECT_NE(field, mark);
  // |marks| was fetched before the second entry was made and still sees it, so the outer
  // dictionary is extended and not rebuilt.
  EXPECT_EQ(marks->size(), 2u);

  // The marks survive saving.
  ASSERT_TRUE(FPDFDict_SetIntegerValue(mark, "AnnotId", 7));
  auto reopened = doc.SaveAndReopen();
  FPDF_ZU_ANNOTATION again = FPDFDoc_GetPageAnnot(reopened->get(), 0, 0);
  // Starts at a value that was not stored, so a getter that leaves it alone is noticed.
  int id = -1;
  EXPECT_TRUE(FPDFDict_GetIntegerValue(FPDFAnnotDict_GetIdMarkByName(again, "XXZUPDF_Annot"),
                                       "AnnotId", &id));
  EXPECT_EQ(id, 7);
}

TEST(MarksTest, WrongKindsAreNotReplacedExceptTheMarksDictionary) {
  MemDoc doc(testpdf::SimpleDocument(1));
  FPDF_ZU_ANNOTATION annot = FPDFDoc_CreatePageAnnot(doc.get(), 0, 1);
  // An entry that is an integer stays and gives null.
  CPDF_Dictionary* marks = Dict(annot)->SetNewFor<CPDF_Dictionary>("XXZUPDF_Marks");
  marks->SetNewFor<CPDF_Number>("XXZUPDF_Annot", 4);
  // Creation refuses to overwrite an entry of another kind, and the 4 checked below is still there
  // afterwards.
  EXPECT_FALSE(FPDFAnnotDict_GetOrCreateIdMarkByName(annot, "XXZUPDF_Annot"));
  EXPECT_FALSE(FPDFAnnotDict_GetIdMarkByName(annot, "XXZUPDF_Annot"));
  EXPECT_EQ(marks->GetIntegerFor("XXZUPDF_Annot"), 4);

  // A referenced entry is followed.
  CPDF_Dictionary* indirect = doc.engine()->NewIndirect<CPDF_Dictionary>();
  marks->SetNewFor<CPDF_Reference>("XXZUPDF_Bookmark", doc.engine(), indirect->GetObjNum());
  // The handle is the target dictionary and not the reference, so writing through it changes the
  // shared object.
  EXPECT_EQ(Dict(FPDFAnnotDict_GetIdMarkByName(annot, "XXZUPDF_Bookmark")), indirect);

  // XXZUPDF_Marks that is no dictionary is replaced by an empty one.
  Dict(annot)->SetNewFor<CPDF_String>("XXZUPDF_Marks", "junk", false);
  // Lookup has to be tried first, as the creating call on the next line replaces the string and
  // would hide how a lookup deals with it.
  EXPECT_FALSE(FPDFAnnotDict_GetIdMarkByName(annot, "XXZUPDF_Annot"));
  EXPECT_TRUE(FPDFAnnotDict_GetOrCreateIdMarkByName(annot, "XXZUPDF_Annot"));
  EXPECT_TRUE(Dict(annot)->GetDictFor("XXZUPDF_Marks"));

  EXPECT_FALSE(FPDFAnnotDict_GetIdMarkByName(nullptr, "XXZUPDF_Annot"));
  EXPECT_FALSE(FPDFAnnotDict_GetOrCreateIdMarkByName(nullptr, "XXZUPDF_Annot"));
  // A null or empty name is refused even on a good annotation, so no mark with an empty key can
  // arise.
  EXPECT_FALSE(FPDFAnnotDict_GetOrCreateIdMarkByName(annot, nullptr));
  EXPECT_FALSE(FPDFAnnotDict_GetOrCreateIdMarkByName(annot, ""));
}

TEST(MarksTest, IntegerValues) {
  MemDoc doc(testpdf::SimpleDocument(1));
  FPDF_ZU_ANNOTATION annot = FPDFDoc_CreatePageAnnot(doc.get(), 0, 1);
  FPDF_DICTIONARY mark = FPDFAnnotDict_GetOrCreateIdMarkByName(annot, "M");
  CPDF_Dictionary* d = Dict(mark);
  // Reals are cut towards zero, not rounded: 3.7 reads as 3 and -3.7 as -3.
  d->SetNewFor<CPDF_Number>("real", 3.7f);
  d->SetNewFor<CPDF_Number>("negative", -3.7f);
  d->SetNewFor<CPDF_Number>("huge", 1e20f);
  d->SetNewFor<CPDF_String>("text", "3", false);
  // The target is a valid integer, so only the reference in between can make the read fail. Mark
  // lookup differs: it does follow references.
  CPDF_Number* target = doc.engine()->NewIndirect<CPDF_Number>(5);
  d->SetNewFor<CPDF_Reference>("ref", doc.engine(), target->GetObjNum());

  int value = 99;
  EXPECT_TRUE(FPDFDict_GetIntegerValue(mark, "real", &value));
  EXPECT_EQ(value, 3);
  EXPECT_TRUE(FPDFDict_GetIntegerValue(mark, "negative", &value));
  EXPECT_EQ(value, -3);
  // Reset because the reads above stored -3. The four failing reads that follow must leave this 99
  // alone.
  value = 99;
  EXPECT_FALSE(FPDFDict_GetIntegerValue(mark, "huge", &value));  // no integer fits
  EXPECT_FALSE(FPDFDict_GetIntegerValue(mark, "text", &value));
  EXPECT_FALSE(FPDFDict_GetIntegerValue(mark, "ref", &value));  // references not followed
  EXPECT_FALSE(FPDFDict_GetIntegerValue(mark, "missing", &value));
  EXPECT_EQ(value, 99);
  EXPECT_FALSE(FPDFDict_GetIntegerValue(mark, "real", nullptr));
  EXPECT_FALSE(FPDFDict_GetIntegerValue(nullptr, "real", &value));

  // Unlike the creation of marks, the setter replaces a value of another kind: the string "3"
  // becomes the number 12, stored as an integer.
  EXPECT_TRUE(FPDFDict_SetIntegerValue(mark, "text", 12));
  EXPECT_TRUE(FPDFDict_GetIntegerValue(mark, "text", &value));
  EXPECT_EQ(value, 12);
  EXPECT_TRUE(ToNumber(d->GetObjectFor("text"))->IsInteger());
  EXPECT_FALSE(FPDFDict_SetIntegerValue(nullptr, "x", 1));
}

}  // namespace
