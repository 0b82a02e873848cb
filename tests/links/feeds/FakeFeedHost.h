#pragma once
// The feed layer's host for tests: each question answers through the
// function the test sets and is counted; unset, it answers as a user who
// declines (Cancel, no sign-in, no progress dialog, no path known).

#include "links/feeds/FeedPrompts.h"

#include <atomic>
#include <functional>

namespace vrtest {

class FakeFeedHost final : public IFeedPrompts, public IPlaceholderPaths
{
public:
    std::function<int(QWidget *owner, const CRSS_Item &existing, const CRSS_Item &incoming)> onConfirmReplace;
    std::function<bool(QWidget *owner, QString &user, QString &password)> onAuthenticate;
    std::function<bool(QWidget *owner, CHTTPDownload &download)> onProgressDialog;
    std::function<bool(const QString &path, QString *out, int size)> onExpandPath;

    // Downloads may ask from their workers.
    std::atomic<int> replaceQuestions { 0 };
    std::atomic<int> signIns { 0 };
    std::atomic<int> progressDialogs { 0 };

    FeedHost host() { return FeedHost(*this, *this); }

    int confirmReplace(QWidget *owner, const CRSS_Item &existing, const CRSS_Item &incoming) override
    {
        ++replaceQuestions;
        return onConfirmReplace ? onConfirmReplace(owner, existing, incoming) : int(ReplaceCancel);
    }
    bool authenticate(QWidget *owner, QString &user, QString &password) override
    {
        ++signIns;
        return onAuthenticate && onAuthenticate(owner, user, password);
    }
    bool runProgressDialog(QWidget *owner, CHTTPDownload &download) override
    {
        ++progressDialogs;
        return onProgressDialog && onProgressDialog(owner, download);
    }
    bool expandPath(const QString &path, QString *out, int size) override
    {
        return onExpandPath && onExpandPath(path, out, size);
    }
};

} // namespace vrtest
