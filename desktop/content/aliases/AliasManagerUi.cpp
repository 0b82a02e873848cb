/*
 * Connects an Alias Manager to its windows: modal dialogs that live for one call, and four pages
 * that live as long as the tabbed dialog needs them. The Run methods hand entered values back
 * through pointers. CreatePages makes and fills the pages, ReadOptions and WriteOptions move
 * values between them and AliasOptions, and ReleasePages takes them out again. QPointers track the
 * pages, so one that the dialog has destroyed reads as null here, and the row and option methods
 * test for that.
 */
#include "desktop/content/aliases/AliasManagerUi.h"

#include "desktop/content/ContentServices.h"
#include "desktop/content/ZRO_AliasManager.h"
#include "desktop/content/aliases/DP_Alias_Autoconversion.h"
#include "desktop/content/aliases/DP_Alias_RemovableMedia.h"
#include "desktop/content/aliases/DP_Alias_RemovableOptions.h"
#include "desktop/content/aliases/DP_Alias_UserAliases.h"
#include "desktop/content/aliases/DlgAddRemovableMedia.h"
#include "desktop/content/aliases/DlgPathAliasConversion.h"
#include "desktop/content/aliases/DlgRemovableMediaProps.h"
#include "desktop/content/aliases/DlgUserAlias.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/controls/DlgWarningQuestion.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

CAliasManagerUi::CAliasManagerUi(CZRO_AliasManager *manager)
    : m_manager(manager)
{
}

// A page destroyed earlier has left its QPointer null, and deleting null does nothing, so this
// also works after ReleasePages.
CAliasManagerUi::~CAliasManagerUi()
{
    // Pages never shown are not the dialog's to destroy.
    delete m_user.data();
    delete m_media.data();
    delete m_auto.data();
    delete m_options.data();
}

int CAliasManagerUi::Message(QWidget *window, const QString &text, const QString &title, unsigned style)
{
    return pf::ui::messageBox(window, text, title, style);
}

// dontShow may be null. Otherwise it receives the state of the check box whatever the answer was,
// so a tick counts even when the question is not answered with OK.
bool CAliasManagerUi::AskQuestion(QWidget *window, const QString &text, bool *dontShow)
{
    CDlgWarningQuestion question(window);
    question.m_strMessage = text;
    question.m_bDontShow = false;
    const int answer = question.DoModal();
    if (dontShow)
        *dontShow = question.m_bDontShow;
    return answer == CDlgWarningQuestion::IDOK;
}

bool CAliasManagerUi::RunAddRemovableMedia(QWidget *window, const QString &root)
{
    CDlgAddRemovableMedia dialog(m_manager, root, window);
    return pf::ui::execModal(&dialog) == QDialog::Accepted;
}

// Writes only *name and *comment, and only after the dialog was accepted; on any other end both
// keep their old values and the result is false.
bool CAliasManagerUi::RunRemovableMediaProps(
    QWidget *window, CZR_RemovableMediaAlias *alias, QString *name, QString *comment)
{
    CDlgRemovableMediaProps dialog(m_manager, alias, window);
    if (pf::ui::execModal(&dialog) != QDialog::Accepted)
        return false;
    *name = dialog.m_strName;
    *comment = dialog.m_strComment;
    return true;
}

// Keeps to the same rule as RunRemovableMediaProps, with the path as a third value: no output
// changes unless the dialog was accepted.
bool CAliasManagerUi::RunUserAlias(
    QWidget *window, CZR_UserAlias *alias, QString *name, QString *path, QString *comment)
{
    CDlgUserAlias dialog(m_manager, alias, window);
    if (pf::ui::execModal(&dialog) != QDialog::Accepted)
        return false;
    *name = dialog.m_strName;
    *path = dialog.m_strPath;
    *comment = dialog.m_strComment;
    return true;
}

// source and target are input and output at once, so neither may be null: they fill the dialog
// first and are replaced only when it is accepted.
bool CAliasManagerUi::RunConversion(
    QWidget *window, QString *source, QString *target, bool sourceFixed, bool targetFixed)
{
    CDlgPathAliasConversion dialog(m_manager, *source, *target, sourceFixed, targetFixed, window);
    if (pf::ui::execModal(&dialog) != QDialog::Accepted)
        return false;
    *source = dialog.m_strSource;
    *target = dialog.m_strTarget;
    return true;
}

void CAliasManagerUi::CreatePages(CCtrlTab2DDlg *dialog, const AliasOptions &options, int row, int tab)
{
    // The pages are made all together or not at all. When memory runs out, those already made are
    // deleted and the dialog gets no rows.
    try {
        m_user = new CDP_Alias_UserAliases(m_manager);
        m_media = new CDP_Alias_RemovableMedia(m_manager);
        m_auto = new CDP_Alias_Autoconversion;
        m_options = new CDP_Alias_RemovableOptions;
    } catch (const std::bad_alloc &) {
        delete m_user.data();
        delete m_media.data();
        delete m_auto.data();
        delete m_options.data();
        return;
    }
    // The values go in before the dialog receives the pages. A page may have no controls yet:
    // CDP_Alias_Autoconversion::UpdateControls then returns at once, and its OnInitDialog shows
    // the values later.
    WriteOptions(options);
    auto text = [](int id) { return pf::loadString(id); };
    // Pages are inserted under the row number that InsertRow returns, not under the one asked for.
    // The first two rows hold one page each and the third holds two, so with rows 0, 1 and 2 the
    // pair row 2, tab 1 means the removable-media options.
    const int user = dialog->InsertRow(0, text(IDS_ALIAS_ROW_USER), text(IDS_ALIAS_ROW_USER_TIP));
    dialog->InsertPage(user, 0, text(IDS_ALIAS_ROW_USER), text(IDS_ALIAS_ROW_USER_TIP), m_user);
    const int media = dialog->InsertRow(1, text(IDS_ALIAS_ROW_REMOVABLE), text(IDS_ALIAS_ROW_REMOVABLE_TIP));
    dialog->InsertPage(media, 0, text(IDS_ALIAS_ROW_REMOVABLE), text(IDS_ALIAS_ROW_REMOVABLE_TIP), m_media);
    const int opts = dialog->InsertRow(2, text(IDS_ALIAS_ROW_OPTIONS), text(IDS_ALIAS_ROW_OPTIONS_TIP));
    dialog->InsertPage(
        opts, 0, text(IDS_ALIAS_PAGE_AUTOCONVERSION), text(IDS_ALIAS_PAGE_AUTOCONVERSION_TIP), m_auto);
    dialog->InsertPage(opts, 1, text(IDS_ALIAS_PAGE_REMOVABLE_OPTIONS),
        text(IDS_ALIAS_PAGE_REMOVABLE_OPTIONS_TIP), m_options);
    dialog->InitialRow = row;
    dialog->InitialTab = tab;
    // A dialog that is already on screen is also switched to the wanted page directly.
    if (dialog->isVisible())
        dialog->container()->SelectTab(row, tab);
}

// The order matters: the active position has to be read while the pages are still in the dialog,
// and the notice of deactivation brings back a tab strip that the user or media page had hidden.
// The deletes at the end reach only pages that RemoveAllPages left alive. With a null dialog, *row
// and *tab are not written.
void CAliasManagerUi::ReleasePages(CCtrlTab2DDlg *dialog, int *row, int *tab)
{
    if (dialog) {
        dialog->GetActivePageIndex(row, tab);
        if (CCtrlTab2DDlgPage *active = dialog->GetActivePage())
            OnPageNotify(dialog, active, false);
        dialog->RemoveAllPages(true);
    }
    delete m_user.data();
    delete m_media.data();
    delete m_auto.data();
    delete m_options.data();
}

bool CAliasManagerUi::hasPages() const
{
    return m_user || m_media || m_auto || m_options;
}

// The user and media pages are alone in their rows, so the tab strip is hidden while one of them
// is active and shown again when it is left. The two option pages share a row and need the strip,
// so they do not touch it.
void CAliasManagerUi::OnPageNotify(CCtrlTab2DDlg *dialog, CCtrlTab2DDlgPage *page, bool activated)
{
    if (!dialog || !page)
        return;
    if (page == m_user.data() || page == m_media.data())
        dialog->container()->ShowTabStrip(!activated);
}

// Fills only the three fields that belong to the given page and leaves the rest of *options as it
// was. The result tells the caller which group was read.
IAliasManagerUi::OptionPage CAliasManagerUi::ReadOptions(CCtrlTab2DDlgPage *page, AliasOptions *options)
{
    // The null test has to come first: a null page would equal a cleared QPointer, and the lines
    // below would then read through null.
    if (page && page == m_options.data()) {
        options->actionAdded = m_options->m_nAdded;
        options->actionInserted = m_options->m_nInserted;
        options->searchAtStart = m_options->m_bSearch;
        return OptionPage::Removable;
    }
    if (page && page == m_auto.data()) {
        options->predefined = m_auto->m_bPredefined;
        options->media = m_auto->m_bRemovable;
        options->user = m_auto->m_bUser;
        return OptionPage::Autoconversion;
    }
    return OptionPage::None;
}

// Can be called at any time: a page that does not exist is skipped, and its values are not kept
// anywhere here.
void CAliasManagerUi::WriteOptions(const AliasOptions &options)
{
    if (m_options) {
        m_options->m_nAdded = options.actionAdded;
        m_options->m_nInserted = options.actionInserted;
        m_options->m_bSearch = options.searchAtStart;
        m_options->UpdateControls();
    }
    if (m_auto) {
        m_auto->m_bPredefined = options.predefined;
        m_auto->m_bRemovable = options.media;
        m_auto->m_bUser = options.user;
        m_auto->UpdateControls();
    }
}

// A null alias takes the second branch and goes to the user page.
void CAliasManagerUi::RefreshRow(CZR_Alias *alias)
{
    if (alias && alias->isRemovable()) {
        if (m_media)
            m_media->RefreshRow(alias);
    } else if (m_user) {
        m_user->RefreshRow(alias);
    }
}

void CAliasManagerUi::AddMediaRow()
{
    if (m_media)
        m_media->AddRowForNewest();
}

// Prefers the user page and falls back to the media page; null when neither exists.
QWidget *CAliasManagerUi::pageWindow() const
{
    return m_user ? static_cast<QWidget *>(m_user.data()) : m_media.data();
}

CDP_Alias_UserAliases *CAliasManagerUi::userPage() const
{
    return m_user;
}

CDP_Alias_RemovableMedia *CAliasManagerUi::mediaPage() const
{
    return m_media;
}

CDP_Alias_Autoconversion *CAliasManagerUi::autoconversionPage() const
{
    return m_auto;
}

CDP_Alias_RemovableOptions *CAliasManagerUi::removableOptionsPage() const
{
    return m_options;
}

void InstallAliasManagerUi()
{
    CZRO_AliasManager::SetUiFactory([](CZRO_AliasManager *manager) {
        // The main window is looked up at each call, so one that is set or replaced later is still
        // found.
        manager->mainWindow = [] { return contentServices().mainWindow; };
        return std::make_unique<CAliasManagerUi>(manager);
    });
}

int ShowAliasManagerProperties(CZRO_AliasManager *manager, QWidget *parent)
{
    // The manager's pages open beside the tree of the Desktop Management
    // window, chosen in it.
    const auto &show = contentServices().ui.showObjectManager;
    if (!show)
        return 0;
    // A manager without a top object stands in for it.
    CZRO_BaseObject *top = manager->GetTopObject();
    return show(parent, top ? top : manager, manager, -1, -1, QString(), omflag::TreeShown | omflag::Modal)
        ? 1
        : 0;
}
