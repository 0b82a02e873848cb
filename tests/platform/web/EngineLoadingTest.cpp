// The web engine comes with the first view, not with the program: before it,
// nothing of it is mapped, and what can be answered without it (the
// profile's folders, the cookies seen, the installed engine's version) does
// not bring it in.

#include "tests/support/GTestQt.h"

#include "platform/web/WebProfile.h"
#include "platform/web/WebView.h"

#include <QFile>
#include <QVersionNumber>

#include <memory>

namespace {

bool engineMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

} // namespace

TEST(WebEngineLoading, TheFirstViewLoadsTheEngineAndNothingBefore)
{
    ASSERT_FALSE(engineMapped()) << "the program links the web engine";
    pf::web::setProfileFolders(QString(), QString());
    EXPECT_EQ(pf::web::cookieCount(), 0);
    const QString installed = pf::web::engineVersionNumber();
    EXPECT_FALSE(pf::web::engineLoaded());
    EXPECT_FALSE(engineMapped());

    std::unique_ptr<pf::web::WebView> view(pf::web::createWebView());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(pf::web::engineLoaded());
    EXPECT_TRUE(engineMapped());
    // The version told before is the engine's own.
    EXPECT_EQ(installed, pf::web::engineVersionNumber());
    EXPECT_GE(QVersionNumber::fromString(installed), QVersionNumber(6, 4));
    EXPECT_TRUE(pf::web::engineVersion().contains(installed));
}
