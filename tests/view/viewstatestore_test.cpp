/*
 * Checks how view states, kept by document path, travel between a store and a database file. A
 * file is a count followed by entries, each a key length, the UTF-8 key and fixed fields. The
 * expected bytes are put together by hand in entryBytes and countBytes, so a mistake shared by
 * saving and loading cannot hide. The same helpers feed the loader odd and damaged input to see
 * what it keeps. Each fixture test works in a new temporary folder of its own.
 */
#include <gtest/gtest.h>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "view/zupdfviewstatestore.h"

namespace {

ZuPDFViewState state(int p_page,
                     int p_mode,
                     int p_rotation,
                     double p_zoom,
                     QPointF p_scroll,
                     int p_constraint) {
  ZuPDFViewState s;
  s.actualPage = p_page;
  s.viewMode = p_mode;
  s.rotation = p_rotation;
  s.zoom = p_zoom;
  s.scrollPosition = p_scroll;
  s.viewConstraint = p_constraint;
  return s;
}

// One entry as the file holds it, written field by field (not through the store).
QByteArray entryBytes(const QByteArray& p_key, qint32 p_keyLength, const ZuPDFViewState& p_state) {
  // Without its key an entry is 36 bytes: 4 for the key length, 4 for the page, four single bytes
  // of which the last is 0, and three doubles of 8.
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  // Fixes the stream's encoding, so the bytes do not change with the Qt the tests are built
  // against.
  out.setVersion(19);
  out << p_keyLength;
  // Raw, since the stream would otherwise put a length of its own before the bytes. The length
  // written above is the caller's and need not match the key, which the tests of odd and damaged
  // files rely on.
  out.writeRawData(p_key.constData(), p_key.size());
  out << qint32(p_state.actualPage) << qint8(p_state.viewConstraint) << qint8(p_state.viewMode)
      << qint8(p_state.rotation) << qint8(0) << p_state.zoom << p_state.scrollPosition.x()
      << p_state.scrollPosition.y();
  return bytes;
}

QByteArray countBytes(qint32 p_count) {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out.setVersion(19);
  out << p_count;
  return bytes;
}

void writeFile(const QString& p_path, const QByteArray& p_bytes) {
  QFile file(p_path);
  // A failure here is recorded but leaves only this helper; the calling test runs on.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(p_bytes);
}

QByteArray readFile(const QString& p_path) {
  QFile file(p_path);
  // A file that cannot be opened reads as empty, so a missing file shows up only when the expected
  // bytes are not empty.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ViewStateStoreTest : public ::testing::Test {
 protected:
  QString path() const { return m_dir.filePath(QStringLiteral("CWYLO.db")); }
  QTemporaryDir m_dir;
};

TEST_F(ViewStateStoreTest, FileHoldsTheFixedLayoutInKeyOrder) {
  ZuPDFViewStateStore store;
  const ZuPDFViewState a = state(4, 3, 1, 1.5, QPointF(12.25, 840.5), 2);
  const ZuPDFViewState b = state(0, 0, 0, 1.0, QPointF(0, 0), 0);
  const QString umlaut = QStringLiteral("/docs/\u00fcber/b\u00e4r.pdf");
  // Inserted out of key order, so the order in the file cannot come from the order of insertion.
  store.insert(QStringLiteral("/docs/b.pdf"), a);
  store.insert(umlaut, b);
  store.insert(QStringLiteral("/docs/A.pdf"), b);
  ASSERT_TRUE(saveViewDatabase(store, path()));

  // Key order is Qt's string order: "/docs/A.pdf" < "/docs/b.pdf" < "/docs/über...".
  const QByteArray umlautUtf8 = umlaut.toUtf8();
  ASSERT_EQ(umlautUtf8.size(), umlaut.size() + 2);  // bytes, not characters, are counted
  const QByteArray expected = countBytes(3) + entryBytes("/docs/A.pdf", 11, b) +
                              entryBytes("/docs/b.pdf", 11, a) +
                              entryBytes(umlautUtf8, umlautUtf8.size(), b);
  EXPECT_EQ(readFile(path()), expected);
  // The umlaut path has 18 characters but 20 bytes, so the file is 4 + 94 + 56 = 154 bytes long.
  EXPECT_EQ(expected.size(), 4 + (11 + 36) * 2 + umlautUtf8.size() + 36);
}

TEST_F(ViewStateStoreTest, LoadGivesBackWhatWasSaved) {
  ZuPDFViewStateStore store;
  store.insert(QStringLiteral("/x/report.pdf"), state(4, 2, 3, 1.5, QPointF(10, 2000), 1));
  store.insert(QStringLiteral("/x/Report.pdf"), state(1, 5, 0, 0.25, QPointF(-3.5, 7), 3));
  store.insert(QStringLiteral("/x/\u65e5\u672c.pdf"), state(99, 1, 2, 4.0, QPointF(0, 1e6), 0));
  ASSERT_TRUE(saveViewDatabase(store, path()));

  ZuPDFViewStateStore loaded;
  // Loading replaces what the store holds instead of adding to it, so this entry has to be gone
  // afterwards.
  loaded.insert(QStringLiteral("/stale"), ZuPDFViewState());
  EXPECT_EQ(loadViewDatabase(loaded, path()), ZuViewDatabaseLoadResult::Complete);
  EXPECT_EQ(loaded.states(), store.states());
  EXPECT_EQ(loaded.find(QStringLiteral("/stale")), nullptr);
  // Paths that differ only in case are two entries.
  ASSERT_NE(loaded.find(QStringLiteral("/x/Report.pdf")), nullptr);
  EXPECT_EQ(loaded.find(QStringLiteral("/x/Report.pdf"))->viewMode, 5);
  EXPECT_EQ(loaded.find(QStringLiteral("/x/report.pdf"))->viewMode, 2);
}

TEST_F(ViewStateStoreTest, EmptyStoreAndMissingFile) {
  ZuPDFViewStateStore store;
  // A missing file is a result of its own, apart from damage, and leaves the store empty.
  EXPECT_EQ(loadViewDatabase(store, path()), ZuViewDatabaseLoadResult::NoFile);
  EXPECT_EQ(store.count(), 0);
  ASSERT_TRUE(saveViewDatabase(store, path()));
  EXPECT_EQ(readFile(path()), countBytes(0));
  EXPECT_EQ(loadViewDatabase(store, path()), ZuViewDatabaseLoadResult::Complete);
  EXPECT_EQ(store.count(), 0);
}

TEST_F(ViewStateStoreTest, KeyLengthOfZeroOrLessReadsAsEmptyKey) {
  const ZuPDFViewState s = state(2, 1, 0, 2.0, QPointF(1, 2), 0);
  const ZuPDFViewState t = state(3, 0, 1, 1.0, QPointF(3, 4), 1);
  // No key bytes follow the length -5, so the fields come right after it. A reader that moved by
  // -5 would lose its place and the second entry with it.
  writeFile(path(), countBytes(2) + entryBytes("", -5, s) + entryBytes("/a.pdf", 6, t));
  ZuPDFViewStateStore store;
  EXPECT_EQ(loadViewDatabase(store, path()), ZuViewDatabaseLoadResult::Complete);
  ASSERT_EQ(store.count(), 2);
  ASSERT_NE(store.find(QString()), nullptr);
  EXPECT_EQ(*store.find(QString()), s);
  EXPECT_EQ(*store.find(QStringLiteral("/a.pdf")), t);
}

TEST_F(ViewStateStoreTest, KeyReadTwiceKeepsTheLaterValue) {
  const ZuPDFViewState s = state(2, 1, 0, 2.0, QPointF(1, 2), 0);
  const ZuPDFViewState t = state(3, 0, 1, 1.0, QPointF(3, 4), 1);
  writeFile(path(), countBytes(2) + entryBytes("/a.pdf", 6, s) + entryBytes("/a.pdf", 6, t));
  ZuPDFViewStateStore store;
  EXPECT_EQ(loadViewDatabase(store, path()), ZuViewDatabaseLoadResult::Complete);
  ASSERT_EQ(store.count(), 1);
  EXPECT_EQ(*store.find(QStringLiteral("/a.pdf")), t);
}

// Damaged files: the entries that read whole are kept, nothing is read past the end, the file
// is set aside and the next save writes a whole one in its place.
TEST_F(ViewStateStoreTest, DamagedFilesKeepTheWholeEntriesAndAreReplaced) {
  const ZuPDFViewState s = state(7, 2, 1, 1.5, QPointF(5, 6), 2);
  const QByteArray good = entryBytes("/good.pdf", 9, s);
  struct Case {
    const char* what;
    QByteArray bytes;
    int kept;
  };
  // The last value is the number of whole entries before the damage. 0x7ffffff0 plus the 32 bytes
  // of fields passes the largest 32-bit int, so an end position summed in one would overflow.
  // left(9) keeps the 4 length bytes and 5 of the 11 key bytes, and chopped(3) cuts into the last
  // of the three doubles. A negative count gives no entries, though a whole one follows it.
  const Case cases[] = {
      {"count past the end", countBytes(1000000) + good, 1},
      {"huge count, nothing after it", countBytes(0x7fffffff), 0},
      {"key length past the end", countBytes(2) + good + entryBytes("/b.pdf", 0x7ffffff0, s), 1},
      {"cut inside the key", countBytes(2) + good + entryBytes("/second.pdf", 11, s).left(9), 1},
      {"cut inside the doubles", countBytes(2) + good + entryBytes("/c.pdf", 6, s).chopped(3), 1},
      {"cut inside the count", countBytes(1).left(2), 0},
      {"negative count", countBytes(-1) + good, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before left a whole file and a .damaged one; removing both makes sure the checks
    // below see only this case's bytes.
    QFile::remove(path());
    QFile::remove(path() + QStringLiteral(".damaged"));
    writeFile(path(), c.bytes);
    ZuPDFViewStateStore store;
    EXPECT_EQ(loadViewDatabase(store, path()), ZuViewDatabaseLoadResult::Damaged);
    ASSERT_EQ(store.count(), c.kept);
    // With nothing kept, find has no entry to point to and must not be dereferenced.
    if (c.kept) {
      EXPECT_EQ(*store.find(QStringLiteral("/good.pdf")), s);
    }
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_EQ(readFile(path() + QStringLiteral(".damaged")), c.bytes);

    // The store stays usable after the damage: the kept entries and the new one together make up
    // the next file.
    store.insert(QStringLiteral("/new.pdf"), s);
    ASSERT_TRUE(saveViewDatabase(store, path()));
    ZuPDFViewStateStore again;
    EXPECT_EQ(loadViewDatabase(again, path()), ZuViewDatabaseLoadResult::Complete);
    EXPECT_EQ(again.states(), store.states());
  }
}

TEST_F(ViewStateStoreTest, SaveThatCannotWriteLeavesNothingBehind) {
  // A folder where the file should be: the save fails and the folder stays as it was.
  ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("CWYLO.db")));
  ZuPDFViewStateStore store;
  store.insert(QStringLiteral("/a.pdf"), ZuPDFViewState());
  EXPECT_FALSE(saveViewDatabase(store, path()));
  EXPECT_TRUE(QFileInfo(path()).isDir());
  // Hidden files are listed too, so a temporary file left over from the failed save would be
  // counted.
  EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

TEST(ViewDatabasePath, IsTheCleanedAppDataFile) {
  EXPECT_TRUE(viewDatabasePath().endsWith(QStringLiteral("/CWYLO.db")));
  EXPECT_EQ(viewDatabasePath(), QDir::cleanPath(viewDatabasePath()));
}

#ifdef PDFQ_FUZZ_CORPUS_DIR
// The seeds of the reading positions' fuzz target (tools/fuzz.sh): a file of a few entries as
// the program writes it, and one that breaks inside its second entry.
TEST(ViewStateSeeds, AWholeFileAndABrokenOne) {
  // Unlike the tests above, this one writes into the corpus folder and leaves its files there.
  const QString dir = QStringLiteral(PDFQ_FUZZ_CORPUS_DIR "/view_state");
  ASSERT_TRUE(QDir().mkpath(dir));
  ZuPDFViewStateStore store;
  store.insert(QStringLiteral("/home/a/report.pdf"), state(3, 1, 90, 1.25, {12.5, 40}, 2));
  store.insert(QStringLiteral("/home/a/b\u00e4r.pdf"), state(0, 0, 0, 0.5, {0, 0}, 0));
  store.insert(QStringLiteral("/tmp/x.pdf"), state(41, 2, 270, 4, {-3, 1e6}, 1));
  const QString whole = dir + QStringLiteral("/whole.db");
  ASSERT_TRUE(saveViewDatabase(store, whole));
  const QByteArray bytes = readFile(whole);
  ASSERT_GT(bytes.size(), 40);
  // The entry of /tmp/x.pdf sorts last and takes 10 + 36 = 46 bytes. Without the final 30 its key
  // is still whole, but its page number is cut in half.
  writeFile(dir + QStringLiteral("/broken.db"), bytes.left(bytes.size() - 30));
}
#endif

}  // namespace
