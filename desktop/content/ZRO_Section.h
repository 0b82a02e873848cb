#pragma once
// A section: the leaf of the desktop tree, in a drawer, showing one link
// target. In the tree it holds its link shared through the Link Manager
// (registered as one of the link's users); outside the tree (held for undo,
// being made, a template) it holds a private copy instead. It renames itself
// after its link when its auto flags say so, takes its default icon from the
// kind of its target and registers feed-like sections with the links
// library. A cabinet's Home section carries the Home flag.
//
// Record (version 4 as stored): byte 4; the base record; i32 has-link; the
// link record when set; i32 auto caption, auto name, auto tooltip; i32 Home.
// Versions 1 to 3 hold fewer or other fields (see Serialize); only the
// shared link is written.
//
// Threading: the main thread only.
// Errors: Serialize throws pf::ArchiveException for a record that ends early;
// the section is then deleted by its reader.

#include "desktop/content/ContentServices.h"
#include "desktop/content/ZR_Link.h"
#include "desktop/objects/ZRO_BaseObject.h"
#include "platform/com/ComPtr.h"

class CZRO_Cabinet;
class CZRO_Drawer;

class CZRO_Section : public CZRO_BaseObject, public ILinkUser, public ContentServicesMemory
{
public:
    static constexpr pf::u8 storedVersion = 4;
    // Links-library kind codes of a section.
    enum LibraryKind { FeedSection = 1, ContainerSection = 2, QuerySection = 3 };

    explicit CZRO_Section(CZRO_BaseObject *parent = nullptr, bool isTemplate = false, bool home = false);
    ~CZRO_Section() override;

    void Serialize(pf::Archive &ar) override;
    int CopyName(char *buffer, int size, int variant) const override;
    QString GetName(int variant = 0) const override;
    void OnDetach() override;
    bool IsSameType(const CZRO_BaseObject *other) const override;
    bool CanRename() const override;
    void CopyFrom(const CZRO_BaseObject *other) override;
    CZRO_BaseObject *Clone() const override;
    void OnPurge() override;
    CGuid GetDefaultIconGuid() const override;
    int GetImageIndex(bool selected) const override;
    QString GetDescription() const override;
    QString GetKindName() const override;
    QString GetTitle() const override;
    void OnAttach() override;
    void SetConfirmDelete(bool ask) override;
    bool GetConfirmDelete() const override;
    // The program-wide "Delete ..." switch of the kind (the Options page's).
    static bool &confirmDeleteSwitch() { return s_confirmDelete; }
    pf::u32 GetKindFlags() override;

    // ---- the link
    CZR_Link *sharedLink() const { return m_link; }
    CZR_Link *privateLink() const { return m_privateLink.get(); }
    // The link that stands for the section now: shared, else private.
    CZR_Link *link() const { return m_link ? m_link : m_privateLink.get(); }
    bool SetLinkFromPidl(const pf::u8 *list, bool keepShared);
    bool SetRecordingLink(const QString &name, const QByteArray &bytes, bool protectedData, bool keepShared);
    bool SetWebLink(const QString &address, const QString &script, const QString &frames,
        const CGuid &loginId, bool keepShared);
    // Shares the given link for this section in place of its own.
    bool ShareFrom(const CZR_Link *source);
    // Shares the link of a text (path, address, feed, query; an empty text
    // only for an RSS container); the link the section had stays when none
    // can be made. True when the link changed.
    bool ShareText(const QString &text, pf::u32 kind, const QString &script, const QString &frames,
        const CGuid &loginId);
    // A link the Link Manager already gave the section (it is a user).
    void AdoptSharedLink(CZR_Link *link) { setShared(link); }
    int GetLinkState(QWidget *window);
    // A panel that cannot reach the target asks the user (retry, modify the
    // link, remove the section, give up): 1 when the target is reachable
    // afterwards, else 0. Without a window side only the state counts.
    int CheckLinkAvailability(QWidget *parent);
    bool RegisterWithLinkLibrary();
    bool AutoRenameName(bool force);
    bool AutoRenameCaption(bool force);
    bool AutoRenameTooltip(bool force);
    // Base assignment, the other's link shared, the auto flags and Home.
    void Assign(const CZRO_Section &other);
    void ReleaseLinks();
    void OnLinkChanged(CZR_Link *link, int code) override;

    bool isTemplate() const { return m_template; }
    bool isHome() const { return m_home; }
    void setHome(bool home) { m_home = home; }
    bool autoCaption() const { return m_autoCaption; }
    bool autoName() const { return m_autoName; }
    bool autoTooltip() const { return m_autoTooltip; }
    void setAutoFlags(bool caption, bool name, bool tooltip);
    // The import's choices (bits 2 and 28 of the selection flags).
    pf::u32 importFlags() const { return m_importFlags; }
    void setImportFlags(pf::u32 flags) { m_importFlags = flags; }
    // The links-library kind code of the link, 0 for other kinds.
    int libraryKind() const;

    CZRO_Drawer *drawer() const;
    CZRO_Cabinet *cabinet() const;

private:
    void notify(int code);
    void setShared(CZR_Link *link);

    CZR_Link *m_link = nullptr;
    bool m_autoCaption;
    bool m_autoName;
    bool m_autoTooltip;
    bool m_template;
    bool m_home;
    // The section's own copy while it is out of the tree: one hold.
    pf::ComPtr<CZR_Link> m_privateLink;
    pf::u32 m_importFlags = 0;
    static bool s_confirmDelete;
};

// The Link Manager the section's tree shares its links in (the desktop's,
// an import's own); a tree without one stops the program.
CZRO_LinkManager *sectionLinkManager(const CZRO_BaseObject *section);
