/*
 * Supplies the small widgets that sheets and wizards are built from, with one shared routine,
 * PositionToolbarBeside, that places a toolbar next to a control. The list builds its toolbar in
 * Init, and from then on its resize and move handlers keep that toolbar at its top-right corner;
 * before Init they do nothing. The charset list keeps every cell twice, as stored text under
 * Qt::UserRole and as decoded display text. The combo box runs a value list parallel to its
 * entries, so both must grow together.
 */
#include "links/views/SheetControls.h"

#include "desktop/helpers/FeedTextDecoding.h"
#include "platform/ui/WindowIds.h"
#include "platform/ui/strings/StringTable.h"

#include <QAction>
#include <QIcon>
#include <QStyle>

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

// ---- CToolBarTransparent

CToolBarTransparent::CToolBarTransparent(QWidget *parent)
    : QToolBar(parent)
{
    setObjectName(QString::number(pf::ui::wid::ToolBar));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 15));
    // Flat, with the page showing through.
    setAutoFillBackground(false);
    setAttribute(Qt::WA_NoSystemBackground);
    setStyleSheet(QStringLiteral("QToolBar { background: transparent; border: none; }"));
}

// ---- CListCtrlExt

namespace {

struct SelectCommand
{
    int id;
    QKeySequence key;
    const char *tip;
    QStyle::StandardPixmap icon;
};

// One table drives the toolbar buttons and the shortcuts alike. Init's handler runs DeselectAll
// for any id it does not test for, so a new row here also needs its own branch there.
const SelectCommand selectCommands[] = {
    { CListCtrlExt::ID_SELECT_ALL, QKeySequence(Qt::CTRL | Qt::Key_A), "Select All (Ctrl + A)",
        QStyle::SP_DialogApplyButton },
    { CListCtrlExt::ID_INVERT_SELECTION, QKeySequence(Qt::CTRL | Qt::Key_I), "Invert Selection (Ctrl + I)",
        QStyle::SP_BrowserReload },
    { CListCtrlExt::ID_DESELECT_ALL, QKeySequence(Qt::CTRL | Qt::Key_D), "Deselect All (Ctrl + D)",
        QStyle::SP_DialogCancelButton },
};

} // namespace

CListCtrlExt::CListCtrlExt(QWidget *parent)
    : QTreeWidget(parent)
{
    // In this mode a plain click toggles one row and leaves the others selected, so no modifier
    // key is needed to pick several.
    setSelectionMode(QAbstractItemView::MultiSelection);
    setRootIsDecorated(false);
}

bool CListCtrlExt::Init()
{
    // A second call keeps the existing toolbar; without this test the actions and their shortcuts
    // would be registered twice, and a shortcut held by two actions is ambiguous to Qt.
    if (m_pToolbar)
        return true;
    if (!parentWidget())
        return false;
    // The toolbar lies outside the list's rectangle, so it has to be the list's sibling; as a
    // child of the list it would be clipped away.
    m_pToolbar = new CToolBarTransparent(parentWidget());
    for (const SelectCommand &c : selectCommands) {
        auto *action = new QAction(style()->standardIcon(c.icon), QString::fromLatin1(c.tip), this);
        action->setObjectName(QString::number(c.id));
        action->setToolTip(QString::fromLatin1(c.tip));
        action->setShortcut(c.key);
        // This context limits the key to the widgets the action is added to, so two such lists on
        // one page do not compete for Ctrl+A.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, [this, id = c.id] {
            if (id == ID_SELECT_ALL)
                SelectAll();
            else if (id == ID_INVERT_SELECTION)
                InvertSelection();
            else
                DeselectAll();
        });
        // The keys act while the list has the focus; the buttons anywhere.
        addAction(action);
        m_pToolbar->addAction(action);
    }
    // A child created after its parent is already on screen stays hidden until it is shown
    // explicitly.
    m_pToolbar->show();
    PositionToolbar();
    return true;
}

void CListCtrlExt::PositionToolbar()
{
    if (!m_pToolbar)
        return;
    // Kind 1 moves only the toolbar. A kind that also resizes the control would call back into
    // resizeEvent from here.
    PositionToolbarBeside(m_pToolbar, this, parentWidget(), 1);
}

QRect CListCtrlExt::GetToolbarRect() const
{
    return m_pToolbar ? m_pToolbar->geometry() : QRect();
}

void CListCtrlExt::resizeEvent(QResizeEvent *event)
{
    QTreeWidget::resizeEvent(event);
    PositionToolbar();
}

// A sibling does not travel with the list, so a move needs the same repositioning as a resize.
void CListCtrlExt::moveEvent(QMoveEvent *event)
{
    QTreeWidget::moveEvent(event);
    PositionToolbar();
}

void CListCtrlExt::SelectAll()
{
    for (int row = 0; row < topLevelItemCount(); ++row)
        topLevelItem(row)->setSelected(true);
}

void CListCtrlExt::DeselectAll()
{
    for (int row = 0; row < topLevelItemCount(); ++row)
        topLevelItem(row)->setSelected(false);
}

void CListCtrlExt::InvertSelection()
{
    // Works row by row on top-level items, as the other two commands do: with rows 0 and 2 of four
    // selected, rows 1 and 3 are selected afterwards.
    for (int row = 0; row < topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = topLevelItem(row);
        item->setSelected(!item->isSelected());
    }
}

// ---- CComboBoxValues

CComboBoxValues::CComboBoxValues(QWidget *parent)
    : QComboBox(parent)
{
}

bool CComboBoxValues::FillFromResource(int stringId)
{
    const QString text = pf::StringTable::text(stringId);
    return !text.isEmpty() && FillFromText(text);
}

// Entries are appended to those already in the box. "A;1|B|C" adds "A" with value "1" and "B" with
// an empty value; "C" has no closing bar and is dropped.
bool CComboBoxValues::FillFromText(const QString &text)
{
    QStringView rest(text);
    for (qsizetype bar = rest.indexOf(u'|'); bar >= 0; bar = rest.indexOf(u'|')) {
        const QStringView entry = rest.left(bar);
        // Only the first semicolon splits, so "A;1;2|" shows "A" and carries "1;2".
        const qsizetype semicolon = entry.indexOf(u';');
        const QString shown = (semicolon < 0 ? entry : entry.left(semicolon)).toString();
        const QString value = semicolon < 0 ? QString() : entry.mid(semicolon + 1).toString();
        // The entry and its value are added in the same step, so index i means the same entry in
        // the box and in m_values. Inserting, removing or sorting entries by other means would
        // break that pairing.
        insertItem(count(), shown);
        m_values.append(value);
        rest = rest.mid(bar + 1);
    }
    return count() > 0;
}

QString CComboBoxValues::GetSelectedValue() const
{
    const int i = currentIndex();
    return i >= 0 && i < m_values.size() ? m_values.at(i) : QString();
}

void CComboBoxValues::SelectValue(const QString &value)
{
    const qsizetype i = m_values.indexOf(value);
    if (i >= 0 && i < count())
        setCurrentIndex(int(i));
}

// ---- CStaticText

CStaticText::CStaticText(QWidget *parent)
    : QLabel(parent)
{
    setWordWrap(true);
    setAttribute(Qt::WA_TranslucentBackground);
}

void CStaticText::SetTextFont(std::optional<QFont> font)
{
    // With neither a font nor a parent, the application's default font is used.
    setFont(font ? *font : (parentWidget() ? parentWidget()->font() : QFont()));
}

void CStaticText::SetTextColour(const QColor &colour)
{
    QPalette p = palette();
    // A default-constructed palette is the application's, so an invalid colour undoes an earlier
    // one instead of keeping it.
    p.setColor(QPalette::WindowText, colour.isValid() ? colour : QPalette().color(QPalette::WindowText));
    setPalette(p);
}

CListCtrlExtCharset::CListCtrlExtCharset(QWidget *parent)
    : CListCtrlExt(parent)
{
    setColumnCount(2);
}

namespace {

QString storedCell(const QString &text, const QString &charset)
{
    return u'<' + (charset.isEmpty() ? QStringLiteral("iso-8859-1") : charset) + u'>' + text;
}

} // namespace

int CListCtrlExtCharset::InsertCharsetItem(int index, const QString &text, const QString &charset)
{
    // An index out of range is pulled in: -1 inserts at the top, and 99 in a list of three rows
    // appends as row 3.
    const int row = std::clamp(index, 0, topLevelItemCount());
    auto *item = new QTreeWidgetItem;
    // The item must be in the tree before its text is set, because SetCharsetItemText finds it by
    // row. The tree owns it from here on.
    insertTopLevelItem(row, item);
    SetCharsetItemText(row, 0, text, charset);
    return row;
}

void CListCtrlExtCharset::SetCharsetItemText(int row, int column, const QString &text, const QString &charset)
{
    QTreeWidgetItem *item = topLevelItem(row);
    if (!item || column < 0 || column >= columnCount())
        return;
    const QString stored = storedCell(text, charset);
    // The stored form is kept beside the shown one because decoding cannot be reliably reversed
    // from the display text.
    item->setData(column, Qt::UserRole, stored);
    item->setText(column, DecodedText(stored));
}

QString CListCtrlExtCharset::StoredText(int row, int column) const
{
    const QTreeWidgetItem *item = topLevelItem(row);
    return item ? item->data(column, Qt::UserRole).toString() : QString();
}

QString CListCtrlExtCharset::DecodedText(const QString &stored)
{
    // For "<koi8-r>abc" the closing bracket is at 7, so the charset is the six characters from 1
    // and the text starts at 8. Without a complete "<...>" prefix the whole string is shown.
    const qsizetype close = stored.startsWith(u'<') ? stored.indexOf(u'>') : -1;
    if (close < 0)
        return stored;
    const QString charset = stored.mid(1, close - 1);
    const QString text = stored.mid(close + 1);
    // The text holds the feed's bytes one to a character; anything wider
    // was decoded before and shows as it is.
    const bool bytes = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
    QString shown;
    int charSet = 0;
    if (!bytes || !ConvertEncodedText(charset.toLatin1(), text.toLatin1(), &shown, &charSet))
        return text;
    return shown;
}

// ---- CStaticNoErase, COXStaticBk

CStaticNoErase::CStaticNoErase(QWidget *parent)
    : QLabel(parent)
{
    setAutoFillBackground(false);
    setAttribute(Qt::WA_NoSystemBackground);
}

COXStaticBk::COXStaticBk(QWidget *parent)
    : QLabel(parent)
{
    setAutoFillBackground(false);
}

void COXStaticBk::SetBkColor(const QColor &colour, Fill fill, const QColor &to)
{
    m_colour = colour;
    m_fill = fill;
    // Without a second colour both ends of a gradient are equal, which paints like a solid fill.
    m_to = to.isValid() ? to : colour;
    update();
}

void COXStaticBk::paintEvent(QPaintEvent *event)
{
    if (m_colour.isValid()) {
        // The painter lives in this block so that it has ended before QLabel::paintEvent opens its
        // own on the same widget. The label then draws its text over the background.
        QPainter painter(this);
        if (m_fill == Fill::solid) {
            painter.fillRect(rect(), m_colour);
        } else {
            const bool across = m_fill == Fill::horizontalGradient;
            QLinearGradient gradient(rect().topLeft(), across ? rect().topRight() : rect().bottomLeft());
            gradient.setColorAt(0, m_colour);
            gradient.setColorAt(1, m_to);
            painter.fillRect(rect(), gradient);
        }
    }
    QLabel::paintEvent(event);
}

void PositionToolbarBeside(QWidget *toolbar, QWidget *control, QWidget *parent, int kind)
{
    if (!toolbar || !control || !parent)
        return;
    // Kind 1 traced with no border: a control at (10, 50) sized 200 by 100 and a toolbar of 60 by
    // 20 give x = 209 + 1 - 60 = 150 and y = 50 - 20 = 30. The + 1 is there because QRect::right()
    // is the last pixel inside the rectangle.
    const QSize size = toolbar->sizeHint();
    const int border = toolbar->contentsMargins().right();
    const QRect c = control->geometry();
    switch (kind) {
    case 0:
        toolbar->setGeometry(
            c.right() + 1 + border - size.width(), c.bottom() + 1, size.width(), size.height());
        break;
    case 1:
        toolbar->setGeometry(
            c.right() + 1 + border - size.width(), c.top() - size.height(), size.width(), size.height());
        break;
    case 2: {
        // The control gives up the toolbar's width: from x 10 and width 200, a 60 wide toolbar
        // without border starts at 150 and leaves the control 140. Each call starts from the
        // current geometry, so a repeated call shortens the control again.
        const int right = c.right() + 1 + 2 * border - size.width();
        control->setGeometry(c.left(), c.top(), right - c.left(), c.height());
        toolbar->setGeometry(right, c.top() + (c.height() - size.height()) / 2, size.width(), size.height());
        break;
    }
    default:
        break;
    }
}
