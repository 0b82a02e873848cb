#pragma once
// The values of the Desktop Manager's settings records ("ZR Desktop" and the
// class-wide static data), the options tree's program switches and the
// history's sizes, as the option pages and the records read and set them.
// ResetDesktopSettings gives them their defaults again.

#include "desktop/controls/look/CaptionLook.h"
#include "desktop/text/Guid.h"
#include "platform/core/Types.h"

#include <QSize>
#include <QString>

#include <array>

struct DesktopManagerValues
{
    // The version of the settings record "ZR Desktop" that is written; a
    // later one is refused.
    static constexpr pf::u8 settingsVersion = 6;
    // The class-wide values of the static data record, by record version.
    struct StaticData
    {
        static constexpr pf::u8 version = 8;
        std::array<pf::i32, 10> classValues {}; // filter .. State Manager
        std::array<pf::i32, 2> panel {};
        std::array<pf::i32, 5> options {};
        pf::i32 historyOptions = 0;
        pf::u8 stateHistoryBlockVersion = 1;
        std::array<pf::i32, 31> stateHistoryBlock {};
        pf::i32 cabinetSecond = 0;
        std::array<pf::i32, 2> stateHistory {};
        std::array<pf::i32, 13> toolbarManager {};
        std::array<pf::i32, 2> panelMore {};
        pf::i32 panelP6 = 0, browserB6a = 0, browserB6b = 1;
        pf::i32 panelP7 = 14, browserB7 = 1;
        std::array<pf::i32, 2> advancedOptions {};
    };
    // The program-wide option switches of the options tree, in its order:
    // 42 switches, one more switch, then three values.
    static constexpr int programOptionCount = 46;
    // The application's autosave mode (0 none, 1 at idle after a change, 2
    // timed) with the ask-before-saving flag, as the options page's save
    // choice maps to it.
    struct AutosaveChoice
    {
        int mode = 0;
        bool ask = false;
        bool operator==(const AutosaveChoice &) const = default;
    };

    // The option words of the settings record (1 to 4; 0 for others).
    int optionWord(int n) const;
    void setOptionWord(int n, int value);
    // The folder drop-down's last size (in the Desktop Manager's record).
    QSize folderDropDownSize() const { return QSize(dropDownWidth, dropDownHeight); }
    void setFolderDropDownSize(QSize size)
    {
        dropDownWidth = size.width();
        dropDownHeight = size.height();
    }
    // The blank page and the search page address.
    void setPageAddresses(const QString &home, const QString &search)
    {
        homePage = home;
        searchPage = search;
    }
    // The web views' home or search page ("about:blank" when none is set).
    QString webPage(bool search) const
    {
        const QString &page = search ? searchPage : homePage;
        return page.isEmpty() ? QStringLiteral("about:blank") : page;
    }

    int urlPopupWidth = 200;
    int urlPopupHeight = 250;
    int dropDownWidth = 200;
    int dropDownHeight = 250;
    int objectManagerValues[2] = { -1, -1 };
    int objectManagerMode = 1;
    int rememberMode = 0;
    QString homePage;
    QString searchPage;
    // [0] unused: option word 1 is the address bar mode.
    int storedSwitches[3] = { 1, 1, 1 };
    int panelOpenFlags = 31;
    int pathSwitches[2] = { 1, 1 };
    int storedValue = 0;
    int filterHistorySize = 40;
    bool historyEnabled = true;
    // The history's size: set through the manager, the history takes it too.
    int historySize = 50;
    int urlHistorySize = 30;
    // 0: no limit; set through the manager, both panels take it.
    int maxOpenViews = 10;
    // The list views each panel keeps from recently visited sections (0
    // none, up to 100); set through the manager.
    int listViewQueueSize = 0;
    bool askBeforeSaving = true;
    CGuid startupState;
    // The main frame's caption painting, active [0] and inactive [1].
    std::array<CCaptionLook, 2> frameCaptions { CCaptionLook::Default(true), CCaptionLook::Default(false) };
    bool statusBarShown = true;
    std::array<int, programOptionCount> programOptions {};
    // 0 none, 1 web documents, 2 every file but programs, 3 what the
    // previewer shows.
    int openFilesPolicy = 1;
    // A shown section that became unavailable is reported to the user.
    bool promptInaccessible = true;
    // 0: the address bar shows a location only while a list view is the
    // active pane; 1: always (option word 1 of the record).
    int addressBarMode = 1;
    StaticData staticData;
};
