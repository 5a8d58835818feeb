#pragma once

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>

#include "commands/framework/zucommandmanager.h"
#include "services/zusettings.h"
#include "view/zupdfdocumentviewparts.h"

class QTreeWidget;
class QTreeWidgetItem;
class ZuPDFDocumentView;

namespace panelstest {

// A PDF built from object bodies: object n is p_objects[n - 1]; object 1 is the catalog.
// p_pages lists the page objects' numbers for the page tree (object 2 is the page tree).
QByteArray buildPdf(const QList<QByteArray>& p_objects);

// A document view on a file, wired the way start-up wires it (the interaction parts and
// the side panels), shown on the offscreen platform.
class Tab {
 public:
  explicit Tab(const QString& p_path);
  ~Tab();

  ZuPDFDocumentView* view() const { return m_view.get(); }
  ZuSettings& settings() { return m_settings; }
  // The panel of a left tab, after opening that tab.
  QWidget* openLeftPanel(const QString& p_name);

 private:
  ZuSettings m_settings;
  ZuCommandManager m_root;
  std::unique_ptr<ZuPDFDocumentView> m_view;
};

// How many pixels the form of a properties page of the right side menu (the widget its
// scroll area scrolls) needs beyond the side menu at its default width, with a vertical
// scroll bar beside it: 0 or less when it fits without scrolling sideways. The page must be
// shown in the view's "props" tab.
int propertiesFormOverflow(ZuPDFDocumentView* p_view, QWidget* p_page);

// The tree as text: each top-level row "label[child child[grandchild]]", joined by blanks;
// rows are named by the given role's text, or their text when the role is empty.
QString treeText(QTreeWidget* p_tree, int p_role);

// Waits until p_condition holds or p_ms passed, running the event loop.
bool waitFor(const std::function<bool()>& p_condition, int p_ms = 5000);

// Drags with the mouse tool p_toolId through the view's page view: the left button pressed
// at the first point of p_path (page points), moved through the others and let go at the
// last; then the hand tool again. False when the view shows no single page view.
bool dragWithTool(ZuPDFDocumentView* p_view, int p_toolId, const QList<QPointF>& p_path);

}  // namespace panelstest
