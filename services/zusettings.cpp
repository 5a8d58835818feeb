/*
 * Keeps the settings as a map in memory, filled from the built-in table and mirrored to a JSON
 * file. Loading replaces the whole map, after which normalize() fills in missing keys of the table
 * and pulls numbers into range. A change made through setValue() restarts a single-shot timer
 * whose timeout saves, and the destructor saves once more without waiting for it.
 * m_keepDamagedFile ties the two directions together: a load that could not use an existing file
 * blocks saving until a value changes or a reset is made.
 */
#include "services/zusettings.h"

#include <QCoreApplication>

#include <pwd.h>
#include <unistd.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTextStream>
#include <QTimer>

namespace {

// JSON has no bytes: a byte array is stored as its Base64 text in this wrapper. Files written
// before held the bytes' UTF-8 reading as a plain string, which still loads as such.
const QString kBytesPrefix = QStringLiteral("@ByteArray(");

// The bytes "abc" become "@ByteArray(YWJj)". Base64 has no ")", so the closing one cannot be
// mistaken for data.
QString encodeBytes(const QByteArray& p_bytes) {
  return kBytesPrefix + QString::fromLatin1(p_bytes.toBase64()) + QLatin1Char(')');
}

// Writes p_bytes only on success, so a caller can still treat the text as plain after false.
bool decodeBytes(const QString& p_text, QByteArray* p_bytes) {
  if (!p_text.startsWith(kBytesPrefix) || !p_text.endsWith(QLatin1Char(')')))
    return false;
  // Cuts off the 11 characters of the prefix and the final ")": "@ByteArray(YWJj)" has 16
  // characters, which leaves 4.
  const QByteArray base64 =
      p_text.mid(kBytesPrefix.size(), p_text.size() - kBytesPrefix.size() - 1).toLatin1();
  // The strict option fails on a stray character instead of skipping it, so text that merely
  // resembles the wrapper is not turned into other bytes.
  const auto result =
      QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
  if (!result)
    return false;
  *p_bytes = *result;
  return true;
}

// The type the table gives a key; unknown keys have none.
int tableType(const QString& p_key) {
  for (const ZuSettingsDefault& row : ZuSettingsDefaults()) {
    if (row.key == p_key)
      return row.type;
  }
  return QMetaType::UnknownType;
}

}  // namespace

ZuSettings::ZuSettings(const QString& p_filePath) : QObject(nullptr), m_filePath(p_filePath) {
  for (const ZuSettingsDefault& row : ZuSettingsDefaults())
    m_values.insert(row.key, row.defaultValue);
  // With an empty path the store lives in memory only: it gets no timer, and load() and save()
  // return false at once.
  if (!m_filePath.isEmpty()) {
    m_saveTimer = new QTimer(this);
    m_saveTimer->setSingleShot(true);
    m_saveTimer->setTimerType(Qt::VeryCoarseTimer);
    connect(m_saveTimer, &QTimer::timeout, this, &ZuSettings::save);
  }
  // Comes after the timer is made, because normalize() corrects values through setValue() and
  // those corrections should be saved too.
  load();
}

// Copies the values but neither path nor timer, so changes to the copy never reach the file.
ZuSettings::ZuSettings(const ZuSettings& p_other) : QObject(nullptr), m_values(p_other.m_values) {}

ZuSettings::ZuSettings() : QObject(nullptr) {
  normalize();
}

// The timer goes first, then a direct save() writes what was still waiting for the delay.
ZuSettings::~ZuSettings() {
  if (m_saveTimer) {
    disconnect(m_saveTimer, &QTimer::timeout, this, &ZuSettings::save);
    m_saveTimer->stop();
    delete m_saveTimer;
    m_saveTimer = nullptr;
  }
  save();
}

QVariant ZuSettings::value(const QString& p_key) const {
  return m_values.value(p_key);
}

void ZuSettings::setValue(const QString& p_key, const QVariant& p_value) {
  auto it = m_values.find(p_key);
  if (it != m_values.end()) {
    // An equal value is no change: it neither postpones a pending save nor releases a damaged file
    // for overwriting.
    if (it.value() == p_value)
      return;
    it.value() = p_value;
  } else {
    m_values.insert(p_key, p_value);
  }
  m_keepDamagedFile = false;
  restartSaveTimer();
}

bool ZuSettings::contains(const QString& p_key) const {
  return m_values.contains(p_key);
}

bool ZuSettings::load() {
  if (m_filePath.isEmpty())
    return false;
  QFile file(m_filePath);
  // A missing file does not count as damaged, so a new store can create it with its first save.
  if (!file.exists())
    return false;
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    m_keepDamagedFile = true;
    return false;
  }
  const QString text = QString::fromUtf8(file.readAll());
  file.close();

  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
  // Anything but one JSON object is not a settings file: the defaults stay in use and the file
  // is left as it is until a value changes.
  if (error.error != QJsonParseError::NoError || !doc.isObject()) {
    m_keepDamagedFile = true;
    return false;
  }
  m_keepDamagedFile = false;
  // Replaces the defaults instead of merging into them. Keys the table lacks are kept and written
  // back by the next save.
  m_values = doc.object().toVariantMap();
  for (auto it = m_values.begin(); it != m_values.end(); ++it) {
    if (it.value().userType() != QMetaType::QString)
      continue;
    // A key the table types as a string keeps its text even if it looks like wrapped bytes. Other
    // keys are unwrapped where possible, and a byte array key without the wrapper takes the text's
    // UTF-8 bytes.
    const int type = tableType(it.key());
    QByteArray bytes;
    if (type != QMetaType::QString && decodeBytes(it.value().toString(), &bytes))
      it.value() = bytes;
    else if (type == QMetaType::QByteArray)
      it.value() = it.value().toString().toUtf8();
  }
  normalize();
  return true;
}

bool ZuSettings::save() {
  if (m_filePath.isEmpty() || m_keepDamagedFile)
    return false;
  // The wrapping is done on a copy, so the live map keeps real byte arrays.
  QVariantMap stored = m_values;
  for (auto it = stored.begin(); it != stored.end(); ++it) {
    if (it.value().userType() == QMetaType::QByteArray)
      it.value() = encodeBytes(it.value().toByteArray());
  }
  const QJsonDocument doc = QJsonDocument::fromVariant(QVariant(stored));

  // The new content goes to a temporary file beside the old one, which replaces it only once
  // everything was written: a failed write leaves the previous file untouched.
  QSaveFile file(m_filePath);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
    return false;
  QTextStream stream(&file);
  stream.setCodec("UTF-8");
  stream << QString::fromUtf8(doc.toJson());
  // The stream buffers its output, so a write error shows in the status only after the flush.
  stream.flush();
  if (stream.status() != QTextStream::Ok) {
    // After cancelWriting(), commit() discards the temporary file and leaves the old one in place.
    file.cancelWriting();
    file.commit();
    return false;
  }
  return file.commit();
}

// Replaces missing, null or inconvertible values of the table's keys by their defaults, and moves
// numbers beyond a limit onto it: with a minimum of 1, a stored 0 becomes 1. Keys outside the
// table are not touched.
void ZuSettings::normalize() {
  for (const ZuSettingsDefault& row : ZuSettingsDefaults()) {
    const QVariant value = m_values.value(row.key);
    if (!value.isValid() || value.isNull() || !value.canConvert(row.type)) {
      setValue(row.key, row.defaultValue);
      continue;
    }
    if (row.type == QMetaType::Int) {
      if (row.minimum.isValid() && value.toInt() < row.minimum.toInt())
        setValue(row.key, row.minimum);
      if (row.maximum.isValid() && value.toInt() > row.maximum.toInt())
        setValue(row.key, row.maximum);
    } else if (row.type == QMetaType::Double) {
      if (row.minimum.isValid() && value.toDouble() < row.minimum.toDouble())
        setValue(row.key, row.minimum);
      if (row.maximum.isValid() && value.toDouble() > row.maximum.toDouble())
        setValue(row.key, row.maximum);
    }
  }
}

void ZuSettings::resetToDefaults(int p_categories) {
  for (const ZuSettingsDefault& row : ZuSettingsDefaults()) {
    // Categories are bits: a row with 3 is reset by either category, a row with 0 only by
    // AllCategories.
    if (p_categories == AllCategories || (row.categories & p_categories) != 0)
      setValue(row.key, row.defaultValue);
  }
  // Done here as well because setValue() returns early for values that already are the defaults; a
  // reset must still be written over a damaged file.
  m_keepDamagedFile = false;
  restartSaveTimer();
}

bool ZuSettings::equals(const ZuSettings* p_other, int p_categories) const {
  if (!p_other)
    return false;
  // Compares the whole maps, including keys outside the table, which the comparison by category
  // below ignores.
  if (p_categories == AllCategories)
    return m_values == p_other->m_values;
  for (const ZuSettingsDefault& row : ZuSettingsDefaults()) {
    if ((row.categories & p_categories) == 0)
      continue;
    auto mine = m_values.find(row.key);
    auto theirs = p_other->m_values.find(row.key);
    if (mine == m_values.end() || theirs == p_other->m_values.end())
      return false;
    if (!(mine.value() == theirs.value()))
      return false;
  }
  return true;
}

void ZuSettings::restartSaveTimer() {
  if (!m_saveTimer)
    return;
  // Each change starts the delay anew, so a run of quick changes leads to one save, 10 seconds
  // after the last.
  m_saveTimer->stop();
  m_saveTimer->start(SaveDelayMs);
}

namespace {
ZuSettings* g_applicationSettings = nullptr;
}

ZuSettings* ZuSettings::application() {
  if (g_applicationSettings)
    return g_applicationSettings;
  // Made on first use, shared by all callers and never deleted; having no path, it saves nothing.
  static ZuSettings* defaults = new ZuSettings(QString());
  return defaults;
}

// Does not take ownership. Whoever deletes the store must first set another or null, which brings
// back the store of defaults.
void ZuSettings::setApplication(ZuSettings* p_settings) {
  g_applicationSettings = p_settings;
}

QString ZuSettings::accountUserName() {
  QString name = qEnvironmentVariable("USER").trimmed();
  if (name.isEmpty())
    name = qEnvironmentVariable("LOGNAME").trimmed();
  if (name.isEmpty())
    if (const passwd* account = getpwuid(getuid()))
      name = QString::fromLocal8Bit(account->pw_name).trimmed();
  return name;
}

QString ZuSettings::userName() const {
  // A blank custom name leads to "unknown", not to the account name.
  const QString name = value(QStringLiteral("user/username_type")).toInt() == 1
                           ? value(QStringLiteral("user/custom_username")).toString().trimmed()
                           : accountUserName();
  return name.isEmpty() ? QCoreApplication::translate("ZuSettings", "unknown") : name;
}

QString ZuSettings::commentAuthor() const {
  return userName();
}
