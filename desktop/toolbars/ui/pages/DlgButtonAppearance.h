#pragma once
// "Button Appearance" (dialog 585): whether a bar button shows its image,
// its text or both, its visible text, and a user-defined image of the icon
// store in place of the default one. OK edits the button; Cancel leaves it.
//
// Controls (objectName = id): 5001 visible text, 5002 display, 5003 Reset
// Text, 5004 menu text, 5005 button text, 5006 description, 5007 default
// image area, 5008 user image, 5015 Use Default Image, 5016 Select
// User-defined Image, 5017 "...", 1 OK, 2 Cancel.
//
// Threading: the UI thread.

#include "desktop/text/Guid.h"

#include <QDialog>

class CImageStatic;
class CZRO_ToolbarManager;
class CZR_Images;
class QComboBox;
class QFrame;
class QPainter;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pf::ui {
class ToolbarButton;
class UserTool;
} // namespace pf::ui

class CDlgButtonAppearance : public QDialog
{
    Q_OBJECT
public:
    enum Id {
        idVisibleText = 5001,
        idDisplay = 5002,
        idResetText = 5003,
        idMenuText = 5004,
        idButtonText = 5005,
        idDescription = 5006,
        idDefaultImage = 5007,
        idUserImage = 5008,
        idUseDefault = 5015,
        idUseUser = 5016,
        idChoose = 5017,
        idOk = 1,
        idCancel = 2,
    };

    CDlgButtonAppearance(
        pf::ui::ToolbarButton *button, QWidget *parent, bool inMenu, CZRO_ToolbarManager *manager);
    int DoModal();
    // "...": the icon store's chooser (tests replace it).
    static std::function<bool(QWidget *parent, const QString &title, CGuid *icon)> &imageChooser();

    int displayMode() const { return m_nMode; }
    bool hasDefaultImage() const { return m_bHasDefaultImage; }

private:
    void paintDefaultImage(QPainter &p, QRect area);
    void build();
    void initialise();
    void applyRules();
    void readControls();
    void onOk();

    pf::ui::ToolbarButton *m_pButton;
    bool m_bInMenu;
    CZRO_ToolbarManager *m_pManager;
    CZR_Images *m_pImages = nullptr;
    pf::ui::UserTool *m_pTool = nullptr;
    bool m_bHasState = false;
    bool m_bStateHasIcon = false;
    CGuid m_stateIcon;
    QString m_strStateName, m_strStateComment;
    int m_nDefaultImage = -1;
    int m_nMode = 0;
    bool m_bHasDefaultImage = false;
    QString m_strMenuText, m_strButtonText, m_strText, m_strDescription, m_strAfterTab;
    int m_nImageChoice = 0;
    CGuid m_guidUser;

    QLineEdit *m_text = nullptr;
    QComboBox *m_display = nullptr;
    QPushButton *m_reset = nullptr;
    QLineEdit *m_menuText = nullptr;
    QLineEdit *m_buttonText = nullptr;
    QLabel *m_description = nullptr;
    QFrame *m_defaultArea = nullptr;
    CImageStatic *m_userImage = nullptr;
    QRadioButton *m_useDefault = nullptr;
    QRadioButton *m_useUser = nullptr;
    QPushButton *m_choose = nullptr;
};
