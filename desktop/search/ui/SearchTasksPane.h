#pragma once
// The search pane: the left side of a search page with one page per kind of
// search (desktop objects, bookmark folders, feed headlines), each a column
// of collapsible groups holding the criteria dialogs. It fills a criteria
// record from the shown page for the page's Search, takes a remembered
// record back, keeps the search text the same on all three pages and can
// be minimized to a strip.
//
// Controls carry their dialog's control ids as object names; each dialog
// is named by its template id.
// Threading: the user-interface thread.

#include "desktop/search/SearchCriteria.h"
#include "platform/ui/bars/ui/TaskPane.h"

#include <QIcon>

#include <functional>
#include <vector>

class CSearchPage;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QCheckBox;

class CSearchTasksPane : public pf::ui::bars::TaskPane
{
    Q_OBJECT
public:
    // A cabinet the "Search In Cabinet" combo lists, with its icon.
    struct CabinetEntry
    {
        pf::Guid guid;
        QString caption;
        QIcon icon;
    };
    using CabinetList = std::function<std::vector<CabinetEntry>()>;
    // The folder chooser under a "Start Search In" field (kind 2 or 3): the
    // chosen folder, its display name and small icon, or false after a cancel.
    using FolderChooser = std::function<bool(
        QWidget *field, int kind, pf::shell::IdList *folder, QString *displayName, QIcon *icon)>;

    CSearchTasksPane(CSearchPage *page, QWidget *parent = nullptr);

    void setCabinets(CabinetList cabinets);
    void setFolderChooser(FolderChooser chooser) { m_chooser = std::move(chooser); }
    // The start folders' first value (the links library's root), its name and icon.
    void setRootFolder(const pf::shell::IdList &root, const QString &name, const QIcon &icon);

    // Fills the record (cleared by the caller) from the dialogs of the kind;
    // `now` is the clock the "Item Age" condition counts back from.
    bool FillCriteria(int kind, SearchCriteria *criteria, const QDateTime &now) const;
    bool FillCriteria(int kind, SearchCriteria *criteria) const;
    // Puts the record's values into the dialogs (never the text, cabinet,
    // start folders or dates).
    void ShowCriteria(const SearchCriteria &criteria);
    // The page of a kind (1 to 3) and its text edit.
    void showKind(int kind);
    int shownKind() const { return currentPage() + 1; }
    void setSearchText(const QString &text);
    QString searchText() const;
    // The collapsed flag of each group, in the pane's order.
    std::vector<bool> groupStates() const;
    void setGroupStates(const std::vector<bool> &states);

    // Runs the shown page's search.
    void runSearch();
    // The pane's menu at a screen point: "&Start Search" and "&Close".
    void showPaneMenu(const QPoint &global);
    bool isMinimized() const { return m_keptWidth >= 0; }
    void setMinimized(bool minimized);

    QLineEdit *searchEdit(int kind) const;

signals:
    // The pane changed its width (minimize, restore): the frame lays out.
    void layoutChanged();

private:
    QWidget *makeDialog(int id);
    QCheckBox *check(QWidget *dialog, int id, const QString &text, bool on);
    QComboBox *combo(QWidget *dialog, int id, const QStringList &items);
    QWidget *folderField(QWidget *dialog, int id, int kind);
    void syncText(int from);
    void updateDateControls();
    // A criteria dialog by its template id.
    QWidget *dialogById(int id) const;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

    CSearchPage *m_page;
    CabinetList m_cabinets;
    FolderChooser m_chooser;
    pf::shell::IdList m_folders[2];
    QLineEdit *m_edits[3] {};
    QComboBox *m_cabinetCombo = nullptr;
    std::vector<QWidget *> m_dialogs;
    int m_keptWidth = -1;
    QDateTime m_secondDateAtStart;
};
