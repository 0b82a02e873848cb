/*
 * Shows or chooses the place of a drawer or section in the content tree. CDP_Location reads the
 * place of an existing object, leaves any change to runMoveCopy and then reads it again.
 * CDP_NewPosition offers lists that depend on one another: the cabinet decides the drawers, for a
 * section, and the chosen parent decides the positions. It never moves the object; its owner can
 * ask complete, moves, chosenParent and chosenPredecessor. In that page m_loading silences the
 * list handlers while code fills the lists, and m_bReady holds back change reports until the page
 * is built.
 */
#include "desktop/content/ui/DP_Location.h"

#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ui/ContentEditors.h"
#include "desktop/content/ui/PlaceLists.h"
#include "desktop/controls/DlgWarningQuestion.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/ContentPages.h"
#include "strings/VrDesktop.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using pf::StringTable;
using namespace placelist;

namespace {

// A section finds its cabinet itself, while any other object needs the cabinet as its direct
// parent; otherwise the result is null. The object must not be null.
CZRO_Cabinet *cabinetOf(CZRO_BaseObject *object)
{
    if (auto *s = dynamic_cast<CZRO_Section *>(object))
        return s->cabinet();
    return dynamic_cast<CZRO_Cabinet *>(object->parentObject());
}

QLabel *named(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// A null object or icon sets an empty pixmap, which clears what the label showed for the previous
// object.
void showIcon(QLabel *label, const CZRO_BaseObject *object)
{
    const QIcon icon = object ? objectIcon(object) : QIcon();
    label->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(16, 16));
}

} // namespace

// ---- an existing object

CDP_Location::CDP_Location(CZRO_BaseObject *object, CZR_ObjectManagerWindow *window)
    : CCtrlTab2DDlgPage(dynamic_cast<CZRO_Section *>(object) ? 620 : 27011, nullptr, true)
    , m_object(object)
    , m_window(window)
{
}

// The drawer row was built, or left out, for the first object's type, so the new object should be
// of the same kind.
void CDP_Location::SetObject(CZRO_BaseObject *object)
{
    m_object = object;
    Refresh();
}

bool CDP_Location::OnInitDialog()
{
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // Takes the addresses of the label members so that one helper can create a row and store its
    // two labels.
    auto row = [&](int text, QLabel **icon, QLabel **name, const char *id) {
        auto *line = new QHBoxLayout;
        *icon = named(this, "");
        (*icon)->setFixedSize(18, 18);
        *name = named(this, id);
        line->addWidget(*icon);
        line->addWidget(*name, 1);
        form->addRow(StringTable::text(text), line);
    };
    row(IDS_LOCATION_CABINET, &m_cabinetIcon, &m_cabinet, "cabinet");
    // For a drawer this row is missing and m_drawer stays null, which Refresh tests.
    if (dynamic_cast<CZRO_Section *>(m_object))
        row(IDS_LOCATION_DRAWER, &m_drawerIcon, &m_drawer, "drawer");
    m_position = named(this, "position");
    form->addRow(StringTable::text(IDS_LOCATION_POSITION), m_position);
    layout->addLayout(form);
    auto *button = new QPushButton(StringTable::text(IDS_LOCATION_MOVE_COPY), this);
    button->setObjectName(QStringLiteral("moveCopy"));
    connect(button, &QPushButton::clicked, this, [this] { moveCopy(); });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(button);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addStretch(1);
    Refresh();
    m_bReady = true;
    return true;
}

void CDP_Location::Refresh()
{
    // The labels are made in OnInitDialog; a SetObject before that only stores the object.
    if (!m_cabinet || !m_object)
        return;
    CZRO_Cabinet *cabinet = cabinetOf(m_object);
    m_cabinet->setText(cabinet ? cabinet->GetName() : QString());
    showIcon(m_cabinetIcon, cabinet);
    if (m_drawer) {
        // m_drawer exists only for a section, whose parent is its drawer.
        CZRO_BaseObject *drawer = m_object->parentObject();
        m_drawer->setText(drawer ? drawer->GetName() : QString());
        showIcon(m_drawerIcon, drawer);
    }
    CZRO_BaseObject *parent = m_object->parentObject();
    // Child indexes start at 0 and the shown position at 1, so the first child reads 1. An object
    // without a parent reads 0.
    m_position->setText(QString::number(parent ? parent->IndexOfChild(m_object) + 1 : 0));
}

void CDP_Location::moveCopy()
{
    // A drawer's copy is selected and renamed, a section's only selected.
    const bool section = dynamic_cast<CZRO_Section *>(m_object) != nullptr;
    runMoveCopy(m_window, m_object,
        section ? CZRO_BaseObject::PasteSelect
                : CZRO_BaseObject::PasteSelect | CZRO_BaseObject::PasteEditLabel);
    // Done whatever the dialog returned, since a move may have given the object another parent or
    // index.
    Refresh();
}

// ---- an object being created

CDP_NewPosition::CDP_NewPosition(CZRO_BaseObject *object)
    : CCtrlTab2DDlgPage(dynamic_cast<CZRO_Section *>(object) ? 27103 : 27118, nullptr, true)
    , m_object(object)
{
}

bool CDP_NewPosition::isSection() const
{
    return dynamic_cast<CZRO_Section *>(m_object) != nullptr;
}

void CDP_NewPosition::SetObject(CZRO_BaseObject *object)
{
    m_object = object;
    Refresh();
}

bool CDP_NewPosition::OnInitDialog()
{
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // Creates a labelled list and returns it. The row order on the page is the order of the calls.
    auto list = [&](const char *name, int text) {
        auto *box = new QComboBox(this);
        box->setObjectName(QLatin1String(name));
        auto *label = new QLabel(StringTable::text(text), this);
        label->setBuddy(box);
        form->addRow(label, box);
        return box;
    };
    m_cabinets = list("cabinets", IDS_LOCATION_IN_CABINET);
    // From here on a null m_drawers marks the page of a drawer, whose parent is picked straight
    // from the cabinets.
    if (isSection())
        m_drawers = list("drawers", IDS_LOCATION_IN_DRAWER);
    m_positions = list("positions", IDS_LOCATION_POSITION_AFTER);
    layout->addLayout(form);
    layout->addStretch(1);
    connect(m_cabinets, &QComboBox::currentIndexChanged, this, [this] {
        if (m_loading)
            return;
        // A new cabinet makes the lower lists stale. For a section the drawers are refilled, and
        // that call refills the positions too; a drawer has only positions to refill.
        if (m_drawers)
            fillDrawers(false);
        else
            fillPositions(false);
        selectionChanged();
    });
    if (m_drawers)
        connect(m_drawers, &QComboBox::currentIndexChanged, this, [this] {
            if (m_loading)
                return;
            // Once the user has picked a drawer, the prompting entry is no longer needed.
            dropPlaceholder(m_drawers);
            fillPositions(false);
            selectionChanged();
        });
    connect(m_positions, &QComboBox::currentIndexChanged, this, [this] {
        if (m_loading)
            return;
        dropPlaceholder(m_positions);
        selectionChanged();
    });
    // Runs before m_bReady is set, so showing the starting place does not count as a change.
    Refresh();
    m_bReady = true;
    return true;
}

// Rebuilds all lists from where the object stands now, top down, because each list depends on the
// choice in the one above.
void CDP_NewPosition::Refresh()
{
    if (!m_cabinets || !m_object)
        return;
    m_loading = true;
    m_cabinets->clear();
    CZRO_Cabinet *cabinet = cabinetOf(m_object);
    // The cabinets offered are the children of the current cabinet's parent; without such a parent
    // the list stays empty.
    if (cabinet && cabinet->parentObject())
        for (CZRO_BaseObject *c : cabinet->parentObject()->children())
            addObject(m_cabinets, c);
    m_cabinets->setCurrentIndex(m_cabinets->findData(dataOf(cabinet)));
    if (m_drawers)
        fillDrawers(true);
    fillPositions(true);
    m_loading = false;
}

// With first set, the object's own drawer is selected; otherwise a placeholder asks the user to
// choose, so no drawer is taken silently.
void CDP_NewPosition::fillDrawers(bool first)
{
    // The old value is restored at the end instead of false, because these calls nest: when
    // fillDrawers calls fillPositions, the flag must still be true after the inner call returns.
    const bool loading = m_loading;
    m_loading = true;
    m_drawers->clear();
    if (CZRO_BaseObject *cabinet = chosen(m_cabinets))
        for (CZRO_BaseObject *d : cabinet->children())
            addObject(m_drawers, d);
    if (first)
        m_drawers->setCurrentIndex(m_drawers->findData(dataOf(m_object->parentObject())));
    else
        insertPlaceholder(m_drawers, IDS_SELECT_DRAWER);
    // On the first fill Refresh makes this call itself, with first set.
    if (!first)
        fillPositions(false);
    m_loading = loading;
}

void CDP_NewPosition::fillPositions(bool first)
{
    const bool loading = m_loading;
    m_loading = true;
    m_positions->clear();
    CZRO_BaseObject *parent = chosenParent();
    // Without a chosen parent there is nothing to stand after, so the list stays empty and
    // disabled.
    m_positions->setEnabled(parent != nullptr);
    if (parent) {
        placelist::fillPositions(m_positions, parent, m_object);
        // The present place is preselected only under the object's own parent. At index 2 the
        // entry for child 1 is selected; at index 0 there is no predecessor and row 0 is taken.
        // Under another parent the user has to choose.
        if (first && parent == m_object->parentObject()) {
            const int index = parent->IndexOfChild(m_object);
            CZRO_BaseObject *before = index > 0 ? parent->GetChildAt(index - 1) : nullptr;
            m_positions->setCurrentIndex(before ? m_positions->findData(dataOf(before)) : 0);
        } else {
            insertPlaceholder(m_positions, isSection() ? IDS_SELECT_SECTION : IDS_SELECT_DRAWER);
        }
    }
    m_loading = loading;
}

void CDP_NewPosition::selectionChanged()
{
    if (m_bReady)
        OnDataChanged();
}

CZRO_BaseObject *CDP_NewPosition::chosenParent() const
{
    if (!m_cabinets)
        return nullptr;
    // The parent is the drawer for a section and the cabinet for a drawer.
    return m_drawers ? chosen(m_drawers) : chosen(m_cabinets);
}

CZRO_BaseObject *CDP_NewPosition::chosenPredecessor() const
{
    // Null can mean the first place as well as no choice or an unbuilt page, so complete() has to
    // be asked first.
    return m_positions ? chosen(m_positions) : nullptr;
}

bool CDP_NewPosition::complete() const
{
    // The test of m_cabinets covers m_positions too, as OnInitDialog makes both. A missing drawer
    // list counts as chosen.
    return m_cabinets && hasChoice(m_cabinets) && (!m_drawers || hasChoice(m_drawers))
        && hasChoice(m_positions);
}

// True when the complete choice differs from the present place. For an object at index 2, choosing
// child 1 as predecessor gives false and child 0 gives true; another parent gives true whatever
// the position.
bool CDP_NewPosition::moves() const
{
    if (!complete())
        return false;
    CZRO_BaseObject *parent = m_object->parentObject();
    if (chosenParent() != parent)
        return true;
    const int index = parent->IndexOfChild(m_object);
    CZRO_BaseObject *before = index > 0 ? parent->GetChildAt(index - 1) : nullptr;
    return chosenPredecessor() != before;
}

void CDP_NewPosition::OnCancelChanges()
{
    // The object has not been moved by this page, so reading its place again discards the choices.
    Refresh();
}

bool CDP_NewPosition::CanDeactivate()
{
    // A page that was never built has no open question and does not hold the user back.
    if (!m_cabinets || complete())
        return true;
    CDlgWarningQuestion warning(window());
    warning.m_strMessage
        = StringTable::text(isSection() ? IDS_NEW_SECTION_POSITION_MISSING : IDS_NEW_DRAWER_POSITION_MISSING);
    warning.SetOptions(true, false, IDS_VELUNOR_DESKTOP_WARNING);
    warning.DoModal();
    // Goes from top to bottom and puts the focus on the first list without a choice, since the
    // lists below depend on it. m_drawers is null for a drawer and is skipped.
    for (QComboBox *box : { m_cabinets, m_drawers, m_positions })
        if (box && !hasChoice(box)) {
            box->setFocus();
            break;
        }
    return false;
}
