#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

// Starts the outside updater program, tells it on its command line what to do and reads its
// exit code: 1 cancelled, 19 up to date, 20 newer version to be installed by hand, 21 to 23
// update available, anything else failed. The helper's own results: -1 no updater, -2 started
// and left running (it takes over), -3 the user declined, -4 it could not be started or its
// exit code could not be read.
class ZuUpdateHelper : public QObject {
  Q_OBJECT

 public:
  enum Result { NoUpdater = -1, TakenOver = -2, Declined = -3, StartFailed = -4 };

  static ZuUpdateHelper* instance();

  // The updater, "tools/updater/updater" of the program's own folder (never of the working
  // folder); empty when it doesn't exist.
  QString updaterPath() const;

  // The updater's arguments for a run and for a download.
  QStringList updaterArguments(bool p_flag1,
                               bool p_flag2,
                               bool p_flag3,
                               bool p_flag4,
                               bool p_flag5) const;
  static QStringList downloadArguments(const QString& p_address,
                                       const QString& p_destination,
                                       const bool (&p_flags)[6]);

  int runUpdater(bool p_flag1,
                 bool p_flag2,
                 bool p_flag3,
                 bool p_flag4,
                 bool p_flag5,
                 bool p_elevated,
                 bool p_wait);
  int downloadFile(const QString& p_address,
                   const QString& p_destination,
                   bool p_flag1,
                   bool p_flag2,
                   bool p_flag3,
                   bool p_flag4,
                   bool p_flag5,
                   bool p_flag6,
                   bool p_elevated,
                   bool p_wait);

  int checkForUpdates();
  int checkForUpdatesAtStart(bool* p_quitRequested, QWidget* p_widget);
  int installUpdate(bool* p_quitRequested, QWidget* p_widget);

  QString newsUrl() const;
  QString historyUrl() const;
  void downloadNews();

 private:
  ZuUpdateHelper() = default;
  int start(const QStringList& p_arguments, bool p_wait);
  int askAndInstall(const QString& p_text, bool* p_quitRequested, QWidget* p_widget);
};
