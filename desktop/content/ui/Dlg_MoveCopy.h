#pragma once
// "Move/Copy Drawer" and "Move/Copy Section": where a drawer or section
// goes. From: its cabinet (and drawer) and its position; To: a cabinet (a
// drawer), and a position chosen after a placeholder ("Select Drawer",
// "Select Section"): "Make First" or after one of the children. "&Move"
// needs a parent with more than one child and a place that changes
// something; "Cop&y" is refused for a Home section.
//
// Results: the drawer dialog ends with 4163 (Copy) or 4164 (Move), the
// section dialog with 4145 (Copy) or 4144 (Move); Cancel with 2. Controls
// (objectName): "cabinets", "drawers", "positions" and the buttons by
// their result.

#include <QDialog>

class QComboBox;
class QPushButton;
class CZRO_BaseObject;
class CZRO_Cabinet;
class CZRO_Drawer;

class CDlg_MoveCopy : public QDialog
{
    Q_OBJECT
public:
    enum Result { DrawerCopy = 4163, DrawerMove = 4164, SectionCopy = 4145, SectionMove = 4144 };

    // A drawer or a section (by its kind); `creating` disables Copy.
    CDlg_MoveCopy(CZRO_BaseObject *object, bool creating, QWidget *parent = nullptr);
    int DoModal();

    // The choice: the cabinet (drawer dialog) or the drawer (section dialog)
    // and the child to follow (null: first).
    CZRO_Cabinet *chosenCabinet() const;
    CZRO_Drawer *chosenDrawer() const;
    CZRO_BaseObject *chosenPredecessor() const;
    bool positionChosen() const;

private:
    bool isSection() const { return m_section; }
    void fillDrawers();
    void fillPositions();
    void updateButtons();
    CZRO_BaseObject *parentChosen() const;

    CZRO_BaseObject *m_object;
    bool m_section;
    bool m_creating;
    bool m_home = false;
    QComboBox *m_cabinets = nullptr;
    QComboBox *m_drawers = nullptr;
    QComboBox *m_positions = nullptr;
    QPushButton *m_copy = nullptr;
    QPushButton *m_move = nullptr;
};
