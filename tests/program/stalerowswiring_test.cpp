// Rows of the list panels whose object left the document without the panel hearing of it
// (taken out by a step that sends no change report). Clicking, double-clicking and the
// context menu's actions on such a row act on nothing: no crash, the other object of the
// same page is untouched, and the file saved afterwards holds just what it held before.
// A row kept the object's handle as a number before; the stale number then named freed
// memory, or another object made later at the same address.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>
#include <string>

#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "fpdf_annot.h"
#include "fpdf_doc.h"
#include "fpdfview.h"
#include "mainwindow/zumainwidget.h"
#include "model/zupdfannotationhelper.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "panels/zupdfbookmarkpropertiessidemenu.h"
#include "panels/zupdfbookmarkssidemenu.h"
#include "panels/zupdfcommentssidemenu.h"
#include "panels/zupdflinkpropertiessidemenu.h"
#include "panels/zupdflinkssidemenu.h"
#include "pdf/doc/fpdf_zu_bookmark.h"
#include "tests/program/mainwindowtest.h"
#include "tests/program/sidepanels.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "widgets/kit/zumessageinputbox.h"
#include "widgets/kit/zutreeview.h"
#include "widgets/window/zusidemenu.h"

namespace {

// Page 1: notes "Gone" and "Kept", links to pages 3 and 2; page 2 and 3 empty; bookmarks
// "Gone" (to page 3) and "Kept" (to page 2).
std::string twoOfEach() {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R /Outlines 10 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>");
  b.Object(3,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Annots [6 0 R 7 0 R 8 0 R 9 0 "
           "R] >>");
  b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] >>");
  b.Object(5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] >>");
  b.Object(6,
           "<< /Type /Annot /Subtype /Text /Rect [20 700 40 720] /T (Alice) /Contents (Gone) /NM "
           "(n1) >>");
  b.Object(7,
           "<< /Type /Annot /Subtype /Text /Rect [80 700 100 720] /T (Bob) /Contents (Kept) /NM "
           "(n2) >>");
  b.Object(8, "<< /Type /Annot /Subtype /Link /Rect [20 100 200 120] /Dest [5 0 R /Fit] >>");
  b.Object(9, "<< /Type /Annot /Subtype /Link /Rect [20 200 200 220] /Dest [4 0 R /Fit] >>");
  b.Object(10, "<< /Type /Outlines /First 11 0 R /Last 12 0 R /Count 2 >>");
  b.Object(11, "<< /Title (Gone) /Parent 10 0 R /Next 12 0 R /Dest [5 0 R /Fit] >>");
  b.Object(12, "<< /Title (Kept) /Parent 10 0 R /Prev 11 0 R /Dest [4 0 R /Fit] >>");
  return b.Build();
}

QString utf16(const unsigned short* p_buffer) {
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(p_buffer));
}

// What the saved file holds: page 1's annotations ("Text:contents", "Link>page") and the
// outline's titles, in order.
QStringList fileContents(const std::string& p_file) {
  QStringList out;
  const ZuEngineLock locker;
  FPDF_DOCUMENT document = FPDF_LoadDocument(p_file.c_str(), nullptr);
  if (!document)
    return {QStringLiteral("<not opened>")};
  if (FPDF_PAGE page = FPDF_LoadPage(document, 0)) {
    for (int i = 0; i < FPDFPage_GetAnnotCount(page); ++i) {
      FPDF_ANNOTATION annotation = FPDFPage_GetAnnot(page, i);
      const int subtype = FPDFAnnot_GetSubtype(annotation);
      if (subtype == FPDF_ANNOT_LINK) {
        FPDF_DEST dest = FPDFLink_GetDest(document, FPDFAnnot_GetLink(annotation));
        out << QStringLiteral("Link>%1").arg(dest ? FPDFDest_GetDestPageIndex(document, dest) : -1);
      } else {
        unsigned short buffer[256] = {};
        FPDFAnnot_GetStringValue(annotation, "Contents", reinterpret_cast<FPDF_WCHAR*>(buffer),
                                 sizeof(buffer));
        out << QStringLiteral("%1:%2").arg(subtype).arg(utf16(buffer));
      }
      FPDFPage_CloseAnnot(annotation);
    }
    FPDF_ClosePage(page);
  }
  for (FPDF_BOOKMARK item = FPDFBookmark_GetFirstChild(document, nullptr); item;
       item = FPDFBookmark_GetNextSibling(document, item)) {
    unsigned short buffer[256] = {};
    FPDFBookmark_GetTitle(item, buffer, sizeof(buffer));
    out << QStringLiteral("Outline:") + utf16(buffer);
  }
  FPDF_CloseDocument(document);
  return out;
}

// Types |p_text| into the next input box and presses OK, if one comes.
void answerInputBox(const QString& p_text) {
  auto* timer = new QTimer();
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, p_text]() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<ZuMessageInputBox*>(widget);
      if (!box || !box->isVisible())
        continue;
      timer->stop();
      timer->deleteLater();
      QTest::keyClicks(box->textEdit(), p_text);
      box->okButton()->click();
      return;
    }
    if (++*tries > 50) {
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start(10);
}

// Closes the next popup menu, if one comes.
void closeNextMenu() {
  QTimer::singleShot(100, []() {
    if (QWidget* popup = QApplication::activePopupWidget())
      popup->close();
  });
}

class StaleRowsWiring : public programtest::MainWindowTest {
 protected:
  void SetUp() override {
    keepEverythingInside();
    ASSERT_NO_FATAL_FAILURE(startProgram(QSize(1200, 860)));
    ASSERT_NO_FATAL_FAILURE(openDocument("two.pdf", twoOfEach(), 200));
  }

  FPDF_DOCUMENT handle() const { return document->handle(); }

  // The bookmarks panel shown and filled with the document's two items.
  void openBookmarks(ZuPDFBookmarksSideMenu** p_panel) {
    view->leftSideMenu()->setTabOpen(QStringLiteral("bookmarks"), true);
    QTest::qWait(50);
    auto* panel =
        qobject_cast<ZuPDFBookmarksSideMenu*>(view->sidePanel(false, QStringLiteral("bookmarks")));
    ASSERT_TRUE(panel);
    for (int i = 0; i < 100 && !panel->isLoaded(); ++i)
      QTest::qWait(20);
    ASSERT_EQ(panel->model()->rowCount(), 2);
    *p_panel = panel;
  }

  // Page 1's annotation with the contents, or link to the page.
  FPDF_ZU_ANNOTATION annotation(const QString& p_contents, int p_linkTarget = -1) {
    const ZuEngineLock lock;
    for (int i = 0; i < FPDFDoc_GetPageAnnotCount(handle(), 0); ++i) {
      FPDF_ZU_ANNOTATION candidate = FPDFDoc_GetPageAnnot(handle(), 0, i);
      if (p_linkTarget < 0 && ZuPDFAnnotationHelper::contents(candidate) == p_contents)
        return candidate;
      if (p_linkTarget >= 0 && FPDFAnnotDict_GetSubtype(candidate) == FPDF_ANNOT_LINK &&
          i == 2 + (p_linkTarget == 2 ? 0 : 1))
        return candidate;
    }
    return nullptr;
  }

  // Takes the annotation out of page 1 without telling anyone, as a step without a report
  // would.
  void takeOutUnreported(FPDF_ZU_ANNOTATION p_annotation) {
    ASSERT_TRUE(p_annotation);
    ZuPDFAnnotationHelper::removeAnnotationWithDependents(handle(), p_annotation, 0, true);
  }

  // Saves in place and gives what the file holds, one line each.
  std::string saved() {
    document->setModified(true);
    EXPECT_EQ(mainWidget->commandManager()->executeCommand(ZuCommandIds::savePDFDocument(0)), 0);
    (void)QTest::qWaitFor([&] { return !document->isModified(); }, 5000);
    return fileContents(path).join(QLatin1Char('\n')).toStdString();
  }

  int currentPage() const { return single->actualPageNr(); }
};

}  // namespace

TEST_F(StaleRowsWiring, ACommentRowWhoseNoteIsGoneActsOnNothing) {
  view->leftSideMenu()->setTabOpen(QStringLiteral("comments"), true);
  QTest::qWait(50);
  auto* panel =
      qobject_cast<ZuPDFCommentsSideMenu*>(view->sidePanel(false, QStringLiteral("comments")));
  ASSERT_TRUE(panel);
  QTreeWidget* tree = panel->treeWidget();
  QTreeWidgetItem* gone = nullptr;
  for (int i = 0; i < 100 && !gone; ++i) {
    QTest::qWait(20);
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
      if ((*it)->data(0, ZuPDFCommentsSideMenu::ContentsRole).toString() == "Gone")
        gone = *it;
  }
  ASSERT_TRUE(gone);
  ASSERT_NO_FATAL_FAILURE(takeOutUnreported(annotation("Gone")));
  const std::string before = saved();
  ASSERT_EQ(before, "1:Kept\nLink>2\nLink>1\nOutline:Gone\nOutline:Kept");

  // A click, a double-click and the context menu on the row; then what the menu offers.
  tree->scrollToItem(gone);
  const QPoint at = tree->visualItemRect(gone).center();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
  closeNextMenu();
  emit tree->customContextMenuRequested(at);
  QTest::qWait(150);
  for (const char* name : {"marked", "reply"}) {
    SCOPED_TRACE(name);
    tree->setCurrentItem(gone);
    if (std::string(name) == "reply")
      answerInputBox(QStringLiteral("An answer"));
    panel->action(QString::fromLatin1(name))->trigger();
    QTest::qWait(100);
  }
  for (QAction* state : panel->reviewStateActions()) {
    tree->setCurrentItem(gone);
    state->trigger();
  }
  // Last, as it takes the row away.
  tree->setCurrentItem(gone);
  panel->action(QStringLiteral("delete"))->trigger();
  QTest::qWait(50);
  EXPECT_EQ(saved(), before) << "nothing written for the gone note, the kept one unchanged";
}

TEST_F(StaleRowsWiring, ALinkRowWhoseLinkIsGoneActsOnNothing) {
  view->leftSideMenu()->setTabOpen(QStringLiteral("links"), true);
  QTest::qWait(50);
  auto* panel = qobject_cast<ZuPDFLinksSideMenu*>(view->sidePanel(false, QStringLiteral("links")));
  ASSERT_TRUE(panel);
  QTreeWidget* tree = panel->treeWidget();
  for (int i = 0; i < 100 && tree->topLevelItemCount() == 0; ++i)
    QTest::qWait(20);
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  ASSERT_EQ(tree->topLevelItem(0)->childCount(), 2);
  QTreeWidgetItem* gone = tree->topLevelItem(0)->child(0);
  ASSERT_NO_FATAL_FAILURE(takeOutUnreported(annotation(QString(), 2)));
  const std::string before = saved();
  ASSERT_EQ(before, "1:Gone\n1:Kept\nLink>1\nOutline:Gone\nOutline:Kept");
  const int page = currentPage();

  tree->scrollToItem(gone);
  const QPoint at = tree->visualItemRect(gone).center();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
  QTest::qWait(100);
  EXPECT_EQ(currentPage(), page) << "the gone link's target is not followed";
  for (const char* name : {"execute", "edit", "delete"}) {
    SCOPED_TRACE(name);
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    panel->action(QString::fromLatin1(name))->trigger();
    QTest::qWait(100);
  }
  EXPECT_EQ(currentPage(), page);
  EXPECT_EQ(saved(), before) << "the kept link stays";
}

TEST_F(StaleRowsWiring, ABookmarkWhoseOutlineItemIsGoneActsOnNothing) {
  ZuPDFBookmarksSideMenu* panel = nullptr;
  ASSERT_NO_FATAL_FAILURE(openBookmarks(&panel));
  {
    const ZuEngineLock lock;
    ASSERT_TRUE(FPDFBookmark_Delete(handle(), FPDFBookmark_GetFirstChild(handle(), nullptr)));
  }
  const std::string before = saved();
  ASSERT_EQ(before, "1:Gone\n1:Kept\nLink>2\nLink>1\nOutline:Kept");
  const int page = currentPage();

  ZuTreeView* tree = panel->treeView();
  const QModelIndex gone = panel->model()->index(0, 0);
  const QPoint at = tree->visualRect(gone).center();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
  QTest::qWait(100);
  EXPECT_EQ(currentPage(), page) << "the gone item's target is not followed";
  for (const char* name : {"properties", "delete"}) {
    SCOPED_TRACE(name);
    tree->selectionModel()->select(panel->model()->index(0, 0),
                                   QItemSelectionModel::ClearAndSelect);
    panel->action(QString::fromLatin1(name))->trigger();
    QTest::qWait(100);
  }
  EXPECT_EQ(saved(), before) << "the kept item stays";
}

// A properties page left open while its object leaves the document behind its back: Apply
// then writes nothing, neither into the gone object nor into another one.
TEST_F(StaleRowsWiring, ALinkPropertiesPageWhoseLinkIsGoneWritesNothing) {
  ZuPDFLinkPropertiesSideMenu* page = nullptr;
  ASSERT_NO_FATAL_FAILURE(programtest::openFirstLinkProperties(view, 60, &page));
  ASSERT_TRUE(page->linkProperties());
  FPDF_ZU_ANNOTATION shown = page->linkProperties()->annotation();
  ASSERT_TRUE(shown);
  ASSERT_NO_FATAL_FAILURE(takeOutUnreported(shown));
  // No link target any more: the edit that would clear the gone link's destination.
  page->linkTypeComboBox()->setCurrentIndex(0);
  (void)QTest::qWaitFor([&] { return page->applyButton()->isEnabled(); }, 5000);
  ASSERT_TRUE(page->applyButton()->isEnabled());
  page->applyButton()->click();
  QTest::qWait(100);
  const std::string after = saved();
  EXPECT_TRUE(after == "1:Gone\n1:Kept\nLink>1\nOutline:Gone\nOutline:Kept" ||
              after == "1:Gone\n1:Kept\nLink>2\nOutline:Gone\nOutline:Kept")
      << after << "\n(the other link keeps its target)";
}

TEST_F(StaleRowsWiring, ABookmarkPropertiesPageWhoseItemIsGoneWritesNothing) {
  ZuPDFBookmarksSideMenu* panel = nullptr;
  ASSERT_NO_FATAL_FAILURE(openBookmarks(&panel));
  panel->treeView()->selectionModel()->select(panel->model()->index(0, 0),
                                              QItemSelectionModel::ClearAndSelect);
  QAction* properties = panel->action(QStringLiteral("properties"));
  ASSERT_TRUE(properties && properties->isEnabled());
  properties->trigger();
  QTest::qWait(60);
  auto* stack = qobject_cast<QStackedWidget*>(view->sidePanel(true, QStringLiteral("props")));
  ASSERT_TRUE(stack);
  auto* page = qobject_cast<ZuPDFBookmarkPropertiesSideMenu*>(stack->currentWidget());
  ASSERT_TRUE(page);
  auto* label = page->findChild<QLineEdit*>(QStringLiteral("labelLineEdit"));
  ASSERT_TRUE(label);
  ASSERT_EQ(label->text(), QStringLiteral("Gone"));
  {
    const ZuEngineLock lock;
    ASSERT_TRUE(FPDFBookmark_Delete(handle(), FPDFBookmark_GetFirstChild(handle(), nullptr)));
  }
  label->setText(QStringLiteral("Renamed"));
  page->findChild<QComboBox*>(QStringLiteral("linkTypeComboBox"))->setCurrentIndex(0);
  (void)QTest::qWaitFor([&] { return page->applyButton()->isEnabled(); }, 5000);
  ASSERT_TRUE(page->applyButton()->isEnabled());
  page->applyButton()->click();
  QTest::qWait(100);
  EXPECT_EQ(saved(), "1:Gone\n1:Kept\nLink>2\nLink>1\nOutline:Kept")
      << "the kept item keeps its title and target";
}
