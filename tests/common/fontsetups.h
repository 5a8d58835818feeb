#pragma once

// The font setups stand-in tests run under, each in a process of its own started with
// FONTCONFIG_FILE: the machine's own; one of Liberation and URW faces only (no DejaVu, no face
// for Chinese or Japanese), where fontconfig's nearest face of an unknown name can be a symbol
// face; and one of DejaVu faces only, whose widths are nothing like a TeX or Times font's.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace fontsetups {

// The setup the process runs under: "liberation-urw", "dejavu" or "machine".
inline bool fewFonts() {
  return qgetenv("PDFQ_TEST_FONT_SETUP") == "liberation-urw";
}
inline bool dejaVuOnly() {
  return qgetenv("PDFQ_TEST_FONT_SETUP") == "dejavu";
}

// A font configuration file in p_dir that lists the folders p_dirs and what the machine's
// configuration adds to them, without TeX's folders when p_withoutTeX is set.
inline QString configWithFolders(const QTemporaryDir& p_dir,
                                 const QStringList& p_dirs,
                                 bool p_withoutTeX) {
  const QString path = p_dir.filePath(QStringLiteral("fonts.conf"));
  QFile conf(path);
  QString folders;
  for (const QString& folder : p_dirs)
    folders += QStringLiteral("  <dir>%1</dir>\n").arg(folder);
  if (!conf.exists() && conf.open(QIODevice::WriteOnly))
    conf.write(QStringLiteral("<?xml version=\"1.0\"?>\n"
                              "<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                              "<fontconfig>\n"
                              "%1"
                              "  <cachedir>%2</cachedir>\n"
                              "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
                              "%3"
                              "</fontconfig>\n")
                   .arg(folders, p_dir.filePath(QStringLiteral("cache")),
                        p_withoutTeX ? QStringLiteral("  <selectfont><rejectfont><glob>"
                                                      "/usr/share/texmf/*</glob></rejectfont>"
                                                      "</selectfont>\n")
                                     : QString())
                   .toUtf8());
  return path;
}

// The font configuration file of the setup of Liberation and URW faces, in p_dir (the
// machine's configuration adds TeX's Latin Modern faces to it where they are installed).
inline QString fewFontsConfig(const QTemporaryDir& p_dir) {
  return configWithFolders(p_dir,
                           {QStringLiteral("/usr/share/fonts/truetype/liberation"),
                            QStringLiteral("/usr/share/fonts/opentype/urw-base35")},
                           false);
}

// The font configuration file of a machine with the DejaVu faces only (no Latin Modern, no
// Times or Helvetica design), in p_dir.
inline QString dejaVuConfig(const QTemporaryDir& p_dir) {
  return configWithFolders(p_dir, {QStringLiteral("/usr/share/fonts/truetype/dejavu")}, true);
}

// Runs the tests p_test names (a filter) of this executable in a child under a setup: the
// machine's own, Liberation and URW faces only, or DejaVu faces only; with p_extra added to its
// environment; every test must pass.
enum class Setup { Machine, LiberationUrw, DejaVu };

inline void runUnderSetup(Setup p_setup,
                          const char* p_test,
                          const QProcessEnvironment& p_extra = QProcessEnvironment()) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QFile::exists(QStringLiteral("/usr/share/fonts/opentype/urw-base35/D050000L.otf")))
      << "fonts-urw-base35";
  ASSERT_TRUE(QFile::exists(
      QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf")))
      << "fonts-liberation";
  ASSERT_TRUE(QFile::exists(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf")))
      << "fonts-dejavu";
  const char* setup = p_setup == Setup::LiberationUrw ? "liberation-urw"
                      : p_setup == Setup::DejaVu      ? "dejavu"
                                                      : "machine";
  SCOPED_TRACE(setup);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(p_extra);
  env.insert(QStringLiteral("FONTCONFIG_FILE"),
             p_setup == Setup::LiberationUrw ? fewFontsConfig(dir)
             : p_setup == Setup::DejaVu      ? dejaVuConfig(dir)
                                             : QStringLiteral("/etc/fonts/fonts.conf"));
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

inline void runUnderSetup(bool p_fewFonts,
                          const char* p_test,
                          const QProcessEnvironment& p_extra = QProcessEnvironment()) {
  runUnderSetup(p_fewFonts ? Setup::LiberationUrw : Setup::Machine, p_test, p_extra);
}

// Runs the tests p_test names once under each setup; every run must pass.
inline void runUnderBothSetups(const char* p_test) {
  runUnderSetup(false, p_test);
  runUnderSetup(true, p_test);
}

}  // namespace fontsetups
