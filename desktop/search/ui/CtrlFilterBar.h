#pragma once
// The filter bar of a panel's file list. Tab form: one tab per filter of the
// panel's group, drawn by the tab strip of CCtrlTabBar. Combo form: a small
// toolbar (0xE800: 50160 menu, 50161 enable, 50162 show folders, 50163
// filter folders, 50164 shortcut targets), the label "Filter:" and a mask
// combo (102) with the filter history. Every action of the user goes to the
// callback: (1, -1, x | y << 16) menu, (3, index or -1) selection, (4, 1..4)
// option button, (7) focus.
//
// Ownership: made with new under the panel's list frame, which it goes back
// to when a view gives it up. Threading: the main thread only.

#include "desktop/controls/CtrlTabBar.h"
#include "desktop/search/FilterBar.h"

#include <QPointer>

#include <functional>
#include <vector>

class QAction;
class QComboBox;
class QToolBar;

class CCtrlFilterBar : public CCtrlTabBar, public IFilterBar
{
    Q_OBJECT
public:
    using Callback = std::function<void(int code, qintptr value, qintptr extra)>;

    // `home` is where the bar goes back to when hidden.
    explicit CCtrlFilterBar(QWidget *home = nullptr);
    ~CCtrlFilterBar() override;

    void setCallback(Callback callback) { m_callback = std::move(callback); }

    // IFilterBar
    int InsertTab(int index, const FilterBarTab &tab, bool select, bool relayout) override;
    void RemoveAllTabs() override;
    int tabCount() const override { return int(m_tabs.size()); }
    int currentTab() const override { return m_current; }
    void selectTab(int index) override;
    qintptr GetTabValue(int index) const override;
    bool GetComboText(QString &text, int size) const override;
    QString comboEditText() const override;
    void setComboText(const QString &text) override;
    void clearComboSelection() override;
    void setHistory(const QStringList &entries) override;
    void closeDropDown() override;
    bool checkText(QString &text) override;
    void SetComboForm(bool on) override;
    bool isComboForm() const override { return m_comboForm; }
    int barMode() const override { return m_nSide; }
    void setBarMode(int mode) override;
    void SetEnabled(bool enabled) override;
    void checkButton(int id, bool checked) override;
    void enableButton(int id, bool enabled) override;
    bool isButtonChecked(int id) const override;
    bool isButtonEnabled(int id) const override;
    bool hasTabWindow() const override;
    void hideBar() override;
    QWidget *widget() override { return this; }

    // CCtrlTabBar
    int GetSide() const override;
    void LayoutContents(int width, int height) override;
    QSize sizeHint() const override;

    QComboBox *combo() const { return m_combo; }
    QToolBar *toolBar() const { return m_toolBar; }
    QAction *button(int id) const;
    bool isBarEnabled() const { return m_enabled; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void buildTabs();
    void send(int code, qintptr value, qintptr extra = 0);
    QRect labelRect() const;

    Callback m_callback;
    QPointer<QWidget> m_home;
    std::vector<FilterBarTab> m_tabs;
    QToolBar *m_toolBar = nullptr;
    QComboBox *m_combo = nullptr;
    QString m_label;
    bool m_enabled = true;
    bool m_comboForm = false;
    int m_comboSide = 3;
    int m_current = -1;
};
