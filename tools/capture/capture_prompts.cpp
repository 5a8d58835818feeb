// Screenshots of the permission prompts for actions and scripts and of the JavaScript editor,
// written as PNG files into the folder given as the only argument.

#include <QApplication>
#include <QDir>
#include <QTextStream>

#include "filetools/zupdfjavascriptcodeeditwidget.h"
#include "filetools/zupdfsecuritycheckwidgets.h"
#include "tools/capture/capture_util.h"
#include "widgets/kit/zuwidgetservices.h"
#include "widgets/window/zucustomtitlebar.h"
#include "widgets/window/zucustomtitlebarwindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ZuWidgetServices::ensureResources();
  const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
  QTextStream log(stdout);
  auto shot = [&](QWidget* p_content, const QString& p_title, const QString& p_name) {
    ZuCustomTitlebarWindow window;
    window.setCentralWidget(p_content);
    window.setWindowTitle(p_title);
    window.titlebar()->setIconMenuButtonVisible(false);
    window.titlebar()->setFullscreenButtonVisible(false);
    window.adjustSize();
    captureWindow(&window, out.filePath(p_name), log);
    log << out.filePath(p_name) << "\n";
  };
  shot(new ZuPDFActionSecurityCheckWidget(nullptr, 3, QStringLiteral("https://example.org/form")),
       QStringLiteral("Warning"), QStringLiteral("action_prompt.png"));
  shot(new ZuPDFJavaScriptSecurityCheckWidget(nullptr), QStringLiteral("Warning"),
       QStringLiteral("javascript_prompt.png"));
  auto* editor = new ZuPDFJavaScriptCodeEditWidget(
      nullptr, QStringLiteral("// Sum of the two amounts\nvar a = this.getField(\"A\").value;\n"
                              "var b = this.getField(\"B\").value;\n"
                              "event.value = Number(a) + Number(b); /* shown as $ */\n"));
  shot(editor, QStringLiteral("JavaScript Editor"), QStringLiteral("javascript_editor.png"));
  return 0;
}
