/*
 * Runs a modal wizard that imports into and exports from the links tree, with the set of pages
 * chosen by the argument passed to Initialize. Each page reports its step to GoNext or GoBack,
 * which refresh the shared state, ask the flow functions for the next page and leave the change to
 * Move. The finish page runs the operation: file import and exports on the sheet's thread,
 * favourites and service feeds on a worker that reports back by queued calls. Initialize must run
 * before DoModal, and the worker must be joined before the sheet's members go, because it reads
 * the sheet's cancel flag through a pointer.
 */
#include "links/wizards/PS_Folder_ImpExp.h"
#include "links/wizards/ImpExpPages.h"

#include "desktop/controls/CtrlCaptionStatic.h"
#include "desktop/controls/WizardIntro.h"
#include "links/core/HostStorage.h"
#include "links/core/LinkItemId.h"
#include "links/core/LinkLibrary.h"
#include "links/core/LinkModule.h"
#include "links/core/LinkText.h"
#include "links/core/LinkUtilities.h"
#include "links/core/LinksExchange.h"
#include "links/core/NodeTypes.h"
#include "links/core/SF_Top.h"
#include "links/core/ui/ProgressDlg.h"
#include "links/feeds/RSS_Feed.h"
#include "links/views/NodeNameCheck.h"
#include "links/views/ShellTreeCtrl.h"
#include "links/views/sheets/LocationPage.h"
#include "links/wizards/FileDialogs.h"
#include "links/wizards/MessageDlg.h"
#include "links/wizards/WizardParts.h"
#include "links/wizards/core/Favorites.h"
#include "links/wizards/core/FavoritesImport.h"
#include "links/wizards/core/ImpExpFlow.h"
#include "links/wizards/core/ServiceAccount.h"
#include "platform/core/OleDate.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/notify/ChangeBus.h"
#include "platform/ui/ControlId.h"
#include "strings/VrLink.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>
#include <future>

using pf::shell::IdList;
using namespace impexp;

namespace {

constexpr unsigned kBack = CWP_PropertySheetEx::PSWIZB_BACK;
constexpr unsigned kNext = CWP_PropertySheetEx::PSWIZB_NEXT;
constexpr unsigned kFinish = CWP_PropertySheetEx::PSWIZB_FINISH;

constexpr int idStartTitle = 3046;
constexpr int idFinishTitle = 3047;
constexpr int idPicture = 3045;
constexpr int idDescription = 3004;
constexpr int kTitlePixels = 18;
constexpr int txtWizardError = IDS_IMPEXP_WIZARD_ERROR;
constexpr int txtClose = IDS_CLOSE;

const QString kQuickTitle = QStringLiteral("Import IE favorites into Velunor Desktop");
// The blank lines come from the newlines inside the text; the label gets the string as it stands.
const QString kQuickText = QStringLiteral(
    "Click \"Finish\" to import your IE favorites, click Cancel to abort.\n\nIf you choose to abort you can "
    "import your favorites from the Export/Import command in the Bookmarks menu.\n\n Note: If you have "
    "hundreds of favorites, this process may take a few minutes.\n");
const QString kWelcomeTitle = QStringLiteral("Welcome to the Import/Export Wizard");
const QString kWelcomeText = QStringLiteral(
    "The Import/Export Wizard allows you to easily import and export information from and to "
    "Velunor Bookmark.\n\n\n\nClick Next to continue or Cancel to exit this wizard.");
const QString kPleaseWait = QStringLiteral("Please Wait");
const QString kImportingFavorites = QStringLiteral("Importing Favorites");

} // namespace

// ---- the start page

class CPPIE_Start : public WizardPage
{
public:
    explicit CPPIE_Start(CPS_Folder_ImpExp *sheet)
        : m_pSheet(sheet)
    {
        setPageId(CPS_Folder_ImpExp::StartPage);
        pf::ui::setControlId(this, CPS_Folder_ImpExp::StartPage);
    }
    void OnInitDialog() override
    {
        // The action decides between the quick import's text and the welcome text, so the sheet's
        // Initialize must have set it before this page is first shown.
        const bool quick = m_pSheet->m_nAction == kImpExpQuickFavorites;
        const WizardIntroLabels labels = buildWizardIntro(this, idPicture, idStartTitle,
            quick ? kQuickTitle : kWelcomeTitle, kTitlePixels, false, idDescription, 0);
        labels.text->setText(quick ? kQuickText : kWelcomeText);
        labels.text2->hide();
    }
    // The quick import has no further choices to make, so this page offers Finish at once;
    // otherwise Next is the one button. There is no Back, as this is where the wizard begins.
    bool OnSetActive() override
    {
        m_pSheet->SetActionTitle(true);
        setButtons(m_pSheet->m_nAction == kImpExpQuickFavorites ? kFinish : kNext);
        return true;
    }
    int OnWizardNext() override { return m_pSheet->GoNext(ImpExpPage::start); }
    // The quick import's Finish leads to the finish page, which runs it.
    bool OnWizardFinish() override
    {
        // Takes the last page of the sheet to be the finish page, so a page set for the quick
        // import must end with it.
        if (m_pSheet->m_nAction == kImpExpQuickFavorites)
            m_pSheet->SetActivePage(m_pSheet->GetPageCount() - 1);
        // False keeps the sheet open: Finish on this page moves on and must not close the wizard
        // before the import has run.
        return false;
    }

private:
    CPS_Folder_ImpExp *m_pSheet;
};

// ---- what the pages share

namespace {

constexpr int idActionList = 3053;
constexpr int idActionGroup = 3052;
constexpr int idActionText = 3051;
constexpr int idTree = 3057;
constexpr int idNewFolder = 3194;
constexpr int idPathBox = 3054;
constexpr int idBrowse = 32780;
constexpr int idShortcuts = 3055;
constexpr int idIcons = 3056;
constexpr int idSelectedFolder = 3106;
constexpr int idRssFolders = 3107;
constexpr int idBookmarks = 3108;
constexpr int idSupported = 3058;
// Limits both what can be typed into the path box and the text SaveHistory stores.
constexpr int kPathLimit = 260;
constexpr int txtDirectoryMissing = IDS_EXPORT_DIRECTORY_MISSING;
constexpr int txtDirectoryNotGiven = IDS_EXPORT_DIRECTORY_NOT_GIVEN;
constexpr int txtReplace = IDS_EXPORT_REPLACE_FILE;
constexpr int txtFileMissing = IDS_FILE_DOES_NOT_EXIST;
constexpr int txtNothingToExport = IDS_NOTHING_TO_EXPORT;
constexpr int txtTooDeep = IDS_CANNOT_CREATE_SUBFOLDER;
constexpr int kCaptionId = IDS_BOOKMARK;
// The first two values select the kind of message box in showMessage; kMessageYes is compared with
// what the dialog returns when a question was put.
constexpr int kMessageError = 1;
constexpr int kMessageInformation = 4;
constexpr int kMessageYes = 1;

const QString kBrowseTip = QStringLiteral("Browse for File (Ctrl + B)");

// The header band's two lines of the folder-tree page by action.
struct TreeTexts
{
    int action;
    const char *title;
    const char *description;
};
// Looked up by action when the tree page becomes active; an action without an entry leaves the
// header as it was. The same page class serves as source and as target, so the texts cannot be
// fixed in its constructor.
constexpr TreeTexts kTreeTexts[] = {
    { actionImportFile, "Destination Folder",
        "From the screen below select the location you want to import your folder." },
    { actionImportFeeds, "Destination Folder",
        "Select folder where you would like to import selected RSS Feeds." },
    { actionExportFile, "Export Source Folder", "Select which folder you want to export." },
    { actionExportOpml, "Export Source Folder", "Select which folder you want to export." },
    { actionExportLinksRss, "Export Source Folder",
        "All URL links in the selected folder and all its subfolders will be exported to an XML file." },
    { actionExportContainer, "Export Source Folder", "Select which RSS container you want to export." },
};

// Relies on the export actions having consecutive values from actionExportFile to
// actionExportContainer. A new export action has to be placed between these two or this test will
// miss it.
bool isExportAction(int action)
{
    return action >= actionExportFile && action <= actionExportContainer;
}

// Turns an id list into the plain description the flow functions work with. A null or empty list
// gives an item with present left unset. The links root gives root true, own false and type 0; a
// link item below it gives own true and its own type; an item of another kind keeps own false and
// type 0.
ImpExpItem itemOfList(const IdList &list, const QString &text)
{
    ImpExpItem item;
    if (list.isNull() || list.isEmpty())
        return item;
    item.present = true;
    item.root = list == LinksRootIdList();
    const pf::u8 *last = pf::shell::lastItem(list.data());
    item.own = !item.root && last && IsLinkItemId(last);
    item.type = item.own ? GetItemType(last) : 0;
    item.name = text;
    return item;
}

// A container's store (made from its text when it has none yet); other
// nodes give none, so choosing one never starts a feed's download.
CRSS_Feed *containerFeed(CSF_Node *node, QWidget *owner)
{
    // The low byte of type() holds the node type, so the rest is masked off before the test. A
    // caller must handle null, which is what a node that is no container gives.
    return links::isContainerType(node->type() & 0xFF) ? node->GetFeed(owner, true) : nullptr;
}

// Returns the dialog's own result. It matters for a question, where the caller compares it with
// kMessageYes; for a plain message the callers drop it.
int showMessage(QWidget *owner, const QString &text, bool question)
{
    CMessageDlg dialog(owner);
    dialog.SetOptions(question ? kMessageInformation : kMessageError, true, question, kCaptionId);
    dialog.m_strMessage = text;
    return dialog.DoModal();
}

} // namespace

// ---- the action page

class CPPIE_Action : public CPPIE_Page
{
public:
    // The list is not filled here, because its entries depend on the chosen source; OnSetActive
    // does that each time the page is entered.
    explicit CPPIE_Action(CPS_Folder_ImpExp *sheet)
        : CPPIE_Page(sheet, ImpExpPage::action, CPS_Folder_ImpExp::ActionPage)
    {
        SetHeader(QStringLiteral("Select import or export action"),
            QStringLiteral("Select what you would like to import or export."));
        m_list = new QListWidget(this);
        pf::ui::setControlId(m_list, idActionList);
        m_body->addWidget(m_list, 1);
        auto *group = new QGroupBox(QStringLiteral(" Action Description "), this);
        pf::ui::setControlId(group, idActionGroup);
        auto *inside = new QVBoxLayout(group);
        m_text = new QLabel(group);
        pf::ui::setControlId(m_text, idActionText);
        m_text->setWordWrap(true);
        m_text->setMinimumHeight(48);
        inside->addWidget(m_text);
        m_body->addWidget(group);
        connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) { OnSelection(row); });
    }
    bool OnSetActive() override
    {
        CPPIE_Page::OnSetActive();
        setButtons(kBack | kNext);
        Fill();
        return true;
    }

private:
    // Rebuilds rows and m_entries together, in the same order, so that a row number can serve as
    // an index into m_entries. While m_filling is set, OnSelection ignores the signals that
    // clearing and adding cause, since rows and entries do not match yet.
    void Fill()
    {
        m_filling = true;
        m_list->clear();
        const CSF_Node *node = m_pSheet->m_pStartNode.get();
        // The source picked in the tree comes first, then the node the wizard was started on, then
        // 0 when there is neither. The type decides which actions the list offers.
        const int type = m_pSheet->m_state.source.present ? m_pSheet->m_state.source.type
            : node                                        ? int(node->type() & 0xFF)
                                                          : 0;
        m_entries = ImpExpActionList(linkLibrary().g_bOpmlExport, type);
        for (const ImpExpActionEntry &entry : m_entries) {
            auto *row = new QListWidgetItem(entry.text, m_list);
            row->setData(Qt::UserRole, entry.action);
        }
        const int chosen = ImpExpSelectedAction(m_entries, ImpExpLastAction(), m_pSheet->m_nAction);
        // Must be cleared before the row is chosen below: selecting it has to reach OnSelection,
        // which sets the sheet's action and the description text.
        m_filling = false;
        for (int row = 0; row < m_entries.size(); ++row)
            if (m_entries[row].action == chosen)
                m_list->setCurrentRow(row);
        // Falls back to the first row when the remembered action is not among the entries, for
        // example after the source changed to a type that offers fewer actions.
        if (m_list->currentRow() < 0 && !m_entries.isEmpty())
            m_list->setCurrentRow(0);
    }
    // Makes the row's action the current one, in the sheet and in the flow state, which have to
    // agree because pages read the first and the flow functions the second.
    void OnSelection(int row)
    {
        if (m_filling || row < 0 || row >= m_entries.size())
            return;
        const int action = m_entries[row].action;
        m_pSheet->m_nAction = action;
        m_pSheet->m_state.action = action;
        // A reference to the remembered action, so the assignment further down updates the value
        // Fill reads the next time.
        int &last = ImpExpLastAction();
        if (action != last) {
            // The source tree filters by the action: refilled, its selection kept.
            auto *tree = dynamic_cast<CPPIE_Page *>(m_pSheet->page(ImpExpPage::sourceTree));
            if (tree && m_pSheet->m_state.source.present && isExportAction(last) && isExportAction(action))
                RefillSourceTree();
            // The links' RSS header starts empty.
            if (action == actionExportLinksRss)
                m_pSheet->ClearFeedCopy();
            last = action;
        }
        m_text->setText(m_entries[row].description);
    }
    // Defined after CPPIE_VrTree, because its body needs that class to be complete.
    void RefillSourceTree();

    QListWidget *m_list;
    QLabel *m_text;
    QList<ImpExpActionEntry> m_entries;
    bool m_filling = false;
};

// ---- the folder-tree page: the source of an export, the target of an import

class CPPIE_VrTree : public CPPIE_Page
{
public:
    // One class for two pages of the sheet: kind tells the flow which one it is, while both share
    // the same page id. The constructor leaves the tree empty; OnInitDialog fills it.
    CPPIE_VrTree(CPS_Folder_ImpExp *sheet, ImpExpPage kind)
        : CPPIE_Page(sheet, kind, CPS_Folder_ImpExp::TreePage)
    {
        m_tree = new CShellTreeCtrl(this);
        pf::ui::setControlId(m_tree, idTree);
        m_body->addWidget(m_tree, 1);
        m_newFolder = new QPushButton(QStringLiteral("&New Folder"), this);
        pf::ui::setControlId(m_newFolder, idNewFolder);
        m_newFolder->setAutoDefault(false);
        m_body->addWidget(m_newFolder, 0, Qt::AlignRight);
        // The selection affects the buttons on the spot for these two actions only; for the others
        // they are worked out when the page becomes active. The active-page test keeps a tree that
        // is refilled in the background from changing the buttons of the page on screen.
        connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] {
            const int action = m_pSheet->m_nAction;
            if (m_pSheet->GetActivePage() == this
                && (action == actionImportFile || action == actionExportContainer))
                UpdateButtons();
        });
        connect(m_newFolder, &QPushButton::clicked, this, [this] {
            if (isVisible())
                NewLinkFolderInTree(m_tree, this);
        });
    }

    void OnInitDialog() override
    {
        CPPIE_Page::OnInitDialog();
        // Opens the tree at the node the wizard was started on. Without a start node the list is
        // null and nothing is expanded.
        FillTree(m_pSheet->m_pidlStart);
    }
    bool OnSetActive() override
    {
        CPPIE_Page::OnSetActive();
        EnableCancel();
        const int action = m_pSheet->m_nAction;
        for (const TreeTexts &texts : kTreeTexts)
            if (texts.action == action)
                SetHeader(QString::fromUtf8(texts.title), QString::fromUtf8(texts.description));
        // An export only picks an existing folder, so making a new one is offered for imports
        // alone.
        m_newFolder->setVisible(!isExportAction(action));
        UpdateButtons();
        return true;
    }

    // The tree's items for the sheet's action, expanded down to the list.
    void FillTree(const IdList &list)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The old items go first because they were let through under the earlier action.
        m_tree->clear();
        CPS_Folder_ImpExp *sheet = m_pSheet;
        // Set before InitShellTree so that the items it makes are already filtered. The lambda
        // reads the sheet's action each time it is called, not once when it is set, but items that
        // already exist are not tested again; that is why a change between export actions needs a
        // refill.
        m_tree->SetFilter(
            [sheet](void *, const pf::u8 *absolute) {
                // Virtual folders can be exported to a links file.
                if (sheet->m_nAction == actionExportFile)
                    return true;
                // For actions other than the links file, an item must be a link item and must not
                // be a virtual folder.
                const pf::u8 *last = pf::shell::lastItem(absolute);
                return last && IsLinkItemId(last) && !links::isVirtualType(GetItemType(last));
            },
            nullptr);
        m_tree->InitShellTree();
        // A list of at most one item names nothing below the top of the tree, so it is passed as
        // nullptr.
        FillLinksFolderTree(m_tree, list.isNull() || list.count() <= 1 ? nullptr : list.data());
        QApplication::restoreOverrideCursor();
    }

    // Describes the current row for the flow functions. With nothing selected the text is empty
    // and present stays unset.
    ImpExpItem Selected() const
    {
        const QTreeWidgetItem *item = m_tree->currentItem();
        return itemOfList(m_tree->currentList(), item ? item->text(0) : QString());
    }
    IdList SelectedPidl() const { return m_tree->currentList(); }
    // The selected folder's node (a reference), or null.
    pf::ComPtr<CSF_Node> GetSelectedNode() const { return LinkFolderOfList(m_tree->currentList()); }

    // The import target must leave room for one more level.
    bool CheckDepth()
    {
        // Exports and the favourites import pass unchecked: the first add no level here, and the
        // second has its own depth check in the destination step and again before its worker
        // starts.
        const int action = m_pSheet->m_nAction;
        if (action != actionImportFile && action != actionImportFeeds)
            return true;
        // The node reference is released inside the lambda, and -1 stands for no selected node.
        const int depth = [this] {
            const pf::ComPtr<CSF_Node> node = GetSelectedNode();
            return node ? node->GetDepth() : -1;
        }();
        if (depth < 0)
            return true;
        // A folder at links::maxTreeDepth is refused, one a level higher up is accepted.
        if (depth < links::maxTreeDepth)
            return true;
        ShowTooDeepMessage(txtTooDeep, this);
        return false;
    }

    CShellTreeCtrl *tree() const { return m_tree; }

private:
    // The flow function is given the state and the selection as they are now. The action page
    // counts as shown whenever the wizard has one; ReadSelections replaces this with the real
    // answer before a step.
    void UpdateButtons()
    {
        m_pSheet->m_state.actionPageShown = m_pSheet->m_state.actionPagePresent;
        setButtons(unsigned(ImpExpTreeButtons(m_pSheet->m_state, Selected())));
    }

    CShellTreeCtrl *m_tree;
    QPushButton *m_newFolder;
};

// A tree that has not been shown yet is skipped, since OnInitDialog fills it under the action of
// that moment. The present selection is passed along so the new tree opens at the same folder.
void CPPIE_Action::RefillSourceTree()
{
    if (auto *tree = static_cast<CPPIE_VrTree *>(m_pSheet->page(ImpExpPage::sourceTree));
        tree && tree->shown())
        tree->FillTree(tree->SelectedPidl());
}

// ---- the file pages

class CPPIE_File : public CPPIE_Page
{
public:
    // Shared base of the export and import path pages. m_sPath is the working path; the combo box
    // shows it and offers the history. The two subclasses supply the file filter and their
    // reaction to a browsed file.
    CPPIE_File(CPS_Folder_ImpExp *sheet, ImpExpPage kind, int pageId, const QString &label)
        : CPPIE_Page(sheet, kind, pageId)
    {
        m_body->setContentsMargins(12, 10, 12, 10);
        m_body->addWidget(new QLabel(label, this));
        auto *line = new QHBoxLayout;
        m_box = new QComboBox(this);
        pf::ui::setControlId(m_box, idPathBox);
        m_box->setEditable(true);
        // History entries come from LoadHistory alone; pressing Enter in the box must not add what
        // was typed so far.
        m_box->setInsertPolicy(QComboBox::NoInsert);
        m_box->lineEdit()->setMaxLength(kPathLimit);
        line->addWidget(m_box, 1);
        m_browse = new QToolButton(this);
        pf::ui::setControlId(m_browse, idBrowse);
        m_browse->setAutoRaise(true);
        m_browse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
        m_browse->setToolTip(kBrowseTip);
        auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_B), this);
        // Limits Ctrl+B to this page and its child widgets, so other pages of the sheet do not
        // react to it.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, m_browse, &QToolButton::click);
        line->addWidget(m_browse);
        m_body->addLayout(line);
        connect(m_browse, &QToolButton::clicked, this, [this] { Browse(); });
        connect(m_box, &QComboBox::editTextChanged, this, [this](const QString &text) { OnTyped(text); });
        connect(m_box, &QComboBox::activated, this, [this](int index) {
            m_sPath = m_box->itemText(index);
            UpdateButtons();
        });
    }

    // Called by GoNext with the name the flow derived from the source. A path the user has typed
    // on an export page is kept, so going back and choosing another folder does not overwrite it.
    void SetDefaultFileName(const QString &name)
    {
        if (m_bTyped)
            return;
        // The default path is built on the last used directory, so that has to hold something
        // first; the current directory stands in for it.
        if (ImpExpLastDirectory().isEmpty())
            ImpExpLastDirectory() = QDir::currentPath();
        m_sPath = ImpExpDefaultPath(name, false, m_sPath);
        if (m_pSheet->GetActivePage() == this)
            UpdateButtons();
    }
    // The entries belong to a key made from action, direction and the portable setting, so the
    // export page loads them again whenever it becomes active, while the import page needs to do
    // so once.
    void LoadHistory(const QString &key)
    {
        SetText([&] {
            m_box->clear();
            m_box->addItems(LoadImpExpHistory(key));
        });
    }
    // Hands over the text in the box separately from the listed entries, cut to kPathLimit; a path
    // browsed to or typed is not among the entries yet.
    void SaveHistory(const QString &key) const
    {
        QStringList entries;
        for (int i = 0; i < m_box->count(); ++i)
            entries.append(m_box->itemText(i));
        SaveImpExpHistory(key, m_box->currentText().left(kPathLimit), entries);
    }
    QString path() const { return m_sPath; }
    bool isImport() const { return m_kind == ImpExpPage::fromFile; }

protected:
    // Read each time Browse opens a dialog, so the export page can answer by the action chosen at
    // that moment.
    virtual QString filter() const = 0;
    virtual void Chosen(const QString &path) = 0;

    // Text the page puts into the box is not the user's typing.
    template <typename F> void SetText(F &&change)
    {
        // While the flag is set, OnTyped still takes the text over into m_sPath but does not set
        // m_bTyped. Without it, text shown by the page would count as typed and block later
        // default names.
        m_bSetting = true;
        change();
        m_bSetting = false;
    }
    void ShowPath()
    {
        SetText([&] { m_box->setEditText(m_sPath); });
    }
    // m_bBackAllowed is passed by address and kept between calls, so the flow function can carry
    // its answer from one call to the next.
    void UpdateButtons()
    {
        m_pSheet->m_state.actionPageShown = m_pSheet->m_state.actionPagePresent;
        setButtons(unsigned(ImpExpFileButtons(m_pSheet->m_state, m_sPath, &m_bBackAllowed)));
    }
    // Runs for every change of the text, by the user or by the page. The path follows in both
    // cases; m_bTyped is set only for a real edit on an export page.
    void OnTyped(const QString &text)
    {
        m_sPath = text;
        if (m_pSheet->GetActivePage() == this)
            UpdateButtons();
        if (!m_bSetting && !isImport())
            m_bTyped = true;
    }
    // Import opens a dialog for an existing file, export one that starts with the current file
    // name. If the dialog is cancelled, chosen stays empty, and both the path and the remembered
    // directory keep their values.
    void Browse()
    {
        const QString start = ImpExpLastDirectory().isEmpty() ? QDir::currentPath() : ImpExpLastDirectory();
        QString chosen;
        QString folder;
        if (isImport()) {
            CSelectFileDialog dialog(filter(), this);
            dialog.m_strInitialFolder = start;
            if (dialog.DoModal() == 1) {
                chosen = dialog.GetPathName();
                // The folder is derived from the chosen file here, while the export dialog reports
                // its own current folder below.
                folder = QFileInfo(chosen).absolutePath();
            }
        } else {
            CExportFileDialog dialog(QFileInfo(m_sPath).fileName(), filter(), false, this);
            // Leaving the page asks before an existing file is replaced.
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
            dialog.m_strCurrentFolder = start;
            if (dialog.DoModal() == 1) {
                chosen = dialog.GetPathName();
                folder = dialog.currentFolder();
            }
        }
        if (!chosen.isEmpty()) {
            // Qt's dialogs use forward slashes; the box and the messages show the platform's own
            // separators.
            m_sPath = QDir::toNativeSeparators(chosen);
            ShowPath();
            ImpExpLastDirectory() = folder;
            Chosen(m_sPath);
        }
        UpdateButtons();
    }

    QComboBox *m_box;
    QToolButton *m_browse;
    QString m_sPath;
    bool m_bTyped = false;
    bool m_bSetting = false;
    bool m_bBackAllowed = true;
};

// Adds the option boxes of the links file and the OPML file to the path page. All five exist from
// the start, and OnSetActive shows those that fit the action, so their ticks survive a change of
// action.
class CPPIE_ToFile : public CPPIE_File
{
public:
    explicit CPPIE_ToFile(CPS_Folder_ImpExp *sheet)
        : CPPIE_File(
            sheet, ImpExpPage::toFile, CPS_Folder_ImpExp::ToFilePage, QStringLiteral("Export File Path:"))
    {
        // Order here is the order on the page. The last column is the tick a box starts with.
        const struct
        {
            int id;
            const char *text;
            bool ticked;
        } boxes[] = {
            { idShortcuts, "Include &Desktop Shortcuts (VFolders)", true },
            { idIcons, "Include Folder &Icons", true },
            { idSelectedFolder, "&Include selected folder into export file", false },
            { idRssFolders, "Include &RSS folders into export file", true },
            { idBookmarks, "Include &Bookmarks into export file", false },
        };
        for (const auto &b : boxes) {
            auto *box = new QCheckBox(QString::fromUtf8(b.text), this);
            pf::ui::setControlId(box, b.id);
            box->setChecked(b.ticked);
            m_body->addWidget(box);
            m_boxes.insert(b.id, box);
        }
        m_body->addStretch(1);
        // Uses clicked rather than toggled, so only the user's click counts and not a tick set by
        // code. With RSS folders and bookmarks both unticked the file would have nothing to hold,
        // so Next goes away and Back alone remains; ticking either brings it back.
        for (int id : { idRssFolders, idBookmarks })
            connect(m_boxes[id], &QCheckBox::clicked, this,
                [this] { setButtons(ticked(idRssFolders) || ticked(idBookmarks) ? kBack | kNext : kBack); });
    }

    bool OnSetActive() override
    {
        CPPIE_Page::OnSetActive();
        const int action = m_pSheet->m_nAction;
        LoadHistory(ImpExpHistoryKey(action, false, linkLibrary().g_bPortable));
        // The shortcut and icon boxes belong to the links file, the three others to OPML; an XML
        // export shows none of them.
        for (int id : { idShortcuts, idIcons })
            m_boxes[id]->setVisible(action == actionExportFile);
        for (int id : { idSelectedFolder, idRssFolders, idBookmarks })
            m_boxes[id]->setVisible(action == actionExportOpml);
        ShowPath();
        SetHeader(QStringLiteral("Export Destination File"),
            action == actionExportLinksRss || action == actionExportContainer
                ? QStringLiteral("Select the directory and specify the file name for your XML file.")
                : QStringLiteral("Select a file to which you would like to export."));
        UpdateButtons();
        return true;
    }

    // Returning false makes Move stay on this page. Going back skips the checks, so an unfinished
    // path does not trap the user here.
    bool OnKillActive() override
    {
        if (m_pSheet->m_state.goingBack)
            return true;
        // Asked before the path is checked, so the user is not questioned about replacing a file
        // for an export that has nothing to write.
        if (m_pSheet->m_nAction == actionExportOpml && !OpmlHasContent()) {
            ShowErrorMessage(this, 0, LoadResString(txtNothingToExport), txtNothingToExport);
            return false;
        }
        m_sPath = m_box->currentText();
        return CheckPath();
    }

    // The path gets the action's extension; its folder must exist and an
    // existing file is replaced only when the user agrees.
    bool CheckPath()
    {
        // The corrected path is shown before the checks, so the messages that follow name the same
        // file the user sees in the box.
        m_sPath = CorrectExportPath(m_sPath, m_pSheet->m_nAction);
        ShowPath();
        QString folder;
        switch (CheckExportDirectory(m_sPath, &folder)) {
        case ExportDirectory::notSpecified:
            showMessage(this, LoadResString(txtDirectoryNotGiven), false);
            return false;
        case ExportDirectory::missing:
            showMessage(this, links::fillFields(LoadResString(txtDirectoryMissing), { folder }), false);
            return false;
        case ExportDirectory::ok:
            break;
        }
        // Any answer other than yes keeps the page, and the user can choose another name. This is
        // the one question about replacing, as the browse dialog was told not to ask.
        if (QFileInfo::exists(m_sPath)
            && showMessage(this, links::fillFields(LoadResString(txtReplace), { m_sPath }), true)
                != kMessageYes)
            return false;
        return true;
    }

    bool ticked(int id) const { return m_boxes[id]->isChecked(); }
    // The links file's and the OPML file's options from the ticked boxes.
    pf::u32 ExportFlags() const
    {
        // Each ticked box adds one bit. With the ticks the page starts with, a links file gets
        // includeVirtualFolders and withIcons, while an OPML file gets feeds alone, since the
        // selected folder and the bookmarks start unticked.
        if (m_pSheet->m_nAction == actionExportFile)
            return (ticked(idShortcuts) ? linksfile::includeVirtualFolders : 0)
                | (ticked(idIcons) ? linksfile::withIcons : 0);
        return (ticked(idSelectedFolder) ? opmlfile::withNode : 0)
            | (ticked(idRssFolders) ? opmlfile::feeds : 0) | (ticked(idBookmarks) ? opmlfile::links : 0);
    }

protected:
    QString filter() const override { return ExportFilter(m_pSheet->m_nAction); }
    void Chosen(const QString &) override { }

private:
    bool OpmlHasContent() const;

    QMap<int, QCheckBox *> m_boxes;
};

class CPPIE_FromFile : public CPPIE_File
{
public:
    // Header and hint do not depend on the action, so they are set once here and not on each
    // activation.
    explicit CPPIE_FromFile(CPS_Folder_ImpExp *sheet)
        : CPPIE_File(
            sheet, ImpExpPage::fromFile, CPS_Folder_ImpExp::FromFilePage, QStringLiteral("Import File Path:"))
    {
        SetHeader(QStringLiteral("Import Source Folder"),
            QStringLiteral(
                "Specify the file you want to import below.  Use the folder icon to browse your desktop."));
        auto *supported
            = new QLabel(QStringLiteral("The Import wizard supports Velunor Bookmark data files (*.vrt) "
                                        "and (*.vrx), OPML files (*.opml) and Netcaptor favorites files "
                                        "(*.ndf)."),
                this);
        pf::ui::setControlId(supported, idSupported);
        supported->setWordWrap(true);
        m_body->addWidget(supported);
        m_body->addStretch(1);
    }
    void OnInitDialog() override
    {
        CPPIE_File::OnInitDialog();
        // Loaded once, so a path typed earlier is still in the box when the user comes back to
        // this page.
        LoadHistory(ImpExpHistoryKey(actionImportFile, true, linkLibrary().g_bPortable));
    }
    bool OnSetActive() override
    {
        CPPIE_Page::OnSetActive();
        // Takes the path from the box, which is what the user sees, before the buttons are worked
        // out from it.
        m_sPath = m_box->currentText();
        UpdateButtons();
        return true;
    }
    // A missing file or a directory keeps the page open with a message, unless the user is going
    // back. The path is read from the box again, so the finish page imports exactly the file that
    // was checked.
    bool OnKillActive() override
    {
        m_sPath = m_box->currentText();
        if (m_pSheet->m_state.goingBack || QFileInfo(m_sPath).isFile())
            return true;
        ShowErrorMessage(
            this, 0, links::fillFields(LoadResString(txtFileMissing), { m_sPath }), txtFileMissing);
        return false;
    }

protected:
    QString filter() const override { return ExportFilter(actionImportFile); }
    void Chosen(const QString &path) override { m_sPath = path; }
};

// Asks about the folder that will really be exported: the one chosen in the source tree if that
// page was shown, otherwise the start node. With no folder at all it answers true, so the
// nothing-to-export message is not shown for a missing folder.
bool CPPIE_ToFile::OpmlHasContent() const
{
    auto *tree = static_cast<CPPIE_VrTree *>(m_pSheet->page(ImpExpPage::sourceTree));
    pf::ComPtr<CSF_Node> folder = tree && tree->shown() ? tree->GetSelectedNode() : nullptr;
    if (!folder)
        folder = m_pSheet->m_pStartNode;
    if (!folder)
        return true;
    return ImpExpOpmlHasContent(*folder, ticked(idSelectedFolder), ticked(idRssFolders), ticked(idBookmarks));
}

// The finish page's pane as the tree's operations see it: cancelled once
// the wizard's Cancel asked (the embedded pane has no Cancel of its own).
class SheetProgress final : public ITreeProgress
{
public:
    // Both pointers are borrowed. The pane and the flag must outlive this object, which
    // RunOnSheetThread keeps on its stack for one operation.
    SheetProgress(CProgressDlg *pane, const std::atomic<bool> *cancel)
        : m_pane(pane)
        , m_cancel(cancel)
    {
    }
    // Two sources count: the flag that the sheet's reject sets, and the pane itself.
    bool IsCancelled() const override { return *m_cancel || m_pane->IsCancelled(); }
    int GetMode() const override { return m_pane->GetMode(); }
    void SetMode(int mode) override { m_pane->SetMode(mode); }
    qint64 GetLower() const override { return m_pane->GetLower(); }
    qint64 GetUpper() const override { return m_pane->GetUpper(); }
    qint64 GetPos() const override { return m_pane->GetPos(); }
    void SetRange(qint64 lower, qint64 upper) override { m_pane->SetRange(lower, upper); }
    bool SetPos(qint64 position) override { return m_pane->SetPos(position); }
    void SetOperationText(const QString &text) override { m_pane->SetOperationText(text); }
    void SetActionText(const QString &text) override { m_pane->SetActionText(text); }
    void SetInfoText(const QString &text) override { m_pane->SetInfoText(text); }
    // Left empty on purpose: the Cancel button belongs to the sheet, so an operation cannot switch
    // it through this object.
    void EnableCancel(bool) override { }
    void SetVisible(bool visible) override { m_pane->SetVisible(visible); }

private:
    CProgressDlg *m_pane;
    const std::atomic<bool> *m_cancel;
};

// The pane as the RSS writers see it.
class PaneExportProgress final : public IExportProgress
{
public:
    explicit PaneExportProgress(CProgressDlg *pane)
        : m_pane(pane)
    {
        m_pane->SetMode(0);
    }
    void SetRange(int upper) override { m_pane->SetRange(0, upper); }
    void SetOperation(const QString &text) override { m_pane->SetOperationText(text); }
    void SetPos(int pos) override { m_pane->SetPos(pos); }

private:
    CProgressDlg *m_pane;
};

// The pane as a worker moves it: every change is a queued call.
class QueuedPaneProgress final : public IExportProgress
{
public:
    // Holds a QPointer, which turns null when the pane is deleted, because calls may still be
    // waiting in the queue by then.
    explicit QueuedPaneProgress(QPointer<CProgressDlg> pane)
        : m_pane(std::move(pane))
    {
    }
    void SetRange(int upper) override
    {
        post([upper](CProgressDlg *p) { p->SetRange(0, upper); });
    }
    void SetOperation(const QString &text) override
    {
        // The text is captured by value: the worker goes on at once, and its string may be gone
        // when the call runs.
        post([text](CProgressDlg *p) { p->SetOperationText(text); });
    }
    void SetAction(const QString &text) override
    {
        post([text](CProgressDlg *p) { p->SetActionText(text); });
    }
    void SetPos(int pos) override
    {
        post([pos](CProgressDlg *p) { p->SetPos(pos); });
    }

private:
    template <typename F> void post(F &&change)
    {
        // A local copy is captured instead of this. The progress object lives on the worker's
        // stack, so a call still queued when the worker ends would otherwise reach a dead object.
        QPointer<CProgressDlg> pane = m_pane;
        QMetaObject::invokeMethod(
            pane,
            [pane, change] {
                // Tested when the call runs, on the pane's thread, since the pane may have been
                // dropped after the call was posted.
                if (pane)
                    change(pane);
            },
            Qt::QueuedConnection);
    }
    QPointer<CProgressDlg> m_pane;
};

// ---- the finish page

class CPPIE_Finish : public WizardPage
{
public:
    explicit CPPIE_Finish(CPS_Folder_ImpExp *sheet)
        : m_pSheet(sheet)
    {
        setPageId(CPS_Folder_ImpExp::FinishPage);
        pf::ui::setControlId(this, CPS_Folder_ImpExp::FinishPage);
    }
    ~CPPIE_Finish() override
    {
        // The worker must have ended before the page goes, since destroying a joinable std::thread
        // ends the program. The sheet's destructor has normally joined it already, and then this
        // does nothing.
        JoinWorker();
        m_pInto = nullptr;
    }

    void OnInitDialog() override
    {
        const WizardIntroLabels labels = buildWizardIntro(this, idPicture, idFinishTitle,
            ImpExpFinishTitle(m_pSheet->m_nAction), kTitlePixels, false, idDescription, 0);
        m_title = labels.title;
        m_text = labels.text;
        labels.text2->hide();
    }
    // When the operation is done, the page keeps its end text and its buttons. Otherwise it shows
    // the title for the present action, which may have changed since the page was built.
    bool OnSetActive() override
    {
        m_pSheet->SetActionTitle(false);
        if (m_pSheet->m_bDone)
            return true;
        setButtons(kBack | kFinish);
        m_title->setText(ImpExpFinishTitle(m_pSheet->m_nAction));
        // The user has already clicked Finish on the start page, so the quick import begins as
        // soon as this page appears.
        if (m_pSheet->m_nAction == kImpExpQuickFavorites)
            StartOperation();
        else
            m_text->setText(ImpExpFinishDescription(m_pSheet->m_nAction));
        return true;
    }
    // Serves two clicks: the first starts the operation and keeps the sheet open, and a later one,
    // after ShowEnd has set m_bDone, lets it close.
    bool OnWizardFinish() override
    {
        if (m_pSheet->m_bDone)
            return true;
        StartOperation();
        return false;
    }
    int OnWizardBack() override { return m_pSheet->GoBack(ImpExpPage::finish); }

    // A worker stays joinable until its end has been handled on this thread, so the answer is
    // still true between the worker's last line and the join. m_bRunning covers operations that
    // run on the sheet's own thread.
    bool IsRunning() const { return m_worker.joinable() || m_bRunning; }
    CProgressDlg *progress() const { return m_progress; }

    void StartOperation()
    {
        // The paths the user chose are remembered however the operation ends.
        for (CPPIE_File *page : { m_pSheet->m_fromFile, m_pSheet->m_toFile })
            if (page && page->shown())
                page->SaveHistory(
                    ImpExpHistoryKey(m_pSheet->m_nAction, page->isImport(), linkLibrary().g_bPortable));
        // Guards against a second start, for instance when Finish arrives again while a pane is up
        // or a worker has not been joined.
        if (m_progress || IsRunning())
            return;
        // Picks the thread by action: file import and exports stay on the sheet's thread,
        // favourites and service feeds get a worker.
        const int action = m_pSheet->m_nAction;
        if (action == actionImportFile || isExportAction(action)) {
            RunOnSheetThread(action);
            return;
        }
        if (action == kImpExpQuickFavorites || action == actionImportFavorites)
            StartFavoritesImport(action);
        else if (action == actionImportFeeds)
            StartServiceImport();
    }

    // The service is asked for each picked feed on a worker; each feed it
    // names is made here, on the tree's thread, while the worker waits.
    void StartServiceImport()
    {
        // Kept in a member because the reference has to last as long as the worker;
        // OnServiceImportEnded lets it go after the join.
        m_pInto = m_pSheet->m_targetTree->GetSelectedNode();
        if (!m_pInto) {
            Fail();
            return;
        }
        // The worker uses the folder m_pInto holds until the worker has ended.
        CSF_Node *into = m_pInto.get();
        m_text->clear();
        m_progress = ShowEmbeddedProgress(this);
        setButtons(0);
        // Both flags are cleared before the thread starts; clearing them later could wipe out a
        // request made in the meantime.
        m_pSheet->m_bCancel = false;
        m_bClosing = false;
        // Taken once, so every feed of this import gets the same created and modified time.
        const double started = pf::oleDateNow();
        // The queued calls test these pointers when they run, as page or pane may be gone by then.
        QPointer<CPPIE_Finish> self(this);
        QPointer<CProgressDlg> pane(m_progress);
        // The account data and the sources are copied into the closure, so the worker has its own.
        // What it still shares with the sheet is the cancel flag, besides the closing flag of this
        // page.
        m_worker = std::thread([this, self, pane, into, started, userId = m_pSheet->m_strUserId,
                                   digest = m_pSheet->m_strPassword, sources = m_pSheet->m_arrSources] {
            QueuedPaneProgress progress(pane);
            ServiceImportHost host;
            host.serviceHost = newsService().host;
            host.progress = &progress;
            // Points into the sheet, so a Cancel reaches the running import without a call between
            // the threads.
            host.cancel = &m_pSheet->m_bCancel;
            host.detail = [pane](const QString &text) {
                QMetaObject::invokeMethod(
                    pane,
                    [pane, text] {
                        if (pane)
                            pane->SetInfoText(text);
                    },
                    Qt::QueuedConnection);
            };
            // Message boxes have to be shown on the window's thread. The call is queued and the
            // worker does not wait for it.
            host.callFailed = [self](int code) {
                QMetaObject::invokeMethod(
                    self,
                    [self, code] {
                        if (self)
                            ShowErrorMessage(self->m_pSheet, pf::u32(code));
                    },
                    Qt::QueuedConnection);
            };
            host.faultReported = [self](const QString &fault) {
                QMetaObject::invokeMethod(
                    self,
                    [self, fault] {
                        if (self)
                            ShowErrorMessage(self->m_pSheet, -1, fault);
                    },
                    Qt::QueuedConnection);
            };
            host.addFeed = [this, self, into, started](const QString &name, const QString &location) {
                // The promise is shared by the queued call and the worker. If the worker stops
                // waiting because the wizard closes, the call still owns a valid promise.
                auto made = std::make_shared<std::promise<int>>();
                // The future is taken before the call is posted, as the other thread may set the
                // value at once.
                std::future<int> result = made->get_future();
                QMetaObject::invokeMethod(
                    self,
                    [self, into, name, location, started, made] {
                        NewItemSource source;
                        source.name = name;
                        source.location = location;
                        source.created = started;
                        source.modified = started;
                        made->set_value(self ? into->AddChildFromSource(
                                            self->m_pSheet, source, links::nodeFeed, true, true, true, true)
                                             : 1);
                    },
                    Qt::QueuedConnection);
                // A wizard that closes meanwhile answers no more.
                while (result.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
                    if (m_bClosing)
                        return 1;
                return result.get();
            };
            // Milliseconds of a steady clock, which does not jump when the system time is set; the
            // value is good for measuring spans, not as a date.
            host.clock = [] {
                return std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now().time_since_epoch())
                    .count();
            };
            // Sleeps in steps of 20 ms, so a long wait ends soon after Cancel or when the wizard
            // closes. A wait of 1000 ms is about fifty short ones.
            host.sleep = [this](qint64 ms) {
                const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
                while (std::chrono::steady_clock::now() < until && !m_pSheet->m_bCancel && !m_bClosing)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
            };
            const int result = ImportServiceFeeds(userId, digest, sources, host);
            // The last thing the worker does. The end is handled on the page's thread, where the
            // thread can be joined and the widgets changed.
            QMetaObject::invokeMethod(
                self, [self, result] { self->OnServiceImportEnded(result); }, Qt::QueuedConnection);
        });
    }

    // Joins first, so that nothing uses the target folder when its reference is dropped. The
    // user's Cancel is tested before the result, because a stopped import may also report a
    // failure.
    void OnServiceImportEnded(int result)
    {
        if (m_worker.joinable())
            m_worker.join();
        m_pInto = nullptr;
        if (m_pSheet->m_bUserCancelled) {
            ShowEnd(ImpExpCancelledText(m_pSheet->m_nAction));
            return;
        }
        if (result != 0) {
            // The feeds made before the failure stay.
            Fail();
            return;
        }
        ShowEnd(ImpExpSucceededText(m_pSheet->m_nAction));
    }

    // The favourites come in on a worker, which gets what it needs now: the
    // folder they go into (held), the favourite, the name and the method.
    void StartFavoritesImport(int action)
    {
        // The quick import puts its folder directly under this root, and none of the favourites
        // imports starts without it.
        CSF_Top *root = linkLibrary().g_pRoot;
        if (!root)
            return;
        const bool quick = action == kImpExpQuickFavorites;
        FavoriteItem item;
        QString name;
        pf::ComPtr<CSF_Node> into;
        if (quick) {
            into = pf::ComPtr<CSF_Node>(root);
            // A folder set on the sheet takes the place of the default one.
            item.path = m_pSheet->m_sFavoritesFolder.isEmpty() ? DefaultFavoritesFolder()
                                                               : m_pSheet->m_sFavoritesFolder;
            item.flags = kFavoriteFolderFlag;
            name = QStringLiteral("Favorites");
            // The root may already hold a child named Favorites, so a free name is sought before
            // the import starts.
            MakeUniqueName(root, name);
        } else {
            // The normal import takes the folder from the destination page and the name GoNext
            // stored when that page was left.
            into = m_pSheet->m_destination->SelectedNode();
            name = m_pSheet->m_state.newName;
            // Needs three things: a folder, a chosen favourite, and a folder that is not already
            // at links::maxTreeDepth. Only the last one has a message of its own; after it, or
            // when one of the others is missing, Fail reports the error and closes the wizard.
            const bool chosen = into && m_pSheet->m_favorites->Selected(&item);
            const bool roomy = chosen && into->GetDepth() < links::maxTreeDepth;
            if (chosen && !roomy)
                ShowTooDeepMessage(txtTooDeep, m_pSheet);
            if (!roomy) {
                into = nullptr;
                Fail();
                return;
            }
        }
        m_pInto = std::move(into);
        // OnWorkerEnded finds the imported folder by this name, so it must be the final one, after
        // MakeUniqueName.
        m_sImported = name;
        m_text->clear();
        if (quick)
            m_title->setText(kPleaseWait);
        m_progress = ShowEmbeddedProgress(this);
        m_progress->SetOperationText(kImportingFavorites);
        setButtons(unsigned(ImpExpRunningButtons(action)));

        const double started = pf::oleDateNow();
        // The quick import uses importAddNew whatever method the sheet holds; otherwise the
        // sheet's method counts.
        const int method = quick ? int(importAddNew) : m_pSheet->m_nImportMethod;
        QPointer<CPPIE_Finish> self(this);
        // Cleared before the worker is created, which reads it through the pointer given to the
        // import.
        m_pSheet->m_bCancel = false;
        // The worker uses the folder m_pInto holds until the worker has ended.
        m_worker = std::thread([this, self, into = m_pInto.get(), item, name, started, method, quick] {
            CFavoritesImport import;
            import.m_dtStart = started;
            import.m_nImportMethod = method;
            import.m_pCancel = &m_pSheet->m_bCancel;
            const bool ok = quick ? import.ImportFolder(into, item.path, name)
                                  : import.ImportSelected(into, item, name);
            // The worker touches no widget: it posts its result, and joining, notifying and saving
            // take place on the page's thread.
            QMetaObject::invokeMethod(
                self, [self, ok] { self->OnWorkerEnded(ok); }, Qt::QueuedConnection);
        });
    }

    // Asks the worker to stop and waits for it. Both flags have to be set before the join:
    // m_bCancel stops the import, and m_bClosing frees a worker that waits for an answer from this
    // blocked thread.
    void JoinWorker()
    {
        if (m_worker.joinable()) {
            m_bClosing = true;
            m_pSheet->m_bCancel = true;
            m_worker.join();
        }
    }

private:
    // The file import and the exports read and change the tree, which lives
    // on this thread: they run here behind the pane, which keeps the window
    // answering and whose Cancel they read between items.
    void RunOnSheetThread(int action)
    {
        m_text->clear();
        m_progress = ShowEmbeddedProgress(this);
        setButtons(0);
        // Makes IsRunning true while the pane lets the window handle events, so a Cancel or a
        // close in that time is turned into a request and does not end the sheet under the running
        // operation.
        m_bRunning = true;
        m_pSheet->m_bCancel = false;
        SheetProgress progress(m_progress, &m_pSheet->m_bCancel);
        // Starts as failure, so a missing target, module or folder ends on the error path. In what
        // follows 0 means success and 2 cancelled.
        int result = 1;
        if (action == actionImportFile) {
            // The reference lasts for the whole if statement, so the folder stays alive during the
            // import.
            if (const pf::ComPtr<CSF_Node> into = m_pSheet->m_targetTree->GetSelectedNode())
                result = ImportFileIntoNode(into.get(), m_pSheet->m_fromFile->path(), &progress, m_pSheet);
        } else if (action == actionExportLinksRss) {
            PaneExportProgress pane(m_progress);
            if (LinkModule *module = LinkModule::current())
                result = int(ExportLinksRss(m_pSheet->m_toFile->path(), m_pSheet->m_rssInfo->Header(),
                    m_pSheet->m_links->Rows(), &pane, module->prompts));
        } else if (action == actionExportContainer) {
            result = ExportContainer();
        } else if (const pf::ComPtr<CSF_Node> folder = ExportedFolder()) {
            // What is left here is the links file or OPML; the tick boxes are read now and passed
            // as flags.
            const pf::u32 flags = static_cast<CPPIE_ToFile *>(m_pSheet->m_toFile)->ExportFlags();
            const QString path = m_pSheet->m_toFile->path();
            result = action == actionExportFile
                ? ExportNodeToLinksFile(folder.get(), path, flags, &progress, m_pSheet)
                : ExportNodeToOpml(folder.get(), path, flags, m_pSheet);
        }
        // Cleared before the end is shown, so that closing works normally again.
        m_bRunning = false;
        // A whole export file is a success even when Cancel came too late to
        // stop it; an import stopped by Cancel keeps what came in.
        const bool cancelled
            = result == 2 || (action == actionImportFile && result == 0 && m_pSheet->m_bUserCancelled);
        if (cancelled) {
            ShowEnd(ImpExpCancelledText(action));
            return;
        }
        if (result == 0) {
            ShowEnd(ImpExpSucceededText(action));
            return;
        }
        // An export has told its own error; an import failure is told here.
        if (action == actionImportFile)
            ShowErrorMessage(m_pSheet, 0, LoadResString(txtWizardError), txtWizardError);
        // Reached only on failure: the pane goes and the sheet closes as cancelled.
        DropProgress();
        m_pSheet->done(CWP_PropertySheetEx::IDCANCEL);
    }

    // The header page's texts go into the container's own store when they
    // differ; the ticked headlines of the copy go into the file.
    int ExportContainer()
    {
        // First brings the container's own header up to date, then writes a separate feed built
        // from the sheet's copy. Returns 1 when there is no folder or module, which the caller
        // treats as failure.
        pf::ComPtr<CSF_Node> folder = ExportedFolder();
        LinkModule *module = LinkModule::current();
        if (!folder || !module)
            return 1;
        {
            // The node's lock covers getting the store and changing its header. The block ends
            // before the reference is dropped, because the mutex is part of the node.
            const QMutexLocker<QRecursiveMutex> lock(&folder->m_cs);
            CRSS_Feed *store = containerFeed(folder.get(), m_pSheet);
            if (store && ApplyHeaderToChannel(m_pSheet->m_rssInfo->Header(), store->m_channel)) {
                // Marked only when the header really differed, so an export without edits does not
                // cause a save of the tree.
                store->m_modified = true;
                module->g_bTreeDirty = true;
            }
        }
        folder = nullptr;
        CRSS_Feed out;
        // The file is written from this temporary feed, so neither the sheet's copy nor the
        // container's store is handed to the writer.
        BuildContainerExport(m_pSheet->feedCopy(), &out);
        PaneExportProgress pane(m_progress);
        return int(WriteFeedFile(m_pSheet->m_toFile->path(), out, &pane, module->prompts));
    }

    // The tree's choice counts as soon as that page has been shown, even if nothing is selected in
    // it; the start node is used when the page was left out or not reached.
    pf::ComPtr<CSF_Node> ExportedFolder() const
    {
        if (m_pSheet->m_sourceTree->shown())
            return m_pSheet->m_sourceTree->GetSelectedNode();
        return m_pSheet->m_pStartNode;
    }

    void OnWorkerEnded(bool ok)
    {
        // The thread has posted its result as its last step, so the join is short. It must come
        // before the tree is touched, as the worker was changing the same nodes.
        if (m_worker.joinable())
            m_worker.join();
        // The views learn of the folder the worker made or filled, which is
        // kept, also after a Cancel.
        if (const pf::ComPtr<CSF_Node> into = std::move(m_pInto)) {
            // The worker added nodes without their item ids: a list built
            // before, here or in a folder the import merged into, is built
            // again (a cleared one would stay empty).
            if (into->IsItemListBuilt())
                into->RebuildItemIds(false);
            // Looked up by the name kept at the start. Its lists are rebuilt before the views are
            // told, because the message carries the node's item id.
            if (CSF_Node *made = CSF_Node::fromData(into->FindChildByName(m_sImported))) {
                RebuildBuiltLists(made);
                into->NotifyShellChange(made->GetItemId().data(), nullptr, pf::shell::shcne::MKDIR,
                    pf::shell::shcnf::FLUSHNOWAIT);
            }
        }
        // Saved also after a Cancel, since the items that came in are kept. A save that fails
        // outranks the Cancel: the checks below then report an error and not the cancelled text.
        const bool saved = RequestHostSave(HostBrowser());
        if (m_pSheet->m_bUserCancelled && saved) {
            ShowEnd(ImpExpCancelledText(m_pSheet->m_nAction));
            return;
        }
        if (!ok || !saved) {
            Fail();
            return;
        }
        ShowEnd(ImpExpSucceededText(m_pSheet->m_nAction));
    }

    // Walks the whole subtree but rebuilds only lists that exist; a list not built yet will pick
    // up the new nodes when it is first made. The walk goes on below a node without a list, as a
    // child may have one.
    static void RebuildBuiltLists(CSF_Node *node)
    {
        if (node->IsItemListBuilt())
            node->RebuildItemIds(false);
        for (NodeData *child : node->children())
            RebuildBuiltLists(CSF_Node::fromData(child));
    }

    // The wizard's own error, and it closes.
    void Fail()
    {
        // Shown without an owner, and before the sheet closes, so the message stands on its own.
        // The sheet ends with IDCANCEL, like a cancelled run.
        ShowErrorMessage(nullptr, 0, LoadResString(txtWizardError), txtWizardError);
        m_pSheet->m_bCancel = true;
        DropProgress();
        m_pSheet->done(CWP_PropertySheetEx::IDCANCEL);
    }

    void DropProgress()
    {
        // deleteLater leaves the pane alive until the event loop runs again, so code still on the
        // stack and calls in the queue do not meet a deleted widget. The QPointer is cleared by
        // hand, since it would stay set until then.
        if (m_progress) {
            m_progress->hide();
            m_progress->deleteLater();
            m_progress = nullptr;
        }
    }

    // The common end of success and Cancel. Finish becomes a Close button and Cancel is switched
    // off, as there is nothing left to stop; m_bDone then lets the next click on Finish close the
    // sheet.
    void ShowEnd(const QString &text)
    {
        DropProgress();
        if (m_pSheet->m_nAction == kImpExpQuickFavorites)
            m_title->clear();
        m_text->setText(text);
        setButtons(kFinish);
        if (QPushButton *cancel = WizardButton(m_pSheet, idCancelButton))
            cancel->setEnabled(false);
        m_pSheet->SetFinishText(LoadResString(txtClose));
        m_pSheet->m_bDone = true;
    }

    CPS_Folder_ImpExp *m_pSheet;
    QLabel *m_title = nullptr;
    QLabel *m_text = nullptr;
    // A QPointer, so it reads as null if the pane is destroyed by its parent and not through
    // DropProgress.
    QPointer<CProgressDlg> m_progress;
    std::thread m_worker;
    bool m_bRunning = false;
    // The reference that keeps the target folder alive for the worker, which itself has a plain
    // pointer. It may be released only after the join.
    pf::ComPtr<CSF_Node> m_pInto;
    // Atomic because the worker polls it while the sheet's thread sets it. It says that the
    // window's thread no longer answers, unlike m_bCancel, which only asks the import to stop.
    std::atomic<bool> m_bClosing { false };
    QString m_sImported;
};

// ---- the sheet

CPS_Folder_ImpExp::CPS_Folder_ImpExp(const QString &caption, QWidget *parent)
    : CWP_PropertySheetEx(caption, parent)
    , m_start(new CPPIE_Start(this))
    , m_action(new CPPIE_Action(this))
    , m_sourceTree(new CPPIE_VrTree(this, ImpExpPage::sourceTree))
    , m_targetTree(new CPPIE_VrTree(this, ImpExpPage::targetTree))
    , m_toFile(new CPPIE_ToFile(this))
    , m_fromFile(new CPPIE_FromFile(this))
    , m_finish(new CPPIE_Finish(this))
    , m_rssInfo(new CPPIE_RSSInfo(this))
    , m_links(new CPPIE_Links(this))
    , m_headlines(new CPPIE_Headlines(this))
    , m_favoritesDir(new CPPIE_FavoritesDir(this))
    , m_favorites(new CPPIE_Favorites(this))
    , m_destination(new CPPIE_Destination(this))
    , m_method(new CPPIE_Method(this))
    , m_account(new CPPIE_Account(this))
    , m_categories(new CPPIE_Categories(this))
    , m_channels(new CPPIE_Channels(this))
    , m_pFeed(std::make_unique<CRSS_Feed>())
{
    // All pages are created above, whatever the wizard is used for, so the sheet's page pointers
    // are valid at any time. Initialize adds just the ones that are needed.
    setWindowIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
    setWindowTitle(caption);
    setMinimumSize(560, 400);
}

CPS_Folder_ImpExp::~CPS_Folder_ImpExp()
{
    // Comes first: the worker uses the finish page, this sheet's flag and a node, all of which go
    // away afterwards.
    m_finish->JoinWorker();
    // The pages not in the sheet are not its children.
    for (WizardPage *page : std::initializer_list<WizardPage *> { m_start, m_action, m_sourceTree,
             m_targetTree, m_toFile, m_fromFile, m_finish, m_rssInfo, m_links, m_headlines, m_favoritesDir,
             m_favorites, m_destination, m_method, m_account, m_categories, m_channels })
        if (!page->parent())
            delete page;
    m_pFeedNode = nullptr;
    m_pStartNode = nullptr;
}

// Keeps m_order in step with the sheet's own pages. Move uses a position in m_order as the page
// index, so a page must not be added to the sheet in any other way.
void CPS_Folder_ImpExp::Add(ImpExpPage kind, WizardPage *page)
{
    m_order.append(kind);
    m_pages.insert(kind, page);
    AddPage(page);
}

WizardPage *CPS_Folder_ImpExp::page(ImpExpPage kind) const
{
    // Gives null for a kind that this wizard was not built with, so callers have to test the
    // result.
    return m_pages.value(kind);
}

// Sets up the start node, action and pages for the given argument. The start node has to be stored
// before CopyStartFeed, which falls back to it. False means no page was added, and the caller then
// does not show the sheet.
bool CPS_Folder_ImpExp::Initialize(CSF_Node *startNode, int argument, const CRSS_Feed *feed)
{
    const ImpExpSetup setup = ImpExpPagesFor(argument);
    // The action page is part of the full wizard only; the other forms come with a fixed action.
    const bool full = setup.pages.contains(ImpExpPage::action);
    if (startNode) {
        m_pStartNode = pf::ComPtr<CSF_Node>(startNode);
        m_pidlStart = startNode->GetAbsoluteIdList();
        m_state.start = itemOfList(m_pidlStart, startNode->m_strName);
    }
    m_nAction = setup.action;
    m_state.action = setup.action;
    m_state.actionPagePresent = full;
    const QMap<ImpExpPage, WizardPage *> built {
        { ImpExpPage::start, m_start },
        { ImpExpPage::action, m_action },
        { ImpExpPage::sourceTree, m_sourceTree },
        { ImpExpPage::targetTree, m_targetTree },
        { ImpExpPage::toFile, m_toFile },
        { ImpExpPage::fromFile, m_fromFile },
        { ImpExpPage::finish, m_finish },
        { ImpExpPage::rssInfo, m_rssInfo },
        { ImpExpPage::links, m_links },
        { ImpExpPage::headlines, m_headlines },
        { ImpExpPage::favoritesDir, m_favoritesDir },
        { ImpExpPage::favorites, m_favorites },
        { ImpExpPage::destination, m_destination },
        { ImpExpPage::method, m_method },
        { ImpExpPage::account, m_account },
        { ImpExpPage::categories, m_categories },
        { ImpExpPage::channels, m_channels },
    };
    // Adds the pages in the order of the setup. A kind without a page in the map is passed over.
    for (ImpExpPage kind : setup.pages)
        if (WizardPage *page = built.value(kind))
            Add(kind, page);
    if (argument != kImpExpQuickFavorites)
        CopyStartFeed(feed);
    return !m_order.isEmpty();
}

// Fills the sheet's working copy from the feed the caller gives, or else from the start node's
// store. The pages and the export use this copy, so the original stays as it is until
// ExportContainer writes a changed header back.
void CPS_Folder_ImpExp::CopyStartFeed(const CRSS_Feed *feed)
{
    CRSS_Feed &copy = *m_pFeed;
    if (feed) {
        // The marks are set again after the assignment, item by item, so the copy ends up with the
        // caller's. Null entries are skipped.
        copy = *feed;
        if (copy.m_items.size() == feed->m_items.size())
            for (std::size_t i = 0; i < copy.m_items.size(); ++i)
                if (copy.m_items[i] && feed->m_items[i])
                    copy.m_items[i]->mergeMark = feed->m_items[i]->mergeMark;
    } else if (m_pStartNode) {
        // The lock is held while the store is read and copied, so it cannot change halfway for
        // others who use the same lock. Each headline taken from a store starts with mark 1.
        const QMutexLocker<QRecursiveMutex> lock(&m_pStartNode->m_cs);
        if (const CRSS_Feed *store = containerFeed(m_pStartNode.get(), this)) {
            copy = *store;
            for (const auto &item : copy.m_items)
                if (item)
                    item->mergeMark = 1;
        }
    }
    // Set even when there was nothing to copy; the copy then counts as a loaded, empty feed.
    copy.m_loaded = true;
    m_bFeedChanged = true;
}

pf::shell::IdList CPS_Folder_ImpExp::SourcePidl() const
{
    // A null list until the source page has been shown, so callers see no selection from a tree
    // the user has not met.
    return m_sourceTree->shown() ? m_sourceTree->SelectedPidl() : pf::shell::IdList();
}

pf::ComPtr<CSF_Node> CPS_Folder_ImpExp::SourceNode() const
{
    return m_sourceTree->shown() ? m_sourceTree->GetSelectedNode() : nullptr;
}

// Brings the copy in line with the container chosen for export. It is loaded again when another
// node is selected or the action has changed since the last call; with the same node and action it
// is left alone, so edits survive a step back and forth. The result tells whether it was refilled.
bool CPS_Folder_ImpExp::SyncFeedCopy()
{
    bool refilled = false;
    if (m_nAction == actionExportContainer && m_sourceTree->shown()) {
        const pf::ComPtr<CSF_Node> node = SourceNode();
        if (!node) {
            m_pFeed->Clear();
            refilled = true;
        } else if (node != m_pFeedNode || m_nFeedAction != m_nAction) {
            {
                // Held only for the copying; the pages then work on the sheet's own copy without
                // the lock.
                const QMutexLocker<QRecursiveMutex> lock(&node->m_cs);
                const CRSS_Feed *store = containerFeed(node.get(), this);
                if (store)
                    *m_pFeed = *store;
                else
                    m_pFeed->Clear();
            }
            m_pFeed->m_loaded = true;
            m_pFeedNode = node;
            refilled = true;
        }
    }
    if (refilled) {
        m_bFeedChanged = true;
        // The header follows the container, whichever page noticed the change.
        if (m_rssInfo->shown())
            m_rssInfo->LoadFromFeed();
    }
    // Stored on every call, also when nothing was refilled, so that the next call can notice a
    // change of action.
    m_nFeedAction = m_nAction;
    return refilled;
}

void CPS_Folder_ImpExp::ClearFeedCopy()
{
    // A header page that has not been shown has nothing on screen to replace, so the call does
    // nothing then.
    if (!m_rssInfo->shown())
        return;
    m_pFeed->Clear();
    m_bFeedChanged = true;
    m_rssInfo->LoadFromFeed();
}

// Copies the trees' selections into the flow state before a step is worked out. A tree that has
// not been shown leaves its entry as it was.
void CPS_Folder_ImpExp::ReadSelections()
{
    if (m_sourceTree->shown())
        m_state.source = m_sourceTree->Selected();
    if (m_targetTree->shown())
        m_state.target = m_targetTree->Selected();
    m_state.actionPageShown = m_action->shown();
    m_state.action = m_nAction;
}

// The return value is that of Move, which changes the page itself. The flow function picks the
// page from state and checks; the extra lambda has the target's depth tested if the flow asks for
// it.
int CPS_Folder_ImpExp::GoNext(ImpExpPage from)
{
    ReadSelections();
    QString defaultName;
    ImpExpDestinationChecks checks;
    // The destination page is the one step that needs these checks. They are passed as functions,
    // so the flow decides which it calls and in what order; a question or message appears only if
    // its check is reached.
    if (from == ImpExpPage::destination) {
        m_state.newName = m_destination->Name();
        checks.nameAccepted = [this](const QString &name) { return CheckNodeName(this, name); };
        checks.depth = [this] {
            const pf::ComPtr<CSF_Node> node = m_destination->SelectedNode();
            // -1 means that no folder is selected.
            return node ? node->GetDepth() : -1;
        };
        checks.hasChild = [this](const QString &name) {
            const pf::ComPtr<CSF_Node> node = m_destination->SelectedNode();
            return node && node->FindChildByName(name) != nullptr;
        };
        checks.tooDeep = [this](int) { ShowTooDeepMessage(txtTooDeep, this); };
    }
    const ImpExpPage to = ImpExpNext(
        m_state, from, checks, [this] { return m_targetTree->CheckDepth(); }, &defaultName);
    // Passed on before Move, so the export page has its default name by the time it becomes
    // active. An empty name leaves the earlier path.
    if (!defaultName.isEmpty())
        m_toFile->SetDefaultFileName(defaultName);
    return Move(from, to, true);
}

int CPS_Folder_ImpExp::GoBack(ImpExpPage from)
{
    ReadSelections();
    bool resetName = false;
    const ImpExpPage to = ImpExpBack(m_state, from, &resetName);
    // The flow asks for this when the name typed for the imported folder should not be kept after
    // stepping back.
    if (resetName)
        m_destination->ResetName();
    return Move(from, to, false);
}

// Changes the page if the flow named another one and the active page agrees. Equal pages mean
// stay. ImpExpSheetStep turns the wanted page into one that this sheet has, and its position in
// m_order is the page index.
int CPS_Folder_ImpExp::Move(ImpExpPage from, ImpExpPage to, bool forward)
{
    const ImpExpPage target = to == from ? ImpExpPage::none : ImpExpSheetStep(m_order, from, to, forward);
    const int index = target == ImpExpPage::none ? -1 : m_order.indexOf(target);
    WizardPage *active = GetActivePage();
    // OnKillActive is asked last, and only when there is a page to go to, so its messages do not
    // appear for a step that leads nowhere.
    if (index >= 0 && active && active->OnKillActive())
        SetActivePage(index);
    // The framework changes no page itself.
    return -1;
}

void CPS_Folder_ImpExp::SetActionTitle(bool general)
{
    setWindowTitle(ImpExpWindowTitle(m_nAction, general));
}

void CPS_Folder_ImpExp::reject()
{
    // While the operation runs Cancel only asks; the worker's end shows the
    // cancelled text.
    if (GetActivePage() == m_finish && m_finish->IsRunning()) {
        // Only the first request has an effect. m_bCancel stops the operation, while
        // m_bUserCancelled records that the user wanted it, because Fail and JoinWorker set
        // m_bCancel as well.
        if (!m_bCancel) {
            if (QPushButton *cancel = WizardButton(this, idCancelButton))
                cancel->setEnabled(false);
            m_bCancel = true;
            m_bUserCancelled = true;
        }
        // The sheet stays open, since the running operation still uses it; its end handler shows
        // the result and allows the closing.
        return;
    }
    CWP_PropertySheetEx::reject();
}

void CPS_Folder_ImpExp::closeEvent(QCloseEvent *event)
{
    // Closing the window during an operation counts as Cancel. The event is ignored so that the
    // window stays until the operation has ended.
    if (GetActivePage() == m_finish && m_finish->IsRunning()) {
        reject();
        event->ignore();
        return;
    }
    CWP_PropertySheetEx::closeEvent(event);
}

// Returns whether the wizard was shown, not how it ended: a cancelled run also gives true. False
// means that Initialize added no page for the argument.
bool RunImportExportWizard(CSF_Node *node, int argument, QWidget *owner, const CRSS_Feed *feed)
{
    CPS_Folder_ImpExp sheet(QStringLiteral("Velunor Bookmark"), owner);
    if (!sheet.Initialize(node, argument, feed))
        return false;
    sheet.DoModal();
    return true;
}
