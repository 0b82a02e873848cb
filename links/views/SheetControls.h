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

// The list of the feeds' channels: each cell keeps its text with the name of
// the character set its bytes are in, "<charset>text", and shows the text
// decoded by that set; a text that does not decode shows as it is.
class CListCtrlExtCharset : public CListCtrlExt
{
    Q_OBJECT

public:
    explicit CListCtrlExtCharset(QWidget *parent = nullptr);

    // The row's index; the charset is "iso-8859-1" when none is given.
    int InsertCharsetItem(int index, const QString &text, const QString &charset = {});
    void SetCharsetItemText(int row, int column, const QString &text, const QString &charset);
    // The cell as stored ("<charset>text").
    QString StoredText(int row, int column) const;
    // A stored cell's text as shown.
    static QString DecodedText(const QString &stored);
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

// A static that never erases its background: the page shows through.
class CStaticNoErase : public QLabel
{
    Q_OBJECT

public:
    explicit CStaticNoErase(QWidget *parent = nullptr);
};

// A static that paints its own background when it has a colour: solid, or
// a gradient from it to a second colour across or down the control.
class COXStaticBk : public QLabel
{
    Q_OBJECT

public:
    enum class Fill { solid, horizontalGradient, verticalGradient };
    explicit COXStaticBk(QWidget *parent = nullptr);
    // An invalid colour takes the background away (the page shows).
    void SetBkColor(const QColor &colour, Fill fill = Fill::solid, const QColor &to = {});
    QColor GetBkColor() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_colour;
    QColor m_to;
    Fill m_fill = Fill::solid;
};

// Where a page puts a toolbar at a control (all three in one parent). Kind
// 0: right-aligned with the control, below it; 1: right-aligned, above it;
// 2: right of the control, which is shortened for it, vertically centred;
// any other kind leaves the toolbar where it is. The toolbar takes its own
// size first; nothing happens unless all three exist.
void PositionToolbarBeside(QWidget *toolbar, QWidget *control, QWidget *parent, int kind);
