/*
 * Stands for a shell item on a toolbar and, as a drop-down, leads the way to a folder's listing.
 * The item is copied in, its icon is looked up once and kept, and a drawing function picks the
 * icon anew at each paint. A drop-down holds one placeholder entry, so a non-empty command list is
 * what marks it here. Opening the pop-up first records the folder in a static shared by all these
 * buttons, then builds the menu.
 */
#include "desktop/toolbars/QXHUserCmdDropDownMenuButton.h"

#include "desktop/toolbars/QXHUserTool.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "platform/serial/Archive.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/bars/ToolBar.h"
#include "platform/ui/menu/Menu.h"

#include <QPainter>

using namespace pf::ui;

PF_IMPLEMENT_SERIAL(CQXHUserCmdDropDownMenuButton, CQXHToolbarMenuButton, 1)

namespace {
IdList &dropDownFolder()
{
    static IdList folder;
    return folder;
}
} // namespace

std::unique_ptr<Menu> MakeUserCommandPopup(unsigned placeholder)
{
    auto popup = std::make_unique<Menu>();
    popup->append(mf::STRING, placeholder, QStringLiteral("Dropdown User Command dummy"));
    return popup;
}

pidl_t CQXHUserCmdDropDownMenuButton::currentDropDownFolder()
{
    return dropDownFolder().isNull() ? nullptr : dropDownFolder().data();
}

void CQXHUserCmdDropDownMenuButton::setCurrentDropDownFolder(pidl_t folder)
{
    // The copy is owned here, so the folder outlives the button or tool it came from. A pointer
    // from currentDropDownFolder holds only until the next call of this method.
    dropDownFolder() = folder ? PidlCopy(folder) : IdList();
}

CQXHUserCmdDropDownMenuButton::CQXHUserCmdDropDownMenuButton()
{
    lookUpImage();
}

CQXHUserCmdDropDownMenuButton::CQXHUserCmdDropDownMenuButton(unsigned id, const QString &text, pidl_t item,
    bool dropDown, bool keepImage, bool opensItself, unsigned placeholder)
    : CQXHToolbarMenuButton(id, nullptr, -1, text)
    , m_bOpensItself(opensItself)
{
    if (item)
        m_itemList = PidlCopy(item);
    lookUpImage();
    if (dropDown)
        SetDropDown(true, placeholder);
    m_userButton = false;
    // The tool's or the item's icon takes the kit image's place.
    m_showImage = true;
    m_image = 0;
}

void CQXHUserCmdDropDownMenuButton::lookUpImage()
{
    // 0 says only that there is an item, it is no index into an image list.
    m_iImage = m_itemList.isNull() ? -1 : 0;
    m_icon = QIcon();
    if (!m_itemList.isNull()) {
        const QString path = GetPidlPath(m_itemList.data());
        m_icon = IsPidlFolder(m_itemList.data()) ? FolderIcon() : ItemTypeIcon(path);
    }
    // The function captures this, so each button needs its own and CopyFrom must not carry it
    // over. It asks iconToDraw at paint time, which is why a later SetItem needs no new one.
    if (!m_drawer) {
        m_drawer = [this](QPainter &p, QRect cell, int, bool disabled, bool) {
            const QIcon icon = iconToDraw();
            if (!icon.isNull())
                icon.paint(&p, cell, Qt::AlignCenter, disabled ? QIcon::Disabled : QIcon::Normal);
        };
    }
}

void CQXHUserCmdDropDownMenuButton::SetItem(pidl_t item)
{
    m_itemList = item ? PidlCopy(item) : IdList();
    lookUpImage();
}

void CQXHUserCmdDropDownMenuButton::SetDropDown(bool dropDown, unsigned placeholder)
{
    if (dropDown) {
        const std::unique_ptr<Menu> popup = MakeUserCommandPopup(placeholder);
        m_menuOnly = CZRO_ToolbarManager::IsPopupOnlyCommand(m_id);
        CreateFromMenu(popup.get());
        m_menuMode = true;
        m_drawArrow = true;
    } else {
        clearCommands();
        m_menuMode = false;
        m_drawArrow = false;
        m_menuOnly = false;
    }
    // The bar has the last word on the modes set above: on an ordinary toolbar menu mode goes back
    // to false and just the arrow stays.
    if (parentBar())
        OnChangeParentWnd(parentBar());
}

void CQXHUserCmdDropDownMenuButton::CopyFrom(const ToolbarButton &src)
{
    CQXHToolbarMenuButton::CopyFrom(src);
    const auto *other = dynamic_cast<const CQXHUserCmdDropDownMenuButton *>(&src);
    if (!other)
        return;
    m_itemList = other->m_itemList;
    m_iImage = other->m_iImage;
    m_bOpensItself = other->m_bOpensItself;
}

void CQXHUserCmdDropDownMenuButton::Serialize(pf::Archive &ar)
{
    CQXHToolbarMenuButton::Serialize(ar);
    if (ar.IsStoring()) {
        // The flag goes out before the list, and reading relies on that order: a 0 means that no
        // list bytes follow.
        ar << pf::i32(m_itemList.isNull() ? 0 : 1);
        if (!m_itemList.isNull())
            WritePidl(ar, m_itemList.data());
        return;
    }
    pf::i32 has = 0;
    ar >> has;
    m_itemList = has ? ReadPidl(ar) : IdList();
    lookUpImage();
}

void CQXHUserCmdDropDownMenuButton::SetImage(int image)
{
    if (m_userButton)
        m_userImage = image;
    else
        m_image = image;
}

void CQXHUserCmdDropDownMenuButton::OnChangeParentWnd(ToolBar *parent)
{
    // Calls ToolbarButton directly and passes over the menu button's own version, since the modes
    // are settled below.
    ToolbarButton::OnChangeParentWnd(parent);
    const bool entries = !m_commands.empty();
    if (parent && parent->IsMenuBar()) {
        m_menuMode = entries;
        m_drawArrow = false;
        m_showText = m_showText || BarKit::instance().isCustomizeMode();
    } else if (parent && parent->IsPopupMenuBar()) {
        m_showText = true;
        // In a pop-up an item with id 0 counts as a sub-menu even without entries, though it then
        // gets no arrow.
        m_menuMode = m_id == 0 || entries;
        m_drawArrow = entries;
    } else {
        m_menuMode = false;
        m_drawArrow = entries;
    }
}

QIcon CQXHUserCmdDropDownMenuButton::iconToDraw() const
{
    UserToolsManager *tools = BarKit::instance().userTools();
    if (auto *tool = tools ? dynamic_cast<CQXHUserTool *>(tools->findTool(m_id)) : nullptr) {
        // The tool's icon goes before the button's own, and one not yet loaded is fetched here at
        // the first paint.
        if (tool->icon().isNull())
            tool->SetToolIcon();
        return tool->icon();
    }
    return m_icon;
}

std::unique_ptr<Menu> CQXHUserCmdDropDownMenuButton::CreateMenu() const
{
    UserToolsManager *tools = BarKit::instance().userTools();
    auto *tool = tools ? dynamic_cast<CQXHUserTool *>(tools->findTool(m_id)) : nullptr;
    pidl_t folder = tool ? tool->GetItem() : nullptr;
    // Must come before the menu is built. When neither tool nor button has an item, null clears
    // the record, so the folder of an earlier drop-down is not left in it.
    setCurrentDropDownFolder(folder ? folder : item());
    return CQXHToolbarMenuButton::CreateMenu();
}
