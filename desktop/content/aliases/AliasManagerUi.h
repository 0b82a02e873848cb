#pragma once
// The Alias Manager's windows: the four property pages in the tabbed
// properties dialog (rows "User", "Removable" and "Options"), the alias
// dialogs, the conversion dialog, the question before removing and the
// message boxes, all through pf::ui's one testable door.
//
// InstallAliasManagerUi makes every Alias Manager use these windows.
// ShowAliasManagerProperties opens the manager's pages in the Desktop
// Management window.
//
// Threading: the UI thread.

#include "desktop/content/IAliasManagerUi.h"

#include <QPointer>

class CDP_Alias_Autoconversion;
class CDP_Alias_RemovableMedia;
class CDP_Alias_RemovableOptions;
class CDP_Alias_UserAliases;

class CAliasManagerUi : public IAliasManagerUi
{
public:
    explicit CAliasManagerUi(CZRO_AliasManager *manager);
    ~CAliasManagerUi() override;

    int Message(QWidget *window, const QString &text, const QString &title, unsigned style) override;
    bool AskQuestion(QWidget *window, const QString &text, bool *dontShow) override;
    bool RunAddRemovableMedia(QWidget *window, const QString &root) override;
    bool RunRemovableMediaProps(
        QWidget *window, CZR_RemovableMediaAlias *alias, QString *name, QString *comment) override;
    bool RunUserAlias(
        QWidget *window, CZR_UserAlias *alias, QString *name, QString *path, QString *comment) override;
    bool RunConversion(
        QWidget *window, QString *source, QString *target, bool sourceFixed, bool targetFixed) override;

    void CreatePages(CCtrlTab2DDlg *dialog, const AliasOptions &options, int row, int tab) override;
    void ReleasePages(CCtrlTab2DDlg *dialog, int *row, int *tab) override;
    bool hasPages() const override;
    void OnPageNotify(CCtrlTab2DDlg *dialog, CCtrlTab2DDlgPage *page, bool activated) override;
    OptionPage ReadOptions(CCtrlTab2DDlgPage *page, AliasOptions *options) override;
    void WriteOptions(const AliasOptions &options) override;
    void RefreshRow(CZR_Alias *alias) override;
    void AddMediaRow() override;
    QWidget *pageWindow() const override;

    // Null while the pages are not made.
    CDP_Alias_UserAliases *userPage() const;
    CDP_Alias_RemovableMedia *mediaPage() const;
    CDP_Alias_Autoconversion *autoconversionPage() const;
    CDP_Alias_RemovableOptions *removableOptionsPage() const;

private:
    CZRO_AliasManager *m_manager;
    QPointer<CDP_Alias_UserAliases> m_user;
    QPointer<CDP_Alias_RemovableMedia> m_media;
    QPointer<CDP_Alias_Autoconversion> m_auto;
    QPointer<CDP_Alias_RemovableOptions> m_options;
};

// Every Alias Manager shows its windows through CAliasManagerUi.
void InstallAliasManagerUi();
// The manager's pages in the Desktop Management window (modal, the tree
// shown, the manager chosen): 1 when it ends with OK, else 0; 0 too when
// no window side is installed or a window is open already (it then only
// chooses the manager).
int ShowAliasManagerProperties(CZRO_AliasManager *manager, QWidget *parent);
