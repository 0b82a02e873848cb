// The archive item record byte for byte, the column and size texts, path
// levels, returned names, menu merging and the settings store.

#include "tests/support/GTestQt.h"

#include "archive/shell/ArchiveHelpers.h"
#include "archive/shell/ArchiveItemId.h"
#include "archive/shell/ArchiveModule.h"
#include "archive/shell/ArchiveSettings.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"
#include "platform/ui/menu/Menu.h"

#include <cstring>

using namespace pf;
using pf::shell::IdList;

namespace {

// Copies the whole list, including the two zero bytes that end it, so offsets in the tests count
// from the item's own length field.
QByteArray bytesOf(const IdList &l)
{
    return QByteArray(reinterpret_cast<const char *>(l.data()), qsizetype(l.size()));
}

// Puts the value together byte by byte, lowest first, so neither the host's byte order nor
// alignment matters. The u8 casts keep bytes of 0x80 and above from being sign-extended.
u32 le32(const QByteArray &b, int at)
{
    return u32(u8(b[at])) | (u32(u8(b[at + 1])) << 8) | (u32(u8(b[at + 2])) << 16)
        | (u32(u8(b[at + 3])) << 24);
}
u16 le16(const QByteArray &b, int at)
{
    return u16(u8(b[at]) | (u8(b[at + 1]) << 8));
}

// One expected record. The cb value is the item's own size, without the two-byte terminator of the
// list.
struct ItemCase
{
    const char *what;
    QByteArray name;
    ArchiveItem::Fields fields;
    int cb;
};

// Fixes the record layout by absolute offsets, so moving or resizing a field fails here. In these
// rows cb is 48 plus the length of the stored name: 48 + 4 = 52 for docs, and 48 + 260 = 308 for
// the long name, which is cut.
TEST(ArchiveItemId, GoldenBytesOfEachKind)
{
    ArchiveItem::Fields folder;
    folder.size = 0;
    folder.ratio = -1;
    folder.attributes = 0x10;
    folder.fileTime = 0x01D2A3B4C5D6E7F8ull;
    ArchiveItem::Fields member;
    member.size = 1000;
    member.ratio = ArchiveItem::ratioOf(250, 1000);
    member.attributes = 0x21;
    member.fileTime = 0x0102030405060708ull;
    member.method = 108;
    member.encrypted = 0xFFFFFFFFu;
    const ItemCase cases[] = {
        { "folder docs", "docs", folder, 52 },
        { "member of 1000 bytes in 250", "a.txt", member, 53 },
        { "300-character name", QByteArray(300, 'n'), member, 308 },
    };
    for (const ItemCase &c : cases) {
        SCOPED_TRACE(c.what);
        const IdList l = ArchiveItem::make(c.name, c.fields);
        const QByteArray b = bytesOf(l);
        ASSERT_EQ(b.size(), c.cb + 2);
        EXPECT_EQ(le16(b, 0), c.cb);
        EXPECT_EQ(b.mid(2, 8), QByteArray("ZR_01.00"));
        EXPECT_EQ(le32(b, 12), c.fields.size);
        EXPECT_EQ(i32(le32(b, 16)), c.fields.ratio);
        EXPECT_EQ(le32(b, 20), c.fields.attributes);
        // The 64-bit time is stored as two halves, low one first: 0x0102030405060708 gives
        // 0x05060708 at 24 and 0x01020304 at 28.
        EXPECT_EQ(le32(b, 24), u32(c.fields.fileTime));
        EXPECT_EQ(le32(b, 28), u32(c.fields.fileTime >> 32));
        EXPECT_EQ(le16(b, 32), c.fields.method);
        EXPECT_EQ(le32(b, 36), c.fields.encrypted);
        EXPECT_EQ(le32(b, 40), 0u);
        // Names are kept up to 260 bytes. Shorter ones pass through left() unchanged, so one check
        // serves all rows.
        const QByteArray name = c.name.left(260);
        EXPECT_EQ(b.mid(44, name.size()), name);
        EXPECT_EQ(b[44 + name.size()], '\0');
        EXPECT_EQ(le16(b, c.cb), 0) << "terminator right behind the item";
        EXPECT_EQ(ArchiveItem::name(l.data()).toByteArray(), name);
    }
    EXPECT_EQ(ArchiveItem::ratioOf(250, 1000), 25);
    EXPECT_EQ(ArchiveItem::ratioOf(100, 100), 100);
    // A zero on either side gives -1, the same value the folder record carries, so no division by
    // zero can arise and "no ratio" stays distinct from a real percentage.
    EXPECT_EQ(ArchiveItem::ratioOf(0, 100), -1);
    EXPECT_EQ(ArchiveItem::ratioOf(10, 0), -1);
}

// Covers records with no archive entry behind them. A made-up folder has the size 0xFFFFFFFF and
// the ratio -1, and its third argument shows up in the field at offset 40, which make() leaves at
// zero. An error item carries its kind in the method field.
TEST(ArchiveItemId, MadeUpLevelsAndErrorItems)
{
    const IdList level = ArchiveItem::madeUpFolder("a", 77, true);
    const QByteArray b = bytesOf(level);
    EXPECT_EQ(le32(b, 12), 0xFFFFFFFFu);
    EXPECT_EQ(i32(le32(b, 16)), -1);
    EXPECT_EQ(le32(b, 20), 0x10u);
    EXPECT_EQ(le32(b, 24), 77u);
    EXPECT_EQ(le16(b, 32), 0);
    EXPECT_EQ(le32(b, 40), 1u) << "marked as asked";
    for (u16 method : { u16(500), u16(501), u16(502) }) {
        const IdList e = ArchiveItem::errorItem("Archive \\\"x.zip\\\" is corrupted!!!", method);
        const QByteArray eb = bytesOf(e);
        EXPECT_EQ(le32(eb, 12), 0u);
        EXPECT_EQ(le32(eb, 20), 0u);
        EXPECT_EQ(le16(eb, 32), method);
        EXPECT_TRUE(ArchiveItem::isError(e.data()));
    }
    // Padding and spare bytes are never read: two items differing there are one.
    IdList x = ArchiveItem::make("same", {});
    IdList y = ArchiveItem::make("same", {});
    // Byte 10 lies between the eight-byte tag, which ends at 9, and the size at 12. Byte 49 lies
    // behind the name "same", which fills 44 to 47 and has its zero at 48.
    const_cast<u8 *>(y.data())[10] = 0x55;
    const_cast<u8 *>(y.data())[49] = 0x66;
    EXPECT_EQ(ArchiveItem::name(x.data()), ArchiveItem::name(y.data()));
    EXPECT_EQ(ArchiveItem::size(x.data()), ArchiveItem::size(y.data()));
    // Renaming applies the same cut as make(): 400 characters become 260, and 48 + 260 = 308.
    const IdList renamed = ArchiveItem::rename(ArchiveItem::make("old", {}).data(), QByteArray(400, 'r'));
    EXPECT_EQ(pf::shell::itemSize(renamed.data()), 308);
}

TEST(ArchiveHelpers, SizeTexts)
{
    // Sets the separator and the group length explicitly, because the expected texts below depend
    // on both.
    SetThousandsFormat(QLatin1Char(','), 3);
    // Any size but zero is shown as whole kilobytes plus one, even on an exact multiple: 1024 /
    // 1024 + 1 = 2, and 1048575 / 1024 + 1 = 1024. Zero has its own text.
    const struct
    {
        u64 size;
        const char *text;
    } rows[] = { { 0, "0 bytes" }, { 1, "1 KB" }, { 1023, "1 KB" }, { 1024, "2 KB" }, { 1048575, "1,024 KB" },
        { 2048, "3 KB" } };
    for (const auto &r : rows) {
        EXPECT_EQ(FormatSizeText(r.size), QLatin1String(r.text)) << r.size;
        char buffer[32];
        // The buffer form takes the size as high half and low half, in that order.
        FormatSizeText(u32(r.size >> 32), u32(r.size), buffer, sizeof buffer);
        EXPECT_STREQ(buffer, r.text);
    }
    char small[4] = { 'x', 'x', 'x', 'x' };
    FormatSizeText(0, 1048575, small, 4);
    // "1,024 KB" is cut to three characters, as the fourth byte is needed for the terminating
    // zero.
    EXPECT_STREQ(small, "1,0");
    FormatSizeText(0, 5, nullptr, 4); // nothing happens
    EXPECT_EQ(GroupThousands(QStringLiteral("123")), QStringLiteral("123"));
    EXPECT_EQ(GroupThousands(QStringLiteral("1234")), QStringLiteral("1,234"));
    EXPECT_EQ(GroupThousands(QStringLiteral("1234567")), QStringLiteral("1,234,567"));
}

TEST(ArchiveHelpers, TypeCodesMethodsAndAttributes)
{
    // The codes are separate bits, chosen by the extension without regard to case. The two
    // extensions lha and lzh share one code, and an unlisted or absent extension gives 0.
    const struct
    {
        const char *path;
        int type;
    } types[] = { { "/a/B.ZIP", 1 }, { "x.arj", 2 }, { "x.rar", 4 }, { "x.tar", 8 }, { "x.lha", 16 },
        { "x.LZH", 16 }, { "x.cab", 32 }, { "x.jar", 64 }, { "x.ear", 128 }, { "x.war", 256 }, { "x.tgz", 0 },
        { "", 0 }, { "noext", 0 } };
    for (const auto &t : types)
        EXPECT_EQ(GetArchiveTypeFromPath(QString::fromUtf8(t.path)), t.type) << t.path;
    // Numbers outside the known ones give "Unknown", among them a plain 8, although 108 has a
    // name.
    const struct
    {
        int method;
        const char *name;
    } methods[]
        = { { 0, "Stored" }, { 100, "Stored" }, { 101, "Shrunk" }, { 102, "Reduced 1" }, { 105, "Reduced 4" },
              { 108, "Deflated N" }, { 109, "Deflated M" }, { 110, "Deflated F" }, { 111, "Deflated SF" },
              { 206, "Imploded" }, { 209, "Imploded" }, { 8, "Unknown" }, { 300, "Unknown" } };
    for (const auto &m : methods)
        EXPECT_EQ(GetMethodName(m.method), QLatin1String(m.name)) << m.method;
    char buffer[8];
    // A null buffer or a capacity of zero is reported as -1.
    EXPECT_EQ(GetMethodName(109, nullptr, 8), -1);
    EXPECT_EQ(GetMethodName(109, buffer, 0), -1);
    // Letters come out in the fixed order R, H, S, A, whatever the bit order: 0x27 is 0x01 + 0x02
    // + 0x04 + 0x20 and gives "RHSA". Both 0x08 and 0x20 give A, and 0x10 adds no letter.
    const struct
    {
        u32 attributes;
        const char *text;
    } attrs[] = { { 0x21, "RA" }, { 0x10, "" }, { 0x00, "" }, { 0x01, "R" }, { 0x02, "H" }, { 0x04, "S" },
        { 0x08, "A" }, { 0x27, "RHSA" }, { 0x20, "A" } };
    for (const auto &a : attrs) {
        EXPECT_EQ(GetAttributeText(a.attributes), QLatin1String(a.text)) << a.attributes;
        EXPECT_EQ(GetAttributeText(a.attributes, buffer, 8), int(std::strlen(a.text)));
        EXPECT_STREQ(buffer, a.text);
    }
    // "RA" with its zero would fit in four bytes, but the call is still refused. The longest text,
    // "RHSA", needs five, so callers should size the buffer for that and not for the text they
    // expect.
    EXPECT_EQ(GetAttributeText(0x21, buffer, 4), -1);
}

TEST(ArchiveHelpers, PathLevelsAndReturnedNames)
{
    // A trailing separator belongs to the last level, so "a/b/" loses "b/" and not just the slash.
    // The flag decides whether the separator before that level goes too. Both slash kinds count. A
    // single level leaves an empty path and still returns true; an already empty path returns
    // false.
    const struct
    {
        const char *in;
        bool drop;
        const char *out;
        bool result;
    } rows[] = { { "a/b/", true, "a", true }, { "a/b/", false, "a/", true }, { "abc", false, "", true },
        { "a\\b", false, "a\\", true }, { "", false, "", false } };
    for (const auto &r : rows) {
        QByteArray p(r.in);
        EXPECT_EQ(StripLastPathLevel(p, r.drop), r.result) << r.in;
        EXPECT_EQ(p, QByteArray(r.out)) << r.in;
    }
    // Case is ignored, but the folder has to be passed with its trailing slash to match.
    EXPECT_TRUE(IsPathInFolder("Docs/a.txt", "docs/"));
    EXPECT_FALSE(IsPathInFolder("docs/a.txt", "docs"));

    const IdList item = ArchiveItem::make("readme.txt", {});
    char buffer[64];
    shell::StrRet offset;
    offset.type = shell::StrRet::Offset;
    // 44 is where the name starts inside an item record, so this form points into the item instead
    // of carrying text. That is why the call below without an item fails, and it also clears the
    // old buffer content.
    offset.offset = 44;
    EXPECT_TRUE(StrRetToBuffer(buffer, 64, offset, item.data()));
    EXPECT_STREQ(buffer, "readme.txt");
    std::strcpy(buffer, "junk");
    EXPECT_FALSE(StrRetToBuffer(buffer, 64, offset, nullptr));
    EXPECT_STREQ(buffer, "");
    EXPECT_TRUE(StrRetToBuffer(buffer, 64, shell::StrRet::text(QStringLiteral("wide \u00e9")), nullptr));
    EXPECT_EQ(QString::fromUtf8(buffer), QStringLiteral("wide \u00e9"));
    shell::StrRet c;
    c.type = shell::StrRet::CStr;
    c.cstr = "plain";
    // A text too long for the buffer is cut to capacity minus one, and the call still reports
    // success.
    EXPECT_TRUE(StrRetToBuffer(buffer, 4, c, nullptr));
    EXPECT_STREQ(buffer, "pla");
}

// Counts neighbouring pairs, so three separators in a row give 2. Starting at 1 keeps itemAt(i -
// 1) valid and makes empty and one-item menus give 0.
int adjacentSeparators(const ui::Menu &m)
{
    int n = 0;
    for (int i = 1; i < m.count(); ++i)
        n += (m.itemAt(i)->isSeparator() && m.itemAt(i - 1)->isSeparator()) ? 1 : 0;
    return n;
}

// The source has separators at both ends and a double one in the middle, so a pair could arise at
// either join or inside the merged part. Positions 0 to 3 cover every gap of the three-item
// target, including its end.
TEST(ArchiveHelpers, MergeMenuNeverLeavesTwoSeparatorsTogether)
{
    for (int flags : { 0, 1 }) {
        for (int position : { 0, 1, 2, 3 }) {
            ui::Menu target;
            target.append(0, 10, QStringLiteral("T1"));
            target.appendSeparator();
            target.append(0, 11, QStringLiteral("T2"));
            ui::Menu source;
            source.appendSeparator();
            source.append(0, 1, QStringLiteral("S1"));
            source.appendSeparator();
            source.appendSeparator();
            source.append(0, 2, QStringLiteral("S2"));
            source.appendSeparator();
            const u32 next = MergeMenuInto(&target, &source, position, 100, 0x7FFF, flags);
            SCOPED_TRACE(testing::Message() << "flags " << flags << " position " << position);
            // Source ids are added to the base: 1 and 2 become 101 and 102, and the return value
            // is the next free id, from which a further merge can go on.
            EXPECT_EQ(next, 103u);
            EXPECT_EQ(adjacentSeparators(target), 0);
            EXPECT_GE(target.positionOf(101), 0);
            EXPECT_GE(target.positionOf(102), 0);
            EXPECT_LT(target.positionOf(101), target.positionOf(102));
        }
    }
    ui::Menu target;
    ui::Menu source;
    source.append(0, 0x7F00, QStringLiteral("past the limit"));
    // 0x200 + 0x7F00 = 0x8100 lies above the limit 0x7FFF, so the item is left out. With nothing
    // added the base comes back unchanged, as it does for a null target.
    EXPECT_EQ(MergeMenuInto(&target, &source, 0, 0x200, 0x7FFF, 0), 0x200u);
    EXPECT_EQ(target.count(), 0);
    EXPECT_EQ(MergeMenuInto(nullptr, &source, 0, 5, 10, 0), 5u);
}

TEST(ArchiveSettings, DefaultsRoundTripAndPortableKey)
{
    // Clears what earlier runs may have stored; otherwise the defaults checked next could be
    // hidden by saved values.
    Registry::program().deleteTree(RegistryRoot::CurrentUser, QStringLiteral("Software\\Corvana"));
    {
        CArchiveSettings s;
        EXPECT_EQ(s.GetDefaultAction(), 0x10000001u);
        EXPECT_EQ(s.GetMultivolumeSize(), 1440u);
        EXPECT_EQ(s.GetViewDefaultActionPreview(), 1u);
        // Background colours are looked up by archive type code. Types 1 and 16 have a default
        // colour, while -1 means there is none.
        EXPECT_EQ(s.GetBkColor(1), 0xE0FFFF);
        EXPECT_EQ(s.GetBkColor(16), 0xF5F0DF);
        EXPECT_EQ(s.GetBkColor(32), -1);
        EXPECT_EQ(s.GetBkColor(0), -1);
        EXPECT_FALSE(s.changed());
        EXPECT_TRUE(s.Save()) << "unchanged: writes nothing";
        EXPECT_TRUE(Registry::program().keyExists(RegistryRoot::CurrentUser, CArchiveSettings::keyPath()));
        s.SetPreviewOnDblClk(1);
        s.SetPreviewTempPath(QStringLiteral("/tmp/\u00e9"));
        // -1 is a value that can be saved: the next object must read it back and not fall back to
        // the default 0xF5F0DF.
        s.SetBkColor(16, -1);
        s.SetMultivolumeSize(720);
        EXPECT_TRUE(s.Save());
    }
    {
        // A new object has to get its values from the registry, so this block checks what Save
        // wrote and not what the first object held in memory.
        CArchiveSettings s;
        EXPECT_EQ(s.GetPreviewOnDblClk(), 1u);
        EXPECT_EQ(s.GetPreviewTempPath(), QStringLiteral("/tmp/\u00e9"));
        EXPECT_EQ(s.GetBkColor(16), -1);
        EXPECT_EQ(s.GetMultivolumeSize(), 720u);
        s.SetMultivolumeSize(720);
        EXPECT_FALSE(s.changed()) << "the same value changes nothing";
        s.SetBkColor(32, 5);
        EXPECT_TRUE(s.changed()) << "an unknown type still marks the record";
        EXPECT_EQ(s.GetBkColor(32), -1);
    }
    // The mode belongs to the module, not to a settings object, and it selects the key path. It is
    // switched before the object is built, so that the object loads from the portable key.
    ArchiveModule::setPortableMode(true);
    {
        CArchiveSettings s;
        EXPECT_EQ(s.GetPreviewOnDblClk(), 0u) << "the portable key starts with the defaults";
        s.SetPreviewOnDblClk(1);
        s.Save();
        EXPECT_TRUE(CArchiveSettings::keyPath().contains(QLatin1String("Roamix")));
    }
    // Has to be switched back before the last object is built, and also so that later tests in the
    // same process use the normal key.
    ArchiveModule::setPortableMode(false);
    CArchiveSettings normal;
    EXPECT_EQ(normal.GetMultivolumeSize(), 720u) << "the normal key is untouched";
}

// The offset counts only when the verb is empty. The last row shows it: offset 19 is in the table,
// but the unmatched verb "other" still gives nothing. The case rule comes from the caller, so
// "Properties" fails under the strict rule, while "PROPERTIES" is found under the loose one.
TEST(CommandTable, ByOffsetOrByVerbInEitherCaseRule)
{
    const ArchiveCommandRow table[] = { { 4, "VelunorArchiveUnZIP", 1 }, { 19, "properties", 2 } };
    struct Row
    {
        u32 offset;
        const char *verb;
        Qt::CaseSensitivity rule;
        int found; // the help id, 0 for none
    };
    const Row rows[] = {
        { 4, "", Qt::CaseSensitive, 1 }, { 5, "", Qt::CaseSensitive, 0 },
        { 0, "properties", Qt::CaseSensitive, 2 }, { 0, "Properties", Qt::CaseSensitive, 0 },
        { 0, "PROPERTIES", Qt::CaseInsensitive, 2 },
        { 19, "other", Qt::CaseInsensitive, 0 }, // a verb wins over the offset
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.verb);
        const ArchiveCommandRow *c = FindArchiveCommand(table, r.offset, QByteArrayView(r.verb), r.rule);
        // A null result is turned into 0, which works as "none" because the help ids in this table
        // are not zero.
        EXPECT_EQ(c ? c->help : 0, r.found);
    }
}

} // namespace
