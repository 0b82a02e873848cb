#pragma once
// What a desktop-search page hands the panel's search source, and what it
// gets back: the objects found, in the order found (cabinets, then each
// drawer and its sections). The result block of the search pages holds
// pointers, so it is a plain struct here.

#include "platform/shell/IdList.h"

#include <QByteArray>
#include <QString>

#include <vector>

class CZRO_BaseObject;
class CZRO_Cabinet;
class ITextMatcher;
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
