/*
 * Edits a shortcut to a shell folder, whose target is kept either as a path in m_strLink
 * (nodeDesktopShortcut) or as an item list in text form in m_strIdListText (nodeVirtualFolder).
 * Browsing picks the form in TakeTarget; typing drops the list, which would no longer match the
 * text, and ApplyChanges then settles the form again. The sheet holds its own copy of the node
 * type, so each change of form is passed on to it. A suggested name follows the target until
 * m_bNameTyped says that the name is the user's.
 */
#include "links/views/sheets/PPF_Virtual.h"

#include "links/core/LinkItemId.h"
#include "links/core/LinkLibrary.h"
#include "links/core/LinkPaths.h"
#include "links/core/LinkPidl.h"
#include "links/core/LinkText.h"
#include "links/core/LinkUtilities.h"
#include "links/core/SF_Node.h"
#include "links/views/NodeNameCheck.h"
#include "links/views/sheets/FolderSheet.h"
#include "links/views/sheets/LocationPage.h"
#include "platform/com/ComPtr.h"
#include "platform/shell/Shell.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/views/BrowseForFolder.h"
#include "platform/ui/MessageBox.h"
#include "strings/VrLink.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using pf::shell::IdList;

namespace {

constexpr int kLinkTo = IDS_LINK_TO;
constexpr int kNewShortcutCaption = IDS_NEW_SHORTCUT;
constexpr int kShortcutType = IDS_SHORTCUT_TYPE;
constexpr int kLoop = IDS_SHORTCUT_LOOP;
constexpr int kIncorrect = IDS_SHORTCUT_INCORRECT;
constexpr int kChooseDirectory = IDS_CHOOSE_DIRECTORY;
constexpr int kBadCharacters = IDS_LINK_BAD_CHARACTERS;
constexpr int kInvalidVirtualLink = IDS_INVALID_VIRTUAL_LINK;
constexpr int kPropertiesSuffix = IDS_PROPERTIES_SUFFIX;

// The characters no link may hold. The Part's list has "/" too, the
// separator of the system it was written for; here "/" separates paths.
bool hasBadCharacter(const QString &link)
{
    for (QChar c : link)
        if (c == u'*' || c == u'?' || c == u'"' || c == u'<' || c == u'>' || c == u'|')
            return true;
    return false;
}

IdList targetOf(const QString &idListText, const QString &link)
{
    // A stored list wins, and `link` is then not looked at. Otherwise the text is parsed as a
    // display name, and last of all sought among the desktop's items. Callers pass an empty list
    // text to force the lookup by name.
    if (!idListText.isEmpty())
        return PidlFromText(idListText.toLatin1());
    IdList list;
    if (pf::succeeded(ParseDisplayNameToPidl(link, &list)) && !list.isNull())
        return list;
    return FindDesktopItemByName(link);
}

} // namespace

// Returns 0 for a target that fits, 1 for one inside the links namespace, which would lead back
// into itself, and 4 for one that cannot be used. A null target gives 0, a null node list with a
// target gives 4.
int CheckVirtualTarget(const pf::u8 *nodeList, const pf::u8 *target)
{
    if (!target)
        return 0;
    if (!nodeList)
        return 4;
    const IdList root = LinksRootIdList();
    if (pf::shell::listStartsWith(target, root.data()))
        return 1;
    const pf::u8 *last = pf::shell::lastItem(target);
    // A link item is refused even when its list does not begin with the root's, as when it is
    // reached by another route.
    if (last && IsLinkItemId(last))
        return 4;
    pf::shell::IShellFolder *parent = nullptr;
    IdList item;
    if (!BindToParentFolder(target, &parent, &item) || !parent)
        return 4;
    // The parent arrives with a reference that is ours to release; adopting it covers each return
    // below.
    auto folder = pf::ComPtr<pf::shell::IShellFolder>::adopt(parent);
    // The mask works both ways: it goes in holding the bit asked about and comes back with that
    // bit only if the item is a folder.
    pf::u32 attributes = pf::shell::sfgao::FOLDER;
    const pf::u8 *items[] = { item.data() };
    if (pf::failed(folder->GetAttributesOf(1, items, &attributes)))
        return 4;
    return (attributes & pf::shell::sfgao::FOLDER) ? 0 : 4;
}

CPPF_Virtual::CPPF_Virtual(QWidget *parent)
    : CPPF_GeneralCommon(parent)
{
    // No script and no link tools but the folder browser.
    m_script->hide();
    // The label is found by its exact caption, ampersand included, so a new caption in the base
    // page has to be changed here too.
    for (QLabel *label : findChildren<QLabel *>())
        if (label->text() == QStringLiteral("&Script:"))
            label->hide();
    // Tool 0 stays visible as the folder browser.
    for (int i = 1; i < 4; ++i)
        m_tools[i]->hide();
}

QString CPPF_Virtual::MakeDefaultName(const pf::u8 *absolute)
{
    QString name;
    // A target that is null or has no name gets the bare prefix as its default.
    if (!absolute || !GetAbsolutePidlName(absolute, pf::shell::shgdn::FORPARSING | 0x4000, &name)
        || name.isEmpty())
        return LoadResString(kLinkTo);
    name.remove(u':');
    name.remove(u'\\');
    // A path's own separators are no part of a name here.
    name.replace(u'/', u' ');
    // A name of "/home/docs" becomes " home docs" above, simplified() drops the leading blank, and
    // the result is the prefix followed by "home docs". The limit of 64 characters counts the
    // prefix too.
    return (LoadResString(kLinkTo) + u' ' + name.simplified()).left(64);
}

void CPPF_Virtual::LoadFromNode(const CSF_Node *node)
{
    CPPF_GeneralCommon::LoadFromNode(node);
    if (!node)
        return;
    if (m_wNodeType == links::nodeVirtualFolder) {
        // The node's location has two meanings: the text of an item list for a virtual folder, a
        // path for other types. The user sees a path in both cases, so the list is turned into
        // one.
        m_strIdListText = node->m_strLocation;
        QString path;
        // If the target can no longer be named, the link box is empty but the list text is kept,
        // so the stored target is not lost.
        if (GetAbsolutePidlName(
                PidlFromText(m_strIdListText.toLatin1()).data(), pf::shell::shgdn::FORPARSING, &path))
            m_strLink = path;
        else
            m_strLink.clear();
    } else {
        m_strLink = node->m_strLocation.left(259);
    }
}

void CPPF_Virtual::OnInitDialog()
{
    CPPF_GeneralCommon::OnInitDialog();
    m_type->clear();
    m_type->addItem(LoadResString(kShortcutType));
    m_type->setCurrentIndex(0);
    m_type->setEnabled(false);
    m_link->setMaxLength(259);
    m_completion.Bind(m_link, false, 0);
    // Drops what the base page connected to this button; otherwise a click would run that handler
    // as well as the folder browser.
    disconnect(m_tools[0], nullptr, this, nullptr);
    connect(m_tools[0], &QToolButton::clicked, this, [this] { OnBrowseFolder(); });
    // textEdited reports typing only, not setText, so a link filled in by TakeTarget does not
    // throw away the list that came with it.
    connect(m_link, &QLineEdit::textEdited, this, [this] { OnLinkEdited(); });
    connect(m_name, &QLineEdit::textEdited, this, [this] {
        if (!m_bBrowsing)
            m_bNameTyped = true;
        EnableSheetButtons();
    });
    if (m_pSheet && m_pSheet->m_bNewItem) {
        if (!m_strIdListText.isEmpty()) {
            // The suggestion is set without telling those who listen to the name box. m_bNameTyped
            // stays false, so a later change of the link can still replace it.
            const QSignalBlocker block(m_name);
            m_name->setText(MakeDefaultName(PidlFromText(m_strIdListText.toLatin1()).data()));
        } else {
            UpdateDefaultName();
        }
        m_pSheet->SetTitle(LoadResString(kNewShortcutCaption));
    } else {
        // A stored node's name counts as typed, so changing its link does not rename it.
        m_bNameTyped = true;
        if (m_pSheet)
            m_pSheet->SetTitle(m_strName + LoadResString(kPropertiesSuffix));
    }
    // Nothing changed yet: OK by the link, Apply not.
    EnableSheetButtons(false);
}

void CPPF_Virtual::EnableSheetButtons(bool applyAllowed)
{
    const bool any = !m_link->text().isEmpty();
    if (!m_pSheet)
        return;
    if (QPushButton *ok = m_pSheet->button(pf::ui::IDOK))
        ok->setEnabled(any);
    // A new item has no node of its own yet, so Apply stays off for it and only OK can finish the
    // sheet.
    if (QPushButton *apply = m_pSheet->button(pf::ui::PropertySheet::ID_APPLY_NOW))
        apply->setEnabled(applyAllowed && any && !m_pSheet->m_bNewItem);
}

void CPPF_Virtual::OnLinkEdited()
{
    // The list has to go before the name is suggested, because UpdateDefaultName prefers it to the
    // text and would name the old target.
    m_strIdListText.clear();
    m_strLink = m_link->text().left(259);
    UpdateDefaultName();
    EnableSheetButtons();
}

void CPPF_Virtual::UpdateDefaultName()
{
    if (m_bNameTyped)
        return;
    m_bBrowsing = true;
    QString name;
    if (!m_strIdListText.isEmpty())
        name = MakeDefaultName(PidlFromText(m_strIdListText.toLatin1()).data());
    else if (!m_strLink.isEmpty())
        name = MakeDefaultName(targetOf({}, m_strLink).data());
    else
        name = LoadResString(kLinkTo);
    m_name->setText(name);
    m_bBrowsing = false;
}

void CPPF_Virtual::TakeTarget(const IdList &absolute)
{
    QString path;
    if (absolute.isNull() || !GetAbsolutePidlName(absolute.data(), pf::shell::shgdn::FORPARSING, &path))
        return;
    m_bBrowsing = true;
    QString contracted = path;
    // A path that has a placeholder form is kept in that form, as a path, and needs no list. Any
    // other target is kept as a list, with the path only for show.
    if (ResolvePathAliasesInPlace(contracted) && contracted != path) {
        m_wNodeType = links::nodeDesktopShortcut;
        m_link->setText(contracted);
        m_strIdListText.clear();
    } else {
        m_link->setText(path);
        m_strIdListText = QString::fromLatin1(PidlToText(absolute.data()));
        m_wNodeType = links::nodeVirtualFolder;
    }
    if (m_pSheet)
        m_pSheet->m_wNodeType = m_wNodeType;
    // Read back from the box, which cuts the text at 259 characters; a longer target is still
    // whole in the list text.
    m_strLink = m_link->text();
    m_link->selectAll();
    m_link->setFocus(Qt::OtherFocusReason);
    if (!m_bNameTyped)
        m_name->setText(MakeDefaultName(absolute.data()));
    m_bBrowsing = false;
    EnableSheetButtons();
}

void CPPF_Virtual::OnBrowseFolder()
{
    pf::shell::BrowseInfo info;
    info.owner = this;
    info.title = LoadResString(kChooseDirectory);
    // The dialog opens at the present target, whether browsed or typed; if that cannot be
    // resolved, no selection is set. The callback holds its own copy of the list.
    const IdList current = targetOf(m_strIdListText, m_link->text());
    info.callback = [current](pf::shell::IBrowseControl &dialog, pf::u32 msg, const pf::u8 *selection) {
        if (msg == pf::shell::bffm::INITIALIZED) {
            if (!current.isNull())
                dialog.setSelection(current.data());
            return;
        }
        // Neither the namespace's root nor one of its items.
        const pf::u8 *last = selection ? pf::shell::lastItem(selection) : nullptr;
        dialog.enableOk(selection && !(last && IsLinkItemId(last)) && !IsNamespaceRootPidl(selection));
    };
    const IdList chosen = pf::shell::browseForFolder(info);
    if (!chosen.isNull())
        TakeTarget(chosen);
}

// Settles the target's form first, then the texts and the icon, and creates or changes the node
// last. False means that nothing was accepted, and most failures put the focus on the box to
// correct.
bool CPPF_Virtual::ApplyChanges()
{
    CPS_Folder_Common *sheet = m_pSheet;
    QWidget *owner = sheet ? static_cast<QWidget *>(sheet) : window();
    const auto focusLink = [&] {
        // The page must be the active one first, since a box on a hidden page cannot take the
        // focus.
        if (sheet && sheet->GetActivePage() != this)
            sheet->SetActivePage(this);
        m_link->setFocus(Qt::OtherFocusReason);
    };
    m_strLink = m_link->text();
    if (hasBadCharacter(m_strLink)) {
        ShowErrorMessage(
            owner, -1, links::fillFields(LoadResString(kBadCharacters), { m_strLink }), kBadCharacters);
        focusLink();
        return false;
    }
    // A placeholder path, or one that has a placeholder form, or an existing
    // path is kept as a path; anything else as an item list.
    QString contracted = m_strLink;
    // The order matters. Text starting with "%" is kept as it stands; a path that can be
    // contracted is replaced by its placeholder form; an existing path stays a path only if no
    // browsed list goes with it. What is left becomes an item list.
    if (m_strLink.startsWith(u'%')) {
        m_wNodeType = links::nodeDesktopShortcut;
    } else if (ResolvePathAliasesInPlace(contracted) && contracted != m_strLink) {
        m_strLink = contracted;
        m_wNodeType = links::nodeDesktopShortcut;
    } else if (m_strIdListText.isEmpty() && !m_strLink.isEmpty() && QFileInfo::exists(m_strLink)) {
        m_wNodeType = links::nodeDesktopShortcut;
    } else {
        m_wNodeType = links::nodeVirtualFolder;
    }
    if (sheet)
        sheet->m_wNodeType = m_wNodeType;
    // Only typed text gets here without a list. It is resolved now, because a virtual folder is
    // stored by its list and not by its text.
    if (m_wNodeType == links::nodeVirtualFolder && m_strIdListText.isEmpty()) {
        const IdList list = targetOf({}, m_strLink);
        if (list.isNull()) {
            ShowErrorMessage(owner, -1, links::fillFields(LoadResString(kInvalidVirtualLink), { m_strLink }),
                kInvalidVirtualLink);
            focusLink();
            return false;
        }
        m_strIdListText = QString::fromLatin1(PidlToText(list.data()));
    }
    m_strName = m_name->text();
    m_strComment = m_comment->text();
    m_strTooltip = m_tooltip->text();
    if (!CheckNodeName(owner, m_strName)) {
        if (sheet)
            sheet->SetActivePage(this);
        m_name->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (!SaveIconFile())
        return false;
    // A location page takes over only if it was opened and a folder was chosen there. Otherwise a
    // new item goes into the sheet's m_pNode below.
    if (sheet && sheet->m_bNewItem && sheet->m_pLocation && sheet->m_pLocation->isInitialized()
        && sheet->m_pLocation->HasChosenFolder())
        return sheet->m_pLocation->CreateNode();
    // The list text is passed on only for a virtual folder. For a path it may still describe an
    // earlier target, and targetOf would prefer it.
    const IdList target
        = targetOf(m_wNodeType == links::nodeVirtualFolder ? m_strIdListText : QString(), m_strLink);
    if (target.isNull()) {
        ShowErrorMessage(owner, -1, links::fillFields(LoadResString(kInvalidVirtualLink), { m_strLink }),
            kInvalidVirtualLink);
        focusLink();
        return false;
    }
    // For a new item this is the list of the folder that will hold it, for an existing one its
    // own.
    const IdList nodeList = sheet && sheet->m_pNode ? sheet->m_pNode->GetAbsoluteIdList() : IdList();
    switch (CheckVirtualTarget(nodeList.data(), target.data())) {
    case 1:
        ShowErrorMessage(owner, -1, LoadResString(kLoop), kLoop);
        focusLink();
        return false;
    case 4:
        ShowErrorMessage(owner, -1, LoadResString(kIncorrect), kIncorrect);
        focusLink();
        return false;
    default:
        break;
    }
    if (!sheet || !sheet->m_pNode)
        return true;
    // The two calls report in opposite ways: CreateChildFromSheet gives 0 on success,
    // ApplyProperties a value other than 0.
    bool ok;
    if (sheet->m_bNewItem)
        ok = sheet->CreateChildFromSheet(sheet->m_pNode.get(), owner, m_wNodeType) == 0;
    else
        ok = sheet->m_pNode->ApplyProperties(owner, sheet->Values()) != 0;
    if (!ok) {
        sheet->SetActivePage(this);
        m_name->setFocus(Qt::OtherFocusReason);
    }
    return ok;
}
