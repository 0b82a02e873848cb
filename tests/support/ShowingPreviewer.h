#pragma once
// A previewer that shows without viewers, for GUI tests of its hosts: a
// plain window, and the address it was given read back.

#include "tests/support/FakePreviewer.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstring>

namespace vrtest {

// A previewer that "shows" what it is given without viewers: a file path is
// a file (viewer type 64), an address with a scheme a web page (type 1). It
// keeps the address, so page tabs and captions read it back.
class ShowingPreviewer : public FakePreviewerBase
{
public:
    int GetActiveViewerType() override { return m_kind; }
    int GetCurrentAddress(char *buffer, int size) override { return copyAddress(m_address, buffer, size); }
    int ShowFile(const char *address, int *result) override
    {
        if (result)
            *result = 0;
        m_address = QString::fromUtf8(address ? address : "");
        const bool web
            = m_address.contains(QLatin1String("://")) || m_address.startsWith(QLatin1String("about:"));
        m_kind = m_address.isEmpty() ? 0 : web ? viewer_type::WebPage : viewer_type::ImageText;
        return show_result::Shown;
    }
    int ShowItem(const pf::u8 *, int *) override
    {
        m_address.clear();
        m_kind = 0;
        return show_result::NotSupported;
    }
    bool Create(pf::u32, pf::u32, const PreviewerRect &, QWidget *parent, int id) override
    {
        if (!parent)
            return false;
        if (!m_window) {
            m_window = new QWidget(parent);
            m_window->setProperty("controlId", id);
        }
        return true;
    }
    QWidget *GetWindow() override { return m_window; }
    pf::HResult IsValidViewerType(int type) override
    {
        return type == 1 || type == 4 || type == 64 ? pf::S_OK : pf::E_FAIL;
    }

private:
    QPointer<QWidget> m_window;
    QString m_address;
    int m_kind = 0;
};

} // namespace vrtest
