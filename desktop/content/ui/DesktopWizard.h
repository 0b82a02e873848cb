#pragma once
// The Desktop Wizard: four pages over the Duzeved Oruzoza that make drawers
// in the wizard's cabinet and fill them with sections from chosen folders.
// Everything is made at once in the real objects; Cancel keeps it.
//
// Pages: Start, New Drawer (name 2570, tooltip 2571, comment 2572, default
// icon 2305, icons 2573/2574, "&Icon" 2575), New Section (">>" 2580, "<<"
// 2581, list 2582, note 2583, Properties 51318, Delete 51319) and Next Step
// (radios 2590 and 2591). Each page looks the cabinet and the drawer up by
// GUID whenever it needs them.

#include "desktop/content/ContentServices.h"
#include "desktop/controls/WizardPage.h"
#include "desktop/text/Guid.h"

#include <memory>

class CImageStatic;
class CZRO_Cabinet;
class CZRO_CabinetManager;
class CZRO_Drawer;
class CZRO_Section;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class CCtrlObjectListCtrl;
class CZRO_BaseObject;
class QTreeWidget;
class QTreeWidgetItem;

class CDRWP_Common : public WizardPage
{
public:
    CDRWP_Common(int templateId, CZRO_CabinetManager *cabinets);

protected:
    CZRO_Cabinet *cabinet() const;
    CZRO_Drawer *drawer() const;
    // Sets the control's tooltip from the string of that id.
    static void tip(QWidget *control, int textId);

    CZRO_CabinetManager *m_cabinets; // not owned
};

class CDRWP_01_Start : public CDRWP_Common
{
public:
    explicit CDRWP_01_Start(CZRO_CabinetManager *cabinets);
    bool OnSetActive() override;
};

class CDRWP_02_NewDrawer : public CDRWP_Common
{
public:
    explicit CDRWP_02_NewDrawer(CZRO_CabinetManager *cabinets);
    void OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override;
    bool OnKillActive() override;

private:
    void showIcons();
    void chooseIcon();
    CGuid templateIcon() const;

    QLineEdit *m_name = nullptr;
    QLineEdit *m_tooltip = nullptr;
    QPlainTextEdit *m_comment = nullptr;
    QCheckBox *m_useDefault = nullptr;
    QPushButton *m_iconButton = nullptr;
    CImageStatic *m_small = nullptr;
    CImageStatic *m_large = nullptr;
    CGuid m_icon;
    bool m_forward = false;
};

class CDRWP_03_NewSection : public CDRWP_Common
{
public:
    explicit CDRWP_03_NewSection(CZRO_CabinetManager *cabinets);
    bool OnSetActive() override;
    bool OnKillActive() override;

    // The folder the sections are made from (the picker's current folder).
    void addFolder();
    void removeSelected();
    void showProperties();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fillList();
    // The section's row: its place in the drawer and its name.
    QTreeWidgetItem *addRow(CZRO_BaseObject *section);
    CZRO_Section *selectedSection() const;

    // The folder picker tree (null without the file browser).
    std::unique_ptr<IFolderPicker> m_picker;
    CCtrlObjectListCtrl *m_list = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    QToolButton *m_properties = nullptr;
    QToolButton *m_delete = nullptr;
};

class CDRWP_04_NextStep : public CDRWP_Common
{
public:
    explicit CDRWP_04_NextStep(CZRO_CabinetManager *cabinets);
    bool OnSetActive() override;
    int OnWizardNext() override;

private:
    void choiceChanged();

    QRadioButton *m_goBack = nullptr;
    QRadioButton *m_exit = nullptr;
};

// Builds the sheet over the Duzeved Oruzoza and runs it modally.
void runDesktopWizard(CZRO_CabinetManager *cabinets, QWidget *parent);
