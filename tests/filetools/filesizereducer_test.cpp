// The file size reducer window, opened by its command as the program registers it, with the
// real qpdf.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

#include "appcommands/zuappcommandservices.h"
#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "filetools/zupdffilesizereducerwidget.h"
#include "mainwindow/zumainwidget.h"
#include "services/zusettings.h"
#include "tests/appcommands/boxscript.h"
#include "tests/filetools/filetoolwindowtest.h"
#include "tests/pdf/common/test_pdf.h"

namespace {

using Widget = ZuPDFFileSizeReducerWidget;

// Whether the box's text, as it is drawn, holds red letters.
bool showsRedText(QWidget* p_box) {
  QCoreApplication::processEvents();
  auto* label = p_box->findChild<QLabel*>(QStringLiteral("messageTextLabel"));
  if (!label)
    return false;
  const QImage shot = label->grab().toImage();
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      if (c.red() > 180 && c.green() < 90 && c.blue() < 90)
        return true;
    }
  return false;
}

using filetooltest::bulkyDocument;
using filetooltest::qpdfRun;

class FileSizeReducerTest : public filetooltest::FileToolWindowTest<Widget> {
 protected:
  // Opens the tool through its command and runs |p_body| on the widget while the window is up.
  void withTool(const std::function<void(Widget*)>& p_body) {
    whileToolIsUp(
        [&]() {
          EXPECT_EQ(mw->commandManager()->executeCommand(ZuCommandIds::OpenFileSizeReduceTool,
                                                         nullptr, nullptr),
                    0);
        },
        p_body);
  }
  // Clicks the tool's buttons of that text.
  static void clickButton(Widget* p_tool, const QString& p_text) {
    for (QPushButton* button : p_tool->findChildren<QPushButton*>())
      if (button->text() == p_text)
        button->click();
  }
  // Checks the tool's check boxes of that text.
  static void check(Widget* p_tool, const QString& p_text) {
    for (QCheckBox* box : p_tool->findChildren<QCheckBox*>())
      if (box->text() == p_text)
        box->setChecked(true);
  }
};

TEST(FileSizeReducerFormatTest, FileSizes) {
  const struct {
    qint64 bytes;
    const char* text;
  } cases[] = {{0, "0b"},           {1023, "1023b"},  {1024, "1Kb"},       {1536, "1,50Kb"},
               {1048575, "1024Kb"}, {1048576, "1Mb"}, {1073741824, "1Gb"}, {5368709120, "5Gb"}};
  for (const auto& c : cases)
    EXPECT_EQ(Widget::formatFileSize(c.bytes), QString(c.text)) << c.bytes;
}

TEST_F(FileSizeReducerTest, ReducesPlainAndEncryptedFilesBesideTheirSources) {
  const QString plain = write("plain.pdf", bulkyDocument(6));
  const QString locked = path("locked.pdf");
  ASSERT_EQ(qpdfRun({"--encrypt", "user pw", "owner", "256", "--",
                     write("open.pdf", bulkyDocument(3)), locked}),
            0);
  const QByteArray plainBytes = [&]() {
    QFile f(plain);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  QFile::copy(plain, path("plain_reduced.pdf"));  // taken: the next free name is used

  withTool([&](Widget* p_tool) {
    // The password prompt: a wrong password first, then the right one.
    apptest::BoxScript boxes(
        {[](QWidget* p_box, const QString&) {
           auto* box = qobject_cast<ZuMessageInputBox*>(p_box);
           box->lineEdit()->setText(QStringLiteral("wrong"));
           box->okButton()->click();
         },
         [](QWidget* p_box, const QString& p_text) {
           EXPECT_TRUE(p_text.contains(QStringLiteral("The entered password was wrong.")));
           auto* box = qobject_cast<ZuMessageInputBox*>(p_box);
           // The red sentence is drawn, not cut off below the label.
           EXPECT_TRUE(showsRedText(box)) << "no red line in the prompt";
           box->lineEdit()->setText(QStringLiteral("user pw"));
           box->okButton()->click();
         }});
    p_tool->addFiles({plain, locked});
    ASSERT_EQ(p_tool->fileList()->topLevelItemCount(), 2);
    EXPECT_EQ(p_tool->fileList()->topLevelItem(0)->data(0, Widget::PageCountRole).toInt(), 6);
    EXPECT_TRUE(p_tool->fileList()->topLevelItem(1)->data(0, Widget::HasPasswordRole).toBool());

    p_tool->findChild<QCheckBox*>(QString(), Qt::FindChildrenRecursively);
    check(p_tool, QStringLiteral("Use each source file directory as output directory"));
    EXPECT_EQ(p_tool->outputPathFor(plain), path("plain_reduced_1.pdf"));
    clickButton(p_tool, QStringLiteral("Process"));
    ASSERT_TRUE(waitFor([&]() { return p_tool->processingState() == Widget::Finished; }));
    for (int i = 0; i < 2; ++i) {
      const int status = p_tool->fileList()->topLevelItem(i)->data(0, Widget::StatusRole).toInt();
      EXPECT_TRUE(status == Widget::Done || status == Widget::DoneWithWarnings) << i;
    }
  });

  // The results: qpdf finds nothing wrong, every page is there, the plain one is smaller,
  // the sources are as they were and no partial file is left.
  for (const QString& out : {path("plain_reduced_1.pdf"), path("locked_reduced.pdf")}) {
    QStringList check{"--check", out};
    if (out.contains("locked"))
      check.prepend("--password=user pw");
    EXPECT_EQ(qpdfRun(check), 0) << out.toStdString();
  }
  QString pages;
  qpdfRun({"--show-npages", path("plain_reduced_1.pdf")}, &pages);
  EXPECT_EQ(pages, QStringLiteral("6"));
  EXPECT_LT(QFileInfo(path("plain_reduced_1.pdf")).size(), QFileInfo(plain).size());
  QFile original(plain);
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  EXPECT_EQ(original.readAll(), plainBytes);
  EXPECT_TRUE(QDir(QString::fromStdString(dir.path())).entryList({"*.~zu-part"}).isEmpty());
}

TEST_F(FileSizeReducerTest, RefusalsAndDuplicates) {
  const QString plain = write("a.pdf", bulkyDocument(1));
  write("broken.pdf", "%PDF-1.4\nthis is no PDF\n");
  withTool([&](Widget* p_tool) {
    {
      // Nothing listed: Process says so.
      apptest::BoxScript boxes({apptest::clickOk()});
      clickButton(p_tool, QStringLiteral("Process"));
      ASSERT_EQ(boxes.texts.size(), 1);
      EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("No files specified. Nothing to do.")));
    }
    {
      // A damaged file is named in the warning; the good one is added.
      apptest::BoxScript boxes({apptest::clickOk()});
      p_tool->addFiles({plain, path("broken.pdf")});
      ASSERT_EQ(boxes.texts.size(), 1);
      EXPECT_TRUE(boxes.texts[0].contains(path("broken.pdf")));
      EXPECT_EQ(p_tool->fileList()->topLevelItemCount(), 1);
    }
    {
      // The same file again, in other letter case: skipped with the info.
      apptest::BoxScript boxes({apptest::clickOk()});
      p_tool->addFiles({plain.toUpper()});
      ASSERT_EQ(boxes.texts.size(), 1);
      EXPECT_TRUE(boxes.texts[0].contains(
          QStringLiteral("All choosen files already exist in the list and were skipped.")));
    }
    {
      // No output folder chosen.
      apptest::BoxScript boxes({apptest::clickOk()});
      clickButton(p_tool, QStringLiteral("Process"));
      ASSERT_EQ(boxes.texts.size(), 1);
      EXPECT_TRUE(
          boxes.texts[0].contains(QStringLiteral("Select a valid output directory first.")));
      EXPECT_EQ(p_tool->processingState(), Widget::Idle);
    }
  });
}

// "Remove meta data" drops the information and the bookmarks (as its description says) and
// nothing else: an encrypted source gives an output encrypted in the same way, with the same
// password; a plain source a plain output.
TEST_F(FileSizeReducerTest, RemovingMetaDataKeepsTheEncryption) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R /Outlines 5 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
  b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
  b.Object(5, "<< /Type /Outlines /First 6 0 R /Last 6 0 R /Count 1 >>");
  b.Object(6, "<< /Title (Chapter) /Parent 5 0 R /Dest [4 0 R /Fit] >>");
  b.Object(7, "<< /Title (Secret title) /Author (Someone) >>");
  b.Trailer("/Info 7 0 R");
  const QString plain = write("plain.pdf", b.Build());
  const QString locked = path("locked.pdf");
  ASSERT_EQ(
      qpdfRun({"--encrypt", "user pw", "owner pw", "256", "--print=none", "--", plain, locked}), 0);
  QString before;
  qpdfRun({"--show-encryption", "--password=owner pw", locked}, &before);

  withTool([&](Widget* p_tool) {
    apptest::BoxScript boxes({[](QWidget* p_box, const QString&) {
      auto* box = qobject_cast<ZuMessageInputBox*>(p_box);
      box->lineEdit()->setText(QStringLiteral("user pw"));
      box->okButton()->click();
    }});
    p_tool->addFiles({plain, locked});
    ASSERT_EQ(p_tool->fileList()->topLevelItemCount(), 2);
    check(p_tool, QStringLiteral("Remove meta data"));
    check(p_tool, QStringLiteral("Use each source file directory as output directory"));
    ASSERT_TRUE(p_tool->optionsFromUi().removeMetaData);
    clickButton(p_tool, QStringLiteral("Process"));
    ASSERT_TRUE(waitFor([&]() { return p_tool->processingState() == Widget::Finished; }));
    for (int i = 0; i < 2; ++i) {
      const int status = p_tool->fileList()->topLevelItem(i)->data(0, Widget::StatusRole).toInt();
      EXPECT_TRUE(status == Widget::Done || status == Widget::DoneWithWarnings) << i;
    }
  });

  struct Case {
    QString output;
    QStringList password;
    bool encrypted;
  };
  for (const Case& c : {Case{path("plain_reduced.pdf"), {}, false},
                        Case{path("locked_reduced.pdf"), {"--password=user pw"}, true}}) {
    SCOPED_TRACE(c.output.toStdString());
    QString encryption;
    qpdfRun(QStringList{"--show-encryption"} + c.password + QStringList{c.output}, &encryption);
    if (c.encrypted) {
      // The same encryption: the owner password opens it as before and the same
      // permissions stand.
      QString after;
      EXPECT_EQ(qpdfRun({"--show-encryption", "--password=owner pw", c.output}, &after), 0);
      EXPECT_EQ(after, before);
      EXPECT_TRUE(after.contains(QStringLiteral("R = 6"))) << after.toStdString();
      EXPECT_NE(qpdfRun({"--show-npages", c.output}), 0);  // not without a password
    } else {
      EXPECT_EQ(encryption, QStringLiteral("File is not encrypted"));
    }
    // The information and the bookmarks are gone, the pages are there.
    QString json;
    EXPECT_EQ(qpdfRun(QStringList{"--json=2", "--json-key=outlines", "--json-key=pages"} +
                          c.password + QStringList{c.output},
                      &json),
              0);
    EXPECT_TRUE(json.contains(QStringLiteral("\"outlines\": []"))) << json.toStdString();
    EXPECT_EQ(json.count(QStringLiteral("\"object\"")), 2) << json.toStdString();
    QString trailer;
    qpdfRun(QStringList{"--show-object=trailer"} + c.password + QStringList{c.output}, &trailer);
    EXPECT_FALSE(trailer.contains(QStringLiteral("/Info"))) << trailer.toStdString();
  }
}

// Files of the same name from two folders reduced into one folder, where an earlier result
// of that name lies already: each gets a free name of its own, the earlier file stays.
TEST_F(FileSizeReducerTest, SameNamedFilesIntoOneFolderGetNamesOfTheirOwn) {
  QDir(QString::fromStdString(dir.path())).mkpath(QStringLiteral("a"));
  QDir(QString::fromStdString(dir.path())).mkpath(QStringLiteral("b"));
  QDir(QString::fromStdString(dir.path())).mkpath(QStringLiteral("out"));
  const QString first = write("a/x.pdf", bulkyDocument(1));
  const QString second = write("b/x.pdf", bulkyDocument(2));
  write("out/x.pdf", "earlier");
  settings->setValue(QStringLiteral("extras/pdf_file_size_reducer/outdir"), path("out"));
  withTool([&](Widget* p_tool) {
    p_tool->addFiles({first, second});
    ASSERT_EQ(p_tool->fileList()->topLevelItemCount(), 2);
    clickButton(p_tool, QStringLiteral("Process"));
    ASSERT_TRUE(waitFor([&]() { return p_tool->processingState() == Widget::Finished; }));
    for (int i = 0; i < 2; ++i) {
      QTreeWidgetItem* item = p_tool->fileList()->topLevelItem(i);
      const int status = item->data(0, Widget::StatusRole).toInt();
      EXPECT_TRUE(status == Widget::Done || status == Widget::DoneWithWarnings)
          << i << " " << item->toolTip(1).toStdString();
    }
  });
  QString pages;
  qpdfRun({"--show-npages", path("out/x_1.pdf")}, &pages);
  EXPECT_EQ(pages, QStringLiteral("1"));
  qpdfRun({"--show-npages", path("out/x_2.pdf")}, &pages);
  EXPECT_EQ(pages, QStringLiteral("2"));
  QFile earlier(path("out/x.pdf"));
  ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
  EXPECT_EQ(earlier.readAll(), QByteArray("earlier"));
  EXPECT_TRUE(QDir(path("out")).entryList({"*.~zu-part"}).isEmpty());
}

// qpdf that fails to write its output: the row's tool tip names the output file, not the
// partial file the tool lets qpdf write.
TEST_F(FileSizeReducerTest, AFailedWriteNamesTheOutputFile) {
  const QString source = write("doc.pdf", bulkyDocument(1));
  // The system's qpdf as the tool finds it on the search path: the real one, except that the
  // run (the one with "--progress") ends as when the disk is full.
  const QString real = QStandardPaths::findExecutable(QStringLiteral("qpdf"));
  ASSERT_FALSE(real.isEmpty());
  QDir(QString::fromStdString(dir.path())).mkpath(QStringLiteral("bin"));
  const QString fake = path("bin/qpdf");
  write("bin/qpdf",
        "#!/bin/sh\n"
        "case \"$1\" in @*)\n"
        "  args=\"${1#@}\"\n"
        "  if grep -qx -- --progress \"$args\"; then\n"
        "    echo \"qpdf: open $(tail -n 1 \"$args\"): No space left on device\" >&2\n"
        "    exit 2\n"
        "  fi;;\n"
        "esac\n"
        "exec '" +
            real.toStdString() + "' \"$@\"\n");
  QFile::setPermissions(fake, QFile::permissions(fake) | QFile::ExeOwner);
  const QByteArray searchPath = qgetenv("PATH");
  qputenv("PATH", QFile::encodeName(path("bin")) + ':' + searchPath);
  QString tip;
  withTool([&](Widget* p_tool) {
    p_tool->addFiles({source});
    ASSERT_EQ(p_tool->fileList()->topLevelItemCount(), 1);
    check(p_tool, QStringLiteral("Use each source file directory as output directory"));
    clickButton(p_tool, QStringLiteral("Process"));
    ASSERT_TRUE(waitFor([&]() { return p_tool->processingState() == Widget::Finished; }));
    QTreeWidgetItem* item = p_tool->fileList()->topLevelItem(0);
    EXPECT_EQ(item->data(0, Widget::StatusRole).toInt(), int(Widget::Error));
    tip = item->toolTip(1);
  });
  qputenv("PATH", searchPath);
  EXPECT_TRUE(tip.contains(QStringLiteral("open ") + path("doc_reduced.pdf") +
                           QStringLiteral(": No space left on device")))
      << tip.toStdString();
  EXPECT_FALSE(tip.contains(QStringLiteral("~zu-part"))) << tip.toStdString();
  EXPECT_FALSE(QFileInfo::exists(path("doc_reduced.pdf")));
}

TEST_F(FileSizeReducerTest, ProfilesAndCustomOptionsAreKept) {
  withTool([&](Widget* p_tool) {
    // A new user gets the Normal profile.
    EXPECT_EQ(p_tool->optionsFromUi().toByteArray(),
              ZuPDFFileSizeReducerOptions::forProfile(2).toByteArray());
    // Changing any control switches to Custom and stores the options.
    check(p_tool, QStringLiteral("Remove page labels"));
    EXPECT_EQ(settings->value(QStringLiteral("extras/pdf_file_size_reducer/profile")).toString(),
              QStringLiteral("Custom"));
    ZuPDFFileSizeReducerOptions stored;
    stored.fromByteArray(
        settings->value(QStringLiteral("extras/pdf_file_size_reducer/custom")).toByteArray());
    EXPECT_TRUE(stored.removePageLabels);
  });
  // A new window reads the custom options back.
  withTool([&](Widget* p_tool) { EXPECT_TRUE(p_tool->optionsFromUi().removePageLabels); });
}

}  // namespace

// Escape typed in the tool's window, wherever the keyboard is there, closes it: the command
// returns.
TEST_F(FileSizeReducerTest, EscapeClosesTheToolWindow) {
  bool typed = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&]() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* widget = top->findChild<Widget*>();
      if (!widget || widget->window() != top || !top->isVisible())
        continue;
      if (typed) {
        ADD_FAILURE() << "still open after Escape";
        top->close();
        return;
      }
      typed = true;
      top->activateWindow();
      QApplication::setActiveWindow(top);
      QWidget* focus = QApplication::focusWidget();
      QTest::keyClick(focus && focus->window() == top ? focus : top, Qt::Key_Escape);
      return;
    }
  });
  poll.start(50);
  EXPECT_EQ(
      mw->commandManager()->executeCommand(ZuCommandIds::OpenFileSizeReduceTool, nullptr, nullptr),
      0);
  EXPECT_TRUE(typed);
}
