/*
 * Keeps a small state of path, location and kind, and answers a previewer's questions from it.
 * Opening, navigating and resetting all end in show, which sets the state, redraws the window if
 * there is one and then tells the site. Kind 0 is a local file or nothing, kind 1 an address. The
 * state does not depend on the window, so content can be set before the window is created.
 */
#include "desktop/panels/ui/StandInPreviewer.h"

#include "platform/com/ClassRegistry.h"
#include "platform/ui/ControlId.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMimeDatabase>
#include <QPlainTextEdit>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Limits how much of a text file is read, so a huge file does not stall the main thread or fill
// the text box.
constexpr qint64 maxTextBytes = 64 * 1024;

} // namespace

CStandInPreviewer::CStandInPreviewer()
    : pf::RefCounted(0)
{
}

CStandInPreviewer::~CStandInPreviewer()
{
    // The parent may have deleted the window already; the guarded pointer is null then and the
    // delete does nothing.
    delete m_window.data();
}

void CStandInPreviewer::RegisterClass()
{
    // The first library to register keeps the class; this one steps back.
    static pf::com::ClassRegistration<CStandInPreviewer> registration(CLSID_PreviewerObject);
}

pf::HResult CStandInPreviewer::QueryInterface(const pf::Guid &iid, void **out)
{
    return pf::queryInterfaceTable(this, iid, out, { pf::interfaceEntry<IPreviewer>(IID_IPreviewer, this) });
}

pf::HResult CStandInPreviewer::Reset()
{
    show(QString(), 0);
    return pf::S_OK;
}

pf::HResult CStandInPreviewer::SetSite(IPreviewerSite *site)
{
    // The site is borrowed, neither counted nor deleted here, so it has to be replaced or set to
    // null before it goes away.
    m_site = site;
    return pf::S_OK;
}

pf::HResult CStandInPreviewer::CloseViewer()
{
    // Only hides the window; the content stays, and a later CreateViewerWindow finds the window
    // still there.
    if (m_window)
        m_window->hide();
    return pf::S_OK;
}

pf::HResult CStandInPreviewer::SetFeatures(const std::vector<int> &codes)
{
    m_features = codes;
    return pf::S_OK;
}

bool CStandInPreviewer::CreateViewerWindow(QWidget *parent, int id)
{
    // A second call succeeds without doing anything: the window keeps its first parent and id.
    if (m_window)
        return true;
    auto *window = new QWidget(parent);
    pf::ui::setControlId(window, id);
    window->setAutoFillBackground(true);
    window->setBackgroundRole(QPalette::Base);
    window->setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(8, 8, 8, 8);
    m_heading = new QLabel(window);
    m_heading->setObjectName(QStringLiteral("previewHeading"));
    m_heading->setWordWrap(true);
    m_heading->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_picture = new QLabel(window);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->hide();
    m_text = new QPlainTextEdit(window);
    m_text->setReadOnly(true);
    m_text->hide();
    layout->addWidget(m_heading);
    layout->addWidget(m_picture, 1);
    layout->addWidget(m_text, 1);
    layout->addStretch();
    window->hide();
    // Has to be set before refreshWindow, which returns at once without a window. The refresh then
    // shows whatever was opened earlier.
    m_window = window;
    refreshWindow();
    return true;
}

void CStandInPreviewer::show(const QString &path, int kind)
{
    m_path = kind == 0 ? path : QString();
    m_kind = path.isEmpty() && kind == 0 ? 0 : kind;
    if (path.isEmpty())
        m_location.clear();
    else
        m_location = kind == 0 ? QUrl::fromLocalFile(path).toString() : path;
    refreshWindow();
    // The site is told last, so if it asks back for title or location it gets the new values.
    // Files are reported by path, addresses by location.
    if (m_site)
        m_site->SetAddress(this, m_kind == 0 ? m_path : m_location);
    if (m_site)
        m_site->SetTitle(this);
}

void CStandInPreviewer::refreshWindow()
{
    // The labels and the text box are children of the window, so their raw pointers are valid only
    // while it exists.
    if (!m_window)
        return;
    m_picture->hide();
    m_text->hide();
    if (m_location.isEmpty() || m_location.compare(QLatin1String("about:blank"), Qt::CaseInsensitive) == 0) {
        m_heading->setText(QString());
        return;
    }
    if (m_kind == 1) {
        // The heading holds markup, so names and addresses are escaped; a name containing < would
        // otherwise be read as a tag.
        m_heading->setText(
            QStringLiteral("<b>%1</b><br>Web pages show once a previewer library is installed.")
                .arg(m_location.toHtmlEscaped()));
        return;
    }
    const QFileInfo info(m_path);
    m_heading->setText(
        QStringLiteral("<b>%1</b><br>%2").arg(info.fileName().toHtmlEscaped(), m_path.toHtmlEscaped()));
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    // Images are tested first because some, such as SVG, are text types too. An image that can't
    // be read leaves just the heading.
    if (type.name().startsWith(QLatin1String("image/"))) {
        QImageReader reader(m_path);
        const QImage image = reader.read();
        if (!image.isNull()) {
            m_picture->setPixmap(QPixmap::fromImage(
                image.scaled(QSize(480, 360), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
            m_picture->show();
        }
    } else if (type.inherits(QStringLiteral("text/plain"))) {
        QFile file(m_path);
        if (file.open(QIODevice::ReadOnly)) {
            m_text->setPlainText(QString::fromUtf8(file.read(maxTextBytes)));
            m_text->show();
        }
    }
}

pf::HResult CStandInPreviewer::Open(const QString &path)
{
    show(path, 0);
    return pf::S_OK;
}

pf::HResult CStandInPreviewer::ShowWithFrames(const QString &address, const QString &, const QString &)
{
    return Navigate(address);
}

pf::HResult CStandInPreviewer::Navigate(const QString &address)
{
    // An empty address clears the view just as Reset does, since it becomes kind 0 with no path.
    show(address, address.isEmpty() ? 0 : 1);
    return pf::S_OK;
}

pf::HResult CStandInPreviewer::GetLocation(QString *location)
{
    if (!location)
        return pf::E_INVALIDARG;
    *location = m_location;
    // With nothing open the caller gets an empty string together with E_FAIL, so the result code
    // alone tells the two cases apart.
    return m_location.isEmpty() ? pf::E_FAIL : pf::S_OK;
}

// A file's title is its name without the folder, an address is its own title, and a blank page or
// no content gives an empty title with S_OK.
pf::HResult CStandInPreviewer::GetTitle(QString *title)
{
    if (!title)
        return pf::E_INVALIDARG;
    if (m_kind == 0)
        *title = m_path.isEmpty() ? QString() : QFileInfo(m_path).fileName();
    else
        *title = m_location.compare(QLatin1String("about:blank"), Qt::CaseInsensitive) == 0 ? QString()
                                                                                            : m_location;
    return pf::S_OK;
}

pf::HResult CStandInPreviewer::GetExtraText(const QString &, QString *text)
{
    if (!text)
        return pf::E_INVALIDARG;
    text->clear();
    return pf::S_OK;
}

pf::HResult CStandInPreviewer::RunCommand(int)
{
    return pf::E_NOTIMPL;
}

pf::HResult CStandInPreviewer::WebCommand(int command, int)
{
    // Commands have no effect on the view; this one is merely counted, and stopCount gives the
    // number.
    if (command == 4662)
        ++m_stops;
    return pf::S_OK;
}

pf::HResult CStandInPreviewer::BindFrame(QWidget *)
{
    return pf::S_OK;
}

pf::HResult CStandInPreviewer::Activate(bool)
{
    return pf::S_OK;
}

pf::HResult CStandInPreviewer::RecordAddress(const QString &)
{
    return pf::S_OK;
}

pf::HResult CStandInPreviewer::AttachPreviewer(IPreviewer *)
{
    return pf::S_OK;
}
