#include "desktop/states/InternetCleanup.h"

#include "desktop/file/ProgressSink.h"
#include "platform/core/IUserPrompts.h"
#include "platform/core/MessageBoxStyle.h"
#include "platform/serial/Archive.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Options.h"

#include <QStringList>

void CInternetCleanup::ResetSettings()
{
    cleanAll = cookies = history = temporaryFiles = typedAddresses = 0;
    onlyNewEntries = 1;
    confirmBeforeClosing = 1;
    m_changed = false;
}

ICleanupUi::Choice CInternetCleanup::settings() const
{
    return { cleanAll, cookies, history, temporaryFiles, typedAddresses, onlyNewEntries };
}

void CInternetCleanup::SetSettings(const ICleanupUi::Choice &c, pf::i32 confirm)
{
    const ICleanupUi::Choice old = settings();
    const bool differs = old.cleanAll != c.cleanAll || old.cookies != c.cookies || old.history != c.history
        || old.temporaryFiles != c.temporaryFiles || old.typedAddresses != c.typedAddresses
        || old.onlyNew != c.onlyNew || confirmBeforeClosing != confirm;
    cleanAll = c.cleanAll;
    cookies = c.cookies;
    history = c.history;
    temporaryFiles = c.temporaryFiles;
    typedAddresses = c.typedAddresses;
    onlyNewEntries = c.onlyNew;
    confirmBeforeClosing = confirm;
    m_changed = m_changed || differs;
}

void CInternetCleanup::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << storedVersion << cleanAll << cookies << history << temporaryFiles << typedAddresses
           << onlyNewEntries << confirmBeforeClosing << historyWarningOption;
    } else {
        pf::u8 version = 0;
        ar >> version;
        if (version > 0) {
            ar >> cleanAll >> cookies >> history >> temporaryFiles >> typedAddresses >> onlyNewEntries
                >> confirmBeforeClosing;
            if (version > 1)
                ar >> historyWarningOption;
        }
    }
    m_changed = false;
}

int CInternetCleanup::TakeStartTimes(ICleanupTraces *traces)
{
    m_traces = traces;
    if (!traces)
        return 0;
    const QDateTime now = traces->now();
    m_cookieCleaner.start = m_cacheCleaner.start = m_historyCleaner.start = now;
    m_typedSnapshot = traces->takeTypedAddresses();
    return m_typedSnapshot ? 0 : FailedTypedAddresses;
}

bool CInternetCleanup::DecideCleanup(
    bool force, const QString &cancelText, ICleanupUi *ui, pf::IUserPrompts &prompts)
{
    m_decided = true;
    m_historyOut = false;
    const ICleanupUi::Choice chosen = settings();
    m_run = chosen.any();
    if (m_run)
        m_selection = chosen;
    if ((!force && (!m_run || !confirmBeforeClosing)) || !ui)
        return m_run;
    const std::optional<ICleanupUi::Choice> answer = ui->askCleanup(chosen, cancelText);
    m_run = answer.has_value();
    if (!m_run) {
        m_selection = {};
        return false;
    }
    m_selection = *answer;
    if ((m_selection.history || m_selection.cleanAll) && historyWarningOption) {
        bool dontShow = false;
        const int button = prompts.askDontShow({ .text = pf::StringTable::text(IDS_CLEANUP_HISTORY_WARNING),
                                                   .textId = IDS_CLEANUP_HISTORY_WARNING,
                                                   .style = pf::ui::MB_YESNO | pf::ui::MB_ICONEXCLAMATION },
            &dontShow);
        if (dontShow)
            historyWarningOption = 0;
        m_historyOut = button != pf::ui::IDYES;
    }
    return m_run;
}

int CInternetCleanup::RunCleanup(bool force, CProgressSink *sink, ICleanupUi *ui, pf::IUserPrompts &prompts)
{
    if (!m_decided && (force || confirmBeforeClosing) && !DecideCleanup(force, {}, ui, prompts))
        return 0;
    const ICleanupUi::Choice &s = m_selection;
    const bool onlyNew = s.onlyNew != 0;
    const auto step = [sink](int textId) {
        if (sink)
            sink->SetAction(CProgressSink::Text(textId));
    };
    int failed = 0;
    // A cleaner that never started does nothing and counts as failed.
    const auto restart = [this](Cleaner &c) {
        if (m_traces)
            c.start = m_traces->now();
    };
    if (s.cookies || s.cleanAll) {
        step(IDS_CLEANUP_COOKIES);
        const bool ok = m_traces && m_cookieCleaner.start
            && m_traces->removeCookies(onlyNew ? m_cookieCleaner.start : std::nullopt);
        restart(m_cookieCleaner);
        failed |= ok ? 0 : FailedCookies;
    }
    if (s.temporaryFiles || s.cleanAll) {
        step(IDS_CLEANUP_CACHE);
        const bool ok = m_traces && m_cacheCleaner.start && m_traces->clearCache();
        restart(m_cacheCleaner);
        failed |= ok ? 0 : FailedCache;
    }
    if ((s.history || s.cleanAll) && !m_historyOut) {
        step(IDS_CLEANUP_HISTORY);
        const bool ok = m_traces && m_historyCleaner.start && m_traces->clearHistory();
        restart(m_historyCleaner);
        failed |= ok ? 0 : FailedHistory;
    }
    if (s.typedAddresses || s.cleanAll) {
        bool ok = false;
        if (m_traces && onlyNew && m_typedSnapshot) {
            ok = m_traces->restoreTypedAddresses(*m_typedSnapshot);
        } else if (m_traces) {
            QString error;
            ok = m_traces->removeTypedAddresses(&error);
            if (!ok)
                prompts.error({ .text = pf::loadString(IDS_CLEANUP_TYPED_FAILED, { error }),
                    .textId = IDS_CLEANUP_TYPED_FAILED });
        }
        failed |= ok ? 0 : FailedTypedAddresses;
    }
    m_decided = m_run = false;
    m_historyOut = false;
    if (sink)
        sink->SetAction(CProgressSink::Text());
    // What could not be removed is told, kind by kind, in one message.
    if (failed & (FailedCookies | FailedCache | FailedHistory)) {
        QStringList kinds;
        for (auto [bit, textId] : { std::pair { int(FailedCookies), IDS_CLEANUP_KIND_COOKIES },
                 { int(FailedCache), IDS_CLEANUP_KIND_CACHE },
                 { int(FailedHistory), IDS_CLEANUP_KIND_HISTORY } })
            if (failed & bit)
                kinds.append(pf::StringTable::text(textId));
        prompts.warning({ .text = pf::loadString(IDS_CLEANUP_FAILED, { kinds.join(QStringLiteral(", ")) }),
            .textId = IDS_CLEANUP_FAILED });
    }
    return failed;
}
