// Screenshots of the file tools' dialogs, written as PNG files into the folder given as the
// only argument: the planned-security dialog as it opens for a new password, and the file size
// reducer with three files after a run.

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "filetools/zupdfeditplannedsecuritywidget.h"
#include "filetools/zupdffilesizereducerwidget.h"
#include "model/zupdflibrary.h"
#include "services/zusettings.h"
#include "widgets/window/zucustomtitlebarwindow.h"

// Produces two pictures, each from a modal dialog that blocks main inside its execDialog call. A
// single-shot timer is therefore armed before each call and fires in the dialog's own event loop,
// where its callback finds the dialog among the top-level widgets, operates it, grabs it from the
// screen and closes it so that main can go on. The callbacks report back through the captured
// flags saved and reducerSaved, and the exit code is 0 only when both are true. Between the two
// dialogs main builds the PDF files the second one works on.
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
      // The repeat field gets the same text as record.password below, so the two entries agree in
      // the picture.
      auto* repeat = editor->findChild<QLineEdit*>(QStringLiteral("passwordRepeatLineEdit"));
      QTest::keyClicks(repeat, QStringLiteral("s3cr"));
      QTest::qWait(200);
      // Window id 0 grabs from the screen itself, so the window has to be on screen and uncovered
      // at this moment.
      const QImage image =
          window->screen()
              ->grabWindow(0, window->x(), window->y(), window->width(), window->height())
              .toImage();
      saved = image.save(folder + QStringLiteral("/planned_security_dialog.png"));
      // Cancelling ends the dialog's loop; execDialog below returns only after that.
      editor->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
    }
  });
  ZuPDFPlannedSecurity record;
  record.mode = ZuPDFPlannedSecurity::NewPassword;
  record.password = QStringLiteral("s3cr");
  record.algorithm = ZuPDFPlannedSecurity::Aes128;
  ZuPDFEditPlannedSecurityWidget::execDialog(nullptr, record);

  // The size reducer with three files of different sizes, reduced beside their sources.
  QTemporaryDir work;
  QStringList files;
  for (int n : {3, 12, 40}) {
    QByteArray pdf = "%PDF-1.4\n";
    QList<int> offsets;
    QByteArray kids;
    // Entry k of this list becomes object k + 1. The second entry stays empty for now because the
    // page tree needs the page references collected in the loop.
    QByteArrayList objects{"<< /Type /Catalog /Pages 2 0 R >>", QByteArray()};
    for (int i = 0; i < n; ++i) {
      QByteArray content;
      for (int line = 0; line < 60; ++line)
        content += "BT /F1 9 Tf 20 " + QByteArray::number(800 - 12 * line) + " Td (Line " +
                   QByteArray::number(line) + " of page " + QByteArray::number(i) + ") Tj ET\n";
      // Page i is object 3 + 2i and its content 4 + 2i. With n = 3 the pages are 3, 5 and 7, the
      // contents 4, 6 and 8, and the shared font is 9, which is 3 + 2n.
      kids += QByteArray::number(3 + 2 * i) + " 0 R ";
      objects
          << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 " +
                 QByteArray::number(3 + 2 * n) + " 0 R >> >> /Contents " +
                 QByteArray::number(4 + 2 * i) + " 0 R >>";
      objects << "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content +
                     "\nendstream";
    }
    // Has to be appended right after the pages, since they already refer to the font by number.
    objects << "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(n) + " >>";
    for (int i = 0; i < objects.size(); ++i) {
      // Taken before the object is appended, because a cross-reference entry points at the start
      // of "N 0 obj".
      offsets << pdf.size();
      pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const int xref = pdf.size();
    // One more than the objects, for the free entry 0: nine objects give a count of 10. Each entry
    // must be exactly 20 bytes, hence the padded offset and the space before the newline.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (int offset : offsets)
      pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    const QString path = work.filePath(QStringLiteral("report-%1-pages.pdf").arg(n));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(pdf);
    files << path;
  }
  bool reducerSaved = false;
  QTimer::singleShot(300, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* tool = widget->findChild<ZuPDFFileSizeReducerWidget*>();
      if (!tool || tool->window() != widget || !widget->isVisible())
        continue;
      tool->addFiles(files);
      for (QCheckBox* box : tool->findChildren<QCheckBox*>())
        if (box->text() == QStringLiteral("Use each source file directory as output directory"))
          box->setChecked(true);
      for (QPushButton* button : tool->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Process"))
          button->click();
      // Waits at most 300 x 20 ms, about 6 seconds; qWait keeps events running so that the reducer
      // can progress.
      for (int i = 0; i < 300 && tool->processingState() != ZuPDFFileSizeReducerWidget::Finished;
           ++i)
        QTest::qWait(20);
      QTest::qWait(300);
      const QImage image =
          widget->screen()
              ->grabWindow(0, widget->x(), widget->y(), widget->width(), widget->height())
              .toImage();
      reducerSaved = image.save(folder + QStringLiteral("/file_size_reducer.png"));
      widget->close();
      return;
    }
  });
  ZuPDFFileSizeReducerWidget::execDialog(nullptr);
  ZuPDFLibrary::instance()->stop();
  return saved && reducerSaved ? 0 : 1;
}
