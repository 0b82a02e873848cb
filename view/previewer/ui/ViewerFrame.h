#pragma once
// The frame a previewer draws in ("VrViewFrameWnd", found by pointer or by
// its objectName): the current viewer's windows live inside it; without one
// it draws the centred message (with the shell's icon for the address). It
// holds one reference to its previewer while its window exists.
//
// Messages of the other processes' kind become calls: 2025 is a queued
// call carrying a copy of the address, 2026 a queued report to the site,
// 2027 queryText() with the length and copy rules of the text query.
// Threading: the UI thread; postShowAddress() may be called from any thread.

#include "interfaces/PreviewerInterfaces.h"
#include "platform/com/ComPtr.h"
#include "view/previewer/ContentViewer.h"

#include <QIcon>
#include <QPointer>
#include <QWidget>

#include <memory>

class CPreviewer;
class QStatusBar;

class CViewerFrame final : public QWidget, public IViewerFrame
{
    Q_OBJECT
public:
    explicit CViewerFrame(CPreviewer *previewer);
    ~CViewerFrame() override;

    // IViewerFrame
    bool CreateWindow(pf::u32 exStyle, pf::u32 style, int x, int y, int width, int height, QWidget *parent,
        int id) override;
    void MoveWindow(int x, int y, int width, int height) override;
    QWidget *SetParentWidget(QWidget *parent) override;
    void AttachStatusBar(QWidget *bar) override;
    void PreviewerGone() override;
    void PostClose() override;
    void SetMessage(const QString &text, bool withIcon, const QString &iconPath) override;
    bool HasMessage() const override;
    QString MessageText() const override { return m_text; }
    void Invalidate() override { update(); }
    void ShowFrame(bool show) override;
    bool IsFrameVisible() const override { return isVisible(); }
    void RecalcLayout() override;
    QWidget *Widget() override { return m_created ? this : nullptr; }
    void PostShowAddress(const QString &address) override;
    IPreviewerStatusBar *StatusBar() override { return m_statusBar.get(); }
    void ScreenOrigin(int *x, int *y) const override;

    // Message 2027: with a null buffer the text's length; otherwise at most
    // `chars` characters and a zero copied, the count copied answered.
    int queryText(char *buffer, int chars);
    // Message 2026: the address reported to the previewer's site.
    void reportAddress(const QString &text);
    CPreviewer *previewer() const { return m_previewer; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void releasePreviewer();

    CPreviewer *m_previewer;
    // The frame's reference on its previewer while its window exists.
    pf::ComPtr<IPreviewer> m_reference;
    bool m_created = false;
    bool m_inLayout = false;
    QString m_text;
    QIcon m_icon;
    std::unique_ptr<IPreviewerStatusBar> m_statusBar;
};
