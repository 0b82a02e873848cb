/*
 * Shows a small editable picture of a split window and turns clicks, drags and double-clicks on it
 * into a layout id, pane flags, four view slots and a maximized pane. fill() copies these from the
 * state's snapshot into members, the handlers change the members and call rebuildSample() to
 * redraw, and store() writes them back. A view travels as one number, panel and view packed
 * together, from the view buttons through the drag data into a slot. The widgets come from
 * build(), so the other page methods that touch them need it to have run.
 */
#include "desktop/states/StateOptions.h"
#include "desktop/states/ZRO_DesktopState.h"
#include "desktop/states/ui/StatePages.h"
#include "platform/ui/ControlId.h"

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace {

constexpr int idCaptions = 1418;
constexpr int idSnapshot = 4370;
// Indexed by panel * 3 + view, so 4364 at index 3 is the second panel's tree button.
constexpr int idViewButtons[6] = { 4361, 4362, 4363, 4364, 4365, 4366 };
constexpr int idPanelLabels[2] = { 4368, 4369 };
// The page's own drag format: a view never leaves the page.
const QString viewFormat = QStringLiteral("application/x-velunor-layout-view");

// The panel goes into the high 16 bits and the view into the low 16: panel 1 with view 2 gives
// 0x10002. retext() and paintEvent() take the word apart with the same shift and mask.
pf::u32 viewWord(int panel, int view)
{
    return pf::u32(panel) << 16 | pf::u32(view);
}

// Values above 1 all take the last label, so a word with an unexpected low half still gets a text.
// viewIcon() falls back in the same way.
QString viewLabel(int view)
{
    switch (view) {
    case 0:
        return QStringLiteral("TreeView");
    case 1:
        return QStringLiteral("ListView");
    default:
        return QStringLiteral("PreView");
    }
}

QIcon viewIcon(const QStyle *style, int view)
{
    switch (view) {
    case 0:
        return style->standardIcon(QStyle::SP_DirOpenIcon);
    case 1:
        return style->standardIcon(QStyle::SP_FileDialogDetailedView);
    default:
        return style->standardIcon(QStyle::SP_FileDialogContentsView);
    }
}

// A layout button's picture: its cells, kept proportions drawn with a bar.
QIcon layoutIcon(int layoutId)
{
    QPixmap pixmap(24, 18);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // Bits 0 and 1 are the panes of the first row, bits 2 and 3 those of the second; 0x100 asks
    // for the bar.
    const pf::i32 flags = statepage::LayoutPaneFlags(layoutId);
    p.setPen(Qt::darkGray);
    p.setBrush(QColor(255, 255, 224));
    const bool row1Both = (flags & 3) == 3;
    const bool row2Both = (flags & 12) == 12;
    const bool twoRows = (flags & 3) && (flags & 12);
    // An outline drawn with drawRect covers one pixel more than its width and height. Two rows of
    // height 8 therefore fill pixels 0 to 8 and 9 to 17 of the 18, and a single row needs 17. In
    // the same way two cells of width 11, at 0 and 12, fill the 24 columns.
    const int h = twoRows ? 8 : 17;
    if (flags & 3) {
        if (row1Both) {
            p.drawRect(0, 0, 11, h);
            p.drawRect(12, 0, 11, h);
        } else {
            p.drawRect(0, 0, 23, h);
        }
    }
    if (flags & 12) {
        const int top = twoRows ? 9 : 0;
        if (row2Both) {
            p.drawRect(0, top, 11, 17 - top);
            p.drawRect(12, top, 11, 17 - top);
        } else {
            p.drawRect(0, top, 23, 17 - top);
        }
    }
    if (flags & 0x100)
        p.fillRect(10, 16, 4, 2, Qt::darkBlue);
    return QIcon(pixmap);
}

} // namespace

// ---- one pane of the sample

CWnd_LayoutPaneSample::CWnd_LayoutPaneSample(QWidget *parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    setMinimumSize(60, 50);
    setFocusPolicy(Qt::ClickFocus);
    // The text is set here because Set() returns early when it is given the values the pane
    // already holds, and then never reaches retext().
    setWindowTitle(QStringLiteral("View is not assigned!"));
    m_lines = windowTitle();
}

void CWnd_LayoutPaneSample::Set(pf::u32 view, bool oriented)
{
    if (view == m_view && oriented == m_oriented)
        return;
    m_view = view;
    m_oriented = oriented;
    retext();
}

void CWnd_LayoutPaneSample::setMaximizedMark(bool on)
{
    if (on != m_maximizedMark) {
        m_maximizedMark = on;
        retext();
    }
}

// Builds the window title and the painted text from the view word. 0x10001 gives "Inactive
// Panel-ListView" when oriented and "#2-ListView" when not; the painted text has a line break in
// place of the hyphen. Call it after a change to m_view, m_oriented or m_maximizedMark, since
// paintEvent() draws m_lines as it stands.
void CWnd_LayoutPaneSample::retext()
{
    const QString mark = m_maximizedMark ? QStringLiteral(" - Maximized") : QString();
    if (m_view == statepage::emptyPane) {
        setWindowTitle(QStringLiteral("View is not assigned!") + mark);
        m_lines = windowTitle();
    } else {
        const int panel = int(m_view >> 16);
        const QString panelText = m_oriented
            ? (panel == 0 ? QStringLiteral("Active Panel") : QStringLiteral("Inactive Panel"))
            : QStringLiteral("#%1").arg(panel + 1);
        const QString view = viewLabel(int(m_view & 0xFFFF));
        setWindowTitle(QStringLiteral("%1-%2").arg(panelText, view) + mark);
        m_lines = QStringLiteral("%1\n%2").arg(panelText, view + mark);
    }
    update();
}

void CWnd_LayoutPaneSample::setMarked(bool marked)
{
    if (marked != m_marked) {
        m_marked = marked;
        update();
    }
}

void CWnd_LayoutPaneSample::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // This decides the background alone. A pane with a view in a disabled sample turns grey but
    // keeps its icon and text, because the icon test below looks at the view itself.
    const bool empty = m_view == statepage::emptyPane || !parentWidget()->isEnabled();
    const int panel = int(m_view >> 16);
    p.fillRect(rect(),
        empty            ? palette().button().color()
            : panel == 0 ? QColor(255, 255, 224)
                         : QColor(224, 255, 255));
    if (m_marked) {
        p.setPen(QPen(palette().highlight().color(), 2));
        // The pen is two pixels wide, so the frame is drawn one pixel inside the edge to keep it
        // from being cut off.
        p.drawRect(rect().adjusted(1, 1, -1, -1));
    }
    p.setPen(palette().windowText().color());
    int textTop = 0;
    if (m_view != statepage::emptyPane) {
        // The icon sits 12 pixels above the middle to leave room for the text, but never higher
        // than 2. A height of 100 gives 22 and text from 56; the minimum height of 50 gives -3,
        // raised to 2, and text from 36.
        const int top = (height() - 32) / 2 - 12;
        viewIcon(style(), int(m_view & 0xFFFF))
            .paint(&p, QRect((width() - 32) / 2, std::max(top, 2), 32, 32));
        textTop = std::max(top, 2) + 34;
    }
    // Zero means that no icon was drawn, as with an icon textTop is at least 36. The text then
    // takes the whole pane and is centred in it.
    const QRect textRect = textTop ? QRect(0, textTop, width(), height() - textTop) : rect();
    p.drawText(
        textRect, Qt::AlignHCenter | (textTop ? Qt::AlignTop : Qt::AlignVCenter) | Qt::TextWordWrap, m_lines);
}

// ---- the page

CDP_State_Layout::CDP_State_Layout(CZRO_DesktopState *state)
    : CStatePage(309, state, -1)
{
    setAcceptDrops(true);
}

void CDP_State_Layout::build()
{
    auto *grid = new QGridLayout(this);
    auto *captionsLabel = new QLabel(QStringLiteral("&View Captions:"), this);
    m_captions = combo(idCaptions, { QStringLiteral("Hidden"), QStringLiteral("Visible") });
    m_captions->setToolTip(QStringLiteral("Show/Hide Splitter Captions"));
    captionsLabel->setBuddy(m_captions);
    auto *top = new QHBoxLayout;
    top->addWidget(captionsLabel);
    top->addWidget(m_captions);
    top->addStretch(1);
    m_snapshot = snapshotButton(idSnapshot, QStringLiteral("Take a snapshot of the Splitter"), 4);
    top->addWidget(m_snapshot);
    grid->addLayout(top, 0, 0, 1, 3);

    auto *typeLabel = new QLabel(QStringLiteral("Type"), this);
    pf::ui::setControlId(typeLabel, 4367);
    auto *layouts = new QHBoxLayout;
    layouts->addStretch(1);
    layouts->addWidget(typeLabel);
    for (int i = 0; i < 8; ++i) {
        // Ids run on from layoutSingle in button order. chooseLayout() subtracts layoutSingle to
        // get back to the button, so the order of the ids and of m_layoutButtons must stay the
        // same.
        const int id = statepage::layoutSingle + i;
        auto *button = new QToolButton(this);
        pf::ui::setControlId(button, id);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setIcon(layoutIcon(id));
        button->setIconSize(QSize(24, 18));
        connect(button, &QToolButton::clicked, this, [this, id] { chooseLayout(id); });
        // The toolbar's groups: one pane, two, three, four.
        if (i == 1 || i == 3 || i == 7)
            layouts->addSpacing(8);
        layouts->addWidget(button);
        m_layoutButtons[size_t(i)] = button;
    }
    layouts->addStretch(1);
    grid->addLayout(layouts, 1, 0, 1, 3);

    for (int p = 0; p < 2; ++p) {
        auto *column = new QVBoxLayout;
        m_panelLabels[size_t(p)] = new QLabel(this);
        pf::ui::setControlId(m_panelLabels[size_t(p)], idPanelLabels[p]);
        m_panelLabels[size_t(p)]->setAlignment(Qt::AlignHCenter);
        column->addWidget(m_panelLabels[size_t(p)]);
        for (int v = 0; v < 3; ++v) {
            auto *button = new QToolButton(this);
            const int index = p * 3 + v;
            pf::ui::setControlId(button, idViewButtons[index]);
            button->setIcon(viewIcon(style(), v));
            button->setIconSize(QSize(32, 32));
            // The drag starts from a mouse move over the button, which the page sees only through
            // this filter.
            button->installEventFilter(this);
            column->addWidget(button, 0, Qt::AlignHCenter);
            m_viewButtons[size_t(index)] = button;
        }
        column->addStretch(1);
        grid->addLayout(column, 2, p == 0 ? 0 : 2);
    }
    m_sample = new QWidget(this);
    pf::ui::setControlId(m_sample, 100);
    m_sample->setMinimumSize(220, 180);
    auto *cells = new QGridLayout(m_sample);
    cells->setSpacing(4);
    cells->setContentsMargins(2, 2, 2, 2);
    for (int i = 0; i < 4; ++i) {
        // The panes get no grid cell here; rebuildSample() gives each pane in use its place.
        m_panes[size_t(i)] = new CWnd_LayoutPaneSample(m_sample);
        m_panes[size_t(i)]->installEventFilter(this);
    }
    grid->addWidget(m_sample, 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);

    // activated is sent for a choice by the user, not for setCurrentIndex(), so fill() does not
    // report a change through it.
    connect(m_captions, &QComboBox::activated, this, [this] { changed(); });
}

void CDP_State_Layout::fill()
{
    const StateSnapshot &s = m_state->snapshot();
    // The page works on copies, and the snapshot keeps its old slots, flags and maximized pane
    // until store().
    m_views = s.viewSlots;
    m_flags = s.paneFlags;
    m_maximized = s.maximizedPane;
    // The id must be known before the loop below and enable() compare the buttons with it.
    m_layoutId = statepage::NormalizeViewLayout(m_flags, m_views, m_maximized);
    for (int i = 0; i < 8; ++i)
        m_layoutButtons[size_t(i)]->setChecked(statepage::layoutSingle + i == m_layoutId);
    m_captions->setCurrentIndex(s.captionsVisible ? 1 : 0);
    // Orientation 1 names the panels by focus, active and inactive; other values name them by
    // number.
    const bool oriented = m_state->orientation() == 1;
    for (int p = 0; p < 2; ++p) {
        m_panelLabels[size_t(p)]->setText(oriented
                ? (p == 0 ? QStringLiteral("Active Panel") : QStringLiteral("Inactive Panel"))
                : QStringLiteral("Panel #%1").arg(p + 1));
        for (int v = 0; v < 3; ++v) {
            const QString view = viewLabel(v);
            m_viewButtons[size_t(p * 3 + v)]->setToolTip(oriented
                    ? QStringLiteral("%1 from %2 Panel")
                          .arg(v == 0      ? QStringLiteral("Tree-View")
                                  : v == 1 ? QStringLiteral("List-View")
                                           : QStringLiteral("Preview"),
                              p == 0 ? QStringLiteral("active") : QStringLiteral("inactive"))
                    : QStringLiteral("%1 of Panel #%2").arg(view).arg(p + 1));
        }
    }
    rebuildSample();
    enable();
}

// Takes all panes out of the grid and puts back those that the flags and the maximized pane call
// for. Removing them first matters because a pane may need another cell or span than before. With
// the view layout option off it stops after hiding them, and the sample stays blank.
void CDP_State_Layout::rebuildSample()
{
    auto *cells = static_cast<QGridLayout *>(m_sample->layout());
    for (CWnd_LayoutPaneSample *pane : m_panes) {
        cells->removeWidget(pane);
        pane->hide();
    }
    const bool views = mainOn(stateoption::viewLayout);
    m_sample->setAutoFillBackground(!views);
    if (!views)
        return;
    const bool oriented = m_state->orientation() == 1;
    // Each row's panes share it; a lone pane of a row spans it.
    for (int i = 0; i < 4; ++i) {
        if (!(m_flags & (1 << i)))
            continue;
        if (m_maximized >= 0 && m_maximized != i)
            continue;
        const int row = i / 2;
        const int column = i % 2;
        // The partner is the other pane of the same row. With flags 7, pane 0 finds bit 1 set and
        // keeps its own column, while pane 2 looks for bit 3, finds it clear and spans both
        // columns.
        const bool partner = (m_flags & (1 << (row * 2 + (1 - column)))) != 0 && m_maximized < 0;
        const bool twoRows = (m_flags & 3) && (m_flags & 12) && m_maximized < 0;
        // A single row starts at row 0 and spans both rows, so flags 12 still fill the sample. A
        // maximized pane has neither partner nor second row and takes all four cells.
        cells->addWidget(
            m_panes[size_t(i)], twoRows ? row : 0, partner ? column : 0, twoRows ? 1 : 2, partner ? 1 : 2);
        m_panes[size_t(i)]->Set(m_views[size_t(i)], oriented);
        m_panes[size_t(i)]->show();
    }
    // Hidden panes are updated too, so a pane that was maximized loses its mark. With m_maximized
    // at -1 no index matches and all marks go.
    for (int i = 0; i < 4; ++i)
        m_panes[size_t(i)]->setMaximizedMark(i == m_maximized);
}

void CDP_State_Layout::enable()
{
    const bool ordinary = !isCurrentDesktop();
    const bool views = mainOn(stateoption::viewLayout);
    m_captions->setEnabled(mainOn(stateoption::captions));
    m_sample->setEnabled(views);
    m_snapshot->setEnabled(ordinary && views);
    // While a pane is maximized the layout and view buttons are off, so a click cannot change the
    // layout underneath it. Restoring the pane turns them on again.
    const bool free = views && m_maximized < 0;
    for (QToolButton *b : m_viewButtons)
        b->setEnabled(free);
    for (int i = 0; i < 8; ++i) {
        m_layoutButtons[size_t(i)]->setEnabled(free);
        // The check is cleared as well as the button disabled, so no layout looks chosen while
        // none can be picked.
        m_layoutButtons[size_t(i)]->setChecked(free && statepage::layoutSingle + i == m_layoutId);
    }
}

void CDP_State_Layout::chooseLayout(int id)
{
    // The buttons are checkable, so the click on the current layout has just unchecked its button;
    // it is checked again and nothing else changes.
    if (id == m_layoutId) {
        m_layoutButtons[size_t(id - statepage::layoutSingle)]->setChecked(true);
        return;
    }
    // This needs both the old and the new id, so it must run before m_layoutId is overwritten.
    statepage::SwitchViewLayout(m_layoutId, id, m_views);
    m_flags = statepage::LayoutPaneFlags(id);
    m_layoutId = id;
    for (int i = 0; i < 8; ++i)
        m_layoutButtons[size_t(i)]->setChecked(statepage::layoutSingle + i == id);
    // A pane newly in the row shares it evenly with its neighbour.
    std::array<double, 4> &proportions = m_state->snapshot().proportions;
    // The second value of a pair takes the first one's: 30 and 70 become 30 and 30. This goes
    // straight into the snapshot, while the flags and slots wait for store().
    if (proportions[1] != proportions[0])
        proportions[1] = proportions[0];
    if (proportions[3] != proportions[2])
        proportions[3] = proportions[2];
    rebuildSample();
    changed();
}

// Takes a pane index, or -1 to show all panes again. enable() has to follow because the layout and
// view buttons depend on m_maximized.
void CDP_State_Layout::setMaximized(int pane)
{
    if (pane == m_maximized)
        return;
    m_maximized = pane;
    rebuildSample();
    enable();
    changed();
}

void CDP_State_Layout::dropView(pf::u32 view, int pane)
{
    // When the drop is turned down, nothing is redrawn and no change is reported.
    if (!statepage::DropViewOnPane(m_views, pane, view))
        return;
    rebuildSample();
    changed();
}

int CDP_State_Layout::paneAt(QPoint pagePos) const
{
    for (int i = 0; i < 4; ++i) {
        const CWnd_LayoutPaneSample *pane = m_panes[size_t(i)];
        // Pane geometry is relative to the sample, so the page position is mapped into it first.
        // Hidden panes are skipped because they keep the geometry of an earlier layout and could
        // cover the point.
        if (pane->isVisible() && pane->geometry().contains(m_sample->mapFrom(this, pagePos)))
            return i;
    }
    return -1;
}

void CDP_State_Layout::startDrag(QToolButton *button, pf::u32 view)
{
    auto *drag = new QDrag(this);
    auto *data = new QMimeData;
    // The word is sent as decimal text, so 0x10001 travels as "65537"; dropEvent() reads it back
    // with toULong().
    data->setData(viewFormat, QByteArray::number(view));
    drag->setMimeData(data);
    drag->setPixmap(button->icon().pixmap(32, 32));
    drag->setHotSpot(QPoint(16, 16));
    // Forgets the pane of the last drag. Otherwise a new drag that first enters that same pane
    // would look unchanged to dragMoveEvent() and leave it unmarked.
    m_dropTarget = -1;
    // This returns when the drag has ended, by a drop or a cancel, so the marks are cleared in
    // both cases.
    drag->exec(Qt::MoveAction);
    for (CWnd_LayoutPaneSample *pane : m_panes)
        pane->setMarked(false);
    // The drag takes the mouse release away from the button, which would otherwise stay pressed.
    button->setDown(false);
}

bool CDP_State_Layout::eventFilter(QObject *watched, QEvent *event)
{
    for (int i = 0; i < 6; ++i) {
        if (watched != m_viewButtons[size_t(i)] || event->type() != QEvent::MouseMove)
            continue;
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A move event carries no button of its own, so the held buttons are tested.
        if ((mouse->buttons() & Qt::LeftButton) && m_viewButtons[size_t(i)]->isEnabled()) {
            // Index 4 gives panel 1 and view 1, the reverse of the numbering in build().
            startDrag(m_viewButtons[size_t(i)], viewWord(i / 3, i % 3));
            return true;
        }
    }
    for (int i = 0; i < 4; ++i)
        if (watched == m_panes[size_t(i)] && event->type() == QEvent::MouseButtonDblClick
            && m_sample->isEnabled()) {
            // A double-click on the maximized pane restores the layout; on another pane it
            // maximizes that one.
            setMaximized(m_maximized == i ? -1 : i);
            return true;
        }
    return CStatePage::eventFilter(watched, event);
}

void CDP_State_Layout::dragEnterEvent(QDragEnterEvent *event)
{
    // The source test keeps out drags that start elsewhere, even if they carry the same format.
    if (event->source() == this && event->mimeData()->hasFormat(viewFormat))
        event->acceptProposedAction();
}

void CDP_State_Layout::dragMoveEvent(QDragMoveEvent *event)
{
    const int pane = paneAt(event->position().toPoint());
    // Marks are touched only when the target changes, as moves arrive often. Outside the panes the
    // target is -1, which unmarks them all.
    if (pane != m_dropTarget) {
        m_dropTarget = pane;
        for (int i = 0; i < 4; ++i)
            m_panes[size_t(i)]->setMarked(i == pane);
    }
    // Outside the panes nothing is dropped.
    if (pane >= 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void CDP_State_Layout::dropEvent(QDropEvent *event)
{
    // The pane is worked out again from the drop position instead of being taken from
    // m_dropTarget.
    const int pane = paneAt(event->position().toPoint());
    if (event->source() != this || pane < 0)
        return;
    dropView(pf::u32(event->mimeData()->data(viewFormat).toULong()), pane);
    event->acceptProposedAction();
}

bool CDP_State_Layout::IsLayoutComplete() const
{
    // A page never shown changed nothing.
    if (!m_built)
        return true;
    return statepage::IsViewLayoutComplete(m_layoutId, m_views);
}

// Writes all page values at once and sets m_layoutChanged in each case, even if only the captions
// choice differs. The proportions are missing here because chooseLayout() has already put them in
// the snapshot.
void CDP_State_Layout::store()
{
    StateSnapshot &s = m_state->snapshot();
    s.captionsVisible = m_captions->currentIndex() == 1 ? 1 : 0;
    s.viewSlots = m_views;
    s.paneFlags = m_flags;
    s.maximizedPane = m_maximized;
    m_layoutChanged = true;
}
