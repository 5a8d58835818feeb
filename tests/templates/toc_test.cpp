// The table-of-contents options, the collection and numbering of headline marks, and the
// layout and insertion of the table, on documents whose headlines are marked in their content.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "fpdf_annot.h"
#include "fpdf_doc.h"
#include "fpdf_edit.h"
#include "fpdf_text.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "services/zusettings.h"
#include "templates/zupdftableofcontentsgenerator.h"
#include "templates/zupdftocoptions.h"
#include "templates/zupdftocoptionseditwidget.h"
#include "tests/common/text_pdf.h"
#include "tests/interaction/interaction_test_util.h"
#include "tests/pdf/common/test_pdf.h"
#include "text/zuftfontdatabase.h"
#include "text/zuftfontdbface.h"
#include "text/zuftlibrary.h"
#include "text/zutextdocument.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewservices.h"

using interactiontest::Tab;

namespace {

struct Mark {
  int page;
  int level;
  std::string text;
  double y = 700;
};

// A document of |p_pages| pages whose headline lines carry the marks the headline tool writes.
std::string markedDocument(int p_pages, const std::vector<Mark>& p_marks) {
  std::vector<std::string> contents(p_pages);
  int group = 0;
  for (const Mark& m : p_marks)
    contents[m.page] += texttest::MarkedHeadline(m.level, ++group, 40, m.y, m.text);
  for (std::string& content : contents)
    content += texttest::Line(40, 60, "body", 10);
  return texttest::TextDocument(contents);
}

class TOCTest : public ::testing::Test {
 protected:
  void open(int p_pages, const std::vector<Mark>& p_marks) {
    const std::string file = dir.File("marked.pdf");
    testpdf::WriteFile(file, markedDocument(p_pages, p_marks));
    tab = std::make_unique<Tab>(0, QString::fromStdString(file));
    ASSERT_TRUE(tab->document());
    generator = std::make_unique<ZuPDFTableOfContentsGenerator>(tab->view(), tab->document(),
                                                                ZuPDFTOCOptions());
  }

  // The texts of the generated pages through the engine.
  QString pageText(int p_page) {
    const ZuEngineLock locker;
    FPDF_PAGE page = FPDF_LoadPage(tab->handle(), p_page);
    FPDF_TEXTPAGE text = FPDFText_LoadPage(page);
    const int count = FPDFText_CountChars(text);
    QVector<unsigned short> units(count + 1, 0);
    const int written = FPDFText_GetText(text, 0, count, units.data());
    FPDFText_ClosePage(text);
    FPDF_ClosePage(page);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(units.constData()),
                              std::max(written - 1, 0))
        .simplified();
  }

  QList<const ZuPDFTOCLayoutItem*> entries() const {
    QList<const ZuPDFTOCLayoutItem*> list;
    for (const ZuPDFTOCLayoutItem* item : generator->items())
      if (!item->isTitle)
        list.append(item);
    return list;
  }

  testpdf::TempDir dir;
  std::unique_ptr<Tab> tab;
  std::unique_ptr<ZuPDFTableOfContentsGenerator> generator;
};

}  // namespace

TEST(TOCOptions, DefaultsAndTheDefaultFont) {
  const ZuPDFTOCOptions options;
  EXPECT_TRUE(options.mainHeadlineTitle.isEmpty());
  EXPECT_EQ(options.insertAtPageIndex, 0);
  EXPECT_DOUBLE_EQ(options.pageWidth, 595.2756);
  EXPECT_DOUBLE_EQ(options.pageHeight, 841.8898);
  for (double margin : {options.pageMarginLeft, options.pageMarginTop, options.pageMarginRight,
                        options.pageMarginBottom})
    EXPECT_DOUBLE_EQ(margin, 56.6929);
  const ZuPDFTOCHeadlineStyle& first = options.headlineStyles[0];
  const ZuPDFTOCHeadlineStyle& fourth = options.headlineStyles[3];
  EXPECT_DOUBLE_EQ(fourth.indentation, 85.0394);
  EXPECT_EQ(fourth.fontKey, first.fontKey);
  EXPECT_EQ(fourth.fontSize, 12.0);
  EXPECT_EQ(fourth.pageNrSpacing, first.pageNrSpacing);
  EXPECT_EQ(fourth.numberingDelim, QStringLiteral("."));
  EXPECT_EQ(fourth.numberingPostfix, QStringLiteral(")"));
  EXPECT_FALSE(fourth.numberingEnabled);
  EXPECT_TRUE(fourth.addLink && fourth.pageNrEnabled && !fourth.lineEnabled);
  // The key names "ArialMT" when the database has it, else the face with id 4.
  ZuFTFontDatabase* database = ZuFTLibrary::instance()->database();
  ASSERT_TRUE(database);
  const ZuFTFontDBFace* arial =
      database->faceByPostScriptName(QStringLiteral("ArialMT"), Qt::CaseSensitive, false);
  const ZuFTFontDBFace* expected = arial ? arial : database->faceById(4);
  ASSERT_TRUE(expected);
  EXPECT_EQ(options.mainHeadlineFontKey, expected->key());
  EXPECT_EQ(first.fontKey, expected->key());
  // Copies are deep.
  ZuPDFTOCOptions copy = options;
  copy.headlineStyles[2].numberingPrefix = QStringLiteral("x");
  EXPECT_TRUE(options.headlineStyles[2].numberingPrefix.isEmpty());
}

TEST(TOCNumbering, NumbersAndTheirTexts) {
  struct Case {
    int counter, type;
    const char* text;
  } cases[] = {{0, 0, "1"}, {11, 0, "12"}, {0, 1, "A"},  {27, 1, "B"},
               {2, 2, "c"}, {-1, 1, "@"},  {-1, 2, "`"}, {4, 3, ""}};
  for (const Case& c : cases)
    EXPECT_EQ(ZuPDFTableOfContentsGenerator::formatNumber(c.counter, c.type).toStdString(), c.text)
        << c.counter;

  ZuPDFTOCOptions options;
  for (ZuPDFTOCHeadlineStyle& style : options.headlineStyles) {
    style.numberingEnabled = true;
    style.numberingParentType = 2;
  }
  const auto text = [&](const QVector<int>& p_numbers) {
    return ZuPDFTableOfContentsGenerator::numberingText(p_numbers, options.headlineStyles)
        .toStdString();
  };
  EXPECT_EQ(text({0}), "1)");
  EXPECT_EQ(text({0, 1}), "1.2)");
  EXPECT_EQ(text({1, -1, 0}), "2.0.1)") << "a skipped level keeps -1";
  options.headlineStyles[1].numberingParentType = 1;
  options.headlineStyles[1].numberingType = 2;
  options.headlineStyles[1].numberingPrefix = QStringLiteral("(");
  EXPECT_EQ(text({2, 1}), "(3.b)");
  options.headlineStyles[1].numberingParentType = 0;
  EXPECT_EQ(text({2, 1}), "(b)");
  // A type that prints no number keeps prefix, delimiters and postfix.
  options.headlineStyles[0].numberingType = 5;
  options.headlineStyles[2].numberingType = 5;
  EXPECT_EQ(text({0, 0, 0}), ".a.)");
  options.headlineStyles[2].numberingEnabled = false;
  EXPECT_EQ(text({0, 0, 0}), "");
  EXPECT_EQ(text({}), "");
}

// Collection: document order, top to bottom on a page, levels numbered with skipped levels,
// empty texts dropped; no marks gives false.
TEST_F(TOCTest, CollectsInReadingOrderAndNumbers) {
  open(4, {{2, 1, "Third page first", 700},
           {0, 1, "Lower on the first page", 300},
           {0, 1, "Top of the first page", 700},
           {1, 3, "Deep without a second level", 700},
           {1, 2, "Second level", 500},
           {3, 1, "Last page", 200}});
  ASSERT_TRUE(generator->prepare());
  const QList<ZuPDFTOCHeadline>& headlines = generator->headlines();
  ASSERT_EQ(headlines.size(), 6);
  const char* texts[] = {
      "Top of the first page", "Lower on the first page", "Deep without a second level",
      "Second level",          "Third page first",        "Last page"};
  const QVector<int> numbers[] = {{0}, {1}, {1, -1, 0}, {1, 0}, {2}, {3}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(headlines[i].text.simplified().toStdString(), texts[i]);
    EXPECT_EQ(headlines[i].numbers, numbers[i]) << i;
  }
  EXPECT_EQ(headlines.last().pageIndex, 3);

  open(2, {});
  EXPECT_FALSE(generator->prepare());
}

// Page numbers: shifted by the generated pages behind the insertion point only; the
// page-number column fits the digits of the largest headline page index.
TEST_F(TOCTest, PageNumbersFollowTheInsertionPoint) {
  open(12, {{0, 1, "One"}, {3, 1, "Four"}, {4, 2, "Five"}, {11, 1, "Twelve"}});
  ASSERT_TRUE(generator->prepare());
  struct Case {
    int insertAt;
    std::vector<int> shown;
  } cases[] = {{0, {1, 4, 5, 12}}, {5, {0, 3, 4, 12}}, {4, {0, 3, 5, 12}}, {40, {0, 3, 4, 11}}};
  for (const Case& c : cases) {
    generator->options().insertAtPageIndex = c.insertAt;
    ASSERT_TRUE(generator->layout());
    std::vector<int> shown;
    for (const ZuPDFTOCLayoutItem* item : entries()) {
      shown.push_back(item->shownTargetPageIndex);
      EXPECT_EQ(item->pageIndex, std::min(c.insertAt, 12));
    }
    EXPECT_EQ(shown, c.shown) << "insert at " << c.insertAt;
  }
  // The largest headline index is 11: two nines wide, plus the spacing.
  const ZuPDFTOCHeadlineStyle& style = generator->options().headlineStyles[0];
  std::unique_ptr<ZuTextDocument> nines(
      ZuPDFTableOfContentsGenerator::makeTextDocument(style, QStringLiteral("99"), 0, 0, -1, -1));
  const ZuPDFTOCLayoutItem* entry = entries().first();
  EXPECT_NEAR(entry->pageNrDoc->sizePt().width(), nines->sizePt().width() + style.pageNrSpacing,
              1e-6);
  // With the page number off (level 2 keeps the column) the link area stops short of it.
  const double withNumber = entry->rect.width();
  generator->options().headlineStyles[0].pageNrEnabled = false;
  ASSERT_TRUE(generator->layout());
  EXPECT_NEAR(entries().first()->rect.width(),
              withNumber - nines->sizePt().width() - style.pageNrSpacing, 1e-6);
  EXPECT_FALSE(entries().first()->pageNrDoc);
}

// Layouts that can't be made, levels without size, and long tables breaking over pages.
TEST_F(TOCTest, LayoutLimitsLevelsAndPageBreaks) {
  std::vector<Mark> marks;
  for (int i = 0; i < 90; ++i)
    marks.push_back({i / 3, i % 3 == 0 ? 1 : 2, "Headline number " + std::to_string(i + 1),
                     700.0 - 100 * (i % 3)});
  open(30, marks);
  ASSERT_TRUE(generator->prepare());
  ZuPDFTOCOptions& options = generator->options();
  options.pageMarginLeft = options.pageMarginRight = options.pageMarginTop =
      options.pageMarginBottom = 400;
  EXPECT_FALSE(generator->layout()) << "margins limited to half the page leave no room";
  options = ZuPDFTOCOptions();
  options.pageWidth = 0;
  EXPECT_FALSE(generator->layout());
  options = ZuPDFTOCOptions();
  options.mainHeadlineTitle = QStringLiteral("Contents");
  ASSERT_TRUE(generator->layout());
  ASSERT_EQ(entries().size(), 90);
  int pages = 0;
  double previousTop = 1e9;
  int previousPage = -1;
  for (const ZuPDFTOCLayoutItem* item : generator->items()) {
    EXPECT_GE(item->rect.top(), options.pageMarginBottom - 1e-6)
        << "no entry runs below the content area";
    if (item->pageIndex != previousPage) {
      EXPECT_EQ(item->pageIndex, previousPage < 0 ? 0 : previousPage + 1);
      previousPage = item->pageIndex;
      previousTop = 1e9;
      ++pages;
    }
    EXPECT_LT(item->rect.bottom(), previousTop + 1e-6) << "entries go down the page";
    previousTop = item->rect.bottom();
  }
  EXPECT_GE(pages, 2);
  for (const ZuPDFTOCLayoutItem* item : entries())
    EXPECT_EQ(item->shownTargetPageIndex, item->targetPageIndex + pages);
  // A level without size gets no entries; the others stay.
  options.headlineStyles[1].fontSize = 0;
  ASSERT_TRUE(generator->layout());
  EXPECT_EQ(entries().size(), 30);
  // The preview paints the first page and nothing for other indices.
  const QImage preview = generator->renderPage(0, 0.5);
  EXPECT_EQ(preview.width(), int(0.5 * ZuPDFViewServices::pixelsPerPoint() * options.pageWidth));
  EXPECT_TRUE(generator->renderPage(7, 0.5).isNull());
  int dark = 0;
  for (int y = 0; y < preview.height(); ++y)
    for (int x = 0; x < preview.width(); ++x)
      dark += qGray(preview.pixel(x, y)) < 128;
  EXPECT_GT(dark, 100) << "the entries are painted";
}

// Insertion: pages, texts, leader lines and links; with undo recording off nothing is pushed.
TEST_F(TOCTest, GenerateWritesTextsLinesAndLinks) {
  open(12, {{0, 1, "Intro"}, {4, 2, "Middle part"}, {11, 1, "The end"}});
  ASSERT_TRUE(generator->prepare());
  generator->options().headlineStyles[0].lineEnabled = true;
  generator->options().headlineStyles[0].lineDashPattern = {3, 2};
  generator->options().mainHeadlineTitle = QStringLiteral("Contents");
  ASSERT_TRUE(generator->layout());
  const int history = tab->historySize();
  ZuPDFViewServices::settings()->setValue(QStringLiteral("undo_redo/disabled"), true);
  ASSERT_TRUE(generator->generate());
  ZuPDFViewServices::settings()->setValue(QStringLiteral("undo_redo/disabled"), false);
  EXPECT_EQ(tab->historySize(), history);
  EXPECT_EQ(tab->document()->pageCount(), 13);
  EXPECT_EQ(pageText(0).toStdString(), "Contents Intro 2 Middle part 6 The end 13");
  // Leader lines of level 1, dashed, between the text and the number.
  int paths = 0;
  {
    const ZuEngineLock locker;
    FPDF_PAGE page = FPDF_LoadPage(tab->handle(), 0);
    for (int i = 0; i < FPDFPage_CountObjects(page); ++i) {
      FPDF_PAGEOBJECT object = FPDFPage_GetObject(page, i);
      if (FPDFPageObj_GetType(object) == FPDF_PAGEOBJ_PATH) {
        ++paths;
        EXPECT_EQ(FPDFPageObj_GetDashCount(object), 2);
      }
    }
    // The links go to the headlines' pages.
    std::vector<int> targets;
    for (int i = 0; i < FPDFPage_GetAnnotCount(page); ++i) {
      FPDF_ANNOTATION annotation = FPDFPage_GetAnnot(page, i);
      FPDF_LINK link = FPDFAnnot_GetLink(annotation);
      targets.push_back(
          FPDFDest_GetDestPageIndex(tab->handle(), FPDFLink_GetDest(tab->handle(), link)));
      FPDFPage_CloseAnnot(annotation);
    }
    EXPECT_EQ(targets, (std::vector<int>{1, 5, 12}));
    FPDF_ClosePage(page);
  }
  EXPECT_EQ(paths, 2);
  EXPECT_EQ(generator->createdLinks().size(), 3);
}

// The options window edits the generator's options in place: page range of the insert box,
// the default title, unit changes that leave the stored points alone, per-level edits, the
// line's colour and opacity apart, and "Generate" with options that can't be laid out.
TEST_F(TOCTest, OptionsEditorEditsTheGeneratorsOptions) {
  open(12, {{0, 1, "One"}, {5, 3, "Three"}});
  ASSERT_TRUE(generator->prepare());
  ZuPDFViewServices::settings()->setValue(QStringLiteral("measure/unit"), 4);
  ZuPDFTOCOptionsEditWidget form(nullptr, generator.get());
  ZuPDFTOCOptions& o = generator->options();
  EXPECT_EQ(o.mainHeadlineTitle, QStringLiteral("Table of contents"));
  auto* insert = form.findChild<QSpinBox*>(QStringLiteral("insertAtPageNrSpinBox"));
  EXPECT_EQ(insert->minimum(), 1);
  EXPECT_EQ(insert->maximum(), 13);
  EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("pageCountLabel"))->text(),
            QStringLiteral("/ 12"));
  insert->setValue(13);
  EXPECT_EQ(o.insertAtPageIndex, 12);
  // Units: the shown width follows, the stored one stays.
  auto* width = form.findChild<QDoubleSpinBox*>(QStringLiteral("pageWidthDoubleSpinBox"));
  EXPECT_DOUBLE_EQ(width->value(), 595.2756);
  form.findChild<QComboBox*>(QStringLiteral("hsLineGapUnitComboBox"))->setCurrentIndex(2);
  EXPECT_NEAR(width->value(), 210.0, 1e-4);
  EXPECT_EQ(form.findChild<QComboBox*>(QStringLiteral("pageWidthUnitComboBox"))->currentIndex(), 2);
  EXPECT_DOUBLE_EQ(o.pageWidth, 595.2756);
  form.findChild<QComboBox*>(QStringLiteral("pageWidthUnitComboBox"))->setCurrentIndex(4);
  EXPECT_NEAR(width->value(), 595.2756, 1e-4);
  // The third level's values show; an indentation edit goes to level 3 only.
  auto* level = form.findChild<QComboBox*>(QStringLiteral("hsTypeComboBox"));
  ASSERT_EQ(level->count(), 6);
  EXPECT_EQ(level->itemText(2), QStringLiteral("Headline 3"));
  level->setCurrentIndex(2);
  auto* indentation = form.findChild<QDoubleSpinBox*>(QStringLiteral("hsIdentationDoubleSpinBox"));
  EXPECT_NEAR(indentation->value(), 56.6929, 1e-4);
  indentation->setValue(70);
  EXPECT_DOUBLE_EQ(o.headlineStyles[2].indentation, 70);
  EXPECT_DOUBLE_EQ(o.headlineStyles[1].indentation, 28.3465);
  EXPECT_TRUE(form.isPreviewPending()) << "an edit starts the preview timer";
  // Colour and opacity of the line apart.
  QMetaObject::invokeMethod(&form, "onHsLineOpacityPicked", Q_ARG(double, 0.25));
  QMetaObject::invokeMethod(&form, "onHsLineColorPicked",
                            Q_ARG(ZuPDFColorType, ZuPDFColorTypeColor),
                            Q_ARG(QColor, QColor(255, 0, 0)));
  EXPECT_EQ(o.headlineStyles[2].lineColor.red(), 255);
  EXPECT_NEAR(o.headlineStyles[2].lineColor.alphaF(), 0.25, 0.01);
  QMetaObject::invokeMethod(&form, "onHsLineColorPicked",
                            Q_ARG(ZuPDFColorType, ZuPDFColorTypeAutomatic),
                            Q_ARG(QColor, QColor(0, 255, 0)));
  EXPECT_EQ(o.headlineStyles[2].lineColor.red(), 255) << "a colour of another kind is ignored";
  QMetaObject::invokeMethod(&form, "onHsLineOpacityPicked", Q_ARG(double, 3.0));
  EXPECT_EQ(o.headlineStyles[2].lineColor.alpha(), 255);
  // The preview follows the layout; "Generate" with a width of 0 changes nothing.
  QMetaObject::invokeMethod(&form, "onTOCOptionsDelayedChangedTimerTimeout");
  for (int i = 0; i < 200 && form.isPreviewPending(); ++i)
    QTest::qWait(5);
  EXPECT_FALSE(form.previewLabel()->pixmap(Qt::ReturnByValue).isNull());
  width->setValue(0);
  EXPECT_EQ(o.pageWidth, 0);
  form.findChild<QPushButton*>(QStringLiteral("generateButton"))->click();
  EXPECT_EQ(tab->document()->pageCount(), 12);
}
