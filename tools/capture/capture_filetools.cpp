// Screenshots of the file tools' dialogs, written as PNG files into the folder given as the
// only argument: the planned-security dialog as it opens for a new password.

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "filetools/zupdfeditplannedsecuritywidget.h"
#include "model/zupdflibrary.h"
#include "widgets/window/zucustomtitlebarwindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  QDir().mkpath(folder);
  if (!ZuPDFLibrary::instance()->start())
    return 1;
  bool saved = false;
  // The dialog runs its own loop: the picture is taken from a timer inside it.
  QTimer::singleShot(300, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* window = qobject_cast<ZuCustomTitlebarWindow*>(widget);
      auto* editor =
          window ? qobject_cast<ZuPDFEditPlannedSecurityWidget*>(window->centralWidget()) : nullptr;
      if (!editor || !window->isVisible())
        continue;
      auto* repeat = editor->findChild<QLineEdit*>(QStringLiteral("passwordRepeatLineEdit"));
      QTest::keyClicks(repeat, QStringLiteral("s3cr"));
      QTest::qWait(200);
      const QImage image = window->screen()
                               ->grabWindow(0, window->x(), window->y(), window->width(),
                                            window->height())
                               .toImage();
      saved = image.save(folder + QStringLiteral("/planned_security_dialog.png"));
      editor->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
    }
  });
  ZuPDFPlannedSecurity record;
  record.mode = ZuPDFPlannedSecurity::NewPassword;
  record.password = QStringLiteral("s3cr");
  record.algorithm = ZuPDFPlannedSecurity::Aes128;
  ZuPDFEditPlannedSecurityWidget::execDialog(nullptr, record);
  ZuPDFLibrary::instance()->stop();
  return saved ? 0 : 1;
}
