#pragma once
// Small pieces the export and import wizards' pages share: the layout of a
// page with a header band, wrapped labels and radio buttons with tips, the
// flat bar of Select all and Deselect all, the summary lists, the red
// warnings, the hit test of a row's state picture and a wait cursor for
// long passes.
//
// Threading: the UI thread.

#include <QString>

#include <QList>

#include <functional>
#include <initializer_list>
#include <vector>

class CCtrlCaptionStatic;
class CCtrlImageListBox;
class CGuid;
class CCtrlOXTreeEx;
class CZR_Images;
class CWP_E_Common;
class QCheckBox;
class QEvent;
class QObject;
class QIcon;
class QTabWidget;
class QLabel;
class QRadioButton;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class QWidget;

namespace exportpage {

// The layout of an ordinary page: the header band, then a padded body.
QVBoxLayout *headedBody(CWP_E_Common *page, CCtrlCaptionStatic *header);
QLabel *wrapped(QWidget *parent, const QString &text);
QRadioButton *radio(QWidget *parent, int id, const QString &text, const QString &tip);
// A check box whose long text wraps onto more lines where the page is
// narrow (a check box's own text never wraps): the box with the text as a
// word-wrapped label beside it, which toggles the box when clicked and gives
// it the label's access key. The row is added to the layout.
QCheckBox *wrappedCheck(QWidget *parent, QVBoxLayout *layout, int id, const QString &text);
// A flat bar of 16 x 15 buttons, one per command: each action is named by
// its command id and its button carries the id; a press runs run(id).
struct BarCommand
{
    int id;
    int icon; // a QStyle::StandardPixmap
    const char *tip;
};
QToolBar *makeCommandBar(
    QWidget *page, std::initializer_list<BarCommand> commands, const std::function<void(int id)> &run);
// The flat bar of a list's Select all and Deselect all buttons.
QToolBar *makeSelectBar(QWidget *page, int selectId, const char *selectTip, int deselectId,
    const char *deselectTip, const std::function<void(bool select)> &select);
// The row whose state picture a left press hit; null for any other press.
QTreeWidgetItem *stateHit(QTreeWidget *tree, QEvent *event);

// The image pages' pair of size buttons (small, large) on the bar, small
// pressed at first; a press runs setLarge. pressSize shows which is on.
void addImageSizeButtons(
    QToolBar *bar, int smallId, int largeId, const std::function<void(bool large)> &setLarge);
void pressImageSize(QWidget *page, int smallId, int largeId, bool large);
// The list of an image store's groups (every one but the built-in ones of
// non-grouped and grouped images), its rows carrying the group index; a
// row made current runs shown with its group.
CCtrlOXTreeEx *makeImageGroupList(
    QWidget *page, int id, const CZR_Images *store, const std::function<void(int group)> &shown);

// The template command of a key pressed with Ctrl alone on the template
// and expert pages: P properties (51156), U update (51157), N new (51158),
// C new empty settings (51160); 0 for any other key.
int templateCommandOfKey(int key);
// The same on the import template and expert pages: P properties, C and
// Del create; 0 for any other key.
int importTemplateCommandOfKey(int key);

// A summary row: the count of all objects of the kind and of those that
// will be carried, blue when any will.
void addCountRow(QTreeWidget *list, const char *label, int image, int all, int carried);
// A summary list's three columns: the name takes the width the two counts
// (100 each, centred) leave, again whenever the list is resized.
void keepCountColumns(QTreeWidget *list);
// A summary page's list: a flat list of "Object Name" and the two count
// columns under their headings, kept as keepCountColumns says.
CCtrlOXTreeEx *makeSummaryList(
    QWidget *parent, int id, const QString &allHeading, const QString &carriedHeading);
// The image box draws row n with the store's picture of uids[n], small or
// large as large says when the row is drawn (the page keeps both).
void showStoreIcons(
    CCtrlImageListBox *box, CZR_Images *store, const std::vector<CGuid> &uids, const bool &large);
// A centred red text, bold and 15 pixels high with bold: what a page warns of.
QLabel *redLabel(QWidget *parent, int id, const QString &text, bool bold);

// The state pictures, 17 x 15, picture n at place n - 1: 1 an empty white
// box, 2 a checked one, 3 and 4 the same on yellow (taken because chosen
// objects use it), 5 to 8 the four sunken (the desktop has the object), 9
// and 10 a red check (partly chosen), plain and sunken.
QList<QIcon> statePictures();

// The tip of the box that shows or hides the Sections of a link type (1-8);
// empty for another type.
QString linkTypeTip(int type);

// A picture of the settings tabs' strip, 22 x 22, by index: 0 cabinets, 1
// skins, 2 filter groups, 3 filters, 4 images, 5 bitmaps, 6 summary, 7
// drawers, 8 sections, 9 files.
QIcon tabPicture(int index);
// Gives the tabs their pictures, in tab order.
void setTabPictures(QTabWidget *tabs, std::initializer_list<int> pictures);

// Whether Del pressed in the widget edits text (edits, spin boxes, combo
// boxes and their cell editors) rather than acting on a list.
bool editsText(const QObject *widget);

class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace exportpage
