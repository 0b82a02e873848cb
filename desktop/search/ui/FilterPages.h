#pragma once
// A filter's pages in the object-manager window: File Options and Folder
// Options (a check box and the include and exclude mask lists, edited in
// place, each mask checked and cleaned as it is typed; read-only for the All
// filter, the folder lists only while folders are shown) and the list of the
// groups that use the filter (not for the template).
//
// Threading: the UI thread.

#include "desktop/controls/CtrlListEditor.h"
#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "desktop/search/ZRO_Filter.h"
#include "desktop/search/ZRO_FilterGroup.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class QToolButton;
class QTreeWidget;

// One mask list: a masks check on every typed text, then the page hears.
class CFilterMaskList : public CCtrlListEditorView
{
    Q_OBJECT
public:
    explicit CFilterMaskList(QWidget *parent = nullptr);
    void Fill(const QStringList &masks);
    // The rows' texts in order, empty rows left out.
    QStringList Masks() const;
    void OnEndEdit(std::optional<QString> text) override;
    bool DeleteItem(int index) override;
    void OnItemMovedUp(int) override { emit masksChanged(); }
    void OnItemMovedDown(int) override { emit masksChanged(); }
    // The message a refused mask shows (tests answer it).
    std::function<void(const QString &message)> refuse;

signals:
    void masksChanged();

private:
    bool m_filling = false;
};

class CDP_FilterOptions : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    enum { IDD_FILES = 173, IDD_FOLDERS = 174 };
    enum {
        IDC_SHORTCUT_TARGETS = 4061,
        IDC_FILE_INCLUDE = 4062,
        IDC_FILE_EXCLUDE = 4063,
        IDC_SHOW_FOLDERS = 4064,
        IDC_FOLDER_INCLUDE = 4065,
        IDC_FOLDER_EXCLUDE = 4066,
    };

    CDP_FilterOptions(bool folders, QWidget *parent = nullptr);
    void SetFilter(CZRO_Filter *filter);
    void Refresh();

    QCheckBox *checkBox() const { return m_check; }
    CFilterMaskList *includeList() const { return m_include; }
    CFilterMaskList *excludeList() const { return m_exclude; }

private:
    void ApplyEnabledState();
    void OnCheck();
    void OnMasksChanged();

    bool m_folders;
    CZRO_Filter *m_filter = nullptr;
    QCheckBox *m_check = nullptr;
    CFilterMaskList *m_include = nullptr;
    CFilterMaskList *m_exclude = nullptr;
};

class CDP_FilterReferences : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    enum { IDD = 183, IDC_LIST = 1103 };
    explicit CDP_FilterReferences(QWidget *parent = nullptr);
    void SetFilter(CZRO_Filter *filter);
    void Refresh();
    QTreeWidget *list() const { return m_list; }

private:
    CZRO_Filter *m_filter = nullptr;
    QTreeWidget *m_list = nullptr;
};

// The pages of one filter at a time; made by the factory RegisterFilterPages
// installs.
class CFilterPages : public IFilterPages
{
public:
    CFilterPages(CZRO_Filter *filter, CCtrlTab2DDlg *dialog);
    ~CFilterPages() override;
    void refresh(CZRO_Filter *filter) override;
    void refreshReferences() override;
    void removeFromDialog(CCtrlTab2DDlg *dialog) override;

    CDP_FilterOptions *files() const { return m_files; }
    CDP_FilterOptions *folders() const { return m_folders; }
    CDP_FilterReferences *references() const { return m_references; }

private:
    CDP_FilterOptions *m_files = nullptr;
    CDP_FilterOptions *m_folders = nullptr;
    CDP_FilterReferences *m_references = nullptr;
    bool m_inDialog = false;
};

// A group's Filters page: the filters it does not hold and, in its order,
// the ones it does; ">>" and "<<" move the selected ones across, Move Up and
// Move Down reorder one.
class CDP_FilterGroup_Filters : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    enum { IDD = 178, IDC_AVAILABLE = 4081, IDC_ASSIGNED = 4082, IDC_ADD = 4083, IDC_REMOVE = 4084 };
    explicit CDP_FilterGroup_Filters(QWidget *parent = nullptr);
    void SetGroup(CZRO_FilterGroup *group);
    void Refresh();
    void OnAdd();
    void OnRemove();
    // false when nothing moved (the information beep sounds).
    bool OnMove(int delta);
    void OnKickIdle() override;

    QListWidget *available() const { return m_available; }
    QListWidget *assigned() const { return m_assigned; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *removeButton() const { return m_remove; }
    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FillAssigned();
    void FillAvailable();
    QListWidgetItem *AddRow(QListWidget *list, const CGuid &guid);

    CZRO_FilterGroup *m_group = nullptr;
    QListWidget *m_available = nullptr;
    QListWidget *m_assigned = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    QToolButton *m_up = nullptr;
    QToolButton *m_down = nullptr;
    bool m_filling = false;
};

class CFilterGroupPages : public IFilterGroupPages
{
public:
    CFilterGroupPages(CZRO_FilterGroup *group, CCtrlTab2DDlg *dialog);
    ~CFilterGroupPages() override;
    void refresh(CZRO_FilterGroup *group) override;
    void removeFromDialog(CCtrlTab2DDlg *dialog) override;
    CDP_FilterGroup_Filters *filters() const { return m_filters; }

private:
    CDP_FilterGroup_Filters *m_filters = nullptr;
    bool m_inDialog = false;
};

void RegisterFilterPages();
