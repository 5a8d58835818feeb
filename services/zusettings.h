#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVector>

class QTimer;

// One row of the built-in table of settings keys.
struct ZuSettingsDefault {
  QString key;
  int categories = 0;
  int type = QMetaType::UnknownType;
  QVariant defaultValue;
  QVariant minimum;
  QVariant maximum;
};

// The built-in table, in table order. Built once at static initialisation.
const QVector<ZuSettingsDefault>& ZuSettingsDefaults();
// Gives a key of the table the built-in default that only a floor above knows (the quick-access
// side menu names the commands pinned out of the box). Called at start-up, before the program
// makes its store; a store made earlier keeps what it has. False for a key the table lacks.
bool ZuSetSettingsDefault(const QString& p_key, const QVariant& p_value);

// The settings store: a map from key ("group/name") to value, kept in a JSON file.
class ZuSettings : public QObject {
  Q_OBJECT

 public:
  enum Category { DialogCategory = 1, RestoreCategory = 2, AllCategories = -1 };

  static constexpr int SaveDelayMs = 10000;

  explicit ZuSettings(const QString& p_filePath);
  ZuSettings(const ZuSettings& p_other);
  ZuSettings();
  ~ZuSettings() override;

  ZuSettings& operator=(const ZuSettings&) = delete;

  QVariant value(const QString& p_key) const;
  void setValue(const QString& p_key, const QVariant& p_value);
  bool contains(const QString& p_key) const;

  bool load();
  bool save();
  void normalize();

  void resetToDefaults(int p_categories);
  bool equals(const ZuSettings* p_other, int p_categories) const;

  QString filePath() const { return m_filePath; }

  // The account's user name: USER, else LOGNAME, else the name of the account the program
  // runs as; empty when none of them gives one.
  static QString accountUserName();
  // The one author name of everything the program writes (comments, replies, review and
  // marked states, stamps, links): the custom name when the settings choose it, else
  // accountUserName(); "unknown" when that is empty. Never empty.
  QString userName() const;
  // The author written into new comments: userName().
  QString commentAuthor() const;

  // The store of the running program, which every part of it reads its settings from; the
  // start sets it. Before that (tests, tools) a store of the built-in defaults serves.
  static ZuSettings* application();
  static void setApplication(ZuSettings* p_settings);

 private:
  void restartSaveTimer();

  QMap<QString, QVariant> m_values;
  QString m_filePath;
  QTimer* m_saveTimer = nullptr;
  // Set while the file on disk could not be read or understood and nothing has changed since:
  // saving would replace the user's file by the defaults, so it waits for the first change.
  bool m_keepDamagedFile = false;
};
