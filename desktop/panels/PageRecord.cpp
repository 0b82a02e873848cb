/*
 * Makes the texts a page bar shows for a page record and brings the bar's tabs in line with a page
 * list. MergePageTabs walks strip and list side by side with one index each and takes the texts
 * from GetPageTabText and GetPageTooltip. Tabs and pages are matched by their window pointer
 * alone, so a changed title or address refreshes a tab in place. GetPageTooltip also rewrites a
 * file address in the record it is given.
 */
#include "desktop/panels/PageRecord.h"

#include <QFileInfo>

pf::HResult CPageRecord::QueryInterface(const pf::Guid &iid, void **out)
{
    return pf::queryInterfaceTable(this, iid, out, {});
}

bool CPageRecord::RequestClose()
{
    if (!closeCallback)
        return false;
    closeCallback(this);
    return true;
}

namespace pagetext {

QString GetPageTabText(const CPageRecord &page, int maxLength)
{
    QString text = page.title.trimmed();
    if (text.isEmpty()) {
        text = page.address;
        const bool web = text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
            || text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
        if (web) {
            // A web address shows its host; a local path stays whole for the name below.
            text = text.mid(text.indexOf(QLatin1Char(':')) + 3);
            const int slash = text.indexOf(QLatin1Char('/'));
            if (slash >= 0)
                text = text.left(slash);
        }
    }
    // Only an existing path is cut to its file name; a root such as "/" has an empty one and stays
    // whole.
    if (!text.isEmpty() && QFileInfo::exists(text))
        text = QFileInfo(text).fileName().isEmpty() ? text : QFileInfo(text).fileName();
    // With 16 allowed, a title of 20 characters becomes its first 13 and three dots; a limit of 3
    // or less cuts nothing here.
    if (maxLength > 3 && text.size() > maxLength)
        text = text.left(maxLength - 3) + QStringLiteral("...");
    return text.left(259);
}

QString GetPageTooltip(CPageRecord &page, int maxLength)
{
    if (page.address.startsWith(QLatin1String("file:///")))
        page.address = page.address.mid(7); // the local path keeps its "/"
    QString tip;
    const QString tab = GetPageTabText(page, maxLength);
    if (tab.endsWith(QLatin1String("...")) && !QFileInfo::exists(page.address)) {
        tip = page.title;
        if (!tip.isEmpty())
            tip += QStringLiteral("\n\r");
    }
    tip += page.address;
    if (tip.isEmpty())
        tip = page.title;
    return tip.left(259);
}

} // namespace pagetext

void MergePageTabs(IPageStrip &strip, const PageList &pages, int maxTextLength)
{
    auto textOf = [maxTextLength](const pf::ComPtr<CPageRecord> &p) {
        return pagetext::GetPageTabText(*p, maxTextLength);
    };
    auto tipOf = [maxTextLength](const pf::ComPtr<CPageRecord> &p) {
        return pagetext::GetPageTooltip(*p, maxTextLength);
    };
    int i = 0;
    std::size_t j = 0;
    while (i < strip.count() && j < pages.size()) {
        if (strip.tabWindow(i) == pages[j]->pageWnd) {
            const QString text = textOf(pages[j]), tip = tipOf(pages[j]);
            if (strip.tabText(i) != text || strip.tabTooltip(i) != tip)
                strip.setTabTexts(i, text, tip);
            ++i;
            ++j;
            continue;
        }
        // The strip's tab is looked for further down the list. For tabs A, C and pages A, B, C it
        // is found at 2, so B goes in before C; for tabs A, B, C and pages A, C, B is not found
        // and goes, while i stays to meet C.
        std::size_t k = j + 1;
        while (k < pages.size() && pages[k]->pageWnd != strip.tabWindow(i))
            ++k;
        if (k < pages.size()) {
            for (; j < k; ++j, ++i)
                strip.insertTab(i, textOf(pages[j]), tipOf(pages[j]), pages[j]->pageWnd);
        } else {
            strip.removeTab(i);
        }
    }
    while (i < strip.count())
        strip.removeTab(i);
    for (; j < pages.size(); ++j)
        strip.insertTab(strip.count(), textOf(pages[j]), tipOf(pages[j]), pages[j]->pageWnd);
}

namespace pagetext {

QByteArray PageShortcutText(const QString &address)
{
    const QByteArray url = address.toUtf8();
    return QByteArrayLiteral("[DEFAULT]\r\nBASEURL=") + url
        + QByteArrayLiteral("\r\n[InternetShortcut]\r\nURL=") + url + QByteArrayLiteral("\r\n");
}

} // namespace pagetext
