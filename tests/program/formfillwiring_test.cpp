// Filling forms in the main window as the program wires it: values a script sets and a reset
// a script asks for mark the document and are in the file the program's save command writes;
// a submit action sends exactly the fields its list names (references or names, included or
// excluded) to a server on this machine, a hide action hides the field it names, and a
// script's submission in a format the program does not write is refused with a message;
// filling a signed form adds a revision that leaves the page alone, and the signatures panel
// calls it form filling.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "fpdf_annot.h"
#include "mainwindow/zumainwidget.h"
#include "model/zuenginelock.h"
#include "model/zupdfdocument.h"
#include "model/zupdfformenvironment.h"
#include "model/zupdfpage.h"
#include "panels/zupdfdigitalsignaturessidemenu.h"
#include "panels/zupdfsignaturevalidator.h"
#include "tests/panels/panels_fixtures.h"
#include "tests/pdf/common/test_pdf.h"
#include "tests/program/mainwindowtest.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewservices.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/window/zusidemenu.h"

namespace {

namespace S = ZuPDFViewCoordSpace;

// One page: the text fields "name" (Anna, object 5) and "city" (Bonn, object 6), and the push
// button "Go" (object 7) whose action is |p_action| (a dictionary text).
std::string fillForm(const std::string& p_action) {
  auto text = [](const std::string& p_name, const std::string& p_value, const std::string& p_y) {
    return "<< /Type /Annot /Subtype /Widget /FT /Tx /T (" + p_name + ") /V (" + p_value +
           ") /Rect [40 " + p_y + " 300 " + std::to_string(std::stoi(p_y) + 30) +
           "] /F 4 /P 10 0 R /DA (/Helv 12 Tf 0 g) /MK << /BG [1 1 1] >> >>";
  };
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm 3 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [10 0 R] /Count 1 >>");
  b.Object(3,
           "<< /Fields [5 0 R 6 0 R 7 0 R] /DA (/Helv 12 Tf 0 g) /DR << /Font << /Helv 4 0 R >> "
           ">> >>");
  b.Object(4, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  b.Object(5, text("name", "Anna", "420"));
  b.Object(6, text("city", "Bonn", "360"));
  b.Object(7,
           "<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /T (Go) /Rect [40 200 200 240] "
           "/F 4 /P 10 0 R /MK << /BG [0.8 0.8 0.8] /CA (Go) >> /DA (/Helv 12 Tf 0 g) /A " +
               p_action + " >>");
  b.Object(10,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 500] /Contents 11 0 R "
           "/Annots [5 0 R 6 0 R 7 0 R] >>");
  b.Stream(11, "", "");
  return b.Build();
}

// One page with the text field "name" (Anna) alone.
std::string oneField() {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm 3 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [10 0 R] /Count 1 >>");
  b.Object(3, "<< /Fields [5 0 R] /DA (/Helv 12 Tf 0 g) /DR << /Font << /Helv 4 0 R >> >> >>");
  b.Object(4, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  b.Object(5,
           "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (Anna) /Rect [40 420 300 450] "
           "/F 4 /P 10 0 R /DA (/Helv 12 Tf 0 g) /MK << /BG [1 1 1] >> >>");
  b.Object(10, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 500] /Annots [5 0 R] >>");
  return b.Build();
}

std::string script(const std::string& p_script) {
  std::string escaped;
  for (char c : p_script) {
    if (c == '(' || c == ')' || c == '\\')
      escaped += '\\';
    escaped += c;
  }
  return "<< /S /JavaScript /JS (" + escaped + ") >>";
}

// The field of that full name as qpdf reads the file: its value ("<none>" without one) and
// its widget's annotation flags.
struct SavedField {
  QString value;
  int flags = -1;
};

SavedField savedField(const std::string& p_path, const QString& p_name) {
  const std::string json =
      testpdf::RunCapture({"qpdf", "--json", "--json-key=acroform", p_path}, nullptr, false);
  const QJsonArray fields = QJsonDocument::fromJson(QByteArray::fromStdString(json))
                                .object()
                                .value("acroform")
                                .toObject()
                                .value("fields")
                                .toArray();
  for (const QJsonValue& field : fields) {
    const QJsonObject object = field.toObject();
    if (object.value("fullname").toString() != p_name)
      continue;
    const QJsonValue value = object.value("value");
    QString text = value.isString() ? value.toString() : QStringLiteral("<none>");
    if (text.startsWith(QLatin1String("u:")))
      text = text.mid(2);
    return {text, object.value("annotation").toObject().value("annotationflags").toInt(-1)};
  }
  return {QStringLiteral("<no field>"), -1};
}

// A web server on this machine: each request whole (header and body) goes into |requests|
// before it answers 200.
class FormServer {
 public:
  FormServer() {
    QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
      QTcpSocket* socket = m_server.nextPendingConnection();
      auto* buffer = new QByteArray;
      QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
        delete buffer;
        socket->deleteLater();
      });
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
        *buffer += socket->readAll();
        const int end = buffer->indexOf("\r\n\r\n");
        const int at = buffer->indexOf("Content-Length: ");
        if (end < 0 || at < 0)
          return;
        const int length = buffer->mid(at + 16, buffer->indexOf("\r\n", at) - at - 16).toInt();
        if (buffer->size() - end - 4 < length)
          return;
        requests.append(buffer->mid(end + 4));
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
      });
    });
  }
  bool listen() { return m_server.listen(QHostAddress::LocalHost); }
  std::string url() const {
    return "http://127.0.0.1:" + std::to_string(m_server.serverPort()) + "/form";
  }

  QList<QByteArray> requests;

 private:
  QTcpServer m_server;
};

// Presses OK on every message box that shows and keeps their texts.
class BoxOk : public QObject {
 public:
  BoxOk() {
    connect(&m_timer, &QTimer::timeout, this, [this] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<ZuMessageBox*>(w);
        if (!box || !box->isVisible() || !box->button(ZuMessageBox::Ok))
          continue;
        QString text = box->windowTitle();
        for (QLabel* label : box->findChildren<QLabel*>())
          text += QLatin1Char('|') + label->text();
        texts.append(text);
        box->button(ZuMessageBox::Ok)->click();
      }
    });
    m_timer.start(20);
  }
  QStringList texts;

 private:
  QTimer m_timer;
};

class FormFillWiringTest : public programtest::MainWindowTest {
 protected:
  void SetUp() override {
    keepEverythingInside();
    ASSERT_NO_FATAL_FAILURE(startProgram(QSize(1100, 850), [](ZuSettings* p_settings) {
      p_settings->setValue(QStringLiteral("view/render_async"), false);
      p_settings->setValue(QStringLiteral("security/javascript"), 1);
      p_settings->setValue(QStringLiteral("security/ask_before_submit_form_data_to_url"), false);
      p_settings->setValue(
          QStringLiteral("msg_overlay/doc_view_msg/acroform_highlighted_fields_hint/show"), false);
      ZuPDFViewServices::setSettings(p_settings);
    }));
  }
  void TearDown() override {
    programtest::MainWindowTest::TearDown();
    ZuPDFViewServices::setSettings(nullptr);
  }

  // Writes the document under |p_name| and hands it to the program; its view becomes |view|.
  void openFile(const std::string& p_name, const std::string& p_pdf) {
    path = dir.File(p_name);
    testpdf::WriteFile(path, p_pdf);
    ASSERT_NO_FATAL_FAILURE(handOverPath());
    document = view->pdfDocument();
    ASSERT_TRUE(document);
    ASSERT_TRUE(QTest::qWaitFor([&] { return single->isVisible() && single->width() > 100; }));
  }

  QPoint at(double p_x, double p_y) const {
    int page = 0;
    return single->mapPoint(QPointF(p_x, p_y), S::PdfPage, S::Widget, &page).toPoint();
  }
  void clickAt(double p_x, double p_y) {
    QTest::mouseMove(single, at(p_x, p_y));
    QTest::mouseClick(single, Qt::LeftButton, Qt::NoModifier, at(p_x, p_y));
  }

  // The program's own save command; whether it wrote the file.
  bool saveCommand() {
    const QByteArray old = QByteArray::fromStdString(testpdf::ReadFile(path));
    mainWidget->commandManager()->executeCommand(ZuCommandIds::savePDFDocument(0));
    return QByteArray::fromStdString(testpdf::ReadFile(path)) != old;
  }
};

// The value of the page's first field as the engine holds it (what is committed).
QString committedValue(ZuPDFDocument* p_document) {
  const ZuEngineLock locker;
  QSharedPointer<ZuPDFPage> page = p_document->page(0);
  FPDF_ANNOTATION annot = FPDFPage_GetAnnot(page->handle(), 0);
  unsigned short buffer[128] = {};
  FPDFAnnot_GetFormFieldValue(p_document->formField()->formHandle(), annot,
                              reinterpret_cast<FPDF_WCHAR*>(buffer), sizeof(buffer));
  FPDFPage_CloseAnnot(annot);
  return QString::fromUtf16(buffer);
}

// Typing into the only field of a form: the first key marks the document while the text is
// not committed yet; Tab commits it and enters the field again, as it enters the next field
// of a larger form; the save command writes what the field shows.
TEST_F(FormFillWiringTest, TypingMarksAtTheFirstKeyAndTabCommitsTheOnlyField) {
  ASSERT_NO_FATAL_FAILURE(openFile("one.pdf", oneField()));
  clickAt(150, 435);
  QTest::keyClick(single, Qt::Key_End);
  QTest::keyClick(single, Qt::Key_X);
  EXPECT_TRUE(document->isModified()) << "marked at the first key";
  EXPECT_EQ(committedValue(document).toStdString(), "Anna");
  QTest::keyClick(single, Qt::Key_Tab);
  EXPECT_EQ(committedValue(document).toStdString(), "Annax");
  QTest::keyClick(single, Qt::Key_End);
  QTest::keyClick(single, Qt::Key_Y);
  EXPECT_TRUE(saveCommand());
  EXPECT_EQ(savedField(path, QStringLiteral("name")).value.toStdString(), "Annaxy");
}

// A script's value and a script's reset, each on a button pressed: the document is marked
// at once, and the program's save writes what the field shows.
TEST_F(FormFillWiringTest, ValuesAScriptSetsMarkTheDocumentAndAreSaved) {
  const struct {
    const char* name;
    const char* script;
    const char* name_after;
    const char* city_after;
  } cases[] = {
      {"a value", "this.getField(\"name\").value = \"Scripted\";", "Scripted", "Bonn"},
      {"a reset", "this.resetForm();", "<none>", "<none>"},
      {"a reset of one field", "this.resetForm([\"city\"]);", "Anna", "<none>"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(
        openFile("scripted" + std::to_string(n++) + ".pdf", fillForm(script(c.script))));
    ASSERT_FALSE(document->isModified());
    clickAt(120, 220);
    EXPECT_TRUE(QTest::qWaitFor([&] { return document->isModified(); }, 3000))
        << "the value the script set marks the document";
    EXPECT_TRUE(view->titleText(false, true, false).endsWith(QLatin1Char('*')));
    EXPECT_TRUE(saveCommand()) << "the save command wrote the file";
    EXPECT_FALSE(document->isModified());
    EXPECT_EQ(savedField(path, QStringLiteral("name")).value.toStdString(), c.name_after);
    EXPECT_EQ(savedField(path, QStringLiteral("city")).value.toStdString(), c.city_after);
  }
}

// Submit actions with a field list, by reference and by name, including and excluding: the
// server gets exactly the fields the list chooses; the HTML flag sends them URL-encoded.
TEST_F(FormFillWiringTest, ASubmitActionSendsExactlyTheFieldsItsListChooses) {
  FormServer server;
  ASSERT_TRUE(server.listen());
  const struct {
    const char* name;
    const char* list;
    bool sendsName;
    bool sendsCity;
  } cases[] = {
      {"a reference", "/Fields [5 0 R] /Flags 0", true, false},
      {"a name", "/Fields [(name)] /Flags 0", true, false},
      {"a reference excluded", "/Fields [5 0 R] /Flags 1", false, true},
      {"a name excluded", "/Fields [(name)] /Flags 1", false, true},
      {"a reference and a name", "/Fields [5 0 R (city)]", true, true},
      {"no list", "", true, true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BoxOk boxes;
    const int before = server.requests.size();
    ASSERT_NO_FATAL_FAILURE(
        openFile("submit" + std::to_string(n++) + ".pdf",
                 fillForm("<< /S /SubmitForm /F (" + server.url() + ") " + c.list + " >>")));
    clickAt(120, 220);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() > before; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.texts.isEmpty(); }, 5000));
    const QByteArray body = server.requests.last();
    EXPECT_TRUE(body.startsWith("%FDF")) << body.toStdString();
    EXPECT_EQ(body.contains("(Anna)"), c.sendsName) << body.toStdString();
    EXPECT_EQ(body.contains("(Bonn)"), c.sendsCity) << body.toStdString();
    EXPECT_TRUE(boxes.texts.first().contains(QStringLiteral("successfully sent")))
        << boxes.texts.join(QLatin1Char('\n')).toStdString();
  }
  // The HTML flag: the chosen field URL-encoded, nothing of the form data format.
  BoxOk boxes;
  const int before = server.requests.size();
  ASSERT_NO_FATAL_FAILURE(openFile("html.pdf", fillForm("<< /S /SubmitForm /F (" + server.url() +
                                                        ") /Fields [5 0 R] /Flags 4 >>")));
  clickAt(120, 220);
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() > before; }, 5000));
  EXPECT_EQ(server.requests.last().toStdString(), "name=Anna");
}

// A submission in a format the program does not write sends nothing and says so; the form
// data format and HTML are sent as asked.
TEST_F(FormFillWiringTest, AScriptsSubmissionInAFormatNotWrittenIsRefusedWithAMessage) {
  FormServer server;
  ASSERT_TRUE(server.listen());
  const struct {
    const char* as;
    bool sent;
    const char* start;
  } cases[] = {
      {"XFDF", false, ""},
      {"PDF", false, ""},
      {"FDF", true, "%FDF"},
      {"HTML", true, "name=Anna"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.as);
    BoxOk boxes;
    const int before = server.requests.size();
    ASSERT_NO_FATAL_FAILURE(
        openFile("as" + std::to_string(n++) + ".pdf",
                 fillForm(script("this.submitForm({cURL: \"" + server.url() + "\", cSubmitAs: \"" +
                                 c.as + "\", aFields: [\"name\"]});"))));
    clickAt(120, 220);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.texts.isEmpty(); }, 5000));
    if (c.sent) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() > before; }, 5000));
      EXPECT_TRUE(server.requests.last().startsWith(c.start))
          << server.requests.last().toStdString();
      EXPECT_FALSE(server.requests.last().contains("Bonn"));
      continue;
    }
    const QString text = boxes.texts.join(QLatin1Char('\n'));
    EXPECT_TRUE(text.startsWith(QLatin1String("Error|"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromLatin1(c.as))) << text.toStdString();
    EXPECT_EQ(server.requests.size(), before) << "nothing was sent";
  }
}

// A hide action naming its field by reference hides that field, and the save keeps it hidden.
TEST_F(FormFillWiringTest, AHideActionByReferenceHidesItsField) {
  ASSERT_NO_FATAL_FAILURE(openFile("hide.pdf", fillForm("<< /S /Hide /T 5 0 R >>")));
  clickAt(120, 220);
  ASSERT_TRUE(QTest::qWaitFor([&] { return document->isModified(); }, 3000));
  ASSERT_TRUE(saveCommand());
  EXPECT_EQ(savedField(path, QStringLiteral("name")).flags, 2 | 4) << "hidden, still printed";
  EXPECT_EQ(savedField(path, QStringLiteral("city")).flags, 4);
}

// A signed form filled in and saved: the revision after the signed bytes holds no page
// dictionary, and the signatures panel calls it form filling.
TEST_F(FormFillWiringTest, FillingASignedFormAddsAFormFillingRevision) {
  panelstest::Identity ca;
  panelstest::Identity signer;
  panelstest::makeIdentity(ca, "Fill Test CA", nullptr, true);
  panelstest::makeIdentity(signer, "Erin Signer", &ca, false);
  const QByteArray original = panelstest::signedFormPdf(signer, &ca);
  ASSERT_NO_FATAL_FAILURE(openFile("signed.pdf", original.toStdString()));
  clickAt(150, 215);
  QTest::keyClick(single, Qt::Key_End);
  QTest::keyClicks(single, QStringLiteral(" Lee"));
  clickAt(150, 100);
  ASSERT_TRUE(document->isModified());
  ASSERT_TRUE(saveCommand());
  EXPECT_EQ(savedField(path, QStringLiteral("name")).value.toStdString(), "Anna Lee");
  const QByteArray bytes = QByteArray::fromStdString(testpdf::ReadFile(path));
  ASSERT_TRUE(bytes.startsWith(original)) << "the signed bytes stay as they were";
  const QByteArray update = bytes.mid(original.size());
  EXPECT_FALSE(update.contains("/Type /Page ") || update.contains("/Type/Page") ||
               update.contains("/PieceInfo"))
      << update.left(3000).toStdString();
  // The panel over the saved file: Refresh reads and validates it again.
  view->leftSideMenu()->setTabOpen(QStringLiteral("dsignatures"), true);
  ZuSideMenuTab* tab = view->leftSideMenu()->tab(QStringLiteral("dsignatures"));
  auto* panel = qobject_cast<ZuPDFDigitalSignaturesSideMenu*>(tab ? tab->widget() : nullptr);
  ASSERT_TRUE(panel);
  panel->refreshAction()->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel->listWidget()->count() == 1; }, 5000));
  const QString row =
      panel->listWidget()->item(0)->data(ZuPDFDigitalSignaturesSideMenu::TextRole).toString();
  EXPECT_TRUE(row.contains(QStringLiteral("A later revision filled in form fields.")))
      << row.toStdString();
  EXPECT_FALSE(row.contains(QStringLiteral("changed a page"))) << row.toStdString();
}

}  // namespace
