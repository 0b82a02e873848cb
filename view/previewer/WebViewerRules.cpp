/*
 * Packs the twelve-value options block, merges requests into a WebOptions, and answers small
 * questions about windows, zoom and files from its arguments alone. In the options half, value 0
 * of a request is a mask choosing which of values 1 to 11 count. kMaskBits and kFlags are indexed
 * by value number, so both tables and the block must keep the same order. Of the rules, only
 * CanShowFileType looks at the disk.
 */
#include "view/previewer/WebViewerRules.h"
#include "strings/VrView.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QtEndian>

namespace web_options {

QByteArray encode(const std::array<pf::u32, 12> &values)
{
    QByteArray block(kBlockSize, '\0');
    for (int i = 0; i < 12; ++i)
        qToLittleEndian(values[size_t(i)], block.data() + 4 * i);
    return block;
}

bool decode(const QByteArray &bytes, std::array<pf::u32, 12> *values)
{
    if (bytes.size() < kBlockSize)
        return false;
    for (int i = 0; i < 12; ++i)
        (*values)[size_t(i)] = qFromLittleEndian<pf::u32>(bytes.constData() + 4 * i);
    return true;
}

void copyOut(const WebOptions &options, std::array<pf::u32, 12> *out)
{
    // Value 0 of `out` is the caller's mask and stays as it was. A mask of 0x5 fills values 1 and
    // 3 and leaves the others untouched.
    const pf::u32 mask = (*out)[0];
    for (size_t i = 1; i < 12; ++i) {
        if (mask == kWholeBlock || (mask & kMaskBits[i]))
            (*out)[i] = options.values[i];
    }
}

namespace {

struct FlagOf
{
    bool download; // the download-control word, else the user-interface word
    pf::u32 bit;
    bool whenZero; // the flag is set when the value is 0
};

// Row i belongs to value i; row 0 only fills the mask's place. The rows agree with the WebOptions
// defaults: values 6 to 8 at 1 give 0x10 | 0x20 | 0x40 = 0x70.
constexpr std::array<FlagOf, 12> kFlags = { {
    { false, 0, false },
    { false, kUiNo3DBorder, true },
    { false, kUiNoContextMenu, true },
    { false, kUiDialog, true },
    { false, kUiNoScroll, true },
    { false, kUiOpenNewWindow, false },
    { true, 0x10, false },
    { true, 0x20, false },
    { true, 0x40, false },
    { true, 0x200, false },
    { true, 0x100, false },
    { true, 0x80, false },
} };

} // namespace

bool apply(WebOptions *options, const std::array<pf::u32, 12> &request)
{
    const pf::u32 mask = request[0];
    bool changed = false;
    for (size_t i = 1; i < 12; ++i) {
        // An equal value is skipped together with its flag, so values and flag words must agree
        // beforehand. With value 4 stored as 1, a request of mask 0x8 and value 0 sets kUiNoScroll
        // and returns true; repeating it returns false.
        if (!(mask & kMaskBits[i]) || options->values[i] == request[i])
            continue;
        options->values[i] = request[i];
        const FlagOf &f = kFlags[i];
        pf::u32 &word = f.download ? options->downloadControl : options->uiFlags;
        const bool set = f.whenZero ? request[i] == 0 : request[i] != 0;
        word = set ? (word | f.bit) : (word & ~f.bit);
        changed = true;
    }
    return changed;
}

} // namespace web_options

namespace web_rules {

int NewWindowKind(const NewWindowInput &in)
{
    int kind = in.closing ? 2 : 4;
    bool forced = false;
    if (in.forcedUser) {
        kind = 0;
        forced = true;
    } else {
        if (in.userInput && in.inputAgeMs >= 0 && in.inputAgeMs < 2000) {
            kind = 0;
            forced = in.shiftDown;
        }
        // Only the undecided kind 4 turns into 1, so a closing opener stays 2. With readyState 3,
        // a click 500 ms ago gives 0, and one 2000 ms ago gives 1.
        if (kind == 4 && in.readyState != 4)
            kind = 1;
    }
    if (in.recordingOrPlaying)
        kind = 0;
    return forced ? kind | 0x100 : kind;
}

pf::u32 NewWindowDownloadControl(pf::u32 ownerControl, int readyState)
{
    // Clears the three bits that values 6 to 8 drive once the owner is complete: 0x1F0 becomes
    // 0x180. In other states the control passes unchanged.
    return readyState == 4 ? ownerControl & ~0x70u : ownerControl;
}

bool ShowsPadlock(const QString &location)
{
    return location.startsWith(QLatin1String("https:"), Qt::CaseInsensitive);
}

int ZoneStringId(int zone)
{
    // My Computer, Local Intranet, Trusted sites, Internet, Restricted sites.
    return zone >= 0 && zone <= 4 ? IDS_ZONE_MY_COMPUTER + zone : IDS_ZONE_UNKNOWN;
}

int SteppedZoom(int current, int step)
{
    // Any negative value counts as unset, but 0 does not: -1 with step 25 gives 125, while 0 with
    // step 5 gives 10.
    const int from = current < 0 ? 100 : current;
    return std::clamp(from + step, 10, 1000);
}

QString ZoomText(int percent)
{
    return QStringLiteral("%1%").arg(percent);
}

QByteArray HistoryListBlock(const QStringList &entries)
{
    QByteArray block;
    // The cut counts UTF-8 bytes, not characters, so an entry takes at most 260 bytes with its
    // zero. An empty list gives a single zero byte.
    for (const QString &e : entries)
        block += e.toUtf8().left(259) + '\0';
    block += '\0';
    return block;
}

int CanShowFileType(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return 0; // an Internet address
    const QString suffix = info.suffix().toLower();
    if (info.isDir() || suffix.isEmpty())
        return 2;
    // Office files and plain text have no engine view here.
    static const char *const refused[] = { "txt", "doc", "rtf", "dot", "xls", "ppt", "pps" };
    for (const char *r : refused) {
        if (suffix == QLatin1String(r))
            return 2;
    }
    static const QMimeDatabase db;
    // MatchExtension goes by the name alone, without reading the file's content.
    const QMimeType type = db.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    static const char *const shown[] = { "text/html", "application/xhtml+xml", "image/svg+xml",
        "application/pdf", "image/png", "image/jpeg", "image/gif", "image/webp", "image/bmp",
        "image/vnd.microsoft.icon", "text/xml", "application/xml" };
    for (const char *s : shown) {
        // Types derived from a listed one count too.
        if (type.inherits(QLatin1String(s)))
            return 0;
    }
    return 2;
}

bool TakesTextSize(const QString &contentType)
{
    return contentType.contains(QLatin1String("html"), Qt::CaseInsensitive);
}

bool TextSizeByExtension(const QString &location)
{
    // The query is cut first, so "a.doc?x=1" is refused and "a.html?f=b.doc" is not.
    const QString name = location.section(QLatin1Char('?'), 0, 0);
    static const char *const office[] = { ".doc", ".rtf", ".dot", ".xls", ".ppt" };
    for (const char *o : office) {
        if (name.endsWith(QLatin1String(o), Qt::CaseInsensitive))
            return false;
    }
    return true;
}

} // namespace web_rules
