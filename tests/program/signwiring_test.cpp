// A placed sign in the main window as the program wires it: moved, resized and turned with the
// mouse in the hand editor, each an undo step that undo and redo take back and forth while the
// sign stays selected, its record, handles and drawing on the page agreeing at every step.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QtMath>

#include <cmath>
#include <functional>
#include <memory>

#include "commands/undo/zucmdbasedundoredohistory.h"
#include "fpdf_edit.h"
#include "interaction/zupdfinteractionmanager.h"
#include "interaction/zupdftool.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "model/zupdfpageprivatedata.h"
#include "templates/zuaddsigntemplatetodocumentcommand.h"
#include "templates/zupdfsigninteractable.h"
#include "templates/zupdfsignplacement.h"
#include "templates/zupdfsignplacetool.h"
#include "templates/zupdfsigntemplate.h"
#include "templates/zutemplateparts.h"
#include "tests/common/enginelock.h"
#include "tests/program/mainwindowtest.h"
#include "widgets/ribbonitems/zutemplatebuttons.h"

using testengine::locked;

namespace {

using Sign = ZuPDFPagePrivateData::Sign;
namespace S = ZuPDFViewCoordSpace;

struct Geometry {
  QPointF position;
  QSizeF size;
  double rotation = 0;
};

class SignWiring : public programtest::MainWindowTest {
 protected:
  void SetUp() override {
    keepEverythingInside();
    ASSERT_NO_FATAL_FAILURE(startProgram(QSize(1100, 900)));
    ASSERT_NO_FATAL_FAILURE(openDocument("sign.pdf", testpdf::SimpleDocument(1), 0));
    manager = qobject_cast<ZuPDFInteractionManager*>(view->interactionManager());
    ASSERT_TRUE(manager);
    for (int i = 0; i < 100 && !document->page(0, false); ++i)
      QTest::qWait(20);
    ASSERT_TRUE(document->page(0, false));
    // The user's sign template, kept in a folder of the test's own.
    signs =
        std::make_unique<ZuPDFSignTemplateManager>(appData.filePath(QStringLiteral("signs.tmpl")));
    auto* drawn = new ZuPDFVectorSignTemplate();
    drawn->setName(QStringLiteral("Initials"));
    drawn->setSize(QSizeF(210, 100));
    drawn->setStrokeWidth(3);
    drawn->setColor(QColor(0, 0, 160));
    drawn->setStrokes({{{10, 80}, {60, 20}, {110, 80}},
                       {{110, 80}, {160, 20}, {200, 80}},
                       {{20, 50}, {190, 50}}});
    ASSERT_TRUE(signs->addTemplate(drawn));
  }

  void TearDown() override {
    MainWindowTest::TearDown();
    signs.reset();
  }

  QPoint at(const QPointF& p_pdf) const {
    int page = 0;
    return single->mapPoint(p_pdf, S::PdfPage, S::Widget, &page).toPoint();
  }

  void drag(const QPointF& p_from,
            const QPointF& p_to,
            Qt::KeyboardModifiers p_modifiers = Qt::NoModifier) {
    const QPoint from = at(p_from), to = at(p_to);
    QTest::mouseMove(single, from);
    QTest::mousePress(single, Qt::LeftButton, p_modifiers, from);
    for (int step = 1; step <= 4; ++step) {
      const QPoint through = from + (to - from) * step / 4;
      QMouseEvent move(QEvent::MouseMove, through, single->mapToGlobal(through), Qt::NoButton,
                       Qt::LeftButton, p_modifiers);
      QApplication::sendEvent(single, &move);
    }
    QTest::mouseRelease(single, Qt::LeftButton, p_modifiers, to);
  }

  Sign* sign() const {
    const QSharedPointer<ZuPDFPage> page = document->page(0, true);
    auto* data = page ? dynamic_cast<ZuPDFPagePrivateData*>(page->privateData()) : nullptr;
    ZuPDFPagePrivateData::SignsItem* item = data ? data->signsItem() : nullptr;
    return item && item->signs().size() == 1 ? item->signs().first() : nullptr;
  }

  ZuPDFSignInteractable* selected() const {
    const QList<ZuPDFInteractable*> selection = manager->selectedInteractables();
    return selection.size() == 1 ? qobject_cast<ZuPDFSignInteractable*>(selection.first())
                                 : nullptr;
  }

  // Record, selected interactable and drawing on the page all show |p_expected|.
  void expectGeometry(const Geometry& p_expected, double p_tolerance, const char* p_step) {
    SCOPED_TRACE(p_step);
    Sign* record = sign();
    ASSERT_TRUE(record);
    EXPECT_NEAR(record->position().x(), p_expected.position.x(), p_tolerance);
    EXPECT_NEAR(record->position().y(), p_expected.position.y(), p_tolerance);
    EXPECT_NEAR(record->size().width(), p_expected.size.width(), p_tolerance);
    EXPECT_NEAR(record->size().height(), p_expected.size.height(), p_tolerance);
    EXPECT_NEAR(record->rotation(), p_expected.rotation, 1e-6 + p_tolerance / 10);
    ZuPDFSignInteractable* interactable = selected();
    ASSERT_TRUE(interactable) << "the sign stays selected";
    EXPECT_EQ(interactable->sign(), record);
    ASSERT_GE(interactable->grips().size(), 8);
    const QPolygonF corners = ZuPDFSignInteractable::signPolygon(*record);
    for (int i : {0, 2}) {
      EXPECT_NEAR(interactable->grips()[i].position.x(), corners[i].x(), 1e-6) << "handle " << i;
      EXPECT_NEAR(interactable->grips()[i].position.y(), corners[i].y(), 1e-6) << "handle " << i;
    }
    // The stroke path on the page is placed by the record's geometry.
    const ZuEngineLock lock;
    const QSharedPointer<ZuPDFPage> page = document->page(0, true);
    const ZuPDFSignTemplate::FindResult found =
        ZuPDFSignTemplate::findPlacedSign(page.data(), record->id());
    ASSERT_TRUE(found.found);
    const int index =
        found.previous
            ? locked([&] { return FPDFPage_GetObjectIndex(page->handle(), found.previous); }) + 1
            : 0;
    FPDF_PAGEOBJECT path = locked([&] { return FPDFPage_GetObject(page->handle(), index); });
    ASSERT_TRUE(path);
    FS_MATRIX matrix{};
    ASSERT_TRUE(locked([&] { return FPDFPageObj_GetMatrix(path, &matrix); }));
    double m[6];
    ZuPDFSignTemplate::placementMatrix(QSizeF(210, 100), record->position(), record->rotation(),
                                       record->size(), m);
    const float actual[6] = {matrix.a, matrix.b, matrix.c, matrix.d, matrix.e, matrix.f};
    for (int i = 0; i < 6; ++i)
      EXPECT_NEAR(actual[i], m[i], 1e-3) << "matrix number " << i;
  }

  int historySize() const { return view->undoRedoHistory()->entries().size(); }
  // The steps undo can take back.
  int undoSteps() const { return view->undoRedoHistory()->currentIndex(); }

  int signCount() const {
    const QSharedPointer<ZuPDFPage> page = document->page(0, true);
    auto* data = page ? dynamic_cast<ZuPDFPagePrivateData*>(page->privateData()) : nullptr;
    ZuPDFPagePrivateData::SignsItem* item = data ? data->signsItem() : nullptr;
    return item ? item->signs().size() : 0;
  }

  // The entry of the template |p_name| in the ribbon's Sign menu, clicked as the user does.
  void chooseFromSignMenu(const QString& p_name) {
    auto* button = window->findChild<ZuSignCustomRibbonToolButton*>();
    ASSERT_TRUE(button);
    QMetaObject::invokeMethod(button->menu(), "aboutToShow");
    QToolButton* entry = nullptr;
    for (QToolButton* candidate : button->menu()->findChildren<QToolButton*>())
      if (candidate->property("template-name").toString() == p_name && candidate->text() == p_name)
        entry = candidate;
    ASSERT_TRUE(entry) << "the menu lists the sign";
    entry->click();
  }

  QTemporaryDir appData;
  std::unique_ptr<ZuPDFSignTemplateManager> signs;
  ZuPDFInteractionManager* manager = nullptr;
};

}  // namespace

TEST_F(SignWiring, MoveResizeAndTurnOfAPlacedSignAreUndoneAndRedoneWhileItStaysSelected) {
  ASSERT_GE(ZuPDFSignPlacement::addSign(view, signs.get(), QStringLiteral("Initials"), 0), 0);
  ASSERT_TRUE(sign());
  const Geometry placed{QPointF(306 - 105, 396 + 50), QSizeF(210, 100), 0};
  EXPECT_EQ(sign()->position(), placed.position) << "centred on the page at its natural size";
  const int start = historySize();

  view->setActiveTool(ZuPDFToolId::HandEditor);
  ASSERT_EQ(view->toolManager()->activeToolId(), ZuPDFToolId::HandEditor);
  const QPointF centre(306, 396);
  QTest::mouseMove(single, at(centre));
  QTest::mouseClick(single, Qt::LeftButton, Qt::NoModifier, at(centre));
  ASSERT_TRUE(selected()) << "a click in the hand editor selects the sign";
  expectGeometry(placed, 1e-6, "placed");

  // Moved by its body.
  drag(centre, centre + QPointF(50, -40));
  const Geometry moved{placed.position + QPointF(50, -40), placed.size, 0};
  expectGeometry(moved, 1.0, "moved");
  // Resized by its lower-right handle.
  const QPointF corner = selected()->grips()[2].position;
  drag(corner, corner + QPointF(105, -50));
  const Geometry resized{moved.position, QSizeF(315, 150), 0};
  expectGeometry(resized, 1.5, "resized");
  // Turned by the handle above its top side; Shift snaps to 22.5 degrees.
  const QPointF handle = selected()->grips()[5].position;
  const QPolygonF box = ZuPDFSignInteractable::signPolygon(*sign());
  const QPointF middle = (box[0] + box[1] + box[2] + box[3]) / 4;
  const double turn = qDegreesToRadians(115.0);
  drag(handle, middle + 120 * QPointF(std::cos(turn), std::sin(turn)), Qt::ShiftModifier);
  ASSERT_NEAR(sign()->rotation(), 22.5, 1e-6);
  ASSERT_EQ(historySize(), start + 3) << "one step each";
  const Geometry turned{sign()->position(), sign()->size(), 22.5};
  EXPECT_NEAR(turned.size.width(), 315, 1.5) << "turning keeps the size";
  expectGeometry(turned, 1e-6, "turned");

  // Undo takes the steps back one by one, exactly; redo brings them again.
  view->undo();
  expectGeometry({sign()->position(), resized.size, 0}, 1.5, "turn undone");
  const Geometry resizedExact{sign()->position(), sign()->size(), 0};
  view->undo();
  expectGeometry({resizedExact.position, placed.size, 0}, 1e-6, "resize undone");
  EXPECT_NEAR(sign()->position().x(), moved.position.x(), 1.0);
  const Geometry movedExact{sign()->position(), sign()->size(), 0};
  view->undo();
  expectGeometry(placed, 1e-6, "move undone");
  view->redo();
  expectGeometry(movedExact, 1e-6, "move redone");
  view->redo();
  expectGeometry(resizedExact, 1e-6, "resize redone");
  view->redo();
  expectGeometry(turned, 1e-6, "turn redone");
  EXPECT_EQ(view->toolManager()->activeToolId(), ZuPDFToolId::HandEditor);
}

namespace {
ZuPDFSignTemplateManager* s_testSigns = nullptr;
ZuPDFSignTemplateManager* testSigns() {
  return s_testSigns;
}
}  // namespace

// The sign placing command puts the sign on the page the view shows, switches to the hand
// editor with the new sign selected, and refuses an empty name and a view without active page.
TEST_F(SignWiring, PlacingASignSelectsItInTheHandEditorOnTheShownPage) {
  s_testSigns = signs.get();
  ZuAddSignTemplateToDocumentCommand command(view, &testSigns);
  view->setActiveTool(ZuPDFToolId::Hand);
  {
    ZuAddSignTemplateToDocumentCommand::Arguments empty{QString()};
    EXPECT_EQ(command.run(&empty, nullptr), 3) << "an empty name is wrong arguments";
  }
  EXPECT_FALSE(sign());
  const int start = historySize();
  ZuAddSignTemplateToDocumentCommand::Arguments initials{QStringLiteral("Initials")};
  ASSERT_EQ(command.run(&initials, nullptr), 0);
  ASSERT_TRUE(sign());
  EXPECT_EQ(historySize(), start + 1);
  EXPECT_EQ(view->toolManager()->activeToolId(), ZuPDFToolId::HandEditor);
  ZuPDFSignInteractable* interactable = selected();
  ASSERT_TRUE(interactable) << "the new sign is selected";
  EXPECT_EQ(interactable->sign(), sign());
  EXPECT_TRUE(single->hasFocus() || QApplication::focusWidget() == nullptr);
  s_testSigns = nullptr;
}

// What the view shows of a sign: selected, a grey "Sign" tab above its top-left corner; the
// pointer over it while another object is selected, its outline dotted in blue.
TEST_F(SignWiring, ASelectedSignShowsItsTabAndAHoveredOneADottedOutline) {
  s_testSigns = signs.get();
  ZuAddSignTemplateToDocumentCommand command(view, &testSigns);
  ZuAddSignTemplateToDocumentCommand::Arguments initials{QStringLiteral("Initials")};
  ASSERT_EQ(command.run(&initials, nullptr), 0);
  s_testSigns = nullptr;
  ZuPDFSignInteractable* interactable = selected();
  ASSERT_TRUE(interactable);
  QTest::qWait(50);
  const QPolygonF corners = ZuPDFSignInteractable::signPolygon(*sign());
  // Half the tab's height above the top edge, a little right of the corner: inside the tab.
  int page = 0;
  const QPointF corner = single->mapPoint(corners[0], S::PdfPage, S::PagePt, &page);
  const QPointF towardTop = single->mapPoint(corners[3], S::PdfPage, S::PagePt, &page) - corner;
  const QPointF along = towardTop / std::hypot(towardTop.x(), towardTop.y());
  const QPointF tabPoint = corner + along * 8 + QPointF(along.y(), -along.x()) * 7.5;
  const QPoint inTab = single->mapPoint(tabPoint, S::PagePt, S::Widget, &page).toPoint();
  const auto pixel = [&](const QPoint& p_at) { return single->grab().toImage().pixelColor(p_at); };
  const QColor tab = pixel(inTab);
  const QColor blueTab = QColor(48, 96, 255).lighter(150);
  EXPECT_TRUE(tab.rgb() == QColor(192, 192, 192).rgb() || tab.rgb() == blueTab.rgb())
      << tab.name().toStdString();

  // Selection cleared, the pointer over the sign: a dotted outline, no tab.
  manager->clearSelection();
  const QPoint inside = at((corners[0] + corners[2]) / 2);
  QMouseEvent move(QEvent::MouseMove, inside, single->mapToGlobal(inside), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(single, &move);
  QTest::qWait(50);
  const QImage hovered = single->grab().toImage();
  EXPECT_NE(hovered.pixelColor(inTab).rgb(), QColor(192, 192, 192).rgb());
  EXPECT_NE(hovered.pixelColor(inTab).rgb(), blueTab.rgb());
  int blue = 0, other = 0;
  const QPoint a = at(corners[0]), b = at(corners[3]);
  for (int i = 4; i < 60; ++i) {
    const QPoint p = a + (b - a) * i / 64;
    for (int dy = -1; dy <= 1; ++dy) {
      const QColor c = hovered.pixelColor(p + QPoint(0, dy));
      if (c.blue() > c.red() + 80 && c.blue() > c.green() + 60)
        ++blue;
      else
        ++other;
    }
  }
  EXPECT_GT(blue, 10) << "the outline along the top edge";
  EXPECT_GT(other, blue) << "dotted, not a full line";
}

namespace {
// The program's own sign templates hold one drawn sign for the test's span.
class ProgramSign {
 public:
  explicit ProgramSign(const QString& p_name) : m_name(p_name) {
    m_manager = ZuTemplateParts::signTemplateManager();
    if (!m_manager)
      return;
    m_manager->deleteTemplate(p_name);
    auto* drawn = new ZuPDFVectorSignTemplate();
    drawn->setName(p_name);
    drawn->setSize(QSizeF(210, 100));
    drawn->setStrokeWidth(3);
    drawn->setColor(QColor(0, 0, 160));
    drawn->setStrokes({{{10, 80}, {60, 20}, {110, 80}}, {{20, 50}, {190, 50}}});
    m_added = m_manager->addTemplate(drawn);
  }
  ~ProgramSign() {
    if (m_manager)
      m_manager->deleteTemplate(m_name);
  }
  bool added() const { return m_added; }

 private:
  QString m_name;
  ZuPDFSignTemplateManager* m_manager = nullptr;
  bool m_added = false;
};

QPointF centreOf(const QPolygonF& p_corners) {
  return (p_corners[0] + p_corners[1] + p_corners[2] + p_corners[3]) / 4;
}
}  // namespace

// A sign chosen from the ribbon's Sign menu follows the pointer as an outline and lands where
// the user clicks, centred there and kept inside the page, as one undo step; choosing it again
// while it follows the pointer places nothing more.
TEST_F(SignWiring, ASignChosenFromTheMenuLandsWhereTheUserClicks) {
  const QString name = QStringLiteral("Clicked initials");
  const ProgramSign program(name);
  ASSERT_TRUE(program.added());
  single->setScrollPosition(QPointF(0, 0));
  QTest::qWait(20);
  const struct {
    const char* what;
    QPointF click;   // PdfPage space
    QPointF centre;  // where the sign's middle lands
  } cases[] = {
      {"upper left", QPointF(180, 700), QPointF(180, 700)},
      {"right of the middle", QPointF(400, 560), QPointF(400, 560)},
      {"near the top right corner: kept inside", QPointF(600, 780), QPointF(612 - 105, 792 - 50)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(signCount(), 0);
    const int start = undoSteps();
    ASSERT_NO_FATAL_FAILURE(chooseFromSignMenu(name));
    ASSERT_EQ(view->toolManager()->activeToolId(), int(ZuPDFToolId::PlaceSign));
    // Chosen twice: still one sign to place, and nothing on the page yet.
    ASSERT_NO_FATAL_FAILURE(chooseFromSignMenu(name));
    EXPECT_EQ(view->toolManager()->activeToolId(), int(ZuPDFToolId::PlaceSign));
    EXPECT_EQ(signCount(), 0) << "choosing places nothing";
    EXPECT_EQ(undoSteps(), start);

    const QPoint click = at(c.click);
    ASSERT_TRUE(single->rect().contains(click));
    QTest::mouseMove(single, click);
    QTest::mouseClick(single, Qt::LeftButton, Qt::NoModifier, click);
    ASSERT_EQ(signCount(), 1) << "one click, one sign";
    const QPolygonF corners = ZuPDFSignInteractable::signPolygon(*sign());
    // A widget pixel is about a point here; the click was rounded to one.
    EXPECT_NEAR(centreOf(corners).x(), c.centre.x(), 1.5);
    EXPECT_NEAR(centreOf(corners).y(), c.centre.y(), 1.5);
    EXPECT_NEAR(sign()->size().width(), 210, 1e-6);
    EXPECT_NEAR(sign()->size().height(), 100, 1e-6);
    EXPECT_EQ(undoSteps(), start + 1) << "one undo step";
    EXPECT_EQ(view->toolManager()->activeToolId(), int(ZuPDFToolId::HandEditor));
    ASSERT_TRUE(selected()) << "the new sign is selected, ready to be moved";
    EXPECT_EQ(selected()->sign(), sign());

    // A second click now selects; it places no copy.
    QTest::mouseClick(single, Qt::LeftButton, Qt::NoModifier, click);
    EXPECT_EQ(signCount(), 1);
    const int id = sign()->id();
    view->undo();
    EXPECT_EQ(signCount(), 0) << "undo takes the sign away";
    const ZuEngineLock lock;
    const QSharedPointer<ZuPDFPage> page = document->page(0, true);
    EXPECT_FALSE(ZuPDFSignTemplate::findPlacedSign(page.data(), id).found) << "and its drawing";
  }
}

// Escape, a right click or another tool end the placing without a sign; the tool that was
// active before comes back.
TEST_F(SignWiring, EscapeRightClickOrAnotherToolPlaceNothing) {
  const QString name = QStringLiteral("Cancelled initials");
  const ProgramSign program(name);
  ASSERT_TRUE(program.added());
  single->setScrollPosition(QPointF(0, 0));
  QTest::qWait(20);
  const QPoint inside = at(QPointF(300, 600));
  const int start = undoSteps();
  const struct {
    const char* what;
    std::function<void()> end;
    int toolAfter;
  } cases[] = {
      {"Escape", [&] { QTest::keyClick(single, Qt::Key_Escape); }, ZuPDFToolId::Hand},
      {"right click", [&] { QTest::mouseClick(single, Qt::RightButton, Qt::NoModifier, inside); },
       ZuPDFToolId::Hand},
      {"another tool", [&] { view->setActiveTool(ZuPDFToolId::TextSelect); },
       ZuPDFToolId::TextSelect},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    view->setActiveTool(ZuPDFToolId::Hand);
    ASSERT_NO_FATAL_FAILURE(chooseFromSignMenu(name));
    ASSERT_EQ(view->toolManager()->activeToolId(), int(ZuPDFToolId::PlaceSign));
    QTest::mouseMove(single, inside);
    c.end();
    EXPECT_EQ(view->toolManager()->activeToolId(), c.toolAfter);
    // The click after it is the other tool's.
    QTest::mouseClick(single, Qt::LeftButton, Qt::NoModifier, inside);
    EXPECT_EQ(signCount(), 0);
    EXPECT_EQ(undoSteps(), start);
  }
}

// While placing, the sign's outline follows the pointer: drawn where the sign will land,
// turned and kept inside the page as it will be.
TEST_F(SignWiring, TheArmedSignShowsItsOutlineUnderThePointer) {
  const QString name = QStringLiteral("Outlined initials");
  const ProgramSign program(name);
  ASSERT_TRUE(program.added());
  single->setScrollPosition(QPointF(0, 0));
  QTest::qWait(20);
  ASSERT_NO_FATAL_FAILURE(chooseFromSignMenu(name));
  auto* tools = qobject_cast<ZuPDFToolManager*>(view->toolManager());
  ASSERT_TRUE(tools);
  auto* placing = qobject_cast<ZuPDFSignPlaceTool*>(tools->tool(ZuPDFToolId::PlaceSign));
  ASSERT_TRUE(placing);
  // Outline pixels along the top edge of a sign's box.
  const auto blueAlongTop = [&](const QImage& p_shot, const QPolygonF& p_corners) {
    const QPoint a = at(p_corners[0]), b = at(p_corners[3]);
    int blue = 0;
    for (int i = 4; i < 60; ++i)
      for (int dy = -1; dy <= 1; ++dy) {
        const QColor c = p_shot.pixelColor(a + (b - a) * i / 64 + QPoint(0, dy));
        if (c.blue() > c.red() + 60 && c.blue() > c.green() + 40)
          ++blue;
      }
    return blue;
  };
  // Where the sign lands for the pointer at the point, with the view drawn then.
  const auto pointAt = [&](const QPointF& p_pdf, QImage* p_shot) {
    const QPoint pointer = at(p_pdf);
    QMouseEvent move(QEvent::MouseMove, pointer, single->mapToGlobal(pointer), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(single, &move);
    QTest::qWait(30);
    *p_shot = single->grab().toImage();
    return placing->landingAt(single, pointer).corners;
  };
  QImage shot;
  QPolygonF corners = pointAt(QPointF(250, 600), &shot);
  ASSERT_EQ(corners.size(), 4);
  EXPECT_GT(blueAlongTop(shot, corners), 10) << "the outline along the top edge";
  EXPECT_NEAR(centreOf(corners).x(), 250, 1.5);
  EXPECT_NEAR(centreOf(corners).y(), 600, 1.5);
  EXPECT_NEAR(corners.boundingRect().width(), 210, 1e-6);
  // Near the corner the outline shows the sign kept inside the page.
  corners = pointAt(QPointF(605, 785), &shot);
  ASSERT_EQ(corners.size(), 4);
  EXPECT_GT(blueAlongTop(shot, corners), 10);
  EXPECT_NEAR(corners.boundingRect().right(), 612, 1e-6);
  EXPECT_NEAR(corners.boundingRect().bottom(), 792, 1e-6);
  // Ended, the outline goes.
  QTest::keyClick(single, Qt::Key_Escape);
  (void)QTest::qWaitFor([&] { return blueAlongTop(single->grab().toImage(), corners) < 3; }, 5000);
  EXPECT_LT(blueAlongTop(single->grab().toImage(), corners), 3);
  EXPECT_EQ(signCount(), 0);
}
