#pragma once
// The message view of a silent playback: a web view raised over the page
// being played (window class "VV_RecorderView", id 1000) that shows the
// progress page. Its "Stop Playback" button stops the playback.
// Threading: the UI thread only.

#include <QWidget>

class CRecorderSession;
namespace pf::web {
class WebView;
}

class CHTMLMsgView final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kControlId = 1000;

    // Covers the parent's client area; null parent: no view.
    static CHTMLMsgView *create(CRecorderSession *session, QWidget *parent);

    // Shows the progress page with the number of actions as its range.
    void showPlayback(int range);
    void setPosition(int position);
    int position() const { return m_position; }
    int range() const { return m_range; }
    // "about:playback" while the progress page is shown, else empty.
    QString currentPage() const { return m_page; }
    QString pageTitle() const;
    pf::web::WebView *browser() const { return m_browser; }
    void sessionGone() { m_session = nullptr; }

private:
    CHTMLMsgView(CRecorderSession *session, QWidget *parent);
    void applyInputs();

    CRecorderSession *m_session;
    pf::web::WebView *m_browser;
    QString m_page;
    int m_range = 0;
    int m_position = 0;
};
