/*
 * Asks where a section or a drawer should be moved or copied to, without doing either: the dialog
 * ends with a result code, and the chosen place is read through the chosen... methods. The lists
 * depend on each other from top to bottom, cabinet, then drawer (for a section), then position,
 * and a change in one refills those below it. Placeholders mark a list in which the user has not
 * chosen yet. updateButtons runs after these changes and decides whether Move and Copy are
 * allowed.
 */
#include "desktop/content/ui/Dlg_MoveCopy.h"

#include "desktop/content/ui/PlaceLists.h"

#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using pf::StringTable;

using namespace placelist;

CDlg_MoveCopy::CDlg_MoveCopy(CZRO_BaseObject *object, bool creating, QWidget *parent)
    : QDialog(parent)
    , m_object(object)
    , m_section(dynamic_cast<CZRO_Section *>(object) != nullptr)
    , m_creating(creating)
{
    // Only a section can be a home section; for a drawer m_home is not set here.
    if (auto *s = dynamic_cast<CZRO_Section *>(object))
        m_home = s->isHome();
    setWindowTitle(StringTable::text(m_section ? IDS_MOVE_COPY_SECTION : IDS_MOVE_COPY_DRAWER));
    auto *layout = new QVBoxLayout(this);

    // The static casts are valid because m_section records that the dynamic cast succeeded. A
    // drawer has no drawer row, and its parent is taken as the cabinet.
    CZRO_Drawer *drawer = m_section ? static_cast<CZRO_Section *>(object)->drawer() : nullptr;
    CZRO_Cabinet *cabinet = m_section ? static_cast<CZRO_Section *>(object)->cabinet()
                                      : dynamic_cast<CZRO_Cabinet *>(object->parentObject());
    auto *from = new QGroupBox(StringTable::text(IDS_MOVE_COPY_FROM), this);
    auto *fromForm = new QFormLayout(from);
    // Where it is now: each container's icon before its name.
    auto fromRow = [&](int text, CZRO_BaseObject *place, const char *id) {
        auto *line = new QHBoxLayout;
        auto *icon = new QLabel(from);
        icon->setObjectName(QStringLiteral("%1Icon").arg(QLatin1String(id)));
        icon->setFixedSize(18, 18);
        const QIcon picture = place ? objectIcon(place) : QIcon();
        if (!picture.isNull())
            icon->setPixmap(picture.pixmap(16, 16));
        auto *name = new QLabel(place ? place->GetName() : QString(), from);
        name->setObjectName(QLatin1String(id));
        line->addWidget(icon);
        line->addWidget(name, 1);
        fromForm->addRow(StringTable::text(text), line);
    };
    fromRow(IDS_MC_CABINET, cabinet, "fromCabinet");
    if (drawer)
        fromRow(IDS_MC_DRAWER, drawer, "fromDrawer");
    CZRO_BaseObject *parentNow = object->parentObject();
    // Positions are shown from 1: the first child has index 0 and reads "1". An object without a
    // parent reads "0".
    fromForm->addRow(StringTable::text(IDS_MC_POSITION),
        new QLabel(QString::number(parentNow ? parentNow->IndexOfChild(object) + 1 : 0)));
    layout->addWidget(from);

    auto *to = new QGroupBox(StringTable::text(IDS_MOVE_COPY_TO), this);
    auto *toForm = new QFormLayout(to);
    m_cabinets = new QComboBox(to);
    m_cabinets->setObjectName(QStringLiteral("cabinets"));
    // The cabinets on offer are the children of the current cabinet's parent, so without a cabinet
    // or its parent the list stays empty.
    if (cabinet && cabinet->parentObject())
        for (CZRO_BaseObject *c : cabinet->parentObject()->children())
            addObject(m_cabinets, c);
    m_cabinets->setCurrentIndex(m_cabinets->findData(dataOf(cabinet)));
    toForm->addRow(StringTable::text(IDS_MC_CABINET), m_cabinets);
    if (m_section) {
        m_drawers = new QComboBox(to);
        m_drawers->setObjectName(QStringLiteral("drawers"));
        toForm->addRow(StringTable::text(IDS_MC_DRAWER), m_drawers);
    }
    m_positions = new QComboBox(to);
    m_positions->setObjectName(QStringLiteral("positions"));
    toForm->addRow(StringTable::text(IDS_MC_POSITION), m_positions);
    layout->addWidget(to);

    auto *buttons = new QHBoxLayout;
    m_copy = new QPushButton(StringTable::text(IDS_MC_COPY), this);
    m_move = new QPushButton(StringTable::text(IDS_MC_MOVE), this);
    auto *cancel = new QPushButton(StringTable::text(IDS_MC_CANCEL), this);
    // These values serve both as control ids and as dialog results, so the caller can tell from
    // the result which action was chosen and for which kind of object. Cancel has the id 2 but
    // ends through reject, with the result 0.
    const int copyResult = m_section ? SectionCopy : DrawerCopy;
    const int moveResult = m_section ? SectionMove : DrawerMove;
    pf::ui::setControlId(m_copy, copyResult);
    pf::ui::setControlId(m_move, moveResult);
    pf::ui::setControlId(cancel, 2);
    if (!m_section) // the drawer dialog's tooltips are navy on light tan
        setStyleSheet(QStringLiteral("QToolTip { background-color: #F5E9D2; color: #000080; }"));
    m_copy->setToolTip(StringTable::text(m_section ? IDS_COPY_SECTION_TIP : IDS_COPY_DRAWER_TIP));
    m_move->setToolTip(StringTable::text(m_section ? IDS_MOVE_SECTION_TIP : IDS_MOVE_DRAWER_TIP));
    connect(m_copy, &QPushButton::clicked, this, [this, copyResult] { done(copyResult); });
    connect(m_move, &QPushButton::clicked, this, [this, moveResult] { done(moveResult); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch();
    buttons->addWidget(m_copy);
    buttons->addWidget(m_move);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    if (m_section) {
        // The current drawer is selected before the handler is connected, so the setup does not
        // run through it; the positions are filled once, below.
        fillDrawers();
        m_drawers->setCurrentIndex(m_drawers->findData(dataOf(drawer)));
        connect(m_drawers, &QComboBox::currentIndexChanged, this, [this] {
            dropPlaceholder(m_drawers);
            fillPositions();
        });
    }
    fillPositions();
    // Another cabinet makes the old drawer choice meaningless. The placeholder goes in before the
    // positions are refilled, because parentChosen gives null while it is the current entry and
    // the position list is then emptied and disabled.
    connect(m_cabinets, &QComboBox::currentIndexChanged, this, [this] {
        if (m_section) {
            fillDrawers();
            insertPlaceholder(m_drawers, IDS_SELECT_DRAWER);
        }
        fillPositions();
    });
    connect(m_positions, &QComboBox::currentIndexChanged, this, [this] {
        // Once the user has picked a position the prompt has done its work; it goes before the
        // buttons are worked out from the current entry.
        dropPlaceholder(m_positions);
        updateButtons();
    });
}

void CDlg_MoveCopy::fillDrawers()
{
    // With signals blocked, clearing and filling do not start the drawer handler for half-built
    // contents. The caller must therefore refill the positions itself.
    m_drawers->blockSignals(true);
    m_drawers->clear();
    if (CZRO_BaseObject *c = objectAt(m_cabinets, m_cabinets->currentIndex()))
        for (CZRO_BaseObject *d : c->children())
            addObject(m_drawers, d);
    m_drawers->blockSignals(false);
}

// The container the object would go into: the cabinet for a drawer, the drawer for a section. Null
// means that no container has been chosen yet.
CZRO_BaseObject *CDlg_MoveCopy::parentChosen() const
{
    if (!m_section)
        return objectAt(m_cabinets, m_cabinets->currentIndex());
    const int i = m_drawers->currentIndex();
    return isPlaceholder(m_drawers, i) ? nullptr : objectAt(m_drawers, i);
}

void CDlg_MoveCopy::fillPositions()
{
    m_positions->blockSignals(true);
    m_positions->clear();
    CZRO_BaseObject *parent = parentChosen();
    m_positions->setEnabled(parent != nullptr);
    if (parent) {
        // The qualified name is needed, since the member function of the same name hides the one
        // from the namespace.
        placelist::fillPositions(m_positions, parent, nullptr);
        insertPlaceholder(m_positions, m_section ? IDS_SELECT_SECTION : IDS_SELECT_DRAWER);
    }
    m_positions->blockSignals(false);
    // The blocked signals did not reach the position handler, so the buttons are brought up to
    // date here.
    updateButtons();
}

bool CDlg_MoveCopy::positionChosen() const
{
    return parentChosen() && hasChoice(m_positions);
}

// Null has two meanings: no position chosen, or a chosen position with nothing before it, which is
// the first place. Ask positionChosen to tell them apart.
CZRO_BaseObject *CDlg_MoveCopy::chosenPredecessor() const
{
    return positionChosen() ? objectAt(m_positions, m_positions->currentIndex()) : nullptr;
}

// Follows the cabinet list alone and gives a result even while the drawer or the position is still
// open.
CZRO_Cabinet *CDlg_MoveCopy::chosenCabinet() const
{
    return dynamic_cast<CZRO_Cabinet *>(objectAt(m_cabinets, m_cabinets->currentIndex()));
}

CZRO_Drawer *CDlg_MoveCopy::chosenDrawer() const
{
    return dynamic_cast<CZRO_Drawer *>(parentChosen());
}

void CDlg_MoveCopy::updateButtons()
{
    const bool chosen = positionChosen();
    CZRO_BaseObject *parentNow = m_object->parentObject();
    // A container's last child cannot be moved away: with one child Move stays disabled, with two
    // it can be enabled.
    bool move = chosen && parentNow && parentNow->children().size() > 1;
    if (move && parentChosen() == parentNow) {
        // A move to where it is changes nothing.
        CZRO_BaseObject *after = chosenPredecessor();
        const int index = parentNow->IndexOfChild(m_object);
        // Among A, B and C, moving B after A or after B leaves the order as it is, so both are
        // refused, while after C is allowed. For A there is no predecessor, and the null here
        // matches the choice of the first place.
        CZRO_BaseObject *before = index > 0 ? parentNow->GetChildAt(index - 1) : nullptr;
        if (after == m_object || after == before)
            move = false;
    }
    m_move->setEnabled(move);
    // Copy does not need a second child or a different place, but it is ruled out for an object
    // still being created and for a home section.
    m_copy->setEnabled(chosen && !m_creating && !m_home);
}

int CDlg_MoveCopy::DoModal()
{
    return pf::ui::execModal(this);
}
