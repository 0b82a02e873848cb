/*
 * Two trees feed one candidate: a change of selection or tab reads the visible tree, turns its
 * selection into an absolute id list and passes it to setCandidate, which sets m_target and the OK
 * button together. The links tree supplies its list directly, while a desktop section is first
 * mapped to its feed group through the library's root. Section items are filled on expansion, so a
 * search for a group has to open items as it goes. accept stores the target in a static list, from
 * which the next dialog's constructor picks its starting tab and item.
 */
#include "links/wizards/CopyMoveHeadlinesDlg.h"

#include "desktop/content/IDesktopSectionService.h"
#include "desktop/controls/CtrlCaptionStatic.h"
#include "desktop/objects/IDesktopObject.h"
#include "interfaces/IHostBrowser.h"
#include "links/core/IconFiles.h"
#include "links/core/LinkItemId.h"
#include "links/core/LinkLibrary.h"
#include "links/core/LinkUtilities.h"
#include "links/core/NodeTypes.h"
#include "links/core/SF_Node.h"
#include "links/core/SF_Top.h"
#include "links/views/ShellTreeCtrl.h"
#include "links/views/sheets/LocationPage.h"
#include "links/wizards/WizardParts.h"
#include "platform/image/ImageList.h"
#include "platform/shell/Shell.h"
#include "platform/shell/ShellTypes.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"
#include "strings/VrLink.h"

#include <QDialogButtonBox>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

using pf::shell::IdList;

namespace {

constexpr pf::u32 kHoldsRssContainer = 0x20000400;
constexpr int kNameLimit = 259;
constexpr int txtCopyCaption = IDS_COPY_HEADLINES, txtMoveCaption = IDS_MOVE_HEADLINES,
              txtCopyHeader = IDS_COPY_HEADLINES_INFO, txtMoveHeader = IDS_MOVE_HEADLINES_INFO;
const QString kSectionsCategory = QStringLiteral("VD_Sections");

// An item of the sections tree: its desktop object, referenced while the
// item lives.
class SectionItem : public QTreeWidgetItem
{
public:
    explicit SectionItem(IDesktopObject *object)
        : m_object(object)
    {
    }
    IDesktopObject *object() const { return m_object.get(); }
    bool expandedOnce = false;

private:
    pf::ComPtr<IDesktopObject> m_object;
};

QString nameOf(IDesktopObject *object)
{
    // One byte more than the limit given to GetName and zeroed throughout, so even 259 bytes
    // written without a terminator end in a null.
    char buffer[kNameLimit + 1] = {};
    if (pf::failed(object->GetName(buffer, kNameLimit)))
        return {};
    return QString::fromUtf8(buffer);
}

// The query is a negative one: 0 means the object does not lack the kind, so it passes.
bool canHoldContainer(IDesktopObject *object)
{
    return object->HasNoneOfKind(kHoldsRssContainer) == 0;
}

// Finds the icon by its GUID in the host's small image list. A null host, a failed call, a missing
// list or an index outside 0 to count - 1 gives an empty icon, and the item then shows its text
// alone.
QIcon iconOf(IHostBrowser *host, IDesktopObject *object)
{
    pf::Guid icon;
    if (!host || pf::failed(object->GetIconGuid(&icon)))
        return {};
    void *large = nullptr;
    void *small = nullptr;
    pf::i32 index = -1;
    if (host->GetStoreIcon(nullptr, &large, &small, &icon, &index, false) != pf::S_OK || !small || index < 0)
        return {};
    const auto *list = static_cast<const pf::image::ImageList *>(small);
    return index < list->count() ? QIcon(QPixmap::fromImage(list->icon(index))) : QIcon();
}

} // namespace

// ---- the sections tree

CSectionsTreeCtrl::CSectionsTreeCtrl(QWidget *parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setRootIsDecorated(true);
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) { expandFirstTime(item); });
}

CSectionsTreeCtrl::~CSectionsTreeCtrl()
{
    // Deletes the items while the derived tree still exists, which releases the desktop objects
    // they reference before the base destructor runs.
    clear();
}

QString CSectionsTreeCtrl::noSectionText()
{
    return QStringLiteral("There is no one section of RSS Container type!");
}

IDesktopObject *CSectionsTreeCtrl::objectOf(const QTreeWidgetItem *item)
{
    // The placeholder and the "no section" line are plain items, so the cast gives null for them,
    // as it does for a null item. Callers rely on that null to recognise a line without a desktop
    // object.
    const auto *section = dynamic_cast<const SectionItem *>(item);
    return section ? section->object() : nullptr;
}

QTreeWidgetItem *CSectionsTreeCtrl::addObject(QTreeWidgetItem *parent, IDesktopObject *object)
{
    auto *item = new SectionItem(object);
    item->setText(0, nameOf(object));
    item->setIcon(0, iconOf(m_host, object));
    if (parent)
        parent->addChild(item);
    else
        addTopLevelItem(item);
    // A placeholder, so the item can be opened.
    item->addChild(new QTreeWidgetItem(QStringList { QStringLiteral("Dummy") }));
    return item;
}

void CSectionsTreeCtrl::Fill(IHostBrowser *host)
{
    clear();
    // Stored before the first addObject, which asks this host for the icon, and used again
    // whenever an item is first expanded. It is a plain pointer, so the host has to stay alive as
    // long as items can be opened.
    m_host = host;
    void *raw = nullptr;
    if (!host || pf::failed(host->QueryService(IID_IDesktopSectionService, &raw)) || !raw)
        return;
    // The ComPtr takes over the reference that QueryService handed out, so it is given back on
    // each of the return paths below.
    auto service = pf::ComPtr<pf::IUnknown>::adopt(static_cast<pf::IUnknown *>(raw));
    void *desktopRaw = nullptr;
    if (pf::failed(service->QueryInterface(IID_IDesktopObject, &desktopRaw)) || !desktopRaw)
        return;
    auto desktop = pf::ComPtr<IDesktopObject>::adopt(static_cast<IDesktopObject *>(desktopRaw));
    QTreeWidgetItem *root = addObject(nullptr, desktop.get());
    // A desktop that cannot hold a container loses its placeholder, so there is nothing to open,
    // and the explanation follows as a second root item without an object.
    if (!canHoldContainer(desktop.get())) {
        qDeleteAll(root->takeChildren());
        addTopLevelItem(new QTreeWidgetItem(QStringList { noSectionText() }));
    }
}

void CSectionsTreeCtrl::expandFirstTime(QTreeWidgetItem *item)
{
    auto *section = dynamic_cast<SectionItem *>(item);
    if (!section || section->expandedOnce)
        return;
    // Set before the children are read, so an item whose children all fail the test is not queried
    // again when it is next opened.
    section->expandedOnce = true;
    qDeleteAll(item->takeChildren());
    IDesktopObject *object = section->object();
    const pf::i32 count = object->GetChildCount();
    for (pf::i32 i = 0; i < count; ++i) {
        IDesktopObject *child = nullptr;
        // Children that cannot hold a container are left out together with everything below them.
        if (pf::succeeded(object->GetChild(i, &child)) && child && canHoldContainer(child))
            addObject(item, child);
    }
}

// Looks up the group in the root's VD_Sections category under the section's GUID, written as text
// by IconKeyOf. The result is a null list when there is no section, no library root, no GUID or no
// stored group, and setCandidate turns a null list into a disabled OK button.
IdList CSectionsTreeCtrl::FeedGroupOf(IDesktopObject *section)
{
    pf::Guid guid;
    CSF_Top *root = linkLibrary().g_pRoot;
    if (!section || !root || pf::failed(section->GetGuid(&guid)))
        return {};
    const QByteArray category = kSectionsCategory.toUtf8();
    const QByteArray name = IconKeyOf(guid).toUtf8();
    pf::u8 *list = nullptr;
    if (root->GetSectionFeedIdList(category.constData(), name.constData(), &list) != pf::S_OK || !list)
        return {};
    return IdList::adopt(list);
}

// Searches depth first, testing the item itself before its children. A hit leaves the path down to
// it open, while a miss puts the item's expansion back as it was.
QTreeWidgetItem *CSectionsTreeCtrl::findBelow(QTreeWidgetItem *item, const IdList &group)
{
    const IdList own = FeedGroupOf(objectOf(item));
    // The null test keeps an item without a feed group from matching a null list.
    if (!own.isNull() && own == group)
        return item;
    const bool wasOpen = item->isExpanded();
    // Expanding emits itemExpanded, and expandFirstTime then swaps the placeholder for the real
    // children. The loop below has to come after this, or it would see only the placeholder.
    item->setExpanded(true);
    for (int i = 0; i < item->childCount(); ++i)
        if (QTreeWidgetItem *found = findBelow(item->child(i), group))
            return found;
    item->setExpanded(wasOpen);
    return nullptr;
}

QTreeWidgetItem *CSectionsTreeCtrl::FindSectionOfGroup(const IdList &group)
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (QTreeWidgetItem *found = objectOf(topLevelItem(i)) ? findBelow(topLevelItem(i), group) : nullptr)
            return found;
    return nullptr;
}

// ---- the dialog

IdList &CCopyMoveHeadlinesDlg::lastTarget()
{
    // One list for the whole process, shared by the copy and move forms of the dialog, and null
    // until a run ends with OK.
    static IdList last;
    return last;
}

CCopyMoveHeadlinesDlg::CCopyMoveHeadlinesDlg(CSF_Node *source, bool move, QWidget *owner)
    : QDialog(owner)
    , m_source(source)
{
    // Read once here for the comparison in setCandidate. With a null source the list stays null
    // and excludes no container.
    if (m_source)
        m_sourceList = m_source->GetAbsoluteIdList();
    setObjectName(QString::number(IDD));
    setWindowTitle(LoadResString(move ? txtMoveCaption : txtCopyCaption));
    resize(520, 420);
    auto *layout = new QVBoxLayout(this);
    auto *header = new CCtrlCaptionStatic(this);
    pf::ui::setControlId(header, IDC_HEADER);
    header->SetIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    header->SetText(LoadResString(move ? txtMoveHeader : txtCopyHeader));
    header->setMinimumHeight(54);
    layout->addWidget(header);

    m_tabs = new QTabWidget(this);
    pf::ui::setControlId(m_tabs, IDC_TABS);
    m_links = new CShellTreeCtrl;
    pf::ui::setControlId(m_links, IDC_LINKS_TREE);
    ShowLinkFoldersOnly(m_links);
    m_sections = new CSectionsTreeCtrl;
    pf::ui::setControlId(m_sections, IDC_SECTIONS_TREE);
    IHostBrowser *host = HostBrowser();
    QString desktopName;
    // Filled before the tabs are added because the second tab takes its caption from the desktop
    // object; without a desktop that caption is empty.
    m_sections->Fill(host);
    if (IDesktopObject *desktop = CSectionsTreeCtrl::objectOf(m_sections->topLevelItem(0)))
        desktopName = nameOf(desktop);
    m_tabs->addTab(m_links, QString::fromUtf16(links::rootName));
    m_tabs->addTab(m_sections, desktopName);
    layout->addWidget(m_tabs, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    pf::ui::setControlId(m_ok, 1);
    pf::ui::setControlId(buttons->button(QDialogButtonBox::Cancel), 2);
    m_ok->setEnabled(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &CCopyMoveHeadlinesDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Both trees get their first content before the selection signals are connected, so this setup
    // does not run the handlers.
    m_links->InitShellTree();
    if (QTreeWidgetItem *top = m_sections->topLevelItem(0); CSectionsTreeCtrl::objectOf(top))
        top->setExpanded(true);
    connect(m_links, &QTreeWidget::currentItemChanged, this, [this] { linksSelectionChanged(); });
    connect(m_sections, &QTreeWidget::currentItemChanged, this, [this] { sectionsSelectionChanged(); });
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) { showTab(index); });

    // Where the last run ended: a section's feed group opens the desktop's
    // tab at that section.
    const IdList &last = lastTarget();
    // The last item's type tells which tab the list came from: sectionsSelectionChanged accepts
    // only type 66, linksSelectionChanged only nodeContainer.
    const pf::u8 *lastItem = last.isNull() ? nullptr : pf::shell::lastItem(last.data());
    if (lastItem && IsLinkItemId(lastItem) && GetItemType(lastItem) == 66) {
        if (QTreeWidgetItem *section = m_sections->FindSectionOfGroup(last)) {
            FillLinksFolderTree(m_links, nullptr);
            // The tab is switched before the item is selected, because sectionsSelectionChanged
            // ignores selections made while another tab is current.
            m_tabs->setCurrentIndex(1);
            m_sections->setCurrentItem(section);
            return;
        }
    }
    // Also reached when the remembered section is no longer found. The explicit call afterwards
    // sets the OK button even if filling the tree changed no selection.
    FillLinksFolderTree(m_links, last.isNull() ? nullptr : last.data());
    linksSelectionChanged();
}

CCopyMoveHeadlinesDlg::~CCopyMoveHeadlinesDlg()
{
    // The trees empty themselves after this object's members are gone.
    for (QObject *sender : std::initializer_list<QObject *> { m_links, m_sections, m_tabs })
        disconnect(sender, nullptr, this, nullptr);
    m_source = nullptr;
}

int CCopyMoveHeadlinesDlg::DoModal()
{
    return pf::ui::execModal(this);
}

// The candidate belongs to the visible tab, so a switch judges that tab's selection afresh.
// Otherwise OK could return a container chosen on the tab now hidden.
void CCopyMoveHeadlinesDlg::showTab(int index)
{
    if (index == 0)
        linksSelectionChanged();
    else
        sectionsSelectionChanged();
}

// Keeps m_target and the OK button in step: a target is set exactly when OK is enabled. For
// example, with wantedType 66 a list ending in a type 66 item is taken, but the same list is
// refused, and m_target emptied, if it equals the source's list.
void CCopyMoveHeadlinesDlg::setCandidate(const IdList &list, pf::u16 wantedType)
{
    const pf::u8 *last = list.isNull() ? nullptr : pf::shell::lastItem(list.data());
    // The whole list decides "the source itself": two containers of one
    // name in different folders share their last item.
    const bool valid = last && IsLinkItemId(last) && GetItemType(last) == wantedType && list != m_sourceList;
    m_target = valid ? list : IdList();
    m_ok->setEnabled(valid);
}

void CCopyMoveHeadlinesDlg::linksSelectionChanged()
{
    // A change in the hidden tree must not replace the visible tab's candidate.
    if (m_tabs->currentIndex() != 0)
        return;
    setCandidate(m_links->currentList(), links::nodeContainer);
}

void CCopyMoveHeadlinesDlg::sectionsSelectionChanged()
{
    if (m_tabs->currentIndex() != 1)
        return;
    setCandidate(CSectionsTreeCtrl::FeedGroupOf(CSectionsTreeCtrl::objectOf(m_sections->currentItem())), 66);
}

void CCopyMoveHeadlinesDlg::accept()
{
    if (m_target.isNull())
        return;
    // Written only on acceptance, so a cancelled run leaves the next starting place as it was.
    lastTarget() = IdList::copyOf(m_target.data());
    QDialog::accept();
}
