// The base record that opens every desktop object's record: its bytes, its
// older versions, and what a short or damaged record does.

#include "tests/support/GTestQt.h"

#include "ObjectTestSupport.h"

#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"

using namespace objtest;

namespace {

// Lowest byte first, so 7 becomes 07 00 00 00. The value is made unsigned before the shift, which
// gives -1 as four FF bytes.
QByteArray le32(pf::i32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char(pf::u32(v) >> (8 * i));
    return b;
}

QByteArray raw(const CGuid &g)
{
    return QByteArray(reinterpret_cast<const char *>(g.toGuid().data()), 16);
}

const CGuid kObjectGuid = guidOf(0x01);
const CGuid kIcon = guidOf(0xA0);

// Written by hand from the record's layout: version 3, tab block present.
QByteArray handMadeRecord()
{
    QByteArray b;
    b += char(3);
    b += raw(kObjectGuid);
    // A text is stored as a length byte and its bytes, with no terminator: 04 and "Work" make 5.
    // The explicit sizes here also keep zero bytes, at which a plain literal would end.
    b += QByteArray("\x04Work", 5);
    // The literal is split because C and a are hex digits and would otherwise be read as part of
    // the escape.
    b += QByteArray("\x03"
                    "Cap",
        4);
    b += QByteArray("\x00", 1); // empty tooltip
    b += QByteArray("\x05\xC3\x9Cn\xC3\xAF", 6); // "Ünï" as UTF-8
    b += raw(kIcon);
    b += le32(0x00112233) + le32(-1) + le32(1); // fg, bg, has tab settings
    // These four numbers are there because the number before them is 1. With 0 the record goes
    // straight on to the flags and is 16 bytes shorter.
    b += le32(7) + le32(1) + le32(2) + le32(3); // alignment, sel fg, sel bg, fly-by
    b += le32(1) + le32(0) + le32(0); // sync caption, sync tooltip, default icon
    return b;
}

QByteArray store(CZRO_BaseObject &object)
{
    pf::MemFile file;
    {
        pf::Archive ar(&file, pf::Archive::store);
        object.Serialize(ar);
        ar.Close();
    }
    // The archive is closed and gone by now, so what it had buffered has reached the file before
    // the bytes are taken out.
    return file.Detach();
}

void load(CZRO_BaseObject &object, const QByteArray &bytes, pf::File *over = nullptr)
{
    pf::MemFile file;
    file.Attach(bytes);
    // When a file is passed in, it replaces the memory file and the bytes are not used. Exceptions
    // from Serialize pass through to the caller, which the tests on damaged records rely on.
    pf::Archive ar(over ? over : &file, pf::Archive::load);
    object.Serialize(ar);
}

// Hands out one byte per read and knows nothing of its length, like a pipe.
class TrickleFile : public pf::File
{
public:
    explicit TrickleFile(QByteArray bytes)
        : m_bytes(std::move(bytes))
    {
    }
    pf::u32 Read(void *buffer, pf::u32 count) override
    {
        if (count == 0 || m_pos >= m_bytes.size())
            return 0;
        static_cast<char *>(buffer)[0] = m_bytes[m_pos++];
        // One byte is delivered however many were asked for, so a reader must go on until it has
        // enough; 0 is the sign of the end.
        return 1;
    }
    void Write(const void *, pf::u32) override
    {
        pf::FileException::throwCause(pf::FileException::accessDenied);
    }
    // Seeking throws, so a load that tried to jump about in its input would fail on this file.
    pf::u64 Seek(pf::i64, SeekFrom) override { pf::FileException::throwCause(pf::FileException::badSeek); }
    pf::u64 GetLength() const override { return pf::u64(m_bytes.size()); }
    void SetLength(pf::u64) override { pf::FileException::throwCause(pf::FileException::accessDenied); }
    pf::u64 GetPosition() const override { return pf::u64(m_pos); }
    void Flush() override { }
    void Close() override { }
    void Abort() override { }

private:
    QByteArray m_bytes;
    qsizetype m_pos = 0;
};

class BaseRecord : public ::testing::Test
{
protected:
    // The icon must be known before an object loads or sets it; otherwise it would be replaced by
    // the null GUID.
    BaseRecord() { icons.know(kIcon); }

    // The object the hand-made record describes.
    void fillLikeRecord(Item &o)
    {
        o.setObjectGuid(kObjectGuid);
        o.SetName(QStringLiteral("Work"), false);
        // Switched off before the caption is set, to match the record, which holds 0 for the
        // tooltip flag.
        o.setSynchronizeTooltip(false);
        o.SetCaption(QStringLiteral("Cap"));
        o.setComment(QStringLiteral("Ünï"));
        o.SetIconGuid(kIcon);
        o.SetDisplaySetting(1, 0x00112233);
        // Kinds 3, 4 and 5 are the three colours of the tab block. Kind 2, the background, is left
        // out so that it keeps the -1 found in the record.
        o.SetDisplaySetting(3, 1);
        o.SetDisplaySetting(4, 2);
        o.SetDisplaySetting(5, 3);
        o.setIconAlignment(7);
    }

    // A member of the fixture, so it outlives the objects in the test bodies, which give their
    // icon uses back when they end.
    FakeIconStore icons;
};

} // namespace

TEST_F(BaseRecord, Store_MatchesHandMadeBytes)
{
    Item o(nullptr, QString());
    fillLikeRecord(o);
    // The tooltip followed the name until synchronising was switched off.
    o.SetTooltip(QStringLiteral(" "));
    // The blank is trimmed away, and the tooltip taken over from the name is cleared by it.
    ASSERT_EQ(o.GetTooltip(), QString());
    EXPECT_EQ(store(o), handMadeRecord());
    // Storing also clears the modified mark that the setters left behind.
    EXPECT_FALSE(o.IsModified(false));
}

TEST_F(BaseRecord, Load_ThenStore_RoundTripsByteExact)
{
    Item o(nullptr, QStringLiteral("old"));
    load(o, handMadeRecord());
    EXPECT_EQ(o.objectGuid(), kObjectGuid);
    EXPECT_EQ(o.GetName(), QStringLiteral("Work"));
    EXPECT_EQ(o.caption(), QStringLiteral("Cap"));
    EXPECT_EQ(o.GetTooltip(), QString());
    EXPECT_EQ(o.comment(), QStringLiteral("Ünï"));
    EXPECT_EQ(o.ownIconGuid(), kIcon);
    EXPECT_EQ(icons.uses(kIcon), 1);
    EXPECT_EQ(o.GetDisplaySetting(1), 0x00112233);
    EXPECT_EQ(o.GetDisplaySetting(2), -1);
    EXPECT_EQ(o.GetDisplaySetting(3), 1);
    EXPECT_EQ(o.GetDisplaySetting(4), 2);
    EXPECT_EQ(o.GetDisplaySetting(5), 3);
    EXPECT_EQ(o.iconAlignment(), 7);
    EXPECT_TRUE(o.hasTabSettings());
    EXPECT_TRUE(o.synchronizesCaption());
    EXPECT_FALSE(o.synchronizesTooltip());
    EXPECT_FALSE(o.GetUseDefaultIcon());
    EXPECT_FALSE(o.IsModified(false));
    EXPECT_EQ(store(o), handMadeRecord());
}

TEST_F(BaseRecord, Load_ThroughTricklingPipe_ReadsTheSame)
{
    Item o(nullptr, QString());
    TrickleFile pipe(handMadeRecord());
    load(o, QByteArray(), &pipe);
    EXPECT_EQ(store(o), handMadeRecord());
}

TEST_F(BaseRecord, Store_WithoutTabSettings_Is16BytesShorter)
{
    Item with(nullptr, QStringLiteral("A"));
    CZRO_BaseObject without(nullptr, false);
    without.CopyFrom(&with);
    // CopyFrom takes the flag too; a plain object keeps its own.
    CZRO_BaseObject plain(nullptr, false);
    plain = with;
    EXPECT_TRUE(without.hasTabSettings());
    EXPECT_FALSE(plain.hasTabSettings());
    EXPECT_EQ(store(with).size() - store(plain).size(), 16);
}

TEST_F(BaseRecord, Load_WithoutTabSettings_KeepsTheSelectedColours)
{
    CZRO_BaseObject writer(nullptr, false);
    // The writer has no tab block, so the 99 does not reach the bytes. The reader must then keep
    // its own 5 and 8 instead of resetting them.
    writer.SetDisplaySetting(3, 99);
    const QByteArray bytes = store(writer);
    Item reader(nullptr, QString());
    reader.SetDisplaySetting(3, 5);
    reader.setIconAlignment(8);
    load(reader, bytes);
    EXPECT_FALSE(reader.hasTabSettings());
    EXPECT_EQ(reader.GetDisplaySetting(3), 5);
    EXPECT_EQ(reader.iconAlignment(), 8);
}

// Older and newer versions: what each reads, and where it stops.
struct VersionCase
{
    const char *name;
    pf::u8 version;
    // How many of the three closing flags the version holds: none in 1, the two sync flags in 2,
    // and the default-icon flag as well from 3 on.
    int trailingInts; // sync flags and default-icon flag present
    bool syncCaption, syncTooltip, useDefaultIcon;
};

class BaseRecordVersion : public BaseRecord, public ::testing::WithParamInterface<VersionCase>
{
};

TEST_P(BaseRecordVersion, Load_ReadsItsFieldsOnly)
{
    const VersionCase &c = GetParam();
    QByteArray b;
    b += char(c.version);
    b += raw(kObjectGuid);
    b += QByteArray("\x01N\x00\x00\x00", 5); // name "N", three empty texts
    b += raw(CGuid());
    b += le32(4) + le32(5) + le32(0);
    // Each value is the opposite of what the flag has when it is absent (on, on, off), so a flag
    // that was read can be told from one that was skipped.
    const pf::i32 trailing[3] = { 0, 0, 1 };
    for (int i = 0; i < c.trailingInts; ++i)
        b += le32(trailing[i]);
    b += QByteArray("after", 5); // the record's end is found by its fields, not by this

    Item o(nullptr, QString());
    pf::MemFile file;
    file.Attach(b);
    pf::Archive ar(&file, pf::Archive::load);
    o.Serialize(ar);
    EXPECT_EQ(o.GetName(), QStringLiteral("N"));
    EXPECT_EQ(o.GetDisplaySetting(1), 4);
    EXPECT_EQ(o.synchronizesCaption(), c.syncCaption);
    EXPECT_EQ(o.synchronizesTooltip(), c.syncTooltip);
    EXPECT_EQ(o.GetUseDefaultIcon(), c.useDefaultIcon);
    char rest[5] = {};
    // The archive must stand right behind the record, since further data follows it in the same
    // stream. One number too many or too few would shift these five bytes.
    ASSERT_EQ(ar.Read(rest, 5), 5u);
    EXPECT_EQ(QByteArray(rest, 5), QByteArray("after"));
}

INSTANTIATE_TEST_SUITE_P(Versions, BaseRecordVersion,
    ::testing::Values(VersionCase { "v1", 1, 0, true, true, false },
        VersionCase { "v2", 2, 2, false, false, false }, VersionCase { "v3", 3, 3, false, false, true },
        VersionCase { "v9_readsLikeV3", 9, 3, false, false, true }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(BaseRecord, LoadVersion0_IsTheVersionByteAlone)
{
    Item o(nullptr, QStringLiteral("kept"));
    o.SetIconGuid(kIcon);
    pf::MemFile file;
    file.Attach(QByteArray("\x00next", 5));
    pf::Archive ar(&file, pf::Archive::load);
    o.Serialize(ar);
    // The object had a name and an icon beforehand, to show that version 0 leaves existing values
    // alone instead of emptying them.
    EXPECT_EQ(o.GetName(), QStringLiteral("kept"));
    EXPECT_EQ(o.ownIconGuid(), kIcon);
    EXPECT_FALSE(o.IsModified(false));
    char rest[4] = {};
    ASSERT_EQ(ar.Read(rest, 4), 4u);
    EXPECT_EQ(QByteArray(rest, 4), QByteArray("next"));
}

TEST_F(BaseRecord, Load_DefaultIconFlagWithOwnIcon_ClearsTheFlag)
{
    QByteArray b = handMadeRecord();
    // The last four bytes are the default-icon flag, changed here from 0 to 1. An own icon and the
    // default cannot both be in force, and the own icon wins.
    b.chop(4);
    b += le32(1);
    Item o(nullptr, QString());
    load(o, b);
    EXPECT_EQ(o.ownIconGuid(), kIcon);
    EXPECT_FALSE(o.GetUseDefaultIcon());
}

TEST_F(BaseRecord, Load_UnknownIcon_BecomesNullWithoutAUse)
{
    QByteArray b = handMadeRecord();
    // The offset skips version, GUID, name, caption, tooltip and comment: 1 + 16 + 5 + 4 + 1 + 6 =
    // 33, where the icon's 16 bytes begin.
    b.replace(1 + 16 + 5 + 4 + 1 + 6, 16, raw(guidOf(0x50)));
    Item o(nullptr, QString());
    load(o, b);
    EXPECT_EQ(o.ownIconGuid(), CGuid());
    EXPECT_EQ(icons.uses(guidOf(0x50)), -1);
}

TEST_F(BaseRecord, Load_Twice_MovesTheIconUseAndDestructionGivesItBack)
{
    const CGuid other = guidOf(0x30);
    icons.know(other);
    {
        Item o(nullptr, QString());
        o.SetIconGuid(other);
        ASSERT_EQ(icons.uses(other), 1);
        load(o, handMadeRecord());
        EXPECT_EQ(icons.uses(other), 0);
        EXPECT_EQ(icons.uses(kIcon), 1);
        // Loading the icon the object already has must leave the count at 1: a use taken without
        // giving the old one back would make it 2.
        load(o, handMadeRecord());
        EXPECT_EQ(icons.uses(kIcon), 1);
    }
    EXPECT_EQ(icons.uses(kIcon), 0);
}

TEST_F(BaseRecord, LoadTruncatedAnywhere_ThrowsEndOfFileAndChangesNothing)
{
    const QByteArray full = handMadeRecord();
    // The full record has 89 bytes, so the cuts run from an empty input to one that lacks just the
    // last byte.
    for (qsizetype cut = 0; cut < full.size(); ++cut) {
        SCOPED_TRACE(cut);
        Item o(nullptr, QStringLiteral("before"));
        o.SetIconGuid(kIcon);
        const QByteArray untouched = store(o);
        try {
            load(o, full.left(cut));
            ADD_FAILURE() << "a record cut at " << cut << " loaded";
        } catch (const pf::ArchiveException &e) {
            EXPECT_EQ(e.cause(), pf::ArchiveException::endOfFile);
        }
        // Even a cut in the closing flags, long after the name and icon were read, leaves no
        // trace. Loading must therefore read the whole record before it changes the object or its
        // icon use.
        EXPECT_EQ(store(o), untouched);
        EXPECT_EQ(icons.uses(kIcon), 1);
    }
}

TEST_F(BaseRecord, LoadHugeStringLength_FailsBeforeAllocating)
{
    // The name claims 2 GiB; the stream holds a few bytes.
    QByteArray b;
    b += char(3);
    b += raw(kObjectGuid);
    // FF announces a 16-bit length, FFFF there a 32-bit one, and F0 FF FF 7F is 0x7FFFFFF0, just
    // under 2 GiB. The 32 bytes that follow cannot satisfy it.
    b += QByteArray("\xFF\xFF\xFF\xF0\xFF\xFF\x7F", 7);
    b += QByteArray(32, 'x');
    Item o(nullptr, QStringLiteral("before"));
    try {
        load(o, b);
        FAIL() << "a huge name loaded";
    } catch (const pf::ArchiveException &e) {
        EXPECT_EQ(e.cause(), pf::ArchiveException::endOfFile);
    }
    EXPECT_EQ(o.GetName(), QStringLiteral("before"));
}

TEST_F(BaseRecord, Load_Utf16String_IsTakenAsText)
{
    QByteArray b = handMadeRecord();
    // The caption as MFC's UTF-16 form: 0xFF, 0xFFFE, length 2, "Zä".
    b.replace(1 + 16 + 5, 4, QByteArray("\xFF\xFE\xFF\x02Z\x00\xE4\x00", 8));
    Item o(nullptr, QString());
    load(o, b);
    EXPECT_EQ(o.caption(), QStringLiteral("Zä"));
    // The comment lies behind the caption, so reading it correctly shows that the caption took
    // exactly its 8 bytes: 4 of prefix and two 16-bit characters.
    EXPECT_EQ(o.comment(), QStringLiteral("Ünï"));
}

TEST_F(BaseRecord, Load_Windows1252Text_IsReadAsSuch)
{
    QByteArray b = handMadeRecord();
    // DC opens a two-byte sequence in UTF-8, but 6E cannot continue it. The bytes are thus no
    // valid UTF-8 and are read as Windows-1252, one character each: 3 bytes where the UTF-8 form
    // has 5.
    b.replace(1 + 16 + 5 + 4 + 1, 6, QByteArray("\x03\xDC\x6E\xEF", 4));
    Item o(nullptr, QString());
    load(o, b);
    EXPECT_EQ(o.comment(), QStringLiteral("Ünï"));
}
