// Which files count as read-only: the permission bits decide, also for root,
// for whom every file would otherwise be writable.

#include "tests/support/GTestQt.h"
#include "tests/support/TestFiles.h"

#include "platform/fs/Folders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

struct ReadOnlyCase
{
    const char *name;
    QFile::Permissions permissions;
    bool readOnly;
};

class ReadOnlyFile : public testing::TestWithParam<ReadOnlyCase>
{
};

// Writes the file first and sets its permissions afterwards, as a read-only file could not be
// opened for writing by an ordinary user.
TEST_P(ReadOnlyFile, FollowsTheWriteBits)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("file.zrd"));
    vrtest::writeFileBytes(path, "x");
    ASSERT_TRUE(QFile::setPermissions(path, GetParam().permissions));
    EXPECT_EQ(pf::fs::isReadOnlyFile(path), GetParam().readOnly);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

// Group and others have no write bit in the rows, so the owner's bit is what decides between them.
const QFile::Permissions kRead = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;

// The last two rows are both read-only, so the missing read bits of group and others make no
// difference.
INSTANTIATE_TEST_SUITE_P(Modes, ReadOnlyFile,
    testing::Values(ReadOnlyCase { "OwnerMayWrite", kRead | QFile::WriteOwner, false },
        ReadOnlyCase { "NobodyMayWrite", kRead, true },
        ReadOnlyCase { "OwnerReadOnly", QFile::ReadOwner, true }),
    vrtest::RowName());

// A file that does not exist has no write bits either, yet it must not count as read-only.
TEST(ReadOnlyFileMissing, IsNotReadOnly)
{
    QTemporaryDir dir;
    EXPECT_FALSE(pf::fs::isReadOnlyFile(dir.filePath(QStringLiteral("none"))));
}

} // namespace
