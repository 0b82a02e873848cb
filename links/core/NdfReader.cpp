/*
 * Turns a line-oriented link list into flat node records by walking it with nested loops: channels
 * outside, groups within a channel, folders and favourites within a group. Open comes first, then
 * ReadNodes, then Close; they share the open file, the mode and m_line, which holds the line read
 * last. A loop that meets a separator meant for an outer loop leaves it in m_line and sets a flag,
 * so that it is looked at again instead of being read past.
 */
#include "links/core/NdfReader.h"

#include "links/core/LinkText.h"
#include "links/core/LinkUtilities.h"
#include "platform/core/CodePage.h"

namespace {

enum class Separator { none, channel, group };

// The start of the line decides, so longer rulers are recognised too.
Separator separatorOf(const QString &line)
{
    if (line.startsWith(QLatin1StringView("~**:*********")))
        return Separator::channel;
    if (line.startsWith(QLatin1StringView("~**:- - -")))
        return Separator::group;
    return Separator::none;
}

bool is(const QString &line, const char *code)
{
    return line.startsWith(QLatin1StringView(code));
}

// Everything after the first colon, later colons included.
QString valueOf(const QString &line)
{
    return line.mid(line.indexOf(u':') + 1);
}

// Lines of any length are read; a line is the bytes up to a line feed, with
// a carriage return before it dropped.
constexpr qint64 maxLineRead = 1 << 20;

} // namespace

// A reader dropped without Close closes its file here and shows no message.
CNdfReader::~CNdfReader()
{
    if (m_file)
        m_file->close();
}

bool CNdfReader::Open(QWidget *owner, const QString &path, int mode)
{
    // A non-zero mode means a file is already open; it has to be closed before the next Open.
    if (m_mode != 0 || path.isEmpty() || mode != 2)
        return false;
    m_owner = owner;
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        ShowErrorMessage(owner, -1, links::cutText(file->errorString(), 254));
        return false;
    }
    // File and mode are set once opening has worked, so after a failure Open can be tried again.
    m_file = std::move(file);
    m_mode = 2;
    return true;
}

bool CNdfReader::Close()
{
    if (m_mode == 0 || !m_file)
        return true;
    m_file->close();
    const bool ok = m_file->error() == QFileDevice::NoError;
    if (!ok)
        ShowErrorMessage(m_owner, -1, links::cutText(m_file->errorString(), 254));
    // The reader is reset even when an error was shown, so a second Close returns true and Open
    // works again.
    m_file.reset();
    m_mode = 0;
    return ok;
}

bool CNdfReader::readLine()
{
    if (!m_file || m_file->atEnd())
        return false;
    QByteArray bytes;
    // A line longer than one read is joined from pieces.
    do {
        bytes += m_file->readLine(maxLineRead);
    } while (!bytes.endsWith('\n') && !m_file->atEnd() && m_file->error() == QFileDevice::NoError);
    if (bytes.isEmpty() && m_file->error() != QFileDevice::NoError)
        return false;
    // A last line without a line feed is accepted too; an empty line gives an empty m_line and
    // still returns true.
    while (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    m_line = pf::cp::fromSystem(bytes);
    return true;
}

bool CNdfReader::append(NodeRecordList &records, const QString &path, const QString &name,
    const QString &location, std::optional<pf::u16> type)
{
    auto record = std::make_unique<CNodeObj>();
    record->m_strPath = path;
    record->m_strName = name;
    record->m_strLocation = location;
    if (type)
        record->m_wType = *type;
    // CreateNodesFromList places records by this level, so it has to agree with the path.
    record->m_nLevel = pf::u16(CountPathLevels(path));
    return AddNodeRecordToList(std::move(record), records, false);
}

bool CNdfReader::ReadNodes(NodeRecordList &records)
{
    if (m_mode != 2)
        return false;
    bool lineHeld = false; // the current line is still to be looked at
    for (;;) {
        // Channel search.
        if (!lineHeld && !readLine())
            return true;
        lineHeld = false;
        if (separatorOf(m_line) != Separator::channel)
            continue;
        if (!readLine())
            return true;
        if (!is(m_line, "~CH:")) {
            // The line may itself be a channel separator: of two in a row followed by a name, the
            // second opens the channel.
            lineHeld = true;
            continue;
        }
        const QString channel = valueOf(m_line);
        if (!append(records, channel, channel, QString(), std::nullopt))
            return false;

        // Groups of the channel, until the next channel separator.
        bool groupHeld = false;
        bool nextChannel = false;
        while (!nextChannel) {
            if (!groupHeld) {
                // Lines between the channel name and its first group separator belong to no group
                // and are skipped.
                do {
                    if (!readLine())
                        return true;
                } while (separatorOf(m_line) == Separator::none);
            }
            groupHeld = false;
            if (separatorOf(m_line) == Separator::channel) {
                lineHeld = true;
                break;
            }
            for (;;) {
                if (!readLine())
                    return true;
                Separator state = separatorOf(m_line);
                if (is(m_line, "~FO:")) {
                    const QString folder = valueOf(m_line);
                    const QString folderPath = channel + u'\\' + folder;
                    if (!append(records, folderPath, folder, QString(), pf::u16(0)))
                        return false;
                    for (;;) {
                        if (!readLine())
                            return true;
                        // The separator that ends the folder stays in m_line and state, and the
                        // tests after this loop act on it.
                        state = separatorOf(m_line);
                        if (state != Separator::none)
                            break;
                        if (is(m_line, "~PN:")) {
                            const QString page = valueOf(m_line);
                            if (!readLine())
                                return true;
                            // A page without an address line directly after its name yields no
                            // record.
                            if (is(m_line, "~PU:")
                                && !append(
                                    records, folderPath + u'\\' + page, page, valueOf(m_line), std::nullopt))
                                return false;
                        }
                    }
                }
                if (is(m_line, "~FN:")) {
                    const QString favourite = valueOf(m_line);
                    if (!readLine())
                        return true;
                    if (is(m_line, "~FU:")
                        && !append(
                            records, channel + u'\\' + favourite, favourite, valueOf(m_line), std::nullopt))
                        return false;
                }
                if (state == Separator::channel) {
                    lineHeld = true;
                    nextChannel = true;
                    break;
                }
                if (state == Separator::group) {
                    // The separator just read opens the next group, so the search above must not
                    // read past it.
                    groupHeld = true;
                    break;
                }
            }
        }
    }
}
