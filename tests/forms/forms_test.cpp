#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "app/zusettings.h"
#include "commands/framework/zucommandmanager.h"
#include "filetools/zupdfsecuritycheckwidgets.h"
#include "forms/zupdfdocumentviewformfield.h"
#include "fpdf_annot.h"
#include "fpdf_formfill.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "tests/pdf/common/test_pdf.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewparts.h"
#include "view/zupdfviewservices.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/window/zucustomtitlebarwindow.h"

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
  const std::string keystroke = jsAction(
      "if (event.change && !/^[0-9]*$/.test(event.change)) event.rc = false;");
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
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Contents 4 0 R "
              "/Annots [5 0 R 6 0 R 7 0 R 8 0 R] >>");
  b.Stream(4, "", "");
  b.Object(5, text("A", "[20 340 200 370]", "<< /K " + keystroke + " /V " + validate + " >>"));
  b.Object(6, text("B", "[20 290 200 320]", "<< /K " + keystroke + " /V " + validate + " >>"));
  b.Object(7, text("Total", "[20 240 200 270]", "<< /C " + calculate + " /F " + format + " >>"));
  b.Object(8, "<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /T (Go) /Rect [20 100 200 140] "
              "/F 4 /P 3 0 R /MK << /BG [0.8 0.8 0.8] /CA (Go) >> /DA (/Helv 12 Tf 0 g) /A " +
                  (p_buttonScript.rfind("<<", 0) == 0 ? p_buttonScript : jsAction(p_buttonScript)) +
                  " >>");
  b.Object(9, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  b.Object(10, "<< /Fields [5 0 R 6 0 R 7 0 R 8 0 R] /CO [7 0 R] /DA (/Helv 12 Tf 0 g) "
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
    m_settings.setValue(QStringLiteral("msg_overlay/doc_view_msg/acroform_highlighted_fields_hint/show"), false);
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

  QPoint widgetPoint(ZuPDFDocumentView* p_view, double p_x, double p_y) {
    int page = 0;
    return p_view->activeSingleView()
        ->mapPoint(QPointF(p_x, p_y), ZuPDFViewCoordSpace::PdfPage, ZuPDFViewCoordSpace::Widget, &page)
        .toPoint();
  }

  void click(ZuPDFDocumentView* p_view, double p_x, double p_y) {
    QTest::mouseClick(p_view->activeSingleView(), Qt::LeftButton, Qt::NoModifier,
                      widgetPoint(p_view, p_x, p_y));
  }

  QString fieldValue(ZuPDFDocument* p_document, int p_annot) {
    QMutexLocker locker(ZuPDFLibrary::instance()->mutex());
    QSharedPointer<ZuPDFPage> page = p_document->page(0);
    FPDF_ANNOTATION annot = FPDFPage_GetAnnot(page->handle(), p_annot);
    unsigned short buffer[256] = {};
    FPDFAnnot_GetFormFieldValue(p_document->formField()->formHandle(), annot,
                                reinterpret_cast<FPDF_WCHAR*>(buffer), sizeof(buffer));
    FPDFPage_CloseAnnot(annot);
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
    const QImage before = single->grab().toImage();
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
    QTest::qWait(50);
    EXPECT_NE(single->grab().toImage(), before) << "the filled fields are drawn";
    // The formatted total is what the FDF export and a reopened file show.
    const QString fdf = m_form->exportFormToFDF();
    EXPECT_TRUE(fdf.startsWith(QStringLiteral("%FDF-1.2"))) << fdf.toStdString();
    EXPECT_TRUE(fdf.contains(QStringLiteral("(42)"))) << fdf.toStdString();
    EXPECT_TRUE(fdf.contains(QFileInfo(path).fileName())) << "the file specification";
    EXPECT_EQ(view->pdfDocument()->save(saved, 0, nullptr, true, false, 0), 0);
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
    int setting;         // security/javascript
    bool promptAllows;   // the prompt's answer when it asks
    int remember;        // the prompt's remember choice
    bool expectRun;
    bool expectPrompt;
    int viewDecision;    // stored in the view afterwards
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
      (c.promptAllows ? prompt->allowRadioButton() : prompt->notAllowRadioButton())->setChecked(true);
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
  const std::string chain =
      "<< /S /Launch /F (/bin/sh) /Next [<< /S /URI /URI (" + url + ") /Next << /S /SubmitForm /F << /FS /URL /F (" +
      url + ") >> >> >>] >>";
  const std::string script =
      "app.launchURL('" + url + "'); this.submitForm('" + url + "'); this.mailDoc(false, 'a@b.c');"
      "this.mailForm(false, 'a@b.c'); app.openDoc('/etc/passwd'); this.getURL('" + url + "');"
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
    int value;      // 0 ask, 1 allow, 2 refuse
    bool answer;    // the prompt's answer when asked
    bool expectRun;
  };
  const Setting settings[] = {{2, true, false}, {1, false, true}, {0, true, true}, {0, false, false}};
  for (const Kind& k : kinds) {
    for (const Setting& st : settings) {
      SCOPED_TRACE(std::string(k.key) + " " + std::to_string(st.value) + " " + std::to_string(st.answer));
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
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
  QByteArray request;
  QObject::connect(&server, &QTcpServer::newConnection, [&] {
    QTcpSocket* socket = server.nextPendingConnection();
    QObject::connect(socket, &QTcpSocket::readyRead, [&, socket] {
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
  const std::string url = "http://127.0.0.1:" + std::to_string(server.serverPort()) + "/submit";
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
    QTest::qWaitFor([&] { return titles.contains(c.expectTitle); }, 5000);
    EXPECT_TRUE(titles.contains(c.expectTitle)) << titles.join(',').toStdString();
    EXPECT_FALSE(m_settings.value(QStringLiteral("security/ask_before_submit_form_data_to_url")).toBool())
        << "Always allow turns the question off";
    if (c.url == url) {
      EXPECT_TRUE(request.startsWith("POST /submit ")) << request.left(80).toStdString();
      EXPECT_TRUE(request.contains("%FDF-1.2"));
      EXPECT_TRUE(request.contains("(5)"));
    }
    EXPECT_EQ(fieldValue(view->pdfDocument(), 0), QStringLiteral("5")) << "nothing is lost";
  }
}

// ---- E-mail ----

TEST_F(FormsTest, MailGoesToXdgEmailAsAnArgumentList) {
  // A stand-in xdg-email first on PATH writes its arguments, one per line.
  QTemporaryDir bin;
  const QString log = QDir(bin.path()).filePath(QStringLiteral("args.txt"));
  const QString tool = QDir(bin.path()).filePath(QStringLiteral("xdg-email"));
  {
    QFile file(tool);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + log + "'; done\n").toUtf8());
  }
  QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QByteArray oldPath = qgetenv("PATH");
  qputenv("PATH", bin.path().toUtf8() + ":" + oldPath);
  m_settings.setValue(QStringLiteral("security/ask_before_send_form_doc_mail"), false);
  const std::string to = "Ann Example <ann$(touch /tmp/pwned)@example.com>; ;bob`id`@example.com";
  auto view = open(write(formDocument("this.mailForm(false, '" + to +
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
  auto view = open(write(formDocument(
      "var r = app.alert({cMsg: 'Sure?', cTitle: 'Question', nIcon: 2, nType: 2});"
      "this.getField('A').value = String(r) + app.viewerType;")));
  click(view.get(), 100, 120);
  QTest::qWait(100);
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

#include "forms_test.moc"
