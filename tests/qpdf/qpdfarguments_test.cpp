/*
 * Checks the argument lists and other plain values that the size-reduction options and the planned
 * security produce; no qpdf process is started. The tests set fields, build the list for an input
 * and an output name, and compare it joined into one line, so the order of the arguments is tested
 * along with their text. Other tests cover the conversions: profile codes to names and back, the
 * 19-byte stored form, the minimum PDF version and equality. Giving the same name for input and
 * output is what turns the output argument into --replace-input.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "qpdf/zupdffilesizereduceroptions.h"
#include "qpdf/zupdfplannedsecurity.h"

namespace {

using Options = ZuPDFFileSizeReducerOptions;

// The joined line loses the borders between arguments: the password "p w" is one list element but
// looks like two words there.
std::string joined(const QStringList& p_list) {
  return p_list.join(QLatin1Char(' ')).toStdString();
}

TEST(ReducerOptions, DefaultsGiveTheBasicLine) {
  const Options options;
  // For qpdf the "." behind --pages is the main input again and 1-z is its first to last page, so
  // the input is named once.
  EXPECT_EQ(joined(options.toQpdfArguments({}, "in.pdf", nullptr, "out.pdf")),
            "--remove-unreferenced-resources=auto --compress-streams=y --object-streams=preserve "
            "in.pdf --pages . 1-z -- out.pdf");
  // Ties the field defaults to the Basic profile: when one changes, the other has to follow.
  EXPECT_EQ(
      joined(Options::forProfile(Options::Basic).toQpdfArguments({}, "in.pdf", nullptr, "out.pdf")),
      joined(options.toQpdfArguments({}, "in.pdf", nullptr, "out.pdf")));
}

TEST(ReducerOptions, Profiles) {
  struct Case {
    int profile;
    const char* line;
  };
  // Each line holds the option part alone; the loop adds the file names and the page selection.
  // The unknown number 17 isn't an error but gives the same line as Basic and Custom.
  const Case cases[] = {
      {Options::Minimal,
       "--remove-unreferenced-resources=no --compress-streams=n --object-streams=preserve"},
      {Options::Basic,
       "--remove-unreferenced-resources=auto --compress-streams=y --object-streams=preserve"},
      {Options::Normal,
       "--remove-unreferenced-resources=yes --compress-streams=y --object-streams=generate"},
      {Options::Full,
       "--remove-unreferenced-resources=yes --compress-streams=y --object-streams=generate "
       "--optimize-images --oi-min-width=128 --oi-min-height=128 --oi-min-area=16384"},
      {Options::Maximal,
       "--remove-unreferenced-resources=yes --compress-streams=y --recompress-flate "
       "--compression-level=9 --object-streams=generate --optimize-images --oi-min-width=128 "
       "--oi-min-height=128 --oi-min-area=16384"},
      {Options::Custom,
       "--remove-unreferenced-resources=auto --compress-streams=y --object-streams=preserve"},
      {17, "--remove-unreferenced-resources=auto --compress-streams=y --object-streams=preserve"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(joined(Options::forProfile(c.profile).toQpdfArguments({}, "a", nullptr, "b")),
              std::string(c.line) + " a --pages . 1-z -- b")
        << c.profile;
  }
}

TEST(ReducerOptions, MaximalInPlaceWithProgress) {
  // The extra arguments from the caller come first, ahead of those of the profile. --replace-input
  // stands at the end, where the output name would be.
  EXPECT_EQ(joined(Options::forProfile(Options::Maximal)
                       .toQpdfArguments({"--progress"}, "/d/in.pdf", nullptr, "/d/in.pdf")),
            "--progress --remove-unreferenced-resources=yes --compress-streams=y "
            "--recompress-flate --compression-level=9 --object-streams=generate "
            "--optimize-images --oi-min-width=128 --oi-min-height=128 --oi-min-area=16384 "
            "/d/in.pdf --pages . 1-z -- --replace-input");
  // Paths that differ in letter case are different files.
  EXPECT_EQ(Options().toQpdfArguments({}, "/d/in.pdf", nullptr, "/d/IN.pdf").last(),
            QStringLiteral("/d/IN.pdf"));
}

TEST(ReducerOptions, PasswordAndMetaData) {
  const QString password = QStringLiteral("p w");
  Options options;
  EXPECT_EQ(joined(options.toQpdfArguments({}, "in.pdf", &password, "out.pdf")),
            "--remove-unreferenced-resources=auto --compress-streams=y --object-streams=preserve "
            "in.pdf --password=p w --pages . 1-z -- out.pdf");
  // Dropping the metadata changes the shape of the command: the main input becomes --empty and the
  // pages are fetched from in.pdf. An empty input has no encryption to pass on, hence
  // --copy-encryption. The password is then needed twice, for reading that encryption and for
  // opening the page source.
  options.removeMetaData = true;
  // This switch works in reverse of its argument: true adds nothing, false adds
  // --preserve-unreferenced.
  options.removeOrphanObjects = false;
  options.removePageLabels = true;
  EXPECT_EQ(joined(options.toQpdfArguments({}, "in.pdf", &password, "out.pdf")),
            "--preserve-unreferenced --remove-unreferenced-resources=auto --remove-page-labels "
            "--compress-streams=y --object-streams=preserve --copy-encryption=in.pdf "
            "--encryption-file-password=p w --empty --pages in.pdf --password=p w 1-z -- out.pdf");
  // Without a password the input's encryption, if any, is still copied.
  EXPECT_EQ(joined(options.toQpdfArguments({}, "in.pdf", nullptr, "in.pdf")),
            "--preserve-unreferenced --remove-unreferenced-resources=auto --remove-page-labels "
            "--compress-streams=y --object-streams=preserve --copy-encryption=in.pdf --empty "
            "--pages in.pdf 1-z -- --replace-input");
}

TEST(ReducerOptions, OutOfRangeValuesAddNothing) {
  Options options;
  // 3, -1 and 10 are outside what these settings accept, and each one drops its argument instead
  // of being clamped. The image limits aren't filtered like that: a width of 0 is written out as
  // it is.
  options.removeUnreferencedPageResources = 3;
  options.objectStreamsHandling = -1;
  options.compressLevel = 10;
  options.jpegCompressImages = true;
  options.jpegCompressImagesMinWidth = 0;
  EXPECT_EQ(joined(options.toQpdfArguments({}, "a", nullptr, "b")),
            "--compress-streams=y --optimize-images --oi-min-width=0 --oi-min-height=128 "
            "--oi-min-area=16384 a --pages . 1-z -- b");
  // A level in range is written even though recompressStreams is off.
  options.compressLevel = 1;
  EXPECT_TRUE(options.toQpdfArguments({}, "a", nullptr, "b")
                  .contains(QStringLiteral("--compression-level=1")));
}

TEST(ReducerOptions, ProfileNames) {
  // Codes that belong to no profile, here 5 and -2, are named "Default".
  const struct {
    int code;
    const char* name;
  } names[] = {{-1, "Custom"}, {0, "Minimal"}, {1, "Basic"},   {2, "Normal"},
               {3, "Full"},    {4, "Maximal"}, {5, "Default"}, {-2, "Default"}};
  for (const auto& n : names)
    EXPECT_EQ(ZuPDFFileSizeReducerOptions::profileName(n.code), QString(n.name)) << n.code;
  // A name without a match gives 2. The match depends on letter case: "custom" gives 2 instead of
  // -1, while "normal" would give 2 either way. Code 5 therefore doesn't survive a round trip, as
  // its name "Default" reads back as 2.
  const struct {
    const char* name;
    int code;
  } codes[] = {{"Custom", -1}, {"Minimal", 0}, {"Basic", 1},  {"Normal", 2}, {"Default", 2},
               {"Full", 3},    {"Maximal", 4}, {"normal", 2}, {"custom", 2}, {"", 2}};
  for (const auto& c : codes)
    EXPECT_EQ(ZuPDFFileSizeReducerOptions::profileFromName(c.name), c.code) << c.name;
}

TEST(ReducerOptions, ByteForm) {
  // Four bytes of flags, three single bytes and three four-byte numbers, high byte first. 00000080
  // is 128, for the smallest width and height, and 00004000 is 16384, for the area. Flags of 5 are
  // bits 0 and 2: removeOrphanObjects and compressUncompressedStreams, the two switches that start
  // switched on.
  EXPECT_EQ(ZuPDFFileSizeReducerOptions().toByteArray().toHex(),
            QByteArray("00000005000000000000800000008000004000"));

  ZuPDFFileSizeReducerOptions custom;
  custom.removeOrphanObjects = false;
  custom.removeUnreferencedPageResources = 2;
  custom.removePageLabels = true;
  custom.compressUncompressedStreams = false;
  custom.recompressStreams = true;
  custom.compressLevel = 7;
  custom.objectStreamsHandling = 1;
  custom.jpegCompressImages = true;
  custom.jpegCompressImagesMinWidth = 300;
  custom.jpegCompressImagesMinHeight = 0;
  custom.jpegCompressImagesMinArea = 16384;
  custom.removeMetaData = true;
  const QByteArray bytes = custom.toByteArray();
  ASSERT_EQ(bytes.size(), 19);
  // 0x3a is binary 111010: bits 1, 3, 4 and 5 for the four switches turned on above, with bits 0
  // and 2 cleared. Then follow the page resources (2), the level (7) and the object streams (1).
  EXPECT_EQ(bytes.left(7).toHex(), QByteArray("0000003a020701"));
  ZuPDFFileSizeReducerOptions back;
  back.fromByteArray(bytes);
  EXPECT_EQ(back.toQpdfArguments({}, "in.pdf", nullptr, "out.pdf"),
            custom.toQpdfArguments({}, "in.pdf", nullptr, "out.pdf"));
  EXPECT_EQ(back.toByteArray(), bytes);
  EXPECT_EQ(back.jpegCompressImagesMinArea, 16384);

  // Empty: unchanged. Short: read as far as it goes, the rest 0.
  ZuPDFFileSizeReducerOptions unchanged = custom;
  unchanged.fromByteArray(QByteArray());
  EXPECT_EQ(unchanged.toByteArray(), bytes);
  ZuPDFFileSizeReducerOptions shortForm;
  // Eight bytes end one byte into the width, which then reads as 0 and not as 300.
  shortForm.fromByteArray(bytes.left(8));
  EXPECT_FALSE(shortForm.removeOrphanObjects);
  EXPECT_EQ(shortForm.objectStreamsHandling, 1);
  EXPECT_EQ(shortForm.jpegCompressImagesMinWidth, 0);
  EXPECT_EQ(shortForm.jpegCompressImagesMinArea, 0);
  // Negative values of the small fields are sign-extended.
  ZuPDFFileSizeReducerOptions negative;
  // -3 takes one byte, 0xfd, which would come back as 253 if the sign were lost.
  negative.compressLevel = -3;
  ZuPDFFileSizeReducerOptions read;
  read.fromByteArray(negative.toByteArray());
  EXPECT_EQ(read.compressLevel, -3);
}

TEST(PlannedSecurity, Arguments) {
  ZuPDFPlannedSecurity security;
  // In its initial mode the object asks for nothing, so the list stays empty even though progress
  // is requested.
  EXPECT_TRUE(security.toQpdfArguments(nullptr, true, "f.pdf", "f.pdf").isEmpty());
  EXPECT_FALSE(security.needsRun());

  security.mode = ZuPDFPlannedSecurity::Remove;
  // A removal needs only the password that opens the file; this one must not show up in the line.
  security.password = QStringLiteral("ignored");
  const QString opened = QStringLiteral("old");
  EXPECT_EQ(joined(security.toQpdfArguments(&opened, true, "f.pdf", "f.pdf")),
            "--password=old --decrypt --progress --replace-input f.pdf");

  // A new password that is empty removes the security.
  security.mode = ZuPDFPlannedSecurity::NewPassword;
  security.password.clear();
  EXPECT_EQ(joined(security.toQpdfArguments(nullptr, false, "f.pdf", "t.pdf")),
            "--decrypt f.pdf t.pdf");

  security.password = QStringLiteral("Secret");
  // What follows the two passwords, user and owner, which get the same value. The "--" closes the
  // --encrypt group, so --allow-weak-crypto, a general option that qpdf wants for RC4, has to
  // stand behind it.
  const struct {
    int algorithm;
    const char* keyPart;
  } cases[] = {{ZuPDFPlannedSecurity::Aes256, "256 --"},
               {ZuPDFPlannedSecurity::Aes128, "128 --use-aes=y --"},
               {ZuPDFPlannedSecurity::Rc4_128, "128 --use-aes=n -- --allow-weak-crypto"},
               {ZuPDFPlannedSecurity::Rc4_40, "40 -- --allow-weak-crypto"}};
  for (const auto& c : cases) {
    security.algorithm = c.algorithm;
    EXPECT_EQ(joined(security.toQpdfArguments(nullptr, false, "f.pdf", "f.pdf")),
              std::string("--encrypt Secret Secret ") + c.keyPart + " --replace-input f.pdf");
  }
  // An empty opening password is no password.
  const QString none;
  EXPECT_EQ(security.toQpdfArguments(&none, false, "f.pdf", "t.pdf").first(),
            QStringLiteral("--encrypt"));
}

TEST(PlannedSecurity, MinimumVersionAndEquality) {
  ZuPDFPlannedSecurity security;
  EXPECT_EQ(security.minimumPdfVersion(), -1);
  security.mode = ZuPDFPlannedSecurity::NewPassword;
  // The algorithm is still the initial one here.
  EXPECT_EQ(security.minimumPdfVersion(), 17);
  security.algorithm = ZuPDFPlannedSecurity::Aes128;
  EXPECT_EQ(security.minimumPdfVersion(), 16);
  for (int algorithm : {ZuPDFPlannedSecurity::Rc4_128, ZuPDFPlannedSecurity::Rc4_40}) {
    // Both RC4 variants ask for no version until the metadata is left unencrypted, which moves the
    // answer from -1 to 15.
    security.algorithm = algorithm;
    security.encryptMetadata = true;
    EXPECT_EQ(security.minimumPdfVersion(), -1);
    security.encryptMetadata = false;
    EXPECT_EQ(security.minimumPdfVersion(), 15);
  }
  // The algorithm and the metadata flag left over from the loop gave 15 with a new password; the
  // mode is what decides first.
  security.mode = ZuPDFPlannedSecurity::Remove;
  EXPECT_EQ(security.minimumPdfVersion(), -1);

  ZuPDFPlannedSecurity a;
  ZuPDFPlannedSecurity b;
  EXPECT_TRUE(a == b);
  a.password = QStringLiteral("abc");
  b.password = QStringLiteral("ABC");
  EXPECT_TRUE(a != b);
  // With equal passwords the metadata flag is the one difference left.
  b.password = a.password;
  b.encryptMetadata = false;
  EXPECT_FALSE(a == b);
}

}  // namespace
