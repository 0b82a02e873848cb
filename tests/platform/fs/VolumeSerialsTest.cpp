// Volume serials from UUIDs, the drive-letter map and the path probe.

#include "tests/support/GTestQt.h"

#include "platform/fs/Probe.h"
#include "platform/fs/VolumeSerials.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace pf::fs;

namespace {

// One row of the table below. The label becomes the last part of the test's name, so it has to be
// unique and hold only letters, digits and underscores.
struct SerialCase
{
    const char *label;
    const char *uuid;
    const char *fsType;
    // A FAT serial is the eight hex digits without the hyphen, and an NTFS one the low 32 bits of
    // its 64-bit number, so 01D2A3B4C5D6E7F8 gives C5D6E7F8.
    pf::u32 serial;
};

class VolumeSerial : public ::testing::TestWithParam<SerialCase>
{
};

TEST_P(VolumeSerial, FromUuid)
{
    const SerialCase &c = GetParam();
    EXPECT_EQ(volumeSerialFromUuid(c.uuid, c.fsType), c.serial);
}

// The hashed case is FNV-1a over the UUID text, computed independently in
// python.
INSTANTIATE_TEST_SUITE_P(Uuids, VolumeSerial,
    ::testing::Values(SerialCase { "Fat", "1A2B-3C4D", "vfat", 0x1A2B3C4Du },
        SerialCase { "FatTopBit", "8000-0000", "vfat", 0x80000000u },
        SerialCase { "Ntfs", "01D2A3B4C5D6E7F8", "ntfs", 0xC5D6E7F8u }, SerialCase { "None", "", "ext4", 0u },
        SerialCase { "FatShapeOnExt4IsHashed", "1A2B-3C4D", "ext4", 0xd3b3e0a4u }),
    [](const auto &info) { return std::string(info.param.label); });

TEST(DriveLetters, RootIsCOthersInOrderOfFirstSightKeptBetweenRuns)
{
    DriveLetterMap map;
    EXPECT_EQ(map.letterOf(QStringLiteral("/")), QChar(u'C'));
    EXPECT_EQ(map.letterOf(QStringLiteral("/media/a")), QChar(u'D'));
    EXPECT_EQ(map.letterOf(QStringLiteral("/home")), QChar(u'E'));
    EXPECT_EQ(map.letterOf(QStringLiteral("/media/a")), QChar(u'D'));
    // The lookup by letter ignores case: e finds the root stored under E.
    EXPECT_EQ(map.rootOf(QChar('e')), QStringLiteral("/home"));

    DriveLetterMap again;
    // The appended F=/home names a root that already has E, and the earlier entry wins. F stays
    // free for the next new root, and junk, which has no equals sign, changes nothing.
    again.setEntries(map.entries() << QStringLiteral("F=/home") << QStringLiteral("junk"));
    EXPECT_EQ(again.letterOf(QStringLiteral("/home")), QChar(u'E'));
    EXPECT_EQ(again.letterOf(QStringLiteral("/media/b")), QChar(u'F'));

    DriveLetterMap full;
    // D to Z are 23 letters, so 23 roots fit beside C, and the next root gets a null QChar.
    for (int i = 0; i < 23; ++i)
        EXPECT_FALSE(full.letterOf(QStringLiteral("/v%1").arg(i)).isNull());
    EXPECT_TRUE(full.letterOf(QStringLiteral("/one/too/many")).isNull());
}

TEST(Probe, TellsFilesFoldersAndMissingPaths)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("f")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(probe(dir.path()), ProbeResult::Folder);
    EXPECT_EQ(probe(file.fileName()), ProbeResult::File);
    EXPECT_EQ(probe(dir.filePath(QStringLiteral("none"))), ProbeResult::Missing);
    EXPECT_EQ(probe(QString()), ProbeResult::Missing);
}

} // namespace
