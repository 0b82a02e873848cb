// The panel record inside "ZR Desktop" and the page options: hand-made
// bytes of the newest versions, and what older versions leave alone.

#include "tests/support/GTestQt.h"
#include "tests/support/LeBytes.h"

#include "desktop/panels/PageOptions.h"
#include "desktop/panels/PanelSettings.h"
#include "desktop/panels/Previewer.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "platform/core/Exception.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"
#include "tests/support/PreviewerLibrary.h"
#include "tests/support/TestDesktopServices.h"

using vrtest::LeBytes;

namespace {

// Runs write against a storing archive over an in-memory file and returns what it stored. The
// archive is closed before Detach takes the bytes, so the result is that of a finished archive.
template <typename F> QByteArray bytesOf(F write)
{
    pf::MemFile file;
    pf::Archive ar(&file, pf::Archive::store);
    write(ar);
    ar.Close();
    return file.Detach();
}

// Exceptions from read pass through to the caller, which the EXPECT_THROW checks below rely on.
// Bytes left unread are not reported, so tests that care about the exact length write the object
// again and compare.
template <typename F> void readWith(const QByteArray &bytes, F read)
{
    // Declared before the archive that points to it, so it is destroyed after it, also when read
    // throws.
    pf::MemFile file;
    file.Attach(bytes);
    pf::Archive ar(&file, pf::Archive::load);
    read(ar);
}

QByteArray guidBytes(const CGuid &id)
{
    // Copies the 16 bytes as they lie in memory, so the expected GUID has the byte order of the
    // machine running the test.
    return QByteArray(reinterpret_cast<const char *>(&id), 16);
}

// The previewer's settings stream with no associations and no viewers.
LeBytes previewerBytes(pf::u32 options = 1)
{
    LeBytes b;
    // Six 32-bit values, 24 bytes in all. The fourth, at offset 12, is the number of viewers; a
    // test below patches it in place.
    b.u32(0xFFFF).u32(0).u32(0).u32(0).u32(options).u32(0);
    return b;
}

} // namespace

TEST(PanelRecord, Version5_IsTheHandMadeRecord)
{
    CZRO_BaseObject base;
    CPreviewerSettingsStandIn previewer;
    CZR_PanelSettings s;
    s.cabinetGuid = CGuid(pf::Guid::fromWords(1, 2, 3, 4));
    s.currentRow = 2;
    s.linkViewState = 0x1234;
    s.quickFilterText = QStringLiteral("abc");
    s.pageBarStyleValue = 9;
    // The base object's bytes are taken from its own Serialize, so this test fixes where they
    // stand in the record, not how they are laid out.
    const QByteArray baseBytes = bytesOf([&](pf::Archive &ar) { base.Serialize(ar); });
    LeBytes expected;
    expected.u8(5).raw(baseBytes).raw(guidBytes(s.cabinetGuid)).raw(previewerBytes().bytes()).fill(16, 0);
    // The nineteenth of these 24 integers, 2, is the currentRow set above; the others are the
    // values of a new object.
    for (int v : { 1, 1, 1, 1, 1, 0, 1, 1, 1, 0, 0, 1, 1, 26, 0, 26, 0, 24, 2, -1, 1, 1, 1, 1 })
        expected.i32(v);
    // linkViewState takes only two bytes here, unlike its 32-bit neighbours, and the string that
    // ends this run is quickFilterText.
    expected.u16(0x1234).i32(0).i32(1).i32(0).fill(32, 0).str("abc");
    // A new panel's quick filter shows folders and its bar is in mode 3.
    for (int v : { 1, 0, 0, 3, 1, 1, 1 })
        expected.i32(v);
    expected.i32(0).i32(0).i32(0).i32(0).i32(0); // style values
    expected.i32(0); // keepSelection
    // In order pageBarTabStyle, pageBarStyleValue, pageTabsShown and pageTabsEnabled. Version 3
    // and older lack all four, version 4 only the last.
    expected.i32(24).i32(9).i32(1).i32(1);
    const QByteArray bytes = bytesOf([&](pf::Archive &ar) { s.Serialize(ar, base, previewer); });
    EXPECT_EQ(bytes.toHex(), expected.bytes().toHex());

    CZR_PanelSettings back;
    readWith(bytes, [&](pf::Archive &ar) { back.Serialize(ar, base, previewer); });
    EXPECT_EQ(back.currentRow, 2);
    EXPECT_EQ(back.linkViewState, 0x1234);
    EXPECT_EQ(back.pageBarStyleValue, 9);
    // Writing the read object again covers the fields that have no check of their own: one that
    // was lost or misplaced would change the bytes.
    EXPECT_EQ(bytesOf([&](pf::Archive &ar) { back.Serialize(ar, base, previewer); }), bytes);
}

TEST(PanelRecord, OlderVersions_KeepWhatTheyDoNotCarry)
{
    CZRO_BaseObject base;
    CPreviewerSettingsStandIn previewer;
    CZR_PanelSettings source;
    // These values all differ from those of a new object (0, 0, 24, 1, 1, 0), so each row can tell
    // a field that was read from one left alone.
    source.filterBarStyleValue = 7;
    source.keepSelection = 1;
    source.pageBarTabStyle = 3;
    source.pageTabsShown = 0;
    source.pageTabsEnabled = 0;
    source.pageBarStyleValue = 5;
    const QByteArray v5 = bytesOf([&](pf::Archive &ar) { source.Serialize(ar, base, previewer); });
    struct Row
    {
        int version;
        // Counted from the end in 4-byte integers: 4 drops pageTabsEnabled, 16 the four page bar
        // fields, 20 also keepSelection, and 40 also the five style values before it.
        int cut; // bytes of the newest steps left out
        pf::i32 keep, pageStyle, pageShown, pageEnabled, pageValue, filterValue;
    };
    // Versions 3 and 2 carry no page bar value, so pageBarStyleValue takes the filter bar's 7.
    // Version 1 lacks that one too, and both end at 0.
    const Row rows[] = {
        { 4, 4, 1, 3, 0, 1, 5, 7 },
        { 3, 16, 1, 24, 1, 1, 7, 7 },
        { 2, 20, 0, 24, 1, 1, 7, 7 },
        { 1, 40, 0, 24, 1, 1, 0, 0 },
    };
    for (const Row &row : rows) {
        // Newer versions only append to the record, so cutting the tail and lowering the version
        // byte gives a valid older record.
        QByteArray bytes = v5.left(v5.size() - row.cut);
        bytes[0] = char(row.version);
        CZR_PanelSettings s;
        readWith(bytes, [&](pf::Archive &ar) { s.Serialize(ar, base, previewer); });
        EXPECT_EQ(s.keepSelection, row.keep) << row.version;
        EXPECT_EQ(s.pageBarTabStyle, row.pageStyle) << row.version;
        EXPECT_EQ(s.pageTabsShown, row.pageShown) << row.version;
        EXPECT_EQ(s.pageTabsEnabled, row.pageEnabled) << row.version;
        EXPECT_EQ(s.pageBarStyleValue, row.pageValue) << row.version;
        EXPECT_EQ(s.filterBarStyleValue, row.filterValue) << row.version;
    }
    CZR_PanelSettings zero;
    zero.filterBarStyleValue = 4;
    zero.currentRow = 8;
    // The record is the version byte alone. Even so, reading it copies the filter bar's 4 into
    // pageBarStyleValue, while currentRow keeps its 8.
    readWith(QByteArray(1, '\0'), [&](pf::Archive &ar) { zero.Serialize(ar, base, previewer); });
    EXPECT_EQ(zero.currentRow, 8);
    EXPECT_EQ(zero.pageBarStyleValue, 4) << "the only change of version 0";
}

TEST(PanelRecord, ApplicationByteAndThePreviewerStandIn)
{
    CZR_PanelApp panel(nullptr, nullptr, vrtest::unpromptedServices());
    panel.settings().viewMode = 4;
    const QByteArray bytes = bytesOf([&](pf::Archive &ar) { panel.Serialize(ar); });
    // The panel puts its own byte, 1, in front of the settings record, whose version 5 therefore
    // comes second.
    ASSERT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 5);
    CZR_PanelApp back(nullptr, nullptr, vrtest::unpromptedServices());
    readWith(bytes, [&](pf::Archive &ar) { back.Serialize(ar); });
    EXPECT_EQ(back.settings().viewMode, 4);
    CZR_PanelApp untouched(nullptr, nullptr, vrtest::unpromptedServices());
    untouched.settings().viewMode = 3;
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end.
    readWith(QByteArray("\0\5", 2), [&](pf::Archive &ar) { untouched.Serialize(ar); });
    EXPECT_EQ(untouched.settings().viewMode, 3) << "byte 0: no panel data";

    // A previewer state that lists a viewer cannot be read by the stand-in.
    const int at = bytes.indexOf(previewerBytes().bytes());
    // indexOf gives -1 when the previewer's bytes are not found; stopping here keeps the
    // replacements below from working at a wrong offset.
    ASSERT_GT(at, 0);
    QByteArray withViewer = bytes;
    // Turns the viewer count from 0 into 1 without adding any viewer data.
    withViewer.replace(at + 12, 4, QByteArray("\x01\x00\x00\x00", 4));
    CZR_PanelApp refused(nullptr, nullptr, vrtest::unpromptedServices());
    EXPECT_THROW(readWith(withViewer, [&](pf::Archive &ar) { refused.Serialize(ar); }), pf::ArchiveException);
    // An association of an old previewer is read past.
    LeBytes old;
    old.u32(1).u32(4).raw(".txt").u32(64).u32(0).u32(5).u32(1);
    QByteArray withOld = bytes;
    // The old form is 28 bytes in place of 24, so viewMode, stored further on, comes back as 4
    // only if the reader consumes exactly the old form's length.
    withOld.replace(at, 24, old.bytes());
    CZR_PanelApp oldForm(nullptr, nullptr, vrtest::unpromptedServices());
    readWith(withOld, [&](pf::Archive &ar) { oldForm.Serialize(ar); });
    EXPECT_EQ(oldForm.settings().viewMode, 4);
}

TEST(PageOptions, Version6_VersionsAndClampedLimits)
{
    CPageOptions options;
    options.maxPageTabs = 20;
    options.newPageFromHistory = 0;
    LeBytes expected;
    expected.u8(6);
    // Counting from 0, maxPageTabs is integer 3, maxTabTextLength 4, closePagesWhenHidden 15,
    // showPageIcons 17 and newPageFromHistory 23.
    for (int v : { 0, 0, 1, 20, 16, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 1, 0 })
        expected.i32(v);
    const QByteArray bytes = bytesOf([&](pf::Archive &ar) { options.Serialize(ar); });
    EXPECT_EQ(bytes.toHex(), expected.bytes().toHex());

    struct Row
    {
        int version;
        // How many integers a record of that version holds. Version 3 ends before showPageIcons
        // and version 5 before newPageFromHistory, so these keep their initial 1.
        int ints;
        int maxTabs, textLength, showIcons, history, hidden;
    };
    // Stored: maxPageTabs 0 and maxTabTextLength 300, clamped on reading.
    const Row rows[] = {
        { 6, 24, 2, 255, 0, 0, 1 },
        { 5, 23, 2, 255, 0, 1, 1 },
        { 4, 22, 2, 255, 0, 1, 1 },
        { 3, 17, 2, 255, 1, 1, 1 },
    };
    for (const Row &row : rows) {
        LeBytes b;
        b.u8(unsigned(row.version));
        for (int i = 0; i < row.ints; ++i)
            b.i32(i == 3 ? 0 : i == 4 ? 300 : i == 15 ? 1 : i == 17 ? 0 : 0);
        CPageOptions read;
        readWith(b.bytes(), [&](pf::Archive &ar) { read.Serialize(ar); });
        EXPECT_EQ(read.maxPageTabs, row.maxTabs) << row.version;
        EXPECT_EQ(read.maxTabTextLength, row.textLength) << row.version;
        EXPECT_EQ(read.showPageIcons, row.showIcons) << row.version;
        EXPECT_EQ(read.newPageFromHistory, row.history) << row.version;
        EXPECT_EQ(read.closePagesWhenHidden, row.hidden) << row.version;
    }
    // Version 1 drops its first integer; version 2 adds closePagesWhenHidden.
    LeBytes v1;
    // The 99 is the integer to be dropped. If it were kept, everything would move by one place:
    // maxPageTabs would read 0 and be clamped to 2, and maxTabTextLength would read 12.
    v1.u8(1).i32(99).i32(1).i32(1).i32(0).i32(12).i32(30);
    for (int i = 0; i < 10; ++i)
        v1.i32(0);
    CPageOptions one;
    readWith(v1.bytes(), [&](pf::Archive &ar) { one.Serialize(ar); });
    EXPECT_EQ(one.insertNextToCurrent, 1);
    EXPECT_EQ(one.maxPageTabs, 12);
    EXPECT_EQ(one.maxTabTextLength, 30);
    EXPECT_EQ(one.closePagesWhenHidden, 0);
    CPageOptions zero;
    readWith(QByteArray(1, '\0'), [&](pf::Archive &ar) { zero.Serialize(ar); });
    EXPECT_EQ(zero.maxPageTabs, 10);
    EXPECT_TRUE(zero.Init(&zero));
    EXPECT_EQ(zero.openPages.maxCount(), 100);
}

TEST(PageOptions, ACutRecordStillLeavesTheLimitsInRange)
{
    LeBytes cut;
    // Five integers follow the version byte, so both limits are read, as 0 and 999, before the
    // data runs out. The exception must not leave them unclamped, since a caller that catches it
    // still holds the object.
    cut.u8(6).i32(0).i32(0).i32(1).i32(0).i32(999);
    CPageOptions options;
    EXPECT_THROW(
        readWith(cut.bytes(), [&](pf::Archive &ar) { options.Serialize(ar); }), pf::ArchiveException);
    EXPECT_EQ(options.maxPageTabs, 2);
    EXPECT_EQ(options.maxTabTextLength, 255);
}

// The record carries the panel's own previewer's settings: what the user
// set there comes back after the desktop is read again, inside the record
// the panel's other fields follow.
TEST(PanelRecord, ThePreviewersSettingsTravelInTheRecord)
{
    vrtest::loadPreviewerLibrary();
    CPreviewerLink first, second;
    // Two separate previewers, so that what is found in the second can only have come through the
    // record.
    ASSERT_TRUE(first.Create() && second.Create());
    IPreviewer *own = first.previewer();
    own->AddViewer(viewer_type::ImageText, -1);
    own->AddViewer(viewer_type::WebPage, -1);
    void *p = nullptr;
    ASSERT_EQ(own->QueryInterface(IID_IPreviewerAssociations, &p), pf::S_OK);
    // QueryInterface hands over a counted reference; adopt takes it as it is, so it is released
    // once when the pointer goes out of scope.
    auto associations = pf::ComPtr<IPreviewerAssociations>::adopt(static_cast<IPreviewerAssociations *>(p));
    associations->SetAssociation("txt", viewer_type::ImageText);
    CZRO_BaseObject base;
    // The settings object reaches the previewer through a function that captures the link by
    // reference, so the link must outlive it.
    CPanelPreviewerSettings saved([&] { return first.previewer(); });
    CZR_PanelSettings s;
    s.currentRow = 3;
    const QByteArray bytes = bytesOf([&](pf::Archive &ar) { s.Serialize(ar, base, saved); });
    CPanelPreviewerSettings read([&] { return second.previewer(); });
    CZR_PanelSettings back;
    readWith(bytes, [&](pf::Archive &ar) { back.Serialize(ar, base, read); });
    EXPECT_EQ(back.currentRow, 3);
    ASSERT_EQ(second.previewer()->GetViewerCount(), 2);
    EXPECT_EQ(second.previewer()->GetViewerType(0), viewer_type::ImageText);
    EXPECT_EQ(second.previewer()->GetViewerType(1), viewer_type::WebPage);
    // The second previewer now writes its own state. Equal bytes also cover the txt association,
    // which is not checked by itself.
    EXPECT_EQ(bytesOf([&](pf::Archive &ar) { back.Serialize(ar, base, read); }), bytes);
}
