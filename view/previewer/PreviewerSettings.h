#pragma once
// The previewer's settings as one record, and the stream form a previewer
// writes into its host's stream (SaveSettings) and reads back
// (LoadSettings). All integers 32-bit little-endian:
//   0xFFFF, reserved, n, n x {length, extension bytes, type}, m, m types,
//   option bits, show-shortcuts-as-files, then each listed viewer's state.
// Streams from before the marker start with n directly and keep
// ask-viewers-first as a whole value.
//
// Reading is bounded: every count and length is checked against the bytes
// left, and a listed type whose state size is unknown ends the read with an
// error instead of reading on from a wrong place.
// Threading: any; plain data.

#include "platform/core/HResult.h"
#include "platform/core/Types.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <vector>

struct PreviewerAssociation
{
    QByteArray extension; // without the dot, compared byte for byte
    int type = 0;
    bool operator==(const PreviewerAssociation &) const = default;
};

struct PreviewerListedViewer
{
    int type = 0;
    QByteArray state; // the viewer's own record, as stored
    bool operator==(const PreviewerListedViewer &) const = default;
};

struct PreviewerSettings
{
    pf::u32 reserved = 0;
    std::vector<PreviewerAssociation> associations;
    std::vector<PreviewerListedViewer> viewers; // display-priority order
    bool askViewersFirst = true;
    bool suppressScriptErrors = false;
    bool showShortcutsAsFiles = false;
    // Read from a stream written before the marker existed.
    bool oldForm = false;
    bool operator==(const PreviewerSettings &) const = default;
};

namespace previewer_settings {

inline constexpr pf::u32 kMarker = 0xFFFF;
// The state sizes of the types this library writes (current form).
inline constexpr int kWebStateSize = 52;
inline constexpr int kOleStateSize = 8;
inline constexpr int kImageTextStateSize = 84;

// Caps where the source cannot tell how many bytes are left.
inline constexpr pf::u32 kMaxAssociations = 4096;
inline constexpr pf::u32 kMaxExtensionLength = 260;
inline constexpr pf::u32 kMaxListedViewers = 9;

// Where a stream's bytes come from: exactly the bytes asked for, or false;
// how many are left when the source knows.
class Source
{
public:
    virtual ~Source() = default;
    virtual bool read(void *buffer, qsizetype count) = 0;
    virtual std::optional<qint64> left() const = 0;
};

QByteArray encode(const PreviewerSettings &settings);
pf::HResult decode(Source &source, PreviewerSettings *settings);
// S_OK with the record and the bytes it used; E_FAIL for a truncated or
// inconsistent stream, E_OUTOFMEMORY for a current-form stream that lists a
// retired viewer whose state cannot be read past (types 2, 8 and 16).
// Old-form states of retired viewers are read past and not kept.
pf::HResult decode(QByteArrayView data, PreviewerSettings *settings, qsizetype *consumed = nullptr);

} // namespace previewer_settings
