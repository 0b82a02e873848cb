#pragma once
// The Load&Save node's page (27008): how the desktop is saved, the
// autosave minutes (1 to 600, only for "Autosave Every") and the folder new
// desktops take their templates from, with a browse button that opens at
// the nearest existing folder. Minutes typed outside the range are told and
// set to the nearer limit.
//
// The path edit shows the folder's icon (a plain one for a path that names
// no folder), has a "..." button and completes file-system paths; leaving it
// or Enter takes the typed path in this system's separators.
//
// Control ids (objectName): 5262, 5273, 5263, 5264 the four choices, 5265
// the minutes, 5268 the path.
//
// Threading: the UI thread.

#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "desktop/states/OptionNodes.h"

#include <array>
#include <functional>
#include <memory>

namespace pf {
class IUserPrompts;
}
class CCtrlRangeSpin;
class CCtrlXPDropEditWithIcon;
class CShellAutoComplete;
class QRadioButton;

class CDP_Options_LoadSave : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    static constexpr int templateId = 27008;
    enum : int { IDC_MINUTES = 5265, IDC_PATH = 5268 };
    // The folder chooser (title, start folder): the folder, or empty for Cancel.
    using FolderChooser = std::function<QString(const QString &title, const QString &start)>;

    CDP_Options_LoadSave(
        CZRO_LoadSaveOptions::Copies *copies, FolderChooser chooser, pf::IUserPrompts &prompts);
    ~CDP_Options_LoadSave() override;
    void LoadFromCopies();
    // The folder the browse button opens at: the path, or its nearest
    // existing parent.
    static QString browseStart(const QString &path);
    // The typed path taken: shown again all selected, kept in this system's
    // separators, its icon shown.
    void NormalizeTemplatePath();
    CCtrlXPDropEditWithIcon *pathEdit() const { return m_path; }

protected:
    bool OnInitDialog() override;

private:
    void enable();

    CZRO_LoadSaveOptions::Copies *m_copies;
    FolderChooser m_chooser;
    pf::IUserPrompts &m_prompts;
    std::array<QRadioButton *, 4> m_choices {};
    CCtrlRangeSpin *m_minutes = nullptr;
    CCtrlXPDropEditWithIcon *m_path = nullptr;
    std::unique_ptr<CShellAutoComplete> m_completion;
    bool m_filling = false;
    // Typed since the path was last taken.
    bool m_typed = false;
};
