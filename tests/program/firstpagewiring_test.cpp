// What a document's view leaves until its first page is on the screen, wired as the program
// wires it: the outline's rows of a document that opens with its bookmarks. At the paint that
// shows the first page they are not made yet; afterwards they are there and work as ever: a
// bookmark renamed in the panel is saved by the program's save command.

#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardItemModel>
#include <QTest>

#include <memory>
#include <string>

#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "fpdf_doc.h"
#include "fpdfview.h"
#include "mainwindow/zumainwidget.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "panels/zupdfbookmarkssidemenu.h"
#include "panels/zupdfquickaccesssidemenu.h"
#include "tests/program/mainwindowtest.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "widgets/window/zusidemenu.h"

namespace {

// Three pages and an outline of two items; the document asks to open with its outline shown.
std::string outlinedDocument() {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R /Outlines 10 0 R /PageMode /UseOutlines >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>");
  for (int i = 3; i <= 5; ++i)
    b.Object(i, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] >>");
  b.Object(10, "<< /Type /Outlines /First 11 0 R /Last 12 0 R /Count 2 >>");
  b.Object(11, "<< /Title (Start) /Parent 10 0 R /Next 12 0 R /Dest [3 0 R /Fit] >>");
  b.Object(12, "<< /Title (End) /Parent 10 0 R /Prev 11 0 R /Dest [5 0 R /Fit] >>");
  return b.Build();
}

QStringList outlineTitles(const std::string& p_file) {
  QStringList titles;
  const ZuEngineLock locker;
  FPDF_DOCUMENT document = FPDF_LoadDocument(p_file.c_str(), nullptr);
  if (!document)
    return {QStringLiteral("<not opened>")};
  for (FPDF_BOOKMARK item = FPDFBookmark_GetFirstChild(document, nullptr); item;
       item = FPDFBookmark_GetNextSibling(document, item)) {
    unsigned short buffer[256] = {};
    FPDFBookmark_GetTitle(item, buffer, sizeof(buffer));
    titles << QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer));
  }
  FPDF_CloseDocument(document);
  return titles;
}

// Watches the paints of every page view: what the view held at each paint until one of them
// showed its first page.
struct PaintProbe : QObject {
  int paints = 0;
  bool sawFirstPage = false;
  bool outlineLoaded = false;
  bool eventFilter(QObject* p_watched, QEvent* p_event) override {
    if (p_event->type() != QEvent::Paint || sawFirstPage)
      return false;
    auto* single = qobject_cast<ZuPDFDocumentSingleView*>(p_watched);
    ZuPDFDocumentView* view = nullptr;
    for (QObject* up = single; up && !view; up = up->parent())
      view = qobject_cast<ZuPDFDocumentView*>(up);
    if (!view)
      return false;
    // The paint that shows the page sets the flag inside it: what is recorded at the start
    // of the last paint before the flag is what the view held at the first page.
    if (view->isFirstPageShown()) {
      sawFirstPage = true;
      return false;
    }
    ++paints;
    auto* outline = qobject_cast<ZuPDFBookmarksSideMenu*>(
        view->leftSideMenu()->tab(QStringLiteral("bookmarks"))->existingWidget());
    outlineLoaded = outline && outline->isLoaded();
    return false;
  }
};

class FirstPageWiring : public programtest::MainWindowTest {
 protected:
  void SetUp() override {
    keepEverythingInside();
    ASSERT_NO_FATAL_FAILURE(startProgram(QSize(1200, 860)));
  }
};

}  // namespace

TEST_F(FirstPageWiring, TheOutlineComesAfterTheFirstPageAndWorksAsEver) {
  PaintProbe probe;
  qApp->installEventFilter(&probe);
  ASSERT_NO_FATAL_FAILURE(openDocument("outlined.pdf", outlinedDocument(), 0));
  for (int i = 0; i < 200 && !view->isFirstPageShown(); ++i)
    QTest::qWait(10);
  ASSERT_TRUE(view->isFirstPageShown()) << "cannot judge: the first page was never shown";
  QTest::qWait(50);
  qApp->removeEventFilter(&probe);
  ASSERT_GT(probe.paints, 0) << "cannot judge: no paint of the page view was seen";
  EXPECT_FALSE(probe.outlineLoaded) << "the outline's rows were made before the first page";

  // Afterwards: the outline the document asked for, beside the quick-access tiles.
  ZuSideMenuTab* bookmarksTab = view->leftSideMenu()->tab(QStringLiteral("bookmarks"));
  ASSERT_TRUE(bookmarksTab->isVisible()) << "the document opens with its outline shown";
  auto* outline = qobject_cast<ZuPDFBookmarksSideMenu*>(bookmarksTab->existingWidget());
  ASSERT_TRUE(outline);
  for (int i = 0; i < 100 && !outline->isLoaded(); ++i)
    QTest::qWait(10);
  ASSERT_TRUE(outline->isLoaded());
  ASSERT_EQ(outline->model()->rowCount(), 2);
  EXPECT_EQ(outline->model()->item(0)->text(), QStringLiteral("Start"));
  auto* quick = qobject_cast<ZuPDFQuickAccessSideMenu*>(
      view->rightSideMenu()->tab(QStringLiteral("quick"))->existingWidget());
  ASSERT_TRUE(quick);
  EXPECT_TRUE(quick->isVisible());
  EXPECT_EQ(quick->tiles().size(), 6);

  // A bookmark renamed in the panel made later is the document's, and the save writes it.
  outline->model()->item(0)->setText(QStringLiteral("Renamed"));
  QTest::qWait(20);
  EXPECT_TRUE(document->isModified());
  EXPECT_EQ(mainWidget->commandManager()->executeCommand(ZuCommandIds::savePDFDocument(0)), 0);
  QTest::qWait(50);
  EXPECT_EQ(outlineTitles(path), QStringList({"Renamed", "End"}));
}
