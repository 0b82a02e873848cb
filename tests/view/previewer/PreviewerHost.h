#pragma once
// A previewer with one viewer in a host window: its frame made in the host's
// central widget, the host's status bar attached; taken down in order.

#include "FakeViewers.h"
#include "view/previewer/Previewer.h"
#include "view/previewer/ui/PreviewerWindows.h"

#include <QMainWindow>
#include <QStatusBar>

#include <gtest/gtest.h>

namespace vrtest {

class PreviewerHost : public ::testing::Test
{
protected:
    explicit PreviewerHost(int viewerType)
        : m_viewerType(viewerType)
    {
    }
    void SetUp() override
    {
        installPreviewerWindows();
        host.resize(640, 480);
        host.setCentralWidget(new QWidget);
        host.show();
        previewer = makePreviewer();
        previewer->AddViewer(m_viewerType, 0);
        window = query<IPreviewerWindow>(previewer.get(), IID_IPreviewerWindow);
        QWidget *parent = host.centralWidget();
        ASSERT_TRUE(window->Create(
            0, 0x50000000, PreviewerRect { 0, 0, parent->width(), parent->height() }, parent, 1));
        window->AttachStatusBar(host.statusBar());
    }
    void TearDown() override
    {
        window.reset();
        previewer.reset();
        uninstallPreviewerWindows();
    }
    CPreviewer *object() { return static_cast<CPreviewer *>(previewer.get()); }
    int show(const QString &path) { return window->ShowFile(path.toUtf8().constData(), nullptr); }

    QMainWindow host;
    pf::ComPtr<IPreviewer> previewer;
    pf::ComPtr<IPreviewerWindow> window;

private:
    int m_viewerType;
};

} // namespace vrtest
