// A file tool's window opened as the program opens it: the main widget with the registered
// commands, a folder of the test's own, and the real qpdf to make and check files.

#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "appcommands/zuappcommandservices.h"
#include "mainwindow/zumainwidget.h"
#include "services/zusettings.h"
#include "tests/pdf/common/test_pdf.h"

namespace filetooltest {

inline int qpdfRun(const QStringList& p_arguments, QString* p_out = nullptr) {
  QProcess qpdf;
  qpdf.start(QStringLiteral("qpdf"), p_arguments);
  qpdf.waitForFinished(120000);
  if (p_out)
    *p_out = QString::fromLocal8Bit(qpdf.readAllStandardOutput()).trimmed();
  return qpdf.exitCode();
}

// A document of |p_pages| pages, each with an uncompressed content stream and an unused
// resource, so that every profile has something to shrink.
inline std::string bulkyDocument(int p_pages) {
  testpdf::Builder b;
  b.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  b.Object(4, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>");
  std::string kids;
  for (int i = 0; i < p_pages; ++i) {
    const int page = 10 + 2 * i;
    kids += std::to_string(page) + " 0 R ";
    b.Object(page,
             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources << /Font << /F1 3 0 "
             "R /F2 4 0 R >> >> /Contents " +
                 std::to_string(page + 1) + " 0 R >>");
    std::string content;
    for (int line = 0; line < 40; ++line)
      content += "BT /F1 8 Tf 10 " + std::to_string(280 - 7 * line) + " Td (Line " +
                 std::to_string(line) + " of page " + std::to_string(i) +
                 " with some words to compress) Tj ET\n";
    b.Stream(page + 1, "", content);
  }
  b.Object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(p_pages) + " >>");
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  return b.Build();
}

// The first button of |p_tool| that shows |p_text|.
template <typename T>
T* findButton(QWidget* p_tool, const QString& p_text) {
  for (T* button : p_tool->findChildren<T*>())
    if (button->text() == p_text)
      return button;
  ADD_FAILURE() << "no button " << p_text.toStdString();
  return nullptr;
}

template <typename Widget>
class FileToolWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings = std::make_unique<ZuSettings>(QString());
    ZuSettings::setApplication(settings.get());
    ZuAppCommandServices::install();
    mw = std::make_unique<ZuMainWidget>();
    mw->resize(900, 700);
    mw->show();
  }
  void TearDown() override {
    mw.reset();
    ZuAppCommandServices::instance() = ZuAppCommandServices();
    ZuSettings::setApplication(nullptr);
  }
  QString write(const std::string& p_name, const std::string& p_data) {
    const std::string file = dir.File(p_name);
    EXPECT_TRUE(testpdf::WriteFile(file, p_data));
    return QString::fromStdString(file);
  }
  QString path(const QString& p_name) const {
    return QString::fromStdString(dir.path()) + '/' + p_name;
  }

  // Runs |p_open|, which opens the tool, and |p_body| on the tool's widget once its own window
  // (not the main widget it stands over) is up; then closes that window.
  template <typename Tool = Widget>
  static void whileToolIsUp(
      const std::function<void()>& p_open,
      const std::function<void(typename std::common_type<Tool>::type*)>& p_body) {
    bool ran = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&]() {
      if (ran)
        return;
      for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* widget = top->findChild<Tool*>();
        if (!widget || widget->window() != top || !top->isVisible())
          continue;
        ran = true;
        p_body(widget);
        top->close();
        return;
      }
    });
    poll.start(20);
    p_open();
    EXPECT_TRUE(ran);
  }
  static bool waitFor(const std::function<bool()>& p_done, int p_ms = 120000) {
    for (int waited = 0; waited < p_ms; waited += 20) {
      if (p_done())
        return true;
      QTest::qWait(20);
    }
    return p_done();
  }

  testpdf::TempDir dir;
  std::unique_ptr<ZuSettings> settings;
  std::unique_ptr<ZuMainWidget> mw;
};

}  // namespace filetooltest
