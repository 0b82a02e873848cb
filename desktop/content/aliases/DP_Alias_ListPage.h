#pragma once
// What the Alias Manager's two list pages share (the user-alias page and the
// removable-media page are twins): the comment caption and label, the list
// caption, the flat list with one row per alias (item data: the record), the
// toolbar of commands 51179-51184 and 51265 with their keys, and the row
// refresh the manager asks for.
//
// Control ids (objectName): the list, its caption, the comment caption and
// label as the derived page gives them; the toolbar 0xE800 and its actions
// by command id.
//
// Threading: the UI thread. The page does not own the manager or its
// records.

#include "desktop/controls/CtrlTab2DDlgPage.h"

class QAction;
class QLabel;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class CZR_Alias;
class CZRO_AliasManager;

class CDP_Alias_ListPage : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    enum Command {
        cmdNew = 51179,
        cmdProperties = 51180,
        cmdDelete = 51181,
        cmdRefreshDrives = 51182,
        cmdPathToAlias = 51183,
        cmdAliasToPath = 51184,
        cmdConvert = 51265
    };

    // The row of the alias shows it again; the buttons follow.
    void RefreshRow(CZR_Alias *alias);
    // A row for the alias at the manager's newest position, selected.
    void AddRowForNewest();
    QTreeWidget *list() const { return m_list; }
    QAction *action(int command) const;
    // Runs a command as its button or key would; false when it is disabled.
    bool RunCommand(int command);
    CZR_Alias *selectedAlias() const;

protected:
    struct Ids
    {
        int templateId, list, listCaption, commentCaption, comment;
    };
    CDP_Alias_ListPage(CZRO_AliasManager *manager, const Ids &ids, QWidget *parent = nullptr);

    bool OnInitDialog() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The page's own parts.
    virtual QString listCaption() const = 0;
    virtual QStringList columnTitles() const = 0;
    // Widths of the columns after the first (the first takes the rest).
    virtual QList<int> columnWidths() const = 0;
    virtual int aliasCount() const = 0;
    virtual CZR_Alias *aliasAt(int index) const = 0;
    virtual void fillRow(QTreeWidgetItem *item, CZR_Alias *alias, bool withSerial) const = 0;
    virtual bool hasRefreshDrives() const = 0;
    // Whether the two convert-one-way commands apply to the alias.
    virtual bool canConvert(CZR_Alias *alias) const = 0;
    // The alias's value for the conversions (drive root, path).
    virtual QString conversionValue(CZR_Alias *alias) const = 0;
    virtual bool runNew() = 0;
    virtual bool runProperties(CZR_Alias *alias) = 0;
    virtual bool runDelete(CZR_Alias *alias) = 0;

    void UpdateButtons();
    void resizeEvent(QResizeEvent *event) override;

    CZRO_AliasManager *m_manager;

private:
    QTreeWidgetItem *rowOf(CZR_Alias *alias) const;
    QTreeWidgetItem *addRow(CZR_Alias *alias);
    void onSelectionChanged();
    bool handleKey(QKeyEvent *event);
    void fitColumns();

    Ids m_ids;
    QLabel *m_comment = nullptr;
    QLabel *m_commentCaption = nullptr;
    QLabel *m_listCaption = nullptr;
    QTreeWidget *m_list = nullptr;
    QToolBar *m_toolbar = nullptr;
};
