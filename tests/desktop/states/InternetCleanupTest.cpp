// The Internet cleanup: the decision before a run (the settings, the
// "Cleanup System" dialog, the history warning), what a run removes with
// "only new entries" and without, its failure bits and the one message
// that names what could not be removed, and the record's versions.

#include "tests/support/GTestQt.h"

#include "tests/support/LeBytes.h"
#include "tests/support/RecordingPrompts.h"

#include "desktop/states/InternetCleanup.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"
#include "strings/Options.h"

namespace {

using Choice = ICleanupUi::Choice;

class FakeTraces : public ICleanupTraces
{
public:
    QDateTime clock = QDateTime(QDate(2026, 12, 1), QTime(10, 0), Qt::UTC);
    QStringList done;
    bool cookiesFail = false, cacheFail = false, typedFail = false;
    std::optional<QByteArray> typed = QByteArray("start");
    QDateTime now() const override { return clock; }
    bool removeCookies(const std::optional<QDateTime> &since) override
    {
        done.append(since ? QStringLiteral("cookies since %1").arg(since->toString(Qt::ISODate))
                          : QStringLiteral("all cookies"));
        return !cookiesFail;
    }
    bool clearCache() override
    {
        done.append(QStringLiteral("cache"));
        return !cacheFail;
    }
    bool clearHistory() override
    {
        done.append(QStringLiteral("history"));
        return true;
    }
    std::optional<QByteArray> takeTypedAddresses() override { return typed; }
    bool restoreTypedAddresses(const QByteArray &snapshot) override
    {
        done.append(QStringLiteral("typed back to ") + QString::fromLatin1(snapshot));
        return true;
    }
    bool removeTypedAddresses(QString *error) override
    {
        done.append(QStringLiteral("typed removed"));
        if (typedFail)
            *error = QStringLiteral("Permission denied");
        return !typedFail;
    }
};

class FakeUi : public ICleanupUi
{
public:
    std::optional<Choice> answer;
    int asked = 0;
    QString cancelText;
    std::optional<Choice> askCleanup(const Choice &, const QString &cancel) override
    {
        ++asked;
        cancelText = cancel;
        return answer;
    }
};

Choice cookiesAndHistory()
{
    Choice c;
    c.cookies = c.history = 1;
    return c;
}

} // namespace

TEST(InternetCleanupDecision, SettingsConfirmAndTheWarningDecideTheRun)
{
    struct Row
    {
        const char *what;
        Choice settings;
        int confirm;
        bool force;
        std::optional<Choice> dialog;
        int warningAnswer; // 0: no warning expected
        bool run;
        int dialogs;
        bool historyOut;
    };
    Choice none;
    Choice all;
    all.cleanAll = all.cookies = all.history = all.temporaryFiles = all.typedAddresses = 1;
    const Row rows[] = {
        { "nothing chosen, closing: no dialog, no run", none, 1, false, {}, 0, false, 0, false },
        { "chosen, confirm off: runs without a dialog or warning", cookiesAndHistory(), 0, false, {}, 0, true,
            0, false },
        { "chosen, confirm on: the dialog, Cancel", cookiesAndHistory(), 1, false, std::nullopt, 0, false, 1,
            false },
        { "the command always asks", none, 0, true, cookiesAndHistory(), pf::ui::IDYES, true, 1, false },
        { "the warning refused keeps the history out", cookiesAndHistory(), 1, false, cookiesAndHistory(),
            pf::ui::IDNO, true, 1, true },
        { "also under Clean All", all, 1, false, all, pf::ui::IDNO, true, 1, true },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        CInternetCleanup cleanup;
        cleanup.SetSettings(row.settings, row.confirm);
        FakeUi ui;
        ui.answer = row.dialog;
        RecordingPrompts prompts;
        if (row.warningAnswer)
            prompts.answer(IDS_CLEANUP_HISTORY_WARNING, row.warningAnswer);
        EXPECT_EQ(cleanup.DecideCleanup(row.force, QStringLiteral("&Skip Cleanup"), &ui, prompts), row.run);
        EXPECT_EQ(ui.asked, row.dialogs);
        EXPECT_EQ(prompts.textIds(),
            row.warningAnswer ? QList<int> { IDS_CLEANUP_HISTORY_WARNING } : QList<int> {});
        EXPECT_EQ(cleanup.historyTakenOut(), row.historyOut);
        EXPECT_TRUE(cleanup.decided());
        if (row.dialogs) {
            EXPECT_EQ(ui.cancelText, QStringLiteral("&Skip Cleanup"));
        }
    }
}

TEST(InternetCleanupDecision, TheWarningsBoxTurnsItsOptionOff)
{
    CInternetCleanup cleanup;
    cleanup.SetSettings(cookiesAndHistory(), 1);
    FakeUi ui;
    ui.answer = cookiesAndHistory();
    RecordingPrompts prompts;
    prompts.answer(IDS_CLEANUP_HISTORY_WARNING, pf::ui::IDYES, true);
    ASSERT_TRUE(cleanup.DecideCleanup(false, {}, &ui, prompts));
    EXPECT_EQ(cleanup.historyWarningOption, 0);
    prompts.clear();
    cleanup.DecideCleanup(false, {}, &ui, prompts);
    EXPECT_TRUE(prompts.asked.isEmpty()) << "no warning once it is switched off";
}

TEST(InternetCleanupRun, OnlyNewEntriesRemoveWhatCameSinceTheStart)
{
    struct Row
    {
        const char *what;
        int onlyNew;
        QStringList done;
    };
    const Row rows[] = {
        { "only new", 1,
            { "cookies since 2026-12-01T10:00:00Z", "cache", "history", "typed back to start" } },
        { "all entries", 0, { "all cookies", "cache", "history", "typed removed" } },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        FakeTraces traces;
        CInternetCleanup cleanup;
        ASSERT_EQ(cleanup.TakeStartTimes(&traces), 0);
        Choice all;
        all.cleanAll = 1;
        all.onlyNew = row.onlyNew;
        cleanup.SetSettings(all, 0);
        RecordingPrompts prompts;
        ASSERT_TRUE(cleanup.DecideCleanup(false, {}, nullptr, prompts));
        EXPECT_EQ(cleanup.RunCleanup(false, nullptr, nullptr, prompts), 0);
        EXPECT_EQ(traces.done, row.done);
        EXPECT_TRUE(prompts.asked.isEmpty()) << "a run that removed everything says nothing";
        EXPECT_FALSE(cleanup.decided());
        // The next "only new" run counts from this cleaning on.
        traces.clock = traces.clock.addSecs(60);
        traces.done.clear();
        cleanup.DecideCleanup(false, {}, nullptr, prompts);
        cleanup.RunCleanup(false, nullptr, nullptr, prompts);
        if (row.onlyNew) {
            EXPECT_EQ(traces.done.value(0), QStringLiteral("cookies since 2026-12-01T10:00:00Z"))
                << "the first run's own time: the second run started a minute later";
        }
    }
}

TEST(InternetCleanupRun, WhatCouldNotBeRemovedIsToldInOneMessage)
{
    FakeTraces traces;
    traces.cookiesFail = traces.cacheFail = traces.typedFail = true;
    CInternetCleanup cleanup;
    cleanup.TakeStartTimes(&traces);
    Choice c;
    c.cookies = c.temporaryFiles = c.typedAddresses = 1;
    c.onlyNew = 0;
    cleanup.SetSettings(c, 0);
    RecordingPrompts prompts;
    cleanup.DecideCleanup(false, {}, nullptr, prompts);
    EXPECT_EQ(cleanup.RunCleanup(false, nullptr, nullptr, prompts),
        CInternetCleanup::FailedCookies | CInternetCleanup::FailedCache
            | CInternetCleanup::FailedTypedAddresses);
    EXPECT_EQ(prompts.textIds(), (QList<int> { IDS_CLEANUP_TYPED_FAILED, IDS_CLEANUP_FAILED }));
    EXPECT_TRUE(prompts.texts().value(0).contains(QStringLiteral("Permission denied")));
    EXPECT_EQ(prompts.texts().value(1),
        QStringLiteral("The cleanup could not remove everything: Cookies, Temporary Internet Files."));
    // A cleanup that never took its start times removes nothing and fails.
    CInternetCleanup unstarted;
    unstarted.SetSettings(c, 0);
    unstarted.DecideCleanup(false, {}, nullptr, prompts);
    EXPECT_NE(unstarted.RunCleanup(false, nullptr, nullptr, prompts) & CInternetCleanup::FailedCookies, 0);
}

TEST(InternetCleanupRecord, VersionsZeroOneAndTwo)
{
    const QByteArray v2
        = vrtest::LeBytes().u8(2).i32(1).i32(0).i32(1).i32(0).i32(1).i32(0).i32(1).i32(0).bytes();
    CInternetCleanup c;
    pf::MemFile in;
    in.Attach(v2);
    {
        pf::Archive ar(&in, pf::Archive::load);
        c.Serialize(ar);
    }
    EXPECT_EQ(c.cleanAll, 1);
    EXPECT_EQ(c.onlyNewEntries, 0);
    EXPECT_EQ(c.historyWarningOption, 0);
    pf::MemFile out;
    {
        pf::Archive ar(&out, pf::Archive::store);
        c.Serialize(ar);
        ar.Close();
    }
    EXPECT_EQ(out.Detach(), v2);
    // Version 1 leaves the warning option; version 0 changes nothing.
    const QByteArray v1 = vrtest::LeBytes().u8(1).i32(0).i32(1).i32(0).i32(0).i32(0).i32(1).i32(1).bytes();
    CInternetCleanup d;
    d.historyWarningOption = 0;
    pf::MemFile f1;
    f1.Attach(v1);
    {
        pf::Archive ar(&f1, pf::Archive::load);
        d.Serialize(ar);
    }
    EXPECT_EQ(d.cookies, 1);
    EXPECT_EQ(d.historyWarningOption, 0);
    CInternetCleanup e;
    e.cookies = 1;
    pf::MemFile f0;
    f0.Attach(vrtest::LeBytes().u8(0).bytes());
    {
        pf::Archive ar(&f0, pf::Archive::load);
        e.Serialize(ar);
    }
    EXPECT_EQ(e.cookies, 1);
    EXPECT_FALSE(e.IsChanged());
}
