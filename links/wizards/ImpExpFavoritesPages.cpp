/*
 * These four wizard pages gather what an import of favourites needs: the source folder, the item
 * in it, the destination folder with a name, and what to do when that name is taken. The pages
 * share their answers through the sheet. The folder page stores m_sFavoritesFolder when it is left
 * forwards, and the tree page refills itself when that value has changed. The destination page
 * puts its default name in m_state.newName, which the collision page shows, and that page writes
 * m_nImportMethod at each click on a method.
 */
#include "links/wizards/ImpExpPages.h"

#include "desktop/controls/CtrlDropEdits.h"
#include "interfaces/IHostBrowser.h"
#include "links/core/LinkItemId.h"
#include "links/core/LinkLibrary.h"
#include "links/core/LinkPaths.h"
#include "links/core/LinkPidl.h"
#include "links/core/LinkUtilities.h"
#include "links/core/NodeTypes.h"
#include "links/core/SF_Node.h"
#include "links/views/AutoCompleteEdit.h"
#include "links/views/ShellTreeCtrl.h"
#include "links/views/sheets/LocationPage.h"
#include "links/wizards/FavoritesTree.h"
#include "links/wizards/core/FavoritesImport.h"
#include "platform/shell/ShellTypes.h"
#include "platform/ui/ControlId.h"
#include "strings/VrLink.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr unsigned kBack = CWP_PropertySheetEx::PSWIZB_BACK;
constexpr unsigned kNext = CWP_PropertySheetEx::PSWIZB_NEXT;

constexpr int idFolderBox = 3227;
constexpr int idFavoritesTree = 3003;
constexpr int idNameLabel = 3009;
constexpr int idNameBox = 3008;
constexpr int idDestinationTree = 3057;
constexpr int idMethodText = 3004;
constexpr int txtNotAFolder = IDS_INVALID_FAVORITES_FOLDER;
// Applied twice, as the box's maximum length and again when Name() reads the text.
constexpr int kNameLimit = 64;
constexpr pf::u32 kChooserMode = 3;

// The folder a text names: a placeholder path expanded; empty when it
// names nothing that is there.
QString existingPath(const QString &text)
{
    if (text.isEmpty())
        return {};
    // A relative text is resolved against the process's current directory, and cleanPath folds the
    // rest, so "/a/b/../c" becomes "/a/c". Files pass as well as folders; a caller that needs a
    // folder has to test isDir itself.
    const QString path = GetExpandedPath(text);
    return QFileInfo::exists(path) ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : QString();
}

bool ownFolder(const pf::u8 *absolute)
{
    // Only the last item of the list decides: it must be one of the library's own items and not of
    // a virtual type. A null last item gives false.
    const pf::u8 *last = pf::shell::lastItem(absolute);
    return last && IsLinkItemId(last) && !links::isVirtualType(GetItemType(last));
}

} // namespace

// ---- the favourites folder

CPPIE_FavoritesDir::CPPIE_FavoritesDir(CPS_Folder_ImpExp *sheet)
    : CPPIE_Page(sheet, ImpExpPage::favoritesDir, CPS_Folder_ImpExp::FavoritesDirPage)
{
    SetHeader(QStringLiteral("Import Favorites Source Folder"),
        QStringLiteral("Select folder containing your Favorites or accept the default Favorites folder."));
    m_body->setContentsMargins(12, 10, 12, 10);
    m_body->addWidget(new QLabel(QStringLiteral("Favorites Directory:"), this));
    m_box = new CCtrlXPDropEditWithIcon(this);
    pf::ui::setControlId(m_box, idFolderBox);
    m_box->SetButtonKind(CCtrlDropEditBase::ComboArrow);
    m_box->SetIconAreaWidth(22);
    m_body->addWidget(m_box);
    m_body->addStretch(1);
    m_completion = std::make_unique<CAutoCompleteEdit>();
    m_completion->Bind(m_box, true, 0);
    // Connected before OnInitDialog sets the first text, so that text gets its icon through the
    // same path as typed text.
    connect(m_box, &QLineEdit::textChanged, this, [this](const QString &text) { OnTextChanged(text); });
    connect(m_box, &CCtrlXPDropEditWithIcon::buttonCommand, this, [this] { OnDropButton(); });
}

void CPPIE_FavoritesDir::OnInitDialog()
{
    CPPIE_Page::OnInitDialog();
    // A folder the sheet already holds wins over the default one.
    m_box->setText(
        m_pSheet->m_sFavoritesFolder.isEmpty() ? DefaultFavoritesFolder() : m_pSheet->m_sFavoritesFolder);
}

// Defined here because the header only forward-declares CAutoCompleteEdit, and destroying the
// unique_ptr needs the complete type.
CPPIE_FavoritesDir::~CPPIE_FavoritesDir() = default;

void CPPIE_FavoritesDir::OnTextChanged(const QString &text)
{
    // The icon is feedback only: none for a text that names nothing, else a folder or a file icon.
    // A file gets its icon although OnKillActive will not let it through.
    const QString path = existingPath(text);
    m_box->SetIcon(path.isEmpty()     ? QIcon()
            : QFileInfo(path).isDir() ? style()->standardIcon(QStyle::SP_DirIcon)
                                      : style()->standardIcon(QStyle::SP_FileIcon));
    m_box->update();
}

void CPPIE_FavoritesDir::OnDropButton()
{
    IHostBrowser *host = HostBrowser();
    if (!host)
        return;
    // Stays null when no list comes out of the text; the chooser is then given null instead of a
    // start folder.
    pf::shell::IdList start;
    ParseDisplayNameToPidl(existingPath(m_box->text()), &start);
    const QPoint topLeft = m_box->mapToGlobal(QPoint(0, 0));
    // Screen coordinates, with right and bottom as left plus width and top plus height. A box 300
    // by 22 at (100, 200) gives 100, 200, 400, 222.
    const QRectLike rect { topLeft.x(), topLeft.y(), topLeft.x() + m_box->width(),
        topLeft.y() + m_box->height() };
    // The height left between the box and the lower edge of the page: with the page ending at 520
    // and the box at 222, room is 298.
    const int room = mapToGlobal(QPoint(0, height())).y() - rect.bottom;
    pf::shell::IdList chosen;
    // Anything but S_OK with a list in hand leaves the text as it was.
    if (host->ShowFolderDropDown(
            nullptr, start.isNull() ? nullptr : start.data(), m_box, rect, room, kChooserMode, &chosen)
            != pf::S_OK
        || chosen.isNull())
        return;
    QString path;
    if (!GetAbsolutePidlName(chosen.data(), pf::shell::shgdn::FORPARSING, &path))
        return;
    // Setting the text also renews the icon through textChanged. The sheet learns of the choice
    // only when the page is left.
    m_box->setText(path);
    m_box->selectAll();
    m_box->setFocus();
}

bool CPPIE_FavoritesDir::OnSetActive()
{
    CPPIE_Page::OnSetActive();
    EnableCancel();
    // Next is on whatever the box holds; the text is checked in OnKillActive.
    setButtons(kBack | kNext);
    return true;
}

bool CPPIE_FavoritesDir::OnKillActive()
{
    // Going back skips the checks, so a half-typed path does not hold the user here, and the sheet
    // keeps the folder it had.
    if (m_pSheet->m_state.goingBack)
        return true;
    // Text that names nothing keeps the page without a word.
    const QString path = existingPath(m_box->text());
    if (path.isEmpty())
        return false;
    if (!QFileInfo(path).isDir()) {
        ShowErrorMessage(this, 0, LoadResString(txtNotAFolder), txtNotAFolder);
        return false;
    }
    // Stored in its absolute, cleaned form. CPPIE_Favorites compares this string with the one it
    // was filled for, so "/a/b" and "/a/b/" count as the same folder and do not cause a refill.
    m_pSheet->m_sFavoritesFolder = path;
    return true;
}

// ---- the favourites

CPPIE_Favorites::CPPIE_Favorites(CPS_Folder_ImpExp *sheet)
    : CPPIE_Page(sheet, ImpExpPage::favorites, CPS_Folder_ImpExp::FavoritesPage)
{
    SetHeader(QStringLiteral("Import Favorites Source Item"),
        QStringLiteral("Select which Folder or Link you want to import from."));
    m_tree = new CFavoritesTree(this);
    pf::ui::setControlId(m_tree, idFavoritesTree);
    m_body->addWidget(m_tree, 1);
}

bool CPPIE_Favorites::OnSetActive()
{
    CPPIE_Page::OnSetActive();
    EnableCancel();
    const QString folder = m_pSheet->m_sFavoritesFolder;
    // Coming back with the same folder keeps the tree and its selection. m_filled is needed beside
    // the path because an empty folder string would equal the initial m_filledFor and the first
    // fill would be skipped.
    if (!m_filled || folder != m_filledFor) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (QTreeWidgetItem *root = m_tree->SetRoot(folder))
            m_tree->setCurrentItem(root);
        QApplication::restoreOverrideCursor();
        m_filledFor = folder;
        m_filled = true;
    }
    // An empty tree offers nothing to import, so only Back remains.
    setButtons(m_tree->topLevelItemCount() > 0 ? kBack | kNext : kBack);
    return true;
}

// Copies the record of the current row. On false *item is left untouched, so the result has to be
// tested before the item is used.
bool CPPIE_Favorites::Selected(FavoriteItem *item) const
{
    const FavoriteItem *record = CFavoritesTree::Record(m_tree->currentItem());
    if (!record)
        return false;
    *item = *record;
    return true;
}

// ---- the destination

CPPIE_Destination::CPPIE_Destination(CPS_Folder_ImpExp *sheet)
    : CPPIE_Page(sheet, ImpExpPage::destination, CPS_Folder_ImpExp::DestinationPage)
{
    SetHeader(QStringLiteral("Import Favorites Destination Folder"),
        QStringLiteral("Select where you would like to import."));
    auto *line = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Na&me:"), this);
    pf::ui::setControlId(label, idNameLabel);
    m_name = new QLineEdit(this);
    pf::ui::setControlId(m_name, idNameBox);
    m_name->setMaxLength(kNameLimit);
    label->setBuddy(m_name);
    line->addWidget(label);
    line->addSpacing(10);
    line->addWidget(m_name, 1);
    m_body->addLayout(line);
    m_tree = new CShellTreeCtrl(this);
    pf::ui::setControlId(m_tree, idDestinationTree);
    m_body->addWidget(m_tree, 1);
    // This fires for setText in code as well as for typing, which is why OnSetActive clears the
    // flag after it sets the default.
    connect(m_name, &QLineEdit::textChanged, this, [this] { m_bNameEdited = true; });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });
}

void CPPIE_Destination::OnInitDialog()
{
    CPPIE_Page::OnInitDialog();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CPS_Folder_ImpExp *sheet = m_pSheet;
    // Installed before the tree is filled. The lambda holds the sheet and not a copy of the
    // action, so m_nAction is read at each call; for actions other than actionImportFavorites it
    // accepts every item.
    m_tree->SetFilter(
        [sheet](void *, const pf::u8 *absolute) {
            return sheet->m_nAction != actionImportFavorites || ownFolder(absolute);
        },
        nullptr);
    m_tree->InitShellTree();
    const pf::shell::IdList &start = m_pSheet->m_pidlStart;
    // A start list that is null or has at most one item names no folder below the root, so null is
    // passed in its place.
    FillLinksFolderTree(m_tree, start.isNull() || start.count() <= 1 ? nullptr : start.data());
    QApplication::restoreOverrideCursor();
}

bool CPPIE_Destination::OnSetActive()
{
    CPPIE_Page::OnSetActive();
    EnableCancel();
    // Until the user edits the name, each visit puts the default back, in the sheet's state and in
    // the box. ResetName() brings this behaviour back after an edit.
    if (!m_bNameEdited) {
        m_pSheet->m_state.newName = QStringLiteral("Favorites");
        m_name->setText(m_pSheet->m_state.newName);
        // Has to follow setText, whose textChanged signal has just set the flag to true. Without
        // this the default would count as the user's own name.
        m_bNameEdited = false;
    }
    UpdateButtons();
    return true;
}

QString CPPIE_Destination::Name() const
{
    return m_name->text().left(kNameLimit);
}

pf::ComPtr<CSF_Node> CPPIE_Destination::SelectedNode() const
{
    return LinkFolderOfList(m_tree->currentList());
}

void CPPIE_Destination::UpdateButtons()
{
    // The tree's current item can change while it is being filled or while another page is shown;
    // the sheet's buttons then belong to that other page.
    if (m_pSheet->GetActivePage() != this)
        return;
    const pf::shell::IdList list = m_tree->currentList();
    // Next needs a folder of the library below its root. The null test comes first because
    // ownFolder is handed the list's data.
    const bool own = !list.isNull() && list != LinksRootIdList() && ownFolder(list.data());
    setButtons(own ? kBack | kNext : kBack);
}

// ---- the name collision

CPPIE_Method::CPPIE_Method(CPS_Folder_ImpExp *sheet)
    : CPPIE_Page(sheet, ImpExpPage::method, CPS_Folder_ImpExp::MethodPage)
{
    SetHeader(QStringLiteral("Import Favorites - Name Collision"), QString());
    m_body->setContentsMargins(10, 20, 10, 10);
    m_text = new QLabel(this);
    pf::ui::setControlId(m_text, idMethodText);
    m_text->setWordWrap(true);
    m_body->addWidget(m_text);
    m_body->addSpacing(10);
    // Each id serves three times: as the control id, as the id in the button group and as the
    // value stored in m_nImportMethod.
    const struct
    {
        int id;
        const char *text;
    } methods[] = {
        { importAddNew, "&Add new item(s), existing items will not be updated" },
        { importUpdate, "Add new item(s) and &update existing items" },
        { importReplace, "&Remove all items from this folder and add all items" },
    };
    auto *group = new QButtonGroup(this);
    for (const auto &m : methods) {
        auto *radio = new QRadioButton(QString::fromUtf8(m.text), this);
        pf::ui::setControlId(radio, m.id);
        group->addButton(radio, m.id);
        m_body->addWidget(radio);
        m_radios.append(radio);
    }
    m_body->addStretch(1);
    // idClicked comes from clicks and not from setChecked, so restoring the choice in OnSetActive
    // does not write to the sheet.
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { m_pSheet->m_nImportMethod = id; });
}

bool CPPIE_Method::OnSetActive()
{
    CPPIE_Page::OnSetActive();
    // The name may have changed since the page was last shown.
    m_text->setText(
        QStringLiteral("Folder with the name \"%1\" already exist. \nGo back to select other name "
                       "and/or location or select one from the import methods:")
            .arg(m_pSheet->m_state.newName));
    // The group is exclusive: setChecked(false) on the checked button has no effect, and checking
    // the matching one releases it. The loop therefore works in any order of the buttons.
    for (QRadioButton *radio : m_radios)
        radio->setChecked(pf::ui::controlId(radio) == m_pSheet->m_nImportMethod);
    setButtons(kBack | kNext);
    return true;
}
