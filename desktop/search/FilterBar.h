#pragma once
// What a panel asks of its filter bar: the tabs of the filters (tab form),
// the mask-text combo with its history (combo form), the option buttons
// and the enabled look. CCtrlFilterBar is the widget; tests bring a fake.
// The bar sends its user's actions to the panel's OnFilterBarEvent (event
// 1 menu at a point, 3 selection, 4 option button 1..4, 7 focus).
//
// Threading: the main thread only.

#include <QString>
#include <QStringList>

class QWidget;

struct FilterBarTab
{
    QString text;
    QString tooltip;
    qintptr value = 0;
    bool last = false;
};

class IFilterBar
{
public:
    // The toolbar's buttons.
    enum Button {
        MenuButton = 50160,
        EnableButton = 50161,
        ShowFoldersButton = 50162,
        FilterFoldersButton = 50163,
        ShortcutTargetsButton = 50164,
    };
    // Longest text the combo hands out.
    static constexpr int comboTextSize = 260;

    virtual ~IFilterBar() = default;

    // ---- tabs
    // At index (-1: the end); -1 for a place beyond the end.
    virtual int InsertTab(int index, const FilterBarTab &tab, bool select, bool relayout) = 0;
    virtual void RemoveAllTabs() = 0;
    virtual int tabCount() const = 0;
    // -1 without one.
    virtual int currentTab() const = 0;
    // Makes the tab current as the user's choice would (event 3).
    virtual void selectTab(int index) = 0;
    // 0 out of range.
    virtual qintptr GetTabValue(int index) const = 0;

    // ---- the combo
    // The selected entry's text, else the edit text; false when empty.
    virtual bool GetComboText(QString &text, int size) const = 0;
    // The text shown in the edit (the selected entry's or the typed one).
    virtual QString comboEditText() const = 0;
    // Selects the history entry that equals the text, else sets the edit.
    virtual void setComboText(const QString &text) = 0;
    virtual void clearComboSelection() = 0;
    virtual void setHistory(const QStringList &entries) = 0;
    virtual void closeDropDown() = 0;
    // Checks (and cleans) a typed mask text; false after telling the user.
    virtual bool checkText(QString &text) = 0;

    // ---- form, look and buttons
    virtual void SetComboForm(bool on) = 0;
    virtual bool isComboForm() const = 0;
    // The docking side (1 top, 2 right, 3 bottom, 4 left) of the bar.
    virtual int barMode() const = 0;
    virtual void setBarMode(int mode) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void checkButton(int id, bool checked) = 0;
    virtual void enableButton(int id, bool enabled) = 0;
    virtual bool isButtonChecked(int id) const = 0;
    virtual bool isButtonEnabled(int id) const = 0;
    // Whether the tab control window exists (tab form on screen).
    virtual bool hasTabWindow() const = 0;
    // Hidden and back in the panel's list frame (null headless).
    virtual void hideBar() = 0;
    virtual QWidget *widget() = 0;
};
