// The settings stream: the bytes a previewer writes, read back into the
// same previewer; the older form; damaged and hostile streams.

#include "view/previewer/PreviewerSettings.h"
#include "FakeViewers.h"
#include "tests/support/ByteStream.h"
#include "tests/support/LeBytes.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace vrtest;

namespace {

// Thirteen 32-bit values, 52 bytes. The older form has no first value, so its test drops 4 bytes
// from the front.
QByteArray webState()
{
    LeBytes b;
    b.u32(0).u32(0x77FF);
    for (int v : { 1, 1, 1, 1, 0, 1, 1, 1, 0, 0, 0 })
        b.u32(std::uint32_t(v));
    return b.bytes();
}

// Always 60 bytes: five 32-bit values, eight single bytes and a face name filled with nulls to 32.
// A shorter name must not shorten the record, since the fields after it are found by position.
QByteArray logFont()
{
    LeBytes b;
    b.i32(-12).i32(0).i32(0).i32(0).i32(400);
    b.u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(49);
    QByteArray face("Courier New");
    face.resize(32, '\0');
    return b.raw(face).bytes();
}

// The whole stream is 202 bytes. Extensions are stored as a length and their bytes, without a
// null. After the options comes one state for each listed viewer, in the order of the list and
// without a size in front, so a reader must know how long each type's state is.
QByteArray golden()
{
    LeBytes b;
    b.u32(0xFFFF).u32(0);
    b.u32(2).u32(3).raw("jpg").u32(64).u32(3).raw("doc").u32(1);
    b.u32(3).u32(1).u32(4).u32(64);
    b.u32(3).u32(1); // ask first and suppress script errors; shortcuts as files
    b.raw(webState());
    b.u32(1).u32(20); // OLE: version, original size
    b.u32(1).u32(1).raw(logFont()).u32(1).u32(0x3F800000).u32(0).u32(135);
    return b.bytes();
}

// Must stay in step with golden(): the order of the calls is the order of the rows. No viewer
// state is set here, so the states in golden() are the defaults.
pf::ComPtr<IPreviewer> configured()
{
    auto p = makePreviewer();
    for (int t : { 1, 4, 64 })
        p->AddViewer(t, -1);
    auto a = query<IPreviewerAssociations>(p.get(), IID_IPreviewerAssociations);
    a->SetAssociation("jpg", 64);
    a->SetAssociation("doc", 1);
    PreviewerOptionsRecord options;
    options.optionBits = previewer_option::AskViewersFirst | previewer_option::SuppressScriptErrors;
    options.showShortcutsAsFiles = 1;
    query<IPreviewerOptions>(p.get(), IID_IPreviewerOptions)->SetOptions(&options);
    return p;
}

pf::HResult load(IPreviewer *p, QByteArray bytes, qsizetype *position = nullptr)
{
    ByteStream stream(&bytes);
    const pf::HResult r = p->LoadSettings(&stream);
    pf::u64 at = 0;
    // Moving by 0 from the current place only asks where the reader stopped; it is asked after a
    // failure too.
    stream.Seek(0, pf::STREAM_SEEK_CUR, &at);
    if (position)
        *position = qsizetype(at);
    return r;
}

std::vector<int> listed(IPreviewer *p)
{
    std::vector<int> types;
    for (int i = 0; i < p->GetViewerCount(); ++i)
        types.push_back(p->GetViewerType(i));
    return types;
}

} // namespace

TEST(PreviewerSettingsStream, WritesTheGoldenBytesAndReadsThemBack)
{
    auto p = configured();
    QByteArray written;
    ByteStream stream(&written);
    ASSERT_EQ(p->SaveSettings(&stream), pf::S_OK);
    // Compared as hex so that a difference can be read in the failure text.
    EXPECT_EQ(written.toHex(), golden().toHex());
    auto q = makePreviewer();
    ASSERT_EQ(load(q.get(), written), pf::S_OK);
    EXPECT_EQ(listed(q.get()), (std::vector<int> { 1, 4, 64 }));
    // Writing again from the second previewer shows that nothing was lost in reading, including
    // the values that have no check of their own.
    QByteArray again;
    ByteStream second(&again);
    q->SaveSettings(&second);
    EXPECT_EQ(again, written);
    EXPECT_EQ(p->SaveSettings(nullptr), pf::E_INVALIDARG);
    EXPECT_EQ(p->LoadSettings(nullptr), pf::E_INVALIDARG);
}

TEST(PreviewerSettingsStream, RowsOfRetiredTypesAreDropped)
{
    LeBytes b;
    // The row of "gif" names the retired type 8 and is dropped; "txt" with 64 stays, so two rows
    // become one. The 84 zero bytes are the full length of the state of 64.
    b.u32(0xFFFF).u32(9).u32(2).u32(3).raw("gif").u32(8).u32(3).raw("txt").u32(64);
    b.u32(1).u32(64).u32(1).u32(0).raw(QByteArray(84, '\0'));
    auto p = makePreviewer();
    ASSERT_EQ(load(p.get(), b.bytes()), pf::S_OK);
    auto a = query<IPreviewerAssociations>(p.get(), IID_IPreviewerAssociations);
    EXPECT_EQ(a->GetAssociationCount(), 1);
    // The reserved value is carried through.
    QByteArray written;
    ByteStream stream(&written);
    p->SaveSettings(&stream);
    EXPECT_EQ(written.mid(4, 4), LeBytes().u32(9).bytes());
}

TEST(PreviewerSettingsStream, OlderStreamsReadToTheirEnds)
{
    // Bytes that belong to whoever wrote the stream next. The reader must leave them unread, so
    // the position has to equal the length of the settings alone.
    const QByteArray after("AFTER");
    struct Case
    {
        const char *name;
        QByteArray stream;
        std::vector<int> viewers;
    };
    // The list is 1, 8, 16; the two retired types together become a single 64. The state of 1
    // lacks its first value, as the older form has it.
    LeBytes old;
    old.u32(0).u32(3).u32(1).u32(8).u32(16).u32(1).u32(0);
    old.raw(webState().mid(4)).u32(21).raw(logFont());
    // The retired 32 comes before 64, and its state is the single value 1 after the options. Those
    // 4 bytes must be read past, or the state of 64 would start at the wrong place.
    LeBytes current;
    current.u32(0xFFFF).u32(0).u32(0).u32(2).u32(32).u32(64).u32(1).u32(0);
    current.u32(1).u32(1).u32(1).raw(logFont()).u32(1).u32(0).u32(2).u32(135);
    const Case cases[] = {
        { "old form with the image and text viewers of before", old.bytes(), { 1, 64 } },
        { "a retired type among the current ones", current.bytes(), { 64 } },
    };
    for (const Case &c : cases) {
        auto p = makePreviewer();
        qsizetype position = 0;
        ASSERT_EQ(load(p.get(), c.stream + after, &position), pf::S_OK) << c.name;
        EXPECT_EQ(listed(p.get()), c.viewers) << c.name;
        EXPECT_EQ(position, c.stream.size()) << c.name;
    }
}

TEST(PreviewerSettingsStream, DamagedStreamsFailWithoutMisreading)
{
    const QByteArray whole = golden();
    // Each cut from 0 to 201 bytes must fail, since no part of the stream is optional.
    for (qsizetype n = 0; n < whole.size(); ++n) {
        auto p = makePreviewer();
        EXPECT_TRUE(pf::failed(load(p.get(), whole.left(n)))) << n;
    }
    struct Case
    {
        const char *name;
        QByteArray stream;
        pf::HResult result;
    };
    // A count or length is not believed beyond what the stream holds. The state of type 77 has no
    // known length, so whatever follows it could not be found. Type 8 is known but has an answer
    // of its own, E_OUTOFMEMORY, and only in the current form: the older one reads past it.
    const Case cases[] = {
        { "a count of rows no stream holds", LeBytes().u32(0xFFFF).u32(0).u32(0x7FFFFFFF).bytes(),
            pf::E_FAIL },
        { "an extension longer than the stream", LeBytes().u32(0xFFFF).u32(0).u32(1).u32(0xFFFFFFF0).bytes(),
            pf::E_FAIL },
        { "a listed type of unknown state",
            LeBytes().u32(0xFFFF).u32(0).u32(0).u32(1).u32(77).u32(1).u32(0).bytes(), pf::E_FAIL },
        { "a retired viewer the current form cannot read past",
            LeBytes().u32(0xFFFF).u32(0).u32(0).u32(1).u32(8).u32(1).u32(0).u32(1).u32(20).bytes(),
            pf::E_OUTOFMEMORY },
    };
    for (const Case &c : cases) {
        auto p = makePreviewer();
        EXPECT_EQ(load(p.get(), c.stream), c.result) << c.name;
    }
}

TEST(PreviewerSettingsStream, RandomBytesNeverCrashTheReader)
{
    // A fixed seed gives the same bytes in each run, so a failing round can be repeated.
    QRandomGenerator random(4711);
    const QByteArray base = golden();
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes = base;
        for (int flips = 0; flips < 4; ++flips)
            bytes[random.bounded(int(bytes.size()))] = char(random.bounded(256));
        PreviewerSettings s;
        // Damaged bytes may still form a valid stream, so neither result is checked; the reader
        // only has to return.
        previewer_settings::decode(bytes, &s);
        auto p = makePreviewer();
        load(p.get(), bytes);
        // Three types can be made and a type is listed once, so no stream can bring more than
        // three viewers.
        EXPECT_LE(p->GetViewerCount(), 3);
    }
}
