/*
 * Drives the print settings widget, the margins editor and ZuRunPrint through their named child
 * controls, then compares the outcome with the settings record, the stored values, the preview
 * picture and the PDF written to disk. The fixture passes the settings store and the last used
 * printer through the static ZuPrintServices, so a test that needs a printer calls keepPdfPrinter
 * before it creates the widget or starts the print. Modal loops are handled by timers started
 * beforehand, which close boxes or type keys while the tested call blocks.
 */
#include <gtest/gtest.h>
#include <QFile>
#include <QSignalSpy>
#include "fpdfview.h"
#include "print/zupdfprintjob.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "print/zupdfprintlayout.h"
#include "print/zupdfprintmarginseditwidget.h"
#include "print/zupdfprintrun.h"
#include "print/zupdfprintsettingswidget.h"
#include "print/zuprintservices.h"
#include "services/zusettings.h"
#include "tests/print/print_test_util.h"
#include "widgets/kit/zumessagebox.h"

namespace {

// Looks a control up by its object name, so renaming a control in the dialog breaks the tests
// here. ASSERT_* cannot be used in a function that returns a value; a missing child is therefore
// reported by name through EXPECT_TRUE.
template <typename T>
T* child(QWidget* p_widget, const char* p_name) {
  T* found = p_widget->findChild<T*>(QString::fromLatin1(p_name));
  EXPECT_TRUE(found) << p_name;
  return found;
}

// Gives each test its own settings store and temporary folder, and resets the state shared through
// ZuPrintServices on both sides of the test.
class PrintDialog : public ::testing::Test {
 protected:
  // The services are static and outlive a test. Without the empty printer here, a test could start
  // with the printer an earlier one had kept.
  void SetUp() override {
    ZuPrintServices::setSettings(&m_store);
    ZuPrintServices::setLastPrinter(QSharedPointer<QPrinter>());
  }
  // Runs before the members are destroyed, so the services do not go on pointing at a store that
  // no longer exists.
  void TearDown() override {
    ZuPrintServices::setSettings(nullptr);
    ZuPrintServices::setLastPrinter(QSharedPointer<QPrinter>());
  }
  // A printer that writes a file, kept as if an earlier print had used it.
  QSharedPointer<QPrinter> keepPdfPrinter() {
    auto printer = QSharedPointer<QPrinter>::create(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    // The file is only named here; it appears in the temporary folder once something is printed.
    printer->setOutputFileName(m_dir.filePath(QStringLiteral("out.pdf")));
    printer->setPageSize(QPageSize(QPageSize::A4));
    // The dialog test expects this value again under print/resolution, and the preview test uses
    // it to compute its scale.
    printer->setResolution(300);
    ZuPrintServices::setLastPrinter(printer);
    return printer;
  }
  QTemporaryDir m_dir;
  ZuSettings m_store;
};

// Which message a box showed, by polling for it while the slot runs its loop.
QString pressAndReadMessage(QPushButton* p_button) {
  // Keeps the longest label text over all boxes seen, and stays empty when no box appears.
  QString shown;
  QTimer timer;
  timer.setInterval(20);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<ZuMessageBox*>(widget);
      if (!box || !box->isVisible())
        continue;
      for (QLabel* label : box->findChildren<QLabel*>()) {
        if (label->text().size() > shown.size())
          shown = label->text();
      }
      box->close();
    }
  });
  // Must start before the click: the click returns only after the slot has finished, and the slot
  // waits in the box's own loop until the timer closes the box.
  timer.start();
  QTest::mouseClick(p_button, Qt::LeftButton);
  return shown;
}

// The document has a page, yet without a printer the page list is empty too. Both reasons to
// refuse hold at once, and the message about the printer is the one that must show.
TEST_F(PrintDialog, WithoutAnyPrinterPrintSaysSo) {
  auto document =
      printtest::OpenDocument(printtest::PagesOfSizes({QSizeF(200, 300)}), m_dir.path());
  ASSERT_TRUE(document);
  printtest::Source source(document.get());
  ZuPDFPrintSettingsWidget widget(nullptr, &source);
  EXPECT_TRUE(widget.printer().isNull());
  EXPECT_TRUE(widget.pageList().isEmpty());
  EXPECT_EQ(pressAndReadMessage(child<QPushButton>(&widget, "printButton")),
            QStringLiteral("Could not print. No printer selected."));
  EXPECT_TRUE(widget.isCanceled());
}

// Follows one record through the dialog: controls change it, printSettings() returns it, and Print
// writes it to the store. The steps build on each other, so a changed selection early on alters
// the page lists expected later.
TEST_F(PrintDialog, ControlsFollowTheSettingsAndTheCopyGoesToTheJob) {
  auto document = printtest::OpenDocument(
      printtest::PagesOfSizes({QSizeF(200, 300), QSizeF(300, 200), QSizeF(200, 300),
                               QSizeF(200, 300), QSizeF(200, 300)}),
      m_dir.path());
  ASSERT_TRUE(document);
  // The current page has index 2, which is page 3 of the document.
  printtest::Source source(document.get(), 2);
  const QSharedPointer<QPrinter> kept = keepPdfPrinter();
  ZuPDFPrintSettingsWidget widget(nullptr, &source);
  ASSERT_EQ(widget.printer(), kept);  // the very printer of the last print
  EXPECT_EQ(widget.pageList(), (QList<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(widget.previewIndex(), 0);

  // Pages 3 to 5: the navigation counts positions in the print run.
  child<QRadioButton>(&widget, "pageRangePagesRadioButton")->click();
  auto* pages = child<QLineEdit>(&widget, "pageRangePagesLineEdit");
  EXPECT_TRUE(pages->isEnabled());
  pages->setText(QStringLiteral(" 3 - 5 "));
  // setText() does not emit editingFinished, so the signal is sent by hand to have the text parsed
  // and written back in its tidy form.
  emit pages->editingFinished();
  EXPECT_EQ(pages->text(), QStringLiteral("3-5"));
  EXPECT_EQ(widget.pageList(), (QList<int>{2, 3, 4}));
  EXPECT_EQ(child<QLabel>(&widget, "previewPageNrLabel")->text(), QStringLiteral("Page 1 of 3"));
  child<QToolButton>(&widget, "previewLastPageButton")->click();
  // Position 2 in the run is the page with index 4 in the document; the run has three entries, so
  // there is no next one.
  EXPECT_EQ(widget.previewIndex(), 2);
  EXPECT_FALSE(child<QToolButton>(&widget, "previewNextPageButton")->isEnabled());

  // "Only odd pages": the first and third of pages 3 to 5.
  child<QComboBox>(&widget, "pageSubsetComboBox")->setCurrentIndex(1);
  // Indexes 2 and 4 are pages 3 and 5. Entry 1 of this combo box is stored as page subset 2, as
  // checked further down.
  EXPECT_EQ(widget.pageList(), (QList<int>{2, 4}));
  child<QCheckBox>(&widget, "pageOrderReversedCheckBox")->click();
  // The order is reversed after the subset has been picked, so the same two pages remain.
  EXPECT_EQ(widget.pageList(), (QList<int>{4, 2}));
  child<QRadioButton>(&widget, "pageRangeActualRadioButton")->click();
  // The odd subset is still set, and the current page passes it because its number is 3.
  EXPECT_EQ(widget.pageList(), (QList<int>{2}));
  EXPECT_FALSE(pages->isEnabled());

  // For these three combo boxes the entry index equals the stored value: 2, 3 and 0 come back
  // unchanged from the record below.
  child<QComboBox>(&widget, "pageOrientationComboBox")->setCurrentIndex(2);
  child<QComboBox>(&widget, "duplexComboBox")->setCurrentIndex(3);
  child<QComboBox>(&widget, "areaComboBox")->setCurrentIndex(0);
  child<QCheckBox>(&widget, "contentAnnotsCheckBox")->click();
  // click() toggles, so the false values expected below also depend on centring and rotation being
  // on by default.
  child<QCheckBox>(&widget, "autoPosCenteredCheckBox")->click();
  child<QCheckBox>(&widget, "autoRotateCheckBox")->click();
  child<QCheckBox>(&widget, "copiesInterleavedCheckBox")->setChecked(true);
  child<QSpinBox>(&widget, "copiesCountSpinBox")->setValue(3);
  child<QRadioButton>(&widget, "scaleUserDefinedRadioButton")->click();
  auto* scale = child<QComboBox>(&widget, "scaleUserDefinedComboBox");
  EXPECT_TRUE(scale->isEnabled());
  // The decimal comma is part of the check: 12,5 % has to become the factor 0.125. A valid entry
  // keeps the form in which it was typed.
  scale->lineEdit()->setText(QStringLiteral("12,5 %"));
  emit scale->lineEdit()->editingFinished();
  EXPECT_EQ(scale->lineEdit()->text(), QStringLiteral("12,5 %"));
  // Without a number the last good factor stays, and 0.125 is written back with two decimals.
  scale->lineEdit()->setText(QStringLiteral("%"));
  emit scale->lineEdit()->editingFinished();
  EXPECT_EQ(scale->lineEdit()->text(), QStringLiteral("12,50%"));  // not a number: written back

  const ZuPDFPrintSettings s = widget.printSettings();
  EXPECT_EQ(s.pageRangeType(), 1);
  EXPECT_EQ(s.pageSubset(), 2);
  EXPECT_TRUE(s.pageOrderReversed());
  EXPECT_EQ(s.orientationMode(), 2);
  EXPECT_EQ(s.duplexMode(), 3);
  EXPECT_EQ(s.area(), 0);
  EXPECT_EQ(s.contents(), 5);
  EXPECT_FALSE(s.autoCenter());
  EXPECT_FALSE(s.autoRotate());
  EXPECT_TRUE(s.copiesInterleaved());
  EXPECT_EQ(s.scaleMode(), 3);
  EXPECT_DOUBLE_EQ(s.userScale(), 0.125);
  EXPECT_EQ(document->printCopies()->count(), 3);  // kept with the document, even on Cancel
  // The page content itself cannot be switched off, so its box is checked but disabled.
  EXPECT_TRUE(child<QCheckBox>(&widget, "contentPageCheckBox")->isChecked());
  EXPECT_FALSE(child<QCheckBox>(&widget, "contentPageCheckBox")->isEnabled());

  // Print stores the record and the printer's choices.
  child<QPushButton>(&widget, "printButton")->click();
  EXPECT_FALSE(widget.isCanceled());
  EXPECT_EQ(m_store.value(QStringLiteral("print/page_range_subset")).toInt(), 2);
  EXPECT_EQ(m_store.value(QStringLiteral("print/user_scale")).toDouble(), 0.125);
  EXPECT_EQ(m_store.value(QStringLiteral("print/paper_size")).toString(), QStringLiteral("A4"));
  EXPECT_EQ(m_store.value(QStringLiteral("print/resolution")).toInt(), 300);
  // Loading into a fresh record proves the round trip: a compared setting that Print failed to
  // store would make the two records differ, unless it had its default value.
  ZuPDFPrintSettings stored;
  stored.loadFromSettings(&m_store, nullptr);
  EXPECT_EQ(stored, s);
}

TEST_F(PrintDialog, EmptyRangeRefusesToPrintAndPrintImmediatelyShowsItOnce) {
  auto document =
      printtest::OpenDocument(printtest::PagesOfSizes({QSizeF(200, 300)}), m_dir.path());
  ASSERT_TRUE(document);
  printtest::Source source(document.get());
  // With a printer present, the check for a printer cannot hide the message about the pages.
  keepPdfPrinter();
  ZuPDFPrintSettingsWidget widget(nullptr, &source);
  ZuPDFPrintSettings preset;
  // Range type 2 takes its pages from the parsed text, and a lone comma names none. The list, the
  // picture and both labels must then be empty.
  preset.setPageRangeType(2);
  preset.parsePageRanges(QStringLiteral(","), nullptr);
  widget.applyPreset(preset);
  EXPECT_TRUE(widget.pageList().isEmpty());
  EXPECT_TRUE(widget.previewPixmap().isNull());
  EXPECT_TRUE(child<QLabel>(&widget, "previewPageNrLabel")->text().isEmpty());
  EXPECT_TRUE(child<QLabel>(&widget, "zoomLabel")->text().isEmpty());
  EXPECT_EQ(
      pressAndReadMessage(child<QPushButton>(&widget, "printButton")),
      QStringLiteral("No pages to print selected. Verify the page range is set up correctly."));
  EXPECT_TRUE(widget.isCanceled());

  // Without a view there are no pages either (and a printer exists).
  ZuPDFPrintSettingsWidget noView(nullptr, nullptr);
  EXPECT_EQ(
      pressAndReadMessage(child<QPushButton>(&noView, "printButton")),
      QStringLiteral("No pages to print selected. Verify the page range is set up correctly."));
}

// The preview's picture equals the printed page drawn at the preview's scale.
TEST_F(PrintDialog, PreviewShowsThePlacementOfThePrint) {
  auto document =
      printtest::OpenDocument(printtest::PagesOfSizes({QSizeF(300, 200)}), m_dir.path());
  ASSERT_TRUE(document);
  printtest::Source source(document.get());
  const QSharedPointer<QPrinter> printer = keepPdfPrinter();
  ZuPDFPrintSettings preset;
  preset.setArea(2);
  // QMarginsF takes left, top, right, bottom. The sides are stored for upright paper, which is why
  // this one moves when the paper is turned.
  preset.setMargins(QMarginsF(0, 40, 0, 0));  // a top margin only
  preset.setOrientationMode(2);               // landscape: it shows on the left
  preset.setScaleMode(2);
  ZuPDFPrintSettingsWidget widget(nullptr, &source);
  widget.applyPreset(preset);
  const QPixmap pixmap = widget.previewPixmap();
  ASSERT_FALSE(pixmap.isNull());
  // Landscape A4 fills the 253 pixels of width and is centred vertically.
  EXPECT_EQ(pixmap.width(), 253);
  // The sheet is 842 x 595 points when turned, so 253 pixels of width give a height of about
  // 178.8.
  EXPECT_NEAR(pixmap.height(), 253 * 595.0 / 842.0, 2);  // aligned outwards
  EXPECT_EQ(child<QLabel>(&widget, "zoomLabel")->text(), QStringLiteral("100%"));

  const QImage image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
  const QPageLayout pageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
  // The height of the turned sheet is the short side of A4, 595 points or about 2479 printer
  // pixels at 300 dpi. The scale is thus preview pixels per printer pixel, about 0.072.
  const double scale = pixmap.height() / (595.0 / 72 * 300);
  // Computes the placement separately from the widget, with the same preset, resolution and page
  // size, to say where strip and page must lie in the picture.
  const ZuPDFPrintLayout layout(pageLayout, 300, preset, QSizeF(300, 200), scale);
  // The tinted strip on the left: margin 40 pt.
  const int strip = qRound(40 * layout.factorPt2Px);
  // The preview has about 0.3 pixels per point, so the 40 point strip is some 12 pixels wide and
  // the sample lies near x = 6. High red with lower blue tells the tint from white paper.
  const QColor tinted = image.pixelColor(strip / 2, image.height() / 2);
  EXPECT_GT(tinted.red(), 240);
  EXPECT_LT(tinted.blue(), 220);
  // The page itself: its grey, placed where the layout puts it.
  const QRectF placed(layout.clippingDstPx, layout.clippingScaledRotatedCutoutPx.size());
  const QColor inside = image.pixelColor(placed.center().toPoint());
  // The first page built by PagesOfSizes has grey 10.
  EXPECT_NEAR(inside.red(), 10, 3);
  // The same page rendered as the print thread renders it, at the preview's scale.
  const QSharedPointer<ZuPDFPage> page = document->page(0, true);
  // The clip is passed by address, so it is kept in a variable that lives through the render call.
  const QRectF clip = layout.clippingScaledRotatedCutoutPx;
  const QImage printed =
      page->render(layout.zoom * layout.factorPt2Px, 0, &clip, true, true, false, nullptr)
          .convertToFormat(QImage::Format_RGB32);
  // Maps a pixel of the separately rendered page to its place in the preview.
  const QPoint origin = layout.clippingDstPx.toPoint();
  int differing = 0;
  // A frame of 2 pixels is left out, since the edges can differ through rounding to whole pixels.
  // Inside it the match must be exact; one differing pixel fails the test.
  for (int y = 2; y < printed.height() - 2; ++y) {
    for (int x = 2; x < printed.width() - 2; ++x) {
      if (image.pixel(origin.x() + x, origin.y() + y) != printed.pixel(x, y))
        ++differing;
    }
  }
  EXPECT_EQ(differing, 0);

  // Nothing shows through the margins when the whole paper is used.
  widget.applyPreset(ZuPDFPrintSettings());
  ZuPDFPrintSettings whole;
  whole.setArea(0);
  widget.applyPreset(whole);
  const QImage plain = widget.previewPixmap().toImage();
  // Column 1 lies at the left edge, where the tint was sampled before; with area 0 it must be
  // plain paper.
  EXPECT_EQ(plain.pixelColor(1, plain.height() / 2), QColor(Qt::white));
}

// The editor shows margins in a chosen unit and for the chosen orientation, but stores them in
// points for upright paper. The test changes unit and orientation in turn and checks that the
// stored sides change only when a field is edited.
TEST_F(PrintDialog, MarginsEditorMapsFieldsToStoredSides) {
  QPrinter printer(QPrinter::ScreenResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageSize(QPageSize(QPageSize::A4));
  m_store.setValue(QStringLiteral("measure/unit"), 2);  // mm
  ZuPDFPrintSettings settings;
  // Area 1 takes the margins from the printer; the switch to entry 2 below makes the fields
  // editable.
  settings.setArea(1);
  ZuPDFPrintMarginsEditWidget editor(nullptr, &printer, settings, false);
  auto* left = child<QDoubleSpinBox>(&editor, "leftMarginDoubleSpinBox");
  auto* top = child<QDoubleSpinBox>(&editor, "topMarginDoubleSpinBox");
  EXPECT_FALSE(left->isEnabled());  // printer margins are shown, greyed out
  child<QComboBox>(&editor, "areaComboBox")->setCurrentIndex(2);
  EXPECT_TRUE(left->isEnabled());
  left->setValue(10);
  // 10 mm are 10 * 72 / 25.4 = 28.3465 points.
  EXPECT_NEAR(editor.printSettings.margins().left(), 28.3465, 1e-4);
  child<QComboBox>(&editor, "leftMarginUnitComboBox")->setCurrentIndex(1);  // cm
  // A new unit converts the number shown, 10 mm to 1 cm, and applies to the other sides as well,
  // as the label for the top shows.
  EXPECT_NEAR(left->value(), 1.0, 1e-9);
  EXPECT_EQ(child<QLabel>(&editor, "topMarginUnitLabel")->text(), QStringLiteral("cm"));

  // On landscape paper the left field edits the stored top margin.
  child<QComboBox>(&editor, "orientationComboBox")->setCurrentIndex(1);
  EXPECT_NEAR(top->value(), 0.0, 1e-9);  // shows the stored right margin
  left->setValue(2);
  // The field is still in centimetres: 2 cm are 20 mm, or about 56.69 points. The stored left
  // margin must keep its earlier value, since the left field no longer stands for it.
  EXPECT_NEAR(editor.printSettings.margins().top(), 20 * 72 / 25.4, 1e-6);
  EXPECT_NEAR(editor.printSettings.margins().left(), 28.3465, 1e-4);

  // A margin wider than the paper is cut back so that the two opposite ones fill it.
  child<QComboBox>(&editor, "orientationComboBox")->setCurrentIndex(0);
  child<QComboBox>(&editor, "leftMarginUnitComboBox")->setCurrentIndex(4);  // pt
  // The unit is now points, so this asks for far more than the 595 points of A4 width. With
  // 28.3465 still on the left, about 566.65 remain for the right.
  child<QDoubleSpinBox>(&editor, "rightMarginDoubleSpinBox")->setValue(5000);
  const QMarginsF m = editor.printSettings.margins();
  EXPECT_NEAR(m.left() + m.right(), 595, 1e-9);

  // The preview of a plain sheet is white; Cancel leaves the editor cancelled.
  EXPECT_FALSE(editor.previewPixmap().isNull());
  // The editor counts as cancelled from the start, and the Apply button clears that. Closing it in
  // another way therefore needs no handling of its own.
  EXPECT_TRUE(editor.isCanceled());
  child<QPushButton>(&editor, "applyButton")->click();
  EXPECT_FALSE(editor.isCanceled());

  // Without a printer there is no paper to draw, so the picture is null.
  ZuPDFPrintMarginsEditWidget noPrinter(nullptr, nullptr, settings, false);
  EXPECT_TRUE(noPrinter.previewPixmap().isNull());
}

}  // namespace

namespace {

TEST_F(PrintDialog, PrintRunsTheDialogThenTheJob) {
  auto document = printtest::OpenDocument(
      printtest::PagesOfSizes({QSizeF(200, 300), QSizeF(210, 300)}), m_dir.path());
  ASSERT_TRUE(document);
  printtest::Source source(document.get());
  const QSharedPointer<QPrinter> printer = keepPdfPrinter();
  // At 72 dpi one printer pixel is one point, which keeps the images in the output small.
  printer->setResolution(72);
  ZuPDFPrintSettings preset;
  preset.setPageRangeType(2);
  // The order in the text matters: "2,1" must print the second page first.
  preset.parsePageRanges(QStringLiteral("2,1"), nullptr);
  bool printed = false;
  // A box that opened unexpectedly would be closed and its text returned, so the test fails here
  // instead of hanging.
  EXPECT_TRUE(printtest::CollectMessages([&] {
                printed = ZuRunPrint(nullptr, &source, &preset, true);
              }).isEmpty());
  EXPECT_TRUE(printed);
  const QVector<printtest::PrintedPage> pages =
      printtest::ReadPrinted(m_dir.filePath(QStringLiteral("out.pdf")));
  ASSERT_EQ(pages.size(), 2);
  // Page index 1 has grey 10 + 20 = 30, and index 0 has 10.
  EXPECT_NEAR(pages[0].centreGrey, 30, 2);  // page 2 first, as the range says
  EXPECT_NEAR(pages[1].centreGrey, 10, 2);
  // Rendering for the view must be possible again once the job has ended.
  EXPECT_FALSE(ZuPDFLibrary::instance()->isViewRenderBlocked());

  // A printer that refuses the job: a message names it, the document stays as it was.
  printer->setOutputFileName(m_dir.filePath(QStringLiteral("gone/out.pdf")));
  const QStringList messages =
      printtest::CollectMessages([&] { printed = ZuRunPrint(nullptr, &source, nullptr, true); });
  EXPECT_FALSE(printed);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains(m_dir.filePath(QStringLiteral("gone/out.pdf"))))
      << messages[0].toStdString();
  EXPECT_FALSE(document->isModified());
}

// Escape, typed wherever the keyboard is in the dialog, closes it as Cancel does: nothing is
// printed.
TEST_F(PrintDialog, EscapeClosesTheDialog) {
  auto document =
      printtest::OpenDocument(printtest::PagesOfSizes({QSizeF(200, 300)}), m_dir.path());
  ASSERT_TRUE(document);
  printtest::Source source(document.get());
  keepPdfPrinter();
  // |typed| separates the first tick that finds the dialog, which sends the key, from later ones,
  // which can only find it if Escape failed.
  bool typed = false, stillOpen = false;
  QTimer escape;
  escape.setInterval(50);
  QObject::connect(&escape, &QTimer::timeout, [&] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* dialog = top->findChild<ZuPDFPrintSettingsWidget*>();
      if (!dialog || !top->isVisible())
        continue;
      if (!typed) {
        top->activateWindow();
        QApplication::setActiveWindow(top);
        auto* range = top->findChild<QLineEdit*>();
        if (range)
          range->setFocus();
        QWidget* focus = QApplication::focusWidget();
        // The key goes to the focused widget when it belongs to this window, because a line edit
        // could swallow Escape; otherwise the window itself receives it.
        QTest::keyClick(focus && focus->window() == top ? focus : top, Qt::Key_Escape);
        typed = true;
        // Leaves the dialog until the next tick, 50 ms later, to close.
        return;
      }
      // Still there after Escape: closed by its Cancel button so that the test ends.
      stillOpen = true;
      // Stopped before the click so that Cancel is not pressed again by another tick.
      escape.stop();
      QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cancelButton")),
                        Qt::LeftButton);
    }
  });
  escape.start();
  // Starts as true so that the check for false proves the value came from ZuRunPrint.
  bool printed = true;
  const QStringList messages =
      printtest::CollectMessages([&] { printed = ZuRunPrint(nullptr, &source, nullptr, false); });
  EXPECT_TRUE(typed);
  EXPECT_FALSE(stillOpen) << "Escape closed the dialog";
  EXPECT_FALSE(printed);
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("out.pdf"))));
}

}  // namespace

namespace {

// The box of the pixels darker than near-white.
QRect inkBox(const QImage& p_image) {
  // A default QRect is null, and united() with a null rectangle returns the other one, so the
  // first dark pixel sets the box. Without any dark pixel the result stays empty.
  QRect box;
  for (int y = 0; y < p_image.height(); ++y) {
    for (int x = 0; x < p_image.width(); ++x) {
      if (qGray(p_image.pixel(x, y)) < 200)
        box = box.united(QRect(x, y, 1, 1));
    }
  }
  return box;
}

// The preview places the page where the printed sheet has it: the page's box in the preview
// picture and in a render of the printed PDF at the same size agree to a pixel or two.
TEST_F(PrintDialog, PreviewMatchesTheRenderOfThePrintedSheet) {
  auto document =
      printtest::OpenDocument(printtest::PagesOfSizes({QSizeF(300, 200)}), m_dir.path());
  ASSERT_TRUE(document);
  printtest::Source source(document.get());
  const QSharedPointer<QPrinter> printer = keepPdfPrinter();
  printer->setResolution(72);
  ZuPDFPrintSettings preset;
  preset.setArea(ZuPDFPrintSettings::EntirePaper);
  preset.setScaleMode(ZuPDFPrintSettings::FitPrintArea);
  preset.setOrientationMode(ZuPDFPrintSettings::Portrait);
  // Keeps the wide 300 x 200 page unturned on upright paper. It is then limited by the width of
  // the sheet, on which the last two checks rely.
  preset.setAutoRotate(false);
  ZuPDFPrintSettingsWidget widget(nullptr, &source);
  widget.applyPreset(preset);
  const QImage preview = widget.previewPixmap().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(preview.isNull());
  {
    // The job lives in its own block, so it is destroyed before the file it wrote is opened below.
    ZuPDFPrintJob job(widget.printer(), QPrinterInfo(), widget.printSettings(), &source);
    // Connected before start() so that the signal cannot be missed; wait() runs the event loop for
    // up to 30 seconds.
    QSignalSpy done(&job, &ZuPDFPrintJob::sJobDone);
    job.start();
    ASSERT_TRUE(done.wait(30000));
  }
  const QString printed = m_dir.filePath(QStringLiteral("out.pdf"));
  QImage sheet;
  {
    const ZuEngineLock lock;
    FPDF_DOCUMENT doc = FPDF_LoadDocument(QFile::encodeName(printed).constData(), nullptr);
    ASSERT_TRUE(doc);
    FPDF_PAGE page = FPDF_LoadPage(doc, 0);
    // The same size as the preview lets the two boxes be compared pixel by pixel.
    sheet = QImage(preview.size(), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    // The bitmap draws straight into the memory of |sheet|. Destroying it leaves those pixels in
    // place, as the image owns them.
    FPDF_BITMAP bitmap = FPDFBitmap_CreateEx(sheet.width(), sheet.height(), FPDFBitmap_BGRx,
                                             sheet.bits(), sheet.bytesPerLine());
    FPDF_RenderPageBitmap(bitmap, page, 0, 0, sheet.width(), sheet.height(), 0, 0);
    FPDFBitmap_Destroy(bitmap);
    FPDF_ClosePage(page);
    FPDF_CloseDocument(doc);
  }
  const QRect inPreview = inkBox(preview);
  const QRect onSheet = inkBox(sheet);
  ASSERT_FALSE(inPreview.isEmpty());
  ASSERT_FALSE(onSheet.isEmpty());
  EXPECT_LE(qAbs(inPreview.left() - onSheet.left()), 2);
  EXPECT_LE(qAbs(inPreview.top() - onSheet.top()), 2);
  EXPECT_LE(qAbs(inPreview.right() - onSheet.right()), 2);
  EXPECT_LE(qAbs(inPreview.bottom() - onSheet.bottom()), 2);
  // The page fills the width of the portrait sheet, centred vertically.
  EXPECT_LE(inPreview.left(), 2);
  // QRect::right() is the last column inside the box, at most width - 1, so this allows a gap of 2
  // pixels as on the left.
  EXPECT_GE(inPreview.right(), preview.width() - 3);
}

}  // namespace
