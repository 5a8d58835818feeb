// Files written through ZuOutputFile: what the target's name held before, and how the file
// takes its place.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include "services/zuoutputfile.h"

namespace {

// The marker text keeps a file that can't be opened apart from an empty one.
QByteArray readAll(const QString& p_path) {
  QFile file(p_path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString& p_path, const QByteArray& p_bytes) {
  QFile file(p_path);
  return file.open(QIODevice::WriteOnly) && file.write(p_bytes) == p_bytes.size();
}

// Writes straight to the file descriptor, past any Qt buffer. A short write counts as a failure,
// which is enough for the few bytes used here.
bool writeThrough(ZuOutputFile& p_file, const QByteArray& p_bytes) {
  return ::write(p_file.handle(), p_bytes.constData(), size_t(p_bytes.size())) == p_bytes.size();
}

TEST(OutputFile, WhatTheNameHeldAndWhatTakesItsPlace) {
  // The order matters: the check after the commit uses ">= Link" to mean either kind of link.
  enum Before { Nothing, File, Link, DanglingLink };
  const struct {
    Before before;
    ZuOutputFile::Placement placement;
    bool placed;
  } cases[] = {
      {Nothing, ZuOutputFile::NewName, true},       {Nothing, ZuOutputFile::Replace, true},
      {File, ZuOutputFile::NewName, false},         {File, ZuOutputFile::Replace, true},
      {Link, ZuOutputFile::NewName, false},         {Link, ZuOutputFile::Replace, true},
      {DanglingLink, ZuOutputFile::NewName, false}, {DanglingLink, ZuOutputFile::Replace, true},
  };
  // With this mask a new file gets 0666 without 027, that is 0640. The mask belongs to the whole
  // process, so the old one is put back at the end.
  const mode_t mask = umask(027);
  for (const auto& c : cases) {
    const std::string label =
        "case " + std::to_string(c.before) + "/" + std::to_string(c.placement);
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString target = dir.filePath("out.pdf");
    const QString outside = elsewhere.filePath("own.txt");
    ASSERT_TRUE(writeFile(outside, "outside"));
    if (c.before == File) {
      ASSERT_TRUE(writeFile(target, "old"));
      // Sets 0644 explicitly, since the mask would have left 0640. Otherwise the mode of a
      // replaced file and that of a new one would be equal, and the check below couldn't tell them
      // apart.
      QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ReadGroup | QFileDevice::ReadOther);
    } else if (c.before == Link) {
      ASSERT_TRUE(QFile::link(outside, target));
    } else if (c.before == DanglingLink) {
      ASSERT_TRUE(QFile::link(elsewhere.filePath("missing.txt"), target));
    }

    // Opening succeeds in all eight cases; whether the name is taken is decided by commit. The
    // object still lives when the folder is listed at the end of the pass, so the absence of
    // leftovers there doesn't depend on its destructor.
    ZuOutputFile file(target);
    ASSERT_TRUE(file.isValid()) << label << file.errorString().toStdString();
    // Nothing under the target's name until the commit.
    EXPECT_EQ(QFileInfo(target).isSymLink() || QFileInfo::exists(target), c.before != Nothing)
        << label;
    ASSERT_TRUE(writeThrough(file, "new"));
    EXPECT_EQ(file.size(), 3) << label;
    EXPECT_EQ(file.commit(c.placement), c.placed) << label;
    // Tells a refusal because of the name from other failures. A dangling link takes the name too,
    // though no file can be opened through it.
    EXPECT_EQ(file.nameTaken(), !c.placed) << label;

    // A link is never followed: the file it leads to stays, a missing one isn't made.
    EXPECT_EQ(readAll(outside), QByteArray("outside")) << label;
    EXPECT_FALSE(QFileInfo::exists(elsewhere.filePath("missing.txt"))) << label;
    EXPECT_EQ(QFileInfo(target).isSymLink(), !c.placed && c.before >= Link) << label;
    if (c.placed) {
      EXPECT_EQ(readAll(target), QByteArray("new")) << label;
      // A replaced file keeps its mode; a new one gets the mode new files get.
      struct stat info = {};
      // lstat looks at the name itself and doesn't follow a link. A replaced link counts as a new
      // file here and gets 0640, not the mode of the file it led to.
      ASSERT_EQ(::lstat(QFile::encodeName(target).constData(), &info), 0);
      EXPECT_EQ(info.st_mode & 0777, c.before == File ? 0644u : 0640u) << label;
    } else if (c.before == File) {
      EXPECT_EQ(readAll(target), QByteArray("old")) << label;
    }
    // No partial file or folder of ours is left, placed or not.
    EXPECT_EQ(QDir(dir.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{"out.pdf"})
        << label;
  }
  umask(mask);
}

TEST(OutputFile, AnotherProgramWritesItThroughItsPathAndAnUnfinishedOneGoes) {
  QTemporaryDir dir;
  const QString source = dir.filePath("source.txt");
  ASSERT_TRUE(writeFile(source, "written by another program"));
  {
    ZuOutputFile file(dir.filePath("copy.txt"));
    ASSERT_TRUE(file.isValid());
    // The path names this process by its number. "/proc/self" would mean cp itself once cp opens
    // it. It works only while this process holds the descriptor, so the other program must finish
    // before the file is committed or destroyed.
    EXPECT_TRUE(file.path().startsWith(QStringLiteral("/proc/%1/fd/").arg(::getpid())));
    // cp opens its target by name, as qpdf does, with O_TRUNC.
    EXPECT_EQ(QProcess::execute(QStringLiteral("/bin/cp"), {source, file.path()}), 0);
    // Opens the path anew, so reading starts at the first byte wherever the descriptor itself
    // stands.
    EXPECT_EQ(readAll(file.path()), QByteArray("written by another program"));
    // The move hands over the unfinished file, and the source turns invalid; from here on only the
    // new owner can commit.
    ZuOutputFile moved = std::move(file);
    EXPECT_FALSE(file.isValid());
    // The second argument replaces the name given at construction and stays in the same folder, so
    // no "copy.txt" appears in the list below.
    ASSERT_TRUE(moved.commit(ZuOutputFile::NewName, QStringLiteral("other.txt")));
  }
  EXPECT_EQ(readAll(dir.filePath("other.txt")), QByteArray("written by another program"));
  {
    // Destroyed without a commit, so the bytes already written vanish and the name "gone.txt" is
    // never seen.
    ZuOutputFile unfinished(dir.filePath("gone.txt"));
    ASSERT_TRUE(unfinished.isValid());
    ASSERT_TRUE(writeThrough(unfinished, "half"));
  }
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            (QStringList{"other.txt", "source.txt"}));
  // A folder that isn't there gives no file.
  ZuOutputFile missing(dir.filePath("no/such/folder/x.txt"));
  EXPECT_FALSE(missing.isValid());
  EXPECT_FALSE(missing.errorString().isEmpty());
  // An invalid file refuses the commit even with Replace, which otherwise accepts whatever the
  // name holds.
  EXPECT_FALSE(missing.commit(ZuOutputFile::Replace));
}

}  // namespace
