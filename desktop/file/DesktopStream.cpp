#include "desktop/file/DesktopStream.h"

#include "desktop/file/ChecksumStreamFile.h"
#include "desktop/file/DesktopFileLogging.h"
#include "desktop/file/DesktopFileStorage.h"
#include "desktop/file/OXCompressedFile.h"
#include "platform/core/Exception.h"
#include "platform/serial/Archive.h"
#include "platform/storage/IStorage.h"
#include "platform/storage/StorageTypes.h"

#include <new>

using namespace StreamResult;

namespace {
constexpr pf::u32 readMode = pf::STGM_READ | pf::STGM_SHARE_EXCLUSIVE;
constexpr pf::u32 createMode = pf::STGM_CREATE | pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE;
constexpr int archiveBuffer = 4096;

void run(const std::function<void()> &step)
{
    if (step)
        step();
}
} // namespace

CDesktopStream::CDesktopStream(
    pf::IStorage *storage, const QString &name, Direction direction, CProgressSink *progress)
    : m_storage(storage)
    , m_name(name)
    , m_direction(direction)
    , m_progress(progress)
    , m_file(std::make_unique<CChecksumStreamFile>())
{
}

CDesktopStream::~CDesktopStream()
{
    if (m_stage != Stage::Closed)
        abort();
    finishProgress();
}

int CDesktopStream::fail(int code)
{
    m_result = code;
    return code;
}

// The stream's kept failure (cleared); its system error is kept here once.
int CDesktopStream::streamCode()
{
    pf::u32 error = 0;
    const int code = m_file->GetErrorCode(&error, true);
    if (code != Done && m_systemError == 0)
        m_systemError = error;
    return code;
}

// The result of the exception being handled.
int CDesktopStream::graded()
{
    m_threw = true;
    if (m_progress)
        m_progress->EnableCancel(false);
    try {
        throw;
    } catch (const pf::UserException &) {
        return Cancelled;
    } catch (const pf::ArchiveException &e) {
        qCWarning(lcDesktopFile) << "stream record" << m_name << e.what();
        return m_archiveErrorResult;
    } catch (const std::exception &e) {
        qCWarning(lcDesktopFile) << "stream" << m_name << e.what();
        return Failed;
    }
}

int CDesktopStream::open()
{
    if (failedAlready())
        return m_result;
    const bool ok = m_direction == Load ? m_file->OpenStream(m_storage, m_name, readMode)
                                        : m_file->CreateStream(m_storage, m_name, createMode);
    if (!ok) {
        const int code = streamCode();
        return fail(code == Done ? Failed : code);
    }
    m_stage = Stage::Opened;
    return Done;
}

int CDesktopStream::verify(bool currentFormat, bool check)
{
    if (failedAlready())
        return m_result;
    if (m_direction == Load) {
        if (!currentFormat) {
            m_file->ClearChecksum();
        } else if (check && !m_file->VerifyChecksum()) {
            m_file->Close();
            m_stage = Stage::Closed;
            return fail(ChecksumWrong);
        }
    }
    m_stage = Stage::Verified;
    return Done;
}

void CDesktopStream::setAction(const CProgressSink::Text &action)
{
    m_action = action;
}

int CDesktopStream::version(const QString &text)
{
    if (failedAlready())
        return m_result;
    m_coder = std::make_unique<COXCompressedFile>();
    if (!m_coder->Attach(
            m_file.get(), m_direction == Load ? COXCompressedFile::modeRead : COXCompressedFile::modeWrite)) {
        abort();
        return fail(Failed);
    }
    try {
        m_archive = std::make_unique<pf::Archive>(
            m_coder.get(), m_direction == Load ? pf::Archive::load : pf::Archive::store, archiveBuffer);
    } catch (const std::bad_alloc &) {
        abort();
        return fail(Failed);
    }
    // Only a stream with an action of its own moves the bar and asks the
    // cancel question; the sink still hears of a failure.
    if (m_progress && !m_action.isEmpty()) {
        m_file->SetProgress(m_progress);
        m_progress->SetAction(m_action);
        m_actionShown = true;
    }
    try {
        if (!text.isEmpty()) {
            if (m_direction == Load) {
                QString stored;
                *m_archive >> stored;
                if (stored != text) {
                    // The record is not read; the stream is closed as read.
                    m_result = VersionMismatch;
                    return m_result;
                }
            } else {
                *m_archive << text;
            }
        }
    } catch (...) {
        const int code = graded();
        abort();
        return fail(code);
    }
    m_stage = Stage::Versioned;
    return Done;
}

int CDesktopStream::body(const std::function<void(pf::Archive &)> &record)
{
    if (failedAlready())
        return m_result;
    try {
        record(*m_archive);
    } catch (...) {
        const int code = graded();
        abort();
        return fail(code);
    }
    pf::u32 error = 0;
    const int code = m_file->GetErrorCode(&error, false);
    if (code != Done) {
        if (m_systemError == 0)
            m_systemError = error;
        return fail(code);
    }
    m_stage = Stage::Body;
    return Done;
}

int CDesktopStream::close()
{
    if (m_stage == Stage::Closed || m_stage == Stage::None)
        return m_result;
    // A version mismatch closes as read; other failures drop the stream.
    if (failedAlready() && m_result != VersionMismatch) {
        abort();
        return m_result;
    }
    try {
        if (m_archive)
            m_archive->Close();
        if (m_coder)
            m_coder->Close();
        m_file->Close();
    } catch (...) {
        const int code = graded();
        abort();
        return fail(code);
    }
    m_stage = Stage::Closed;
    const int code = streamCode();
    if (m_result == Done && code != Done)
        m_result = code;
    return m_result;
}

void CDesktopStream::abort()
{
    try {
        if (m_archive)
            m_archive->Abort();
        if (m_coder)
            m_coder->Abort();
    } catch (const std::exception &e) {
        qCWarning(lcDesktopFile) << "abandoning stream" << m_name << e.what();
    }
    m_archive.reset();
    m_coder.reset();
    m_file->Abort();
    m_stage = Stage::Closed;
}

void CDesktopStream::finishProgress()
{
    if (m_progress && m_actionShown) {
        m_progress->Reset();
        m_progress->SetAction(nullptr);
        m_actionShown = false;
    }
}

// ---- the managers' streams

int desktopStreamExists(pf::IStorage *storage, const QString &name, pf::u32 *error)
{
    CChecksumStreamFile probe;
    probe.OpenStream(storage, name, readMode);
    pf::u32 system = 0;
    const int code = probe.GetErrorCode(&system, true);
    if (code != Done && error)
        *error = system;
    probe.Close();
    return code;
}

namespace {

int saveByRules(CDesktopFileStorage *file, CProgressSink *progress, const DesktopStreamRules &rules)
{
    pf::u32 error = 0;
    const int exists = desktopStreamExists(file, rules.name, &error);
    if (exists != Done)
        file->SetLastErrorCode(error);
    if (exists != Done && exists != NotFound)
        return exists;
    if (exists == Done && !rules.neverSkipped && file->IsCurrentFormat() && rules.unchanged
        && rules.unchanged())
        return Done;
    CDesktopStream stream(file, rules.name, CDesktopStream::Save, progress);
    stream.setAction(rules.saveText);
    if (stream.open() != Done) {
        file->SetLastErrorCode(stream.systemError());
        return Failed;
    }
    stream.version(rules.version);
    stream.body(rules.serialize);
    const int code = stream.close();
    if (code != Done && stream.systemError())
        file->SetLastErrorCode(stream.systemError());
    if (code == Done)
        run(rules.afterSave);
    return code;
}

int loadByRules(
    CDesktopFileStorage *file, bool verify, CProgressSink *progress, const DesktopStreamRules &rules)
{
    CDesktopStream stream(file, rules.name, CDesktopStream::Load, progress);
    stream.setAction(rules.loadText);
    if (rules.archiveErrorMissing)
        stream.setArchiveErrorResult(Missing);
    const int opened = stream.open();
    if (opened != Done) {
        file->SetLastErrorCode(stream.systemError());
        if (rules.resetWhenUnopened)
            run(rules.onLoadFailure);
        switch (rules.unopened) {
        case DesktopStreamRules::WhenUnopened::Missing:
            return Missing;
        case DesktopStreamRules::WhenUnopened::MissingWhenNotFound:
            return opened == NotFound ? Missing : Failed;
        case DesktopStreamRules::WhenUnopened::Fails:
            return Failed;
        }
    }
    const bool current = file->IsCurrentFormat();
    if (stream.verify(current, verify) != Done) {
        run(rules.onVerifyFailure);
        return ChecksumWrong;
    }
    int result = stream.version(rules.version);
    const bool reached = stream.stage() == CDesktopStream::Stage::Versioned
        || (result == VersionMismatch && !stream.threw());
    if (result == VersionMismatch) {
        run(rules.onVersionMismatch);
    } else if (result == Done) {
        run(rules.beforeRead);
        result = stream.body(rules.serialize);
        if (result == Done)
            run(rules.afterLoad);
    }
    // A legacy file's stream counts as changed once its record was reached.
    if (reached && !stream.threw() && !current)
        run(rules.onLegacyLoad);
    result = stream.close();
    if (result != Done && stream.systemError())
        file->SetLastErrorCode(stream.systemError());
    if (result != Done)
        run(rules.onLoadFailure);
    return result;
}

} // namespace

int runDesktopStream(CDesktopFileStorage *file, bool load, bool verify, CProgressSink *progress,
    const DesktopStreamRules &rules)
{
    if (!file)
        return Failed;
    return load ? loadByRules(file, verify, progress, rules) : saveByRules(file, progress, rules);
}
