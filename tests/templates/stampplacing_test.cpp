// Stamps placed through the ribbon's stamp button and the stamp tool in a real document view,
// wired as the program wires them, then saved, reopened and drawn by two other readers.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtMath>

#include <QToolButton>
#include <cmath>

#include "fpdfview.h"
#include "interaction/zupdfinteractionmanager.h"
#include "interaction/zupdftool.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "templates/zupdfcommentstampinteractable.h"
#include "templates/zupdfstampappearance.h"
#include "templates/zupdfstamptemplate.h"
#include "templates/zupdfstamptemplateeditor.h"
#include "templates/zutemplateparts.h"
#include "tests/common/enginerender.h"
#include "tests/interaction/interaction_test_util.h"
#include "text/zuftfontdatabase.h"
#include "text/zuftfontdbface.h"
#include "text/zuftlibrary.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "widgets/ribbonitems/zuribbontemplates.h"
#include "widgets/ribbonitems/zutemplatebuttons.h"

using interactiontest::Tab;

namespace {

// Gives each test template managers of its own that work in a temporary directory, so user
// templates added by one test are not seen by the next.
class StampPlacing : public ::testing::Test {
 protected:
  void SetUp() override {
    // Managers left from earlier are dropped first, so that the ones used in the test are created
    // with the path function installed below.
    ZuTemplateParts::releaseManagers();
    // The function captures the fixture and reads m_appData, so it may be called only while this
    // test object lives.
    ZuInstallTemplateParts(
        [this](const QString& p_relative) { return m_appData.filePath(p_relative); });
  }
  // TearDown runs before the fixture's members are destroyed, so the managers are gone before
  // their directory is removed.
  void TearDown() override { ZuTemplateParts::releaseManagers(); }

  // Chooses the template in the stamp button's menu as the user does, then clicks the page.
  void placeFromRibbon(Tab& p_tab, const QString& p_name, int p_page, const QPointF& p_point) {
    ZuStampCustomRibbonToolButton button(nullptr, &p_tab.root());
    // Emitting the signal by name runs what is connected to it, as opening the menu would, without
    // showing a popup that would wait for input.
    QMetaObject::invokeMethod(button.menu(), "aboutToShow");
    QToolButton* entry = nullptr;
    for (QToolButton* candidate : button.menu()->findChildren<QToolButton*>())
      if (candidate->property("template-name").toString() == p_name && candidate->text() == p_name)
        entry = candidate;
    // A failed ASSERT leaves only this method, not the test that called it. Callers therefore
    // check the number of stamps themselves afterwards.
    ASSERT_TRUE(entry) << p_name.toStdString();
    entry->click();
    ASSERT_EQ(p_tab.tools()->activeToolId(), ZuPDFToolId::Stamp);
    // Scrolling to the top gives each call the same starting point, wherever an earlier placement
    // left the view. The events are processed so that the position is taken after the scroll has
    // taken effect.
    p_tab.single()->setScrollPosition(QPointF(0, 0));
    QCoreApplication::processEvents();
    QPoint at = p_tab.at(p_page, p_point);
    if (at.y() > p_tab.single()->height() - 50) {
      // A point below the visible part, or within 50 pixels of its lower edge, is brought to the
      // middle. In a view 600 high, a point at 900 scrolls by 900 - 300 = 600 and then lies at
      // 300. Its view position has to be computed again, as the old one no longer matches the
      // page.
      p_tab.single()->setScrollPosition(QPointF(0, at.y() - p_tab.single()->height() / 2));
      QCoreApplication::processEvents();
      at = p_tab.at(p_page, p_point);
    }
    ASSERT_TRUE(p_tab.single()->rect().contains(at));
    // The pointer is moved there without a button first, as a real mouse would arrive, and only
    // then clicked.
    p_tab.move(at, Qt::NoButton);
    p_tab.click(at);
    EXPECT_EQ(p_tab.tools()->activeToolId(), ZuPDFToolId::Stamp)
        << "the stamp tool stays for more stamps";
    // A right click returns to the hand tool, whose click selects the new stamp.
    p_tab.press(at, Qt::NoModifier, Qt::RightButton);
    p_tab.release(at, Qt::RightButton);
    EXPECT_EQ(p_tab.tools()->activeToolId(), ZuPDFToolId::Hand);
    // This click leaves the new stamp selected, and tests that go on to drag its handles rely on
    // that.
    p_tab.click(at);
  }

  QTemporaryDir m_appData;
};

// The tests take the list to be in the order of placing: first() is the earliest stamp on the page
// and last() the newest, also in a file that was saved and reopened.
QList<FPDF_ZU_ANNOTATION> stampsOf(Tab& p_tab, int p_page) {
  return p_tab.annotations(p_page, 13);
}

// Renders page |p_page| (1-based) at 72 dpi with the reader; null when it failed.
QImage render(const QString& p_reader, const QString& p_pdf, int p_page, const QString& p_dir) {
  // The reader and the page number are both part of the file name, so that pictures of several
  // pages can share one directory.
  const QString base = QStringLiteral("%1/%2-%3").arg(p_dir, p_reader).arg(p_page);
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
  // A program that cannot be started also ends up here, since waiting for it fails at once.
  if (!process.waitForFinished(60000) || process.exitCode() != 0)
    return QImage();
  return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The text MuPDF finds on page |p_page| (1-based), the texts of annotations' appearances
// included.
QString textOf(const QString& p_pdf, int p_page) {
  // The "-" after -o sends the text to standard output, from which it is read below. On failure
  // the result is a null string, in which no expected text is found, so the caller's check fails.
  QProcess process;
  process.start(
      QStringLiteral("mutool"),
      {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("txt"),
       QStringLiteral("-o"), QStringLiteral("-"), p_pdf, QString::number(p_page)});
  if (!process.waitForFinished(60000) || process.exitCode() != 0)
    return QString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The share of pixels in the box (PDF points, y up, on a 792-point page) that are not white.
double inkShare(const QImage& p_image, const QRectF& p_box) {
  int inked = 0, all = 0;
  // In a QRectF bottom() is the larger y, which is the upper edge when y points up. A box from y
  // 668 to 692 therefore covers the image rows 100 to 123.
  for (int y = int(792 - p_box.bottom()); y < int(792 - p_box.top()); ++y)
    for (int x = int(p_box.left()); x < int(p_box.right()); ++x) {
      // Pixels outside the picture count neither as ink nor as area, and a box that lies wholly
      // outside gives 0.
      if (x < 0 || y < 0 || x >= p_image.width() || y >= p_image.height())
        continue;
      ++all;
      // The limit of 240 instead of 255 keeps very faint tints from counting as ink.
      inked += qGray(p_image.pixel(x, y)) < 240 ? 1 : 0;
    }
  return all ? double(inked) / all : 0;
}

// Gives the mean difference in grey per pixel, from 0 for equal pictures to 255. Pictures of
// different sizes get 255, which fails the caller's limit. Both must be non-null, which the caller
// asserts first.
double meanDifference(const QImage& p_a, const QImage& p_b) {
  if (p_a.size() != p_b.size())
    return 255;
  double sum = 0;
  for (int y = 0; y < p_a.height(); ++y)
    for (int x = 0; x < p_a.width(); ++x)
      sum += qAbs(qGray(p_a.pixel(x, y)) - qGray(p_b.pixel(x, y)));
  return sum / (p_a.width() * p_a.height());
}

}  // namespace

TEST_F(StampPlacing,
       EveryBuiltInAndAUserStampWithADateArePlacedSavedReopenedAndDrawnByOtherReaders) {
  ZuPDFStampTemplateManager* manager = ZuTemplateParts::stampTemplateManager();
  ASSERT_TRUE(manager);
  ZuPDFStampTemplate dated(QStringLiteral("Received"), 1);
  ZuPDFStampShape frame;
  // The stamp has an outline 2 wide and no fill, so little of its area is inked. The ink check
  // below has a lower limit for it.
  frame.fromPath(createStampPolygonShape(QSizeF(150, 50), 4, 45, 0, 0, true, 2, QColor(200, 0, 0),
                                         false, Qt::transparent, 0),
                 1.0);
  dated.setShapes({frame});
  ZuPDFStampTextItem text;
  text.text = QStringLiteral("$Date$");
  text.position = QPointF(20, 15);
  text.fontSize = 16;
  text.color = QColor(200, 0, 0);
  dated.setTexts({text});
  ASSERT_TRUE(manager->addUserTemplate(dated));

  QStringList names;
  for (const ZuPDFStampTemplate& stamp : manager->templates())
    names << stamp.name();
  // These are the eleven built-in templates and the one just added. The code below relies on the
  // user's stamp coming last, at index 11.
  ASSERT_EQ(names.size(), 12);

  Tab tab(2);
  QList<QPair<int, QPointF>> places;
  for (int i = 0; i < names.size(); ++i) {
    // Six stamps go on each page, in two columns and three rows. Index 9 is slot 3 of the second
    // page: the odd slot takes x = 430, and the whole-number division 3 / 2 = 1 gives y = 680 -
    // 230 = 450.
    const int page = i < 6 ? 0 : 1;
    const int slot = i % 6;
    places.append({page, QPointF(slot % 2 == 0 ? 160 : 430, 680 - (slot / 2) * 230)});
    placeFromRibbon(tab, names[i], places[i].first, places[i].second);
  }
  ASSERT_EQ(stampsOf(tab, 0).size(), 6);
  ASSERT_EQ(stampsOf(tab, 1).size(), 6);
  // One history step for each stamp: choosing the template, changing tools and selecting the stamp
  // add none.
  EXPECT_EQ(tab.historySize(), 12);

  // The appearance starts with the stamp information: natural size and the placement.
  const QString first = interactiontest::appearanceOf(stampsOf(tab, 0).first());
  EXPECT_TRUE(
      first.startsWith(QStringLiteral("/XXZUPDF_StampInfo <</Width 150 /Height 50>> DP q ")))
      << first.left(80).toStdString();
  ZuPDFStampInfo info;
  // parseInfo reads the natural size and the matrix back from the start of the appearance. The
  // matrix's shift is the centre of the stamp, which is the clicked point, to within the pixel a
  // click can hit.
  ASSERT_TRUE(ZuPDFStampAppearance::parseInfo(first, &info));
  EXPECT_EQ(info.width, 150);
  EXPECT_EQ(info.height, 50);
  EXPECT_NEAR(info.matrix.dx(), places[0].second.x(), 1.0);
  EXPECT_NEAR(info.matrix.dy(), places[0].second.y(), 1.0);
  // Turned clockwise by -10 degrees, that is 10 degrees counter-clockwise on the page.
  EXPECT_NEAR(info.matrix.m12(), std::sin(qDegreesToRadians(10.0)), 1e-5);
  // The last Q closes the q that the first line opens after the stamp information.
  EXPECT_TRUE(first.endsWith(QStringLiteral("\nQ")));

  // The date stamp draws its frame, then its text as text (the date itself is read back from the
  // saved file below).
  const QString datedAppearance = interactiontest::appearanceOf(stampsOf(tab, 1).last());
  ZuPDFStampInfo datedInfo;
  ASSERT_TRUE(ZuPDFStampAppearance::parseInfo(datedAppearance, &datedInfo));
  // bodyStart is the offset just behind the placement, so the body is the part that does not
  // depend on where the stamp lies. The shapes come first in it, exactly as drawing() writes them,
  // followed by the text.
  const QString datedBody = datedAppearance.mid(datedInfo.bodyStart);
  EXPECT_TRUE(datedBody.startsWith(QStringLiteral("\n") + ZuPDFStampAppearance::drawing(dated)))
      << datedBody.toStdString();
  EXPECT_TRUE(datedBody.contains(QRegExp(QStringLiteral("BT .* Tm /\\S+ 16 Tf .* T[jJ] ET"))))
      << datedBody.toStdString();

  // Undo takes the last stamp away, redo draws it again.
  tab.view()->undo();
  EXPECT_EQ(stampsOf(tab, 1).size(), 5);
  tab.view()->redo();
  // The list is fetched again after the redo instead of using a handle from before the undo.
  ASSERT_EQ(stampsOf(tab, 1).size(), 6);
  EXPECT_TRUE(interactiontest::appearanceOf(stampsOf(tab, 1).last())
                  .startsWith(QStringLiteral("/XXZUPDF_StampInfo")));

  const QString saved = tab.path() + QStringLiteral(".stamps.pdf");
  ASSERT_EQ(tab.document()->save(saved, 0, nullptr, true, false, 0),
            ZuPDFDocument::SaveResult::Saved);
  Tab reopened(0, saved);
  ASSERT_EQ(stampsOf(reopened, 0).size(), 6);
  ASSERT_EQ(stampsOf(reopened, 1).size(), 6);
  // Saving and reopening must give back the appearance character for character.
  EXPECT_EQ(interactiontest::appearanceOf(stampsOf(reopened, 0).first()), first);

  QTemporaryDir out;
  // The date stamp's text is the date of placing in the day.month.year form, found as text.
  EXPECT_TRUE(
      textOf(saved, 2).contains(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))))
      << textOf(saved, 2).toStdString();
  // The readers count pages from 1 and places holds them from 0, hence the comparison with page -
  // 1 below.
  for (int page = 1; page <= 2; ++page) {
    SCOPED_TRACE(page);
    const QImage poppler = render(QStringLiteral("pdftoppm"), saved, page, out.path());
    const QImage mupdf = render(QStringLiteral("mutool"), saved, page, out.path());
    ASSERT_FALSE(poppler.isNull());
    ASSERT_FALSE(mupdf.isNull());
    EXPECT_LT(meanDifference(poppler, mupdf), 3.0) << "both readers draw the same";
    for (int i = 0; i < places.size(); ++i) {
      if (places[i].first != page - 1)
        continue;
      const QPointF c = places[i].second;
      // The box is small enough to stay inside the stamp when it is turned: in a 150 x 50 stamp at
      // 10 degrees its corners reach about 51 and 21 points along the stamp's axes, short of the
      // edges at 75 and 25.
      const QRectF centre(c.x() - 50, c.y() - 12, 100, 24);
      SCOPED_TRACE(names[i].toStdString());
      // The built-ins are filled; the date stamp is a frame with its text.
      const double least = i < 11 ? 0.2 : 0.05;
      EXPECT_GT(inkShare(poppler, centre), least);
      EXPECT_GT(inkShare(mupdf, centre), least);
    }
  }
}

namespace {

// The function returns a value, so it cannot use ASSERT. After a failed parse the test is marked
// as failed but goes on with a default info.
ZuPDFStampInfo infoOf(FPDF_ZU_ANNOTATION p_stamp) {
  ZuPDFStampInfo info;
  EXPECT_TRUE(ZuPDFStampAppearance::parseInfo(interactiontest::appearanceOf(p_stamp), &info));
  return info;
}

// The angle in degrees, counter-clockwise on the page, between -180 and 180. A scale cancels out
// in atan2: at 1.25 times the size and 45 degrees both entries are about 0.884, and the result is
// still 45.
double turnOf(const ZuPDFStampInfo& p_info) {
  return qRadiansToDegrees(std::atan2(p_info.matrix.m12(), p_info.matrix.m11()));
}

}  // namespace

// The stamp tool stays active: three clicks on the page are three stamps, each its own undo
// step, each where it was clicked; a right click ends the stamping.
TEST_F(StampPlacing, TheStampToolPlacesAStampAtEveryClick) {
  Tab tab(1);
  // The button lives until the end of the test, while in placeFromRibbon it is gone once the stamp
  // is placed.
  ZuStampCustomRibbonToolButton button(nullptr, &tab.root());
  QMetaObject::invokeMethod(button.menu(), "aboutToShow");
  QToolButton* entry = nullptr;
  for (QToolButton* candidate : button.menu()->findChildren<QToolButton*>())
    if (candidate->property("template-name").toString() == QStringLiteral("Approved"))
      entry = candidate;
  ASSERT_TRUE(entry);
  entry->click();
  ASSERT_EQ(tab.tools()->activeToolId(), ZuPDFToolId::Stamp);
  const QList<QPointF> points = {{160, 650}, {430, 650}, {300, 400}};
  for (const QPointF& point : points) {
    // The test does not scroll, so all points have to be visible from the start, which the next
    // line asserts.
    const QPoint at = tab.at(0, point);
    ASSERT_TRUE(tab.single()->rect().contains(at));
    tab.move(at, Qt::NoButton);
    tab.click(at);
    EXPECT_EQ(tab.tools()->activeToolId(), ZuPDFToolId::Stamp);
  }
  const QList<FPDF_ZU_ANNOTATION> stamps = stampsOf(tab, 0);
  ASSERT_EQ(stamps.size(), 3);
  EXPECT_EQ(tab.historySize(), 3);
  for (int i = 0; i < 3; ++i) {
    const ZuPDFStampInfo info = infoOf(stamps[i]);
    // The tolerance of a point is there because the click can only land on a whole pixel of the
    // view.
    EXPECT_NEAR(info.matrix.dx(), points[i].x(), 1.0) << i;
    EXPECT_NEAR(info.matrix.dy(), points[i].y(), 1.0) << i;
  }
  // The point is clear of the three stamps, so the right click meets empty page.
  const QPoint away = tab.at(0, QPointF(300, 200));
  tab.press(away, Qt::NoModifier, Qt::RightButton);
  tab.release(away, Qt::RightButton);
  EXPECT_EQ(tab.tools()->activeToolId(), ZuPDFToolId::Hand);
  EXPECT_EQ(stampsOf(tab, 0).size(), 3) << "the right click places nothing";
}

TEST_F(StampPlacing, ThePlacedStampIsTurnedResizedAndMovedByItsHandlesAsUndoableSteps) {
  Tab tab(1);
  placeFromRibbon(tab, QStringLiteral("Approved"), 0, QPointF(300, 500));
  ASSERT_EQ(stampsOf(tab, 0).size(), 1);
  FPDF_ZU_ANNOTATION stamp = stampsOf(tab, 0).first();
  ASSERT_EQ(tab.currentAnnotation(), stamp) << "the new stamp is selected";
  auto* interactable =
      qobject_cast<ZuPDFCommentStampInteractable*>(tab.interaction()->current().data());
  ASSERT_TRUE(interactable) << "stamps get the stamp interactable";
  // The test addresses the grips by index: 8 is the rotation handle, 0 and 4 are two opposite
  // corners.
  ASSERT_EQ(interactable->grips().size(), 11);
  const ZuPDFStampInfo placed = infoOf(stamp);
  EXPECT_NEAR(turnOf(placed), 10.0, 1e-4)
      << "a template rotation of -10 turns it counter-clockwise on the page";
  // Kept for comparison, since turning the stamp must leave all that follows the placement
  // untouched.
  const QString placedBody = interactiontest::appearanceOf(stamp).mid(placed.bodyStart);

  // The rotation handle, dragged with Shift, snaps to steps of 22.5 degrees.
  const QPointF centre(300, 500);
  const QPoint rotate = tab.at(0, interactable->grips()[8].position);
  // The handle lies above the centre of an unturned stamp, at 90 degrees. A pointer at 135 degrees
  // therefore means a turn of 135 - 90 = 45, which is exactly two steps of 22.5.
  const QPoint target = tab.at(0, centre + QPointF(-60, 60));  // 135 degrees from the centre
  tab.drag(rotate, target, Qt::ShiftModifier);
  const ZuPDFStampInfo turned = infoOf(stamp);
  EXPECT_NEAR(turnOf(turned), 45.0, 1e-3);
  // Width and height are the natural size and stay at 150 x 50. The turn is recorded in the matrix
  // alone.
  EXPECT_EQ(turned.width, 150);
  EXPECT_EQ(turned.height, 50);
  EXPECT_NEAR(turned.matrix.dx(), 300, 0.5);
  EXPECT_NEAR(turned.matrix.dy(), 500, 0.5);
  // Whole-number size, at most six decimals in the matrix, the drawing kept as it was.
  const QString text = interactiontest::appearanceOf(stamp);
  const QString head = text.left(text.indexOf(QLatin1Char('\n')));
  // The whole first line has to match: the information, then exactly six numbers and cm. A number
  // in exponent form, which PDF does not allow, would not match.
  EXPECT_TRUE(
      QRegExp(QStringLiteral(
                  "/XXZUPDF_StampInfo <</Width 150 /Height 50>> DP q( -?\\d+(\\.\\d{1,6})?){6} cm"))
          .exactMatch(head))
      << head.toStdString();
  EXPECT_EQ(text.mid(turned.bodyStart), placedBody) << "only the placement changed";
  EXPECT_TRUE(text.endsWith(QStringLiteral("\nQ")));
  EXPECT_EQ(tab.historySize(), 2);

  // Undo turns it back exactly.
  tab.view()->undo();
  EXPECT_NEAR(turnOf(infoOf(stamp)), 10.0, 1e-4);
  tab.view()->redo();
  EXPECT_NEAR(turnOf(infoOf(stamp)), 45.0, 1e-3);

  // Moving the selection shifts the placement; Rect follows the drawing.
  tab.click(tab.at(0, centre));
  ASSERT_EQ(tab.currentAnnotation(), stamp);
  tab.drag(tab.at(0, centre), tab.at(0, centre + QPointF(40, -30)));
  const ZuPDFStampInfo moved = infoOf(stamp);
  EXPECT_NEAR(moved.matrix.dx(), 340, 1.0);
  EXPECT_NEAR(moved.matrix.dy(), 470, 1.0);
  EXPECT_NEAR(turnOf(moved), 45.0, 1e-3);
  const FS_RECTF rect = interactiontest::rectOf(stamp);
  // The annotation's rectangle must move along with the matrix, or the stamp would be drawn in one
  // place and found in another.
  EXPECT_NEAR((rect.left + rect.right) / 2, 340, 1.0);
  // The undo brings the centre back to (300, 500), which the corner drag below is computed from.
  tab.view()->undo();
  EXPECT_NEAR(infoOf(stamp).matrix.dx(), 300, 0.5);

  // A corner dragged with Ctrl keeps the width-to-height ratio; the opposite corner stays.
  tab.click(tab.at(0, centre));
  ASSERT_EQ(tab.currentAnnotation(), stamp);
  // Both grip positions are read before the drag, because the grips move with the stamp.
  const QPointF opposite = interactable->grips()[0].position;
  const QPointF corner = interactable->grips()[4].position;
  // The pointer goes outwards by half the distance from centre to corner. Measured from the
  // opposite corner the diagonal grows from 2 to 2.5 such distances, so the expected scale is 2.5
  // / 2 = 1.25.
  const QPointF out = corner + (corner - centre) * 0.5;
  tab.drag(tab.at(0, corner), tab.at(0, out), Qt::ControlModifier);
  const ZuPDFStampInfo resized = infoOf(stamp);
  // The length of a matrix row is the scale along that axis and does not change with the turn, so
  // it can be read from the turned stamp directly.
  const double sx = std::hypot(resized.matrix.m11(), resized.matrix.m12());
  const double sy = std::hypot(resized.matrix.m21(), resized.matrix.m22());
  EXPECT_NEAR(sx, 1.25, 0.02) << "the diagonal from the opposite corner grew by a quarter";
  EXPECT_NEAR(sx / sy, 1.0, 0.02) << "the ratio is kept";
  EXPECT_NEAR(turnOf(resized), 45.0, 1e-3);
  // The stamp's own coordinates have their origin in its centre, so the top left corner of a 150 x
  // 50 stamp is (-75, 25). Mapped through the new matrix it must still be where the grip was
  // before the drag.
  const QPointF topLeft = resized.matrix.map(QPointF(-75, 25));
  EXPECT_NEAR(topLeft.x(), opposite.x(), 1.0);
  EXPECT_NEAR(topLeft.y(), opposite.y(), 1.0);

  // The built-in's colours are not opaque; turning, moving and resizing keep their opacities.
  const ZuEngineLock lock;
  float strokeAlpha = 0, fillAlpha = 0;
  // Here fill and outline have a state each: one makes the fill 224 of 255 opaque and leaves
  // strokes alone, the other does the reverse.
  EXPECT_TRUE(FPDFAnnotDict_GetAPExtGState(stamp, 0, "ZuGSs255f224", &strokeAlpha, &fillAlpha));
  EXPECT_NEAR(fillAlpha, 224 / 255.0, 1e-4);
  EXPECT_TRUE(FPDFAnnotDict_GetAPExtGState(stamp, 0, "ZuGSs224f255", &strokeAlpha, &fillAlpha));
  EXPECT_NEAR(strokeAlpha, 224 / 255.0, 1e-4);
  EXPECT_TRUE(interactiontest::appearanceOf(stamp).contains(QStringLiteral("/ZuGSs255f224 gs\n")));
}

namespace {

// Where the pixels of one hue in the area lie: their bounding box and centre.
struct Ink {
  // While the count is 0, the box and centre are empty defaults and say nothing about a place, so
  // callers check the count first.
  int count = 0;
  QRect box;
  QPointF centre;
};

// Collects the pixels that p_is accepts. The area is first cut to the picture, so it may reach
// beyond the edges, and a null picture gives a count of 0.
Ink inkOf(const QImage& p_image, const QRect& p_area, bool (*p_is)(QRgb)) {
  Ink ink;
  double sx = 0, sy = 0;
  const QRect area = p_area.intersected(p_image.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (p_is(p_image.pixel(x, y))) {
        ++ink.count;
        sx += x;
        sy += y;
        // Uniting a null rectangle with another gives the other, so the first pixel found starts
        // the box and the later ones widen it.
        ink.box = ink.box.united(QRect(x, y, 1, 1));
      }
  if (ink.count)
    ink.centre = QPointF(sx / ink.count, sy / ink.count);
  return ink;
}

// Accepts strong blue only. The pale pixels where a glyph's edge fades into white have too much
// red and green to pass.
bool isBlue(QRgb p_pixel) {
  return qBlue(p_pixel) > 150 && qRed(p_pixel) < 120 && qGreen(p_pixel) < 120;
}

// The half-transparent green over white.
bool isGreen(QRgb p_pixel) {
  // The date's colour (0, 160, 0) at alpha 128 over white comes out near (127, 207, 127), which
  // passes with a lead of 80 over red. White fails on its red value, and the last condition keeps
  // greys out.
  return qGreen(p_pixel) > 150 && qRed(p_pixel) < 215 && qBlue(p_pixel) < 215 &&
         qGreen(p_pixel) - qRed(p_pixel) > 30;
}

// The fonts a saved Stamp annotation's appearance names in its resources, as qpdf reads
// the file: resource name -> whether the font's program is embedded.
QMap<QString, bool> stampFonts(const QString& p_path) {
  QProcess qpdf;
  qpdf.start(QStringLiteral("qpdf"),
             {QStringLiteral("--json=2"), QStringLiteral("--json-key=qpdf"), p_path});
  qpdf.waitForFinished(30000);
  // In version 2 of qpdf's JSON the value of "qpdf" is an array whose second element maps object
  // names to the objects of the file.
  const QJsonObject all = QJsonDocument::fromJson(qpdf.readAllStandardOutput())
                              .object()
                              .value(QStringLiteral("qpdf"))
                              .toArray()
                              .at(1)
                              .toObject();
  // Follows a value to its dictionary. A direct dictionary is returned as it is, and a reference
  // such as "4 0 R" is looked up under "obj:4 0 R". For a stream the result is the stream's
  // dictionary. Anything missing gives an empty object, so the chained lookups below end in
  // nothing instead of failing.
  auto object = [&](const QJsonValue& p_value) {
    if (p_value.isObject())
      return p_value.toObject();
    const QJsonObject entry = all.value(QStringLiteral("obj:") + p_value.toString()).toObject();
    if (entry.contains(QStringLiteral("stream")))
      return entry.value(QStringLiteral("stream"))
          .toObject()
          .value(QStringLiteral("dict"))
          .toObject();
    return entry.value(QStringLiteral("value")).toObject();
  };
  // A Type0 font has no descriptor of its own, as it belongs to the descendant font, so that one
  // is examined instead. The font's program may be under any of three keys, depending on its
  // format.
  auto embedded = [&](const QJsonObject& p_font) {
    QJsonObject font = p_font;
    if (font.value(QStringLiteral("/Subtype")).toString() == QLatin1String("/Type0"))
      font = object(font.value(QStringLiteral("/DescendantFonts")).toArray().at(0));
    const QJsonObject descriptor = object(font.value(QStringLiteral("/FontDescriptor")));
    return descriptor.contains(QStringLiteral("/FontFile2")) ||
           descriptor.contains(QStringLiteral("/FontFile3")) ||
           descriptor.contains(QStringLiteral("/FontFile"));
  };
  QMap<QString, bool> fonts;
  // The whole object table is searched for annotations of the Stamp kind, so the fonts of the
  // page's own content are not included.
  for (auto it = all.begin(); it != all.end(); ++it) {
    const QJsonObject annot = it.value().toObject().value(QStringLiteral("value")).toObject();
    if (annot.value(QStringLiteral("/Subtype")).toString() != QLatin1String("/Stamp"))
      continue;
    const QJsonObject normal =
        object(object(annot.value(QStringLiteral("/AP"))).value(QStringLiteral("/N")));
    const QJsonObject resources = object(normal.value(QStringLiteral("/Resources")));
    const QJsonObject list = object(resources.value(QStringLiteral("/Font")));
    for (auto font = list.begin(); font != list.end(); ++font)
      fonts.insert(font.key(), embedded(object(font.value())));
  }
  return fonts;
}

// Returns the program's exit code, or -1 when it could not be started or did not finish within a
// minute.
int run(const QString& p_program, const QStringList& p_arguments) {
  QProcess process;
  process.start(p_program, p_arguments);
  if (!process.waitForFinished(60000))
    return -1;
  return process.exitCode();
}

// A face from a font file of the system, which is embedded when written.
QByteArray systemFontId() {
  // Returns the key of the first family that is installed, or an empty array when there is none,
  // which the test using it asserts against.
  ZuFTFontDatabase* database = ZuFTLibrary::instance()->database();
  for (const char* family : {"DejaVu Sans", "Liberation Sans", "Nimbus Sans"})
    if (const ZuFTFontDBFace* face =
            database ? database->faceByFamily(QLatin1String(family), 1) : nullptr)
      return face->key();
  return QByteArray();
}

}  // namespace

// While the selected stamp is dragged, the place it will land on shows tinted blue; released,
// the stamp is there.
TEST_F(StampPlacing, AMovedStampShowsWhereItLands) {
  Tab tab(1);
  placeFromRibbon(tab, QStringLiteral("Approved"), 0, QPointF(300, 500));
  ASSERT_EQ(stampsOf(tab, 0).size(), 1);
  FPDF_ZU_ANNOTATION stamp = stampsOf(tab, 0).first();
  ASSERT_EQ(tab.currentAnnotation(), stamp);
  // The landing point is 120 points below the stamp. The turned stamp reaches only about 38 points
  // down from its centre, so the sampled pixel is outside it before the drag.
  const QPointF centre(300, 500), landing(300, 380);
  const QPoint from = tab.at(0, centre), to = tab.at(0, landing);
  const QColor before = tab.single()->grab().toImage().pixelColor(to);
  tab.move(from, Qt::NoButton);
  tab.press(from);
  // The pointer moves in four steps with the button held, ending exactly on the target. The button
  // is released only after the picture below is taken, as the preview belongs to the drag in
  // progress.
  for (int i = 1; i <= 4; ++i)
    tab.move(from + (to - from) * i / 4, Qt::LeftButton);
  const QColor during = tab.single()->grab().toImage().pixelColor(to);
  // A tint shows as blue well above red. The next check, that red fell below its earlier value,
  // rules out that the page had this colour already.
  EXPECT_GT(during.blue(), during.red() + 30)
      << during.name().toStdString() << " on " << before.name().toStdString();
  EXPECT_LT(during.red(), before.red());
  tab.release(to);
  EXPECT_NEAR(infoOf(stamp).matrix.dy(), landing.y(), 1.0);
}

// A new stamp's word, in the face of the user's language that a new stamp starts in, is written
// in the glyphs it draws, not in the whole face.
TEST_F(StampPlacing, ANewStampsWordCarriesOnlyTheGlyphsItDraws) {
  ZuPDFStampTemplateManager* manager = ZuTemplateParts::stampTemplateManager();
  ASSERT_TRUE(manager);
  const QString text = QStringLiteral("Approved");
  {
    // The block destroys the editor before the template is used, so the stamp is made from what
    // the manager holds and not from the editor's state.
    ZuPDFStampTemplateEditor editor(nullptr, manager);
    QLineEdit* field = editor.textBox()->lineEdit();
    ASSERT_TRUE(field);
    // Emptied first, so that the field holds just the typed characters.
    field->clear();
    for (const QChar c : text) {
      // The key code is unknown and the character travels as the event's text, which is what the
      // line edit inserts. This way no keyboard layout is involved.
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QCoreApplication::sendEvent(field, &press);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QCoreApplication::sendEvent(field, &release);
    }
    ASSERT_EQ(field->text(), text);
    ASSERT_TRUE(editor.addText(QPointF(4, 4)));
    editor.nameEdit()->setText(QStringLiteral("Default"));
    ASSERT_TRUE(editor.addTemplate());
  }
  Tab tab(1);
  // The size of the file before the stamp is the base for measuring how much the stamp and its
  // font add.
  const qint64 before = QFileInfo(tab.path()).size();
  placeFromRibbon(tab, QStringLiteral("Default"), 0, QPointF(300, 420));
  ASSERT_EQ(stampsOf(tab, 0).size(), 1);
  const QString saved = tab.path() + QStringLiteral(".default.pdf");
  ASSERT_EQ(tab.document()->save(saved, 0, nullptr, true, false, 0),
            ZuPDFDocument::SaveResult::Saved);
  // The stamp with its font may add at most 40 KiB, which leaves room for a few glyphs but not for
  // a large face written whole.
  EXPECT_LT(QFileInfo(saved).size() - before, 40 * 1024);
  QProcess fonts;
  fonts.start(QStringLiteral("pdffonts"), {saved});
  ASSERT_TRUE(fonts.waitForFinished(60000));
  const QString rows = QString::fromUtf8(fonts.readAllStandardOutput());
  // In the output of pdffonts six capital letters and a plus sign before the name mark a subset.
  // The three columns of "yes" say that the font is embedded, is a subset and has a map back to
  // Unicode.
  EXPECT_TRUE(
      rows.contains(QRegularExpression(QStringLiteral("\\n[A-Z]{6}\\+\\S+ .* yes +yes +yes"))))
      << rows.toStdString();
  EXPECT_TRUE(textOf(saved, 1).contains(text)) << textOf(saved, 1).toStdString();
}

TEST_F(StampPlacing, AStampsTextsAreWrittenAsTextInEmbeddedFontsThatEveryReaderDrawsInOnePlace) {
  const QByteArray fontId = systemFontId();
  ASSERT_FALSE(fontId.isEmpty()) << "a font file of the system";
  ZuPDFStampTemplate checked(QStringLiteral("Checked"), 1);
  checked.setSize(QSizeF(220, 70));
  checked.setRotation(-30);
  ZuPDFStampTextItem title;
  title.text = QStringLiteral("Checked $Year$");
  title.position = QPointF(12, 6);
  title.fontSize = 22;
  title.color = QColor(0, 0, 255);
  title.fontId = fontId;
  // The date starts as a copy of the title and so shares its font. Only its words, place, size and
  // colour are changed.
  ZuPDFStampTextItem date = title;
  date.text = QStringLiteral("on $Date$");
  date.position = QPointF(12, 38);
  date.fontSize = 16;
  // Half transparent, while the title is opaque. The two texts differ in hue as well, so that each
  // can be found separately in the pictures below.
  date.color = QColor(0, 160, 0, 128);
  checked.setTexts({title, date});
  ASSERT_TRUE(ZuTemplateParts::stampTemplateManager()->addUserTemplate(checked));

  Tab tab(1);
  placeFromRibbon(tab, QStringLiteral("Checked"), 0, QPointF(300, 420));
  ASSERT_EQ(stampsOf(tab, 0).size(), 1);
  const QString appearance = interactiontest::appearanceOf(stampsOf(tab, 0).first());
  ZuPDFStampInfo info;
  ASSERT_TRUE(ZuPDFStampAppearance::parseInfo(appearance, &info));
  EXPECT_NEAR(turnOf(info), 30.0, 1e-4);
  // Two text objects, each under its colour's opacity, and no glyph drawn as a path.
  const QString body = appearance.mid(info.bodyStart);
  // The pattern does not cross line ends, so the two texts are counted as two matches instead of
  // one long one. The size after the font name has to be a whole number.
  EXPECT_EQ(body.count(QRegExp(QStringLiteral("BT [^\\n]* Tm /\\S+ \\d+ Tf [^\\n]* T[jJ] ET"))), 2)
      << body.toStdString();
  EXPECT_TRUE(body.contains(QStringLiteral("/ZuGSs255f128 gs\n"))) << body.toStdString();
  // A c operator draws a curve, and letters written as paths would be full of them.
  EXPECT_FALSE(body.contains(QStringLiteral(" c\n"))) << "no outlines";
  EXPECT_FALSE(body.contains(QStringLiteral("XXZUPDF_TextFrag")))
      << "the texts carry no text-box mark";

  // Moved by the mouse, it keeps its texts and their fonts.
  tab.click(tab.at(0, QPointF(300, 420)));
  ASSERT_EQ(tab.currentAnnotation(), stampsOf(tab, 0).first());
  tab.drag(tab.at(0, QPointF(300, 420)), tab.at(0, QPointF(320, 400)));
  const QString moved = interactiontest::appearanceOf(stampsOf(tab, 0).first());
  ZuPDFStampInfo movedInfo;
  ASSERT_TRUE(ZuPDFStampAppearance::parseInfo(moved, &movedInfo));
  EXPECT_NEAR(movedInfo.matrix.dx(), 320, 1.0);
  // Moving must change only the placement, so the body with its texts and font names is compared
  // as a whole.
  EXPECT_EQ(moved.mid(movedInfo.bodyStart), body);

  const QString saved = tab.path() + QStringLiteral(".checked.pdf");
  ASSERT_EQ(tab.document()->save(saved, 0, nullptr, true, false, 0),
            ZuPDFDocument::SaveResult::Saved);
  // An exit code of 0 from qpdf means that it found neither errors nor anything to warn about.
  EXPECT_EQ(run(QStringLiteral("qpdf"), {QStringLiteral("--check"), saved}), 0);
  const QMap<QString, bool> fonts = stampFonts(saved);
  ASSERT_FALSE(fonts.isEmpty()) << "the fonts are in the appearance's own resources";
  // The loop alone would pass with no fonts at all, which is why the map is asserted to be
  // non-empty before it.
  for (auto it = fonts.cbegin(); it != fonts.cend(); ++it)
    EXPECT_TRUE(it.value()) << it.key().toStdString() << " is embedded";
  // Both placeholders must have been replaced by the current date when the stamp was placed, and
  // the result must be readable as text.
  const QString found = textOf(saved, 1);
  EXPECT_TRUE(
      found.contains(QStringLiteral("Checked ") + QString::number(QDate::currentDate().year())))
      << found.toStdString();
  EXPECT_TRUE(found.contains(QStringLiteral("on ") +
                             QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))))
      << found.toStdString();

  Tab reopened(0, saved);
  ASSERT_EQ(stampsOf(reopened, 0).size(), 1);
  EXPECT_EQ(interactiontest::appearanceOf(stampsOf(reopened, 0).first()), moved);
  QTemporaryDir out;
  // The engine's picture of the reopened file is the reference that the two other readers are
  // measured against.
  const QImage engine = testengine::renderPageWithEngine(reopened.handle(), 0);
  const QList<QPair<QString, QImage>> readers = {
      {QStringLiteral("poppler"), render(QStringLiteral("pdftoppm"), saved, 1, out.path())},
      {QStringLiteral("mupdf"), render(QStringLiteral("mutool"), saved, 1, out.path())},
  };
  // The page's own drawing lies elsewhere; the stamp around the clicked point.
  const QRect area(320 - 160, 792 - 400 - 120, 320, 240);
  // The title and the date are compared one after the other, so an error in one text cannot be
  // hidden by the other.
  for (bool (*hue)(QRgb) : {isBlue, isGreen}) {
    const Ink ours = inkOf(engine, area, hue);
    // With too few pixels the centre and the box would say little, and a count of 0 would leave
    // them empty.
    ASSERT_GT(ours.count, 100);
    EXPECT_LT(std::hypot(ours.centre.x() - 320, ours.centre.y() - (792 - 400)), 40);
    for (const auto& reader : readers) {
      SCOPED_TRACE(reader.first.toStdString());
      ASSERT_FALSE(reader.second.isNull());
      const Ink theirs = inkOf(reader.second, area, hue);
      // The readers smooth glyph edges differently, so the pixel count may vary by 35 percent,
      // while the centre may be off by just 1.5 pixels and each edge of the box by 2.
      EXPECT_NEAR(theirs.count, ours.count, ours.count * 0.35);
      EXPECT_LT(
          std::hypot(theirs.centre.x() - ours.centre.x(), theirs.centre.y() - ours.centre.y()),
          1.5);
      EXPECT_LE(std::abs(theirs.box.left() - ours.box.left()), 2);
      EXPECT_LE(std::abs(theirs.box.right() - ours.box.right()), 2);
      EXPECT_LE(std::abs(theirs.box.top() - ours.box.top()), 2);
      EXPECT_LE(std::abs(theirs.box.bottom() - ours.box.bottom()), 2);
    }
  }
}

namespace {

// What a reader prints of a saved file.
QString output(const QString& p_program, const QStringList& p_arguments) {
  QProcess process;
  process.start(p_program, p_arguments);
  if (!process.waitForFinished(60000))
    return QString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

// A new stamp's text starts in the face of the user's language; each character typed into it
// reaches the page in a face that has it, embedded, and a reader finds it as text.
TEST_F(StampPlacing, EveryScriptTypedIntoANewStampReachesThePageEmbedded) {
  // The name of the script serves only the failure message. Each character is a single UTF-16
  // unit, so typing the texts one QChar at a time does not split any of them.
  const struct {
    const char* script;
    QString text;
  } table[] = {
      {"Latin", QStringLiteral("Hello")},        {"Greek", QStringLiteral("λ")},
      {"Cyrillic", QStringLiteral("Ж")},         {"CJK (WenQuanYi Zen Hei)", QStringLiteral("漢")},
      {"CJK, simplified", QStringLiteral("编")}, {"Arabic", QStringLiteral("ب")},
  };
  ZuPDFStampTemplateManager* manager = ZuTemplateParts::stampTemplateManager();
  ASSERT_TRUE(manager);
  {
    ZuPDFStampTemplateEditor editor(nullptr, manager);
    QLineEdit* field = editor.textBox()->lineEdit();
    ASSERT_TRUE(field);
    field->clear();
    // Typed as the keyboard's input gives the characters.
    for (const auto& row : table)
      for (const QChar c : row.text + QLatin1Char(' ')) {
        // A space is typed after each text, so that the scripts stay separate words in the field.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &release);
      }
    // Five letters of "Hello", five single characters and six spaces make 16. A character that the
    // field refused would show here.
    ASSERT_EQ(field->text().size(), 16) << qPrintable(field->text());
    ASSERT_TRUE(editor.addText(QPointF(4, 4)));
    editor.nameEdit()->setText(QStringLiteral("Scripts"));
    ASSERT_TRUE(editor.addTemplate());
  }
  const ZuPDFStampTemplate* made = manager->templateByName(QStringLiteral("Scripts"));
  ASSERT_TRUE(made && made->texts().size() == 1);
  EXPECT_EQ(ZuFTLibrary::instance()->database()->faceByKey(made->texts().first().fontId),
            ZuFTLibrary::instance()->database()->languageFace())
      << "the text keeps the face it was typed in, not the one a character took";

  Tab tab(1);
  placeFromRibbon(tab, QStringLiteral("Scripts"), 0, QPointF(300, 420));
  ASSERT_EQ(stampsOf(tab, 0).size(), 1);
  const QString saved = tab.path() + QStringLiteral(".scripts.pdf");
  ASSERT_EQ(tab.document()->save(saved, 0, nullptr, true, false, 0),
            ZuPDFDocument::SaveResult::Saved);
  // The "-" makes pdftotext write to standard output instead of to a file beside the PDF.
  const QString text = output(QStringLiteral("pdftotext"), {saved, QStringLiteral("-")});
  for (const auto& row : table)
    EXPECT_TRUE(text.contains(row.text)) << row.script << ": " << qPrintable(text);
  const QStringList lines =
      output(QStringLiteral("pdffonts"), {saved}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // The first two lines are the heading and its rule, so more than three lines means at least two
  // fonts.
  ASSERT_GT(lines.size(), 3) << "the language's face and a CJK face at least";
  for (const QString& line : lines.mid(2)) {
    // The type can be one word or two, as in "CID TrueType", so columns are counted from the end.
    // A row ending in "yes yes yes 12 0" has the embedded flag five from the end, as the object
    // number and generation take the last two places.
    const QStringList columns = line.simplified().split(QLatin1Char(' '));
    // name type [type] encoding emb sub uni object id: "emb" is the fifth column from the end.
    ASSERT_GE(columns.size(), 6) << qPrintable(line);
    EXPECT_EQ(columns.at(columns.size() - 5), QStringLiteral("yes")) << qPrintable(line);
  }
}
