// Page text boxes in a document tab: lifted out of the page while edited and written back at
// their place in the stacking order, their grips, the undo steps of their geometry and
// settings, removing and dissolving.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <cmath>

#include "commands/undo/zucmdbasedundoredohistory.h"
#include "fpdf_edit.h"
#include "interaction/zupdfinteractionmanager.h"
#include "interaction/zupdftexteditinteractable.h"
#include "interaction/zupdftextedittool.h"
#include "interaction/zupdftool.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "model/zupdfpageprivatedata.h"
#include "pdf/doc/fpdf_zu_edit.h"
#include "tests/interaction/interaction_test_util.h"
#include "text/zuftlibrary.h"
#include "text/zuftstartup.h"
#include "text/zupdftextdocumentwriter.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewservices.h"

using interactiontest::Tab;

namespace {

using Record = ZuPDFPagePrivateData::TextDocument;

class TextBoxes : public ::testing::Test {
 protected:
  void SetUp() override {
    ZuPDFPagePrivateData::install();
    if (!ZuFTLibrary::instance()->database())
      ZuFTStartup::startFontLibrary(nullptr);
    ZuFTLibrary::instance()->waitForFontDatabase();
    tab = std::make_unique<Tab>(1);
    tab->activateTool(ZuPDFToolId::HandEditor);
    page = tab->document()->page(0, true);
  }
  void TearDown() override {
    tab->interaction()->clearSelection();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    page.reset();
    tab.reset();
  }
  ZuPDFPagePrivateData::TextDocumentsItem* item() const {
    return ZuPDFTextEditInteractable::itemOf(page.data());
  }
  // A box with text drawn into the page between two rectangles.
  Record* boxWithText(const QString& p_text) {
    const ZuEngineLock lock;
    below = FPDFPageObj_CreateNewRect(0, 0, 5, 5);
    FPDFPage_InsertObject(page->handle(), below, 0);
    ZuTextDocument text;
    ZuTextCharFormat format;
    format.setFontFamily(QStringLiteral("DejaVu Sans"));
    format.setSize(14);
    text.setDefaultCharFormat(format);
    text.setPlainText(p_text);
    text.setSizePt(QSizeF(200, 40));
    text.layout(true);
    Record* record = item()->newTextDocument();
    record->setPosition(QPointF(100, 500));
    record->setSize(QSizeF(200, 40));
    record->setContentSize(QSizeF(200, 40));
    record->setContent(text.toByteArray(true));
    ZuPDFTextDocumentWriter().writeTextDocument(page.data(), record->id(), &text,
                                                record->position(), 0, true, QSizeF(200, 40), false,
                                                nullptr, false, false, nullptr);
    FPDF_PAGEOBJECT above = FPDFPageObj_CreateNewRect(0, 0, 5, 5);
    FPDFPage_InsertObject(page->handle(), above, 0);
    ZuPDFTextDocumentWriter::regeneratePage(page.data());
    return record;
  }
  ZuPDFTextEditInteractable* current() const {
    return qobject_cast<ZuPDFTextEditInteractable*>(tab->interaction()->current().data());
  }
  void select(const QPointF& p_pdf) {
    tab->click(tab->at(0, p_pdf));
    tab->single()->repaint();
    QCoreApplication::processEvents();
  }
  void deselect() {
    tab->interaction()->clearSelection();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  int textObjectIndex(int p_id) const {
    const ZuEngineLock lock;
    ZuPDFTextDocumentWriter writer;
    for (int i = 0; i < FPDFPage_CountObjects(page->handle()); ++i)
      if (writer.markedId(FPDFPage_GetObject(page->handle(), i)) == p_id)
        return i;
    return -1;
  }
  void undo() {
    tab->view()->undo();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  void redo() {
    tab->view()->redo();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Where the box's text stands: right above the rectangle drawn below it.
  int expectedIndex() const {
    const ZuEngineLock lock;
    return FPDFPage_GetObjectIndex(page->handle(), below) + 1;
  }

  std::unique_ptr<Tab> tab;
  QSharedPointer<ZuPDFPage> page;
  FPDF_PAGEOBJECT below = nullptr;
};

// Selecting lifts the box's objects out of the page, the editor draws the text instead;
// deselecting writes them back at their old place, under what covered them before.
TEST_F(TextBoxes, LiftedWhileEditedAndWrittenBackInPlace) {
  Record* record = boxWithText(QStringLiteral("Stacked"));
  EXPECT_EQ(textObjectIndex(record->id()), expectedIndex());
  select(QPointF(150, 480));
  ZuPDFTextEditInteractable* box = current();
  ASSERT_TRUE(box);
  ASSERT_TRUE(box->editor());
  EXPECT_EQ(textObjectIndex(record->id()), -1);
  EXPECT_EQ(box->editor()->document()->toPlainText(), QStringLiteral("Stacked"));
  EXPECT_EQ(tab->view()->pdfDocument()->page(0, true)->plainText().trimmed(), QString());
  deselect();
  EXPECT_EQ(textObjectIndex(record->id()), expectedIndex());
  EXPECT_EQ(page->plainText().trimmed(), QStringLiteral("Stacked"));
}

// The grips: move (0), resize (2) and rotate (5) shown, the others hidden; a resize past the
// top-left corner leaves a box of 0.1 by 0.1; a shift-turn lands on 22.5 degrees; undo brings
// position, size and rotation back together.
TEST_F(TextBoxes, GripsResizeTurnAndUndo) {
  Record* record = boxWithText(QStringLiteral("Grip"));
  select(QPointF(150, 480));
  ZuPDFTextEditInteractable* box = current();
  ASSERT_TRUE(box);
  const QList<ZuPDFInteractableHandle>& grips = box->grips();
  ASSERT_EQ(grips.size(), 8);
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(grips[i].visible, i == 0 || i == 2 || i == 5) << i;
  EXPECT_EQ(grips[0].position, QPointF(100, 500));
  EXPECT_NEAR(grips[2].position.x(), 300, 1e-9);
  EXPECT_NEAR(grips[2].position.y(), 460, 1e-9);
  EXPECT_NEAR(grips[5].position.y(), 510, 1e-9);

  const int before = tab->historySize();
  tab->drag(tab->at(0, QPointF(300, 460)), tab->at(0, QPointF(50, 600)));
  EXPECT_NEAR(record->frameSize().width(), 0.1, 1e-6);
  EXPECT_NEAR(record->frameSize().height(), 0.1, 1e-6);
  EXPECT_EQ(record->position(), QPointF(100, 500));
  EXPECT_EQ(tab->historySize(), before + 1);
  undo();
  EXPECT_EQ(record->frameSize(), QSizeF(200, 40));

  box = current();
  ASSERT_TRUE(box);
  const QPointF rotationGrip = box->grips()[5].position;
  tab->drag(tab->at(0, rotationGrip), tab->at(0, QPointF(260, 560)), Qt::ShiftModifier);
  const double turns = record->rotationValue() / 22.5;
  EXPECT_NEAR(turns, std::round(turns), 1e-9);
  EXPECT_NE(record->rotationValue(), 0);
  undo();
  EXPECT_EQ(record->rotationValue(), 0);
  EXPECT_EQ(record->position(), QPointF(100, 500));
  EXPECT_EQ(record->frameSize(), QSizeF(200, 40));
  redo();
  EXPECT_NEAR(record->rotationValue() / 22.5, std::round(record->rotationValue() / 22.5), 1e-9);
}

// A tab stop change from the editor is one undo step with the old and new distance; with undo
// recording off, changes still apply and nothing is pushed.
TEST_F(TextBoxes, SettingsStepsAndUndoRecordingOff) {
  Record* record = boxWithText(QStringLiteral("Tabs"));
  select(QPointF(150, 480));
  ZuPDFTextEditInteractable* box = current();
  ASSERT_TRUE(box && box->editor());
  const int before = tab->historySize();
  box->editor()->setTabStopDistance(50);
  EXPECT_EQ(record->tabStopDistance, 50);
  EXPECT_EQ(tab->historySize(), before + 1);
  undo();
  EXPECT_EQ(record->tabStopDistance, 30);
  EXPECT_EQ(box->editor()->document()->tabStopDistance(), 30);

  ZuPDFViewServices::settings()->setValue(QStringLiteral("undo_redo/disabled"), true);
  const int quiet = tab->historySize();
  box->editor()->setVerticalTextAlignment(2);
  tab->drag(tab->at(0, QPointF(100, 500)), tab->at(0, QPointF(120, 520)));
  EXPECT_EQ(record->verticalAlignment, 2);
  EXPECT_NEAR(record->position().x(), 120, 1.5);
  EXPECT_EQ(tab->historySize(), quiet);
  ZuPDFViewServices::settings()->setValue(QStringLiteral("undo_redo/disabled"), false);
}

// Undo of a content change on a closed box rewrites it in the page at its old place.
TEST_F(TextBoxes, ContentUndoOnAClosedBoxRewritesThePage) {
  Record* record = boxWithText(QStringLiteral("Before"));
  select(QPointF(150, 480));
  ZuPDFTextEditInteractable* box = current();
  ASSERT_TRUE(box && box->editor());
  tab->key(Qt::Key_End);
  tab->type(QStringLiteral(" after"));
  QTest::qWait(650);
  deselect();
  EXPECT_EQ(page->plainText().trimmed(), QStringLiteral("Before after"));
  undo();
  EXPECT_EQ(page->plainText().trimmed(), QStringLiteral("Before"));
  EXPECT_EQ(textObjectIndex(record->id()), expectedIndex());
  redo();
  EXPECT_EQ(page->plainText().trimmed(), QStringLiteral("Before after"));
}

// "Dissolve text area" keeps the text as page content and removes the box; its undo brings
// the record back without touching the page. "Remove text area" takes the text too.
TEST_F(TextBoxes, DissolveAndRemoveWithUndo) {
  Record* record = boxWithText(QStringLiteral("Dissolved"));
  const int id = record->id();
  select(QPointF(150, 480));
  ASSERT_TRUE(current());
  current()->deleteOrDissolve(true);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(item()->textDocuments().isEmpty());
  EXPECT_EQ(page->plainText().trimmed(), QStringLiteral("Dissolved"));
  undo();
  ASSERT_EQ(item()->textDocuments().size(), 1);
  EXPECT_EQ(item()->textDocuments().first()->id(), id);
  EXPECT_EQ(page->plainText().trimmed(), QStringLiteral("Dissolved"));

  select(QPointF(150, 480));
  ASSERT_TRUE(current());
  current()->deleteOrDissolve(false);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(item()->textDocuments().isEmpty());
  EXPECT_EQ(page->plainText().trimmed(), QString());
  undo();
  ASSERT_EQ(item()->textDocuments().size(), 1);
  EXPECT_EQ(page->plainText().trimmed(), QStringLiteral("Dissolved"));
  EXPECT_EQ(textObjectIndex(id), expectedIndex());
}

// Saving while a box is edited, right after typing, writes its text into the page and its
// latest content into the page's data; editing goes on afterwards.
TEST_F(TextBoxes, SavedWhileEdited) {
  boxWithText(QStringLiteral("Draft"));
  select(QPointF(150, 480));
  ASSERT_TRUE(current() && current()->editor());
  tab->key(Qt::Key_End);
  tab->type(QStringLiteral(" two"));
  const QString path = tab->path() + QStringLiteral(".saved.pdf");
  ZuPDFDocument* document = tab->document();
  document->prepareSave();
  ASSERT_EQ(document->save(path, 0, nullptr, true, false, -1), ZuPDFDocument::SaveResult::Saved);
  document->finishSave();
  tab->single()->repaint();
  QCoreApplication::processEvents();
  ASSERT_TRUE(current());
  EXPECT_TRUE(current()->editor()) << "editing goes on";
  ZuPDFDocument reopened(path, QString());
  ASSERT_EQ(reopened.status(), ZuPDFDocument::Loaded);
  const QSharedPointer<ZuPDFPage> again = reopened.page(0, true);
  EXPECT_EQ(again->plainText().trimmed(), QStringLiteral("Draft two"));
  ZuPDFPagePrivateData::TextDocumentsItem* boxes = ZuPDFTextEditInteractable::itemOf(again.data());
  ASSERT_TRUE(boxes);
  ASSERT_EQ(boxes->textDocuments().size(), 1);
  ZuTextDocument stored;
  stored.fromByteArray(boxes->textDocuments().first()->content(), true, 0);
  EXPECT_EQ(stored.toPlainText(), QStringLiteral("Draft two"));
}

// A tab closed while a box is edited: the box goes later without reaching the closed view.
TEST_F(TextBoxes, TabClosedWhileEdited) {
  boxWithText(QStringLiteral("Closing"));
  select(QPointF(150, 480));
  ASSERT_TRUE(current() && current()->editor());
  page.reset();
  tab.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  tab = std::make_unique<Tab>(1);
  page = tab->document()->page(0, true);
}

// Pasted plain text makes a box fitted to it (one point wider) at the paste position in the
// default face at 12 points, black, and the hand editor selects it; text that comes with file
// addresses is left to the image tool; a click without dragging makes nothing.
TEST_F(TextBoxes, PastedTextAndClicks) {
  tab->activateTool(ZuPDFToolId::TextBox);
  auto* tool = qobject_cast<ZuPDFTextEditTool*>(tab->tools()->tool(ZuPDFToolId::TextBox));
  ASSERT_TRUE(tool);
  QMimeData withUrls;
  withUrls.setText(QStringLiteral("file"));
  withUrls.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/x.png"))});
  EXPECT_FALSE(tool->pasteMimeData(&withUrls, tab->single(), tab->at(0, QPointF(100, 300))));
  QMimeData empty;
  empty.setText(QString());
  EXPECT_FALSE(tool->pasteMimeData(&empty, tab->single(), tab->at(0, QPointF(100, 300))));
  const int before = tab->historySize();
  QMimeData text;
  text.setText(QStringLiteral("Pasted words"));
  ASSERT_TRUE(tool->pasteMimeData(&text, tab->single(), tab->at(0, QPointF(100, 300))));
  ASSERT_EQ(item()->textDocuments().size(), 1);
  Record* record = item()->textDocuments().first();
  EXPECT_NEAR(record->position().x(), 100, 1.5);
  EXPECT_NEAR(record->position().y(), 300, 1.5);
  ZuTextDocument laidOut;
  laidOut.setSizeMode(1);
  laidOut.fromByteArray(record->content(), true, 0);
  laidOut.layout(true);
  EXPECT_NEAR(record->frameSize().width(), laidOut.sizePt().width() + 1, 1e-6);
  const ZuTextCharFormat format = laidOut.firstCharFormat();
  EXPECT_EQ(format.size(), 12);
  EXPECT_EQ(format.color(), QColor(Qt::black));
  EXPECT_TRUE(format.fontFace());
  EXPECT_EQ(tab->historySize(), before + 1);
  EXPECT_EQ(tab->tools()->activeToolId(), ZuPDFToolId::HandEditor);
  EXPECT_TRUE(current());

  deselect();
  tab->activateTool(ZuPDFToolId::TextBox);
  tab->click(tab->at(0, QPointF(300, 300)));
  EXPECT_EQ(item()->textDocuments().size(), 1);
  EXPECT_EQ(tab->tools()->activeToolId(), ZuPDFToolId::TextBox)
      << "the tool stays when nothing was made";
  // Undo of the creation takes the box away; redo brings it back with its id.
  const int id = record->id();
  undo();
  EXPECT_TRUE(item()->textDocuments().isEmpty());
  redo();
  ASSERT_EQ(item()->textDocuments().size(), 1);
  EXPECT_EQ(item()->textDocuments().first()->id(), id);
}

}  // namespace
