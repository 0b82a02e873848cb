#pragma once
// The Startup node's page "Desktop Settings - Startup" (27096): the
// section each panel opens with and the state applied at start, with a
// placeholder for a stored state that no longer exists.
//
// Control ids (objectName): 6863 / 6864 the first panel's radio buttons,
// 6865 / 6866 the second panel's, 6868 the state combo box.
//
// Threading: the UI thread.

#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "desktop/states/OptionNodes.h"

#include <array>

class QComboBox;
class QRadioButton;

class CDP_Options_Startup : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    static constexpr int templateId = 27096;
    enum : int { IDC_STATE = 6868 };
    static constexpr int placeholderData = 1;

    explicit CDP_Options_Startup(CZRO_StartupOptions::Copies *copies);
    void LoadFromCopies();
    QComboBox *stateCombo() const { return m_state; }

protected:
    bool OnInitDialog() override;

private:
    void selectStored();
    void chosen(int index);

    CZRO_StartupOptions::Copies *m_copies;
    std::array<std::array<QRadioButton *, 2>, 2> m_modes {};
    QComboBox *m_state = nullptr;
    bool m_filling = false;
};
