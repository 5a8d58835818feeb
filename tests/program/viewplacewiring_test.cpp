// Where the page stands in the window while the view beside the side panels changes width: a
// tool that opens its panel, a side menu opened by hand, a new window size.

#include <gtest/gtest.h>

#include <QTest>

#include <string>
#include <vector>

#include "interaction/zupdftool.h"
#include "tests/common/text_pdf.h"
#include "tests/program/mainwindowtest.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "widgets/window/zucustomtitlebarwindow.h"
#include "widgets/window/zusidemenu.h"

namespace S = ZuPDFViewCoordSpace;
using texttest::Line;

namespace {

class ViewPlaceWiring : public programtest::MainWindowTest {
 protected:
  void SetUp() override {
    keepEverythingInside();
    ASSERT_NO_FATAL_FAILURE(startProgram(QSize(1500, 800)));
    std::vector<std::string> contents;
    for (int i = 0; i < 3; ++i)
      contents.push_back(Line(72, 600, "Sheet " + std::to_string(i + 1), 14));
    ASSERT_NO_FATAL_FAILURE(openDocument("three.pdf", texttest::TextDocument(contents), 100));
  }

  // The top-left corner of the first page in the window's pixels.
  QPointF pageCorner() {
    int page = 0;
    const QPointF widget = single->mapPoint(QPointF(0, 792), S::PdfPage, S::Widget, &page);
    return widget + QPointF(single->mapTo(window.get(), QPoint(0, 0)));
  }

  void settleLayout() {
    for (int i = 0; i < 5; ++i) {
      QCoreApplication::processEvents();
      QTest::qWait(20);
    }
  }
};

}  // namespace

TEST_F(ViewPlaceWiring, ThePageStaysWhereItWasWhileASidePanelOpensAndCloses) {
  settleLayout();
  const QPointF start = pageCorner();
  const int width = single->width();
  struct Step {
    const char* name;
    std::function<void()> run;
  };
  const Step steps[] = {
      {"a tool opens its panel", [&] { view->setActiveTool(ZuPDFToolId::MeasureDistance); }},
      {"the tool closes it", [&] { view->setActiveTool(ZuPDFToolId::HandEditor); }},
      {"the bookmarks open on the left",
       [&] { view->leftSideMenu()->setTabOpen(QStringLiteral("bookmarks"), true); }},
      {"and close", [&] { view->leftSideMenu()->setTabOpen(QStringLiteral("bookmarks"), false); }},
  };
  bool widthChanged = false;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.run();
    settleLayout();
    widthChanged = widthChanged || single->width() != width;
    EXPECT_NEAR(pageCorner().x(), start.x(), 1.0);
    EXPECT_NEAR(pageCorner().y(), start.y(), 1.0);
  }
  EXPECT_TRUE(widthChanged) << "a panel took width from the view";

  // Where the page would leave the narrower view it moves only as far as it must.
  window->resize(1000, 800);
  settleLayout();
  view->setActiveTool(ZuPDFToolId::MeasureDistance);
  settleLayout();
  {
    int page = 0;
    const QPointF right = single->mapPoint(QPointF(612, 0), S::PdfPage, S::Widget, &page);
    EXPECT_LE(right.x(), single->width());
    EXPECT_GE(single->mapPoint(QPointF(0, 792), S::PdfPage, S::Widget, &page).x(), 0);
  }
  view->setActiveTool(ZuPDFToolId::HandEditor);

  // A new window size centres the pages again.
  view->leftSideMenu()->setTabOpen(QStringLiteral("bookmarks"), true);
  settleLayout();
  window->resize(1600, 800);
  settleLayout();
  int page = 0;
  const QRectF shown(single->mapPoint(QPointF(0, 792), S::PdfPage, S::Widget, &page),
                     single->mapPoint(QPointF(612, 0), S::PdfPage, S::Widget, &page));
  if (shown.width() < single->width()) {
    EXPECT_NEAR(shown.center().x(), single->width() / 2.0, 1.5);
  }
}
