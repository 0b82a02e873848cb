/*
 * Builds the search form beside the results and translates between its controls and a
 * SearchCriteria. The constructor makes three pages (objects, folders, headlines) out of small
 * group dialogs; controls are later found again by dialog id and control id, not through members.
 * FillCriteria reads the shown page into criteria that runSearch hands to the search page, and
 * ShowCriteria puts saved criteria back. Kinds run from 1 to 3 while pages and search fields are
 * indexed from 0, so kind - 1 appears throughout. The text typed on one page follows the user to
 * the next.
 */
#include "desktop/search/ui/SearchTasksPane.h"

#include "desktop/search/SearchPage.h"
#include "platform/core/IUserPrompts.h"
#include "platform/core/OleDate.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Search.h"
#include "strings/VrDesktop.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using pf::ui::findControl;
using pf::ui::setControlId;

namespace {

// The dialogs' ids, and the controls the code reads by id.
enum Dialog : int {
    ObjectsFor = 814,
    ObjectKinds = 816,
    ObjectFields = 815,
    FoldersFor = 808,
    FolderTypes = 812,
    FolderFields = 810,
    FolderDates = 811,
    HeadlinesFor = 803,
    HeadlineFolders = 819,
    HeadlineFields = 805,
    HeadlineOptions = 806,
};

// The criteria hold the position in this list, not the text, and FillCriteria passes that position
// to searchAgeStart. Position 8 is "1 Day" and 14 is "1 Week", so adding or moving an entry
// changes what a stored age means.
const QStringList ageTexts = { QStringLiteral("1 Hour"), QStringLiteral("2 Hours"), QStringLiteral("3 Hours"),
    QStringLiteral("4 Hours"), QStringLiteral("5 Hours"), QStringLiteral("6 Hours"),
    QStringLiteral("12 Hours"), QStringLiteral("18 Hours"), QStringLiteral("1 Day"), QStringLiteral("2 Days"),
    QStringLiteral("3 Days"), QStringLiteral("4 Days"), QStringLiteral("5 Days"), QStringLiteral("6 Days"),
    QStringLiteral("1 Week"), QStringLiteral("2 Weeks"), QStringLiteral("3 Weeks"), QStringLiteral("1 Month"),
    QStringLiteral("2 Month"), QStringLiteral("1 Quarter"), QStringLiteral("2 Quarters"),
    QStringLiteral("3 Quarters"), QStringLiteral("1 Year"), QStringLiteral("2 Years"),
    QStringLiteral("3 Years"), QStringLiteral("4 Years"), QStringLiteral("5 Years") };

// A check box's bit in a mask: (dialog, control, bit).
struct MaskBit
{
    // The dialog is part of the key because control ids repeat: 2451 and 2457 are check boxes in
    // FolderFields but combo boxes in FolderDates.
    int dialog;
    int control;
    pf::u32 bit;
};
// These tables serve both directions, reading the boxes in FillCriteria and setting them in
// ShowCriteria. A new box needs a row here and a check() call in makeDialog with the same dialog
// and control id.
constexpr MaskBit objectKindBits[] = { { ObjectKinds, 2481, SearchCriteria::Cabinets },
    { ObjectKinds, 2482, SearchCriteria::Drawers }, { ObjectKinds, 2483, SearchCriteria::Sections } };
constexpr MaskBit objectFieldBits[] = { { ObjectFields, 2475, SearchCriteria::Name },
    { ObjectFields, 2476, SearchCriteria::Caption }, { ObjectFields, 2477, SearchCriteria::Tooltip },
    { ObjectFields, 2478, SearchCriteria::Comment }, { ObjectFields, 2479, SearchCriteria::LinkText },
    { ObjectFields, 2480, SearchCriteria::LinkScript } };
constexpr MaskBit folderTypeBits[] = { { FolderTypes, 2460, SearchCriteria::LinkFolders },
    { FolderTypes, 2461, SearchCriteria::RssFolders }, { FolderTypes, 2462, SearchCriteria::RssContainers },
    { FolderTypes, 2463, SearchCriteria::VirtualFolders },
    { FolderTypes, 2464, SearchCriteria::PlaybackFolders } };
constexpr MaskBit folderFieldBits[] = { { FolderFields, 2451, SearchCriteria::FolderName },
    { FolderFields, 2454, SearchCriteria::FolderTooltip },
    { FolderFields, 2455, SearchCriteria::FolderComment }, { FolderFields, 2453, SearchCriteria::FolderLink },
    { FolderFields, 2457, SearchCriteria::FolderScript } };
constexpr MaskBit headlineFolderBits[] = { { HeadlineFolders, 7141, SearchCriteria::RssFolders },
    { HeadlineFolders, 7142, SearchCriteria::RssContainers } };
constexpr MaskBit headlineFieldBits[] = { { HeadlineFields, 7131, SearchCriteria::HeadlineTitle },
    { HeadlineFields, 7132, SearchCriteria::HeadlineDescription },
    { HeadlineFields, 7134, SearchCriteria::HeadlineLink },
    { HeadlineFields, 7133, SearchCriteria::HeadlineAuthor } };

// Indexed by kind - 1: objects, folders, headlines.
constexpr int editIds[3] = { 2466, 2442, 7111 };
constexpr int forDialogs[3] = { ObjectsFor, FoldersFor, HeadlinesFor };

// Drops the time of day, so a folder date compares by whole days: 14:30 on a day becomes 00:00 of
// the same day.
double dayOf(const QDateTime &when)
{
    return pf::toOleDate(QDateTime(when.date(), QTime(0, 0)));
}

// A note that wraps to the group's width.
void addNote(QWidget *dialog, const QString &text)
{
    auto *label = new QLabel(text, dialog);
    label->setWordWrap(true);
    dialog->layout()->addWidget(label);
}

} // namespace

CSearchTasksPane::CSearchTasksPane(CSearchPage *page, QWidget *parent)
    : TaskPane(parent)
    , m_page(page)
{
    setObjectName(QStringLiteral("1001"));
    setCaptionButton(int(searchcmd::MinimizePane), pf::loadString(IDS_SEARCH_MINIMIZE_PANE), Qt::LeftArrow);
    // One button serves both ways. setMinimized swaps its id, so the minimize id shrinks the pane
    // and another id restores it.
    connect(this, &TaskPane::captionCommand, this,
        [this](int id) { setMinimized(id == int(searchcmd::MinimizePane)); });

    struct GroupRow
    {
        int page;
        const char *caption;
        int dialog;
    };
    // The first number is the page, kind - 1. The rows give 3 groups to objects, 4 to folders and
    // 4 to headlines.
    static constexpr GroupRow groups[] = { { 0, "", ObjectsFor }, { 0, "Search Objects", ObjectKinds },
        { 0, "Search Fields", ObjectFields }, { 1, "", FoldersFor }, { 1, "Search Folders", FolderTypes },
        { 1, "Search Fields", FolderFields }, { 1, "Search by Date", FolderDates }, { 2, "", HeadlinesFor },
        { 2, "Search Folders", HeadlineFolders }, { 2, "Search Fields", HeadlineFields },
        { 2, "Advanced Options", HeadlineOptions } };
    // The order of these calls fixes the page numbers that showKind and the group table rely on.
    addPage(QStringLiteral("Desktop Tab Search"));
    addPage(QStringLiteral("Velunor Bookmark Search"));
    addPage(QStringLiteral("RSS Headline Search"));
    for (const GroupRow &g : groups) {
        QWidget *dialog = makeDialog(g.dialog);
        // dialogById searches this list, so a dialog left out of it would have its controls
        // ignored when criteria are read or shown.
        m_dialogs.push_back(dialog);
        addGroup(g.page, QString::fromLatin1(g.caption), dialog);
    }
    // On a page change the text of the page just left is copied to the other pages before the new
    // field gets the focus. A negative number means there is no such page, so nothing is copied
    // from it.
    connect(this, &TaskPane::currentPageChanged, this, [this](int page, int previous) {
        if (previous >= 0)
            syncText(previous);
        if (page >= 0 && m_edits[page])
            m_edits[page]->setFocus();
    });
    // Needs the finished dialogs, as it looks their controls up by id; it hides the date and age
    // controls that the starting choices do not use.
    updateDateControls();
}

QCheckBox *CSearchTasksPane::check(QWidget *dialog, int id, const QString &text, bool on)
{
    auto *box = new QCheckBox(text, dialog);
    setControlId(box, id);
    box->setChecked(on);
    dialog->layout()->addWidget(box);
    return box;
}

QComboBox *CSearchTasksPane::combo(QWidget *dialog, int id, const QStringList &items)
{
    auto *box = new QComboBox(dialog);
    setControlId(box, id);
    box->addItems(items);
    dialog->layout()->addWidget(box);
    return box;
}

// A button that shows the start folder's name and icon; a click asks m_chooser for another one.
// Without a chooser the click does nothing.
QWidget *CSearchTasksPane::folderField(QWidget *dialog, int id, int kind)
{
    auto *field = new QToolButton(dialog);
    setControlId(field, id);
    field->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    field->setArrowType(Qt::NoArrow);
    field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    field->setPopupMode(QToolButton::DelayedPopup);
    connect(field, &QToolButton::clicked, this, [this, field, kind] {
        pf::shell::IdList chosen;
        QString name;
        QIcon icon;
        if (m_chooser && m_chooser(field, kind, &chosen, &name, &icon)) {
            // Stored only when the chooser reports a choice, so cancelling keeps the earlier
            // folder. Objects have no start folder, hence kind - 2: folders use entry 0 and
            // headlines entry 1.
            m_folders[kind - 2] = chosen;
            field->setText(name);
            field->setIcon(icon);
        }
    });
    dialog->layout()->addWidget(new QLabel(QStringLiteral("Start Search In:"), dialog));
    dialog->layout()->addWidget(field);
    return field;
}

// Builds the group dialog with the given id and fills it by the switch below; an unknown id gives
// an empty widget. The dialog has no parent yet, and the constructor passes it to addGroup.
QWidget *CSearchTasksPane::makeDialog(int id)
{
    auto *dialog = new QWidget;
    setControlId(dialog, id);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(2, 2, 2, 2);
    // Adds the search field now but only returns the button ids, because the cabinet or folder
    // field must go in between before buttons() adds the row.
    auto forDialog = [&](int kindIndex, int searchId, int closeId) {
        layout->addWidget(new QLabel(QStringLiteral("Search For:"), dialog));
        auto *edit = new QLineEdit(dialog);
        setControlId(edit, editIds[kindIndex]);
        edit->setMaxLength(SearchCriteria::TextSize - 1);
        connect(edit, &QLineEdit::returnPressed, this, &CSearchTasksPane::runSearch);
        layout->addWidget(edit);
        m_edits[kindIndex] = edit;
        return std::pair<int, int>(searchId, closeId);
    };
    auto buttons = [&](std::pair<int, int> ids) {
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        auto *search = new QPushButton(QStringLiteral("&Search"), dialog);
        setControlId(search, ids.first);
        auto *close = new QPushButton(QStringLiteral("&Close"), dialog);
        setControlId(close, ids.second);
        connect(search, &QPushButton::clicked, this, &CSearchTasksPane::runSearch);
        connect(close, &QPushButton::clicked, this, [this] {
            if (m_page)
                m_page->RemoveFromHost();
        });
        row->addWidget(search);
        row->addSpacing(6);
        row->addWidget(close);
        layout->addLayout(row);
    };
    const QString indexText = QStringLiteral("Index any of the above items you want to search for");
    switch (id) {
    case ObjectsFor: {
        const auto ids = forDialog(0, 2471, 2470);
        layout->addWidget(new QLabel(QStringLiteral("Search In Cabinet:"), dialog));
        // The first entry carries no data, which FillCriteria turns into a null cabinet id,
        // meaning no single cabinet was picked.
        m_cabinetCombo = combo(dialog, 2304, { QStringLiteral("All Cabinets") });
        buttons(ids);
        break;
    }
    case ObjectKinds:
        check(dialog, 2481, QStringLiteral("&Cabinets"), true);
        check(dialog, 2482, QStringLiteral("&Drawers"), true);
        check(dialog, 2483, QStringLiteral("&Sections"), true);
        addNote(dialog, indexText);
        break;
    case ObjectFields:
        check(dialog, 2475, QStringLiteral("&Name"), true);
        check(dialog, 2476, QStringLiteral("&Caption"), true);
        check(dialog, 2477, QStringLiteral("&Toooltip"), true);
        check(dialog, 2478, QStringLiteral("Comment"), true);
        check(dialog, 2479, QStringLiteral("&Link"), true);
        check(dialog, 2480, QStringLiteral("&Script"), true);
        addNote(dialog, indexText);
        break;
    case FoldersFor: {
        const auto ids = forDialog(1, 2447, 2446);
        folderField(dialog, 2444, SearchCriteria::BookmarkFolders);
        buttons(ids);
        break;
    }
    case FolderTypes:
        check(dialog, 2460, QStringLiteral("&Link Folders"), true);
        check(dialog, 2461, QStringLiteral("&RSS Folders"), true);
        check(dialog, 2462, QStringLiteral("RSS &Containers"), true);
        check(dialog, 2463, QStringLiteral("&Virtual Folders"), true);
        check(dialog, 2464, QStringLiteral("&Playback Folders"), true);
        addNote(dialog, indexText);
        break;
    case FolderFields:
        check(dialog, 2451, QStringLiteral("&Name"), true);
        check(dialog, 2454, QStringLiteral("&Toooltip"), true);
        check(dialog, 2455, QStringLiteral("Comment"), true);
        check(dialog, 2453, QStringLiteral("&Link"), true);
        check(dialog, 2457, QStringLiteral("&Script"), true);
        addNote(dialog, indexText);
        break;
    case FolderDates: {
        QComboBox *kind = combo(
            dialog, 2451, { QStringLiteral("None"), QStringLiteral("Created"), QStringLiteral("Modified") });
        QComboBox *compare = combo(
            dialog, 2457, { QStringLiteral("After"), QStringLiteral("Before"), QStringLiteral("Between") });
        for (int picker : { 2458, 2459 }) {
            auto *edit = new QDateTimeEdit(QDateTime::currentDateTime(), dialog);
            setControlId(edit, picker);
            edit->setCalendarPopup(true);
            layout->addWidget(edit);
            if (picker == 2459) {
                // The value eventFilter goes back to when the user leaves a "to" date that lies
                // before the "from" date. It is the time the pane was made, not the last date
                // entered.
                m_secondDateAtStart = edit->dateTime();
                edit->installEventFilter(this);
            }
        }
        // Connected after the entries are in, so filling the combo boxes does not call
        // updateDateControls while the dialog is half built.
        connect(kind, &QComboBox::currentIndexChanged, this, &CSearchTasksPane::updateDateControls);
        connect(compare, &QComboBox::currentIndexChanged, this, &CSearchTasksPane::updateDateControls);
        break;
    }
    case HeadlinesFor: {
        const auto ids = forDialog(2, 7114, 7115);
        folderField(dialog, 7112, SearchCriteria::Headlines);
        check(dialog, 7113, QStringLiteral("&Include subfolders in search"), true);
        buttons(ids);
        break;
    }
    case HeadlineFolders:
        check(dialog, 7141, QStringLiteral("&RSS Folders"), true);
        check(dialog, 7142, QStringLiteral("RSS &Containers"), true);
        addNote(dialog, indexText);
        break;
    case HeadlineFields:
        check(dialog, 7131, QStringLiteral("Headline"), true);
        check(dialog, 7132, QStringLiteral("Description"), true);
        check(dialog, 7134, QStringLiteral("Link"), true);
        check(dialog, 7133, QStringLiteral("Author"), true);
        addNote(dialog, indexText);
        break;
    case HeadlineOptions: {
        // The one check box that starts off, since it narrows the search instead of widening it.
        check(dialog, 7100, QStringLiteral("Only &Unread Headlines"), false);
        QComboBox *mode = combo(dialog, 7091,
            { QStringLiteral("None"), QStringLiteral("Item Age"), QStringLiteral("Item Posted") });
        combo(dialog, 7093, { QStringLiteral("Older Than"), QStringLiteral("Newer Than") });
        combo(dialog, 7095, ageTexts);
        QComboBox *posted = combo(dialog, 7097,
            { QStringLiteral("At"), QStringLiteral("Before"), QStringLiteral("After"),
                QStringLiteral("Between") });
        for (int picker : { 7098, 7099 }) {
            auto *edit = new QDateTimeEdit(QDateTime::currentDateTime(), dialog);
            setControlId(edit, picker);
            edit->setCalendarPopup(true);
            layout->addWidget(edit);
        }
        // These two choices alone decide which of the controls above are visible; the age and
        // comparison boxes need no connection.
        connect(mode, &QComboBox::currentIndexChanged, this, &CSearchTasksPane::updateDateControls);
        connect(posted, &QComboBox::currentIndexChanged, this, &CSearchTasksPane::updateDateControls);
        break;
    }
    default:
        break;
    }
    // Enter anywhere in a dialog runs its page's search.
    dialog->installEventFilter(this);
    // The search covers nested children too. Line edits are left out because returnPressed of the
    // search field already starts the search. The second date picker was given this filter above;
    // Qt keeps a single entry for a filter installed twice.
    for (QWidget *child : dialog->findChildren<QWidget *>())
        if (!qobject_cast<QLineEdit *>(child))
            child->installEventFilter(this);
    return dialog;
}

bool CSearchTasksPane::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Combo boxes keep Enter for their own use. For other watched controls the key is consumed
        // here, so Enter on a focused button starts the search instead of reaching the button.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !qobject_cast<QComboBox *>(watched)) {
            runSearch();
            return true;
        }
    }
    // The "to" date may not lie before the "from" date.
    if (event->type() == QEvent::FocusOut && watched->objectName() == QLatin1String("2459")) {
        auto *second = static_cast<QDateTimeEdit *>(watched);
        auto *first = findControl<QDateTimeEdit>(second->parentWidget(), 2458);
        // A hidden "to" picker is not checked, so a leftover value does not matter unless
        // "Between" is chosen. With "from" on 10 May and "to" on 8 May, the user is warned and the
        // "to" date is set back.
        if (first && second->isVisible() && second->dateTime() < first->dateTime()) {
            if (m_page) {
                pf::UserPrompt prompt;
                prompt.textId = IDS_SEARCH_TO_DATE_SMALLER;
                prompt.text = pf::loadString(IDS_SEARCH_TO_DATE_SMALLER);
                prompt.captionId = IDS_VELUNOR_DESKTOP_WARNING;
                prompt.caption = pf::loadString(IDS_VELUNOR_DESKTOP_WARNING);
                prompt.owner = this;
                m_page->prompts().warning(prompt);
            }
            second->setDateTime(m_secondDateAtStart);
        }
    }
    // The focus event goes on to the base class even after the date was set back, so the picker
    // still sees it.
    return TaskPane::eventFilter(watched, event);
}

// Returns null for an id with no dialog; callers must allow for that.
QWidget *CSearchTasksPane::dialogById(int id) const
{
    for (QWidget *d : m_dialogs)
        if (pf::ui::controlId(d) == id)
            return d;
    return nullptr;
}

// Shows just the date and age controls that the current choices use. It works from the combo boxes
// alone, so it can be called at any time and as often as needed.
void CSearchTasksPane::updateDateControls()
{
    auto find = [this](int dialog, int id) -> QWidget * {
        QWidget *d = dialogById(dialog);
        return d ? findControl(d, id) : nullptr;
    };
    auto index = [&](int dialog, int id) {
        auto *box = qobject_cast<QComboBox *>(find(dialog, id));
        // A missing box reads as 0, the first entry, which for the kind and mode boxes is "None"
        // and hides what depends on it.
        return box ? box->currentIndex() : 0;
    };
    auto show = [&](int dialog, int id, bool on) {
        if (QWidget *w = find(dialog, id))
            w->setVisible(on);
    };
    const bool dated = index(FolderDates, 2451) != 0;
    show(FolderDates, 2457, dated);
    show(FolderDates, 2458, dated);
    // The second picker needs both a date kind and "Between", entry 2. "Created" with "After"
    // shows one picker, "Created" with "Between" shows two.
    show(FolderDates, 2459, dated && index(FolderDates, 2457) == 2);
    // Mode 1 is "Item Age" and shows the two age boxes; mode 2 is "Item Posted" and shows its
    // comparison and first picker.
    const int mode = index(HeadlineOptions, 7091);
    show(HeadlineOptions, 7093, mode == 1);
    show(HeadlineOptions, 7095, mode == 1);
    show(HeadlineOptions, 7097, mode == 2);
    show(HeadlineOptions, 7098, mode == 2);
    // In this list "Between" is entry 3, not 2, because it begins with "At".
    show(HeadlineOptions, 7099, mode == 2 && index(HeadlineOptions, 7097) == 3);
}

// Takes a function that lists the cabinets, keeps it and refills the box from it at once. An empty
// function leaves just "All Cabinets".
void CSearchTasksPane::setCabinets(CabinetList cabinets)
{
    m_cabinets = std::move(cabinets);
    if (!m_cabinetCombo)
        return;
    // Entry 0, "All Cabinets", stays. Removing a selected cabinet moves the selection back, so
    // after a refill the box stands on that entry.
    while (m_cabinetCombo->count() > 1)
        m_cabinetCombo->removeItem(1);
    if (!m_cabinets)
        return;
    // The cabinet's id travels as 16 raw bytes in the entry's data. QByteArray copies them, so the
    // listed entry need not outlive the loop. FillCriteria checks for exactly this length.
    for (const CabinetEntry &cabinet : m_cabinets())
        m_cabinetCombo->addItem(cabinet.icon, cabinet.caption.left(259),
            QVariant::fromValue(QByteArray(reinterpret_cast<const char *>(cabinet.guid.data()), 16)));
}

void CSearchTasksPane::setRootFolder(const pf::shell::IdList &root, const QString &name, const QIcon &icon)
{
    // In the order of m_folders: the folder page's start field, then the headline page's.
    const int fields[2] = { 2444, 7112 };
    for (int i = 0; i < 2; ++i) {
        // A start folder that is already set is kept; the root only fills an empty one.
        if (m_folders[i].isNull())
            m_folders[i] = root;
        if (auto *field = findControl<QToolButton>(this, fields[i])) {
            field->setText(name);
            field->setIcon(icon);
        }
    }
}

QLineEdit *CSearchTasksPane::searchEdit(int kind) const
{
    // A kind outside 1 to 3 gives null rather than reading past the array.
    return kind >= 1 && kind <= 3 ? m_edits[kind - 1] : nullptr;
}

// Copies one page's text to the other two; an index outside 0 to 2 or a page without a field
// changes nothing.
void CSearchTasksPane::syncText(int from)
{
    if (from < 0 || from > 2 || !m_edits[from])
        return;
    const QString text = m_edits[from]->text();
    for (QLineEdit *edit : m_edits)
        if (edit && edit != m_edits[from])
            edit->setText(text);
}

void CSearchTasksPane::setSearchText(const QString &text)
{
    for (QLineEdit *edit : m_edits)
        if (edit)
            edit->setText(text);
}

// The text of the page on show. The other fields may lag behind it, since typing is copied across
// only when the page changes.
QString CSearchTasksPane::searchText() const
{
    QLineEdit *edit = searchEdit(shownKind());
    return edit ? edit->text() : QString();
}

void CSearchTasksPane::showKind(int kind)
{
    // Kinds out of range go to the nearest page: 0 becomes kind 1 and page 0, 7 becomes kind 3 and
    // page 2.
    setCurrentPage(std::clamp(kind, 1, 3) - 1);
}

bool CSearchTasksPane::FillCriteria(int kind, SearchCriteria *criteria) const
{
    // The time is taken once and passed down, so one fill works with a single "now"; a caller can
    // also give a fixed time to the other overload.
    return FillCriteria(kind, criteria, QDateTime::currentDateTime());
}

// Returns false and leaves the criteria untouched for a null pointer or an unknown kind. Otherwise
// it writes the kind, the text and that kind's own fields; the fields of the other kinds keep what
// the caller had in them.
bool CSearchTasksPane::FillCriteria(int kind, SearchCriteria *c, const QDateTime &now) const
{
    if (!c || kind < 1 || kind > 3)
        return false;
    auto dialog = [this](int id) { return dialogById(id); };
    // Joins the bits of the ticked boxes: Cabinets and Sections ticked with Drawers clear gives
    // Cabinets | Sections. No box ticked gives 0.
    auto mask = [&](const auto &bits) {
        pf::u32 m = 0;
        for (const MaskBit &b : bits)
            if (auto *box = findControl<QCheckBox>(dialog(b.dialog), b.control); box && box->isChecked())
                m |= b.bit;
        return m;
    };
    auto index = [&](int d, int id) {
        auto *box = findControl<QComboBox>(dialog(d), id);
        return box ? box->currentIndex() : 0;
    };
    // A missing picker reads as "now". Hidden pickers are still read, so the date fields hold
    // values even when the kind or mode is "None"; the mode fields tell whether they count.
    auto when = [&](int d, int id) {
        auto *edit = findControl<QDateTimeEdit>(dialog(d), id);
        return edit ? edit->dateTime() : now;
    };
    auto checked = [&](int d, int id) {
        auto *box = findControl<QCheckBox>(dialog(d), id);
        return box && box->isChecked() ? 1 : 0;
    };
    c->kind = kind;
    c->setText(m_edits[kind - 1] ? m_edits[kind - 1]->text() : QString());
    switch (kind) {
    case SearchCriteria::DesktopObjects: {
        const QByteArray guid = m_cabinetCombo ? m_cabinetCombo->currentData().toByteArray() : QByteArray();
        // "All Cabinets" yields an empty array, fails the length test and gives the null id.
        c->cabinet = guid.size() == 16
            ? pf::Guid::fromBytes(reinterpret_cast<const pf::u8 *>(guid.constData()))
            : pf::Guid();
        c->objectKinds = mask(objectKindBits);
        c->objectFields = mask(objectFieldBits);
        break;
    }
    case SearchCriteria::BookmarkFolders:
        c->folderStart = m_folders[0];
        c->folderTypes = mask(folderTypeBits);
        c->folderFields = mask(folderFieldBits);
        c->folderDateKind = index(FolderDates, 2451);
        c->folderDateCompare = index(FolderDates, 2457);
        // Cut to whole days, unlike the headline dates below, which keep their time of day.
        c->folderDate1 = dayOf(when(FolderDates, 2458));
        c->folderDate2 = dayOf(when(FolderDates, 2459));
        break;
    case SearchCriteria::Headlines:
        c->headlineStart = m_folders[1];
        c->includeSubfolders = checked(HeadlinesFor, 7113);
        c->headlineFolders = mask(headlineFolderBits);
        c->headlineFields = mask(headlineFieldBits);
        c->unreadOnly = checked(HeadlineOptions, 7100);
        c->postedCompare = index(HeadlineOptions, 7097);
        c->ageCompare = index(HeadlineOptions, 7093);
        c->age = index(HeadlineOptions, 7095);
        // Must be set before posted1, which depends on it.
        c->dateMode = index(HeadlineOptions, 7091);
        // In "Item Age" mode the start comes from the age list, not the picker: with "1 Day"
        // chosen, searchAgeStart gets now and position 8. In other modes the first picker's value
        // is used.
        c->posted1
            = pf::toOleDate(c->dateMode == 1 ? searchAgeStart(now, c->age) : when(HeadlineOptions, 7098));
        c->posted2 = pf::toOleDate(when(HeadlineOptions, 7099));
        break;
    default:
        break;
    }
    return true;
}

// Puts back check boxes and combo choices only. The search text, the cabinet, the start folders
// and the picked dates are not restored here.
void CSearchTasksPane::ShowCriteria(const SearchCriteria &c)
{
    auto dialog = [this](int id) { return dialogById(id); };
    auto setMask = [&](const auto &bits, pf::u32 m) {
        for (const MaskBit &b : bits)
            if (auto *box = findControl<QCheckBox>(dialog(b.dialog), b.control))
                box->setChecked(m & b.bit);
    };
    auto setIndex = [&](int d, int id, int value) {
        // A value outside the box's entries is ignored and the current choice stays; an age of 40,
        // say, has no entry in the list.
        if (auto *box = findControl<QComboBox>(dialog(d), id); box && value >= 0 && value < box->count())
            box->setCurrentIndex(value);
    };
    auto setCheck = [&](int d, int id, int value) {
        if (auto *box = findControl<QCheckBox>(dialog(d), id))
            box->setChecked(value != 0);
    };
    if (c.kind == SearchCriteria::DesktopObjects) {
        setMask(objectKindBits, c.objectKinds);
        setMask(objectFieldBits, c.objectFields);
    }
    if (c.kind == SearchCriteria::BookmarkFolders) {
        setMask(folderTypeBits, c.folderTypes);
        setMask(folderFieldBits, c.folderFields);
        setIndex(FolderDates, 2451, c.folderDateKind);
        setIndex(FolderDates, 2457, c.folderDateCompare);
    }
    // The headline values come back whatever the kind.
    setCheck(HeadlinesFor, 7113, c.includeSubfolders);
    setMask(headlineFolderBits, c.headlineFolders);
    setMask(headlineFieldBits, c.headlineFields);
    setCheck(HeadlineOptions, 7100, c.unreadOnly);
    setIndex(HeadlineOptions, 7097, c.postedCompare);
    setIndex(HeadlineOptions, 7093, c.ageCompare);
    setIndex(HeadlineOptions, 7095, c.age);
    setIndex(HeadlineOptions, 7091, c.dateMode);
    // Called even if no choice changed, as a combo box signals only a real change of entry.
    updateDateControls();
}

std::vector<bool> CSearchTasksPane::groupStates() const
{
    std::vector<bool> states;
    // true stands for a collapsed group; setGroupStates takes the list back in the same order.
    for (int i = 0; i < groupCount(); ++i)
        states.push_back(isGroupCollapsed(i));
    return states;
}

void CSearchTasksPane::setGroupStates(const std::vector<bool> &states)
{
    // Lists of another length are accepted: with 5 saved states the first 5 groups are set and the
    // rest stay as they are, and surplus states are dropped.
    for (int i = 0; i < groupCount() && i < int(states.size()); ++i)
        setGroupCollapsed(i, states[std::size_t(i)]);
}

void CSearchTasksPane::runSearch()
{
    if (!m_page)
        return;
    // Starts from fresh criteria, so the fields that belong to the other kinds go to the page with
    // their default values.
    SearchCriteria criteria;
    if (FillCriteria(shownKind(), &criteria))
        m_page->Search(criteria);
}

void CSearchTasksPane::showPaneMenu(const QPoint &global)
{
    pf::ui::Menu menu;
    menu.append(pf::ui::mf::STRING, searchcmd::StartSearch, pf::loadString(IDS_SEARCH_MENU_START));
    menu.append(pf::ui::mf::STRING, searchcmd::ClosePage, pf::loadString(IDS_SEARCH_MENU_CLOSE));
    // The menu runs its own event loop, in which the pane may be destroyed. The guarded pointer
    // shows that afterwards, and the return below avoids touching members of a deleted pane.
    const QPointer<CSearchTasksPane> self(this);
    const pf::u32 chosen = pf::ui::trackPopupMenu(
        menu, pf::ui::tpm::RETURNCMD | pf::ui::tpm::RIGHTBUTTON, global.x(), global.y(), this);
    if (!self)
        return;
    if (chosen == searchcmd::StartSearch)
        runSearch();
    else if (chosen == searchcmd::ClosePage && m_page)
        m_page->RemoveFromHost();
}

void CSearchTasksPane::contextMenuEvent(QContextMenuEvent *event)
{
    showPaneMenu(event->globalPos());
    event->accept();
}

void CSearchTasksPane::setMinimized(bool minimized)
{
    // A repeated call must stop here: minimizing twice would keep 30 as the old width, and
    // restoring would then give 250.
    if (minimized == isMinimized())
        return;
    if (minimized) {
        // Read before the width is fixed at 30, as it is the width to come back to.
        m_keptWidth = width();
        setFixedWidth(30);
        setCaptionButton(
            int(searchcmd::RestorePane), pf::loadString(IDS_SEARCH_RESTORE_PANE), Qt::RightArrow);
    } else {
        // A kept width under 100 is not usable and becomes 250, while a pane that was 180 wide
        // returns to 180.
        const int width = m_keptWidth < 100 ? 250 : m_keptWidth;
        m_keptWidth = -1;
        // Lifts the limits that fixed the pane at 30 before the restored width is set.
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        setFixedWidth(width);
        setCaptionButton(
            int(searchcmd::MinimizePane), pf::loadString(IDS_SEARCH_MINIMIZE_PANE), Qt::LeftArrow);
    }
    // Hides or shows the pages along with the width, then tells listeners that the layout is
    // different.
    setPagesShown(!minimized);
    emit layoutChanged();
}
