#pragma once
// The links library's import/export wizard, on the rules of ImpExpFlow: the
// sheet with its seventeen pages (ImpExpPages.h holds the middle ones); the
// finish page runs the operation behind a progress pane and shows how it
// ended. Favourites come in from a favourites folder (the whole folder as
// "Favorites" under the root in the quick two-page import, or the chosen
// item under a typed name); a links, OPML or Netcaptor file is imported into
// a chosen folder; feeds picked from the news service's search become feed
// folders; a folder goes out to a links or an OPML file, its links to an RSS
// file, a container's ticked headlines to an RSS file.
//
// The favourites and the news-service imports run on a worker that gets
// what it needs when it starts and reports its end through a queued call;
// the feed nodes the service names are made on the wizard's thread. The file
// import and the exports read the tree and run on the wizard's thread
// behind the pane. Cancel while an operation runs only asks (the work reads
// the flag between items); the cancelled text follows once it has ended.
// The finish page's close box never closes the wizard while it runs.

#include "desktop/controls/WP_PropertySheetEx.h"

#include "links/wizards/core/ImpExpFlow.h"
#include "platform/com/ComPtr.h"
#include "platform/shell/IdList.h"

#include <QMap>
#include <QString>

#include <atomic>
#include <memory>
#include <thread>

class CPPIE_Account;
class CPPIE_Action;
class CPPIE_Categories;
class CPPIE_Channels;
class CPPIE_Destination;
class CPPIE_Favorites;
class CPPIE_FavoritesDir;
class CPPIE_Method;
class CPPIE_Headlines;
class CPPIE_Links;
class CPPIE_RSSInfo;
class CRSS_Feed;
class CPPIE_File;
class CPPIE_Finish;
class CPPIE_Page;
class CPPIE_Start;
class CPPIE_VrTree;
class CSF_Node;
class WizardPage;

class CPS_Folder_ImpExp : public CWP_PropertySheetEx
{
public:
    // Both folder trees use one template.
    enum PageId {
        StartPage = 29510,
        ActionPage = 29504,
        TreePage = 29511,
        ToFilePage = 29512,
        FromFilePage = 29513,
        FinishPage = 29506,
        RssInfoPage = 29520,
        LinksPage = 29536,
        HeadlinesPage = 29545,
        FavoritesDirPage = 29540,
        FavoritesPage = 29509,
        DestinationPage = 29505,
        MethodPage = 29507,
        AccountPage = 132,
        CategoriesPage = 129,
        ChannelsPage = 131,
    };

    CPS_Folder_ImpExp(const QString &caption, QWidget *parent);
    ~CPS_Folder_ImpExp() override;

    // The pages of the start argument; false when it gives none (107 and
    // above). A container's headlines
    // come as `feed`, their merge marks telling which are exported; without
    // it the start node's own store is copied with every headline marked.
    bool Initialize(CSF_Node *startNode, int argument, const CRSS_Feed *feed = nullptr);

    int m_nAction = 0;
    // The favourites folder to import (empty: the user's own).
    QString m_sFavoritesFolder;
    // What becomes of a folder of the same name (3010, 3011 or 3012).
    int m_nImportMethod = 3010;
    // The news service: the checked user and password digest sent with
    // every call, the last search's answer (the flag tells the results page
    // it is new) and the feeds picked from it.
    QString m_strUserId;
    QString m_strPassword;
    QByteArray m_strSearchResponse;
    bool m_bNewResults = false;
    QList<ServiceFeedSource> m_arrSources;
    std::atomic<bool> m_bCancel { false };
    bool m_bUserCancelled = false;
    bool m_bDone = false;

    CPPIE_Start *startPage() const { return m_start; }
    CPPIE_Finish *finishPage() const { return m_finish; }
    // The sheet's page of that kind, or null when the sheet lacks it.
    WizardPage *page(ImpExpPage kind) const;
    void SetActionTitle(bool general);

    // The sheet's own Next and Back from the page of that kind: the page
    // they lead to becomes active after the page's leave check; the answer
    // tells the framework to stay where it is.
    int GoNext(ImpExpPage from);
    int GoBack(ImpExpPage from);

    // The copy of the exported container that the RSS pages share, the
    // container it was taken from and the action it was last kept for; the
    // changed flag tells the headlines page to list it again.
    CRSS_Feed &feedCopy() { return *m_pFeed; }
    bool m_bFeedChanged = false;
    // Brings the copy in step with the container chosen on the source tree;
    // true when it was copied or emptied.
    bool SyncFeedCopy();
    // Action 5 starts from an empty header.
    void ClearFeedCopy();
    // The source tree's selection (its list, its node), or null when the
    // tree was not shown.
    pf::shell::IdList SourcePidl() const;
    pf::ComPtr<CSF_Node> SourceNode() const;

    ImpExpState m_state;
    pf::ComPtr<CSF_Node> m_pStartNode;
    pf::shell::IdList m_pidlStart;

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    friend class CPPIE_Finish;
    void Add(ImpExpPage kind, WizardPage *page);
    int Move(ImpExpPage from, ImpExpPage to, bool forward);
    void ReadSelections();
    void CopyStartFeed(const CRSS_Feed *feed);

    CPPIE_Start *m_start;
    CPPIE_Action *m_action;
    CPPIE_VrTree *m_sourceTree;
    CPPIE_VrTree *m_targetTree;
    CPPIE_File *m_toFile;
    CPPIE_File *m_fromFile;
    CPPIE_Finish *m_finish;
    CPPIE_RSSInfo *m_rssInfo;
    CPPIE_Links *m_links;
    CPPIE_Headlines *m_headlines;
    CPPIE_FavoritesDir *m_favoritesDir;
    CPPIE_Favorites *m_favorites;
    CPPIE_Destination *m_destination;
    CPPIE_Method *m_method;
    CPPIE_Account *m_account;
    CPPIE_Categories *m_categories;
    CPPIE_Channels *m_channels;
    std::unique_ptr<CRSS_Feed> m_pFeed;
    pf::ComPtr<CSF_Node> m_pFeedNode;
    int m_nFeedAction = -1;
    QList<ImpExpPage> m_order;
    QMap<ImpExpPage, WizardPage *> m_pages;
};

// Runs the wizard modally for the node and the start argument; false when
// it could not be shown.
bool RunImportExportWizard(CSF_Node *node, int argument, QWidget *owner, const CRSS_Feed *feed = nullptr);
