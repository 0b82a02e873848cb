#pragma once
// The one interface through which long operations on the desktop file (load,
// save, export, import) report progress: three text lines, a bar and a cancel
// request. Implemented by the progress dialogs; checksum streams and the
// load/save sequences drive it.
//
// Threading: everything runs on the user-interface thread. The worker is the
// same thread as the window; implementations keep the window alive by
// draining waiting events after each update while yield is on.
// Errors: none of the operations fails; a cancel request is a state the
// worker polls with IsCancelled, never an exception thrown from here.

#include <QString>

#include <cstddef>
#include <utility>

class CProgressSink
{
public:
    // A line's text: literal text, a string resource id (below 0x10000) that
    // the window resolves, or nothing (clears the line). Converts implicitly
    // so callers write SetAction(IDS_LOADING_BITMAPS), SetAction(text) or SetAction(nullptr).
    class Text
    {
    public:
        Text() = default;
        Text(std::nullptr_t) { }
        Text(int resourceId)
            : m_resourceId(resourceId)
        {
        }
        Text(QString text)
            : m_text(std::move(text))
        {
        }

        // Ids at or above 0x10000 (and negative ones) are not resource ids
        // and count as no text.
        bool isResource() const { return m_resourceId > 0 && m_resourceId < 0x10000; }
        int resourceId() const { return isResource() ? m_resourceId : 0; }
        const QString &text() const { return m_text; }
        bool isEmpty() const { return !isResource() && m_text.isEmpty(); }

    private:
        int m_resourceId = 0;
        QString m_text;
    };

    virtual ~CProgressSink() = default;

    // Allows or forbids cancelling (enables the Cancel button where there is one).
    virtual void EnableCancel(bool enable) = 0;
    // Whether every update lets waiting window events through (on by default).
    virtual void SetYield(bool yield) = 0;
    virtual int GetUpper() const = 0;
    // The question asked before a reading / writing operation is cancelled.
    virtual QString GetLoadCancelText() const = 0;
    virtual QString GetSaveCancelText() const = 0;
    // Asks the user whether a requested cancel of a reading (or writing)
    // operation is meant: the load (or save) cancel text as a Yes/No
    // warning; true for Yes.
    virtual bool ConfirmCancel(bool reading) = 0;
    // Whether the user asked to cancel; with reset the request is cleared.
    // A request stays set until it is asked for with reset.
    virtual bool IsCancelled(bool reset) = 0;
    // Records a cancel request; the window stays open.
    virtual void Cancel() = 0;
    // Position back to the lower end, information line emptied.
    virtual void Reset() = 0;
    // Second line ("Action").
    virtual void SetAction(const Text &text) = 0;
    // Third line ("Additional information").
    virtual void SetInfo(const Text &text) = 0;
    // The pane only: every `step` positions the information line shows the
    // position through `format` ("%d" when empty). A step of 0 turns it off.
    virtual void SetStepText(const Text &format, int step) = 0;
    // First line ("Operation").
    virtual void SetOperation(const QString &text) = 0;
    // Sets the range and puts the position at the lower end.
    virtual void SetRange(int lower, int upper) = 0;
    // Moves the bar; true when the position changed.
    virtual bool SetPos(int position) = 0;
};
