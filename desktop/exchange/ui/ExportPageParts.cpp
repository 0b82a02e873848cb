/*
 * Builds the small widgets, layouts and pictures that the export and import pages are put together
 * from. The builders hand their widgets a parent from the arguments, so Qt's parent ownership
 * frees them and callers keep plain pointers. Numeric command ids tie the parts together: they are
 * set on the widgets as control ids and on toolbar actions as object names, which is how a button
 * is found again later. Callbacks are copied into the signal connections, while the image box also
 * keeps references to its caller's data. The key and focus helpers at the end hold no state of
 * their own.
 */
#include "desktop/exchange/ui/ExportPageParts.h"

#include "desktop/controls/CtrlCaptionStatic.h"
#include "desktop/controls/CtrlImageListBox.h"
#include "desktop/exchange/ui/ExchangePageBase.h"
#include "desktop/looks/BuiltInPictures.h"
#include "desktop/looks/KindImageLists.h"
#include "desktop/looks/ZR_Images.h"
#include "platform/image/ImageList.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Exchange.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace exportpage {

// The header sits in the outer layout, which has no margins, so the band reaches the page's edges;
// the 20 and 10 pixel margins belong to the returned inner layout. The page must have no layout
// yet, because Qt refuses a second one.
QVBoxLayout *headedBody(CWP_E_Common *page, CCtrlCaptionStatic *header)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(header);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(20, 10, 20, 10);
    layout->addLayout(body, 1);
    return body;
}

QLabel *wrapped(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

namespace {
// The label beside a wrapped check box: a click on it is a click on the box.
class CheckLabel : public QLabel
{
public:
    // Being the box's buddy is what turns an ampersand in the text into an access key for the box;
    // in a label without a buddy it would show as a plain character.
    CheckLabel(const QString &text, QCheckBox *box, QWidget *parent)
        : QLabel(text, parent)
        , m_box(box)
    {
        setWordWrap(true);
        setBuddy(box);
    }

protected:
    // Acts on the release, and only inside the label, so a press can be cancelled by dragging away
    // before letting go. The box's own enabled state is tested because the label can stay enabled
    // when the box is not.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())
            && m_box->isEnabled()) {
            m_box->setFocus(Qt::MouseFocusReason);
            // click() rather than setChecked(), so the box emits clicked as if it had been pressed
            // itself.
            m_box->click();
        }
        QLabel::mouseReleaseEvent(event);
    }

private:
    // Not owned: the box is a child of the same parent as the label.
    QCheckBox *m_box;
};
} // namespace

QCheckBox *wrappedCheck(QWidget *parent, QVBoxLayout *layout, int id, const QString &text)
{
    auto *box = new QCheckBox(parent);
    pf::ui::setControlId(box, id);
    auto *label = new CheckLabel(text, box, parent);
    // The box has no text of its own, so a screen reader would have nothing to announce without
    // this name. The ampersands only mark the access key and are taken out.
    box->setAccessibleName(QString(text).remove(QLatin1Char('&')));
    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    // Top alignment keeps the box beside the first line when the label wraps onto several.
    row->addWidget(box, 0, Qt::AlignTop);
    row->addWidget(label, 1);
    layout->addLayout(row);
    return box;
}

QRadioButton *radio(QWidget *parent, int id, const QString &text, const QString &tip)
{
    auto *button = new QRadioButton(text, parent);
    pf::ui::setControlId(button, id);
    button->setToolTip(tip);
    return button;
}

// Qt keeps override cursors on a stack, so these objects may be nested: the destructor takes off
// the one cursor its constructor put on. A copy would take off one too many, which is why copying
// is deleted.
WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

// The page is the context of the connections, so they end when it is destroyed. The id and the
// callback are copied into the lambda because the command list and the caller's function may be
// gone by the time a button is pressed.
QToolBar *makeCommandBar(
    QWidget *page, std::initializer_list<BarCommand> commands, const std::function<void(int id)> &run)
{
    auto *bar = new QToolBar(page);
    bar->setIconSize(QSize(16, 15));
    for (const BarCommand &c : commands) {
        QAction *action = bar->addAction(
            page->style()->standardIcon(QStyle::StandardPixmap(c.icon)), QString::fromLatin1(c.tip));
        // The id as text is the key by which findChild can get the action back, as pressImageSize
        // does for its two buttons.
        action->setObjectName(QString::number(c.id));
        QObject::connect(action, &QAction::triggered, page, [run, id = c.id] { run(id); });
        if (QWidget *button = bar->widgetForAction(action))
            pf::ui::setControlId(button, c.id);
    }
    return bar;
}

// Turns the two command ids into one flag: the select id gives true, and the other button
// therefore gives false.
QToolBar *makeSelectBar(QWidget *page, int selectId, const char *selectTip, int deselectId,
    const char *deselectTip, const std::function<void(bool select)> &select)
{
    QToolBar *bar = makeCommandBar(page,
        { { selectId, QStyle::SP_DialogApplyButton, selectTip },
            { deselectId, QStyle::SP_DialogResetButton, deselectTip } },
        [select, selectId](int id) { select(id == selectId); });
    // Both buttons stay visible in narrow hosts (the expert and settings tabs).
    bar->setMinimumWidth(bar->sizeHint().width());
    return bar;
}

// The two actions are checkable but not in an exclusive group, so Qt does not release one when the
// other is pressed. pressImageSize sets both and has to be called after a change of size.
void addImageSizeButtons(
    QToolBar *bar, int smallId, int largeId, const std::function<void(bool large)> &setLarge)
{
    for (const auto &[id, tip, large] : { std::tuple { smallId, " Small Images (Num -)", false },
             std::tuple { largeId, "Large Images (Num +)", true } }) {
        QAction *action = bar->addAction(QString::fromLatin1(large ? "+" : "-"));
        action->setToolTip(QString::fromLatin1(tip));
        action->setCheckable(true);
        action->setChecked(!large);
        action->setObjectName(QString::number(id));
        // The triggered signal comes from a user's press and not from setChecked(), so
        // pressImageSize can set the buttons without running setLarge again.
        QObject::connect(action, &QAction::triggered, bar, [setLarge, large = large] { setLarge(large); });
        if (QWidget *button = bar->widgetForAction(action))
            pf::ui::setControlId(button, id);
    }
}

// An action is checked when "this is the large one" equals "large is wanted". With large true, the
// large id gives true == true and is pressed, and the small id gives false == true and is
// released. An id with no action under the page is passed over.
void pressImageSize(QWidget *page, int smallId, int largeId, bool large)
{
    for (int id : { smallId, largeId })
        if (auto *action = page->findChild<QAction *>(QString::number(id)))
            action->setChecked((id == largeId) == large);
}

CCtrlOXTreeEx *makeImageGroupList(
    QWidget *page, int id, const CZR_Images *store, const std::function<void(int group)> &shown)
{
    auto *groups = new CCtrlOXTreeEx(page);
    pf::ui::setControlId(groups, id);
    groups->setRootIsDecorated(false);
    groups->setHeaderHidden(true);
    // A null store leaves the list empty.
    for (int g = 0; store && g < store->GetGroupCount(); ++g) {
        // Skipping these makes row numbers and group indexes differ: row 0 is group 0, but row 1
        // is group 3. That is why the index is stored in the item's data and read from there.
        if (g == 1 || g == 2)
            continue;
        const QString *name = store->GetGroupName(g);
        auto *item = new QTreeWidgetItem(groups, { name ? *name : QString() });
        item->setData(0, Qt::UserRole, g);
    }
    // Connected after the rows are added, so filling the list does not run the callback. The item
    // is null when the list loses its current row, for instance when it is cleared.
    QObject::connect(groups, &QTreeWidget::currentItemChanged, page, [shown](QTreeWidgetItem *item) {
        if (item)
            shown(item->data(0, Qt::UserRole).toInt());
    });
    return groups;
}

// The event must come from the tree's viewport, since its position is used unchanged in viewport
// coordinates. The second press of a double click arrives as another event type and gives null.
QTreeWidgetItem *stateHit(QTreeWidget *tree, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return nullptr;
    auto *mouse = static_cast<QMouseEvent *>(event);
    QTreeWidgetItem *item = tree->itemAt(mouse->position().toPoint());
    if (!item || mouse->button() != Qt::LeftButton)
        return nullptr;
    QStyleOptionViewItem opt;
    opt.initFrom(tree);
    opt.rect = tree->visualItemRect(item);
    // The style works out a place for the indicator only when this flag is set, so it is set here
    // whether or not the item has a check state of its own.
    opt.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, tree);
    return box.contains(mouse->position().toPoint()) ? item : nullptr;
}

// With all 12 and carried 3 the row reads "12" and "3" in blue; with carried 0 the last cell is
// blank and the normal colour stays.
void addCountRow(QTreeWidget *list, const char *label, int image, int all, int carried)
{
    auto *item = new QTreeWidgetItem(list);
    item->setText(0, QString::fromLatin1(label));
    // The kind's picture from the program's small object-kind list.
    LoadKindImageLists();
    if (const pf::image::ImageList *kinds = KindImageList(true))
        item->setIcon(0, QIcon(QPixmap::fromImage(kinds->icon(image))));
    item->setText(1, QString::asprintf("%d", all));
    item->setText(2, carried > 0 ? QString::asprintf("%d", carried) : QString());
    for (int c = 1; c < 3; ++c)
        item->setTextAlignment(c, Qt::AlignCenter);
    if (carried > 0)
        for (int c = 0; c < 3; ++c)
            item->setForeground(c, QColor(0, 0, 255));
}

namespace {

// Watches the list's viewport and lays the columns out again when it changes size. It is a child
// of the list, so it goes when the list goes.
class CountColumns : public QObject
{
public:
    explicit CountColumns(QTreeWidget *list)
        : QObject(list)
        , m_list(list)
    {
        // The viewport is watched rather than the list because its width also changes when a
        // scroll bar appears or disappears.
        list->viewport()->installEventFilter(this);
        layOut();
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            layOut();
        // False lets the viewport handle the resize itself as well.
        return false;
    }

private:
    void layOut()
    {
        if (m_list->columnCount() < 2)
            return;
        // The 200 is the room of two count columns at 100 each. A viewport of 520 gives the name
        // 320; one of 150 would give -50, which is raised to 0.
        m_list->setColumnWidth(0, std::max(0, m_list->viewport()->width() - 200));
        for (int c = 1; c < m_list->columnCount(); ++c)
            m_list->setColumnWidth(c, 100);
    }
    QTreeWidget *m_list;
};

} // namespace

// The columns must exist before this call, because the header is aligned once, here. The new
// object needs no pointer kept, as the list owns it.
void keepCountColumns(QTreeWidget *list)
{
    for (int c = 1; c < list->columnCount(); ++c)
        list->headerItem()->setTextAlignment(c, Qt::AlignCenter);
    new CountColumns(list);
}

CCtrlOXTreeEx *makeSummaryList(
    QWidget *parent, int id, const QString &allHeading, const QString &carriedHeading)
{
    auto *list = new CCtrlOXTreeEx(parent);
    pf::ui::setControlId(list, id);
    list->setRootIsDecorated(false);
    list->setColumnCount(3);
    list->setHeaderLabels({ QStringLiteral("Object Name"), allHeading, carriedHeading });
    keepCountColumns(list);
    return list;
}

// The lambda holds references to uids and large, so a change to either shows at the next drawing
// without a new call. Both, and the store, must live as long as the box may draw.
void showStoreIcons(
    CCtrlImageListBox *box, CZR_Images *store, const std::vector<CGuid> &uids, const bool &large)
{
    box->SetImageStore(
        [store, &uids, &large](int index) {
            if (!store || index < 0 || index >= int(uids.size()))
                return QIcon();
            // The store's flag asks for the small picture, hence the negation.
            return QIcon(QPixmap::fromImage(store->GetIcon(uids[size_t(index)], !large)));
        },
        store ? store->GetImageSize(false) : QSize(), true);
}

QLabel *redLabel(QWidget *parent, int id, const QString &text, bool bold)
{
    auto *label = new QLabel(text, parent);
    pf::ui::setControlId(label, id);
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
    label->setPalette(palette);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        font.setPixelSize(15);
        label->setFont(font);
    }
    return label;
}

// The template lists' tool commands.
constexpr int kProperties = 51156, kUpdate = 51157, kNew = 51158, kNewEmpty = 51160;

int templateCommandOfKey(int key)
{
    switch (key) {
    case Qt::Key_P:
        return kProperties;
    case Qt::Key_U:
        return kUpdate;
    case Qt::Key_N:
        return kNew;
    case Qt::Key_C:
        return kNewEmpty;
    default:
        return 0;
    }
}

// Delete is mapped here, while templateCommandOfKey gives 0 for it and its caller,
// CWP_E_15_Expert::OnCtrlKey, deals with Delete first.
int importTemplateCommandOfKey(int key)
{
    switch (key) {
    case Qt::Key_P:
        return ImportTemplateCommand::Properties;
    case Qt::Key_C:
    case Qt::Key_Delete:
        return ImportTemplateCommand::Create;
    default:
        return 0;
    }
}

namespace {

// Walks from the widget up through its parents and lets the nearest known kind decide. A line edit
// opened in a tree's cell is met before the tree and gives true; the tree itself gives false,
// whatever it stands in.
bool insideTextEditor(const QObject *widget)
{
    for (const QObject *o = widget; o; o = o->parent()) {
        if (o->inherits("QLineEdit") || o->inherits("QTextEdit") || o->inherits("QPlainTextEdit")
            || o->inherits("QAbstractSpinBox") || o->inherits("QComboBox"))
            return true;
        if (o->inherits("QAbstractItemView"))
            return false;
    }
    return false;
}

} // namespace

bool editsText(const QObject *widget)
{
    // A key a cell's drop-down list leaves reaches the list's parents: the
    // focus tells where it was pressed.
    return insideTextEditor(widget) || insideTextEditor(QApplication::focusWidget());
}

// Types count from 1 and the table from 0, so type 3 reads tips[2]; the order of the table must
// follow the type numbers.
QString linkTypeTip(int type)
{
    static constexpr int tips[8] = { IDS_TIP_SHOW_INTERNET_LINKS, IDS_TIP_SHOW_FOLDER_LINKS,
        IDS_TIP_SHOW_FILE_LINKS, IDS_TIP_SHOW_SYSTEM_FOLDER_LINKS, IDS_TIP_SHOW_VARS_FOLDER_LINKS,
        IDS_TIP_SHOW_BOOKMARK_FOLDER_LINKS, IDS_TIP_SHOW_ARCHIVE_LINKS, IDS_TIP_SHOW_RECORDING_LINKS };
    return type >= 1 && type <= 8 ? pf::loadString(tips[type - 1]) : QString();
}

QIcon tabPicture(int index)
{
    // The strip is cut up on the first call and kept until the program ends, so later calls only
    // copy out one picture.
    static const pf::image::ImageList pictures = [] {
        pf::image::ImageList list(22, 22, pf::image::ImageList::color24 | pf::image::ImageList::mask, 0, 1);
        list.addMasked(BuiltInPictures::Bitmap(BuiltInPictures::exchangeTabsId), 0x00FF00FF);
        return list;
    }();
    return index >= 0 && index < BuiltInPictures::exchangeTabCount
        ? QIcon(QPixmap::fromImage(pictures.icon(index)))
        : QIcon();
}

void setTabPictures(QTabWidget *tabs, std::initializer_list<int> pictures)
{
    tabs->setIconSize(QSize(22, 22));
    int tab = 0;
    for (int picture : pictures)
        tabs->setTabIcon(tab++, tabPicture(picture));
}

// The order of the loops is what fixes the picture numbers: place = 4 * sunken + 2 * yellow +
// ticked. Sunken, white and ticked is 4 + 0 + 1 = 5, which is picture 6. Reordering the loops
// would give rows the wrong state.
QList<QIcon> statePictures()
{
    enum Tick { None, Black, Red };
    auto box = [](Tick tick, bool yellow, bool sunken) {
        QPixmap pixmap(17, 15);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        const QRect frame(2, 1, 13, 13);
        const QColor face = yellow ? QColor(255, 255, 128) : QColor(Qt::white);
        painter.fillRect(frame, sunken ? face.darker(125) : face);
        painter.setPen(QColor(128, 128, 128));
        // drawRect paints one pixel beyond the given width and height, so the rectangle is made
        // one smaller to keep the border on the edge of the filled face.
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
        if (sunken) {
            painter.setPen(QColor(64, 64, 64));
            painter.drawLine(frame.topLeft() + QPoint(1, 1), frame.topRight() + QPoint(-2, 1));
            painter.drawLine(frame.topLeft() + QPoint(1, 1), frame.bottomLeft() + QPoint(1, -2));
        }
        if (tick != None) {
            painter.setPen(QPen(tick == Red ? QColor(255, 0, 0) : QColor(0, 0, 0), 2));
            painter.drawPolyline(QPolygon({ QPoint(5, 7), QPoint(7, 10), QPoint(12, 4) }));
        }
        return QIcon(pixmap);
    };
    QList<QIcon> pictures;
    for (bool sunken : { false, true })
        for (bool yellow : { false, true })
            for (Tick tick : { None, Black })
                pictures << box(tick, yellow, sunken);
    // Added after the eight regular pictures, so these take places 8 and 9.
    pictures << box(Red, false, false) << box(Red, false, true);
    return pictures;
}

} // namespace exportpage
