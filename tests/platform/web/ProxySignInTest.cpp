// A proxy that asks for a sign-in (407): the proxy is the process's own, so
// this test has a process of its own. The proxy is a server the test runs
// on 127.0.0.1; the site's name is never looked up, the proxy answers for it.

#include "platform/ui/ModalResponder.h"
#include "platform/web/WebView.h"
#include "tests/support/GTestQt.h"
#include "tests/support/LocalHttpServer.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QTest>

#include <memory>

using namespace pf::web;

namespace {

struct NoWindows : WebViewClient
{
    bool acceptNavigation(WebView *, const NavigationRequest &) override { return true; }
    WebView *createWindow(WebView *, const NewWindowRequest &) override { return nullptr; }
};

} // namespace

// The sign-in dialog says it is the proxy that asks; a wrong answer asks
// again, the right one loads the page through the proxy.
TEST(ProxySignIn, AsksForTheProxyUntilItTakesTheAnswer)
{
    // "alice:wonder" in Basic form.
    const QByteArray expected = "Basic " + QByteArray("alice:wonder").toBase64();
    LocalHttpServer proxy([&expected](const LocalHttpRequest &r) {
        if (r.header("Proxy-Authorization") != expected)
            return LocalHttpServer::answer(407, "<html><head><title>Refused</title></head></html>",
                "text/html", "Proxy-Authenticate: Basic realm=\"Test proxy\"\r\n");
        return LocalHttpServer::page("Through", "through the proxy");
    });
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), proxy.port()));
    const QList<QPair<QString, QString>> answers = { { "alice", "bad" }, { "alice", "wonder" } };
    QStringList asked;
    int next = 0;
    pf::ui::ModalResponderScope responder([&](const pf::ui::ModalRequest &request) {
        QDialog *dialog = request.dialog;
        if (!dialog || dialog->objectName() != QLatin1String("signIn") || next >= answers.size())
            return 0;
        auto *message = dialog->findChild<QLabel *>(QStringLiteral("message"));
        EXPECT_TRUE(message && message->text().contains(QLatin1String("Test proxy")));
        asked << (message ? message->text() : QString())
                + (dialog->findChild<QLabel *>(QStringLiteral("refused")) ? QStringLiteral("/refused")
                                                                          : QString());
        const auto &[name, password] = answers[next++];
        dialog->findChild<QLineEdit *>(QStringLiteral("user"))->setText(name);
        dialog->findChild<QLineEdit *>(QStringLiteral("password"))->setText(password);
        dialog->accept();
        return dialog->result();
    });
    NoWindows client;
    std::unique_ptr<WebView> view(createWebView());
    view->setClient(&client);
    view->resize(400, 300);
    view->show();
    view->navigate(QUrl(QStringLiteral("http://site.test/page")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->title() == QLatin1String("Through"); }, 20000))
        << view->title().toStdString() << " after " << next << " answers";
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[0].contains(QLatin1String("proxy"), Qt::CaseInsensitive)) << asked[0].toStdString();
    EXPECT_TRUE(asked[1].endsWith(QLatin1String("/refused"))) << asked[1].toStdString();
    EXPECT_GE(proxy.count("http://site.test/page"), 2) << "the page came through the proxy";
    view.reset();
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
}
