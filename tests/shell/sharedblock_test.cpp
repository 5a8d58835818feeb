// The hand-over block: made, found, locked and removed by its own account only; a block of the
// same name that someone else made is never read or written.

#include <gtest/gtest.h>

#include <QFile>
#include <QUuid>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstring>

#include "shell/zusharedblock.h"
#include "tests/common/unprivileged.h"

namespace {

QString freshKey() {
  return QStringLiteral("test block %1").arg(QUuid::createUuid().toString());
}

}  // namespace

TEST(SharedBlock, MadeFoundWrittenAndRemovedByItsMaker) {
  const QString key = freshKey();
  ZuSharedBlock maker(key);
  ZuSharedBlock reader(key);
  EXPECT_FALSE(reader.attach());
  EXPECT_EQ(reader.error(), ZuSharedBlock::NotFound);
  ASSERT_TRUE(maker.create(65536)) << maker.errorString().toStdString();
  EXPECT_EQ(maker.size(), 65536);
  const char* bytes = static_cast<const char*>(maker.constData());
  EXPECT_EQ(std::count(bytes, bytes + 65536, 0), 65536) << "a new block is all zeros";

  ZuSharedBlock second(key);
  EXPECT_FALSE(second.create(65536));
  EXPECT_EQ(second.error(), ZuSharedBlock::AlreadyExists);

  ASSERT_TRUE(reader.attach()) << reader.errorString().toStdString();
  ASSERT_TRUE(reader.lock());
  std::memcpy(reader.data(), "\1hello", 6);
  EXPECT_TRUE(reader.unlock());
  ASSERT_TRUE(maker.lock());
  EXPECT_EQ(std::memcmp(maker.constData(), "\1hello", 6), 0);
  maker.unlock();
  reader.detach();

  // The name is only the maker's to remove: after it detaches, there is no block.
  ASSERT_TRUE(reader.attach()) << "a reader detaching leaves the block";
  reader.detach();
  maker.detach();
  EXPECT_FALSE(reader.attach());
  EXPECT_EQ(reader.error(), ZuSharedBlock::NotFound);
}

TEST(SharedBlock, ABlockLeftBehindIsTakenOverAndRemovedByTheNewInstance) {
  const QString key = freshKey();
  const QByteArray name = QFile::encodeName(ZuSharedBlock(key).nativeName());
  // As an instance that crashed leaves it.
  const int fd = ::shm_open(name.constData(), O_RDWR | O_CREAT | O_EXCL, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, 4096), 0);
  ::close(fd);
  {
    ZuSharedBlock block(key);
    EXPECT_FALSE(block.create(4096));
    ASSERT_TRUE(block.attach());
    EXPECT_EQ(block.size(), 4096);
    block.takeOver();
  }
  ZuSharedBlock after(key);
  EXPECT_FALSE(after.attach()) << "the instance that took the block over removed it at its end";
}

TEST(SharedBlock, ABlockOfTheSameNameMadeByAnotherAccountIsNeverUsed) {
  const QString key = freshKey();
  const QByteArray name = QFile::encodeName(ZuSharedBlock(key).nativeName());
  // Another account takes our block's name first and lets everybody in.
  const int made = runUnprivileged([&]() {
    const mode_t old = ::umask(0);
    const int fd = ::shm_open(name.constData(), O_RDWR | O_CREAT | O_EXCL, 0666);
    ::umask(old);
    if (fd < 0)
      return 1;
    if (::ftruncate(fd, 65536) != 0)
      return 2;
    ::close(fd);
    return 0;
  });
  ASSERT_EQ(made, 0);
  ZuSharedBlock block(key);
  EXPECT_FALSE(block.create(65536));
  EXPECT_FALSE(block.attach());
  EXPECT_EQ(block.error(), ZuSharedBlock::PermissionDenied);
  EXPECT_EQ(block.data(), nullptr);
  ::shm_unlink(name.constData());
}

TEST(SharedBlock, EachAccountHasABlockOfItsOwn) {
  const QString key = freshKey();
  ZuSharedBlock mine(key);
  ASSERT_TRUE(mine.create(4096));
  // Another account with the same key makes and finds its own block, never this one (run by
  // an ordinary account, the child is that same account and finds the same block).
  const uid_t parent = ::geteuid();
  const int other = runUnprivileged([&]() {
    ZuSharedBlock theirs(key);
    if (::geteuid() == parent)
      return theirs.nativeName() == mine.nativeName() ? 0 : 4;
    if (theirs.nativeName() == mine.nativeName())
      return 1;
    if (!theirs.create(4096))
      return 2;
    ZuSharedBlock again(key);
    if (!again.attach())
      return 3;
    return 0;
  });
  EXPECT_EQ(other, 0);
}
