#pragma once
// The command catalogue: every command a user may put on a bar, into a
// menu or under a shortcut, sorted into categories ("General Commands" of
// the customisation pages, the Shortcut Manager's command list). Filled
// from the built-in command menu, the user commands and the desktop
// states; holds copies of buttons (never shown on a bar). "All Commands"
// holds every command once and always comes last in the fill operations.
//
// Also the three texts of a command id (prompt, name, description) that
// the Desktop Manager, the Shortcut Manager and the pages show.
// Threading: the main thread only. Nothing is reported to the user.

#include "platform/core/Types.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class IToolbarContent;

namespace pf::ui {
class Menu;
class ToolbarButton;
} // namespace pf::ui

class CZR_CommandCatalog
{
public:
    using ButtonList = std::vector<std::unique_ptr<pf::ui::ToolbarButton>>;
    // One entry of a fill operation: a category's name and its buttons.
    using FillSink = std::function<void(const QString &name, const ButtonList *buttons)>;

    CZR_CommandCatalog();
    ~CZR_CommandCatalog();
    CZR_CommandCatalog(const CZR_CommandCatalog &) = delete;
    CZR_CommandCatalog &operator=(const CZR_CommandCatalog &) = delete;

    // Where the desktop states come from, and the main menu the built-in
    // menus stand for (null: the composed main menu). Not owned.
    void setContent(IToolbarContent *content) { m_content = content; }
    void setMainMenu(const pf::ui::Menu *menu) { m_mainMenu = menu; }

    void Build();
    void RemoveAll();
    void AddButton(const QString &category, const pf::ui::ToolbarButton &button, int index = -1);
    void AddMenuCommands(const pf::ui::Menu *menu, bool inCategory, const QString *category);
    void RefreshUserCommands();
    // A category's button of a command: removed, its text set, visited.
    bool RemoveButton(const QString &category, unsigned id);
    bool SetButtonText(const QString &category, unsigned id, const QString &text);
    void ForEachButton(const QString &category, unsigned id,
        const std::function<void(pf::ui::ToolbarButton &button)> &visit);
    void AddStateCommands();
    // The categories with a listable command (with the flag, none whose
    // first button is a state or user command), then "All Commands".
    void FillCategoryCombo(const FillSink &sink, bool skipStatesAndTools) const;
    // Every category with a list, then "All Commands".
    void FillCategoryList(const FillSink &sink) const;
    static bool HasListableCommand(const ButtonList &buttons);

    const QStringList &categories() const { return m_lstCategories; }
    // A category's buttons; null when it has no list.
    const ButtonList *buttons(const QString &category) const;
    const QString &allCommandsName() const { return m_strAllCommands; }
    const QString &userCommandsName() const { return m_strUserCommands; }

private:
    std::map<QString, ButtonList> m_mapButtonsByCategory;
    QStringList m_lstCategories;
    QString m_strAllCommands;
    QString m_strUserCommands;
    IToolbarContent *m_content = nullptr;
    const pf::ui::Menu *m_mainMenu = nullptr;
};

int CountButtonsWithText(const QString &text, const CZR_CommandCatalog::ButtonList &buttons);
bool GetCommandPrompt(unsigned id, QString &out);
bool GetCommandName(unsigned id, QString &out, bool prefix);
// The name of the desktop state bound to a state command; false for none.
bool GetStateName(unsigned id, QString &out);
bool GetCommandDescription(unsigned id, QString &out);
bool IsCommandInMainRanges(unsigned id);
