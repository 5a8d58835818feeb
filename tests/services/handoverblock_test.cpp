/*
 * Exercises three separate helpers: the fixed-size block that carries a command line to an already
 * running program, the parsing and comparing of version texts, and small utilities for memory
 * size, file paths, numbers and text lines. The block tests fill a buffer through
 * ZuHandOverBlock::write, in places overwrite bytes by hand, and compare what
 * ZuHandOverBlock::read gives back. The other tests mostly walk tables of inputs and expected
 * results. Each test builds its own data, so their order doesn't matter.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringList>

#include <cstring>
#include <limits>
#include <vector>

#include "services/zuguiutils.h"
#include "services/zuhandoverblock.h"
#include "services/zuupdateversion.h"

namespace {

constexpr int kSize = ZuHandOverBlock::Size;

// Filled with a byte other than zero, so that a byte the writer fails to set or clear shows up in
// the comparison.
std::vector<char> block() {
  return std::vector<char>(kSize, char(0x5a));
}

// Stores the length low byte first, as the block's records do. The cast to unsigned keeps the bit
// pattern of negative values: -5 becomes FB FF FF FF. Four bytes from p_offset on must lie inside
// the block.
void putLength(std::vector<char>& p_block, int p_offset, qint32 p_length) {
  const quint32 n = quint32(p_length);
  for (int i = 0; i < 4; ++i)
    p_block[p_offset + i] = char((n >> (8 * i)) & 0xff);
}

// The fill must be an ASCII character: then one character is one byte in UTF-8, and p_bytes is
// also the length of the stored record.
QString ofLength(int p_bytes, char p_fill = 'x') {
  return QString::fromLatin1(QByteArray(p_bytes, p_fill));
}

}  // namespace

TEST(HandOverBlockTest, LayoutOfAHandOver) {
  std::vector<char> data = block();
  const QStringList arguments = {"/usr/bin/PDFQuillmark2", "a.pdf", "b.pdf"};
  // The result is the number of arguments written, the program path included.
  EXPECT_EQ(ZuHandOverBlock::write(data.data(), kSize, arguments), 3);

  QByteArray expected;
  expected.append(char(1));
  for (const QString& argument : arguments) {
    const QByteArray utf8 = argument.toUtf8();
    const qint32 n = utf8.size();
    expected.append(reinterpret_cast<const char*>(&n), 4);  // little-endian machine
    expected.append(utf8);
  }
  EXPECT_EQ(QByteArray(data.data(), expected.size()), expected);
  // Here the records end at byte 45: 1 for the leading byte, 4 + 22 for the path and twice 4 + 5
  // for the names. The rest must be cleared, because a zero length is what tells the reader that
  // the list is over.
  for (int i = expected.size(); i < kSize; ++i)
    ASSERT_EQ(data[i], 0) << "byte " << i;
  EXPECT_EQ(ZuHandOverBlock::read(data.data(), kSize), arguments);
}

// What a second start's command line becomes on the other side.
TEST(HandOverBlockTest, EdgeCasesOfTheCommandLine) {
  // Bytes of one record: 4 for the length and the text.
  const int fillLast = kSize - 1 - (4 + 10) - 4;  // program path of 10 bytes, then one more record
  // An empty argument can't be stored, as its zero length would end the list for the reader. With
  // 65,536 bytes, fillLast is 65,517, and 1 + 14 + 4 + 65,517 fills the block to its last byte.
  // One byte more drops that record and also "c.pdf", although the short one would still fit: the
  // writer stops at the first that doesn't.
  const struct {
    const char* name;
    QStringList written;
    QStringList received;
  } cases[] = {
      {"empty argument skipped", {"/p/program", "", "a.pdf"}, {"/p/program", "a.pdf"}},
      {"70,000 bytes dropped with all after it",
       {"/p/program", "a.pdf", ofLength(70000), "b.pdf"},
       {"/p/program", "a.pdf"}},
      {"exactly 65,536 bytes",
       {"/p/program", ofLength(fillLast)},
       {"/p/program", ofLength(fillLast)}},
      {"one byte more than the block",
       {"/p/program", ofLength(fillLast + 1), "c.pdf"},
       {"/p/program"}},
      {"non-ASCII path",
       {"/p/program", QString::fromUtf8("/tmp/Übersicht ä€.pdf")},
       {"/p/program", QString::fromUtf8("/tmp/Übersicht ä€.pdf")}},
      {"nothing at all", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<char> data = block();
    ZuHandOverBlock::write(data.data(), kSize, c.written);
    // The leading byte is 1 even for an empty list, so it marks a written block and says nothing
    // about the number of arguments.
    EXPECT_EQ(data[0], 1);
    const QStringList received = ZuHandOverBlock::read(data.data(), kSize);
    ASSERT_EQ(received.size(), c.received.size());
    EXPECT_TRUE(received == c.received);
  }
}

// A damaged block is read up to the first bad record, never past its end.
TEST(HandOverBlockTest, DamagedRecordsAreDropped) {
  // The first record is intact in each row, so a count of 1 means that reading stopped exactly at
  // the bad second one.
  const struct {
    const char* name;
    qint32 secondLength;
    int expectedCount;
  } cases[] = {
      {"negative length", -5, 1},
      {"most negative length", std::numeric_limits<qint32>::min(), 1},
      {"length beyond the block", kSize, 1},
      {"largest length", std::numeric_limits<qint32>::max(), 1},
      {"zero length ends the list", 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<char> data(kSize, 0);
    ZuHandOverBlock::write(data.data(), kSize, {"/p/program"});
    const int second = 1 + 4 + 10;
    putLength(data, second, c.secondLength);
    // Text behind the bad length, so that a reader which ignored the length would have something
    // to return.
    std::memset(data.data() + second + 4, 'y', 64);
    EXPECT_EQ(ZuHandOverBlock::read(data.data(), kSize).size(), c.expectedCount);
  }

  // A length field that would itself cross the end is not read.
  std::vector<char> tail(kSize, 'z');
  // The record starts at byte 5 and leaves 2 bytes of 'z', too few for another 4-byte length.
  tail[0] = 1;
  putLength(tail, 1, kSize - 1 - 4 - 2);  // ends two bytes before the end: 2 bytes stay
  EXPECT_EQ(ZuHandOverBlock::read(tail.data(), kSize).size(), 1);
  // A block smaller than it claims: the reader stays inside the given size.
  std::vector<char> small(8, 0);
  // 1 + 4 + 3 uses up all 8 bytes, so a text may end exactly at the end of the block.
  small[0] = 1;
  putLength(small, 1, 3);
  small[5] = 'a';
  small[6] = 'b';
  small[7] = 'c';
  EXPECT_EQ(ZuHandOverBlock::read(small.data(), 8), QStringList{"abc"});
  // Length 4 would need a ninth byte. The record is dropped whole, not cut to the 3 bytes that are
  // there.
  putLength(small, 1, 4);
  EXPECT_TRUE(ZuHandOverBlock::read(small.data(), 8).isEmpty());
}

TEST(UpdateVersionTest, ParseAndCompare) {
  // Parts are decimal in spite of leading zeros, so "008" is 8. Missing parts count as 0, empty
  // parts and spaces are skipped, and what follows the fourth part is ignored: " 3 . 04 ..5.6.7"
  // gives 3, 4, 5, 6. "Any" fails because only the lower-case word is special.
  const struct {
    const char* text;
    bool valid;
    int parts[4];
  } parses[] = {
      {"2.10.008", true, {2, 10, 8, 0}},
      {"2.10.8.0", true, {2, 10, 8, 0}},
      {"2.11", true, {2, 11, 0, 0}},
      {" 3 . 04 ..5.6.7", true, {3, 4, 5, 6}},
      {"00.000", true, {0, 0, 0, 0}},
      {"2.10.x", false, {}},
      {"2.-1", false, {}},
      {"v2", false, {}},
      {"Any", false, {}},
  };
  for (const auto& p : parses) {
    SCOPED_TRACE(p.text);
    const auto version = ZuUpdateVersion::parse(QString::fromLatin1(p.text));
    ASSERT_EQ(bool(version), p.valid);
    // A rejected text gives no version, so there is nothing to dereference below.
    if (!version)
      continue;
    EXPECT_FALSE(version->any);
    EXPECT_EQ(version->major, p.parts[0]);
    EXPECT_EQ(version->minor, p.parts[1]);
    EXPECT_EQ(version->patch, p.parts[2]);
    EXPECT_EQ(version->build, p.parts[3]);
  }
  // The comparisons below pin the running version to 2.10.8, so they have to change together with
  // the program's version.
  const auto running = *ZuUpdateVersion::parse(ZuUpdateVersion::currentText());
  const auto any = *ZuUpdateVersion::parse("any");
  EXPECT_TRUE(any.any);
  EXPECT_EQ(ZuUpdateVersion::compare(running, *ZuUpdateVersion::parse("2.10.8.0")), 0);
  EXPECT_EQ(ZuUpdateVersion::compare(*ZuUpdateVersion::parse("2.11"), running), 1);
  EXPECT_EQ(ZuUpdateVersion::compare(running, *ZuUpdateVersion::parse("2.11")), -1);
  EXPECT_EQ(ZuUpdateVersion::compare(*ZuUpdateVersion::parse("2.10.8.1"), running), 1);
  // The first differing part decides: 3 beats 2, whatever follows.
  EXPECT_EQ(
      ZuUpdateVersion::compare(*ZuUpdateVersion::parse("3"), *ZuUpdateVersion::parse("2.99.99.99")),
      1);
  // "any" equals every version used here, on either side. Sorting by compare is therefore unsafe
  // with it in the list: 1 and the running version both equal "any" but not each other.
  EXPECT_EQ(ZuUpdateVersion::compare(any, running), 0);
  EXPECT_EQ(ZuUpdateVersion::compare(*ZuUpdateVersion::parse("1"), any), 0);
}

TEST(GuiUtilsTest, MemoryPathsAndNumbers) {
  // The kB of meminfo are units of 1024 bytes. The product, 16,710,053,888, doesn't fit into 32
  // bits, hence the qint64.
  EXPECT_EQ(
      ZuGuiUtils::installedMemoryBytesFromMeminfo("MemTotal:       16318412 kB\nMemFree: 1 kB\n"),
      qint64(16318412) * 1024);
  EXPECT_EQ(ZuGuiUtils::installedMemoryBytesFromMeminfo("MemFree: 1 kB\n"), 0);
  EXPECT_EQ(ZuGuiUtils::installedMemoryBytesFromMeminfo("MemTotal: lots\n"), 0);
  EXPECT_GT(ZuGuiUtils::installedMemoryBytes(), 0);

  // Both kinds of slash separate folders, and the folder comes back without its last one. The
  // suffix starts after the last dot of the file name, so the dot in "/a.b/c" belongs to the
  // folder and gives no suffix.
  const struct {
    const char* path;
    const char* folder;
    const char* base;
    const char* suffix;
  } splits[] = {
      {"/home/u/.local/share/ZuSoftware/PDFQuillmark2", "/home/u/.local/share/ZuSoftware",
       "PDFQuillmark2", ""},
      {"C:\\Users\\u\\file.tar.gz", "C:\\Users\\u", "file.tar", "gz"},
      {"name.pdf", "", "name", "pdf"},
      {"/a.b/c", "/a.b", "c", ""},
  };
  for (const auto& s : splits) {
    SCOPED_TRACE(s.path);
    QString folder, base, suffix;
    ASSERT_TRUE(ZuGuiUtils::splitFilePath(QString::fromLatin1(s.path), &folder, &base, &suffix));
    EXPECT_EQ(folder, QLatin1String(s.folder));
    EXPECT_EQ(base, QLatin1String(s.base));
    EXPECT_EQ(suffix, QLatin1String(s.suffix));
  }
  EXPECT_FALSE(ZuGuiUtils::splitFilePath(QString(), nullptr, nullptr, nullptr));

  EXPECT_EQ(ZuGuiUtils::trailingNumber("unitRadioButton5"), 5);
  EXPECT_EQ(ZuGuiUtils::trailingNumber("button12"), 12);
  // -1 stands for "no digits at the end", which keeps it apart from a real 0.
  EXPECT_EQ(ZuGuiUtils::trailingNumber("button"), -1);
  EXPECT_EQ(ZuGuiUtils::byteSizeText(1536), QStringLiteral("1,50 KiB"));
}

// The first lines of a text and its line count, whatever ends its lines.
TEST(GuiUtilsTest, FirstLinesAndLineCountTakeEveryLineEnd) {
  // firstLines joins its lines with "\n", whatever ended them in the text, and adds none at the
  // end. A line end at the very end opens one more, empty line: "one\rtwo\r" counts 3. "\r\n" is a
  // single end, and only the empty text has 0 lines.
  struct Case {
    const char* text;
    int lines;
    const char* first;
    const char* firstTwo;
  };
  const Case cases[] = {
      {"", 0, "", ""},
      {"one", 1, "one", "one"},
      {"one\ntwo\nthree", 3, "one", "one\ntwo"},
      {"one\r\ntwo", 2, "one", "one\ntwo"},
      {"one\rtwo\r", 3, "one", "one\ntwo"},
      {"\nafter", 2, "", "\nafter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const QString text = QString::fromLatin1(c.text);
    EXPECT_EQ(ZuGuiUtils::lineCount(text), c.lines);
    EXPECT_EQ(ZuGuiUtils::firstLines(text, 1), QLatin1String(c.first));
    EXPECT_EQ(ZuGuiUtils::firstLines(text, 2), QLatin1String(c.firstTwo));
  }
  EXPECT_TRUE(ZuGuiUtils::firstLines(QStringLiteral("a\nb"), 0).isEmpty());
}
