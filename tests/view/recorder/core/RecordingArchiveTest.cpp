// The stored action list: its bytes, and what a damaged one gives.

#include "tests/support/GTestQt.h"
#include "tests/support/LeBytes.h"
#include "view/recorder/core/RecordedAction.h"

using vrtest::LeBytes;

namespace {

// Must stay in step with sampleBytes(), which spells out the same list by hand. A change to one
// without the other breaks the golden test.
RecordedActionList sample()
{
    RecordedActionList list;
    list.archiveWord = 7;
    CRecordedAction nav;
    nav.kind = action_kind::Navigate;
    nav.text = "http://127.0.0.1/login";
    CRecordedAction submit;
    submit.kind = action_kind::SubmitForm;
    submit.text = "<input type=\"submit\">";
    submit.formIndex = "0";
    // Other tests reach into these by position: the password field is at index 1 of the second
    // action.
    submit.fields = {
        { 0, 1, "user", "text", "ann", 0 },
        { 0, 2, "pass", "password", "s3cret", 0 },
        { 0, 3, "keep", "checkbox", "", 1 },
    };
    list.actions = { nav, submit };
    return list;
}

// The body holds the list's word and the action count, then the actions. An action is its version,
// kind, four strings, a number and its field count, followed by its fields; a field is its
// version, a number, name, type, value and state.
QByteArray sampleBytes()
{
    LeBytes body;
    body.i32(7).i32(2);
    body.i32(0).i32(1).str("http://127.0.0.1/login").str("").str("").str("").i32(0).i32(0);
    body.i32(0).i32(4).str("<input type=\"submit\">").str("").str("0").str("").i32(0).i32(3);
    body.i32(0).i32(1).str("user").str("text").str("ann").i32(0);
    body.i32(0).i32(2).str("pass").str("password").str("s3cret").i32(0);
    body.i32(0).i32(3).str("keep").str("checkbox").str("").i32(1);
    LeBytes plain;
    // The leading length counts the body without its own four bytes.
    plain.u32(std::uint32_t(body.size())).raw(body.bytes());
    return plain.bytes();
}

} // namespace

TEST(RecordingArchive, WritesTheGoldenBytesAndReadsThemBack)
{
    EXPECT_EQ(recording_archive::write(sample()).toHex(), sampleBytes().toHex());
    const auto back = recording_archive::read(sampleBytes());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->archiveWord, 7);
    EXPECT_EQ(back->actions, sample().actions);
}

TEST(RecordingArchive, ARecordWithAnotherVersionStopsAfterItsVersionWord)
{
    LeBytes body;
    body.i32(0).i32(2);
    // The next record follows directly after this word. A reader that went on to take a kind and
    // strings here would eat into the second action and lose its place.
    body.i32(3); // an action of version 3: nothing more of it
    body.i32(0).i32(4).str("go").str("").str("1").str("").i32(0).i32(2);
    body.i32(9); // a field of version 9
    body.i32(0).i32(5).str("n").str("text").str("v").i32(0);
    LeBytes plain;
    plain.u32(std::uint32_t(body.size())).raw(body.bytes());
    const auto list = recording_archive::read(plain.bytes());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->actions.size(), 2);
    EXPECT_EQ(list->actions[0].version, 3);
    // The record still takes its place in the list, so later indexes hold, but its other members
    // keep their defaults.
    EXPECT_EQ(list->actions[0].kind, 0);
    EXPECT_TRUE(list->actions[0].text.isEmpty());
    ASSERT_EQ(list->actions[1].fields.size(), 2);
    EXPECT_EQ(list->actions[1].fields[0].version, 9);
    EXPECT_TRUE(list->actions[1].fields[0].name.isEmpty());
    // The second field is read in full, which shows that the reader found its start right after
    // the lone version word.
    EXPECT_EQ(list->actions[1].fields[1].value, "v");
}

TEST(RecordingArchive, ADamagedOrShortListIsRefusedWhole)
{
    // Offsets used below: bytes 0 to 3 are the length, 4 to 7 the list's word, 8 to 11 the action
    // count, 12 to 15 the first version, 16 to 19 the first kind. The first string therefore
    // starts at byte 20, written as 4 + 16.
    const QByteArray good = sampleBytes();
    QByteArray hugeCount = good;
    // The count was 2, stored low byte first. With two bytes of 0xFF it reads 65535.
    hugeCount[8] = char(0xFF); // the action count: far more than the bytes hold
    hugeCount[9] = char(0xFF);
    QByteArray hugeString = good;
    hugeString[4 + 16] = char(0xFF); // the first text's length marker
    // Four bytes of 0xFF make the signed count -1, which must be refused and not taken as an empty
    // list.
    QByteArray negative = good;
    negative[8] = char(0xFF);
    negative[9] = negative[10] = negative[11] = char(0xFF);
    // In the cut case the length word still promises the full body, so ten bytes are lacking. "An
    // empty body" has a correct length of 0 but no room for the word and the count.
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        { "nothing", {} },
        { "a length word alone", good.left(4) },
        { "an empty body", LeBytes().u32(0).bytes() },
        { "a length past the end", LeBytes().u32(1000).raw(good.mid(4)).bytes() },
        { "cut inside the second action", good.left(good.size() - 10) },
        { "a count the bytes cannot hold", hugeCount },
        { "a negative count", negative },
        { "a string longer than the rest", hugeString },
    };
    for (const auto &c : cases)
        EXPECT_FALSE(recording_archive::read(c.bytes)) << c.what;
}

TEST(RecordingArchive, PasswordValuesCanBeEmptied)
{
    // The emptying goes by the field's type: "ann" in the text field survives. The result comes
    // back as a list of its own.
    const RecordedActionList list = sample();
    EXPECT_TRUE(recording_archive::holdsPasswords(list));
    const RecordedActionList plain = recording_archive::withoutPasswords(list);
    EXPECT_FALSE(recording_archive::holdsPasswords(plain));
    EXPECT_EQ(plain.actions[1].fields[0].value, "ann");
    EXPECT_TRUE(plain.actions[1].fields[1].value.isEmpty());
}
