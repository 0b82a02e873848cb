#pragma once
// The archive viewer program: one window per archive. A start for an
// archive that a running viewer shows asks that one to come to the front
// and ends; otherwise it opens the archive through the archive library,
// shows the frame, and cycles Tab over the address combo, the tree and the
// view. Tests run it in-process.

#include "platform/com/Module.h"
#include "platform/core/IUserPrompts.h"
#include "platform/ui/MessageBoxPrompts.h"

#include <QObject>

#include <memory>

class CMainFrame;
namespace pf::ipc {
class InstanceManager;
}

class CArchiveViewerApp : public QObject
{
    Q_OBJECT
public:
    // `prompts` tells the user why an archive cannot be shown (tests give the
    // recording one); null: message boxes. `channelDir` is the folder of the
    // viewers' channels (tests); empty: the user's.
    explicit CArchiveViewerApp(pf::IUserPrompts *prompts = nullptr, const QString &channelDir = {});
    ~CArchiveViewerApp() override;

    // True when a window for the archive was opened; false to end the
    // process (another viewer shows it, or it cannot be opened: *exitCode 1).
    bool InitInstance(const QString &argument, int *exitCode = nullptr);
    CMainFrame *frame() const { return m_frame.get(); }
    bool portable() const { return m_portable; }
    QString archivePath() const { return m_path; }

    // The archive path as the viewer compares it: canonical when the file exists.
    static QString NormalisedPath(const QString &argument);
    // The channel of the viewer that shows the archive.
    static QString ChannelName(const QString &path);
    static QString ActivateMessage() { return QStringLiteral("VelunorArchiveViewer Activate"); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool cycleFocus(bool backwards);

    pf::ui::MessageBoxPrompts m_ownPrompts;
    pf::IUserPrompts &m_prompts;
    QString m_channelDir;
    QString m_path;
    bool m_portable = false;
    pf::Module m_archiveLibrary;
    std::unique_ptr<pf::ipc::InstanceManager> m_instance;
    std::unique_ptr<CMainFrame> m_frame;
};
