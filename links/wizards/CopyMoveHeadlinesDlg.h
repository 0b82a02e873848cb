#pragma once
// CCopyMoveHeadlinesDlg, "Copy/Move To" (29518): the RSS container that
// headlines are copied or moved to, chosen in the links tree ("Velunor
// Bookmark" tab) or as a desktop section of RSS container kind (the
// desktop's tab, CSectionsTreeCtrl), whose hidden feed group is the target.
// OK is enabled only on a container that is not the source. It only asks;
// the caller moves or copies. The target chosen last is where the next run
// opens, while the library is loaded.
//
// Controls by objectName: tabs 3240, links tree 3241, sections tree 3242,
// header "3065", OK 1, Cancel 2. Threading: the GUI thread; runs through
// pf::ui::execModal.

#include "platform/com/ComPtr.h"
#include "platform/shell/IdList.h"

#include <QDialog>
#include <QTreeWidget>

class CSF_Node;
class CShellTreeCtrl;
class IDesktopObject;
class IHostBrowser;
class QPushButton;
class QTabWidget;

// The desktop's cabinets, drawers and sections that can hold an RSS
// container, each item keeping its object (a reference) and filled as it is
// first opened.
class CSectionsTreeCtrl : public QTreeWidget
{
public:
    explicit CSectionsTreeCtrl(QWidget *parent = nullptr);
    ~CSectionsTreeCtrl() override;

    // The host's desktop as the first root item; without one, nothing.
    void Fill(IHostBrowser *host);
    static IDesktopObject *objectOf(const QTreeWidgetItem *item);
    // The absolute list of the section's feed group, or null.
    static pf::shell::IdList FeedGroupOf(IDesktopObject *section);
    // The item whose feed group has that list (opening what it searches).
    QTreeWidgetItem *FindSectionOfGroup(const pf::shell::IdList &group);

    // The text of the line shown when no section can hold a container.
    static QString noSectionText();

private:
    QTreeWidgetItem *addObject(QTreeWidgetItem *parent, IDesktopObject *object);
    void expandFirstTime(QTreeWidgetItem *item);
    QTreeWidgetItem *findBelow(QTreeWidgetItem *item, const pf::shell::IdList &group);

    IHostBrowser *m_host = nullptr;
};

class CCopyMoveHeadlinesDlg : public QDialog
{
public:
    enum { IDD = 29518 };
    enum Control { IDC_TABS = 3240, IDC_LINKS_TREE = 3241, IDC_SECTIONS_TREE = 3242, IDC_HEADER = 3065 };

    CCopyMoveHeadlinesDlg(CSF_Node *source, bool move, QWidget *owner = nullptr);
    ~CCopyMoveHeadlinesDlg() override;

    int DoModal();
    // After OK: the chosen container's absolute list.
    pf::shell::IdList target() const { return m_target; }
    static pf::shell::IdList &lastTarget();

    void accept() override;

private:
    void showTab(int index);
    void linksSelectionChanged();
    void sectionsSelectionChanged();
    void setCandidate(const pf::shell::IdList &list, pf::u16 wantedType);

    pf::ComPtr<CSF_Node> m_source;
    pf::shell::IdList m_sourceList;
    pf::shell::IdList m_target;
    QTabWidget *m_tabs = nullptr;
    CShellTreeCtrl *m_links = nullptr;
    CSectionsTreeCtrl *m_sections = nullptr;
    QPushButton *m_ok = nullptr;
};
