#pragma once
// The Load&Save node's page (27008): how the desktop is saved, the
// autosave minutes (1 to 600, only for "Autosave Every") and the folder new
// desktops take their templates from, with a browse button that opens at
// the nearest existing folder. Minutes typed outside the range are told and
// set to the nearer limit.
//
// Control ids (objectName): 5262, 5273, 5263, 5264 the four choices, 5265
// the minutes, 5268 the path, 5269 the browse button.
//
// Threading: the UI thread.

#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "desktop/states/OptionNodes.h"

#include <array>
#include <functional>

namespace pf {
class IUserPrompts;
}
class CCtrlRangeSpin;
class QLineEdit;
class QRadioButton;

class CDP_Options_LoadSave : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    static constexpr int templateId = 27008;
    enum : int { IDC_MINUTES = 5265, IDC_PATH = 5268, IDC_BROWSE = 5269 };
    // The folder chooser (title, start folder): the folder, or empty for Cancel.
    using FolderChooser = std::function<QString(const QString &title, const QString &start)>;

    CDP_Options_LoadSave(
        CZRO_LoadSaveOptions::Copies *copies, FolderChooser chooser, pf::IUserPrompts &prompts);
    void LoadFromCopies();
    // The folder the browse button opens at: the path, or its nearest
    // existing parent.
    static QString browseStart(const QString &path);

protected:
    bool OnInitDialog() override;

private:
    void enable();

    CZRO_LoadSaveOptions::Copies *m_copies;
    FolderChooser m_chooser;
    pf::IUserPrompts &m_prompts;
    std::array<QRadioButton *, 4> m_choices {};
    CCtrlRangeSpin *m_minutes = nullptr;
    QLineEdit *m_path = nullptr;
    bool m_filling = false;
};
