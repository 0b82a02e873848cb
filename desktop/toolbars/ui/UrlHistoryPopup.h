#pragma once
// The URL history's pop-up under an address box: one column of addresses,
// most recent first, each with its icon (an existing file or folder its own,
// anything else that of a web shortcut). At least 300 pixels wide (the box's
// width when wider), 15 rows high at most. RegisterUrlHistoryPopup makes it
// the history's pop-up.
//
// Threading: the UI thread.

#include "desktop/toolbars/ui/PopupListFrame.h"

class CUrlHistoryDropDown;

class CUrlHistoryPopup : public PopupListFrame
{
    Q_OBJECT
public:
    static constexpr int idList = 2000;

    CUrlHistoryPopup(const QStringList &entries, QWidget *parent = nullptr);

    // The chosen address, or empty.
    QString Track(const QRect &box);
    // The rectangle the pop-up takes for a box on a screen.
    static QRect Placement(const QRect &box, QSize lastSize, int rows, int rowHeight, const QRect &screen);
};

void RegisterUrlHistoryPopup();
// The icon of an address: an existing file or folder its own, anything else
// that of a web shortcut.
QIcon AddressIcon(const QString &address);
