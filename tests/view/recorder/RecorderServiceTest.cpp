// The recorder service's stored recordings: the header, the plain and the
// enciphered body (checked against an outside RC4 and MD5), passwords asked
// and refused, protection changes, and the session's data operations.

#include "view/recorder/RecorderService.h"
#include "platform/shell/IdList.h"
#include "platform/storage/MemoryStream.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrRecorder.h"
#include "tests/support/GTestQt.h"
#include "tests/support/LeBytes.h"
#include "tests/support/Rc4Oracle.h"
#include "tests/support/RecordingPrompts.h"
#include "tests/view/recorder/TestRecorderWindows.h"
#include "view/recorder/RecorderSession.h"
#include "view/recorder/core/RecordedAction.h"

#include <QtEndian>

using namespace pf;

namespace {

RecordedActionList loginList(const QByteArray &password = "s3cret")
{
    RecordedActionList list;
    CRecordedAction nav;
    nav.kind = action_kind::Navigate;
    nav.text = "http://127.0.0.1:1/login";
    CRecordedAction submit;
    submit.kind = action_kind::SubmitForm;
    submit.formIndex = "0";
    submit.fields = { { 0, 0, "user", "text", "ann", 0 }, { 0, 1, "pass", "password", password, 0 } };
    list.actions = { nav, submit };
    return list;
}

QByteArray checkBlock()
{
    QByteArray block(128, '\0');
    const QByteArray text = "Velunor Cipher";
    std::copy(text.begin(), text.end(), block.begin());
    return block;
}

class RecorderService : public ::testing::Test
{
protected:
    RecorderService()
        : service(new CRecorderService(prompts, windows))
    {
    }
    // Wraps the plain list with the service's defaults.
    QByteArray wrap(const RecordedActionList &list, const char *password)
    {
        auto plain = createMemoryStream(recording_archive::write(list));
        auto out = createMemoryStream();
        lastResult = service->WrapRecording(plain.get(), out.get(), password);
        return memoryStreamBytes(out.get());
    }
    std::optional<RecordedActionList> unwrap(const QByteArray &stored, const char *password)
    {
        auto in = createMemoryStream(stored);
        auto out = createMemoryStream();
        lastResult = service->UnwrapRecording(in.get(), out.get(), password);
        if (failed(lastResult))
            return std::nullopt;
        return recording_archive::read(memoryStreamBytes(out.get()));
    }
    QByteArray change(
        const QByteArray &stored, int mode, int protection, const char *oldPw, const char *newPw)
    {
        auto in = createMemoryStream(stored);
        auto out = createMemoryStream();
        lastResult = service->ChangeProtection(in.get(), out.get(), mode, protection, oldPw, newPw);
        return memoryStreamBytes(out.get());
    }
    static u32 word(const QByteArray &b, int offset)
    {
        return qFromLittleEndian<u32>(b.constData() + offset);
    }

    RecordingPrompts prompts;
    TestRecorderWindows windows;
    ComPtr<CRecorderService> service;
    HResult lastResult = S_OK;
};

} // namespace

TEST_F(RecorderService, APlainRecordingIsItsHeaderAndTheListWithoutPasswords)
{
    const QByteArray stored = wrap(loginList(), "ignored");
    ASSERT_EQ(lastResult, S_OK);
    const QByteArray plain = recording_archive::write(loginList(QByteArray()));
    EXPECT_EQ(stored.left(20).toHex(),
        vrtest::LeBytes().u32(20).u32(0).u32(std::uint32_t(plain.size())).u32(0).u32(2).bytes().toHex());
    // The typed password never leaves memory unprotected.
    EXPECT_EQ(stored.mid(20), plain);
    EXPECT_FALSE(stored.contains("s3cret"));
}

TEST_F(RecorderService, AProtectedBodyIsWhatAnOutsideCipherMakes)
{
    service->SetDefaultProtection(recording_protection::Password);
    service->SetDefaultPlaybackMode(playback_mode::Silent);
    const QByteArray stored = wrap(loginList(), "Secret1");
    ASSERT_EQ(lastResult, S_OK);
    EXPECT_EQ(word(stored, 8), u32(stored.size() - 20));
    EXPECT_EQ(word(stored, 12), 2u);
    EXPECT_EQ(word(stored, 16), 4u);
    const QByteArray clear = vrtest::oracleRc4("Secret1", stored.mid(20));
    EXPECT_EQ(clear.left(128), checkBlock());
    EXPECT_EQ(clear.mid(128), recording_archive::write(loginList()));
    // And a body the outside cipher made reads back here.
    const QByteArray plain = recording_archive::write(loginList("other"));
    const QByteArray body = vrtest::oracleRc4("Pass12", checkBlock() + plain);
    const QByteArray theirs
        = vrtest::LeBytes().u32(20).u32(0).u32(std::uint32_t(body.size())).u32(2).u32(2).raw(body).bytes();
    const auto back = unwrap(theirs, "Pass12");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->actions[1].fields[1].value, "other");
}

TEST_F(RecorderService, AWrongOrCancelledPasswordIsRefusedAfterTheMessage)
{
    service->SetDefaultProtection(recording_protection::Password);
    const QByteArray stored = wrap(loginList(), "Secret1");
    EXPECT_FALSE(unwrap(stored, "secret1"));
    EXPECT_EQ(lastResult, kRecorderPasswordRefused);
    EXPECT_EQ(prompts.textIds(), QList<int> { IDS_REC_PASSWORD_REFUSED });
    // No password given: the dialog asks; Cancel counts as refused.
    EXPECT_FALSE(unwrap(stored, nullptr));
    EXPECT_EQ(lastResult, kRecorderPasswordRefused);
    EXPECT_EQ(windows.asked.last(), QStringLiteral("password:") + loadString(IDS_REC_DECRYPT_PROMPT));
    // Asked and remembered: the next dialog starts with it.
    windows.passwords = { QByteArray("Secret1") };
    windows.rememberAnswer = true;
    EXPECT_TRUE(unwrap(stored, nullptr));
    windows.passwords = { QByteArray("Secret1") };
    EXPECT_TRUE(unwrap(stored, nullptr));
    EXPECT_EQ(windows.lastInitial, "Secret1");
    EXPECT_EQ(service->CheckPassword(createMemoryStream(stored).get(), "Secret1"), S_OK);
    EXPECT_EQ(service->CheckPassword(createMemoryStream(stored).get(), "nope"), kRecorderPasswordRefused);
}

TEST_F(RecorderService, AnEmptyPasswordIsAskedAbout)
{
    service->SetDefaultProtection(recording_protection::Password);
    prompts.answer(IDS_REC_EMPTY_PASSWORD, ui::IDYES);
    const QByteArray empty = wrap(loginList(), "");
    ASSERT_EQ(lastResult, S_OK);
    EXPECT_TRUE(unwrap(empty, ""));
    EXPECT_FALSE(unwrap(empty, "x"));
    prompts.clearAnswers().answer(IDS_REC_EMPTY_PASSWORD, ui::IDNO);
    windows.newPasswords = { QByteArray("Chosen1") };
    const QByteArray chosen = wrap(loginList(), "");
    EXPECT_TRUE(unwrap(chosen, "Chosen1"));
    EXPECT_TRUE(windows.asked.contains(QStringLiteral("new:%1").arg(IDS_REC_ENCRYPT_PROMPT)));
    // No password at all: the new-password dialog at once; Cancel fails.
    wrap(loginList(), nullptr);
    EXPECT_EQ(lastResult, E_FAIL);
}

TEST_F(RecorderService, ProtectionChangesWriteANewCopy)
{
    const QByteArray plain = wrap(loginList(), nullptr); // protection 0, password emptied
    service->SetDefaultProtection(recording_protection::Password);
    const QByteArray locked = wrap(loginList(), "Secret1");
    struct Case
    {
        const char *what;
        QByteArray source;
        int protection;
        const char *oldPw, *newPw;
        const char *opens; // the password that opens the copy (null: plain)
        bool keepsTypedPassword;
    };
    const Case cases[] = {
        { "0 to 2", plain, 2, nullptr, "New123", "New123", false },
        { "2 to 0 empties the password", locked, 0, "Secret1", nullptr, nullptr, false },
        { "2 to 2 with a new password", locked, 2, "Secret1", "Other9", "Other9", true },
        { "a change of letter case only", locked, 2, "Secret1", "secret1", "secret1", true },
        { "2 to 2 without a change", locked, 2, "Secret1", "Secret1", "Secret1", true },
        { "0 with any passwords", plain, 0, "a", "b", nullptr, false },
    };
    for (const Case &c : cases) {
        const QByteArray copy = change(c.source, playback_mode::Silent, c.protection, c.oldPw, c.newPw);
        ASSERT_EQ(lastResult, S_OK) << c.what;
        EXPECT_EQ(word(copy, 16), 4u) << c.what;
        EXPECT_EQ(int(word(copy, 12)), c.protection) << c.what;
        const auto list = unwrap(copy, c.opens ? c.opens : "");
        ASSERT_TRUE(list) << c.what;
        EXPECT_EQ(list->actions[1].fields[1].value, c.keepsTypedPassword ? "s3cret" : "") << c.what;
        if (c.opens && QByteArray(c.opens) != "Secret1") {
            EXPECT_FALSE(unwrap(copy, "Secret1")) << c.what;
        }
    }
    // 0 to 2 without a new password asks for one.
    windows.newPasswords = { QByteArray("Asked1") };
    const QByteArray asked = change(plain, 2, 2, nullptr, nullptr);
    EXPECT_TRUE(unwrap(asked, "Asked1"));
}

TEST_F(RecorderService, ModesAndShortHeaders)
{
    const struct
    {
        HResult (CRecorderService::*set)(int);
        int mode;
        HResult result;
    } cases[] = {
        { &CRecorderService::SetDefaultProtection, 3, E_INVALIDARG },
        { &CRecorderService::SetDefaultProtection, 1, S_OK },
        { &CRecorderService::SetDefaultPlaybackMode, 3, E_INVALIDARG },
        { &CRecorderService::SetDefaultPlaybackMode, 4, S_OK },
    };
    for (const auto &c : cases)
        EXPECT_EQ((service.get()->*c.set)(c.mode), c.result) << c.mode;
    auto shortOne = createMemoryStream(QByteArray(19, '\0'));
    int mode = 0;
    EXPECT_EQ(service->GetProtection(shortOne.get(), &mode), E_FAIL);
    // The position stays, so unwrapping can follow on the same stream.
    service->SetDefaultProtection(0);
    auto stored = createMemoryStream(wrap(loginList(), nullptr));
    EXPECT_EQ(service->GetPlaybackMode(stored.get(), &mode), S_OK);
    EXPECT_EQ(mode, 4);
    auto out = createMemoryStream();
    EXPECT_EQ(service->UnwrapRecording(stored.get(), out.get(), nullptr), S_OK);
    // AskPassword: a 4-byte buffer fails and remembers nothing.
    service->SetDefaultProtection(2);
    auto locked = createMemoryStream(wrap(loginList(), "Secret1"));
    windows.passwords = { QByteArray("Secret1") };
    windows.rememberAnswer = true;
    char small[4];
    EXPECT_EQ(service->AskPassword(nullptr, locked.get(), "?", small, 4, 0, 0), E_FAIL);
    windows.passwords = { QByteArray("Secret1") };
    char buffer[16];
    EXPECT_EQ(service->AskPassword(nullptr, locked.get(), "?", buffer, 16, 0, 0), S_OK);
    EXPECT_EQ(windows.lastInitial, QByteArray());
    EXPECT_STREQ(buffer, "Secret1");
}

TEST_F(RecorderService, SessionDataRoundTripsAndItsOutputsKeepTheirRules)
{
    IRecorderSession *raw = nullptr;
    ASSERT_EQ(service->CreateSession(&raw), S_OK);
    auto session = ComPtr<IRecorderSession>::adopt(raw);
    RecordedActionList list = loginList();
    list.actions[0].text = QByteArray(3000, 'u');
    service->SetDefaultProtection(recording_protection::Password);
    auto in = createMemoryStream(wrap(list, "Secret1"));
    ASSERT_EQ(session->SetData(in.get(), "Secret1"), S_OK);
    int count = 0;
    session->GetActionCount(&count);
    EXPECT_EQ(count, 2);
    // Texts are cut and always ended.
    ActionEntry entry;
    ASSERT_EQ(session->GetAction(0, &entry), S_OK);
    EXPECT_EQ(std::strlen(entry.text), 2047u);
    entry.version = 1;
    EXPECT_EQ(session->GetAction(0, &entry), E_INVALIDARG);
    // Form fields: the index rules and the count that must match.
    int forms = 0;
    session->GetFormCount(&forms);
    EXPECT_EQ(forms, 1);
    FieldEntry *fields = reinterpret_cast<FieldEntry *>(1);
    EXPECT_EQ(session->GetFormFields(1, &count, &fields, 0), S_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(fields, nullptr);
    EXPECT_EQ(session->GetFormFields(-1, &count, &fields, 0), E_INVALIDARG);
    ASSERT_EQ(session->GetFormFields(0, &count, &fields, 0), S_OK);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(fields[1].value, "s3cret");
    FieldEntry changed[2] = { fields[0], fields[1] };
    changed[0].value = "bob";
    EXPECT_EQ(session->SetFormFields(0, 1, changed, 0), E_INVALIDARG);
    EXPECT_EQ(session->SetFormFields(0, 2, changed, 0), S_OK);
    pf::shell::shellFree(fields);
    // Out again (the same password) and back.
    IStream *outRaw = nullptr;
    ASSERT_EQ(session->GetData(&outRaw, "Secret1", 0), S_OK);
    auto out = ComPtr<IStream>::adopt(outRaw);
    const auto back = unwrap(memoryStreamBytes(out.get()), "Secret1");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->actions[1].fields[0].value, "bob");
    // The text outputs.
    int size = 0;
    EXPECT_EQ(session->GetStartUrl(nullptr, &size), S_OK);
    EXPECT_EQ(size, 3001);
    char one[1] = { 'x' };
    size = 1;
    EXPECT_EQ(session->GetStartUrl(one, &size), kRecorderBufferTooSmall);
    EXPECT_EQ(one[0], '\0');
    EXPECT_EQ(size, 3001);
    EXPECT_EQ(session->GetStartUrl(one, nullptr), E_INVALIDARG);
    // A damaged list loads nothing.
    service->SetDefaultProtection(0);
    QByteArray damaged = wrap(loginList(), nullptr);
    damaged.chop(6);
    qToLittleEndian(u32(damaged.size() - 20), damaged.data() + 8);
    EXPECT_EQ(session->SetData(createMemoryStream(damaged).get(), nullptr), E_FAIL);
    session->GetActionCount(&count);
    EXPECT_EQ(count, 0);
}
