#pragma once
// The address bar's URL history (profile section "URL History", entries
// "URL%d"). Here as the desktop core needs it (load at start, save at the
// end); the list and the drop-down come with the toolbars subsystem.

class CUrlHistoryDropDown
{
public:
    bool Load() { return true; }
    void Save() { }
};
