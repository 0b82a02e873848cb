/*
 * Keeps a tab strip in step with a page list owned elsewhere and shows the window of one page at a
 * time. SetPages merges the list through Strip, which changes the strip and m_windows together, so
 * that one index fits both. A click comes through the strip's notice handler to SelectPage, which
 * swaps the windows and then calls the owner. PlaceInParent sets the bar along a side of its
 * parent, and LayoutContents sets the strip within the bar. The event filter watches the strip's
 * mouse events for drags and menu requests, with m_pressTab remembering the pressed tab.
 */
#include "desktop/panels/ui/CtrlPageBar.h"

#include "desktop/controls/CtrlSftTab.h"
#include "desktop/helpers/TextHelpers.h"
#include "desktop/panels/ui/WndViewFrame.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/ForeignData.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QIcon>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QUrl>

namespace {

// The strip reads "&" as a mnemonic; a page's title shows as typed.
QString shownTabText(const QString &text)
{
    return DoubleAmpersands(text);
}

} // namespace

// The bar's strip as the merge sees it (texts as typed); a tab's window is kept beside it.
class CCtrlPageBar::Strip : public IPageStrip
{
public:
    explicit Strip(CCtrlPageBar &bar)
        : m_bar(bar)
    {
    }
    int count() const override { return int(m_bar.m_windows.size()); }
    QWidget *tabWindow(int index) const override { return m_bar.m_windows[index]; }
    QString tabText(int index) const override
    {
        // Undoes the doubling done on insertion: a strip text "A && B" reads back as "A & B". The
        // merge can then compare it with the page's own title.
        return m_bar.m_strip->GetTabText(index).replace(QLatin1String("&&"), QLatin1String("&"));
    }
    QString tabTooltip(int index) const override
    {
        CtrlTabInfo info;
        // The mask names the fields wanted; here only the tooltip is asked for.
        info.mask = CtrlTabInfo::ToolTip;
        m_bar.m_strip->GetTabInfo(index, &info);
        return info.toolTip;
    }
    void insertTab(int index, const QString &text, const QString &tooltip, QWidget *window) override
    {
        CtrlTabInfo info;
        info.mask = CtrlTabInfo::Text | CtrlTabInfo::ToolTip;
        info.text = shownTabText(text);
        info.toolTip = tooltip;
        m_bar.m_strip->InsertTab(index, info);
        // The window goes in at the same index as its tab. An insertion in only one of the two
        // would pair every later tab with the wrong window.
        m_bar.m_windows.insert(m_bar.m_windows.begin() + index, window);
    }
    void removeTab(int index) override
    {
        m_bar.m_strip->DeleteTab(index, false);
        // Only the pointer is forgotten; the window itself is not destroyed here.
        m_bar.m_windows.erase(m_bar.m_windows.begin() + index);
    }
    void setTabTexts(int index, const QString &text, const QString &tooltip) override
    {
        m_bar.m_strip->SetTabText(index, shownTabText(text));
        m_bar.m_strip->SetTabToolTip(index, tooltip);
    }

private:
    CCtrlPageBar &m_bar;
};

CCtrlPageBar::CCtrlPageBar(QWidget *parent)
    : CCtrlTabBar(parent)
{
    m_strip->show();
    // Mouse events go to the strip, a widget of its own, so the bar sees them only through this
    // filter.
    m_strip->installEventFilter(this);
    m_strip->setNoticeHandler([this](pf::ui::TabStrip *, int code, int index, int) {
        if (code == 5)
            SelectPage(index);
        return 0;
    });
}

CCtrlPageBar::~CCtrlPageBar() = default;

namespace {

// One converter serves all bars. As a function's static it is created on first use, so it can be
// set at any point of the start-up.
CCtrlPageBar::BarAppearance &barAppearance()
{
    static CCtrlPageBar::BarAppearance convert;
    return convert;
}

} // namespace

// Bars already styled keep their style until a look is applied to them again.
void CCtrlPageBar::SetBarAppearance(BarAppearance convert)
{
    barAppearance() = std::move(convert);
}

bool CCtrlPageBar::ApplyBarLook(CCtrlTabBar *bar, const CBackgroundSettings &look)
{
    if (!bar || !barAppearance())
        return false;
    bar->SetTabStyle(barAppearance()(look));
    return true;
}

void CCtrlPageBar::setBarLook(const CBackgroundSettings &look)
{
    ApplyBarLook(this, look);
    // The side may have changed: the frame lays its panes out again.
    if (auto *frame = qobject_cast<CWndViewFrame *>(parentWidget()))
        frame->RecalcLayout();
}

void CCtrlPageBar::setMenuCallback(MenuCallback menu)
{
    // An empty callback clears the hook. Wrapped in the lambda below, it would throw when called.
    if (!menu) {
        m_pfnContextMenu = nullptr;
        return;
    }
    // The point arrives packed, x in the low 16 bits and y in the high 16. The signed casts keep
    // negative coordinates, as on a screen left of the main one: 0xFFF6 becomes -10.
    m_pfnContextMenu = [menu = std::move(menu)](void *, int, int tab, pf::u32 point) {
        menu(tab, pf::i16(point & 0xFFFF), pf::i16(point >> 16));
    };
}

void CCtrlPageBar::SetPages(const PageList *pages, int current)
{
    // A frozen bar ignores the whole call and keeps its list, tabs and current index.
    if (frozen)
        return;
    // Lists are compared by address. A different list starts with an empty strip, while the same
    // list goes straight to the merge and keeps its unchanged tabs.
    if (pages != m_pages) {
        m_pages = pages;
        m_strip->DeleteAllTabs(false);
        m_windows.clear();
    }
    // Set before the strip is touched: if the strip reports this same index, SelectPage returns at
    // once and the owner is not called for a change it made itself.
    m_currentIndex = current;
    if (!m_pages)
        return;
    Strip strip(*this);
    MergePageTabs(strip, *m_pages, maxTextLength);
    for (int i = 0; i < int(m_windows.size()); ++i)
        setTabIcon(i);
    if (current >= 0 && current < int(m_windows.size()) && m_strip->GetCurSel() != current)
        m_strip->setCurrentSilently(current);
    // Only the current page's window shows.
    for (int i = 0; i < int(m_windows.size()); ++i)
        if (m_windows[std::size_t(i)])
            m_windows[std::size_t(i)]->setVisible(i == current);
    LayoutContents(-1, -1);
    // The strip's depth may differ now, so the size hint has to be asked for again.
    updateGeometry();
}

// The page's own small icon comes first, then the icon of its kind, unless the page owns its
// icons; failing both, the tab has no image.
void CCtrlPageBar::setTabIcon(int index)
{
    // The list can change before the next merge, so the index must fit both the list and the tabs.
    if (!m_pages || index < 0 || index >= int(m_pages->size()) || index >= int(m_windows.size()))
        return;
    const CPageRecord *page = (*m_pages)[std::size_t(index)].get();
    QIcon icon = page->smallIcon.value<QIcon>();
    if (icon.isNull() && !page->iconsOwned)
        icon = GetPageKindIcon(page->iconKind, false);
    CtrlTabInfo info;
    info.mask = CtrlTabInfo::Image;
    info.imageKind = icon.isNull() ? 0 : 1;
    info.icon = icon;
    m_strip->SetTabInfo(index, info);
}

// Updates one tab in place, without a merge. The text length is the same one SetPages hands to the
// merge, so both give the same text.
void CCtrlPageBar::RefreshTab(int index)
{
    if (!m_pages || index < 0 || index >= int(m_pages->size()) || index >= int(m_windows.size()))
        return;
    CPageRecord *page = (*m_pages)[std::size_t(index)].get();
    m_strip->SetTabText(index, shownTabText(pagetext::GetPageTabText(*page, maxTextLength)));
    m_strip->SetTabToolTip(index, pagetext::GetPageTooltip(*page, maxTextLength));
    setTabIcon(index);
}

void CCtrlPageBar::RefreshTabTexts()
{
    for (int i = 0; i < int(m_windows.size()); ++i)
        RefreshTab(i);
}

// Hiding or showing the bar changes the room left for the panes, so the frame lays them out again.
void CCtrlPageBar::setBarShown(bool shown)
{
    setVisible(shown);
    if (auto *frame = qobject_cast<CWndViewFrame *>(parentWidget()))
        frame->RecalcLayout();
}

// The style's standard icon stands in when the icon theme has no match. An unlisted kind gives a
// null icon, which setTabIcon turns into a tab without an image.
QIcon CCtrlPageBar::GetPageKindIcon(int kind, bool large)
{
    // Kinds 7 and 9 share the web page's icon; 8 marks a locked page.
    QStyle *style = QApplication::style();
    if (!style)
        return {};
    const int size = large ? 32 : 16;
    switch (kind) {
    case 7:
    case 9:
        return QIcon::fromTheme(QStringLiteral("text-html"), style->standardIcon(QStyle::SP_FileIcon))
            .pixmap(size, size);
    case 8:
        return QIcon::fromTheme(
            QStringLiteral("object-locked"), style->standardIcon(QStyle::SP_DialogSaveButton))
            .pixmap(size, size);
    default:
        return {};
    }
}

// No icon is reported as an invalid QVariant instead of one that holds a null QIcon, so the caller
// can test the variant itself.
QVariant CCtrlPageBar::kindIcon(int kind, bool large) const
{
    const QIcon icon = GetPageKindIcon(kind, large);
    return icon.isNull() ? QVariant() : QVariant::fromValue(icon);
}

// The bar holds a bare pointer to the list, so call this before the list is destroyed. The owner's
// callback is not run.
void CCtrlPageBar::Detach()
{
    m_pages = nullptr;
    m_strip->DeleteAllTabs(false);
    m_windows.clear();
    m_currentIndex = -1;
    LayoutContents(-1, -1);
}

// An index outside the tabs, such as -1, hides the old window and shows none; the owner still
// hears of it.
void CCtrlPageBar::SelectPage(int index)
{
    if (index == m_currentIndex)
        return;
    const int old = m_currentIndex;
    // Stored before the strip changes, so a notice that comes back with the same index ends at the
    // test above.
    m_currentIndex = index;
    if (m_strip->GetCurSel() != index && index >= 0 && index < int(m_windows.size()))
        m_strip->setCurrentSilently(index);
    // The new window shows before the old one hides, so the area is not left bare in between.
    if (index >= 0 && index < int(m_windows.size()) && m_windows[index])
        m_windows[index]->show();
    if (old >= 0 && old < int(m_windows.size()) && m_windows[old] && old != index)
        m_windows[old]->hide();
    // Comes last, when index, strip and windows already agree, so the owner can query the bar or
    // change it from within the call.
    if (callback)
        callback(3, index);
}

// The pointer is a QWidget * turned into void *, so it has to be cast back to exactly that type.
void *CCtrlPageBar::GetCurrentItem() const
{
    return m_currentIndex >= 0 && m_currentIndex < int(m_windows.size()) ? m_windows[m_currentIndex]
                                                                         : nullptr;
}

// Counts the pages of the list, whereas tabCount counts the tabs; the two can differ until the
// next merge.
int CCtrlPageBar::GetItemCount() const
{
    return m_pages ? int(m_pages->size()) : 0;
}

int CCtrlPageBar::stripThickness() const
{
    return qMax(21, m_strip->controlInfo().thickness);
}

void CCtrlPageBar::PlaceInParent(int width, int height)
{
    // One negative value is enough for both to be taken from the parent.
    if (width < 0 || height < 0) {
        const QWidget *parent = parentWidget();
        if (!parent)
            return;
        width = parent->width();
        height = parent->height();
    }
    // Strip, 2 spare pixels and band. With a strip of 21 and a band of 4 the bar is 27 deep, so on
    // side 2 of a parent 300 wide it starts at x = 273.
    const int t = stripThickness() + 2 + m_nBand;
    switch (placedSide()) {
    case 1:
        setGeometry(0, 0, width, t);
        break;
    case 2:
        setGeometry(width - t, 0, t, height);
        break;
    case 4:
        setGeometry(0, 0, t, height);
        break;
    default:
        setGeometry(0, height - t, width, t);
        break;
    }
    // Needed even though resizeEvent does the same: Qt sends no resize event when the size stays
    // as it was.
    LayoutContents(-1, -1);
}

void CCtrlPageBar::LayoutContents(int width, int height)
{
    if (width < 0)
        width = this->width();
    if (height < 0)
        height = this->height();
    // The band lies between the outer edge and the strip.
    const int h = stripThickness();
    const int m = m_nBand;
    // The 2 spare pixels end up on the inner side, next to the panes. In a bar 27 deep with a band
    // of 4 and a strip of 21, side 1 puts the strip at 4 to 25, and side 2 starts it at x = 2.
    switch (placedSide()) {
    case 1:
        m_strip->setGeometry(0, m, width, h);
        break;
    case 2:
        m_strip->setGeometry(width - m - h, 0, h, height);
        break;
    case 4:
        m_strip->setGeometry(m, 0, h, height);
        break;
    default:
        m_strip->setGeometry(0, height - m - h, width, h);
        break;
    }
    update();
}

// Only the depth across the tabs is meaningful. The 100 along them is nominal, as PlaceInParent
// takes that length from the parent.
QSize CCtrlPageBar::sizeHint() const
{
    const int t = stripThickness() + 2 + m_nBand;
    return placedSide() == 2 || placedSide() == 4 ? QSize(t, 100) : QSize(100, t);
}

bool CCtrlPageBar::event(QEvent *event)
{
    // The strip's depth changed (a new style, new tabs): the frame places
    // the bar again.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return CCtrlTabBar::event(event);
}

void CCtrlPageBar::resizeEvent(QResizeEvent *event)
{
    CCtrlTabBar::resizeEvent(event);
    LayoutContents(-1, -1);
}

// The caller owns the result until it passes it to a drag. The descriptor announces the byte count
// of the very text stored as the contents, so the two must be made from the same array.
QMimeData *CCtrlPageBar::ShortcutMimeData(const QString &address, const QString &title)
{
    auto *data = new QMimeData;
    const QByteArray text = pagetext::PageShortcutText(address);
    const QString name = pf::dnd::shortcutFileName(title).left(259);
    data->setData(pf::dnd::mimeTypeForName(QStringLiteral("FileGroupDescriptor")),
        pf::dnd::makeFileGroupDescriptor(name, pf::u32(text.size())));
    data->setData(pf::dnd::mimeTypeForName(QStringLiteral("FileContents")), text);
    // Serves targets that accept a link instead of a file.
    data->setUrls({ QUrl(address) });
    return data;
}

void CCtrlPageBar::DragPageAsShortcut(int index)
{
    if (!m_pages || index < 0 || index >= int(m_pages->size()))
        return;
    const CPageRecord *page = (*m_pages)[std::size_t(index)].get();
    // The drag takes over the mime data, and Qt deletes the drag object itself once it is done, so
    // neither is deleted here.
    auto *drag = new QDrag(this);
    drag->setMimeData(ShortcutMimeData(page->address, page->title));
    drag->exec(Qt::CopyAction | Qt::LinkAction);
}

bool CCtrlPageBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_strip && event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        m_pressPos = mouse->position().toPoint();
        m_pressTab = m_strip->tabAt(m_pressPos);
    } else if (watched == m_strip && event->type() == QEvent::MouseMove && m_pressTab >= 0) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The release may never come here (a menu opened on the press took it):
        // a move without a button held is no drag.
        if (!(mouse->buttons() & (Qt::LeftButton | Qt::RightButton))) {
            m_pressTab = -1;
            return CCtrlTabBar::eventFilter(watched, event);
        }
        // The drag starts once the cursor leaves the 10-pixel square.
        const QPoint d = mouse->position().toPoint() - m_pressPos;
        // Pressed at x = 50, a move to 60 is still a click; 61 starts the drag.
        if (qAbs(d.x()) > 10 || qAbs(d.y()) > 10) {
            const int tab = m_pressTab;
            // Cleared before the drag, which runs its own event loop and may swallow the release.
            // Otherwise the next move could start a second drag.
            m_pressTab = -1;
            DragPageAsShortcut(tab);
            return true;
        }
    } else if (watched == m_strip && event->type() == QEvent::MouseButtonRelease) {
        m_pressTab = -1;
    } else if (watched == m_strip && event->type() == QEvent::ContextMenu) {
        // The owner shows the page tab's menu (code 1).
        auto *menu = static_cast<QContextMenuEvent *>(event);
        const int tab = m_strip->tabAt(menu->pos());
        m_pressTab = -1;
        if (tab >= 0 && callback) {
            // The callback carries only a code and an index, so the screen position is stored
            // first for the owner to read through menuPoint.
            m_menuPoint = menu->globalPos();
            callback(1, tab);
            return true;
        }
    }
    return CCtrlTabBar::eventFilter(watched, event);
}
