#pragma once
// A child control for editing an ordered list of named entries: a caption
// row (the window text, an optional etched line) with a small toolbar at its
// right end (New 50045, Delete 50041, Move Up 50042, Move Down 50043) and a
// one-column list below, edited by toolbar, keys (Insert, Delete, Alt+Up,
// Alt+Down, Space/F2), double-click and in-place label editing. The control
// keeps texts and one data word per entry; the owner derives and learns of
// every change through the virtual notifications.

#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <utility>

class QListWidget;
class QListWidgetItem;
class QToolBar;
class QAction;
class QShortcut;

// Where the caption row puts its text and its etched line: the text
// single-line and centred vertically (an odd spare pixel above it), at the
// row's left, middle or right end by the alignment; the line 2 pixels high
// at the row's middle, kept 6 pixels from the text (two pieces round
// centred text). A piece runs from `first` up to, not including, `second`.
struct CaptionLayout
{
    QRect text;
    int lineTop = 0;
    QList<std::pair<int, int>> line;
};
CaptionLayout captionLayout(const QRect &row, QSize textSize, Qt::Alignment alignment, bool etched);

class CCtrlListEditor : public QWidget
{
    Q_OBJECT
public:
    enum { ID_NEW = 50045, ID_DELETE = 50041, ID_MOVEUP = 50042, ID_MOVEDOWN = 50043 };
    enum { StyleNewOnDoubleClick = 0x1 };

    explicit CCtrlListEditor(QWidget *parent = nullptr);

    void SetStyleFlags(unsigned flags) { m_styleFlags = flags; }
    void SetEtchedLine(bool on);
    // The static's alignment: Qt::AlignLeft (the default), AlignHCenter or
    // AlignRight.
    void SetCaptionAlignment(Qt::Alignment alignment);
    // A '&' marks the caption's mnemonic: Alt and that letter focus the list.
    void SetCaption(const QString &text);
    bool CreateToolbar();
    void RecalcLayout();
    QRect captionRect() const { return m_caption; }
    QToolBar *toolBar() const { return m_toolBar; }
    bool isButtonEnabled(int id) const;
    // The commands, as the toolbar sends them.
    void OnCommand(int id);

    virtual int InsertItem(const QString &text, quintptr data, int position = -1) = 0;
    virtual bool DeleteItem(int index) = 0;
    virtual int GetItemCount() const = 0;
    virtual int GetSelectedItem() const = 0;
    virtual void SelectItem(int index) = 0;
    virtual QString GetItemText(int index) const = 0;
    virtual void SetItemText(int index, const QString &text) = 0;
    virtual quintptr GetItemData(int index) const = 0;
    virtual void SetItemData(int index, quintptr data) = 0;
    virtual bool EditItem(int index) = 0;
    virtual int OnListKey(int key, int modifiers);
    // A cancelled edit gives no text.
    virtual void OnEndEdit(std::optional<QString> text);
    virtual bool OnSelectionChanging(int index, bool selecting) { return false; }
    virtual void OnSelectionChanged() { }
    virtual bool OnDeletingItem(int index) { return true; }
    virtual void OnItemAdded(int index) { }
    virtual void OnItemRenamed(int index) { }
    virtual void OnItemMovedUp(int index) { }
    virtual void OnItemMovedDown(int index) { }
    virtual void OnMoveStarting(int index) { }
    virtual bool NewItem();
    virtual QWidget *GetListWindow() const = 0;
    virtual void ResizeColumns() { }

    // The button rule: New always; Delete with a selection; Up above the
    // first; Down below the last. All off while a label is edited.
    void UpdateButtons();
    void EnableAllButtons(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    void move(bool up);
    // Keys on the list: the modifier bits 4 Shift, 8 Ctrl, 16 Alt.
    bool handleListKey(int key, int modifiers);

    unsigned m_styleFlags = 0;
    bool m_newPending = false;

private:
    QAction *action(int id) const;
    bool m_etched = false;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    QString m_text;
    QRect m_caption;
    QToolBar *m_toolBar = nullptr;
    QShortcut *m_mnemonic = nullptr;
};

class CCtrlListEditorView : public CCtrlListEditor
{
    Q_OBJECT
public:
    explicit CCtrlListEditorView(QWidget *parent = nullptr);

    int InsertItem(const QString &text, quintptr data, int position = -1) override;
    bool DeleteItem(int index) override;
    int GetItemCount() const override;
    int GetSelectedItem() const override;
    void SelectItem(int index) override;
    QString GetItemText(int index) const override;
    void SetItemText(int index, const QString &text) override;
    quintptr GetItemData(int index) const override;
    void SetItemData(int index, quintptr data) override;
    bool EditItem(int index) override;
    QWidget *GetListWindow() const override;
    QListWidget *list() const { return m_list; }
    QLineEdit *labelEditor() const { return m_editor.data(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void endEdit(bool commit);
    QListWidget *m_list;
    QPointer<QLineEdit> m_editor;
    bool m_moving = false;
};
