// The magnifier window and its view: zoom texts, slider and buttons, the fixed focus point,
// locking and resizing.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include "model/zupdfdocument.h"
#include "tests/view/view_test_util.h"
#include "view/zupdfdocumentmagnifyview.h"
#include "view/zupdfmagnifywindow.h"

namespace {

namespace S = ZuPDFViewCoordSpace;

TEST(MagnifyWindow, ZoomTexts) {
  struct Case {
    const char* text;
    bool ok;
    double zoom;
  };
  const Case cases[] = {{"250", true, 2.5},   {"250 %", true, 2.5}, {"250%", true, 2.5},
                        {"2,5", true, 0.025}, {" 75 ", true, 0.75}, {"abc", false, 0},
                        {"", false, 0},       {"%", false, 0}};
  for (const Case& c : cases) {
    double zoom = -1;
    EXPECT_EQ(ZuPDFMagnifyWindow::parseZoomText(QString::fromLatin1(c.text), &zoom), c.ok)
        << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(zoom, c.zoom) << c.text;
    }
  }
  EXPECT_EQ(ZuPDFMagnifyWindow::zoomText(0.0625), QStringLiteral("6,25%"));
  EXPECT_EQ(ZuPDFMagnifyWindow::zoomText(0.667), QStringLiteral("66,70%"));
  EXPECT_EQ(ZuPDFMagnifyWindow::zoomText(80), QStringLiteral("8000%"));
}

struct MagnifierFixture : public testing::Test {
  MagnifierFixture() : open(viewtest::Document(viewtest::mixedPages())), host(open.document.get()) {
    settings.set("view/render_async", false);
    window.resize(400, 360);
    window.show();
  }
  // Where the focus point stands in the magnify view.
  QPointF focusOnScreen() {
    int page = view()->focusPageNr();
    return view()->mapPoint(view()->focusPoint(), S::PagePt, S::Widget, &page);
  }
  ZuPDFDocumentMagnifyView* view() { return window.magnifyView(); }
  QPointF centre() { return QPointF(view()->width() / 2.0, view()->height() / 2.0); }

  viewtest::SettingsScope settings;
  viewtest::OpenDocument open;
  viewtest::Host host;
  ZuPDFMagnifyWindow window;
};

TEST_F(MagnifierFixture, ControlsDoNothingBeforeTheFirstPoint) {
  EXPECT_DOUBLE_EQ(view()->zoom(), 4.0);
  view()->setDocumentView(&host);
  window.zoomLineEdit()->setText("150%");
  window.onZoomLineEditEditingFinished();
  window.onZoomPlusButtonClicked();
  EXPECT_DOUBLE_EQ(view()->zoom(), 4.0);
  EXPECT_EQ(view()->focusPageNr(), -1);
}

TEST_F(MagnifierFixture, ZoomKeepsTheFocusPointInPlace) {
  view()->setDocumentView(&host);
  view()->showPoint(QPointF(100, 200), 2, 1, 3);
  EXPECT_EQ(view()->viewRotation(), 1);
  EXPECT_EQ(view()->viewMode(), 3);
  EXPECT_EQ(view()->actualPageNr(), 2);
  EXPECT_NEAR(focusOnScreen().x(), centre().x(), 1e-9);
  EXPECT_NEAR(focusOnScreen().y(), centre().y(), 1e-9);

  QSignalSpy repaint(&window, &ZuPDFMagnifyWindow::sRequestDocumentViewRepaint);
  window.zoomSlider()->setSliderPosition(150);
  window.onZoomSliderMoved(150);
  EXPECT_DOUBLE_EQ(view()->zoom(), 1.5);
  EXPECT_EQ(window.zoomLineEdit()->text(), QStringLiteral("150%"));
  EXPECT_NEAR(focusOnScreen().x(), centre().x(), 1e-9);

  window.zoomLineEdit()->setText("1000000");
  window.onZoomLineEditEditingFinished();
  EXPECT_DOUBLE_EQ(view()->zoom(), 80);
  window.onZoomMinusButtonClicked();
  EXPECT_DOUBLE_EQ(view()->zoom(), 60);
  EXPECT_EQ(window.zoomSlider()->sliderPosition(), 6000);
  EXPECT_NEAR(focusOnScreen().y(), centre().y(), 1e-6);
  EXPECT_EQ(repaint.count(), 3);
  EXPECT_EQ(window.zoomLineEdit()->maxLength(), 8);

  // Locked, the zoom still works and the point stays.
  window.lockCheckBox()->setChecked(true);
  EXPECT_TRUE(view()->isLocked());
  window.onZoomPlusButtonClicked();
  EXPECT_DOUBLE_EQ(view()->zoom(), 80);
  EXPECT_NEAR(focusOnScreen().x(), centre().x(), 1e-6);
}

TEST_F(MagnifierFixture, ResizingKeepsTheFocusPointInTheMiddle) {
  view()->setDocumentView(&host);
  view()->showPoint(QPointF(50, 60), 0, 0, 1);
  window.resize(600, 500);
  QCoreApplication::processEvents();
  EXPECT_NEAR(focusOnScreen().x(), centre().x(), 1e-9);
  EXPECT_NEAR(focusOnScreen().y(), centre().y(), 1e-9);
}

TEST_F(MagnifierFixture, ClosingTellsTheOwner) {
  QSignalSpy closed(&window, &ZuPDFMagnifyWindow::sClosed);
  window.close();
  EXPECT_EQ(closed.count(), 1);
  EXPECT_EQ(window.zoomComboBox()->count(), 24);
  EXPECT_EQ(window.zoomComboBox()->itemText(3), QStringLiteral("6,25%"));
}

}  // namespace
