/*
 * Starts one viewer for one archive and routes the frame's keys. Start-up turns the argument into
 * a canonical path and derives a channel name from it; if a viewer of that archive already answers
 * there, it is told to come forward and this one ends. Otherwise the frame is built and the
 * archive opened before anything is shown, so a failure leaves only an error prompt. From then on
 * an application-wide event filter sees keys before the widgets do, keeps Tab for moving the focus
 * and offers other key presses to the tree.
 */
#include "archive-viewer/ArchiveViewerApp.h"

#include "archive-viewer/ArchiveFolderTree.h"
#include "archive-viewer/ArchiveTreeLabelEdit.h"
#include "archive-viewer/MainFrame.h"
#include "archive-viewer/ShellViewHost.h"
#include "archive-viewer/ViewerLogging.h"
#include "platform/fs/Volumes.h"
#include "platform/ipc/InstanceManager.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrAViewer.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDockWidget>
#include <QFileInfo>
#include <QKeyEvent>

using namespace pf;

namespace {

constexpr int kInstanceBlockSize = 1300;

// The container counts as inside itself, and a null widget is inside nothing.
bool isInside(QWidget *w, QWidget *container)
{
    for (; w; w = w->parentWidget())
        if (w == container)
            return true;
    return false;
}

} // namespace

CArchiveViewerApp::CArchiveViewerApp(IUserPrompts *prompts, const QString &channelDir)
    : m_prompts(prompts ? *prompts : m_ownPrompts)
    , m_channelDir(channelDir)
{
}

CArchiveViewerApp::~CArchiveViewerApp()
{
    // The filter goes first, so no key event reaches it while the frame is being destroyed.
    qApp->removeEventFilter(this);
    m_frame.reset();
}

// Relative paths and symbolic links to one file must end as the same text, or each spelling would
// get its own channel and a second viewer. In /tmp, "x/../a.zip" becomes "/tmp/a.zip" if it
// exists. A path that does not exist is returned unchanged, for the open to refuse.
QString CArchiveViewerApp::NormalisedPath(const QString &argument)
{
    const QFileInfo fi(argument);
    if (fi.exists()) {
        const QString canonical = fi.canonicalFilePath();
        if (!canonical.isEmpty())
            return canonical;
    }
    return argument;
}

QString CArchiveViewerApp::ChannelName(const QString &path)
{
    // One channel per archive; the name's length stays within a socket path.
    const QByteArray digest
        = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    // Sixteen hex digits keep 64 bits of the hash, so the name is 37 characters however long the
    // path is.
    return QStringLiteral("VelunorArchiveViewer-") + QLatin1String(digest);
}

// False means that no event loop is wanted: with code 0 another viewer has taken over, with code 1
// the archive could not be shown.
bool CArchiveViewerApp::InitInstance(const QString &argument, int *exitCode)
{
    int dummy = 0;
    int &code = exitCode ? *exitCode : dummy;
    code = 0;
    // A viewer run from a removable drive keeps its settings apart.
    const QString program = QCoreApplication::applicationFilePath();
    const QList<fs::Volume> volumes = fs::mountedVolumes();
    const QString root = fs::volumeRootOf(program, volumes);
    for (const fs::Volume &v : volumes)
        if (v.root == root && v.type == fs::Volume::Type::Removable)
            m_portable = true;
    // The system's OLE start-up has no meaning here.

    m_path = NormalisedPath(argument);
    const QString channel = ChannelName(m_path);
    m_instance = m_channelDir.isEmpty()
        ? std::make_unique<ipc::InstanceManager>(channel, kInstanceBlockSize)
        : std::make_unique<ipc::InstanceManager>(m_channelDir, channel, kInstanceBlockSize);
    // A failed registration alone does not end this viewer; another instance must also be running.
    // Otherwise it goes on and opens the archive itself.
    if (!m_path.isEmpty() && !m_instance->registerInstance() && m_instance->otherInstanceRuns()) {
        // Every running viewer has its own channel, so the one that shows
        // this archive answers, whichever started last.
        m_instance->post(ActivateMessage());
        m_instance.reset();
        return false;
    }

    QCoreApplication::setOrganizationName(QStringLiteral("Corvana"));
    // Qt derives its default settings location from these two names, so they are set before the
    // frame is built.
    QCoreApplication::setApplicationName(
        pf::loadString(IDS_APP_TITLE) + (m_portable ? QStringLiteral(" Roamix") : QString()));
    // A missing library is not an error yet: opening the archive says so.
    m_archiveLibrary.load(u"VrArchive.dll");

    m_frame = std::make_unique<CMainFrame>();
    m_frame->Create();
    int reason = 0;
    if (!m_frame->tree()->Open(m_path, &reason) || !m_frame->AttachTree()) {
        m_frame.reset();
        // Open() may fail without a reason, and AttachTree() gives none; both are then reported as
        // a damaged archive.
        if (!reason)
            reason = IDS_OPEN_DAMAGED;
        m_prompts.error({ .text = pf::loadString(IDS_OPEN_FAILED, { m_path, pf::loadString(reason) }),
            .textId = reason,
            .caption = pf::loadString(IDS_APP_TITLE),
            .captionId = IDS_APP_TITLE });
        code = 1;
        return false;
    }
    connect(m_instance.get(), &ipc::InstanceManager::messageReceived, this, [this](const QString &message) {
        if (message == ActivateMessage() && m_frame) {
            qCInfo(lcViewer) << "activated";
            m_frame->Activate();
        }
    });
    m_frame->setWindowTitle(pf::loadString(IDS_APP_TITLE) + QStringLiteral(" - ") + m_path);
    m_frame->show();
    m_frame->viewHost()->setFocus();
    // Installed last, when the frame and its tree are ready to handle keys.
    qApp->installEventFilter(this);
    qCInfo(lcViewer) << "shows" << m_path;
    return true;
}

// Forwards the ring is address combo, tree, view and back to the combo; backwards it is reversed.
// A hidden folder bar drops the tree from the ring, and focus anywhere else counts as being in the
// view.
bool CArchiveViewerApp::cycleFocus(bool backwards)
{
    CArchiveFolderTree *tree = m_frame->tree();
    QWidget *combo = m_frame->addressCombo();
    QWidget *view = m_frame->viewHost();
    const bool foldersShown = m_frame->foldersBar()->isVisible();
    QWidget *focus = QApplication::focusWidget();
    QWidget *next = nullptr;
    // An editable combo gives the focus to its inner line edit, so its children must match too.
    if (isInside(focus, combo))
        next = backwards ? view : (foldersShown ? static_cast<QWidget *>(tree) : view);
    else if (focus == tree)
        next = backwards ? combo : view;
    else
        next = backwards ? (foldersShown ? static_cast<QWidget *>(tree) : combo) : combo;
    if (next == view && tree->viewWindow())
        next->setFocus();
    else
        next->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return true;
}

bool CArchiveViewerApp::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_frame || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    auto *widget = qobject_cast<QWidget *>(watched);
    // Keys of other windows (dialogs, menus) and of the label editors are theirs.
    if (!widget || widget->window() != m_frame.get() || QApplication::activePopupWidget()
        || m_frame->tree()->labelEdit().isEditing())
        return false;
    // Qt offers an unaccepted key to the parent widgets in turn, and the filter sees each attempt;
    // acting only for the focus widget handles the key once.
    if (watched != QApplication::focusWidget())
        return false;
    const int k = key->key();
    if (k == Qt::Key_Shift || k == Qt::Key_Control || k == Qt::Key_Alt || k == Qt::Key_Meta)
        return false;
    const Qt::KeyboardModifiers mods = key->modifiers();
    if ((k == Qt::Key_Tab || k == Qt::Key_Backtab) && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        // A key can arrive first as ShortcutOverride and then as KeyPress. Both are swallowed, but
        // only the press moves the focus, so one Tab makes one step.
        if (event->type() == QEvent::KeyPress)
            cycleFocus(k == Qt::Key_Backtab || (mods & Qt::ShiftModifier));
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    // True stops the event here; false lets the focused widget have the key.
    return m_frame->tree()->HandleKey(key, widget);
}
