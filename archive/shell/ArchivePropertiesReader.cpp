#include "archive/shell/ArchivePropertiesReader.h"

#include "archive/engine/ALArchive.h"
#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALStorage.h"
#include "archive/shell/ArchiveDocument.h"
#include "archive/shell/ArchiveHelpers.h"
#include "archive/shell/ArchiveOperationHelpers_p.h"
#include "platform/core/UiThread.h"
#include "platform/fs/Folders.h"
#include "platform/ui/StringTable.h"
#include "strings/ArchiveShell.h"

#include <QFileInfo>

#include <chrono>

CArchivePropertiesReader::CArchivePropertiesReader(const QString &archivePath, Notify notify)
    : m_path(archivePath)
    , m_notify(std::move(notify))
{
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
    // The worker blocks in each sent call: keep answering them until it ends.
    if (pf::isUiThread())
        pf::waitPumping([this] { return !m_running.load(); }, -1);
    m_thread.join();
}

void CArchivePropertiesReader::send(int what)
{
    if (m_notify)
        pf::sendToUi([this, what] { m_notify(what); });
}

void CArchivePropertiesReader::run()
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
    send(1);
    if (ok) {
        int n = 0;
        for (ALEntry *e = list.GetFirstEntry(); e && !m_stop.load(); e = e->GetNextEntry()) {
            const ALStorage *s = e->m_storage;
            if (s && (s->m_attributes.GetWinOSAttributes() & 0x10)) {
                ++m_nFolders;
            } else {
                // A signed 32-bit size, widened as the directory keeps it.
                m_nTotal += pf::u64(pf::i64(pf::i32(s ? s->GetSize() : 0)));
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
    m_running = false;
}
