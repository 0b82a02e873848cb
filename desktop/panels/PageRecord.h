#pragma once
// One page shown beside a section's own content (a web page, a file, a
// search): a reference-counted record with its title, address, icon kind,
// window and flags; a page list is a vector of such records owned by
// whoever shows it. Also the tab texts a page bar shows for a page and the
// merge that brings a bar's tabs in line with a page list.
//
// Threading: the main thread only.

#include "desktop/helpers/PageLimitList.h"
#include "desktop/panels/Previewer.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

// An entry of the page limit lists too: a list that is full asks its least
// recently used record to close (Close runs the close callback).
class CPageRecord final : public CPageEntry
{
public:
    CPageRecord() = default;
    CPageRecord(const CPageRecord &) = delete;
    CPageRecord &operator=(const CPageRecord &) = delete;

    // IUnknown only.
    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::u32 AddRef() override { return pf::u32(++m_refs); }
    pf::u32 Release() override
    {
        const int left = --m_refs;
        if (left == 0)
            delete this;
        return pf::u32(left);
    }
    void Close() override { RequestClose(); }
    // Calls the close callback; false without one.
    bool RequestClose();

    // 1 a preview page (the section's own page 0 too), 2 a search page, 3 a
    // folder page of the links library.
    int pageType = 1;
    QString title;
    QString address;
    // The tab's two icons (QIcon values of the widget layer; none when
    // null) and whether the record chose them itself (site or file icons)
    // rather than taking the page bar's icons of its kind.
    QVariant smallIcon;
    QVariant largeIcon;
    bool iconsOwned = false;
    int iconKind = 0;
    QWidget *pageWnd = nullptr;
    // The previewer that shows the page (none for a section's own content).
    CPreviewerLink link;
    bool locked = false;
    bool markedForClose = false;
    std::function<void(CPageRecord *)> closeCallback;

private:
    ~CPageRecord() = default;
    int m_refs = 1;
};

// Each entry holds one reference of its record.
using PageList = std::vector<pf::ComPtr<CPageRecord>>;

// A new record, owned by the answer.
inline pf::ComPtr<CPageRecord> newPageRecord()
{
    return pf::ComPtr<CPageRecord>::adopt(new CPageRecord);
}

namespace pagetext {

// The tab text: the title, else the address without "http://" or
// "https://" and cut to its host; an existing file's name only; cut to
// maxLength - 3 and "..." when longer; at most 259 characters.
QString GetPageTabText(const CPageRecord &page, int maxLength);
// The tooltip: an address starting "file:///" loses those 8 characters in
// the record (the local path keeps its leading "/").
QString GetPageTooltip(CPageRecord &page, int maxLength);

} // namespace pagetext

// The tabs of a page bar as the merge sees them.
class IPageStrip
{
public:
    virtual int count() const = 0;
    virtual QWidget *tabWindow(int index) const = 0;
    virtual QString tabText(int index) const = 0;
    virtual QString tabTooltip(int index) const = 0;
    virtual void insertTab(int index, const QString &text, const QString &tooltip, QWidget *window) = 0;
    virtual void removeTab(int index) = 0;
    virtual void setTabTexts(int index, const QString &text, const QString &tooltip) = 0;

protected:
    ~IPageStrip() = default;
};

// Brings the strip's tabs in line with the pages: matching tabs keep their
// place (texts refreshed), pages before a later match are inserted, tabs
// without a page go, the rest is appended.
void MergePageTabs(IPageStrip &strip, const PageList &pages, int maxTextLength);

namespace pagetext {

// The Internet shortcut a page dragged out of a page bar becomes.
QByteArray PageShortcutText(const QString &address);

} // namespace pagetext
