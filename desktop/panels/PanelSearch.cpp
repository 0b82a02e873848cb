// The panel as the desktop search's source: the cabinets, drawers and
// sections whose chosen texts the query's matcher accepts.

#include "desktop/panels/PanelSearch.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZR_Link.h"
#include "desktop/objects/ObjectTypes.h"
#include "desktop/panels/PanelCommandHost.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/search/ZR_TextMatcher.h"
#include "links/core/ILinkItemAccess.h"
#include "platform/com/ComPtr.h"
#include "platform/shell/IShellFolder.h"
#include "platform/shell/Shell.h"

using namespace pf;

HResult CZR_PanelApp::Search(const DesktopSearchRequest *request, DesktopSearchResult *result)
{
    if (!request || !result)
        return E_INVALIDARG;
    switch (request->kind) {
    case DesktopSearchRequest::DesktopObjects:
        return SearchObjects(*request, result);
    case DesktopSearchRequest::LinksUnderFolder:
    case DesktopSearchRequest::LinksUnderSecondFolder:
        return SearchLinks(*request, result);
    default:
        return E_INVALIDARG;
    }
}

HResult CZR_PanelApp::SearchObjects(const DesktopSearchRequest &request, DesktopSearchResult *result)
{
    result->marker = 1;
    result->objects.clear();
    const pf::ComPtr<CZR_TextMatcher> held(new CZR_TextMatcher);
    CZR_TextMatcher *matcher = held.get();
    // The query's verdict is not asked: a bad query still matches by its
    // signed words (or by nothing).
    matcher->SetQuery(request.query.toUtf8().constData());
    IPanelCommandHost *h = host();
    CZRO_CabinetManager *cabinets = h ? h->cabinets() : nullptr;
    const unsigned flags = request.objectFlags;
    auto check = [&](CZRO_BaseObject *object, unsigned kind) {
        if ((flags & kind) && MatchObject(request.textFlags, object, matcher))
            result->objects.push_back(object);
    };
    if (cabinets) {
        for (CZRO_BaseObject *child : cabinets->children()) {
            if (child->GetTypeCode() != ObjectType::Cabinet)
                continue;
            if (request.cabinet && request.cabinet != child)
                continue;
            check(child, DesktopSearchRequest::Cabinets);
            for (CZRO_BaseObject *drawer : child->children()) {
                check(drawer, DesktopSearchRequest::Drawers);
                for (CZRO_BaseObject *section : drawer->children())
                    check(section, DesktopSearchRequest::Sections);
            }
        }
    }
    return HResult(result->count());
}

HResult CZR_PanelApp::SearchLinks(const DesktopSearchRequest &request, DesktopSearchResult *result)
{
    result->objects.clear();
    result->links.clear();
    IPanelCommandHost *h = host();
    pf::ComPtr<ILinkItemAccess> folder = h ? h->linksRoot() : pf::ComPtr<ILinkItemAccess>();
    if (!folder)
        return E_FAIL;
    // Below the folder of the request when it is one of the library's.
    const pf::shell::IdList &under
        = request.kind == DesktopSearchRequest::LinksUnderFolder ? request.folder : request.secondFolder;
    if (!under.isNull()) {
        auto desktop = ComPtr<pf::shell::IShellFolder>::adopt(pf::shell::desktopFolder());
        ComPtr<pf::shell::IShellFolder> bound;
        ComPtr<ILinkItemAccess> inner;
        if (desktop
            && succeeded(desktop->BindToObject(
                under.data(), pf::shell::IID_IShellFolder, reinterpret_cast<void **>(bound.put())))
            && bound && succeeded(bound.queryInterface(IID_ILinkItemAccess, inner)))
            folder = inner;
    }
    // Kind 3 (headlines) is the feed store's; the library refuses it.
    const QByteArray text = request.query.toUtf8();
    LinkSearchRequest search;
    search.kind = pf::u32(request.kind);
    search.text = text.constData();
    if (request.textFlags)
        search.textFlags = request.textFlags;
    LinkSearchResult found;
    const HResult r = folder->Search(&search, &found);
    if (failed(r))
        return r;
    result->links = std::move(found.hits);
    return HResult(result->count());
}

bool CZR_PanelApp::MatchObject(unsigned textFlags, CZRO_BaseObject *object, ITextMatcher *matcher)
{
    if (!object || !matcher)
        return false;
    const int type = object->GetTypeCode();
    if (type != ObjectType::Cabinet && type != ObjectType::Drawer && type != ObjectType::Section)
        return false;
    QString text;
    auto add = [&text](const QString &part) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += part;
    };
    if (textFlags & DesktopSearchRequest::Name)
        add(object->GetName());
    if (textFlags & DesktopSearchRequest::DisplayName)
        add(object->GetDisplayName());
    if (textFlags & DesktopSearchRequest::Tooltip)
        add(object->GetTooltip());
    if (textFlags & DesktopSearchRequest::Comment)
        add(object->comment());
    if (type == ObjectType::Section) {
        const CZR_Link *link = static_cast<CZRO_Section *>(object)->link();
        if (link && (textFlags & DesktopSearchRequest::LinkTooltipOrPath)) {
            // Links keep no tooltip of their own: the target path stands in
            // (a web link's is its address).
            QString path = link->GetDisplayPath(false, false);
            if (path.isEmpty())
                path = link->GetAddressOrPath();
            add(path);
        }
        if (link && (textFlags & DesktopSearchRequest::LinkComment)) {
            QString name, comment;
            if (link->GetLinkLibraryNameAndComment(&name, &comment))
                add(comment);
        }
    }
    return !text.trimmed().isEmpty() && matcher->Match(text.toUtf8().constData(), nullptr) == S_OK;
}
