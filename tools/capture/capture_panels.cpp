// Screenshots of the side panels in the main window, wired as at start-up: the comments
// panel over a document with replies and review states of two authors, a comment with
// replies selected; the digital signatures panel over a file signed by a trusted test CA; the
// link and bookmark properties pages of the right side menu at its default width, each showing
// a destination and an action with a long address; the quick access page.
//   zu_capture_panels <output-dir>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <openssl/pem.h>

#include "interaction/zupdfinteractionparts.h"
#include "mainwindow/zumainwidget.h"
#include "mainwindow/zumainwidgetservices.h"
#include "model/zupdflibrary.h"
#include "panels/zupdfbookmarkpropertiessidemenu.h"
#include "panels/zupdfbookmarkssidemenu.h"
#include "panels/zupdfcommentssidemenu.h"
#include "panels/zupdfdigitalsignaturessidemenu.h"
#include "panels/zupdflinkpropertiessidemenu.h"
#include "panels/zupdflinkssidemenu.h"
#include "panels/zupdfquickaccesssidemenu.h"
#include "panels/zupdfsidepanels.h"
#include "tests/panels/panels_fixtures.h"
#include "tests/panels/panels_test_util.h"
#include "tools/capture/capture_util.h"
#include "view/zupdfdocumentview.h"
#include "widgets/kit/zutreeview.h"
#include "widgets/window/zucustomtitlebarwindow.h"
#include "widgets/window/zusidemenu.h"

namespace {

bool writeFile(const QString& p_path, const QByteArray& p_bytes) {
  QFile file(p_path);
  return file.open(QIODevice::WriteOnly) && file.write(p_bytes) == p_bytes.size();
}

// One main window on p_pdf with the left tab p_tab open; p_prepare may work on the panel.
// p_also, when given, runs after p_prepare with the document view and takes a second picture.
bool capture(const QString& p_pdf,
             const QString& p_tab,
             const QString& p_picture,
             const std::function<void(QWidget*)>& p_prepare,
             const std::function<bool(ZuPDFDocumentView*)>& p_also = {},
             const QString& p_alsoPicture = QString()) {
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
  if (!window.grab().save(p_picture))
    return false;
  if (!p_also)
    return true;
  if (!p_also(view))
    return false;
  settle(800);
  return window.grab().save(p_alsoPicture);
}

// Two pages; a link on the first to a web address, a bookmark to the second page and one
// running the same address.
QByteArray linksAndBookmarksPdf() {
  const QByteArray uri =
      "(https://www.example.org/documentation/reference/manual/chapter-twelve/section-four.html)";
  return panelstest::buildPdf(
      {"<< /Type /Catalog /Pages 2 0 R /Outlines 5 0 R >>",
       "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Annots [8 0 R] >>",
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>",
       "<< /Type /Outlines /First 6 0 R /Last 7 0 R /Count 2 >>",
       "<< /Title (Chapter twelve: tables, figures and cross references) /Parent 5 0 R "
       "/Next 7 0 R /Dest [4 0 R /XYZ 72 700 1.5] >>",
       "<< /Title (The reference manual on the web) /Parent 5 0 R /Prev 6 0 R "
       "/A << /S /URI /URI " +
           uri + " >> >>",
       "<< /Type /Annot /Subtype /Link /Rect [72 700 300 720] /A << /S /URI /URI " + uri +
           " >> >>"});
}

// The page the right side menu's properties tab shows.
QWidget* propertiesPage(ZuPDFDocumentView* p_view) {
  auto* stack = qobject_cast<QStackedWidget*>(p_view->sidePanel(true, QStringLiteral("props")));
  return stack ? stack->currentWidget() : nullptr;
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
  // The link's properties, then the first bookmark's (a destination) and the second's (an
  // action), each opened from its panel as its edit entry does.
  const QString linked = QDir(outdir).filePath(QStringLiteral("Linked.pdf"));
  if (!writeFile(linked, linksAndBookmarksPdf()) ||
      !capture(
          linked, QStringLiteral("links"),
          QDir(outdir).filePath(QStringLiteral("panels_link_properties.png")),
          [](QWidget* p_panel) {
            auto* panel = qobject_cast<ZuPDFLinksSideMenu*>(p_panel);
            if (!panel)
              return;
            QTreeWidget* tree = panel->treeWidget();
            for (int i = 0; i < 100 && tree->topLevelItemCount() == 0; ++i)
              QTest::qWait(20);
            if (tree->topLevelItemCount() == 0 || tree->topLevelItem(0)->childCount() == 0)
              return;
            tree->setCurrentItem(tree->topLevelItem(0)->child(0));
            if (QAction* edit = panel->action(QStringLiteral("edit")))
              edit->trigger();
          },
          [](ZuPDFDocumentView* p_view) {
            p_view->leftSideMenu()->setTabOpen(QStringLiteral("bookmarks"), true);
            settle(500);
            auto* panel = qobject_cast<ZuPDFBookmarksSideMenu*>(
                p_view->sidePanel(false, QStringLiteral("bookmarks")));
            if (!panel)
              return false;
            for (int i = 0; i < 100 && !panel->isLoaded(); ++i)
              QTest::qWait(20);
            panel->treeView()->selectionModel()->select(panel->model()->index(0, 0),
                                                        QItemSelectionModel::ClearAndSelect);
            QAction* properties = panel->action(QStringLiteral("properties"));
            if (!properties || !properties->isEnabled())
              return false;
            properties->trigger();
            return qobject_cast<ZuPDFBookmarkPropertiesSideMenu*>(propertiesPage(p_view)) !=
                   nullptr;
          },
          QDir(outdir).filePath(QStringLiteral("panels_bookmark_properties.png"))))
    ++failures;
  if (!capture(
          linked, QStringLiteral("bookmarks"),
          QDir(outdir).filePath(QStringLiteral("panels_bookmark_action.png")),
          [](QWidget* p_panel) {
            auto* panel = qobject_cast<ZuPDFBookmarksSideMenu*>(p_panel);
            if (!panel)
              return;
            for (int i = 0; i < 100 && !panel->isLoaded(); ++i)
              QTest::qWait(20);
            panel->treeView()->selectionModel()->select(panel->model()->index(1, 0),
                                                        QItemSelectionModel::ClearAndSelect);
            if (QAction* properties = panel->action(QStringLiteral("properties")))
              properties->trigger();
          },
          [&outdir](ZuPDFDocumentView* p_view) {
            p_view->rightSideMenu()->setTabOpen(QStringLiteral("quick"), true);
            settle(500);
            auto* quick = qobject_cast<ZuPDFQuickAccessSideMenu*>(
                p_view->sidePanel(true, QStringLiteral("quick")));
            if (!quick || quick->tiles().size() < 5)
              return false;
            // The pen tile's menu as a click on its arrow opens it, taken from the screen (the
            // menu is a window of its own) and closed again.
            QToolButton* pen = quick->tiles().at(4);
            const QString menuPicture =
                QDir(outdir).filePath(QStringLiteral("panels_quick_menu.png"));
            QTimer::singleShot(800, pen, [pen, menuPicture]() {
              if (QScreen* screen = QGuiApplication::primaryScreen())
                screen->grabWindow(0).save(menuPicture);
              if (pen->menu())
                pen->menu()->close();
            });
            pen->showMenu();
            return true;
          },
          QDir(outdir).filePath(QStringLiteral("panels_quick_access.png"))))
    ++failures;
  ZuPDFLibrary::instance()->stop();
  return failures;
}
