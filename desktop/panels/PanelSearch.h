#pragma once
// What a desktop-search page hands the panel's search source, and what it
// gets back: the objects found, in the order found (cabinets, then each
// drawer and its sections). The result block of the search pages holds
// pointers, so it is a plain struct here.

#include "platform/com/ComPtr.h"
#include "platform/core/HResult.h"
#include "platform/shell/IdList.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

class CZRO_BaseObject;
class CZRO_Cabinet;
class CZR_PanelApp;
class CZRO_Section;
class ITextMatcher;
struct SearchObjectHit;
struct LinkSearchRequest;
struct SearchCriteria;

struct DesktopSearchRequest
{
    enum Kind { DesktopObjects = 1, LinksUnderFolder = 2, LinksUnderSecondFolder = 3 };
    enum ObjectFlag : unsigned { Cabinets = 1, Drawers = 2, Sections = 4 };
    enum TextFlag : unsigned {
        Name = 1,
        DisplayName = 2,
        Tooltip = 4,
        Comment = 8,
        LinkTooltipOrPath = 16,
        LinkComment = 32,
    };

    int kind = DesktopObjects;
    QString query;
    CZRO_Cabinet *cabinet = nullptr; // none: every cabinet
    unsigned objectFlags = 0;
    unsigned textFlags = 0;
    pf::shell::IdList folder; // kind 2
    pf::shell::IdList secondFolder; // kind 3
};

struct DesktopSearchResult
{
    int marker = 1;
    std::vector<CZRO_BaseObject *> objects;
    // A links search: the absolute lists of the links library's nodes found,
    // or (kind 3) its packed headlines.
    std::vector<pf::shell::IdList> links;
    std::vector<QByteArray> headlines;
    int count() const { return int(objects.size() + links.size() + headlines.size()); }
};

// The links library's request for a search page's kind-2 or kind-3
// criteria (text, matcher and cancel are the run's).
LinkSearchRequest linkSearchRequest(const SearchCriteria &criteria);
// The request asks `matcher` (kept alive by the caller) about each text.
void useMatcher(LinkSearchRequest *request, ITextMatcher *matcher);

// The panel's desktop search source: the object and links searches, the
// matching, the search frame's answers about section results, and the links
// folders and bookmark folders it shows. The panel app owns one.
class CPanelSearch
{
public:
    explicit CPanelSearch(CZR_PanelApp &app)
        : m_app(app)
    {
    }
    CPanelSearch(const CPanelSearch &) = delete;
    CPanelSearch &operator=(const CPanelSearch &) = delete;

    pf::HResult SearchObjects(const DesktopSearchRequest &request, DesktopSearchResult *result);
    pf::HResult SearchLinks(const DesktopSearchRequest &request, DesktopSearchResult *result);
    // Whether the object (cabinet, drawer or section) matches by the texts
    // the flags choose.
    static bool MatchObject(unsigned textFlags, CZRO_BaseObject *object, ITextMatcher *matcher);
    // The text the flags choose of a cabinet, drawer or section, its parts
    // joined by blanks (empty for other objects).
    static QString SearchTextOf(unsigned textFlags, CZRO_BaseObject *object);
    // Shows a links folder (absolute list) in the panel's section; with
    // `view` waits for the links view that shows it (its shell view, in web
    // mode for a feed). False when the folder cannot be shown.
    bool ShowLinkFolder(const pf::u8 *folder, pf::ComPtr<pf::IUnknown> *view);
    // Why a section's link cannot open as a page tab (a message id; 0: it
    // can) and the path it opens. A virtual target inside an archive opens
    // through its list (OpenFolderInPageTab), not the path.
    static int SectionLinkRefusal(CZRO_Section *section, QString *path);
    // Whether the search frame offers Open for a section result: only web
    // links and folder paths, never a file link (even one naming a folder);
    // a virtual target inside an archive when `listOpens` accepts its list.
    static bool SectionOpenAllowed(
        CZRO_Section *section, const std::function<bool(const pf::shell::IdList &)> &listOpens = {});
    // A bookmark folder as a page tab of the active view; with testOnly
    // only whether it could (no message shown).
    bool OpenFolderInPageTab(const pf::shell::IdList &folder, bool testOnly);
    // A kind-1 hit looked up again: null when the object has gone or is no
    // longer of its type.
    CZRO_BaseObject *FindSearchHit(const SearchObjectHit &hit) const;

private:
    CZR_PanelApp &m_app;
};
