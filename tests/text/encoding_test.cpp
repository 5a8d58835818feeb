/*
 * Checks the conversion tables between character codes and Unicode, and the name lookups of the
 * font database. The compiled-in tables are fetched by name and tested for their sizes, their
 * substitution codes and single conversions in both directions. The parser is fed small mapping
 * files, which a fixture writes to a temporary directory, to see what it accepts and which line
 * wins when several map one character. The last test pins the exact strings and numbers for
 * standard fonts, font formats and FreeType constants. No test relies on another having run.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "text/zuftencoding.h"
#include "text/zuftfontdbface.h"

namespace {

TEST(FTEncoding, RegistryHoldsTheFiveTablesWithTheirRoundtripLines) {
  const struct {
    const char* name;
    int roundtrip;
    int substitution;
  } kTables[] = {{"MacOSRoman", 256, 0x3F},
                 {"AdobeStandardEncoding", 214, 0x1A},
                 {"AdobeLatin1Encoding", 217, 0x3F},
                 {"AdobeExpertEncoding", 163, 0x3F},
                 {"AdobeCustomEncoding", 253, 0x3F}};
  // Adding or removing a compiled-in table has to be matched here and in the list above.
  EXPECT_EQ(ZuFTEncoding::registry().size(), 5);
  for (const auto& table : kTables) {
    SCOPED_TRACE(table.name);
    const ZuFTEncoding encoding = ZuFTEncoding::byName(QString::fromLatin1(table.name));
    // Ends the whole test at the first table not found, as the checks after it would say nothing
    // about an invalid encoding.
    ASSERT_TRUE(encoding.isValid());
    EXPECT_EQ(encoding.toUnicodeTable().size(), table.roundtrip);
    EXPECT_EQ(encoding.substitutionCode(), table.substitution);
  }
  // The table from Unicode is larger than the one to Unicode, because it also holds lines that
  // convert in that direction only: 256 + 47 = 303 here, 214 + 94 = 308 for the next. U+2000 to
  // 0x20 in the following test is such a line.
  EXPECT_EQ(ZuFTEncoding::byName(QStringLiteral("MacOSRoman")).fromUnicodeTable().size(), 256 + 47);
  EXPECT_EQ(ZuFTEncoding::byName(QStringLiteral("AdobeStandardEncoding")).fromUnicodeTable().size(),
            214 + 94);
  EXPECT_FALSE(ZuFTEncoding::byName(QString()).isValid());
  EXPECT_FALSE(ZuFTEncoding::byName(QStringLiteral("NoSuchTable")).isValid());
}

TEST(FTEncoding, ConversionsOfTheCompiledInTables) {
  // One conversion: fromUnicode picks the direction, and a row with ok false expects out to be 0.
  struct Case {
    const char* table;
    bool fromUnicode;
    quint32 in;
    bool ok;
    quint32 out;
  };
  const Case kCases[] = {
      {"MacOSRoman", true, 0x2000, true, 0x20},   // a fallback line
      {"MacOSRoman", false, 0x20, true, 0x0020},  // back to the space itself
      {"MacOSRoman", false, 0x3F, true, 0x003F},
      {"AdobeLatin1Encoding", true, 0x0020, true, 0xA0},
      {"AdobeLatin1Encoding", true, 0x2022, true, 0x9D},
      {"AdobeLatin1Encoding", true, 0x002D, true, 0xAD},
      {"AdobeStandardEncoding", true, 0xFB01, true, 0xAE},
      {"AdobeStandardEncoding", true, 0x20AC, false, 0},
      {"AdobeCustomEncoding", false, 0xA0, true, 0x20AC},
      {"AdobeCustomEncoding", false, 0x41, true, 0x41},
      {"AdobeCustomEncoding", false, 0xAD, false, 0},
      {"AdobeExpertEncoding", false, 0x61, true, 0xF761},
      {"AdobeExpertEncoding", true, 0xFB03, true, 0x59},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.table << " " << std::hex << c.in);
    const ZuFTEncoding encoding = ZuFTEncoding::byName(QString::fromLatin1(c.table));
    // Starts at a value no row expects, so a failed conversion passes only if it really writes 0
    // to the output.
    quint32 out = 0xDEAD;
    const bool ok = c.fromUnicode ? encoding.fromUnicode(c.in, &out, false)
                                  : encoding.toUnicode(c.in, &out, false);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(out, c.out);
  }
  // The substitution code converts only when asked for.
  const ZuFTEncoding standard = ZuFTEncoding::byName(QStringLiteral("AdobeStandardEncoding"));
  quint32 code = 0;
  // The same character failed in the table above with the last argument false; with true it
  // succeeds and gives 0x1A, this table's substitution code.
  EXPECT_TRUE(standard.fromUnicode(0x20AC, &code, true));
  EXPECT_EQ(code, 0x1Au);
  quint32 unicode = 0;
  // A default-constructed encoding has nothing to fall back on, so even asking for substitution
  // fails in both directions.
  EXPECT_FALSE(ZuFTEncoding().toUnicode(0x41, &unicode, true));
  EXPECT_FALSE(ZuFTEncoding().fromUnicode(0x41, &code, true));
}

// GoogleTest builds a new fixture for each test, so every test gets an empty directory of its own,
// removed with its files when the test ends.
class UcmFiles : public testing::Test {
 protected:
  // Returns the path for the parser to open. The QFile closes as it goes out of scope, so the
  // bytes are on disk before the caller reads them. The check is an EXPECT because an ASSERT
  // cannot be used in a function that returns a value.
  QString write(const QString& p_name, const QByteArray& p_text) {
    const QString path = m_dir.filePath(p_name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(p_text);
    return path;
  }
  QTemporaryDir m_dir;
};

TEST_F(UcmFiles, ParserAcceptsAndRefusesAsTheFormatSays) {
  // Two substitution lines on purpose: the good case expects 0x3F, so the first one counts and the
  // later 0x1A is passed over.
  const QByteArray head =
      "# comment\n<code_set_name> \"t\"\n<subchar> \\x3F\n<subchar> \\x1A\nCHARMAP\n";
  // The good text shows that blank lines and comments may stand among the mappings and that text
  // after END CHARMAP is not read. Each other row breaks one rule, such as a mapping without
  // exactly three parts. The bad substitution line comes without the common head, as it has to
  // stand before CHARMAP.
  const struct {
    const char* name;
    QByteArray text;
    bool valid;
    int substitution;
  } kCases[] = {
      {"good", head + "<U0041> \\x41 |0\n\n# c\n<U00C4> \\x80 |1\nEND CHARMAP\nignored\n", true,
       0x3F},
      {"no end", head + "<U0041> \\x41 |0\n", false, -1},
      {"two parts", head + "<U0041> \\x41\nEND CHARMAP\n", false, -1},
      {"four parts", head + "<U0041> \\x41 |0 #tail\nEND CHARMAP\n", false, -1},
      {"subchar after CHARMAP", head + "<subchar> \\x3F\nEND CHARMAP\n", false, -1},
      {"bad hex", head + "<UZZ41> \\x41 |0\nEND CHARMAP\n", false, -1},
      {"no bytes", head + "<U0041> \\x |0\nEND CHARMAP\n", false, -1},
      {"bad subchar", "<subchar> \\xQQ\nCHARMAP\nEND CHARMAP\n", false, -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const ZuFTEncoding encoding =
        ZuFTEncoding::fromUcmFile(write(QString::fromLatin1(c.name), c.text));
    EXPECT_EQ(encoding.isValid(), c.valid);
    // Refused files are checked for validity alone; the -1 in their rows is never compared.
    if (c.valid) {
      EXPECT_EQ(encoding.substitutionCode(), c.substitution);
    }
  }
  EXPECT_FALSE(ZuFTEncoding::fromUcmFile(m_dir.filePath(QStringLiteral("missing"))).isValid());
}

TEST_F(UcmFiles, ElectionPrefersRoundtripLinesAndPacksBytesLowFirst) {
  const ZuFTEncoding encoding = ZuFTEncoding::fromUcmFile(
      write(QStringLiteral("elect"),
            "<subchar> \\x3F\nCHARMAP\n"
            "<U0100> \\x10 |2\n<U0100> \\x11 |1\n"    // a fallback replaces a reverse-only line
            "<U0101> \\x12 |1\n<U0101> \\x13 |0\n"    // a roundtrip line replaces a fallback
            "<U0102> \\x14 |0\n<U0102> \\x15 |0\n"    // the same indicator never replaces
            "<U0103> \\x81\\x82\\x83\\x84\\x85 |0\n"  // bytes beyond the fourth are dropped
            "END CHARMAP\n"));
  ASSERT_TRUE(encoding.isValid());
  quint32 code = 0;
  EXPECT_TRUE(encoding.fromUnicode(0x100, &code, false));
  EXPECT_EQ(code, 0x11u);
  EXPECT_TRUE(encoding.fromUnicode(0x101, &code, false));
  EXPECT_EQ(code, 0x13u);
  EXPECT_TRUE(encoding.fromUnicode(0x102, &code, false));
  EXPECT_EQ(code, 0x14u);
  EXPECT_TRUE(encoding.fromUnicode(0x103, &code, false));
  // The first byte lands in the lowest eight bits: 0x81 + (0x82 << 8) + (0x83 << 16) + (0x84 <<
  // 24) = 0x84838281, which fills the 32 bits, so the fifth byte 0x85 has no place.
  EXPECT_EQ(code, 0x84838281u);
  // The line that lost the election is not thrown away: both codes of U+0100, 0x10 and 0x11, are
  // still listed here.
  EXPECT_EQ(encoding.allFromUnicode().value(0x100).size(), 2);
  // Only a code without line of its own that equals the substitution code gives U+FFFD.
  quint32 unicode = 0;
  EXPECT_FALSE(encoding.toUnicode(0x3F, &unicode, false));
  EXPECT_TRUE(encoding.toUnicode(0x3F, &unicode, true));
  EXPECT_EQ(unicode, 0xFFFDu);
}

TEST(FTNames, StandardFontsFormatsAndFreeTypeConstants) {
  EXPECT_EQ(ZuFTAdobeStdFontDBFace::standardFontName(0), QStringLiteral("Courier"));
  EXPECT_EQ(ZuFTAdobeStdFontDBFace::standardFontName(10), QStringLiteral("Times-BoldItalic"));
  EXPECT_EQ(ZuFTAdobeStdFontDBFace::standardFontName(13), QStringLiteral("ZapfDingbats"));
  EXPECT_TRUE(ZuFTAdobeStdFontDBFace::standardFontName(14).isEmpty());
  EXPECT_TRUE(ZuFTAdobeStdFontDBFace::familyNameOf(-1).isEmpty());
  // Maps each font index to the first of its family: 0 to 3 give 0, 4 to 7 give 4, 8 to 11 give 8,
  // while 12 and 13 stand alone. Index 14 gives 4 as well, although it has no standard font name
  // of its own.
  const int kBase[] = {0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 13, 4};
  for (int i = 0; i <= 14; ++i)
    EXPECT_EQ(ZuFTAdobeStdFontDBFace::baseIndex(i), kBase[i]) << i;
  // Index 6 is a styled face whose base is 4, and the family name carries no style.
  EXPECT_EQ(ZuFTAdobeStdFontDBFace::familyNameOf(6), QStringLiteral("Adobe Standard Helvetica"));
  EXPECT_EQ(ZuFTAdobeStdFontDBFace::familyNameOf(13),
            QStringLiteral("Adobe Standard ZapfDingbats"));

  // Lower case is accepted here. The two directions do not mirror each other's spelling: a blank
  // is read in "type 1", while formatName(2) writes a tilde.
  EXPECT_EQ(ZuFTFontDBFace::formatFromName(QStringLiteral("type 1")), 2);
  EXPECT_EQ(ZuFTFontDBFace::formatFromName(QStringLiteral("CID Type 1")), 4);
  EXPECT_EQ(ZuFTFontDBFace::formatFromName(QStringLiteral("Windows FNT")), 9);
  EXPECT_EQ(ZuFTFontDBFace::formatFromName(QStringLiteral("SFNT")), 0);
  EXPECT_EQ(ZuFTFontDBFace::formatName(2), QStringLiteral("Type~1"));
  EXPECT_EQ(ZuFTFontDBFace::formatName(12), QStringLiteral("Unknown"));

  // The blanks at the end, one here and two in the next name, belong to the expected strings;
  // trimming them in the lookup would fail these checks.
  EXPECT_EQ(ZuFTNames::platformName(3), QStringLiteral("TT_PLATFORM_MICROSOFT "));
  EXPECT_EQ(ZuFTNames::platformName(7), QStringLiteral("TT_PLATFORM_ADOBE  "));
  EXPECT_EQ(ZuFTNames::platformName(5), QStringLiteral("Unknown (5)"));
  // An id without a name is reported with its platform's short name and its number. An unknown
  // platform puts "Unknown" in that place too, hence the doubled word for platform 9 below.
  EXPECT_EQ(ZuFTNames::encodingIdName(4, 0), QStringLiteral("Unknown Custom (0)"));
  EXPECT_EQ(ZuFTNames::encodingIdName(1, 25), QStringLiteral("TT_MAC_ID_MALDIVIAN"));
  EXPECT_EQ(ZuFTNames::encodingIdName(1, 33), QStringLiteral("Unknown Mac (33)"));
  EXPECT_EQ(ZuFTNames::encodingIdName(3, 10), QStringLiteral("TT_MS_ID_UCS_4"));
  EXPECT_EQ(ZuFTNames::encodingIdName(3, 7), QStringLiteral("Unknown MS (7)"));
  EXPECT_EQ(ZuFTNames::encodingIdName(9, 1), QStringLiteral("Unknown Unknown (1)"));
  EXPECT_EQ(ZuFTNames::charmapEncodingName(FT_ENCODING_PRC), QStringLiteral("FT_ENCODING_PRC"));
  EXPECT_EQ(ZuFTNames::charmapEncodingName(FT_ENCODING_ADOBE_CUSTOM),
            QStringLiteral("FT_ENCODING_ADOBE_CUSTOM"));
  // The number of an unknown encoding is printed as a signed 32-bit value, so 0xFFFFFFFF reads -1.
  EXPECT_EQ(ZuFTNames::charmapEncodingName(0xFFFFFFFF), QStringLiteral("Unknown (-1)"));
}

}  // namespace
