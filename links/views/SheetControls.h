#pragma once
// Small controls of the links library's sheets and wizards: a list with a
// select toolbar above its top-right corner and the keys Ctrl+A, Ctrl+I and
// Ctrl+D (select all, invert, deselect all); a combo box whose entries carry
// a value beside the shown text, filled from a text of "shown;value|"
// entries; a flat toolbar that lets the page show through; and a static
// that draws its text word-wrapped in a font and colour of its own.
// Threading: the GUI thread.

#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QStringList>
#include <QToolBar>
#include <QTreeWidget>

#include <optional>

class CToolBarTransparent : public QToolBar
{
    Q_OBJECT

public:
    explicit CToolBarTransparent(QWidget *parent = nullptr);
};

class CListCtrlExt : public QTreeWidget
{
    Q_OBJECT

public:
    // The select commands and their keys.
    static constexpr int ID_SELECT_ALL = 32819;
    static constexpr int ID_INVERT_SELECTION = 32820;
    static constexpr int ID_DESELECT_ALL = 32821;

    explicit CListCtrlExt(QWidget *parent = nullptr);

    // The select toolbar (a child of the list's parent) and the keys; false
    // when the toolbar could not be made (the list has no parent).
    bool Init();
    void PositionToolbar();
    // In the parent's coordinates; empty without a toolbar.
    QRect GetToolbarRect() const;
    CToolBarTransparent *toolbar() const { return m_pToolbar; }

    void SelectAll();
    void DeselectAll();
    void InvertSelection();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    CToolBarTransparent *m_pToolbar = nullptr;
};

class CComboBoxValues : public QComboBox
{
    Q_OBJECT

public:
    explicit CComboBoxValues(QWidget *parent = nullptr);

    // The entries of a string of the table; false when it has none.
    bool FillFromResource(int stringId);
    // "shown;value|" entries, read while a "|" remains; false when none.
    bool FillFromText(const QString &text);
    // Empty when nothing is selected.
    QString GetSelectedValue() const;
    // The first entry with the value (case-sensitive); no change for none.
    void SelectValue(const QString &value);

private:
    QStringList m_values;
};

class CStaticText : public QLabel
{
    Q_OBJECT

public:
    explicit CStaticText(QWidget *parent = nullptr);
    // None: the parent's font; an invalid colour: the palette's.
    void SetTextFont(std::optional<QFont> font);
    void SetTextColour(const QColor &colour);
};
