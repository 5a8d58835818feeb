// The links panel: links on three pages grouped by page, jumping to a link's page, the
// reports it sends and follows, deleting with undo.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "panels/zupdfactiontreeeditwidget.h"
#include "panels/zupdfdestinationeditwidget.h"
#include "panels/zupdflinkpropertiessidemenu.h"
#include "panels/zupdflinkssidemenu.h"
#include "tests/panels/panels_test_util.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"

namespace {

using panelstest::Tab;

// Five pages; links on pages 1, 3 and 5 (two on page 3), one of each target kind.
QByteArray linksPdf() {
  QList<QByteArray> objects;
  objects
      << "<< /Type /Catalog /Pages 2 0 R /Names << /Dests << /Names [(far) [7 0 R /Fit]] >> >> >>"
      << "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R 7 0 R] /Count 5 >>";
  const QByteArray page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400]";
  objects << page + " /Annots [8 0 R] >>" << page + " >>" << page + " /Annots [9 0 R 10 0 R] >>"
          << page + " >>" << page + " /Annots [11 0 R] >>";
  objects << "<< /Type /Annot /Subtype /Link /Rect [20 300 120 320] /Dest [5 0 R /XYZ 0 400 0] >>"
          << "<< /Type /Annot /Subtype /Link /Rect [20 200 120 220] /Dest (far) >>"
          << "<< /Type /Annot /Subtype /Link /Rect [20 100 120 120] /A << /S /URI /URI "
             "(https://example.invalid/) >> >>"
          << "<< /Type /Annot /Subtype /Link /Rect [150 50 250 70] >>";
  return panelstest::buildPdf(objects);
}

class LinksPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    const QString path = m_dir.filePath(QStringLiteral("links.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(linksPdf());
    file.close();
    m_tab = std::make_unique<Tab>(path);
    m_panel = qobject_cast<ZuPDFLinksSideMenu*>(m_tab->openLeftPanel(QStringLiteral("links")));
    ASSERT_NE(m_panel, nullptr);
  }

  QTreeWidget* tree() const { return m_panel->treeWidget(); }

  QTemporaryDir m_dir;
  std::unique_ptr<Tab> m_tab;
  ZuPDFLinksSideMenu* m_panel = nullptr;
};

TEST_F(LinksPanelTest, LinksAreGroupedByPageWithTheirTargets) {
  EXPECT_EQ(panelstest::treeText(tree(), -1),
            QStringLiteral("Page 1[Link [Destination]] Page 3[Link [Named dest.] Link [Action]] "
                           "Page 5[Link [None]]"));
  EXPECT_FALSE(m_panel->action(QStringLiteral("next"))->isEnabled());
  EXPECT_FALSE(m_panel->action(QStringLiteral("edit"))->isEnabled());
}

TEST_F(LinksPanelTest, SelectingALinkJumpsToItsPage) {
  ZuPDFDocumentSingleView* single = m_tab->view()->activeSingleView();
  ASSERT_NE(single, nullptr);
  EXPECT_EQ(single->actualPageNr(), 0);
  tree()->setCurrentItem(tree()->topLevelItem(2)->child(0));
  QCoreApplication::processEvents();
  EXPECT_EQ(single->actualPageNr(), 4);
  EXPECT_TRUE(m_panel->action(QStringLiteral("prev"))->isEnabled());
  EXPECT_FALSE(m_panel->action(QStringLiteral("next"))->isEnabled());
  EXPECT_TRUE(m_panel->action(QStringLiteral("execute"))->isEnabled());
  // The link properties page is there: editing is on.
  EXPECT_TRUE(m_panel->action(QStringLiteral("edit"))->isEnabled());
  // The holder names the selected link for the properties editor.
  EXPECT_EQ(m_panel->properties()->pageIndex(), 4);
  EXPECT_NE(m_panel->properties()->link(), nullptr);
  m_panel->onActionPrevTriggered();
  EXPECT_EQ(single->actualPageNr(), 2);
  // Activating the first link goes to its destination, page 3.
  tree()->setCurrentItem(tree()->topLevelItem(0)->child(0));
  EXPECT_EQ(single->actualPageNr(), 0);
  m_panel->onActionExecuteTriggered();
  QCoreApplication::processEvents();
  EXPECT_EQ(single->actualPageNr(), 2);
}

TEST_F(LinksPanelTest, TheTargetEditedInThePropertiesPageIsWrittenToTheLink) {
  // The link without target on page 5 gets a destination on page 2.
  tree()->setCurrentItem(tree()->topLevelItem(2)->child(0));
  m_panel->action(QStringLiteral("edit"))->trigger();
  auto* stack =
      qobject_cast<QStackedWidget*>(m_tab->view()->sidePanel(true, QStringLiteral("props")));
  ASSERT_NE(stack, nullptr);
  auto* page = qobject_cast<ZuPDFLinkPropertiesSideMenu*>(stack->currentWidget());
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->linkProperties(), nullptr);
  EXPECT_EQ(page->linkTypeComboBox()->currentIndex(), 0);
  page->linkTypeComboBox()->setCurrentIndex(1);
  page->destinationEditor()->findChild<QSpinBox*>(QStringLiteral("pageSpinBox"))->setValue(2);
  page->destinationEditor()
      ->findChild<QComboBox*>(QStringLiteral("viewModeComboBox"))
      ->setCurrentIndex(1);
  QCoreApplication::processEvents();
  ASSERT_TRUE(page->applyButton()->isEnabled());
  page->applyButton()->click();
  EXPECT_TRUE(m_tab->view()->pdfDocument()->isModified());
  EXPECT_EQ(page->linkTypeComboBox()->currentIndex(), 1);
  EXPECT_EQ(page->destinationEditor()->destination().pageIndex, 1);
  EXPECT_EQ(tree()->topLevelItem(2)->child(0)->text(0), QStringLiteral("Link [Destination]"));
  // Not an undo step.
  EXPECT_EQ(m_tab->view()->currentUndoRedoCmd(), nullptr);
}

// The properties page fits the right side menu at its default width, whatever it shows: the
// form never needs scrolling sideways to reach a field, Apply or a browse button.
TEST_F(LinksPanelTest, ThePropertiesPageFitsTheSideMenuAtItsDefaultWidth) {
  // The web address link: its long address is in the field, not in the form's width.
  tree()->setCurrentItem(tree()->topLevelItem(1)->child(1));
  m_panel->action(QStringLiteral("edit"))->trigger();
  auto* stack =
      qobject_cast<QStackedWidget*>(m_tab->view()->sidePanel(true, QStringLiteral("props")));
  ASSERT_NE(stack, nullptr);
  auto* page = qobject_cast<ZuPDFLinkPropertiesSideMenu*>(stack->currentWidget());
  ASSERT_NE(page, nullptr);
  ZuPDFActionTreeEditWidget* actions = page->actionEditor();
  actions->findChild<QLineEdit*>(QStringLiteral("uriLineEdit"))
      ->setText(QStringLiteral("https://www.example.org/documentation/reference/manual/"
                               "chapter-twelve/section-four/tables-and-figures.html"));
  EXPECT_LE(panelstest::propertiesFormOverflow(m_tab->view(), page), 0) << "web address";
  // Each action kind on its page.
  for (int kind : {1, 2, 4, 5, 8}) {
    actions->addAction(kind);
    EXPECT_LE(panelstest::propertiesFormOverflow(m_tab->view(), page), 0) << "action " << kind;
  }
  // Each target kind, and a page destination in each view mode with its rows.
  auto* viewMode =
      page->destinationEditor()->findChild<QComboBox*>(QStringLiteral("viewModeComboBox"));
  ASSERT_NE(viewMode, nullptr);
  for (int type = 0; type < 4; ++type) {
    page->linkTypeComboBox()->setCurrentIndex(type);
    for (int mode = 0; mode < viewMode->count(); ++mode) {
      viewMode->setCurrentIndex(mode);
      EXPECT_LE(panelstest::propertiesFormOverflow(m_tab->view(), page), 0)
          << "link type " << type << ", view mode " << mode;
    }
  }
  // The edits are dropped, so that closing asks nothing.
  page->revertButton()->click();
}

TEST_F(LinksPanelTest, DeletingFollowsUndo) {
  tree()->setCurrentItem(tree()->topLevelItem(1)->child(1));
  m_panel->onActionDeleteTriggered();
  EXPECT_EQ(tree()->topLevelItem(1)->childCount(), 1);
  m_tab->view()->undo();
  EXPECT_EQ(tree()->topLevelItem(1)->childCount(), 2);
  m_tab->view()->redo();
  EXPECT_EQ(tree()->topLevelItem(1)->childCount(), 1);
}

}  // namespace
