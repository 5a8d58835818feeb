/*
 * Sets up a shown document tab and drives it as a user would: tools are switched by command, and
 * mouse and key events are sent straight to the single view. Sending is synchronous, so a test can
 * check the effect on its next line. Positions are widget points, which at() works out from PDF
 * points at the zoom and scroll position the constructor fixes. Settings and view parts are shared
 * by the whole process; the constructor fills them in before it makes the view, and the destructor
 * clears them after the view is gone. The readers at the end ask the engine for the annotations
 * under its lock and so do not depend on what the view shows.
 */
#include "tests/interaction/interaction_test_util.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include "commands/framework/zucommandids.h"
#include "commands/undo/zuundoredohistoryentry.h"
#include "interaction/zupdfcommentpopup.h"
#include "interaction/zupdfinteractionmanager.h"
#include "interaction/zupdfinteractionparts.h"
#include "interaction/zupdftool.h"
#include "model/zuchangereport.h"
#include "model/zupdfannotationhelper.h"
#include "model/zupdfdocument.h"
#include "model/zupdfidmarking.h"
#include "model/zupdflibrary.h"
#include "pdf/annot/fpdf_zu_annot_geometry.h"
#include "tests/common/enginelock.h"
#include "tests/qpdf/testpdf.h"
#include "view/zupdfdocumentcommands.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewservices.h"

using testengine::locked;

namespace interactiontest {

namespace {

namespace S = ZuPDFViewCoordSpace;

// The comments panel stand-in: it sees every report that is not its own.
class ReportPanel : public QWidget, public ZuPDFSideMenuPanel {
 public:
  // The log is not owned and has to outlive the panel; it is the Tab's m_reports.
  explicit ReportPanel(ReportLog* p_log) : m_log(p_log) {}
  int sideMenuId() const override { return 2; }
  QString title() const override { return QStringLiteral("Comments"); }
  void processChangeReport(const ZuChangeReport* p_report) override {
    // Keeps the kind alone, so nothing points to the report after the call.
    m_log->kinds.append(p_report->kind());
  }

 private:
  ReportLog* m_log;
};

}  // namespace

Tab::Tab(int p_pages, const QString& p_path) {
  // The settings and parts below have to be in place before the view is constructed, as it is
  // built from them.
  ZuPDFViewServices::setSettings(&m_settings);
  m_settings.setValue(QStringLiteral("view/render_async"), false);
  m_settings.setValue(QStringLiteral("view/page_gap"), 10);
  m_settings.setValue(QStringLiteral("view/default_zoom"), 0);
  m_settings.setValue(QStringLiteral("view/default_view_mode"), 1);
  ZuInstallInteractionParts();
  ReportLog* log = &m_reports;
  // The function is kept in the process-wide parts and holds the address of this Tab's log, so the
  // destructor has to replace it. For other panel names it returns null.
  ZuPDFDocumentViewParts::instance().createSidePanel =
      [log](const QString& p_name, ZuPDFDocumentView*, QWidget*) -> QWidget* {
    return p_name == QLatin1String("comments") ? new ReportPanel(log) : nullptr;
  };
  // A given path is opened as it is and p_pages is then ignored; otherwise a new file is written
  // to the temporary directory, which is removed with the Tab.
  m_path = p_path.isEmpty() ? m_dir.filePath(QStringLiteral("page.pdf")) : p_path;
  if (p_path.isEmpty())
    writeTestPdf(m_path, p_pages);
  auto* document = new ZuPDFDocument(m_path, QString());
  m_view = std::make_unique<ZuPDFDocumentView>(nullptr, document, &m_root);
  // The panel that logs the reports, made now (a panel is made when it is first needed).
  m_view->sidePanel(false, QStringLiteral("comments"));
  m_view->setActive(true);
  m_view->resize(1000, 900);
  m_view->show();
  // Only warns, since gtest's fatal assertions cannot be used in a constructor.
  if (!QTest::qWaitForWindowExposed(m_view.get()))
    qWarning("The document view was not exposed.");
  // Handles the events posted by showing the view before afterFirstShown() runs, and the ones that
  // follow from it after.
  QCoreApplication::processEvents();
  m_view->afterFirstShown();
  QCoreApplication::processEvents();
  // A fixed zoom and scroll position make at() give the same pixels in each run; the tests count
  // on 20 pixels being about 20 points.
  single()->changeZoom(3, 1.0, nullptr, false);
  single()->setScrollPosition(QPointF(0, 0));
  QCoreApplication::processEvents();
  // Drops the reports that opening caused, so a test counts only its own.
  m_reports.clear();
}

Tab::~Tab() {
  // The view goes first: its panel points to m_reports, which is declared after m_view and would
  // otherwise be destroyed before it. The view also has to be gone before the settings are
  // withdrawn.
  m_view.reset();
  ZuPDFDocumentViewParts::instance() = ZuPDFDocumentViewParts();
  ZuPDFViewServices::setSettings(nullptr);
}

ZuPDFDocumentSingleView* Tab::single() const {
  return m_view->activeSingleView();
}
ZuPDFToolManager* Tab::tools() const {
  // Null when the view holds a manager of another type; the same goes for interaction() and
  // popups().
  return qobject_cast<ZuPDFToolManager*>(m_view->toolManager());
}
ZuPDFInteractionManager* Tab::interaction() const {
  return qobject_cast<ZuPDFInteractionManager*>(m_view->interactionManager());
}
ZuPDFCommentPopupManager* Tab::popups() const {
  return dynamic_cast<ZuPDFCommentPopupManager*>(m_view->commentPopupManager());
}
ZuPDFDocument* Tab::document() const {
  return m_view->pdfDocument();
}
FPDF_DOCUMENT Tab::handle() const {
  return document()->handle();
}
int Tab::historySize() const {
  return m_view->undoRedoHistory()->entries().size();
}

void Tab::activateTool(int p_toolId) {
  ZuActivateToolCommand::Arguments on(true);
  m_root.executeCommand(ZuCommandIds::activateTool(p_toolId), &on);
}

QPoint Tab::at(int p_page, const QPointF& p_pdfPoint) const {
  // mapPoint() takes the page by pointer, hence the copy. toPoint() rounds to the nearest pixel,
  // which is why the tests compare moved edges with a tolerance.
  int page = p_page;
  return single()->mapPoint(p_pdfPoint, S::PdfPage, S::Widget, &page).toPoint();
}

void Tab::press(const QPoint& p_pos, Qt::KeyboardModifiers p_modifiers, Qt::MouseButton p_button) {
  // On a press Qt counts the pressed button among the held ones; on a release it no longer does,
  // so release() passes NoButton there.
  QMouseEvent event(QEvent::MouseButtonPress, p_pos, single()->mapToGlobal(p_pos), p_button,
                    p_button, p_modifiers);
  QCoreApplication::sendEvent(single(), &event);
}

void Tab::move(const QPoint& p_pos, Qt::MouseButtons p_buttons, Qt::KeyboardModifiers p_modifiers) {
  // A move has no button that caused it. The held ones come in p_buttons: NoButton makes it a
  // hover, LeftButton a drag.
  QMouseEvent event(QEvent::MouseMove, p_pos, single()->mapToGlobal(p_pos), Qt::NoButton, p_buttons,
                    p_modifiers);
  QCoreApplication::sendEvent(single(), &event);
}

void Tab::release(const QPoint& p_pos, Qt::MouseButton p_button) {
  QMouseEvent event(QEvent::MouseButtonRelease, p_pos, single()->mapToGlobal(p_pos), p_button,
                    Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(single(), &event);
}

// Follows Qt's order of press, release, double-click, release: the double-click event stands in
// for the second press.
void Tab::doubleClick(const QPoint& p_pos) {
  press(p_pos);
  release(p_pos);
  QMouseEvent event(QEvent::MouseButtonDblClick, p_pos, single()->mapToGlobal(p_pos),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(single(), &event);
  release(p_pos);
}

void Tab::click(const QPoint& p_pos, Qt::KeyboardModifiers p_modifiers) {
  // Hovers first, so the view has the position up to date when the press comes. The release
  // carries no modifiers; only the move and the press do.
  move(p_pos, Qt::NoButton, p_modifiers);
  press(p_pos, p_modifiers);
  release(p_pos);
}

void Tab::drag(const QPoint& p_from, const QPoint& p_to, Qt::KeyboardModifiers p_modifiers) {
  move(p_from, Qt::NoButton);
  press(p_from, p_modifiers);
  // Goes in quarters and ends exactly on p_to: for a drag of 50 pixels the moves are at 13, 25, 38
  // and 50.
  for (int step = 1; step <= 4; ++step)
    move(p_from + (p_to - p_from) * step / 4, Qt::LeftButton, p_modifiers);
  release(p_to);
}

// The events go to the single view itself, so they arrive even when it lacks the keyboard focus.
void Tab::key(int p_key, const QString& p_text) {
  QKeyEvent event(QEvent::KeyPress, p_key, Qt::NoModifier, p_text);
  QCoreApplication::sendEvent(single(), &event);
  QKeyEvent up(QEvent::KeyRelease, p_key, Qt::NoModifier, p_text);
  QCoreApplication::sendEvent(single(), &up);
}

// Works for the letters A to Z: 'e' becomes Key_A + 4, which is Key_E, while the text stays a
// lower-case "e". Other characters go out as Key_Space with their own text.
void Tab::type(const QString& p_text) {
  for (const QChar c : p_text)
    key(c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : Qt::Key_Space, QString(c));
}

QList<FPDF_ZU_ANNOTATION> Tab::annotations(int p_page, int p_subtype) const {
  const ZuEngineLock lock;
  QList<FPDF_ZU_ANNOTATION> list;
  const int count = locked([&] { return FPDFDoc_GetPageAnnotCount(handle(), p_page); });
  for (int i = 0; i < count; ++i) {
    FPDF_ZU_ANNOTATION a = locked([&] { return FPDFDoc_GetPageAnnot(handle(), p_page, i); });
    // Entries without a handle are left out, so the list can be shorter than the page's count. A
    // negative subtype accepts the rest without reading theirs.
    if (a && (p_subtype < 0 || locked([&] { return FPDFAnnotDict_GetSubtype(a); }) == p_subtype))
      list.append(a);
  }
  return list;
}

FPDF_ZU_ANNOTATION Tab::currentAnnotation() const {
  // The cast gives null both when nothing is current and when the current item is not a comment.
  auto* comment = qobject_cast<ZuPDFCommentInteractable*>(interaction()->current().data());
  return comment ? comment->annotation() : nullptr;
}

QList<FPDF_ZU_ANNOTATION> Tab::selectedAnnotations() const {
  QList<FPDF_ZU_ANNOTATION> list;
  // Selected items that are not comments are skipped, so the size can be below that of the
  // manager's own selection.
  for (ZuPDFInteractable* x : interaction()->selectedInteractables())
    if (auto* comment = qobject_cast<ZuPDFCommentInteractable*>(x))
      list.append(comment->annotation());
  return list;
}

FS_RECTF rectOf(FPDF_ZU_ANNOTATION p_annotation) {
  const ZuEngineLock lock;
  // Zeroed, so a read that writes nothing gives 0, 0, 0, 0 and not stray values.
  FS_RECTF r{};
  locked([&] { return FPDFAnnotDict_GetRect(p_annotation, &r); });
  return r;
}

QString appearanceOf(FPDF_ZU_ANNOTATION p_annotation) {
  const ZuEngineLock lock;
  return ZuPDFAnnotationHelper::appearanceStreamText(p_annotation, 0);
}

QColor strokeColorOf(FPDF_ZU_ANNOTATION p_annotation) {
  const ZuEngineLock lock;
  unsigned r = 0, g = 0, b = 0, a = 0;
  if (!locked([&] { return FPDFAnnotDict_GetColor(p_annotation, 0, &r, &g, &b, &a); }))
    return QColor();
  return QColor(int(r), int(g), int(b));
}

int idOf(FPDF_ZU_ANNOTATION p_annotation) {
  const ZuEngineLock lock;
  // The marking is chosen by the annotation's subtype, so that is read first.
  return ZuPDFAnnotationIdMarking::topLevel(
             locked([&] { return FPDFAnnotDict_GetSubtype(p_annotation); }))
      .idOf(p_annotation);
}

int strokeCountOf(FPDF_ZU_ANNOTATION p_annotation) {
  const ZuEngineLock lock;
  return locked([&] { return FPDFAnnotDict_GetInkStrokeCount(p_annotation); });
}

bool sameRect(const FS_RECTF& p_a, const FS_RECTF& p_b, double p_tolerance) {
  // Each edge is compared on its own; a difference equal to the tolerance still passes.
  return std::abs(p_a.left - p_b.left) <= p_tolerance &&
         std::abs(p_a.top - p_b.top) <= p_tolerance &&
         std::abs(p_a.right - p_b.right) <= p_tolerance &&
         std::abs(p_a.bottom - p_b.bottom) <= p_tolerance;
}

}  // namespace interactiontest
