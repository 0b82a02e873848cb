#pragma once
// The two pages of the row "Commands": the General page (dialog 471), whose
// command list the user drags commands from onto bars and menus while the
// customisation mode runs, and the Basic Commands page (dialog 613), which
// edits the Toolbar Manager's copy of the basic commands.
//
// Controls (objectName = id): General 4861 categories, 4862 commands, 4863
// description; Basic Commands 5041 category, 5044 commands, 5048 basic
// commands, 5046 description, toolbar actions 51122 Add, 51120 Remove,
// 51121 Reset.
//
// Threading: the UI thread.

#include "desktop/controls/CtrlTab2DDlgPage.h"

#include <QListWidget>

class CZRO_ToolbarManager;
class QAction;
class QComboBox;
class QLabel;

namespace pf::ui {
class ToolbarButton;
}

// A list of catalogue buttons, each drawn by the button itself; dragging an
// item out carries its command as a bar button.
class CQXHCommandsListBox : public QListWidget
{
    Q_OBJECT
public:
    static constexpr int buttonRole = Qt::UserRole;
    explicit CQXHCommandsListBox(QWidget *parent = nullptr);
    static pf::ui::ToolbarButton *buttonOf(const QListWidgetItem *item);
    // What a drag of the item carries (also used by tests).
    QMimeData *mimeData(const QList<QListWidgetItem *> &items) const override;

protected:
    QStringList mimeTypes() const override;
    void startDrag(Qt::DropActions supported) override;
};

class CDP_Toolbars_GeneralCommands : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    static constexpr int templateId = 471;
    enum Id { idCategories = 4861, idCommands = 4862, idDescription = 4863 };

    explicit CDP_Toolbars_GeneralCommands(QWidget *parent = nullptr);
    void FillCommands();
    void ShowDescription(const pf::ui::ToolbarButton *button);

    CZRO_ToolbarManager *m_pManager = nullptr;
    QString m_strAllCommands;

protected:
    bool OnInitDialog() override;

private:
    QListWidget *m_categories = nullptr;
    CQXHCommandsListBox *m_commands = nullptr;
    QLabel *m_description = nullptr;
};

class CDP_Toolbars_BasicCommands : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    static constexpr int templateId = 613;
    enum Id {
        idCategory = 5041,
        idCommands = 5044,
        idBasic = 5048,
        idDescription = 5046,
        idRemove = 51120,
        idReset = 51121,
        idAdd = 51122,
    };

    explicit CDP_Toolbars_BasicCommands(QWidget *parent = nullptr);
    void Reload(bool keepChanges);
    bool AddSelected();
    bool RemoveSelected();
    bool ResetToDefaults();
    void OnKickIdle() override;
    // The basic-command list's texts, top to bottom.
    QStringList basicTexts() const;

    CZRO_ToolbarManager *m_pManager = nullptr;
    QString m_strAllCommands;

protected:
    bool OnInitDialog() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fillCommands();
    void fillBasic();
    void insertSorted(unsigned id);
    void refreshDescription(QListWidget *list);
    std::vector<unsigned> &copy();

    QComboBox *m_category = nullptr;
    QListWidget *m_commands = nullptr;
    QListWidget *m_basic = nullptr;
    QLabel *m_description = nullptr;
    QAction *m_add = nullptr;
    QAction *m_remove = nullptr;
    QAction *m_reset = nullptr;
    int m_commandIndex = -1;
    int m_basicIndex = -1;
};
