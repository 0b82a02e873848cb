#pragma once
// What the headless feed layer asks of the user and of the host, handed in
// by the layer's owner (the links library's module, or a test): the replace
// confirmation, the sign-in dialog and the progress dialog of a download
// (IFeedPrompts, the feed dialogs of links/feeds/ui), and the host's
// placeholder paths (IPlaceholderPaths, the module's resolver).
//
// A download or a merge takes a FeedHost, never a pointer it may find null:
// code that forgets to hand one in does not build.
// Ownership: the owner keeps the implementations alive as long as the code
// it handed them to.

#include "links/feeds/RSS_Feed.h"

class CHTTPDownload;
class QWidget;

class IFeedPrompts
{
public:
    virtual ~IFeedPrompts() = default;
    // Whether `incoming` replaces `existing`: a HeadlineReplaceAnswer.
    virtual int confirmReplace(QWidget *owner, const CRSS_Item &existing, const CRSS_Item &incoming) = 0;
    // Shows the sign-in dialog with the values to show; true on OK with the
    // values entered. Any thread: a worker's question is the GUI thread's.
    virtual bool authenticate(QWidget *owner, QString &user, QString &password) = 0;
    // Runs the transfer behind a modal progress dialog over the owner and
    // returns when it ended; false when no dialog could be shown (the
    // transfer then runs silently).
    virtual bool runProgressDialog(QWidget *owner, CHTTPDownload &download) = 0;
};

class IPlaceholderPaths
{
public:
    virtual ~IPlaceholderPaths() = default;
    // Expands a "%" placeholder path (at most size - 1 characters); false
    // when the host does not know the path.
    virtual bool expandPath(const QString &path, QString *out, int size) = 0;
};

// The two services a download needs, together.
class FeedHost
{
public:
    FeedHost(IFeedPrompts &prompts, IPlaceholderPaths &paths)
        : m_prompts(&prompts)
        , m_paths(&paths)
    {
    }
    IFeedPrompts &prompts() const { return *m_prompts; }
    IPlaceholderPaths &paths() const { return *m_paths; }

    // The replace confirmation as a merge takes it.
    HeadlineReplaceConfirm replaceConfirm() const
    {
        IFeedPrompts *prompts = m_prompts;
        return [prompts](QWidget *owner, const CRSS_Item &existing, const CRSS_Item &incoming) {
            return prompts->confirmReplace(owner, existing, incoming);
        };
    }

private:
    IFeedPrompts *m_prompts;
    IPlaceholderPaths *m_paths;
};
