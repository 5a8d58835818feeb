#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>
#include <csignal>

#include "services/zusettings.h"
#include "tests/shell/qtprinters.h"

namespace {

QByteArray readFile(const QString& p_path) {
  QFile file(p_path);
  if (!file.open(QIODevice::ReadOnly))
    return QByteArray();
  return file.readAll();
}

void writeFile(const QString& p_path, const QByteArray& p_bytes) {
  QFile file(p_path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(p_bytes);
}

QTimer* saveTimer(ZuSettings& p_settings) {
  return p_settings.findChild<QTimer*>();
}

void fireSaveTimer(ZuSettings& p_settings) {
  QMetaObject::invokeMethod(saveTimer(p_settings), "timeout");
}

class SettingsTest : public ::testing::Test {
 protected:
  QString path() const { return m_dir.filePath(QStringLiteral("settings.json")); }
  QTemporaryDir m_dir;
};

}  // namespace

TEST(SettingsDefaults, TableHoldsEveryKeyOnceWithItsType) {
  const auto& rows = ZuSettingsDefaults();
  ASSERT_EQ(rows.size(), 74);
  QSet<QString> keys;
  for (const ZuSettingsDefault& row : rows) {
    EXPECT_FALSE(keys.contains(row.key)) << row.key.toStdString();
    keys.insert(row.key);
    EXPECT_EQ(row.defaultValue.userType(), row.type) << row.key.toStdString();
    if (row.type != QMetaType::Int && row.type != QMetaType::Double) {
      EXPECT_FALSE(row.minimum.isValid()) << row.key.toStdString();
      EXPECT_FALSE(row.maximum.isValid()) << row.key.toStdString();
    }
  }
  EXPECT_EQ(rows.first().key, "app/check_for_updates_on_start");
  EXPECT_EQ(rows.last().key, "extras/pdf_file_size_reducer/inplace");
}

TEST_F(SettingsTest, NewStoreWithoutFileHoldsDefaultsAndWritesNothingUntilShutDown) {
  {
    ZuSettings settings(path());
    EXPECT_EQ(settings.value("view/page_gap").toInt(), 10);
    EXPECT_EQ(settings.value("measure/unit").toInt(), 1);
    EXPECT_DOUBLE_EQ(settings.value("window/rel_width").toDouble(), 0.7);
    EXPECT_EQ(settings.value("print/resolution").toInt(), -1);
    EXPECT_FALSE(settings.value("no/such_key").isValid());
    EXPECT_FALSE(saveTimer(settings)->isActive());
    EXPECT_FALSE(QFile::exists(path()));
  }
  // The store saves once more when it is destroyed.
  ASSERT_TRUE(QFile::exists(path()));
  const QJsonObject saved = QJsonDocument::fromJson(readFile(path())).object();
  EXPECT_EQ(saved.size(), 74);
  EXPECT_EQ(saved.value("view/page_gap").toInt(), 10);
}

// A default that only a floor above knows is filled in at start-up: stores made afterwards hold
// it and save it, and loading repairs a missing value to it. A key the table lacks is refused.
TEST_F(SettingsTest, ADefaultFilledInFromAboveIsWhatLaterStoresHold) {
  const QString key = QStringLiteral("quick_access/cmd_ids");
  const QVariant before = ZuSettings().value(key);
  ASSERT_TRUE(ZuSetSettingsDefault(key, QStringLiteral("700;900")));
  {
    ZuSettings settings(path());
    EXPECT_EQ(settings.value(key).toString(), QStringLiteral("700;900"));
  }
  EXPECT_EQ(QJsonDocument::fromJson(readFile(path())).object().value(key).toString(),
            QStringLiteral("700;900"));
  writeFile(path(), "{\"view/page_gap\": 12}");
  {
    ZuSettings settings(path());
    EXPECT_EQ(settings.value(key).toString(), QStringLiteral("700;900"));
  }
  EXPECT_FALSE(ZuSetSettingsDefault(QStringLiteral("no/such_key"), 1));
  EXPECT_FALSE(ZuSettings().value(QStringLiteral("no/such_key")).isValid());
  ZuSetSettingsDefault(key, before);
}

// One value per row of the file, and what normalisation makes of it.
struct NormalizeCase {
  const char* key;
  const char* json;  // the value as it stands in the file; nullptr: the key is missing
  QVariant expected;
};

TEST_F(SettingsTest, LoadRepairsValuesAgainstTheTable) {
  const NormalizeCase cases[] = {
      // int with bounds 1..99
      {"view/page_gap", "150", 99},
      {"view/page_gap", "0", 1},
      {"view/page_gap", "-40", 1},
      {"view/page_gap", "null", 10},
      {"view/page_gap", nullptr, 10},
      {"view/page_gap", "[1, 2]", 10},
      {"view/page_gap", "{\"a\": 1}", 10},
      {"view/page_gap", "42", 42},
      // an int stored as a fraction stays a fraction; the clamp looks at its integer value
      {"view/page_gap", "2.5", 2.5},
      // a text converts to int (as 0), so it is clamped to the minimum
      {"view/page_gap", "\"abc\"", 1},
      // int rows without bounds keep any integer
      {"print/resolution", "-7", -7},
      {"view/text_select_toolbar/buttons", "123456", 123456},
      // measure/unit 0..5
      {"measure/unit", "6", 5},
      {"measure/unit", "true", 1},
      // double with a minimum only
      {"print/marging_left", "-5.0", 0.0},
      {"print/marging_left", "1000.0", 1000.0},
      // a text converts to double (as 0), which is not below the minimum 0.0: it stays
      {"print/marging_left", "\"x\"", QString("x")},
      {"window/rel_width", "3.5", 3.5},
      // bool: numbers and texts convert, so they stay as they are
      {"view/render_async", "false", false},
      {"view/render_async", "0", 0.0},
      {"view/render_async", "\"no\"", QString("no")},
      {"view/render_async", "[]", true},
      {"view/render_async", "null", true},
      // string
      {"view/menu_visibility/left_side_menu_tab_name", "\"bookmarks\"", QString("bookmarks")},
      {"view/menu_visibility/left_side_menu_tab_name", "7", 7.0},
      {"print/custom_page_ranges", "\"\"", QString("")},
      {"view/menu_visibility/left_side_menu_tab_name", "{}", QString("pages")},
      {"view/menu_visibility/left_side_menu_tab_name", nullptr, QString("pages")},
  };
  for (const NormalizeCase& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + (c.json ? c.json : "(missing)"));
    const QByteArray json =
        c.json ? QByteArray("{\"") + c.key + "\": " + c.json + ", \"other/key\": 1}"
               : QByteArray("{\"other/key\": 1}");
    writeFile(path(), json);
    ZuSettings settings(path());
    const QVariant value = settings.value(c.key);
    EXPECT_EQ(value, c.expected) << value.toString().toStdString();
    if (c.expected.userType() == QMetaType::QString) {
      EXPECT_EQ(value.userType(), QMetaType::QString);
    }
    // Keys the table doesn't know stay.
    EXPECT_EQ(settings.value("other/key").toInt(), 1);
    // Every other table key is there with its default.
    EXPECT_EQ(settings.value("security/goto_action").toInt(), 1);
    writeFile(path(), QByteArray());  // keep the destructor's save from mattering
  }
}

TEST_F(SettingsTest, RepairedFileIsSavedTenSecondsLaterAndKeepsUnknownKeys) {
  writeFile(path(), R"({"view/page_gap": 150, "my/own": "x"})");
  ZuSettings settings(path());
  QTimer* timer = saveTimer(settings);
  ASSERT_TRUE(timer);
  EXPECT_TRUE(timer->isActive());
  EXPECT_TRUE(timer->isSingleShot());
  EXPECT_EQ(timer->interval(), 10000);
  EXPECT_EQ(timer->timerType(), Qt::VeryCoarseTimer);

  fireSaveTimer(settings);
  const QJsonObject saved = QJsonDocument::fromJson(readFile(path())).object();
  EXPECT_EQ(saved.value("view/page_gap").toInt(), 99);
  EXPECT_EQ(saved.value("my/own").toString(), "x");
  EXPECT_EQ(saved.size(), 75);
}

TEST_F(SettingsTest, CleanFileSchedulesNoSave) {
  { ZuSettings settings(path()); }
  ZuSettings settings(path());
  EXPECT_FALSE(saveTimer(settings)->isActive());
}

TEST_F(SettingsTest, DamagedFileLoadsDefaultsAndIsKeptUntilTheFirstChange) {
  const QByteArray damaged[] = {
      R"({"view/page_gap": 42, "measure/unit": )",  // truncated
      "this is not json",
      R"([{"view/page_gap": 42}])",  // an array, not an object
      R"("just a text")",
      QByteArray(),  // empty
  };
  for (const QByteArray& bytes : damaged) {
    SCOPED_TRACE(bytes.toStdString());
    writeFile(path(), bytes);
    {
      ZuSettings settings(path());
      EXPECT_FALSE(settings.load());
      EXPECT_EQ(settings.value("view/page_gap").toInt(), 10);
      EXPECT_FALSE(saveTimer(settings)->isActive());
      EXPECT_FALSE(settings.save());
      // Setting a value that is already stored is no change.
      settings.setValue("view/page_gap", 10);
      EXPECT_FALSE(saveTimer(settings)->isActive());
    }
    // Shut-down without a change leaves the file as it was.
    EXPECT_EQ(readFile(path()), bytes);

    {
      ZuSettings settings(path());
      settings.setValue("view/page_gap", 20);
      EXPECT_TRUE(saveTimer(settings)->isActive());
      fireSaveTimer(settings);
      EXPECT_EQ(QJsonDocument::fromJson(readFile(path())).object().value("view/page_gap").toInt(),
                20);
    }
  }
}

TEST_F(SettingsTest, SetValueRestartsTheTimerOnlyOnChange) {
  ZuSettings settings(path());
  QTimer* timer = saveTimer(settings);
  settings.setValue("view/page_gap", 10);
  EXPECT_FALSE(timer->isActive());
  // QVariant equality with its numeric conversions: 10.0 equals 10.
  settings.setValue("view/page_gap", 10.0);
  EXPECT_FALSE(timer->isActive());
  settings.setValue("run/time_key", true);
  EXPECT_TRUE(timer->isActive());
  EXPECT_TRUE(settings.contains("run/time_key"));
  timer->stop();
  settings.setValue("view/page_gap", 11);
  EXPECT_TRUE(timer->isActive());
  timer->stop();
  // Restoring defaults restarts the timer even when nothing changes.
  settings.resetToDefaults(ZuSettings::AllCategories);
  timer->stop();
  settings.resetToDefaults(ZuSettings::AllCategories);
  EXPECT_TRUE(timer->isActive());
}

TEST_F(SettingsTest, ResetAndEqualsFollowTheCategories) {
  ZuSettings defaults;
  ZuSettings copy(defaults);
  EXPECT_TRUE(copy.equals(&defaults, ZuSettings::AllCategories));
  EXPECT_FALSE(copy.equals(nullptr, ZuSettings::DialogCategory));

  // Row 1 is in the dialog category but not restored; row 6 is both; row 31 is neither.
  copy.setValue("app/check_for_updates_on_start", false);
  copy.setValue("view/page_gap", 33);
  copy.setValue("window/rel_width", 0.5);
  EXPECT_FALSE(copy.equals(&defaults, ZuSettings::DialogCategory));
  EXPECT_FALSE(copy.equals(&defaults, ZuSettings::RestoreCategory));

  copy.resetToDefaults(ZuSettings::RestoreCategory);
  EXPECT_EQ(copy.value("view/page_gap").toInt(), 10);
  EXPECT_FALSE(copy.value("app/check_for_updates_on_start").toBool());
  EXPECT_DOUBLE_EQ(copy.value("window/rel_width").toDouble(), 0.5);
  EXPECT_TRUE(copy.equals(&defaults, ZuSettings::RestoreCategory));
  EXPECT_FALSE(copy.equals(&defaults, ZuSettings::DialogCategory));
  EXPECT_FALSE(copy.equals(&defaults, ZuSettings::AllCategories));

  copy.setValue("app/check_for_updates_on_start", true);
  EXPECT_TRUE(copy.equals(&defaults, ZuSettings::DialogCategory));
  // A key outside the table counts only for all categories.
  copy.setValue("window/rel_width", 0.7);
  copy.setValue("extra/key", 1);
  EXPECT_TRUE(copy.equals(&defaults, ZuSettings::DialogCategory));
  EXPECT_FALSE(copy.equals(&defaults, ZuSettings::AllCategories));
}

TEST_F(SettingsTest, CopiesAndDefaultStoresNeverWrite) {
  ZuSettings file(path());
  file.setValue("view/page_gap", 50);
  {
    ZuSettings copy(file);
    EXPECT_EQ(copy.value("view/page_gap").toInt(), 50);
    copy.setValue("view/page_gap", 60);
    EXPECT_FALSE(copy.save());
    EXPECT_EQ(copy.findChild<QTimer*>(), nullptr);
    ZuSettings defaults;
    EXPECT_FALSE(defaults.save());
  }
  EXPECT_FALSE(QFile::exists(path()));
  EXPECT_EQ(file.value("view/page_gap").toInt(), 50);
}

TEST_F(SettingsTest, SaveWritesOneFlatIndentedObject) {
  ZuSettings settings(path());
  settings.setValue("extras/pdf_file_size_reducer/custom", QByteArray("abc"));
  settings.setValue("user/custom_username", QString::fromUtf8("Jürgen"));
  ASSERT_TRUE(settings.save());
  const QByteArray bytes = readFile(path());
  EXPECT_TRUE(bytes.startsWith("{\n    \""));
  EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
  EXPECT_TRUE(bytes.contains("\"view/page_gap\": 10"));
  EXPECT_TRUE(bytes.contains(QString::fromUtf8("\"Jürgen\"").toUtf8()));
  ZuSettings again(path());
  EXPECT_EQ(again.value("user/custom_username").toString(), QString::fromUtf8("Jürgen"));
  EXPECT_EQ(again.value("extras/pdf_file_size_reducer/custom").toByteArray(), "abc");
  // Nothing is left beside the file.
  EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"settings.json"});
}

// Byte arrays come back as they were, the empty one too, under a table key and any other key;
// files written before, which held the bytes as text, still load.
TEST_F(SettingsTest, ByteArraysSurviveTheFile) {
  const QByteArray binary(
      "\x00\xff\x80"
      "ab",
      5);
  const QByteArray cases[] = {binary, QByteArray(), QByteArray("plain"),
                              QByteArray("@ByteArray(not base64!)")};
  for (const QByteArray& bytes : cases) {
    SCOPED_TRACE(bytes.toHex().toStdString());
    {
      ZuSettings settings(path());
      settings.setValue("extras/pdf_file_size_reducer/custom", bytes);
      settings.setValue("tool/bytes_of_a_caller", bytes);
      ASSERT_TRUE(settings.save());
    }
    EXPECT_FALSE(readFile(path()).contains("null"));
    ZuSettings again(path());
    for (const char* key : {"extras/pdf_file_size_reducer/custom", "tool/bytes_of_a_caller"}) {
      const QVariant value = again.value(key);
      EXPECT_EQ(value.userType(), QMetaType::QByteArray) << key;
      EXPECT_EQ(value.toByteArray(), bytes) << key;
    }
  }
  // A string that looks like stored bytes stays a string under a string key.
  {
    ZuSettings settings(path());
    settings.setValue("user/custom_username", QStringLiteral("@ByteArray(QUJD)"));
    ASSERT_TRUE(settings.save());
  }
  EXPECT_EQ(ZuSettings(path()).value("user/custom_username"), QStringLiteral("@ByteArray(QUJD)"));

  writeFile(path(), "{\"extras/pdf_file_size_reducer/custom\": \"old text\"}");
  EXPECT_EQ(ZuSettings(path()).value("extras/pdf_file_size_reducer/custom").toByteArray(),
            QByteArray("old text"));
  writeFile(path(), "{\"extras/pdf_file_size_reducer/custom\": null}");
  EXPECT_EQ(ZuSettings(path()).value("extras/pdf_file_size_reducer/custom").toByteArray(),
            QByteArray());
}

// A write that fails half-way (here: the file-size limit of the process) must leave the
// previous file whole.
TEST_F(SettingsTest, FailingWriteLeavesThePreviousFileWhole) {
  {
    ZuSettings settings(path());
    settings.setValue("view/page_gap", 42);
    ASSERT_TRUE(settings.save());
  }
  const QByteArray before = readFile(path());
  ASSERT_GT(before.size(), 1000);

  ZuSettings settings(path());
  settings.setValue("user/custom_username", QString(20000, QLatin1Char('n')));

  struct rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 512;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool saved = settings.save();
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(saved);
  EXPECT_EQ(readFile(path()), before);
  EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"settings.json"});
  // The values stay in memory and the next save succeeds.
  EXPECT_TRUE(settings.save());
  EXPECT_EQ(QJsonDocument::fromJson(readFile(path()))
                .object()
                .value("user/custom_username")
                .toString()
                .size(),
            20000);
}

TEST_F(SettingsTest, UnwritableFolderMakesSaveFail) {
  ZuSettings settings(m_dir.filePath("no/such/folder/settings.json"));
  settings.setValue("view/page_gap", 12);
  EXPECT_FALSE(settings.save());
}
