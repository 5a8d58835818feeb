// Change reports own their entities and extra infos, never the objects those name.

#include <gtest/gtest.h>

#include "commands/framework/zucommandids.h"
#include "commands/framework/zupdftoolids.h"
#include "model/zuchangereport.h"

namespace {

// Live objects of the two counted classes below: up in the constructor, down in the destructor. A
// leak leaves a count above zero, a missed or early deletion shows as a wrong number while the
// report lives.
int g_entitiesAlive = 0;
int g_infosAlive = 0;

// An entity whose deletion can be seen, also when the report deletes it through a base class
// pointer.
class CountedEntity : public ZuPageAssociatedReportEntity {
 public:
  explicit CountedEntity(int p_page) : ZuPageAssociatedReportEntity(p_page) { ++g_entitiesAlive; }
  ~CountedEntity() override { --g_entitiesAlive; }
};

// The same for extra infos, which a report holds one of at a time.
class CountedInfos : public ZuAnnotationReportExtraInfos {
 public:
  explicit CountedInfos(ZuAnnotationChanges p_changes) : ZuAnnotationReportExtraInfos(p_changes) {
    ++g_infosAlive;
  }
  ~CountedInfos() override { --g_infosAlive; }
};

TEST(ChangeReportTest, EntitiesAreTakenOnceAndDeletedWithTheReport) {
  auto* a = new CountedEntity(1);
  auto* b = new CountedEntity(2);
  {
    // The list holds a null and the same entity twice on purpose: the report keeps a and b once
    // each, in the order given. Keeping a twice would delete it twice.
    ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::Tool, 12),
                          ZuReportChangeChanged, ZuReportCategoryAnnotation, {a, nullptr, a, b},
                          new CountedInfos(ZuAnnotationChange::Properties));
    EXPECT_EQ(report.entities(), QList<ZuReportEntity*>({a, b}));
    // A refused entity is not deleted: a is in the report already and has to stay alive there, as
    // the count of 3 below confirms.
    EXPECT_FALSE(report.addEntity(a));
    EXPECT_FALSE(report.addEntity(nullptr));
    auto* c = new CountedEntity(3);
    EXPECT_TRUE(report.addEntity(c));
    EXPECT_EQ(report.entities().size(), 3);
    EXPECT_EQ(report.origin().kind, ZuChangeReportOrigin::Tool);
    EXPECT_EQ(report.origin().id, 12);
    EXPECT_EQ(report.kind(), ZuReportChangeChanged);
    ASSERT_TRUE(report.hasExtraInfos());
    // The report hands back the base type; the cast holds because a CountedInfos was given to it
    // above.
    EXPECT_EQ(static_cast<ZuAnnotationReportExtraInfos*>(report.extraInfos())->changes(),
              ZuAnnotationChanges(ZuAnnotationChange::Properties));
    EXPECT_EQ(g_entitiesAlive, 3);
    EXPECT_EQ(g_infosAlive, 1);

    // Replacing the extra infos deletes the old ones; setting the same ones keeps them.
    auto* next = new CountedInfos(ZuAnnotationChange::ReviewStates);
    report.setExtraInfos(next);
    // Two were alive once next was made, so 1 means that the old one went when it was replaced.
    EXPECT_EQ(g_infosAlive, 1);
    // Deleting the held infos before storing the new ones would destroy next here and leave the
    // report with a dangling pointer; the count would drop to 0.
    report.setExtraInfos(next);
    EXPECT_EQ(g_infosAlive, 1);
    EXPECT_EQ(report.extraInfos(), next);
  }
  // The report's end at the closing brace deletes the three entities and the last extra infos.
  EXPECT_EQ(g_entitiesAlive, 0);
  EXPECT_EQ(g_infosAlive, 0);
}

// Reports name objects of the document by pointer or handle, and these have to outlive the report.
TEST(ChangeReportTest, EntitiesDontOwnWhatTheyName) {
  // A local variable stands in for both the annotation and the bookmark. It was not allocated on
  // the heap, so a report that tried to free it would fail here.
  int annotation = 0;
  FPDF_BOOKMARK bookmark = reinterpret_cast<FPDF_BOOKMARK>(&annotation);
  {
    ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::SideMenu, 0));
    // Kind and categories can also be set after construction, unlike in the test above, which
    // passes them to the constructor.
    report.setKind(ZuReportChangeMoved);
    report.addCategories(ZuReportCategoryBookmark);
    report.addEntity(new ZuFPDFZuAnnotationReportEntity(&annotation, 4));
    report.addEntity(new ZuFPDFBookmarkReportEntity(bookmark, nullptr, nullptr, true));
    report.addEntity(new ZuFPDFPageObjectReportEntity(nullptr, 77, 2));
    report.setExtraInfos(new ZuPDFPageCountOrOrderChangedReportExtraInfos({2, 0, 1}, 3));
    // The casts rely on the order of adding: the annotation entity is at 0, the page object entity
    // at 2.
    auto* entity = static_cast<ZuFPDFZuAnnotationReportEntity*>(report.entities().at(0));
    EXPECT_EQ(entity->annotation(), &annotation);
    EXPECT_EQ(entity->pageIndex(), 4);
    EXPECT_EQ(static_cast<ZuFPDFPageObjectReportEntity*>(report.entities().at(2))->holder(), 77u);
    auto* infos = static_cast<ZuPDFPageCountOrOrderChangedReportExtraInfos*>(report.extraInfos());
    EXPECT_EQ(infos->pages(), QVector<int>({2, 0, 1}));
    EXPECT_EQ(infos->value(), 3);
  }
  // Written after the report is gone, while the variable is still in scope.
  annotation = 1;  // still ours to use
  EXPECT_EQ(annotation, 1);
}

TEST(ChangeReportTest, CategoriesAreFlags) {
  ZuChangeReport none(ZuChangeReportOrigin(ZuChangeReportOrigin::Command,
                                           ZuCommandIds::activateTool(ZuPDFToolId::Hand)));
  // Asking for category 0 means asking whether the report has no category: true here, and false
  // below once one is set.
  EXPECT_TRUE(none.hasCategory(0));
  EXPECT_FALSE(none.hasCategory(ZuReportCategoryPages));
  EXPECT_FALSE(none.hasExtraInfos());

  ZuChangeReport some(ZuChangeReportOrigin(ZuChangeReportOrigin::UndoRedo));
  some.addCategories(ZuReportCategoryAnnotation);
  // Adds to the categories set before instead of replacing them.
  some.addCategories(ZuReportCategoryFormField);
  EXPECT_FALSE(some.hasCategory(0));
  EXPECT_TRUE(some.hasCategory(ZuReportCategoryAnnotation));
  EXPECT_TRUE(some.hasCategory(ZuReportCategoryAnnotation | ZuReportCategoryFormField));
  // Several categories asked together must all be set; the annotation bit alone is not enough.
  EXPECT_FALSE(some.hasCategory(ZuReportCategoryAnnotation | ZuReportCategorySign));
  // The sum of the two bits, 1 and 32; a changed number for either would show here.
  EXPECT_EQ(some.categories(), 33);
  // The id left out of the origin is -1, which the receivers without an id of their own use below.
  EXPECT_EQ(some.origin().id, -1);
}

// The bits of each kind of object keep the numbers the reports have always carried: a colour
// of an outline item is its open-state and title bits together, a target its open-state and
// style bits.
TEST(ChangeReportTest, ChangeBitsKeepTheirNumbers) {
  using A = ZuAnnotationChange;
  using B = ZuBookmarkChange;
  using F = ZuPDFAcroFormFieldChange;
  // Each flag goes through its flags type to a plain number, to be compared with a literal written
  // out here, so that renumbering an enum can't pass unnoticed.
  const struct {
    const char* name;
    int bits;
    int number;
  } cases[] = {
      {"annotation contents", int(ZuAnnotationChanges(A::Contents)), 0x1},
      {"annotation rich contents", int(ZuAnnotationChanges(A::RichContents)), 0x2},
      {"annotation properties", int(ZuAnnotationChanges(A::Properties)), 0x4},
      {"annotation review states", int(ZuAnnotationChanges(A::ReviewStates)), 0x8},
      {"bookmark open state", int(ZuBookmarkChanges(B::OpenState)), 1},
      {"bookmark title", int(ZuBookmarkChanges(B::Title)), 2},
      {"bookmark colour", int(ZuBookmarkChanges(B::Color)), 3},
      {"bookmark style", int(ZuBookmarkChanges(B::Style)), 4},
      {"bookmark target", int(ZuBookmarkChanges(B::Target)), 5},
      {"field rect", int(ZuPDFAcroFormFieldChanges(F::Rect)), 0x1},
      {"field rotation", int(ZuPDFAcroFormFieldChanges(F::Rotation)), 0x2},
      {"field caption", int(ZuPDFAcroFormFieldChanges(F::Caption)), 0x4},
      {"field flags", int(ZuPDFAcroFormFieldChanges(F::Flags)), 0x8},
      {"field partial name", int(ZuPDFAcroFormFieldChanges(F::PartialName)), 0x10},
      {"field alternate name", int(ZuPDFAcroFormFieldChanges(F::AlternateName)), 0x20},
      {"field mapping name", int(ZuPDFAcroFormFieldChanges(F::MappingName)), 0x40},
      {"field on-state name", int(ZuPDFAcroFormFieldChanges(F::OnStateName)), 0x80},
      {"field export names", int(ZuPDFAcroFormFieldChanges(F::ExportNames)), 0x100},
      {"field group", int(ZuPDFAcroFormFieldChanges(F::Group)), 0x200},
      {"field value", int(ZuPDFAcroFormFieldChanges(F::Value)), 0x400},
      {"field default value", int(ZuPDFAcroFormFieldChanges(F::DefaultValue)), 0x800},
      {"field look", int(ZuPDFAcroFormFieldChanges(F::Look)), 0x1000},
      {"field entries", int(ZuPDFAcroFormFieldChanges(F::Entries)), 0x2000},
      {"field actions", int(ZuPDFAcroFormFieldChanges(F::Actions)), 0x4000},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.bits, c.number) << c.name;
  // The bookmarks panel repaints for a colour only with both of its bits.
  EXPECT_TRUE(ZuBookmarkChanges(B::Color).testFlag(B::Color));
  // testFlag wants all bits of the flag: 1 & 3 is 1 and not 3, so the open state alone is no
  // colour, nor is the title alone with 2 & 3.
  EXPECT_FALSE(ZuBookmarkChanges(B::OpenState).testFlag(B::Color));
  EXPECT_FALSE(ZuBookmarkChanges(B::Title).testFlag(B::Color));
  // The bits overlap the other way too: a target is 5 and holds the style's 4, so a test for style
  // is also true for a target change.
  EXPECT_TRUE(ZuBookmarkChanges(B::Target).testFlag(B::Style));
}

TEST(ChangeReportTest, ReportsAreNotGivenBackToTheirProducer) {
  struct Case {
    int originKind, originId, receiverKind, receiverId;
    bool delivered;
  };
  // A report is held back only where both kind and id agree. Side menu 2 doesn't get its own
  // report but side menu 0 does, and an id of -1 is compared like any other, so Interaction
  // doesn't hear itself either.
  const Case cases[] = {
      {ZuChangeReportOrigin::SideMenu, 2, ZuChangeReportOrigin::SideMenu, 2, false},
      {ZuChangeReportOrigin::SideMenu, 2, ZuChangeReportOrigin::SideMenu, 0, true},
      {ZuChangeReportOrigin::SideMenu, 2, ZuChangeReportOrigin::Interaction, -1, true},
      {ZuChangeReportOrigin::Interaction, -1, ZuChangeReportOrigin::Interaction, -1, false},
      {ZuChangeReportOrigin::Interaction, -1, ZuChangeReportOrigin::SideMenu, 2, true},
      {ZuChangeReportOrigin::CommentPopups, -1, ZuChangeReportOrigin::CommentPopups, -1, false},
      {ZuChangeReportOrigin::Tool, 3, ZuChangeReportOrigin::CommentPopups, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.originKind << "/" << c.originId << " -> " << c.receiverKind
                                    << "/" << c.receiverId);
    ZuChangeReport report(ZuChangeReportOrigin(c.originKind, c.originId));
    EXPECT_EQ(report.isForReceiver(c.receiverKind, c.receiverId), c.delivered);
  }
}

}  // namespace
