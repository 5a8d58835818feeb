// Hand-made sign templates, their file, and signs placed through the ribbon's sign button in a
// real document view, moved and resized, undone, saved, reopened and drawn by other readers.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <limits>
#include <memory>

#include "fpdf_edit.h"
#include "interaction/zupdfinteractionmanager.h"
#include "interaction/zupdftool.h"
#include "model/zupdfannotationhelper.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "model/zupdfpageprivatedata.h"
#include "templates/zuaddsigntemplatetodocumentcommand.h"
#include "templates/zupdfsigninteractable.h"
#include "templates/zupdfsignplacement.h"
#include "templates/zupdfsigntemplate.h"
#include "templates/zupdfsigntemplateeditor.h"
#include "templates/zupdfsignundoredocmds.h"
#include "templates/zutemplateparts.h"
#include "tests/images/image_fixtures.h"
#include "tests/interaction/interaction_test_util.h"
#include "text/zuftfontdbface.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "widgets/ribbonitems/zutemplatebuttons.h"

using interactiontest::Tab;
using Sign = ZuPDFPagePrivateData::Sign;

namespace {

// The caller owns the result: the tests either keep it in a unique_ptr or hand it to a manager's
// addTemplate. The strokes are two peaks and a crossbar spanning x 10 to 200 and y 20 to 80, and
// the drawing checks further down compute with exactly these numbers.
ZuPDFVectorSignTemplate* threeStrokes(const QString& p_name) {
  auto* sign = new ZuPDFVectorSignTemplate();
  sign->setName(p_name);
  sign->setSize(QSizeF(210, 100));
  sign->setStrokeWidth(3);
  sign->setColor(QColor(0, 0, 160));
  sign->setStrokes(
      {{{10, 80}, {60, 20}, {110, 80}}, {{110, 80}, {160, 20}, {200, 80}}, {{20, 50}, {190, 50}}});
  return sign;
}

// Copies of the page's sign records (the page may be closed once nothing holds it).
QList<Sign> signsOn(Tab& p_tab, int p_page) {
  // The shared pointer keeps the page alive while its records are copied. A page that does not
  // load, private data of another type and a page without signs all give an empty list.
  const QSharedPointer<ZuPDFPage> page = p_tab.document()->page(p_page, true);
  auto* data = page ? dynamic_cast<ZuPDFPagePrivateData*>(page->privateData()) : nullptr;
  QList<Sign> copies;
  if (data && data->signsItem())
    for (const Sign* sign : data->signsItem()->signs())
      copies.append(*sign);
  return copies;
}

// Draws one page, counted from 1, at 72 dpi, so that one pixel is one PDF point. A reader that is
// not installed, runs over a minute or ends with an error gives a null image, which the callers
// check first. pdftoppm appends ".png" to the base name itself, while mutool needs the full name.
QImage render(const QString& p_reader, const QString& p_pdf, int p_page, const QString& p_dir) {
  const QString base = QStringLiteral("%1/sign-%2-%3").arg(p_dir, p_reader).arg(p_page);
  QProcess process;
  if (p_reader == QLatin1String("pdftoppm"))
    process.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"),
                   QString::number(p_page), QStringLiteral("-l"), QString::number(p_page),
                   QStringLiteral("-png"), QStringLiteral("-singlefile"), p_pdf, base});
  else
    process.start(
        QStringLiteral("mutool"),
        {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("72"),
         QStringLiteral("-o"), base + QStringLiteral(".png"), p_pdf, QString::number(p_page)});
  if (!process.waitForFinished(60000) || process.exitCode() != 0)
    return QImage();
  return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The bounding box of the sign's dark pixels, in PDF points (y up) of a 792-point page; the
// test page's own square is pure blue and does not count.
QRectF blueBox(const QImage& p_image) {
  // The box starts inside out, so the first matching pixel sets all four sides, and a right side
  // still at -1 means that nothing matched.
  int left = p_image.width(), right = -1, top = p_image.height(), bottom = -1;
  for (int y = 0; y < p_image.height(); ++y)
    for (int x = 0; x < p_image.width(); ++x) {
      const QColor c = p_image.pixelColor(x, y);
      // The sign's (0, 0, 160) passes, while the square's blue of 255 fails the last condition.
      // Pale antialiased edge pixels fail too, so the box can come out slightly smaller than the
      // stroke.
      if (c.red() < 110 && c.green() < 110 && c.blue() < 200) {
        left = qMin(left, x);
        right = qMax(right, x);
        top = qMin(top, y);
        bottom = qMax(bottom, y);
      }
    }
  if (right < 0)
    return QRectF();
  // Image rows count downwards, and a pixel covers a whole point. Rows 100 to 199 become y 592 to
  // 692, so top() holds the lower PDF edge and bottom() the upper one.
  return QRectF(QPointF(left, 792 - bottom - 1), QPointF(right + 1, 792 - top));
}

}  // namespace

TEST(SignTemplates, ByteFormRoundTripsForEveryKindAndUnknownKindsGiveNull) {
  std::unique_ptr<ZuPDFSignTemplate> image(ZuPDFSignTemplate::createByKind(0));
  ASSERT_TRUE(image);
  EXPECT_TRUE(image->name().isEmpty());
  EXPECT_EQ(image->size(), QSizeF(210, 100));
  std::unique_ptr<ZuPDFSignTemplate> back(ZuPDFSignTemplate::fromByteArray(image->toByteArray()));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->kind(), 0);
  // An image sign that was never given a picture keeps the invalid default size through the byte
  // form.
  EXPECT_EQ(static_cast<ZuPDFImageSignTemplate*>(back.get())->imageSize(), QSize());

  auto text = std::make_unique<ZuPDFTextSignTemplate>();
  text->setName(QStringLiteral("Typed"));
  text->setText(QStringLiteral("A. Writer"));
  text->setColor(Qt::darkBlue);
  text->setFontSize(28);
  back.reset(ZuPDFSignTemplate::fromByteArray(text->toByteArray()));
  ASSERT_TRUE(back);
  // Comparing the bytes covers every field that is written, without naming each of them here.
  EXPECT_EQ(back->toByteArray(), text->toByteArray());
  EXPECT_TRUE(static_cast<ZuPDFTextSignTemplate*>(back.get())->fontId().isEmpty());

  std::unique_ptr<ZuPDFVectorSignTemplate> drawn(threeStrokes(QStringLiteral("Drawn")));
  QVector<QVector<QPointF>> strokes = drawn->strokes();
  // A stroke without points still has to take its place in the list, or the strokes read back
  // would differ in number.
  strokes.append(QVector<QPointF>());
  drawn->setStrokes(strokes);
  back.reset(ZuPDFSignTemplate::fromByteArray(drawn->toByteArray()));
  ASSERT_TRUE(back);
  EXPECT_EQ(static_cast<ZuPDFVectorSignTemplate*>(back.get())->strokes(), strokes)
      << "an empty stroke is kept";

  // The buffer holds nothing but a kind number that no template class has.
  QByteArray unknown;
  QDataStream(&unknown, QIODevice::WriteOnly) << qint32(3);
  EXPECT_EQ(ZuPDFSignTemplate::fromByteArray(unknown), nullptr);
  EXPECT_EQ(ZuPDFSignTemplate::fromByteArray(drawn->toByteArray().left(40)), nullptr)
      << "truncated bytes";

  // Numbers beyond a page's range would go into the page as they are: such a sign is damaged.
  const struct {
    const char* name;
    std::function<void(ZuPDFVectorSignTemplate*)> damage;
  } numbers[] = {
      {"size", [](ZuPDFVectorSignTemplate* p) { p->setSize(QSizeF(1e308, 100)); }},
      {"point",
       [](ZuPDFVectorSignTemplate* p) {
         QVector<QVector<QPointF>> s = p->strokes();
         s[0][0] = QPointF(std::numeric_limits<double>::quiet_NaN(), 1);
         p->setStrokes(s);
       }},
      {"stroke width", [](ZuPDFVectorSignTemplate* p) { p->setStrokeWidth(-1e300); }},
  };
  // Each case spoils one number of a fresh template that is otherwise good, so a null result can
  // only come from that number. The setters and toByteArray let the value through, which makes
  // reading the place where it is refused.
  for (const auto& c : numbers) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<ZuPDFVectorSignTemplate> damaged(threeStrokes(QStringLiteral("Damaged")));
    c.damage(damaged.get());
    EXPECT_EQ(ZuPDFSignTemplate::fromByteArray(damaged->toByteArray()), nullptr);
  }
  // This template was read back successfully above, so the font size is the only thing that can
  // make it fail now.
  text->setFontSize(1e308);
  EXPECT_EQ(ZuPDFSignTemplate::fromByteArray(text->toByteArray()), nullptr) << "font size";
}

TEST(SignTemplates, TheFileKeepsTheFirstOfEqualNamesAndDamagedFilesAreSetAside) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("signs.tmpl"));
  {
    ZuPDFSignTemplateManager manager(path);
    EXPECT_TRUE(manager.addTemplate(threeStrokes(QStringLiteral("Mine"))));
    std::unique_ptr<ZuPDFVectorSignTemplate> same(threeStrokes(QStringLiteral("Mine")));
    // A refused template stays with the caller, which is why this one is held by a unique_ptr
    // while the accepted ones are handed over.
    EXPECT_FALSE(manager.addTemplate(same.get()));
    // Names are compared with regard to case, so "mine" is a second template and not a duplicate.
    EXPECT_TRUE(manager.addTemplate(threeStrokes(QStringLiteral("mine"))));
    EXPECT_FALSE(manager.addTemplate(nullptr));
  }
  {
    ZuPDFSignTemplateManager manager(path);
    // A new manager on the same path sees only what reached the file: the two accepted templates,
    // in the order they were added.
    ASSERT_EQ(manager.templates().size(), 2);
    EXPECT_EQ(manager.templates()[0]->name(), QStringLiteral("Mine"));
    EXPECT_TRUE(manager.loadProblem().isEmpty());
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The intact bytes are kept because the cases below cut them at different places and overwrite
  // the file again and again.
  const QByteArray good = file.readAll();
  file.close();
  // The numbers in the file are big-endian: "unknown kind" is a count of 1 followed by kind 9. The
  // huge counts are 2,147,483,647 with no data behind them, so the reader has to fail on the
  // missing bytes rather than make room for that many entries.
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"truncated", good.left(good.size() - 7)},
      {"unknown kind", QByteArray::fromHex("0000000100000009")},
      {"huge count", QByteArray::fromHex("7fffffff")},
      {"huge stroke count", good.left(4 + 4 + 4 + 4 + 16) + QByteArray::fromHex("7fffffff")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile broken(path);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write(c.bytes);
    broken.close();
    // Removes what the case before set aside, so that the check below sees the file of this case.
    QFile::remove(path + QStringLiteral(".damaged"));
    ZuPDFSignTemplateManager manager(path);
    EXPECT_TRUE(manager.templates().isEmpty());
    EXPECT_FALSE(manager.loadProblem().isEmpty());
    EXPECT_TRUE(QFile::exists(path + QStringLiteral(".damaged")));
    // The damaged file is moved, not copied: nothing is left at the path, and a later save cannot
    // overwrite the evidence.
    EXPECT_FALSE(QFile::exists(path));
  }
}

TEST(SignPlacement, TheMatrixFitsTheNaturalSizeIntoTheBox) {
  // The six numbers are a PDF matrix: a, b, c and d scale and turn, e and f shift. With a box of
  // the natural size the scale is 1 and the shift is the position itself.
  double m[6];
  ZuPDFSignTemplate::placementMatrix(QSizeF(210, 100), QPointF(50, 700), 0, QSizeF(210, 100), m);
  EXPECT_DOUBLE_EQ(m[0], 1);
  EXPECT_DOUBLE_EQ(m[1], 0);
  EXPECT_DOUBLE_EQ(m[2], 0);
  EXPECT_DOUBLE_EQ(m[3], 1);
  EXPECT_DOUBLE_EQ(m[4], 50);
  EXPECT_DOUBLE_EQ(m[5], 700);
  // The scale is the smaller of the two ratios, here min(420 / 210, 100 / 100) = 1, so the sign is
  // never stretched. The 210 points left over in width are split evenly, which moves it 105 to the
  // right.
  ZuPDFSignTemplate::placementMatrix(QSizeF(210, 100), QPointF(50, 700), 0, QSizeF(420, 100), m);
  EXPECT_DOUBLE_EQ(m[0], 1);
  EXPECT_DOUBLE_EQ(m[4], 50 + 105) << "centred in a box twice as wide";
  // Here the height decides: min(1, 0.5) = 0.5 makes the sign 105 wide in a box of 210, and half
  // of the remaining 105 is 52.5.
  ZuPDFSignTemplate::placementMatrix(QSizeF(210, 100), QPointF(50, 700), 0, QSizeF(210, 50), m);
  EXPECT_DOUBLE_EQ(m[0], 0.5);
  EXPECT_DOUBLE_EQ(m[3], 0.5);
  EXPECT_DOUBLE_EQ(m[4], 50 + 52.5);
  // cos 90 is 0 only up to rounding, hence the tolerance instead of an exact comparison.
  ZuPDFSignTemplate::placementMatrix(QSizeF(210, 100), QPointF(50, 700), 90, QSizeF(210, 100), m);
  EXPECT_NEAR(m[0], 0, 1e-12);
  EXPECT_NEAR(m[1], 1, 1e-12) << "turned counter-clockwise";
}

// Where a sign placed by a click lands: centred at the click, moved only as far as it takes to
// lie inside the page box, turned with the page.
TEST(SignPlacement, AClickedSignIsKeptInsideThePage) {
  // The rectangles are in PDF points with y up, given as left, lower edge, width and height. The
  // cropped box therefore reaches from (50, 100) to (450, 400).
  const QRectF letter(0, 0, 612, 792), cropped(50, 100, 400, 300), narrow(0, 0, 150, 792);
  const QSizeF size(210, 100);
  // An unturned sign needs 105 points to each side of its centre and 50 above and below. On the
  // letter page the centre may thus lie between 105 and 507 across and 50 and 742 up, so a click
  // at (611, 791) ends at (507, 742). Turned by 90 degrees, the two margins change places.
  const struct {
    const char* name;
    QRectF box;
    double rotation;
    QPointF click;
    QPointF centre;
  } cases[] = {
      {"inside", letter, 0, QPointF(300, 400), QPointF(300, 400)},
      {"over the top right corner", letter, 0, QPointF(611, 791), QPointF(612 - 105, 792 - 50)},
      {"beside the page at the lower left", letter, 0, QPointF(-40, -10), QPointF(105, 50)},
      {"turned page: the box's sides swap", letter, 90, QPointF(611, 10), QPointF(612 - 50, 105)},
      {"crop box away from the origin", cropped, 0, QPointF(60, 390), QPointF(50 + 105, 400 - 50)},
      {"page narrower than the sign: centred across", narrow, 0, QPointF(20, 400),
       QPointF(75, 400)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QPointF centre = ZuPDFSignPlacement::centreInside(c.box, size, c.rotation, c.click);
    EXPECT_NEAR(centre.x(), c.centre.x(), 1e-9);
    EXPECT_NEAR(centre.y(), c.centre.y(), 1e-9);
    // Goes from the centre to the stored position and back to the corners. The mean of the four
    // corners is the middle at any rotation, so this shows that both helpers agree on what the
    // position means.
    const QPolygonF box = ZuPDFSignInteractable::signPolygon(
        ZuPDFSignPlacement::positionForCentre(centre, size, c.rotation), size, c.rotation);
    const QPointF middle = (box[0] + box[1] + box[2] + box[3]) / 4;
    EXPECT_NEAR(middle.x(), centre.x(), 1e-9) << "the sign's own middle";
    EXPECT_NEAR(middle.y(), centre.y(), 1e-9);
    // A sign wider than its page cannot lie inside it, so the narrow page is left out here. The
    // small margin allows for rounding in the turned corners.
    if (box.boundingRect().width() <= c.box.width() + 1e-9) {
      EXPECT_TRUE(c.box.adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(box.boundingRect()));
    }
  }
}

// Sends a mouse event to the editor's sign area at a point of the area (in points).
void mouse(ZuPDFSignTemplateEditor& p_editor,
           QEvent::Type p_type,
           const QPointF& p_point,
           Qt::MouseButtons p_buttons) {
  QWidget* viewport = p_editor.view()->viewport();
  // The point is rounded to whole viewport pixels here, so a recorded stroke may differ from the
  // given points by a fraction of a point.
  const QPoint at = p_editor.view()->mapFromScene(p_point);
  // As in real Qt events, a move names no causing button and only lists the ones held down.
  // sendEvent delivers at once, so the event can live on the stack.
  QMouseEvent event(p_type, at, viewport->mapToGlobal(at),
                    p_type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, p_buttons,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(viewport, &event);
}

// Needs at least one point. The release repeats the last point with no button held, which ends the
// stroke before the next one begins.
void drawStroke(ZuPDFSignTemplateEditor& p_editor, const QVector<QPointF>& p_points) {
  mouse(p_editor, QEvent::MouseButtonPress, p_points.first(), Qt::LeftButton);
  for (int i = 1; i < p_points.size(); ++i)
    mouse(p_editor, QEvent::MouseMove, p_points[i], Qt::LeftButton);
  mouse(p_editor, QEvent::MouseButtonRelease, p_points.last(), Qt::NoButton);
}

// Every test gets managers that keep their files in a temporary folder of its own, so templates
// neither leak from one test into another nor reach the user's own files.
class SignPlacing : public ::testing::Test {
 protected:
  void SetUp() override {
    // Managers left from an earlier test would still work on that test's folder, so they go before
    // the new paths are installed.
    ZuTemplateParts::releaseManagers();
    ZuInstallTemplateParts(
        [this](const QString& p_relative) { return m_appData.filePath(p_relative); });
  }
  // Runs before m_appData is destroyed, so the managers are gone while their folder still exists.
  void TearDown() override { ZuTemplateParts::releaseManagers(); }

  // Chooses the sign in the sign button's menu as the user does, then clicks the middle of
  // the first page, where the sign then lands.
  void placeFromRibbon(Tab& p_tab, const QString& p_name) {
    ZuSignCustomRibbonToolButton button(nullptr, &p_tab.root());
    // Emits the signal that precedes showing the menu, so its entries are ready without a popup
    // opening and waiting for input.
    QMetaObject::invokeMethod(button.menu(), "aboutToShow");
    QToolButton* entry = nullptr;
    // Both the property and the visible text must match, so a button that carries the template's
    // name but shows something else is not clicked.
    for (QToolButton* candidate : button.menu()->findChildren<QToolButton*>())
      if (candidate->property("template-name").toString() == p_name && candidate->text() == p_name)
        entry = candidate;
    // A failed ASSERT leaves only this helper, not the test that called it. The callers therefore
    // check the number of signs on the page themselves.
    ASSERT_TRUE(entry);
    entry->click();
    ASSERT_EQ(p_tab.tools()->activeToolId(), ZuPDFToolId::PlaceSign)
        << "the sign follows the pointer";
    p_tab.single()->setScrollPosition(QPointF(0, 0));
    QCoreApplication::processEvents();
    const QPointF middle(306, 396);
    QPoint at = p_tab.at(0, middle);
    // In a low window the middle of the page may be out of view or too near the lower edge. With a
    // height of 600 and the point at y 700 the view scrolls by 400, which brings it to about 300.
    // The widget position then has to be worked out again.
    if (at.y() > p_tab.single()->height() - 50) {
      p_tab.single()->setScrollPosition(QPointF(0, at.y() - p_tab.single()->height() / 2));
      QCoreApplication::processEvents();
      at = p_tab.at(0, middle);
    }
    ASSERT_TRUE(p_tab.single()->rect().contains(at));
    // A move without a button comes first, as with a real pointer, so the tool knows where the
    // sign hovers before the click sets it down.
    p_tab.move(at, Qt::NoButton);
    p_tab.click(at);
    EXPECT_EQ(p_tab.tools()->activeToolId(), ZuPDFToolId::HandEditor);
  }

  QTemporaryDir m_appData;
};

TEST_F(SignPlacing, ADrawnSignOnTwoPagesIsMovedResizedUndoneSavedReopenedAndDrawnAlike) {
  ZuPDFSignTemplateManager* manager = ZuTemplateParts::signTemplateManager();
  ASSERT_TRUE(manager);
  {
    // Three strokes drawn in the editor with the mouse, then "Add".
    ZuPDFSignTemplateEditor editor(nullptr, manager);
    editor.resize(900, 500);
    editor.show();
    // The strokes are mapped through the view's geometry, which is settled only once the window is
    // shown.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&editor));
    editor.nameEdit()->setText(QStringLiteral("My sign"));
    drawStroke(editor, {{10, 80}, {60, 20}, {110, 80}});
    drawStroke(editor, {{110, 80}, {160, 20}, {200, 80}});
    drawStroke(editor, {{20, 50}, {190, 50}});
    ASSERT_EQ(editor.strokesInPoints().size(), 3);
    editor.findChild<QPushButton*>(QStringLiteral("add"))->click();
  }
  ASSERT_TRUE(manager->templateByName(QStringLiteral("My sign")));
  EXPECT_EQ(
      static_cast<ZuPDFVectorSignTemplate*>(manager->templateByName(QStringLiteral("My sign")))
          ->strokes()
          .size(),
      3);

  Tab tab(2);
  placeFromRibbon(tab, QStringLiteral("My sign"));
  ASSERT_EQ(signsOn(tab, 0).size(), 1) << "placed on the current page";
  // The same placing on the second page.
  ASSERT_EQ(ZuPDFSignPlacement::addSign(tab.view(), manager, QStringLiteral("My sign"), 1), 0);
  ASSERT_EQ(signsOn(tab, 1).size(), 1);
  // The click and the direct addSign call each record one step, and the undo sequence below counts
  // on that.
  EXPECT_EQ(tab.historySize(), 2);
  const Sign moved = signsOn(tab, 1).first();
  // Centred on the 612 x 792 page at its natural size.
  EXPECT_NEAR(moved.position().x(), 306 - 105, 1e-9);
  // The position is the sign's top left corner with y up, so it lies half the height above the
  // centre: 396 + 50 = 446.
  EXPECT_NEAR(moved.position().y(), 396 + 50, 1e-9);

  // Move and enlarge the second sign, as its interactable records it.
  ZuPDFSignTransformUndoRedoCmd::Record record;
  // The record carries both the old and the new geometry, so the command can go either way without
  // looking at the page's state.
  record.pageIndex = 1;
  record.signId = moved.id();
  record.oldPosition = moved.position();
  record.oldSize = moved.size();
  record.newPosition = QPointF(100, 300);
  record.newSize = QSizeF(315, 150);
  auto* transform = new ZuPDFSignTransformUndoRedoCmd();
  transform->append(record);
  ZuUndoRedoContext context = ZuPDFEditRecording::context(tab.view());
  // The change is carried out first and then pushed, so the history receives a command whose
  // effect is already on the page.
  transform->redo(context);
  ZuPDFEditRecording::push(tab.view(), transform);
  EXPECT_EQ(signsOn(tab, 1).first().position(), QPointF(100, 300));

  // The steps come off in reverse order: first the transform, then the second placing. The placing
  // on the first page stays in the history.
  tab.view()->undo();
  EXPECT_EQ(signsOn(tab, 1).first().position(), record.oldPosition);
  tab.view()->undo();
  EXPECT_TRUE(signsOn(tab, 1).isEmpty()) << "the second placing undone";
  tab.view()->redo();
  ASSERT_EQ(signsOn(tab, 1).size(), 1);
  // The restored sign must have its former id, because the transform still waiting to be redone
  // finds its sign by record.signId.
  EXPECT_EQ(signsOn(tab, 1).first().id(), record.signId) << "its old id";
  tab.view()->redo();
  EXPECT_EQ(signsOn(tab, 1).first().size(), QSizeF(315, 150));

  const QString saved = tab.path() + QStringLiteral(".signs.pdf");
  ASSERT_EQ(tab.document()->save(saved, 0, nullptr, true, false, 0),
            ZuPDFDocument::SaveResult::Saved);
  Tab reopened(0, saved);
  for (int page = 0; page < 2; ++page) {
    // A sign consists of two parts that must both survive saving: the record in the page's private
    // data and the marked objects in its content. The record is checked here, the content by
    // findPlacedSign below.
    const QList<Sign> signs = signsOn(reopened, page);
    ASSERT_EQ(signs.size(), 1) << "the record is in the page's own data";
    std::unique_ptr<ZuPDFSignTemplate> kept(ZuPDFSignTemplate::fromByteArray(signs.first().data()));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->name(), QStringLiteral("My sign"));
    EXPECT_TRUE(ZuPDFSignTemplate::findPlacedSign(reopened.document()->page(page, true).data(),
                                                  signs.first().id())
                    .found);
  }
  // Still editable: a transform of the reopened sign rewrites its content.
  EXPECT_TRUE(ZuPDFSignTransformUndoRedoCmd::applyGeometry(reopened.document(), 1, record.signId,
                                                           QPointF(100, 300), QSizeF(315, 150), 0));

  QTemporaryDir out;
  // Given by the lower left corner with y up. The second sign's top edge is at 300 and it is 150
  // high, so its rectangle starts at y 150.
  const QRectF expected[] = {QRectF(306 - 105, 396 - 50, 210, 100), QRectF(100, 150, 315, 150)};
  for (int page = 1; page <= 2; ++page) {
    SCOPED_TRACE(page);
    const QImage poppler = render(QStringLiteral("pdftoppm"), saved, page, out.path());
    const QImage mupdf = render(QStringLiteral("mutool"), saved, page, out.path());
    ASSERT_FALSE(poppler.isNull());
    ASSERT_FALSE(mupdf.isNull());
    // The two readers are compared with each other before either is compared with the expected
    // numbers, so a difference between them shows up on its own.
    const QRectF a = blueBox(poppler), b = blueBox(mupdf);
    ASSERT_FALSE(a.isEmpty());
    EXPECT_NEAR(a.left(), b.left(), 2);
    EXPECT_NEAR(a.right(), b.right(), 2);
    EXPECT_NEAR(a.top(), b.top(), 2);
    EXPECT_NEAR(a.bottom(), b.bottom(), 2);
    // The strokes span x 10..200 and y 20..80 of the 210 x 100 template.
    const QRectF& box = expected[page - 1];
    // The scale is 1 on the first page and 315 / 210 = 1.5 on the second. Both boxes keep the
    // template's proportions, so no centring offset has to be added.
    const double s = box.width() / 210;
    // On the second page the strokes should reach from 100 + 15 = 115 to 100 + 300 = 400. The
    // tolerance of 3 * s + 1 leaves room for the 3 point line width, which grows with the sign,
    // and for one pixel of rounding.
    EXPECT_NEAR(a.left(), box.left() + 10 * s, 3 * s + 1);
    EXPECT_NEAR(a.right(), box.left() + 200 * s, 3 * s + 1);
    // y up: the box's upper edge is box.bottom(); template y grows downwards from it.
    EXPECT_NEAR(a.top(), box.bottom() - 80 * s, 3 * s + 1);
    // On the second page the upper edge is at 300, so the strokes lie between 300 - 120 = 180 and
    // 300 - 30 = 270.
    EXPECT_NEAR(a.bottom(), box.bottom() - 20 * s, 3 * s + 1);
  }
}

TEST_F(SignPlacing, TheHandEditorMovesResizesTurnsAndRemovesAPlacedSignAsUndoableSteps) {
  ZuPDFSignTemplateManager* manager = ZuTemplateParts::signTemplateManager();
  ASSERT_TRUE(manager->addTemplate(threeStrokes(QStringLiteral("Mine"))));
  Tab tab(1);
  placeFromRibbon(tab, QStringLiteral("Mine"));
  ASSERT_EQ(signsOn(tab, 0).size(), 1);
  tab.activateTool(ZuPDFToolId::HandEditor);
  const Sign placed = signsOn(tab, 0).first();
  const QPointF centre(306, 396);

  // Move: drag the sign by its body.
  tab.click(tab.at(0, centre));
  tab.drag(tab.at(0, centre), tab.at(0, centre + QPointF(50, -40)));
  Sign now = signsOn(tab, 0).first();
  // Mouse positions are whole pixels, so a drag meets its target only to within about a point.
  EXPECT_NEAR(now.position().x(), placed.position().x() + 50, 1.0);
  EXPECT_NEAR(now.position().y(), placed.position().y() - 40, 1.0);
  EXPECT_EQ(now.size(), placed.size());
  // Looks the sign up in the page content as well, since a move that changed only the record would
  // leave the drawing behind or lose it.
  EXPECT_TRUE(
      ZuPDFSignTemplate::findPlacedSign(tab.document()->page(0, true).data(), now.id()).found);

  // Resize: the bottom-right handle.
  const QPointF bottomRight = now.position() + QPointF(210, -100);
  // Clicks the sign at its new centre, so that it is selected and its handles can be grabbed.
  tab.click(tab.at(0, centre + QPointF(50, -40)));
  tab.drag(tab.at(0, bottomRight), tab.at(0, bottomRight + QPointF(105, -50)));
  now = signsOn(tab, 0).first();
  // The handle is dragged by half the width and half the height, so 210 x 100 becomes 315 x 150 in
  // the same proportions.
  EXPECT_NEAR(now.size().width(), 315, 1.5);
  EXPECT_NEAR(now.size().height(), 150, 1.5);
  EXPECT_NEAR(now.position().x(), placed.position().x() + 50, 1.0) << "the top-left corner stays";
  const int steps = tab.historySize();
  // Placing, moving and resizing make one step each, and the clicks that only select add none.
  EXPECT_EQ(steps, 3);

  tab.view()->undo();
  // Undo puts back the stored size, not one measured from the mouse, so it is compared far more
  // strictly than the drag.
  EXPECT_NEAR(signsOn(tab, 0).first().size().width(), 210, 1e-6);
  tab.view()->redo();
  EXPECT_NEAR(signsOn(tab, 0).first().size().width(), 315, 1.5);

  // Delete removes content and record; undo brings both back.
  const QPointF middle = now.position() + QPointF(157, -75);
  tab.activateTool(ZuPDFToolId::HandEditor);
  tab.click(tab.at(0, middle));
  tab.key(Qt::Key_Delete);
  // The record is gone here and the content in the next check, as either one alone would leave
  // half a sign on the page.
  EXPECT_TRUE(signsOn(tab, 0).isEmpty());
  EXPECT_FALSE(
      ZuPDFSignTemplate::findPlacedSign(tab.document()->page(0, true).data(), now.id()).found);
  tab.view()->undo();
  ASSERT_EQ(signsOn(tab, 0).size(), 1);
  EXPECT_TRUE(
      ZuPDFSignTemplate::findPlacedSign(tab.document()->page(0, true).data(), now.id()).found);
}

TEST_F(SignPlacing, ImageSignsArePlacedFromTheirFileAndOversizedImagesAreRefusedBeforeDecoding) {
  QTemporaryDir dir;
  const QString small = dir.filePath(QStringLiteral("sign.png"));
  QImage image(40, 20, QImage::Format_ARGB32);
  image.fill(QColor(0, 0, 90));
  ASSERT_TRUE(image.save(small));
  // A PNG whose header claims 30000 x 30000 pixels.
  const QString huge = dir.filePath(QStringLiteral("huge.png"));
  ASSERT_TRUE(imagefixtures::writeFile(huge, imagefixtures::pngClaimingSize(30000, 30000)));
  Tab tab(1);
  // Held for the whole test, because the calls below work on the bare page pointer without a
  // command or the history.
  const QSharedPointer<ZuPDFPage> page = tab.document()->page(0, true);
  ZuPDFImageSignTemplate sign;
  sign.setName(QStringLiteral("Picture"));
  sign.setImagePath(small);
  sign.setImageSize(image.size());
  ASSERT_TRUE(ZuPDFSignTemplate::placeOnPage(page.data(), 7, &sign, QPointF(100, 500), 0, true,
                                             QSizeF(210, 100), false, nullptr, true));
  EXPECT_TRUE(ZuPDFSignTemplate::findPlacedSign(page.data(), 7).found);
  // The return value counts the removed page objects, and a picture is a single one.
  EXPECT_EQ(ZuPDFSignTemplate::removePlacedSigns(page.data(), 7, true), 1);
  EXPECT_FALSE(ZuPDFSignTemplate::findPlacedSign(page.data(), 7).found);

  // A typed sign without a font id is written in the default sign face, marked like every sign.
  ZuPDFTextSignTemplate typed;
  typed.setName(QStringLiteral("Typed"));
  typed.setText(QStringLiteral("A. Writer"));
  typed.setColor(QColor(0, 0, 90));
  typed.setFontSize(28);
  ASSERT_TRUE(ZuPDFSignTemplate::placeOnPage(page.data(), 3, &typed, QPointF(100, 300), 0, true,
                                             QSizeF(210, 100), false, nullptr, true));
  EXPECT_TRUE(ZuPDFSignTemplate::findPlacedSign(page.data(), 3).found);

  // Only the path changes, and the size set in the template still says 40 x 20. The refusal must
  // therefore come from what the file's own header claims.
  sign.setImagePath(huge);
  EXPECT_FALSE(ZuPDFSignTemplate::placeOnPage(page.data(), 8, &sign, QPointF(100, 500), 0, true,
                                              QSizeF(210, 100), false, nullptr, true));
  // A refused placing must not leave a half-made object with the sign's mark on the page.
  EXPECT_FALSE(ZuPDFSignTemplate::findPlacedSign(page.data(), 8).found);
  sign.setImagePath(dir.filePath(QStringLiteral("gone.png")));
  EXPECT_FALSE(ZuPDFSignTemplate::placeOnPage(page.data(), 9, &sign, QPointF(100, 500), 0, true,
                                              QSizeF(210, 100), false, nullptr, true));
}

TEST_F(SignPlacing, SeveralSelectedSignsMoveAsOneUndoStepAndUndoLeavesTheHandEditorActive) {
  ZuPDFSignTemplateManager* manager = ZuTemplateParts::signTemplateManager();
  ASSERT_TRUE(manager->addTemplate(threeStrokes(QStringLiteral("Mine"))));
  Tab tab(1);
  placeFromRibbon(tab, QStringLiteral("Mine"));
  // Both signs land on the same spot, the middle of the page, so one has to be moved away before
  // they can be clicked separately.
  placeFromRibbon(tab, QStringLiteral("Mine"));
  ASSERT_EQ(signsOn(tab, 0).size(), 2);
  // The second one lower down, outside the history.
  const int lowerId = signsOn(tab, 0).last().id();
  // Called directly, so it adds no step. The top left corner (201, 250) puts the centre at (201 +
  // 105, 250 - 50) = (306, 200), which is the point named lower below.
  ASSERT_TRUE(ZuPDFSignTransformUndoRedoCmd::applyGeometry(tab.document(), 0, lowerId,
                                                           QPointF(201, 250), QSizeF(210, 100), 0));
  // Taken after the direct change, since these positions are what the undo has to return to.
  const QList<Sign> before = signsOn(tab, 0);
  const int steps = tab.historySize();
  tab.activateTool(ZuPDFToolId::HandEditor);

  // Select both (the second with Ctrl) and drag one of them.
  const QPointF upper(306, 396), lower(306, 200);
  tab.click(tab.at(0, upper));
  tab.click(tab.at(0, lower), Qt::ControlModifier);
  ASSERT_EQ(tab.interaction()->selectedInteractables().size(), 2);
  tab.drag(tab.at(0, lower), tab.at(0, lower + QPointF(40, -30)));
  QList<Sign> after = signsOn(tab, 0);
  ASSERT_EQ(after.size(), 2);
  // The comparison goes by index, so it also needs the records to keep their order when signs are
  // moved.
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(after[i].position().x(), before[i].position().x() + 40, 1.0);
    EXPECT_NEAR(after[i].position().y(), before[i].position().y() - 30, 1.0);
  }
  EXPECT_EQ(tab.historySize(), steps + 1) << "one step for the whole move";

  // One undo takes both back, and the hand editor stays the tool.
  tab.view()->undo();
  EXPECT_EQ(tab.tools()->activeToolId(), ZuPDFToolId::HandEditor);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    // Undo restores the recorded positions, so no pixel rounding is allowed for here.
    EXPECT_NEAR(signsOn(tab, 0)[i].position().x(), before[i].position().x(), 1e-6);
    EXPECT_NEAR(signsOn(tab, 0)[i].position().y(), before[i].position().y(), 1e-6);
  }
  tab.view()->redo();
  EXPECT_EQ(tab.tools()->activeToolId(), ZuPDFToolId::HandEditor);
  EXPECT_NEAR(signsOn(tab, 0)[0].position().x(), before[0].position().x() + 40, 1.0);
  EXPECT_NEAR(signsOn(tab, 0)[1].position().x(), before[1].position().x() + 40, 1.0);

  // A second move of the same selection is a step of its own.
  QCoreApplication::processEvents();
  // The starting point of the second move, read after the redo. Undoing that move must lead back
  // here and not to the positions before the first one.
  after = signsOn(tab, 0);
  // The plain click starts a new selection and the one with Ctrl adds to it, so the drag again
  // moves both signs, this time by 50 points straight down.
  tab.click(tab.at(0, upper + QPointF(40, -30)));
  tab.click(tab.at(0, lower + QPointF(40, -30)), Qt::ControlModifier);
  tab.drag(tab.at(0, upper + QPointF(40, -30)), tab.at(0, upper + QPointF(40, -80)));
  // Two moves of the same signs in a row must not be merged into one step.
  EXPECT_EQ(tab.historySize(), steps + 2);
  tab.view()->undo();
  EXPECT_NEAR(signsOn(tab, 0)[0].position().y(), after[0].position().y(), 1e-6);
  EXPECT_NEAR(signsOn(tab, 0)[1].position().y(), after[1].position().y(), 1e-6);

  // Removing and restoring a sign leaves the hand editor active too.
  tab.click(tab.at(0, upper + QPointF(40, -30)));
  // The second move was undone, so the upper sign was clicked at (306 + 40, 396 - 30) = (346,
  // 366), and it alone is deleted.
  tab.key(Qt::Key_Delete);
  ASSERT_EQ(signsOn(tab, 0).size(), 1);
  tab.view()->undo();
  EXPECT_EQ(signsOn(tab, 0).size(), 2);
  EXPECT_EQ(tab.tools()->activeToolId(), ZuPDFToolId::HandEditor);
}

namespace {

// The page's objects of sign |p_id|: their types in list order.
QList<int> signObjectTypes(ZuPDFPage* p_page, int p_id) {
  // Reads the page through the raw engine instead of the template class, so the tests see what is
  // really in the content. Callers hold the engine lock meanwhile.
  QList<int> types;
  FPDF_PAGE page = p_page->handle();
  for (int i = 0; i < FPDFPage_CountObjects(page); ++i) {
    FPDF_PAGEOBJECT object = FPDFPage_GetObject(page, i);
    for (int m = 0; m < FPDFPageObj_CountMarks(object); ++m) {
      FPDF_PAGEOBJECTMARK mark = FPDFPageObj_GetMark(object, m);
      unsigned long length = 0;
      char16_t name[64] = {};
      // The engine takes and returns the name's length in bytes, so sizeof is right here and not
      // the number of characters. The array starts zeroed, which leaves an unfilled name empty.
      FPDFPageObjMark_GetName(mark, reinterpret_cast<FPDF_WCHAR*>(name), sizeof(name), &length);
      int value = -1;
      // The id is read only from marks with the sign's name, so a parameter called SignId in some
      // other mark does not count.
      if (QString::fromUtf16(name) == QLatin1String("XXZUPDF_Sign") &&
          FPDFPageObjMark_GetParamIntValue(mark, "SignId", &value) && value == p_id)
        types.append(FPDFPageObj_GetType(object));
    }
  }
  return types;
}

QString textOf(const QString& p_tool, const QString& p_pdf) {
  // Both tools write the text to standard output. One that does not start or takes over a minute
  // gives an empty string, and the searches in it then fail.
  QProcess process;
  if (p_tool == QLatin1String("pdftotext"))
    process.start(p_tool, {QStringLiteral("-raw"), p_pdf, QStringLiteral("-")});
  else
    process.start(p_tool, {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-F"),
                           QStringLiteral("txt"), p_pdf, QStringLiteral("1")});
  if (!process.waitForFinished(60000))
    return QString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

TEST_F(SignPlacing, TypedSignsAreTextInTheSignFaceThatOtherReadersFindAndThatMovesAndGoesAsOne) {
  Tab tab(1);
  const QSharedPointer<ZuPDFPage> page = tab.document()->page(0, true);
  const ZuFTFontDBFace* face = ZuPDFTextSignTemplate::defaultFace();
  // The sign face has to be available first, because the cases use its key and fall back to it.
  ASSERT_TRUE(face);
  struct Case {
    const char* text;
    QByteArray fontId;
    int id;
    QPointF position;
  };
  // The boxes are 100 points high and lie at y 600 to 700, 350 to 450 and 150 to 250. They do not
  // overlap, so objects and pixels can be assigned to a case by their height alone.
  const Case cases[] = {
      {"Ann Smith", face->key(), 4, QPointF(100, 700)},
      {"Two\nlines", face->key(), 5, QPointF(100, 450)},
      {"Elsewhere", QByteArray("no such font"), 6,
       QPointF(100, 250)},  // falls back to the sign face
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ZuPDFTextSignTemplate typed;
    typed.setName(QString::fromLatin1(c.text));
    typed.setText(QString::fromLatin1(c.text));
    typed.setColor(QColor(0, 0, 120));
    typed.setFontSize(24);
    typed.setFontId(c.fontId);
    // Covers the raw engine calls in this round as well as the placing, and is released before the
    // next case.
    const ZuEngineLock lock;
    ASSERT_TRUE(ZuPDFSignTemplate::placeOnPage(page.data(), c.id, &typed, c.position, 0, true,
                                               QSizeF(210, 100), false, nullptr, true));
    const QList<int> types = signObjectTypes(page.data(), c.id);
    ASSERT_FALSE(types.isEmpty());
    for (int type : types)
      EXPECT_EQ(type, FPDF_PAGEOBJ_TEXT) << "text, not glyph outlines";
    // Placed again somewhere else: the same objects, not a second copy.
    const ZuPDFSignTemplate::FindResult found =
        ZuPDFSignTemplate::findPlacedSign(page.data(), c.id);
    // The result also carries the previous state, which the second placing needs in order to move
    // the existing objects.
    ASSERT_TRUE(found.found);
    ASSERT_TRUE(ZuPDFSignTemplate::placeOnPage(page.data(), c.id, &typed,
                                               c.position + QPointF(200, 0), 0, true,
                                               QSizeF(210, 100), true, found.previous, true));
    // An equal count shows that the objects were reused: a second copy would double it, and a lost
    // one would lower it.
    EXPECT_EQ(signObjectTypes(page.data(), c.id).size(), types.size());
    FS_RECTF box{};
    FPDF_PAGE handle = page->handle();
    // Picks the text objects lying in this case's strip of the page and keeps the largest left
    // edge. It starts at 0, so finding no object at all fails the check below as well.
    for (int i = 0; i < FPDFPage_CountObjects(handle); ++i) {
      FPDF_PAGEOBJECT object = FPDFPage_GetObject(handle, i);
      float l, b, r, t;
      if (FPDFPageObj_GetType(object) == FPDF_PAGEOBJ_TEXT &&
          FPDFPageObj_GetBounds(object, &l, &b, &r, &t) && b > c.position.y() - 100 &&
          t < c.position.y() + 1)
        box = FS_RECTF{std::max(box.left, l), 0, 0, 0};
    }
    EXPECT_GT(box.left, c.position.x() + 200) << "the text moved with the box";
  }
  page->writePrivateData();
  const QString saved = tab.path() + QStringLiteral(".typed.pdf");
  ASSERT_EQ(tab.document()->save(saved, 0, nullptr, true, false, 0),
            ZuPDFDocument::SaveResult::Saved);
  for (const QString& tool : {QStringLiteral("pdftotext"), QStringLiteral("mutool")}) {
    SCOPED_TRACE(tool.toStdString());
    // simplified() turns line breaks into single spaces, so the sign of two lines is found as "Two
    // lines" however the reader separates them.
    const QString text = textOf(tool, saved).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Ann Smith"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Two lines"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Elsewhere"))) << text.toStdString();
  }
  // Both readers draw the moved signs in their boxes (glyphs, not boxes of a wrong font).
  QTemporaryDir out;
  for (const QString& reader : {QStringLiteral("pdftoppm"), QStringLiteral("mutool")}) {
    SCOPED_TRACE(reader.toStdString());
    const QImage image = render(reader, saved, 1, out.path());
    ASSERT_FALSE(image.isNull());
    for (const Case& c : cases) {
      SCOPED_TRACE(c.text);
      int dark = 0;
      // The image has one pixel per point and its rows count downwards, so a top edge at y 700
      // becomes row 792 - 700 = 92. The 200 is the distance by which the signs were moved.
      const QRect box(int(c.position.x() + 200), int(792 - c.position.y()), 210, 100);
      for (int y = box.top(); y < box.bottom(); ++y)
        for (int x = box.left(); x < box.right(); ++x)
          dark += qGray(image.pixel(x, y)) < 160 ? 1 : 0;
      EXPECT_GT(dark, 150);
      int left = 0;  // where the sign was before it moved
      // The old box ends at column 308 and the new one starts at 300. The count is therefore 0
      // only when the moved text also begins a little inside its box.
      for (int y = box.top(); y < box.bottom(); ++y)
        for (int x = box.left() - 200; x < box.right() - 200; ++x)
          left += qGray(image.pixel(x, y)) < 160 ? 1 : 0;
      EXPECT_EQ(left, 0);
    }
  }
  // Removing takes every object of the sign and nothing of the others.
  const ZuEngineLock lock;
  // Counted before the removal, so the check afterwards can show that the neighbouring sign kept
  // all its objects.
  const int others = signObjectTypes(page.data(), 5).size();
  EXPECT_GT(ZuPDFSignTemplate::removePlacedSigns(page.data(), 4, true), 0);
  EXPECT_TRUE(signObjectTypes(page.data(), 4).isEmpty());
  EXPECT_EQ(signObjectTypes(page.data(), 5).size(), others);
  EXPECT_FALSE(ZuPDFSignTemplate::findPlacedSign(page.data(), 4).found);
}

TEST_F(SignPlacing, ASignAndACommentMovedTogetherAreOneUndoStep) {
  ZuPDFSignTemplateManager* manager = ZuTemplateParts::signTemplateManager();
  ASSERT_TRUE(manager->addTemplate(threeStrokes(QStringLiteral("Mine"))));
  Tab tab(1);
  placeFromRibbon(tab, QStringLiteral("Mine"));
  FPDF_ZU_ANNOTATION square = nullptr;
  {
    // The lock covers only the creation and is released before the views are refreshed and events
    // run.
    const ZuEngineLock lock;
    square = ZuPDFAnnotationHelper::createSquareOrCircle(
        tab.handle(), 0, QUuid::createUuid(), QStringLiteral("Tester"),
        QDateTime::currentDateTime(), true, QRectF(420, 150, 100, 60), Qt::red, 4, QColor(), {});
  }
  ASSERT_TRUE(square);
  // The comment was made behind the view's back, so the view has to take it up before a click can
  // hit it.
  tab.view()->updateViews(true, true);
  QCoreApplication::processEvents();
  // Counted only now, so the result depends on the drag alone and not on how the sign and the
  // comment came about.
  const int steps = tab.historySize();
  const Sign before = signsOn(tab, 0).first();
  const FS_RECTF squareBefore = interactiontest::rectOf(square);
  tab.activateTool(ZuPDFToolId::HandEditor);
  // The square is drawn without a fill, so the click goes to its lower border: halfway between 420
  // and 520 across, and 2 points above the edge at 150.
  const QPointF sign(306, 396), comment(470, 152);
  tab.click(tab.at(0, sign));
  tab.click(tab.at(0, comment), Qt::ControlModifier);
  ASSERT_EQ(tab.interaction()->selectedInteractables().size(), 2);
  // Only the sign is dragged, and the comment has to follow because it is selected too.
  tab.drag(tab.at(0, sign), tab.at(0, sign + QPointF(30, -20)));
  EXPECT_NEAR(signsOn(tab, 0).first().position().x(), before.position().x() + 30, 1.0);
  EXPECT_NEAR(interactiontest::rectOf(square).left, squareBefore.left + 30, 1.0);
  EXPECT_EQ(tab.historySize(), steps + 1) << "the sign's and the comment's parts are one step";
  tab.view()->undo();
  EXPECT_NEAR(signsOn(tab, 0).first().position().x(), before.position().x(), 1e-6);
  // The annotation's rectangle is stored in floats, so it gets a wider tolerance than the sign's
  // position in doubles.
  EXPECT_NEAR(interactiontest::rectOf(square).left, squareBefore.left, 0.01);
  tab.view()->redo();
  EXPECT_NEAR(interactiontest::rectOf(square).left, squareBefore.left + 30, 1.0);
}
