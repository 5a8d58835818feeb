/*
 * Tests stamp templates from the built-in list through the user's template file to the editor that
 * makes new ones. Helpers build one fixed user stamp and serialise lists of stamps into file
 * bytes, which the tests store whole or damaged in a temporary directory and then open with a
 * manager. The manager reads the file when constructed and writes changes back when destroyed, so
 * inner scopes mark the points of loading and saving. A file with any damage tested here is
 * renamed and leaves just the built-ins. The editor tests work on a manager without a file and
 * look up the finished template there by name.
 */
#include <gtest/gtest.h>

#include <QDate>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include <functional>
#include <limits>

#include "templates/zupdfstamptemplate.h"
#include "templates/zupdfstamptemplateeditor.h"
#include "templates/zutemplatefile.h"
#include "tests/common/messageboxanswer.h"
#include "text/zuftfontdatabase.h"
#include "text/zuftlibrary.h"

namespace {

const QStringList kBuiltInNames = {"Sign here",      "Approved",    "Not approved", "Draft",
                                   "Final",          "Done",        "Confidential", "For public",
                                   "Not for public", "For opinion", "Invalid"};

// A stamp of kind 1, the user kind, with one rounded octagon and one text. The values are fixed,
// so two calls with the same name give the same bytes, which the round trip test relies on. Its
// text colour is also searched for as raw bytes in the colour test.
ZuPDFStampTemplate userStamp(const QString& p_name) {
  ZuPDFStampTemplate stamp(p_name, 1);
  stamp.setSize(QSizeF(120, 40));
  stamp.setRotation(12.5);
  ZuPDFStampShape shape;
  shape.fromPath(
      createStampPolygonShape(QSizeF(120, 40), 8, 22, 3, 0.3, true, 2, QColor(10, 20, 30, 200),
                              true, QColor(200, 100, 50, 120), 0),
      1.0);
  stamp.setShapes({shape});
  ZuPDFStampTextItem item;
  item.text = QStringLiteral("Seen $Date$");
  item.position = QPointF(8, 10);
  item.fontSize = 14;
  item.color = QColor(0, 0, 128, 255);
  stamp.setTexts({item});
  return stamp;
}

void writeFile(const QString& p_path, const QByteArray& p_bytes) {
  QFile file(p_path);
  // A failure here ends only this helper. The file is closed, and its bytes flushed, when the
  // local object goes out of scope, so a manager created after the call sees the whole content.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(p_bytes);
}

// Builds the file layout by hand: a 32-bit count, then the templates one after another. Nothing
// filters the list, so it can hold repeated names, built-in names or numbers out of range that the
// manager has to deal with on loading.
QByteArray fileWith(const QList<ZuPDFStampTemplate>& p_templates) {
  QByteArray bytes;
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  // The version fixes how Qt types such as colours are encoded; the colour test sets the same one
  // on its own streams.
  stream.setVersion(19);
  // The stream is big-endian by default, so a count of 1 is stored as 00 00 00 01. The damage
  // cases below change single bytes on that basis.
  stream << qint32(p_templates.size());
  for (const ZuPDFStampTemplate& stamp : p_templates)
    stamp.write(stream, true);
  return bytes;
}

// Keeps the manager's order and leaves out the built-ins, which have kind 0.
QStringList userNames(const ZuPDFStampTemplateManager& p_manager) {
  QStringList names;
  for (const ZuPDFStampTemplate& stamp : p_manager.templates())
    if (stamp.kind() == 1)
      names << stamp.name();
  return names;
}

}  // namespace

TEST(StampTemplates, ElevenBuiltInsInOrderWithTheirShapesAndFittedText) {
  // The braces matter: with round brackets around QString() this line would declare a function
  // instead of a manager.
  ZuPDFStampTemplateManager manager{QString()};
  // Fatal, because the loop indexes both lists by the same position.
  ASSERT_EQ(manager.templates().size(), kBuiltInNames.size());
  for (int i = 0; i < kBuiltInNames.size(); ++i) {
    const ZuPDFStampTemplate& stamp = manager.templates()[i];
    SCOPED_TRACE(stamp.name().toStdString());
    EXPECT_EQ(stamp.name(), kBuiltInNames[i]);
    EXPECT_EQ(stamp.kind(), 0);
    EXPECT_EQ(stamp.size(), QSizeF(150, 50));
    EXPECT_EQ(stamp.rotation(), -10.0);
    ASSERT_EQ(stamp.shapes().size(), 2);
    EXPECT_TRUE(stamp.shapes()[0].brush) << "the main shape is filled";
    EXPECT_TRUE(stamp.shapes()[1].pen) << "the outer line is stroked";
    ASSERT_EQ(stamp.texts().size(), 1);
    EXPECT_EQ(stamp.texts()[0].text, stamp.name());
    // The size is fitted to the length of the name, so the test checks a range instead of one
    // value.
    EXPECT_GE(stamp.texts()[0].fontSize, 5);
    EXPECT_LE(stamp.texts()[0].fontSize, 20);
    EXPECT_FALSE(stamp.texts()[0].fontId.isEmpty());
    const QImage image = stamp.toImage(2.0, Qt::white, 2.0);
    // 150 x 50 becomes 300 x 100: just one of the two factors of 2 changes the pixel size, since
    // both would give 600 x 200, and the rotation of -10 does not enlarge the image.
    EXPECT_EQ(image.size(), QSize(300, 100));
  }
  const QColor orange(255, 143, 73, 224);
  EXPECT_EQ(manager.templateByName(QStringLiteral("Invalid"))->shapes()[0].brushColor, orange);
  // A zero in either factor gives a null image.
  EXPECT_TRUE(manager.templates().first().toImage(0, Qt::white, 1).isNull());
  EXPECT_TRUE(manager.templates().first().toImage(1, Qt::white, 0).isNull());
}

TEST(StampTemplates, UserTemplatesFollowTheNamingRules) {
  ZuPDFStampTemplateManager manager{QString()};
  EXPECT_FALSE(manager.addUserTemplate(ZuPDFStampTemplate(QString(), 1))) << "empty name";
  EXPECT_FALSE(manager.addUserTemplate(ZuPDFStampTemplate(QStringLiteral("Mine"), 0)))
      << "not a user kind";
  EXPECT_FALSE(manager.addUserTemplate(userStamp(QStringLiteral("Approved"))))
      << "a built-in's name";
  // Names are compared with case, so this one does not clash with the built-in "Approved"; adding
  // it a second time does.
  EXPECT_TRUE(manager.addUserTemplate(userStamp(QStringLiteral("approved")))) << "names are exact";
  EXPECT_FALSE(manager.addUserTemplate(userStamp(QStringLiteral("approved"))));
  EXPECT_TRUE(manager.isModified());
  EXPECT_FALSE(manager.deleteUserTemplate(QStringLiteral("Approved")));
  // 11 built-ins and the one accepted template; the refused calls have left the list alone.
  EXPECT_EQ(manager.templates().size(), 12);
  manager.setCurrentTemplateName(QStringLiteral("Draft"));
  ASSERT_TRUE(manager.currentTemplate());
  EXPECT_EQ(manager.currentTemplate()->name(), QStringLiteral("Draft"));
  // An unknown name clears the selection. "Draft" does not stay current.
  manager.setCurrentTemplateName(QStringLiteral("Nothing like it"));
  EXPECT_TRUE(manager.currentTemplateName().isEmpty());
  EXPECT_EQ(manager.currentTemplate(), nullptr);
}

// A colour is read field by field: a spec Qt does not know (the stream's own reader takes any
// number, and the colour then holds a value its type can't) makes the file damaged. Found by
// the template files' fuzz target.
TEST(StampTemplates, AColourOfNoKnownSpecIsDamage) {
  // Covers several specs, an invalid colour and a component above 1.0, so a field-by-field reader
  // must restore more than plain RGB.
  for (const QColor& colour : {QColor(1, 2, 3, 4), QColor(), QColor::fromHsv(120, 40, 50),
                               QColor::fromCmyk(1, 2, 3, 4), QColor::fromRgbF(0.5, 1.5, 0.25)}) {
    QByteArray bytes;
    {
      QDataStream out(&bytes, QIODevice::WriteOnly);
      out.setVersion(19);
      out << colour;
    }
    QDataStream in(bytes);
    in.setVersion(19);
    // Starts as a valid colour that is not among the samples, so the comparison fails if the
    // reader reports success without storing anything.
    QColor read(Qt::red);
    ASSERT_TRUE(zuReadTemplateColor(in, &read));
    EXPECT_EQ(read, colour);
    // The first byte of a streamed colour is its spec; the component fields behind it stay intact.
    bytes[0] = char(99);
    QDataStream bad(bytes);
    bad.setVersion(19);
    EXPECT_FALSE(zuReadTemplateColor(bad, &read));
    EXPECT_EQ(read, colour) << "left as it was";
  }
  // The text colour of a stored stamp, (0, 0, 128), given spec 99: the file is set aside.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("stamp.tmpl"));
  QByteArray file = fileWith({userStamp(QStringLiteral("Mine"))});
  // The spec byte, then alpha, red, green and blue in 16 bits each: 255 is stored as ff ff and 128
  // as 80 80. The length 9 has to be given because the bytes contain zeros. The shape colours of
  // the stamp have alphas 200 and 120, so they can't match.
  const QByteArray navy("\x01\xff\xff\x00\x00\x00\x00\x80\x80", 9);
  const int at = file.indexOf(navy);
  ASSERT_GE(at, 0);
  file[at] = char(99);
  writeFile(path, file);
  ZuPDFStampTemplateManager manager(path);
  EXPECT_FALSE(manager.loadProblem().isEmpty());
  EXPECT_EQ(manager.templateByName(QStringLiteral("Mine")), nullptr);
}

TEST(StampTemplates, TheFileRoundTripsDropsRepeatedNamesAndIsWrittenAtTheEnd) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("stamp.tmpl"));
  // "Final" belongs to a built-in and the second "Mine" repeats a name, so two of the four
  // templates remain.
  writeFile(path,
            fileWith({userStamp(QStringLiteral("Mine")), userStamp(QStringLiteral("Final")),
                      userStamp(QStringLiteral("Mine")), userStamp(QStringLiteral("Other"))}));
  QByteArray firstBytes;
  {
    ZuPDFStampTemplateManager manager(path);
    EXPECT_TRUE(manager.loadProblem().isEmpty());
    EXPECT_EQ(userNames(manager), (QStringList{"Mine", "Other"}));
    const ZuPDFStampTemplate* mine = manager.templateByName(QStringLiteral("Mine"));
    ASSERT_TRUE(mine);
    // A copy of the bytes, because it is compared again after this manager, which owns the
    // template, is gone.
    firstBytes = mine->toByteArray();
    EXPECT_EQ(firstBytes, userStamp(QStringLiteral("Mine")).toByteArray());
    // Dropping templates while loading does not count as a change. The deletion below does, and it
    // causes the file to be written at the end of this scope.
    EXPECT_FALSE(manager.isModified());
    EXPECT_TRUE(manager.deleteUserTemplate(QStringLiteral("Other")));
  }
  {
    ZuPDFStampTemplateManager manager(path);
    EXPECT_EQ(userNames(manager), (QStringList{"Mine"}))
        << "the duplicate and the built-in name are gone";
    EXPECT_EQ(manager.templateByName(QStringLiteral("Mine"))->toByteArray(), firstBytes);
    // The emptied list is saved as well when this scope ends, so the old templates can't come back
    // at the next start.
    manager.deleteAllUserTemplates();
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray(4, '\0')) << "only a zero count";
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files) == QStringList{"stamp.tmpl"})
      << "no temporary file is left";
}

TEST(StampTemplates, DamagedFilesAreSetAsideAndTheBuiltInsStillLoad) {
  const QByteArray good = fileWith({userStamp(QStringLiteral("Mine"))});
  QByteArray hugeCount = good;
  // The highest byte of the count: 1 turns into 0x7f000001, far more templates than the file can
  // hold.
  hugeCount[0] = char(0x7f);
  QByteArray hugeName = fileWith({});
  // The count's lowest byte, so the file announces one template, and the four bytes added next are
  // read as the length of its name.
  hugeName[3] = 1;
  hugeName += QByteArray::fromHex("7fffffff");
  // The last two cases differ from a missing file: a count of -1 and a file of 0 bytes both exist
  // and are reported as damage. The trailing bytes follow a template that is whole, yet the file
  // is still refused.
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"truncated", good.left(good.size() / 2)},
      {"huge count", hugeCount},
      {"huge name length", hugeName},
      {"trailing bytes", good + QByteArray("junk")},
      {"negative count", QByteArray::fromHex("ffffffff")},
      {"empty file", QByteArray()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stamp.tmpl"));
    writeFile(path, c.bytes);
    ZuPDFStampTemplateManager manager(path);
    EXPECT_FALSE(manager.loadProblem().isEmpty());
    EXPECT_EQ(manager.templates().size(), kBuiltInNames.size());
    EXPECT_TRUE(userNames(manager).isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    QFile aside(path + QStringLiteral(".damaged"));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly)) << "set aside, not lost";
    // The renamed file holds exactly the bytes found, so the user's templates can still be
    // recovered from it.
    EXPECT_EQ(aside.readAll(), c.bytes);
  }
  // The template bytes a placed stamp keeps are checked the same way.
  ZuPDFStampTemplate stamp(QStringLiteral("Kept"), 1);
  EXPECT_FALSE(stamp.fromByteArray(userStamp(QStringLiteral("x")).toByteArray().left(30)));
  // A failed read changes nothing: the name would be "x" if fields were stored as they were read.
  EXPECT_EQ(stamp.name(), QStringLiteral("Kept"));

  // Numbers beyond a page's range (they would be written into the page as they are): the
  // template is damaged, in the file and in a placed stamp's bytes.
  const double huge = 1e308;
  // Compares false with every number, so a check written as "below the minimum or above the
  // maximum" would accept it.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* name;
    std::function<void(ZuPDFStampTemplate*)> damage;
  } numbers[] = {
      {"width", [&](ZuPDFStampTemplate* p) { p->setSize(QSizeF(huge, 40)); }},
      {"negative height", [&](ZuPDFStampTemplate* p) { p->setSize(QSizeF(120, -5)); }},
      {"rotation", [&](ZuPDFStampTemplate* p) { p->setRotation(nan); }},
      {"pen width",
       [&](ZuPDFStampTemplate* p) {
         QList<ZuPDFStampShape> shapes = p->shapes();
         shapes[0].penWidth = huge;
         p->setShapes(shapes);
       }},
      {"point",
       [&](ZuPDFStampTemplate* p) {
         QList<ZuPDFStampShape> shapes = p->shapes();
         shapes[0].polygons[0][0] = QPointF(-huge, 3);
         p->setShapes(shapes);
       }},
      {"text position",
       [&](ZuPDFStampTemplate* p) {
         QList<ZuPDFStampTextItem> texts = p->texts();
         // An ordinary finite number that still lies outside the accepted range.
         texts[0].position = QPointF(8, 20000);
         p->setTexts(texts);
       }},
      {"font size",
       [&](ZuPDFStampTemplate* p) {
         QList<ZuPDFStampTextItem> texts = p->texts();
         texts[0].fontSize = std::numeric_limits<double>::infinity();
         p->setTexts(texts);
       }},
  };
  for (const auto& c : numbers) {
    SCOPED_TRACE(c.name);
    // A new stamp for each case, so that exactly one value is wrong and the refusal can be traced
    // to it.
    ZuPDFStampTemplate damaged = userStamp(QStringLiteral("Damaged"));
    c.damage(&damaged);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stamp.tmpl"));
    writeFile(path, fileWith({damaged}));
    ZuPDFStampTemplateManager manager(path);
    EXPECT_FALSE(manager.loadProblem().isEmpty());
    EXPECT_TRUE(userNames(manager).isEmpty());
    EXPECT_TRUE(QFile::exists(path + QStringLiteral(".damaged")));
    EXPECT_FALSE(stamp.fromByteArray(damaged.toByteArray()));
  }
  // After all the refused reads the same object still takes good bytes.
  EXPECT_TRUE(stamp.fromByteArray(userStamp(QStringLiteral("Whole")).toByteArray()));
}

TEST(StampTemplateEditor, PresetsSetCountAndPhaseAndAddBuildsTheUserStamp) {
  ZuPDFStampTemplateManager manager{QString()};
  // Declared after the manager it points to, so it is destroyed first.
  ZuPDFStampTemplateEditor editor(nullptr, &manager);
  EXPECT_EQ(editor.nameEdit()->text(), QStringLiteral("Stamp1"));
  editor.presetBox()->setCurrentIndex(2);  // "Diamond"
  EXPECT_EQ(editor.countPoints()->value(), 4);
  // Four points alone would give phase 45, so the preset has to apply its phase after the count
  // has changed.
  EXPECT_EQ(editor.rotationPhase()->value(), 0) << "the preset's phase wins over the count's";
  editor.countPoints()->setValue(6);
  EXPECT_EQ(editor.rotationPhase()->value(), 30);
  editor.presetBox()->setCurrentIndex(1);  // "Rectangle / Square"
  // The date field from the text box's entries.
  const int date = editor.textBox()->findData(QStringLiteral("$Date$"));
  ASSERT_GE(date, 0);
  EXPECT_EQ(editor.textBox()->itemText(date), QStringLiteral("Dynamic: Date"));
  // The marker is put into the edit field in place of the label "Dynamic: Date", which would
  // otherwise be added as plain text.
  editor.textBox()->setEditText(editor.textBox()->itemData(date).toString());
  ASSERT_TRUE(editor.addText(QPointF(20, 15)));
  ASSERT_EQ(editor.scene()->textItems().size(), 1);
  EXPECT_EQ(editor.scene()->textItems().first()->shownText(),
            QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")))
      << "the preview shows today's date";
  editor.nameEdit()->setText(QStringLiteral("Received"));
  ASSERT_TRUE(editor.addTemplate());
  const ZuPDFStampTemplate* made = manager.templateByName(QStringLiteral("Received"));
  ASSERT_TRUE(made);
  EXPECT_EQ(made->kind(), 1);
  EXPECT_EQ(made->size(), QSizeF(150, 50));
  ASSERT_EQ(made->texts().size(), 1);
  EXPECT_EQ(made->texts()[0].text, QStringLiteral("$Date$")) << "the marker stays in the template";
  // The order is fixed, so index 1 is the outer line and 2 the inner one even when their polygons
  // are empty.
  ASSERT_EQ(made->shapes().size(), 3) << "main shape, outer and inner line, also when not drawn";
  EXPECT_TRUE(made->shapes()[1].polygons.isEmpty());
  EXPECT_TRUE(made->shapes()[2].polygons.isEmpty());
  EXPECT_TRUE(made->shapes()[0].pen);
  EXPECT_TRUE(made->shapes()[0].brush);
  EXPECT_EQ(made->shapes()[0].brushColor.alpha(), 200);
}

// A character no installed font draws (of the last private use plane): the editor says so as
// the text is added, and the stamp keeps it.
TEST(StampTemplateEditor, ATextWithACharacterNoFontHasIsAddedWholeWithAWarning) {
  const uint code = 0x10FFFD;
  ASSERT_TRUE(ZuFTLibrary::instance()->database());
  // The test needs a character that no face has; with such a font installed there would be no
  // warning to check.
  ASSERT_EQ(ZuFTLibrary::instance()->database()->faceWithCharacter(code, nullptr), nullptr);
  // The code lies above U+FFFF, so the string holds it as a surrogate pair, two units that must
  // stay together.
  const QString text = QStringLiteral("Seen ") + QString::fromUcs4(&code, 1);
  ZuPDFStampTemplateManager manager{QString()};
  ZuPDFStampTemplateEditor editor(nullptr, &manager);
  editor.textBox()->setEditText(text);
  QString told;
  int boxes = 0;
  // Has to be set up before addText, since the message box opens inside that call and waits for an
  // answer.
  boxtest::answerNextMessageBox(ZuMessageBox::Ok, &told, &boxes);
  ASSERT_TRUE(editor.addText(QPointF(10, 10)));
  EXPECT_EQ(boxes, 1);
  EXPECT_TRUE(told.contains(QStringLiteral("U+10FFFD"))) << qPrintable(told);
  ASSERT_EQ(editor.scene()->textItems().size(), 1);
  EXPECT_EQ(editor.scene()->textItems().first()->rawText(), text);
  editor.nameEdit()->setText(QStringLiteral("Seen"));
  ASSERT_TRUE(editor.addTemplate());
  ASSERT_EQ(manager.templateByName(QStringLiteral("Seen"))->texts().size(), 1);
  EXPECT_EQ(manager.templateByName(QStringLiteral("Seen"))->texts().first().text, text);
}
