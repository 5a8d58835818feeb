/*
 * Starts the application and its main window for each test, with settings in a temporary directory
 * and a file picker that returns a prepared list. A test fills that list, constructs a
 * DialogDriver with its steps and then executes a command; the driver's timer works the dialog and
 * answers message boxes while the command runs. The driver therefore has to exist before the
 * command starts. Afterwards the helpers read the new document back as rendered pixels, matrices,
 * filters and raw image bytes.
 */
#pragma once

// The main window as the program wires it, with a driver for the new-document dialog.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>

#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <cmath>

#include <functional>
#include <memory>

#include "appcommands/zuappcommandservices.h"
#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "fpdf_edit.h"
#include "images/twain/zutwainlibrary.h"
#include "images/zuimagesservices.h"
#include "images/zupdfimagesscanstopdfwidget.h"
#include "mainwindow/zumainwidget.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "program/zumainwidgetadapter.h"
#include "services/zusettings.h"
#include "shell/zuapplication.h"
#include "shell/zumain.h"
#include "tests/images/image_fixtures.h"
#include "view/zupdfdocumentview.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace fx = imagefixtures;

namespace imagestest {

// Answers every message box with OK, keeping its text, and runs the dialog steps in order
// once the dialog is up and not scanning.
class DialogDriver {
 public:
  using Step = std::function<bool(ZuPDFImagesScansToPDFWidget*)>;
  explicit DialogDriver(QList<Step> p_steps) : m_steps(std::move(p_steps)) {
    QObject::connect(&m_timer, &QTimer::timeout, [this]() { tick(); });
    m_timer.start(20);
  }
  // Texts in the order the boxes appeared, one entry for each box.
  QStringList messages;

 private:
  // Message boxes go first, and a tick does one thing at most: answer a box or schedule a step.
  void tick() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<ZuMessageBox*>(widget);
      // A box stays visible until its queued OK has run, so later ticks could meet it again. The
      // list holds QPointers: a deleted box turns null there, and a new box at the same address is
      // not taken for an answered one.
      if (box && box->isVisible() && !m_answered.contains(box)) {
        m_answered << box;
        messages << box->textLabel()->text();
        QPointer<ZuMessageBox> target = box;
        QTimer::singleShot(0, [target]() {
          if (target)
            target->onOkButtonClicked();
        });
        return;
      }
    }
    // An answered box may still be closing. Steps wait for it, or they would act on the dialog
    // underneath.
    if (QApplication::activeModalWidget() &&
        qobject_cast<ZuMessageBox*>(QApplication::activeModalWidget()))
      return;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = widget->findChild<ZuPDFImagesScansToPDFWidget*>();
      if (!dialog || !widget->isVisible() || dialog->isBusy() || m_steps.isEmpty())
        continue;
      // Run outside the timer's slot: a step may open a nested loop (a box, a scan).
      if (m_running)
        return;
      // Set from scheduling until the step returns. Ticks inside a nested loop can still answer
      // boxes but cannot start a second step.
      m_running = true;
      Step step = m_steps.first();
      QPointer<ZuPDFImagesScansToPDFWidget> target = dialog;
      QTimer::singleShot(0, [this, step, target]() {
        // A step that returns false stays at the head of the list and is tried again on a later
        // tick, so a step can wait for a condition.
        if (target && step(target))
          m_steps.removeFirst();
        m_running = false;
      });
      return;
    }
  }
  QList<Step> m_steps;
  bool m_running = false;
  QList<QPointer<ZuMessageBox>> m_answered;
  QTimer m_timer;
};

class ImagesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ZuMainWidgetAdapter::registerServices(); }

  void SetUp() override {
    app = std::make_unique<ZuApplication>();
    // Adopted before the window is created, so that the window starts with settings from the
    // temporary directory.
    app->adoptSettings(new ZuSettings(dir.filePath(QStringLiteral("settings.json"))));
    window.reset(ZuMain::createMainWindow(app.get()));
    ASSERT_TRUE(window);
    mainWidget = static_cast<ZuMainWidgetAdapter*>(app->mainWidget())->mainWidget();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The list is read when the picker is called, so a test may fill files after SetUp. The hook
    // captures this and lives in a shared instance, which is why TearDown clears it.
    ZuImagesServices::instance().getOpenFileNames = [this](QWidget*, const QString&, const QString&,
                                                           const QString&) { return files; };
  }

  // The order matters: pages are let go before their document closes, and the application drops
  // its pointer to the window before the window is destroyed. mainWidget is null if SetUp stopped
  // early.
  void TearDown() override {
    keptPages.clear();
    ZuImagesServices::instance().getOpenFileNames = nullptr;
    if (mainWidget)
      mainWidget->closeWithoutQuestions();
    app->setMainWindow(nullptr, nullptr);
    window.reset();
    app.reset();
  }

  QString file(const QString& p_name) const { return dir.filePath(p_name); }

  ZuPDFDocument* activeDocument() const {
    auto* view = qobject_cast<ZuPDFDocumentView*>(mainWidget->activeDocumentView());
    return view ? view->pdfDocument() : nullptr;
  }

  // The pixel at (p_x, p_y) points from the page's top-left corner, rendered at one pixel a
  // point.
  static QColor pixelAt(ZuPDFDocument* p_document, int p_page, double p_x, double p_y) {
    QSharedPointer<ZuPDFPage> page = p_document->page(p_page, true);
    const QImage image = page->render(1.0, 0, nullptr, false, true, false);
    // Coordinates are cut to whole pixels, 22.5 to 22, and have to lie inside the page.
    return image.pixelColor(int(p_x), int(p_y));
  }

  // The page stays loaded for the test, so that its objects stay valid.
  FPDF_PAGEOBJECT imageObject(ZuPDFDocument* p_document, int p_page) {
    QSharedPointer<ZuPDFPage> page = p_document->page(p_page, true);
    keptPages << page;
    const ZuEngineLock locker;
    // Exactly one object is demanded, so a page with anything besides its image gives null. The
    // page owns the returned object.
    if (FPDFPage_CountObjects(page->handle()) != 1)
      return nullptr;
    return FPDFPage_GetObject(page->handle(), 0);
  }

  static FS_MATRIX matrixOf(FPDF_PAGEOBJECT p_object) {
    FS_MATRIX matrix{0, 0, 0, 0, 0, 0};
    const ZuEngineLock locker;
    FPDFPageObj_GetMatrix(p_object, &matrix);
    return matrix;
  }

  static QString filterOf(FPDF_PAGEOBJECT p_object) {
    const ZuEngineLock locker;
    // A chain of several filters gives an empty string, so it cannot pass for a plain JPEG stream,
    // whose only filter is DCTDecode.
    if (FPDFImageObj_GetImageFilterCount(p_object) != 1)
      return QString();
    char name[64] = {};
    FPDFImageObj_GetImageFilter(p_object, 0, name, sizeof(name));
    return QString::fromLatin1(name);
  }

  static QByteArray rawData(FPDF_PAGEOBJECT p_object) {
    const ZuEngineLock locker;
    // The first call only asks for the size. The data is still encoded, so it can be compared byte
    // for byte with a JPEG file.
    const unsigned long size = FPDFImageObj_GetImageDataRaw(p_object, nullptr, 0);
    QByteArray data(int(size), '\0');
    FPDFImageObj_GetImageDataRaw(p_object, data.data(), size);
    return data;
  }

  // Gives the size as stored; for an image that EXIF turns by a quarter, the caller has to
  // transpose it.
  static QSizeF pointsOf(const QString& p_path) {
    return ZuPDFImagesScansToPDFWidget::imageSizeInPoints(QImage(p_path));
  }

  // Compares channel by channel with the limit included, ignoring alpha: against 255, 243 passes
  // and 242 does not.
  static bool near(const QColor& p_a, const QColor& p_b, int p_tolerance = 12) {
    return qAbs(p_a.red() - p_b.red()) <= p_tolerance &&
           qAbs(p_a.green() - p_b.green()) <= p_tolerance &&
           qAbs(p_a.blue() - p_b.blue()) <= p_tolerance;
  }

  static DialogDriver::Step addFiles() {
    return [](ZuPDFImagesScansToPDFWidget* p_dialog) {
      p_dialog->addImgFilesButton->click();
      return true;
    };
  }
  static DialogDriver::Step compressAsJpeg() {
    return [](ZuPDFImagesScansToPDFWidget* p_dialog) {
      p_dialog->imageJPEGCompressCheckBox->setChecked(true);
      return true;
    };
  }
  static DialogDriver::Step pressCreate() {
    return [](ZuPDFImagesScansToPDFWidget* p_dialog) {
      // The click is queued so that the step is finished and removed before Create does its work.
      QTimer::singleShot(0, p_dialog->createButton, &QPushButton::click);
      return true;
    };
  }

  // Declared first and so destroyed last, after the application and window that use its files.
  QTemporaryDir dir;
  QStringList files;
  QList<QSharedPointer<ZuPDFPage>> keptPages;
  std::unique_ptr<ZuApplication> app;
  std::unique_ptr<ZuCustomTitlebarWindow> window;
  ZuMainWidget* mainWidget = nullptr;
};

}  // namespace imagestest
