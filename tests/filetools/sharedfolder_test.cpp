// Work in a folder that another account may write too (mode 0777, as a shared folder or one
// open to a group is to its members): while the size reducer, the split and merge tool, the
// converter and a save write there, another account plants links to a file of the user's under
// every name they write, the names known in advance at once and every new one as it appears.
// The user's file never changes.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "filetools/zupdffilesizereducerwidget.h"
#include "filetools/zupdfsplitmergewidget.h"
#include "model/zupdfdocument.h"
#include "qpdf/zupdffilesizereduceroptions.h"
#include "tests/common/linkplanter.h"
#include "tests/common/unprivileged.h"
#include "tests/filetools/filetoolwindowtest.h"
#include "tests/pdf/common/test_pdf.h"

namespace {

using filetooltest::bulkyDocument;
using filetooltest::findButton;
using filetooltest::qpdfRun;
using Reducer = ZuPDFFileSizeReducerWidget;
using SplitMerge = ZuPDFSplitterMergerWidget;

// The parts of the names that the tools and qpdf make as they go: our partial files, qpdf's
// in-place files, temporary files, the copy a large file is read from.
const QStringList kMadeNames = {".~zu-part", ".~qpdf-temp", ".~qpdf-orig",
                                ".tmp",      "~zusave",     ".bak"};

const QByteArray kUsersFile = "the user's own file, which no run of the program writes\n";

class SharedFolderTest : public filetooltest::FileToolWindowTest<Reducer> {
 protected:
  void SetUp() override {
    FileToolWindowTest::SetUp();
    shared = path("shared");
    ASSERT_TRUE(QDir().mkpath(shared));
    QFile::setPermissions(shared, QFileDevice::Permissions(0x7777));
    letOthersReach(shared);
    usersFile = path("own/notes.txt");
    ASSERT_TRUE(QDir().mkpath(path("own")));
    QFile file(usersFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kUsersFile);
  }
  QString inShared(const QString& p_name) const { return shared + '/' + p_name; }
  QString writeShared(const QString& p_name, const std::string& p_data) {
    EXPECT_TRUE(testpdf::WriteFile(inShared(p_name).toStdString(), p_data));
    return inShared(p_name);
  }
  // The user's file is as it was and still a file; the other account did plant at least
  // p_planted links, else the run shows nothing.
  void expectUsersFileKept(LinkPlanter& p_planter, int p_planted) {
    p_planter.stop();
    ASSERT_GE(p_planter.planted(), p_planted) << "cannot judge: the other account planted no link";
    const QFileInfo info(usersFile);
    EXPECT_TRUE(info.isFile() && !info.isSymLink());
    QFile file(usersFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray now = file.readAll();
    EXPECT_TRUE(now == kUsersFile)
        << "a file outside the shared folder was written, it begins " << now.left(8).toStdString();
  }
  // The file is a PDF of p_pages pages, made by this user (no link of the other account).
  void expectPdf(const QString& p_path, int p_pages) {
    EXPECT_FALSE(QFileInfo(p_path).isSymLink()) << p_path.toStdString();
    QString pages;
    EXPECT_EQ(qpdfRun({"--show-npages", p_path}, &pages), 0) << p_path.toStdString();
    EXPECT_EQ(pages, QString::number(p_pages)) << p_path.toStdString();
  }

  QString shared;
  QString usersFile;
};

TEST_F(SharedFolderTest, SizeReductionBesideTheSourcesAndInPlace) {
  const QString a = writeShared("a.pdf", bulkyDocument(40));
  const QString b = writeShared("b.pdf", bulkyDocument(40));
  LinkPlanter planter(shared, usersFile, kMadeNames);
  ASSERT_TRUE(planter.isRunning());
  auto reduce = [&](const QString& p_mode, const QStringList& p_plantAfterStart) {
    whileToolIsUp(
        [&]() {
          mw->commandManager()->executeCommand(ZuCommandIds::OpenFileSizeReduceTool, nullptr,
                                               nullptr);
        },
        [&](Reducer* p_tool) {
          p_tool->addFiles({a, b});
          ASSERT_EQ(p_tool->fileList()->topLevelItemCount(), 2);
          for (QCheckBox* box : p_tool->findChildren<QCheckBox*>())
            if (box->text() == p_mode)
              box->setChecked(true);
          findButton<QPushButton>(p_tool, QStringLiteral("Process"))->click();
          // The output names are chosen: the other account knows them as well.
          EXPECT_TRUE(planter.plant(p_plantAfterStart));
          ASSERT_TRUE(waitFor([&]() { return p_tool->processingState() == Reducer::Finished; }));
        });
  };
  reduce(QStringLiteral("Use each source file directory as output directory"),
         {"a_reduced.pdf.~zu-part", "b_reduced.pdf.~zu-part"});
  expectPdf(inShared("a_reduced.pdf"), 40);
  expectPdf(inShared("b_reduced.pdf"), 40);
  reduce(QStringLiteral("Overwrite files / convert in-place"),
         {"a.pdf.~qpdf-temp#", "b.pdf.~qpdf-temp#", "a.pdf.~qpdf-orig", "b.pdf.~qpdf-orig"});
  expectPdf(a, 40);
  expectPdf(b, 40);
  expectUsersFileKept(planter, 6);
}

TEST_F(SharedFolderTest, SplitAndMerge) {
  const QString s = writeShared("s.pdf", bulkyDocument(30));
  const QString t = writeShared("t.pdf", bulkyDocument(20));
  LinkPlanter planter(shared, usersFile, kMadeNames);
  ASSERT_TRUE(planter.isRunning());
  // The names of the outputs' partial files follow from the outputs.
  ASSERT_TRUE(planter.plant({"s_p1.pdf.~zu-part", "s_p2.pdf.~zu-part", "merged.pdf.~zu-part"}));
  whileToolIsUp<SplitMerge>(
      [&]() {
        mw->commandManager()->executeCommand(ZuCommandIds::OpenSplitMergeTool, nullptr, nullptr);
      },
      [&](SplitMerge* p_tool) {
        p_tool->addInputFiles({s, t});
        ASSERT_EQ(p_tool->inputList()->count(), 2);
        QTreeWidget* tree = p_tool->outputTree();
        // s_p1.pdf: page 1 of s; s_p2.pdf: pages 2 to 30 of s; merged.pdf: s, then t.
        const struct {
          const char* name;
          QList<int> inputs;
          const char* range;
        } outputs[] = {
            {"s_p1.pdf", {0}, "1"}, {"s_p2.pdf", {0}, "2-e"}, {"merged.pdf", {0, 1}, ""}};
        for (const auto& o : outputs) {
          ASSERT_TRUE(p_tool->addOutputFile(inShared(o.name)));
          QTreeWidgetItem* output = tree->topLevelItem(tree->topLevelItemCount() - 1);
          tree->clearSelection();
          output->setSelected(true);
          p_tool->inputList()->clearSelection();
          for (int row : o.inputs)
            p_tool->inputList()->item(row)->setSelected(true);
          findButton<QToolButton>(p_tool, QStringLiteral("In -> Out"))->click();
          if (*o.range)
            output->child(0)->setText(1, QString::fromLatin1(o.range));
        }
        findButton<QPushButton>(p_tool, QStringLiteral("Process"))->click();
        ASSERT_TRUE(waitFor([&]() { return p_tool->processingState() == SplitMerge::Finished; }));
      });
  expectPdf(inShared("s_p1.pdf"), 1);
  expectPdf(inShared("s_p2.pdf"), 29);
  expectPdf(inShared("merged.pdf"), 50);
  expectUsersFileKept(planter, 3);
}

TEST_F(SharedFolderTest, ConversionToPageImages) {
  const QString s = writeShared("s.pdf", bulkyDocument(3));
  LinkPlanter planter(shared, usersFile, kMadeNames);
  ASSERT_TRUE(planter.isRunning());
  // The user agreed to replace the page images that are there.
  ASSERT_TRUE(planter.plant({"out_p1.png", "out_p2.png", "out_p3.png"}));
  QProcess converter;
  converter.setProcessChannelMode(QProcess::MergedChannels);
  converter.start(QStringLiteral(ZU_CONVERTER),
                  {"--in-fmt=PDF", "--out-fmt=PNG", "--overwrite", s, inShared("out.png")});
  ASSERT_TRUE(converter.waitForFinished(120000));
  EXPECT_EQ(converter.exitCode(), 0) << converter.readAll().toStdString();
  for (const char* name : {"out_p1.png", "out_p2.png", "out_p3.png"}) {
    EXPECT_FALSE(QFileInfo(inShared(name)).isSymLink()) << name;
    EXPECT_FALSE(QImage(inShared(name)).isNull()) << name;
  }
  expectUsersFileKept(planter, 3);
}

TEST_F(SharedFolderTest, SaveWithItsQpdfSteps) {
  const QString source = write("source.pdf", bulkyDocument(5));
  LinkPlanter planter(shared, usersFile, kMadeNames);
  ASSERT_TRUE(planter.isRunning());
  // The name the user saves under, after agreeing to replace what is there.
  ASSERT_TRUE(planter.plant({"saved.pdf"}));
  {
    ZuPDFDocument document(source, QString());
    ASSERT_EQ(document.status(), ZuPDFDocument::Loaded);
    // A full save: the engine's file, qpdf's packing and then its size reduction.
    const ZuPDFDocument::SaveResult result = document.save(
        inShared("saved.pdf"), 0, nullptr, true, true, ZuPDFFileSizeReducerOptions::Normal);
    EXPECT_EQ(result, ZuPDFDocument::SaveResult::Saved);
    expectPdf(inShared("saved.pdf"), 5);
  }
  expectUsersFileKept(planter, 1);
}

TEST_F(SharedFolderTest, OpenOfALargeFileReadsItsOwnCopy) {
  // A file of 10 MiB or more is read from a copy beside it; another account swaps the copy's
  // name for a link to another document of the user's as soon as it appears.
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>");
  for (int page = 3; page <= 5; ++page)
    b.Object(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>");
  b.Stream(6, "", std::string(11 << 20, 'x'));
  const QString large = writeShared("large.pdf", b.Build());
  const QString other = write("other.pdf", bulkyDocument(1));
  LinkPlanter planter(shared, other, kMadeNames);
  ASSERT_TRUE(planter.isRunning());
  {
    ZuPDFDocument document(large, QString());
    EXPECT_EQ(document.openMode(), ZuPDFDocument::BackupLoad);
    ASSERT_EQ(document.status(), ZuPDFDocument::Loaded);
    EXPECT_EQ(document.pageCount(), 3) << "another file was read in the large file's place";
  }
  planter.stop();
  ASSERT_GE(planter.planted(), 1) << "cannot judge: the other account planted no link";
}

}  // namespace
