/*
 * Converts search criteria to and from their fixed 384-byte record and sums up a search's results
 * for the status bar. toStored and fromStored walk the same two tables, eachWord and eachDate,
 * with a callback that writes or reads one value at its offset; the text is handled separately.
 * The kind decides which fields of the criteria count, which result list is counted and which
 * summary is built.
 */
#include "desktop/search/SearchCriteria.h"

#include "desktop/objects/ObjectTypes.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Search.h"

#include <QtEndian>

#include <cstring>

namespace {

// The byte offsets of the stored record.
enum Offset : int {
    KindAt = 0,
    Reserved4At = 4,
    TextAt = 8,
    // This place, FolderStartAt and HeadlineStartAt are missing from eachWord on purpose: they
    // hold running objects, so they are neither written nor read.
    CabinetAt = 268,
    ObjectKindsAt = 272,
    ObjectFieldsAt = 276,
    FolderStartAt = 280,
    FolderTypesAt = 284,
    FolderFieldsAt = 288,
    FolderDateKindAt = 292,
    FolderDateCompareAt = 296,
    Reserved300At = 300,
    FolderDate1At = 304,
    FolderDate2At = 312,
    HeadlineStartAt = 320,
    IncludeSubfoldersAt = 324,
    HeadlineFoldersAt = 328,
    HeadlineFieldsAt = 332,
    UnreadOnlyAt = 336,
    PostedCompareAt = 340,
    AgeCompareAt = 344,
    AgeAt = 348,
    DateModeAt = 352,
    Reserved356At = 356,
    Posted1At = 360,
    Posted2At = 368,
    CancelAt = 376,
    Reserved380At = 380,
};

// The record's words in one table, so the writer and the reader cannot
// disagree on a place.
template <typename F> void eachWord(SearchCriteria &c, F &&f)
{
    // Signed fields are viewed as their unsigned counterpart, which the language allows, so the
    // bits pass unchanged: -1 is stored as four FF bytes and comes back as -1.
    f(KindAt, reinterpret_cast<pf::u32 &>(c.kind));
    f(Reserved4At, reinterpret_cast<pf::u32 &>(c.reserved4));
    f(ObjectKindsAt, c.objectKinds);
    f(ObjectFieldsAt, c.objectFields);
    f(FolderTypesAt, c.folderTypes);
    f(FolderFieldsAt, c.folderFields);
    f(FolderDateKindAt, reinterpret_cast<pf::u32 &>(c.folderDateKind));
    f(FolderDateCompareAt, reinterpret_cast<pf::u32 &>(c.folderDateCompare));
    f(Reserved300At, reinterpret_cast<pf::u32 &>(c.reserved300));
    f(IncludeSubfoldersAt, reinterpret_cast<pf::u32 &>(c.includeSubfolders));
    f(HeadlineFoldersAt, c.headlineFolders);
    f(HeadlineFieldsAt, c.headlineFields);
    f(UnreadOnlyAt, reinterpret_cast<pf::u32 &>(c.unreadOnly));
    f(PostedCompareAt, reinterpret_cast<pf::u32 &>(c.postedCompare));
    f(AgeCompareAt, reinterpret_cast<pf::u32 &>(c.ageCompare));
    f(AgeAt, reinterpret_cast<pf::u32 &>(c.age));
    f(DateModeAt, reinterpret_cast<pf::u32 &>(c.dateMode));
    f(Reserved356At, reinterpret_cast<pf::u32 &>(c.reserved356));
    f(CancelAt, reinterpret_cast<pf::u32 &>(c.cancelWord));
    f(Reserved380At, reinterpret_cast<pf::u32 &>(c.reserved380));
}

// The dates have their own table because they are eight bytes wide, so the callback and the bounds
// check differ from those for words.
template <typename F> void eachDate(SearchCriteria &c, F &&f)
{
    f(FolderDate1At, c.folderDate1);
    f(FolderDate2At, c.folderDate2);
    f(Posted1At, c.posted1);
    f(Posted2At, c.posted2);
}

} // namespace

void SearchCriteria::setText(const QString &value)
{
    QByteArray bytes = value.toUtf8();
    if (bytes.size() > TextSize - 1) {
        // The byte at cut is the first one dropped. If it continues a character, the cut moves
        // back to that character's lead byte: with a two-byte character at 258 and 259, cut goes
        // from 259 to 258 and the whole character is left out.
        qsizetype cut = TextSize - 1;
        // Back to the start of a character.
        while (cut > 0 && (pf::u8(bytes[cut]) & 0xC0) == 0x80)
            --cut;
        bytes.truncate(cut);
    }
    text = bytes;
}

bool SearchCriteria::needsText() const
{
    switch (kind) {
    case BookmarkFolders:
        return folderDateKind == 0;
    case Headlines:
        // For headlines, asking for unread items only is condition enough, just like a date mode.
        return dateMode == 0 && unreadOnly == 0;
    // Desktop objects have no other condition to search by, so they need a text; an unknown kind
    // is treated the same.
    default:
        return true;
    }
}

QByteArray SearchCriteria::toStored() const
{
    QByteArray out(StoredSize, '\0');
    char *base = out.data();
    // The tables take a changeable record because the reader shares them, so this const method
    // hands them a copy.
    SearchCriteria copy = *this;
    eachWord(copy, [base](int at, pf::u32 &word) { qToLittleEndian(word, base + at); });
    eachDate(copy, [base](int at, double &value) {
        pf::u64 bits;
        // The double's bits are moved into an integer first, so that the byte order can be fixed
        // as little-endian on any host.
        std::memcpy(&bits, &value, sizeof bits);
        qToLittleEndian(bits, base + at);
    });
    // The text member is public and may be set without setText, so its length is limited again
    // here. At most 259 bytes are copied into the zeroed buffer, which leaves the terminator in
    // place.
    std::memcpy(base + TextAt, text.constData(), size_t(std::min<qsizetype>(text.size(), TextSize - 1)));
    // The cabinet and the start folders mean nothing in another run: 0.
    return out;
}

SearchCriteria SearchCriteria::fromStored(QByteArrayView bytes)
{
    SearchCriteria c;
    // A short record is padded with zeros, so the text scan below stays inside the buffer and ends
    // at the latest where the input did.
    QByteArray full(StoredSize, '\0');
    const bool whole = bytes.size() >= StoredSize;
    std::memcpy(full.data(), bytes.data(), size_t(std::min<qsizetype>(bytes.size(), StoredSize)));
    const char *base = full.constData();
    eachWord(c, [&](int at, pf::u32 &word) {
        // A word is taken only if all four of its bytes were given. With 350 bytes, the word at
        // 344 is read, but the one at 348 would end at 352 and keeps its default instead of a
        // padded value.
        if (whole || at + 4 <= bytes.size())
            word = qFromLittleEndian<pf::u32>(base + at);
    });
    eachDate(c, [&](int at, double &value) {
        // The same rule for eight bytes: a date that is cut off keeps its default of 0.
        if (!whole && at + 8 > bytes.size())
            return;
        const pf::u64 bits = qFromLittleEndian<pf::u64>(base + at);
        std::memcpy(&value, &bits, sizeof value);
    });
    const char *text = base + TextAt;
    // Stops at the terminator or after 259 bytes, so a record whose text lacks a terminator does
    // not run on into the cabinet word.
    c.text = QByteArray(text, qsizetype(qstrnlen(text, TextSize - 1)));
    return c;
}

int SearchResultBlock::count() const
{
    switch (kind) {
    case SearchCriteria::DesktopObjects:
        return int(objects.size());
    case SearchCriteria::BookmarkFolders:
        return int(folders.size());
    case SearchCriteria::Headlines:
        return int(headlines.size());
    default:
        return 0;
    }
}

QString searchStatusText(const SearchResultBlock *results, int selectedHeadlines)
{
    if (!results)
        return {};
    const int count = results->count();
    switch (results->kind) {
    case SearchCriteria::DesktopObjects: {
        int cabinets = 0, drawers = 0, sections = 0;
        for (const SearchObjectHit &hit : results->objects) {
            // Each comparison adds 1 or 0; a hit of another type is left out of the summary,
            // though count() includes it.
            cabinets += hit.type == ObjectType::Cabinet;
            drawers += hit.type == ObjectType::Drawer;
            sections += hit.type == ObjectType::Section;
        }
        // Tests the three sums and not count, so hits of other types alone still read as nothing
        // found.
        if (cabinets + drawers + sections == 0)
            return pf::loadString(IDS_SEARCH_NO_OBJECTS);
        QString parts;
        const std::pair<int, int> counts[] = { { cabinets, IDS_SEARCH_CABINETS },
            { drawers, IDS_SEARCH_DRAWERS }, { sections, IDS_SEARCH_SECTIONS } };
        // Kinds without a hit are skipped: 2 cabinets and 1 section give two parts and no mention
        // of drawers. Each part brings its own comma and space, the last one included.
        for (const auto &[n, id] : counts)
            if (n)
                parts += pf::loadString(id, { QString::number(n) }) + QStringLiteral(", ");
        return pf::loadString(IDS_SEARCH_FOUND_OBJECTS, { parts });
    }
    case SearchCriteria::BookmarkFolders:
        return count ? pf::loadString(IDS_SEARCH_FOUND_FOLDERS, { QString::number(count) })
                     : pf::loadString(IDS_SEARCH_NO_OBJECTS);
    case SearchCriteria::Headlines: {
        if (!count)
            return pf::loadString(IDS_SEARCH_NO_HEADLINES);
        QString text = pf::loadString(IDS_SEARCH_FOUND_HEADLINES, { QString::number(count) });
        // The selection is added only when there is one, so a page with nothing selected shows the
        // plain total.
        if (selectedHeadlines > 0)
            text += QStringLiteral(" - ")
                + pf::loadString(IDS_SEARCH_HEADLINES_SELECTED, { QString::number(selectedHeadlines) });
        return text;
    }
    default:
        return {};
    }
}
