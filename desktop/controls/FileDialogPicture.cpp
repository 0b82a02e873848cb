/*
 * Adds a side panel to the program's file dialog that previews the highlighted picture and passes
 * it to the owner's receiver. Selection and folder signals reach OnSelectionChanged, which fills
 * m_current and m_picture; paintPreview and handOver work from these two. An empty m_current means
 * no file is chosen, so nothing is drawn or handed over. OnAdd hands over and leaves the dialog
 * open, while accept hands over and closes it.
 */
#include "desktop/controls/FileDialogPicture.h"

#include "desktop/controls/PaintedFrame.h"

#include "platform/ui/ControlId.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QImageReader>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

QString &CFileDialogPicture::lastFolder()
{
    // Initialised on the first call only. The reference lets OnSelectionChanged write the folder
    // back, so the next dialog starts there.
    static QString folder = QDir::currentPath();
    return folder;
}

CFileDialogPicture::CFileDialogPicture(Receiver receiver, int modeFlags, QWidget *parent)
    : CFileDialogEx(true, QString(), QString(), CFileDialogEx::OFN_OVERWRITEPROMPT,
        QStringLiteral(
            "All Graphics (.bmp;.jpg;.gif)|*.bmp;*.jpg;*.gif|Windows Bitmap (.bmp)|*.bmp|JPEG File "
            "Interchange Format (.jpg)|*.jpg|Graphics Interchange Format (.gif)|*.gif|"),
        parent)
    , m_receiver(std::move(receiver))
    , m_mode(modeFlags)
{
    setWindowTitle(QStringLiteral("Add Bitmap"));
    setLabelText(QFileDialog::Accept, QStringLiteral("OK"));
    setFileMode(QFileDialog::ExistingFile);
    setDirectory(lastFolder());
    auto *side = new QWidget(this);
    auto *box = new QVBoxLayout(side);
    auto *preview = new CPaintedFrame(side);
    preview->paint = [this](QPainter &p, const QRect &r) { paintPreview(p, r); };
    m_preview = preview;
    pf::ui::setControlId(m_preview, IDC_PREVIEW);
    m_preview->setMinimumSize(160, 120);
    preview->setFrameShape(QFrame::StyledPanel);
    box->addWidget(m_preview, 1);
    m_placement = new QComboBox(side);
    pf::ui::setControlId(m_placement, IDC_PLACEMENT);
    m_placement->addItems({ QStringLiteral("Tile"), QStringLiteral("Normal"), QStringLiteral("Center"),
        QStringLiteral("Stretch"), QStringLiteral("Stretch Proportionally") });
    box->addWidget(m_placement);
    m_add = new QPushButton(QStringLiteral("&Add"), side);
    pf::ui::setControlId(m_add, IDC_ADD);
    m_add->setEnabled(false);
    m_add->setVisible(!(m_mode & ModeReplace));
    box->addWidget(m_add);
    // The panel gets a new last column that spans all rows of the dialog's grid.
    if (auto *grid = qobject_cast<QGridLayout *>(layout()))
        grid->addWidget(side, 0, grid->columnCount(), grid->rowCount(), 1);
    // Connected after addItems, so filling the box does not run this. The first entry (Tile)
    // agrees with the initial m_previewMode of 4; index 3 (Stretch) gives 8, and index -1 is
    // clamped to Tile.
    connect(m_placement, &QComboBox::currentIndexChanged, this, [this](int i) {
        static const int modes[] = { 4, 1, 2, 8, 16 };
        m_previewMode = modes[std::clamp(i, 0, 4)];
        m_preview->update();
    });
    connect(this, &QFileDialog::currentChanged, this, &CFileDialogPicture::OnSelectionChanged);
    connect(this, &QFileDialog::directoryEntered, this, &CFileDialogPicture::OnSelectionChanged);
    connect(m_add, &QPushButton::clicked, this, &CFileDialogPicture::OnAdd);
}

void CFileDialogPicture::OnSelectionChanged(const QString &path)
{
    if (path == m_current)
        return;
    const QFileInfo fi(path);
    // Dropped before the checks, so a folder, a missing file or another extension cannot keep the
    // previous picture.
    m_picture = QImage();
    if (fi.isDir() || !fi.exists()) {
        if (fi.isDir())
            lastFolder() = fi.absoluteFilePath();
        m_current.clear();
    } else {
        lastFolder() = fi.absolutePath();
        const QString ext = fi.suffix().toLower();
        if (ext == QLatin1String("bmp") || ext == QLatin1String("gif") || ext == QLatin1String("jpg")) {
            QImageReader reader(path);
            m_picture = reader.read(); // a broken file leaves the preview empty
        }
        // Set even when no image was read: Add is enabled for any existing file, and the receiver
        // must accept a null picture.
        m_current = fi.absoluteFilePath();
    }
    m_preview->update();
    m_add->setEnabled(!m_current.isEmpty());
}

void CFileDialogPicture::setPreviewPainter(PreviewPainter painter)
{
    m_previewPainter = std::move(painter);
    m_preview->update();
}

void CFileDialogPicture::paintPreview(QPainter &p, const QRect &target) const
{
    if (m_current.isEmpty())
        return;
    if (m_previewPainter) {
        m_previewPainter(p, target, m_current, m_previewMode);
        return;
    }
    if (m_picture.isNull())
        return;
    const QImage scaled = m_picture.scaled(target.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    p.drawImage(target.center() - QPoint(scaled.width() / 2, scaled.height() / 2), scaled);
}

QImage CFileDialogPicture::previewImage() const
{
    return m_preview->grab().toImage();
}

void CFileDialogPicture::handOver()
{
    if (m_current.isEmpty())
        return;
    // Replace wins when both flags are set: flags 3 give mode 2, flags 0 or 1 give mode 1.
    if (m_receiver)
        m_receiver(m_current, m_picture, (m_mode & ModeReplace) ? ModeReplace : ModeAdd);
    m_add->setEnabled(false);
}

void CFileDialogPicture::OnAdd()
{
    handOver();
    // Forgets the file, so selecting it again counts as a change and enables Add once more.
    m_current.clear();
}

void CFileDialogPicture::accept()
{
    // Takes the confirmed file again, whatever the last signal carried, so that m_current and
    // m_picture match it before handOver.
    const QStringList files = selectedFiles();
    if (!files.isEmpty() && QFileInfo(files.first()).isFile())
        OnSelectionChanged(files.first());
    handOver();
    QDialog::accept();
}

int CFileDialogPicture::DoModal()
{
    return CFileDialogEx::DoModal();
}
