// Screenshots of the side panels in the main window, wired as at start-up: the comments
// panel over a document with replies and review states of two authors, a comment with
// replies selected; the digital signatures panel over a file signed by a trusted test CA.
//   zu_capture_panels <output-dir>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTextStream>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <openssl/pem.h>

#include "interaction/zupdfinteractionparts.h"
#include "mainwindow/zumainwidget.h"
#include "mainwindow/zumainwidgetservices.h"
#include "model/zupdflibrary.h"
#include "panels/zupdfcommentssidemenu.h"
#include "panels/zupdfdigitalsignaturessidemenu.h"
#include "panels/zupdfsidepanels.h"
#include "tests/panels/panels_fixtures.h"
#include "tools/capture/capture_util.h"
#include "view/zupdfdocumentview.h"
#include "widgets/window/zucustomtitlebarwindow.h"
#include "widgets/window/zusidemenu.h"

namespace {

bool writeFile(const QString& p_path, const QByteArray& p_bytes) {
  QFile file(p_path);
  return file.open(QIODevice::WriteOnly) && file.write(p_bytes) == p_bytes.size();
}

// One main window on p_pdf with the left tab p_tab open; p_prepare may work on the panel.
bool capture(const QString& p_pdf,
             const QString& p_tab,
             const QString& p_picture,
             const std::function<void(QWidget*)>& p_prepare) {
  const QStringList commandLine = {QCoreApplication::arguments().at(0), p_pdf};
  ZuMainWidgetServices::instance().rawCommandLineArguments = [commandLine] { return commandLine; };
  ZuCustomTitlebarWindow window;
  auto* mainWidget = new ZuMainWidget;
  window.setCentralWidget(mainWidget);
  window.resize(1280, 800);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window))
    return false;
  settle(1500);
  auto* view = mainWidget->findChild<ZuPDFDocumentView*>();
  if (!view)
    return false;
  view->leftSideMenu()->setTabOpen(p_tab, true);
  settle(500);
  ZuSideMenuTab* tab = view->leftSideMenu()->tab(p_tab);
  if (!tab || !tab->widget())
    return false;
  p_prepare(tab->widget());
  settle(800);
  return window.grab().save(p_picture);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 2) {
    QTextStream(stderr) << "usage: zu_capture_panels <output-dir>\n";
    return 2;
  }
  const QString outdir = args.at(1);
  QDir().mkpath(outdir);
  qputenv("USER", "Alice");
  if (!ZuPDFLibrary::instance()->start())
    return 3;
  ZuPDFDocumentView::installAsMainWidgetDocumentView();
  ZuInstallInteractionParts();
  ZuInstallSidePanels();
  int failures = 0;

  const QString comments = QDir(outdir).filePath(QStringLiteral("Review.pdf"));
  if (!writeFile(comments, panelstest::commentsPdf()) ||
      !capture(comments, QStringLiteral("comments"),
               QDir(outdir).filePath(QStringLiteral("panels_comments.png")), [](QWidget* p_panel) {
                 auto* panel = qobject_cast<ZuPDFCommentsSideMenu*>(p_panel);
                 if (!panel)
                   return;
                 QElapsedTimer wait;
                 wait.start();
                 while ((panel->isBuilding() || !panel->isBuilt()) && wait.elapsed() < 5000)
                   QTest::qWait(20);
                 for (QTreeWidgetItemIterator it(panel->treeWidget()); *it; ++it)
                   if ((*it)->data(0, ZuPDFCommentsSideMenu::ContentsRole).toString() ==
                       QLatin1String("c1"))
                     panel->treeWidget()->setCurrentItem(*it);
               }))
    ++failures;

  // The signer's CA goes into a private CA folder that the check trusts.
  panelstest::Identity ca;
  panelstest::Identity signer;
  panelstest::makeIdentity(ca, "Quillmark Test CA", nullptr, true);
  panelstest::makeIdentity(signer, "Carol Signer", &ca, false);
  const QString caFolder = QDir(outdir).filePath(QStringLiteral("ca"));
  QDir().mkpath(caFolder);
  if (FILE* file =
          fopen(QFile::encodeName(caFolder + QStringLiteral("/ca.pem")).constData(), "w")) {
    PEM_write_X509(file, ca.cert);
    fclose(file);
  }
  qputenv("SSL_CERT_DIR", QFile::encodeName(caFolder));
  const QString signedFile = QDir(outdir).filePath(QStringLiteral("Signed.pdf"));
  if (!writeFile(signedFile, panelstest::signedPdf(signer, &ca, "adbe.pkcs7.detached")) ||
      !capture(signedFile, QStringLiteral("dsignatures"),
               QDir(outdir).filePath(QStringLiteral("panels_signatures.png")),
               [](QWidget* p_panel) {
                 if (auto* panel = qobject_cast<ZuPDFDigitalSignaturesSideMenu*>(p_panel))
                   panel->listWidget()->setCurrentRow(0);
               }))
    ++failures;
  ZuPDFLibrary::instance()->stop();
  return failures;
}
