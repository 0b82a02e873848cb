#pragma once
// The Desktop Manager's streams in the desktop file: each manager's stream
// through its row of the stream table, what a load does for a stream it
// does not read, the links library's "VR Data" stream, and the names and
// clock of the panels' own streams.

#include "platform/core/Types.h"
#include <QDateTime>
#include <QString>
#include <functional>

class CDesktopFileStorage;
class CProgressSink;
class CZRO_DesktopManager;

class CDesktopManagerStreams
{
public:
    explicit CDesktopManagerStreams(CZRO_DesktopManager &owner)
        : m_dm(owner)
    {
    }
    CDesktopManagerStreams(const CDesktopManagerStreams &) = delete;
    CDesktopManagerStreams &operator=(const CDesktopManagerStreams &) = delete;

    // A panel keeps at most this many streams; a new key beyond evicts the
    // one written longest ago.
    static constexpr int maxPanelStreams = 100;
    // ---- the manager streams of the desktop file
    // Loads or saves the stream of a bit of the stream mask through its row
    // of the stream table; a code of StreamResult (Done for a bit that is
    // not a manager's: there is nothing to do).
    int Stream(pf::u32 bit, CDesktopFileStorage *file, bool load, bool verify, CProgressSink *progress);
    // What a load does for a manager whose stream it does not read.
    void ResetStream(pf::u32 bit);
    // Files of version 1.5 and later carry the links library's "VR Data"
    // stream; without it every reopen would start the links-data conversion.
    // Until the links library writes its tree here, an empty stream is made
    // when the file has none (an existing one is left as it is). A code of
    // StreamResult.
    int ensureLinksDataStream(CDesktopFileStorage *file);
    // The element name of a panel stream's key: its last 31 characters, with
    // the characters compound files refuse or that name paths replaced.
    static QString panelStreamElement(const QString &key);
    // The clock of the streams' last-write marks (tests set their own).
    void setPanelStreamClock(std::function<QDateTime()> clock) { m_panelStreamClock = std::move(clock); }

private:
    friend class CZRO_DesktopManager;
    CZRO_DesktopManager &m_dm;
    std::function<QDateTime()> m_panelStreamClock;
};
