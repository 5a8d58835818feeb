// The author of everything the program writes, in the main window as the program wires it,
// for a user whose environment has no USER: a review state and a reply from the comments
// panel and a stamp whose text names the user all carry one name (LOGNAME, else the
// account's name), and the document is changed only when something was written.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <pwd.h>
#include <unistd.h>

#include <string>

#include "fpdf_annot.h"
#include "fpdfview.h"
#include "interaction/zupdftool.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "panels/zupdfcommentssidemenu.h"
#include "templates/zupdfstampshape.h"
#include "templates/zupdfstamptemplate.h"
#include "templates/zutemplateparts.h"
#include "tests/common/enginelock.h"
#include "tests/program/mainwindowtest.h"
#include "text/zuftfontfacesource.h"
#include "text/zuftlibrary.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewtypes.h"
#include "widgets/kit/zumessageinputbox.h"
#include "widgets/ribbonitems/zutemplatebuttons.h"
#include "widgets/window/zusidemenu.h"

using testengine::locked;

namespace {

// One page with two notes by Alice, "first" and "second".
std::string twoNotes() {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Annots [4 0 R 5 0 R] >>");
  b.Object(4,
           "<< /Type /Annot /Subtype /Text /Rect [20 700 40 720] /T (Alice) /Contents (first) "
           "/NM (n1) >>");
  b.Object(5,
           "<< /Type /Annot /Subtype /Text /Rect [20 600 40 620] /T (Alice) /Contents (second) "
           "/NM (n2) >>");
  return b.Build();
}

QString accountName() {
  const passwd* account = getpwuid(getuid());
  return account ? QString::fromLocal8Bit(account->pw_name) : QString();
}

// Keeps the environment variable as it was.
class SavedVariable {
 public:
  explicit SavedVariable(const char* p_name)
      : m_name(p_name), m_set(qEnvironmentVariableIsSet(p_name)), m_value(qgetenv(p_name)) {}
  ~SavedVariable() {
    if (m_set)
      qputenv(m_name, m_value);
    else
      qunsetenv(m_name);
  }

 private:
  const char* m_name;
  bool m_set;
  QByteArray m_value;
};

void answerInputBox(const QString& p_text) {
  QTimer::singleShot(50, [p_text]() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<ZuMessageInputBox*>(widget)) {
        if (!box->isVisible())
          continue;
        box->textEdit()->setPlainText(p_text);
        box->okButton()->click();
        return;
      }
  });
}

class AuthorWiring : public programtest::MainWindowTest {
 protected:
  static void SetUpTestSuite() {
    MainWindowTest::SetUpTestSuite();
    // The font library as the program's start brings it up: the stamp's text needs a face.
    startFontLibrary();
  }

  // The authors (T) of the page's annotations of the subtype, in the page's order.
  QStringList authors(int p_subtype) {
    QStringList out;
    const ZuEngineLock locker;
    FPDF_PAGE page = FPDF_LoadPage(document->handle(), 0);
    for (int i = 0; page && i < FPDFPage_GetAnnotCount(page); ++i) {
      FPDF_ANNOTATION annotation = FPDFPage_GetAnnot(page, i);
      if (FPDFAnnot_GetSubtype(annotation) == p_subtype) {
        unsigned short buffer[256] = {};
        FPDFAnnot_GetStringValue(annotation, "T", reinterpret_cast<FPDF_WCHAR*>(buffer),
                                 sizeof(buffer));
        out << QString::fromUtf16(buffer);
      }
      FPDFPage_CloseAnnot(annotation);
    }
    if (page)
      FPDF_ClosePage(page);
    return out;
  }

  QTreeWidgetItem* rowOf(ZuPDFCommentsSideMenu* p_panel, const QString& p_contents) {
    for (QTreeWidgetItemIterator it(p_panel->treeWidget()); *it; ++it)
      if ((*it)->data(0, ZuPDFCommentsSideMenu::ContentsRole).toString() == p_contents)
        return *it;
    return nullptr;
  }

  // The stamp "Named" (a frame and the user's name) chosen from the ribbon's stamp menu and
  // put on the page at |p_point| (points from the top left).
  void placeNamedStamp(const QPointF& p_point) {
    ZuStampCustomRibbonToolButton* button = window->findChild<ZuStampCustomRibbonToolButton*>();
    ASSERT_TRUE(button);
    QMetaObject::invokeMethod(button->menu(), "aboutToShow");
    QToolButton* entry = nullptr;
    for (QToolButton* candidate : button->menu()->findChildren<QToolButton*>())
      if (candidate->property("template-name").toString() == QLatin1String("Named") &&
          candidate->text() == QLatin1String("Named"))
        entry = candidate;
    ASSERT_TRUE(entry);
    entry->click();
    ASSERT_EQ(view->toolManager()->activeToolId(), int(ZuPDFToolId::Stamp));
    single->setScrollPosition(QPointF(0, 0));
    QTest::qWait(20);
    int page = 0;
    const QPoint at =
        single->mapPoint(p_point, ZuPDFViewCoordSpace::PagePt, ZuPDFViewCoordSpace::Widget, &page)
            .toPoint();
    QTest::mouseMove(single, at);
    QTest::mouseClick(single, Qt::LeftButton, Qt::NoModifier, at);
    QTest::qWait(20);
  }
};

TEST_F(AuthorWiring, WithoutUserStatesRepliesAndStampsCarryOneName) {
  const SavedVariable user("USER");
  const SavedVariable logname("LOGNAME");
  keepEverythingInside();
  ASSERT_NO_FATAL_FAILURE(startProgram(QSize(1300, 900)));
  ZuPDFStampTemplateManager* stamps = ZuTemplateParts::stampTemplateManager();
  ASSERT_TRUE(stamps);
  ZuPDFStampTemplate named(QStringLiteral("Named"), 1);
  ZuPDFStampShape frame;
  frame.fromPath(createStampPolygonShape(QSizeF(150, 50), 4, 0, 0, 0, true, 2, QColor(200, 0, 0),
                                         false, Qt::transparent, 0),
                 1.0);
  named.setShapes({frame});
  ZuPDFStampTextItem text;
  text.text = QStringLiteral("$Username$");
  text.position = QPointF(10, 15);
  text.fontSize = 14;
  text.color = QColor(200, 0, 0);
  named.setTexts({text});
  stamps->deleteUserTemplate(named.name());
  ASSERT_TRUE(stamps->addUserTemplate(named));
  struct Remove {
    ZuPDFStampTemplateManager* stamps;
    ~Remove() { stamps->deleteUserTemplate(QStringLiteral("Named")); }
  } remove{stamps};
  ASSERT_NO_FATAL_FAILURE(openDocument("notes.pdf", twoNotes(), 200));
  view->leftSideMenu()->setTabOpen(QStringLiteral("comments"), true);
  QTest::qWait(50);
  auto* panel =
      qobject_cast<ZuPDFCommentsSideMenu*>(view->sidePanel(false, QStringLiteral("comments")));
  ASSERT_TRUE(panel);

  const struct {
    const char* name;
    const char* logname;  // null: unset
    const char* note;
    QString expected;
  } cases[] = {
      {"LOGNAME only", "logan", "first", QStringLiteral("logan")},
      {"neither USER nor LOGNAME", nullptr, "second", accountName()},
  };
  int made = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.expected.isEmpty());
    qunsetenv("USER");
    if (c.logname)
      qputenv("LOGNAME", c.logname);
    else
      qunsetenv("LOGNAME");
    document->setModified(false);

    QTreeWidgetItem* row = rowOf(panel, QString::fromLatin1(c.note));
    ASSERT_TRUE(row);
    panel->treeWidget()->setCurrentItem(row);
    panel->onActionReviewStateSubActionTriggered(panel->reviewStateActions().at(1));
    EXPECT_TRUE(document->isModified());
    row = rowOf(panel, QString::fromLatin1(c.note));
    ASSERT_TRUE(row);
    panel->treeWidget()->setCurrentItem(row);
    answerInputBox(QStringLiteral("Seen"));
    panel->onActionRespondTriggered();
    ASSERT_NO_FATAL_FAILURE(placeNamedStamp(QPointF(300, 200 + 200 * made)));
    ++made;

    // The notes: Alice's two, then a state reply and a reply per case.
    const QStringList notes = authors(FPDF_ANNOT_TEXT);
    ASSERT_EQ(notes.size(), 2 + 2 * made);
    EXPECT_EQ(notes.at(notes.size() - 2), c.expected);
    EXPECT_EQ(notes.at(notes.size() - 1), c.expected);
    const QStringList stamped = authors(FPDF_ANNOT_STAMP);
    ASSERT_EQ(stamped.size(), made);
    EXPECT_EQ(stamped.last(), c.expected);
  }

  // The stamps' texts name the same user.
  const QString saved = QString::fromStdString(dir.File("saved.pdf"));
  ASSERT_EQ(document->save(saved, 0, nullptr, true, false, 4), ZuPDFDocument::SaveResult::Saved);
  QProcess mutool;
  mutool.start(
      QStringLiteral("mutool"),
      {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("txt"),
       QStringLiteral("-o"), QStringLiteral("-"), saved, QStringLiteral("1")});
  ASSERT_TRUE(mutool.waitForFinished(60000));
  const QString shown = QString::fromUtf8(mutool.readAllStandardOutput());
  for (const auto& c : cases)
    EXPECT_TRUE(shown.contains(c.expected)) << shown.toStdString();
  EXPECT_FALSE(shown.contains(QStringLiteral("unknown"))) << shown.toStdString();
}

}  // namespace
