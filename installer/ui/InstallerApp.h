#pragma once
// The installer program: the wizard sheet over the ten pages and the one
// engine they share, and the question box through which the pages ask.
// Nothing is kept between runs.

#include "desktop/controls/WP_PropertySheetEx.h"
#include "installer/InstallEngine.h"
#include "platform/ui/MessageBoxPrompts.h"

#include <memory>
#include <vector>

class CWP_Common;

class CRI_PropertySheetEx : public CWP_PropertySheetEx
{
public:
    explicit CRI_PropertySheetEx(QWidget *parent = nullptr);

protected:
    void OnInitDialog() override;
};

// The pages' questions and errors in the installer's own box.
class CInstallerPrompts : public pf::ui::MessageBoxPrompts
{
public:
    int messageBox(const pf::UserPrompt &prompt) override;
};

class CInstallerApp
{
public:
    // `prompts` answers the pages' questions (tests give the recording one);
    // null: the installer's own box.
    explicit CInstallerApp(pf::IUserPrompts *prompts = nullptr);
    ~CInstallerApp();

    // Runs the wizard to its end; false, so that the program ends.
    bool InitInstance();

    CInstallEngine m_engine;
    // The sheet while the wizard runs.
    CRI_PropertySheetEx *sheet() const { return m_sheet.get(); }

private:
    CInstallerPrompts m_ownPrompts;
    pf::IUserPrompts &m_prompts;
    std::vector<CWP_Common *> m_pages; // children of the sheet
    std::unique_ptr<CRI_PropertySheetEx> m_sheet;
};
