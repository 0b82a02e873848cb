/*
 * Pins the archive's byte format and its failure behaviour by storing values, comparing the bytes
 * with hex written by hand, and loading them back. Most round trips go through stored(), which
 * returns what a storing archive wrote, and sourceOver(), which serves those bytes from memory or
 * in short reads. Bad input runs through causeOf(), which turns a thrown ArchiveException into a
 * comparable cause. The small node and leaf classes at the top give the object tests something to
 * store by pointer, including shared, cyclic and derived objects. Loads must repeat the order and
 * types of the stores, because the stream carries no type marks for scalars, strings or counts.
 */
#include "tests/support/GTestQt.h"

#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"
#include "platform/serial/RuntimeClass.h"
#include "platform/serial/Serializable.h"

#include <QFile>

#include <sys/resource.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace pf;

namespace {

// ---- stored test classes

class CTestNode : public Serializable
{
    PF_DECLARE_RUNTIME_CLASS(CTestNode)
public:
    ~CTestNode() override
    {
        if (owns)
            delete next;
    }
    void Serialize(Archive &ar) override
    {
        // Both branches must handle the same fields in the same order. A node's record is the
        // 4-byte value followed by the tag of next, so 7 with no successor is 07000000 0000.
        if (ar.IsStoring()) {
            ar << value;
            ar.WriteObject(next);
        } else {
            ar >> value;
            // Passing the node class makes the archive refuse a successor of an unrelated class,
            // while a CTestBranch is accepted.
            next = ar.ReadObject(&CTestNode::classInfo);
        }
    }
    i32 value = 0;
    Serializable *next = nullptr;
    // Off by default because next normally points at an object with another holder: a local, a
    // unique_ptr in the test or, in the cycle test, the node itself. Setting it there would make
    // the destructor delete the object being destroyed.
    bool owns = false;
};
// The last argument is the schema number. It follows the new-class tag in the record, here as
// 0100, and a stored number that differs is refused with badSchema.
PF_IMPLEMENT_SERIAL(CTestNode, Serializable, 1)

class CTestLeaf : public Serializable
{
    PF_DECLARE_RUNTIME_CLASS(CTestLeaf)
public:
    void Serialize(Archive &ar) override
    {
        if (ar.IsStoring())
            ar << tag;
        else
            ar >> tag;
    }
    u8 tag = 0;
};
PF_IMPLEMENT_SERIAL(CTestLeaf, Serializable, 2)

// Derived from the node: a node reader accepts it.
class CTestBranch : public CTestNode
{
    // Serialize is inherited, so a branch's record body is the same as a node's and just the
    // stored class name tells them apart.
    PF_DECLARE_RUNTIME_CLASS(CTestBranch)
};
PF_IMPLEMENT_SERIAL(CTestBranch, CTestNode, 1)

// A kind-check class only: archives neither store nor create it.
class CTestDynamic : public Serializable
{
    PF_DECLARE_RUNTIME_CLASS(CTestDynamic)
};
PF_IMPLEMENT_DYNAMIC(CTestDynamic, Serializable)

// ---- files

// A file that hands out at most `step` bytes per read and does not know its
// length, like a pipe or a coder.
class TrickleFile : public File
{
public:
    TrickleFile(QByteArray data, u32 step)
        : m_data(std::move(data))
        , m_step(step)
    {
    }
    u32 Read(void *buffer, u32 count) override
    {
        ++reads;
        // The smallest of the request, the step and what is left. With a step of 3, a 4-byte value
        // needs at least two reads, and at the end of the data the result is 0, which is how the
        // reader learns that nothing more will come.
        const qsizetype n
            = std::min<qsizetype>({ qsizetype(count), qsizetype(m_step), m_data.size() - m_pos });
        std::memcpy(buffer, m_data.constData() + m_pos, size_t(n));
        m_pos += n;
        return u32(n);
    }
    void Write(const void *, u32) override { throw FileException(FileException::accessDenied); }
    // Throwing here and in GetLength, instead of returning an invented number, makes a load over
    // this file depend on what Read delivers.
    u64 Seek(i64, SeekFrom) override { throw FileException(FileException::badSeek); }
    u64 GetLength() const override { throw FileException(FileException::badSeek); }
    void SetLength(u64) override { throw FileException(FileException::accessDenied); }
    u64 GetPosition() const override { return u64(m_pos); }
    void Flush() override { }
    void Close() override { }
    void Abort() override { }
    int reads = 0;

private:
    QByteArray m_data;
    qsizetype m_pos = 0;
    u32 m_step;
};

// fromHex skips characters that are not hex digits, so the spaces in the literals serve purely to
// group fields.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text));
}

QByteArray stored(const std::function<void(Archive &)> &write, int bufferSize = 4096)
{
    // The file is declared before the archive that points to it, so it is destroyed after it.
    MemFile f;
    Archive ar(&f, Archive::store, bufferSize);
    write(ar);
    // Close must come before Detach: small writes sit in the archive's buffer until then, and the
    // returned array would lack them.
    ar.Close();
    return f.Detach();
}

// The caller owns the file and must keep it alive for as long as the archive over it.
std::unique_ptr<File> sourceOver(const QByteArray &bytes, bool trickle)
{
    if (trickle)
        return std::make_unique<TrickleFile>(bytes, 3);
    auto f = std::make_unique<MemFile>();
    f->Attach(bytes);
    return f;
}

// Runs fn over a loading archive of the bytes; returns the ArchiveException
// cause it throws, or none.
ArchiveException::Cause causeOf(
    const QByteArray &bytes, const std::function<void(Archive &)> &read, bool trickle = false)
{
    auto f = sourceOver(bytes, trickle);
    Archive ar(f.get(), Archive::load);
    // Exceptions of other types pass through and fail the calling test, so they cannot be mistaken
    // for an archive cause. A read that should fail but succeeds gives none, which then differs
    // from the expected cause.
    try {
        read(ar);
    } catch (const ArchiveException &e) {
        return e.cause();
    }
    return ArchiveException::none;
}

QByteArray asciiOfLength(qsizetype n)
{
    QByteArray s(n, '\0');
    // The letters run from a to z and start over, so a lost or shifted byte normally changes the
    // text, which a run of one repeated letter would hide.
    for (qsizetype i = 0; i < n; ++i)
        s[i] = char('a' + i % 26);
    return s;
}

} // namespace

// ---- scalars

const char *const kScalarBytes = "a5" // u8
                                 "3412" // u16 0x1234
                                 "feff" // i16 -2
                                 "efbeadde" // u32 0xDEADBEEF
                                 "c01dfeff" // i32 -123456
                                 "8877665544332211" // u64
                                 "f8f8f9fafbfcfdfe" // i64 -0x0102030405060708
                                 "0000c03f" // float 1.5
                                 "00000000000002c0" // double -2.25
                                 "01000000" // bool true
                                 "00000000"; // bool false

// The order must match kScalarBytes and readScalars. The negative values check sign and byte order
// together: -2 as i16 is FFFE, stored as fe ff. A bool takes a full 32-bit word.
void writeScalars(Archive &ar)
{
    ar << u8(0xA5) << u16(0x1234) << i16(-2) << u32(0xDEADBEEF) << i32(-123456) << u64(0x1122334455667788ull)
       << i64(-0x0102030405060708ll) << 1.5f << -2.25 << true << false;
}

void readScalars(Archive &ar)
{
    // The declared types choose the widths read. Changing one would shift each value after it,
    // since nothing in the stream marks where a value starts.
    u8 a;
    u16 b;
    i16 c;
    u32 d;
    i32 e;
    u64 f;
    i64 g;
    float h;
    double i;
    bool j, k;
    ar >> a >> b >> c >> d >> e >> f >> g >> h >> i >> j >> k;
    EXPECT_EQ(a, 0xA5);
    EXPECT_EQ(b, 0x1234);
    EXPECT_EQ(c, -2);
    EXPECT_EQ(d, 0xDEADBEEFu);
    EXPECT_EQ(e, -123456);
    EXPECT_EQ(f, 0x1122334455667788ull);
    EXPECT_EQ(g, -0x0102030405060708ll);
    EXPECT_EQ(h, 1.5f);
    EXPECT_EQ(i, -2.25);
    EXPECT_TRUE(j);
    EXPECT_FALSE(k);
}

TEST(Archive, Scalars_AreLittleEndianInTheirWidths)
{
    EXPECT_EQ(stored(writeScalars), hex(kScalarBytes));
}

TEST(Archive, Bool_AnyNonZeroWordIsTrue)
{
    MemFile f;
    // The first word is 2, with its lowest bit clear, and the second is 0x80000000, with just its
    // top bit set. A reader that tested one bit or the first byte would get at least one of them
    // wrong.
    f.Attach(hex("02000000 00000080"));
    Archive ar(&f, Archive::load);
    bool a = false, b = false;
    ar >> a >> b;
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);
}

TEST(Archive, Double_KeepsEveryBit)
{
    // These are the values that careless handling alters: the sign of zero, a subnormal below
    // about 2.2e-308, infinity, and a NaN with its own payload bits.
    const double values[] = { 0.0, -0.0, 1e-310, INFINITY, std::nan("0x5") };
    const QByteArray bytes = stored([&](Archive &ar) {
        for (double v : values)
            ar << v;
    });
    MemFile f;
    f.Attach(bytes);
    Archive ar(&f, Archive::load);
    for (double v : values) {
        double r;
        ar >> r;
        // The bit patterns are compared because == would call 0.0 and -0.0 equal and would find a
        // NaN unequal to itself.
        EXPECT_EQ(std::bit_cast<u64>(r), std::bit_cast<u64>(v));
    }
}

// ---- strings

struct StringRow
{
    qsizetype length;
    const char *prefix;
};

void PrintTo(const StringRow &r, std::ostream *os)
{
    *os << r.length;
}

class ArchiveStringForm : public ::testing::TestWithParam<StringRow>
{
};

TEST_P(ArchiveStringForm, LengthPrefix_IsTheShortestForm)
{
    const StringRow &row = GetParam();
    const QByteArray text = asciiOfLength(row.length);
    const QByteArray bytes = stored([&](Archive &ar) { ar.WriteString(QString::fromLatin1(text)); });
    const QByteArray prefix = hex(row.prefix);
    // Stops on a wrong total size before the slices below are compared, since they assume the text
    // starts right after the prefix.
    ASSERT_EQ(bytes.size(), prefix.size() + row.length);
    EXPECT_EQ(bytes.left(prefix.size()), prefix);
    EXPECT_EQ(bytes.mid(prefix.size()), text);

    for (bool trickle : { false, true }) {
        // One extra byte follows the string. Reading it back as 1 shows that the string ended
        // exactly where its prefix said, over whole reads and over 3-byte reads.
        auto f = sourceOver(bytes + "\x01", trickle);
        Archive ar(f.get(), Archive::load);
        EXPECT_EQ(ar.ReadString(), QString::fromLatin1(text));
        u8 after = 0;
        ar >> after;
        EXPECT_EQ(after, 1) << "the string took the wrong number of bytes";
    }
}

// The lengths sit on both sides of each change of form. 254 is the last that fits one byte, and
// 255 needs ff and a 16-bit length. 65533 is the last 16-bit one, because 65534 would be stored as
// ff fe ff, the marker of the UTF-16 form, and so moves on to ff ffff and 32 bits. 70000 is
// 0x11170, stored as 70110100.
INSTANTIATE_TEST_SUITE_P(Archive, ArchiveStringForm,
    ::testing::Values(StringRow { 0, "00" }, StringRow { 1, "01" }, StringRow { 254, "fe" },
        StringRow { 255, "ffff00" }, StringRow { 65533, "fffdff" }, StringRow { 65534, "ffffffFEFF0000" },
        StringRow { 65535, "ffffffffff0000" }, StringRow { 70000, "ffffff70110100" }),
    [](const ::testing::TestParamInfo<StringRow> &info) {
        return "Length" + std::to_string(info.param.length);
    });

TEST(Archive, String_CountsBytesOfTheSystemCodePage)
{
    // Five characters give a length of 7, as ü and ß take two bytes each in UTF-8. The expected
    // literal is split before the e because the escape \x9f would otherwise take that letter in as
    // another hex digit.
    EXPECT_EQ(stored([](Archive &ar) { ar << QStringLiteral("Grüße"); }),
        hex("07")
            + "Gr\xc3\xbc\xc3\x9f"
              "e");

    // Stored text that is not UTF-8 was written on Windows.
    MemFile f;
    // The byte fc cannot occur in UTF-8, so the text is decoded as Windows-1252, where fc is ü and
    // 80 is the euro sign. Latin-1 would give a control character for 80.
    f.Attach(hex("04") + "Gr\xfc\x80");
    Archive ar(&f, Archive::load);
    EXPECT_EQ(ar.ReadString(), QStringLiteral("Grü€"));
}

TEST(Archive, String_BeginningWithU_FEFF_ReadsBackWhole)
{
    // From the UTF-16 form, then through the stored (UTF-8) form twice.
    MemFile f;
    // ff fe ff marks the UTF-16 form, 03 is the count of units, and the units follow: FEFF, A and
    // B. A decoder that took the first unit for a byte order mark would drop it and return two
    // characters.
    f.Attach(hex("FF FE FF 03 FF FE 41 00 42 00"));
    Archive in(&f, Archive::load);
    const QString text = in.ReadString();
    ASSERT_EQ(text, QString(QChar(0xFEFF)) + QStringLiteral("AB"));
    QString again = text;
    // The result of one round feeds the next, so a character lost in either round shows in the
    // final comparison.
    for (int round = 0; round < 2; ++round) {
        MemFile g;
        g.Attach(stored([&](Archive &ar) { ar << again; }));
        Archive ar(&g, Archive::load);
        again = ar.ReadString();
    }
    EXPECT_EQ(again, text);
}

TEST(Archive, Utf16Form_IsReadInEveryLengthForm)
{
    struct Row
    {
        const char *bytes;
        QString text;
    };
    const QString longText = QString::fromLatin1(asciiOfLength(300));
    QByteArray longUnits;
    // These letters are below 0x100, so each unit is the letter's byte followed by a zero high
    // byte.
    for (QChar c : longText)
        longUnits += char(c.unicode()) + QByteArray(1, '\0');
    // After the marker comes the same length prefix as for other strings, in its one-byte, 16-bit
    // and 32-bit forms, but it counts UTF-16 units: 03 is followed by 6 bytes. The third row ends
    // in half of a surrogate pair, which must survive unchanged.
    const Row rows[] = {
        { "fffeff00", QString() },
        { "fffeff03 6100 6200 ac20", QStringLiteral("ab€") },
        { "fffeffff0300 6100 6200 3dd8", QString::fromUtf16(u"ab\xd83d") },
        { "fffeffffffff02000000 7a00 e400", QStringLiteral("zä") },
    };
    for (const Row &r : rows) {
        MemFile f;
        f.Attach(hex(r.bytes) + "\x07");
        Archive ar(&f, Archive::load);
        EXPECT_EQ(ar.ReadString(), r.text) << r.bytes;
        u8 after = 0;
        ar >> after;
        EXPECT_EQ(after, 7) << r.bytes;
    }
    MemFile f;
    // 300 is 0x12C, so its 16-bit length is stored as 2c01 after the ff that announces it, and 600
    // bytes of units follow.
    f.Attach(hex("fffeffff2c01") + longUnits);
    Archive ar(&f, Archive::load);
    EXPECT_EQ(ar.ReadString(), longText);
}

TEST(Archive, Utf16Form_WithASecondMarkerIsMalformed)
{
    // A marker may be followed by a length but not by another marker, so the text cannot switch
    // form twice.
    EXPECT_EQ(causeOf(hex("fffeff fffeff 00"), [](Archive &ar) { ar.ReadString(); }),
        ArchiveException::genericException);
}

// ---- counts

TEST(Archive, Count_Is16BitsBelow0xFFFF)
{
    struct Row
    {
        u32 count;
        const char *bytes;
    };
    // FFFF announces a 32-bit count, so 0xFFFF itself can no longer be stored short. Strings
    // differ here: a count of 0xFFFE keeps the 16-bit form, as counts have no UTF-16 marker to
    // avoid.
    const Row rows[]
        = { { 0, "0000" }, { 0xFFFE, "feff" }, { 0xFFFF, "ffffffff0000" }, { 0x12345, "ffff45230100" } };
    for (const Row &r : rows) {
        const QByteArray bytes = stored([&](Archive &ar) { ar.WriteCount(r.count); });
        EXPECT_EQ(bytes, hex(r.bytes)) << r.count;
        MemFile f;
        f.Attach(bytes);
        Archive ar(&f, Archive::load);
        EXPECT_EQ(ar.ReadCount(), r.count);
    }
}

// ---- objects

TEST(Archive, Objects_NullNewRepeatedAndNewClass)
{
    CTestNode a;
    a.value = 7;
    CTestNode b;
    b.value = -1;
    b.next = &a;
    CTestLeaf leaf;
    leaf.tag = 0x42;
    const QByteArray bytes = stored([&](Archive &ar) {
        ar.WriteObject(nullptr);
        ar.WriteObject(&a); // class 1, object 2
        ar.WriteObject(&a); // repeated object
        ar.WriteObject(&b); // repeated class, object 3, pointing at object 2
        ar.WriteObject(&leaf); // new class 4, object 5
        ar.WriteObject(&b);
    });
    // Tag 0000 is null and ffff starts a new class with its schema, name length and name. Classes
    // and objects share one numbering, so the node class is 1 and its first object 2. A small tag
    // such as 0200 repeats an object, and 0180 is 0x8001: class 1 with the top bit set, announcing
    // another object of that class.
    const QByteArray expected = hex("0000") + hex("ffff01000900") + "CTestNode" + hex("07000000 0000")
        + hex("0200") + hex("0180 ffffffff 0200") + hex("ffff02000900") + "CTestLeaf" + hex("42")
        + hex("0300");
    EXPECT_EQ(bytes, expected);

    for (bool trickle : { false, true }) {
        auto f = sourceOver(bytes, trickle);
        Archive ar(f.get(), Archive::load);
        EXPECT_EQ(ar.ReadObject(), nullptr);
        // The first read of an object hands it to the caller, hence the unique_ptr. A repeated tag
        // returns the same pointer, which is compared but never wrapped, as a second owner would
        // delete it twice.
        std::unique_ptr<Serializable> ra(ar.ReadObject(&CTestNode::classInfo));
        EXPECT_EQ(ar.ReadObject(), ra.get());
        std::unique_ptr<Serializable> rb(ar.ReadObject());
        std::unique_ptr<Serializable> rl(ar.ReadObject(&CTestLeaf::classInfo));
        EXPECT_EQ(ar.ReadObject(), rb.get());

        auto *na = dynamic_cast<CTestNode *>(ra.get());
        auto *nb = dynamic_cast<CTestNode *>(rb.get());
        auto *nl = dynamic_cast<CTestLeaf *>(rl.get());
        ASSERT_TRUE(na && nb && nl);
        EXPECT_EQ(na->value, 7);
        EXPECT_EQ(na->next, nullptr);
        EXPECT_EQ(nb->value, -1);
        EXPECT_EQ(nb->next, na);
        EXPECT_EQ(nl->tag, 0x42);
    }
}

TEST(Archive, Objects_ACycleComesBackAsACycle)
{
    CTestNode a;
    a.value = 1;
    a.next = &a;
    const QByteArray bytes = stored([&](Archive &ar) { ar.WriteObject(&a); });
    // The object's own record already refers to index 2, so an object must be numbered before its
    // body is stored or loaded. Otherwise storing this node would recurse without end.
    EXPECT_EQ(bytes, hex("ffff01000900") + "CTestNode" + hex("01000000 0200"));
    MemFile f;
    f.Attach(bytes);
    Archive ar(&f, Archive::load);
    std::unique_ptr<Serializable> r(ar.ReadObject());
    EXPECT_EQ(static_cast<CTestNode *>(r.get())->next, r.get());
}

TEST(Archive, Objects_DerivedClassPassesTheBaseCheck)
{
    CTestBranch branch;
    branch.value = 5;
    const QByteArray bytes = stored([&](Archive &ar) { ar.WriteObject(&branch); });
    // The record names the object's real class, with a length of 0b00 for 11 letters, so the load
    // below creates a branch even though it asks for a node.
    EXPECT_EQ(bytes, hex("ffff01000b00") + "CTestBranch" + hex("05000000 0000"));
    MemFile f;
    f.Attach(bytes);
    Archive ar(&f, Archive::load);
    std::unique_ptr<Serializable> r(ar.ReadObject(&CTestNode::classInfo));
    ASSERT_NE(dynamic_cast<CTestBranch *>(r.get()), nullptr);
    EXPECT_TRUE(r->IsKindOf(&CTestNode::classInfo));
    EXPECT_TRUE(r->IsKindOf(&Serializable::classInfo));
    EXPECT_FALSE(r->IsKindOf(&CTestLeaf::classInfo));
}

TEST(Archive, Objects_PastIndex0x7FFFUseTheLongTags)
{
    // Class CTestLeaf is index 1, the leaves 2 .. 0x8001.
    constexpr int kLeaves = 0x8000;
    // Sized once and never grown, because the archive recognises a repeated object by its address.
    std::vector<CTestLeaf> leaves(kLeaves);
    for (int i = 0; i < kLeaves; ++i)
        leaves[size_t(i)].tag = u8(i);
    CTestNode n1, n2;
    const QByteArray bytes = stored([&](Archive &ar) {
        for (CTestLeaf &l : leaves)
            ar.WriteObject(&l);
        ar.WriteObject(&leaves[0]); // index 2
        ar.WriteObject(&leaves[0x7FFC]); // index 0x7FFE: still short
        // leaves[i] has index i + 2, so this is 0x7FFF. That value is taken as the sign that a
        // 32-bit tag follows, and with the class bit added it would be FFFF, the new-class tag.
        ar.WriteObject(&leaves[0x7FFD]); // index 0x7FFF: long
        ar.WriteObject(&leaves[0x7FFF]); // index 0x8001
        ar.WriteObject(&n1); // new class 0x8002, object 0x8003
        ar.WriteObject(&n2); // class 0x8002 again: long class tag
    });
    // First leaf: new class record; every other: class tag 0x8001 and its byte.
    const QByteArray head = hex("ffff02000900") + "CTestLeaf" + hex("00");
    ASSERT_EQ(bytes.left(head.size()), head);
    EXPECT_EQ(bytes.mid(head.size(), 3), hex("018001"));
    // Each leaf after the first takes 3 bytes. Its class tag stays short however high the object
    // numbers climb, because the class index is still 1.
    const qsizetype refs = head.size() + 3 * (kLeaves - 1);
    // The long form is ff7f and a 32-bit tag, so index 0x8001 becomes ff7f 01800000. In a long
    // class tag the class bit moves to the top of the 32 bits: class 0x8002 is 0x80008002, stored
    // as 02800080.
    const QByteArray tail = hex("0200 fe7f ff7fff7f0000 ff7f01800000") + hex("ffff01000900") + "CTestNode"
        + hex("00000000 0000") + hex("ff7f02800080 00000000 0000");
    EXPECT_EQ(bytes.mid(refs), tail);

    MemFile f;
    f.Attach(bytes);
    Archive ar(&f, Archive::load);
    std::vector<std::unique_ptr<Serializable>> read;
    for (int i = 0; i < kLeaves; ++i)
        read.emplace_back(ar.ReadObject(&CTestLeaf::classInfo));
    EXPECT_EQ(static_cast<CTestLeaf *>(read[0x7FFF].get())->tag, u8(0x7FFF));
    EXPECT_EQ(ar.ReadObject(), read[0].get());
    EXPECT_EQ(ar.ReadObject(), read[0x7FFC].get());
    EXPECT_EQ(ar.ReadObject(), read[0x7FFD].get());
    EXPECT_EQ(ar.ReadObject(), read[0x7FFF].get());
    std::unique_ptr<Serializable> r1(ar.ReadObject(&CTestNode::classInfo));
    std::unique_ptr<Serializable> r2(ar.ReadObject(&CTestNode::classInfo));
    EXPECT_NE(dynamic_cast<CTestNode *>(r1.get()), nullptr);
    EXPECT_NE(dynamic_cast<CTestNode *>(r2.get()), nullptr);
    EXPECT_NE(r1, r2);
}

struct BadObjectRow
{
    const char *name;
    QByteArray bytes;
    int reads; // objects read before the bad one
    // Class asked for in the bad read; null in the rows whose fault lies in the tag or the record
    // itself.
    const RuntimeClass *expected;
    ArchiveException::Cause cause;
};

TEST(Archive, Objects_BadTagsAreArchiveExceptions)
{
    // Used as a valid start that fills the indices 1 and 2, so 3 is the first index past the map.
    const QByteArray node = hex("ffff01000900") + "CTestNode" + hex("07000000 0000"); // class 1, object 2
    // The rows cover the two ways an index can fail: it lies outside the map, or it names the
    // wrong kind of entry. After one node, 0100 is an object tag pointing at the class, and 0280
    // is a class tag pointing at the object.
    const BadObjectRow rows[] = {
        { "unknown class", hex("ffff01000900") + "CNoSuchXY", 0, nullptr, ArchiveException::badClass },
        { "wrong schema", hex("ffff02000900") + "CTestNode", 0, nullptr, ArchiveException::badSchema },
        { "class without factory", hex("ffffffff0c00") + "CTestDynamic", 0, nullptr,
            ArchiveException::badClass },
        { "root class", hex("ffffffff0700") + "CObject", 0, nullptr, ArchiveException::badClass },
        { "class name is case-sensitive", hex("ffff01000900") + "ctestnode", 0, nullptr,
            ArchiveException::badClass },
        { "object index ahead", hex("0100"), 0, nullptr, ArchiveException::badIndex },
        { "object index past the map", node + hex("0300"), 1, nullptr, ArchiveException::badIndex },
        { "object index names a class", node + hex("0100"), 1, nullptr, ArchiveException::badIndex },
        { "long object index past the map", node + hex("ff7f03000000"), 1, nullptr,
            ArchiveException::badIndex },
        { "class index 0", hex("0080"), 0, nullptr, ArchiveException::badIndex },
        { "class index past the map", node + hex("0580"), 1, nullptr, ArchiveException::badIndex },
        { "class index names an object", node + hex("0280"), 1, nullptr, ArchiveException::badIndex },
        { "long class index names an object", node + hex("ff7f02000080"), 1, nullptr,
            ArchiveException::badIndex },
        { "new object of another class", node, 0, &CTestLeaf::classInfo, ArchiveException::badClass },
        { "repeated object of another class", node + hex("0200"), 1, &CTestLeaf::classInfo,
            ArchiveException::badClass },
        { "record cut short", hex("ffff01000900") + "CTestNode" + hex("0700"), 0, nullptr,
            ArchiveException::endOfFile },
        { "name cut short", hex("ffff01000900") + "CTest", 0, nullptr, ArchiveException::endOfFile },
    };
    for (const BadObjectRow &r : rows) {
        // Keeps the objects read before the failure and outlives the archive inside causeOf. A
        // read that throws adds nothing, so the repeated-object row leaves its node with one
        // owner.
        std::vector<std::unique_ptr<Serializable>> keep;
        const auto cause = causeOf(r.bytes, [&](Archive &ar) {
            for (int i = 0; i < r.reads; ++i)
                keep.emplace_back(ar.ReadObject());
            keep.emplace_back(ar.ReadObject(r.expected));
        });
        EXPECT_EQ(cause, r.cause) << r.name;
    }
}

TEST(Archive, Objects_AHalfReadObjectIsGoneForLaterReferences)
{
    // The node's record refers to a missing class; its own index (2) must
    // not come back as a dangling pointer.
    const QByteArray bytes = hex("ffff01000900") + "CTestNode" + hex("07000000 0580");
    MemFile f;
    f.Attach(bytes + hex("0200"));
    Archive ar(&f, Archive::load);
    EXPECT_THROW(ar.ReadObject(), ArchiveException);
    try {
        ar.ReadObject();
        ADD_FAILURE() << "no exception";
    } catch (const ArchiveException &e) {
        // The second read meets tag 0200. Index 2 had been given to the node, and badIndex shows
        // that the failed read took it out of use.
        EXPECT_EQ(e.cause(), ArchiveException::badIndex);
    }
}

TEST(Archive, WriteObject_OfAClassThatCannotBeStoredIsBadClass)
{
    CTestDynamic d;
    MemFile f;
    Archive ar(&f, Archive::store);
    try {
        ar.WriteObject(&d);
        ADD_FAILURE() << "no exception";
    } catch (const ArchiveException &e) {
        EXPECT_EQ(e.cause(), ArchiveException::badClass);
    }
}

// ---- damaged input

void readSample(Archive &ar)
{
    // Must follow the order in sampleBytes, and the truncation test repeats the same sequence of
    // reads.
    readScalars(ar);
    EXPECT_EQ(ar.ReadString(), QStringLiteral("first"));
    // The size is in characters. On disk the text is 600 bytes, as each ß takes two in UTF-8, so
    // its prefix is the 16-bit form ff5802.
    EXPECT_EQ(ar.ReadString().size(), 300);
    EXPECT_EQ(ar.ReadCount(), 0x10000u);
    std::unique_ptr<Serializable> a(ar.ReadObject());
    std::unique_ptr<Serializable> b(ar.ReadObject());
    EXPECT_EQ(ar.ReadObject(), a.get());
    char raw[5];
    // The raw bytes carry no length of their own, so the reader has to know that there are five.
    ar.readExact(raw, 5);
    EXPECT_EQ(QByteArray(raw, 5), QByteArray("raw!!"));
}

QByteArray sampleBytes(int bufferSize = 4096)
{
    return stored(
        [](Archive &ar) {
            // The nodes are set to the same values on each call, so repeated calls give equal
            // bytes, which the buffer-size comparison relies on. b points at a, which is stored
            // first, so b's record holds just the index 2.
            static CTestNode a, b;
            a.value = 3;
            b.next = &a;
            writeScalars(ar);
            ar << QStringLiteral("first");
            ar.WriteString(QString(300, u'ß'));
            ar.WriteCount(0x10000);
            ar.WriteObject(&a);
            ar.WriteObject(&b);
            ar.WriteObject(&a);
            ar.Write("raw!!", 5);
        },
        bufferSize);
}

struct RoundTripRow
{
    int bufferSize;
    bool trickle;
};

void PrintTo(const RoundTripRow &r, std::ostream *os)
{
    *os << r.bufferSize << (r.trickle ? " short reads" : " memory");
}

class ArchiveRoundTrip : public ::testing::TestWithParam<RoundTripRow>
{
};

TEST_P(ArchiveRoundTrip, SampleReadsBackThroughAnyBufferAndFile)
{
    // Storing through a small buffer must not leave a trace in the bytes. With 16 bytes, the u64
    // that covers offsets 13 to 20 crosses the first boundary.
    const QByteArray bytes = sampleBytes(GetParam().bufferSize);
    EXPECT_EQ(bytes, sampleBytes()) << "the buffer size changed the bytes";
    auto f = sourceOver(bytes, GetParam().trickle);
    Archive ar(f.get(), Archive::load, GetParam().bufferSize);
    readSample(ar);
    char c;
    // A further read returns nothing, so the sample was consumed to its last byte.
    EXPECT_EQ(ar.Read(&c, 1), 0u);
}

INSTANTIATE_TEST_SUITE_P(Archive, ArchiveRoundTrip,
    ::testing::Values(RoundTripRow { 16, false }, RoundTripRow { 16, true }, RoundTripRow { 4096, false },
        RoundTripRow { 4096, true }),
    [](const ::testing::TestParamInfo<RoundTripRow> &info) {
        return "Buffer" + std::to_string(info.param.bufferSize)
            + (info.param.trickle ? "ShortReads" : "Memory");
    });

TEST(Archive, TruncatedInput_IsEndOfFileAtEveryCut)
{
    const QByteArray bytes = sampleBytes();
    // The full length is left out, since it would load without error. At each shorter length some
    // read in the sequence runs dry, and cut 0 fails on the first byte.
    for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
        for (bool trickle : { false, true }) {
            const auto cause = causeOf(
                bytes.left(cut),
                [](Archive &ar) {
                    readScalars(ar);
                    ar.ReadString();
                    ar.ReadString();
                    ar.ReadCount();
                    std::unique_ptr<Serializable> a(ar.ReadObject());
                    std::unique_ptr<Serializable> b(ar.ReadObject());
                    ar.ReadObject();
                    char raw[5];
                    ar.readExact(raw, 5);
                },
                trickle);
            // Stops at the first wrong cut, as one mistake would otherwise be reported for a long
            // run of neighbouring cuts.
            ASSERT_EQ(cause, ArchiveException::endOfFile)
                << "cut at " << cut << (trickle ? " (short reads)" : "");
        }
    }
}

// Caps the address space while it lives, so that an allocation by an
// untrusted length fails the test instead of passing unnoticed.
class AddressSpaceCap
{
public:
    explicit AddressSpaceCap(rlim_t headroom)
    {
        getrlimit(RLIMIT_AS, &m_old);
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (statm.open(QIODevice::ReadOnly)) {
            // The first field of statm is the total virtual size of the process in pages.
            const rlim_t pages = statm.readAll().split(' ').value(0).toULongLong();
            rlimit cap = m_old;
            // Lowers the soft limit to the present size plus the headroom. The hard limit stays as
            // it was, which lets the destructor raise the soft one again without privileges.
            cap.rlim_cur = pages * rlim_t(sysconf(_SC_PAGESIZE)) + headroom;
            // Stays false if the size could not be read or the limit was refused, so the test can
            // stop instead of passing without a cap.
            m_active = setrlimit(RLIMIT_AS, &cap) == 0;
        }
    }
    ~AddressSpaceCap() { setrlimit(RLIMIT_AS, &m_old); }
    bool active() const { return m_active; }

private:
    rlimit m_old {};
    bool m_active = false;
};

TEST(Archive, HugeLengths_FailWithoutAllocating)
{
    // In the second row 0xFFFFFFFF units mean nearly 8 GiB. The third is a node whose successor
    // starts a new class with a name length of 65535 and a single byte of name.
    const QByteArray rows[] = {
        hex("ffffffffffffff") + "abc", // 0xFFFFFFFF bytes in the 32-bit form
        hex("fffeffffffffffffff") + "abc", // UTF-16 units, 8 GiB
        hex("ffff01000900") + "CTestNode" + hex("00000000") + hex("ffff0100ffff") + "x",
    };
    // 256 MiB of headroom leaves room for ordinary work, while a buffer of 4 GiB or more ends in
    // bad_alloc. The cap is lifted when the test returns.
    AddressSpaceCap cap(256u << 20);
    ASSERT_TRUE(cap.active());
    for (const QByteArray &bytes : rows) {
        // A memory file can tell how much is left. The trickling one cannot, so there the shortage
        // shows up only as data runs out, and memory must not be taken in advance.
        for (bool trickle : { false, true }) {
            try {
                auto f = sourceOver(bytes, trickle);
                Archive ar(f.get(), Archive::load);
                // Just the object row starts with ffff01; the string rows have ffffff or fffeff
                // there.
                if (bytes.startsWith(hex("ffff01")))
                    delete ar.ReadObject();
                else
                    ar.ReadString();
                ADD_FAILURE() << "no exception for " << bytes.toHex().constData();
            } catch (const ArchiveException &e) {
                EXPECT_EQ(e.cause(), ArchiveException::endOfFile) << bytes.toHex().constData();
            } catch (const std::bad_alloc &) {
                ADD_FAILURE() << "allocated by the stored length: " << bytes.toHex().constData();
            }
        }
    }
}

TEST(Archive, ReadBytes_ChecksTheLengthBeforeReading)
{
    MemFile f;
    f.Attach(QByteArray(100, 'x'));
    Archive ar(&f, Archive::load);
    EXPECT_EQ(ar.readBytes(10), QByteArray(10, 'x'));
    try {
        // 10 of the 100 bytes are gone, so 91 is one more than remains. The read of 90 that
        // follows succeeds, which shows that the refused call consumed nothing.
        ar.readBytes(91);
        ADD_FAILURE() << "no exception";
    } catch (const ArchiveException &e) {
        EXPECT_EQ(e.cause(), ArchiveException::endOfFile);
    }
    EXPECT_EQ(ar.readBytes(90).size(), 90);
}

// ---- modes, buffer and file position

TEST(Archive, UseAgainstItsMode_IsReadOnlyOrWriteOnly)
{
    MemFile f;
    Archive loading(&f, Archive::load);
    EXPECT_TRUE(loading.IsLoading());
    EXPECT_FALSE(loading.IsStoring());
    try {
        loading << u8(1);
        ADD_FAILURE();
    } catch (const ArchiveException &e) {
        EXPECT_EQ(e.cause(), ArchiveException::readOnly);
    }
    Archive storing(&f, Archive::store);
    EXPECT_TRUE(storing.IsStoring());
    try {
        u8 v;
        storing >> v;
        ADD_FAILURE();
    } catch (const ArchiveException &e) {
        EXPECT_EQ(e.cause(), ArchiveException::writeOnly);
    }
    // After Close the mode no longer decides the cause: a store on a closed storing archive
    // reports genericException.
    storing.Close();
    try {
        storing << u8(1);
        ADD_FAILURE();
    } catch (const ArchiveException &e) {
        EXPECT_EQ(e.cause(), ArchiveException::genericException);
    }
}

TEST(Archive, Store_BuffersUntilFlushAndAbortDropsTheBuffer)
{
    MemFile f;
    {
        Archive ar(&f, Archive::store);
        ar << u32(1) << u32(2);
        // The 8 bytes are still in the archive's buffer, so the file has not grown.
        EXPECT_EQ(f.GetLength(), 0u);
        ar.Flush();
        EXPECT_EQ(f.GetLength(), 8u);
        ar << u16(3);
        // Drops the u16 and also keeps the destructor from writing it at the end of the scope, so
        // the length stays 8.
        ar.Abort();
    }
    EXPECT_EQ(f.GetLength(), 8u);
    {
        // The second archive starts at the file's current position, 8, so its byte lands behind
        // the two words.
        Archive ar(&f, Archive::store);
        ar << u8(9);
    } // an open storing archive writes its buffer when it goes
    EXPECT_EQ(f.Detach(), hex("0100000002000000 09"));
}

TEST(Archive, Store_LargeWritesPassTheBuffer)
{
    MemFile f;
    Archive ar(&f, Archive::store, 16);
    ar << u8(1);
    const QByteArray big(100, 'b');
    ar.Write(big.constData(), u32(big.size()));
    // The buffered byte and the 100 large ones are in the file before any Flush or Close. The
    // buffer has to be written first, or the 01 would end up behind the block.
    EXPECT_EQ(f.GetLength(), 101u);
    ar << u8(2);
    ar.Close();
    EXPECT_EQ(f.Detach(), hex("01") + big + hex("02"));
}

TEST(Archive, LoadFlush_GivesTheReadAheadBack)
{
    MemFile f;
    f.Attach(QByteArray(100, 'x') + "tail");
    Archive ar(&f, Archive::load);
    u32 v;
    ar >> v;
    EXPECT_EQ(ar.GetFile(), &f);
    EXPECT_EQ(f.GetPosition(), 104u); // read ahead, for progress
    // The file stands at 104 while the archive has used 4 bytes. Flush moves it back by the 100
    // unread ones, so that code using the file directly goes on where the archive stopped.
    ar.Flush();
    EXPECT_EQ(f.GetPosition(), 4u);
    ar.Close();
    EXPECT_EQ(f.GetPosition(), 4u);
}

TEST(Archive, Read_ReturnsTheShorterCountAtTheEnd)
{
    MemFile f;
    f.Attach("abc");
    Archive ar(&f, Archive::load);
    char buf[10];
    // Read reports a short count and then 0 at the end, without throwing, unlike readExact, which
    // raises endOfFile.
    EXPECT_EQ(ar.Read(buf, 10), 3u);
    EXPECT_EQ(ar.Read(buf, 10), 0u);
}

// ---- runtime classes

TEST(RuntimeClass, Registry_FindsClassesByExactName)
{
    EXPECT_EQ(RuntimeClass::fromName("CTestNode"), &CTestNode::classInfo);
    EXPECT_EQ(RuntimeClass::fromName("CTestNod"), nullptr);
    EXPECT_EQ(RuntimeClass::fromName("ctestnode"), nullptr);
    EXPECT_EQ(CTestNode::classInfo.schema(), 1);
    EXPECT_EQ(CTestNode::classInfo.className(), QByteArrayView("CTestNode"));
    EXPECT_TRUE(CTestBranch::classInfo.isDerivedFrom(&CTestNode::classInfo));
    EXPECT_FALSE(CTestNode::classInfo.isDerivedFrom(&CTestBranch::classInfo));
    EXPECT_FALSE(CTestDynamic::classInfo.isSerializable());
    // A class without a factory gives null here, so a caller has to check before using the result.
    EXPECT_EQ(CTestDynamic::classInfo.createObject(), nullptr);
    // The caller owns the object that createObject makes.
    std::unique_ptr<Serializable> made(CTestLeaf::classInfo.createObject());
    EXPECT_EQ(made->GetRuntimeClass(), &CTestLeaf::classInfo);
}

// A second class of a name (a library's own, loaded into a process that
// holds the same classes) answers while it lives; then the first again.
TEST(RuntimeClass, Registry_TheNewestOfTwoNamesAnswersAndDestroyedClassesAreForgotten)
{
    {
        // Constructing a RuntimeClass is enough to register it, and its destructor takes it out
        // again. Without that, the registry would go on pointing at these locals after the block
        // ends.
        const RuntimeClass twin("CTestNode", 9, nullptr, nullptr);
        EXPECT_EQ(RuntimeClass::fromName("CTestNode"), &twin);
        const RuntimeClass local("CTestLocalClass", 1, nullptr, nullptr);
        EXPECT_EQ(RuntimeClass::fromName("CTestLocalClass"), &local);
    }
    EXPECT_EQ(RuntimeClass::fromName("CTestLocalClass"), nullptr);
    EXPECT_EQ(RuntimeClass::fromName("CTestNode"), &CTestNode::classInfo);
}
