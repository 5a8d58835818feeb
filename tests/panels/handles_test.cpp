// The grips a selected comment shows: a press within the 10 x 10 hit square of a grip
// starts its drag even where the painted square is only 6 x 6; one just outside does not.

#include <gtest/gtest.h>

#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>

#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "pdf/annot/fpdf_zu_annot.h"
#include "pdf/annot/fpdf_zu_annot_geometry.h"
#include "tests/panels/panels_test_util.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewtypes.h"

namespace {

class HandlesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    const QString path = m_dir.filePath(QStringLiteral("square.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(panelstest::buildPdf(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Annots [4 0 R] >>",
         "<< /Type /Annot /Subtype /Square /Rect [100 100 200 200] /C [1 0 0] /BS << /W 2 >> "
         "/T (Alice) >>"}));
    file.close();
    m_tab = std::make_unique<panelstest::Tab>(path);
    single()->changeZoom(3, 1.0, nullptr, false);
    single()->setScrollPosition(QPointF(0, 0));
    QCoreApplication::processEvents();
  }

  ZuPDFDocumentSingleView* single() const { return m_tab->view()->activeSingleView(); }
  QPoint at(QPointF p_point) const {
    int page = 0;
    return single()
        ->mapPoint(p_point, ZuPDFViewCoordSpace::PdfPage, ZuPDFViewCoordSpace::Widget, &page)
        .toPoint();
  }
  void send(QEvent::Type p_type,
            QPoint p_pos,
            Qt::MouseButton p_button,
            Qt::MouseButtons p_buttons) {
    QMouseEvent event(p_type, p_pos, single()->mapToGlobal(p_pos), p_button, p_buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(single(), &event);
  }
  void drag(QPoint p_from, QPoint p_to) {
    send(QEvent::MouseMove, p_from, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, p_from, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, (p_from + p_to) / 2, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, p_to, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, p_to, Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
  }
  FS_RECTF rect() const {
    const ZuEngineLock lock;
    FS_RECTF r{};
    FPDFAnnotDict_GetRect(FPDFDoc_GetPageAnnot(m_tab->view()->pdfDocument()->handle(), 0, 0), &r);
    return r;
  }

  QTemporaryDir m_dir;
  std::unique_ptr<panelstest::Tab> m_tab;
};

TEST_F(HandlesTest, GripsTakePressesInTheirHitSquare) {
  // Select the square by its left edge.
  drag(at({100, 150}), at({100, 150}));
  const FS_RECTF before = rect();
  // 4 pixels off the bottom-right grip: outside the painted 6 x 6, inside the 10 x 10.
  const QPoint corner = at({before.right, before.bottom});
  drag(corner + QPoint(4, 4), corner + QPoint(44, 24));
  // The grip lands where the mouse is let go.
  const FS_RECTF resized = rect();
  EXPECT_NEAR(resized.right - before.right, 44, 1.5);
  EXPECT_NEAR(resized.bottom - before.bottom, -24, 1.5);
  EXPECT_NEAR(resized.left, before.left, 0.5);
  m_tab->view()->undo();
  EXPECT_NEAR(rect().right, before.right, 0.5);
  // Select again; 7 pixels off is outside the hit square: no grip drag.
  drag(at({100, 150}), at({100, 150}));
  drag(corner + QPoint(7, 7), corner + QPoint(47, 27));
  EXPECT_NEAR(rect().right, before.right, 0.5);
}

}  // namespace
