#pragma once
// What every page of the archive library's sheets shares: headings in the
// highlight colour, tool tips from the string whose id is the control's id
// (the text after the first line break, at most 80 characters), Alt+B for
// the page's Browse command, and the control that gets the focus once after
// a refused OK.

#include "platform/ui/MessageBoxPrompts.h"
#include "platform/ui/PropertySheet.h"

#include <QKeySequence>
#include <QPointer>
#include <QToolButton>

#include <functional>

class QComboBox;
class QGridLayout;
class QLabel;
class QPixmap;
class QToolButton;

class CArchivePage : public pf::ui::PropertyPage
{
public:
    using pf::ui::PropertyPage::PropertyPage;

    QWidget *initialFocus() override;

    // A heading (the kit's separator static) with its id as objectName.
    QLabel *heading(int id, const QString &text);
    QLabel *label(int id, const QString &text);
    // A label for a folder or file name that wraps at its separators.
    QLabel *pathLabel(int id, const QString &path);
    // An editable folder box whose contents never widen the sheet.
    static void fitPathBox(QComboBox *box);
    // Makes a box editable without the kit's inline completion, which turned
    // a typed prefix of a listed entry ("12", "/out") into that entry.
    static void makeEditable(QComboBox *box);
    // A flat tool button of a tool bar row (its id as objectName, its text
    // the tip's first word) whose key works anywhere on the page.
    QToolButton *toolButton(int id, const QString &tip, const QKeySequence &key, std::function<void()> slot);
    // The one-button Browse tool bar (40070).
    QToolButton *browseButton();
    // The "Target Directory" heading and, below it from column 1, the
    // editable folder box with the Browse bar; `row` moves past both.
    QComboBox *addTargetRow(QGridLayout *grid, int &row, int headingId, int boxId, int columns);
    void addToolTips(std::initializer_list<int> ids);
    // Remembers the control for the next time the sheet asks.
    void setFocusControl(QWidget *control) { m_focus = control; }

    // The text of a combo box with an edit field, or its current item.
    static QString comboText(const QComboBox *box);

    // The page's own message boxes (it is widget code: they are the
    // program's boxes, answered in tests as message boxes).
    pf::IUserPrompts &prompts() { return m_prompts; }

protected:
    virtual void OnBrowse() { }

private:
    QPointer<QWidget> m_focus;
    pf::ui::MessageBoxPrompts m_prompts;
};

// The tip of a control: the text after the first line break of its string.
QString ArchiveControlTip(int id);

// The name filters of a file dialog from a filter text of the string table
// ("Text Files (*.txt)|*.txt|All Files (*.*)|*.*||"); "*.*" is every file.
QStringList ArchiveFileFilters(int id);

// The 32-pixel icon of an archive's type, as the file manager shows files of
// that name.
QPixmap ArchiveTypePixmap(const QString &archiveName);
