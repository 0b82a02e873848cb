#pragma once
// Where a drawer or section sits, on the "Location" row of its properties.
//
// CDP_Location (an existing object): its cabinet (and drawer) with their
// icons and its 1-based position; "&Move/Copy To" runs the Move/Copy
// dialog (a drawer's copy is selected and renamed, a section's selected)
// and the page shows the new place.
//
// CDP_NewPosition (an object being created): where it goes, "In Cabinet",
// "In Drawer" (sections) and "Position After" ("Make First" or a child).
// The first fill shows the present place; after the user changes a parent
// the lower lists start with a placeholder. The page cannot be left while
// a list has no choice; the editor moves the object there on Apply.
//
// Controls (objectName): Location "cabinet", "drawer", "position",
// "moveCopy"; New Position "cabinets", "drawers", "positions".

#include "desktop/controls/CtrlTab2DDlgPage.h"

class QComboBox;
class QLabel;
class QPushButton;
class CZRO_BaseObject;
class CZRO_Cabinet;
class CZR_ObjectManagerWindow;

class CDP_Location : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    CDP_Location(CZRO_BaseObject *object, CZR_ObjectManagerWindow *window);
    void SetObject(CZRO_BaseObject *object);
    // Shows the object's present place again.
    void Refresh();

protected:
    bool OnInitDialog() override;

private:
    void moveCopy();

    CZRO_BaseObject *m_object;
    CZR_ObjectManagerWindow *m_window;
    QLabel *m_cabinetIcon = nullptr;
    QLabel *m_cabinet = nullptr;
    QLabel *m_drawerIcon = nullptr;
    QLabel *m_drawer = nullptr;
    QLabel *m_position = nullptr;
};

class CDP_NewPosition : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    explicit CDP_NewPosition(CZRO_BaseObject *object);
    void SetObject(CZRO_BaseObject *object);
    // Fills the lists from the object's present place.
    void Refresh();
    void OnCancelChanges() override;
    bool CanDeactivate() override;

    // The choice: the parent (cabinet or drawer) and the child to follow
    // (null: first). Valid when complete().
    bool complete() const;
    CZRO_BaseObject *chosenParent() const;
    CZRO_BaseObject *chosenPredecessor() const;
    // The choice differs from where the object is.
    bool moves() const;

protected:
    bool OnInitDialog() override;

private:
    bool isSection() const;
    void fillDrawers(bool first);
    void fillPositions(bool first);
    void selectionChanged();

    CZRO_BaseObject *m_object;
    QComboBox *m_cabinets = nullptr;
    QComboBox *m_drawers = nullptr;
    QComboBox *m_positions = nullptr;
    bool m_loading = false;
};
