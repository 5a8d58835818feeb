// Screenshots of the application shell's windows: the splash screen with a start-up message,
// the about box, two pages of the settings dialog, the update dialog and the update news,
// written as PNG files into the folder given as the only argument. With "--grab-screen PATH"
// it takes the whole screen instead; with "--message-label TEXT PATH" it shows an error box of
// that text and writes its text as drawn, printing where the text lies in the box ("X Y W H"),
// for a script to compare with a box of the program.

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QTest>
#include <QTextStream>

#include "services/zusettings.h"
#include "shell/zuaboutwidget.h"
#include "shell/zuapplication.h"
#include "shell/zusettingswidget.h"
#include "shell/zusplashscreen.h"
#include "shell/zuupdatenewshelper.h"
#include "shell/zuupdatewidget.h"
#include "tools/capture/capture_util.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace {

void capture(QWidget* p_window, const QString& p_path, QTextStream& p_out) {
  const QImage image = captureWindow(p_window, p_path, p_out);
  p_out << p_path << " " << image.width() << "x" << image.height() << "\n";
  p_out.flush();
}

ZuCustomTitlebarWindow* host(QWidget* p_content, const QString& p_title) {
  auto* window = new ZuCustomTitlebarWindow;
  window->setWindowTitle(p_title);
  window->setCentralWidget(p_content);
  window->move(60, 60);
  return window;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QTextStream out(stdout);
  if (argc > 2 && QByteArray(argv[1]) == "--grab-screen") {
    // The whole screen, as another program shows it.
    const bool saved =
        QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(argv[2]));
    return saved ? 0 : 1;
  }
  if (argc > 3 && QByteArray(argv[1]) == "--message-label") {
    ZuMessageBox box(nullptr, QStringLiteral("Error"), QString::fromLocal8Bit(argv[2]),
                     ZuMessageBox::Ok, ZuMessageBox::Error);
    box.show();
    if (!QTest::qWaitForWindowExposed(&box))
      return 1;
    QTest::qWait(300);
    auto* label = box.findChild<QLabel*>(QStringLiteral("messageTextLabel"));
    if (!label || !label->grab().save(QString::fromLocal8Bit(argv[3])))
      return 1;
    const QPoint at = label->mapTo(&box, QPoint(0, 0));
    out << at.x() << " " << at.y() << " " << label->width() << " " << label->height() << "\n";
    return 0;
  }
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  QDir().mkpath(folder);
  ZuApplication shell;
  shell.locateFolders();
  shell.adoptSettings(new ZuSettings());
  shell.loadTranslations();

  ZuSplashScreen splash;
  splash.move(60, 60);
  splash.show();
  splash.showMessage(QStringLiteral("Loading libraries ..."));
  capture(&splash, folder + QStringLiteral("/splash.png"), out);
  splash.hide();

  ZuCustomTitlebarWindow* about = ZuAboutWidget::showAboutWindow(nullptr);
  about->move(60, 60);
  capture(about, folder + QStringLiteral("/about.png"), out);
  about->close();

  auto* settings = new ZuSettingsWidget;
  ZuCustomTitlebarWindow* settingsWindow = host(settings, QStringLiteral("Settings"));
  auto* categories = settings->findChild<QListWidget*>(QStringLiteral("categoryListWidget"));
  categories->setCurrentRow(12);
  capture(settingsWindow, folder + QStringLiteral("/settings_view.png"), out);
  categories->setCurrentRow(7);
  capture(settingsWindow, folder + QStringLiteral("/settings_security.png"), out);
  delete settingsWindow;

  auto* update = new ZuUpdateWidget;
  update->setInstallMode(true);
  ZuCustomTitlebarWindow* updateWindow = host(update, QStringLiteral("Updates"));
  // The check runs when the dialog is first shown; without an updater it fails.
  capture(updateWindow, folder + QStringLiteral("/update_dialog.png"), out);
  delete updateWindow;

  auto* news = new ZuUpdateNewsWidget(
      nullptr, true,
      QStringLiteral("<P STYLE=\"background-color:#CED7E2;color:#000036;padding:5px;\"><B>"
                     "Version&nbsp;2.11</B></P><ul><li>Faster opening of large files</li>"
                     "<li>New stamps</li></ul>"),
      QStringLiteral("<P STYLE=\"background-color:#CED7E2;color:#000036;padding:5px;\"><B>"
                     "Version&nbsp;2.10.008</B></P><ul><li>Fixes</li></ul>"));
  ZuCustomTitlebarWindow* newsWindow =
      host(news, QStringLiteral("Hints on changes - PDF Quillmark Plus 2"));
  capture(newsWindow, folder + QStringLiteral("/update_news.png"), out);
  delete newsWindow;
  return 0;
}
