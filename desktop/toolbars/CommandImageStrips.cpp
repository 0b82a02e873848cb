/*
 * Holds the lists of command ids that make up the toolbar image strips and paints such a strip as
 * one row of equal cells. drawStrip goes through the ids it is given and drawImage fills one cell
 * for each: with a vector glyph when glyphOf knows the command, otherwise with a coloured tile
 * computed from the id. The position of an id in its list decides its cell, so the order of the
 * lists and their unused slots matter. A picture depends on the id and the cell size alone, so a
 * command listed in several strips looks the same in each.
 */
#include "desktop/toolbars/CommandImageStrips.h"

#include "commands/CommandIds.h"
#include "platform/ui/bars/CommandImages.h"

#include <QPainter>
#include <QTransform>

#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace cmdimages {

namespace {
// Keeps a cell free: drawImage paints nothing for it, and the commands after it stay at their
// positions. Taking one out of a list would shift all later pictures of that strip by one cell.
constexpr unsigned X = unusedSlot;
// A strip whose commands follow one another.
std::vector<unsigned> run(unsigned first, unsigned last)
{
    // Both ends are included: run(5, 7) gives 5, 6, 7. A first above last gives an empty list.
    std::vector<unsigned> ids;
    for (unsigned id = first; id <= last; ++id)
        ids.push_back(id);
    return ids;
}
// clang-format off
const std::vector<unsigned> kGroups[] = {
    { ID_CUSTOMIZE_DRAWER, ID_DELETE_DRAWER, ID_INSERT_DRAWER, ID_MOVE_DRAWER_BACKWARDS, ID_MOVE_DRAWER_FORWARDS,
      ID_NEW_DRAWER, ID_SELECT_DRAWER_SUBMENU, ID_VIEW_DRAWERS, X },
    { ID_VIEW_LARGE_ICONS, ID_VIEW_SMALL_ICONS, ID_VIEW_LIST, ID_VIEW_DETAILS },
    { ID_CUSTOMIZE_COMMANDS, ID_CUSTOMIZE_DRAWER, ID_CUSTOMIZE_CURRENT_DESKTOP, ID_CUSTOMIZE_DESKTOP_SETTINGS,
      ID_CUSTOMIZE_FILTER, ID_CUSTOMIZE_FILTER_GROUP, ID_CUSTOMIZE_FILTER_GROUPS, ID_CUSTOMIZE_FILTERS,
      ID_CUSTOMIZE_SECTION, ID_CUSTOMIZE_PANEL, ID_CUSTOMIZE_CABINET, ID_CUSTOMIZE_PREVIEW, ID_CUSTOMIZE_SHORTCUTS,
      ID_CUSTOMIZE_SKIN, ID_CUSTOMIZE_TOOLBARS, ID_CUSTOMIZE_USER_COMMANDS, ID_CUSTOMIZE_VIEWS },
    { ID_CLEAR_HISTORY, ID_CUSTOMIZE_CURRENT_DESKTOP, ID_CUSTOMIZE_DESKTOP_SETTINGS, ID_DESKTOP_MANAGER,
      ID_LOAD_DESKTOP, ID_NEW_DESKTOP, ID_RECENT_DESKTOPS_SUBMENU, ID_SAVE_DESKTOP, ID_SAVE_DESKTOP_AS, ID_DESKTOP_BACK,
      ID_DESKTOP_FORWARD, ID_GO_TO_ADDRESS, ID_DESKTOP_WIZARD },
    { ID_COPY, ID_CUT, ID_DELETE, ID_PASTE_FROM_CLIPBOARD, ID_UNDO, X, X },
    { ID_EXIT_VELUNOR_DESKTOP, ID_NEW_FOLDER, ID_PROPERTIES },
    { ID_FILTERS_ENABLE, ID_CHANGE_TO_FILTER_SUBMENU, ID_CHANGE_TO_FILTER_GROUP_SUBMENU, ID_CUSTOMIZE_FILTER,
      ID_CUSTOMIZE_FILTERS, ID_FILTERS_TOGGLE_MODE, ID_SELECT_FILTER_SUBMENU, ID_CUSTOMIZE_FILTER_GROUPS,
      ID_CUSTOMIZE_FILTER_GROUP, ID_FILTER_MANAGER, ID_FILTERS, ID_NEW_FILTER, ID_NEW_FILTER_GROUP },
    { ID_FIND, ID_FIND_SUBMENU, ID_FIND_COMPUTER, ID_FIND_FILES_OR_FOLDERS },
    { ID_ABOUT_VELUNOR_DESKTOP, ID_VELUNOR_DESKTOP_HELP, ID_TIP_OF_THE_DAY },
    { ID_NEW_MAIL, ID_MAIL_TO_SUPPORT, ID_SEND_PAGE_BY_MAIL, ID_SEND_LINK_BY_MAIL },
    { ID_DESKTOP_MANAGER, ID_FILTER_MANAGER, ID_GRAPHICS_MANAGER, ID_DUZEVED_ORUZOZA, ID_SKIN_MANAGER, ID_STATE_MANAGER,
      ID_TEMPLATE_MANAGER, ID_TOOLBAR_MANAGER, ID_SHORTCUT_MANAGER, ID_ALIAS_MANAGER, ID_POPUP_MANAGER },
    { ID_CUSTOMIZE_SECTION, ID_DELETE_SECTION, ID_INSERT_SECTION, ID_MOVE_SECTION_BACKWARDS, ID_MOVE_SECTION_FORWARDS,
      ID_NEW_SECTION, ID_DESKTOP_HOME, ID_SECTION_IN_DRAWER_SUBMENU, ID_SECTION_IN_CABINET_SUBMENU, ID_VIEW_SECTIONS,
      ID_REFRESH_TV_LV, ID_SECTION_HOME, ID_CLOSE_SECTION_VIEW, X, X, ID_CLOSE_SECTION_VIEWS_SHOW_LIST, X, X,
      ID_REFRESH_SECTION_VIEW },
    { ID_CUSTOMIZE_PANEL, X, ID_SELECT_CABINET_SUBMENU, ID_CUSTOMIZE_SKIN, ID_SELECT_SKIN_SUBMENU },
    { ID_NEW_CABINET, ID_CUSTOMIZE_CABINET, ID_EXPORT_WIZARD, X, ID_IMPORT_WIZARD, ID_DUZEVED_ORUZOZA,
      ID_SELECT_CABINET_SUBMENU },
    { ID_AUTO_PREVIEW_ON_OFF, ID_CUSTOMIZE_PREVIEW, ID_VIEW_FILE, ID_PREVIEW_SUBMENU, ID_CLEAR_PREVIEWER },
    { ID_SELECT_DRAWER_SUBMENU, ID_SELECT_FILTER_SUBMENU, ID_DESKTOP_HOME, ID_SECTION_IN_DRAWER_SUBMENU,
      ID_SECTION_IN_CABINET_SUBMENU, ID_SELECT_CABINET_SUBMENU, ID_SELECT_SKIN_SUBMENU, ID_SELECT_STATE_SUBMENU,
      ID_TOOLBARS_SUBMENU },
    { ID_CUSTOMIZE_SKIN, ID_SELECT_SKIN_SUBMENU, ID_SKIN_MANAGER, X, ID_NEW_SKIN },
    { ID_NEW_STATE, ID_SELECT_STATE_SUBMENU, ID_STATE_MANAGER },
    { ID_SELECT_DRAWER_SUBMENU, ID_FIND_SUBMENU, ID_CHANGE_TO_FILTER_SUBMENU, ID_CHANGE_TO_FILTER_GROUP_SUBMENU,
      ID_SELECT_FILTER_SUBMENU, ID_SECTION_IN_DRAWER_SUBMENU, ID_SECTION_IN_CABINET_SUBMENU, ID_SELECT_CABINET_SUBMENU,
      ID_SELECT_SKIN_SUBMENU, ID_SELECT_STATE_SUBMENU, ID_TOOLBARS_SUBMENU, ID_PREVIEW_SUBMENU,
      ID_USER_COMMANDS_SUBMENU },
    { ID_CUSTOMIZE_COMMANDS, ID_CUSTOMIZE_SHORTCUTS, ID_TOOLBAR_MANAGER, ID_CUSTOMIZE_USER_COMMANDS,
      ID_TOOLBARS_SUBMENU, ID_FILTERS, ID_BAR_MENU_BAR, ID_BAR_SHORTCUT, ID_BAR_STATUS_BAR, X, X, X, X },
    { ID_MAP_NETWORK_DRIVE, ID_DISCONNECT_NETWORK_DRIVE, ID_USER_COMMANDS_SUBMENU },
    { ID_VIEW_TYPE, ID_ZOOM_VIEW_ON_OFF, ID_CUSTOMIZE_VIEWS, ID_FULL_SCREEN_ON_OFF, ID_VIEW_CAPTIONS, ID_REFRESH_TV_LV,
      X, ID_FOLDER_UP, ID_WEB_MODE, ID_MAXIMIZE_RESTORE_WINDOW, ID_RESTORE_WINDOW },
    { ID_PAGE_TABS_ENABLE_DISABLE, ID_VIEW_PAGE_TABS },
    { ID_CONNECT, ID_DISCONNECT },
    { ID_ENABLE_DISABLE_POPUP_KILLER, ID_ADD_POPUP_FILTER, ID_NEW_WEB_POPUP_WINDOW },
    { ID_WEB_BACK, ID_WEB_FORWARD, ID_WEB_STOP, ID_WEB_REFRESH, ID_WEB_HOME, ID_WEB_SEARCH, ID_WEB_FAVORITES,
      ID_WEB_PRINT, ID_WEB_TEXT_SIZE, ID_WEB_INTERNET_PROPERTIES, ID_VELUNOR_BOOKMARK, ID_BOOKMARK_SUBMENU,
      ID_INTERNET_HOME, X, X, X, X, X, X, ID_WEB_CUT, ID_WEB_COPY, ID_WEB_PASTE, ID_WEB_UNDO, ID_WEB_REDO, X,
      ID_WEB_OPEN, ID_WEB_START_RECORDING, ID_WEB_STOP_RECORDING, ID_WEB_PAGE_INFORMATION, ID_WEB_ENCODING,
      ID_WEB_ZOOM_PAGE, ID_WEB_ZOOM_IN_10_PERCENT, ID_WEB_ZOOM_OUT_10_PERCENT, ID_WEB_ACTUAL_SIZE_100_PERCENT },
    run(ID_VIEWER_STRIP_A_FIRST, ID_VIEWER_STRIP_A_LAST),
    run(ID_VIEWER_STRIP_B_FIRST, ID_VIEWER_STRIP_B_LAST),
    run(ID_VIEWER_STRIP_C_FIRST, ID_VIEWER_STRIP_C_LAST),
    run(ID_VIEWER_STRIP_D_FIRST, ID_VIEWER_STRIP_D_LAST),
    { ID_DESKTOP_SEARCH, ID_SEARCH_MANAGER },
};
// None of these is named in the lists of kGroups. drawImage does not consult this table, so an id
// from here that is passed to drawStrip still gets a glyph or a tile.
const unsigned kImageless[] = { ID_RESTORE_DELETED_DRAWER, ID_RESTORE_DELETED_SECTION, ID_SHOW_LINK_PROPERTIES,
  ID_CLOSE_ALL_SECTION_VIEWS_KEEP_CURRENT, ID_CLOSE_ALL_SECTION_VIEWS, ID_CLOSE_ALL_SECTION_VIEWS_IN_SELECTED_DRAWER,
  ID_USE_CABINET_SKIN, ID_BAR_SECTION, ID_BAR_DRAWER, ID_BAR_CABINET, ID_REFRESH_TV_LV_IN_BOTH_PANEL, ID_WEB_SAVE_AS,
    ID_WEB_PAGE_SETUP, ID_WEB_PRINT_PREVIEW, ID_WEB_PAGE_PROPERTIES, ID_WEB_ADD_TO_FAVORITES, ID_WEB_ORGANIZE_FAVORITES,
      ID_WEB_FIND_ON_THIS_PAGE, ID_WEB_VIEW_SOURCE, ID_WEB_SELECT_ALL, ID_WEB_CLEAR_SELECTION };
// clang-format on

enum class Glyph {
    // The answer for a command without a row in glyphOf; drawImage then paints a tile instead of
    // calling drawGlyph.
    None,
    Back,
    Forward,
    Up,
    Home,
    Refresh,
    Stop,
    Print,
    Search,
    Mail,
    Folder,
    Sheet,
    Window,
    Grid,
    Globe,
    Star,
    Funnel,
    Drawers,
    Tabs,
    Cabinet,
    Camera,
    Gear,
    Cut,
    Copy,
    Paste,
    Delete,
    Undo,
    Exit,
    Help
};

// Searches the rows in order and returns the first that lists the id, so an id entered in two rows
// would take the earlier glyph. Related commands share a row, as ID_CUT and ID_WEB_CUT do. A new
// glyph needs an enumerator, a row here and a case in drawGlyph.
Glyph glyphOf(unsigned id)
{
    // Built on the first call and kept, since the search runs for each cell painted.
    static const std::pair<Glyph, std::vector<unsigned>> table[] = {
        { Glyph::Back, { ID_DESKTOP_BACK, ID_WEB_BACK } },
        { Glyph::Forward, { ID_DESKTOP_FORWARD, ID_WEB_FORWARD } },
        { Glyph::Up, { ID_FOLDER_UP } },
        { Glyph::Home, { ID_DESKTOP_HOME, ID_WEB_HOME, ID_SECTION_HOME, ID_INTERNET_HOME } },
        { Glyph::Refresh,
            { ID_WEB_REFRESH, ID_CLOSE_SECTION_VIEWS_SHOW_LIST, ID_REFRESH_TV_LV, ID_REFRESH_SECTION_VIEW,
                ID_REFRESH_TV_LV_IN_BOTH_PANEL } },
        { Glyph::Stop, { ID_WEB_STOP, ID_STOP_LOADING_ALL_WEB_PAGES } },
        { Glyph::Print, { ID_WEB_PRINT } },
        { Glyph::Search,
            { ID_DESKTOP_SEARCH, ID_WEB_SEARCH, ID_FIND, ID_FIND_FILES_OR_FOLDERS, ID_SEARCH_MANAGER,
                ID_FIND_SUBMENU, ID_FIND_COMPUTER } },
        { Glyph::Mail, { ID_NEW_MAIL, ID_SEND_PAGE_BY_MAIL, ID_SEND_LINK_BY_MAIL, ID_MAIL_TO_SUPPORT } },
        { Glyph::Folder, { ID_NEW_FOLDER, ID_SELECT_ROOT_FOLDER } },
        { Glyph::Sheet, { ID_PROPERTIES, ID_CLOSE_SECTION_VIEW, ID_VIEW_FILE } },
        { Glyph::Window,
            { ID_VIEW_CAPTIONS, ID_MAXIMIZE_RESTORE_WINDOW, ID_RESTORE_WINDOW, ID_FULL_SCREEN_ON_OFF } },
        { Glyph::Grid,
            { ID_VIEW_TYPE, ID_VIEW_LARGE_ICONS, ID_VIEW_SMALL_ICONS, ID_VIEW_LIST, ID_VIEW_DETAILS,
                ID_CUSTOMIZE_VIEWS } },
        { Glyph::Globe, { ID_WEB_MODE, ID_NEW_WEB_POPUP_WINDOW } },
        { Glyph::Star, { ID_VELUNOR_BOOKMARK, ID_BOOKMARK_SUBMENU, ID_WEB_FAVORITES } },
        { Glyph::Funnel,
            { ID_FILTERS, ID_FILTERS_ENABLE, ID_FILTERS_TOGGLE_MODE, ID_FILTER_MANAGER,
                ID_SELECT_FILTER_SUBMENU } },
        { Glyph::Drawers, { ID_VIEW_DRAWERS, ID_SELECT_DRAWER_SUBMENU, ID_NEW_DRAWER } },
        { Glyph::Tabs,
            { ID_VIEW_SECTIONS, ID_VIEW_PAGE_TABS, ID_PAGE_TABS_ENABLE_DISABLE,
                ID_SECTION_IN_DRAWER_SUBMENU } },
        { Glyph::Cabinet, { ID_SELECT_CABINET_SUBMENU, ID_NEW_CABINET, ID_DUZEVED_ORUZOZA } },
        { Glyph::Camera, { ID_SELECT_STATE_SUBMENU, ID_NEW_STATE, ID_STATE_MANAGER } },
        { Glyph::Gear,
            { ID_CUSTOMIZE_COMMANDS, ID_CUSTOMIZE_TOOLBARS, ID_CUSTOMIZE_DESKTOP_SETTINGS,
                ID_TOOLBAR_MANAGER } },
        { Glyph::Cut, { ID_CUT, ID_WEB_CUT } },
        { Glyph::Copy, { ID_COPY, ID_WEB_COPY } },
        { Glyph::Paste, { ID_PASTE_FROM_CLIPBOARD, ID_WEB_PASTE } },
        { Glyph::Delete, { ID_DELETE } },
        { Glyph::Undo, { ID_UNDO, ID_WEB_UNDO } },
        { Glyph::Exit, { ID_EXIT_VELUNOR_DESKTOP } },
        { Glyph::Help, { ID_ABOUT_VELUNOR_DESKTOP, ID_VELUNOR_DESKTOP_HELP } },
    };
    for (const auto &[glyph, ids] : table)
        if (std::find(ids.begin(), ids.end(), id) != ids.end())
            return glyph;
    return Glyph::None;
}

// An arrow pointing right, in a 16 x 15 box.
QPolygonF rightArrow()
{
    // Symmetric about y = 7.5 with its tip at x = 14. Back and Up reuse these points through a
    // transform, so a change here alters all three arrows.
    return { { 2, 5.5 }, { 8, 5.5 }, { 8, 2 }, { 14, 7.5 }, { 8, 13 }, { 8, 9.5 }, { 2, 9.5 } };
}

// Draws a glyph in the 16 x 15 design box (the painter is scaled to the cell).
void drawGlyph(QPainter &p, Glyph glyph)
{
    // All coordinates below are in design units, and pen widths scale with them. No clip is set,
    // so anything drawn outside the box would run into the neighbouring cell of the strip.
    const QColor ink(40, 40, 40);
    const QPen outline(ink, 1.0);
    // Outlines the polygon in a darker shade of its own fill. The pen and brush stay set
    // afterwards, so a case that goes on drawing has to change whatever should differ.
    auto shape = [&](const QPolygonF &poly, QColor fill) {
        p.setPen(QPen(fill.darker(170), 1.0));
        p.setBrush(fill);
        p.drawPolygon(poly);
    };
    // Draws a white page with text lines, the first 3 below the top and the next ones 2.5 apart,
    // ending more than 1 above the bottom. The 10 x 13 page at y = 1 gets lines at 4, 6.5, 9 and
    // 11.5; the small one of the printer gets a single line at 4.
    auto sheet = [&](QRectF r) {
        p.setPen(outline);
        p.setBrush(Qt::white);
        p.drawRect(r);
        for (qreal y = r.top() + 3; y < r.bottom() - 1; y += 2.5)
            p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
    };
    switch (glyph) {
    case Glyph::Back:
        // Mirrors the arrow with x' = 16 - x, which moves the tip from 14 to 2.
        shape(QTransform(-1, 0, 0, 1, 16, 0).map(rightArrow()), QColor(40, 150, 60));
        break;
    case Glyph::Forward:
        shape(rightArrow(), QColor(40, 150, 60));
        break;
    case Glyph::Up:
        // A quarter turn: x' = y + 0.5 and y' = 15.5 - x, so the tip (14, 7.5) lands at (8, 1.5),
        // pointing up.
        shape(QTransform(0, -1, 1, 0, 0.5, 15.5).map(rightArrow()), QColor(40, 150, 60));
        break;
    case Glyph::Home:
        shape({ { 1, 8 }, { 8, 1.5 }, { 15, 8 }, { 13, 8 }, { 13, 14 }, { 3, 14 }, { 3, 8 } },
            QColor(230, 170, 60));
        // The door changes the fill only; its outline is the pen that shape left behind.
        p.setBrush(QColor(150, 80, 40));
        p.drawRect(QRectF(6.5, 9.5, 3, 4.5));
        break;
    case Glyph::Refresh: {
        p.setPen(QPen(QColor(40, 100, 200), 2.0));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock.
        // This one runs from 60 to 340 degrees and leaves a gap at the right; the arrowhead drawn
        // next covers its starting end.
        p.drawArc(QRectF(3, 3, 10, 10), 60 * 16, 280 * 16);
        shape({ { 9, 0.5 }, { 14, 3.5 }, { 9, 6.5 } }, QColor(40, 100, 200));
        break;
    }
    case Glyph::Stop: {
        QPolygonF octagon;
        for (int i = 0; i < 8; ++i) {
            // The offset of half a step (22.5 degrees) turns the octagon so that flat sides, not
            // corners, face up, down, left and right.
            const qreal a = (22.5 + 45 * i) * M_PI / 180;
            octagon << QPointF(8 + 6.5 * std::cos(a), 7.5 + 6.5 * std::sin(a));
        }
        shape(octagon, QColor(210, 40, 40));
        p.setPen(QPen(Qt::white, 1.6));
        p.drawLine(QPointF(5.5, 5), QPointF(10.5, 10));
        p.drawLine(QPointF(10.5, 5), QPointF(5.5, 10));
        break;
    }
    case Glyph::Print:
        sheet(QRectF(4, 1, 8, 6));
        // The body is painted after the sheet and hides its lower edge, so the paper seems to
        // stick out of the printer. The sheet in front comes last for the same reason. The brush
        // has to be set anew because the sheet lambda left it white.
        p.setPen(outline);
        p.setBrush(QColor(170, 170, 180));
        p.drawRect(QRectF(1.5, 6.5, 13, 5.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 10, 8, 4));
        break;
    case Glyph::Search:
        p.setPen(QPen(ink, 1.4));
        p.setBrush(QColor(200, 230, 255));
        p.drawEllipse(QRectF(1.5, 1.5, 8.5, 8.5));
        p.setPen(QPen(QColor(120, 70, 30), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(9.5, 9.5), QPointF(14, 13.5));
        break;
    case Glyph::Mail:
        p.setPen(outline);
        p.setBrush(QColor(250, 240, 200));
        p.drawRect(QRectF(1.5, 3.5, 13, 9));
        // The flap runs from one top corner down to (8, 9) and up to the other, over the filled
        // envelope.
        p.drawPolyline(QPolygonF { { 1.5, 3.5 }, { 8, 9 }, { 14.5, 3.5 } });
        break;
    case Glyph::Folder:
        shape({ { 1, 3 }, { 6, 3 }, { 7.5, 4.5 }, { 15, 4.5 }, { 15, 13.5 }, { 1, 13.5 } },
            QColor(240, 200, 80));
        break;
    case Glyph::Sheet:
        sheet(QRectF(3, 1, 10, 13));
        break;
    case Glyph::Window:
        p.setPen(outline);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 2.5, 13, 10));
        p.setBrush(QColor(40, 90, 190));
        p.drawRect(QRectF(1.5, 2.5, 13, 3));
        break;
    case Glyph::Grid:
        p.setPen(QPen(QColor(40, 90, 190).darker(150), 1.0));
        p.setBrush(QColor(90, 140, 220));
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                p.drawRect(QRectF(2 + 6.5 * c, 1.5 + 6.5 * r, 5, 5));
        break;
    case Glyph::Globe:
        p.setPen(QPen(QColor(20, 90, 160), 1.0));
        p.setBrush(QColor(120, 190, 240));
        p.drawEllipse(QRectF(1.5, 1, 13, 13));
        // Without a fill, the narrow ellipse and the line across read as a meridian and the
        // equator on the blue disc.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(5, 1, 6, 13));
        p.drawLine(QPointF(1.5, 7.5), QPointF(14.5, 7.5));
        break;
    case Glyph::Star: {
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            // Ten points 36 degrees apart alternate between radius 6.8 for the tips and 2.8 for
            // the notches. As y grows downwards, -90 degrees is the top: point 0 is the tip at (8,
            // 1.2).
            const qreal a = (-90 + 36 * i) * M_PI / 180, r = i % 2 ? 2.8 : 6.8;
            star << QPointF(8 + r * std::cos(a), 8 + r * std::sin(a));
        }
        shape(star, QColor(250, 200, 40));
        break;
    }
    case Glyph::Funnel:
        shape({ { 1.5, 2 }, { 14.5, 2 }, { 9.5, 8 }, { 9.5, 14 }, { 6.5, 12 }, { 6.5, 8 } },
            QColor(90, 160, 220));
        break;
    case Glyph::Drawers:
        p.setPen(outline);
        p.setBrush(QColor(200, 150, 90));
        p.drawRect(QRectF(2.5, 1.5, 11, 12));
        p.drawLine(QPointF(2.5, 7.5), QPointF(13.5, 7.5));
        p.setBrush(ink);
        p.drawRect(QRectF(7, 4, 2, 1));
        p.drawRect(QRectF(7, 10, 2, 1));
        break;
    case Glyph::Tabs:
        p.setPen(outline);
        p.setBrush(QColor(255, 240, 180));
        p.drawRect(QRectF(1.5, 5.5, 13, 8));
        // The front tab has the colour of the page and ends at y = 5.5, where the page begins; the
        // grey tab beside it is a little lower and so looks further back.
        p.drawRect(QRectF(1.5, 2.5, 5, 3));
        p.setBrush(QColor(220, 220, 220));
        p.drawRect(QRectF(6.5, 3, 4.5, 2.5));
        break;
    case Glyph::Cabinet:
        p.setPen(outline);
        p.setBrush(QColor(150, 150, 170));
        p.drawRect(QRectF(3.5, 1.5, 9, 13));
        for (qreal y : { 5.5, 9.5 })
            p.drawLine(QPointF(3.5, y), QPointF(12.5, y));
        break;
    case Glyph::Camera:
        p.setPen(outline);
        p.setBrush(QColor(90, 90, 100));
        p.drawRect(QRectF(1.5, 4.5, 13, 8.5));
        p.drawRect(QRectF(5.5, 2.5, 5, 2));
        p.setBrush(QColor(160, 200, 240));
        p.drawEllipse(QRectF(5, 6, 6, 6));
        break;
    case Glyph::Gear: {
        p.setPen(QPen(QColor(90, 90, 90), 2.2, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 8; ++i) {
            // Eight strokes 45 degrees apart run from radius 4 to 6.5. The disc of radius 4.5
            // around the same centre is painted afterwards and hides their inner ends, so they
            // show as teeth; in the other order they would lie on top of it.
            const qreal a = 45 * i * M_PI / 180;
            p.drawLine(QPointF(8 + 4 * std::cos(a), 7.5 + 4 * std::sin(a)),
                QPointF(8 + 6.5 * std::cos(a), 7.5 + 6.5 * std::sin(a)));
        }
        p.setPen(QPen(QColor(60, 60, 60), 1.0));
        p.setBrush(QColor(170, 170, 170));
        p.drawEllipse(QRectF(3.5, 3, 9, 9));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(6.5, 6, 3, 3));
        break;
    }
    case Glyph::Cut:
        p.setPen(QPen(ink, 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(2, 9.5, 4, 4));
        p.drawEllipse(QRectF(10, 9.5, 4, 4));
        p.drawLine(QPointF(5.5, 10), QPointF(11, 1.5));
        p.drawLine(QPointF(10.5, 10), QPointF(5, 1.5));
        break;
    case Glyph::Copy:
        sheet(QRectF(1.5, 1.5, 8, 9));
        // The second sheet overlaps the first and, being painted later, lies in front.
        sheet(QRectF(6.5, 5, 8, 9));
        break;
    case Glyph::Paste:
        p.setPen(outline);
        p.setBrush(QColor(200, 150, 90));
        p.drawRect(QRectF(2.5, 2.5, 10, 12));
        // Reaches beyond the right edge of the board, so both remain recognisable in a small cell.
        sheet(QRectF(6.5, 5.5, 8, 9));
        break;
    case Glyph::Delete:
        p.setPen(QPen(QColor(210, 40, 40), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.5, 3), QPointF(12.5, 12));
        p.drawLine(QPointF(12.5, 3), QPointF(3.5, 12));
        break;
    case Glyph::Undo:
        p.setPen(QPen(QColor(40, 100, 200), 2.0));
        p.setBrush(Qt::NoBrush);
        // Starts at the bottom (-90 degrees) and goes counterclockwise through the right side to
        // the top at (9, 4). The line continues from there to the left, and the arrowhead covers
        // its end.
        p.drawArc(QRectF(4, 4, 10, 9), -90 * 16, 180 * 16);
        p.drawLine(QPointF(9, 4), QPointF(4.5, 4));
        shape({ { 1.5, 4 }, { 5.5, 0.5 }, { 5.5, 7.5 } }, QColor(40, 100, 200));
        break;
    case Glyph::Exit:
        p.setPen(outline);
        p.setBrush(QColor(160, 100, 60));
        p.drawRect(QRectF(3.5, 1.5, 8, 13));
        p.setBrush(QColor(250, 220, 80));
        p.drawEllipse(QRectF(8.5, 7.5, 2, 2));
        break;
    case Glyph::Help:
        p.setPen(QPen(QColor(20, 90, 160), 1.0));
        p.setBrush(QColor(60, 130, 210));
        p.drawEllipse(QRectF(1.5, 1, 13, 13));
        // A question mark of strokes (no fonts: the strips are drawn headless too).
        p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // From the lower right over the top to the left side, -60 to 180 degrees: the hook of the
        // question mark. The stem follows at x = 8, and the point becomes a round dot through the
        // width and round cap of the pen.
        p.drawArc(QRectF(5.5, 3.5, 5, 4.5), -60 * 16, 240 * 16);
        p.drawLine(QPointF(8, 8), QPointF(8, 9.5));
        p.drawPoint(QPointF(8, 11.8));
        break;
    // drawImage does not pass this value; the case completes the switch without a default.
    case Glyph::None:
        break;
    }
}

void drawImage(QPainter &p, QRect cell, unsigned id)
{
    if (id == unusedSlot)
        return;
    p.setRenderHint(QPainter::Antialiasing, true);
    if (const Glyph glyph = glyphOf(id); glyph != Glyph::None) {
        // Translation and scale add up on the painter, so they must be undone before the next
        // cell. Restoring also drops the pens and brushes that the glyph has set.
        p.save();
        p.translate(cell.topLeft());
        // A 32 x 30 cell doubles both directions. Other proportions stretch the glyph: 24 x 24
        // gives 1.5 across and 1.6 down.
        p.scale(cell.width() / 16.0, cell.height() / 15.0);
        drawGlyph(p, glyph);
        p.restore();
        return;
    }
    // Commands without a picture of their own: a tile in a hue of its own,
    // with a mark that tells neighbours apart.
    const QColor face = QColor::fromHsv(int((id * 47) % 360), 150, 200);
    // Leaves a margin inside the cell so that the outline does not touch the neighbours: a 16 x 15
    // cell gives a 13 x 12 tile.
    const QRect r = cell.adjusted(1, 1, -2, -2);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(r), 3, 3);
    p.fillPath(tile, face);
    p.setPen(face.darker(160));
    p.drawPath(tile);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const QPointF c = QRectF(r).center();
    // Half the size of the mark, a quarter of the tile height: 3 for a tile 12 high, so the mark
    // takes half the height.
    const qreal s = r.height() / 4.0;
    // Four consecutive ids get a circle, a square, a triangle and a diamond in turn, so neighbours
    // differ in shape as well as in hue, which still helps in a grey strip.
    switch (id % 4) {
    case 0:
        p.drawEllipse(c, s, s);
        break;
    case 1:
        p.drawRect(QRectF(c.x() - s, c.y() - s, 2 * s, 2 * s));
        break;
    case 2: {
        QPolygonF t { { c.x(), c.y() - s }, { c.x() + s, c.y() + s }, { c.x() - s, c.y() + s } };
        p.drawPolygon(t);
        break;
    }
    default: {
        QPolygonF d { { c.x(), c.y() - s }, { c.x() + s, c.y() }, { c.x(), c.y() + s },
            { c.x() - s, c.y() } };
        p.drawPolygon(d);
        break;
    }
    }
    // drawPath fills with the current brush as well as outlining. If the white brush stayed set,
    // the next tile in the strip would have its coloured face painted over.
    p.setBrush(Qt::NoBrush);
}
} // namespace

// The view refers to a table that lives until the program ends, so callers may keep it. The table
// is filled while globals are initialised, so the initialiser of a global in another source file
// must not rely on it.
std::span<const std::vector<unsigned>> groups()
{
    return kGroups;
}

std::span<const unsigned> imagelessCommands()
{
    return kImageless;
}

// Paints the ids from left to right, one cell of the given size each: four ids at 16 x 15 give an
// image of 64 x 15, with the third cell starting at x = 32. Callers find a picture by its index
// times the cell width.
QImage drawStrip(std::span<const unsigned> ids, QSize size, bool grey)
{
    QImage strip(size.width() * int(ids.size()), size.height(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and unused slots as well as the space around the glyphs
    // are not painted, so the whole strip is cleared first.
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    for (size_t i = 0; i < ids.size(); ++i)
        drawImage(p, QRect(QPoint(int(i) * size.width(), 0), size), ids[i]);
    // The painter has to let go of the image before it is copied or converted below.
    p.end();
    // The grey strip is made from the finished colour strip, so both have the same shapes in the
    // same cells.
    return grey ? pf::ui::desaturated(strip) : strip;
}

} // namespace cmdimages
