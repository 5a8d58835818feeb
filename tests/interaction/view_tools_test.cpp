// The view tools through a real document view: zoom to a dragged area, the measure tools with
// their results panel, the magnifier, snapshots to the clipboard, and the links on the pages:
// followed by a click of the hand, moved, resized and deleted with the hand editor and undo.

#include "fpdf_doc.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "interaction/zupdfinteractionmanager.h"
#include "interaction/zupdflinkinteractable.h"
#include "interaction/zupdfmeasuretool.h"
#include "interaction/zupdftool.h"
#include "interaction/zupdfviewtools.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "panels/zupdfmeasuretoolsidemenu.h"
#include "pdf/annot/fpdf_zu_annot_geometry.h"
#include "services/zusettings.h"
#include "tests/common/bench_util.h"
#include "tests/common/enginelock.h"
#include "tests/interaction/interaction_test_util.h"
#include "view/zupdfdocumentmagnifyview.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewparts.h"
#include "view/zupdfmagnifywindow.h"
#include "view/zupdfviewservices.h"

using testengine::locked;

using interactiontest::Tab;
namespace S = ZuPDFViewCoordSpace;

namespace {

// Object numbers come from list positions: entry 0 is written as "1 0 obj", entry 1 as "2 0 obj".
// The trailer names object 1 as /Root, so the catalog must be the first entry, and references
// inside the bodies must already use these numbers; nothing here checks them.
QByteArray buildPdf(const QList<QByteArray>& p_objects) {
  QByteArray pdf("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
  QList<int> offsets;
  for (int i = 0; i < p_objects.size(); ++i) {
    // The offset is taken before the object is appended, since a cross-reference entry has to
    // point at the first byte of "n 0 obj". The header takes 15 bytes, so object 1 starts at 15.
    offsets.append(pdf.size());
    pdf += QByteArray::number(i + 1) + " 0 obj\n" + p_objects.at(i) + "\nendobj\n";
  }
  // Kept before the table is appended, because startxref must give the position of the word "xref"
  // itself.
  const int xref = pdf.size();
  // One more than the number of objects, as object 0, the head of the free list, has an entry too.
  // Eight objects give "0 9" here and /Size 9 in the trailer.
  pdf += "xref\n0 " + QByteArray::number(p_objects.size() + 1) + "\n0000000000 65535 f \n";
  // A PDF reader finds entries by position, so each must be exactly 20 bytes: ten digits, a space,
  // five digits, a space, "n", a space and the newline. Offset 15 becomes 0000000015.
  for (int offset : offsets)
    pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
  pdf += "trailer\n<< /Size " + QByteArray::number(p_objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
  return pdf;
}

// Three pages of 300 x 400; page 1 holds a link to page 3, a link to the named destination
// "far" (page 2) and a link with a URI action.
QByteArray linksPdf() {
  // The order fixes the object numbers: 1 is the catalog, 2 the page tree, 3 to 5 the pages, 6 to
  // 8 the links. An object put in between would shift the later numbers and break the references
  // to them.
  QList<QByteArray> objects;
  objects
      << "<< /Type /Catalog /Pages 2 0 R /Names << /Dests << /Names [(far) [4 0 R /Fit]] >> >> >>"
      << "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>";
  // The dictionary is left open so that the first page can add its /Annots; each use has to append
  // the closing brackets.
  const QByteArray page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400]";
  objects << page + " /Annots [6 0 R 7 0 R 8 0 R] >>" << page + " >>" << page + " >>";
  // The tests pick links by the order of /Annots: index 0 goes straight to object 5, the third
  // page, index 1 goes through the name table of the catalog to object 4, the second page, and
  // index 2 carries the URI.
  objects << "<< /Type /Annot /Subtype /Link /Rect [20 300 120 320] /Dest [5 0 R /XYZ 0 400 0] >>"
          << "<< /Type /Annot /Subtype /Link /Rect [20 200 120 220] /Dest (far) >>"
          << "<< /Type /Annot /Subtype /Link /Rect [20 100 120 120] /A << /S /URI /URI "
             "(https://example.invalid/) >> >>";
  return buildPdf(objects);
}

// Mouse input at fractional widget positions, as a tablet or a scaled screen gives them.
void send(ZuPDFDocumentSingleView* p_view,
          QEvent::Type p_type,
          const QPointF& p_pos,
          Qt::MouseButton p_button,
          Qt::MouseButtons p_buttons,
          Qt::KeyboardModifiers p_modifiers = {}) {
  // Only the local position keeps its fraction; the global one is rounded to whole pixels.
  // sendEvent delivers at once, so the handlers have run when this helper returns.
  QMouseEvent event(p_type, p_pos, p_view->mapToGlobal(p_pos.toPoint()), p_button, p_buttons,
                    p_modifiers);
  QCoreApplication::sendEvent(p_view, &event);
}

// The release reports no buttons held, because Qt gives the state after the event. No mouse move
// is sent, so a test that needs the pointer to hover first sends one itself.
void clickAt(ZuPDFDocumentSingleView* p_view,
             const QPointF& p_pos,
             Qt::KeyboardModifiers p_modifiers = {}) {
  send(p_view, QEvent::MouseButtonPress, p_pos, Qt::LeftButton, Qt::LeftButton, p_modifiers);
  send(p_view, QEvent::MouseButtonRelease, p_pos, Qt::LeftButton, Qt::NoButton, p_modifiers);
}

// The result holds only for the current zoom and scroll position, so it has to be computed again
// after either changes.
QPointF widgetPoint(ZuPDFDocumentSingleView* p_view, int p_page, const QPointF& p_pdfPoint) {
  int page = p_page;
  return p_view->mapPoint(p_pdfPoint, S::PdfPage, S::Widget, &page);
}

// The rectangle stays in PDF coordinates, where y grows upwards. So top() is the lower edge and
// bottom() the upper one: /Rect [20 300 120 320] gives top() 300 and bottom() 320. The tests below
// rely on this when they compare edges.
QRectF linkRect(FPDF_ZU_ANNOTATION p_link) {
  const ZuEngineLock lock;
  FS_RECTF r{};
  locked([&] { return FPDFAnnotDict_GetRect(p_link, &r); });
  return QRectF(QPointF(r.left, r.bottom), QPointF(r.right, r.top)).normalized();
}

TEST(ViewTools, EveryToolOfThisSetIsBuiltAndActsThroughItsCommand) {
  Tab tab;
  for (int id : {2, 3, 4, 5, 6, 31, 32, 33}) {
    // Checked before the tool is activated, and fatal, so a tool that is not implemented ends the
    // test instead of being driven.
    ASSERT_TRUE(tab.tools()->tool(id)->isImplemented()) << id;
    tab.activateTool(id);
    EXPECT_EQ(tab.tools()->activeToolId(), id);
  }
  EXPECT_TRUE(qobject_cast<ZuPDFMeasureTool*>(tab.tools()->tool(5)));
  // The mode is the tool id less 31, the same rule the snapshot test uses when it calls
  // snapshotRect.
  EXPECT_EQ(qobject_cast<ZuPDFSnapshotViewToClipboardTool*>(tab.tools()->tool(33))->mode(), 2);
  tab.activateTool(ZuPDFToolId::Hand);
}

TEST(ZoomToArea, TheDraggedAreaFillsTheViewWithinOnePixel) {
  struct Case {
    const char* name;
    QPointF from, to;  // PDF points on page 1
  };
  const Case cases[] = {
      // Far enough from the document's top that the view can centre them.
      {"top-left to bottom-right", {100, 300}, {300, 150}},
      {"bottom-right to top-left", {300, 150}, {100, 300}},
      {"wide and flat", {50, 200}, {550, 190}},
      {"tall and narrow", {200, 750}, {230, 300}},
  };
  // A new tab for each case keeps the zoom and scroll of one case out of the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tab tab;
    ZuPDFDocumentSingleView* view = tab.single();
    tab.activateTool(ZuPDFToolId::ZoomToArea);
    const QPoint a = tab.at(0, c.from), b = tab.at(0, c.to);
    // The page area the widget rectangle covers before the zoom.
    int page = 0;
    // The area is taken from the whole-pixel points the drag really uses, not from the PDF points
    // of the case. A rounding error grows with the zoom: half a pixel at five times the zoom would
    // be 2.5 pixels, more than the tolerance.
    const QRectF widgetRect = QRectF(QPointF(a), QPointF(b)).normalized();
    const QPointF pdfA = view->mapPoint(widgetRect.topLeft(), S::Widget, S::PdfPage, &page);
    // mapPoint gets the address of page and may write to it, so it is set back before the next
    // call.
    page = 0;
    const QPointF pdfB = view->mapPoint(widgetRect.bottomRight(), S::Widget, S::PdfPage, &page);
    const double before = view->zoom();
    tab.drag(a, b);
    auto* tool = qobject_cast<ZuPDFZoomToAreaTool*>(tab.tools()->tool(ZuPDFToolId::ZoomToArea));
    EXPECT_FALSE(tool->isDragging());
    EXPECT_GT(view->zoom(), before);
    const QRectF after =
        QRectF(widgetPoint(view, 0, pdfA), widgetPoint(view, 0, pdfB)).normalized();
    const QSizeF size(view->viewSize());
    // The area rarely has the shape of the view, so one side is enough. The flat case is 500 by 10
    // points: its width reaches both edges while its height stays far below the view's. The upper
    // limits that follow catch a zoom chosen by the wrong side.
    const bool fillsWidth = std::abs(after.width() - size.width()) <= 1.0;
    const bool fillsHeight = std::abs(after.height() - size.height()) <= 1.0;
    EXPECT_TRUE(fillsWidth || fillsHeight) << after.width() << "x" << after.height();
    EXPECT_LE(after.width(), size.width() + 1.0);
    EXPECT_LE(after.height(), size.height() + 1.0);
    EXPECT_NEAR(after.center().x(), size.width() / 2, 1.0);
    EXPECT_NEAR(after.center().y(), size.height() / 2, 1.0);
  }
}

TEST(ZoomToArea, AClickDoesNotZoomAndASwitchOfToolsEndsTheDrag) {
  Tab tab;
  tab.activateTool(ZuPDFToolId::ZoomToArea);
  auto* tool = qobject_cast<ZuPDFZoomToAreaTool*>(tab.tools()->tool(ZuPDFToolId::ZoomToArea));
  const double zoom = tab.single()->zoom();
  tab.click(tab.at(0, {200, 600}));
  // Press and release at one place span no area to fit, so the zoom must stay exactly as it was.
  EXPECT_DOUBLE_EQ(tab.single()->zoom(), zoom);
  // The button is never released here: the change of tool alone has to end the drag, and without
  // zooming.
  tab.press(tab.at(0, {100, 600}));
  tab.move(tab.at(0, {200, 500}));
  EXPECT_TRUE(tool->isDragging());
  tab.activateTool(ZuPDFToolId::Hand);
  EXPECT_FALSE(tool->isDragging());
  EXPECT_DOUBLE_EQ(tab.single()->zoom(), zoom);
  // A wide, flat selection: the preview is as wide as the selection and taller than it.
  const QRectF flat(100, 100, 400, 20);
  // No view is needed, only its size. The selection is 20:1 and the view 4:3; at the full width of
  // 400 a preview of the view's shape would be 300 high, while the check asks only for more than
  // 20.
  const QRectF preview = ZuPDFZoomToAreaTool::previewRect(flat, QSize(800, 600));
  EXPECT_NEAR(preview.width(), 400, 1e-9);
  EXPECT_GT(preview.height(), 20);
  EXPECT_EQ(preview.center(), flat.center());
}

// Drives a measure tool with mouse events in a real tab and reads the outcome twice, from the
// tool's results and from the line edits of the panel, so that a break between the two shows up.
class MeasureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_tab = std::make_unique<Tab>();
    m_panel = std::make_unique<ZuPDFMeasureToolSideMenu>(nullptr, m_tab->view());
  }
  // Both sides get the same id: the tab makes the tool active, and the panel chooses its visible
  // rows and enabled groups by it.
  void activate(int p_id) {
    m_tab->activateTool(p_id);
    m_panel->onToolActivated(p_id);
  }
  // The unit lives in the settings of the view services, not in this fixture, so a test that
  // compares texts sets it before it measures.
  void setUnit(int p_unit) {
    ZuPDFViewServices::settings()->setValue(QStringLiteral("measure/unit"), p_unit);
  }
  // Two clicks at exact positions of page 1 (PDF points), then one paint.
  ZuPDFMeasureTool* measure(int p_id, const QPointF& p_from, const QPointF& p_to) {
    // The id only selects which tool is returned. The clicks go to whichever tool is active, so
    // activate() must have been called with the same id before.
    auto* tool = qobject_cast<ZuPDFMeasureTool*>(m_tab->tools()->tool(p_id));
    ZuPDFDocumentSingleView* view = m_tab->single();
    clickAt(view, widgetPoint(view, 0, p_from));
    // A measurement is two clicks and not a drag, so the move between them has no button held.
    send(view, QEvent::MouseMove, widgetPoint(view, 0, p_to), Qt::NoButton, Qt::NoButton);
    clickAt(view, widgetPoint(view, 0, p_to));
    // repaint() paints at once, where update() would only queue a paint, so whatever the tool does
    // while painting is done before the caller reads its results.
    view->repaint();
    return tool;
  }
  template <typename T>
  T* part(const char* p_name) const {
    // The search goes by object name and type through all levels of the panel. A miss is reported
    // with the name; ASSERT cannot be used here, as it needs a function that returns void.
    T* widget = m_panel->findChild<T*>(QLatin1String(p_name));
    EXPECT_NE(widget, nullptr) << p_name;
    return widget;
  }

  // Declared before the panel and so destroyed after it: the panel was built on the view of this
  // tab.
  std::unique_ptr<Tab> m_tab;
  std::unique_ptr<ZuPDFMeasureToolSideMenu> m_panel;
};

TEST_F(MeasureTest, A72PointSegmentReadsTheSameAtEveryZoomInTheUnitsOfTheSettings) {
  // 72 points are one inch, which is 25.4 mm. The expected texts use a decimal comma, with four
  // places for millimetres and none for whole inches.
  struct Case {
    int unit;
    bool scale;
    QString expected;
  };
  // 1:100 scale: A = 1 in, B = 100 in.
  const Case cases[] = {{3, false, "1 in"}, {2, false, "25,4000 mm"}, {3, true, "100 in"}};
  activate(ZuPDFToolId::MeasureDistance);
  auto* tool = qobject_cast<ZuPDFMeasureTool*>(m_tab->tools()->tool(ZuPDFToolId::MeasureDistance));
  for (double zoom : {0.5, 1.0, 2.5}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(QStringLiteral("zoom %1 unit %2 scale %3")
                       .arg(zoom)
                       .arg(c.unit)
                       .arg(c.scale)
                       .toStdString());
      // Zoom and scroll are settled and pending events handled before any point is mapped. The
      // same 72 points cover five times as many pixels at 2.5 as at 0.5, yet the text must not
      // change.
      m_tab->single()->changeZoom(3, zoom, nullptr, false);
      m_tab->single()->setScrollPosition(QPointF(0, 0));
      QCoreApplication::processEvents();
      setUnit(c.unit);
      // A finished measurement takes the next click as the one that clears it, as the angle test
      // shows. Without the reset the two clicks of the next round would not make a segment.
      tool->resetMeasurement();
      // One click is always made and a second only if the state is then wrong, so the box goes
      // through its click handling in each round. Unchecked with scale false: the first click
      // checks it, the second unchecks it.
      part<QCheckBox>("scaleConvertActiveCheckBox")->click();
      if (part<QCheckBox>("scaleConvertActiveCheckBox")->isChecked() != c.scale)
        part<QCheckBox>("scaleConvertActiveCheckBox")->click();
      // The ratio is entered after the box is switched, so the tool has to take new values while
      // the scale is already on.
      part<QDoubleSpinBox>("scaleConvertFromValueDoubleSpinBox")->setValue(1);
      part<QComboBox>("scaleConvertFromUnitComboBox")->setCurrentIndex(3);
      part<QDoubleSpinBox>("scaleConvertToValueDoubleSpinBox")->setValue(100);
      part<QComboBox>("scaleConvertToUnitComboBox")->setCurrentIndex(7);
      EXPECT_EQ(tool->isScaleActive(), c.scale);
      measure(ZuPDFToolId::MeasureDistance, {100, 600}, {172, 600});
      EXPECT_EQ(tool->results().distanceText(), c.expected);
      EXPECT_EQ(part<QLineEdit>("resultDistanceLineEdit")->text(), c.expected);
    }
  }
  part<QCheckBox>("scaleConvertActiveCheckBox")->setChecked(false);
}

TEST_F(MeasureTest, AnglesAndAreaAndTheRowsThePanelShows) {
  setUnit(4);  // pt
  activate(ZuPDFToolId::MeasureAngle);
  EXPECT_FALSE(part<QLineEdit>("resultDistanceLineEdit")->isHidden());
  EXPECT_FALSE(part<QLineEdit>("resultAngle1LineEdit")->isHidden());
  EXPECT_FALSE(part<QLineEdit>("resultWidthLineEdit")->isHidden());
  EXPECT_FALSE(part<QLineEdit>("resultHeightLineEdit")->isHidden());
  EXPECT_FALSE(part<QLineEdit>("resultAngle2LineEdit")->isHidden());
  // The triangle has no area: its row is hidden, label and all.
  EXPECT_TRUE(part<QLineEdit>("resultAreaLineEdit")->isHidden());
  EXPECT_TRUE(part<QLabel>("resultAreaLabel")->isHidden());
  // The legs are 100 points across and 100 down, so both acute angles are atan(100 / 100) = 45
  // degrees.
  ZuPDFMeasureTool* tool = measure(ZuPDFToolId::MeasureAngle, {100, 600}, {200, 500});
  EXPECT_EQ(tool->results().angle1Text(), QStringLiteral("45 °"));
  EXPECT_EQ(tool->results().angle2Text(), QStringLiteral("45 °"));
  EXPECT_EQ(tool->results().widthText(), QStringLiteral("100 pt"));
  EXPECT_EQ(part<QLineEdit>("resultAngle2LineEdit")->text(), QStringLiteral("45 °"));
  // The third click clears and publishes the empty record.
  clickAt(m_tab->single(), widgetPoint(m_tab->single(), 0, {300, 300}));
  // -1 marks a value that was not measured; the panel shows it as an empty line and not as a
  // number.
  EXPECT_EQ(tool->results().distance, -1);
  EXPECT_EQ(part<QLineEdit>("resultDistanceLineEdit")->text(), QString());

  activate(ZuPDFToolId::MeasureArea);
  EXPECT_TRUE(part<QLineEdit>("resultDistanceLineEdit")->isHidden());
  EXPECT_TRUE(part<QLineEdit>("resultAngle1LineEdit")->isHidden());
  EXPECT_FALSE(part<QLineEdit>("resultAreaLineEdit")->isHidden());
  // 172 - 100 = 72 wide and 600 - 564 = 36 high, and 72 x 36 = 2592.
  tool = measure(ZuPDFToolId::MeasureArea, {100, 600}, {172, 564});
  EXPECT_EQ(tool->results().areaText(), QStringLiteral("2592 pt²"));
  EXPECT_EQ(part<QLineEdit>("resultAreaLineEdit")->text(), QStringLiteral("2592 pt²"));
  // Two clicks at one place publish nothing.
  tool->resetMeasurement();
  tool = measure(ZuPDFToolId::MeasureArea, {100, 600}, {100, 600});
  // The mark for "not measured" is expected, not 0, so a rectangle without extent differs from a
  // measured one.
  EXPECT_EQ(tool->results().area, -1);

  // Another tool: the panel's groups go off.
  m_panel->onToolActivated(0);
  EXPECT_FALSE(part<QGroupBox>("resultsGroupBox")->isEnabled());
  EXPECT_FALSE(part<QGroupBox>("scaleConvertGroupBox")->isEnabled());
}

TEST(Magnifier, FollowsTheMouseAndLocks) {
  Tab tab;
  ZuPDFMagnifyWindow window;
  // The test never hands the window to the tool, so it is open before the tool is activated; the
  // check of magnifyView() then proves that the tool found it.
  window.show();
  ZuPDFDocumentMagnifyView* magnify = window.magnifyView();
  tab.activateTool(ZuPDFToolId::Magnifier);
  auto* tool = qobject_cast<ZuPDFMagnifyWindowTool*>(tab.tools()->tool(ZuPDFToolId::Magnifier));
  ASSERT_EQ(tool->magnifyView(), magnify);
  ZuPDFDocumentSingleView* view = tab.single();
  struct Step {
    QPointF pdf;
    bool locked;
  };
  // Unlocked the focus follows every move; locked a move leaves it where it is.
  QPointF focus;
  // The locked step has to come last: it compares with the focus kept from the unlocked step
  // before it, at (300, 300).
  for (const Step& step :
       {Step{{150, 600}, false}, Step{{300, 300}, false}, Step{{100, 100}, true}}) {
    magnify->setLocked(step.locked);
    send(view, QEvent::MouseMove, widgetPoint(view, 0, step.pdf), Qt::NoButton, Qt::NoButton);
    if (!step.locked) {
      int page = 0;
      // focusPoint() is compared in PagePt space, not in the PDF page space the steps are written
      // in, hence the mapping.
      const QPointF expected = view->mapPoint(step.pdf, S::PdfPage, S::PagePt, &page);
      EXPECT_EQ(magnify->focusPageNr(), 0);
      EXPECT_NEAR(magnify->focusPoint().x(), expected.x(), 1.0);
      EXPECT_NEAR(magnify->focusPoint().y(), expected.y(), 1.0);
      focus = magnify->focusPoint();
    } else {
      EXPECT_EQ(magnify->focusPoint(), focus);
    }
  }
  // Locked: a press and a release elsewhere centres the magnifier on the release point.
  magnify->setLocked(true);
  send(view, QEvent::MouseButtonPress, widgetPoint(view, 0, {200, 200}), Qt::LeftButton,
       Qt::LeftButton);
  // During a drag Qt reports no button as the cause of a move, but the left one as held. The press
  // was at (200, 200), so a focus near (250, 400) can only come from the release.
  send(view, QEvent::MouseMove, widgetPoint(view, 0, {250, 400}), Qt::NoButton, Qt::LeftButton);
  send(view, QEvent::MouseButtonRelease, widgetPoint(view, 0, {250, 400}), Qt::LeftButton,
       Qt::NoButton);
  int page = 0;
  const QPointF expected = view->mapPoint(QPointF(250, 400), S::PdfPage, S::PagePt, &page);
  EXPECT_NEAR(magnify->focusPoint().x(), expected.x(), 1.0);
  EXPECT_NEAR(magnify->focusPoint().y(), expected.y(), 1.0);

  // A corner handle dragged outwards lowers the zoom; the window's box and slider show it.
  const double zoomBefore = magnify->zoom();
  // Taken after the release has moved the focus, since the rectangle follows it. Its corners are
  // used as widget positions for the mouse below.
  const QRectF marked = ZuPDFMagnifyWindowTool::magnifierRect(
      magnify->focusPoint(), magnify->focusPageNr(), view, magnify);
  ASSERT_TRUE(marked.isValid());
  const QPointF corner = marked.bottomRight();
  // Half the distance from centre to corner is added, so the corner ends 1.5 times as far out. If
  // the marked area grows about its centre by that factor, the zoom falls to about 0.67 of what it
  // was, well under the limit of 0.9.
  const QPointF outwards = corner + (corner - marked.center()) * 0.5;
  // A move without a button puts the pointer on the handle before the press, as a real mouse
  // would.
  send(view, QEvent::MouseMove, corner.toPoint(), Qt::NoButton, Qt::NoButton);
  send(view, QEvent::MouseButtonPress, corner.toPoint(), Qt::LeftButton, Qt::LeftButton);
  send(view, QEvent::MouseMove, outwards.toPoint(), Qt::NoButton, Qt::LeftButton);
  send(view, QEvent::MouseButtonRelease, outwards.toPoint(), Qt::LeftButton, Qt::NoButton);
  // The window's zoom box and slider follow the new zoom.
  (void)QTest::qWaitFor(
      [&] {
        // All three conditions must hold together, for at most five seconds. The result of the
        // wait is dropped because the checks after it repeat the conditions one by one and so tell
        // which failed.
        return magnify->zoom() < zoomBefore * 0.9 &&
               window.zoomLineEdit()->text() == ZuPDFMagnifyWindow::zoomText(magnify->zoom()) &&
               window.zoomSlider()->sliderPosition() == qRound(magnify->zoom() * 100);
      },
      5000);
  EXPECT_LT(magnify->zoom(), zoomBefore * 0.9);
  EXPECT_EQ(window.zoomLineEdit()->text(), ZuPDFMagnifyWindow::zoomText(magnify->zoom()));
  // The slider counts in hundredths of the zoom: 1.5 stands at 150.
  EXPECT_EQ(window.zoomSlider()->sliderPosition(), qRound(magnify->zoom() * 100));
  tab.activateTool(ZuPDFToolId::Hand);
}

TEST(Snapshot, ADraggedAreaIsCopiedWithTheViewsPixelsAndAScrollDropsTheMarking) {
  struct Case {
    int tool;
    QPointF from, to;  // PDF points of page 1
  };
  const Case cases[] = {{32, {100, 700}, {300, 500}}, {33, {50, 750}, {500, 300}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    Tab tab;
    ZuPDFDocumentSingleView* view = tab.single();
    const QPoint a = tab.at(0, c.from), b = tab.at(0, c.to);
    const QRect area = QRect(a, b).normalized();
    // The view's own pixels of that area, painted before the tool marks anything.
    const QImage whole = view->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    tab.activateTool(c.tool);
    // Emptied so that a picture left by the case before cannot pass for this one.
    QApplication::clipboard()->clear();
    tab.drag(a, b);
    auto* tool = qobject_cast<ZuPDFSnapshotViewToClipboardTool*>(tab.tools()->tool(c.tool));
    const QImage copied = QApplication::clipboard()->image().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(copied, tool->lastImage().convertToFormat(QImage::Format_ARGB32));
    // The view decides which area a mode takes from the dragged one, and the tool must agree with
    // it. Ids 32 and 33 give modes 1 and 2.
    const QRect taken = view->snapshotRect(c.tool - 31, area);
    EXPECT_EQ(tool->lastRect(), taken);
    EXPECT_EQ(copied.size(), taken.size());
    // copy() counts in image pixels while the rectangle is in widget coordinates, so this
    // comparison needs a device pixel ratio of 1.
    EXPECT_EQ(copied, whole.copy(taken));
    EXPECT_EQ(tab.view()->findChildren<ZuPDFSnapshotDocumentViewOverlayMessageWidget*>().size(), 1);
    // Both choices of the panel show their picture.
    for (auto* overlay :
         tab.view()->findChildren<ZuPDFSnapshotDocumentViewOverlayMessageWidget*>()) {
      for (QPushButton* button : overlay->findChildren<QPushButton*>()) {
        SCOPED_TRACE(button->text().toStdString());
        if (button->text() == QLatin1String("Save to clipboard") ||
            button->text() == QLatin1String("Save to file")) {
          EXPECT_FALSE(button->icon().pixmap(24, 24).isNull());
        }
      }
    }
    view->setScrollPosition(view->scrollPosition() + QPointF(0, 40));
    QCoreApplication::processEvents();
    QTest::qWait(50);
    EXPECT_TRUE(tool->lastRect().isNull());
    // processEvents() does not carry out deleteLater() requests made at this level, so they are
    // sent explicitly. An overlay may then be gone or merely hidden; the loop below accepts both.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (auto* overlay : tab.view()->findChildren<ZuPDFSnapshotDocumentViewOverlayMessageWidget*>())
      EXPECT_FALSE(overlay->isVisible());
  }
}

TEST(Snapshot, ModeZeroCopiesTheWholeViewWithOneClick) {
  Tab tab;
  tab.activateTool(ZuPDFToolId::SnapshotView);
  tab.click(tab.at(0, {100, 100}));
  auto* tool = qobject_cast<ZuPDFSnapshotViewToClipboardTool*>(tab.tools()->tool(31));
  EXPECT_EQ(tool->lastImage().size(), tab.single()->viewSize());
  EXPECT_EQ(QApplication::clipboard()->image().size(), tab.single()->viewSize());
}

class LinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so the tests can use m_tab and
    // m_links without checking them.
    ASSERT_TRUE(m_dir.isValid());
    m_path = m_dir.filePath(QStringLiteral("links.pdf"));
    QFile file(m_path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(linksPdf());
    // Closing writes out the buffered bytes; the tab opens the same path next and has to find the
    // whole document.
    file.close();
    m_tab = std::make_unique<Tab>(0, m_path);
    m_links = m_tab->annotations(0, FPDF_ANNOT_LINK);
    ASSERT_EQ(m_links.size(), 3);
  }
  // Reads the rectangle and maps it on each call, so it stays right after the link has moved or
  // the view has scrolled.
  QPointF centreOf(FPDF_ZU_ANNOTATION p_link) const {
    return widgetPoint(m_tab->single(), 0, linkRect(p_link).center());
  }

  // First member, so destroyed last: the directory is removed only after the tab that has the file
  // open is gone.
  QTemporaryDir m_dir;
  QString m_path;
  std::unique_ptr<Tab> m_tab;
  QList<FPDF_ZU_ANNOTATION> m_links;
};

TEST_F(LinkTest, AClickOfTheHandFollowsTheLink) {
  struct Case {
    int link;
    int page;
  };
  // Page numbers count from 0: link 0 leads to the third page, number 2, and link 1 through the
  // name "far" to number 1.
  for (const Case& c : {Case{0, 2}, Case{1, 1}}) {
    SCOPED_TRACE(c.link);
    // The click of the round before left the view on another page, where the centre of this link
    // could not be clicked.
    m_tab->single()->goToPage(0, 0, true, false, false);
    QCoreApplication::processEvents();
    ASSERT_EQ(m_tab->single()->actualPageNr(), 0);
    const QPointF at = centreOf(m_links[c.link]);
    send(m_tab->single(), QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    clickAt(m_tab->single(), at);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_tab->single()->actualPageNr(), c.page);
    EXPECT_TRUE(m_tab->selectedAnnotations().isEmpty()) << "the plain hand does not select a link";
  }
  // A URI asks first; refused, nothing opens.
  QList<QPair<int, QString>> asked;
  // The hook stands in for the question to the user: it notes the kind and detail of the action
  // and refuses by returning false.
  ZuPDFDocumentViewParts::instance().askActionPermission =
      [&asked](QWidget*, int p_kind, const QString& p_detail, ZuPDFDocumentView*) {
        asked.append({p_kind, p_detail});
        return false;
      };
  m_tab->single()->goToPage(0, 0, true, false, false);
  QCoreApplication::processEvents();
  const QPointF at = centreOf(m_links[2]);
  send(m_tab->single(), QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
  clickAt(m_tab->single(), at);
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0].first, 3);
  EXPECT_EQ(asked[0].second, QStringLiteral("https://example.invalid/"));
  // The hook sits in a shared instance and refers to the local list, so it is taken out before the
  // list goes out of scope.
  ZuPDFDocumentViewParts::instance().askActionPermission = nullptr;
}

TEST_F(LinkTest, TheHandEditorMovesResizesAndDeletesALinkWithUndo) {
  m_tab->activateTool(ZuPDFToolId::HandEditor);
  FPDF_ZU_ANNOTATION link = m_links[0];
  const QRectF original = linkRect(link);
  const QPointF at = centreOf(link);
  const int pageBefore = m_tab->single()->actualPageNr();
  send(m_tab->single(), QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
  clickAt(m_tab->single(), at);
  ASSERT_EQ(m_tab->selectedAnnotations(), QList<FPDF_ZU_ANNOTATION>{link});
  EXPECT_EQ(m_tab->single()->actualPageNr(), pageBefore)
      << "the editor selects instead of following";
  auto* interactable =
      qobject_cast<ZuPDFLinkInteractable*>(m_tab->interaction()->selectedInteractables().value(0));
  ASSERT_NE(interactable, nullptr);
  EXPECT_EQ(interactable->grips().size(), 11);

  // Move by (40, -30) points.
  const int history = m_tab->historySize();
  m_tab->drag(at.toPoint(),
              widgetPoint(m_tab->single(), 0, original.center() + QPointF(40, -30)).toPoint());
  const QRectF moved = linkRect(link);
  // The drag runs in whole pixels, so the new place may be off by a fraction of a point. The
  // width, which a move must not touch, is held to a thousandth.
  EXPECT_NEAR(moved.left(), original.left() + 40, 1.0);
  // top() is the lower edge in PDF coordinates, so -30 means down the page: from 300 to 270, while
  // left goes from 20 to 60.
  EXPECT_NEAR(moved.top(), original.top() - 30, 1.0);
  EXPECT_NEAR(moved.width(), original.width(), 1e-3);
  {
    const ZuEngineLock lock;
    // The link in the file has only a /Rect and no quad points, so the one quad counted here was
    // added by the editor and has to match the moved rectangle.
    ASSERT_EQ(locked([&] { return FPDFAnnotDict_CountQuadPoints(link); }), 1u);
    FS_QUADPOINTSF q{};
    locked([&] { return FPDFAnnotDict_GetQuadPoints(link, 0, &q); });
    // Upper left, upper right, lower left, lower right of the moved rectangle.
    EXPECT_NEAR(q.x1, moved.left(), 1e-3);
    EXPECT_NEAR(q.y1, moved.bottom(), 1e-3);
    EXPECT_NEAR(q.x2, moved.right(), 1e-3);
    EXPECT_NEAR(q.x3, moved.left(), 1e-3);
    EXPECT_NEAR(q.y3, moved.top(), 1e-3);
    EXPECT_NEAR(q.x4, moved.right(), 1e-3);
  }
  EXPECT_EQ(m_tab->historySize(), history + 1);

  // Resize by the lower-right corner (grip 4) 30 points to the right.
  interactable =
      qobject_cast<ZuPDFLinkInteractable*>(m_tab->interaction()->selectedInteractables().value(0));
  // Fetched again after the move, so nothing depends on the earlier pointer having outlived it.
  ASSERT_NE(interactable, nullptr);
  // Grip positions are in PDF points and need mapping before the mouse can use them.
  const QPointF corner = widgetPoint(m_tab->single(), 0, interactable->grips()[4].position);
  m_tab->drag(corner.toPoint(),
              widgetPoint(m_tab->single(), 0, interactable->grips()[4].position + QPointF(30, 0))
                  .toPoint());
  const QRectF resized = linkRect(link);
  EXPECT_NEAR(resized.width(), original.width() + 30, 1.0);
  EXPECT_NEAR(resized.left(), moved.left(), 1e-3);
  EXPECT_EQ(m_tab->historySize(), history + 2);

  // Steps come back in reverse order: the first undo takes the width from 130 to 100 with the link
  // still moved, the second brings the left edge from 60 back to 20.
  m_tab->view()->undo();
  EXPECT_NEAR(linkRect(link).width(), original.width(), 1e-3);
  m_tab->view()->undo();
  EXPECT_NEAR(linkRect(link).left(), original.left(), 1e-3);
  EXPECT_NEAR(linkRect(link).top(), original.top(), 1e-3);

  // Delete, undo brings the link back.
  m_tab->single()->updateView(true, true);
  // The link is back at its first place, so the centre is computed anew, and a click selects it
  // because the Delete key works on the selection.
  send(m_tab->single(), QEvent::MouseMove, centreOf(link), Qt::NoButton, Qt::NoButton);
  clickAt(m_tab->single(), centreOf(link));
  ASSERT_EQ(m_tab->selectedAnnotations().size(), 1);
  m_tab->key(Qt::Key_Delete);
  EXPECT_EQ(m_tab->annotations(0, FPDF_ANNOT_LINK).size(), 2);
  m_tab->view()->undo();
  EXPECT_EQ(m_tab->annotations(0, FPDF_ANNOT_LINK).size(), 3);
}

TEST(LinkRect, ALinkRectangleIsMadeMovedAndDeletedWithUndo) {
  Tab tab;
  tab.activateTool(ZuPDFToolId::LinkRect);
  // A click makes nothing and the tool stays.
  tab.click(tab.at(0, {100, 600}));
  EXPECT_TRUE(tab.annotations(0, FPDF_ANNOT_LINK).isEmpty());
  EXPECT_EQ(tab.tools()->activeToolId(), ZuPDFToolId::LinkRect);
  // Taken after the click that makes nothing, so the steps counted below belong to the drags
  // alone.
  const int history = tab.historySize();
  tab.drag(tab.at(0, {100, 600}), tab.at(0, {250, 550}));
  QList<FPDF_ZU_ANNOTATION> links = tab.annotations(0, FPDF_ANNOT_LINK);
  ASSERT_EQ(links.size(), 1);
  const QRectF made = linkRect(links[0]);
  EXPECT_NEAR(made.left(), 100, 1.0);
  // 250 - 100 = 150 wide and 600 - 550 = 50 high. Two rounded corners enter into a size but only
  // one into the left edge, hence the wider tolerance.
  EXPECT_NEAR(made.width(), 150, 1.5);
  EXPECT_NEAR(made.height(), 50, 1.5);
  EXPECT_EQ(tab.historySize(), history + 1);
  // Making the link hands over to the editor with the link selected, so the next drag moves it
  // without any tool being activated by the test.
  EXPECT_EQ(tab.tools()->activeToolId(), ZuPDFToolId::HandEditor);
  EXPECT_EQ(tab.selectedAnnotations(), QList<FPDF_ZU_ANNOTATION>{links[0]})
      << "the editor selects the new link";
  // Moved by (30, 20) points.
  const QPoint centre = widgetPoint(tab.single(), 0, made.center()).toPoint();
  tab.move(centre, Qt::NoButton);
  tab.drag(centre, widgetPoint(tab.single(), 0, made.center() + QPointF(30, 20)).toPoint());
  EXPECT_NEAR(linkRect(links[0]).left(), made.left() + 30, 1.5);
  EXPECT_EQ(tab.historySize(), history + 2);
  // Deleted, then everything undone step by step.
  tab.key(Qt::Key_Delete);
  EXPECT_TRUE(tab.annotations(0, FPDF_ANNOT_LINK).isEmpty());
  tab.view()->undo();
  // The list is read again instead of using the handle from before the deletion. The undone
  // deletion must bring back the moved link, not the one first made.
  links = tab.annotations(0, FPDF_ANNOT_LINK);
  ASSERT_EQ(links.size(), 1);
  EXPECT_NEAR(linkRect(links[0]).left(), made.left() + 30, 1.5);
  tab.view()->undo();
  EXPECT_NEAR(linkRect(tab.annotations(0, FPDF_ANNOT_LINK).value(0)).left(), made.left(), 1e-3);
  tab.view()->undo();
  EXPECT_TRUE(tab.annotations(0, FPDF_ANNOT_LINK).isEmpty());
  // After three undos nothing is left, and one redo repeats only the first step, the making of the
  // link.
  tab.view()->redo();
  EXPECT_EQ(tab.annotations(0, FPDF_ANNOT_LINK).size(), 1);
}

TEST(LinkFollow, AnIndexEntryOfTheReferenceManualLandsOnItsPage) {
  // r-doc-pdf (tools/setup.sh) installs the manual.
  const QString path = benchutil::installedManual(QStringLiteral("refman.pdf"));
  ASSERT_FALSE(path.isEmpty())
      << "R's reference manual is missing: tools/setup.sh installs r-doc-pdf";
  Tab tab(0, path);
  FPDF_DOCUMENT document = tab.handle();
  int pages = 0;
  {
    const ZuEngineLock lock;
    pages = locked([&] { return FPDF_GetPageCount(document); });
  }
  ASSERT_GT(pages, 100);
  // The index is at the end: the first link of the last page with links that goes to a page.
  int indexPage = -1, target = -1;
  QRectF area;
  // Looks at no more than the last 19 pages: with 500 pages, p runs from 499 down to 481. The
  // check for more than 100 pages keeps p from going below zero.
  for (int p = pages - 1; p > pages - 20 && indexPage < 0; --p) {
    const ZuEngineLock lock;
    FPDF_PAGE page = locked([&] { return FPDF_LoadPage(document, p); });
    // The cursor of the enumeration: the call advances it, so it is set to 0 once for each page
    // and not touched in the loop.
    int start = 0;
    FPDF_LINK link = nullptr;
    while (locked([&] { return FPDFLink_Enumerate(page, &start, &link); })) {
      FPDF_DEST dest = locked([&] { return FPDFLink_GetDest(document, link); });
      // A link names its target either directly or through a GoTo action, so both are tried. Links
      // of other kinds end with no destination and index -1.
      if (!dest) {
        FPDF_ACTION action = locked([&] { return FPDFLink_GetAction(link); });
        if (action && locked([&] { return FPDFAction_GetType(action); }) == PDFACTION_GOTO)
          dest = locked([&] { return FPDFAction_GetDest(document, action); });
      }
      const int index =
          dest ? locked([&] { return FPDFDest_GetDestPageIndex(document, dest); }) : -1;
      FS_RECTF r{};
      // The target must lie more than five pages before the link: from page 499 at most 493. This
      // passes over links within the index itself and makes sure that following the link visibly
      // changes the page.
      if (index >= 0 && index < p - 5 && locked([&] { return FPDFLink_GetAnnotRect(link, &r); })) {
        indexPage = p;
        target = index;
        area = QRectF(QPointF(r.left, r.bottom), QPointF(r.right, r.top)).normalized();
        // Leaves only the inner loop, so the page is still closed below; the outer loop then stops
        // because indexPage is set.
        break;
      }
    }
    locked([&] { return FPDF_ClosePage(page); });
  }
  ASSERT_GE(indexPage, 0);
  ZuPDFDocumentSingleView* view = tab.single();
  view->goToPage(0, indexPage, true, false, false);
  QCoreApplication::processEvents();
  int page = indexPage;
  QPointF at = view->mapPoint(area.center(), S::PdfPage, S::Widget, &page);
  // Scrolls the link to mid-height: at y 900 in a view 600 high the view moves by 900 - 300 = 600.
  view->setScrollPosition(view->scrollPosition() +
                          QPointF(0, at.y() - view->viewSize().height() / 2));
  QCoreApplication::processEvents();
  page = indexPage;
  // Mapped a second time because the scroll has moved the link within the widget; the first
  // position would miss it.
  at = view->mapPoint(area.center(), S::PdfPage, S::Widget, &page);
  // Near the end of the document the scroll may stop short of centring the link, so it is only
  // required to be inside the view.
  ASSERT_TRUE(QRectF(QPointF(0, 0), QSizeF(view->viewSize())).contains(at));
  send(view, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
  clickAt(view, at);
  QCoreApplication::processEvents();
  EXPECT_EQ(view->actualPageNr(), target);
}

}  // namespace
