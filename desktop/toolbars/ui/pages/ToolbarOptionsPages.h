#pragma once
// The five pages of the row "Options": Toolbar (603), Appearance (604),
// Menu (605), Bars (606) and Links (598). Each shows its part of the
// Toolbar Manager's page copies (CToolbarPagesData), reports changes
// through the page base and stores nothing; the manager applies the copies
// (the Toolbar page's with its questions) and reloads the pages on Cancel.
//
// Controls (objectName = id) as the dialog templates number them: 4884,
// 4885, 4882, 4887, 4886; 4902, 4903, 4905, 4906, 4908 with sample 4909,
// 4910, 1576; 4923, 4924, 4926, 4927, 4928, 4929; 4942 with spin 4943,
// 4950, 4945, 4947, 4949; 4962, 4963, 4965.
//
// Threading: the UI thread.

#include "desktop/controls/CtrlTab2DDlgPage.h"

class CBitmapCombo;
class CCtrlColorPickerButton;
class CCtrlOXFontPickerButton;
struct CToolbarPagesData;
class CZRO_ToolbarManager;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

// What the five pages share: the manager, the copies, the guarded reload.
class CToolbarOptionsPageBase : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    using CCtrlTab2DDlgPage::CCtrlTab2DDlgPage;
    CZRO_ToolbarManager *m_pManager = nullptr;
    // Set while the pages leave the dialog: nothing is checked any more.
    bool m_bGoingAway = false;
    // The controls from the copies (ready flag off meanwhile); false also
    // clears the changed mark and refreshes the dependent controls.
    void Reload(bool keepChanges);

protected:
    CToolbarPagesData &data() const;
    virtual void loadControls() = 0;
    virtual void updateEnabling() { }
    QCheckBox *check(int id, const QString &text);
    QComboBox *combo(int id, const QStringList &items);
    QLabel *heading(int id, const QString &text);
    QLabel *label(const QString &text, QWidget *buddy);
    // A change the user made: reported once the page is ready.
    void changed();
};

class CDP_Toolbars_ToolbarOptions : public CToolbarOptionsPageBase
{
    Q_OBJECT
public:
    static constexpr int templateId = 603;
    explicit CDP_Toolbars_ToolbarOptions(QWidget *parent = nullptr)
        : CToolbarOptionsPageBase(templateId, parent)
    {
    }

protected:
    bool OnInitDialog() override;
    void loadControls() override;
    void updateEnabling() override;

private:
    QComboBox *m_style = nullptr, *m_size = nullptr, *m_color = nullptr;
    QCheckBox *m_tooltips = nullptr, *m_shortcuts = nullptr;
};

class CDP_Toolbars_Appearance : public CToolbarOptionsPageBase
{
    Q_OBJECT
public:
    static constexpr int templateId = 604;
    explicit CDP_Toolbars_Appearance(QWidget *parent = nullptr)
        : CToolbarOptionsPageBase(templateId, parent)
    {
    }

protected:
    bool OnInitDialog() override;
    void loadControls() override;
    void updateEnabling() override;

private:
    QCheckBox *m_useBackground = nullptr;
    CBitmapCombo *m_background = nullptr;
    QComboBox *m_look = nullptr;
    CBitmapCombo *m_lookBitmap = nullptr;
    CCtrlOXFontPickerButton *m_font = nullptr;
    QLabel *m_sample = nullptr;
    CCtrlColorPickerButton *m_highlight = nullptr;
    QPushButton *m_skin = nullptr;
};

class CDP_Toolbars_MenuOptions : public CToolbarOptionsPageBase
{
    Q_OBJECT
public:
    static constexpr int templateId = 605;
    explicit CDP_Toolbars_MenuOptions(QWidget *parent = nullptr)
        : CToolbarOptionsPageBase(templateId, parent)
    {
    }

protected:
    bool OnInitDialog() override;
    void loadControls() override;
    void updateEnabling() override;

private:
    QComboBox *m_animation = nullptr;
    QCheckBox *m_shadows = nullptr, *m_recent = nullptr, *m_fullDelay = nullptr;
};

class CDP_Toolbars_BarOptions : public CToolbarOptionsPageBase
{
    Q_OBJECT
public:
    static constexpr int templateId = 606;
    explicit CDP_Toolbars_BarOptions(QWidget *parent = nullptr)
        : CToolbarOptionsPageBase(templateId, parent)
    {
    }
    // The width in 100..1600; with a message, an invalid one is said so and
    // the edit gets the focus with its text selected.
    bool ValidateWidth(bool showMessage);
    bool CanDeactivate() override { return m_bGoingAway || ValidateWidth(true); }

protected:
    bool OnInitDialog() override;
    void loadControls() override;

private:
    QLineEdit *m_width = nullptr;
    QScrollBar *m_spin = nullptr;
    bool m_bSpinChanged = false;
    QCheckBox *m_go = nullptr, *m_cabinet = nullptr, *m_drawer = nullptr;
    QComboBox *m_position = nullptr;
    bool m_bValidating = false;
};

class CDP_Toolbars_LinkButtons : public CToolbarOptionsPageBase
{
    Q_OBJECT
public:
    static constexpr int templateId = 598;
    explicit CDP_Toolbars_LinkButtons(QWidget *parent = nullptr)
        : CToolbarOptionsPageBase(templateId, parent)
    {
    }

protected:
    bool OnInitDialog() override;
    void loadControls() override;

private:
    QComboBox *m_openMode = nullptr;
    QCheckBox *m_noAutoSelect = nullptr, *m_subfolders = nullptr;
};
