// Stamps placed through the ribbon's stamp button and the stamp tool in a real document view,
// wired as the program wires them, then saved, reopened and drawn by two other readers.

#include <gtest/gtest.h>

#include <QDate>
#include <QImage>
#include <QMenu>
#include <QMutexLocker>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtMath>

#include <cmath>
#include <QToolButton>

#include "interaction/zupdftool.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "interaction/zupdfinteractionmanager.h"
#include "templates/zupdfcommentstampinteractable.h"
#include "templates/zupdfstampappearance.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "templates/zupdfstamptemplate.h"
#include "templates/zutemplateparts.h"
#include "tests/interaction/interaction_test_util.h"
#include "widgets/ribbonitems/zuribbontemplates.h"
#include "widgets/ribbonitems/zutemplatebuttons.h"

using interactiontest::Tab;

namespace {

class StampPlacing : public ::testing::Test {
 protected:
  void SetUp() override {
    ZuTemplateParts::releaseManagers();
    ZuInstallTemplateParts([this](const QString& p_relative) { return m_appData.filePath(p_relative); });
  }
  void TearDown() override { ZuTemplateParts::releaseManagers(); }

  // Chooses the template in the stamp button's menu as the user does, then clicks the page.
  void placeFromRibbon(Tab& p_tab, const QString& p_name, int p_page, const QPointF& p_point) {
    ZuStampCustomRibbonToolButton button(nullptr, &p_tab.root());
    QMetaObject::invokeMethod(button.menu(), "aboutToShow");
    QToolButton* entry = nullptr;
    for (QToolButton* candidate : button.menu()->findChildren<QToolButton*>())
      if (candidate->property("template-name").toString() == p_name && candidate->text() == p_name)
        entry = candidate;
    ASSERT_TRUE(entry) << p_name.toStdString();
    entry->click();
    ASSERT_EQ(p_tab.tools()->activeToolId(), ZuPDFToolId::Stamp);
    p_tab.single()->setScrollPosition(QPointF(0, 0));
    QCoreApplication::processEvents();
    QPoint at = p_tab.at(p_page, p_point);
    if (at.y() > p_tab.single()->height() - 50) {
      p_tab.single()->setScrollPosition(QPointF(0, at.y() - p_tab.single()->height() / 2));
      QCoreApplication::processEvents();
      at = p_tab.at(p_page, p_point);
    }
    ASSERT_TRUE(p_tab.single()->rect().contains(at));
    p_tab.move(at, Qt::NoButton);
    p_tab.click(at);
    EXPECT_EQ(p_tab.tools()->activeToolId(), ZuPDFToolId::Hand) << "the hand tool follows a placement";
  }

  QTemporaryDir m_appData;
};

QList<FPDF_ZU_ANNOTATION> stampsOf(Tab& p_tab, int p_page) {
  return p_tab.annotations(p_page, 13);
}

// Renders page |p_page| (1-based) at 72 dpi with the reader; null when it failed.
QImage render(const QString& p_reader, const QString& p_pdf, int p_page, const QString& p_dir) {
  const QString base = QStringLiteral("%1/%2-%3").arg(p_dir, p_reader).arg(p_page);
  QProcess process;
  if (p_reader == QLatin1String("pdftoppm"))
    process.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"),
                                               QString::number(p_page), QStringLiteral("-l"),
                                               QString::number(p_page), QStringLiteral("-png"),
                                               QStringLiteral("-singlefile"), p_pdf, base});
  else
    process.start(QStringLiteral("mutool"), {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-r"),
                                             QStringLiteral("72"), QStringLiteral("-o"), base + QStringLiteral(".png"),
                                             p_pdf, QString::number(p_page)});
  if (!process.waitForFinished(60000) || process.exitCode() != 0)
    return QImage();
  return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The share of pixels in the box (PDF points, y up, on a 792-point page) that are not white.
double inkShare(const QImage& p_image, const QRectF& p_box) {
  int inked = 0, all = 0;
  for (int y = int(792 - p_box.bottom()); y < int(792 - p_box.top()); ++y)
    for (int x = int(p_box.left()); x < int(p_box.right()); ++x) {
      if (x < 0 || y < 0 || x >= p_image.width() || y >= p_image.height())
        continue;
      ++all;
      inked += qGray(p_image.pixel(x, y)) < 240 ? 1 : 0;
    }
  return all ? double(inked) / all : 0;
}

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

TEST_F(StampPlacing, EveryBuiltInAndAUserStampWithADateArePlacedSavedReopenedAndDrawnByOtherReaders) {
  ZuPDFStampTemplateManager* manager = ZuTemplateParts::stampTemplateManager();
  ASSERT_TRUE(manager);
  ZuPDFStampTemplate dated(QStringLiteral("Received"), 1);
  ZuPDFStampShape frame;
  frame.fromPath(createStampPolygonShape(QSizeF(150, 50), 4, 45, 0, 0, true, 2, QColor(200, 0, 0), false,
                                         Qt::transparent, 0),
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
  ASSERT_EQ(names.size(), 12);

  Tab tab(2);
  QList<QPair<int, QPointF>> places;
  for (int i = 0; i < names.size(); ++i) {
    const int page = i < 6 ? 0 : 1;
    const int slot = i % 6;
    places.append({page, QPointF(slot % 2 == 0 ? 160 : 430, 680 - (slot / 2) * 230)});
    placeFromRibbon(tab, names[i], places[i].first, places[i].second);
  }
  ASSERT_EQ(stampsOf(tab, 0).size(), 6);
  ASSERT_EQ(stampsOf(tab, 1).size(), 6);
  EXPECT_EQ(tab.historySize(), 12);

  // The appearance starts with the stamp information: natural size and the placement.
  const QString first = interactiontest::appearanceOf(stampsOf(tab, 0).first());
  EXPECT_TRUE(first.startsWith(QStringLiteral("/XXZUPDF_StampInfo <</Width 150 /Height 50>> DP q ")))
      << first.left(80).toStdString();
  ZuPDFStampInfo info;
  ASSERT_TRUE(ZuPDFStampAppearance::parseInfo(first, &info));
  EXPECT_EQ(info.width, 150);
  EXPECT_EQ(info.height, 50);
  EXPECT_NEAR(info.matrix.dx(), places[0].second.x(), 1.0);
  EXPECT_NEAR(info.matrix.dy(), places[0].second.y(), 1.0);
  // Turned clockwise by -10 degrees, that is 10 degrees counter-clockwise on the page.
  EXPECT_NEAR(info.matrix.m12(), std::sin(qDegreesToRadians(10.0)), 1e-5);
  EXPECT_TRUE(first.endsWith(QStringLiteral("\nQ")));

  // The date stamp shows the date of placing in the day.month.year form.
  ZuPDFStampTemplate literal = dated;
  ZuPDFStampTextItem today = text;
  today.text = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
  literal.setTexts({today});
  const QString datedAppearance = interactiontest::appearanceOf(stampsOf(tab, 1).last());
  ZuPDFStampInfo datedInfo;
  ASSERT_TRUE(ZuPDFStampAppearance::parseInfo(datedAppearance, &datedInfo));
  EXPECT_EQ(datedAppearance.mid(datedInfo.bodyStart),
            QStringLiteral("\n") + ZuPDFStampAppearance::drawing(literal) + QStringLiteral("\nQ"));

  // Undo takes the last stamp away, redo draws it again.
  tab.view()->undo();
  EXPECT_EQ(stampsOf(tab, 1).size(), 5);
  tab.view()->redo();
  ASSERT_EQ(stampsOf(tab, 1).size(), 6);
  EXPECT_TRUE(interactiontest::appearanceOf(stampsOf(tab, 1).last()).startsWith(QStringLiteral("/XXZUPDF_StampInfo")));

  const QString saved = tab.path() + QStringLiteral(".stamps.pdf");
  ASSERT_EQ(tab.document()->save(saved, 0, nullptr, true, false, 0), ZuPDFDocument::Saved);
  Tab reopened(0, saved);
  ASSERT_EQ(stampsOf(reopened, 0).size(), 6);
  ASSERT_EQ(stampsOf(reopened, 1).size(), 6);
  EXPECT_EQ(interactiontest::appearanceOf(stampsOf(reopened, 0).first()), first);

  QTemporaryDir out;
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

ZuPDFStampInfo infoOf(FPDF_ZU_ANNOTATION p_stamp) {
  ZuPDFStampInfo info;
  EXPECT_TRUE(ZuPDFStampAppearance::parseInfo(interactiontest::appearanceOf(p_stamp), &info));
  return info;
}

double turnOf(const ZuPDFStampInfo& p_info) {
  return qRadiansToDegrees(std::atan2(p_info.matrix.m12(), p_info.matrix.m11()));
}

}  // namespace

TEST_F(StampPlacing, ThePlacedStampIsTurnedResizedAndMovedByItsHandlesAsUndoableSteps) {
  Tab tab(1);
  placeFromRibbon(tab, QStringLiteral("Approved"), 0, QPointF(300, 500));
  ASSERT_EQ(stampsOf(tab, 0).size(), 1);
  FPDF_ZU_ANNOTATION stamp = stampsOf(tab, 0).first();
  ASSERT_EQ(tab.currentAnnotation(), stamp) << "the new stamp is selected";
  auto* interactable = qobject_cast<ZuPDFCommentStampInteractable*>(tab.interaction()->current().data());
  ASSERT_TRUE(interactable) << "stamps get the stamp interactable";
  ASSERT_EQ(interactable->grips().size(), 11);
  const ZuPDFStampInfo placed = infoOf(stamp);
  EXPECT_NEAR(turnOf(placed), 10.0, 1e-4) << "a template rotation of -10 turns it counter-clockwise on the page";
  const QString placedBody = interactiontest::appearanceOf(stamp).mid(placed.bodyStart);

  // The rotation handle, dragged with Shift, snaps to steps of 22.5 degrees.
  const QPointF centre(300, 500);
  const QPoint rotate = tab.at(0, interactable->grips()[8].position);
  const QPoint target = tab.at(0, centre + QPointF(-60, 60));  // 135 degrees from the centre
  tab.drag(rotate, target, Qt::ShiftModifier);
  const ZuPDFStampInfo turned = infoOf(stamp);
  EXPECT_NEAR(turnOf(turned), 45.0, 1e-3);
  EXPECT_EQ(turned.width, 150);
  EXPECT_EQ(turned.height, 50);
  EXPECT_NEAR(turned.matrix.dx(), 300, 0.5);
  EXPECT_NEAR(turned.matrix.dy(), 500, 0.5);
  // Whole-number size, at most six decimals in the matrix, the drawing kept as it was.
  const QString text = interactiontest::appearanceOf(stamp);
  const QString head = text.left(text.indexOf(QLatin1Char('\n')));
  EXPECT_TRUE(QRegExp(QStringLiteral("/XXZUPDF_StampInfo <</Width 150 /Height 50>> DP q( -?\\d+(\\.\\d{1,6})?){6} cm"))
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
  EXPECT_NEAR((rect.left + rect.right) / 2, 340, 1.0);
  tab.view()->undo();
  EXPECT_NEAR(infoOf(stamp).matrix.dx(), 300, 0.5);

  // A corner dragged with Ctrl keeps the width-to-height ratio; the opposite corner stays.
  tab.click(tab.at(0, centre));
  ASSERT_EQ(tab.currentAnnotation(), stamp);
  const QPointF opposite = interactable->grips()[0].position;
  const QPointF corner = interactable->grips()[4].position;
  const QPointF out = corner + (corner - centre) * 0.5;
  tab.drag(tab.at(0, corner), tab.at(0, out), Qt::ControlModifier);
  const ZuPDFStampInfo resized = infoOf(stamp);
  const double sx = std::hypot(resized.matrix.m11(), resized.matrix.m12());
  const double sy = std::hypot(resized.matrix.m21(), resized.matrix.m22());
  EXPECT_NEAR(sx, 1.25, 0.02) << "the diagonal from the opposite corner grew by a quarter";
  EXPECT_NEAR(sx / sy, 1.0, 0.02) << "the ratio is kept";
  EXPECT_NEAR(turnOf(resized), 45.0, 1e-3);
  const QPointF topLeft = resized.matrix.map(QPointF(-75, 25));
  EXPECT_NEAR(topLeft.x(), opposite.x(), 1.0);
  EXPECT_NEAR(topLeft.y(), opposite.y(), 1.0);

  // The built-in's colours are not opaque; turning, moving and resizing keep their opacities.
  QMutexLocker lock(ZuPDFLibrary::instance()->mutex());
  float strokeAlpha = 0, fillAlpha = 0;
  EXPECT_TRUE(FPDFAnnotDict_GetAPExtGState(stamp, 0, "ZuGSs255f224", &strokeAlpha, &fillAlpha));
  EXPECT_NEAR(fillAlpha, 224 / 255.0, 1e-4);
  EXPECT_TRUE(FPDFAnnotDict_GetAPExtGState(stamp, 0, "ZuGSs224f255", &strokeAlpha, &fillAlpha));
  EXPECT_NEAR(strokeAlpha, 224 / 255.0, 1e-4);
  EXPECT_TRUE(interactiontest::appearanceOf(stamp).contains(QStringLiteral("/ZuGSs255f224 gs\n")));
}
