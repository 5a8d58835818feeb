/*
 * Checks the byte stream that a text document writes and reads. parse takes a stream apart field
 * by field without the reader under test, and describe turns a document into comparable strings,
 * so writing and reading can be judged separately. Other tests feed fromByteArray streams that
 * were built by hand, patched or cut short. The test of missing faces runs itself a second time in
 * a child process and passes documents through files named in two environment variables. When a
 * corpus directory is defined, seed streams for the fuzz target are written as well.
 */
#include <gtest/gtest.h>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "tests/common/fontsetups.h"
#include "tests/text/fonttestutil.h"
#include "text/zutextcursor.h"
#include "text/zutextdocument.h"

namespace {

// The stream's own fields, read back independently of the reader under test.
struct Parsed {
  qint32 version = 0;
  // Each table entry is the index that paragraphs and fragments refer to, with the format's raw
  // bytes left undecoded.
  QList<QPair<qint32, QByteArray>> blockFormats;
  QList<QPair<qint32, QByteArray>> charFormats;
  // A stretch of neighbouring units that share one character format index.
  struct Fragment {
    qint32 format;
    // One element per unit, as UTF-8: an accented letter made of two code points is a single
    // element.
    QList<QByteArray> units;
  };
  struct Paragraph {
    qint32 blockFormat;
    // Index of the paragraph's own character format, which exists apart from the formats of its
    // units.
    qint32 ownFormat;
    QList<Fragment> fragments;
  };
  QList<Paragraph> paragraphs;
};

// Reads version, paragraph formats, character formats and paragraphs in the order they are
// written; QDataStream's integers are big-endian by default. Counts and lengths are taken as they
// come, so the input must be the uncompressed output of toByteArray, not one of the damaged
// streams below.
Parsed parse(const QByteArray& p_bytes) {
  Parsed parsed;
  QDataStream s(p_bytes);
  s.setVersion(19);
  s >> parsed.version;
  // Both tables have the same shape: a count, then index, length and that many bytes for each
  // entry.
  auto table = [&s](QList<QPair<qint32, QByteArray>>* p_table) {
    qint32 n = 0;
    s >> n;
    for (qint32 i = 0; i < n; ++i) {
      qint32 index = 0, length = 0;
      s >> index >> length;
      // readRawData fills memory that already exists, so the array is created at its full length
      // first.
      QByteArray data(length, 0);
      s.readRawData(data.data(), length);
      p_table->append({index, data});
    }
  };
  table(&parsed.blockFormats);
  table(&parsed.charFormats);
  qint32 paragraphs = 0;
  s >> paragraphs;
  for (qint32 p = 0; p < paragraphs; ++p) {
    Parsed::Paragraph paragraph;
    qint32 fragments = 0;
    s >> paragraph.blockFormat >> paragraph.ownFormat >> fragments;
    for (qint32 f = 0; f < fragments; ++f) {
      Parsed::Fragment fragment;
      qint32 units = 0;
      s >> fragment.format >> units;
      for (qint32 u = 0; u < units; ++u) {
        // One byte holds the length, which limits a unit to 255 bytes of UTF-8.
        quint8 length = 0;
        s >> length;
        QByteArray text(length, 0);
        s.readRawData(text.data(), length);
        fragment.units.append(text);
      }
      paragraph.fragments.append(fragment);
    }
    parsed.paragraphs.append(paragraph);
  }
  // Together these two checks make a field added to or dropped from the writer show up here: the
  // reading would run out of data or leave some over.
  EXPECT_EQ(s.status(), QDataStream::Ok);
  EXPECT_TRUE(s.atEnd());
  return parsed;
}

// Every paragraph's units with their formats, for comparing documents.
QStringList describe(const ZuTextDocument& p_document) {
  QStringList lines;
  for (const ZuTextBlock* block : p_document.blocks()) {
    // The hex of a serialised format stands for all the properties it stores, so a difference in
    // any of them changes the string without a comparison per property.
    QString line = QStringLiteral("[%1 %2 %3]")
                       .arg(block->blockFormat().alignment())
                       .arg(block->blockFormat().lineSpacing())
                       .arg(QString::fromLatin1(block->charFormat().toByteArray().toHex()));
    for (int i = 0; i < block->unitCount(); ++i)
      line += QStringLiteral(" %1:%2").arg(
          block->unit(i)->text(),
          QString::fromLatin1(block->unit(i)->charFormat().toByteArray().toHex()));
    lines.append(line);
  }
  return lines;
}

TEST(TextDocumentStream, OneParagraphOfFiveLetters) {
  ZuTextDocument document;
  document.setPlainText(QStringLiteral("Hello"));
  const Parsed parsed = parse(document.toByteArray(false));
  EXPECT_EQ(parsed.version, 1);
  EXPECT_EQ(parsed.blockFormats.size(), 1);
  EXPECT_EQ(parsed.blockFormats.first().second.size(), 12);
  EXPECT_EQ(parsed.charFormats.size(), 1);
  ASSERT_EQ(parsed.paragraphs.size(), 1);
  // All five letters have the same format, so one fragment holds them.
  ASSERT_EQ(parsed.paragraphs.first().fragments.size(), 1);
  EXPECT_EQ(parsed.paragraphs.first().fragments.first().units,
            QList<QByteArray>({"H", "e", "l", "l", "o"}));
}

TEST(TextDocumentStream, GraphemesParagraphsAndRanges) {
  ZuTextDocument document;
  document.setPlainText(QString::fromUtf8("e\xCC\x81x\r\nsecond line\nthird"));
  ASSERT_EQ(document.blocks().size(), 3);
  // The carriage return and line feed count as one paragraph break and leave no unit behind.
  EXPECT_EQ(document.blocks().first()->unitCount(), 2);  // the accent joins its letter
  const Parsed whole = parse(document.toByteArray(false));
  // One byte for the letter and two for the accent U+0301.
  EXPECT_EQ(whole.paragraphs.first().fragments.first().units.first().size(), 3);
  // A range ending inside the second paragraph: its units up to and including the end.
  const int from = document.position(0, 1);
  // Unit 5 of "second line" is the "d"; since the end is included, six units are written and not
  // five.
  const int to = document.position(1, 5);
  const Parsed range = parse(document.toByteArray(from, to, false));
  ASSERT_EQ(range.paragraphs.size(), 2);
  EXPECT_EQ(range.paragraphs[0].fragments.first().units, QList<QByteArray>({"x"}));
  QList<QByteArray> units;
  for (const auto& fragment : range.paragraphs[1].fragments)
    units += fragment.units;
  EXPECT_EQ(units, QList<QByteArray>({"s", "e", "c", "o", "n", "d"}));
  // An end position outside the document gives no bytes at all rather than a shortened range.
  EXPECT_TRUE(document.toByteArray(0, 999, false).isEmpty());
  // A first block starting at its separator is written without fragments.
  const Parsed separator =
      parse(document.toByteArray(document.position(0, 2), document.position(1, 0), false));
  EXPECT_TRUE(separator.paragraphs.first().fragments.isEmpty());

  document.setPlainText(QString::fromUtf8("a\r\n\nb\n"));
  // The paragraphs are "a", an empty one, "b" and an empty one after the final line feed.
  EXPECT_EQ(document.blocks().size(), 4);
  document.setPlainText(QString());
  // Even an empty text leaves one block, so blocks().first() can be used after it.
  EXPECT_EQ(document.blocks().size(), 1);
  EXPECT_EQ(document.endPosition(), 0);
}

TEST(TextDocumentStream, EveryFormatPropertyRoundTrips) {
  startedFontLibrary();
  ZuTextDocument document;
  document.setPlainText(QStringLiteral("ab\tcd\nef"));
  ZuTextCharFormat format;
  ASSERT_TRUE(format.setFontFamily(QStringLiteral("Liberation Serif")));
  format.setFontFace(format.styledFace(1, true));
  // An alpha below 255 shows that transparency is stored too.
  format.setColor(QColor(10, 200, 30, 77));
  // 17.25, -0.125 and the line spacing 1.75 are exact binary fractions, so the comparison after
  // the round trip needs no tolerance.
  format.setSize(17.25);
  format.setCharacterSpacing(-0.125);
  format.setStyleBit(2, true);
  format.setStyleBit(3, true);
  format.setStyleBit(5, true);
  ZuTextBlock* first = document.blocks().first();
  // Starting at unit 1 leaves unit 0 in its earlier format, so the paragraph has to be written in
  // more than one fragment. Unit 2, checked below, is the tab.
  first->setUnitCharFormat(format, 1, 3);
  ZuTextCharFormat standard;
  standard.setFontFace(
      ZuFTLibrary::instance()->face(ZuFTLibrary::instance()->database()->faceById(9), true));
  standard.setStyleBit(4, true);
  document.blocks().last()->setUnitCharFormat(standard, 0);
  ZuTextBlockFormat paragraph;
  paragraph.setAlignment(3);
  paragraph.setLineSpacing(1.75);
  document.blocks().last()->setBlockFormat(paragraph);
  // The paragraph's own format is made different from that of its unit 0, so a reader that mixed
  // up the two would be noticed.
  document.blocks().last()->setCharFormat(format);

  for (bool compress : {false, true}) {
    SCOPED_TRACE(compress);
    const QByteArray bytes = document.toByteArray(compress);
    ZuTextDocument copy;
    // The spy must exist before the read, since the signal comes during fromByteArray.
    QSignalSpy changed(&copy, &ZuTextDocument::sContentsChanged);
    ASSERT_TRUE(copy.fromByteArray(bytes, compress, 0x08));
    ASSERT_EQ(changed.count(), 1);
    // The whole read is reported by a single signal, whose value 0x2F contains the 0x08 passed in.
    EXPECT_EQ(changed.first().first().toInt(), 0x2F);
    EXPECT_EQ(describe(copy), describe(document));
    EXPECT_EQ(copy.blocks().first()->unit(2)->charFormat().fontFace(), format.fontFace());
    EXPECT_EQ(copy.blocks().last()->unit(0)->charFormat().fontFace(), standard.fontFace());
    EXPECT_EQ(copy.toByteArray(false).size(), document.toByteArray(false).size());
    // The units already have their glyphs after reading; no layout(true) has been called on the
    // copy.
    EXPECT_FALSE(copy.blocks().first()->unit(2)->glyphs().isEmpty());
  }
}

TEST(TextDocumentStream, UnknownFacesAndIndexesFallBackToTheDefaults) {
  startedFontLibrary();
  ZuTextDocument document;
  ZuTextCharFormat fallback;
  ASSERT_TRUE(fallback.setFontFamily(QStringLiteral("DejaVu Sans")));
  document.setDefaultCharFormat(fallback);

  // A character format with a key the database doesn't know, and indexes with no entry.
  ZuTextCharFormat unknown;
  unknown.setSize(20);
  QByteArray charData = unknown.toByteArray();
  // The last four bytes of the serialised format make way for a 32-bit 3 and three single bytes,
  // the key that matches no face. The size in front of them stays intact.
  charData.chop(4);
  QDataStream(&charData, QIODevice::Append) << qint32(3) << qint8(1) << qint8(0) << qint8(0);
  QByteArray bytes;
  QDataStream s(&bytes, QIODevice::WriteOnly);
  s.setVersion(19);
  // Version 1, no paragraph formats, then one character format stored under index 5.
  s << qint32(1) << qint32(0) << qint32(1) << qint32(5) << qint32(charData.size());
  s.writeRawData(charData.constData(), charData.size());
  // One paragraph with paragraph format 7 and own format 9, neither of which is in a table, and
  // two fragments.
  s << qint32(1) << qint32(7) << qint32(9) << qint32(2);
  s << qint32(5) << qint32(1) << quint8(1);
  s.writeRawData("A", 1);
  // Format 6 is missing as well. The fragment announces two units, "B" and one of length zero.
  s << qint32(6) << qint32(2) << quint8(1);
  s.writeRawData("B", 1);
  s << quint8(0);
  ASSERT_TRUE(document.fromByteArray(bytes, false, 0));
  ASSERT_EQ(document.blocks().size(), 1);
  const ZuTextBlock* block = document.blocks().first();
  EXPECT_EQ(block->blockFormat().alignment(), 0);
  EXPECT_EQ(block->blockFormat().lineSpacing(), 1.0);
  EXPECT_TRUE(block->charFormat() == fallback);
  // "A" and "B" only: the unit of length zero is not added.
  ASSERT_EQ(block->unitCount(), 2);
  // Just the unknown face is replaced; the rest of the format, here its size, is kept. A missing
  // index, as for unit 1, gives the whole default format.
  EXPECT_EQ(block->unit(0)->charFormat().size(), 20);
  EXPECT_EQ(block->unit(0)->charFormat().fontFace(), fallback.fontFace());
  EXPECT_TRUE(block->unit(1)->charFormat() == fallback);

  // Bytes that were never compressed, read as compressed: one empty paragraph.
  document.setPlainText(QStringLiteral("x"));
  // The failed read still clears the "x". Empty input further down is no failure: it returns true
  // and leaves one block.
  EXPECT_FALSE(document.fromByteArray(document.toByteArray(false), true, 0));
  ASSERT_EQ(document.blocks().size(), 1);
  EXPECT_EQ(document.blocks().first()->unitCount(), 0);
  EXPECT_TRUE(document.fromByteArray(QByteArray(), false, 0));
  EXPECT_EQ(document.blocks().size(), 1);
}

// Text in faces a machine lacks, taken to one without any face for Chinese or Arabic (a child
// under a font setup of Liberation and URW faces only) and back. A Helvetica line with Chinese
// and Arabic words, which faces of this machine draw for it, and a line in WenQuanYi Zen Hei.
// There the stand-in is chosen for the Chinese it must show, and the user is told what it
// lacks; back here every line shows in its faces again (before, the stand-in's key was stored
// in place of WenQuanYi's, and the Chinese came back as empty squares). Latin typed after the
// Chinese or the Arabic is in the line's own face, not in the face that drew them.
TEST(TextDocumentStream, FacesAMachineLacksComeBackWhereTheyAreInstalled) {
  startedFontLibrary();
  ZuFTFontDatabase* database = ZuFTLibrary::instance()->database();
  const QString cjk = QString::fromUtf8("中文字");
  const QString arabic = QString::fromUtf8("سلام");
  // Both variables are set only for the child process. An empty first one means that this is the
  // outer run, which starts below the early return.
  const QString into = qEnvironmentVariable("PDFQ_TEST_TRIP_IN");
  const QString back = qEnvironmentVariable("PDFQ_TEST_TRIP_OUT");
  const ZuFTFontDBFace* helvetica = database->faceById(4);
  ASSERT_TRUE(helvetica);
  // Gives the face that draws the last unit of a paragraph, which after an insertion at the end is
  // the text just typed. The paragraph must have at least one unit; the result is null if the unit
  // has no face.
  auto faceOfLast = [](const ZuTextDocument& p_document, int p_block) -> const ZuFTFontDBFace* {
    const ZuTextBlock* block = p_document.blocks().at(p_block);
    ZuFTFace* face = block->unit(block->unitCount() - 1)->charFormat().fontFace();
    return face ? face->dbFace() : nullptr;
  };

  if (!into.isEmpty()) {
    // The machine without the faces.
    ASSERT_TRUE(fontsetups::fewFonts());
    QFile in(into);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    ZuFTLibrary::instance()->takeStandIns();
    ZuTextDocument document;
    ASSERT_TRUE(document.fromByteArray(in.readAll(), false, 0));
    const QMap<QString, QString> told = ZuFTLibrary::instance()->takeStandIns();
    ASSERT_TRUE(told.contains(QStringLiteral("WenQuanYiZenHei")))
        << told.keys().join(',').toStdString();
    EXPECT_TRUE(told.value(QStringLiteral("WenQuanYiZenHei")).contains(QStringLiteral("lacks")))
        << told.value(QStringLiteral("WenQuanYiZenHei")).toStdString();
    // The WenQuanYi line's stand-in is a text face, never a symbol face.
    const ZuFTFontDBFace* standIn = faceOfLast(document, 1);
    ASSERT_TRUE(standIn);
    EXPECT_NE(database->designOfFace(standIn), int(ZuFTFontDatabase::SymbolDesign));
    ZuTextCursor cursor(&document);
    for (int b = 0; b < 2; ++b) {
      // Typing at the end of both paragraphs puts Latin behind text in missing faces; the outer
      // run looks for this "ok" and for its face.
      cursor.setPosition(document.position(b, document.blocks().at(b)->unitCount()), false);
      cursor.insertText(QStringLiteral("ok"));
    }
    QFile out(back);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(document.toByteArray(false));
    // The child's part ends here, with its result left in the file for the outer run.
    return;
  }

  const ZuFTFontDBFace* zenHei = fileFace(wqyZenHei());
  ASSERT_TRUE(zenHei);
  ZuTextDocument document;
  ZuTextCharFormat head;
  head.setFontFace(ZuFTLibrary::instance()->face(helvetica, true));
  head.setSize(12);
  document.setDefaultCharFormat(head);
  document.setPlainText(QStringLiteral("Head "));
  ZuTextCursor cursor(&document);
  cursor.setPosition(document.endPosition(), false);
  cursor.insertText(cjk);
  EXPECT_NE(faceOfLast(document, 0), helvetica) << "a face that has the Chinese draws it";
  // Latin follows each foreign word on purpose: the position after it must go back to the line's
  // face instead of continuing in the one that drew the word.
  cursor.insertText(QStringLiteral("A"));
  EXPECT_EQ(faceOfLast(document, 0), helvetica) << "Latin after Chinese";
  cursor.insertText(arabic);
  EXPECT_NE(faceOfLast(document, 0), helvetica) << "a face that has the Arabic draws it";
  cursor.insertText(QStringLiteral("B"));
  EXPECT_EQ(faceOfLast(document, 0), helvetica) << "Latin after Arabic";
  cursor.insertText(QStringLiteral("\n"));
  cursor.setFontFace(zenHei, false);
  cursor.insertText(cjk);
  EXPECT_EQ(faceOfLast(document, 1), zenHei);

  // The directory and both files are removed when this object goes out of scope, so it has to
  // outlive the child and the reading of its result.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString there = dir.filePath(QStringLiteral("there.bin"));
  const QString returned = dir.filePath(QStringLiteral("back.bin"));
  {
    // The scope closes the file and so flushes it before the child opens it.
    QFile out(there);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(document.toByteArray(false));
  }
  QProcessEnvironment trip;
  trip.insert(QStringLiteral("PDFQ_TEST_TRIP_IN"), there);
  trip.insert(QStringLiteral("PDFQ_TEST_TRIP_OUT"), returned);
  // A fatal failure inside the helper returns from the helper only. The macro ends this test too,
  // since without the child's file the rest has nothing to read.
  ASSERT_NO_FATAL_FAILURE(fontsetups::runUnderSetup(
      true, "TextDocumentStream.FacesAMachineLacksComeBackWhereTheyAreInstalled", trip));

  QFile in(returned);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  ZuTextDocument home;
  ASSERT_TRUE(home.fromByteArray(in.readAll(), false, 0));
  ASSERT_EQ(home.blocks().size(), 2);
  // The paragraph break falls between the two insertions of "ok", so each line has gained exactly
  // its own.
  EXPECT_EQ(home.blocks().at(0)->text(), QStringLiteral("Head ") + cjk + "A" + arabic + "Bok");
  EXPECT_EQ(home.blocks().at(1)->text(), cjk + "ok");
  // Every character has a glyph in the face that draws it, and the lines keep their faces.
  for (const ZuTextBlock* block : home.blocks()) {
    for (const ZuTextBlockUnit* unit : block->units()) {
      SCOPED_TRACE(unit->text().toStdString());
      ZuFTFace* face = unit->charFormat().fontFace();
      ASSERT_TRUE(face && face->ftFace());
      for (const uint code : unit->text().toUcs4()) {
        // Spaces and control characters are passed over, as they need no visible glyph. Index 0 is
        // the missing glyph, drawn as an empty box in many faces.
        if (code > 32) {
          EXPECT_NE(FT_Get_Char_Index(face->ftFace(), code), 0u);
        }
      }
    }
  }
  EXPECT_EQ(faceOfLast(home, 0), helvetica);
  // "Head " takes units 0 to 4, so unit 5 is the first Chinese character. Its own face is still
  // Helvetica although another face draws it: the format keeps the two apart, and that is what
  // brings the line's face back.
  EXPECT_EQ(home.blocks().at(0)->unit(5)->charFormat().ownFontFace()->dbFace(), helvetica);
  EXPECT_EQ(faceOfLast(home, 1), zenHei);
  EXPECT_EQ(home.blocks().at(1)->unit(0)->charFormat().fontFace()->dbFace(), zenHei);
}

// Damaged streams: each is refused with its reason, the document keeps one empty paragraph and
// nothing is read beyond the data.
TEST(TextDocumentStream, DamagedStreamsAreRefused) {
  ZuTextDocument source;
  source.setPlainText(QStringLiteral("Text\nmore"));
  const QByteArray good = source.toByteArray(false);
  // Overwrites bytes in place and keeps the length, so all offsets behind the patch stay valid.
  // The hex strings are big-endian like the stream.
  auto patched = [&good](int p_offset, const QByteArray& p_bytes) {
    QByteArray bytes = good;
    bytes.replace(p_offset, p_bytes.size(), p_bytes);
    return bytes;
  };
  const Parsed parsed = parse(good);
  // Version and count take 4 bytes each, index and length of the single entry 8, then comes its
  // data: with 12 bytes of data the character table starts at 28. Both offsets rely on plain text
  // having one entry in each table.
  const int charTableAt = 4 + 4 + 8 + parsed.blockFormats.first().second.size();
  const int paragraphsAt = charTableAt + 4 + 8 + parsed.charFormats.first().second.size();
  // Offset 4 is the paragraph format count and 12 the first entry's length. Cutting two bytes
  // removes the last unit, the "e" of "more" with its length byte, while the unit count still
  // announces it. Cutting at paragraphsAt + 10 leaves the paragraph count and half of the first
  // paragraph's 12-byte header.
  const struct {
    const char* name;
    QByteArray bytes;
    // Looked for as a part of the error text, so it need not be the whole message.
    const char* reason;
  } kCases[] = {
      {"cut in the version", good.left(2), "version"},
      {"unknown version", patched(0, QByteArray::fromHex("00000002")), "unknown version"},
      {"huge paragraph format count", patched(4, QByteArray::fromHex("7fffffff")),
       "paragraph format count"},
      {"negative count", patched(4, QByteArray::fromHex("ffffffff")), "paragraph format count"},
      {"format length beyond the end", patched(12, QByteArray::fromHex("00100000")),
       "paragraph format"},
      {"negative format length", patched(12, QByteArray::fromHex("fffffff0")), "paragraph format"},
      {"short paragraph format", patched(12, QByteArray::fromHex("00000004")), "paragraph format"},
      {"huge character format count", patched(charTableAt, QByteArray::fromHex("00ffffff")),
       "character format count"},
      {"huge paragraph count", patched(paragraphsAt, QByteArray::fromHex("10000000")),
       "paragraph count"},
      {"cut in a unit", good.left(good.size() - 2), "unit"},
      {"cut in the paragraphs", good.left(paragraphsAt + 10), "paragraph"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ZuTextDocument document;
    // Old content makes it visible that a refused stream empties the document and does not leave
    // the previous text standing.
    document.setPlainText(QStringLiteral("old"));
    EXPECT_FALSE(document.fromByteArray(c.bytes, false, 0));
    EXPECT_TRUE(document.lastReadError().contains(QLatin1String(c.reason)))
        << document.lastReadError().toStdString();
    ASSERT_EQ(document.blocks().size(), 1);
    EXPECT_EQ(document.blocks().first()->unitCount(), 0);
  }
  // The stream that all cases derive from is itself accepted, so the refusals come from the damage
  // alone.
  ZuTextDocument document;
  EXPECT_TRUE(document.fromByteArray(good, false, 0));
  EXPECT_EQ(document.toPlainText(), QStringLiteral("Text\nmore"));
  EXPECT_TRUE(document.lastReadError().isEmpty());
}

TEST(TextDocumentStream, UnitsTooLongForTheirLengthByteAreCut) {
  ZuTextDocument document;
  // Combining marks extend the grapheme before them, so the letter and all 200 marks stay one
  // unit.
  QString marks = QStringLiteral("a");
  for (int i = 0; i < 200; ++i)
    marks += QChar(0x0301);  // 2 UTF-8 bytes each: 401 bytes in one grapheme
  document.setPlainText(marks);
  ASSERT_EQ(document.blocks().first()->unitCount(), 1);
  const Parsed parsed = parse(document.toByteArray(false));
  const QByteArray unit = parsed.paragraphs.first().fragments.first().units.first();
  EXPECT_EQ(unit.size(), 255);  // the letter and 127 whole marks
  // 1 + 127 * 2 is 255, and the 128 characters compared are the letter and those 127 marks. A mark
  // cut in half would decode to a replacement character and fail here.
  EXPECT_EQ(QString::fromUtf8(unit), marks.left(128));
}

#ifdef PDFQ_FUZZ_CORPUS_DIR
// The seeds of the stream reader's fuzz target: streams of every kind of content.
TEST(TextDocumentStream, WritesTheFuzzSeeds) {
  startedFontLibrary();
  const QString dir = QStringLiteral(PDFQ_FUZZ_CORPUS_DIR "/text_stream");
  ASSERT_TRUE(QDir().mkpath(dir));
  ZuTextDocument document;
  int n = 0;
  // The files are numbered in the order of the calls. A failed open returns from the lambda only,
  // and the seeds after it are still tried.
  auto seed = [&](const QByteArray& p_bytes) {
    QFile file(QStringLiteral("%1/seed%2").arg(dir).arg(n++));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(p_bytes);
  };
  document.setPlainText(QStringLiteral("Hello"));
  seed(document.toByteArray(false));
  // Covers UTF-8 lengths from one to four bytes in one paragraph: Latin, a combining accent,
  // Chinese and an emoji beyond the 16-bit range, with a tab between them and an empty last
  // paragraph.
  document.setPlainText(
      QString::fromUtf8("e\xCC\x81 \xE4\xB8\xAD\xE6\x96\x87\t\xF0\x9F\x98\x80\nline two\n"));
  ZuTextCharFormat format;
  format.setFontFamily(QStringLiteral("DejaVu Sans"));
  format.setStyleBit(4, true);
  document.blocks().first()->setUnitCharFormat(format, 1, 3);
  seed(document.toByteArray(false));
  // A range that starts and ends inside paragraphs gives shortened first and last ones.
  seed(document.toByteArray(document.position(0, 2), document.position(1, 3), false));
  // The smallest complete stream: version 1 and three counts of zero, for paragraph formats,
  // character formats and paragraphs.
  seed(QByteArray::fromHex("00000001000000000000000000000000"));
}
#endif

}  // namespace
