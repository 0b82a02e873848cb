/*
 * Forwards feed requests for desktop sections to the links library and, separately, finds sections
 * named by item paths. A feed call first checks m_root, then turns its texts into byte strings,
 * calls the interface and passes the result through fold; CheckLinkType, GetFeedTitle and
 * SectionFeedExists answer in their own way. These calls reach the library only after Attach has
 * succeeded. The path side, findSection with its two public callers, uses m_sections alone, so it
 * works the same before Attach and after Release.
 */
#include "desktop/linkclient/LinkLibClient.h"

#include "desktop/objects/ZRO_BaseObject.h"
#include "interfaces/ILinkRoot.h"
#include "platform/core/CodePage.h"
#include "platform/ui/strings/StringTable.h"

#include <QByteArray>

#include <vector>

namespace {

// The category under which the desktop keeps its section feeds.
const char sectionCategory[] = "VD_Sections";

QByteArray toText(const QString &text)
{
    return pf::cp::toSystem(text);
}

// The feed calls name a section to the library by this text, so a change of its form would stop
// feeds already filed from being found.
QByteArray sectionText(const CGuid &section)
{
    return section.Format().toLatin1();
}

// The last element of a path in either separator style.
QStringView lastElement(const QString &path)
{
    // The later of the two separators wins, so "a\b/c" gives "c". With neither present both
    // searches return -1 and the whole path is the element; a trailing separator gives an empty
    // one. The view points into the caller's string, which must outlive it.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return QStringView(path).mid(slash + 1);
}

// The first three "%s" of the format take the texts in order.
QString fillStrings(const QString &format, const QString (&texts)[3])
{
    // One pass over the format: inserted names are not scanned again, so a "%s" or "%%" inside a
    // cabinet's name stays as it is. "%%" becomes "%", while a fourth "%s" or any other "%"
    // sequence is copied unchanged.
    QString out;
    int next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] == QLatin1Char('%') && i + 1 < format.size()) {
            const QChar c = format[i + 1];
            if (c == QLatin1Char('s') && next < 3) {
                out += texts[next++];
                ++i;
                continue;
            }
            if (c == QLatin1Char('%')) {
                out += c;
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

} // namespace

CLinkLibClient::CLinkLibClient() = default;

CLinkLibClient::~CLinkLibClient() = default;

bool CLinkLibClient::Attach(pf::IUnknown *linksFolder)
{
    if (m_root)
        return true;
    if (!linksFolder)
        return false;
    void *out = nullptr;
    // QueryInterface hands out a reference already counted for the caller, so adopt takes it over
    // without adding another.
    if (pf::succeeded(linksFolder->QueryInterface(IID_ILinkRoot, &out)) && out)
        m_root = pf::ComPtr<ILinkRoot>::adopt(static_cast<ILinkRoot *>(out));
    return m_root != nullptr;
}

void CLinkLibClient::Release()
{
    // Only the library is let go; the section directory stays set.
    m_root.reset();
}

struct CLinkLibClient::SectionPlace
{
    const CZRO_BaseObject *cabinet = nullptr;
    const CZRO_BaseObject *drawer = nullptr;
    const CZRO_BaseObject *section = nullptr;
};

// Finds the section the path names; each step of the way down is checked
// against its parent's child count.
bool CLinkLibClient::findSection(const QString &path, SectionPlace *place) const
{
    // The length test turns away ordinary file names before any parsing.
    const QStringView name = lastElement(path);
    if (name.size() != 32 || !m_sections)
        return false;
    const std::optional<CGuid> guid = CGuid::ParseKey(name);
    if (!guid)
        return false;
    int cabinetIndex = -1;
    int drawerIndex = -1;
    // The two indexes mean something only when the returned section index is not negative, so that
    // is tested before they are used.
    const int sectionIndex = m_sections->FindSectionPlace(*guid, cabinetIndex, drawerIndex);
    if (sectionIndex < 0)
        return false;
    // Without a place to fill, the directory's answer is enough. With one, all three objects must
    // be reached, so on true none of the pointers is null and FormatSectionPath can use them
    // unchecked.
    if (!place)
        return true;
    const CZRO_BaseObject *cabinets = m_sections->SectionCabinets();
    place->cabinet = cabinets ? cabinets->GetChildAt(cabinetIndex) : nullptr;
    place->drawer = place->cabinet ? place->cabinet->GetChildAt(drawerIndex) : nullptr;
    place->section = place->drawer ? place->drawer->GetChildAt(sectionIndex) : nullptr;
    return place->section != nullptr;
}

int CLinkLibClient::fold(pf::HResult result) const
{
    // Any result that does not count as failed becomes 0, so callers can't tell one success code
    // from another.
    return pf::failed(result) ? -2 : 0;
}

int CLinkLibClient::CheckLinkType(const QString &address)
{
    if (!m_root)
        return 0;
    return m_root->ClassifyAddress(toText(address).constData());
}

int CLinkLibClient::GetFeedTitle(const QString &address, QString &title)
{
    if (!m_root)
        return -1;
    // Zero-filled, so a call that writes nothing yields an empty title. The title is replaced even
    // when the result is a failure, but left alone when not attached.
    std::vector<char> buffer(titleBufferSize, '\0');
    const pf::HResult result
        = m_root->GetAddressTitle(toText(address).constData(), buffer.data(), titleBufferSize);
    // The library never fills the last byte; the terminator is ours anyway.
    buffer.back() = '\0';
    title = pf::cp::fromSystem(QByteArrayView(buffer.data()));
    return result;
}

int CLinkLibClient::CreateSectionFeed(
    int kind, const CGuid &section, const QString &address, const QString &title)
{
    if (!m_root)
        return -1;
    return fold(m_root->CreateSectionFeed(sectionCategory, kind, sectionText(section).constData(),
        toText(address).constData(), toText(title).constData()));
}

int CLinkLibClient::ChangeSectionFeed(
    const CGuid &section, int kind, const QString &address, const QString &title)
{
    if (!m_root)
        return -1;
    return fold(m_root->UpdateSectionFeed(sectionCategory, sectionText(section).constData(), kind,
        toText(address).constData(), toText(title).constData()));
}

int CLinkLibClient::DeleteSectionFeed(const CGuid &section)
{
    if (!m_root)
        return -1;
    return fold(m_root->RemoveSectionFeed(sectionCategory, sectionText(section).constData()));
}

int CLinkLibClient::ShowSectionFeedProperties(QWidget *owner, const CGuid &section)
{
    if (!m_root)
        return -1;
    return fold(m_root->ShowSectionFeedProperties(owner, sectionCategory, sectionText(section).constData()));
}

int CLinkLibClient::RunSectionFeedWizard(QWidget *owner, const CGuid *section, char **text)
{
    if (!m_root)
        return -1;
    // Kept in a local so that the pointer from constData stays valid through the call. A missing
    // section is passed as a null pointer, not as an empty text.
    const QByteArray id = section ? sectionText(*section) : QByteArray();
    return fold(m_root->EditNewsQuery(owner, sectionCategory, section ? id.constData() : nullptr, text));
}

int CLinkLibClient::GetSectionFeedPidl(const CGuid &section, pf::u8 **idList)
{
    if (!m_root)
        return -1;
    return fold(m_root->GetSectionFeedIdList(sectionCategory, sectionText(section).constData(), idList));
}

bool CLinkLibClient::SectionFeedExists(const CGuid &section)
{
    if (!m_root)
        return false;
    // The folder is asked for only to see whether the call succeeds; its reference is given back
    // when the function returns.
    pf::ComPtr<pf::IUnknown> folder;
    const pf::HResult result
        = m_root->GetSectionFeedFolder(sectionCategory, sectionText(section).constData(), folder.put());
    return pf::succeeded(result);
}

int CLinkLibClient::CopySectionFeed(const CGuid &source, const CGuid &target)
{
    if (!m_root)
        return -1;
    return fold(m_root->CopySectionHeadlines(
        sectionCategory, sectionText(source).constData(), sectionText(target).constData()));
}

bool CLinkLibClient::IsSectionPath(const QString &path) const
{
    return findSection(path, nullptr);
}

QString CLinkLibClient::FormatSectionPath(const QString &path, int stringId) const
{
    SectionPlace place;
    if (!findSection(path, &place))
        return {};
    const QString names[3] = { place.cabinet->GetDisplayName(), place.drawer->GetDisplayName(),
        place.section->GetDisplayName() };
    return fillStrings(pf::StringTable::text(stringId), names);
}
