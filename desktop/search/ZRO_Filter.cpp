/*
 * Decides whether an item of a shell folder is listed, by testing its names against four mask
 * lists and two options. TestShellItem gathers attributes and names from the folder, follows a
 * link if the option asks for it, and passes the facts to TestItemFacts, which picks the file or
 * the folder masks. Beside the masks the filter keeps plain pointers to its users and to the
 * groups holding it, and NotifyUsers and DetachFromGroups walk these. While the property pages are
 * open, m_saved holds the state that Cancel returns to, and its presence tells SaveEditState an
 * Apply from the opening.
 */
#include "desktop/search/ZRO_Filter.h"

#include "desktop/objects/ObjectTypes.h"
#include "desktop/search/FilterObjectPages.h"
#include "desktop/search/ZRO_FilterGroup.h"
#include "platform/serial/Archive.h"
#include "platform/shell/IShellFolder.h"
#include "platform/shell/ShellTypes.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Filters.h"
#include "strings/VrDesktop.h"

#include <QFileInfo>

#include <algorithm>

using namespace pf;
using namespace pf::shell;

namespace {

// First byte of a stored filter. The reader takes 0 as "nothing follows" and reads any other value
// in the one layout Serialize writes.
constexpr u8 storedVersion = 1;

// The filter groups write this same value as CGuid(-1) themselves, so the two must stay equal.
CGuid allFilterGuid()
{
    return CGuid(-1);
}

// '*' any run, '?' one character, case ignored; iterative with one
// backtrack point, so a hostile mask cannot make it explode.
bool wildMatch(QStringView name, QStringView mask)
{
    // starM is the position of the last '*' in the mask, or -1 before the first one; starN is
    // where the name's text after that star's run begins.
    qsizetype n = 0, m = 0, starM = -1, starN = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == QLatin1Char('*')) {
            starM = m++;
            starN = n;
        } else if (m < mask.size()
            && (mask[m] == QLatin1Char('?') || mask[m].toCaseFolded() == name[n].toCaseFolded())) {
            ++m;
            ++n;
        } else if (starM >= 0) {
            // The star swallows one more character and the rest of the mask is tried again. With
            // "a.b.c" and "*.c", the '.' at 1 matches but 'b' is not 'c', so the run grows until
            // the '.' at 3 fits and both ends are reached.
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars, which may match an empty run, can be left in the mask.
    while (m < mask.size() && mask[m] == QLatin1Char('*'))
        ++m;
    return m == mask.size();
}

// An empty list matches nothing, so callers must decide for themselves what an empty include list
// means.
bool anyMatch(const QStringList &masks, const QString &name)
{
    return std::any_of(
        masks.begin(), masks.end(), [&](const QString &mask) { return CZRO_Filter::MatchSpec(name, mask); });
}

// Empty extensions are skipped because every path ends with the empty string, which would make
// each file an archive.
bool endsInArchive(const QString &path, const QStringList &archiveExtensions)
{
    return std::any_of(archiveExtensions.begin(), archiveExtensions.end(),
        [&](const QString &ext) { return !ext.isEmpty() && path.endsWith(ext, Qt::CaseInsensitive); });
}

// Gives the text after the last '/': "/home/a/b.txt" gives "b.txt", a path without a slash comes
// back whole, and one that ends in a slash gives an empty name.
QString fileNamePart(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

// Writes a 32-bit count and then the strings; readList depends on exactly this order.
void writeList(Archive &ar, const QStringList &list)
{
    ar << u32(list.size());
    for (const QString &s : list)
        ar << s;
}

void readList(Archive &ar, QStringList &list)
{
    u32 count = 0;
    ar >> count;
    list.clear();
    for (u32 i = 0; i < count; ++i) {
        QString s;
        ar >> s;
        list << s;
    }
}

// On failure it returns false and leaves *out as it was, so the matching has... flag in
// FilterItemFacts has to be tested before the name is used.
bool nameOf(IShellFolder *folder, const u8 *item, u32 form, QString *out)
{
    StrRet name;
    if (!succeeded(folder->GetDisplayNameOf(item, form, &name)))
        return false;
    *out = strRetToString(name, item);
    return true;
}

} // namespace

CZRO_Filter::CZRO_Filter(CZRO_BaseObject *parent, bool isTemplate)
    : CZRO_BaseObject(parent, true)
    , m_template(isTemplate)
{
    m_typeCode = isTemplate ? ObjectType::FilterTemplate : ObjectType::Filter;
}

CZRO_Filter::~CZRO_Filter() = default;

bool CZRO_Filter::isAllFilter() const
{
    return objectGuid() == allFilterGuid();
}

// The GUID alone makes the name tests pass, since they ask isAllFilter before looking at a mask.
// The "*.*" lists set here serve the code that reads or shows the masks.
void CZRO_Filter::MakeAllFilter()
{
    setObjectGuid(allFilterGuid());
    SetName(StringTable::text(IDS_ALL_FILTER_NAME), true);
    SetCaption(GetName());
    SetTooltip(StringTable::text(IDS_ALL_FILTER_TOOLTIP));
    // The stored comment keeps the Windows line break.
    setComment(StringTable::text(IDS_ALL_FILTER_COMMENT).replace(QLatin1String("\n"), QLatin1String("\r\n")));
    m_showFolders = 1;
    m_filterShortcutTargets = 0;
    m_fileInclude = QStringList { QStringLiteral("*.*") };
    m_folderInclude = m_fileInclude;
    m_fileExclude.clear();
    m_folderExclude.clear();
}

// ---- masks

int CZRO_Filter::ParseMaskList(const QString &text, bool alsoFolders, bool clearFirst)
{
    // Clearing comes before the test for empty text, so empty text with clearFirst leaves all four
    // lists empty. Empty include lists then let every name through.
    if (clearFirst) {
        m_fileInclude.clear();
        m_fileExclude.clear();
        m_folderInclude.clear();
        m_folderExclude.clear();
    }
    if (text.isEmpty())
        return 0;
    // The working buffer holds 1039 characters.
    const QString work = text.left(maskBufferSize - 1);
    // The first empty piece ends the list: "*.cpp;*.h;;*.txt" adds "*.cpp" and "*.h" only. Pieces
    // are not trimmed, so spaces around a ';' stay in the masks unless CheckFilterText has cleaned
    // the text before.
    for (const QString &piece : work.split(QLatin1Char(';'))) {
        if (piece.isEmpty())
            break;
        m_fileInclude << piece;
        if (alsoFolders)
            m_folderInclude << piece;
    }
    return 1;
}

bool CZRO_Filter::GetMaskText(QString &text, bool folders, bool exclude) const
{
    const QStringList &list
        = folders ? (exclude ? m_folderExclude : m_folderInclude) : (exclude ? m_fileExclude : m_fileInclude);
    text = list.join(QLatin1Char(';'));
    return !text.isEmpty();
}

// Copies masks and options only. Users, group references, owner and GUID stay with each filter,
// because they describe its own place in the program and not its rules.
void CZRO_Filter::CopySettings(const CZRO_Filter &other)
{
    if (&other == this)
        return;
    m_fileInclude = other.m_fileInclude;
    m_fileExclude = other.m_fileExclude;
    m_folderInclude = other.m_folderInclude;
    m_folderExclude = other.m_folderExclude;
    m_showFolders = other.m_showFolders;
    m_filterShortcutTargets = other.m_filterShortcutTargets;
}

void CZRO_Filter::CopyValues(const CZRO_Filter &other)
{
    if (&other == this)
        return;
    CZRO_BaseObject::operator=(other);
    CopySettings(other);
}

// Cleaning runs before the checks, so a doubled ';' is repaired when clean is set and reported
// only when it is not. As an example, " *.txt ; ;*.c " becomes "*.txt;*.c".
unsigned CZRO_Filter::CheckFilterText(QString &text, bool clean)
{
    if (clean) {
        QString work = text.left(maskBufferSize - 1);
        QString out;
        out.reserve(work.size());
        for (qsizetype i = 0; i < work.size(); ++i) {
            const QChar c = work[i];
            if (c == QLatin1Char(' ')) {
                // Spaces at the start, before or after a ';' and at the end go.
                if (out.isEmpty() || out.endsWith(QLatin1Char(';')))
                    continue;
                // Looks past the whole run of spaces to see what follows it. Spaces inside a mask,
                // as in "my file*", are kept.
                qsizetype j = i;
                while (j < work.size() && work[j] == QLatin1Char(' '))
                    ++j;
                if (j == work.size() || work[j] == QLatin1Char(';')) {
                    // The loop's own increment then lands on the ';' or on the end of the text.
                    i = j - 1;
                    continue;
                }
                out += c;
            } else if (c == QLatin1Char(';')) {
                // A ';' after another one (spaces between or not) goes.
                if (out.isEmpty() || out.endsWith(QLatin1Char(';')))
                    continue;
                out += c;
            } else {
                out += c;
            }
        }
        while (out.endsWith(QLatin1Char(';')) || out.endsWith(QLatin1Char(' ')))
            out.chop(1);
        // Cleaning only ever drops characters, so an equal length means that nothing changed. Text
        // longer than the working buffer is shortened here too.
        if (out.size() < text.size())
            text = out;
    }
    static const QString forbidden = QStringLiteral("\\/:\"<>|");
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return forbidden.contains(c); }))
        return IDS_FILTER_BAD_CHARACTERS;
    if (text.contains(QLatin1String(";;")))
        return IDS_FILTER_DOUBLE_SEMICOLON;
    return 0;
}

// The shortcut for "*.*" is needed because wildMatch would insist on a dot and so refuse a name
// such as "Makefile".
bool CZRO_Filter::MatchSpec(const QString &name, const QString &mask)
{
    if (mask == QLatin1String("*.*") || mask == QLatin1String("*"))
        return true;
    return wildMatch(name, mask);
}

// ---- matching

bool CZRO_Filter::MatchFileName(const QString &name) const
{
    if (isAllFilter())
        return true;
    if (!m_fileInclude.isEmpty() && !anyMatch(m_fileInclude, name))
        return false;
    return !anyMatch(m_fileExclude, name);
}

// Works as MatchFileName does on the folder lists, but the option to show folders is tested first:
// when it is off, no folder mask can bring a folder back.
bool CZRO_Filter::MatchFolderName(const QString &name) const
{
    if (isAllFilter())
        return true;
    if (!m_showFolders)
        return false;
    if (!m_folderInclude.isEmpty() && !anyMatch(m_folderInclude, name))
        return false;
    return !anyMatch(m_folderExclude, name);
}

// The order of the tests matters, since an item can carry several of these attributes. File-system
// ancestors come first, then folders, then files, and what remains is judged by its in-folder name
// against the file masks.
int CZRO_Filter::TestItemFacts(const FilterItemFacts &f, const QStringList &archiveExtensions) const
{
    u32 attributes = f.attributes;
    const bool fileSystem = attributes & sfgao::FILESYSTEM;
    // Without the folder bit the item falls through to the file rules below, so a plain file
    // reported as a folder meets the file masks.
    if ((attributes & sfgao::FOLDER) && fileSystem && f.hasParsingPath && f.folderIsPlainFile)
        attributes &= ~sfgao::FOLDER;
    // An ancestor without an in-folder name is hidden, and this holds for the All filter too,
    // because the missing name is tested before the masks.
    if (attributes & sfgao::FILESYSANCESTOR)
        return f.hasInFolderName && MatchFolderName(f.inFolderName) ? 0 : 1;
    if (attributes & sfgao::FOLDER) {
        if (fileSystem && f.hasParsingPath)
            return MatchFolderName(fileNamePart(f.parsingPath)) ? 0 : 1;
        return f.hasInFolderName && MatchFolderName(f.inFolderName) ? 0 : 1;
    }
    if (fileSystem) {
        if (f.hasParsingPath) {
            const QString name = fileNamePart(f.parsingPath);
            // An archive is shown as a folder, so the folder masks decide. With ".zip" in the
            // list, "/home/a/b.zip" is tested as the folder name "b.zip" and is hidden while
            // folders are not shown.
            if (endsInArchive(f.parsingPath, archiveExtensions))
                return MatchFolderName(name) ? 0 : 1;
            return MatchFileName(name) ? 0 : 1;
        }
        if (f.hasNormalName)
            return MatchFileName(f.normalName) ? 0 : 1;
        // A file-system item that gave neither name cannot be tested and is shown.
        return 0;
    }
    return f.hasInFolderName && MatchFileName(f.inFolderName) ? 0 : 1;
}

// The attribute query's failure is returned as it is. Hidden comes back as 1, which is a success
// code by the COM convention, so a caller has to compare with 0 to learn whether to show the item.
HResult CZRO_Filter::TestShellItem(
    IShellFolder *folder, const u8 *item, const QStringList &archiveExtensions) const
{
    if (!folder || !item)
        return E_INVALIDARG;
    // The value goes in as the set of attributes asked for and comes back as the answer.
    u32 attributes = sfgao::CANCOPY | sfgao::CANMOVE | sfgao::CANLINK | sfgao::CANRENAME | sfgao::CANDELETE
        | sfgao::HASPROPSHEET | sfgao::DROPTARGET | sfgao::GHOSTED | sfgao::LINK | sfgao::SHARE
        | sfgao::REMOVABLE | sfgao::COMPRESSED | sfgao::FILESYSANCESTOR | sfgao::FOLDER | sfgao::FILESYSTEM
        | sfgao::HASSUBFOLDER;
    const u8 *const lists[] = { item };
    const HResult hr = folder->GetAttributesOf(1, lists, &attributes);
    if (!succeeded(hr))
        return hr;
    FilterItemFacts facts;
    facts.attributes = attributes;
    facts.hasParsingPath = nameOf(folder, item, shgdn::FORPARSING, &facts.parsingPath);
    facts.hasInFolderName = nameOf(folder, item, shgdn::INFOLDER, &facts.inFolderName);
    facts.hasNormalName = nameOf(folder, item, shgdn::NORMAL, &facts.normalName);
    if (m_filterShortcutTargets && (attributes & sfgao::LINK)) {
        // A link on Linux is a symbolic link: the target takes its place.
        const QFileInfo link(facts.parsingPath);
        const QString target = facts.hasParsingPath ? link.canonicalFilePath() : QString();
        // canonicalFilePath gives an empty string when the target does not exist. With the
        // attributes cleared, TestItemFacts then tests the link's own in-folder name against the
        // file masks.
        if (target.isEmpty()) {
            facts.attributes = 0;
        } else {
            const QFileInfo info(target);
            facts.parsingPath = target;
            facts.inFolderName = info.fileName();
            facts.normalName = info.fileName();
            facts.attributes = sfgao::FILESYSTEM | (info.isDir() ? sfgao::FOLDER : 0);
        }
    }
    // This has to follow the link step, because the path looked at must be the one that will be
    // matched.
    if ((facts.attributes & sfgao::FOLDER) && (facts.attributes & sfgao::FILESYSTEM)
        && facts.hasParsingPath) {
        const QFileInfo info(facts.parsingPath);
        facts.folderIsPlainFile
            = !info.isDir() && info.exists() && !endsInArchive(facts.parsingPath, archiveExtensions);
    }
    return HResult(TestItemFacts(facts, archiveExtensions));
}

// Only the file masks are used, whatever kind of item the name belongs to, and the name is first
// cut to nameBufferSize characters.
int CZRO_Filter::TestNamedItem(const QString &name) const
{
    return MatchFileName(name.left(nameBufferSize)) ? 0 : 1;
}

// ---- users and groups

bool CZRO_Filter::AddUser(IFilterUser *user)
{
    if (!user || HasUser(user))
        return false;
    m_users.push_back(user);
    return true;
}

bool CZRO_Filter::ReleaseUser(IFilterUser *user)
{
    const auto it = std::find(m_users.begin(), m_users.end(), user);
    if (it == m_users.end())
        return false;
    m_users.erase(it);
    return true;
}

bool CZRO_Filter::HasUser(IFilterUser *user) const
{
    return std::find(m_users.begin(), m_users.end(), user) != m_users.end();
}

void CZRO_Filter::NotifyUsers(int event)
{
    // A user may release itself while it hears of the change.
    const std::vector<IFilterUser *> users = m_users;
    // HasUser is asked again for each one, because an earlier user's handler may have released a
    // later one. A user added during the round is not in the copy and hears only the next event.
    for (IFilterUser *user : users)
        if (HasUser(user))
            user->OnUsedObjectChanged(this, event);
}

// Does not look for duplicates; a caller that may already be registered asks IsReferencedBy first.
// RemoveGroupRef takes out one entry per call.
void CZRO_Filter::AddGroupRef(CZRO_FilterGroup *group)
{
    m_groupRefs.push_back(group);
}

void CZRO_Filter::RemoveGroupRef(CZRO_FilterGroup *group)
{
    const auto it = std::find(m_groupRefs.begin(), m_groupRefs.end(), group);
    if (it != m_groupRefs.end())
        m_groupRefs.erase(it);
}

bool CZRO_Filter::IsReferencedBy(const CZRO_FilterGroup *group) const
{
    return std::find(m_groupRefs.begin(), m_groupRefs.end(), group) != m_groupRefs.end();
}

bool CZRO_Filter::DetachFromGroups()
{
    // RemoveFilter calls back into RemoveGroupRef and shrinks this list during the loop, so the
    // walk goes from the end and the index is tested again. A group that loses its last filter
    // receives the All filter in its place.
    for (auto i = m_groupRefs.size(); i-- > 0;) {
        if (i >= m_groupRefs.size())
            continue;
        CZRO_FilterGroup *group = m_groupRefs[i];
        group->RemoveFilter(objectGuid());
        group->NotifyUsers(IFilterUser::GroupChanged);
    }
    return m_groupRefs.empty();
}

// ---- object operations

void CZRO_Filter::Serialize(Archive &ar)
{
    if (ar.IsStoring()) {
        ar << storedVersion;
        CZRO_BaseObject::Serialize(ar);
        ar << m_showFolders << m_filterShortcutTargets;
        writeList(ar, m_fileInclude);
        writeList(ar, m_fileExclude);
        writeList(ar, m_folderInclude);
        writeList(ar, m_folderExclude);
        return;
    }
    u8 version = 0;
    ar >> version;
    if (version == 0)
        return;
    CZRO_BaseObject::Serialize(ar);
    // A record with a default GUID is taken as the All filter. This must come after the base part,
    // which is where the GUID would be read.
    if (objectGuid() == CGuid())
        setObjectGuid(allFilterGuid());
    ar >> m_showFolders >> m_filterShortcutTargets;
    readList(ar, m_fileInclude);
    readList(ar, m_fileExclude);
    readList(ar, m_folderInclude);
    readList(ar, m_folderExclude);
}

QString CZRO_Filter::GetName(int variant) const
{
    if (m_template)
        return StringTable::text(IDS_FILTER_TEMPLATE);
    return CZRO_BaseObject::GetName(variant);
}

// Puts the All filter ahead of the others and orders the rest by name without regard to case. The
// identity test comes first so that the All filter compares equal to itself.
int CZRO_Filter::CompareName(const CZRO_BaseObject *other) const
{
    if (other == this)
        return 0;
    if (isAllFilter())
        return -1;
    if (other && other->objectGuid() == allFilterGuid())
        return 1;
    return other ? GetName().compare(other->GetName(), Qt::CaseInsensitive) : 1;
}

// An object of another kind passes on its base values only, and the masks stay as they are.
void CZRO_Filter::CopyFrom(const CZRO_BaseObject *other)
{
    CZRO_BaseObject::CopyFrom(other);
    if (const auto *filter = dynamic_cast<const CZRO_Filter *>(other))
        CopySettings(*filter);
}

// The copy is an ordinary filter even when made from a template, and starts with no users or
// groups. Its GUID is set after CopyFrom, so it replaces any value the copying brought along.
CZRO_BaseObject *CZRO_Filter::Clone() const
{
    auto *copy = new CZRO_Filter(nullptr, false);
    copy->m_owner = m_owner;
    copy->CopyFrom(this);
    CGuid guid;
    guid.Init(1);
    copy->setObjectGuid(guid);
    return copy;
}

CGuid CZRO_Filter::GetDefaultIconGuid() const
{
    // The first field wraps round to 0xFFFFFE07 and all other bits are set.
    return CGuid(Guid(u32(-505), 0xFFFF, 0xFFFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF));
}

int CZRO_Filter::GetImageIndex(bool) const
{
    return 16;
}

QString FilterObjectDescription(const CZRO_BaseObject &object, int stringId)
{
    const QString display = object.GetDisplayName();
    // The name is put in by replacement and not by formatting, so a '%' within it stays plain
    // text.
    QString text = StringTable::text(stringId).replace(QLatin1String("%s"), display);
    if (!object.comment().isEmpty())
        text += QLatin1String(" - ") + object.comment();
    else if (!object.GetTooltip().isEmpty() && object.GetTooltip() != display)
        text += QLatin1String(" - ") + object.GetTooltip();
    return text;
}

QString CZRO_Filter::GetDescription() const
{
    return FilterObjectDescription(*this, IDS_SELECT_FILTER);
}

QString CZRO_Filter::GetKindName() const
{
    return objectTypeText(m_typeCode);
}

QString CZRO_Filter::GetTitle() const
{
    if (m_template)
        return StringTable::text(IDS_FILTER_TEMPLATE);
    return StringTable::text(IDS_FILTER) + QLatin1String(": ") + CZRO_BaseObject::GetName();
}

// ---- the object-manager window's pages

namespace {

// One factory serves all filters. As a local static it is built at the first call, so setting it
// does not depend on the order in which source files are initialised.
CZRO_Filter::PagesFactory &pagesFactory()
{
    static CZRO_Filter::PagesFactory factory;
    return factory;
}

} // namespace

void CZRO_Filter::setPagesFactory(PagesFactory factory)
{
    pagesFactory() = std::move(factory);
}

void CZRO_Filter::CreatePropertyPages(CCtrlTab2DDlg *dialog, CZRO_BaseObject *previous)
{
    // m_saved is normally empty here, so this only records the state for Cancel and tells no user.
    SaveEditState(0);
    takeOverOrMakePages(this, &CZRO_Filter::m_pages, previous, dialog, pagesFactory());
}

void CZRO_Filter::ReleasePropertyPages(CCtrlTab2DDlg *dialog, bool pagesRemoved)
{
    // Dropping the state makes the next SaveEditState count as an opening again, and turns a later
    // RestoreEditState into a no-op.
    m_saved.reset();
    CZRO_BaseObject::ReleasePropertyPages(dialog, pagesRemoved);
    removePages(m_pages, dialog, pagesRemoved);
}

bool CZRO_Filter::SaveEditState(int reserved)
{
    CZRO_BaseObject::SaveEditState(reserved);
    // An Apply while the pages are open: the panels that use the filter
    // list their folders again and show its new name.
    const bool applied = m_saved.has_value();
    // The order of the lists is the one RestoreEditState reads by index. Storing the new state
    // before the users are told means that Cancel goes back to the last Apply, not to the opening.
    m_saved = EditState { { m_fileInclude, m_fileExclude, m_folderInclude, m_folderExclude }, m_showFolders,
        m_filterShortcutTargets };
    if (applied)
        NotifyUsers(IFilterUser::FilterChanged);
    return true;
}

// No user is told, because edits made since the last Apply were never announced to them.
void CZRO_Filter::RestoreEditState(CZR_ObjectManager *manager)
{
    if (!m_saved)
        return;
    m_fileInclude = m_saved->lists[0];
    m_fileExclude = m_saved->lists[1];
    m_folderInclude = m_saved->lists[2];
    m_folderExclude = m_saved->lists[3];
    m_showFolders = m_saved->showFolders;
    m_filterShortcutTargets = m_saved->filterShortcutTargets;
    if (m_pages)
        m_pages->refresh(this);
    CZRO_BaseObject::RestoreEditState(manager);
}
