#pragma once
// What the web engine's library (libpf_web_engine.so, loaded by name when a
// view or the profile is first needed) hands the bridge: the functions that
// reach the engine. A program that shows no page never maps the engine and
// the libraries it pulls in.

#include <QDateTime>
#include <QString>

#include <optional>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace pf::web {

class WebView;

struct EngineEntry
{
    WebView *(*createWebView)(QWidget *parent);
    QString (*engineVersion)();
    QString (*engineVersionNumber)();
    void (*setProfileFolders)(const QString &storage, const QString &cache);
    void (*clearHttpCache)();
    void (*deleteAllCookies)();
    void (*clearVisitedLinks)();
    void (*watchCookies)();
    bool (*deleteCookies)(const std::optional<QDateTime> &since, int waitMs);
    int (*cookieCount)();
};

} // namespace pf::web

// The library's one export.
#define VR_WEB_ENGINE_ENTRY "vr_web_engine_entry"
extern "C" const pf::web::EngineEntry *vr_web_engine_entry();
