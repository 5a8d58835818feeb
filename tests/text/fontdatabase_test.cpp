#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <unistd.h>

#include <cstdlib>

#include <QSet>

#include "tests/common/fontsetups.h"
#include "tests/common/unprivileged.h"
#include "tests/text/fonttestutil.h"
#include "text/zuftfontfacecache.h"
#include "text/zuftfontfacesource.h"
#include "widgets/kit/zuftfontfacechooser.h"

namespace {

// Collects the log lines of one stretch of a test.
class LogCapture {
 public:
  LogCapture() {
    s_lines.clear();
    m_previous = qInstallMessageHandler(&LogCapture::handler);
  }
  ~LogCapture() { qInstallMessageHandler(m_previous); }
  static QStringList lines() { return s_lines; }
  static int countMentioning(const QString& p_text) {
    int n = 0;
    for (const QString& line : s_lines)
      n += line.contains(p_text) ? 1 : 0;
    return n;
  }

 private:
  static void handler(QtMsgType p_type, const QMessageLogContext&, const QString& p_message) {
    if (p_type == QtWarningMsg)
      s_lines.append(p_message);
  }
  static QStringList s_lines;
  QtMessageHandler m_previous;
};
QStringList LogCapture::s_lines;

QByteArray fileBytes(const QString& p_path) {
  QFile file(p_path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& p_path, const QByteArray& p_bytes) {
  QFile file(p_path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(p_bytes);
}

void putBigEndian32(QByteArray& p_bytes, int p_offset, quint32 p_value) {
  for (int i = 0; i < 4; ++i)
    p_bytes[p_offset + i] = char((p_value >> (24 - 8 * i)) & 0xFF);
}

QStringList pathsOf(const QList<ZuFTFontDBFace*>& p_faces) {
  QStringList paths;
  for (const ZuFTFontDBFace* face : p_faces)
    paths.append(QFileInfo(static_cast<const ZuFTFileFontDBFace*>(face)->path()).fileName());
  return paths;
}

TEST(FTFontDatabase, InstalledFontFilesAsFreeTypeReportsThem) {
  struct Row {
    QString path;
    const char* family;
    const char* style;
    int format;
    bool bold;
    bool italic;
    int weight;
  };
  const Row kRows[] = {
      {dejaVuSans(), "DejaVu Sans", "Book", 1, false, false, 400},
      {QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"), "DejaVu Sans",
       "Bold", 1, true, false, 700},
      {QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-ExtraLight.ttf"), "DejaVu Sans",
       "ExtraLight", 1, false, false, 200},
      {liberation("LiberationSans-Regular.ttf"), "Liberation Sans", "Regular", 1, false, false,
       400},
      {liberation("LiberationSans-Bold.ttf"), "Liberation Sans", "Bold", 1, true, false, 700},
      {liberation("LiberationSerif-Italic.ttf"), "Liberation Serif", "Italic", 1, false, true, 400},
      {wqyZenHei(), "WenQuanYi Zen Hei", "Regular", 1, false, false, 500},
      {urwOpenType("NimbusSans-Regular.otf"), "Nimbus Sans", "Regular", 3, false, false, 400},
      {urwType1("URWBookman-Light.pfb"), "URW Bookman", "Light", 2, false, false, 300},
      {urwType1("URWBookman-Demi.pfb"), "URW Bookman", "Demi", 2, false, false, 600},
      {urwType1("StandardSymbolsPS.pfb"), "Standard Symbols PS", "Regular", 2, false, false, 400},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.path.toStdString());
    const ZuFTFontDBFace* face = fileFace(row.path);
    ASSERT_NE(face, nullptr);
    DirectFace direct(row.path);
    ASSERT_NE(direct.face(), nullptr);
    EXPECT_EQ(face->family(), QString::fromLatin1(row.family));
    EXPECT_EQ(face->family(), QString::fromLatin1(direct.face()->family_name));
    EXPECT_EQ(face->style(), QString::fromLatin1(row.style));
    EXPECT_EQ(face->postScriptName(), QString::fromLatin1(FT_Get_Postscript_Name(direct.face())));
    EXPECT_EQ(face->format(), row.format);
    EXPECT_EQ(face->isBold(), row.bold);
    EXPECT_EQ(face->isItalic(), row.italic);
    EXPECT_EQ(face->weight(), row.weight);
    EXPECT_TRUE(face->hasCharmap());
    EXPECT_TRUE(face->isValid());
    EXPECT_EQ(face->digest().size(), 16);
    EXPECT_EQ(face->faceId(), 0);

    // The face handle and its metrics at 12 pt against the face FreeType opens itself.
    ZuFTFace* handle = ZuFTLibrary::instance()->face(face, true);
    ASSERT_NE(handle, nullptr);
    FT_Face ft = handle->ftFace();
    ASSERT_NE(ft, nullptr);
    EXPECT_EQ(ft->num_charmaps, direct.face()->num_charmaps);
    const ZuFTFaceMetrics metrics(handle, 12);
    const double scale = 12.0 / direct.face()->units_per_EM;
    EXPECT_EQ(metrics.unitsPerEm(), direct.face()->units_per_EM);
    EXPECT_DOUBLE_EQ(metrics.ascender(), direct.face()->ascender * scale);
    EXPECT_DOUBLE_EQ(metrics.descender(), direct.face()->descender * scale);
    EXPECT_DOUBLE_EQ(metrics.height(), direct.face()->height * scale);
    EXPECT_DOUBLE_EQ(metrics.underlinePosition(), direct.face()->underline_position * scale);
    EXPECT_DOUBLE_EQ(metrics.underlineThickness(), direct.face()->underline_thickness * scale);
    EXPECT_EQ(metrics.size26_6(), 768);
  }
  // A collection gives its first face only.
  int zenHei = 0;
  for (const ZuFTFontDBFace* face : startedFontLibrary()->database()->fileFaces())
    zenHei += face->family().startsWith(QLatin1String("WenQuanYi Zen Hei")) ? 1 : 0;
  EXPECT_EQ(zenHei, 1);
}

TEST(FTFontDatabase, StandardFacesFromTheEngineFontPrograms) {
  ZuFTFontDatabase* database = startedFontLibrary()->database();
  ASSERT_EQ(database->standardFaces().size(), 14);
  for (int i = 0; i < 14; ++i) {
    const ZuFTFontDBFace* face = database->faceById(i);
    ASSERT_NE(face, nullptr) << i;
    ASSERT_NE(face->asStandardFace(), nullptr);
    EXPECT_EQ(face->asStandardFace()->standardIndex(), i);
    EXPECT_EQ(face->displayName(),
              face->asStandardFace()->familyName() + QLatin1Char(' ') + face->style());
    EXPECT_TRUE(face->isValid());
  }
  EXPECT_EQ(database->faceById(14), nullptr);
  EXPECT_EQ(database->standardFamilies().size(), 5);
  EXPECT_EQ(database->standardFamilies().value(QStringLiteral("Adobe Standard Times")).size(), 4);

  const ZuFTFontDBFace* helveticaBold = database->faceById(5);
  EXPECT_EQ(helveticaBold->key(), QByteArray::fromHex("0305"));
  EXPECT_EQ(database->faceByKey(QByteArray::fromHex("0305")), helveticaBold);
  EXPECT_EQ(database->styledFace(database->faceById(7), 1), helveticaBold);  // the group decides
  EXPECT_EQ(database->styledFace(database->faceById(4), 2), database->faceById(7));
  EXPECT_EQ(database->styledFace(database->faceById(0), 3), database->faceById(2));
  EXPECT_EQ(database->styledFace(database->faceById(12), 1), nullptr);
  EXPECT_EQ(database->styledFace(database->faceById(13), 0), database->faceById(13));
  EXPECT_EQ(database->styledFace(database->faceById(8), 4), nullptr);
  EXPECT_TRUE(helveticaBold->debugText().contains(QStringLiteral(" adobeStdFont: Helvetica-Bold")));
}

TEST(FTFontDatabase, KeysOfFileFacesAndTheirLookup) {
  ZuFTFontDatabase* database = startedFontLibrary()->database();
  const ZuFTFontDBFace* face = fileFace(liberation("LiberationSans-Bold.ttf"));
  ASSERT_NE(face, nullptr);
  const QByteArray name = face->postScriptName().toUtf8();
  QByteArray expected = QByteArray::fromHex("01");
  QDataStream(&expected, QIODevice::Append) << qint32(name.size());
  expected.append(name);
  expected.append(QByteArray::fromHex("00000010"));
  expected.append(face->digest());
  EXPECT_EQ(face->key(), expected);
  EXPECT_EQ(database->faceByKey(face->key()), face);

  auto key = [](const QByteArray& p_name, const QByteArray& p_digest, bool p_cutAfterName) {
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(19);
    stream << qint8(1) << qint32(p_name.size());
    stream.writeRawData(p_name.constData(), p_name.size());
    if (!p_cutAfterName) {
      stream << qint32(p_digest.size());
      stream.writeRawData(p_digest.constData(), p_digest.size());
    }
    return bytes;
  };
  // A digest that matches no file falls back to the first face of that name.
  EXPECT_EQ(database->faceByKey(key(name, QByteArray(16, 'x'), false)), face);
  EXPECT_EQ(database->faceByKey(key(name, QByteArray(), true)), face);
  EXPECT_EQ(database->faceByKey(key(QByteArray(), face->digest(), false)), nullptr);
  EXPECT_EQ(database->faceByKey(key("NoSuchFace", face->digest(), false)), nullptr);
  EXPECT_EQ(database->faceByKey(QByteArray::fromHex("02")), nullptr);
  EXPECT_EQ(database->faceByKey(QByteArray()), nullptr);

  EXPECT_EQ(database->faceByPostScriptName(QStringLiteral("liberation sans-bold"),
                                           Qt::CaseInsensitive, true),
            face);
  EXPECT_EQ(database->faceByPostScriptName(QStringLiteral("liberationsans-bold"), Qt::CaseSensitive,
                                           false),
            nullptr);
}

TEST(FTFontDatabase, FamilyAndStyleLookups) {
  ZuFTFontDatabase* database = startedFontLibrary()->database();
  const ZuFTFontDBFace* regular = fileFace(liberation("LiberationSans-Regular.ttf"));
  const ZuFTFontDBFace* bold = fileFace(liberation("LiberationSans-Bold.ttf"));
  const ZuFTFontDBFace* italic = fileFace(liberation("LiberationSans-Italic.ttf"));
  const ZuFTFontDBFace* boldItalic = fileFace(liberation("LiberationSans-BoldItalic.ttf"));
  ASSERT_TRUE(regular && bold && italic && boldItalic);
  EXPECT_EQ(database->faceByFamily(QStringLiteral("liberation sans"), 1), nullptr);
  EXPECT_NE(database->faceByFamily(QStringLiteral("liberation sans"), 0), nullptr);
  EXPECT_EQ(database->faceByFamily(QStringLiteral("Liberation Sans"), 1),
            database->fileFamilies().value(QStringLiteral("Liberation Sans")).first());
  EXPECT_EQ(database->styledFace(regular, 1), bold);
  EXPECT_EQ(database->styledFace(bold, 0), regular);
  EXPECT_EQ(database->styledFace(regular, 2), italic);
  EXPECT_EQ(database->styledFace(italic, 3), boldItalic);
  EXPECT_EQ(database->styledFace(nullptr, 0), nullptr);
  // Only light and demi weights: the demi face (600) counts as bold, the light one as regular.
  const ZuFTFontDBFace* light = fileFace(urwType1("URWBookman-Light.pfb"));
  ASSERT_NE(light, nullptr);
  const ZuFTFontDBFace* styledBold = database->styledFace(light, 1);
  ASSERT_NE(styledBold, nullptr);
  EXPECT_EQ(styledBold->effectiveWeight(), 600);
  // WenQuanYi Zen Hei has one face of weight 500: regular, never bold.
  const ZuFTFontDBFace* zenHei = fileFace(wqyZenHei());
  EXPECT_EQ(database->styledFace(zenHei, 1), nullptr);
  EXPECT_EQ(database->styledFace(zenHei, 0), zenHei);

  ZuFTFontDatabase::StyleQuery query;
  query.familyMode = 0;
  query.family = QStringLiteral("Liberation Sans");
  query.weightMode = 1;
  query.weight = 650;
  query.ignoreItalic = 0;
  EXPECT_EQ(database->faceByStyle(query), bold);
  query.weight = 0;
  EXPECT_EQ(database->faceByStyle(query), nullptr);
  query.weight = 1001;
  EXPECT_EQ(database->faceByStyle(query), nullptr);
  query.weightMode = 2;
  query.italic = true;
  EXPECT_EQ(database->faceByStyle(query)->isItalic(), true);
  query.family = QStringLiteral("liberation sans");
  EXPECT_EQ(database->faceByStyle(query), nullptr);
  query.caseSensitive = false;
  EXPECT_NE(database->faceByStyle(query), nullptr);
  query.weightMode = 0;
  query.weight = 700;
  query.italic = false;
  EXPECT_EQ(database->faceByStyle(query), bold);
}

// A family name as a font list is given it, an alias ("Sans Serif") or a family this machine
// lacks ("Arial") among them, finds the regular face fontconfig puts in its place, as
// fc-match names it; the font lists' source shows that face.
TEST(FTFontDatabase, AFamilyNameFindsFontconfigsRegularFace) {
  ZuFTFontDatabase* database = startedFontLibrary()->database();
  ZuFTFontDatabaseFaceSource source(database);
  for (const char* name : {"Liberation Sans", "Sans Serif", "Serif", "Monospace", "Arial"}) {
    SCOPED_TRACE(name);
    QProcess match;
    match.start(QStringLiteral("fc-match"),
                {QStringLiteral("-f"), QStringLiteral("%{family[0]}"), QLatin1String(name)});
    ASSERT_TRUE(match.waitForFinished(30000));
    const QString expected = QString::fromUtf8(match.readAllStandardOutput()).trimmed();
    ASSERT_FALSE(expected.isEmpty());
    const ZuFTFontDBFace* face = database->familyMatch(QLatin1String(name));
    ASSERT_TRUE(face);
    EXPECT_EQ(face->family(), expected);
    EXPECT_FALSE(face->isItalic());
    EXPECT_LT(std::abs(face->effectiveWeight() - 400), 100) << face->effectiveWeight();
    const ZuFontFaceEntry* entry = source.nearestFamilyFace(QLatin1String(name));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->familyName, expected);
  }
  EXPECT_EQ(database->familyMatch(QString()), nullptr);
}

// A font of a name no installed family has (a document's own embedded face) is stood in for
// by an installed face of its design, as fontconfig's generic family of that design names it.
TEST(FTFontDatabase, AMissingFontOfAKnownDesignFindsAFaceOfThatDesign) {
  ZuFTFontDatabase* database = startedFontLibrary()->database();
  const struct {
    int design;
    const char* generic;
  } cases[] = {{1, "serif"}, {2, "sans-serif"}, {3, "monospace"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.generic);
    QProcess match;
    match.start(QStringLiteral("fc-match"),
                {QStringLiteral("-f"), QStringLiteral("%{family[0]}"), QLatin1String(c.generic)});
    ASSERT_TRUE(match.waitForFinished(30000));
    const QString expected = QString::fromUtf8(match.readAllStandardOutput()).trimmed();
    ASSERT_FALSE(expected.isEmpty());
    const ZuFTFontDBFace* face =
        database->nearestFace(QStringLiteral("QxvNoSuchFaceMT-Bold"), false, false, c.design);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->family(), expected);
    EXPECT_GE(face->effectiveWeight(), 600) << "the style the name carries";
  }
}

// Fonts of TeX's and URW's naming, which documents embed and this machine lacks under those
// names: the stand-in keeps the design (a typewriter face stays monospaced, a serif one serif),
// the weight and the slant, and is the face fontconfig gives for the family the name stands
// for ("NimbusRomNo9L" is fontconfig's "Nimbus Roman No9 L", an alias of Nimbus Roman) wherever
// fontconfig's answer is of that design; a math font gets a face with its signs. Before, every
// CM font became DejaVu Sans and NimbusRomNo9L DejaVu Serif. Run under the machine's font
// setup (Latin Modern installed) and under one of Liberation and URW faces only.
TEST(FTFontDatabase, TeXAndURWFontsKeepTheirDesign) {
  ZuFTFontDatabase* database = startedFontLibrary()->database();
  using D = ZuFTFontDatabase::Design;
  const int anyText = -1;
  const struct {
    const char* name;
    int design;
    bool bold;
    bool italic;
    const char* family;  // what fontconfig is asked, with the style
    QString signs;       // characters the face must have
  } cases[] = {
      {"CMR10", D::SerifDesign, false, false, "LM Roman 10", QString()},
      {"CMTT10", D::MonoDesign, false, false, "LM Mono 10", QString()},
      {"CMB10", D::SerifDesign, true, false, "LM Roman Demi 10:bold", QString()},
      {"CMBX12", D::SerifDesign, true, false, "LM Roman 12:bold", QString()},
      {"CMSLTT10", D::MonoDesign, false, true, "LM Mono Slanted 10:italic", QString()},
      {"CMSS10", D::SansDesign, false, false, "LM Sans 10", QString()},
      {"CMSY10", anyText, false, false, "Latin Modern Math", QString::fromUtf8("−×≤∞∈")},
      {"NimbusRomNo9L-Regu", D::SerifDesign, false, false, "Nimbus Roman No9 L", QString()},
      {"NimbusRomNo9L-Medi", D::SerifDesign, true, false, "Nimbus Roman No9 L:bold", QString()},
      {"NimbusSanL-Bold", D::SansDesign, true, false, "Nimbus Sans L:bold", QString()},
      {"NimbusMonL-ReguObli", D::MonoDesign, false, true, "Nimbus Mono L:italic", QString()},
      {"URWPalladioL-Roma", D::SerifDesign, false, false, "URW Palladio L", QString()},
      {"LMRoman10-Regular", D::SerifDesign, false, false, "LM Roman 10", QString()},
      {"ABCDEF+CMR10", D::SerifDesign, false, false, "LM Roman 10", QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QString missing;
    const ZuFTFontDBFace* face =
        database->nearestFace(QLatin1String(c.name), false, false, 0, c.signs, &missing);
    ASSERT_TRUE(face);
    const auto* file = dynamic_cast<const ZuFTFileFontDBFace*>(face);
    ASSERT_TRUE(file) << face->displayName().toStdString();
    SCOPED_TRACE(face->displayName().toStdString());
    const int design = database->designOfFace(face);
    if (c.design == anyText)
      EXPECT_NE(design, int(D::SymbolDesign));
    else
      EXPECT_EQ(design, c.design);
    EXPECT_EQ(face->effectiveWeight() >= 600, c.bold) << face->effectiveWeight();
    // Latin Modern's slanted faces are upright ones of a family of their own.
    EXPECT_EQ(face->isItalic() || face->family().contains(QLatin1String("Slanted")), c.italic);
    EXPECT_EQ(missing.toStdString(), "");
    // A standalone face (the text box's stand-in on another machine) is the same one.
    EXPECT_EQ(database->standInFor(QLatin1String(c.name), false, false), face);

    QProcess match;
    match.start(QStringLiteral("fc-match"),
                {QStringLiteral("-f"), QStringLiteral("%{file}"), QLatin1String(c.family)});
    ASSERT_TRUE(match.waitForFinished(30000));
    const QString answer = QString::fromUtf8(match.readAllStandardOutput()).trimmed();
    const ZuFTFontDBFace* answered = fileFace(answer);
    // Where fontconfig has a face of the design for the family, it is the one chosen (of the
    // same family and style: fontconfig may name the same face in another file format).
    if (answered && !fontsetups::fewFonts() &&
        (c.design == anyText || database->designOfFace(answered) == c.design)) {
      EXPECT_EQ(face->displayName().toStdString(), answered->displayName().toStdString())
          << "fontconfig's face for " << c.family << ": " << answer.toStdString();
    }
  }
}

// The same table under the machine's own font setup and under one of Liberation and URW faces
// only, where neither Latin Modern nor DejaVu is there.
TEST(FTFontDatabase, TeXAndURWFontsUnderTwoFontSetups) {
  fontsetups::runUnderBothSetups("FTFontDatabase.TeXAndURWFontsKeepTheirDesign");
}

TEST(FTFontDatabase, DirectoriesFromTheSettingAndTheirSubfolders) {
  const auto pairs =
      ZuFTFontDatabase::extraDirectoryPairs(QStringLiteral("C:/myfontsR|D:/more |X||"));
  ASSERT_EQ(pairs.size(), 2);
  EXPECT_EQ(pairs.at(0), ZuFTFontDatabase::DirectoryPair(QStringLiteral("C:/myfonts"), true));
  EXPECT_EQ(pairs.at(1), ZuFTFontDatabase::DirectoryPair(QStringLiteral("D:/more"), false));

  QTemporaryDir dir;
  const QString root = dir.path();
  ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("a/b")));
  ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("c")));
  ASSERT_TRUE(QDir(root).mkpath(QStringLiteral(".hidden")));
  ASSERT_EQ(symlink(qPrintable(root), qPrintable(root + QStringLiteral("/a/up"))), 0);
  const QStringList expanded =
      ZuFTFontDatabase::expandDirectories({{root, true},
                                           {root + QStringLiteral("/c"), false},
                                           {root + QStringLiteral("/missing"), true}});
  EXPECT_EQ(QSet<QString>(expanded.begin(), expanded.end()),
            QSet<QString>({root, root + QStringLiteral("/a"), root + QStringLiteral("/a/b"),
                           root + QStringLiteral("/c")}));
  EXPECT_EQ(expanded.first(), root);
  EXPECT_EQ(ZuFTFontDatabase::expandDirectories({{root, false}}), QStringList{root});

  // The system's directories are those fontconfig knows, the installed fonts among them.
  const QStringList system = ZuFTFontDatabase::fontDirectories();
  EXPECT_TRUE(system.contains(QStringLiteral("/usr/share/fonts/truetype/dejavu")));
}

// A folder of damaged font files beside good ones: every good face is listed, every bad file
// is skipped with a log line, and nothing stops the scan.
TEST(FTFontDatabase, DamagedFilesAreSkippedAndLogged) {
  QTemporaryDir dir;
  const QString root = dir.path();
  const QByteArray dejaVu = fileBytes(dejaVuSans());
  const QByteArray zenHei = fileBytes(wqyZenHei());
  ASSERT_FALSE(dejaVu.isEmpty());
  ASSERT_GT(zenHei.size(), 24);
  writeFile(root + QStringLiteral("/good.ttf"), dejaVu);
  writeFile(root + QStringLiteral("/truncated.ttf"), dejaVu.left(700));
  writeFile(root + QStringLiteral("/empty.ttf"), QByteArray());
  QByteArray wrongMagic = dejaVu;
  wrongMagic.replace(0, 4, "XXXX");
  writeFile(root + QStringLiteral("/magic.ttf"), wrongMagic);
  // A collection whose offset table sends its first face beyond the file.
  QByteArray badFirst = zenHei;
  putBigEndian32(badFirst, 12, 0x7FFFFF00);
  writeFile(root + QStringLiteral("/badoffset.ttc"), badFirst);
  // A collection whose second face is damaged: its first face is still good.
  QByteArray badSecond = zenHei;
  putBigEndian32(badSecond, 16, 0x7FFFFF00);
  writeFile(root + QStringLiteral("/badsecond.ttc"), badSecond);
  ASSERT_EQ(symlink("loop2.ttf", qPrintable(root + QStringLiteral("/loop1.ttf"))), 0);
  ASSERT_EQ(symlink("loop1.ttf", qPrintable(root + QStringLiteral("/loop2.ttf"))), 0);
  writeFile(root + QStringLiteral("/nodot"), dejaVu);  // no dot: not a font file name
  ASSERT_TRUE(QDir(root).mkdir(QStringLiteral("sub.ttf")));

  ZuFTLibrary* library = startedFontLibrary();
  QList<ZuFTFontDBFace*> faces;
  {
    LogCapture log;
    faces = ZuFTFontDatabase::scanDirectories(library->library(), {root}, nullptr, nullptr);
    for (const char* bad :
         {"truncated.ttf", "empty.ttf", "magic.ttf", "badoffset.ttc", "loop1.ttf", "loop2.ttf"})
      EXPECT_EQ(LogCapture::countMentioning(root + QLatin1Char('/') + QLatin1String(bad)), 1)
          << bad;
    EXPECT_EQ(LogCapture::countMentioning(QStringLiteral("nodot")), 0);
  }
  EXPECT_EQ(pathsOf(faces),
            QStringList({QStringLiteral("badsecond.ttc"), QStringLiteral("good.ttf")}));
  qDeleteAll(faces);

  // An unreadable file, as an ordinary user sees it.
  writeFile(root + QStringLiteral("/unreadable.ttf"), dejaVu);
  ASSERT_TRUE(
      QFile::setPermissions(root + QStringLiteral("/unreadable.ttf"), QFileDevice::WriteOwner));
  QFile::setPermissions(root,
                        QFile::permissions(root) | QFileDevice::ReadOther | QFileDevice::ExeOther);
  for (const QString& name : QDir(root).entryList(QDir::Files))
    QFile::setPermissions(root + QLatin1Char('/') + name,
                          QFile::permissions(root + QLatin1Char('/') + name) |
                              (name == QLatin1String("unreadable.ttf") ? QFileDevice::Permissions()
                                                                       : QFileDevice::ReadOther));
  letOthersReach(root);
  const int result = runUnprivileged([&]() {
    FT_Library own = nullptr;
    if (FT_Init_FreeType(&own) != 0)
      return 1;
    LogCapture log;
    const QList<ZuFTFontDBFace*> seen =
        ZuFTFontDatabase::scanDirectories(own, {root}, nullptr, nullptr);
    const bool ok = pathsOf(seen) == QStringList({QStringLiteral("badsecond.ttc"),
                                                  QStringLiteral("good.ttf")}) &&
                    LogCapture::countMentioning(root + QStringLiteral("/unreadable.ttf")) == 1;
    return ok ? 0 : 2;
  });
  EXPECT_EQ(result, 0);
}

// The scan keeps what it read of each font file in the user's cache folder: a second scan
// reads no byte of a file that is unchanged by path, size and modification time (here its
// bytes were even spoilt behind the scan's back, keeping size and time), and reads a changed
// one again. A file gone from the folders leaves the cache.
TEST(FTFontDatabase, ASecondScanReadsOnlyTheFilesThatChanged) {
  QTemporaryDir dir;
  const QString root = dir.filePath(QStringLiteral("fonts"));
  ASSERT_TRUE(QDir().mkpath(root));
  const QString cacheFile = dir.filePath(QStringLiteral("cache/PDFQuillmark2/font-faces"));
  const QByteArray dejaVu = fileBytes(dejaVuSans());
  const QByteArray liberationSerif = fileBytes(liberation("LiberationSerif-Regular.ttf"));
  ASSERT_FALSE(dejaVu.isEmpty());
  ASSERT_FALSE(liberationSerif.isEmpty());
  const QString kept = root + QStringLiteral("/kept.ttf");
  const QString changed = root + QStringLiteral("/changed.ttf");
  const QString removed = root + QStringLiteral("/removed.ttf");
  writeFile(kept, dejaVu);
  writeFile(changed, dejaVu);
  writeFile(removed, dejaVu);
  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  auto scan = [&](bool p_withCache, int* p_entries) {
    ZuFTFontFaceCache cache(p_withCache ? cacheFile : QString());
    cache.load();
    QList<ZuFTFontDBFace*> faces =
        ZuFTFontDatabase::scanDirectories(library, {root}, nullptr, nullptr, &cache);
    EXPECT_TRUE(cache.save());
    if (p_entries)
      *p_entries = cache.entryCount();
    QMap<QString, QPair<QString, QByteArray>> byFile;
    for (ZuFTFontDBFace* face : faces)
      byFile.insert(QFileInfo(static_cast<ZuFTFileFontDBFace*>(face)->path()).fileName(),
                    {face->family(), face->digest()});
    qDeleteAll(faces);
    return byFile;
  };
  int entries = 0;
  const auto first = scan(true, &entries);
  ASSERT_EQ(first.size(), 3);
  EXPECT_EQ(entries, 3);
#ifdef PDFQ_FUZZ_CORPUS_DIR
  // The cache file of three faces is the seed of the cache's fuzz target (tools/fuzz.sh).
  const QString seeds = QStringLiteral(PDFQ_FUZZ_CORPUS_DIR "/font_face_cache");
  ASSERT_TRUE(QDir().mkpath(seeds));
  QFile::remove(seeds + QStringLiteral("/three-faces"));
  ASSERT_TRUE(QFile::copy(cacheFile, seeds + QStringLiteral("/three-faces")));
#endif
  const QByteArray dejaVuDigest = QCryptographicHash::hash(dejaVu, QCryptographicHash::Md5);
  EXPECT_EQ(first.value(QStringLiteral("kept.ttf")).second, dejaVuDigest);

  // Same size and time, other bytes: only a scan that reads the file could tell.
  const QDateTime keptTime = QFileInfo(kept).lastModified();
  writeFile(kept, QByteArray(dejaVu.size(), 'x'));
  {
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(keptTime, QFileDevice::FileModificationTime));
  }
  writeFile(changed, liberationSerif);
  ASSERT_TRUE(QFile::remove(removed));

  const auto second = scan(true, &entries);
  EXPECT_EQ(second.value(QStringLiteral("kept.ttf")),
            qMakePair(QStringLiteral("DejaVu Sans"), dejaVuDigest))
      << "the unchanged file is taken from the cache";
  EXPECT_EQ(second.value(QStringLiteral("changed.ttf")),
            qMakePair(QStringLiteral("Liberation Serif"),
                      QCryptographicHash::hash(liberationSerif, QCryptographicHash::Md5)));
  EXPECT_FALSE(second.contains(QStringLiteral("removed.ttf")));
  EXPECT_EQ(entries, 2);
  // Without the cache the spoilt file is read, and gives no face.
  EXPECT_FALSE(scan(false, nullptr).contains(QStringLiteral("kept.ttf")));
  // A damaged cache file is no cache: every file is read.
  writeFile(cacheFile, QByteArray("ZUFC and then nothing of use"));
  EXPECT_FALSE(scan(true, nullptr).contains(QStringLiteral("kept.ttf")));
  FT_Done_FreeType(library);
}

// The start as the program makes it: the standard faces at once, the files off the GUI thread,
// and a chooser made before the scan ended lists the files' families once it has.
TEST(FTFontLibraryStart, DatabaseFillsLaterAndTheChoosersFollow) {
  ZuFTLibrary* library = ZuFTLibrary::instance();
  if (library->database())
    ZuFTStartup::stopFontLibrary();
  ASSERT_EQ(library->database(), nullptr);
  ASSERT_TRUE(ZuFTStartup::startFontLibrary(nullptr));
  ASSERT_NE(library->database(), nullptr);
  EXPECT_EQ(library->database()->standardFaces().size(), 14);
  EXPECT_FALSE(library->isFontDatabaseFilled());  // the scan hands over on this thread only
  ASSERT_NE(ZuFTFontDatabaseFaceSource::installed(), nullptr);
  EXPECT_EQ(&ZuFontFaceSource::instance(), ZuFTFontDatabaseFaceSource::installed());

  ZuFTFontFaceChooser chooser(nullptr, {});
  const int rowsBefore = chooser.familyModel()->rowCount();
  EXPECT_TRUE(chooser.familyModel()->findItems(QStringLiteral("DejaVu Sans")).isEmpty());
  EXPECT_FALSE(
      chooser.familyModel()->findItems(QStringLiteral("Adobe Standard Helvetica")).isEmpty());
  const ZuFontFaceEntry* helvetica = ZuFontFaceSource::instance()
                                         .standardFamilies()
                                         .value(QStringLiteral("Adobe Standard Helvetica"))
                                         .first();
  chooser.setCurrentFontFace(helvetica, false);

  library->waitForFontDatabase();
  EXPECT_TRUE(library->isFontDatabaseFilled());
  EXPECT_GT(library->database()->fileFaces().size(), 50);
  EXPECT_GT(chooser.familyModel()->rowCount(), rowsBefore);
  EXPECT_FALSE(chooser.familyModel()->findItems(QStringLiteral("DejaVu Sans")).isEmpty());
  EXPECT_EQ(chooser.currentFontFace(), helvetica);
  // The rows between the groups are drawn in characters an installed face has.
  int separators = 0;
  for (int row = 0; row < chooser.familyModel()->rowCount(); ++row) {
    const QStandardItem* item = chooser.familyModel()->item(row);
    if (item->flags() != Qt::NoItemFlags)
      continue;
    ++separators;
    for (const uint code : item->text().toUcs4())
      EXPECT_NE(library->database()->faceWithCharacter(code, nullptr), nullptr) << std::hex << code;
  }
  EXPECT_GT(separators, 0);
  const auto& families = ZuFontFaceSource::instance().families();
  ASSERT_TRUE(families.contains(QStringLiteral("Liberation Sans")));
  const ZuFontFaceEntry* regular =
      ZuFontFaceSource::instance().findFamilyFace(QStringLiteral("Liberation Sans"));
  ASSERT_NE(regular, nullptr);
  EXPECT_EQ(regular->styleName, QStringLiteral("Regular"));
  const ZuFontFaceEntry* bold = ZuFontFaceSource::instance().styledFace(regular, 1);
  ASSERT_NE(bold, nullptr);
  EXPECT_EQ(
      ZuFTFontDatabaseFaceSource::installed()->dbFace(bold),
      library->database()->styledFace(ZuFTFontDatabaseFaceSource::installed()->dbFace(regular), 1));

  // A stop while the scan still runs ends it cleanly.
  ZuFTStartup::stopFontLibrary();
  EXPECT_EQ(library->database(), nullptr);
  ASSERT_TRUE(ZuFTStartup::startFontLibrary(nullptr));
  ZuFTStartup::stopFontLibrary();
  ASSERT_TRUE(ZuFTStartup::startFontLibrary(nullptr));
  library->waitForFontDatabase();
}

}  // namespace

// Fonts documents name without embedding them, each with a line of its text: the stand-in is
// of the font's design (never a symbol face for text) and has every character of the line.
// Run under the font setup the process was started with; the test below starts it under the
// machine's setup and under one of Liberation and URW faces only.
TEST(FTFontDatabase, AStandInHasTheFontsDesignAndItsCharacters) {
  ZuFTFontDatabase* database = startedFontLibrary()->database();
  const bool fewFonts = fontsetups::fewFonts();
  const QString latin = QStringLiteral("Quick brown fox: 1,50 € – Ünïcödé ÿ");
  const QString greekCyrillic = QStringLiteral("Αλφα Βήτα, Жёлтый шрифт");
  const QString cjk = QString::fromUtf8("日本語の文字");
  using D = ZuFTFontDatabase::Design;
  const struct {
    const char* name;
    int design;
    QString text;
  } cases[] = {
      {"SegoeUI", D::SansDesign, latin},
      {"Segoe UI", D::SansDesign, greekCyrillic},
      {"Calibri", D::SansDesign, latin},
      {"Calibri-Bold", D::SansDesign, greekCyrillic},
      {"Cambria", D::SerifDesign, latin},
      {"Consolas", D::MonoDesign, latin},
      {"ArialMT", D::SansDesign, latin},
      {"TimesNewRomanPSMT", D::SerifDesign, greekCyrillic},
      {"CourierNewPS-BoldMT", D::MonoDesign, latin},
      {"Verdana", D::SansDesign, latin},
      {"Georgia", D::SerifDesign, latin},
      {"ABCDEF+Inconsolata", D::MonoDesign, latin},
      {"Helvetica", D::SansDesign, latin},
      {"DejaVuSans", D::SansDesign, greekCyrillic},
      {"MicrosoftYaHei", D::SansDesign, cjk},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ZuFTFontDatabase::designOfName(QLatin1String(c.name)), c.design);
    QString missing;
    const ZuFTFontDBFace* face =
        database->nearestFace(QLatin1String(c.name), false, false, 0, c.text, &missing);
    ASSERT_TRUE(face);
    SCOPED_TRACE(face->displayName().toStdString());
    EXPECT_EQ(database->designOfFace(face), c.design);
    if (fewFonts && c.text == cjk) {
      // No face of this setup has them: the nearest face of the design, and the characters it
      // lacks for the user.
      EXPECT_EQ(missing, cjk);
      continue;
    }
    EXPECT_EQ(missing.toStdString(), "");
    // The face the text is drawn with has every character (fontconfig's word checked by the
    // face's own character map).
    ZuFTFace* opened = ZuFTLibrary::instance()->face(face, true);
    ASSERT_TRUE(opened);
    for (const uint code : c.text.toUcs4()) {
      if (code > 32) {
        EXPECT_NE(FT_Get_Char_Index(opened->ftFace(), code), 0u) << "U+" << std::hex << code;
      }
    }
    // A saved text box of that face on a machine without it is drawn in the same stand-in's
    // design, never in a symbol face.
    const ZuFTFontDBFace* standIn = database->standInFor(QLatin1String(c.name), false, false);
    ASSERT_TRUE(standIn);
    EXPECT_NE(database->designOfFace(standIn), int(D::SymbolDesign));
  }
  // A symbol font asked for by its name finds a symbol face, which no text face is.
  EXPECT_EQ(ZuFTFontDatabase::designOfName(QStringLiteral("ZapfDingbats")), D::SymbolDesign);
  const ZuFTFontDBFace* dingbats =
      database->nearestFace(QStringLiteral("Wingdings"), false, false, D::SymbolDesign);
  if (dingbats) {
    EXPECT_EQ(database->designOfFace(dingbats), D::SymbolDesign)
        << dingbats->displayName().toStdString();
  }
}

// The same table under the machine's own font setup and under one of Liberation and URW faces
// only: there an unknown sans serif name used to find the Dingbats face.
TEST(FTFontDatabase, StandInsUnderTwoFontSetups) {
  fontsetups::runUnderBothSetups("FTFontDatabase.AStandInHasTheFontsDesignAndItsCharacters");
}
