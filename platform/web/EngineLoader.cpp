// The bridge's calls that reach the engine, through the engine's library,
// loaded when the first of them comes.

#include "platform/web/EngineEntry_p.h"
#include "platform/web/WebProfile.h"
#include "platform/web/WebView.h"

#include "platform/com/Module.h"

#include <QDir>
#include <QFileInfo>
#include <QOpenGLContext>
#include <QQuickWidget>
#include <QRegularExpression>
#include <QtGlobal>

namespace pf::web {

namespace {

constexpr char16_t kEngineLibrary[] = u"pf_web_engine";
constexpr char kGpuChildName[] = "pf:web:gpuComposition";

struct LoaderState
{
    const EngineEntry *entry = nullptr;
    // The folders asked for before the engine came.
    QString storage, cache;
};

LoaderState &loaderState()
{
    static LoaderState state;
    return state;
}

// The engine, loaded now if it was not. A program without its engine library
// cannot show a page: it ends with the loader's reason, as it did when the
// engine was linked.
const EngineEntry &engine()
{
    LoaderState &state = loaderState();
    if (state.entry)
        return *state.entry;
    // Never unloaded: the engine's threads and objects live until exit.
    static auto *module = new Module;
    using EntryFunction = const EngineEntry *(*)();
    EntryFunction entry = nullptr;
    if (module->load(kEngineLibrary))
        entry = module->function<EntryFunction>(VR_WEB_ENGINE_ENTRY);
    if (!entry || !entry())
        qFatal("The web engine cannot be loaded: %s", qPrintable(module->errorString()));
    state.entry = entry();
    state.entry->setProfileFolders(state.storage, state.cache);
    return *state.entry;
}

// The installed engine's version from its library's file name beside Qt's
// own ("libQt6WebEngineCore.so.6.4.2"), so that asking it loads nothing;
// empty when the name does not tell.
QString installedEngineVersion()
{
    const QString qtFolder
        = QFileInfo(Module::pathOfAddress(reinterpret_cast<const void *>(&qVersion))).absolutePath();
    const QString real
        = QFileInfo(qtFolder + QLatin1String("/libQt6WebEngineCore.so.") + QString::number(QT_VERSION_MAJOR))
              .canonicalFilePath();
    static const QRegularExpression number(QStringLiteral("\\.so\\.(\\d+\\.\\d+\\.\\d+)$"));
    const QRegularExpressionMatch match = number.match(real);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

bool engineLoaded()
{
    return loaderState().entry != nullptr;
}

WebView *createWebView(QWidget *parent)
{
    return engine().createWebView(parent);
}

void prepareWindowForPages(QWidget *window)
{
    // Only where the window system gives an OpenGL context: without one the
    // composition cannot be made, and the window would fail at its first paint
    // (a page's view then shows what the engine can draw without it).
    static const bool canCompose = [] {
        QOpenGLContext context;
        return context.create();
    }();
    const QString name = QLatin1String(kGpuChildName);
    if (!canCompose || !window || window->findChild<QQuickWidget *>(name, Qt::FindDirectChildrenOnly))
        return;
    auto *child = new QQuickWidget(window);
    child->setObjectName(name);
    child->hide();
}

QString engineVersion()
{
    return engine().engineVersion();
}

QString engineVersionNumber()
{
    if (engineLoaded())
        return engine().engineVersionNumber();
    const QString installed = installedEngineVersion();
    return installed.isEmpty() ? engine().engineVersionNumber() : installed;
}

void setProfileFolders(const QString &storage, const QString &cache)
{
    LoaderState &state = loaderState();
    state.storage = storage;
    state.cache = cache;
    if (state.entry)
        state.entry->setProfileFolders(storage, cache);
}

void clearHttpCache()
{
    engine().clearHttpCache();
}

void deleteAllCookies()
{
    engine().deleteAllCookies();
}

void clearVisitedLinks()
{
    engine().clearVisitedLinks();
}

void watchCookies()
{
    engine().watchCookies();
}

bool deleteCookies(const std::optional<QDateTime> &since, int waitMs)
{
    return engine().deleteCookies(since, waitMs);
}

int cookieCount()
{
    // Before the engine came the profile has seen no cookie.
    return engineLoaded() ? engine().cookieCount() : 0;
}

} // namespace pf::web
