#pragma once
// What every viewer of a previewer is (CContentViewer) and what it draws
// into (IViewerFrame: the frame window, seen from the headless side), with
// the small archive through which a viewer keeps its state in the
// previewer's settings stream.
//
// The previewer drives each viewer through the same operations; the defaults
// here are the answers of a viewer that overrides nothing. CanShow and
// ShowFile answer 0 can show, 1 failed (the error says why: a Win32 number),
// 2 let another viewer try.
// Threading: the UI thread only.

#include "platform/core/Types.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class QPainter;
class QRect;
class QWidget;
class CPreviewer;

namespace pf::ui {
class Menu;
}

// The host's status bar as the viewers fill it: parts by right edge (-1 the
// bar's end) and a text per part.
class IPreviewerStatusBar
{
public:
    virtual ~IPreviewerStatusBar() = default;
    virtual void SetSimple(bool simple) = 0;
    virtual void SetParts(const std::vector<int> &rightEdges) = 0;
    virtual void SetText(int part, const QString &text) = 0;
    // A part's icon by role ("page", "busy:N", "padlock", "zone:N"; empty
    // for none).
    virtual void SetIcon(int, const QString &) { }
    // A widget shown in a part (the web viewer's progress bar); null takes
    // it out again.
    virtual void SetPartWidget(int, QWidget *) { }
};

class IViewerFrame
{
public:
    virtual ~IViewerFrame() = default;
    // Makes the window in `parent` (false for a null parent); the frame then
    // holds one reference to its previewer until its window goes.
    virtual bool CreateWindow(
        pf::u32 exStyle, pf::u32 style, int x, int y, int width, int height, QWidget *parent, int id)
        = 0;
    virtual void MoveWindow(int x, int y, int width, int height) = 0;
    // Answers the previous parent.
    virtual QWidget *SetParentWidget(QWidget *parent) = 0;
    virtual void AttachStatusBar(QWidget *bar) = 0;
    // The previewer goes first: forget it and close the window soon.
    virtual void PreviewerGone() = 0;
    // The window closes soon, as on the system's close.
    virtual void PostClose() = 0;
    // The centred message; an empty text and no icon clears it. With an
    // icon the shell's icon for `iconPath` is drawn above the text.
    virtual void SetMessage(const QString &text, bool withIcon, const QString &iconPath) = 0;
    virtual bool HasMessage() const = 0;
    virtual QString MessageText() const = 0;
    virtual void Invalidate() = 0;
    virtual void ShowFrame(bool show) = 0;
    virtual bool IsFrameVisible() const = 0;
    virtual void RecalcLayout() = 0;
    // The parent of the viewers' windows; null in a frame without a window.
    virtual QWidget *Widget() = 0;
    // Posts an address to show (message 2025): it reaches ShowFile later.
    virtual void PostShowAddress(const QString &address) = 0;
    // Null while the host attached no status bar.
    virtual IPreviewerStatusBar *StatusBar() = 0;
    // The frame's top-left corner in screen coordinates.
    virtual void ScreenOrigin(int *x, int *y) const = 0;
};

// A viewer's state record: little-endian values appended (storing) or read
// from a bounded block (loading); reading past the end fails the archive
// and yields zeros, never reads outside the data.
class CStateArchive
{
public:
    CStateArchive() = default; // storing
    CStateArchive(const char *data, qsizetype size)
        : m_loading(true)
        , m_data(data)
        , m_size(size)
    {
    }
    bool IsStoring() const { return !m_loading; }
    bool IsLoading() const { return m_loading; }
    bool ok() const { return m_ok; }
    qsizetype position() const { return m_pos; }
    const QByteArray &bytes() const { return m_out; }

    void Write(const void *data, qsizetype n);
    bool Read(void *data, qsizetype n);
    CStateArchive &operator<<(pf::u32 v);
    CStateArchive &operator>>(pf::u32 &v);
    CStateArchive &operator<<(float v);
    CStateArchive &operator>>(float &v);

private:
    bool m_loading = false;
    bool m_ok = true;
    const char *m_data = nullptr;
    qsizetype m_size = 0;
    qsizetype m_pos = 0;
    QByteArray m_out;
};

class CContentViewer
{
public:
    CContentViewer() = default;
    virtual ~CContentViewer();
    CContentViewer(const CContentViewer &) = delete;
    CContentViewer &operator=(const CContentViewer &) = delete;

    virtual int CanShow(const QString &address, int *error);
    virtual void ExecMenuItem(int kind, int index);
    // The caller owns the menu; null for none.
    virtual std::unique_ptr<pf::ui::Menu> GetMenu();
    virtual int Paint(QPainter *painter, const QRect &update);
    virtual bool QueryCommandState(int id, int *enabled, int *checked);
    virtual std::unique_ptr<pf::ui::Menu> GetExtraMenu(int kind);
    virtual bool QueryMenuItemState(int kind, int index, int *enabled, int *checked);
    virtual QString GetTitle();
    virtual void Deactivate();
    virtual int SetHomePage(const QString &text);
    virtual void Move(int x, int y, int width, int height, bool repaint);
    virtual void ExecCommand(int id);
    virtual bool Create();
    virtual void Serialize(CStateArchive &ar);
    virtual void LoadOldState(CStateArchive &ar);
    virtual int ShowFile(const QString &address, int *error);
    virtual void ContextMenu(QWidget *window, int x, int y);
    virtual void Destroy();
    virtual bool Close();
    virtual int TranslateAccelerator(void *message);
    virtual void ReleaseStatusBar();
    virtual void SetupStatusBar();
    virtual void ShowViewerWindow(int showCommand);
    virtual void SetFrame(IViewerFrame *frame);

    IViewerFrame *frame() const { return m_frame; }
    CPreviewer *owner() const { return m_owner; }
    void SetOwner(CPreviewer *owner) { m_owner = owner; }
    bool isCreated() const { return m_created; }

protected:
    // The status bar while the host has one attached, else null.
    IPreviewerStatusBar *statusBar() const;
    // The current address of the owner (empty without one).
    QString ownerAddress() const;
    // The shared context-menu run: the menu at (x, y), or 2 pixels inside
    // the frame's corner for (-1, -1); the chosen command to ExecCommand.
    void RunContextMenu(std::unique_ptr<pf::ui::Menu> menu, QWidget *window, int x, int y);

    bool m_created = false;
    IViewerFrame *m_frame = nullptr;
    CPreviewer *m_owner = nullptr;
    pf::u32 m_version = 1;
};
