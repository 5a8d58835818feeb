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

// Runs the test p_test of this executable once under each setup; every run must pass.
inline void runUnderBothSetups(const char* p_test) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString few = dir.filePath(QStringLiteral("fonts.conf"));
  {
    QFile conf(few);
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write(QStringLiteral("<?xml version=\"1.0\"?>\n"
                              "<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                              "<fontconfig>\n"
                              "  <dir>/usr/share/fonts/truetype/liberation</dir>\n"
                              "  <dir>/usr/share/fonts/opentype/urw-base35</dir>\n"
                              "  <cachedir>%1</cachedir>\n"
                              "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
                              "</fontconfig>\n")
                   .arg(dir.filePath(QStringLiteral("cache")))
                   .toUtf8());
  }
  ASSERT_TRUE(QFile::exists(QStringLiteral("/usr/share/fonts/opentype/urw-base35/D050000L.otf")))
      << "fonts-urw-base35";
  ASSERT_TRUE(QFile::exists(
      QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf")))
      << "fonts-liberation";
  const struct {
    const char* setup;
    QString file;
  } setups[] = {{"machine", QStringLiteral("/etc/fonts/fonts.conf")}, {"liberation-urw", few}};
  for (const auto& s : setups) {
    SCOPED_TRACE(s.setup);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FONTCONFIG_FILE"), s.file);
    env.insert(QStringLiteral("PDFQ_TEST_FONT_SETUP"), QLatin1String(s.setup));
    // A home of its own: the font library's cache of scanned faces is not shared.
    const QString home = dir.filePath(QLatin1String(s.setup));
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
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
  }
}

}  // namespace fontsetups
