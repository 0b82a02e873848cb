#pragma once
// The program's caption painter: two caption styles (the active and the
// inactive window), each a font, a background colour with an optional
// gradient (algorithm, starting point, shades), a text colour and DrawText
// format flags; read and written through 96-byte CaptionPaintSettings
// records. It paints only captions we draw (pane captions, samples): title
// bars belong to the window manager.
//
// Its page provider offers the two pages "Active" and "Inactive";
// Customize runs the "Customize Caption Painting" dialog on a pair of
// records (inactive [0], active [1]). UI thread only.

#include "desktop/looks/ui/CaptionPaintSettings.h"
#include "desktop/looks/ui/PageSource.h"
#include "platform/ui/menu/LogFont.h"

#include <QColor>
#include <QRect>
#include <QString>

#include <array>
#include <functional>

class CDP_CaptionPainting;
class QPainter;
class QWidget;

class CCtrlOXCaptionPainter : public IPageSource
{
public:
    // DrawText format bits the styles keep.
    static constexpr pf::u32 dtCenter = 0x1, dtRight = 0x2, dtVCenter = 0x4, dtBottom = 0x8,
                             dtSingleLine = 0x20, dtPathEllipsis = 0x4000, dtEndEllipsis = 0x8000,
                             dtModifyString = 0x10000;

    struct Style
    {
        pf::ui::LogFont font;
        pf::i32 backColor = -1; // -1: the system caption colour
        pf::i32 textColor = -1; // -1: the system caption text colour
        bool gradient = true;
        int algorithm = 0;
        int alignment = 0; // the gradient's starting point
        int shades = 64;
        pf::u32 format = dtSingleLine | dtVCenter | dtEndEllipsis;
    };

    using ChangeCallback = std::function<void(void *context, CCtrlOXCaptionPainter *painter)>;

    CCtrlOXCaptionPainter();
    ~CCtrlOXCaptionPainter() override;

    void GetSettings(bool active, CaptionPaintSettings *out) const;
    void SetSettings(bool active, const CaptionPaintSettings &record);
    const Style &style(bool active) const { return active ? m_active : m_inactive; }

    // Copies a page's values into the style it edits; TRUE (pages it does
    // not know are ignored).
    bool ApplyPage(CDP_CaptionPainting *page);
    void ForgetPage(CDP_CaptionPainting *page);
    CDP_CaptionPainting *page(bool active) const { return active ? m_activePage : m_inactivePage; }

    // Runs the dialog on `records` (inactive [0], active [1]); they hold the
    // painter's styles afterwards, unchanged after Cancel. `flags` go to
    // the tabbed dialog. False when the pages cannot be made.
    static bool Customize(std::array<CaptionPaintSettings, 2> &records, QWidget *parent, int flags,
        ChangeCallback change, void *context);

    void setChangeCallback(ChangeCallback callback, void *context);
    void notifyChange();

    // Paints a caption of `rect` with the style: the background bands, then
    // the text with the style's font, colour and format.
    void Paint(QPainter &p, QRect rect, const QString &text, bool active) const;
    // The system caption colours behind -1.
    static QColor systemBackColor(bool active);
    static QColor systemTextColor(bool active);

    // The page source: the two pages and their texts.
    int GetPageCount() override { return 2; }
    CCtrlTab2DDlgPage *CreatePage(int index) override;
    bool GetPageName(int index, char *buffer, int size) override;
    bool GetPageDescription(int index, char *buffer, int size) override;
    bool GetGroupName(char *buffer, int size) override;
    bool GetGroupDescription(char *buffer, int size) override;

private:
    Style m_active;
    Style m_inactive;
    CDP_CaptionPainting *m_activePage = nullptr;
    CDP_CaptionPainting *m_inactivePage = nullptr;
    ChangeCallback m_change;
    void *m_context = nullptr;
};
