/*
 * Keeps one list of tabs behind two faces: a tab strip, or a toolbar with a label and an editable
 * combo. m_tabs and m_current hold the record in both forms; the strip is only a view of them,
 * emptied when the combo form comes on and refilled by buildTabs when it goes off. What the user
 * does ends in send, which hands a code and values to the owner's callback, and the owner answers
 * through the setters. LayoutContents places the children and runs again after a change of form,
 * side or size.
 */
#include "desktop/search/ui/CtrlFilterBar.h"

#include "desktop/controls/CtrlSftTab.h"
#include "desktop/helpers/TextHelpers.h"
#include "desktop/search/ZRO_Filter.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowIds.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Filters.h"
#include "strings/VrDesktop.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace {

constexpr int comboThickness = 27;

// One toolbar entry, in display order. An id of 0 makes a separator, whose other two fields are
// not read. The id is also the string table key of the text and tooltip and, written in decimal,
// the object name by which button() finds the action.
struct ButtonRow
{
    int id;
    QStyle::StandardPixmap icon;
    bool checkable;
};
// SetEnabled uses the four checkable buttons without a null check, so their rows must stay in this
// table.
constexpr ButtonRow buttonRows[] = {
    { IFilterBar::MenuButton, QStyle::SP_ArrowDown, false },
    { 0, QStyle::SP_CustomBase, false },
    { IFilterBar::EnableButton, QStyle::SP_FileDialogContentsView, true },
    { 0, QStyle::SP_CustomBase, false },
    { IFilterBar::ShowFoldersButton, QStyle::SP_DirIcon, true },
    { IFilterBar::FilterFoldersButton, QStyle::SP_FileDialogDetailedView, true },
    { IFilterBar::ShortcutTargetsButton, QStyle::SP_FileLinkIcon, true },
};

// The option number sent with code 4. A new checkable button needs a case here as well as a table
// row, or its click is sent as 0.
int optionValue(int id)
{
    switch (id) {
    case IFilterBar::EnableButton:
        return 1;
    case IFilterBar::ShowFoldersButton:
        return 2;
    case IFilterBar::FilterFoldersButton:
        return 3;
    case IFilterBar::ShortcutTargetsButton:
        return 4;
    default:
        return 0;
    }
}

// A filter's name shows as typed: the strip reads "&" as a mnemonic.
CtrlTabInfo tabInfo(const FilterBarTab &tab, bool enabled)
{
    CtrlTabInfo info;
    info.mask = CtrlTabInfo::Text | CtrlTabInfo::ToolTip | CtrlTabInfo::State;
    info.text = DoubleAmpersands(tab.text);
    info.toolTip = tab.tooltip;
    // The mask names both flags while the state carries one of them, the same pairing SetEnabled
    // uses when it changes tabs that already exist.
    info.stateMask = CtrlTabInfo::Enabled | CtrlTabInfo::Disabled;
    info.state = enabled ? CtrlTabInfo::Enabled : CtrlTabInfo::Disabled;
    return info;
}

} // namespace

CCtrlFilterBar::CCtrlFilterBar(QWidget *home)
    : CCtrlTabBar(home)
    , m_home(home)
    , m_label(pf::StringTable::text(IDS_FILTER_BAR_LABEL))
{
    setObjectName(QStringLiteral("filterBar"));
    setFocusPolicy(Qt::StrongFocus);
    m_nBand = 0;
    // A right click on the bar or on one of its tabs asks for the bar's menu,
    // as its menu button does.
    m_pfnContextMenu = [this](void *, int, int tab, pf::u32 point) { send(1, tab, qintptr(point)); };
    m_strip->setObjectName(QStringLiteral("100"));
    m_strip->setNoticeHandler([this](pf::ui::TabStrip *, int code, int index, int) {
        // The user chose a tab.
        if (code == 5 && index >= 0 && index < int(m_tabs.size())) {
            m_current = index;
            send(3, index);
        }
        return 0;
    });

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QString::number(pf::ui::wid::ToolBar));
    m_toolBar->setIconSize(QSize(14, 14));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setStyleSheet(QStringLiteral("QToolBar { border: 0px; padding: 0px; spacing: 0px; }"));
    for (const ButtonRow &row : buttonRows) {
        if (!row.id) {
            m_toolBar->addSeparator();
            continue;
        }
        QAction *action
            = m_toolBar->addAction(style()->standardIcon(row.icon), pf::StringTable::text(row.id));
        action->setObjectName(QString::number(row.id));
        action->setToolTip(pf::StringTable::text(row.id));
        action->setCheckable(row.checkable);
        const int id = row.id;
        connect(action, &QAction::triggered, this, [this, id] {
            if (id == MenuButton) {
                // The menu opens under the button's left edge.
                QWidget *w = m_toolBar->widgetForAction(button(MenuButton));
                const QPoint p
                    = w ? w->mapToGlobal(QPoint(0, w->height())) : mapToGlobal(QPoint(0, height()));
                // Both coordinates are cut to 16 bits so that a negative one, as on a screen left
                // of the main one, cannot spill into the other half: x = -5 becomes 0xFFFB and y =
                // 40 becomes 0x00280000, together 0x0028FFFB. The reader has to sign-extend each
                // half.
                send(1, -1, qintptr(pf::u32(pf::u16(p.x())) | (pf::u32(pf::u16(p.y())) << 16)));
                return;
            }
            // The panel decides the button's state.
            QAction *a = button(id);
            // Qt has already flipped a checkable action when triggered arrives, so this flips it
            // back. It must come before send: the callback may call checkButton at once, and a
            // later flip would undo that answer. setChecked does not emit triggered, so there is
            // no loop.
            a->setChecked(!a->isChecked());
            send(4, optionValue(id));
        });
        if (QWidget *w = m_toolBar->widgetForAction(action))
            w->setFixedSize(21, 20);
    }

    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("102"));
    m_combo->setEditable(true);
    // Return must not add the typed text to the list by itself; the entries come from setHistory
    // alone.
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->setMinimumWidth(100);
    m_combo->setMaxVisibleItems(20);
    // activated is emitted for a choice by the user and not for setCurrentIndex, so setComboText
    // and setHistory cause no report. The -1 says that the filter is the combo's text and not a
    // tab.
    connect(m_combo, &QComboBox::activated, this, [this](int) { send(3, -1); });
    connect(m_combo->lineEdit(), &QLineEdit::returnPressed, this, [this] { send(3, -1); });

    // The starting state must match m_comboForm being false: strip shown, toolbar and combo
    // hidden. The bar as a whole stays hidden until its owner shows it.
    m_toolBar->hide();
    m_combo->hide();
    m_strip->show();
    hide();
}

CCtrlFilterBar::~CCtrlFilterBar() = default;

// Without a callback the report is dropped, so the bar can be used before setCallback.
void CCtrlFilterBar::send(int code, qintptr value, qintptr extra)
{
    if (m_callback)
        m_callback(code, value, extra);
}

QAction *CCtrlFilterBar::button(int id) const
{
    for (QAction *a : m_toolBar->actions())
        if (a->objectName() == QString::number(id))
            return a;
    return nullptr;
}

// ---- tabs

int CCtrlFilterBar::InsertTab(int index, const FilterBarTab &tab, bool select, bool relayout)
{
    // An index equal to the count appends, as does a negative one; anything larger is refused with
    // -1 and changes nothing.
    if (index > int(m_tabs.size()))
        return -1;
    const int at = index < 0 ? int(m_tabs.size()) : index;
    m_tabs.insert(m_tabs.begin() + at, tab);
    // The first tab becomes current even when select is false. Otherwise the current tab keeps its
    // identity, not its number: with tab 1 current, inserting at 0 moves m_current to 2, while
    // inserting at 2 leaves it at 1.
    if (select || m_current < 0)
        m_current = at;
    else if (m_current >= at)
        ++m_current;
    // In the combo form the strip holds no tabs, so only m_tabs grows and buildTabs shows the new
    // tab later. A selecting insert then reports the selection itself, but only while the bar is
    // not visible.
    if (!m_comboForm) {
        m_strip->InsertTab(at, tabInfo(tab, m_enabled));
        if (m_current >= 0)
            m_strip->setCurrentSilently(m_current);
        if (relayout)
            LayoutContents(-1, -1);
    } else if (select && !isVisible()) {
        send(3, m_current);
    }
    return at;
}

void CCtrlFilterBar::RemoveAllTabs()
{
    // m_current has to fall back to -1 along with the list, so that the next InsertTab makes its
    // tab current. No selection is reported.
    m_tabs.clear();
    m_strip->DeleteAllTabs(false);
    m_current = -1;
    LayoutContents(-1, -1);
}

void CCtrlFilterBar::buildTabs()
{
    // Emptying the strip first keeps its indexes equal to those of m_tabs, which the notice
    // handler and SetEnabled rely on.
    m_strip->DeleteAllTabs(false);
    if (m_tabs.empty())
        return;
    if (m_current < 0 || m_current >= int(m_tabs.size()))
        m_current = 0;
    for (std::size_t i = 0; i < m_tabs.size(); ++i) {
        m_strip->InsertTab(int(i), tabInfo(m_tabs[i], m_enabled));
    }
    m_strip->setCurrentSilently(m_current);
    LayoutContents(-1, -1);
}

void CCtrlFilterBar::selectTab(int index)
{
    if (index < 0 || index >= int(m_tabs.size()))
        return;
    // The index is remembered in the combo form too, where the strip is left alone; buildTabs
    // restores it later. The selection is reported even when this tab was already current.
    m_current = index;
    if (hasTabWindow())
        m_strip->setCurrentSilently(index);
    send(3, index);
}

qintptr CCtrlFilterBar::GetTabValue(int index) const
{
    // An index out of range gives 0, which a caller cannot tell from a tab whose value is 0.
    return index >= 0 && index < int(m_tabs.size()) ? m_tabs[std::size_t(index)].value : 0;
}

// ---- the combo

bool CCtrlFilterBar::GetComboText(QString &text, int size) const
{
    // The size counts a closing zero as in a character buffer: 10 gives at most 9 characters, and
    // 0 or 1 gives an empty text and false.
    text = m_combo->currentText().left(qMax(0, size - 1));
    return !text.isEmpty();
}

QString CCtrlFilterBar::comboEditText() const
{
    return m_combo->currentText();
}

void CCtrlFilterBar::setComboText(const QString &text)
{
    // MatchFixedString ignores case, so "*.TXT" selects an entry "*.txt" and the combo shows the
    // entry's spelling. Text without a match is only put in the edit field.
    const int index = m_combo->findText(text, Qt::MatchFixedString);
    if (index >= 0)
        m_combo->setCurrentIndex(index);
    else
        m_combo->setEditText(text);
}

void CCtrlFilterBar::clearComboSelection()
{
    m_combo->lineEdit()->deselect();
}

void CCtrlFilterBar::setHistory(const QStringList &entries)
{
    // Refilling would lose what the user has typed: clear empties the edit field, and adding to an
    // empty combo makes the first entry current. Hence the text is saved first, the index is reset
    // to -1, and the text is put back last, since resetting the index empties the field too.
    const QString text = m_combo->currentText();
    const QSignalBlocker block(m_combo);
    m_combo->clear();
    m_combo->addItems(entries);
    m_combo->setCurrentIndex(-1);
    m_combo->setEditText(text);
}

void CCtrlFilterBar::closeDropDown()
{
    m_combo->hidePopup();
}

bool CCtrlFilterBar::checkText(QString &text)
{
    // The check returns 0 for an accepted text, or else the string id of the message to show.
    const unsigned refused = CZRO_Filter::CheckFilterText(text, true);
    if (!refused)
        return true;
    pf::ui::messageBox(window(), pf::StringTable::text(int(refused)),
        pf::StringTable::text(IDS_VELUNOR_DESKTOP_WARNING), pf::ui::MB_ICONEXCLAMATION);
    return false;
}

// ---- form, look and buttons

void CCtrlFilterBar::SetComboForm(bool on)
{
    if (on == m_comboForm)
        return;
    // The flag changes before buildTabs and LayoutContents run, because sizeHint, GetSide and the
    // layout all choose by it.
    m_comboForm = on;
    if (on) {
        m_strip->DeleteAllTabs(false);
        m_strip->hide();
        m_toolBar->show();
        m_combo->show();
    } else {
        m_toolBar->hide();
        m_combo->hide();
        m_strip->show();
        buildTabs();
    }
    updateGeometry();
    LayoutContents(-1, -1);
    if (parentWidget())
        parentWidget()->updateGeometry();
    update();
}

void CCtrlFilterBar::setBarMode(int mode)
{
    if (mode < 1 || mode > 4)
        return;
    // Both copies are set because barMode reads m_nSide while GetSide reads m_comboSide in the
    // combo form.
    m_comboSide = mode;
    m_nSide = mode;
    LayoutContents(-1, -1);
}

int CCtrlFilterBar::GetSide() const
{
    return m_comboForm ? m_comboSide : m_nSide;
}

void CCtrlFilterBar::SetEnabled(bool enabled)
{
    if (enabled != m_enabled) {
        m_enabled = enabled;
        m_combo->setEnabled(enabled);
        button(ShowFoldersButton)->setEnabled(enabled);
        button(ShortcutTargetsButton)->setEnabled(enabled);
        // Filtering folders has a meaning only while folders are shown, so this button also needs
        // the show folders button checked. The check is read only here; a later checkButton does
        // not regrey it, which is what enableButton is for.
        button(FilterFoldersButton)->setEnabled(enabled && button(ShowFoldersButton)->isChecked());
        button(EnableButton)->setChecked(enabled);
        update();
    }
    // This runs even when the state did not change, and does nothing in the combo form, where the
    // strip is empty.
    for (int i = 0; i < m_strip->count(); ++i)
        m_strip->SetTabState(i, CtrlTabInfo::Enabled | CtrlTabInfo::Disabled,
            enabled ? CtrlTabInfo::Enabled : CtrlTabInfo::Disabled);
}

void CCtrlFilterBar::checkButton(int id, bool checked)
{
    if (QAction *a = button(id))
        a->setChecked(checked);
}

void CCtrlFilterBar::enableButton(int id, bool enabled)
{
    if (QAction *a = button(id))
        a->setEnabled(enabled);
}

bool CCtrlFilterBar::isButtonChecked(int id) const
{
    const QAction *a = button(id);
    return a && a->isChecked();
}

bool CCtrlFilterBar::isButtonEnabled(int id) const
{
    const QAction *a = button(id);
    return a && a->isEnabled();
}

bool CCtrlFilterBar::hasTabWindow() const
{
    return !m_comboForm && !m_tabs.empty();
}

void CCtrlFilterBar::hideBar()
{
    closeDropDown();
    hide();
    // m_home is a QPointer and turns null when that widget is destroyed; the bar then keeps its
    // present parent.
    if (m_home && parentWidget() != m_home)
        setParent(m_home);
    hide();
}

// ---- layout and painting

QSize CCtrlFilterBar::sizeHint() const
{
    if (m_comboForm)
        return QSize(200, comboThickness);
    return QSize(200, qMax(23, m_strip->sizeHint().height() + 2));
}

QRect CCtrlFilterBar::labelRect() const
{
    // right() is the last pixel inside the toolbar, hence the + 1. For a toolbar 150 wide at 0 it
    // is 149, so x is 158, the same as labelX in LayoutContents. The two sums must change
    // together, or the label is painted away from its gap.
    const int x = m_toolBar->geometry().right() + 1 + 8;
    const int w = fontMetrics().horizontalAdvance(m_label) + 2;
    return QRect(x, m_combo->geometry().top(), w, m_combo->height());
}

void CCtrlFilterBar::LayoutContents(int width, int height)
{
    if (width < 0)
        width = this->width();
    if (height < 0)
        height = this->height();
    if (!m_comboForm) {
        m_strip->setGeometry(0, 0, width, height);
        return;
    }
    const QSize tb = m_toolBar->sizeHint();
    const int comboHeight = m_combo->sizeHint().height();
    const int extra = GetSide() == 3 ? 2 : 0;
    // With height 27 and a combo 21 high, top is (27 - 21 - 2) / 2 = 2. On side 3 the raised line
    // is drawn along the top edge, so the combo moves down 2 pixels to 4 and the toolbar 1 pixel.
    const int top = qMax(0, (height - comboHeight - 2) / 2) + extra;
    m_toolBar->setGeometry(0, qMax(0, (height - tb.height()) / 2) + (extra ? 1 : 0), tb.width(), tb.height());
    const int labelX = tb.width() + 8;
    const int labelW = fontMetrics().horizontalAdvance(m_label) + 2;
    const int comboX = labelX + labelW + 4;
    // The combo takes the remaining width but at least 100, so in a narrow bar it runs past the
    // right edge and is clipped.
    m_combo->setGeometry(comboX, top, qMax(100, width - comboX - 2), comboHeight);
}

void CCtrlFilterBar::resizeEvent(QResizeEvent *event)
{
    CCtrlTabBar::resizeEvent(event);
    LayoutContents(-1, -1);
}

void CCtrlFilterBar::paintEvent(QPaintEvent *event)
{
    if (!m_comboForm) {
        CCtrlTabBar::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    // A raised edge on the side that faces the list.
    const QRect r = rect();
    p.setPen(palette().color(QPalette::Light));
    if (GetSide() == 3)
        p.drawLine(r.topLeft(), r.topRight());
    else
        p.drawLine(r.bottomLeft(), r.bottomRight());
    // The etched edge right of the toolbar.
    const int x = m_toolBar->geometry().right() + 3;
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(x, 3, x, height() - 4);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(x + 1, 3, x + 1, height() - 4);
    // The label, greyed with a one-pixel light shadow when disabled.
    const QRect label = labelRect();
    if (m_enabled) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(label, Qt::AlignCenter, m_label);
    } else {
        p.setPen(palette().color(QPalette::Base));
        p.drawText(label.translated(1, 1), Qt::AlignCenter, m_label);
        p.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
        p.drawText(label, Qt::AlignCenter, m_label);
    }
}

void CCtrlFilterBar::focusInEvent(QFocusEvent *event)
{
    CCtrlTabBar::focusInEvent(event);
    send(7, 0);
}
