#pragma once
// A previewer the manager tests drive: it answers whether it shows a web
// page, whether the page is loaded and whether it is busy as the test says,
// and logs the calls the manager makes. Kept on the test's stack: its count
// starts at 1 and reaching 0 is only logged.

#include "tests/support/FakePreviewer.h"

#include <QStringList>

namespace vrtest {

class FakePreviewer final : public FakePreviewerBase
{
public:
    explicit FakePreviewer(QStringList *log)
        : m_log(log)
    {
    }
    bool web = false;
    int readyState = 0;
    int progress = 100;
    bool windowMade = false;
    bool lacksWindowInterface = false;
    pf::u32 refs = 1;

    pf::u32 AddRef() override { return ++refs; }
    pf::u32 Release() override
    {
        if (--refs == 0)
            log(QStringLiteral("released"));
        return refs;
    }
    int GetActiveViewerType() override { return web ? viewer_type::WebPage : 0; }
    pf::HResult SetSite(IPreviewerSite *site) override
    {
        log(site ? QStringLiteral("site") : QStringLiteral("no site"));
        return site ? pf::S_OK : pf::E_INVALIDARG;
    }
    bool Create(pf::u32, pf::u32 style, const PreviewerRect &, QWidget *, int id) override
    {
        log(QStringLiteral("create %1 %2").arg(style, 0, 16).arg(id));
        return windowMade;
    }
    void Move(int x, int y, int width, int height, bool repaint) override
    {
        log(QStringLiteral("move %1 %2 %3 %4 %5").arg(x).arg(y).arg(width).arg(height).arg(repaint));
    }
    QWidget *SetParent(QWidget *) override
    {
        log(QStringLiteral("parent"));
        return nullptr;
    }
    void Show(int command) override { log(QStringLiteral("show %1").arg(command)); }
    pf::HResult AttachStatusBar(QWidget *bar) override
    {
        log(bar ? QStringLiteral("bar") : QStringLiteral("no bar"));
        return pf::S_OK;
    }
    qintptr RelayMessage(pf::u32 message, quintptr, qintptr) override
    {
        log(QStringLiteral("message %1").arg(message, 0, 16));
        return 0;
    }
    pf::HResult ExecWebCommand(int command, qintptr argument) override
    {
        log(QStringLiteral("web %1 %2").arg(command).arg(argument));
        return command == web_command::ReadyState ? readyState : pf::S_OK;
    }
    pf::HResult GetProgress(int *percent) override
    {
        *percent = progress;
        return web ? pf::S_OK : pf::E_FAIL;
    }

protected:
    bool answersWindow() const override { return !lacksWindowInterface; }

private:
    void log(const QString &what)
    {
        if (m_log)
            m_log->append(what);
    }
    QStringList *m_log;
};

} // namespace vrtest
