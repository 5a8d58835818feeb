// The new-document dialog's window stays the main window's transient child, so that the window
// manager keeps it over the main window it blocks: when it shows, after each message box it
// raises and after the image editor it opens.

#include <QProcess>
#include <QRegularExpression>
#include <QWindow>

#include "images/zupdfimageeditor.h"
#include "tests/images/images_fixture.h"
#include "widgets/ribbon/zuribbon.h"

using namespace imagestest;

namespace {

QString xprop(const QStringList& p_arguments) {
  QProcess process;
  process.start(QStringLiteral("xprop"), p_arguments);
  process.waitForFinished(5000);
  return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The window the dialog runs in, and whether the window system knows it as the main
// window's transient child.
QString transientState(ZuPDFImagesScansToPDFWidget* p_dialog, QWidget* p_mainWindow) {
  QWidget* window = p_dialog->window();
  if (window == p_dialog)
    return QStringLiteral("no window of its own");
  if (!window->windowHandle())
    return QStringLiteral("no native window");
  QWindow* parent = window->windowHandle()->transientParent();
  if (!parent)
    return QStringLiteral("no transient parent");
  if (parent != p_mainWindow->windowHandle())
    return QStringLiteral("transient for another window");
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    // What the window manager reads: the X property, and the stacking order of its windows.
    QCoreApplication::processEvents();
    const QString property = xprop({QStringLiteral("-id"), QString::number(window->winId()),
                                    QStringLiteral("WM_TRANSIENT_FOR")});
    const QRegularExpression id(QStringLiteral("window id # (0x[0-9a-f]+)"));
    const QRegularExpressionMatch found = id.match(property);
    if (!found.hasMatch() || found.captured(1).toULongLong(nullptr, 16) != p_mainWindow->winId())
      return QStringLiteral("no WM_TRANSIENT_FOR for the main window: ") + property.trimmed();
    const QString stacking =
        xprop({QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    if (!stacking.contains(QLatin1String("window id #")))
      return QStringLiteral("over the main window");  // no window manager
    const QString ids = stacking.section(QLatin1Char('#'), 1);
    QList<quint64> order;
    for (const QString& entry : ids.split(QLatin1Char(','), Qt::SkipEmptyParts))
      order << entry.trimmed().toULongLong(nullptr, 16);
    const int dialogAt = order.indexOf(window->winId());
    const int mainAt = order.indexOf(p_mainWindow->winId());
    if (dialogAt < mainAt)
      return QStringLiteral("below the main window");
  }
  return QStringLiteral("over the main window");
}

}  // namespace

TEST_F(ImagesTest, DialogStaysOverTheMainWindowAfterMessagesAndTheEditor) {
  ASSERT_TRUE(fx::halves(40, 20, Qt::red, Qt::blue).save(file("a.png")));
  ASSERT_TRUE(fx::writeFile(file("not-an-image.png"), "plain text"));
  // Closes the editor with its result as soon as it is up.
  QTimer editorDriver;
  QObject::connect(&editorDriver, &QTimer::timeout, [&editorDriver]() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* editor = widget->findChild<ZuPDFImageEditor*>();
      if (editor && widget->isVisible()) {
        QPointer<ZuPDFImageEditor> target = editor;
        QTimer::singleShot(0, [target]() {
          if (target) {
            target->invertButton()->click();
            target->applyButton()->click();
          }
        });
        return;
      }
    }
  });
  editorDriver.start(20);
  QStringList states;
  auto note = [&](ZuPDFImagesScansToPDFWidget* p_dialog) {
    states << transientState(p_dialog, window.get());
    return true;
  };
  const QString over = QStringLiteral("over the main window");
  DialogDriver driver({note,
                       // A file that holds no image: the error box names it.
                       [this](ZuPDFImagesScansToPDFWidget* p_dialog) {
                         files = QStringList{file("not-an-image.png")};
                         p_dialog->addImgFilesButton->click();
                         return true;
                       },
                       note,
                       [this](ZuPDFImagesScansToPDFWidget* p_dialog) {
                         files = QStringList{file("a.png")};
                         p_dialog->addImgFilesButton->click();
                         return true;
                       },
                       [](ZuPDFImagesScansToPDFWidget* p_dialog) {
                         EXPECT_TRUE(p_dialog->editImageOfItem(0));
                         return true;
                       },
                       note,
                       // No image in the list: Create's error box.
                       [](ZuPDFImagesScansToPDFWidget* p_dialog) {
                         p_dialog->treeWidget->selectAll();
                         p_dialog->removeButton->click();
                         p_dialog->createDocument();
                         return true;
                       },
                       note,
                       [](ZuPDFImagesScansToPDFWidget* p_dialog) {
                         QTimer::singleShot(0, p_dialog->cancelButton, &QPushButton::click);
                         return true;
                       }});
  mainWidget->commandManager()->executeCommand(ZuCommandIds::NewDocumentFromImageFiles);
  editorDriver.stop();
  EXPECT_EQ(states.join(QStringLiteral(" | ")).toStdString(),
            QStringList({over, over, over, over}).join(QStringLiteral(" | ")).toStdString());
  ASSERT_EQ(driver.messages.size(), 2);
  EXPECT_TRUE(driver.messages[0].contains("not-an-image.png")) << driver.messages[0].toStdString();
  EXPECT_EQ(driver.messages[1],
            QStringLiteral("Add at least one image to create a document from."));
}
