#pragma once
// The web viewer's decisions that need no page: the web options block and
// the flag words it sets, the kind of a new-window request, the status-bar
// panes, zoom steps, the history list block, which files the web engine
// shows. The viewer's widgets (view/previewer/ui) call these, so the rules
// are tested headless.
// Threading: any; no state.

#include "platform/core/Types.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

namespace web_options {

inline constexpr int kBlockSize = 48;
inline constexpr pf::u32 kWholeBlock = 0x77FF;
inline constexpr pf::u32 kApplyNow = 0x4000;
// Mask bits by value (values 1 to 11 of the block; value 0 is the mask).
inline constexpr std::array<pf::u32, 12> kMaskBits
    = { 0, 0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80, 0x400, 0x200, 0x100 };
enum Value {
    Border3D = 1,
    ContextMenu,
    TextSelection,
    ScrollBars,
    LinksInNewWindows,
    Images,
    Videos,
    Sounds,
    NoActiveX,
    NoApplets,
    NoScripts,
};
// User-interface flag word bits.
inline constexpr pf::u32 kUiDialog = 0x1, kUiNo3DBorder = 0x4, kUiNoScroll = 0x8, kUiOpenNewWindow = 0x20,
                         kUiNoContextMenu = 0x8000;

struct WebOptions
{
    std::array<pf::u32, 12> values { kWholeBlock, 1, 1, 1, 1, 0, 1, 1, 1, 0, 0, 0 };
    pf::u32 uiFlags = 0;
    pf::u32 downloadControl = 0x70;
};

// The block's 48 little-endian bytes, and back (false for a short block).
QByteArray encode(const std::array<pf::u32, 12> &values);
bool decode(const QByteArray &bytes, std::array<pf::u32, 12> *values);

// Copies the values the mask asks for (all of them for 0x77FF) into `out`.
void copyOut(const WebOptions &options, std::array<pf::u32, 12> *out);
// Stores each value whose mask bit is set and that differs, setting its
// flag; true when anything changed.
bool apply(WebOptions *options, const std::array<pf::u32, 12> &request);

} // namespace web_options

namespace web_rules {

// A new-window request's kind: 0 the user asked (within 2 s of a click or
// key; 0x100 added when Shift was down or the site forced it), 1 the opener
// still loads, 2 the opener closes, 4 the opener is complete. While a
// recording or playback runs it is always 0 (plus 0x100 when forced).
struct NewWindowInput
{
    bool closing = false;
    bool forcedUser = false;
    bool userInput = false;
    qint64 inputAgeMs = 0;
    bool shiftDown = false;
    int readyState = 4;
    bool recordingOrPlaying = false;
};
int NewWindowKind(const NewWindowInput &in);
// The download control a new window's page gets.
pf::u32 NewWindowDownloadControl(pf::u32 ownerControl, int readyState);

// The padlock: only a location that begins with "https:" in any case.
bool ShowsPadlock(const QString &location);
// The string id of a zone's name (28241 My Computer .. 28246 Unknown Zone).
int ZoneStringId(int zone);

// A zoom step from the current percentage (-1 unset counts as 100),
// clamped to 10..1000.
int SteppedZoom(int current, int step);
// The CSS zoom text of a percentage ("150%").
QString ZoomText(int percent);

// The history list block: each text and a zero byte, closed by one more
// zero byte.
QByteArray HistoryListBlock(const QStringList &entries);

// Whether the engine shows the file by its type (the type database):
// 0 shown, 2 let another viewer try.
int CanShowFileType(const QString &path);

// A document whose type text names HTML takes text sizes.
bool TakesTextSize(const QString &contentType);
// Text size at a download complete by the location's extension.
bool TextSizeByExtension(const QString &location);

} // namespace web_rules
