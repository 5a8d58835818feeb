// New documents from images while another document is open with its pages panel drawing
// thumbnails, through the main window as the program wires it: the program goes on answering,
// the new tab opens and the other document stays as it was. (The same from scans is in
// scan_test.cpp.)

#include "tests/images/otherdocument_fixture.h"

using namespace imagestest;

TEST_F(BesideOpenDocumentTest, ThreeImagesBecomeANewTabTwentyTimes) {
  const QColor red(255, 0, 0), blue(0, 0, 255), green(0, 160, 0);
  ASSERT_TRUE(fx::halves(60, 40, red, blue).save(file("one.png")));
  ASSERT_TRUE(fx::halves(40, 60, blue, green).save(file("two.png")));
  ASSERT_TRUE(fx::halves(50, 50, green, red).save(file("three.jpg"), "jpg", 90));
  files = QStringList{file("one.png"), file("two.png"), file("three.jpg")};
  createRepeatedly(ZuCommandIds::NewDocumentFromImageFiles, 3, 20, [this]() {
    return QList<DialogDriver::Step>{addFiles(), pressCreateTimed()};
  });
}
