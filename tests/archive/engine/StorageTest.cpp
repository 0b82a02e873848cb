// The storage base over memory: byte orders, strings, CRC-32, spanned-set
// bookkeeping, the sticky status; the memory storages' block rules.
#include "tests/support/ArchiveBytes.h"
#include "tests/support/GTestQt.h"

#include "archive/engine/ALMemory.h"
#include "archive/engine/ALWinMemory.h"

#include <cstring>
#include <vector>

namespace {

// A memory storage holding the given bytes, open for reading.
struct Reader
{
    // The vector is moved in first and its buffer is then lent to the storage without a copy. The
    // name "in" turns up in the error texts checked below.
    explicit Reader(std::vector<unsigned char> bytes)
        : data(std::move(bytes))
        , storage("in", reinterpret_cast<char *>(data.data()), unsigned(data.size()))
    {
        storage.Open();
    }
    // Must stay declared before storage: members are initialised in declaration order, and storage
    // takes the address and size of this buffer.
    std::vector<unsigned char> data;
    ALMemory storage;
};

} // namespace

TEST(ALStorage, PkAndGlNumbers_ByteOrders)
{
    // The same two bytes come twice: 34 12 gives 0x1234 as a Pk number (low byte first) and 0x3412
    // as a Gl number (high byte first). The two longs are stored in opposite orders and so read
    // alike. The reads use up all 12 bytes, which leaves the next one at the end.
    Reader r({ 0x34, 0x12, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0x12, 0x34, 0x56, 0x78 });
    short pk = 0, gl = 0;
    pf::i32 pkLong = 0, glLong = 0;
    EXPECT_EQ(r.storage.ReadPkShort(pk), 0);
    EXPECT_EQ(r.storage.ReadGlShort(gl), 0);
    EXPECT_EQ(r.storage.ReadPkLong(pkLong), 0);
    EXPECT_EQ(r.storage.ReadGlLong(glLong), 0);
    EXPECT_EQ(pk, 0x1234);
    EXPECT_EQ(gl, 0x3412);
    EXPECT_EQ(pkLong, 0x12345678);
    EXPECT_EQ(glLong, 0x12345678);
    // Past the end: -1 and a zero value, the status untouched.
    EXPECT_EQ(r.storage.ReadPkShort(pk), -1);
    EXPECT_EQ(pk, 0);
    EXPECT_EQ(int(r.storage.m_status), 0);

    ALMemory w;
    w.Create();
    w.WriteGlLong(0x01020304);
    w.WritePkLong(0x01020304);
    w.WritePkShort(short(0xABCD));
    w.WriteGlShort(short(0xABCD));
    // In order: the Gl long 01020304, the Pk long 04030201, the Pk short cdab and the Gl short
    // abcd.
    EXPECT_EQ(vrtest::archiveBytes(w), QByteArray::fromHex("0102030404030201cdababcd"));
}

TEST(ALStorage, Strings_LengthPrefixedBigEndian)
{
    Reader r({ 0x00, 0x03, 'a', 'b', 'c' });
    ALName name("old");
    EXPECT_EQ(r.storage.ReadString(name), 0);
    EXPECT_STREQ(name.GetSafeName(), "abc");

    ALMemory w;
    w.Create();
    // A null string is written like an empty one, as a length of zero and no text.
    w.WriteString(nullptr);
    w.WriteString("xy");
    EXPECT_EQ(vrtest::archiveBytes(w), QByteArray::fromHex("00000002") + "xy");

    // One byte cannot hold the two-byte length, so this is an error with a status, unlike a text
    // that is merely too short.
    Reader empty({ 0x00 });
    EXPECT_EQ(empty.storage.ReadString(name), -1993);
    EXPECT_STREQ(
        empty.storage.m_status.GetStatusDetail(), "Error reading string lengthin ReadString() for object in");

    // A length that claims more than there is gives what there is.
    Reader shortText({ 0xFF, 0xFF, 'q' });
    EXPECT_EQ(shortText.storage.ReadString(name), 0);
    EXPECT_STREQ(name.GetSafeName(), "q");
}

TEST(ALStorage, Crc32_OfAbc)
{
    Reader r({ 'a', 'b', 'c' });
    // Has to come before the read, since the bytes are counted into the register as they pass
    // through.
    r.storage.InitCrc32();
    unsigned char buf[3];
    EXPECT_EQ(r.storage.ReadBuffer(buf, 3), 3u);
    // The register is given without the final inversion; the usual CRC-32 of "abc" is its
    // complement, 0x352441C2.
    EXPECT_EQ(r.storage.GetCrc32(), 0xCADBBE3Du);
    EXPECT_EQ(~r.storage.GetCrc32(), 0x352441C2u); // flag off: the register stays

    Reader whole({ 'a', 'b', 'c' });
    pf::u32 crc = 0;
    EXPECT_EQ(whole.storage.CalcCrc32(crc), 0);
    EXPECT_EQ(crc, 0xCADBBE3Du);
    EXPECT_EQ(whole.storage.ReadChar(), 'a'); // back at the start

    // Not at the start: refused.
    EXPECT_EQ(whole.storage.ReadBuffer(buf, 2), 2u);
    EXPECT_EQ(whole.storage.CalcCrc32(crc), -1984);

    // Written bytes count once they are flushed by GetCrc32.
    ALMemory w;
    w.Create();
    w.InitCrc32();
    w.WriteBuffer(reinterpret_cast<const unsigned char *>("abc"), 3);
    EXPECT_EQ(w.GetCrc32(), 0xCADBBE3Du);
}

TEST(ALStorage, BytesCounterAndTell)
{
    Reader r({ 1, 2, 3, 4, 5 });
    unsigned char buf[2];
    r.storage.ReadBuffer(buf, 2);
    EXPECT_EQ(r.storage.Tell(), 2);
    EXPECT_EQ(r.storage.ReadChar(), 3);
    // Bytes read singly and in blocks both count: two from ReadBuffer and one from ReadChar.
    EXPECT_EQ(r.storage.GetBytesCounter(), 3ul);
    EXPECT_EQ(r.storage.ResetBytesCounter(), 3ul);
    EXPECT_EQ(r.storage.GetBytesCounter(), 0ul);
    EXPECT_EQ(r.storage.Seek(1), 0);
    EXPECT_EQ(r.storage.ReadChar(), 2);
}

TEST(ALStorage, SpanMode_Rules)
{
    ALMemory m;
    EXPECT_EQ(m.IsSpanMode(), 0);
    EXPECT_EQ(m.SetSpanMode(500), 1);
    m.Create();
    EXPECT_EQ(m.GetVolumeSize(), 1024); // raised to 1024
    EXPECT_EQ(m.IsSpanMode(), 1);
    EXPECT_EQ(m.SetSpanMode(2048), 0); // open: refused
    EXPECT_EQ(m.GetVolumeSize(), 1024);
    // Zero is accepted even while the storage is open, because it turns spanning off instead of
    // choosing a new volume size.
    EXPECT_EQ(m.SetSpanMode(0), 1);
    EXPECT_EQ(m.SetLastDisk(3), 3);
    m.Close();

    ALMemory reading;
    EXPECT_EQ(reading.GetLastDisk(), 0xFFFF);
    reading.UpdateSpanMode(4);
    // The sign tells the direction: 1 while writing a spanned set, -1 while reading one, 0 for
    // none.
    EXPECT_EQ(reading.IsSpanMode(), -1);
    EXPECT_EQ(reading.SetLastDisk(7), 4); // only while writing
    // Disk 5 lies beyond the last disk, 4, so the call changes nothing; disk 4 itself is still
    // allowed.
    reading.SetCurrentDisk(5);
    EXPECT_EQ(reading.GetCurrentDisk(), 0);
    reading.SetCurrentDisk(4);
    EXPECT_EQ(reading.GetCurrentDisk(), 4);
    reading.UpdateSpanMode(0);
    EXPECT_EQ(reading.IsSpanMode(), 0);
}

TEST(ALStorage, WriteBufferAtOnce_AFreshVolumeGrowsToTheBlock)
{
    ALMemory m;
    m.SetSpanMode(1024);
    m.Create();
    std::vector<unsigned char> block(3000, 7);
    // The block must not be split between volumes. Nothing has been written yet and 3000 bytes
    // exceed the volume of 1024, so the volume is raised to 3000 and is then exactly full.
    EXPECT_EQ(m.WriteBufferAtOnce(block.data(), 3000), 3000u);
    EXPECT_EQ(m.GetVolumeSize(), 3000);
    EXPECT_EQ(m.VolumeLeft(), 0);
}

TEST(ALStorage, ResultingName_CountsThePrefixes)
{
    ALMemory m("C:\\data\\x.txt");
    m.m_pathRemovePrefix = "C:\\data\\";
    m.m_pathAddPrefix = "docs\\";
    // The remove prefix is cut first, which leaves "x.txt", and then the add prefix goes in front:
    // 5 + 5 = 10 characters, the terminator not counted.
    EXPECT_EQ(m.GetResultingName(nullptr, 0), 10);
    char out[32];
    EXPECT_EQ(m.GetResultingName(out, sizeof out), 10);
    EXPECT_STREQ(out, "docs\\x.txt");
    // Ten bytes cannot hold ten characters and a terminator, so the output is emptied while the
    // length is still returned.
    EXPECT_EQ(m.GetResultingName(out, 10), 10);
    EXPECT_STREQ(out, "");
}

TEST(ALStorage, NegativeStatus_IsSticky)
{
    ALMemory m;
    m.m_status.SetError(-1992, "earlier failure");
    // Each operation looks at the status first: Create and Open hand back the old code and
    // WriteBuffer takes nothing until ClearError is called.
    EXPECT_EQ(m.Create(), -1992);
    EXPECT_EQ(m.Open(), -1992);
    EXPECT_EQ(m.WriteBuffer(reinterpret_cast<const unsigned char *>("x"), 1), 0u);
    m.ClearError();
    EXPECT_EQ(m.Create(), 0);
    EXPECT_EQ(m.WriteBuffer(reinterpret_cast<const unsigned char *>("x"), 1), 1u);
}

TEST(ALMemory, OwnBlock_GrowsBySteps_AndIsTrimmedOnClose)
{
    ALMemory m;
    ASSERT_EQ(m.Create(-1), 0);
    EXPECT_EQ(m.GetBlockSize(), 16384);
    std::vector<unsigned char> data(20000);
    // The pattern repeats only after 256 bytes, so a block copied to the wrong place would most
    // likely show in the comparison.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i * 7);
    EXPECT_EQ(m.WriteBuffer(data.data(), 20000), 20000u);
    // Bytes may still wait in the buffer, so the block size is only looked at after a flush. The
    // 20000 bytes no longer fit in 16384, and the block grows to 32768.
    m.FlushBuffer();
    EXPECT_EQ(m.GetBlockSize(), 32768);
    m.Close();
    EXPECT_EQ(m.GetBlockSize(), 20000);
    EXPECT_EQ(m.GetSize(), 20000);
    EXPECT_EQ(std::memcmp(m.GetBlock(), data.data(), 20000), 0);

    // Read back whole.
    ASSERT_EQ(m.Open(), 0);
    std::vector<unsigned char> back(20010);
    // Asking for more than is left is no error: the count tells how much came, and the next
    // ReadChar gives -1.
    EXPECT_EQ(m.ReadBuffer(back.data(), 20010), 20000u);
    EXPECT_EQ(m.ReadChar(), -1);
}

TEST(ALMemory, UserBlock_NeverGrows)
{
    // The 16 bytes behind the 4096 that are lent out act as a guard; block[4096] must still be 'z'
    // after the failed flush.
    std::vector<char> block(4096 + 16, 'z');
    ALMemory m("user", block.data(), 4096);
    ASSERT_EQ(m.Create(), 0);
    std::vector<unsigned char> data(5000, 'a');
    // All 5000 bytes are reported as taken, so a caller learns of the overflow only from the flush
    // or the status.
    EXPECT_EQ(m.WriteBuffer(data.data(), 5000), 5000u); // 904 bytes wait in the buffer
    EXPECT_EQ(m.FlushBuffer(), -1999); // the flush that crosses 4096 fails
    EXPECT_STREQ(m.m_status.GetStatusDetail(),
        "Attempt to write past the end of a user owned buffer for ALMemory user");
    EXPECT_EQ(block[4096], 'z');
    m.Close();
    EXPECT_EQ(m.GetBlock(), block.data());
}

TEST(ALMemory, Errors_OpenWithoutBlockAndSeekPastTheEnd)
{
    ALMemory none("none");
    EXPECT_EQ(none.Open(), -1995);
    EXPECT_STREQ(none.m_status.GetStatusDetail(), "Attempt to open ALMemory none with no buffer allocated");
    ALWinMemory noneWin("w");
    EXPECT_EQ(noneWin.Open(), -1995);
    EXPECT_STREQ(
        noneWin.m_status.GetStatusDetail(), "Attempt to open ALWinMemory w with no buffer allocated");

    char ten[10] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
    ALMemory m("ten", ten, 10);
    ASSERT_EQ(m.Open(), 0);
    unsigned char buf[16];
    EXPECT_EQ(m.ReadBuffer(buf, 16), 10u);
    EXPECT_EQ(m.ReadChar(), -1);
    // Reading at the end just gives -1, but seeking beyond it is an error that sets the status.
    EXPECT_EQ(m.Seek(11), -1994);
    EXPECT_STREQ(m.m_status.GetStatusDetail(), "Attempt to read past end of the buffer in ALMemoryBase ten");
}

TEST(ALMemory, CloneRenameAndFactories)
{
    ALWinMemory w("data.zip");
    // The caller owns the clone. The second argument picks its kind: -1 gives an ALWinMemory here,
    // 0 an ALMemory below, and 1 gives none.
    std::unique_ptr<ALStorage> clone(w.Clone("c", -1));
    ASSERT_TRUE(clone);
    EXPECT_NE(dynamic_cast<ALWinMemory *>(clone.get()), nullptr);
    EXPECT_EQ(w.Clone("c", 1), nullptr);
    std::unique_ptr<ALStorage> heap(ALMemory().Clone("h", 0));
    EXPECT_NE(dynamic_cast<ALMemory *>(heap.get()), nullptr);

    EXPECT_EQ(w.RenameToBackup(1), 0);
    EXPECT_STREQ(w.m_name.GetSafeName(), "data.bak");
    EXPECT_EQ(w.UnRename(1), 0);
    EXPECT_STREQ(w.m_name.GetSafeName(), "data.zip");

    char block[4] = {};
    std::unique_ptr<ALMemory> userOwned(newALMemory("u", block, 4));
    EXPECT_TRUE(userOwned->IsUserOwned());
    // A size of zero means the storage manages its own block, even though a pointer is passed.
    std::unique_ptr<ALMemory> own(newALMemory("o", block, 0));
    EXPECT_FALSE(own->IsUserOwned());
    EXPECT_EQ(own->m_name.GetCaseMode(), AL_MIXED);
    std::unique_ptr<ALMemory> empty(new ALMemory);
    empty->Create();
    // A storage built without a name has been given one by the time Create returns.
    EXPECT_STREQ(empty->m_name.GetSafeName(), "AL.TMP");
}

TEST(ALWinMemory, BlockGrowsAndTrims)
{
    ALWinMemory m("w");
    ASSERT_EQ(m.Create(), 0);
    std::vector<unsigned char> data(40000, 'k');
    EXPECT_EQ(m.WriteBuffer(data.data(), 40000), 40000u);
    // No flush is needed before this: Close writes out what is still waiting and then trims the
    // block to the 40000 bytes used.
    m.Close();
    EXPECT_EQ(m.GetSize(), 40000);
    EXPECT_EQ(m.GetBlockSize(), 40000);
    EXPECT_EQ(m.Delete(), 0);
    EXPECT_EQ(m.GetBlock(), nullptr);
}
