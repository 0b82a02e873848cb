#pragma once
// The cleanup of the web browser's traces: cookies, the HTTP cache, the
// browser history and the addresses typed into the program's address
// fields. It keeps what the user wants removed, decides before each run
// (from the settings, or by asking with "Cleanup System"), and runs when
// the desktop closes or on "Cleanup Internet...". "Only new entries"
// removes the cookies added since the program started (or since the last
// cleaning) and brings the typed addresses back to what they were at the
// start; the cache and the history always go whole.
//
// The traces are reached through ICleanupTraces (the web profile and the
// program's registry in the program), the dialog through ICleanupUi.
//
// Record: byte 2; seven int32 (clean all, cookies, history, temporary
// files, typed addresses, only new entries, confirm before closing); from
// version 2 the history warning option. Version 0 ends the record and
// leaves the settings. Errors: the archive's exceptions.
//
// Threading: the main thread only.

#include "platform/core/Types.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace pf {
class Archive;
class IUserPrompts;
} // namespace pf
class CProgressSink;

class ICleanupTraces
{
public:
    virtual ~ICleanupTraces() = default;
    virtual QDateTime now() const = 0;
    // Every cookie, or those added after `since`; true when all of them went.
    virtual bool removeCookies(const std::optional<QDateTime> &since) = 0;
    virtual bool clearCache() = 0;
    virtual bool clearHistory() = 0;
    // The typed addresses as stored (empty when there are none); none when
    // they cannot be read.
    virtual std::optional<QByteArray> takeTypedAddresses() = 0;
    virtual bool restoreTypedAddresses(const QByteArray &snapshot) = 0;
    // False with the system's reason.
    virtual bool removeTypedAddresses(QString *error) = 0;
};

class ICleanupUi
{
public:
    // The six values of "Cleanup System".
    struct Choice
    {
        pf::i32 cleanAll = 0, cookies = 0, history = 0, temporaryFiles = 0, typedAddresses = 0, onlyNew = 1;
        bool any() const { return cleanAll || cookies || history || temporaryFiles || typedAddresses; }
    };
    virtual ~ICleanupUi() = default;
    // "Cleanup System" with the values; the user's values on "Do Cleanup",
    // none on Cancel. An empty text keeps the Cancel button's own.
    virtual std::optional<Choice> askCleanup(const Choice &initial, const QString &cancelText) = 0;
};

class CInternetCleanup
{
public:
    static constexpr pf::u8 storedVersion = 2;
    // The failure bits of a run.
    enum : int { FailedCookies = 1, FailedCache = 2, FailedHistory = 4, FailedTypedAddresses = 8 };

    virtual ~CInternetCleanup() = default;
    // 0 on success, else failure bits.
    int Init() { return 0; }
    bool IsChanged() const { return m_changed; }
    void SetChanged(bool changed) { m_changed = changed; }
    // All kinds off, only new entries and confirm on, unchanged.
    void ResetSettings();
    void SetSettings(const ICleanupUi::Choice &choice, pf::i32 confirm);
    ICleanupUi::Choice settings() const;
    virtual void Serialize(pf::Archive &ar);

    // The start of the session: the start times of the three cleaners and
    // the typed addresses as they are. 0, or 8 when the typed addresses
    // exist and cannot be read.
    int TakeStartTimes(ICleanupTraces *traces);
    // Whether a run follows; without force and with confirm on, a selection
    // asks with the dialog first (with its Cancel text), and a chosen
    // history is confirmed with the warning while its option is on.
    bool DecideCleanup(bool force, const QString &cancelText, ICleanupUi *ui, pf::IUserPrompts &prompts);
    // Runs what was decided (deciding first when it was not); the failure
    // bits. A run that failed somewhere tells the user which kinds.
    int RunCleanup(bool force, CProgressSink *sink, ICleanupUi *ui, pf::IUserPrompts &prompts);
    bool decided() const { return m_decided; }
    void ClearDecision() { m_decided = m_run = false; }
    const ICleanupUi::Choice &runSelection() const { return m_selection; }
    bool historyTakenOut() const { return m_historyOut; }

    pf::i32 cleanAll = 0;
    pf::i32 cookies = 0;
    pf::i32 history = 0;
    pf::i32 temporaryFiles = 0;
    pf::i32 typedAddresses = 0;
    pf::i32 onlyNewEntries = 1;
    pf::i32 confirmBeforeClosing = 1;
    // The program-wide "Cleanup Internet History" option: the options block
    // edits it here, so it is kept with the cleanup's record.
    pf::i32 historyWarningOption = 1;

private:
    struct Cleaner
    {
        std::optional<QDateTime> start;
    };
    ICleanupTraces *m_traces = nullptr;
    Cleaner m_cookieCleaner, m_cacheCleaner, m_historyCleaner;
    std::optional<QByteArray> m_typedSnapshot;
    ICleanupUi::Choice m_selection;
    bool m_decided = false;
    bool m_run = false;
    bool m_historyOut = false;
    bool m_changed = false;
};
