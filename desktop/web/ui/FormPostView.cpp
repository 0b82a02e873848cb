#include "desktop/web/ui/FormPostView.h"

#include "platform/web/WebView.h"
#include "platform/web/dom/DomSnapshot.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcFormPost, "vr.desktop.web.form")

namespace {

int g_nextId = 1000;

} // namespace

CFormPostView::CFormPostView(QWidget *parent, const QString &formUrl, const QString &doneUrl,
    QList<browserrules::FormItem> items, HTTPFormDone onDone)
    : QWidget(parent)
    , m_browser(pf::web::createWebView(this))
    , m_formUrl(formUrl)
    , m_doneUrl(doneUrl)
    , m_items(std::move(items))
    , m_onDone(onDone)
{
    setObjectName(QString::number(g_nextId));
    setGeometry(0, 0, 300, 300);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    hide();
    connect(m_browser, &pf::web::WebView::documentCompleted, this,
        [this](const QUrl &url, bool mainFrame) { onDocumentComplete(url, mainFrame); });
}

void CFormPostView::Start()
{
    m_browser->navigate(QUrl(m_formUrl));
    ++g_nextId;
}

void CFormPostView::onDocumentComplete(const QUrl &url, bool mainFrame)
{
    if (m_bDone)
        return;
    const QString address = url.toString();
    const bool isForm = mainFrame && browserrules::SameAddress(address, m_formUrl)
        && browserrules::SameOrigin(m_browser->location().toString(), m_formUrl);
    const bool isDone = browserrules::SameAddress(address, m_doneUrl);
    if (isForm && !m_bSubmitted) {
        m_bSubmitted = true;
        QPointer<CFormPostView> self(this);
        m_browser->snapshot(pf::web::SnapForms, [self, isDone](const QByteArray &json) {
            if (!self)
                return;
            pf::web::PageSnapshot page;
            if (!pf::web::readSnapshot(json, &page) || page.forms.isEmpty()) {
                qCInfo(lcFormPost) << "no form on" << self->m_formUrl;
                if (isDone)
                    self->finish();
                return;
            }
            const QList<QPair<int, QString>> values
                = browserrules::MatchFormItems(page.forms.first(), self->m_items);
            self->m_browser->fill(values, [self, isDone](int) {
                if (!self)
                    return;
                self->m_browser->submit(0, [self, isDone](bool) {
                    if (self && isDone)
                        self->finish();
                });
            });
        });
        return;
    }
    if (isDone)
        finish();
}

void CFormPostView::finish()
{
    if (m_bDone)
        return;
    m_bDone = true;
    if (m_onDone)
        m_onDone(1);
    m_browser->stop();
    deleteLater();
}

extern "C" int HTTP_SendForm(QWidget *parent, const char *formUrl, const char *, const HTTPFormItem *items,
    const char *, const char *doneUrl, HTTPFormDone onDone)
{
    if (!parent || !formUrl || !items || !doneUrl)
        return 0;
    try {
        QList<browserrules::FormItem> list;
        for (const HTTPFormItem *item = items; item->type && item->name && item->value; ++item)
            list.append({ QString::fromUtf8(item->type), QString::fromUtf8(item->name),
                QString::fromUtf8(item->value) });
        auto *view = new CFormPostView(
            parent, QString::fromUtf8(formUrl), QString::fromUtf8(doneUrl), std::move(list), onDone);
        view->Start();
    } catch (const std::exception &e) {
        qCWarning(lcFormPost) << "form posting could not start:" << e.what();
    }
    return 0;
}
