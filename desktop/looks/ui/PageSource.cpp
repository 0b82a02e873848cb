/*
 * Hands out the pages of the icon and bitmap stores with their texts, either to a stand-alone
 * image picker or to the rows of the graphics options. Each source maps index 0 to its one page
 * and copies names through copyText. SelectImage lends the store a selection and options for the
 * time of the dialog and puts the options back afterwards. RegisterGraphicsPages installs a
 * factory that builds the rows from whichever stores the node has.
 */
#include "desktop/looks/ui/PageSource.h"

#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/looks/ui/DP_Images_Bitmaps.h"
#include "desktop/looks/ui/DP_Images_Images.h"
#include "desktop/looks/ui/LooksUi.h"
#include "desktop/states/ZRO_GraphicsManager.h"
#include "desktop/states/ui/OptionPageRows.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <cstring>

bool IPageSource::copyText(const QString &text, char *buffer, int size)
{
    if (!buffer || size <= 0)
        return false;
    // The limit counts UTF-8 bytes, not characters: with size 4, "Images" becomes "Ima" and the
    // terminator.
    const QByteArray bytes = text.toUtf8().left(size - 1);
    std::memcpy(buffer, bytes.constData(), size_t(bytes.size()));
    buffer[bytes.size()] = '\0';
    return true;
}

bool CSinglePageSource::GetPageName(int index, char *buffer, int size)
{
    return index == 0 && copyText(pf::loadString(m_nameId), buffer, size);
}

bool CSinglePageSource::GetGroupName(char *buffer, int size)
{
    return copyText(pf::loadString(m_nameId), buffer, size);
}

CImagesPageSource::CImagesPageSource(CZR_Images *store)
    : CSinglePageSource(IDS_IMAGES_PAGE)
    , m_store(store)
{
}

CCtrlTab2DDlgPage *CImagesPageSource::makePage()
{
    return m_store ? new CDP_Images_Images(m_store) : nullptr;
}

CBitmapsPageSource::CBitmapsPageSource(CZR_BMPManager *store)
    : CSinglePageSource(IDS_BITMAPS_PAGE)
    , m_store(store)
{
}

CCtrlTab2DDlgPage *CBitmapsPageSource::makePage()
{
    return m_store ? new CDP_Images_Bitmaps(m_store, m_store->GetOptions()) : nullptr;
}

bool SelectImage(CZR_Images *store, QWidget *parent, const QString *title, CGuid *inout, unsigned flags)
{
    if (!store)
        return false;
    CCtrlTab2DDlg dialog(parent);
    // The options belong to the store and outlast the dialog, so each return below this line has
    // to restore them.
    const pf::u32 saved = store->GetOptions();
    store->SetSelectedImageGuid(inout);
    // With 0x02 the two low bits come from the store: flags 0x22 and saved 0x01 give 0x21. Without
    // it the flags replace the whole word.
    store->SetOptions(flags & 0x02 ? (flags & ~0x03u) | (saved & 0x03u) : flags);
    // The page is given nothing but the store, so selection and options are set before it is
    // created.
    CImagesPageSource source(store);
    auto *page = static_cast<CDP_Images_Images *>(source.CreatePage(0));
    if (!page) {
        store->SetOptions(saved);
        return false;
    }
    char name[40];
    source.GetPageName(0, name, int(sizeof name));
    dialog.Caption = QString::fromUtf8(name);
    if (inout)
        page->m_bPickMode = true;
    // The page area: the page's template plus 40 across and 100 down.
    const QSize area = LooksUi::dlu(250, 185);
    // 250 by 185 units are 375 by 300 pixels, which makes the dialog 415 by 400.
    dialog.DialogWidth = area.width() + 40;
    dialog.DialogHeight = area.height() + 100;
    dialog.ShowUndo = false;
    dialog.container()->ShowRowStrip(false);
    dialog.container()->ShowTabStrip(false);
    dialog.setWindowTitle(title ? *title : QString());
    dialog.Caption = title ? *title : QString();
    dialog.InitialRow = 0;
    dialog.InsertRow(0, QString());
    dialog.InsertPage(0, 0, QString(), QString(), page);
    const bool ok = dialog.DoModal() == CCtrlTab2DDlg::IDOK;
    if (ok && inout) {
        const CGuid chosen = *store->GetSelectedImageGuid();
        // With 0x20 the caller's counted reference moves from the old image to the new one; an
        // unchanged choice leaves the count alone. Without the flag just the id is handed back and
        // the references stay the caller's task.
        if (flags & 0x20) {
            if (chosen != *inout) {
                store->ReleaseIconRef(*inout);
                *inout = chosen;
                store->AddIconRef(*inout);
            }
        } else {
            *inout = chosen;
        }
    }
    // OK and Cancel both come through here.
    store->SetOptions(saved);
    return ok;
}

void RegisterGraphicsPages()
{
    CZRO_GraphicsManager::setPagesFactory([](CZRO_GraphicsManager *node) -> std::unique_ptr<IOptionPages> {
        const auto [icons, bitmaps] = node->stores();
        std::vector<std::unique_ptr<IPageSource>> sources;
        if (icons)
            sources.push_back(std::make_unique<CImagesPageSource>(icons));
        if (bitmaps)
            sources.push_back(std::make_unique<CBitmapsPageSource>(bitmaps));
        // Turns a buffer-filling getter into a string; a getter that returns false gives an empty
        // one.
        const auto text = [](const std::function<bool(char *, int)> &get) {
            char buffer[256] = {};
            return get(buffer, int(sizeof buffer)) ? QString::fromUtf8(buffer) : QString();
        };
        std::vector<COptionPageRows::Row> rows;
        for (const auto &source : sources) {
            IPageSource *s = source.get();
            // The lambdas hold a plain pointer, which is fine because text() calls them at once
            // while sources still owns the object.
            COptionPageRows::Row row { text([s](char *b, int n) { return s->GetGroupName(b, n); }),
                text([s](char *b, int n) { return s->GetGroupDescription(b, n); }), {} };
            for (int i = 0; i < s->GetPageCount(); ++i)
                if (CCtrlTab2DDlgPage *page = s->CreatePage(i))
                    row.pages.push_back(
                        { page, text([s, i](char *b, int n) { return s->GetPageName(i, b, n); }),
                            text([s, i](char *b, int n) { return s->GetPageDescription(i, b, n); }) });
            // A group whose source made no page gets no row.
            if (!row.pages.empty())
                rows.push_back(std::move(row));
        }
        if (rows.empty())
            return nullptr;
        // The sources end with this call; the rows carry the pages and texts already taken from
        // them.
        return std::make_unique<COptionPageRows>(std::move(rows), [] {});
    });
}
