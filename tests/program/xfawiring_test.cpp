// An XFA form in the main window as the program wires it: its pages load and draw on the
// render threads while the form environment lives on the GUI thread; the form is filled and
// saved through the save command, and the saved copy's datasets hold the typed value.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QMutexLocker>
#include <QSet>
#include <QTest>
#include <QThread>

#include <string>

#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "fpdf_formfill.h"
#include "fpdfview.h"
#include "mainwindow/zumainwidgetcommands.h"
#include "model/zupdfdocument.h"
#include "model/zupdfformenvironment.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "pdf/annot/fpdf_zu_formfill.h"
#include "tests/common/enginelock.h"
#include "tests/pdf/common/test_pdf.h"
#include "tests/program/mainwindowtest.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"

namespace {

using testengine::locked;

// A dynamic XFA form of |p_pages| letter pages, one text field "Name" at 1in, 1in on the
// first. The XFA entry is an array of packets, so that a saved copy carries the field values
// in its datasets.
std::string xfaForm(int p_pages) {
  std::string body =
      "<subform w=\"8.5in\" h=\"11in\" name=\"first\">\n"
      "<field name=\"Name\" x=\"1in\" y=\"1in\" w=\"3in\" h=\"0.5in\"><ui><textEdit/></ui>"
      "<font typeface=\"DejaVu Sans\" size=\"12pt\"/></field>\n"
      "</subform>\n";
  // The other pages are full of small fields: the engine keeps a handle into the script
  // engine's heap for each field it shows, and its store of handles grows on the thread that
  // shows them.
  for (int i = 1; i < p_pages; ++i) {
    body += "<subform w=\"8.5in\" h=\"11in\" name=\"more" + std::to_string(i) + "\">";
    for (int f = 0; f < 100; ++f)
      body += "<field name=\"F" + std::to_string(f) + "\" x=\"" +
              std::to_string(0.5 + (f % 5) * 1.5) + "in\" y=\"" +
              std::to_string(0.5 + (f / 5) * 0.5) +
              "in\" w=\"1.4in\" h=\"0.4in\"><ui><textEdit/></ui></field>";
    body += "</subform>\n";
  }
  return testpdf::XfaDocument(body, "[0 0 612 792]", true);
}

// The streams of a saved file, inflated where they are compressed, one after the other.
QByteArray inflatedStreams(const std::string& p_path) {
  const QByteArray file = QByteArray::fromStdString(testpdf::ReadFile(p_path));
  QByteArray bytes;
  for (int at = file.indexOf("stream"); at >= 0; at = file.indexOf("stream", at + 1)) {
    if (at >= 3 && file.mid(at - 3, 3) == "end")
      continue;
    const int start = file.indexOf('\n', at) + 1;
    const int end = file.indexOf("endstream", start);
    if (start <= 0 || end < 0)
      break;
    const QByteArray raw = file.mid(start, end - start);
    const QByteArray inflated = qUncompress(QByteArray::fromHex("00100000") + raw);
    bytes += inflated.isEmpty() ? raw : inflated;
    at = end;
  }
  return bytes;
}

class XfaWiringTest : public programtest::MainWindowTest {
 protected:
  void SetUp() override {
    keepEverythingInside();
    startProgram(QSize(1000, 800), [](ZuSettings* p_settings) {
      // The form has no scripts; none would run unasked.
      p_settings->setValue(QStringLiteral("security/javascript"), 2);
    });
  }
};

// The pages of the form load on the render threads (the view's pictures, the thumbnails)
// while the GUI thread fills the field; the environment takes each page on its own thread.
// Nothing aborts, and the save command's copy holds the value in its datasets.
TEST_F(XfaWiringTest, AnXfaFormRendersOnTheRenderThreadsAndIsFilledAndSaved) {
  constexpr int kPages = 6;
  ASSERT_NO_FATAL_FAILURE(openDocument("xfa.pdf", xfaForm(kPages), 0));
  ZuPDFFormEnvironment* form = locked([&] { return document->formField(); });
  ASSERT_TRUE(form);
  ASSERT_EQ(locked([&] { return document->pageCount(); }), kPages);

  // Where the pages load, and the environment's own thread.
  QSet<QThread*> loadingThreads;
  QObject::connect(
      document, &ZuPDFDocument::sAfterPageLoaded, document,
      [&](int) { loadingThreads.insert(QThread::currentThread()); }, Qt::DirectConnection);
  // Pages come and go while the view zooms out and back in and the thumbnails draw.
  for (int round = 0; round < 4; ++round) {
    single->changeZoom(1, 0.15, nullptr, false);
    QTest::qWait(200);
    single->changeZoom(1, 1.0, nullptr, false);
    QTest::qWait(200);
  }
  QTest::qWait(300);
  // Every page open now was taken in by the form, on this thread.
  locked([&] {
    for (int index : document->loadedPageIndexes()) {
      QSharedPointer<ZuPDFPage> page = document->page(index, false);
      ASSERT_TRUE(page && page->handle());
      EXPECT_TRUE(FORM_HasPageView(form->formHandle(), page->handle())) << "page " << index;
    }
  });

  // The field, clicked and typed into on the GUI thread, as the engine gets input.
  locked([&] {
    QSharedPointer<ZuPDFPage> page = document->page(0);
    ASSERT_TRUE(page && page->handle());
    const FPDF_FORMHANDLE handle = form->formHandle();
    ASSERT_TRUE(handle);
    // Inside the field, 1in, 1in from the top-left (an XFA page counts from the top).
    const double x = 72 + 20, y = 72 + 18;
    FORM_OnMouseMove(handle, page->handle(), 0, x, y);
    FORM_OnLButtonDown(handle, page->handle(), 0, x, y);
    FORM_OnLButtonUp(handle, page->handle(), 0, x, y);
    for (char c : std::string("filled"))
      FORM_OnChar(handle, page->handle(), c, 0);
    FORM_ForceToKillFocus(handle);
  });
  QTest::qWait(200);

  const std::string saved = dir.File("xfa-saved.pdf");
  ZuSaveDocumentViewArguments arguments;
  arguments.view = view;
  arguments.path = QString::fromStdString(saved);
  EXPECT_EQ(
      mainWidget->commandManager()->executeCommand(ZuCommandIds::savePDFDocument(1), &arguments),
      0);
  const QByteArray streams = inflatedStreams(saved);
  EXPECT_TRUE(streams.contains("<Name>filled</Name>")) << streams.left(4000).toStdString();
  loadingThreads.remove(QThread::currentThread());
  EXPECT_FALSE(loadingThreads.isEmpty()) << "no page loaded on a render thread";
}

}  // namespace
