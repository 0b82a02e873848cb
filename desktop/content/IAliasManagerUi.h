#pragma once
// What the Alias Manager needs of its windows: the message boxes, the
// question with its "Don't show this dialog again" box, the alias dialogs,
// the conversion dialog and the four property pages. The widgets implement
// it (desktop/content/aliases/AliasManagerUi.h) and install a factory with
// CZRO_AliasManager::SetUiFactory; without one the manager shows nothing,
// asks nothing (removals go ahead) and every dialog answers Cancel.
//
// Threading: the main thread only.

#include <QString>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

class CCtrlTab2DDlg;
class CCtrlTab2DDlgPage;
class CZR_Alias;
class CZR_RemovableMediaAlias;
class CZR_UserAlias;
class CZRO_AliasManager;

// The six options the two option pages show.
struct AliasOptions
{
    int actionAdded = -1;
    int actionInserted = -1;
    bool searchAtStart = false;
    bool predefined = false;
    bool media = false;
    bool user = false;
    bool sameRemovable(const AliasOptions &o) const
    {
        return actionAdded == o.actionAdded && actionInserted == o.actionInserted
            && searchAtStart == o.searchAtStart;
    }
    bool sameAutoconversion(const AliasOptions &o) const
    {
        return predefined == o.predefined && media == o.media && user == o.user;
    }
};

class IAliasManagerUi
{
public:
    // Which option page a page is.
    enum class OptionPage { None, Removable, Autoconversion };

    virtual ~IAliasManagerUi() = default;

    // A standard message box (pf::ui MB_* style); the button pressed.
    virtual int Message(QWidget *window, const QString &text, const QString &title, unsigned style) = 0;
    // The warning question; true for Yes. *dontShow comes back from its box.
    virtual bool AskQuestion(QWidget *window, const QString &text, bool *dontShow) = 0;

    // The add dialog, with the root preselected (empty: the first drive);
    // the dialog adds the medium itself. True on OK.
    virtual bool RunAddRemovableMedia(QWidget *window, const QString &root) = 0;
    // The properties of a medium; on OK the edited name and comment.
    virtual bool RunRemovableMediaProps(
        QWidget *window, CZR_RemovableMediaAlias *alias, QString *name, QString *comment)
        = 0;
    // The user alias dialog: new mode without an alias (the dialog adds it
    // itself), else the edit mode; on OK the edited texts.
    virtual bool RunUserAlias(
        QWidget *window, CZR_UserAlias *alias, QString *name, QString *path, QString *comment)
        = 0;
    // The Path/Alias Conversion dialog; on Convert the edited texts.
    virtual bool RunConversion(
        QWidget *window, QString *source, QString *target, bool sourceFixed, bool targetFixed)
        = 0;

    // The four pages into the dialog, the (row, tab) made current.
    virtual void CreatePages(CCtrlTab2DDlg *dialog, const AliasOptions &options, int row, int tab) = 0;
    // Removes and destroys the pages; the active row and tab are answered
    // (-1 when none).
    virtual void ReleasePages(CCtrlTab2DDlg *dialog, int *row, int *tab) = 0;
    virtual bool hasPages() const = 0;
    // The list pages hide the dialog's tab strip while they are active.
    virtual void OnPageNotify(CCtrlTab2DDlg *dialog, CCtrlTab2DDlgPage *page, bool activated) = 0;
    // Which option page it is, and its values into *options (only the
    // three of that page).
    virtual OptionPage ReadOptions(CCtrlTab2DDlgPage *page, AliasOptions *options) = 0;
    // Puts all six values into the pages' controls.
    virtual void WriteOptions(const AliasOptions &options) = 0;
    // The row of the alias shows it again.
    virtual void RefreshRow(CZR_Alias *alias) = 0;
    // A row for the newest medium, added from outside (the tracking).
    virtual void AddMediaRow() = 0;
    // The window the pages' messages belong to; null without pages.
    virtual QWidget *pageWindow() const = 0;
};
