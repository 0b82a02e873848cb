#pragma once
// The desktop's single client of the links library's root interface
// (ILinkRoot): the feed side of a desktop section (an RSS feed, an RSS
// container or a news query) lives in the links tree, filed under the
// category "VD_Sections" and named by the section's identifier text. Every
// call passes that category and text and folds the library's HRESULT into a
// small result: -1 not attached, -2 the library reported a failure, 0 done.
// The client also tells section identifiers in item paths and formats a
// section's location for display.
//
// Ownership: holds one reference on the interface while attached; Release
// and the destructor give it back. The links namespace folder passed to
// Attach is only asked, not kept; the section directory is borrowed.
// Threading: the main thread only; calls are synchronous and may show the
// library's own dialogs and questions.
// Errors: the result codes above; nothing throws.

#include "desktop/text/Guid.h"
#include "platform/com/ComPtr.h"
#include "platform/core/HResult.h"
#include "platform/core/Types.h"

#include <QString>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace pf {
class IUnknown;
}
class ILinkRoot;
class CZRO_BaseObject;

// Where the desktop's sections are: the Duzeved Oruzoza answers it (its
// children are the cabinets, theirs the drawers, theirs the sections).
class ISectionDirectory
{
public:
    // The object whose children are the cabinets; null while there is none.
    virtual const CZRO_BaseObject *SectionCabinets() const = 0;
    // The section's index in its drawer, with the cabinet's and the drawer's
    // indexes; -1 when no section has the identifier.
    virtual int FindSectionPlace(const CGuid &section, int &cabinetIndex, int &drawerIndex) const = 0;

protected:
    ~ISectionDirectory() = default;
};

class CLinkLibClient
{
public:
    // Size of the title buffer handed to the library.
    static constexpr int titleBufferSize = 2048;

    CLinkLibClient();
    virtual ~CLinkLibClient();
    CLinkLibClient(const CLinkLibClient &) = delete;
    CLinkLibClient &operator=(const CLinkLibClient &) = delete;

    // Asks the folder once for ILinkRoot. True when held afterwards; an
    // attached client answers true without asking again.
    bool Attach(pf::IUnknown *linksFolder);
    void Release();
    bool IsAttached() const { return m_root != nullptr; }
    // The sections IsSectionPath and FormatSectionPath look in; without one
    // no path is a section path.
    void SetSectionDirectory(const ISectionDirectory *directory) { m_sections = directory; }

    // The library's answer unchanged (1 web address, 2 feed, 3 file, 0 not
    // determined, negative on failure); 0 when not attached.
    int CheckLinkType(const QString &address);
    // The library's result (negative on failure; -1 when not attached);
    // title receives the text the library wrote.
    int GetFeedTitle(const QString &address, QString &title);
    int CreateSectionFeed(int kind, const CGuid &section, const QString &address, const QString &title);
    int ChangeSectionFeed(const CGuid &section, int kind, const QString &address, const QString &title);
    int DeleteSectionFeed(const CGuid &section);
    int ShowSectionFeedProperties(QWidget *owner, const CGuid &section);
    // Null section: the wizard starts empty or from *text. On success *text
    // holds a new text the caller frees with std::free.
    int RunSectionFeedWizard(QWidget *owner, const CGuid *section, char **text);
    // The absolute item-identifier list, freed by the caller with std::free.
    int GetSectionFeedPidl(const CGuid &section, pf::u8 **idList);
    bool SectionFeedExists(const CGuid &section);
    int CopySectionFeed(const CGuid &source, const CGuid &target);

    // The path's last element is the 32-digit identifier of a section the
    // desktop has.
    bool IsSectionPath(const QString &path) const;
    // The string resource filled with the display names of the section's
    // cabinet, drawer and section; empty when the path names no section.
    QString FormatSectionPath(const QString &path, int stringId) const;

private:
    // -1 / -2 / 0 as the header says.
    int fold(pf::HResult result) const;

    struct SectionPlace;
    bool findSection(const QString &path, SectionPlace *place) const;

    pf::ComPtr<ILinkRoot> m_root;
    const ISectionDirectory *m_sections = nullptr;
};
