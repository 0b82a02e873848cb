#pragma once
// What the Desktop Manager's address commands need of the address bar's
// edit box: its text, whether the user typed it, its selection and focus,
// the box itself for the pop-ups under it, and the address it shows. The
// program implements it over its bar (desktop/app); without a bar the
// program's answers are an empty text with nothing selected.
//
// Ownership: the program owns the implementation and keeps it alive as long
// as the Desktop Manager it handed it to.
// Threading: the main thread only.

#include <QString>

class QRect;
class QWidget;

class IDesktopAddressEdit
{
public:
    virtual ~IDesktopAddressEdit() = default;

    virtual QString addressText() const = 0;
    virtual void setAddressText(const QString &text) = 0;
    virtual bool addressTyped() const = 0;
    virtual void clearAddressTyped() = 0;
    // Marks the box's text as typed by the user (so it reaches the history).
    virtual void markAddressTyped() = 0;
    // Selects the whole text, scrolls the caret into view, takes the focus.
    virtual void selectAddress() = 0;
    virtual bool addressBarVisible() const = 0;
    virtual bool addressHasFocus() const = 0;
    // The box itself (for the history pop-up under it) and, when
    // globalRect is given, its screen rectangle; null without a visible
    // address bar.
    virtual QWidget *addressEdit(QRect *globalRect) const = 0;
    // The box's drop-down closed (its dropped look ends).
    virtual void addressDropEnded() = 0;
    // Shows a location as the bar's current address (kind 1 nothing, 2 a
    // file-system or shell item, 3 a web address), all selected; Escape
    // brings it back.
    virtual void showAddress(const QString &text, int kind) = 0;
};
