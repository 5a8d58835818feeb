// Screenshots of the window chrome: a title-bar window and the three boxes, written as PNG files
// into the folder given as the only argument. Each picture is also checked for the 4-pixel frame
// on all four sides; the exit code is the number of pictures that failed the check.

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>

#include "tools/capture/capture_util.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/kit/zumessagechoicebox.h"
#include "widgets/kit/zumessageinputbox.h"
#include "widgets/kit/zuwidgetservices.h"
#include "widgets/window/zucustomtitlebar.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace {

// Compared exactly with each sampled pixel, alpha included, so a blended or slightly different
// shade counts as a broken frame.
const QColor kFrame(0xd0, 0xd0, 0xd0);

// The outermost 4 pixels on every side carry the frame colour.
QString checkFrame(const QImage& p_image) {
  const int w = p_image.width();
  const int h = p_image.height();
  // Each side is a band: a is its top left corner, step moves along it and count is its length in
  // pixels. For a 560x320 picture the bottom band starts at (0, 316) and runs 560 pixels to the
  // right, and the right band starts at (556, 0) and runs 320 down. The corners belong to two
  // bands and are tested in both.
  const struct {
    const char* side;
    QPoint a;
    QPoint step;
    int count;
  } sides[] = {
      {"top", {0, 0}, {1, 0}, w},
      {"bottom", {0, h - 4}, {1, 0}, w},
      {"left", {0, 0}, {0, 1}, h},
      {"right", {w - 4, 0}, {0, 1}, h},
  };
  for (const auto& side : sides) {
    for (int i = 0; i < side.count; ++i) {
      for (int d = 0; d < 4; ++d) {
        // A horizontal band gains depth downwards, a vertical one to the right. The bottom and
        // right bands already start 4 pixels in, so d = 3 lands on the last row or column: 316 + 3
        // = 319 for a height of 320.
        const QPoint inward = side.step.x() ? QPoint(0, d) : QPoint(d, 0);
        const QPoint p = side.a + side.step * i + inward;
        // The first wrong pixel ends the check, so the message names one spot even when several
        // sides are broken.
        if (p_image.pixelColor(p) != kFrame)
          return QStringLiteral("%1 frame broken at %2,%3").arg(side.side).arg(p.x()).arg(p.y());
      }
    }
  }
  // An empty string stands for an intact frame; capture() relies on this.
  return QString();
}

// Returns 1 for a broken frame and 0 otherwise, so main() can add up the results. The picture is
// saved before it is checked, which leaves a failing one on disk to look at.
int capture(QWidget* p_window, const QString& p_path, QTextStream& p_out) {
  const QImage image = captureWindow(p_window, p_path, p_out);
  const QString problem = checkFrame(image);
  p_out << p_path << " " << image.width() << "x" << image.height() << ": "
        << (problem.isEmpty() ? QStringLiteral("frame ok") : problem) << "\n";
  p_out.flush();
  return problem.isEmpty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QTextStream out(stdout);
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  // Creates missing parent folders too, since saving an image doesn't create them.
  QDir().mkpath(folder);
  int failures = 0;

  ZuCustomTitlebarWindow window;
  window.setWindowTitle(QStringLiteral("Quarterly report 2024.pdf"));
  auto* tool = new QToolButton;
  tool->setText(QStringLiteral("S"));
  tool->setFixedSize(24, 24);
  window.titlebar()->addCustomToolbarWidget(tool);
  auto* content = new QLabel(QStringLiteral("Document area"));
  content->setAlignment(Qt::AlignCenter);
  content->setAutoFillBackground(true);
  window.setCentralWidget(content);
  window.setGeometry(60, 60, 560, 320);
  failures += capture(&window, folder + QStringLiteral("/titlebar_window.png"), out);

  window.setWindowTitle(
      QStringLiteral("A document with a very long name that does not fit "
                     "into the title bar of this window.pdf"));
  window.setGeometry(60, 60, 360, 200);
  failures += capture(&window, folder + QStringLiteral("/titlebar_window_long_title.png"), out);

  // Full screen: the title bar floats at the top right with only its restore button.
  window.showCustomFullScreen();
  failures += capture(&window, folder + QStringLiteral("/titlebar_window_fullscreen.png"), out);
  // Full screen is left and the window hidden before the boxes are captured: the pictures come
  // from the screen, where a leftover window could show up in them.
  window.restoreCustomState();
  window.hide();

  // The box gets the addresses of remember and links, so both are locals of main() that outlive
  // it.
  bool remember = false;
  const QStringList links{QStringLiteral("What's new")};
  // The non-blocking call returns while the box is open, which lets capture() photograph it.
  ZuMessageBox* box = ZuMessageBox::showMessageNonBlocking(
      nullptr, QStringLiteral("Save changes"),
      QStringLiteral("The document \"Quarterly report 2024.pdf\" has been changed. Do you want "
                     "to save the changes?"),
      ZuMessageBox::Yes | ZuMessageBox::No | ZuMessageBox::Cancel, ZuMessageBox::Question,
      QSize(0, 0), false, Qt::AutoText, -1, true, QStringLiteral("Don't ask again"), &remember,
      &links, nullptr);
  failures += capture(box, folder + QStringLiteral("/message_box.png"), out);
  box->close();
  delete box;

  // Shown through capture() and not run as a modal dialog, so no click is needed to go on.
  ZuMessageBox error(nullptr, QStringLiteral("Error"), QStringLiteral("File not found"),
                     ZuMessageBox::Ok, ZuMessageBox::Error);
  failures += capture(&error, folder + QStringLiteral("/message_box_error.png"), out);
  error.hide();

  ZuMessageChoiceBox choice(nullptr, QStringLiteral("Page size"),
                            QStringLiteral("Choose the size of the new pages:"),
                            {QStringLiteral("A4"), QStringLiteral("A5"), QStringLiteral("Letter")},
                            0, ZuMessageBox::Question);
  failures += capture(&choice, folder + QStringLiteral("/choice_box.png"), out);
  choice.hide();

  ZuMessageInputBox input(nullptr, QStringLiteral("Password"),
                          QStringLiteral("The document is protected. Enter its password:"),
                          QStringLiteral("secret"), ZuMessageBox::Warning, false, 0, -1,
                          Qt::AutoText, true, true);
  failures += capture(&input, folder + QStringLiteral("/input_box.png"), out);
  input.hide();

  // Between 0 and 7, one for each picture with a broken frame.
  return failures;
}
