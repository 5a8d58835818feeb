// The split and merge window, opened by its command as the program registers it, with the
// real qpdf: inputs with their password and page-count checks, the output tree's edits, and
// the run, whose outputs are compared page by page with their sources through the engine.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <memory>

#include "appcommands/zuappcommandservices.h"
#include "commands/framework/zucommandaction.h"
#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "filetools/zupdfsplitmergewidget.h"
#include "mainwindow/zulandingpage.h"
#include "mainwindow/zumainwidget.h"
#include "model/zupdfdocument.h"
#include "model/zupdfpage.h"
#include "services/zusettings.h"
#include "tests/appcommands/boxscript.h"
#include "tests/filetools/filetoolwindowtest.h"
#include "tests/pdf/common/test_pdf.h"

namespace {

using Widget = ZuPDFSplitterMergerWidget;

// |p_pages| pages that differ in their pixels: each shows its number and a bar whose place
// depends on it; |p_tag| changes the colour, so that pages of two files differ too.
std::string numberedDocument(int p_pages, int p_tag = 0) {
  testpdf::Builder b;
  b.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  std::string kids;
  for (int i = 0; i < p_pages; ++i) {
    const int page = 10 + 2 * i;
    kids += std::to_string(page) + " 0 R ";
    b.Object(page,
             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /Font << /F1 3 0 "
             "R >> >> /Contents " +
                 std::to_string(page + 1) + " 0 R >>");
    const std::string colour = p_tag ? "0.8 0.1 0.1 rg" : "0.1 0.1 0.8 rg";
    b.Stream(page + 1, "",
             colour + " " + std::to_string(5 + 6 * (i % 30)) + " 20 5 " +
                 std::to_string(20 + 5 * (i / 30)) + " re f BT /F1 30 Tf 40 120 Td (" +
                 std::to_string(i + 1) + ") Tj ET\n");
  }
  b.Object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(p_pages) + " >>");
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  return b.Build();
}

using filetooltest::findButton;
using filetooltest::qpdfRun;

// The pages of a file as the engine draws them.
QList<QImage> renderPages(const QString& p_path, const QString& p_password = QString()) {
  QList<QImage> images;
  ZuPDFDocument document(p_path, p_password);
  if (document.status() != ZuPDFDocument::Loaded)
    return images;
  for (int i = 0; i < document.pageCount(); ++i) {
    QSharedPointer<ZuPDFPage> page = document.page(i);
    images << (page ? page->render(1.0, 0, nullptr, false, false, false) : QImage());
  }
  return images;
}

class SplitMergeTest : public filetooltest::FileToolWindowTest<Widget> {
 protected:
  QString encrypted(const QString& p_name, const std::string& p_data, const QString& p_password) {
    const QString plain = write(("plain_" + p_name).toStdString(), p_data);
    EXPECT_EQ(qpdfRun({"--encrypt", p_password, "owner", "256", "--", plain, path(p_name)}), 0);
    QFile::remove(plain);
    return path(p_name);
  }

  // Opens the tool through its command (or the landing page's button) and runs |p_body| on the
  // widget while the window is up.
  void withTool(const std::function<void(Widget*)>& p_body, bool p_fromLandingPage = false) {
    EXPECT_TRUE(mw->commandManager()->isCommandEnabled(ZuCommandIds::OpenSplitMergeTool));
    whileToolIsUp([&]() { open(p_fromLandingPage); }, p_body);
  }
  void open(bool p_fromLandingPage) {
    if (!p_fromLandingPage) {
      EXPECT_EQ(
          mw->commandManager()->executeCommand(ZuCommandIds::OpenSplitMergeTool, nullptr, nullptr),
          0);
      return;
    }
    QToolButton* button = nullptr;
    for (QToolButton* candidate :
         mw->findChildren<ZuLandingPageWidget*>().value(0)->findChildren<QToolButton*>()) {
      auto* action = qobject_cast<ZuCommandAction*>(candidate->defaultAction());
      if (action && action->commandId() == ZuCommandIds::OpenSplitMergeTool)
        button = candidate;
    }
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    button->click();
  }
  static void selectInputs(Widget* p_tool, const QList<int>& p_rows) {
    p_tool->inputList()->clearSelection();
    for (int row : p_rows)
      p_tool->inputList()->item(row)->setSelected(true);
  }
  static void process(Widget* p_tool) {
    findButton<QPushButton>(p_tool, "Process")->click();
    ASSERT_TRUE(waitFor([&]() { return p_tool->processingState() == Widget::Finished; }));
  }
  static int status(QTreeWidgetItem* p_output) {
    return p_output->data(0, Widget::StatusRole).toInt();
  }
  // An entry's page range as the user types it.
  static void editRange(QTreeWidgetItem* p_entry, const QString& p_text) {
    p_entry->setText(1, p_text);
  }

  // Every page of |p_output| equals the source page it was taken from.
  void expectPages(const QString& p_output,
                   const QList<QPair<QList<QImage>*, int>>& p_sources,
                   const QString& p_password = QString()) {
    QStringList check{"--check", p_output};
    if (!p_password.isEmpty())
      check.prepend("--password=" + p_password);
    EXPECT_EQ(qpdfRun(check), 0) << p_output.toStdString();
    const QList<QImage> pages = renderPages(p_output, p_password);
    ASSERT_EQ(pages.size(), p_sources.size()) << p_output.toStdString();
    for (int i = 0; i < pages.size(); ++i) {
      ASSERT_FALSE(pages[i].isNull());
      EXPECT_TRUE(pages[i] == p_sources[i].first->at(p_sources[i].second))
          << p_output.toStdString() << " page " << i + 1 << " is not source page "
          << p_sources[i].second + 1;
    }
  }
};

TEST(SplitMergeNamesTest, OutputFileNames) {
  const struct {
    const char* name;
    bool valid;
  } cases[] = {{"a_b.pdf", true}, {"résumé.pdf", true},   {"x.txt", true},
               {"a1.PDF", true},  {"my file.pdf", false}, {"a-b.pdf", false},
               {".", false},      {"..", false},          {"a/b.pdf", false}};
  for (const auto& c : cases)
    EXPECT_EQ(Widget::isValidOutputFileName(QString::fromUtf8(c.name)), c.valid) << c.name;
}

// A 30-page file split into three by groups of ten: each output holds its ten pages.
TEST_F(SplitMergeTest, SplitsIntoGroupsOfPages) {
  const QString source = write("report.pdf", numberedDocument(30));
  QList<QImage> sourcePages = renderPages(source);
  ASSERT_EQ(sourcePages.size(), 30);
  ASSERT_FALSE(sourcePages[0] == sourcePages[1]);
  withTool([&](Widget* p_tool) {
    p_tool->addInputFiles({source});
    ASSERT_EQ(p_tool->inputList()->count(), 1);
    EXPECT_EQ(p_tool->inputList()->item(0)->text(), QStringLiteral("report.pdf  [30 Page(s)]"));
    selectInputs(p_tool, {0});
    {
      // A wrong group size is refused and asked again.
      apptest::BoxScript boxes({[](QWidget* p_box, const QString&) {
                                  auto* box = qobject_cast<ZuMessageInputBox*>(p_box);
                                  box->lineEdit()->setText(QStringLiteral("0"));
                                  box->okButton()->click();
                                },
                                apptest::clickOk(),
                                [](QWidget* p_box, const QString&) {
                                  auto* box = qobject_cast<ZuMessageInputBox*>(p_box);
                                  box->lineEdit()->setText(QStringLiteral("10"));
                                  box->okButton()->click();
                                }});
      findButton<QToolButton>(p_tool, "Split pages")->click();
      EXPECT_TRUE(boxes.texts.value(1).contains(QStringLiteral(
          "Invalid group size entered. Please enter a positive integer, greater equals 1.")));
    }
    QTreeWidget* tree = p_tool->outputTree();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    const QStringList names{"report_p1-10.pdf", "report_p11-20.pdf", "report_p21-30.pdf"};
    const QStringList ranges{"1-10", "11-20", "21-30"};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(tree->topLevelItem(i)->text(0), names[i]);
      EXPECT_EQ(tree->topLevelItem(i)->data(0, Widget::PathRole).toString(), path(names[i]));
      ASSERT_EQ(tree->topLevelItem(i)->childCount(), 1);
      EXPECT_EQ(tree->topLevelItem(i)->child(0)->text(1), ranges[i]);
    }
    // The status texts each output shows on its way.
    QVector<QStringList> shown(3);
    QObject::connect(tree, &QTreeWidget::itemChanged, [&](QTreeWidgetItem* p_item, int p_column) {
      const int row = tree->indexOfTopLevelItem(p_item);
      if (row >= 0 && p_column == 1 &&
          (shown[row].isEmpty() || shown[row].last() != p_item->text(1)))
        shown[row] << p_item->text(1);
    });
    process(p_tool);
    for (int i = 0; i < 3; ++i) {
      const QStringList& texts = shown[i];
      ASSERT_GE(texts.size(), 4) << texts.join('|').toStdString();
      EXPECT_EQ(texts.first(), QStringLiteral("In queue ..."));
      EXPECT_EQ(texts.at(1), QStringLiteral("Analyze input"));
      EXPECT_TRUE(texts.at(2).endsWith('%')) << texts.join('|').toStdString();
      EXPECT_EQ(texts.last(), QStringLiteral("Done"));
    }
    QProgressBar* bar = p_tool->findChild<QProgressBar*>();
    EXPECT_EQ(bar->maximum(), 3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(status(tree->topLevelItem(i)), Widget::Done)
          << tree->topLevelItem(i)->toolTip(1).toStdString();
      EXPECT_EQ(tree->topLevelItem(i)->text(1), QStringLiteral("Done"));
    }
    EXPECT_TRUE(findButton<QPushButton>(p_tool, "Reset")->isVisible());
  });
  for (int part = 0; part < 3; ++part) {
    QList<QPair<QList<QImage>*, int>> expected;
    for (int p = 0; p < 10; ++p)
      expected << qMakePair(&sourcePages, part * 10 + p);
    expectPages(path(QStringLiteral("report_p%1-%2.pdf").arg(part * 10 + 1).arg(part * 10 + 10)),
                expected);
  }
  EXPECT_TRUE(QDir(QString::fromStdString(dir.path())).entryList({"*.~zu-part"}).isEmpty());
}

// Pages of a plain and an encrypted file merged in an order of the test's choosing, the
// encrypted one's password found at the second attempt; the entries are reordered as a drag
// leaves them.
TEST_F(SplitMergeTest, MergesPagesOfAPlainAndAnEncryptedFile) {
  const QString plain = write("a.pdf", numberedDocument(5));
  const QString locked = encrypted("b.pdf", numberedDocument(6, 1), QStringLiteral("s3cret"));
  QList<QImage> aPages = renderPages(plain);
  QList<QImage> bPages = renderPages(locked, QStringLiteral("s3cret"));
  ASSERT_EQ(aPages.size(), 5);
  ASSERT_EQ(bPages.size(), 6);
  ASSERT_FALSE(aPages[1] == bPages[1]);
  withTool([&](Widget* p_tool) {
    {
      apptest::BoxScript boxes(
          {[](QWidget* p_box, const QString& p_text) {
             EXPECT_TRUE(p_text.contains(QStringLiteral("The following PDF file is encrypted.")));
             auto* box = qobject_cast<ZuMessageInputBox*>(p_box);
             EXPECT_EQ(box->lineEdit()->echoMode(), QLineEdit::Password);
             box->lineEdit()->setText(QStringLiteral("wrong"));
             box->okButton()->click();
           },
           [](QWidget* p_box, const QString& p_text) {
             EXPECT_TRUE(p_text.contains(QStringLiteral("The entered password was wrong.")));
             auto* box = qobject_cast<ZuMessageInputBox*>(p_box);
             box->lineEdit()->setText(QStringLiteral("s3cret"));
             box->okButton()->click();
           }});
      p_tool->addInputFiles({plain, locked});
    }
    ASSERT_EQ(p_tool->inputList()->count(), 2);
    EXPECT_TRUE(p_tool->inputList()->item(1)->data(Widget::HasPasswordRole).toBool());
    EXPECT_EQ(p_tool->inputList()->item(1)->data(Widget::PageCountRole).toInt(), 6);

    ASSERT_TRUE(p_tool->addOutputFile(path("merged_out.pdf")));
    QTreeWidget* tree = p_tool->outputTree();
    QTreeWidgetItem* output = tree->topLevelItem(0);
    // b, a, b: three entries.
    output->setSelected(true);
    selectInputs(p_tool, {1});
    findButton<QToolButton>(p_tool, "In -> Out")->click();
    selectInputs(p_tool, {0});
    findButton<QToolButton>(p_tool, "In -> Out")->click();
    selectInputs(p_tool, {1});
    findButton<QToolButton>(p_tool, "In -> Out")->click();
    ASSERT_EQ(output->childCount(), 3);
    EXPECT_EQ(output->child(0)->text(1), QStringLiteral("1-e"));
    EXPECT_TRUE(output->child(0)->data(0, Widget::HasPasswordRole).toBool());
    editRange(output->child(0), QStringLiteral("3,1"));
    editRange(output->child(1), QStringLiteral("2-4"));
    editRange(output->child(2), QStringLiteral("e"));
    {
      // A range that doesn't parse is refused and the old one comes back.
      apptest::BoxScript boxes({apptest::clickOk()});
      editRange(output->child(1), QStringLiteral("2-x"));
      EXPECT_TRUE(boxes.texts.value(0).contains(
          QStringLiteral("The entered page range for the output file is invalid.")));
    }
    EXPECT_EQ(output->child(1)->text(1), QStringLiteral("2-4"));
    // The last entry moved to the front, as dropping it above the first leaves the tree.
    QTreeWidgetItem* last = output->takeChild(2);
    output->insertChild(0, last);
    process(p_tool);
    EXPECT_EQ(status(output), Widget::Done) << output->toolTip(1).toStdString();
  });
  // b6, b3, b1, a2, a3, a4; qpdf keeps the encryption of its primary input, b.
  expectPages(path("merged_out.pdf"),
              {{&bPages, 5}, {&bPages, 2}, {&bPages, 0}, {&aPages, 1}, {&aPages, 2}, {&aPages, 3}},
              QStringLiteral("s3cret"));
}

// The statuses of one run: an output that exists, one without entries, one whose pages are
// out of range, one whose input vanished after it was added, and a good one.
TEST_F(SplitMergeTest, EachOutputGetsItsOwnOutcome) {
  const QString a = write("a.pdf", numberedDocument(5));
  const QString gone = write("gone.pdf", numberedDocument(3));
  QList<QImage> aPages = renderPages(a);
  write("exists.pdf", numberedDocument(1));
  withTool([&](Widget* p_tool) {
    p_tool->addInputFiles({a, gone});
    ASSERT_EQ(p_tool->inputList()->count(), 2);
    QTreeWidget* tree = p_tool->outputTree();
    {
      // "Add" refuses a file that exists; the test makes it exist after adding.
      apptest::BoxScript boxes({apptest::clickOk()});
      EXPECT_FALSE(p_tool->addOutputFile(path("exists.pdf")));
      EXPECT_TRUE(
          boxes.texts.value(0).contains(QStringLiteral("The choosen output file already exist.")));
    }
    for (const char* name : {"first.pdf", "empty.pdf", "range.pdf", "vanished.pdf", "good.pdf"})
      ASSERT_TRUE(p_tool->addOutputFile(path(name)));
    auto link = [&](int p_output, int p_input, const QString& p_range) {
      tree->clearSelection();
      tree->topLevelItem(p_output)->setSelected(true);
      selectInputs(p_tool, {p_input});
      findButton<QToolButton>(p_tool, "In -> Out")->click();
      QTreeWidgetItem* out = tree->topLevelItem(p_output);
      editRange(out->child(out->childCount() - 1), p_range);
    };
    link(0, 0, "1");
    link(2, 0, "7");
    link(3, 1, "1-e");
    link(4, 0, "7");  // counts for nothing: the next entry is the primary input
    link(4, 0, "4-5");
    write("first.pdf", numberedDocument(1));
    QFile::remove(gone);
    process(p_tool);
    EXPECT_EQ(status(tree->topLevelItem(0)), Widget::Error);
    EXPECT_EQ(tree->topLevelItem(0)->toolTip(1), QStringLiteral("File already exists."));
    EXPECT_EQ(status(tree->topLevelItem(1)), Widget::Skipped);
    EXPECT_EQ(tree->topLevelItem(1)->toolTip(1), QStringLiteral("Nothing added as content."));
    EXPECT_EQ(tree->topLevelItem(1)->text(1), QStringLiteral("Skipped"));
    EXPECT_EQ(status(tree->topLevelItem(2)), Widget::Skipped);
    EXPECT_EQ(tree->topLevelItem(2)->toolTip(1),
              QStringLiteral("No pages selected or page selection is out of range."));
    // The vanished input fails only its own output, with qpdf's words.
    EXPECT_EQ(status(tree->topLevelItem(3)), Widget::Error);
    EXPECT_TRUE(tree->topLevelItem(3)->toolTip(1).contains(
        QStringLiteral("Error: Task exited with exit code")))
        << tree->topLevelItem(3)->toolTip(1).toStdString();
    EXPECT_TRUE(tree->topLevelItem(3)->toolTip(1).contains(QStringLiteral("gone.pdf")));
    EXPECT_EQ(status(tree->topLevelItem(4)), Widget::Done)
        << tree->topLevelItem(4)->toolTip(1).toStdString();
    EXPECT_EQ(p_tool->findChild<QProgressBar*>()->maximum(), 2);
    EXPECT_FALSE(QFileInfo::exists(path("vanished.pdf")));

    // Reset keeping the failed and skipped outputs, with an empty status.
    apptest::BoxScript boxes({apptest::clickOk()});
    findButton<QPushButton>(p_tool, "Reset")->click();
    EXPECT_EQ(p_tool->processingState(), Widget::Idle);
    ASSERT_EQ(tree->topLevelItemCount(), 4);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(status(tree->topLevelItem(i)), Widget::None);
      EXPECT_TRUE(tree->topLevelItem(i)->text(1).isEmpty());
      EXPECT_NE(tree->topLevelItem(i)->text(0), QStringLiteral("good.pdf"));
    }
    EXPECT_TRUE(findButton<QPushButton>(p_tool, "Process")->isVisible());
  });
  expectPages(path("good.pdf"), {{&aPages, 3}, {&aPages, 4}});
  EXPECT_TRUE(QDir(QString::fromStdString(dir.path())).entryList({"*.~zu-part"}).isEmpty());
}

// The output tree's edits: names, the "merged" output, split names that are taken, removing
// inputs, the editable cells and where entries may be dropped.
TEST_F(SplitMergeTest, OutputTreeEdits) {
  const QString b = write("b.pdf", numberedDocument(5));
  const QString c = write("c.pdf", numberedDocument(1));
  write("b_p1-2.pdf", numberedDocument(1));
  write("merged.pdf", numberedDocument(1));
  withTool([&](Widget* p_tool) {
    EXPECT_GE(p_tool->width(), 800);
    p_tool->addInputFiles({b, c});
    {
      // Already listed, in other letter case: skipped, nothing asked of qpdf.
      apptest::BoxScript boxes({apptest::clickOk()});
      p_tool->addInputFiles({b.toUpper()});
      EXPECT_TRUE(boxes.texts.value(0).contains(
          QStringLiteral("All choosen input files already exist in the list and were skipped.")));
    }
    QTreeWidget* tree = p_tool->outputTree();
    {
      apptest::BoxScript boxes({apptest::clickOk(), apptest::clickOk()});
      EXPECT_FALSE(p_tool->addOutputFile(path("my file.pdf")));
      ASSERT_TRUE(p_tool->addOutputFile(path("x.pdf")));
      EXPECT_FALSE(p_tool->addOutputFile(path("X.PDF")));
      EXPECT_TRUE(
          boxes.texts.value(0).contains(QStringLiteral("The choosen output filename is invalid.")));
      EXPECT_TRUE(boxes.texts.value(1).contains(
          QStringLiteral("The choosen output file already exist in the list.")));
    }
    QTreeWidgetItem* x = tree->topLevelItem(0);
    {
      // Renaming: without a point it is refused, x.txt is taken.
      apptest::BoxScript boxes({apptest::clickOk()});
      x->setText(0, QStringLiteral("noext"));
      EXPECT_EQ(x->text(0), QStringLiteral("x.pdf"));
      x->setText(0, QStringLiteral("x.txt"));
      EXPECT_EQ(x->data(0, Widget::PathRole).toString(), path("x.txt"));
    }
    // Split of b (5 pages) in groups of 2 with b_p1-2.pdf on disk.
    selectInputs(p_tool, {0});
    {
      apptest::BoxScript boxes({[](QWidget* p_box, const QString&) {
        auto* box = qobject_cast<ZuMessageInputBox*>(p_box);
        box->lineEdit()->setText(QStringLiteral("2"));
        box->okButton()->click();
      }});
      findButton<QToolButton>(p_tool, "Split pages")->click();
    }
    ASSERT_EQ(tree->topLevelItemCount(), 4);
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("b_1_p1-2.pdf"));
    EXPECT_EQ(tree->topLevelItem(2)->text(0), QStringLiteral("b_p3-4.pdf"));
    EXPECT_EQ(tree->topLevelItem(3)->text(0), QStringLiteral("b_p5.pdf"));
    EXPECT_EQ(tree->topLevelItem(3)->child(0)->text(1), QStringLiteral("5"));

    // In -> Out without a selected output makes merged_1.pdf (merged.pdf exists) beside b.
    tree->clearSelection();
    selectInputs(p_tool, {0, 1});
    findButton<QToolButton>(p_tool, "In -> Out")->click();
    ASSERT_EQ(tree->topLevelItemCount(), 5);
    QTreeWidgetItem* merged = tree->topLevelItem(4);
    EXPECT_EQ(merged->data(0, Widget::PathRole).toString(), path("merged_1.pdf"));
    ASSERT_EQ(merged->childCount(), 2);
    // Two outputs selected, two inputs: two entries more in each.
    tree->clearSelection();
    x->setSelected(true);
    merged->child(0)->setSelected(true);
    findButton<QToolButton>(p_tool, "In -> Out")->click();
    EXPECT_EQ(x->childCount(), 2);
    EXPECT_EQ(merged->childCount(), 4);

    // Change output directory: one output only.
    QToolButton* changeDirectory = findButton<QToolButton>(p_tool, "Change output directory");
    tree->clearSelection();
    x->setSelected(true);
    EXPECT_TRUE(changeDirectory->isEnabled());
    merged->setSelected(true);
    EXPECT_FALSE(changeDirectory->isEnabled());
    tree->clearSelection();
    merged->child(0)->setSelected(true);
    EXPECT_FALSE(changeDirectory->isEnabled());

    // Editable cells: an output's name and an entry's range.
    QAbstractItemDelegate* delegate = tree->itemDelegate();
    QStyleOptionViewItem option;
    auto editable = [&](QTreeWidgetItem* p_item, int p_column) {
      QTreeWidgetItem* parent = p_item->parent();
      const QModelIndex index =
          parent ? tree->model()->index(parent->indexOfChild(p_item), p_column,
                                        tree->model()->index(tree->indexOfTopLevelItem(parent), 0))
                 : tree->model()->index(tree->indexOfTopLevelItem(p_item), p_column);
      QWidget* editor = delegate->createEditor(tree->viewport(), option, index);
      delete editor;
      return editor != nullptr;
    };
    EXPECT_TRUE(editable(x, 0));
    EXPECT_FALSE(editable(x, 1));
    EXPECT_FALSE(editable(merged->child(0), 0));
    EXPECT_TRUE(editable(merged->child(0), 1));
    // Drops: entries go into outputs only; outputs don't move.
    EXPECT_FALSE(tree->invisibleRootItem()->flags() & Qt::ItemIsDropEnabled);
    EXPECT_FALSE(x->flags() & Qt::ItemIsDragEnabled);
    EXPECT_TRUE(x->flags() & Qt::ItemIsDropEnabled);
    EXPECT_TRUE(merged->child(0)->flags() & Qt::ItemIsDragEnabled);
    EXPECT_FALSE(merged->child(0)->flags() & Qt::ItemIsDropEnabled);
    EXPECT_EQ(tree->dragDropMode(), QAbstractItemView::InternalMove);

    // Removing b takes its entries out of every output; the outputs stay.
    selectInputs(p_tool, {0});
    findButton<QToolButton>(p_tool, "Remove")->click();
    EXPECT_EQ(p_tool->inputList()->count(), 1);
    EXPECT_EQ(tree->topLevelItemCount(), 5);
    EXPECT_EQ(tree->topLevelItem(1)->childCount(), 0);
    EXPECT_EQ(x->childCount(), 1);
    EXPECT_EQ(merged->childCount(), 2);
    for (int i = 0; i < merged->childCount(); ++i)
      EXPECT_EQ(merged->child(i)->data(0, Widget::PathRole).toString(), c);
  });
}

// Cancel during a run: the window refuses to close, the outputs not written are cancelled and
// nothing is left behind; without outputs Process only says so.
TEST_F(SplitMergeTest, CancelAndClose) {
  const QString big = write("big.pdf", numberedDocument(3000));
  QList<bool> done;
  withTool([&](Widget* p_tool) {
    {
      apptest::BoxScript boxes({apptest::clickOk()});
      findButton<QPushButton>(p_tool, "Process")->click();
      EXPECT_TRUE(boxes.texts.value(0).contains(
          QStringLiteral("No output files specified. Nothing to do.")));
      EXPECT_EQ(p_tool->processingState(), Widget::Idle);
    }
    p_tool->addInputFiles({big});
    QTreeWidget* tree = p_tool->outputTree();
    for (int i = 0; i < 4; ++i) {
      ASSERT_TRUE(p_tool->addOutputFile(path(QStringLiteral("out%1.pdf").arg(i))));
      tree->clearSelection();
      tree->topLevelItem(i)->setSelected(true);
      selectInputs(p_tool, {0});
      findButton<QToolButton>(p_tool, "In -> Out")->click();
      editRange(tree->topLevelItem(i)->child(0), QStringLiteral("1-e,1-e,1-e"));
    }
    findButton<QPushButton>(p_tool, "Process")->click();
    EXPECT_EQ(p_tool->processingState(), Widget::Running);
    ASSERT_TRUE(waitFor([&]() {
      const int s = status(tree->topLevelItem(0));
      return s == Widget::Analyzing || s == Widget::Processing;
    }));
    // Closing while the run goes on is refused.
    p_tool->window()->close();
    QTest::qWait(50);
    EXPECT_TRUE(p_tool->window()->isVisible());
    findButton<QPushButton>(p_tool, "Cancel")->click();
    ASSERT_TRUE(waitFor([&]() { return p_tool->processingState() == Widget::Finished; }));
    // A run that ended before the click stays Done; the running one and those waiting are
    // cancelled.
    for (int i = 0; i < 4; ++i) {
      const int s = status(tree->topLevelItem(i));
      done << (s == Widget::Done);
      if (s != Widget::Done) {
        EXPECT_EQ(s, Widget::Canceled) << i;
        EXPECT_EQ(tree->topLevelItem(i)->toolTip(1), QStringLiteral("Task canceled"));
      }
    }
    EXPECT_FALSE(done.value(3));
  });
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(QFileInfo::exists(path(QStringLiteral("out%1.pdf").arg(i))), done.value(i)) << i;
  EXPECT_TRUE(QDir(QString::fromStdString(dir.path())).entryList({"*.~zu-part"}).isEmpty());
}

// The landing page's button opens the tool; files qpdf can't open are listed (ten of them and
// the number of the others), a file with only an owner password goes in without a prompt, a
// cancelled prompt leaves its file out; a file qpdf repairs gives "Done (Warning)".
TEST_F(SplitMergeTest, RefusedInputsAndWarnings) {
  QStringList broken;
  for (int i = 0; i < 12; ++i)
    broken << write("broken" + std::to_string(i) + ".pdf", "%PDF-1.4\nthis is no PDF\n");
  const QString ownerOnly = encrypted("owner.pdf", numberedDocument(2), QString());
  const QString locked = encrypted("locked.pdf", numberedDocument(2), QStringLiteral("pw"));
  // No cross-reference table: qpdf rebuilds it and warns.
  std::string damaged = numberedDocument(3);
  damaged =
      damaged.substr(0, damaged.rfind("\nxref")) + "\ntrailer\n<< /Size 16 /Root 1 0 R >>\n%%EOF\n";
  const QString repaired = write("damaged.pdf", damaged);
  withTool(
      [&](Widget* p_tool) {
        {
          apptest::BoxScript boxes(
              {[](QWidget* p_box, const QString&) {
                 qobject_cast<ZuMessageInputBox*>(p_box)->cancelButton()->click();
               },
               apptest::clickOk()});
          p_tool->addInputFiles(QStringList(broken) << ownerOnly << locked << repaired);
          ASSERT_EQ(boxes.texts.size(), 2);
          EXPECT_EQ(boxes.titles.value(1), QStringLiteral("Warning"));
          const QString& text = boxes.texts[1];
          EXPECT_TRUE(text.contains(broken[9]));
          EXPECT_FALSE(text.contains(broken[10]));
          EXPECT_TRUE(text.contains(QStringLiteral("( 2 more file(s) ... )")));
          EXPECT_FALSE(text.contains(locked));
        }
        ASSERT_EQ(p_tool->inputList()->count(), 2);
        EXPECT_EQ(p_tool->inputList()->item(0)->data(Widget::PathRole).toString(), ownerOnly);
        EXPECT_FALSE(p_tool->inputList()->item(0)->data(Widget::HasPasswordRole).toBool());
        EXPECT_EQ(p_tool->inputList()->item(1)->data(Widget::PageCountRole).toInt(), 3);

        ASSERT_TRUE(p_tool->addOutputFile(path("fixed.pdf")));
        p_tool->outputTree()->topLevelItem(0)->setSelected(true);
        selectInputs(p_tool, {1});
        findButton<QToolButton>(p_tool, "In -> Out")->click();
        process(p_tool);
        QTreeWidgetItem* output = p_tool->outputTree()->topLevelItem(0);
        EXPECT_EQ(status(output), Widget::DoneWithWarnings) << output->toolTip(1).toStdString();
        EXPECT_EQ(output->text(1), QStringLiteral("Done (Warning)"));
        EXPECT_FALSE(output->toolTip(1).isEmpty());
        bool finished = false;
        for (QLabel* label : p_tool->findChildren<QLabel*>())
          finished = finished || (label->text() == QStringLiteral("All processing finished") &&
                                  label->isVisible());
        EXPECT_TRUE(finished);
      },
      true);
  EXPECT_EQ(qpdfRun({"--check", path("fixed.pdf")}), 0);
}

// qpdf's error output in an output's tool tip: the reason, the first 20 lines and the number
// of the others.
TEST(SplitMergeReportTest, ToolTipOfAFailedRun) {
  ZuAsyncTask task(QStringLiteral("sh"),
                   {QStringLiteral("-c"),
                    QStringLiteral("for i in $(seq 25); do echo line$i >&2; done; exit 2")});
  task.setSuccessExitCodes({0, 3});
  task.start();
  task.waitForFinished();
  ASSERT_FALSE(task.isSuccess());
  const QString tip = ZuQPDFToolWidget::taskReport(&task, false, QStringLiteral("reason"));
  EXPECT_TRUE(tip.startsWith(QStringLiteral("reason\n\nline1\n")));
  EXPECT_TRUE(tip.contains(QStringLiteral("line20\n(5 more line(s))\n")));
  EXPECT_FALSE(tip.contains(QStringLiteral("line21")));
  const QString success = ZuQPDFToolWidget::taskReport(&task, true, QString());
  EXPECT_TRUE(success.endsWith(QStringLiteral("line20\n(5 more line(s))\n")));
}

}  // namespace
