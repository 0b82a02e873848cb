// The password record of a desktop file: what is written, which files open
// with which password, what is asked, and what a damaged record does.

#include "tests/support/GTestQt.h"

#include "desktop/file/DesktopFileStorage.h"
#include "desktop/file/DesktopPassword.h"
#include "desktop/file/PasswordCipher.h"
#include "platform/core/HResult.h"
#include "platform/storage/CompoundFile.h"
#include "platform/storage/IStorage.h"
#include "platform/ui/strings/StringTable.h"

#include <QFile>

#include <deque>

using namespace vrtest;

namespace {

// Mode passed wherever this file creates a stream or a compound file; kRead below is passed to the
// open calls in recordOf.
constexpr pf::u32 kCreate = 0x1012;
constexpr pf::u32 kRead = 0x10;
// Packs a version with the major number in the high 16 bits, so v(3, 1) is 0x00030001. Packed
// versions therefore compare in version order as plain numbers, which desktopFile relies on when
// it tests for anything above v(5, 0).
constexpr pf::u32 v(int major, int minor)
{
    return pf::u32(major) << 16 | pf::u32(minor);
}

// Builds the four bytes lowest first whatever the byte order of the host: 5000 is 0x1388 and
// becomes 88 13 00 00. Tests both compare record headers with it and forge length fields with it.
QByteArray le32(pf::u32 x)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char(x >> (8 * i));
    return b;
}

// A prompt that answers from a script: each entry is a password, or null
// for Cancel. It writes down what it was shown.
class ScriptedPrompt : public IDesktopPasswordPrompt
{
public:
    struct Answer
    {
        // A missing value and an empty string are different answers. The first is Cancel, the
        // second is OK pressed on an empty field, which counts as a wrong password on a protected
        // file.
        std::optional<QString> password;
        bool remember = false;
    };

    // Both references carry values in as well as out: on entry they hold what the prompt would
    // show filled in. They are logged before an answer overwrites them, giving entries such as
    // "desk.zrd [sesame] remember".
    bool AskPassword(const QString &fileName, QString &password, bool &remember) override
    {
        // The three-argument arg() replaces all markers in one pass, so a "%1" inside a file name
        // or password is not expanded again.
        asked << QStringLiteral("%1 [%2]%3")
                     .arg(fileName, password, remember ? QStringLiteral(" remember") : QString());
        // Returning false here acts as Cancel, so a check that keeps asking comes to an end
        // instead of reading the front of an empty queue.
        if (answers.empty()) {
            ADD_FAILURE() << "asked once more than the script says";
            return false;
        }
        const Answer a = answers.front();
        answers.pop_front();
        // Cancel leaves password and remember as they came in.
        if (!a.password)
            return false;
        password = *a.password;
        remember = a.remember;
        return true;
    }
    void ShowPasswordError(const QString &text) override { errors << text; }
    // The result tells the checking code whether the monitor was visible; the monitor test depends
    // on ShowMonitor being called only after a true result.
    bool HideMonitor() override
    {
        events << QStringLiteral("hide");
        return monitorVisible;
    }
    void ShowMonitor() override { events << QStringLiteral("show"); }

    std::deque<Answer> answers;
    QStringList asked;
    QStringList errors;
    QStringList events;
    bool monitorVisible = false;
};

// Each test gets a new directory, prompt and state. Within one test the state survives from one
// check to the next, and several tests use that to see what a check leaves behind.
class PasswordRecord : public ::testing::Test
{
protected:
    QString path(const QString &name = QStringLiteral("desk.zrd")) const { return dir.file(name); }

    // A desktop file of the version (major * 65536 + minor) holding what
    // `fill` writes.
    QString desktopFile(const QString &name, pf::u32 version, const std::function<void(pf::IStorage *)> &fill)
    {
        // The storage is reference counted: it is created with new, given up with Release and not
        // deleted directly. Release comes before the path is returned, so callers open the file
        // after this writer has let go of it.
        auto *file = new CDesktopFileStorage();
        EXPECT_EQ(file->Open(path(name), true, false), pf::S_OK);
        // For 5.0 the program's own writer is used, so these tests follow its real format. Other
        // versions have to be spelled out by hand below.
        if (version == v(5, 0)) {
            EXPECT_TRUE(file->WriteVersion());
        } else {
            // The older tabbed form, or the current one with the build for a
            // version newer than the program's.
            const QByteArray text = version > v(5, 0) ? QByteArray("Velunor_Desktop Ver.\t%1 %2\t0")
                                                      : QByteArray("Velunor Desktop Ver.\t%1 %2");
            // The halves of the packed version are split again: v(1, 3) yields "Velunor Desktop
            // Ver.", a tab and "1 3", while v(5, 1) yields the underscore form with "5 1", a tab
            // and "0".
            const QByteArray filled
                = QString::fromLatin1(text).arg(version >> 16).arg(version & 0xFFFF).toLatin1();
            pf::IStream *s = nullptr;
            EXPECT_EQ(file->CreateStream(QStringLiteral("RZ Desktop Version"), kCreate, &s), pf::S_OK);
            // The stream holds one length byte followed by the text without a terminator. The 1.3
            // text has 24 characters, so its stream starts with 0x18; a text longer than one byte
            // can count would not fit this form.
            const QByteArray stored = char(filled.size()) + filled;
            pf::u32 written = 0;
            s->Write(stored.constData(), pf::u32(stored.size()), &written);
            s->Release();
        }
        // The callback runs before Commit, so the version and whatever it adds go out in the same
        // commit.
        fill(file);
        EXPECT_EQ(file->Commit(0), pf::S_OK);
        file->Release();
        return path(name);
    }
    // A desktop file whose record is written by WritePasswordRecord.
    QString fileWithRecord(
        const QString &password, const QString &name = QStringLiteral("desk.zrd"), pf::u32 version = v(5, 0))
    {
        return desktopFile(
            name, version, [&](pf::IStorage *root) { EXPECT_TRUE(WritePasswordRecord(root, password)); });
    }
    // A desktop file with these bytes as its record, or without one.
    QString fileWithBytes(const std::optional<QByteArray> &record,
        const QString &name = QStringLiteral("raw.zrd"), pf::u32 version = v(5, 0))
    {
        // An absent value and an empty array give different files: the first has no record stream
        // at all, the second has a stream of zero bytes.
        return desktopFile(name, version, [&](pf::IStorage *root) {
            if (!record)
                return;
            pf::IStream *s = nullptr;
            EXPECT_EQ(root->CreateStream(DesktopPassword::streamName, kCreate, &s), pf::S_OK);
            pf::u32 written = 0;
            s->Write(record->constData(), pf::u32(record->size()), &written);
            s->Release();
        });
    }
    QByteArray recordOf(const QString &file)
    {
        pf::IStorage *root = nullptr;
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns one.
        EXPECT_EQ(pf::openCompoundFile(file, kRead, &root), pf::S_OK);
        QByteArray bytes;
        pf::IStream *s = nullptr;
        // A file without the stream gives an empty array, the same result as a stream with nothing
        // in it.
        if (pf::succeeded(root->OpenStream(DesktopPassword::streamName, kRead, &s))) {
            // A written record is 8 + 159 = 167 bytes, well within the buffer. A record longer
            // than 2048 bytes would come back cut off.
            char buffer[2048];
            pf::u32 got = 0;
            s->Read(buffer, sizeof buffer, &got);
            bytes = QByteArray(buffer, got);
            s->Release();
        }
        root->Release();
        return bytes;
    }

    TempDir dir;
    ScriptedPrompt prompt;
    DesktopPasswordState state;
};

// The layout is a 4-byte flag, a 4-byte block length and the cipher block. The block's 159 bytes
// are 128 leading bytes plus 31 bytes of check text, so a change to the text's length changes the
// sizes expected here.
TEST_F(PasswordRecord, Write_LaysOutFlagLengthAndTheCipherBlock)
{
    struct Case
    {
        QString password;
        pf::u32 flag;
        QString key;
    };
    // An empty password still gets a full cipher block. The flag is then 0 and the block is
    // enciphered under a fixed key instead of the password.
    for (const Case &c : { Case { QStringLiteral("sesame"), 1, QStringLiteral("sesame") },
             Case { QString(), 0, QStringLiteral("\nCorvanaVD\n") } }) {
        const QByteArray record = recordOf(fileWithRecord(c.password));
        ASSERT_EQ(record.size(), 8 + 159) << c.password.toStdString();
        EXPECT_EQ(record.left(4), le32(c.flag));
        EXPECT_EQ(record.mid(4, 4), le32(159));
        pf::u8 plain[64];
        // Goes in as the size of the cipher block, 159, and comes out as the size of the plain
        // text, 31. The 128 leading bytes are not handed back, which is why 64 bytes of output are
        // enough.
        pf::u32 length = 159;
        ASSERT_EQ(DecryptWithPassword(
                      reinterpret_cast<const pf::u8 *>(record.constData() + 8), plain, length, c.key),
            0u);
        // The text has 30 characters; the count of 31 takes in the terminating zero, which is part
        // of what is stored.
        EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(plain), int(length)),
            QByteArray("Velunor Desktop Password Check", 31));
    }
}

// Removing a password does not remove the record: writing an empty password puts an unprotected
// record in place of the old one, so HasPasswordRecord stays true. The storage here has no version
// stream, and writing the record does not need one.
TEST_F(PasswordRecord, Write_ReplacesTheRecordAndTellsWhetherOneExists)
{
    pf::IStorage *root = nullptr;
    ASSERT_EQ(pf::createCompoundFile(path(), kCreate, &root), pf::S_OK);
    EXPECT_FALSE(HasPasswordRecord(root));
    EXPECT_TRUE(WritePasswordRecord(root, QStringLiteral("one")));
    EXPECT_TRUE(WritePasswordRecord(root, QString()));
    EXPECT_TRUE(HasPasswordRecord(root));
    // The root has to be released before recordOf opens the same path.
    root->Release();
    EXPECT_EQ(recordOf(path()).left(4), le32(0)) << "the record of a removed password has flag 0";
    EXPECT_FALSE(WritePasswordRecord(nullptr, QStringLiteral("x")));
}

// Which files open, what is asked and which check code results, with the
// user's answers given as a script.
struct OpenCase
{
    // Also becomes the last part of the test's name, so it must be unique among the rows and
    // consist of letters, digits or underscores.
    const char *name;
    // "protected", "plain" (saved without password), "none", or raw bytes
    // built by `build` from a protected record.
    const char *record;
    // Called for "raw" rows alone. The other rows leave it empty, and calling an empty
    // std::function would throw.
    std::function<QByteArray(const QByteArray &)> build;
    pf::u32 version;
    std::vector<ScriptedPrompt::Answer> answers;
    // In the rows below 0 means the file opens, -9 that the user cancelled and -14 that the record
    // is missing or damaged.
    int code;
    // One message is expected for each wrong password, and none for Cancel or for a damaged
    // record.
    int errorsShown;
    bool hasPassword;
};

class OpenFile : public PasswordRecord, public ::testing::WithParamInterface<OpenCase>
{
};

TEST_P(OpenFile, CheckDesktopPassword_OpensWithTheRightPasswordOnly)
{
    const OpenCase &c = GetParam();
    // Held as a QByteArray so that the comparisons below look at the characters; comparing two
    // char pointers would compare addresses.
    const QByteArray kind = c.record;
    QString file;
    const QString name = QStringLiteral("desk.zrd");
    if (kind == "protected")
        file = fileWithRecord(QStringLiteral("sesame"), name, c.version);
    else if (kind == "plain")
        file = fileWithRecord(QString(), name, c.version);
    else if (kind == "none")
        file = fileWithBytes(std::nullopt, name, c.version);
    else
        file = fileWithBytes(
            c.build(recordOf(fileWithRecord(QStringLiteral("sesame"), QStringLiteral("src.zrd")))), name,
            c.version);

    // Leftovers of an earlier file are planted on purpose. A row that opens an unprotected file
    // passes only if the check clears them.
    state.password = QStringLiteral("from before");
    state.hasPassword = true;
    state.recordDue = true;
    prompt.answers.assign(c.answers.begin(), c.answers.end());
    EXPECT_EQ(CheckDesktopPassword(file, state, prompt), c.code);
    // The count must match exactly, so a row without answers also proves that its file is judged
    // without asking the user.
    EXPECT_EQ(prompt.asked.size(), qsizetype(c.answers.size()));
    EXPECT_TRUE(prompt.answers.empty()) << "every scripted answer is used";
    EXPECT_EQ(prompt.errors.size(), c.errorsShown);
    for (const QString &e : prompt.errors)
        EXPECT_EQ(e, pf::StringTable::text(52920));
    // The state is compared after a successful check only, so hasPassword in a failing row is not
    // tested here.
    if (c.code == 0) {
        EXPECT_EQ(state.hasPassword, c.hasPassword);
        EXPECT_EQ(state.password, c.hasPassword ? QStringLiteral("sesame") : QString());
    }
}

using A = ScriptedPrompt::Answer;
const A kRight { QStringLiteral("sesame") };
// Differs from the right password in the case of one letter, so the rows using it also show that
// case matters.
const A kWrong { QStringLiteral("Sesame") };
const A kCancel { std::nullopt };

// Flipping the lowest bit guarantees a different byte. The change is made on a copy, so one record
// can serve several damaged files.
QByteArray changeByte(const QByteArray &r, int at)
{
    QByteArray b = r;
    b[at] = char(b[at] ^ 0x01);
    return b;
}

// The version sets how strict the check is. Without a record 1.3 and 3.0 open, while 3.1 gives
// -14. The damaged rows script no answers, so the fault must be found before the prompt. In
// "blockCutShort" 92 block bytes remain where the header promises 159. In "lengthAbove1024" the
// promised 5000 bytes really are there, so the size limit itself has to refuse them.
INSTANTIATE_TEST_SUITE_P(Files, OpenFile,
    ::testing::Values(OpenCase { "rightPassword", "protected", {}, v(5, 0), { kRight }, 0, 0, true },
        OpenCase { "wrongThenRight", "protected", {}, v(5, 0), { kWrong, kRight }, 0, 1, true },
        OpenCase { "wrongThenCancel", "protected", {}, v(5, 0), { kWrong, kWrong, kCancel }, -9, 2, false },
        OpenCase { "cancelAtOnce", "protected", {}, v(5, 0), { kCancel }, -9, 0, false },
        OpenCase {
            "emptyPasswordIsWrong", "protected", {}, v(5, 0), { A { QString() }, kCancel }, -9, 1, false },
        OpenCase { "unprotectedAsksNothing", "plain", {}, v(5, 0), {}, 0, 0, false },
        OpenCase { "noRecordAt30", "none", {}, v(3, 0), {}, 0, 0, false },
        OpenCase { "noRecordAbove30", "none", {}, v(3, 1), {}, -14, 0, false },
        OpenCase { "olderThan14LooksAtNothing", "none", {}, v(1, 3), {}, 0, 0, false },
        OpenCase {
            "shortFlagAt30", "raw", [](const QByteArray &r) { return r.left(3); }, v(3, 0), {}, 0, 0, false },
        // A record shorter than its flag is no better than none above 3.0.
        OpenCase { "shortFlagAbove30", "raw", [](const QByteArray &r) { return r.left(3); }, v(5, 0), {}, -14,
            0, false },
        OpenCase { "emptyRecordAbove30", "raw", [](const QByteArray &) { return QByteArray(); }, v(5, 0), {},
            -14, 0, false },
        OpenCase {
            "flagOnly", "raw", [](const QByteArray &r) { return r.left(4); }, v(5, 0), {}, -14, 0, false },
        OpenCase { "blockCutShort", "raw", [](const QByteArray &r) { return r.left(100); }, v(5, 0), {}, -14,
            0, false },
        OpenCase { "lengthAbove1024", "raw",
            [](const QByteArray &r) { return r.left(4) + le32(5000) + r.mid(8) + QByteArray(5000, 'x'); },
            v(5, 0), {}, -14, 0, false },
        OpenCase { "lengthHuge", "raw",
            [](const QByteArray &r) { return r.left(4) + le32(0xFFFFFFF0u) + r.mid(8); }, v(5, 0), {}, -14, 0,
            false },
        // No password can open a block that cannot hold the check text.
        OpenCase { "lengthTooSmallForTheText", "raw",
            [](const QByteArray &r) { return r.left(4) + le32(140) + r.mid(8, 140); }, v(5, 0), {}, -14, 0,
            false },
        OpenCase { "lengthZero", "raw", [](const QByteArray &r) { return r.left(4) + le32(0); }, v(5, 0), {},
            -14, 0, false }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PasswordRecord, UnprotectedRecord_WithAChangedByte_IsDamaged)
{
    QByteArray record = recordOf(fileWithRecord(QString(), QStringLiteral("src.zrd")));
    // These are the first byte of the block, the third byte of the check text (130 - 128 = 2,
    // counted from 0) and the last byte. The first one shows that the 128 leading bytes are
    // verified too.
    for (int at : { 8, 8 + 130, 8 + 158 }) {
        const QString file = fileWithBytes(changeByte(record, at), QStringLiteral("f%1.zrd").arg(at));
        EXPECT_EQ(CheckDesktopPassword(file, state, prompt), -14) << at;
    }
    EXPECT_TRUE(prompt.asked.isEmpty());
}

// Byte 140 of the block lies in the check text. With a password in play, damage cannot be told
// from a wrong password: the right one gets the error message and a new prompt, and the result is
// -9 after Cancel, not -14.
TEST_F(PasswordRecord, ProtectedRecord_WithAChangedDataByte_NoPasswordOpensIt)
{
    const QByteArray record = recordOf(fileWithRecord(QStringLiteral("sesame"), QStringLiteral("src.zrd")));
    const QString file = fileWithBytes(changeByte(record, 8 + 140));
    prompt.answers = { kRight, kCancel };
    EXPECT_EQ(CheckDesktopPassword(file, state, prompt), -9);
    EXPECT_EQ(prompt.errors.size(), 1);
}

TEST_F(PasswordRecord, StateAfterASuccessfulCheck)
{
    const QString file = fileWithRecord(QStringLiteral("sesame"));
    // Set beforehand so that the false expected below must come from the check.
    state.recordDue = true;
    prompt.answers = { A { QStringLiteral("sesame"), true } };
    ASSERT_EQ(CheckDesktopPassword(file, state, prompt), 0);
    EXPECT_TRUE(state.hasPassword);
    EXPECT_FALSE(state.recordDue);
    EXPECT_TRUE(state.rememberPassword);
    EXPECT_EQ(state.rememberedPassword, QStringLiteral("sesame"));

    // The next protected file of the run comes with the password filled in.
    prompt.answers = { A { QStringLiteral("sesame"), false } };
    // The same state goes in again. Unticking "remember" this time must also wipe the remembered
    // text, not just the flag.
    ASSERT_EQ(CheckDesktopPassword(file, state, prompt), 0);
    EXPECT_EQ(prompt.asked.last(), QStringLiteral("desk.zrd [sesame] remember"));
    EXPECT_FALSE(state.rememberPassword);
    EXPECT_EQ(state.rememberedPassword, QString());

    // kRight leaves remember at its default of false. The prompt must now come up empty, since the
    // previous answer withdrew the remembered password.
    prompt.answers = { kRight };
    ASSERT_EQ(CheckDesktopPassword(file, state, prompt), 0);
    EXPECT_EQ(prompt.asked.last(), QStringLiteral("desk.zrd []"));
}

// The monitor has to come back after Cancel as well as after success. Showing it depends on what
// HideMonitor returned, so one that was already hidden is not brought up.
TEST_F(PasswordRecord, MonitorIsHiddenWhileAskingAndShownAgain)
{
    const QString file = fileWithRecord(QStringLiteral("sesame"));
    prompt.monitorVisible = true;
    prompt.answers = { kCancel };
    EXPECT_EQ(CheckDesktopPassword(file, state, prompt), -9);
    EXPECT_EQ(prompt.events, (QStringList { "hide", "show" }));
    prompt.monitorVisible = false;
    prompt.events.clear();
    prompt.answers = { kRight };
    EXPECT_EQ(CheckDesktopPassword(file, state, prompt), 0);
    EXPECT_EQ(prompt.events, QStringList { "hide" }) << "a hidden monitor stays hidden";
}

TEST_F(PasswordRecord, FilesThatCannotBeChecked_GiveTheirCodesAndClearThePassword)
{
    QFile junk(path(QStringLiteral("junk.zrd")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(1024, 'j'));
    junk.close();
    // A genuine compound file with nothing in it. It opens as a container but has no version
    // stream, and gives the same -4 as the junk file.
    pf::IStorage *other = nullptr;
    ASSERT_EQ(pf::createCompoundFile(path(QStringLiteral("other.cfb")), kCreate, &other), pf::S_OK);
    other->Release();
    struct Case
    {
        const char *name;
        QString file;
        int code;
        bool clearsPassword;
    };
    // The password is cleared only in the rows where a desktop version could be read: 5.1 is too
    // new and gives -8, 1.0 is too old and gives -3. The earlier failures leave the state of the
    // previous file alone.
    for (const Case &c : { Case { "noPath", QString(), -6, false },
             Case { "missing", path(QStringLiteral("gone.zrd")), -1, false },
             Case { "notACompoundFile", path(QStringLiteral("junk.zrd")), -4, false },
             Case { "notADesktopFile", path(QStringLiteral("other.cfb")), -4, false },
             Case { "newerVersion",
                 fileWithRecord(QStringLiteral("sesame"), QStringLiteral("n.zrd"), v(5, 1)), -8, true },
             Case { "unsupportedVersion",
                 fileWithRecord(QStringLiteral("sesame"), QStringLiteral("u.zrd"), v(1, 0)), -3, true } }) {
        // Set again for each row, because the last two rows clear it.
        state.password = QStringLiteral("kept");
        state.hasPassword = true;
        EXPECT_EQ(CheckDesktopPassword(c.file, state, prompt), c.code) << c.name;
        EXPECT_EQ(state.password.isEmpty(), c.clearsPassword) << c.name;
        EXPECT_EQ(state.hasPassword, !c.clearsPassword) << c.name;
    }
    // Two of the rows hold a protected record, so this also shows that the version is judged
    // before the user is asked.
    EXPECT_TRUE(prompt.asked.isEmpty());
}

// A result of 0 does not prove that a file is unprotected: a missing file, a short record and an
// unsuitable version give 0 too. The 1.3 and 5.1 files do hold flag 1, yet it is not reported. The
// two-byte record needs its explicit size because it contains a zero byte.
TEST_F(PasswordRecord, ReadPasswordFlag_ReadsTheFirstWordOfUsableFiles)
{
    struct Case
    {
        const char *name;
        QString file;
        pf::u32 flag;
    };
    for (const Case &c :
        { Case { "protected", fileWithRecord(QStringLiteral("s"), QStringLiteral("p.zrd")), 1 },
            Case { "plain", fileWithRecord(QString(), QStringLiteral("u.zrd")), 0 },
            Case { "tooOldForARecord", fileWithRecord(QStringLiteral("s"), QStringLiteral("o.zrd"), v(1, 3)),
                0 },
            Case { "newer", fileWithRecord(QStringLiteral("s"), QStringLiteral("n.zrd"), v(5, 1)), 0 },
            Case { "shortRecord", fileWithBytes(QByteArray("\x01\x00", 2), QStringLiteral("s.zrd")), 0 },
            Case { "missing", path(QStringLiteral("gone.zrd")), 0 } })
        EXPECT_EQ(ReadPasswordFlag(c.file), c.flag) << c.name;
}

// An outside reader: python3-olefile takes the record from the file and an
// MD5 and RC4 of a few lines decipher it with the password.
TEST_F(PasswordRecord, OutsideReader_DeciphersTheRecordWithThePassword)
{
    // The 16-byte MD5 digest of the UTF-8 password is the RC4 key, repeated through "i % 16" in
    // the key setup. Deciphering starts after the 8 header bytes, and the first 128 bytes must be
    // run through the cipher as well, since its state advances with each byte. The tail is printed
    // as hex so that its zero byte survives the text output.
    static const char script[]
        = "import sys, hashlib, olefile\n"
          "ole = olefile.OleFileIO(sys.argv[1])\n"
          "data = ole.openstream('ZR Extra Data').read()\n"
          "key = hashlib.md5(sys.argv[2].encode('utf-8')).digest()\n"
          "S = list(range(256)); j = 0\n"
          "for i in range(256):\n"
          "    j = (j + S[i] + key[i % 16]) % 256; S[i], S[j] = S[j], S[i]\n"
          "i = j = 0; out = bytearray()\n"
          "for b in data[8:]:\n"
          "    i = (i + 1) % 256; j = (j + S[i]) % 256; S[i], S[j] = S[j], S[i]\n"
          "    out.append(b ^ S[(S[i] + S[j]) % 256])\n"
          "print(int.from_bytes(data[0:4], 'little'), int.from_bytes(data[4:8], 'little'))\n"
          "print(out[128:].hex())\n";
    // The "ë" makes the encoding count: it is C3 AB in UTF-8 but the single byte EB in Latin-1, so
    // the two would give different keys.
    const QString file = fileWithRecord(QStringLiteral("Zoë sesame"));
    QByteArray out, err;
    // The test fails, rather than being skipped, where Python or its olefile module is absent; the
    // tool's error output is then shown.
    ASSERT_EQ(runTool(QStringLiteral("/usr/bin/python3"),
                  { QStringLiteral("-c"), QString::fromLatin1(script), file, QStringLiteral("Zoë sesame") },
                  &out, &err),
        0)
        << err.toStdString();
    const QList<QByteArray> lines = out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QByteArray("1 159"));
    EXPECT_EQ(QByteArray::fromHex(lines[1]), QByteArray("Velunor Desktop Password Check", 31));
}

// The callback receives the message meant for the user, so a working cipher means a true result
// and no text at all.
TEST(PasswordKeyContainer, TheCipherIsUsableHere)
{
    QStringList shown;
    EXPECT_TRUE(CheckKeyContainer([&](const QString &text) { shown << text; }));
    EXPECT_TRUE(shown.isEmpty());
}

} // namespace

// The third argument of WritePasswordRecord replaces the default key for an empty password. The
// reader must hold the same key in state.unprotectedKey; with another key the check fails without
// a prompt, since flag 0 leaves no password to ask for.
TEST_F(PasswordRecord, UnprotectedFiles_OpenOnlyUnderTheKeyTheyWereSavedWith)
{
    const QString other = QStringLiteral("\nAnotherKey\n");
    const QString file = desktopFile(QStringLiteral("keyed.zrd"), v(5, 0),
        [&](pf::IStorage *root) { EXPECT_TRUE(WritePasswordRecord(root, QString(), other)); });
    EXPECT_NE(CheckDesktopPassword(file, state, prompt), 0) << "the default key does not open it";
    EXPECT_TRUE(prompt.asked.isEmpty()) << "an unprotected file never asks";
    // File and state are otherwise unchanged, so the key alone turns the failure into success.
    state.unprotectedKey = other;
    EXPECT_EQ(CheckDesktopPassword(file, state, prompt), 0);
    EXPECT_FALSE(state.hasPassword);
}
