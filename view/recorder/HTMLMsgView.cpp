/*
 * Covers a parent widget with a web view that shows the progress page of a playback. The range and
 * position are kept in members, and applyInputs copies them into two inputs of the page, once its
 * main frame has loaded and again on each new position. In the other direction, a submit of the
 * playback form arrives as a bridge event and stops the session.
 */
#include "view/recorder/HTMLMsgView.h"

#include "platform/ui/ControlId.h"
#include "platform/web/WebView.h"
#include "view/recorder/RecorderSession.h"
#include "view/recorder/core/RecorderPages.h"

#include <QJsonObject>
#include <QUrl>
#include <QVBoxLayout>

CHTMLMsgView *CHTMLMsgView::create(CRecorderSession *session, QWidget *parent)
{
    // The constructor reads the parent's rectangle, so null has to be turned away before it runs.
    if (!parent)
        return nullptr;
    return new CHTMLMsgView(session, parent);
}

CHTMLMsgView::CHTMLMsgView(CRecorderSession *session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
    , m_browser(pf::web::createWebView(this))
{
    setProperty("vrWindowClass", QByteArrayLiteral("VV_RecorderView"));
    setWindowTitle(QStringLiteral("Recorder Message Window"));
    pf::ui::setControlId(this, kControlId);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    setGeometry(parent->rect());
    connect(m_browser, &pf::web::WebView::documentCompleted, this, [this](const QUrl &, bool main) {
        if (main)
            applyInputs();
    });
    connect(m_browser, &pf::web::WebView::bridgeEvent, this,
        [this](const QString &kind, const QJsonObject &data, bool) {
            // m_session is null after sessionGone(); a button pressed later is then ignored.
            if (kind != QLatin1String("submit") || !m_session)
                return;
            const QJsonObject form = data.value(QLatin1String("details")).toObject();
            if (form.value(QLatin1String("name"))
                    .toString()
                    .compare(QLatin1String(kPlaybackFormName), Qt::CaseInsensitive)
                == 0)
                m_session->stopFromProgressPage();
        });
    raise();
    show();
}

void CHTMLMsgView::showPlayback(int range)
{
    // Set before the page loads, so the load handler writes the new range and position 0, not
    // those of an earlier playback.
    m_range = range;
    m_position = 0;
    m_page = QString::fromLatin1(kAboutPlayback);
    m_browser->setHtml(recorderPageHtml(recorder_page::Playback), QUrl(QStringLiteral("about:blank")));
    setGeometry(parentWidget()->rect());
    raise();
    show();
}

void CHTMLMsgView::setPosition(int position)
{
    m_position = position;
    applyInputs();
}

void CHTMLMsgView::applyInputs()
{
    // Before the first showPlayback() there are no inputs to fill; a position set by then is just
    // kept.
    if (m_page.isEmpty())
        return;
    m_browser->setInput(QStringLiteral("range"), QString::number(m_range), {});
    m_browser->setInput(QStringLiteral("position"), QString::number(m_position), {});
}

QString CHTMLMsgView::pageTitle() const
{
    return m_browser->title();
}
