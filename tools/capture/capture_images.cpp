// Screenshots of the new-document dialog with images, the scan options dialog over SANE's test
// scanner, the image editor, and an image of a page with its context menu, edited in the image
// editor and applied, in the main window as the program wires it, on a real X server.
//   ZU_CAPTURE_DIR=OUTPUT_DIR zu_capture_images   (run by tools/capture/capture_images.sh; the
//   folder is not an argument, since the main window opens its arguments as documents)

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <sane/sane.h>

#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "images/twain/zuscanoptionsdialog.h"
#include "images/zuimagesservices.h"
#include "images/zupdfimageeditor.h"
#include "images/zupdfimagesscanstopdfwidget.h"
#include "interaction/zupdftool.h"
#include "mainwindow/zumainwidget.h"
#include "model/zupdflibrary.h"
#include "program/zumainwidgetadapter.h"
#include "services/zusettings.h"
#include "shell/zuapplication.h"
#include "shell/zumain.h"
#include "tools/capture/capture_util.h"
#include "view/zupdfdocumentcommands.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewparts.h"
#include "view/zupdfviewservices.h"
#include "widgets/ribbon/zuribbon.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace {

QImage photo(int p_width, int p_height, const QColor& p_sky, const QColor& p_ground, int p_sun) {
  QImage image(p_width, p_height, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.fillRect(0, 0, p_width, p_height * 2 / 3, p_sky);
  painter.fillRect(0, p_height * 2 / 3, p_width, p_height, p_ground);
  painter.setBrush(QColor(255, 220, 60));
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(QPoint(p_sun, p_height / 4), p_height / 8, p_height / 8);
  return image;
}

// The image editor of the visible window that holds one, resized and centred on the screen
// for its picture; none when no such window is shown.
ZuPDFImageEditor* shownImageEditor() {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    auto* editor = top->findChild<ZuPDFImageEditor*>();
    if (!editor || !top->isVisible())
      continue;
    top->resize(1100, 720);
    ZuCustomTitlebarWindow::centerOnScreen(top);
    return editor;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  const QString outDir = qEnvironmentVariable("ZU_CAPTURE_DIR");
  if (outDir.isEmpty() || !ZuPDFLibrary::instance()->start())
    return 2;
  QDir().mkpath(outDir);
  QTextStream out(stdout);
  QTemporaryDir work;

  ZuPDFViewServices::setPixelsPerPoint(1.0);
  ZuMainWidgetAdapter::registerServices();
  auto app = std::make_unique<ZuApplication>();
  app->adoptSettings(new ZuSettings(work.filePath(QStringLiteral("settings.json"))));
  std::unique_ptr<ZuCustomTitlebarWindow> window(ZuMain::createMainWindow(app.get()));
  ZuMainWidget* mainWidget = static_cast<ZuMainWidgetAdapter*>(app->mainWidget())->mainWidget();
  window->resize(1200, 780);
  window->show();
  if (!QTest::qWaitForWindowExposed(window.get()))
    out << "main window not exposed\n";

  QStringList files;
  const QList<QColor> skies{QColor(120, 170, 230), QColor(250, 160, 90), QColor(90, 110, 160)};
  for (int i = 0; i < 3; ++i) {
    const QString path = work.filePath(QStringLiteral("holiday_%1.jpg").arg(i + 1));
    photo(640 + i * 80, 480, skies[i], QColor(70, 140, 60), 100 + i * 200).save(path, "jpg", 90);
    files << path;
  }
  ZuImagesServices::instance().getOpenFileNames = [files](QWidget*, const QString&, const QString&,
                                                          const QString&) { return files; };

  // The dialog with three photographs, fixed A4 pages.
  QTimer::singleShot(500, [&]() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* dialog = top->findChild<ZuPDFImagesScansToPDFWidget*>();
      if (!dialog || !top->isVisible())
        continue;
      dialog->addImgFilesButton->click();
      dialog->pageSizeFixedRadioButton->click();
      dialog->treeWidget->topLevelItem(1)->setSelected(true);
      captureWindow(dialog->window(), outDir + "/images_to_pdf_dialog.png", out);
      dialog->cancelButton->click();
      return;
    }
    out << "dialog not found\n";
  });
  mainWidget->commandManager()->executeCommand(ZuCommandIds::NewDocumentFromImageFiles);

  // The scan options dialog over the test scanner.
  {
    SANE_Int version = 0;
    SANE_Handle device = nullptr;
    if (sane_init(&version, nullptr) == SANE_STATUS_GOOD &&
        sane_open("test:0", &device) == SANE_STATUS_GOOD) {
      ZuScanOptionsDialog options(device, window.get());
      options.show();
      captureWindow(&options, outDir + "/scan_options_dialog.png", out);
      options.close();
      sane_close(device);
    } else {
      out << "no test scanner\n";
    }
    sane_exit();
  }

  // The image editor with the brightness and contrast panel open and a cut-out preview.
  QTimer::singleShot(500, [&]() {
    ZuPDFImageEditor* editor = shownImageEditor();
    if (!editor) {
      out << "editor not found\n";
      return;
    }
    editor->setTool(ZuPDFImageEditor::BrightnessContrastTool);
    QTest::qWait(200);
    captureWindow(editor->window(), outDir + "/image_editor.png", out);
    editor->setTool(ZuPDFImageEditor::HandTool);
    editor->onDiscardChangesButtonClicked();
  });
  ZuPDFImageEditor::execDialog(mainWidget, photo(640, 480, skies[0], QColor(70, 140, 60), 300));

  // A document of the three photographs; the first one selected in the hand editor, its
  // context menu with the compression entries, then the image editor over it from the menu's
  // Edit, the colours inverted and applied to the page.
  QTimer::singleShot(500, [&]() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* dialog = top->findChild<ZuPDFImagesScansToPDFWidget*>();
      if (!dialog || !top->isVisible())
        continue;
      dialog->addImgFilesButton->click();
      QTimer::singleShot(0, dialog->createButton, &QPushButton::click);
      return;
    }
    out << "dialog not found for the document\n";
  });
  mainWidget->commandManager()->executeCommand(ZuCommandIds::NewDocumentFromImageFiles);
  auto* view = qobject_cast<ZuPDFDocumentView*>(mainWidget->activeDocumentView());
  ZuPDFDocumentSingleView* single = view ? view->activeSingleView() : nullptr;
  if (!single) {
    out << "no document view\n";
  } else {
    QTest::qWait(300);
    ZuActivateToolCommand::Arguments on(true);
    view->commandManager()->executeCommand(ZuCommandIds::activateTool(ZuPDFToolId::HandEditor),
                                           &on);
    QTest::qWait(200);
    int page = 0;
    const QPoint inside = single
                              ->mapPoint(QPointF(240, 300), ZuPDFViewCoordSpace::PdfPage,
                                         ZuPDFViewCoordSpace::Widget, &page)
                              .toPoint();
    QTest::mouseMove(single, inside);
    QTest::mouseClick(single, Qt::LeftButton, Qt::NoModifier, inside);
    QTest::qWait(300);
    QTimer::singleShot(600, [&]() {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) {
        out << "no context menu\n";
        return;
      }
      // The compression submenu open beside the menu.
      for (QAction* action : menu->actions())
        if (action->menu() && action->menu()->findChild<QAction*>(QStringLiteral("compressJpeg")))
          menu->setActiveAction(action);
      QTimer::singleShot(600, [&, menu]() {
        captureWindow(window.get(), outDir + "/image_context_menu.png", out);
        // The editor from the menu's Edit: inverted, captured, applied.
        QTimer::singleShot(800, [&]() {
          ZuPDFImageEditor* editor = shownImageEditor();
          if (!editor) {
            out << "editor from the page not found\n";
            return;
          }
          editor->invertButton()->click();
          QTest::qWait(200);
          captureWindow(editor->window(), outDir + "/image_editor_from_page.png", out);
          editor->applyButton()->click();
        });
        QAction* edit = menu->findChild<QAction*>(QStringLiteral("edit"));
        menu->close();
        if (edit && edit->isEnabled())
          edit->trigger();
        else
          out << "edit entry missing or disabled\n";
      });
    });
    QTest::mouseClick(single, Qt::RightButton, Qt::NoModifier, inside);
    QTest::qWait(300);
    // A click beside the page ends the selection, so that the page shows the picture alone.
    QTest::mouseClick(single, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QTest::qWait(300);
    captureWindow(window.get(), outDir + "/image_edited_on_page.png", out);
  }

  mainWidget->closeWithoutQuestions();
  app->setMainWindow(nullptr, nullptr);
  window.reset();
  app.reset();
  ZuPDFLibrary::instance()->stop();
  out << "done\n";
  return 0;
}
