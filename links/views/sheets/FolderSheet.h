#pragma once
// The folder property sheets: CPS_Folder_Common holds the pages every
// folder sheet shares, chooses them by node type and runs the background
// link check that tells whether a new link is a feed and what it is called;
// CPS_Folder is the sheet of new and existing bookmarks, feeds, containers
// and queries.
//
// The link check downloads on a worker of its own, from copies of the link,
// the sign-in texts and a feed store of its own; the sheet polls it every
// 500 ms on the GUI thread and shows "Checking Link" when it takes longer
// than the show delay, for at least the minimum display. A check cancelled
// and still running after the kill grace is let go: the sheet goes on and
// its late answer is dropped, so nothing the sheet owns is touched after it
// is gone.
//
// Threading: the GUI thread; the worker touches only its own copies.

#include "links/views/sheets/PS_NodeSheet.h"
#include "platform/com/ComPtr.h"

#include <QDialog>
#include <QTimer>

#include <memory>
#include <thread>

class CPPF_Additional;
class CPPF_Attributes;
class CPPF_General;
class CPPF_GeneralCommon;
class CPPF_Location;
class CPPF_LocationCommon;
class CPPF_RSS_Control;
class CPPF_RSS_Files;
class CPPF_RSS_Info;
class CPPF_RSSC_Info;
class CPPF_Virtual;
class QLabel;
struct LinkCheck;

// "Checking Link": an animation and Cancel while the check runs.
class CCheckingLinkDlg : public QDialog
{
public:
    static constexpr int kTemplate = 3073;
    explicit CCheckingLinkDlg(QWidget *parent);
    bool cancelled() const { return m_bCancelled; }
    int frame() const { return m_nFrame; }

private:
    void tick();
    QLabel *m_icon = nullptr;
    QTimer m_timer;
    int m_nFrame = 0;
    bool m_bCancelled = false;
};

class CPS_Folder_Common : public CPS_NodeSheet
{
public:
    CPS_Folder_Common(CSF_Node *node, const QString &caption, QWidget *parent);
    ~CPS_Folder_Common() override;

    pf::ComPtr<CSF_Node> m_pNode;
    pf::u16 m_wNodeType = 0;
    bool m_bNewItem = false;
    bool m_bFeedOnly = false;
    CPPF_GeneralCommon *m_pGeneral = nullptr;
    CPPF_LocationCommon *m_pLocation = nullptr;
    CPPF_Additional *m_pageAdditional = nullptr;
    CPPF_Attributes *m_pageAttributes = nullptr;
    CPPF_RSS_Info *m_pageRssInfo = nullptr;
    CPPF_RSS_Control *m_pageRssControl = nullptr;
    CPPF_RSS_Files *m_pageRssFiles = nullptr;
    CPPF_RSSC_Info *m_pageContainer = nullptr;

    // Link check timings (ms).
    int m_nMinimumDisplay = 5000;
    int m_nKillGrace = 15000;
    int m_nShowDelay = 2000;

    void ArrangePages(pf::u16 type);
    void StartLinkCheck();
    // A new link to a site the login store holds a recorded login for
    // becomes a link that replays it (type 9).
    void TakeRecordedLogin();
    bool IsCheckRunning() const { return m_check != nullptr; }
    CCheckingLinkDlg *waitDialog() const { return m_pWaitDlg; }
    // The last check's result (its feed code), kept for tests and logs.
    int lastCheckResult() const { return m_nCheckResult; }

    // The node values.
    QString GetLocation() const override;
    QString GetName() const override;
    QString GetComment() const override;
    pf::u16 GetNodeType() const override;
    QString GetTitle() const override;
    QString GetScript() const override;
    const pf::Guid *GetIconGuid() const override;
    QString GetFramesText() const override;
    double GetCreatedDate() const override;
    double GetModifiedDate() const override;
    pf::Guid GetLoginGuid() const override;
    bool GetFeedSettings(pf::u32 *interval, pf::u32 *keep, pf::u32 *useAuthentication) const override;
    pf::u32 GetSignIn(QString *user, QString *password) const override;
    const CRSS_Channel *GetContainerChannel() const override;
    const CRSS_Feed *GetFeedStore() const override;

protected:
    void linkPages();
    void onCheckTick();
    void finishCheck(bool cancelled);
    void handleCheckResult(int result);

    std::shared_ptr<LinkCheck> m_check;
    std::shared_ptr<LinkCheck> m_lastCheck;
    // The thread of the last check; joined once it ended, let go only when
    // it outstays its cancel.
    std::thread m_checkThread;
    void settleCheckThread(int waitMs);
    QTimer m_checkTimer;
    CCheckingLinkDlg *m_pWaitDlg = nullptr;
    int m_nCheckResult = 0;
    int m_nMinimumLeft = 0;
    int m_nGraceLeft = 0;
    int m_nDelayLeft = 0;
    bool m_bCheckCancelled = false;
};

class CPS_Folder : public CPS_Folder_Common
{
public:
    CPS_Folder(CSF_Node *node, const QString &caption, QWidget *parent);
    ~CPS_Folder() override;

    // A new child of the sheet's node; the modal result.
    int RunForNewItem(QWidget *owner, const QString &name, const QString &location, const QString &script,
        const QString &frames, pf::u16 type, bool withLocation);
    // The sheet of the node itself (only the feed pages with feedOnly), its
    // pages filled from `values` when given; 1.
    int ShowForNode(bool feedOnly, const CSF_Node *values = nullptr);

    CPPF_General *generalPage() const { return m_pageGeneral; }
    CPPF_Virtual *virtualPage() const { return m_pageVirtual; }
    CPPF_Location *locationPage() const { return m_pageLocation; }

    void PressButton(int id) override;

protected:
    void setVisible(bool visible) override;

private:
    CPPF_General *m_pageGeneral;
    CPPF_Location *m_pageLocation;
    CPPF_Virtual *m_pageVirtual;
    bool m_bSetUp = false;
    bool m_bCheckStarted = false;
};
