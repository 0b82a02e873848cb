#pragma once
// The recorder wizard: turns a finished recording into a Section Tab of the
// desktop (through the Cabinet Manager's section service) or a playback
// folder of the links library (through the folder's item access). Login and
// logout items go to the login store (created by CLSID); their choices show
// once the host says the desktop keeps logins.
//
// The sheet moves between its pages by its own tables (Next by page and
// item type, Back by page); pages check their input only when left forward.
// Pages and controls carry their ids as objectName.
// Threading: the UI thread only; DoModal is modal.

#include "desktop/content/IDesktopSectionService.h"
#include "desktop/controls/WP_PropertySheetEx.h"
#include "interfaces/ILinkItemAccess.h"
#include "platform/com/ComPtr.h"

#include <QByteArray>
#include <QString>

class IHostBrowser;
class IRecorderSession;
class IRecorderService;

namespace rec_wizard {
// The pages by their template ids (also their objectName).
enum Page : int {
    Start = 28040,
    Protect = 28042,
    Type = 29514,
    Folder = 28037,
    Mode = 29518,
    LocationF = 28024,
    LocationN = 29516,
    Node = 29515,
    Login = 29521,
    Logout = 29522,
    Finish = 29517,
};
// Item types of the Type page.
enum ItemType : int { SectionTab = 0, BookmarkFolder = 1, LoginItem = 2, LogoutItem = 3 };
// The position value that makes a new section the drawer's first.
inline constexpr qintptr kMakeFirst = -65535; // 0xFFFF0001
// Page control ids the tests and the sheet reach.
inline constexpr int kFinishText = 3037;
inline constexpr int kRadioProtect = 3038;
inline constexpr int kRadioNoProtect = 3039;
inline constexpr int kPassword = 3035;
inline constexpr int kConfirm = 3037;

// The next and the previous page by the sheet's tables; 0 when there is none.
int nextPage(int current, int itemType);
int previousPage(int current, int itemType);
// A recorded page title made into a folder name: line breaks removed, the
// seven name-breaking characters replaced by '-'.
QString folderNameFromTitle(const QString &title);
// True when the name is empty or holds one of the seven characters.
bool isBadFolderName(const QString &name);
} // namespace rec_wizard

class CRec_PropPgWizBase;

class CRec_PropSheetWiz final : public CWP_PropertySheetEx
{
public:
    // `host` answers the desktop host (IHostBrowser); the sheet keeps a
    // reference on it and on the session.
    CRec_PropSheetWiz(IRecorderSession *session, pf::IUnknown *host);
    ~CRec_PropSheetWiz() override;

    IRecorderSession *session() const { return m_session.get(); }
    IHostBrowser *host() const { return m_host.get(); }
    // The service of the session (a reference), or null.
    pf::ComPtr<IRecorderService> service() const;
    // The section service of the desktop (a reference), or null.
    pf::ComPtr<IDesktopSectionService> sectionService() const;

    int itemType() const { return m_itemType; }
    void setItemType(int type) { m_itemType = type; }
    int playbackMode() const { return m_playbackMode; }
    void setPlaybackMode(int mode) { m_playbackMode = mode; }
    int protection() const { return m_protection; }
    void setProtection(int mode) { m_protection = mode; }
    QByteArray password() const { return m_password; }
    void setPassword(const QByteArray &password) { m_password = password; }
    bool goingBack() const { return m_goingBack; }
    bool finished() const { return m_finished; }

    NewSectionRecord &sectionRecord() { return m_section; }
    void setSectionPlace(pf::ComPtr<IDesktopSectionService> service, IDesktopObject *cabinet,
        IDesktopObject *drawer, qintptr position);
    // The folder record's texts (the Folder page's), kept as UTF-8.
    struct FolderValues
    {
        QByteArray name, location, comment, tooltip;
        pf::Guid icon {};
    };
    FolderValues &folderValues() { return m_folder; }
    void setFolderPlace(pf::ComPtr<ILinkItemAccess> folder) { m_folderPlace = std::move(folder); }
    // The login item's names (the Login page's), and the login a logout
    // item belongs to (the Logout page's), kept as UTF-8.
    struct LoginValues
    {
        QByteArray name, script, loginName;
        pf::u8 login[16] {};
    };
    LoginValues &loginValues() { return m_login; }

    void errorBox(const QString &text);
    void errorBox(int stringId);

    // The Finish button's work: true when the item was made.
    bool runFinish();
    int moveBy(bool forward);

protected:
    void reject() override;

private:
    pf::ComPtr<IRecorderSession> m_session;
    pf::ComPtr<pf::IUnknown> m_hostObject;
    pf::ComPtr<IHostBrowser> m_host;
    int m_itemType = rec_wizard::BookmarkFolder;
    int m_playbackMode = 2;
    int m_protection = 0;
    QByteArray m_password;
    bool m_goingBack = false;
    bool m_finished = false;
    NewSectionRecord m_section;
    pf::ComPtr<IDesktopSectionService> m_cabinets;
    IDesktopObject *m_cabinet = nullptr;
    IDesktopObject *m_drawer = nullptr;
    qintptr m_position = 0;
    FolderValues m_folder;
    pf::ComPtr<ILinkItemAccess> m_folderPlace;
    LoginValues m_login;
    QList<CRec_PropPgWizBase *> m_wizardPages;
};
