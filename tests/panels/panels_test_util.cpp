/*
 * Gives the panel tests a small PDF writer, a live document view and the means to drive and read
 * it. A Tab registers its own settings and the side panels in places shared by the whole process,
 * then shows the view that the other helpers work on. For that reason only one Tab should be alive
 * at a time. Helpers that operate the view run the event loop afterwards, so queued work is done
 * before a test looks at the result.
 */
#include "tests/panels/panels_test_util.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include <functional>

#include "interaction/zupdfinteractionparts.h"
#include "interaction/zupdftool.h"
#include "model/zupdfdocument.h"
#include "panels/zupdfsidepanels.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewservices.h"
#include "view/zupdfviewtypes.h"
#include "widgets/window/zusidemenu.h"

namespace panelstest {

QByteArray buildPdf(const QList<QByteArray>& p_objects) {
  QByteArray pdf("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
  QList<int> offsets;
  for (int i = 0; i < p_objects.size(); ++i) {
    offsets.append(pdf.size());
    pdf += QByteArray::number(i + 1) + " 0 obj\n" + p_objects.at(i) + "\nendobj\n";
  }
  const int xref = pdf.size();
  pdf += "xref\n0 " + QByteArray::number(p_objects.size() + 1) + "\n0000000000 65535 f \n";
  // An entry has to be exactly 20 bytes, hence the blank before the line end: readers find entry n
  // by multiplication.
  for (int offset : offsets)
    pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
  pdf += "trailer\n<< /Size " + QByteArray::number(p_objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
  return pdf;
}

Tab::Tab(const QString& p_path) {
  ZuPDFViewServices::setSettings(&m_settings);
  m_settings.setValue(QStringLiteral("view/render_async"), false);
  m_settings.setValue(QStringLiteral("view/default_zoom"), 0);
  m_settings.setValue(QStringLiteral("view/default_view_mode"), 0);
  // The start-up wiring.
  ZuInstallInteractionParts();
  // The parts object outlives a Tab, so the hook left by an earlier one is cleared before the
  // panels are installed again.
  ZuPDFDocumentViewParts::instance().createSidePanel = nullptr;
  ZuInstallSidePanels();
  auto* document = new ZuPDFDocument(p_path, QString());
  m_view = std::make_unique<ZuPDFDocumentView>(nullptr, document, &m_root);
  m_view->setActive(true);
  m_view->resize(1100, 900);
  m_view->show();
  if (!QTest::qWaitForWindowExposed(m_view.get()))
    qWarning("[panelstest::Tab] the view was not exposed");
  QCoreApplication::processEvents();
  m_view->afterFirstShown();
  QCoreApplication::processEvents();
}

Tab::~Tab() {
  // The view goes first, while its settings are still registered; the pointer is cleared next
  // because m_settings dies with this Tab.
  m_view.reset();
  ZuPDFViewServices::setSettings(nullptr);
}

QWidget* Tab::openLeftPanel(const QString& p_name) {
  m_view->leftSideMenu()->setTabOpen(p_name, true);
  QCoreApplication::processEvents();
  ZuSideMenuTab* tab = m_view->leftSideMenu()->tab(p_name);
  return tab ? tab->widget() : nullptr;
}

namespace {

// Calls itself for the children: a row A with children B and C, where C holds D, gives "A[B
// C[D]]". A negative p_role goes straight to the text of column 0.
QString rowText(QTreeWidgetItem* p_row, int p_role) {
  QString name = p_role >= 0 ? p_row->data(0, p_role).toString() : QString();
  if (name.isEmpty())
    name = p_row->text(0);
  if (p_row->childCount() == 0)
    return name;
  QStringList children;
  for (int i = 0; i < p_row->childCount(); ++i)
    children << rowText(p_row->child(i), p_role);
  return name + QLatin1Char('[') + children.join(QLatin1Char(' ')) + QLatin1Char(']');
}

}  // namespace

QString treeText(QTreeWidget* p_tree, int p_role) {
  QStringList rows;
  for (int i = 0; i < p_tree->topLevelItemCount(); ++i)
    rows << rowText(p_tree->topLevelItem(i), p_role);
  return rows.join(QLatin1Char(' '));
}

bool waitFor(const std::function<bool()>& p_condition, int p_ms) {
  QElapsedTimer clock;
  clock.start();
  // The condition is tested before the clock, so it is tried at least once even when p_ms is 0.
  // Time is checked only between event passes, so a slow handler can overrun the limit.
  while (!p_condition()) {
    if (clock.elapsed() > p_ms)
      return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

bool dragWithTool(ZuPDFDocumentView* p_view, int p_toolId, const QList<QPointF>& p_path) {
  ZuPDFDocumentSingleView* single = p_view->activeSingleView();
  if (!single || p_path.isEmpty())
    return false;
  const auto at = [single](QPointF p_point) {
    int page = 0;
    return single
        ->mapPoint(p_point, ZuPDFViewCoordSpace::PdfPage, ZuPDFViewCoordSpace::Widget, &page)
        .toPoint();
  };
  // sendEvent delivers at once, so the event can live on the stack. A move is caused by no button
  // while the left one is held; a release is caused by the left one with none held any more.
  const auto send = [single](QEvent::Type p_type, QPoint p_pos, Qt::MouseButton p_button,
                             Qt::MouseButtons p_buttons) {
    QMouseEvent event(p_type, p_pos, single->mapToGlobal(p_pos), p_button, p_buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(single, &event);
  };
  p_view->setActiveTool(p_toolId);
  // Each point is mapped just before it is sent. A path of one point makes a click: press and
  // release without a move.
  send(QEvent::MouseButtonPress, at(p_path.first()), Qt::LeftButton, Qt::LeftButton);
  for (int i = 1; i < p_path.size(); ++i)
    send(QEvent::MouseMove, at(p_path[i]), Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, at(p_path.last()), Qt::LeftButton, Qt::NoButton);
  QCoreApplication::processEvents();
  p_view->setActiveTool(ZuPDFToolId::Hand);
  return true;
}

int propertiesFormOverflow(ZuPDFDocumentView* p_view, QWidget* p_page) {
  auto* scroll = p_page ? p_page->findChild<QScrollArea*>() : nullptr;
  ZuSideMenuTab* tab = p_view->rightSideMenu()->tab(QStringLiteral("props"));
  // Stands for "could not be measured" and is large enough to fail a check for 0 or less.
  if (!scroll || !scroll->widget() || !tab || !tab->isVisible())
    return 10000;
  QCoreApplication::processEvents();
  // What lies between the panel's edges and the form: the frames around the tab and the
  // scroll area, and the scroll bar.
  const int chrome = p_view->rightSideMenu()->panel()->width() - scroll->width() +
                     2 * scroll->frameWidth() + scroll->verticalScrollBar()->sizeHint().width();
  // The panel's present width cancels out, as only its difference from the scroll area counts.
  // With a panel of 300, a scroll area of 296, a frame of 1 and a bar of 14, chrome is 4 + 2 + 14
  // = 20; a form that needs 270 at a default width of 300 then gives -10 and fits.
  return scroll->widget()->minimumSizeHint().width() + chrome - ZuSideMenuTabPanel().widthHint();
}

}  // namespace panelstest
