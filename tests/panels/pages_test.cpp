// The pages panel on a 12-page document, wired as start-up wires it: thumbnails made in the
// background, selection, moving pages by dragging, rotating, deleting and inserting pages
// from the dialog, each undone and redone, then saved and read back by qpdf. And the pages
// dialog's own rules.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPageSize>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "appcommands/zuappcommandservices.h"
#include "commands/undo/zuundoredohistoryentry.h"
#include "fpdf_annot.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "panels/zupdfnewdocumentpagesdialog.h"
#include "panels/zupdfpagessidemenu.h"
#include "panels/zupdfpagesview.h"
#include "tests/common/enginelock.h"
#include "tests/panels/panels_test_util.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewservices.h"

using testengine::locked;

namespace {

using panelstest::Tab;
using Button = ZuPDFPageEditActionButtonGraphicItem;

// Twelve pages of 300 x 400 points, page n with a text comment named "pn".
QByteArray twelvePagesPdf() {
  QList<QByteArray> objects;
  QByteArray kids;
  for (int i = 0; i < 12; ++i)
    kids += QByteArray::number(3 + 2 * i) + " 0 R ";
  objects << "<< /Type /Catalog /Pages 2 0 R >>"
          << "<< /Type /Pages /Kids [" + kids + "] /Count 12 >>";
  for (int i = 0; i < 12; ++i) {
    const QByteArray page = QByteArray::number(3 + 2 * i);
    const QByteArray annot = QByteArray::number(4 + 2 * i);
    objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Annots [" + annot + " 0 R] >>"
            << "<< /Type /Annot /Subtype /Text /Rect [20 300 40 320] /NM (p" +
                   QByteArray::number(i + 1) + ") /Contents (page " + QByteArray::number(i + 1) +
                   ") /P " + page + " 0 R >>";
  }
  return panelstest::buildPdf(objects);
}

// The page undo commands find their view through the target the application commands
// register, once.
void installPageCommandTarget() {
  static bool s_installed = false;
  if (s_installed)
    return;
  s_installed = true;
  ZuAppCommandServices::install();
}

// Each page as "name/quarter turns" (name: the comment's NM, or the size for a page without).
QStringList pageStates(ZuPDFDocument* p_document) {
  QStringList states;
  const ZuEngineLock locker;
  for (int i = 0; i < p_document->pageCount(); ++i) {
    QSharedPointer<ZuPDFPage> page = p_document->page(i, true);
    QString name;
    if (page && locked([&] { return FPDFPage_GetAnnotCount(page->handle()); }) > 0) {
      FPDF_ANNOTATION annot = locked([&] { return FPDFPage_GetAnnot(page->handle(), 0); });
      unsigned short buffer[64] = {0};
      locked([&] { return FPDFAnnot_GetStringValue(annot, "NM", buffer, sizeof(buffer)); });
      name = QString::fromUtf16(buffer);
      locked([&] { return FPDFPage_CloseAnnot(annot); });
    } else {
      double w = 0, h = 0;
      p_document->pageSize(i, &w, &h);
      name = QStringLiteral("%1x%2").arg(qRound(w)).arg(qRound(h));
    }
    int rotation = 0;
    p_document->pageRotation(i, &rotation);
    states << name + QLatin1Char('/') + QString::number(rotation);
  }
  return states;
}

QStringList states(const QString& p_text) {
  return p_text.split(QLatin1Char(' '));
}

void sendMouse(QWidget* p_widget,
               QEvent::Type p_type,
               const QPoint& p_pos,
               Qt::MouseButtons p_buttons,
               Qt::KeyboardModifiers p_modifiers = Qt::NoModifier) {
  QMouseEvent event(p_type, p_pos, p_widget->mapToGlobal(p_pos),
                    p_type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, p_buttons,
                    p_modifiers);
  QApplication::sendEvent(p_widget, &event);
}

// |p_count| empty pages of 300 x 400 points.
QByteArray blankPagesPdf(int p_count) {
  QList<QByteArray> objects;
  QByteArray kids;
  for (int i = 0; i < p_count; ++i)
    kids += QByteArray::number(3 + i) + " 0 R ";
  objects << "<< /Type /Catalog /Pages 2 0 R >>"
          << "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(p_count) + " >>";
  for (int i = 0; i < p_count; ++i)
    objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] >>";
  return panelstest::buildPdf(objects);
}

class PagesPanelTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(open(twelvePagesPdf())); }

  void open(const QByteArray& p_pdf) {
    ASSERT_TRUE(m_dir.isValid());
    m_path = m_dir.filePath(QStringLiteral("pages.pdf"));
    QFile file(m_path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(p_pdf);
    file.close();
    installPageCommandTarget();
    m_tab = std::make_unique<Tab>(m_path);
    m_panel = qobject_cast<ZuPDFPagesSideMenu*>(m_tab->openLeftPanel(QStringLiteral("pages")));
    ASSERT_NE(m_panel, nullptr);
    ASSERT_TRUE(m_panel->isInitialised());
  }

  ZuPDFPagesView* view() const { return m_panel->pagesView(); }
  ZuPDFPagesScene* scene() const { return view()->pagesScene(); }
  ZuPDFDocument* document() const { return m_tab->view()->pdfDocument(); }

  QPoint pointOf(const QRectF& p_sceneRect) {
    view()->ensureVisible(p_sceneRect, 10, 10);
    QCoreApplication::processEvents();
    return view()->mapFromScene(p_sceneRect.center());
  }
  // A left click on the page's picture with the modifiers.
  void clickPage(int p_index, Qt::KeyboardModifiers p_modifiers = Qt::NoModifier) {
    ZuPDFPageGraphicItem* item = scene()->pageItem(p_index);
    ASSERT_NE(item, nullptr);
    const QPoint at = pointOf(item->thumbnail()->sceneBoundingRect());
    sendMouse(view()->viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton, p_modifiers);
    sendMouse(view()->viewport(), QEvent::MouseButtonRelease, at, Qt::NoButton, p_modifiers);
  }
  void clickButton(Button::EditActionType p_type, int p_pageNr) {
    for (QGraphicsItem* item : scene()->items()) {
      if (item->type() != Button::Type)
        continue;
      auto* button = static_cast<Button*>(item);
      if (button->actionType() != p_type || button->pageNr() != p_pageNr)
        continue;
      const QPoint at = pointOf(button->sceneBoundingRect());
      sendMouse(view()->viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton);
      sendMouse(view()->viewport(), QEvent::MouseButtonRelease, at, Qt::NoButton);
      return;
    }
    ADD_FAILURE() << "no button " << p_type << " for page " << p_pageNr;
  }
  // Undo gives p_before back, redo p_after.
  void expectUndoRedo(const QStringList& p_before, const QStringList& p_after) {
    m_tab->view()->undo();
    EXPECT_EQ(pageStates(document()), p_before);
    m_tab->view()->redo();
    EXPECT_EQ(pageStates(document()), p_after);
  }

  QTemporaryDir m_dir;
  QString m_path;
  std::unique_ptr<Tab> m_tab;
  ZuPDFPagesSideMenu* m_panel = nullptr;
};

// Answers the next pages dialog: p_fill sets it up, then its Insert or Create button is pressed.
void answerPagesDialog(const std::function<void(ZuPDFNewDocumentPagesDialog*)>& p_fill) {
  auto* timer = new QTimer;
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [timer, p_fill]() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* dialog = top->findChild<ZuPDFNewDocumentPagesDialog*>();
      if (!dialog || !dialog->isVisible())
        continue;
      timer->stop();
      timer->deleteLater();
      p_fill(dialog);
      dialog->findChild<QPushButton*>(QStringLiteral("createButton"))->click();
      return;
    }
  });
  timer->start();
}

// An edit button counts a click only when the button is pressed and let go on it: let go
// elsewhere, even on another button, nothing happens.
TEST_F(PagesPanelTest, AButtonLetGoElsewhereIsNoClick) {
  m_panel->editAction()->trigger();
  ASSERT_TRUE(m_panel->isEditMode());
  Button* first = nullptr;
  Button* other = nullptr;
  for (QGraphicsItem* item : scene()->items()) {
    if (item->type() != Button::Type)
      continue;
    auto* button = static_cast<Button*>(item);
    if (button->actionType() != Button::Insert)
      continue;
    if (button->pageNr() == 1)
      first = button;
    else if (button->pageNr() == 3)
      other = button;
  }
  ASSERT_NE(first, nullptr);
  ASSERT_NE(other, nullptr);
  QSignalSpy clicks(scene(), &ZuPDFPagesScene::sPageEditActionButtonClicked);
  const QPoint from = pointOf(first->sceneBoundingRect());
  sendMouse(view()->viewport(), QEvent::MouseButtonPress, from, Qt::LeftButton);
  const QPoint to = pointOf(other->sceneBoundingRect());
  ASSERT_GT(QLineF(from, to).length(), 100);
  sendMouse(view()->viewport(), QEvent::MouseMove, to, Qt::LeftButton);
  sendMouse(view()->viewport(), QEvent::MouseButtonRelease, to, Qt::NoButton);
  const QPoint blank =
      pointOf(QRectF(scene()->sceneRect().bottomRight() - QPointF(2, 2), QSizeF(1, 1)));
  sendMouse(view()->viewport(), QEvent::MouseButtonPress, blank, Qt::LeftButton);
  sendMouse(view()->viewport(), QEvent::MouseButtonRelease, pointOf(first->sceneBoundingRect()),
            Qt::NoButton);
  EXPECT_EQ(clicks.count(), 0);
  EXPECT_EQ(document()->pageCount(), 12);
}

// A page dragged to the bottom edge of the panel scrolls it while it rests there, and back up
// at the top edge.
TEST_F(PagesPanelTest, ADragAtTheEdgeScrolls) {
  m_panel->editAction()->trigger();
  ASSERT_TRUE(m_panel->isEditMode());
  m_tab->view()->resize(m_tab->view()->width(), 260);
  QCoreApplication::processEvents();
  QScrollBar* bar = view()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0) << "the pages don't fit";
  bar->setValue(0);
  const QPoint from = pointOf(scene()->pageItem(0)->thumbnail()->sceneBoundingRect());
  sendMouse(view()->viewport(), QEvent::MouseButtonPress, from, Qt::LeftButton);
  sendMouse(view()->viewport(), QEvent::MouseMove, from + QPoint(0, 20), Qt::LeftButton);
  ASSERT_TRUE(scene()->isDragging());
  const QPoint bottom(from.x(), view()->viewport()->height() - 3);
  sendMouse(view()->viewport(), QEvent::MouseMove, bottom, Qt::LeftButton);
  QTest::qWait(400);
  const int scrolled = bar->value();
  EXPECT_GT(scrolled, 0);
  // Away from the edges it stays.
  const QPoint middle(from.x(), view()->viewport()->height() / 2);
  sendMouse(view()->viewport(), QEvent::MouseMove, middle, Qt::LeftButton);
  const int resting = bar->value();
  QTest::qWait(200);
  EXPECT_EQ(bar->value(), resting);
  sendMouse(view()->viewport(), QEvent::MouseMove, QPoint(from.x(), 2), Qt::LeftButton);
  QTest::qWait(400);
  EXPECT_LT(bar->value(), resting);
  sendMouse(view()->viewport(), QEvent::MouseButtonRelease, QPoint(from.x(), 2), Qt::NoButton);
  const int released = bar->value();
  QTest::qWait(100);
  EXPECT_EQ(bar->value(), released) << "the scrolling ends with the drag";
}

TEST_F(PagesPanelTest, ThumbnailsArriveFromTheBackgroundRenderer) {
  ASSERT_NE(scene(), nullptr);
  EXPECT_EQ(scene()->pageItems().size(), 12);
  ASSERT_TRUE(panelstest::waitFor([&] {
    ZuPDFPageGraphicItem* first = scene()->pageItem(0);
    return first && first->thumbnail()->hasImage();
  }));
  ASSERT_NE(view()->pageRenderer(), nullptr);
  EXPECT_GT(view()->pageRenderer()->renderCount(), 0);
  // The picture is a page: white with the comment's icon somewhere.
  const QImage image = scene()->pageItem(0)->thumbnail()->image();
  EXPECT_EQ(image.size(), scene()->pageItem(0)->thumbnail()->pictureSize());
  EXPECT_EQ(QColor(image.pixel(image.width() / 2, image.height() - 2)), QColor(Qt::white));
  // The first page is the actual page.
  EXPECT_EQ(scene()->pageItem(0)->childItems().last()->isVisible(), true);
  EXPECT_EQ(scene()->pageItem(1)->childItems().last()->isVisible(), false);
}

// The actual-page frame follows the view's page turns, forward and back, and stays on one page
// when the thumbnails are laid out anew in between.
TEST_F(PagesPanelTest, TheActualPageFrameFollowsThePageTurns) {
  ASSERT_NE(scene(), nullptr);
  ZuPDFDocumentSingleView* single = m_tab->view()->activeSingleView();
  auto framed = [&] {
    QList<int> pages;
    for (ZuPDFPageGraphicItem* item : scene()->pageItems())
      if (item->childItems().last()->isVisible())
        pages.append(item->pageIndex());
    return pages;
  };
  EXPECT_EQ(framed(), QList<int>({0}));
  for (int page : {5, 2, 11, 0, 7}) {
    single->goToPage(2, page, true, false, false);
    QTest::qWait(20);
    EXPECT_EQ(framed(), QList<int>({page})) << page;
  }
  view()->relayout(nullptr);
  EXPECT_EQ(framed(), QList<int>({7}));
  single->goToPage(2, 3, true, false, false);
  QTest::qWait(20);
  EXPECT_EQ(framed(), QList<int>({3}));
}

// While a box or dialog runs its own loop (a script's alert at open, the Print dialog), the
// renders for the views come back empty; right after it the thumbnails in sight are drawn.
TEST_F(PagesPanelTest, ThumbnailsAreDrawnRightAfterABoxsLoop) {
  ASSERT_NE(scene(), nullptr);
  ASSERT_TRUE(panelstest::waitFor([&] { return scene()->pageItem(0)->thumbnail()->hasImage(); }));
  const auto inSight = [&] {
    QList<ZuPDFPageThumbnailGraphicItem*> items;
    const QRectF visible = view()->mapToScene(view()->viewport()->rect()).boundingRect();
    for (ZuPDFPageGraphicItem* item : scene()->pageItems())
      if (item->thumbnail()->sceneBoundingRect().intersects(visible))
        items << item->thumbnail();
    return items;
  };
  ASSERT_FALSE(inSight().isEmpty());
  {
    const ZuPDFLibrary::NestedLoopGuards box;
    for (ZuPDFPageThumbnailGraphicItem* thumb : inSight())
      thumb->dropImage();
    view()->viewport()->update();
    QTest::qWait(300);
  }
  ASSERT_TRUE(panelstest::waitFor([&] {
    for (ZuPDFPageThumbnailGraphicItem* thumb : inSight())
      if (!thumb->hasImage())
        return false;
    return true;
  })) << "every thumbnail in sight drawn again, with nothing else happening";
}

TEST_F(PagesPanelTest, SelectionByMouseAndKeyboard) {
  clickPage(2);
  EXPECT_EQ(scene()->selectedPageIndices(), QList<int>({2}));
  EXPECT_EQ(m_tab->view()->activeSingleView()->actualPageNr(), 2);
  clickPage(4, Qt::ShiftModifier);
  EXPECT_EQ(scene()->selectedPageIndices(), QList<int>({2, 3, 4}));
  EXPECT_EQ(scene()->mainSelectedItem()->pageIndex(), 4);
  clickPage(7, Qt::ControlModifier);
  EXPECT_EQ(scene()->selectedPageIndices(), QList<int>({2, 3, 4, 7}));
  // Control+click on a selected page keeps it and makes it the main one.
  clickPage(3, Qt::ControlModifier);
  EXPECT_EQ(scene()->selectedPageIndices(), QList<int>({2, 3, 4, 7}));
  EXPECT_EQ(scene()->mainSelectedItem()->pageIndex(), 3);
  // Keys: right on the last page stays there; Shift extends from the run's far end.
  clickPage(11);
  QKeyEvent right(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
  QApplication::sendEvent(view(), &right);
  EXPECT_EQ(scene()->selectedPageIndices(), QList<int>({11}));
  QKeyEvent shiftLeft(QEvent::KeyRelease, Qt::Key_Left, Qt::ShiftModifier);
  QApplication::sendEvent(view(), &shiftLeft);
  QApplication::sendEvent(view(), &shiftLeft);
  EXPECT_EQ(scene()->selectedPageIndices(), QList<int>({9, 10, 11}));
  EXPECT_EQ(scene()->mainSelectedItem()->pageIndex(), 9);
  // Delete does nothing outside edit mode.
  QKeyEvent del(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(view(), &del);
  EXPECT_EQ(document()->pageCount(), 12);
}

TEST_F(PagesPanelTest, PrintRangesMergeSelectedPages) {
  using Ranges = QList<QPair<int, int>>;
  EXPECT_EQ(ZuPDFPagesSideMenu::pageRanges({6, 0, 2, 1, 4}), Ranges({{0, 2}, {4, 4}, {6, 6}}));
  EXPECT_EQ(ZuPDFPagesSideMenu::pageRanges({}), Ranges());
  // Without the program's printer printing is off.
  EXPECT_FALSE(m_panel->printAction()->isEnabled());
  // With it, printing is on with a document whether or not a page is selected: no selection
  // prints the page the view shows, a selection its pages.
  QList<Ranges> printed;
  ZuPDFPagesSideMenu::setPrintRunner(
      [&printed](ZuPDFDocumentView*, const Ranges& p_ranges) { printed.append(p_ranges); });
  m_panel->updatePrintAction();
  ASSERT_TRUE(scene()->selectedPageIndices().isEmpty());
  EXPECT_TRUE(m_panel->printAction()->isEnabled());
  m_tab->view()->activeSingleView()->goToPage(2, 5, true, false, false);
  QTest::qWait(50);
  m_panel->printAction()->trigger();
  clickPage(2);
  clickPage(3, Qt::ShiftModifier);
  EXPECT_TRUE(m_panel->printAction()->isEnabled());
  m_panel->printAction()->trigger();
  ZuPDFPagesSideMenu::setPrintRunner(nullptr);
  m_panel->updatePrintAction();
  EXPECT_EQ(printed, (QList<Ranges>{Ranges({{5, 5}}), Ranges({{2, 3}})}));
}

TEST_F(PagesPanelTest, ThumbnailSizesStopAtBothEnds) {
  for (int i = 0; i < 10; ++i)
    m_panel->zoomInAction()->trigger();
  EXPECT_EQ(m_panel->thumbnailSizeIndex(), 8);
  EXPECT_FALSE(m_panel->zoomInAction()->isEnabled());
  for (int i = 0; i < 10; ++i)
    m_panel->zoomOutAction()->trigger();
  EXPECT_EQ(m_panel->thumbnailSizeIndex(), 0);
  EXPECT_FALSE(m_panel->zoomOutAction()->isEnabled());
  EXPECT_TRUE(m_panel->zoomInAction()->isEnabled());
}

TEST_F(PagesPanelTest, WithUndoOffAnEditIsMadeButNotRecorded) {
  m_tab->settings().setValue(QStringLiteral("undo_redo/disabled"), true);
  m_panel->editAction()->trigger();
  clickPage(3);
  clickButton(Button::RotateLeft, 3);
  EXPECT_EQ(pageStates(document()).at(3), QStringLiteral("p4/3"));
  EXPECT_EQ(m_tab->view()->currentUndoRedoCmd(), nullptr);
  // Moving down one place from the button.
  clickButton(Button::MoveDown, 3);
  EXPECT_EQ(pageStates(document()).mid(3, 2), QStringList({"p5/0", "p4/3"}));
  EXPECT_EQ(scene()->mainSelectedItem()->pageIndex(), 4);
  EXPECT_EQ(m_tab->view()->currentUndoRedoCmd(), nullptr);
}

TEST_F(PagesPanelTest, EditPagesUndoRedoSaveAndReopen) {
  m_panel->editAction()->trigger();
  ASSERT_TRUE(m_panel->isEditMode());
  QStringList state = pageStates(document());
  ASSERT_EQ(state, states("p1/0 p2/0 p3/0 p4/0 p5/0 p6/0 p7/0 p8/0 p9/0 p10/0 p11/0 p12/0"));

  // Pages 3 to 5 dragged after page 9.
  clickPage(2);
  clickPage(4, Qt::ShiftModifier);
  ASSERT_EQ(scene()->selectedPageIndices(), QList<int>({2, 3, 4}));
  ZuPDFPageGraphicItem* target = scene()->pageItem(8);
  const QPoint from = pointOf(scene()->pageItem(3)->thumbnail()->sceneBoundingRect());
  sendMouse(view()->viewport(), QEvent::MouseButtonPress, from, Qt::LeftButton);
  sendMouse(view()->viewport(), QEvent::MouseMove, from + QPoint(0, 30), Qt::LeftButton);
  const QRectF cell = target->rect();
  const QPoint to = pointOf(QRectF(cell.center().x(), cell.bottom() - 2, 1, 1));
  sendMouse(view()->viewport(), QEvent::MouseMove, to, Qt::LeftButton);
  sendMouse(view()->viewport(), QEvent::MouseButtonRelease, to, Qt::NoButton);
  QStringList moved = states("p1/0 p2/0 p6/0 p7/0 p8/0 p9/0 p3/0 p4/0 p5/0 p10/0 p11/0 p12/0");
  EXPECT_EQ(pageStates(document()), moved);
  // The drag is one step of one command, however far the pages went.
  ZuUndoRedoHistoryEntry* step = m_tab->view()->currentUndoRedoCmd();
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->commands().size(), 1);
  EXPECT_EQ(scene()->selectedPageIndices(), QList<int>({6, 7, 8}));
  expectUndoRedo(state, moved);

  // The first two pages turned right.
  clickPage(0);
  clickPage(1, Qt::ControlModifier);
  clickButton(Button::RotateRight, 1);
  QStringList rotated = states("p1/1 p2/1 p6/0 p7/0 p8/0 p9/0 p3/0 p4/0 p5/0 p10/0 p11/0 p12/0");
  EXPECT_EQ(pageStates(document()), rotated);
  expectUndoRedo(moved, rotated);

  // The last page deleted with the Delete key.
  clickPage(11);
  QKeyEvent del(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(view(), &del);
  QStringList deleted = states("p1/1 p2/1 p6/0 p7/0 p8/0 p9/0 p3/0 p4/0 p5/0 p10/0 p11/0");
  EXPECT_EQ(pageStates(document()), deleted);
  expectUndoRedo(rotated, deleted);

  // Two blank A5 pages inserted at the end from the dialog.
  clickPage(10);
  answerPagesDialog([](ZuPDFNewDocumentPagesDialog* p_dialog) {
    auto* formats = p_dialog->findChild<QComboBox*>(QStringLiteral("stdDINFormatsComboBox"));
    formats->setCurrentIndex(formats->findData(int(QPageSize::A5)));
    p_dialog->findChild<QSpinBox*>(QStringLiteral("countPagesSpinBox"))->setValue(2);
  });
  clickButton(Button::Insert, 11);
  QStringList inserted = deleted;
  inserted << QStringLiteral("420x595/0") << QStringLiteral("420x595/0");
  EXPECT_EQ(pageStates(document()), inserted);
  EXPECT_EQ(scene()->pageItems().size(), 13);
  expectUndoRedo(deleted, inserted);

  const QString saved = m_dir.filePath(QStringLiteral("saved.pdf"));
  ASSERT_EQ(document()->save(saved, 0, nullptr, true, false, 0), ZuPDFDocument::SaveResult::Saved);
  {
    ZuPDFDocument reopened(saved, QString());
    ASSERT_EQ(reopened.status(), 0);
    EXPECT_EQ(pageStates(&reopened), inserted);
  }

  // qpdf reads the same order, turns and sizes, and each comment on its page.
  QProcess qpdf;
  qpdf.start(QStringLiteral("qpdf"),
             {QStringLiteral("--json=2"), QStringLiteral("--json-key=pages"),
              QStringLiteral("--json-key=qpdf"), saved});
  ASSERT_TRUE(qpdf.waitForFinished(30000));
  const QJsonObject json = QJsonDocument::fromJson(qpdf.readAllStandardOutput()).object();
  const QJsonObject objects = json.value(QStringLiteral("qpdf")).toArray().at(1).toObject();
  auto object = [&](const QString& p_ref) {
    return objects.value(QStringLiteral("obj:") + p_ref)
        .toObject()
        .value(QStringLiteral("value"))
        .toObject();
  };
  const QJsonArray pages = json.value(QStringLiteral("pages")).toArray();
  ASSERT_EQ(pages.size(), 13);
  QStringList read;
  for (const QJsonValue& entry : pages) {
    const QString ref = entry.toObject().value(QStringLiteral("object")).toString();
    const QJsonObject page = object(ref);
    const QJsonArray box = page.value(QStringLiteral("/MediaBox")).toArray();
    const int rotation = page.value(QStringLiteral("/Rotate")).toInt() / 90;
    QString name =
        QStringLiteral("%1x%2").arg(qRound(box.at(2).toDouble())).arg(qRound(box.at(3).toDouble()));
    const QJsonArray annots = page.value(QStringLiteral("/Annots")).toArray();
    if (!annots.isEmpty()) {
      ASSERT_EQ(annots.size(), 1);
      const QJsonObject annot = object(annots.at(0).toString());
      EXPECT_EQ(annot.value(QStringLiteral("/P")).toString(), ref);
      name = annot.value(QStringLiteral("/NM")).toString().mid(2);
    }
    read << name + QLatin1Char('/') + QString::number(rotation);
  }
  EXPECT_EQ(read, inserted);
}

// ---- The pages dialog ----

struct DialogTest : ::testing::Test {
  void SetUp() override {
    ZuPDFViewServices::setSettings(&m_settings);
    m_settings.setValue(QStringLiteral("measure/unit"), 1);
  }
  void TearDown() override { ZuPDFViewServices::setSettings(nullptr); }
  ZuSettings m_settings;
};

template <typename T>
T* child(QWidget* p_dialog, const char* p_name) {
  return p_dialog->findChild<T*>(QString::fromLatin1(p_name));
}

// Shown at its smallest, every label of the dialog shows its whole text.
TEST_F(DialogTest, LabelsKeepTheirWholeText) {
  for (int insert : {0, 1}) {
    ZuPDFNewDocumentPagesDialog dialog(nullptr, insert, QSizeF(595.275590551181, 841.8897637795275),
                                       1, QString());
    dialog.show();
    dialog.resize(dialog.minimumSizeHint());
    QCoreApplication::processEvents();
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
      if (!label->isVisible() || label->text().isEmpty() || label->wordWrap() ||
          label->textFormat() == Qt::RichText || label->text().contains(QLatin1Char('<')))
        continue;
      EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
          << insert << " " << label->text().toStdString();
    }
  }
}

TEST_F(DialogTest, SizesFormatsAndUnits) {
  // A4 landscape is no standard entry: user defined, landscape, in the settings unit (cm).
  ZuPDFNewDocumentPagesDialog landscape(nullptr, 0, QSizeF(841.8897637795275, 595.275590551181), 0,
                                        QString());
  EXPECT_EQ(child<QComboBox>(&landscape, "stdDINFormatsComboBox")->currentIndex(), 0);
  EXPECT_TRUE(child<QRadioButton>(&landscape, "landscapeRadioButton")->isChecked());
  EXPECT_NEAR(child<QDoubleSpinBox>(&landscape, "widthDoubleSpinBox")->value(), 29.7, 1e-3);
  EXPECT_EQ(child<QSpinBox>(&landscape, "countPagesSpinBox")->value(), 1);
  EXPECT_EQ(child<QLineEdit>(&landscape, "titleLineEdit")->text(), QStringLiteral("Unnamed"));

  ZuPDFNewDocumentPagesDialog dialog(nullptr, 1, QSizeF(595.275590551181, 841.8897637795275), 1,
                                     QString());
  auto* formats = child<QComboBox>(&dialog, "stdDINFormatsComboBox");
  EXPECT_EQ(formats->itemData(formats->currentIndex()).toInt(), int(QPageSize::A4));
  EXPECT_EQ(formats->currentText(), QStringLiteral("A4  [ 210mm x 297mm ]"));
  // The preselection keeps the settings unit; choosing a format takes the format's unit.
  EXPECT_EQ(dialog.unit(), 1);
  formats->setCurrentIndex(formats->findData(int(QPageSize::A5)));
  EXPECT_EQ(dialog.unit(), 2);
  auto* width = child<QDoubleSpinBox>(&dialog, "widthDoubleSpinBox");
  auto* height = child<QDoubleSpinBox>(&dialog, "heightDoubleSpinBox");
  EXPECT_DOUBLE_EQ(width->value(), 148);
  // Landscape swaps and keeps A5.
  child<QRadioButton>(&dialog, "landscapeRadioButton")->click();
  EXPECT_DOUBLE_EQ(width->value(), 210);
  EXPECT_DOUBLE_EQ(height->value(), 148);
  EXPECT_EQ(formats->itemData(formats->currentIndex()).toInt(), int(QPageSize::A5));
  // The width unit changes both, converting the values; the setting stays.
  child<QComboBox>(&dialog, "widthUnitComboBox")->setCurrentIndex(3);
  EXPECT_EQ(child<QComboBox>(&dialog, "heightUnitComboBox")->currentIndex(), 3);
  EXPECT_NEAR(width->value(), 210 / 25.4, 1e-4);
  EXPECT_EQ(m_settings.value(QStringLiteral("measure/unit")).toInt(), 1);
  // Typing a width goes back to user defined.
  width->setValue(5);
  EXPECT_EQ(formats->currentIndex(), 0);
  // Accepted: the size in points and the count.
  child<QSpinBox>(&dialog, "countPagesSpinBox")->setValue(3);
  child<QPushButton>(&dialog, "createButton")->click();
  const ZuPDFNewDocumentPagesDialog::Result result = dialog.result();
  EXPECT_FALSE(result.cancelled);
  EXPECT_NEAR(result.pageSize.width(), 360, 1e-3);
  EXPECT_EQ(result.pageCount, 3);
  EXPECT_FALSE(result.importPdf);
  EXPECT_TRUE(result.title.isEmpty());
}

TEST_F(DialogTest, ImportChoosesACheckedFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("report.pdf"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(twelvePagesPdf());
  file.close();
  ZuPDFNewDocumentPagesDialog dialog(nullptr, 1, QSizeF(100, 100), 1, QString());
  child<QRadioButton>(&dialog, "typeImportPDFRadioButton")->click();
  dialog.chooseFile(path);
  auto* line = child<QLineEdit>(&dialog, "pdfFileLineEdit");
  EXPECT_EQ(line->text(), QStringLiteral("report.pdf  [12 page(s)]"));
  EXPECT_EQ(line->toolTip(), path);
  EXPECT_TRUE(line->property("valid").toBool());
  child<QRadioButton>(&dialog, "selectSomePagesRadioButton")->click();
  EXPECT_TRUE(child<QLineEdit>(&dialog, "pageSelectionLineEdit")->isEnabled());
  child<QLineEdit>(&dialog, "pageSelectionLineEdit")->setText(QStringLiteral("2-4"));
  child<QPushButton>(&dialog, "createButton")->click();
  const ZuPDFNewDocumentPagesDialog::Result result = dialog.result();
  ASSERT_FALSE(result.cancelled);
  EXPECT_TRUE(result.importPdf);
  EXPECT_EQ(result.filePath, path);
  EXPECT_TRUE(result.someSelection);
  EXPECT_EQ(result.pageRanges.size(), 1);
  EXPECT_FALSE(result.pageSize.isValid());
  EXPECT_EQ(result.pageCount, 0);
}

}  // namespace

// 50,000 pages: items only for the pages near the view, each in its page's cell, the selection
// kept for pages scrolled far away, and a page chosen far off brought into sight with its item.
class LargePagesPanelTest : public PagesPanelTest {
 protected:
  static constexpr int kPages = 50000;
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(open(blankPagesPdf(kPages))); }

  // Every item stands in its page's cell and shows its page's number and selection.
  void expectItemsInTheirCells() {
    for (ZuPDFPageGraphicItem* item : scene()->pageItems()) {
      const int page = item->pageIndex();
      ASSERT_GE(page, 0);
      EXPECT_EQ(item->rect(), scene()->cellRect(page)) << page;
      EXPECT_EQ(item->label()->text(), QString::number(page + 1));
      EXPECT_EQ(item->selectionState(), scene()->selectionState(page)) << page;
    }
  }
  // The items of the pages whose cells are in sight, by page.
  QList<int> pagesInSight() {
    const QRectF visible = view()->mapToScene(view()->viewport()->rect()).boundingRect();
    QList<int> pages;
    for (int page = 0; page < kPages; ++page)
      if (scene()->cellRect(page).intersects(visible))
        pages << page;
    return pages;
  }
  void expectEveryPageInSightHasItsItem() {
    const QList<int> pages = pagesInSight();
    ASSERT_FALSE(pages.isEmpty());
    for (int page : pages)
      EXPECT_NE(scene()->pageItem(page), nullptr) << page;
  }
};

TEST_F(LargePagesPanelTest, ItemsFollowTheViewAndTheSelectionStaysWithThePages) {
  ASSERT_EQ(scene()->pageCount(), kPages);
  const int bound = ZuPDFPagesView::kMinItems * 10;
  EXPECT_LT(scene()->pageItems().size(), bound);
  EXPECT_LT(scene()->items().size(), bound * 5);
  expectEveryPageInSightHasItsItem();
  expectItemsInTheirCells();

  // Scrolled to the end: the last pages have their items, the first none any more.
  QScrollBar* bar = view()->verticalScrollBar();
  bar->setValue(bar->maximum());
  QCoreApplication::processEvents();
  expectEveryPageInSightHasItsItem();
  expectItemsInTheirCells();
  EXPECT_NE(scene()->pageItem(kPages - 1), nullptr);
  EXPECT_EQ(scene()->pageItem(0), nullptr);
  EXPECT_LT(scene()->pageItems().size(), bound);

  // A click selects the clicked page and turns the document view to it; Shift extends.
  const QList<int> seen = pagesInSight();
  const int clicked = seen.first();
  const int other = seen.last();
  clickPage(clicked);
  EXPECT_EQ(scene()->selectedPageIndices(), QList<int>({clicked}));
  EXPECT_TRUE(panelstest::waitFor(
      [&] { return m_tab->view()->activeSingleView()->actualPageNr() == clicked; }));
  clickPage(other, Qt::ShiftModifier);
  QList<int> range;
  for (int page = clicked; page <= other; ++page)
    range << page;
  EXPECT_EQ(scene()->selectedPageIndices(), range);
  EXPECT_EQ(scene()->mainSelectedPage(), other);

  // Scrolled back to the start the selection is still there, without items of its pages (once
  // the document view has settled on its page, which the panel follows).
  QTest::qWait(300);
  bar->setValue(0);
  QCoreApplication::processEvents();
  ASSERT_EQ(bar->value(), 0);
  EXPECT_EQ(scene()->pageItem(other), nullptr);
  EXPECT_EQ(scene()->selectedPageIndices(), range);
  EXPECT_TRUE(scene()->hasSelection());
  expectItemsInTheirCells();
  // Back at the end, the items show it again.
  bar->setValue(bar->maximum());
  QCoreApplication::processEvents();
  ASSERT_NE(scene()->pageItem(other), nullptr);
  EXPECT_EQ(scene()->pageItem(other)->selectionState(), 1);
  expectItemsInTheirCells();

  // A page chosen far away is scrolled to and has its item, selected, with its picture.
  scene()->selectPage(25000, false);
  QCoreApplication::processEvents();
  ZuPDFPageGraphicItem* middle = scene()->pageItem(25000);
  ASSERT_NE(middle, nullptr);
  EXPECT_EQ(middle->selectionState(), 1);
  EXPECT_TRUE(pagesInSight().contains(25000));
  EXPECT_EQ(scene()->selectedPageIndices(), QList<int>({25000}));
  EXPECT_TRUE(panelstest::waitFor(
      [&] { return m_tab->view()->activeSingleView()->actualPageNr() == 25000; }));
  EXPECT_TRUE(panelstest::waitFor([&] {
    ZuPDFPageGraphicItem* item = scene()->pageItem(25000);
    return item && item->thumbnail()->hasImage();
  }));
  // The arrow key goes on from there.
  QKeyEvent right(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
  QApplication::sendEvent(view(), &right);
  EXPECT_EQ(scene()->selectedPageIndices(), QList<int>({25001}));

  // Edit mode: insert buttons only about the pages with items, each at its place.
  m_panel->editAction()->trigger();
  QCoreApplication::processEvents();
  expectItemsInTheirCells();
  int inserts = 0;
  bool beforeMain = false;
  for (QGraphicsItem* item : scene()->items()) {
    if (item->type() != Button::Type)
      continue;
    auto* button = static_cast<Button*>(item);
    if (button->actionType() != Button::Insert)
      continue;
    ++inserts;
    beforeMain = beforeMain || button->pageNr() == 25001;
  }
  EXPECT_GT(inserts, 0);
  EXPECT_LT(inserts, bound * 2);
  EXPECT_TRUE(beforeMain);
  expectEveryPageInSightHasItsItem();
}
