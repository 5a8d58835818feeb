// A note placed with the note tool in the main window as the program wires it, near each edge
// of the view: its pop-up opens inside the view, and what the user types right after placing
// it goes into the pop-up and becomes the note's text.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTextEdit>

#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "interaction/zupdfcommentpopup.h"
#include "interaction/zupdftool.h"
#include "model/zupdfannotationhelper.h"
#include "model/zupdflibrary.h"
#include "pdf/annot/fpdf_zu_annot.h"
#include "tests/common/enginelock.h"
#include "tests/interaction/roadprogram.h"
#include "tests/qpdf/testpdf.h"
#include "view/zupdfdocumentcommands.h"

using testengine::locked;

namespace {

// Adds the placing of notes to the started program. The mouse events go straight to the single
// view, while the typing later goes to the widget that has the focus, so the focus has to be right
// here.
class NoteProgram : public roadtest::RoadProgram {
 public:
  NoteProgram() {
    // The file has to exist before start() opens it.
    const QString pdf = m_dir.filePath(QStringLiteral("notes.pdf"));
    writeTestPdf(pdf, 1);
    start(pdf, Fonts::NotStarted);
  }

  void mouse(QEvent::Type p_type,
             const QPoint& p_pos,
             Qt::MouseButton p_button,
             Qt::MouseButtons p_buttons) {
    QMouseEvent event(p_type, p_pos, single()->mapToGlobal(p_pos), p_button, p_buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(single(), &event);
  }
  // A click on the page as the user's: it gives the page the keyboard first.
  void click(const QPoint& p_pos) {
    // A mouse event sent by code does not move the focus as a real click does, and without an
    // active window no widget has the keyboard.
    QApplication::setActiveWindow(m_window.get());
    single()->setFocus(Qt::MouseFocusReason);
    mouse(QEvent::MouseMove, p_pos, Qt::NoButton, Qt::NoButton);
    mouse(QEvent::MouseButtonPress, p_pos, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, p_pos, Qt::LeftButton, Qt::NoButton);
  }
  void placeNote(const QPoint& p_pos) {
    ZuActivateToolCommand::Arguments on(true);
    m_main->commandManager()->executeCommand(ZuCommandIds::activateTool(ZuPDFToolId::TextNote),
                                             &on);
    // Lets the activation take full effect before the click that places the note.
    QCoreApplication::processEvents();
    click(p_pos);
    // Gives the pop-up time to open and take the keyboard before the test looks at it.
    roadtest::settle(100);
  }
  // The notes of the first page, in the page's order.
  QList<FPDF_ZU_ANNOTATION> notes() const {
    // Held over the whole walk, so the count and the indices belong to the same state of the page.
    const ZuEngineLock lock;
    FPDF_DOCUMENT document = view()->pdfDocument()->handle();
    QList<FPDF_ZU_ANNOTATION> list;
    for (int i = 0; i < FPDFDoc_GetPageAnnotCount(document, 0); ++i) {
      FPDF_ZU_ANNOTATION a = FPDFDoc_GetPageAnnot(document, 0, i);
      if (a && FPDFAnnotDict_GetSubtype(a) == FPDF_ANNOT_TEXT)
        list.append(a);
    }
    return list;
  }
};

}  // namespace

// The notes pile up on one page, and each pass checks the newest one for place, focus and text.
TEST(NotePopupRoad, PlacedAtEachEdgeOfTheViewItOpensInsideAndTakesTheTyping) {
  NoteProgram program;
  ASSERT_TRUE(program.ready());
  ZuPDFDocumentSingleView* single = program.single();
  auto* popups = dynamic_cast<ZuPDFCommentPopupManager*>(program.view()->commentPopupManager());
  ASSERT_TRUE(popups);
  // The part of the page the view shows.
  int page = 0;
  const QPointF a = single->mapPoint(QPointF(0, 792), ZuPDFViewCoordSpace::PdfPage,
                                     ZuPDFViewCoordSpace::Widget, &page);
  // Set back to the first page, since the call above got it by pointer and may have changed it.
  page = 0;
  const QPointF b = single->mapPoint(QPointF(612, 0), ZuPDFViewCoordSpace::PdfPage,
                                     ZuPDFViewCoordSpace::Widget, &page);
  // The corners are the page's top left (0, 792) and bottom right (612, 0) in PDF space. The
  // page's rectangle is cut to the widget and taken in by 15 pixels, so each click falls on the
  // page and inside the view.
  const QRect shown = QRectF(a, b)
                          .normalized()
                          .toAlignedRect()
                          .intersected(single->rect())
                          .adjusted(15, 15, -15, -15);
  // Below this size the five points would lie too close together to stand for different edges.
  ASSERT_GT(shown.width(), 200);
  ASSERT_GT(shown.height(), 200);
  // Each case types a word of its own, so text that went to an earlier note cannot pass for the
  // new one's.
  const struct {
    const char* edge;
    QPoint at;
    QString typed;
  } cases[] = {
      {"right", QPoint(shown.right(), shown.center().y()), QStringLiteral("right")},
      {"bottom", QPoint(shown.center().x(), shown.bottom()), QStringLiteral("bottom")},
      {"bottom right", shown.bottomRight(), QStringLiteral("corner")},
      {"left", QPoint(shown.left(), shown.center().y()), QStringLiteral("left")},
      {"top", QPoint(shown.center().x(), shown.top()), QStringLiteral("top")},
  };
  int placed = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edge);
    program.placeNote(c.at);
    const QList<FPDF_ZU_ANNOTATION> notes = program.notes();
    // Each pass must add exactly one note; a click that places none or two ends the test here.
    ASSERT_EQ(notes.size(), ++placed);
    FPDF_ZU_ANNOTATION note = notes.last();
    ZuPDFCommentPopup* popup = nullptr;
    // Pop-ups of earlier notes may still be open, so the new one is picked by its parent.
    for (ZuPDFCommentPopup* open : popups->popups(single))
      if (open->parent() == note)
        popup = open;
    ASSERT_TRUE(popup) << "the new note's pop-up is open";
    popup->updateGeometry(single);
    // Contains means the whole frame: a pop-up that sticks out by one pixel fails.
    EXPECT_TRUE(single->rect().contains(popup->frame()))
        << "pop-up " << popup->frame().x() << "," << popup->frame().y() << " "
        << popup->frame().width() << "x" << popup->frame().height() << " in a view of "
        << single->width() << "x" << single->height();

    // Typed at once, to whatever has the keyboard.
    EXPECT_TRUE(popup->isEditing());
    // Typing goes to the focused widget and not to the pop-up directly, so a wrong focus shows up
    // as missing text below.
    QWidget* keyboard = QApplication::focusWidget();
    ASSERT_TRUE(keyboard);
    QTest::keyClicks(keyboard, c.typed);
    // Writes the text at once instead of waiting for the delay after the last key. It comes before
    // the lock, which is held only for reading the result.
    popups->commitPendingText();
    const ZuEngineLock lock;
    EXPECT_EQ(ZuPDFAnnotationHelper::contents(note), c.typed);
  }
}
