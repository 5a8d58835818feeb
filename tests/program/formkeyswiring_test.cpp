// Keys and page turns on a form in the main window as the program wires it: keys that reach no
// field load no page, Tab and typing still fill the fields in, and the pages' open actions run
// for the page the view comes to rest on, not for every page a quick run of turns passes.

#include <gtest/gtest.h>

#include <QCursor>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMutexLocker>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <memory>
#include <string>

#include "forms/zupdfdocumentviewformfield.h"
#include "fpdf_annot.h"
#include "fpdf_formfill.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "tests/common/enginelock.h"
#include "tests/program/mainwindowtest.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewservices.h"

using testengine::locked;

namespace {

// |p_pages| pages, each with the text field "F<page>" near its top and an open action that
// adds "o<page> " to the text field "Log" of the first page.
std::string formPages(int p_pages) {
  testpdf::Builder b;
  std::string kids;
  std::string fields;
  const int first = 10;
  for (int p = 0; p < p_pages; ++p) {
    const int page = first + 3 * p;
    kids += std::to_string(page) + " 0 R ";
    fields += std::to_string(page + 2) + " 0 R ";
    std::string annots = std::to_string(page + 2) + " 0 R";
    if (p == 0)
      annots += " 5 0 R";
    b.Object(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 500] /Contents " +
                       std::to_string(page + 1) + " 0 R /Annots [" + annots +
                       "] /AA << /O << /S /JavaScript /JS (var f = this.getField\\('Log'\\); "
                       "f.value = f.value + 'o" +
                       std::to_string(p) + " ';) >> >> >>");
    b.Stream(page + 1, "", "");
    b.Object(page + 2, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (F" + std::to_string(p) +
                           ") /Rect [40 420 300 450] /F 4 /P " + std::to_string(page) +
                           " 0 R /DA (/Helv 12 Tf 0 g) /MK << /BG [1 1 1] >> >>");
  }
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm 3 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(p_pages) + " >>");
  b.Object(3, "<< /Fields [" + fields +
                  "5 0 R] /DA (/Helv 12 Tf 0 g) /DR << /Font << /Helv 4 0 R >> >> >>");
  b.Object(4, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  b.Object(5,
           "<< /Type /Annot /Subtype /Widget /FT /Tx /T (Log) /Rect [40 40 390 70] /F 4 "
           "/P 10 0 R /DA (/Helv 8 Tf 0 g) >>");
  return b.Build();
}

class FormKeysWiringTest : public programtest::MainWindowTest {
 protected:
  void SetUp() override {
    keepEverythingInside();
    ASSERT_NO_FATAL_FAILURE(startProgram(QSize(1000, 800), [](ZuSettings* p_settings) {
      // The pages' scripts run unasked; the start in a test leaves the view's settings to it.
      p_settings->setValue(QStringLiteral("security/javascript"), 1);
      p_settings->setValue(
          QStringLiteral("msg_overlay/doc_view_msg/acroform_highlighted_fields_hint/show"), false);
      ZuPDFViewServices::setSettings(p_settings);
    }));
    ASSERT_NO_FATAL_FAILURE(openDocument("form.pdf", formPages(30), 300));
    form = dynamic_cast<ZuPDFDocumentViewFormField*>(document->formField());
    ASSERT_TRUE(form);
    single->setFocus();
    // The pointer rests over the view, as it does while a user turns pages.
    QCursor::setPos(single->mapToGlobal(QPoint(single->width() / 2, single->height() / 2)));
    // The view has rested on the first page once the form has taken it as its page.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->currentFormPage() == 0; }, 5000));
  }

  void TearDown() override {
    programtest::MainWindowTest::TearDown();
    ZuPDFViewServices::setSettings(nullptr);
  }

  // The value of the field of that name, read through the engine.
  QString fieldValue(const QString& p_name) {
    const ZuEngineLock locker;
    const int pageCount = document->pageCount();
    for (int p = 0; p < pageCount; ++p) {
      QSharedPointer<ZuPDFPage> page = document->page(p);
      const int count = locked([&] { return FPDFPage_GetAnnotCount(page->handle()); });
      for (int i = 0; i < count; ++i) {
        FPDF_ANNOTATION annot = locked([&] { return FPDFPage_GetAnnot(page->handle(), i); });
        unsigned short buffer[256] = {};
        locked([&] {
          return FPDFAnnot_GetFormFieldName(form->formHandle(), annot,
                                            reinterpret_cast<FPDF_WCHAR*>(buffer), sizeof(buffer));
        });
        const QString name = QString::fromUtf16(buffer);
        unsigned short value[256] = {};
        locked([&] {
          return FPDFAnnot_GetFormFieldValue(form->formHandle(), annot,
                                             reinterpret_cast<FPDF_WCHAR*>(value), sizeof(value));
        });
        locked([&] { return FPDFPage_CloseAnnot(annot); });
        if (name == p_name)
          return QString::fromUtf16(value);
      }
    }
    return QStringLiteral("<no field %1>").arg(p_name);
  }

  ZuPDFDocumentViewFormField* form = nullptr;
};

// A burst of Page Down presses with no field focused: the form environment, which sees every
// key first, loads no page for them (the renderer loads what it draws, on its own threads).
TEST_F(FormKeysWiringTest, KeysWithNoFieldFocusedLoadNoPage) {
  int guiLoads = 0;
  bool counting = false;
  QObject::connect(
      document, &ZuPDFDocument::sAfterPageLoaded, document,
      [&](int) {
        if (counting && QThread::currentThread() == QCoreApplication::instance()->thread())
          ++guiLoads;
      },
      Qt::DirectConnection);
  const int before = single->actualPageNr();
  for (int i = 0; i < 12; ++i) {
    counting = true;
    QTest::keyClick(single, Qt::Key_PageDown);
    counting = false;
  }
  EXPECT_EQ(guiLoads, 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return single->actualPageNr() > before + 5; }, 5000))
      << "the keys turned the pages";
}

// With no field focused Tab focuses the first field of the page in sight; typing and Tab then
// fill the fields in as before, and so does a click into a field.
TEST_F(FormKeysWiringTest, TabAndTypingStillFillTheFieldsIn) {
  QTest::keyClick(single, Qt::Key_Tab);
  QTest::keyClicks(single, QStringLiteral("42"));
  QTest::keyClick(single, Qt::Key_Tab);
  EXPECT_EQ(fieldValue(QStringLiteral("F0")).toStdString(), "42");
  int page = 0;
  const QPoint inField = single
                             ->mapPoint(QPointF(100, 435), ZuPDFViewCoordSpace::PdfPage,
                                        ZuPDFViewCoordSpace::Widget, &page)
                             .toPoint();
  QTest::mouseClick(single, Qt::LeftButton, Qt::NoModifier, inField);
  QTest::keyClick(single, Qt::Key_End);
  QTest::keyClicks(single, QStringLiteral("7x"));
  QTest::keyClick(single, Qt::Key_Backspace);
  QTest::keyClick(single, Qt::Key_Tab);
  EXPECT_EQ(fieldValue(QStringLiteral("F0")).toStdString(), "427");
}

// A click into a field of a later page focuses it and typing fills it in, whether the view
// has rested on that page or the click comes right after the page turn.
TEST_F(FormKeysWiringTest, AClickIntoAFieldOfALaterPageFocusesIt) {
  for (const bool rested : {true, false}) {
    SCOPED_TRACE(rested ? "after the view rested" : "right after the page turn");
    const int target = rested ? 3 : 6;
    for (int i = 0; i < 3; ++i)
      QTest::keyClick(single, Qt::Key_PageDown);
    // Rested: the form has taken the page in sight as its page.
    if (rested) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return form->currentFormPage() == target; }, 5000));
    }
    int page = target;
    const QPoint inField = single
                               ->mapPoint(QPointF(100, 435), ZuPDFViewCoordSpace::PdfPage,
                                          ZuPDFViewCoordSpace::Widget, &page)
                               .toPoint();
    ASSERT_TRUE(single->rect().contains(inField)) << "the field is in sight";
    QTest::mouseClick(single, Qt::LeftButton, Qt::NoModifier, inField);
    QTest::keyClicks(single, QStringLiteral("9"));
    // A click beside the field on the same page ends the typing and keeps the value.
    page = target;
    const QPoint beside = single
                              ->mapPoint(QPointF(200, 300), ZuPDFViewCoordSpace::PdfPage,
                                         ZuPDFViewCoordSpace::Widget, &page)
                              .toPoint();
    QTest::mouseClick(single, Qt::LeftButton, Qt::NoModifier, beside);
    EXPECT_EQ(fieldValue(QStringLiteral("F%1").arg(target)).toStdString(), "9");
  }
}

// The open actions run for the page the view rests on after a quick run of page turns, not
// for the pages passed on the way.
TEST_F(FormKeysWiringTest, TheOpenActionRunsForThePageTheViewRestsOn) {
  EXPECT_EQ(fieldValue(QStringLiteral("Log")).toStdString(), "o0 ");
  for (int i = 0; i < 6; ++i)
    QTest::keyClick(single, Qt::Key_PageDown);
  const int rest = single->actualPageNr();
  ASSERT_GT(rest, 3);
  // Only the page rested on runs its open action: a page passed on the way would have
  // written itself into the log first.
  const QString expected = QStringLiteral("o0 o%1 ").arg(rest);
  EXPECT_TRUE(QTest::qWaitFor([&] { return fieldValue(QStringLiteral("Log")) == expected; },
                              ZuPDFDocumentViewFormField::kPageSettleMs + 5000))
      << fieldValue(QStringLiteral("Log")).toStdString();
  EXPECT_EQ(form->currentFormPage(), rest);
}

// A field in the program's own look (its styled appearance) typed into with a letter no code
// page holds: the face that draws it is embedded as the glyphs drawn, not whole.
class StyledFieldFontWiringTest : public programtest::MainWindowTest {
 protected:
  void SetUp() override {
    keepEverythingInside();
    ASSERT_NO_FATAL_FAILURE(startProgram(QSize(1000, 800), [](ZuSettings* p_settings) {
      p_settings->setValue(
          QStringLiteral("msg_overlay/doc_view_msg/acroform_highlighted_fields_hint/show"), false);
      ZuPDFViewServices::setSettings(p_settings);
    }));
    testpdf::Builder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm 3 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [10 0 R] /Count 1 >>");
    b.Object(3, "<< /Fields [12 0 R] /DA (/Helv 12 Tf 0 g) /DR << /Font << /Helv 4 0 R >> >> >>");
    b.Object(4, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    b.Object(10,
             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 500] /Contents 11 0 R "
             "/Annots [12 0 R] >>");
    b.Stream(11, "", "");
    b.Object(12,
             "<< /Type /Annot /Subtype /Widget /FT /Tx /T (Name) /Rect [40 420 300 450] /F 4 "
             "/P 10 0 R /DA (/Helv 12 Tf 0 g) /ZUPDF_UIStyle 1 >>");
    ASSERT_NO_FATAL_FAILURE(openDocument("styled.pdf", b.Build(), 300));
    single->setFocus();
    QTest::qWait(100);
  }

  void TearDown() override {
    programtest::MainWindowTest::TearDown();
    ZuPDFViewServices::setSettings(nullptr);
  }

  static QString output(const QString& p_program, const QStringList& p_arguments) {
    QProcess process;
    process.start(p_program, p_arguments);
    if (!process.waitForFinished(60000))
      return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
  }
};

TEST_F(StyledFieldFontWiringTest, ALetterOfNoCodePageCarriesOnlyItsGlyphs) {
  int page = 0;
  const QPoint inField = single
                             ->mapPoint(QPointF(100, 435), ZuPDFViewCoordSpace::PdfPage,
                                        ZuPDFViewCoordSpace::Widget, &page)
                             .toPoint();
  QTest::mouseClick(single, Qt::LeftButton, Qt::NoModifier, inField);
  // A Vietnamese letter: no code page has it, an installed face that has it is embedded.
  const QString letter = QStringLiteral("\u1EA1");
  // Typed as the keyboard's input gives a character no key names.
  QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, letter);
  QCoreApplication::sendEvent(single, &press);
  QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, letter);
  QCoreApplication::sendEvent(single, &release);
  QTest::keyClick(single, Qt::Key_Tab);
  QTest::qWait(100);
  const QString saved = QString::fromStdString(dir.File("saved.pdf"));
  document->prepareSave();
  ASSERT_EQ(document->save(saved, 0, nullptr, true, false, -1), ZuPDFDocument::SaveResult::Saved);
  document->finishSave();
  const QString fonts = output(QStringLiteral("pdffonts"), {saved});
  EXPECT_TRUE(fonts.contains(QRegularExpression(
      QStringLiteral("\\n[A-Z]{6}\\+\\S+ +CID TrueType +Identity-H +yes +yes +yes"))))
      << fonts.toStdString();
  EXPECT_LT(QFileInfo(saved).size() - QFileInfo(QString::fromStdString(path)).size(), 60 * 1024);
  EXPECT_TRUE(output(QStringLiteral("pdftotext"), {saved, QStringLiteral("-")}).contains(letter));
}

}  // namespace
