#include "archive/shell/ArchivePropertiesReader.h"

#include "archive/engine/ALArchive.h"
#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALLogging.h"
#include "archive/engine/ALStorage.h"
#include "archive/shell/ArchiveDocument.h"
#include "archive/shell/ArchiveHelpers.h"
#include "archive/shell/ArchiveOperationHelpers_p.h"
#include "platform/core/Event.h"
#include "platform/core/UiThread.h"
#include "platform/fs/Folders.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/ArchiveShell.h"

#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <exception>

// What a queued call needs after the reader may be gone: the page's notify,
// whether Stop() came, and the event the worker waits on.
struct CArchivePropertiesReader::Handover
{
    Notify notify;
    std::atomic<bool> cancelled { false };
    pf::Event answered { pf::Event::Reset::Auto };
};

CArchivePropertiesReader::CArchivePropertiesReader(const QString &archivePath, Notify notify)
    : m_path(archivePath)
    , m_handover(std::make_shared<Handover>())
{
    m_handover->notify = std::move(notify);
}

CArchivePropertiesReader::~CArchivePropertiesReader()
{
    Stop();
}

void CArchivePropertiesReader::Start()
{
    if (m_thread.joinable())
        return;
    m_stop = false;
    m_running = true;
    m_thread = std::thread([this] { run(); });
}

void CArchivePropertiesReader::Stop()
{
    if (!m_thread.joinable())
        return;
    m_stop = true;
    m_handover->cancelled = true;
    // A worker waiting for its call goes on without it and ends.
    m_handover->answered.set();
    m_thread.join();
}

void CArchivePropertiesReader::send(int what)
{
    if (m_stop.load())
        return;
    const std::shared_ptr<Handover> h = m_handover;
    const bool queued = pf::postToUi([h, what] {
        if (!h->cancelled.load() && h->notify)
            h->notify(what);
        h->answered.set();
    });
    // As a sent message: the worker goes on once the page has handled it.
    if (queued)
        h->answered.wait();
}

void CArchivePropertiesReader::run()
{
    // Nothing thrown leaves the worker: a failure counts as a read error.
    try {
        read();
    } catch (const std::exception &e) {
        qCWarning(lcArchive) << "reading the directory of" << m_path << "failed:" << e.what();
        failed(QString::fromUtf8(e.what()));
    } catch (...) {
        qCWarning(lcArchive) << "reading the directory of" << m_path << "failed";
        failed(QStringLiteral("Out of memory"));
    }
    m_running = false;
}

void CArchivePropertiesReader::failed(const QString &detail)
{
    if (!m_bSentRead) {
        m_strComment = m_strSavedComment = pf::loadString(IDS_ARCHIVE_OPEN_ERROR, { m_path, detail });
        m_bReadFailed = true;
        m_nFolders = m_nFiles = 0;
        m_nTotal = 0;
        send(1);
    }
    send(0);
}

void CArchivePropertiesReader::read()
{
    ALEntryList list;
    const int type = GetArchiveTypeFromPath(m_path);
    std::unique_ptr<ALArchive> archive = CArchiveDocument::CreateArchiveObject(type, m_path);
    bool ok = false;
    if (archive) {
        ok = archive->ReadDirectory(list) >= 0;
        if (ok) {
            m_strComment = DecodeArchiveComment(QByteArrayView(archive->GetComment()));
            if (type == ArchiveType::Zip) {
                const bool spanned = archive->GetStorageObject() && archive->GetStorageObject()->IsSpanMode();
                m_bReadOnly = spanned || pf::fs::isReadOnlyFile(m_path);
            }
        } else {
            m_strComment
                = pf::loadString(IDS_ARCHIVE_OPEN_ERROR, { m_path, ArchiveOps::statusText(*archive) });
        }
    } else {
        // A type without archive class (".cab", unknown) reads as damaged.
        m_strComment = pf::loadString(
            IDS_ARCHIVE_OPEN_ERROR, { m_path, QStringLiteral("Bad or missing archive header or directory") });
    }
    m_bReadFailed = !ok;
    m_strSavedComment = m_strComment;
    m_bSentRead = true;
    send(1);
    if (ok) {
        int n = 0;
        for (ALEntry *e = list.GetFirstEntry(); e && !m_stop.load(); e = e->GetNextEntry()) {
            const ALStorage *s = e->m_storage;
            if (s && (s->m_attributes.GetWinOSAttributes() & 0x10)) {
                ++m_nFolders;
            } else {
                // The size as the directory keeps it (a long is 64 bits here).
                m_nTotal += pf::u64(std::max<long>(0, s ? s->GetSize() : 0));
                ++m_nFiles;
            }
            ++m_nWalked;
            if (++n % 10 == 0) {
                send(0);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    }
    send(0);
}
