#pragma once

// The two font setups stand-in tests run under, each in a process of its own started with
// FONTCONFIG_FILE: the machine's own, and one of Liberation and URW faces only (no DejaVu, no
// face for Chinese or Japanese), where fontconfig's nearest face of an unknown name can be a
// symbol face.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace fontsetups {

// The setup the process runs under: "liberation-urw" or "machine".
inline bool fewFonts() {
  return qgetenv("PDFQ_TEST_FONT_SETUP") == "liberation-urw";
}

// The font configuration file of the setup of Liberation and URW faces only, in p_dir.
inline QString fewFontsConfig(const QTemporaryDir& p_dir) {
  const QString few = p_dir.filePath(QStringLiteral("fonts.conf"));
  QFile conf(few);
  if (!conf.exists() && conf.open(QIODevice::WriteOnly))
    conf.write(QStringLiteral("<?xml version=\"1.0\"?>\n"
                              "<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                              "<fontconfig>\n"
                              "  <dir>/usr/share/fonts/truetype/liberation</dir>\n"
                              "  <dir>/usr/share/fonts/opentype/urw-base35</dir>\n"
                              "  <cachedir>%1</cachedir>\n"
                              "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
                              "</fontconfig>\n")
                   .arg(p_dir.filePath(QStringLiteral("cache")))
                   .toUtf8());
  return few;
}

// Runs the tests p_test names (a filter) of this executable in a child under the setup of
// Liberation and URW faces only (p_fewFonts) or under the machine's own, with p_extra added to
// its environment; every test must pass.
inline void runUnderSetup(bool p_fewFonts,
                          const char* p_test,
                          const QProcessEnvironment& p_extra = QProcessEnvironment()) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QFile::exists(QStringLiteral("/usr/share/fonts/opentype/urw-base35/D050000L.otf")))
      << "fonts-urw-base35";
  ASSERT_TRUE(QFile::exists(
      QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf")))
      << "fonts-liberation";
  const char* setup = p_fewFonts ? "liberation-urw" : "machine";
  SCOPED_TRACE(setup);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(p_extra);
  env.insert(QStringLiteral("FONTCONFIG_FILE"),
             p_fewFonts ? fewFontsConfig(dir) : QStringLiteral("/etc/fonts/fonts.conf"));
  env.insert(QStringLiteral("PDFQ_TEST_FONT_SETUP"), QLatin1String(setup));
  // A home of its own: the font library's cache of scanned faces is not shared.
  const QString home = dir.filePath(QLatin1String(setup));
  ASSERT_TRUE(QDir().mkpath(home));
  env.insert(QStringLiteral("HOME"), home);
  env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
  env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
  QProcess child;
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=") + QLatin1String(p_test)});
  ASSERT_TRUE(child.waitForFinished(170000));
  const std::string output = QString::fromUtf8(child.readAll()).toStdString();
  EXPECT_EQ(child.exitCode(), 0) << output;
  // Every test the filter names passed, and it named some.
  EXPECT_NE(output.find("[  PASSED  ] "), std::string::npos) << output;
  EXPECT_EQ(output.find("[  PASSED  ] 0 tests"), std::string::npos) << output;
}

// Runs the tests p_test names once under each setup; every run must pass.
inline void runUnderBothSetups(const char* p_test) {
  runUnderSetup(false, p_test);
  runUnderSetup(true, p_test);
}

}  // namespace fontsetups
