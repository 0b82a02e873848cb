#pragma once
// The State Manager's pages: "States" (the states with their position,
// name, shortcut and caption; new, delete, move, copy) and "Option Sets"
// (the named option records: new with its name edited in place, rename,
// delete, move, and the selected set's option tree). Edits change the
// manager's live lists at once; Apply and Undo of the dialog go through the
// manager's option-set snapshot.
//
// Threading: the UI thread.

#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "desktop/states/OptionNodes.h"
#include "desktop/states/StateOptions.h"

#include <QPointer>

#include <array>
#include <memory>

class CCtrlCheckTree;
class CZRO_StateManager;
class QListWidget;
class QListWidgetItem;
class QToolButton;
class QTreeWidget;

class CDP_StateList final : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    explicit CDP_StateList(CZRO_StateManager *manager);
    // Refills the list unless the page itself is changing the manager.
    bool Refresh(bool save);
    void OnKickIdle() override;
    QTreeWidget *list() const { return m_list; }

protected:
    bool OnInitDialog() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill();
    int selectedRow() const;
    void newState();
    void deleteState();
    void move(int delta);
    void copyState();
    // Enter and a double-click: the row's state in the object manager.
    void chooseInTree();

    CZRO_StateManager *m_manager;
    QTreeWidget *m_list = nullptr;
    std::array<QToolButton *, 5> m_buttons {};
    bool m_busy = false;
};

class CDP_OptionSets final : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    explicit CDP_OptionSets(CZRO_StateManager *manager);
    // 1: the working record into the current set; 0: the list again from
    // the manager.
    void Reload(bool store);
    void OnKickIdle() override;
    int currentIndex() const { return m_current; }
    bool newSetPending() const { return m_pending; }
    // The name edit of a row ended (cancelled: none).
    void EndNameEdit(int row, const QString *text);

protected:
    bool OnInitDialog() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill();
    void showSet(int index);
    void follow();
    void newSet();
    void deleteSet();
    void move(int delta);
    void selectAll(bool on);
    void editRow(int row, const QString &text);
    bool nameTaken(const QString &name, int except) const;
    void markChanged();

    CZRO_StateManager *m_manager;
    QListWidget *m_list = nullptr;
    CCtrlCheckTree *m_tree = nullptr;
    std::array<QToolButton *, 8> m_buttons {};
    StateOptions m_working;
    int m_current = -1;
    bool m_pending = false;
    bool m_treeBuilt = false;
    bool m_filling = false;
};

// Both pages in their two rows.
class CStateManagerPages final : public IOptionPages
{
public:
    explicit CStateManagerPages(CZRO_StateManager *manager);
    ~CStateManagerPages() override;
    bool insert(CCtrlTab2DDlg *dialog) override;
    bool owns(const CCtrlTab2DDlgPage *page) const override;
    void load() override;
    bool read() override;
    bool changed() const override;
    void activeTab(CCtrlTab2DDlg *dialog, int *row, int *tab) const override;
    void openOnTab(CCtrlTab2DDlg *dialog, int row, int tab) override;
    void showStrips(CCtrlTab2DDlg *dialog, bool tabStrip, bool rowStrip, bool show) override;
    void removeAll(CCtrlTab2DDlg *dialog) override;
    void whenClosed(CCtrlTab2DDlg *dialog, std::function<void()> gone) override;

    CDP_StateList *statesPage() const { return m_states; }
    CDP_OptionSets *optionSetsPage() const { return m_sets; }

    static void Register();

private:
    QPointer<CDP_StateList> m_states;
    QPointer<CDP_OptionSets> m_sets;
};
