/*
 * Checks how the watermark template manager loads, changes and stores its list: built-ins of kind
 * 0, which exist without a file, and user templates of kind 1, which go to the file. Several tests
 * run a manager inside a block, because pending changes reach the disk at the latest when the
 * manager is destroyed; the file is then examined as raw bytes or through a second manager. The
 * helpers build a watermark and pack names with serialized watermarks into the file's record
 * layout, so that intact files can be made by hand and then cut or altered at known offsets.
 */
#include <gtest/gtest.h>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "templates/zupdfwatermarktemplate.h"
#include "text/zutextcharformat.h"
#include "text/zutextdocument.h"

using WatermarkTextDocument = ZuPDFDocumentPrivateData::WatermarkTextDocument;

namespace {

// The tests compare this list by position and with case, so the order and the small "c" of
// "confidential" both count.
const QStringList kBuiltIns = {"confidential", "Draft", "Original"};

// The rotation goes into the text as well: 10 gives "Copy 10" and -20 gives "Copy -20", so two
// watermarks differ in content too. The anchor is not the centre that a built-in uses, so a value
// lost in storage doesn't pass as a default.
WatermarkTextDocument userWatermark(double p_rotation) {
  WatermarkTextDocument watermark;
  ZuTextDocument text;
  text.setSizeMode(1);
  text.setPlainText(QStringLiteral("Copy %1").arg(p_rotation));
  text.layout(true);
  watermark.setContent(text.toByteArray(true));
  watermark.setRotation(p_rotation);
  watermark.setAnchor(ZuPDFDocumentPrivateData::LeftTop);
  watermark.setPosition(QPointF(12, -30));
  watermark.setFrameSize(QSizeF(200, 60));
  watermark.setOpacity(0.3);
  return watermark;
}

QByteArray readAll(const QString& p_path) {
  QFile file(p_path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& p_path, const QByteArray& p_bytes) {
  QFile file(p_path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(p_bytes);
}

// A file of the records as the manager writes them.
QByteArray fileOf(const QList<QPair<QByteArray, QByteArray>>& p_records) {
  // The layout is a count, then for each record the name's length, the name, the data's length and
  // the data. Numbers take four bytes, and writeRawData adds no length of its own. An empty list
  // gives four zero bytes; one record named "One" gives 4 + 4 + 3 + 4 bytes and then its data.
  QByteArray bytes;
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  stream.setVersion(19);
  stream << qint32(p_records.size());
  for (const auto& record : p_records) {
    stream << qint32(record.first.size());
    stream.writeRawData(record.first.constData(), record.first.size());
    stream << qint32(record.second.size());
    stream.writeRawData(record.second.constData(), record.second.size());
  }
  return bytes;
}

QStringList names(const ZuPDFWatermarkTemplateManager& p_manager, int p_kind) {
  QStringList list;
  for (const ZuPDFWatermarkTemplateManager::Template& entry : p_manager.templates())
    if (entry.kind == p_kind)
      list << entry.name;
  return list;
}

}  // namespace

TEST(WatermarkTemplates, FirstStartHasTheThreeBuiltInsAndWritesNoFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("watermark.tmpl");
  {
    ZuPDFWatermarkTemplateManager manager(path);
    ASSERT_EQ(manager.templates().size(), 3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(manager.templates()[i].name, kBuiltIns[i]);
      EXPECT_EQ(manager.templates()[i].kind, 0);
    }
    EXPECT_FALSE(manager.isModified());
    EXPECT_TRUE(manager.loadProblem().isEmpty());
    // Deleting from an empty user list must not count as a change, or the manager would have
    // something to save and the check for no file below would fail.
    manager.deleteAllUserTemplates();
    EXPECT_FALSE(manager.isModified()) << "nothing was there to delete";
  }
  EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(WatermarkTemplates, BuiltInMakesATurnedCentredFiftyPointWatermark) {
  // With an empty path the manager still offers the built-ins, so this test needs no folder.
  ZuPDFWatermarkTemplateManager manager{QString()};
  std::unique_ptr<WatermarkTextDocument> watermark(manager.createWatermarkDocument("Draft"));
  ASSERT_TRUE(watermark);
  EXPECT_EQ(watermark->kind, ZuPDFDocumentPrivateData::WatermarkKind);
  EXPECT_DOUBLE_EQ(watermark->rotation, 45.0);
  EXPECT_EQ(watermark->anchor, ZuPDFDocumentPrivateData::Center);
  EXPECT_GT(watermark->frameSize.width(), 50);
  EXPECT_EQ(watermark->frameSize, watermark->contentSize);
  ZuTextDocument text;
  ASSERT_TRUE(text.fromByteArray(watermark->content(), true, 0));
  EXPECT_EQ(text.toPlainText(), "Draft");
  const ZuTextCharFormat format = text.firstCharFormat();
  EXPECT_DOUBLE_EQ(format.size(), 50.0);
  EXPECT_EQ(format.color(), QColor(255, 128, 64, 96));
  EXPECT_TRUE(format.fontFace());
  EXPECT_EQ(manager.createWatermarkDocument("draft"), nullptr) << "names are case-sensitive";
}

TEST(WatermarkTemplates, AddRenameDeleteAndANewStoreReadsTheSameList) {
  QTemporaryDir dir;
  const QString path = dir.filePath("watermark.tmpl");
  const WatermarkTextDocument first = userWatermark(10), second = userWatermark(-20);
  QList<ZuPDFWatermarkTemplateManager::Template> before;
  {
    ZuPDFWatermarkTemplateManager manager(path);
    EXPECT_FALSE(manager.addUserTemplate("Draft", &first)) << "a built-in's name";
    EXPECT_FALSE(manager.addUserTemplate(QString(), &first));
    EXPECT_FALSE(manager.addUserTemplate("Null", nullptr));
    // The three refused calls above must leave the list unmodified; a null watermark is refused by
    // the return value and does not crash.
    EXPECT_FALSE(manager.isModified());
    ASSERT_TRUE(manager.addUserTemplate("Copy", &first));
    ASSERT_TRUE(manager.addUserTemplate("Archive", &second));
    EXPECT_FALSE(manager.addUserTemplate("Copy", &second));
    EXPECT_FALSE(manager.deleteUserTemplate("Original")) << "built-ins stay";
    EXPECT_TRUE(manager.containsTemplate("Original"));
    // There is no rename of its own: the ribbon stores the watermark again under the new
    // name and deletes the old entry.
    std::unique_ptr<WatermarkTextDocument> copy(manager.createWatermarkDocument("Copy"));
    ASSERT_TRUE(copy);
    ASSERT_TRUE(manager.addUserTemplate("Copy (old)", copy.get()));
    EXPECT_TRUE(manager.deleteUserTemplate("Copy"));
    EXPECT_FALSE(manager.deleteUserTemplate("Copy"));
    // Add, then delete again.
    ASSERT_TRUE(manager.addUserTemplate("Scratch", &first));
    EXPECT_TRUE(manager.deleteUserTemplate("Scratch"));
    EXPECT_TRUE(manager.isModified());
    EXPECT_EQ(names(manager, 1), QStringList({"Archive", "Copy (old)"}));
    // Keeps the list beyond the manager's life, to compare it with what a second manager reads.
    before = manager.templates();
  }
  // Nothing called saveIfModified: the file comes from the manager's destruction at the end of the
  // block.
  ASSERT_TRUE(QFileInfo::exists(path));
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QDataStream stream(&file);
    qint32 count = 0;
    stream >> count;
    // The list in memory holds five entries, three built-ins and two user templates, while the
    // number at the start of the file is 2.
    EXPECT_EQ(count, 2) << "only user templates are stored";
  }
  ZuPDFWatermarkTemplateManager again(path);
  EXPECT_TRUE(again.loadProblem().isEmpty());
  EXPECT_FALSE(again.isModified());
  ASSERT_EQ(again.templates().size(), before.size());
  for (int i = 0; i < before.size(); ++i) {
    EXPECT_EQ(again.templates()[i].name, before[i].name);
    EXPECT_EQ(again.templates()[i].kind, before[i].kind);
    EXPECT_EQ(again.templates()[i].data, before[i].data);
  }
  std::unique_ptr<WatermarkTextDocument> archive(again.createWatermarkDocument("Archive"));
  ASSERT_TRUE(archive);
  EXPECT_DOUBLE_EQ(archive->rotation, -20);
  EXPECT_EQ(archive->anchor, ZuPDFDocumentPrivateData::LeftTop);
  EXPECT_EQ(archive->position, QPointF(12, -30));
  EXPECT_DOUBLE_EQ(archive->opacity, 0.3);
  EXPECT_EQ(archive->content(), second.content());
}

TEST(WatermarkTemplates, FileWithNoTemplatesOrTakenNamesIsLeftAlone) {
  QTemporaryDir dir;
  const QString path = dir.filePath("watermark.tmpl");
  // Produces the bytes a record carries as its data, so the files made by hand hold watermarks
  // that can be read.
  const QByteArray data = ZuPDFWatermarkTemplateManager::serialize(userWatermark(5));
  struct Case {
    const char* what;
    QByteArray file;
    QStringList users;
  } cases[] = {
      {"count 0", fileOf({}), {}},
      {"a built-in's name and a repeated name are dropped",
       fileOf({{"Draft", data}, {"Mine", data}, {"Mine", data}}),
       {"Mine"}},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.what);
    writeAll(path, entry.file);
    {
      ZuPDFWatermarkTemplateManager manager(path);
      EXPECT_EQ(names(manager, 0), kBuiltIns);
      EXPECT_EQ(names(manager, 1), entry.users);
      EXPECT_FALSE(manager.isModified());
      // Dropped names are not damage: of the three records only one "Mine" stays, yet no problem
      // is reported and the list isn't marked as modified, which would cause the file to be
      // rewritten.
      EXPECT_TRUE(manager.loadProblem().isEmpty());
    }
    EXPECT_EQ(readAll(path), entry.file) << "unchanged, since nothing changed";
  }
}

TEST(WatermarkTemplates, DamagedFilesAreSetAsideAndTheBuiltInsStillLoad) {
  const QByteArray data = ZuPDFWatermarkTemplateManager::serialize(userWatermark(5));
  const QByteArray good = fileOf({{"One", data}, {"Two", data}});
  // Puts another count in front of intact records, so the count is the single thing wrong with the
  // file.
  auto withCount = [](qint32 p_count, const QByteArray& p_rest) {
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << p_count;
    return bytes + p_rest;
  };
  const QByteArray records = good.mid(4);
  // In |good| the first data starts at byte 4 + 4 + 3 + 4 = 15, behind the count, the name's
  // length, "One" and the data's length. Cutting data.size() + 2 bytes off the end removes the
  // last data and half of its length field. The bytes 00 10 00 00 announce 1048576 bytes where two
  // follow. A count of 3 still keeps both records, but 0x7fffffff keeps none, although the records
  // are the same. The literals with zero bytes need their explicit sizes, as they would otherwise
  // end at the first zero.
  struct Case {
    const char* what;
    QByteArray file;
    QStringList kept;
  } cases[] = {
      {"two bytes", QByteArray("\0\0", 2), {}},
      {"negative count", withCount(-1, records), {}},
      {"count far beyond the file", withCount(0x7fffffff, records), {}},
      {"count one more than the records", withCount(3, records), {"One", "Two"}},
      {"cut inside the second name", good.left(4 + 4 + 3 + 4 + data.size() + 4 + 1), {"One"}},
      {"cut inside the first data", good.left(4 + 4 + 3 + 4 + 10), {}},
      {"cut in the last length", good.left(good.size() - data.size() - 2), {"One"}},
      {"data length beyond the end",
       fileOf({{"One", data}}).left(4 + 4 + 3) + QByteArray("\x00\x10\x00\x00xx", 6),
       {}},
      {"data that is no watermark",
       fileOf({{"One", data}, {"Bad", QByteArray("\x01\x02\x03", 3)}}),
       {"One"}},
      {"bytes after the last record", good + QByteArray("junk"), {"One", "Two"}},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.what);
    // A new folder for each case, so that a ".damaged" file left by an earlier one can't satisfy
    // the check below.
    QTemporaryDir dir;
    const QString path = dir.filePath("watermark.tmpl");
    writeAll(path, entry.file);
    {
      ZuPDFWatermarkTemplateManager manager(path);
      EXPECT_EQ(names(manager, 0), kBuiltIns);
      EXPECT_EQ(names(manager, 1), entry.kept);
      EXPECT_FALSE(manager.loadProblem().isEmpty());
      EXPECT_TRUE(manager.loadProblem().contains("damaged"));
      for (const QString& name : entry.kept) {
        std::unique_ptr<WatermarkTextDocument> watermark(manager.createWatermarkDocument(name));
        EXPECT_TRUE(watermark) << name.toStdString();
      }
    }
    EXPECT_EQ(readAll(path + ".damaged"), entry.file) << "the damaged file is kept aside as it was";
    // Without a readable user template there is nothing to store, so the original path stays empty
    // and the next start is like a first one.
    if (entry.kept.isEmpty()) {
      EXPECT_FALSE(QFileInfo::exists(path));
    } else {
      // What could be read is written anew in the file's place.
      ZuPDFWatermarkTemplateManager again(path);
      // No problem on the second load means that the new file's count fits its records, also where
      // the damaged file had a wrong count or extra bytes.
      EXPECT_TRUE(again.loadProblem().isEmpty());
      EXPECT_EQ(names(again, 1), entry.kept);
    }
  }
}

TEST(WatermarkTemplates, AnUnwritableFolderLosesTheChangesQuietly) {
  QTemporaryDir dir;
  // The parent folders don't exist and the manager isn't expected to create them. This makes the
  // save fail without relying on file permissions.
  const QString path = dir.filePath("missing/folder/watermark.tmpl");
  const WatermarkTextDocument watermark = userWatermark(1);
  ZuPDFWatermarkTemplateManager manager(path);
  // Adding works in memory, so it succeeds although the path can't be written; the failure shows
  // in the result of saveIfModified.
  ASSERT_TRUE(manager.addUserTemplate("Mine", &watermark));
  EXPECT_FALSE(manager.saveIfModified());
  EXPECT_FALSE(QFileInfo::exists(path));
}
