/*
 * Feeds a hand-written mount table to the parser and checks which mounts come out, in which order
 * and of which type, then looks up the volume that holds a path in the same list.
 */
#include "tests/support/GTestQt.h"

#include "platform/fs/Volumes.h"

using namespace pf::fs;

namespace {

TEST(Volumes, MountInfo_RealFileSystemsOnlyWithTheirTypes)
{
    const QByteArray info = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                            "23 22 0:5 / /proc rw - proc proc rw\n"
                            "24 22 0:20 / /run rw - tmpfs tmpfs rw\n"
                            "30 22 8:17 / /media/u/MY\\040STICK rw - vfat /dev/sdb1 rw\n"
                            "31 22 11:0 / /mnt/cd ro - iso9660 /dev/sr0 ro\n"
                            "32 22 0:40 / /net/share rw - nfs4 server:/share rw\n"
                            "33 22 8:2 / /home rw - ext4 /dev/sda2 rw\n"
                            "garbage line\n";
    const QList<Volume> v = volumesFromMountInfo(info);
    // Seven lines parse; proc and tmpfs are dropped, which leaves five. They come back ordered by
    // root, so /home precedes the stick although the table names it last.
    ASSERT_EQ(v.size(), 5);
    EXPECT_EQ(v[0].root, QStringLiteral("/"));
    EXPECT_EQ(v[1].root, QStringLiteral("/home"));
    EXPECT_EQ(v[2].root, QStringLiteral("/media/u/MY STICK"));
    EXPECT_EQ(v[2].type, Volume::Type::Removable);
    EXPECT_EQ(v[3].type, Volume::Type::CdRom);
    EXPECT_TRUE(v[3].readOnly);
    EXPECT_EQ(v[4].type, Volume::Type::Remote);
    EXPECT_EQ(volumeRootOf(QStringLiteral("/home/u/x"), v), QStringLiteral("/home"));
    // A root matches only at a path separator, so /homework does not belong to /home.
    EXPECT_EQ(volumeRootOf(QStringLiteral("/homework"), v), QStringLiteral("/"));
    EXPECT_EQ(volumeRootOf(QStringLiteral("/media/u/MY STICK/a"), v), QStringLiteral("/media/u/MY STICK"));
    // An unreadable table still gives the root.
    EXPECT_EQ(volumesFromMountInfo(QByteArray()).size(), 1);
    EXPECT_FALSE(mountedVolumes().isEmpty());
}

} // namespace
