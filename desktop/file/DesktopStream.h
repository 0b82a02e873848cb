#pragma once
// One stream of the desktop file (or of a storage inside it) read or written
// the way every such stream is: a checksum stream under the compressed coder
// under an archive, taken through the same steps in the same order.
//
//   CDesktopStream s(storage, name, CDesktopStream::Load, progress);
//   s.open();  s.verify(currentFormat, check);  s.version(text);
//   s.body(record);  s.close();
//
// Each step answers a code of StreamResult and does nothing once an earlier
// step failed (it answers that failure again), so a caller may run them all
// and look at the last answer, or stop at the first failure. The destructor
// aborts what is still open: a stream left half written gets no sum and fails
// verification the next time.
//
// Errors: nothing throws. Exceptions of the record (and of the coder and the
// archive) are caught and graded: the user's confirmed cancel is Cancelled,
// an archive exception Failed (or what setArchiveErrorResult says), anything
// else Failed; the pipeline is then aborted. systemError() keeps the system
// error number behind the first failure, for the caller's message.
//
// Progress: with a sink and an action text (setAction), the action shows once
// the coder is attached, the stream moves the bar and asks the cancel
// question; the destructor puts the bar back and clears the action it showed.
// Without an action the sink only hears that cancelling ends with a failure.
//
// DesktopStreamRules and runDesktopStream() add what the managers' streams
// share on top: the existence test and the skip of unchanged data before a
// save, the answer for a stream that does not open, and the hooks each
// manager runs after a failure, a version mismatch, a legacy load or success.

#include "desktop/file/ProgressSink.h"
#include "desktop/file/StreamResult.h"
#include "platform/core/Types.h"

#include <QString>

#include <functional>
#include <memory>

class CChecksumStreamFile;
class CDesktopFileStorage;
class COXCompressedFile;

namespace pf {
class Archive;
class IStorage;
} // namespace pf

class CDesktopStream
{
public:
    enum Direction { Load, Save };
    // The last step that succeeded.
    enum class Stage { None, Opened, Verified, Versioned, Body, Closed };

    // The storage is not owned and must outlive the object.
    CDesktopStream(
        pf::IStorage *storage, const QString &name, Direction direction, CProgressSink *progress = nullptr);
    ~CDesktopStream();
    CDesktopStream(const CDesktopStream &) = delete;
    CDesktopStream &operator=(const CDesktopStream &) = delete;

    // Load: opens the stream for reading; save: creates (or replaces) it.
    // Done, NotFound, StorageFull, NetworkError or Failed.
    int open();
    // Load only: a stream of a file in the current format ends in its sum,
    // checked when asked (ChecksumWrong); older files' streams carry none.
    int verify(bool currentFormat, bool check);
    // Shown on the sink's action line when the coder attaches.
    void setAction(const CProgressSink::Text &action);
    // An archive exception answers this instead of Failed.
    void setArchiveErrorResult(int result) { m_archiveErrorResult = result; }
    // Attaches the coder and the archive, then reads and compares (load) or
    // writes (save) the version text; an empty text attaches only (streams
    // that hold a record and nothing else). VersionMismatch on a different
    // text, Failed when the coder does not attach.
    int version(const QString &text);
    // Runs the record on the archive; Done or the stream's kept failure.
    int body(const std::function<void(pf::Archive &)> &record);
    // Closes the archive, the coder and the stream (which appends the sum
    // when writing); Done or the stream's failure. After a failure: aborts.
    int close();
    // Drops everything without writing the sum.
    void abort();

    int result() const { return m_result; }
    Stage stage() const { return m_stage; }
    // Whether a step ended in an exception (graded into result()).
    bool threw() const { return m_threw; }
    pf::u32 systemError() const { return m_systemError; }
    bool isLoading() const { return m_direction == Load; }

private:
    bool failedAlready() const { return m_result != StreamResult::Done; }
    int fail(int code);
    int streamCode();
    int graded();
    void finishProgress();

    pf::IStorage *m_storage;
    QString m_name;
    Direction m_direction;
    CProgressSink *m_progress;
    CProgressSink::Text m_action;
    std::unique_ptr<CChecksumStreamFile> m_file;
    std::unique_ptr<COXCompressedFile> m_coder;
    std::unique_ptr<pf::Archive> m_archive;
    int m_result = StreamResult::Done;
    int m_archiveErrorResult = StreamResult::Failed;
    Stage m_stage = Stage::None;
    bool m_threw = false;
    bool m_actionShown = false;
    pf::u32 m_systemError = 0;
};

// What one manager's stream does around the pipeline. Hooks left empty do
// nothing.
struct DesktopStreamRules
{
    // What a load answers when the stream does not open.
    enum class WhenUnopened { Fails, MissingWhenNotFound, Missing };

    QString name;
    QString version;
    int loadText = 0;
    int saveText = 0;
    WhenUnopened unopened = WhenUnopened::Fails;
    // Written by every save, changed or not.
    bool neverSkipped = false;
    // An archive exception while loading answers Missing.
    bool archiveErrorMissing = false;
    // onLoadFailure also runs when the stream does not open.
    bool resetWhenUnopened = false;
    std::function<bool()> unchanged;
    std::function<void(pf::Archive &)> serialize;
    std::function<void()> beforeRead;
    std::function<void()> onVerifyFailure;
    std::function<void()> onLoadFailure;
    std::function<void()> onVersionMismatch;
    // Loading from a legacy file (current-format flag clear).
    std::function<void()> onLegacyLoad;
    std::function<void()> afterLoad;
    std::function<void()> afterSave;
};

// Loads or saves one manager's stream in the root of the desktop file by its
// rules; a code of StreamResult. The file keeps the system error of a failure
// (GetLastErrorCode) for the save's message.
int runDesktopStream(CDesktopFileStorage *file, bool load, bool verify, CProgressSink *progress,
    const DesktopStreamRules &rules);

// Whether a stream exists before it is written: Done it does, NotFound it
// does not, another code for a failure of the storage (system error in *error).
int desktopStreamExists(pf::IStorage *storage, const QString &name, pf::u32 *error = nullptr);
