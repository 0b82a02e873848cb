// The panels' own streams in the desktop file: one storage per panel, one
// stream per key (a folder's view state, for one), at most a hundred of them,
// the one written longest ago making room for a new key.
//
// The streams live in the container of the desktop file in use, not in a
// second open of the file: a compound file is read whole and written whole,
// so a second container would overwrite the first one's changes (or its own
// would be lost) at the next save.

#include "desktop/file/DesktopFileStorage.h"
#include "desktop/file/StorageBoundStream.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/objects/DesktopServices.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "platform/com/ComPtr.h"
#include "platform/storage/IEnumStatStg.h"
#include "platform/storage/IStorage.h"
#include "platform/storage/IStream.h"

#include <new>

using pf::ComPtr;
using pf::HResult;
using pf::u32;

namespace {

const QString accessTimesName = QChar(0xAD) + QStringLiteral("Access_Times_Storage");
constexpr u32 readWriteExclusive = pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE;
constexpr u32 writeExclusive = pf::STGM_WRITE | pf::STGM_SHARE_EXCLUSIVE;
// Entries read in one batch when looking for the oldest stream.
constexpr u32 enumBatch = 110;

HResult openOrCreateStorage(pf::IStorage *parent, const QString &name, pf::IStorage **out)
{
    HResult r = parent->OpenStorage(name, readWriteExclusive, out);
    if (r == pf::STG_E_FILENOTFOUND)
        r = parent->CreateStorage(name, readWriteExclusive, out);
    return r;
}

// Opens the stream for writing and marks it as written now; a new key
// beyond the limit first evicts the stream written longest ago.
HResult openForWriting(
    pf::IStorage *panelStorage, const QString &name, const QDateTime &now, pf::IStream **out)
{
    pf::IStorage *rawTimes = nullptr;
    HResult r = openOrCreateStorage(panelStorage, accessTimesName, &rawTimes);
    if (pf::failed(r))
        return r;
    const auto times = ComPtr<pf::IStorage>::adopt(rawTimes);

    r = panelStorage->OpenStream(name, writeExclusive, out);
    if (pf::succeeded(r)) {
        times->SetElementTimes(name, QDateTime(), QDateTime(), now);
        return pf::S_OK;
    }

    pf::IEnumStatStg *rawEnum = nullptr;
    if (pf::succeeded(times->EnumElements(&rawEnum))) {
        const auto elements = ComPtr<pf::IEnumStatStg>::adopt(rawEnum);
        std::vector<pf::StatStg> batch(enumBatch);
        u32 fetched = 0;
        elements->Next(enumBatch, batch.data(), &fetched);
        if (fetched >= u32(CDesktopManagerStreams::maxPanelStreams)) {
            u32 oldest = 0;
            for (u32 i = 1; i < fetched; ++i)
                if (batch[i].modified < batch[oldest].modified)
                    oldest = i;
            // A mark whose stream is gone (or the reverse) still makes room:
            // otherwise one damaged pair would refuse every new key.
            const auto gone = [](HResult r) { return pf::succeeded(r) || r == pf::STG_E_FILENOTFOUND; };
            const HResult a = times->DestroyElement(batch[oldest].name);
            const HResult b = panelStorage->DestroyElement(batch[oldest].name);
            if (!gone(a))
                return a;
            if (!gone(b))
                return b;
        }
    }

    ComPtr<pf::IStorage> marker;
    r = times->CreateStorage(name, writeExclusive, marker.put());
    if (pf::failed(r))
        return r;
    marker.reset();
    times->SetElementTimes(name, QDateTime(), QDateTime(), now);
    r = panelStorage->CreateStream(name, writeExclusive, out);
    if (pf::failed(r))
        times->DestroyElement(name);
    return r;
}

} // namespace

QString CDesktopManagerStreams::panelStreamElement(const QString &key)
{
    QString name = key.size() >= 32 ? key.right(31) : key;
    for (QChar &c : name) {
        switch (c.unicode()) {
        case '\\':
            c = QLatin1Char('a');
            break;
        case '/':
            c = QLatin1Char('b');
            break;
        case ':':
            c = QLatin1Char('c');
            break;
        case '.':
            c = QLatin1Char('d');
            break;
        case '!':
            c = QLatin1Char('e');
            break;
        default:
            break;
        }
    }
    return name;
}

pf::HResult CDesktopPanelSide::openPanelStream(
    CZR_Panel *panel, const QString &key, u32 mode, pf::IStream **out)
{
    const int number = panelNumber(panel);
    return m_dm.OpenPanelStream(number == 1 ? m_dm.firstPanel()
            : number == 2                   ? m_dm.secondPanel()
                                            : nullptr,
        key, mode, out);
}

pf::HResult CZRO_DesktopManager::OpenPanelStream(
    CZR_PanelApp *panel, const QString &key, u32 mode, pf::IStream **stream)
{
    if (!stream)
        return pf::E_POINTER;
    *stream = nullptr;
    CDesktopFileStorage *container = m_services ? m_services->desktopContainer() : nullptr;
    if (!container)
        return pf::E_FAIL;
    if (!panel || (panel != m_firstPanel && panel != m_secondPanel))
        return pf::E_UNEXPECTED;
    const QString storageName
        = panel == m_firstPanel ? QStringLiteral("First Panel") : QStringLiteral("Second Panel");

    pf::IStorage *rawPanel = nullptr;
    HResult r = openOrCreateStorage(container, storageName, &rawPanel);
    if (pf::failed(r))
        return r;
    auto panelStorage = ComPtr<pf::IStorage>::adopt(rawPanel);

    const QString name = m_streams.panelStreamElement(key);
    if (name.isEmpty())
        return pf::STG_E_ACCESSDENIED;
    ComPtr<pf::IStream> inner;
    if (mode == 0)
        r = panelStorage->OpenStream(name, pf::STGM_READ | pf::STGM_SHARE_EXCLUSIVE, inner.put());
    else
        r = openForWriting(panelStorage.get(), name,
            m_streams.m_panelStreamClock ? m_streams.m_panelStreamClock() : QDateTime::currentDateTimeUtc(),
            inner.put());
    if (pf::failed(r))
        return r;

    // The wrapper takes over a reference of each until the stream is let go.
    // Without memory the arguments are never evaluated and the owners here
    // give their references back.
    auto *bound = new (std::nothrow) CStorageBoundStream(
        ComPtr<CDesktopFileStorage>(container).detach(), panelStorage.detach(), inner.detach());
    if (!bound)
        return pf::E_OUTOFMEMORY;
    *stream = bound;
    return pf::S_OK;
}
