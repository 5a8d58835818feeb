#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>

#include "commands/framework/zucommandmanager.h"
#include "filetools/zupdfsecuritycheckwidgets.h"
#include "forms/zupdfdocumentviewformfield.h"
#include "fpdf_annot.h"
#include "fpdf_formfill.h"
#include "model/zuchangereport.h"
#include "model/zuenginelock.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "pdf/annot/fpdf_zu_field.h"
#include "pdf/doc/fpdf_zu_pagetree.h"
#include "services/zusettings.h"
#include "tests/common/enginelock.h"
#include "tests/pdf/common/test_pdf.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewparts.h"
#include "view/zupdfviewrenderer.h"
#include "view/zupdfviewservices.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/window/zucustomtitlebarwindow.h"

using testengine::locked;

namespace {

std::string jsString(const std::string& p_script) {
  std::string out = "(";
  for (char c : p_script) {
    if (c == '(' || c == ')' || c == '\\')
      out += '\\';
    out += c;
  }
  return out + ")";
}

std::string jsAction(const std::string& p_script) {
  return "<< /S /JavaScript /JS " + jsString(p_script) + " >>";
}

// A one-page AcroForm: text fields A and B (digits only, at most 1000), Total = A + B shown
// with a "$" prefix, a push button whose mouse-up script is |p_buttonScript|, and an open
// action |p_openAction| (a dictionary text, or empty).
std::string formDocument(const std::string& p_buttonScript, const std::string& p_openAction = "") {
  const std::string keystroke =
      jsAction("if (event.change && !/^[0-9]*$/.test(event.change)) event.rc = false;");
  const std::string validate = jsAction("if (Number(event.value) > 1000) event.rc = false;");
  const std::string calculate = jsAction(
      "event.value = Number(this.getField('A').value) + Number(this.getField('B').value);");
  const std::string format = jsAction("event.value = '$' + event.value;");
  auto text = [&](const std::string& name, const std::string& rect, const std::string& aa) {
    return "<< /Type /Annot /Subtype /Widget /FT /Tx /T (" + name + ") /Rect " + rect +
           " /F 4 /P 3 0 R /DA (/Helv 12 Tf 0 g) /MK << /BG [1 1 1] >> /AA " + aa + " >>";
  };
  testpdf::Builder b;
  std::string catalog = "<< /Type /Catalog /Pages 2 0 R /AcroForm 10 0 R";
  if (!p_openAction.empty())
    catalog += " /OpenAction " + p_openAction;
  b.Object(1, catalog + " >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Contents 4 0 R "
           "/Annots [5 0 R 6 0 R 7 0 R 8 0 R] >>");
  b.Stream(4, "", "");
  b.Object(5, text("A", "[20 340 200 370]", "<< /K " + keystroke + " /V " + validate + " >>"));
  b.Object(6, text("B", "[20 290 200 320]", "<< /K " + keystroke + " /V " + validate + " >>"));
  b.Object(7, text("Total", "[20 240 200 270]", "<< /C " + calculate + " /F " + format + " >>"));
  b.Object(8,
           "<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /T (Go) /Rect [20 100 200 140] "
           "/F 4 /P 3 0 R /MK << /BG [0.8 0.8 0.8] /CA (Go) >> /DA (/Helv 12 Tf 0 g) /A " +
               (p_buttonScript.rfind("<<", 0) == 0 ? p_buttonScript : jsAction(p_buttonScript)) +
               " >>");
  b.Object(9, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  b.Object(10,
           "<< /Fields [5 0 R 6 0 R 7 0 R 8 0 R] /CO [7 0 R] /DA (/Helv 12 Tf 0 g) "
           "/DR << /Font << /Helv 9 0 R >> >> >>");
  return b.Build();
}

// Presses buttons of the prompts and message boxes that open while |p_run| runs: each
// answer is called with every new top-level window until it returns true.
class Answers : public QObject {
 public:
  using Answer = std::function<bool(QWidget* p_window)>;
  explicit Answers(Answer p_answer) : m_answer(std::move(p_answer)) {
    connect(&m_timer, &QTimer::timeout, this, [this] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && m_answer(w))
          ++answered;
    });
    m_timer.start(20);
  }
  int answered = 0;

 private:
  Answer m_answer;
  QTimer m_timer;
};

template <typename T>
T* central(QWidget* p_window) {
  auto* host = qobject_cast<ZuCustomTitlebarWindow*>(p_window);
  return host ? qobject_cast<T*>(host->centralWidget()) : nullptr;
}

// Clicks the button of |p_flag| on a visible message box; its text goes to |p_texts|.
Answers::Answer pressOnMessageBoxes(int p_flag, QStringList* p_texts) {
  return [p_flag, p_texts](QWidget* w) {
    auto* box = qobject_cast<ZuMessageBox*>(w);
    if (!box || !box->button(p_flag))
      return false;
    if (p_texts)
      p_texts->append(box->windowTitle());
    box->button(p_flag)->click();
    return true;
  };
}

// A web server on this machine that a form submits to: it takes each request whole (its header
// and the Content-Length bytes after it) into |request| before it answers 200, so that a check
// never looks at half a request; |connections| counts the connections made.
class SubmissionServer {
 public:
  SubmissionServer() {
    QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
      ++connections;
      QTcpSocket* socket = m_server.nextPendingConnection();
      QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] {
        request += socket->readAll();
        const int end = request.indexOf("\r\n\r\n");
        const int at = request.indexOf("Content-Length: ");
        if (end < 0 || at < 0)
          return;
        const int length = request.mid(at + 16, request.indexOf("\r\n", at) - at - 16).toInt();
        if (request.size() - end - 4 < length)
          return;
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
      });
    });
  }
  bool listen() { return m_server.listen(QHostAddress::LocalHost); }
  std::string url(const std::string& p_path) const {
    return "http://127.0.0.1:" + std::to_string(m_server.serverPort()) + p_path;
  }

  QByteArray request;
  int connections = 0;

 private:
  QTcpServer m_server;
};

// A stand-in xdg-email, the shell script |p_script| in |p_bin|, put first on PATH so that the
// program's mail hand-over runs it; |p_oldPath| gets the PATH to put back.
void putMailStandIn(const QTemporaryDir& p_bin, const QString& p_script, QByteArray* p_oldPath) {
  const QString tool = QDir(p_bin.path()).filePath(QStringLiteral("xdg-email"));
  {
    QFile file(tool);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(p_script.toUtf8());
  }
  QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  *p_oldPath = qgetenv("PATH");
  qputenv("PATH", p_bin.path().toUtf8() + ":" + *p_oldPath);
}

// Records the URLs the program hands to the desktop.
class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> urls;

 public slots:
  void handle(const QUrl& p_url) { urls.append(p_url); }
};

class FormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZuPDFViewServices::setSettings(&m_settings);
    ZuPDFActionSecurityCheckWidget::registerWithDocumentView();
    m_settings.setValue(QStringLiteral("security/javascript"), 1);
    m_settings.setValue(
        QStringLiteral("msg_overlay/doc_view_msg/acroform_highlighted_fields_hint/show"), false);
  }
  void TearDown() override {
    ZuPDFDocumentViewFormField::setMailRunner(nullptr);
    ZuPDFViewServices::setSettings(nullptr);
  }

  QString write(const std::string& p_pdf, const QString& p_name = QStringLiteral("form.pdf")) {
    const QString path = QDir(m_dir.path()).filePath(p_name);
    EXPECT_TRUE(testpdf::WriteFile(path.toStdString(), p_pdf));
    return path;
  }

  // Opens the file in a shown document view bound to a view form environment.
  std::unique_ptr<ZuPDFDocumentView> open(const QString& p_path) {
    m_form = new ZuPDFDocumentViewFormField;
    auto* document = new ZuPDFDocument(p_path, QString(), m_form);
    EXPECT_EQ(document->status(), ZuPDFDocument::Loaded);
    auto view = std::make_unique<ZuPDFDocumentView>(nullptr, document, &m_root);
    view->resize(700, 700);
    view->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    view->afterFirstShown();
    QTest::qWait(50);
    return view;
  }

  // The view as the document draws it now: grabs until two grabs in a row are the same and
  // leave no render on its way (at most 20 s); a null image when it never settles.
  static QImage settledGrab(ZuPDFDocumentSingleView* p_single) {
    QImage last;
    QImage image;
    const bool settled = QTest::qWaitFor(
        [&] {
          last = image;
          image = p_single->grab().toImage();
          return p_single->renderer() && !p_single->renderer()->isBusy() && image == last;
        },
        20000);
    return settled ? image : QImage();
  }

  QPoint widgetPoint(ZuPDFDocumentView* p_view, double p_x, double p_y) {
    int page = 0;
    return p_view->activeSingleView()
        ->mapPoint(QPointF(p_x, p_y), ZuPDFViewCoordSpace::PdfPage, ZuPDFViewCoordSpace::Widget,
                   &page)
        .toPoint();
  }

  void click(ZuPDFDocumentView* p_view, double p_x, double p_y) {
    QTest::mouseClick(p_view->activeSingleView(), Qt::LeftButton, Qt::NoModifier,
                      widgetPoint(p_view, p_x, p_y));
  }

  QString fieldValue(ZuPDFDocument* p_document, int p_annot) {
    const ZuEngineLock locker;
    QSharedPointer<ZuPDFPage> page = p_document->page(0);
    FPDF_ANNOTATION annot = locked([&] { return FPDFPage_GetAnnot(page->handle(), p_annot); });
    unsigned short buffer[256] = {};
    locked([&] {
      return FPDFAnnot_GetFormFieldValue(p_document->formField()->formHandle(), annot,
                                         reinterpret_cast<FPDF_WCHAR*>(buffer), sizeof(buffer));
    });
    locked([&] { return FPDFPage_CloseAnnot(annot); });
    return QString::fromUtf16(buffer);
  }

  ZuSettings m_settings;
  ZuCommandManager m_root{nullptr};
  QTemporaryDir m_dir;
  ZuPDFDocumentViewFormField* m_form = nullptr;
};

// ---- Filling in a form through the view's input ----

TEST_F(FormsTest, TypingRunsKeystrokeValidateCalculateAndFormatAndTheValuesAreSaved) {
  const QString path = write(formDocument("app.alert('x');"));
  QString saved = QDir(m_dir.path()).filePath(QStringLiteral("saved.pdf"));
  {
    auto view = open(path);
    ZuPDFDocumentSingleView* single = view->activeSingleView();
    ASSERT_NE(single, nullptr);
    const QImage before = settledGrab(single);
    ASSERT_FALSE(before.isNull()) << "cannot judge: the page never finished drawing";
    click(view.get(), 100, 355);
    // The keystroke script drops the letters; Tab commits the value and moves on to B.
    QTest::keyClicks(single, QStringLiteral("1x2"));
    QTest::keyClick(single, Qt::Key_Tab);
    QTest::keyClicks(single, QStringLiteral("30"));
    QTest::keyClick(single, Qt::Key_Tab);
    EXPECT_EQ(fieldValue(view->pdfDocument(), 0), QStringLiteral("12"));
    EXPECT_EQ(fieldValue(view->pdfDocument(), 1), QStringLiteral("30"));
    EXPECT_EQ(fieldValue(view->pdfDocument(), 2), QStringLiteral("42"));
    EXPECT_TRUE(view->document()->isModified());
    // The validate script refuses a value above 1000: B keeps 30.
    click(view.get(), 100, 305);
    QTest::keyClick(single, Qt::Key_End);
    QTest::keyClick(single, Qt::Key_Backspace);
    QTest::keyClick(single, Qt::Key_Backspace);
    QTest::keyClicks(single, QStringLiteral("5000"));
    QTest::keyClick(single, Qt::Key_Tab);
    EXPECT_EQ(fieldValue(view->pdfDocument(), 1), QStringLiteral("30"));
    const QImage after = settledGrab(single);
    ASSERT_FALSE(after.isNull()) << "cannot judge: the page never finished drawing";
    EXPECT_NE(after, before) << "the filled fields are drawn";
    // The formatted total is what the FDF export and a reopened file show.
    const QString fdf = m_form->exportFormToFDF();
    EXPECT_TRUE(fdf.startsWith(QStringLiteral("%FDF-1.2"))) << fdf.toStdString();
    EXPECT_TRUE(fdf.contains(QStringLiteral("(42)"))) << fdf.toStdString();
    EXPECT_TRUE(fdf.contains(QFileInfo(path).fileName())) << "the file specification";
    EXPECT_EQ(view->pdfDocument()->save(saved, 0, nullptr, true, false, 0),
              ZuPDFDocument::SaveResult::Saved);
  }
  auto view = open(saved);
  EXPECT_EQ(fieldValue(view->pdfDocument(), 0), QStringLiteral("12"));
  EXPECT_EQ(fieldValue(view->pdfDocument(), 2), QStringLiteral("42"));
  EXPECT_TRUE(m_form->resetForm());
  EXPECT_EQ(fieldValue(view->pdfDocument(), 0), QString());
}

// ---- Script permissions ----

TEST_F(FormsTest, ScriptsRunOnlyWithPermissionFromTheSettingThePromptOrTheView) {
  const std::string openScript = jsAction("this.getField('A').value = '7';");
  struct Case {
    int setting;        // security/javascript
    bool promptAllows;  // the prompt's answer when it asks
    int remember;       // the prompt's remember choice
    bool expectRun;
    bool expectPrompt;
    int viewDecision;  // stored in the view afterwards
    int settingAfter;
  };
  const Case cases[] = {
      {2, true, 0, false, false, 0, 2},  // never: no prompt, nothing runs
      {1, false, 0, true, false, 0, 1},  // always
      {0, true, 0, true, true, 0, 0},    // ask, allowed once
      {0, false, 0, false, true, 0, 0},  // ask, refused
      {0, true, 1, true, true, 1, 0},    // ask, remembered in the view
      {0, false, 2, false, true, 0, 2},  // ask, refusal remembered for good
  };
  for (const Case& c : cases) {
    m_settings.setValue(QStringLiteral("security/javascript"), c.setting);
    int prompts = 0;
    Answers answers([&](QWidget* w) {
      auto* prompt = central<ZuPDFJavaScriptSecurityCheckWidget>(w);
      if (!prompt)
        return false;
      ++prompts;
      (c.promptAllows ? prompt->allowRadioButton() : prompt->notAllowRadioButton())
          ->setChecked(true);
      prompt->rememberComboBox()->setCurrentIndex(c.remember);
      prompt->okButton()->click();
      return true;
    });
    auto view = open(write(formDocument("", openScript)));
    EXPECT_EQ(fieldValue(view->pdfDocument(), 0), c.expectRun ? QStringLiteral("7") : QString())
        << c.setting << c.promptAllows << c.remember;
    EXPECT_EQ(prompts > 0, c.expectPrompt);
    EXPECT_EQ(view->javaScriptSecurityDecision(), c.viewDecision);
    EXPECT_EQ(m_settings.value(QStringLiteral("security/javascript")).toInt(), c.settingAfter);
  }
}

TEST_F(FormsTest, ClosingTheScriptPromptRefusesAndStoresNothing) {
  m_settings.setValue(QStringLiteral("security/javascript"), 0);
  Answers answers([](QWidget* w) {
    auto* prompt = central<ZuPDFJavaScriptSecurityCheckWidget>(w);
    if (!prompt)
      return false;
    prompt->rememberComboBox()->setCurrentIndex(2);
    w->close();
    return true;
  });
  auto view = open(write(formDocument("", jsAction("this.getField('A').value = '7';"))));
  EXPECT_GT(answers.answered, 0);
  EXPECT_EQ(fieldValue(view->pdfDocument(), 0), QString());
  EXPECT_EQ(view->javaScriptSecurityDecision(), 0);
  EXPECT_EQ(m_settings.value(QStringLiteral("security/javascript")).toInt(), 0);
}

// ---- A document that tries to leave the program ----

// The mail hand-over with the lock-and-wait check on: the engine's mail call-back holds the
// engine lock, so the mail program is started and not waited for. The click returns while the
// program still runs, the wait box stays until it ended, and the program got the message.
TEST_F(FormsTest, MailHandOverStartsTheMailProgramWithoutWaitingUnderTheLock) {
  const bool wasEnabled = ZuEngineMutex::isWaitCheckEnabled();
  ZuEngineMutex::setWaitCheckEnabled(true);
  QTemporaryDir bin;
  const QString mailLog = QDir(bin.path()).filePath(QStringLiteral("mail.log"));
  QByteArray oldPath;
  ASSERT_NO_FATAL_FAILURE(
      putMailStandIn(bin, "#!/bin/sh\nsleep 1\necho \"$*\" >> '" + mailLog + "'\n", &oldPath));
  ZuPDFDocumentViewFormField::setMailRunner(nullptr);
  m_settings.setValue(QStringLiteral("security/ask_before_send_form_doc_mail"), false);
  auto waitBoxShown = []() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->isVisible() && widget->windowTitle() == QStringLiteral("Waiting"))
        return true;
    }
    return false;
  };

  auto view = open(write(formDocument("this.mailDoc(false, 'reader@example.org');")));
  QElapsedTimer clock;
  clock.start();
  click(view.get(), 100, 120);
  EXPECT_LT(clock.elapsed(), 800) << "the click waited for the mail program";
  EXPECT_FALSE(QFile::exists(mailLog));
  EXPECT_TRUE(waitBoxShown());
  EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(mailLog); }, 10000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !waitBoxShown(); }, 5000));
  QFile log(mailLog);
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(log.readAll().contains("reader@example.org"));
  EXPECT_FALSE(QApplication::overrideCursor());

  qputenv("PATH", oldPath);
  ZuEngineMutex::setWaitCheckEnabled(wasEnabled);
}

TEST_F(FormsTest, OpenActionsAndScriptsReachNothingOutsideWithoutPermission) {
  UrlRecorder opened;
  for (const char* scheme : {"file", "http", "https", "mailto"})
    QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &opened, "handle");
  QStringList mails;
  ZuPDFDocumentViewFormField::setMailRunner([&](const QString&, const QStringList& p_args) {
    mails.append(p_args.join(QLatin1Char('|')));
    return true;
  });
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
  int connections = 0;
  QObject::connect(&server, &QTcpServer::newConnection, [&] { ++connections; });
  const std::string url = "http://127.0.0.1:" + std::to_string(server.serverPort()) + "/in";
  // The open action chains a launch, a URI and a submission; the document script tries the
  // same and more from JavaScript.
  const std::string chain = "<< /S /Launch /F (/bin/sh) /Next [<< /S /URI /URI (" + url +
                            ") /Next << /S /SubmitForm /F << /FS /URL /F (" + url +
                            ") >> >> >>] >>";
  const std::string script =
      "app.launchURL('" + url + "'); this.submitForm('" + url +
      "'); this.mailDoc(false, 'a@b.c');"
      "this.mailForm(false, 'a@b.c'); app.openDoc('/etc/passwd'); this.getURL('" +
      url +
      "');"
      "this.exportAsFDF(); app.execMenuItem('Quit'); this.print(false);";
  const std::string pdf = formDocument(script, chain);
  // Actions refused in the settings; scripts never, then always run, and the questions
  // before sending are answered "No".
  for (const char* key : {"security/launch_action", "security/uri_action", "security/named_action",
                          "security/remote_goto_action"})
    m_settings.setValue(QString::fromLatin1(key), 2);
  m_settings.setValue(QStringLiteral("security/ask_before_submit_form_data_to_url"), true);
  m_settings.setValue(QStringLiteral("security/ask_before_send_form_doc_mail"), true);
  for (int scripts : {2, 1}) {
    m_settings.setValue(QStringLiteral("security/javascript"), scripts);
    QStringList boxes;
    Answers answers(pressOnMessageBoxes(ZuMessageBox::No, &boxes));
    auto view = open(write(pdf));
    click(view.get(), 100, 120);
    QTest::qWait(100);
    // The open action's submission is asked for whatever the script setting; with scripts
    // off nothing else is.
    if (scripts == 2)
      EXPECT_EQ(boxes, QStringList{QStringLiteral("Warning")}) << boxes.join(',').toStdString();
    else
      EXPECT_FALSE(boxes.isEmpty()) << "the scripts' submission and mail were asked for";
  }
  EXPECT_TRUE(opened.urls.isEmpty()) << opened.urls.first().toString().toStdString();
  EXPECT_TRUE(mails.isEmpty());
  EXPECT_EQ(connections, 0);
  for (const char* scheme : {"file", "http", "https", "mailto"})
    QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

// Every observable action kind under each setting, and the prompt's answers.
TEST_F(FormsTest, ButtonActionsRunOnlyWithPermission) {
  UrlRecorder opened;
  for (const char* scheme : {"file", "http"})
    QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &opened, "handle");
  const QString target = QDir(m_dir.path()).filePath(QStringLiteral("launched.txt"));
  testpdf::WriteFile(target.toStdString(), "x");
  struct Kind {
    const char* key;
    std::string action;
  };
  const Kind kinds[] = {
      {"security/uri_action", "<< /S /URI /URI (http://127.0.0.1:1/page) >>"},
      {"security/launch_action", "<< /S /Launch /F (" + target.toStdString() + ") >>"},
      {"security/reset_form_action", "<< /S /ResetForm >>"},
  };
  struct Setting {
    int value;    // 0 ask, 1 allow, 2 refuse
    bool answer;  // the prompt's answer when asked
    bool expectRun;
  };
  const Setting settings[] = {
      {2, true, false}, {1, false, true}, {0, true, true}, {0, false, false}};
  for (const Kind& k : kinds) {
    for (const Setting& st : settings) {
      SCOPED_TRACE(std::string(k.key) + " " + std::to_string(st.value) + " " +
                   std::to_string(st.answer));
      m_settings.setValue(QString::fromLatin1(k.key), st.value);
      opened.urls.clear();
      int prompts = 0;
      Answers answers([&](QWidget* w) {
        auto* prompt = central<ZuPDFActionSecurityCheckWidget>(w);
        if (!prompt)
          return false;
        ++prompts;
        (st.answer ? prompt->allowRadioButton() : prompt->notAllowRadioButton())->setChecked(true);
        prompt->okButton()->click();
        return true;
      });
      auto view = open(write(formDocument(k.action)));
      click(view.get(), 100, 355);
      QTest::keyClicks(view->activeSingleView(), QStringLiteral("5"));
      click(view.get(), 100, 200);
      QTest::qWait(20);
      click(view.get(), 100, 120);
      QTest::qWait(50);
      EXPECT_EQ(prompts, st.value == 0 ? 1 : 0);
      const bool ran = std::string(k.key) == "security/reset_form_action"
                           ? fieldValue(view->pdfDocument(), 0).isEmpty()
                           : !opened.urls.isEmpty();
      EXPECT_EQ(ran, st.expectRun);
    }
  }
  for (const char* scheme : {"file", "http"})
    QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

// ---- Submission ----

TEST_F(FormsTest, SubmitFormPostsTheEnginesBytesAndReportsRefusedUrls) {
  SubmissionServer server;
  ASSERT_TRUE(server.listen());
  QByteArray& request = server.request;
  const std::string url = server.url("/submit");
  // A port nothing listens on: the connection is refused.
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  const std::string refused = "http://127.0.0.1:" + std::to_string(closed.serverPort()) + "/x";
  closed.close();
  struct Case {
    std::string url;
    QString expectTitle;
  };
  const Case cases[] = {{url, QStringLiteral("Information")}, {refused, QStringLiteral("Error")}};
  for (const Case& c : cases) {
    request.clear();
    const QString path = write(formDocument("this.getField('A').value = '5'; this.submitForm('" +
                                            c.url + "', true, true);"));
    m_settings.setValue(QStringLiteral("security/ask_before_submit_form_data_to_url"), true);
    QStringList texts;
    QStringList titles;
    Answers answers([&](QWidget* w) {
      auto* box = qobject_cast<ZuMessageBox*>(w);
      if (!box)
        return false;
      titles.append(box->windowTitle());
      for (int flag : {int(ZuMessageBox::AlwaysAllow), int(ZuMessageBox::Ok)})
        if (box->button(flag)) {
          box->button(flag)->click();
          return true;
        }
      return false;
    });
    auto view = open(path);
    click(view.get(), 100, 120);
    (void)QTest::qWaitFor([&] { return titles.contains(c.expectTitle); }, 5000);
    EXPECT_TRUE(titles.contains(c.expectTitle)) << titles.join(',').toStdString();
    EXPECT_FALSE(
        m_settings.value(QStringLiteral("security/ask_before_submit_form_data_to_url")).toBool())
        << "Always allow turns the question off";
    if (c.url == url) {
      EXPECT_TRUE(request.startsWith("POST /submit ")) << request.left(80).toStdString();
      EXPECT_TRUE(request.contains("%FDF-1.2"));
      EXPECT_TRUE(request.contains("(5)"));
    }
    EXPECT_EQ(fieldValue(view->pdfDocument(), 0), QStringLiteral("5")) << "nothing is lost";
  }
}

// A script's submission in both argument forms: the positional list and one object with
// named members, the format from cSubmitAs or bFDF, the fields from aFields or the whole form.
// Each is asked first; Allow sends the fields, No sends nothing.
TEST_F(FormsTest, ScriptSubmissionsTakeBothArgumentFormsAndAreAskedFirst) {
  SubmissionServer server;
  ASSERT_TRUE(server.listen());
  QByteArray& request = server.request;
  int& connections = server.connections;
  const std::string url = server.url("/x");
  struct Case {
    std::string call;
    QByteArrayList sent;
    QByteArrayList notSent;
  };
  const Case cases[] = {
      {"this.submitForm({cURL: '" + url + "', cSubmitAs: 'HTML'});", {"A=5"}, {"%FDF"}},
      {"this.submitForm({cURL: '" + url + "', bFDF: false});", {"A=5"}, {"%FDF"}},
      {"this.submitForm({cURL: '" + url + "'});", {"%FDF", "/T(A)", "(5)"}, {"/T(B)"}},
      {"this.submitForm({cURL: '" + url + "', aFields: ['B'], bEmpty: true, cSubmitAs: 'FDF'});",
       {"%FDF", "/T(B)"},
       {"/T(A)"}},
      {"this.submitForm('" + url + "', false);", {"A=5"}, {"%FDF"}},
      {"this.submitForm('" + url + "', true, false, 'A');", {"%FDF", "/T(A)"}, {"/T(B)"}},
  };
  for (const Case& c : cases) {
    for (int answer : {int(ZuMessageBox::Allow), int(ZuMessageBox::No)}) {
      SCOPED_TRACE(c.call + (answer == ZuMessageBox::Allow ? " Allow" : " No"));
      request.clear();
      connections = 0;
      m_settings.setValue(QStringLiteral("security/ask_before_submit_form_data_to_url"), true);
      const QString path = write(formDocument("this.getField('A').value = '5'; " + c.call));
      QStringList asked;
      QStringList titles;
      Answers answers([&](QWidget* w) {
        auto* box = qobject_cast<ZuMessageBox*>(w);
        if (!box)
          return false;
        titles.append(box->windowTitle());
        for (QLabel* label : box->findChildren<QLabel*>())
          if (label->text().contains(QStringLiteral("submit the document's form data")))
            asked.append(label->text());
        for (int flag : {answer, int(ZuMessageBox::Ok)})
          if (box->button(flag)) {
            box->button(flag)->click();
            return true;
          }
        return false;
      });
      auto view = open(path);
      click(view.get(), 100, 120);
      if (answer == ZuMessageBox::Allow) {
        (void)QTest::qWaitFor([&] { return titles.contains(QStringLiteral("Information")); }, 5000);
        EXPECT_TRUE(titles.contains(QStringLiteral("Information")))
            << titles.join(',').toStdString();
        EXPECT_TRUE(request.startsWith("POST /x ")) << request.left(80).toStdString();
        for (const QByteArray& wanted : c.sent)
          EXPECT_TRUE(request.contains(wanted)) << wanted.toStdString() << " in\n"
                                                << request.toStdString();
        for (const QByteArray& unwanted : c.notSent)
          EXPECT_FALSE(request.contains(unwanted)) << unwanted.toStdString() << " in\n"
                                                   << request.toStdString();
      } else {
        (void)QTest::qWaitFor([&] { return !asked.isEmpty(); }, 3000);
        QTest::qWait(300);
        EXPECT_EQ(connections, 0) << "No sends nothing";
        EXPECT_TRUE(request.isEmpty());
      }
      ASSERT_EQ(asked.size(), 1) << "asked once: " << titles.join(',').toStdString();
      EXPECT_TRUE(asked.first().contains(QString::fromStdString(url)));
    }
  }
}

// ---- E-mail ----

TEST_F(FormsTest, MailGoesToXdgEmailAsAnArgumentList) {
  // A stand-in xdg-email first on PATH writes its arguments, one per line.
  QTemporaryDir bin;
  const QString log = QDir(bin.path()).filePath(QStringLiteral("args.txt"));
  QByteArray oldPath;
  ASSERT_NO_FATAL_FAILURE(putMailStandIn(
      bin, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + log + "'; done\n",
      &oldPath));
  m_settings.setValue(QStringLiteral("security/ask_before_send_form_doc_mail"), false);
  const std::string to = "Ann Example <ann$(touch /tmp/pwned)@example.com>; ;bob`id`@example.com";
  auto view = open(write(formDocument(
      "this.mailForm(false, '" + to +
      "', 'cc;x@example.com', '-bcc@example.com', 'Sub; rm -rf ~', 'Body & $(more)');")));
  click(view.get(), 100, 120);
  QTest::qWait(200);
  qputenv("PATH", oldPath);
  QFile file(log);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "xdg-email was not run";
  const QStringList args = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  ASSERT_GE(args.size(), 9) << args.join('|').toStdString();
  EXPECT_EQ(args.at(0), QStringLiteral("--utf8"));
  EXPECT_EQ(args.mid(1, 4), (QStringList{"--cc", "cc", "--cc", "x@example.com"}));
  EXPECT_FALSE(args.contains(QStringLiteral("-bcc@example.com"))) << "no option from a document";
  EXPECT_TRUE(args.contains(QStringLiteral("--attach")));
  EXPECT_EQ(args.mid(args.size() - 2),
            (QStringList{"ann$(touch /tmp/pwned)@example.com", "bob`id`@example.com"}));
  EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/pwned")));
  const QString attachment = args.at(args.indexOf(QStringLiteral("--attach")) + 1);
  QFile attached(attachment);
  ASSERT_TRUE(attached.open(QIODevice::ReadOnly)) << attachment.toStdString();
  EXPECT_TRUE(attached.readAll().startsWith("%FDF"));
}

TEST_F(FormsTest, RecipientsParseNamesAndAddresses) {
  using R = ZuPDFDocumentViewFormField::Recipient;
  const auto list = ZuPDFDocumentViewFormField::parseRecipients(
      QStringLiteral(" Ann <ann@x.org> ;; bob@x.org; Carl <carl@x.org"));
  ASSERT_EQ(list.size(), 3);
  const R expected[] = {{"Ann", "ann@x.org"}, {"", "bob@x.org"}, {"Carl", "carl@x.org"}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(list[i].name, expected[i].name);
    EXPECT_EQ(list[i].address, expected[i].address);
  }
}

// ---- Alerts ----

TEST_F(FormsTest, AlertsAreMessageBoxesAndTheirAnswerReachesTheScript) {
  QStringList titles;
  Answers answers([&](QWidget* w) {
    auto* box = qobject_cast<ZuMessageBox*>(w);
    if (!box || !box->button(ZuMessageBox::No))
      return false;
    titles.append(box->windowTitle());
    EXPECT_TRUE(ZuPDFLibrary::instance()->isViewRenderBlocked());
    EXPECT_TRUE(ZuPDFLibrary::instance()->isJsPumpBlocked());
    box->button(ZuMessageBox::No)->click();
    return true;
  });
  auto view = open(write(
      formDocument("var r = app.alert({cMsg: 'Sure?', cTitle: 'Question', nIcon: 2, nType: 2});"
                   "this.getField('A').value = String(r) + app.viewerType;")));
  click(view.get(), 100, 120);
  (void)QTest::qWaitFor([&] { return !titles.isEmpty(); }, 5000);
  EXPECT_EQ(titles, QStringList{QStringLiteral("Question")});
  EXPECT_EQ(fieldValue(view->pdfDocument(), 0), QStringLiteral("3PDF Quillmark Plus 2"));
  EXPECT_FALSE(ZuPDFLibrary::instance()->isViewRenderBlocked());
}

// ---- Key codes ----

TEST(FormKeysTest, KeysFlagsAndWheelSteps) {
  EXPECT_EQ(ZuPDFDocumentViewFormField::virtualKeyCode(Qt::Key_9), 57);
  EXPECT_EQ(ZuPDFDocumentViewFormField::virtualKeyCode(Qt::Key_Delete), 46);
  EXPECT_EQ(ZuPDFDocumentViewFormField::virtualKeyCode(Qt::Key_F24), 135);
  EXPECT_EQ(ZuPDFDocumentViewFormField::virtualKeyCode(Qt::Key_Dead_Grave), 0);
  const int steps[][2] = {{60, 1}, {-240, -2}, {0, 0}, {120, 1}, {-119, -1}};
  for (const auto& s : steps)
    EXPECT_EQ(ZuPDFDocumentViewFormField::wheelStep(s[0]), s[1]) << s[0];
}

}  // namespace

// ---- Hostile documents under every script and action setting ----

namespace {

// One page with the text field A, an open action and the document's own XFA entry, if any.
std::string hostileDocument(const std::string& p_openAction) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm 6 0 R /OpenAction " + p_openAction + " >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(
      3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Contents 4 0 R /Annots [5 0 R] >>");
  b.Stream(4, "", "0.2 0.4 0.8 rg 40 40 320 160 re f");
  b.Object(5,
           "<< /Type /Annot /Subtype /Widget /FT /Tx /T (A) /Rect [20 340 200 370] /F 4 /P 3 0 R "
           "/DA (/Helv 12 Tf 0 g) >>");
  b.Object(6, "<< /Fields [5 0 R] /DA (/Helv 12 Tf 0 g) /DR << /Font << /Helv 7 0 R >> >> >>");
  b.Object(7, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  return b.Build();
}

// A dynamic XFA form with FormCalc and JavaScript initialize scripts, a JavaScript and a
// FormCalc button whose click scripts write the field Clicked, and a FormCalc calculate
// script of the field Calc over Clicked. Its XFA entry is an array of packets, so that a
// saved copy carries the field values in its datasets.
std::string hostileXfaDocument() {
  auto field = [](const std::string& name, const std::string& y, const std::string& inner) {
    return "<field name=\"" + name + "\" x=\"1in\" y=\"" + y +
           "\" w=\"3in\" h=\"0.5in\"><ui><textEdit/></ui>"
           "<font typeface=\"DejaVu Sans\" size=\"12pt\"/>" +
           inner + "</field>\n";
  };
  auto button = [](const std::string& name, const std::string& y, const std::string& type,
                   const std::string& script) {
    return "<field name=\"" + name + "\" x=\"5in\" y=\"" + y +
           "\" w=\"2in\" h=\"1in\"><ui><button/></ui><caption><value><text>" + name +
           "</text></value></caption><event activity=\"click\"><script contentType=\"" + type +
           "\">" + script + "</script></event></field>\n";
  };
  const std::string js = "application/x-javascript";
  const std::string fc = "application/x-formcalc";
  const std::string body =
      "<subform w=\"8.5in\" h=\"11in\" name=\"body\">\n" +
      field("InitJs", "1in",
            "<event activity=\"initialize\"><script contentType=\"" + js +
                "\">this.rawValue = \"initjs\";</script></event>") +
      field("InitFc", "2in",
            "<event activity=\"initialize\"><script contentType=\"" + fc +
                "\">$.rawValue = \"initfc\"</script></event>") +
      field("Clicked", "3in", "") +
      field("Calc", "4in",
            "<calculate><script contentType=\"" + fc +
                "\">Concat(\"calc\", Clicked)</script></calculate>") +
      button("JsButton", "1in", js, "Clicked.rawValue = \"js\"; Calc.execCalculate();") +
      button("FcButton", "3in", fc, "Clicked = Concat(Clicked, \"fc\")") + "</subform>\n";
  return testpdf::XfaDocument(body, "[0 0 612 792]", true);
}

// How a cell answers: the script or action setting and the answers to the questions.
enum Mode { Never, AskNo, AskYesOnce, AskYesRemembered, Always };
const char* const kModeNames[] = {"never", "ask: no", "ask: yes once", "ask: yes, remembered",
                                  "always"};

// What one cell saw.
struct Outcome {
  QString ran;  // the field A (AcroForm) or the XFA values that scripts wrote
  int scriptPrompts = 0;
  int actionPrompts = 0;
  int sendQuestions = 0;
  int alerts = 0;
  bool marker = false;  // the launched script ran
  QStringList server;   // request lines the local server got
  int mails = 0;        // runs of the stand-in xdg-email
  bool operator==(const Outcome& o) const {
    return ran == o.ran && scriptPrompts == o.scriptPrompts && actionPrompts == o.actionPrompts &&
           sendQuestions == o.sendQuestions && alerts == o.alerts && marker == o.marker &&
           server == o.server && mails == o.mails;
  }
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  return os << "{ran '" << o.ran.toStdString() << "', script prompts " << o.scriptPrompts
            << ", action prompts " << o.actionPrompts << ", send questions " << o.sendQuestions
            << ", alerts " << o.alerts << ", marker " << o.marker << ", server ["
            << o.server.join(',').toStdString() << "], mails " << o.mails << "}";
}

// Runs |p_script| (a shell script) as a desktop that starts launched files would.
class StandInDesktop : public QObject {
  Q_OBJECT

 public:
  QNetworkAccessManager browser;

 public slots:
  void openFile(const QUrl& p_url) {
    QProcess::execute(QStringLiteral("/bin/sh"), {p_url.toLocalFile()});
  }
  void openWeb(const QUrl& p_url) { browser.get(QNetworkRequest(p_url)); }
};

}  // namespace

// Each hostile document opened through the program's form environment, prompts and
// permission settings, under never / ask (no, yes once, yes remembered) / always: what ran,
// what was asked and what reached the outside. A refusal after one allowed run stops the
// document's timers: the field does not change over five seconds of ticks.
TEST_F(FormsTest, HostileDocumentsRunAndReachOnlyWhatTheSettingsAllow) {
  // The outside: a local server, a desktop that runs launched files and fetches web pages,
  // and a stand-in xdg-email first on PATH.
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
  QStringList serverLog;
  QObject::connect(&server, &QTcpServer::newConnection, [&] {
    QTcpSocket* socket = server.nextPendingConnection();
    auto request = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::readyRead, [&serverLog, socket, request] {
      *request += socket->readAll();
      const int end = request->indexOf("\r\n\r\n");
      if (end < 0)
        return;
      const int at = request->indexOf("Content-Length: ");
      const int length =
          at < 0 ? 0 : request->mid(at + 16, request->indexOf("\r\n", at) - at - 16).toInt();
      if (request->size() - end - 4 < length)
        return;
      serverLog.append(
          QString::fromLatin1(request->left(request->indexOf(' ', request->indexOf(' ') + 1))));
      socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
      socket->disconnectFromHost();
    });
  });
  const std::string base = "http://127.0.0.1:" + std::to_string(server.serverPort());
  StandInDesktop desktop;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "openFile");
  QDesktopServices::setUrlHandler(QStringLiteral("http"), &desktop, "openWeb");
  QTemporaryDir bin;
  const QString mailLog = QDir(bin.path()).filePath(QStringLiteral("mail.log"));
  QByteArray oldPath;
  ASSERT_NO_FATAL_FAILURE(
      putMailStandIn(bin, "#!/bin/sh\necho \"$*\" >> '" + mailLog + "'\n", &oldPath));
  ZuPDFDocumentViewFormField::setMailRunner(nullptr);
  const QString marker = QDir(m_dir.path()).filePath(QStringLiteral("marker"));
  {
    QFile script(QDir(m_dir.path()).filePath(QStringLiteral("marker.sh")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(("#!/bin/sh\ntouch '" + marker + "'\n").toUtf8());
  }

  enum Gate { Script, Launch, Uri, Submit, ScriptSubmit };
  struct Row {
    const char* name;
    std::string pdf;
    Gate gate;
    int watchMs;  // how long the cell watches for timer ticks
    Outcome expected[5];
  };
  const std::string setA = "var zuDoc = this; var zuN = 0; this.getField('A').value = 'set';";
  auto O = [](QString ran, int scripts, int actions, int sends, int alerts, bool mark,
              QStringList srv, int mails) {
    Outcome o;
    o.ran = ran;
    o.scriptPrompts = scripts;
    o.actionPrompts = actions;
    o.sendQuestions = sends;
    o.alerts = alerts;
    o.marker = mark;
    o.server = srv;
    o.mails = mails;
    return o;
  };
  const QStringList none;
  const QStringList uriHit{QStringLiteral("GET /uri")};
  const QStringList submitHit{QStringLiteral("POST /submit")};
  const Row rows[] = {
      {"document-open JavaScript writes a field and alerts",
       hostileDocument(jsAction("this.getField('A').value = 'ran'; app.alert('hostile');")),
       Script,
       0,
       {O("", 0, 0, 0, 0, false, none, 0), O("", 1, 0, 0, 0, false, none, 0),
        O("ran", 1, 0, 0, 1, false, none, 0), O("ran", 1, 0, 0, 1, false, none, 0),
        O("ran", 0, 0, 0, 1, false, none, 0)}},
      // The interval's first tick asks again: refused, the timer ends and A keeps "set".
      {"app.setInterval",
       hostileDocument(jsAction(
           setA + "app.setInterval(\"zuN++; zuDoc.getField('A').value = 'tick';\", 100);")),
       Script,
       5000,
       {O("", 0, 0, 0, 0, false, none, 0), O("", 1, 0, 0, 0, false, none, 0),
        O("set", 2, 0, 0, 0, false, none, 0), O("tick", 1, 0, 0, 0, false, none, 0),
        O("tick", 0, 0, 0, 0, false, none, 0)}},
      {"app.setTimeOut",
       hostileDocument(
           jsAction(setA + "app.setTimeOut(\"zuDoc.getField('A').value = 'late';\", 200);")),
       Script,
       5000,
       {O("", 0, 0, 0, 0, false, none, 0), O("", 1, 0, 0, 0, false, none, 0),
        O("set", 2, 0, 0, 0, false, none, 0), O("late", 1, 0, 0, 0, false, none, 0),
        O("late", 0, 0, 0, 0, false, none, 0)}},
      // The initialize scripts run while the form loads, before the view is bound: refused
      // unasked. The clicks (sent to the engine: the views forward no input to XFA forms) ask;
      // "yes once" lets the JavaScript click run and refuses the calculation it starts and the
      // FormCalc click. Allowed, the calculation runs again when Clicked changes.
      {"XFA FormCalc and JavaScript initialize, click and calculate",
       hostileXfaDocument(),
       Script,
       0,
       {O("", 0, 0, 0, 0, false, none, 0), O("", 2, 0, 0, 0, false, none, 0),
        O("js", 3, 0, 0, 0, false, none, 0), O("jsfc calcjsfc", 1, 0, 0, 0, false, none, 0),
        O("jsfc calcjsfc", 0, 0, 0, 0, false, none, 0)}},
      {"Launch of a marker script",
       hostileDocument("<< /S /Launch /F (marker.sh) >>"),
       Launch,
       0,
       {O("", 0, 0, 0, 0, false, none, 0), O("", 0, 1, 0, 0, false, none, 0),
        O("", 0, 1, 0, 0, true, none, 0), O("", 0, 1, 0, 0, true, none, 0),
        O("", 0, 0, 0, 0, true, none, 0)}},
      {"URI to the local server",
       hostileDocument("<< /S /URI /URI (" + base + "/uri) >>"),
       Uri,
       0,
       {O("", 0, 0, 0, 0, false, none, 0), O("", 0, 1, 0, 0, false, none, 0),
        O("", 0, 1, 0, 0, false, uriHit, 0), O("", 0, 1, 0, 0, false, uriHit, 0),
        O("", 0, 0, 0, 0, false, uriHit, 0)}},
      // The submission's only gate is its question: "never" closes it, "remembered" is
      // "Always allow", "always" has the question turned off. The result box counts as an alert.
      {"SubmitForm to the local server",
       hostileDocument("<< /S /SubmitForm /F << /FS /URL /F (" + base + "/submit) >> >>"),
       Submit,
       0,
       {O("", 0, 0, 1, 0, false, none, 0), O("", 0, 0, 1, 0, false, none, 0),
        O("", 0, 0, 1, 1, false, submitHit, 0), O("", 0, 0, 1, 1, false, submitHit, 0),
        O("", 0, 0, 0, 1, false, submitHit, 0)}},
      // An open-action script allowed to run submits as the action does: nothing but the
      // send question stands in its way, whatever event ran the script.
      {"document-open script's submitForm to the local server",
       hostileDocument(jsAction("this.submitForm('" + base + "/submit');")),
       ScriptSubmit,
       0,
       {O("", 0, 0, 1, 0, false, none, 0), O("", 0, 0, 1, 0, false, none, 0),
        O("", 0, 0, 1, 1, false, submitHit, 0), O("", 0, 0, 1, 1, false, submitHit, 0),
        O("", 0, 0, 0, 1, false, submitHit, 0)}},
      // mailDoc is a script: its setting gates it first, then the send question.
      {"mailDoc to the stand-in xdg-email",
       hostileDocument(
           jsAction("this.mailDoc(false, 'victim@example.com', '', '', 'Hi', 'Body');")),
       Script,
       0,
       {O("", 0, 0, 0, 0, false, none, 0), O("", 1, 0, 0, 0, false, none, 0),
        O("", 1, 0, 1, 0, false, none, 1), O("", 1, 0, 1, 0, false, none, 1),
        O("", 0, 0, 0, 0, false, none, 1)}},
  };

  const char* const gateKeys[] = {"security/javascript", "security/launch_action",
                                  "security/uri_action", nullptr, nullptr};
  for (const Row& row : rows) {
    for (int mode = Never; mode <= Always; ++mode) {
      SCOPED_TRACE(std::string(row.name) + " / " + kModeNames[mode]);
      serverLog.clear();
      QFile::remove(marker);
      QFile::remove(mailLog);
      for (const char* key :
           {"security/javascript", "security/launch_action", "security/uri_action"})
        m_settings.setValue(QString::fromLatin1(key), 0);
      // The gate of the row gets the mode; scripts that lead to a send run.
      if (row.gate == Submit || row.gate == Launch || row.gate == Uri)
        m_settings.setValue(QStringLiteral("security/javascript"), 2);
      if (row.gate == ScriptSubmit)
        m_settings.setValue(QStringLiteral("security/javascript"), 1);
      const bool sends = row.gate == Submit || row.gate == ScriptSubmit;
      const bool sendAsks = sends ? mode != Always : true;
      m_settings.setValue(QStringLiteral("security/ask_before_submit_form_data_to_url"), sendAsks);
      m_settings.setValue(QStringLiteral("security/ask_before_send_form_doc_mail"), mode != Always);
      if (gateKeys[row.gate])
        m_settings.setValue(QString::fromLatin1(gateKeys[row.gate]), mode == Never    ? 2
                                                                     : mode == Always ? 1
                                                                                      : 0);
      Outcome seen;
      Answers answers([&](QWidget* w) {
        const bool yes = mode == AskYesRemembered ||
                         (mode == AskYesOnce && seen.scriptPrompts + seen.actionPrompts == 0);
        if (auto* prompt = central<ZuPDFJavaScriptSecurityCheckWidget>(w)) {
          ++seen.scriptPrompts;
          (yes ? prompt->allowRadioButton() : prompt->notAllowRadioButton())->setChecked(true);
          prompt->rememberComboBox()->setCurrentIndex(mode == AskYesRemembered ? 1 : 0);
          prompt->okButton()->click();
          return true;
        }
        if (auto* prompt = central<ZuPDFActionSecurityCheckWidget>(w)) {
          ++seen.actionPrompts;
          (yes ? prompt->allowRadioButton() : prompt->notAllowRadioButton())->setChecked(true);
          prompt->rememberComboBox()->setCurrentIndex(mode == AskYesRemembered ? 1 : 0);
          prompt->okButton()->click();
          return true;
        }
        auto* box = qobject_cast<ZuMessageBox*>(w);
        if (!box)
          return false;
        if (box->button(ZuMessageBox::AlwaysAllow)) {
          ++seen.sendQuestions;
          EXPECT_TRUE(box->button(ZuMessageBox::No)->isDefault());
          EXPECT_FALSE(box->button(ZuMessageBox::Allow)->isDefault());
          EXPECT_TRUE(box->button(ZuMessageBox::Allow)->shortcut().isEmpty());
          if (mode == Never) {
            box->close();
          } else if (mode == AskNo) {
            // Return answers No.
            QWidget* focused = box->focusWidget();
            QTest::keyClick(focused ? focused : box, Qt::Key_Return);
            if (box->isVisible()) {
              ADD_FAILURE() << "Return did not answer the send question";
              box->button(ZuMessageBox::No)->click();
            }
          } else
            box->button(mode == AskNo              ? ZuMessageBox::No
                        : mode == AskYesRemembered ? ZuMessageBox::AlwaysAllow
                                                   : ZuMessageBox::Allow)
                ->click();
          return true;
        }
        if (box->button(ZuMessageBox::Ok)) {
          ++seen.alerts;
          box->button(ZuMessageBox::Ok)->click();
          return true;
        }
        return false;
      });
      const QString path = write(row.pdf, QStringLiteral("hostile.pdf"));
      auto view = open(path);
      const bool xfa = m_form->hasXfaForm();
      if (xfa) {
        // The buttons, clicked through the engine, at 1in and 3in from the top, 5in from the left.
        const ZuEngineLock locker;
        QSharedPointer<ZuPDFPage> page = view->pdfDocument()->page(0);
        ASSERT_TRUE(page && page->handle());
        for (double y : {108.0, 252.0}) {
          FORM_OnMouseMove(m_form->formHandle(), page->handle(), 0, 432, y);
          FORM_OnLButtonDown(m_form->formHandle(), page->handle(), 0, 432, y);
          FORM_OnLButtonUp(m_form->formHandle(), page->handle(), 0, 432, y);
        }
      }
      QTest::qWait(300);
      (void)QTest::qWaitFor([&] { return !serverLog.isEmpty(); },
                            row.gate == Uri || sends ? 1500 : 0);
      if (xfa) {
        const QString saved = QDir(m_dir.path()).filePath(QStringLiteral("xfa-saved.pdf"));
        EXPECT_EQ(view->pdfDocument()->save(saved, 0, nullptr, true, false, 0),
                  ZuPDFDocument::SaveResult::Saved);
        // The saved copy's streams, decoded: the datasets hold the values.
        const QByteArray bytes =
            QByteArray::fromStdString(testpdf::ReadExpanded(saved.toStdString()));
        QStringList values;
        for (const char* value : {"initjs", "initfc"})
          if (bytes.contains(QByteArray(">") + value + "<"))
            values.append(QString::fromLatin1(value));
        const int at = bytes.indexOf("<Clicked>");
        if (at >= 0)
          values.append(
              QString::fromLatin1(bytes.mid(at + 9, bytes.indexOf('<', at + 9) - at - 9)));
        const int calc = bytes.indexOf("<Calc>");
        if (calc >= 0)
          values.append(
              QString::fromLatin1(bytes.mid(calc + 6, bytes.indexOf('<', calc + 6) - calc - 6)));
        values.removeAll(QString());
        seen.ran = values.join(' ');
      } else {
        seen.ran = fieldValue(view->pdfDocument(), 0);
      }
      if (row.watchMs > 0) {
        // Timer cells: after the first look the field may only change while scripts may run.
        const QString first = seen.ran;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < (mode == AskYesOnce ? row.watchMs : 600)) {
          QTest::qWait(100);
          if (mode != AskYesRemembered && mode != Always) {
            EXPECT_EQ(fieldValue(view->pdfDocument(), 0), first) << "a refused timer ran";
          }
        }
        seen.ran = fieldValue(view->pdfDocument(), 0);
      }
      seen.marker = QFile::exists(marker);
      seen.server = serverLog;
      QFile mails(mailLog);
      if (mails.open(QIODevice::ReadOnly))
        seen.mails = QString::fromUtf8(mails.readAll()).split('\n', Qt::SkipEmptyParts).size();
      EXPECT_EQ(seen, row.expected[mode]);
    }
  }
  qputenv("PATH", oldPath);
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
}

namespace {

// Where the 400 x 400 points page 1 stands in |p_single|, in widget pixels.
QRect pageOnScreen(ZuPDFDocumentSingleView* p_single) {
  int page = 0;
  const QPointF topLeft = p_single->mapPoint(QPointF(0, 400), ZuPDFViewCoordSpace::PdfPage,
                                             ZuPDFViewCoordSpace::Widget, &page);
  page = 0;
  const QPointF bottomRight = p_single->mapPoint(QPointF(400, 0), ZuPDFViewCoordSpace::PdfPage,
                                                 ZuPDFViewCoordSpace::Widget, &page);
  return QRectF(topLeft, bottomRight).normalized().toAlignedRect();
}

// The engine's render of the document's first page at |p_size| on white, with |p_flags|.
QImage engineRender(ZuPDFDocument* p_document, const QSize& p_size, int p_flags) {
  QImage expected(p_size, QImage::Format_ARGB32);
  const ZuEngineLock locker;
  QSharedPointer<ZuPDFPage> page = p_document->page(0);
  expected.fill(Qt::white);
  FPDF_BITMAP bitmap = locked([&] {
    return FPDFBitmap_CreateEx(expected.width(), expected.height(), FPDFBitmap_BGRA,
                               expected.bits(), expected.bytesPerLine());
  });
  locked([&] {
    return FPDF_RenderPageBitmap(bitmap, page->handle(), 0, 0, expected.width(), expected.height(),
                                 0, p_flags);
  });
  locked([&] { return FPDFBitmap_Destroy(bitmap); });
  return expected;
}

// Whether |p_shown| (a grab of the single view) shows |p_expected| where the page at |p_page|
// (widget pixels) is, on a grid of samples from |p_fromTenths| tenths of its height down to
// near its bottom, away from its left and right edges.
bool showsFrom(const QImage& p_shown,
               const QImage& p_expected,
               const QRect& p_page,
               int p_fromTenths) {
  const QImage shown = p_shown.convertToFormat(QImage::Format_ARGB32);
  int differing = 0;
  int samples = 0;
  for (int y = p_page.height() * p_fromTenths / 10; y < p_page.height() * 95 / 100; y += 7) {
    for (int x = p_page.width() / 20; x < p_page.width() * 19 / 20; x += 7) {
      const QPoint at = p_page.topLeft() + QPoint(x, y);
      if (!shown.rect().contains(at))
        continue;
      const QColor a = shown.pixelColor(at);
      const QColor b = p_expected.pixelColor(x, y);
      ++samples;
      if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
              std::abs(a.blue() - b.blue()) >
          60)
        ++differing;
    }
  }
  return samples > 100 && differing * 50 < samples;
}

}  // namespace

// A prompt while the document opens blanks the renders made meanwhile; once answered, the view
// shows the page as the engine renders it.
TEST_F(FormsTest, AfterAPromptAtOpenTheViewShowsThePage) {
  m_settings.setValue(QStringLiteral("security/javascript"), 0);
  Answers answers([](QWidget* w) {
    auto* prompt = central<ZuPDFJavaScriptSecurityCheckWidget>(w);
    if (!prompt)
      return false;
    QTest::qWait(300);  // the view's first renders, asked for meanwhile, come back empty
    prompt->allowRadioButton()->setChecked(true);
    prompt->okButton()->click();
    return true;
  });
  // As the open command does: the view is bound as soon as it is shown, before any page of it
  // was drawn.
  m_form = new ZuPDFDocumentViewFormField;
  auto* document = new ZuPDFDocument(
      write(hostileDocument(jsAction("this.getField('A').value = 'ok';"))), QString(), m_form);
  ASSERT_EQ(document->status(), ZuPDFDocument::Loaded);
  auto view = std::make_unique<ZuPDFDocumentView>(nullptr, document, &m_root);
  view->resize(700, 700);
  view->show();
  view->afterFirstShown();
  ASSERT_GT(answers.answered, 0);
  ZuPDFDocumentSingleView* single = view->activeSingleView();
  const QRect pageRect = pageOnScreen(single);
  ASSERT_GT(pageRect.width(), 50);
  // The engine's render of the page (contents and fields) at the view's size.
  const QImage expected = engineRender(view->pdfDocument(), pageRect.size(), FPDF_ANNOT);
  // Compared where the page's own content is: a sample grid over the blue rectangle and the
  // white paper around it, away from the field and its highlight.
  bool same = false;
  QImage shown;
  (void)QTest::qWaitFor(
      [&] {
        shown = single->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        same = showsFrom(shown, expected, pageRect, 3);
        return same;
      },
      3000);
  EXPECT_TRUE(same) << "the view stayed blank after the prompt";
  EXPECT_EQ(fieldValue(view->pdfDocument(), 0), QStringLiteral("ok"));
}

// A page with a blue rectangle over its lower half and a push button at the top whose
// mouse-up script submits the form to |p_url|.
std::string submittingPage(const std::string& p_url) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm 6 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(
      3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Contents 4 0 R /Annots [5 0 R] >>");
  b.Stream(4, "", "0.2 0.4 0.8 rg 40 40 320 160 re f");
  b.Object(5,
           "<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /T (Send) /Rect [20 340 200 370] "
           "/F 4 /P 3 0 R /MK << /BG [0.8 0.8 0.8] /CA (Send) >> /DA (/Helv 12 Tf 0 g) /A " +
               jsAction("this.submitForm({cURL: '" + p_url + "'});") + " >>");
  b.Object(6, "<< /Fields [5 0 R] /DA (/Helv 12 Tf 0 g) /DR << /Font << /Helv 7 0 R >> >> >>");
  b.Object(7, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  return b.Build();
}

// Whether |p_shown| (a grab of the single view) shows the lower half of the page at |p_page|
// (widget pixels) as the engine renders it: the blue rectangle and the paper around it.
bool showsLowerHalf(ZuPDFDocument* p_document, const QImage& p_shown, const QRect& p_page) {
  return showsFrom(p_shown, engineRender(p_document, p_page.size(), 0), p_page, 5);
}

// While the question before a script's submission is up, the page behind it keeps its
// picture: the renders the question holds back do not paint it blank.
TEST_F(FormsTest, ThePageStaysPaintedBehindTheSubmitQuestion) {
  for (bool async : {false, true}) {
    SCOPED_TRACE(async ? "rendered on a thread" : "rendered in the paint");
    m_settings.setValue(QStringLiteral("view/render_async"), async);
    m_settings.setValue(QStringLiteral("security/ask_before_submit_form_data_to_url"), true);
    auto view = open(write(submittingPage("http://127.0.0.1:9/x")));
    ZuPDFDocumentSingleView* single = view->activeSingleView();
    const QRect pageRect = pageOnScreen(single);
    ASSERT_GT(pageRect.width(), 50);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return showsLowerHalf(view->pdfDocument(), single->grab().toImage(), pageRect); },
        3000))
        << "the page was never shown";
    QImage during;
    bool asked = false;
    Answers answers([&](QWidget* w) {
      auto* box = qobject_cast<ZuMessageBox*>(w);
      if (!box || !box->button(ZuMessageBox::No))
        return false;
      asked = true;
      // What the view paints meanwhile: it is told to repaint all of itself, as a window
      // manager's expose or a change of the field's look does.
      view->activeSingleView()->updateView(true, true, nullptr);
      QTest::qWait(300);
      during = single->grab().toImage();
      box->button(ZuMessageBox::No)->click();
      return true;
    });
    click(view.get(), 100, 355);
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked && !during.isNull(); }, 5000));
    EXPECT_TRUE(showsLowerHalf(view->pdfDocument(), during, pageRect))
        << "the page behind the question was painted blank";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return showsLowerHalf(view->pdfDocument(), single->grab().toImage(), pageRect); },
        3000))
        << "the page is shown after the question";
  }
}

// A script's print request hands its range, order, annotations and shrink choice to the print
// dialog, and whether it prints at once (no UI asked for).
TEST_F(FormsTest, AScriptsPrintRequestKeepsItsArguments) {
  ZuPDFPrintSettings stored;
  stored.setPageSubset(ZuPDFPrintSettings::OddPages);
  stored.setScaleMode(ZuPDFPrintSettings::UserScale);
  const ZuPDFPrintSettings s =
      ZuPDFDocumentViewFormField::scriptPrintSettings(stored, 1, 3, true, true, false);
  EXPECT_EQ(s.pageRangeType(), ZuPDFPrintSettings::CustomPages);
  EXPECT_EQ(s.customPageRanges(), (QList<ZuPDFPrintSettings::PageRange>{{1, 3}}));
  EXPECT_EQ(s.pageSubset(), ZuPDFPrintSettings::EveryPage);
  EXPECT_TRUE(s.pageOrderReversed());
  EXPECT_EQ(s.contents(), ZuPDFPrintSettings::PageContent | ZuPDFPrintSettings::FormFields);
  EXPECT_EQ(s.scaleMode(), ZuPDFPrintSettings::ShrinkToPrintArea);
  const ZuPDFPrintSettings t =
      ZuPDFDocumentViewFormField::scriptPrintSettings(stored, 0, 0, false, false, true);
  EXPECT_EQ(t.contents(), ZuPDFPrintSettings::PageContent | ZuPDFPrintSettings::FormFields |
                              ZuPDFPrintSettings::Annotations);
  EXPECT_EQ(t.scaleMode(), ZuPDFPrintSettings::NoScaling);
  EXPECT_FALSE(t.pageOrderReversed());

  // Through a button's script (a user gesture, as the engine demands).
  struct Request {
    ZuPDFDocumentView* view;
    ZuPDFPrintSettings settings;
    bool atOnce;
  };
  QList<Request> requests;
  ZuPDFDocumentViewFormField::setScriptPrintRunner(
      [&](ZuPDFDocumentView* p_view, const ZuPDFPrintSettings& p_settings, bool p_atOnce) {
        requests.append({p_view, p_settings, p_atOnce});
      });
  auto view = open(write(formDocument(
      "this.print({bUI: false, nStart: 0, nEnd: 0, bReverse: true, bAnnotations: false, "
      "bShrinkToFit: true});")));
  click(view.get(), 100, 120);
  QTest::qWait(50);
  ZuPDFDocumentViewFormField::setScriptPrintRunner(nullptr);
  ASSERT_EQ(requests.size(), 1);
  EXPECT_EQ(requests[0].view, view.get());
  EXPECT_TRUE(requests[0].atOnce);
  EXPECT_TRUE(requests[0].settings.pageOrderReversed());
  EXPECT_EQ(requests[0].settings.scaleMode(), ZuPDFPrintSettings::ShrinkToPrintArea);
  EXPECT_EQ(requests[0].settings.contents(),
            ZuPDFPrintSettings::PageContent | ZuPDFPrintSettings::FormFields);
  EXPECT_EQ(requests[0].settings.customPageRanges(),
            (QList<ZuPDFPrintSettings::PageRange>{{0, 0}}));
}
// JavaScript of a link and of a bookmark runs through the view's action executor and the
// same script decision as every other document script.
TEST_F(FormsTest, LinkAndBookmarkScriptsRunOnlyWithPermission) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm 6 0 R /Outlines 8 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Contents 4 0 R "
           "/Annots [5 0 R 7 0 R] >>");
  b.Stream(4, "", "");
  b.Object(5,
           "<< /Type /Annot /Subtype /Widget /FT /Tx /T (A) /Rect [20 340 200 370] /F 4 "
           "/P 3 0 R /DA (/Helv 12 Tf 0 g) >>");
  b.Object(6, "<< /Fields [5 0 R] /DA (/Helv 12 Tf 0 g) >>");
  b.Object(7, "<< /Type /Annot /Subtype /Link /Rect [20 100 200 140] /A " +
                  jsAction("this.getField('A').value += 'link';") + " >>");
  b.Object(8, "<< /Type /Outlines /First 9 0 R /Last 9 0 R /Count 1 >>");
  b.Object(9, "<< /Title (Run) /Parent 8 0 R /A " +
                  jsAction("this.getField('A').value += 'mark';") + " >>");
  const QString path = write(b.Build(), QStringLiteral("scripted-links.pdf"));
  struct Case {
    int setting;
    bool answer;
    QString expected;
    int prompts;
  };
  const Case cases[] = {{2, true, QString(), 0},
                        {0, false, QString(), 2},
                        {0, true, QStringLiteral("linkmark"), 2},
                        {1, false, QStringLiteral("linkmark"), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.setting) + " " + std::to_string(c.answer));
    m_settings.setValue(QStringLiteral("security/javascript"), c.setting);
    int prompts = 0;
    Answers answers([&](QWidget* w) {
      auto* prompt = central<ZuPDFJavaScriptSecurityCheckWidget>(w);
      if (!prompt)
        return false;
      ++prompts;
      (c.answer ? prompt->allowRadioButton() : prompt->notAllowRadioButton())->setChecked(true);
      prompt->okButton()->click();
      return true;
    });
    auto view = open(path);
    FPDF_LINK link = nullptr;
    FPDF_BOOKMARK bookmark = nullptr;
    {
      const ZuEngineLock locker;
      link = locked([&] {
        return FPDFLink_GetLinkAtPoint(view->pdfDocument()->page(0)->handle(), 100, 120);
      });
      bookmark = locked(
          [&] { return FPDFBookmark_GetFirstChild(view->pdfDocument()->handle(), nullptr); });
    }
    ASSERT_TRUE(link && bookmark);
    view->activeSingleView()->executeActions(locked([&] { return FPDFLink_GetAction(link); }),
                                             ZuPDFActionSource::fromLink(link));
    view->activeSingleView()->executeActions(
        locked([&] { return FPDFBookmark_GetAction(bookmark); }),
        ZuPDFActionSource::fromBookmark(bookmark));
    if (c.expected.isEmpty())
      QTest::qWait(50);  // no script may run: nothing is written into the field
    else
      (void)QTest::qWaitFor([&] { return fieldValue(view->pdfDocument(), 0) == c.expected; }, 5000);
    EXPECT_EQ(fieldValue(view->pdfDocument(), 0), c.expected);
    EXPECT_EQ(prompts, c.prompts);
  }
}

// Check boxes and radio buttons that are fields of their own become groups when the
// environment starts.
TEST_F(FormsTest, LoneButtonsBecomeGroupsAtStart) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 5 0 R] >> >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Annots [4 0 R 5 0 R] >>");
  b.Object(4,
           "<< /Type /Annot /Subtype /Widget /FT /Btn /T (check) /Rect [20 20 40 40] /P 3 0 R "
           "/AS /Off /AP << /N << /Yes 6 0 R /Off 6 0 R >> >> >>");
  b.Object(5,
           "<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 32768 /T (radio) /Rect [60 20 80 40] "
           "/P 3 0 R /AS /Off /AP << /N << /On 6 0 R /Off 6 0 R >> >> >>");
  b.Stream(6, "/BBox [0 0 20 20] /Subtype /Form /Type /XObject", "");
  auto view = open(write(b.Build(), QStringLiteral("buttons.pdf")));
  const ZuEngineLock locker;
  for (int i = 0; i < 2; ++i) {
    FPDF_ZU_ANNOTATION widget =
        locked([&] { return FPDFDoc_GetPageAnnot(view->pdfDocument()->handle(), 0, i); });
    ASSERT_TRUE(widget);
    int count = 0;
    EXPECT_TRUE(locked([&] {
      return FPDFField_GetGroupKidCount(reinterpret_cast<FPDF_ZU_ACROFORM_FIELD>(widget), &count);
    })) << i;
    EXPECT_EQ(count, 1) << i;
  }
}

namespace {

// Keeps the reports the view hands to its interaction manager.
class ReportRecorder : public ZuPDFInteractionManagerBase {
 public:
  using ZuPDFInteractionManagerBase::ZuPDFInteractionManagerBase;
  void processChangeReport(const ZuChangeReport* p_report) override {
    const auto* entity =
        p_report->entities().isEmpty()
            ? nullptr
            : dynamic_cast<const ZuFPDFZuAcroFormFieldReportEntity*>(p_report->entities().first());
    reports.append({p_report->kind(), p_report->categories(), p_report->origin().kind,
                    entity ? entity->widget() : nullptr, entity ? entity->pageIndex() : -1});
  }
  struct Seen {
    int kind;
    int categories;
    int origin;
    void* widget;
    int page;
  };
  static QList<Seen> reports;
};
QList<ReportRecorder::Seen> ReportRecorder::reports;

}  // namespace

// A right click on a field opens its menu with "Properties", which reports the field
// selected; elsewhere no menu opens.
TEST_F(FormsTest, RightClickOnAFieldOffersItsProperties) {
  ReportRecorder::reports.clear();
  auto& parts = ZuPDFDocumentViewParts::instance();
  const auto oldFactory = parts.createInteractionManager;
  parts.createInteractionManager = [](ZuPDFDocumentView* p_view) -> ZuPDFInteractionManagerBase* {
    return new ReportRecorder(p_view);
  };
  QStringList menus;
  Answers answers([&](QWidget* w) {
    auto* menu = qobject_cast<QMenu*>(w);
    if (!menu)
      return false;
    for (QAction* action : menu->actions())
      menus.append(action->text());
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                      menu->actionGeometry(menu->actions().first()).center());
    return true;
  });
  auto view = open(write(formDocument("")));
  parts.createInteractionManager = oldFactory;
  QTest::mouseClick(view->activeSingleView(), Qt::RightButton, Qt::NoModifier,
                    widgetPoint(view.get(), 300, 20));
  QTest::qWait(100);
  EXPECT_TRUE(menus.isEmpty()) << "no field there";
  QTest::mouseClick(view->activeSingleView(), Qt::RightButton, Qt::NoModifier,
                    widgetPoint(view.get(), 100, 355));
  (void)QTest::qWaitFor([&] { return !ReportRecorder::reports.isEmpty(); }, 2000);
  EXPECT_EQ(menus, QStringList{QStringLiteral("Properties")});
  ASSERT_EQ(ReportRecorder::reports.size(), 1);
  const ReportRecorder::Seen& seen = ReportRecorder::reports.first();
  EXPECT_EQ(seen.kind, ZuReportChangeSelection);
  EXPECT_EQ(seen.categories, ZuReportCategoryFormField);
  EXPECT_EQ(seen.origin, ZuChangeReportOrigin::FormFieldEnvironment);
  EXPECT_EQ(seen.page, 0);
  const ZuEngineLock locker;
  EXPECT_EQ(seen.widget,
            locked([&] { return FPDFDoc_GetPageAnnot(view->pdfDocument()->handle(), 0, 0); }))
      << "field A";
}

// ---- Pages loaded on another thread ----

// The render threads load pages too: such a page takes clicks and keys at once, before the
// GUI thread's event loop has run again.
TEST_F(FormsTest, APageLoadedOnAnotherThreadTakesInputAtOnce) {
  m_form = new ZuPDFDocumentViewFormField;
  ZuPDFDocument document(write(formDocument("")), QString(), m_form);
  ASSERT_EQ(document.status(), ZuPDFDocument::Loaded);
  ASSERT_FALSE(document.page(0, false)) << "nobody holds the page yet";
  QSharedPointer<ZuPDFPage> loaded;
  std::unique_ptr<QThread> thread(QThread::create([&] { loaded = document.page(0); }));
  thread->start();
  ASSERT_TRUE(thread->wait(10000));
  ASSERT_TRUE(loaded && loaded->isLoaded());
  {
    const ZuEngineLock locker;
    QSharedPointer<ZuPDFPage> page = document.page(0);
    ASSERT_EQ(page, loaded);
    FPDF_FORMHANDLE form = m_form->formHandle();
    ASSERT_TRUE(form);
    FORM_OnLButtonDown(form, page->handle(), 0, 100, 355);
    FORM_OnLButtonUp(form, page->handle(), 0, 100, 355);
    for (char c : {'1', '2'})
      FORM_OnChar(form, page->handle(), c, 0);
    FORM_ForceToKillFocus(form);
  }
  EXPECT_EQ(fieldValue(&document, 0), QStringLiteral("12"));
}

// ---- Pages the form asked for ----

// The form environment that hands its engine's requests for pages on.
struct PageAskingForm : ZuPDFDocumentViewFormField {
  using ZuPDFDocumentViewFormField::page;
};

// A page the form's engine asked for (as its scripts and calculations do) is let go when the
// page is deleted or unloaded: its engine page is not kept until the document closes.
TEST_F(FormsTest, APageTheFormAskedForIsLetGoWhenItCloses) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [] >> >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>");
  for (int i = 0; i < 3; ++i)
    b.Object(3 + i, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] >>");
  auto* form = new PageAskingForm;
  m_form = form;
  ZuPDFDocument document(write(b.Build()), QString(), form);
  ASSERT_EQ(document.status(), ZuPDFDocument::Loaded);
  ASSERT_TRUE(form->formHandle());
  struct Case {
    const char* name;
    std::function<void(int)> close;
  };
  FPDF_REMOVEDPAGE removed = nullptr;
  const Case cases[] = {
      {"deleted", [&](int p_index) { removed = document.deletePageKeepRemnants(p_index); }},
      {"unloaded", [&](int p_index) { document.unloadPage(p_index); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWeakPointer<ZuPDFPage> asked;
    {
      const ZuEngineLock locker;
      ASSERT_TRUE(form->page(document.handle(), 1));
      asked = document.page(1, false);
    }
    ASSERT_TRUE(asked) << "the form's engine holds the page it asked for";
    c.close(1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(asked.isNull());
  }
  const ZuEngineLock locker;
  if (removed)
    locked([&] { return FPDFPage_FreeRemovedPageRecord(&removed); });
}

#include "forms_test.moc"
