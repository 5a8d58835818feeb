#pragma once

#include <QApplication>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QTranslator>

#include <memory>

// Exit codes of the scanning helper program; a count of saved images is 0 or more. The
// process's exit status is one byte: main() turns -400 into -4 and caps a count at 127,
// which the main program reads as "every page listed".
constexpr int SCAN_HELPER_EXIT_NOT_STARTED = -1;
constexpr int SCAN_HELPER_EXIT_NO_DESTINATION = -2;
constexpr int SCAN_HELPER_EXIT_TWAIN_BASE = -100;
constexpr int SCAN_HELPER_EXIT_LIST_NOT_WRITABLE = -400;

// One translation of the helper's texts.
struct ZuLanguageRecord {
  QString code;
  QString languageName;
  QString nativeLanguageName;
  QTranslator textsTranslator;
  QTranslator qtTranslator;
  bool textsLoaded = false;
  bool qtLoaded = false;
};

// The application object of the scanning helper program.
class ZuApplication : public QApplication {
  Q_OBJECT

 public:
  ZuApplication(int& p_argc, char** p_argv);
  ~ZuApplication() override;

  // False when another copy runs; else the translations and the scanner library are ready.
  bool initScanHelper(const QString& p_language);
  void loadScanHelperTranslations(const QString& p_language);
  QString currentLanguageCode() const;

 private:
  QList<ZuLanguageRecord*> m_languages;
  int m_currentLanguage = -1;
};

// The translation context of the helper's texts.
class ZuMain : public QObject {
  Q_OBJECT
};

int scanHelperMain(int p_argc, char** p_argv);
int runScanHelper(ZuMain& p_main, int p_argc, char** p_argv);
// Scans into the folder and lists the saved pages; the exit code.
int scanToDestination(const QString& p_folder);
void closeTwainAtExit();
// An error box without parent; on standard error instead in an unattended run.
void showScanHelperError(const QString& p_text);
