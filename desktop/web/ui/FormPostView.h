#pragma once
// Form posting for callers outside the program: HTTP_SendForm opens the
// form's page in a hidden web view, fills the first form's text inputs with
// the caller's values, submits it once and calls back when the result page
// has loaded. The form is filled only in the main frame and only when the
// page that completed (after redirects) is the form's address, on the same
// scheme, host and port; a page that answers with the form's address again
// is not filled again.
//
// Threading: the user-interface thread, which owns the parent window.

#include "desktop/web/browser/BrowserRules.h"

#include <QString>
#include <QWidget>

#include <cstdint>

namespace pf::web {
class WebView;
}

// One value for the form: three UTF-8 texts.
struct HTTPFormItem
{
    const char *type;
    const char *name;
    const char *value;
};

using HTTPFormDone = void (*)(std::uint32_t);

extern "C" int HTTP_SendForm(QWidget *parent, const char *formUrl, const char *unused1,
    const HTTPFormItem *items, const char *unused2, const char *doneUrl, HTTPFormDone onDone);

class CFormPostView : public QWidget
{
public:
    CFormPostView(QWidget *parent, const QString &formUrl, const QString &doneUrl,
        QList<browserrules::FormItem> items, HTTPFormDone onDone);

    void Start();
    pf::web::WebView *browser() const { return m_browser; }
    bool submitted() const { return m_bSubmitted; }

private:
    void onDocumentComplete(const QUrl &url, bool mainFrame);
    void finish();

    pf::web::WebView *m_browser;
    QString m_formUrl, m_doneUrl;
    QList<browserrules::FormItem> m_items;
    HTTPFormDone m_onDone;
    bool m_bSubmitted = false;
    bool m_bDone = false;
};
