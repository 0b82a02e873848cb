/*
 * Keeps pages and groups in two vectors and hands out positions in them as page and group numbers;
 * nothing is taken out of either, so a number stays valid for the life of the pane. A page's
 * position is also its index in the stacked widget. Changes to a page's caption, icon or currency
 * go through refreshChooser, which rebuilds the chooser's menu from the page vector, and a choice
 * in that menu comes back through setCurrentPage. Header clicks and calls from code meet in
 * setGroupCollapsed. Page and group numbers out of range change nothing.
 */
#include "platform/ui/bars/ui/TaskPane.h"

#include "platform/ui/bars/Look.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace pf::ui::bars {

namespace {

// A group's frame: the look's group interior behind the content.
class GroupFrame : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Look::current().fillTaskGroupInterior(p, rect());
        // QPainter draws a one-pixel outline one pixel beyond a rectangle's right and bottom
        // edges, so the border gets a smaller rectangle: a frame of 100 by 50 passes 99 by 49.
        Look::current().drawTaskGroupBorder(p, rect().adjusted(0, 0, -1, -1), false);
    }
};

// A page's column, on the pane's background.
class PageColumn : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Look::current().fillTaskPaneBackground(p, rect());
    }
};

} // namespace

TaskPane::TaskPane(QWidget *parent)
    : QWidget(parent)
    , m_chooser(new QToolButton(this))
    , m_button(new QToolButton(this))
    , m_stack(new QStackedWidget(this))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *caption = new QHBoxLayout;
    caption->setContentsMargins(2, 2, 2, 2);
    m_chooser->setObjectName(QStringLiteral("pageChooser"));
    m_chooser->setPopupMode(QToolButton::InstantPopup);
    m_chooser->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_chooser->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_chooser->setMenu(new QMenu(m_chooser));
    m_button->setObjectName(QStringLiteral("captionButton"));
    m_button->setAutoRaise(true);
    m_button->hide();
    // The id is read when the click comes, so setCaptionButton can change the command without
    // connecting again.
    connect(m_button, &QToolButton::clicked, this, [this] { emit captionCommand(m_buttonId); });
    caption->addWidget(m_chooser, 1);
    caption->addWidget(m_button);
    outer->addLayout(caption);
    outer->addWidget(m_stack, 1);
}

TaskPane::~TaskPane() = default;

int TaskPane::addPage(const QString &caption)
{
    Page page;
    page.caption = caption;
    auto *scroll = new QScrollArea(m_stack);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The groups follow the pane's width.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page.column = new PageColumn;
    page.layout = new QVBoxLayout(page.column);
    page.layout->setContentsMargins(6, 6, 6, 6);
    page.layout->setSpacing(8);
    // The stretch stays the last item of the column and takes the spare height, which keeps the
    // groups at the top. addGroup counts on it being there.
    page.layout->addStretch(1);
    scroll->setWidget(page.column);
    m_stack->addWidget(scroll);
    // Stack and vector grow together, which keeps their indexes equal. The page must be in the
    // vector before setCurrentPage below, which checks the range.
    m_pages.push_back(page);
    // The first page becomes current by itself, so currentPageChanged(0, -1) is emitted before
    // addPage returns.
    if (m_current < 0)
        setCurrentPage(0);
    refreshChooser();
    return int(m_pages.size()) - 1;
}

void TaskPane::setPageCaption(int page, const QString &caption)
{
    if (page < 0 || page >= pageCount())
        return;
    m_pages[std::size_t(page)].caption = caption;
    refreshChooser();
}

QString TaskPane::pageCaption(int page) const
{
    return page >= 0 && page < pageCount() ? m_pages[std::size_t(page)].caption : QString();
}

void TaskPane::setPageIcon(int page, const QIcon &icon)
{
    if (page < 0 || page >= pageCount())
        return;
    m_pages[std::size_t(page)].icon = icon;
    refreshChooser();
}

void TaskPane::setCurrentPage(int page)
{
    if (page < 0 || page >= pageCount() || page == m_current)
        return;
    const int previous = m_current;
    m_current = page;
    m_stack->setCurrentIndex(page);
    refreshChooser();
    // Emitted last, so a listener already finds the new page in currentPage(), the stack and the
    // chooser.
    emit currentPageChanged(page, previous);
}

int TaskPane::addGroup(int page, const QString &caption, QWidget *content)
{
    // On -1 the content keeps its parent; the pane takes it over only when the group is made.
    if (page < 0 || page >= pageCount() || !content)
        return -1;
    Page &p = m_pages[std::size_t(page)];
    Group group;
    group.page = page;
    group.content = content;
    // The position the group gets from push_back below; the header's name and its toggled handler
    // both hold it.
    const int index = int(m_groups.size());
    if (!caption.isEmpty()) {
        group.header = new QToolButton(p.column);
        group.header->setObjectName(QStringLiteral("group%1").arg(index));
        group.header->setText(caption);
        group.header->setCheckable(true);
        group.header->setChecked(true);
        group.header->setArrowType(Qt::DownArrow);
        group.header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        group.header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(group.header, &QToolButton::toggled, this,
            [this, index](bool open) { setGroupCollapsed(index, !open); });
        // Goes in just before the stretch. In an empty column the header lands at 0, then the
        // frame at 1, and the stretch moves to 2.
        p.layout->insertWidget(p.layout->count() - 1, group.header);
    }
    group.frame = new GroupFrame(p.column);
    auto *inner = new QVBoxLayout(group.frame);
    inner->setContentsMargins(4, 4, 4, 4);
    content->setParent(group.frame);
    inner->addWidget(content);
    p.layout->insertWidget(p.layout->count() - 1, group.frame);
    m_groups.push_back(group);
    return index;
}

int TaskPane::pageOfGroup(int group) const
{
    return group >= 0 && group < groupCount() ? m_groups[std::size_t(group)].page : -1;
}

QWidget *TaskPane::groupContent(int group) const
{
    return group >= 0 && group < groupCount() ? m_groups[std::size_t(group)].content : nullptr;
}

bool TaskPane::isGroupCollapsed(int group) const
{
    // The frame's own hidden flag is the only record of the state, and switching pages does not
    // change it.
    return group >= 0 && group < groupCount() && m_groups[std::size_t(group)].frame->isHidden();
}

// After a click the header already has its new check state and the frame and arrow follow; after a
// call from code the header is set here too. groupToggled is emitted in both cases, but not when
// the state is unchanged.
void TaskPane::setGroupCollapsed(int group, bool collapsed)
{
    if (group < 0 || group >= groupCount())
        return;
    Group &g = m_groups[std::size_t(group)];
    // A group without caption could not be opened again.
    if (!g.header || g.frame->isHidden() == collapsed)
        return;
    g.frame->setHidden(collapsed);
    {
        // Without the block, setChecked would emit toggled and enter this method a second time.
        const QSignalBlocker block(g.header);
        g.header->setChecked(!collapsed);
    }
    g.header->setArrowType(collapsed ? Qt::RightArrow : Qt::DownArrow);
    emit groupToggled(group, collapsed);
}

void TaskPane::setCaptionButton(int id, const QString &text, Qt::ArrowType arrow)
{
    m_buttonId = id;
    // With an arrow the text is the button's tip.
    m_button->setArrowType(arrow);
    m_button->setText(arrow == Qt::NoArrow ? text : QString());
    m_button->setToolTip(text);
    // Id 0 means no command and hides the button.
    m_button->setVisible(id != 0);
}

void TaskPane::setPagesShown(bool shown)
{
    m_chooser->setVisible(shown);
    m_stack->setVisible(shown);
}

void TaskPane::refreshChooser()
{
    QMenu *menu = m_chooser->menu();
    // Built anew each time, so the index held by each action and its check mark agree with
    // m_pages.
    menu->clear();
    for (int i = 0; i < pageCount(); ++i) {
        const Page &p = m_pages[std::size_t(i)];
        QAction *action = menu->addAction(p.icon, p.caption);
        action->setCheckable(true);
        action->setChecked(i == m_current);
        connect(action, &QAction::triggered, this, [this, i] { setCurrentPage(i); });
    }
    if (m_current >= 0) {
        m_chooser->setText(m_pages[std::size_t(m_current)].caption);
        m_chooser->setIcon(m_pages[std::size_t(m_current)].icon);
    }
}

void TaskPane::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Look::current().fillTaskPaneBackground(p, rect());
}

} // namespace pf::ui::bars
