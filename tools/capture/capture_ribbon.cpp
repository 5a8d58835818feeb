// Screenshots of the ribbon of the main window (every tab at 1280 x 800 and at 800 x 600), the
// File menu, the landing page and every picker of the widget kit opened, written as PNG files
// into the folder given as the only argument. Each picture is checked for being drawn at all
// (more than one colour); the exit code is the number of pictures that failed.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>

#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "mainwindow/zumainmenu.h"
#include "mainwindow/zumainribbonbuilder.h"
#include "mainwindow/zumainwidget.h"
#include "mainwindow/zumainwidgetservices.h"
#include "services/zusettings.h"
#include "widgets/kit/zucolorpickmenu.h"
#include "widgets/kit/zuftfontfacechooser.h"
#include "widgets/kit/zukitutils.h"
#include "widgets/kit/zumenu.h"
#include "widgets/kit/zuopacitypickmenu.h"
#include "widgets/kit/zuvaluechoosemenu.h"
#include "widgets/ribbon/zuribbon.h"
#include "widgets/ribbon/zuribbonmainmenu.h"
#include "widgets/ribbonitems/zudashpatternitems.h"
#include "widgets/ribbonitems/zupickmenubuttons.h"
#include "widgets/ribbonitems/zustrokewidthitems.h"
#include "widgets/ribbonitems/zutemplatebuttons.h"
#include "widgets/ribbonitems/zutocheadlineitem.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace {

// Drives live widgets through the event loop, reads their pixels and passes each picture to
// save(), which uses the output folder, failure count and output stream held here for the whole
// run. main() sets up the folder, settings and services before a window exists, then calls
// captureRibbon() once for each size and capturePickers() once. Windows and their parts are drawn
// with grab(), while popups are copied from the screen, so a popup has to be visible and uncovered
// at that moment and is hidden before the next one opens.
QString s_folder;
int s_failures = 0;
QTextStream s_out(stdout);

// Reads each third pixel both ways and stops at the third colour, so a normal picture costs a few
// samples and an even one is scanned to the end. A null image has no rows, which leaves the set
// empty.
void save(const QImage& p_image, const QString& p_name) {
  QSet<QRgb> colours;
  for (int y = 0; y < p_image.height() && colours.size() < 3; y += 3)
    for (int x = 0; x < p_image.width() && colours.size() < 3; x += 3)
      colours.insert(p_image.pixel(x, y));
  const QString path = QDir(s_folder).filePath(p_name + QStringLiteral(".png"));
  if (p_image.isNull() || colours.size() < 2 || !p_image.save(path)) {
    s_out << path << ": nothing drawn\n";
    ++s_failures;
    return;
  }
  s_out << path << "\n";
}

// Runs the event loop for a quarter of a second, since showing, layout and painting partly work
// through posted events; pixels read straight after a change could still be the old ones.
void settle() {
  QTest::qWait(250);
  QCoreApplication::processEvents();
}

// The screen area of a shown widget (a popup includes its shadow-less frame).
QImage grabScreen(const QRect& p_global) {
  // Window id 0 means the whole screen, and the rectangle is taken relative to that screen, so
  // global coordinates fit while the primary screen starts at (0, 0).
  return QGuiApplication::primaryScreen()
      ->grabWindow(0, p_global.x(), p_global.y(), p_global.width(), p_global.height())
      .toImage();
}

void captureMenu(QMenu* p_menu, const QPoint& p_at, const QString& p_name) {
  // popup() returns at once, where exec() would block until the menu closes. The geometry is read
  // after the wait, because Qt moves a popup that would leave the screen.
  p_menu->popup(p_at);
  settle();
  save(grabScreen(p_menu->geometry()), p_name);
  p_menu->hide();
  settle();
}

// The main window with its ribbon at a size; every tab captured.
void captureRibbon(const QSize& p_size) {
  auto* window = new ZuCustomTitlebarWindow();
  auto* mainWidget = new ZuMainWidget();
  window->setCentralWidget(mainWidget);
  window->resize(p_size);
  window->move(0, 0);
  window->show();
  if (!QTest::qWaitForWindowExposed(window))
    qWarning("[capture_ribbon] The window was not shown.");
  settle();
  const QString size = QStringLiteral("%1x%2").arg(p_size.width()).arg(p_size.height());
  save(window->grab().toImage(), QStringLiteral("landing_%1").arg(size));
  // The cast is unchecked and relies on the ribbon being a ZuMainRibbonBuilder; main() calls
  // ZuMainRibbonBuilder::install() before the first window is made.
  auto* ribbon = static_cast<ZuMainRibbonBuilder*>(mainWidget->ribbon());
  // The object name both selects the tab and goes into the file name, so two tabs sharing a name
  // would overwrite each other's picture.
  for (ZuRibbonTab* tab : ribbon->ribbonMenu()->tabs()) {
    ribbon->activateTab(tab->objectName());
    settle();
    QWidget* area = ribbon->ribbonMenu();
    save(area->grab().toImage(), QStringLiteral("ribbon_%1_%2").arg(tab->objectName(), size));
  }
  if (p_size.width() == 1280) {
    // The File menu, opened on the recently used documents.
    ZuMainMenu* menu = ribbon->mainMenu();
    menu->preselectRecentlyEntry();
    ZuRibbonMainButton* button = ribbon->ribbonMenu()->mainButton();
    button->dropDown()->popup(button->mapToGlobal(QPoint(0, button->height())));
    settle();
    save(grabScreen(button->dropDown()->geometry()), QStringLiteral("file_menu_recently"));
    menu->onButtonHoveredAWhile(nullptr);
    settle();
    save(grabScreen(button->dropDown()->geometry()), QStringLiteral("file_menu_current_document"));
    button->dropDown()->hide();
    settle();
  }
  delete window;
  settle();
}

void capturePickers() {
  auto* host = new QWidget;
  host->setWindowTitle(QStringLiteral("pickers"));
  auto* box = new QVBoxLayout(host);
  // The items get the address of this local object; host, which becomes their parent through the
  // layout, is deleted at the end of the function while root still exists.
  ZuCommandManager root;
  auto* icon = new ZuCommentIconPickMenuRibbonToolButton(host, 3, &root, 9);
  auto* lineEnd = new ZuCommentLineEndingStylePickMenuRibbonToolButton(
      host, 3, ZuCommandIds::CommentLineEndStyle, &root,
      QStringLiteral(":img/menu/comment_lineend.svg"), QStringLiteral("Line end"), QString(), 5);
  auto* dash = new ZuCommentStrokeDashPatternPickMenuRibbonToolButton(
      host, ZuCommandIds::CommentStrokeDashPattern, &root,
      QStringLiteral(":img/menu/comment_dashpattern.svg"), QStringLiteral("Stroke style"),
      QString(), {5, 3, 3, 3});
  auto* width = new ZuCommentStrokeWidthCustomRibbonItem(host, &root);
  auto* chooser = new ZuFTFontFaceChooser(host, {});
  auto* headline = new ZuTOCHeadlineCustomRibbonItem(host, &root);
  for (QWidget* widget :
       std::initializer_list<QWidget*>{icon, lineEnd, dash, width, chooser, headline})
    box->addWidget(widget);
  host->move(40, 40);
  host->show();
  if (!QTest::qWaitForWindowExposed(host))
    qWarning("[capture_ribbon] The window was not shown.");
  settle();
  const QPoint at = host->mapToGlobal(QPoint(0, host->height() + 4));

  auto* colors = new ZuColorPickMenu(host);
  colors->setAutomaticEnabled(true);
  colors->setNoneEnabled(true);
  colors->setNoneChecked(true);
  captureMenu(colors, at, QStringLiteral("picker_color_menu"));
  captureMenu(new ZuOpacityPickMenu(host, 0.655), at, QStringLiteral("picker_opacity_menu"));
  captureMenu(new ZuValueChooseMenu(host, 1.3, 3, {0.5, 0.75, 1, 1.25, 1.5, 1.75, 2}, true, true,
                                    0.25, 1000, false, -1),
              at, QStringLiteral("picker_value_menu"));
  captureMenu(icon->pickMenu(), at, QStringLiteral("picker_note_icon_menu"));
  captureMenu(lineEnd->pickMenu(), at, QStringLiteral("picker_line_end_menu"));
  captureMenu(dash->pickMenu(), at, QStringLiteral("picker_dash_pattern_menu"));
  auto* sign = new ZuSignCustomRibbonToolButton(host, &root);
  // popup() emits aboutToShow() too, so handlers connected to it run twice for this menu and have
  // to stand that.
  emit sign->templateMenu()->aboutToShow();
  captureMenu(sign->templateMenu(), at, QStringLiteral("picker_sign_templates_menu"));
  captureMenu(chooser->familyPopup(), at, QStringLiteral("picker_font_family_popup"));

  width->widthBox()->showPopup();
  settle();
  QWidget* list = width->widthBox()->view()->window();
  save(grabScreen(list->geometry()), QStringLiteral("picker_stroke_width_list"));
  width->widthBox()->hidePopup();
  headline->levelComboBox()->showPopup();
  settle();
  QWidget* levels = headline->levelComboBox()->view()->window();
  save(grabScreen(levels->geometry()), QStringLiteral("picker_headline_list"));
  headline->levelComboBox()->hidePopup();
  settle();
  save(host->grab().toImage(), QStringLiteral("picker_buttons"));
  delete host;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  s_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  QDir().mkpath(s_folder);
  ZuSettings settings{QString()};
  // The history is one string with the paths joined by '|', here four entries; it is stored before
  // the windows are built so that the File menu has documents to list.
  settings.setValue(
      QStringLiteral("doc_history/list"),
      QStringLiteral("/home/user/Documents/Quarterly report 2026.pdf|/home/user/Documents/Forms/"
                     "application_form_with_a_rather_long_file_name.pdf|/home/user/letter.docx|"
                     "/home/user/notes.txt"));
  // Lends the address of a local of main(), which is why the pointer is set back to null before
  // settings goes out of scope.
  ZuKitUtils::setSettings(&settings);
  ZuMainRibbonBuilder::install();
  // Supplies a bare program name instead of the real arguments, so the output folder is not taken
  // for a document to open.
  ZuMainWidgetServices::instance().rawCommandLineArguments = [] {
    return QStringList{"PDFQuillmark2"};
  };
  captureRibbon(QSize(1280, 800));
  captureRibbon(QSize(800, 600));
  capturePickers();
  ZuKitUtils::setSettings(nullptr);
  return s_failures;
}
