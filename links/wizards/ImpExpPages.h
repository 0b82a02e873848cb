#pragma once
// The import/export wizard's pages as the sheet and its page files share
// them: the base of the middle pages (their header band and the sheet's
// own Next and Back), and the RSS pages of the links and container exports.
// Internal to the links wizards.

#include "desktop/controls/WizardPage.h"

#include "links/wizards/PS_Folder_ImpExp.h"
#include "links/wizards/core/ExportFiles.h"
#include "links/wizards/core/Favorites.h"
#include "platform/com/ComPtr.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

#include <atomic>
#include <memory>
#include <thread>

class CAutoCompleteEdit;
class CComboBoxValues;
class CCtrlPasswordEdit;
class CListCtrlExt;
class CXmlRpcValue;
class QCheckBox;
class QPushButton;
class CCtrlCaptionStatic;
class CCtrlXPDropEditWithIcon;
class CFavoritesTree;
class CShellTreeCtrl;
class NodeData;
class QLabel;
class QRadioButton;
class QComboBox;
class QLineEdit;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

namespace impexp {
constexpr int idHeader = 3065;
constexpr int idCancelButton = 2;
} // namespace impexp

// A page with its kind, its header band and the sheet's own Next and Back.
class CPPIE_Page : public WizardPage
{
public:
    CPPIE_Page(CPS_Folder_ImpExp *sheet, ImpExpPage kind, int pageId);
    ImpExpPage kind() const { return m_kind; }
    void SetHeader(const QString &title, const QString &description);
    int OnWizardNext() override { return m_pSheet->GoNext(m_kind); }
    int OnWizardBack() override { return m_pSheet->GoBack(m_kind); }
    bool OnSetActive() override;
    void OnInitDialog() override { m_shown = true; }
    // The page's window exists: the user has passed it.
    bool shown() const { return m_shown; }

protected:
    void EnableCancel();
    // A caption row's text in the highlight colour.
    QLabel *MakeCaption(int id, const QString &text);

    CPS_Folder_ImpExp *m_pSheet;
    ImpExpPage m_kind;
    QVBoxLayout *m_column;
    QVBoxLayout *m_body;
    CCtrlCaptionStatic *m_header;
    bool m_shown = false;
};

// The RSS header of the exported file: title, author link and description
// are needed, language, copyright, webmaster and category are not.
class CPPIE_RSSInfo : public CPPIE_Page
{
public:
    explicit CPPIE_RSSInfo(CPS_Folder_ImpExp *sheet);
    bool OnSetActive() override;
    bool OnKillActive() override;
    // The seven texts from the sheet's feed copy into the boxes.
    void LoadFromFeed();
    LinksRssHeader Header() const;

private:
    void UpdateButtons();

    QList<QLineEdit *> m_edits; // title, link, description, copyright, webmaster, category
    QComboBox *m_language;
    bool m_loading = false;
};

// The rows of the links and headlines pages: ticks, Select All and
// Deselect All, the count of ticked rows.
class CPPIE_TickList : public CPPIE_Page
{
public:
    CPPIE_TickList(CPS_Folder_ImpExp *sheet, ImpExpPage kind, int pageId, int listId, int captionId,
        const QString &caption, const QString &firstColumn);
    int ticked() const { return m_nTicked; }
    QTreeWidget *list() const { return m_list; }
    void SetAllTicks(bool tick);

protected:
    QTreeWidgetItem *AddRow(const QString &name, const QString &link, bool tick);
    void ClearRows();
    void UpdateButtons();
    // A row's tick changed (by the user or by Select All).
    virtual void OnTick(QTreeWidgetItem *row, bool tick) = 0;
    virtual bool BackAllowed() const { return true; }

    QTreeWidget *m_list;
    QToolBar *m_bar;
    int m_nTicked = 0;
    bool m_filling = false;
};

// Every link of the source folder and its subfolders, flat; the ticked
// ones go into the file.
class CPPIE_Links : public CPPIE_TickList
{
public:
    explicit CPPIE_Links(CPS_Folder_ImpExp *sheet);
    bool OnSetActive() override;
    void ListFolder();
    // What the export writes, in row order.
    QList<LinksRssRow> Rows() const;

protected:
    void OnTick(QTreeWidgetItem *row, bool tick) override;

private:
    void AddLinks(const NodeData *node);

    pf::shell::IdList m_listed;
    QList<LinksRssRow> m_rows;
};

// The headlines of the container's copy; a headline's merge mark is its tick.
class CPPIE_Headlines : public CPPIE_TickList
{
public:
    explicit CPPIE_Headlines(CPS_Folder_ImpExp *sheet);
    bool OnSetActive() override;
    void ListHeadlines();

protected:
    void OnTick(QTreeWidgetItem *row, bool tick) override;
    bool BackAllowed() const override { return m_bBackAllowed; }

private:
    bool m_bBackAllowed = false;
};

// The folder the favourites come from: the user's own by default, or one
// typed or chosen in the host's folder tree.
class CPPIE_FavoritesDir : public CPPIE_Page
{
public:
    explicit CPPIE_FavoritesDir(CPS_Folder_ImpExp *sheet);
    ~CPPIE_FavoritesDir() override;
    void OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;

private:
    void OnTextChanged(const QString &text);
    void OnDropButton();

    CCtrlXPDropEditWithIcon *m_box;
    std::unique_ptr<CAutoCompleteEdit> m_completion;
};

// The favourites folder's tree; the selected item is imported.
class CPPIE_Favorites : public CPPIE_Page
{
public:
    explicit CPPIE_Favorites(CPS_Folder_ImpExp *sheet);
    bool OnSetActive() override;
    CFavoritesTree *tree() const { return m_tree; }
    // The selected favourite; false without one.
    bool Selected(FavoriteItem *item) const;

private:
    CFavoritesTree *m_tree;
    QString m_filledFor;
    bool m_filled = false;
};

// Where the favourites go and under which name.
class CPPIE_Destination : public CPPIE_Page
{
public:
    explicit CPPIE_Destination(CPS_Folder_ImpExp *sheet);
    void OnInitDialog() override;
    bool OnSetActive() override;
    QString Name() const;
    void ResetName() { m_bNameEdited = false; }
    // The selected folder's node (a reference), or null.
    pf::ComPtr<CSF_Node> SelectedNode() const;

private:
    void UpdateButtons();

    QLineEdit *m_name;
    CShellTreeCtrl *m_tree;
    bool m_bNameEdited = false;
};

// A folder of that name is there already: keep, update or empty it.
class CPPIE_Method : public CPPIE_Page
{
public:
    explicit CPPIE_Method(CPS_Folder_ImpExp *sheet);
    bool OnSetActive() override;

private:
    QLabel *m_text;
    QList<QRadioButton *> m_radios;
};

// A service call on a worker: the page's controls stay disabled meanwhile,
// and the result comes back to the page by a queued call, which presses
// Next so that the page's leave check takes it. A page that goes away first
// asks the call to stop and waits for it.
class CPPIE_ServicePage : public CPPIE_Page
{
public:
    using CPPIE_Page::CPPIE_Page;
    ~CPPIE_ServicePage() override;
    bool running() const { return m_worker.joinable() && !m_bEnded; }

protected:
    struct Outcome
    {
        int code = 0; // 0 for success
        QString errorText;
        QByteArray body; // the answer of a call that succeeded
    };
    // Runs `call` on the worker; false when the service may not be asked
    // (told to the user).
    bool StartCall(std::function<Outcome(const std::atomic<bool> &cancel)> call);
    // The ended call's outcome, once; none while none has ended.
    std::optional<Outcome> TakeOutcome();
    // The failure as the user reads it.
    void TellFailure(const Outcome &outcome);
    // One call of the service's method on the worker: the transport's code
    // and, when it answered, its answer.
    static Outcome CallService(const QString &host, const QString &method, const QList<CXmlRpcValue> &params,
        const std::atomic<bool> &cancel);
    // A fault that reads: its code, and the page's words for an overloaded
    // server (812) and a wrong sign-in (801), else the service's own.
    static std::optional<Outcome> ReadFault(
        const QByteArray &body, const QString &overloaded, const QString &badLogin);
    virtual void EnableControls(bool enable) = 0;

private:
    void Join();

    std::thread m_worker;
    std::atomic<bool> m_cancel { false };
    bool m_bEnded = false;
    std::optional<Outcome> m_outcome;
};

// The service account: checked with the service when the page is left,
// stored protected when the box says so.
class CPPIE_Account : public CPPIE_ServicePage
{
public:
    explicit CPPIE_Account(CPS_Folder_ImpExp *sheet);
    void OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    void LoadAccount();

protected:
    void EnableControls(bool enable) override;

private:
    void UpdateButtons();
    void NewAccount();

    QLineEdit *m_userId;
    CCtrlPasswordEdit *m_password;
    QCheckBox *m_save;
    QPushButton *m_newAccount;
    QLabel *m_notice;
    QString m_sChecked;
    QString m_sPendingUser;
    QString m_sPendingDigest;
    QString m_sPendingPassword;
    bool m_bChecked = false;
    bool m_bBackAllowed = false;
};

// The service's categories, a search text and a language; leaving the
// page searches the service.
class CPPIE_Categories : public CPPIE_ServicePage
{
public:
    explicit CPPIE_Categories(CPS_Folder_ImpExp *sheet);
    void OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    // From the cache, else downloaded (and cached once it reads).
    bool LoadCategories(bool refresh);
    bool FillCategoryTree(const QString &text);
    QTreeWidget *tree() const { return m_tree; }

protected:
    void EnableControls(bool enable) override;

private:
    void SelectSavedLanguage();
    void UpdateButtons();
    void OnLoad();

    QTreeWidget *m_tree;
    QLineEdit *m_text;
    CComboBoxValues *m_language;
    QPushButton *m_refresh;
    QLabel *m_notice;
    int m_nCategory = 0;
    int m_nLastCategory = -1;
    QString m_sLastText;
    QString m_sLastLanguage;
};

// The search's results; the selected feeds are imported.
class CPPIE_Channels : public CPPIE_Page
{
public:
    explicit CPPIE_Channels(CPS_Folder_ImpExp *sheet);
    bool OnSetActive() override;
    bool OnKillActive() override;
    CListCtrlExt *list() const { return m_list; }

private:
    void UpdateButtons();

    CListCtrlExt *m_list;
    QLabel *m_count;
};
