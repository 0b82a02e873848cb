// The widget half of the library joins the model when the library loads:
// message boxes, the wait cursor, the duplicates dialog, views and icons;
// and the flat exports that run operations or ask the user.
#include "archive/engine/ALEntryList.h"
#include "archive/shell/ArchiveFolder.h"
#include "archive/shell/ArchiveModule.h"
#include "archive/shell/ArchiveOperation.h"
#include "archive/shell/CompressOperation.h"
#include "archive/shell/ExtractOperation.h"
#include "archive/shell/ui/ArchiveDeleteDlg.h"
#include "archive/shell/ui/ArchiveItemIcon.h"
#include "archive/shell/ui/ArchiveNewFolderDlg.h"
#include "archive/shell/ui/ArchiveProgressDialog.h"
#include "archive/shell/ui/ArchiveShellExt.h"
#include "archive/shell/ui/ArchiveShellView.h"
#include "archive/shell/ui/ArchiveUi.h"
#include "archive/shell/ui/DuplicateEntryDialog.h"
#include "archive/shell/ui/PP_About.h"
#include "archive/shell/ui/PP_ArchItemProperties.h"
#include "archive/shell/ui/PP_ArchiveContext.h"
#include "archive/shell/ui/PP_ArchiveExtract.h"
#include "archive/shell/ui/PasswordPrompt.h"
#include "platform/com/ComPtr.h"
#include "platform/dnd/DataHelpers.h"
#include "platform/dnd/ForeignData.h"
#include "platform/shell/gui/Execute.h"
#include "platform/shell/gui/FileIcons.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageBoxPrompts.h"
#include "platform/ui/ModalResponder.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QProcess>

#include <cstring>
#include <exception>
#include <memory>
#include <new>

using namespace pf;

namespace {
// The library's own pictures: folder, open folder, error, read error.
QIcon drawIcon(int index)
{
    // Index 4 gives the closed folder, 5 the open one, 11 a disc with a cross, and any other index
    // a disc with an exclamation mark.
    QIcon icon;
    for (int size : { 16, 32 }) {
        QPixmap pm(size, size);
        // A new pixmap has undefined contents, so it is cleared before anything is painted.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // Shapes are laid out on a grid of 16 units. At 32 pixels s is 2, so the closed folder's
        // body of 14 by 8.5 units becomes 28 by 17 pixels and the pen doubles with it.
        const qreal s = size / 16.0;
        if (index == 4 || index == 5) {
            p.setPen(QPen(QColor(0x8a, 0x6d, 0x1c), s));
            p.setBrush(QColor(0xf2, 0xc9, 0x4c));
            QPainterPath tab;
            tab.addRoundedRect(QRectF(1 * s, 3 * s, 6 * s, 3 * s), s, s);
            p.drawPath(tab);
            if (index == 5) {
                p.drawRect(QRectF(1 * s, 5 * s, 13 * s, 8 * s));
                // The lighter lid is painted after the body so that it covers the body's lower
                // part.
                p.setBrush(QColor(0xf8, 0xdd, 0x84));
                const QPointF lid[]
                    = { { 3 * s, 8 * s }, { 15 * s, 8 * s }, { 13 * s, 13 * s }, { 1 * s, 13 * s } };
                p.drawPolygon(lid, 4);
            } else {
                p.drawRoundedRect(QRectF(1 * s, 5 * s, 14 * s, 8.5 * s), s, s);
            }
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(index == 11 ? QColor(0xc0, 0x5a, 0x00) : QColor(0xc6, 0x28, 0x28));
            p.drawEllipse(QRectF(1 * s, 1 * s, 14 * s, 14 * s));
            // Round caps also turn the single point of the exclamation mark into a round dot two
            // units wide.
            p.setPen(QPen(Qt::white, 2 * s, Qt::SolidLine, Qt::RoundCap));
            if (index == 11) {
                p.drawLine(QPointF(5 * s, 5 * s), QPointF(11 * s, 11 * s));
                p.drawLine(QPointF(11 * s, 5 * s), QPointF(5 * s, 11 * s));
            } else {
                p.drawLine(QPointF(8 * s, 4 * s), QPointF(8 * s, 9 * s));
                p.drawPoint(QPointF(8 * s, 12 * s));
            }
        }
        // The painter has to let go of the pixmap before the icon takes it.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

void registerPictures()
{
    // Pixmaps need a GUI application. The flag is set only once there is one, so a call that comes
    // too early does not use up the single registration.
    static bool done = false;
    if (done || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    done = true;
    const QString module = CArchiveItemIcon::modulePath();
    for (int index : { 4, 5, 10, 11 })
        shell::FileIcons::instance().registerModuleIcon(module, index, drawIcon(index));
}

// The library's own user interface and the classes registered with it, for
// as long as the library is loaded.
struct Library
{
    // The order of these members matters: the registrations are built with a reference to ui, so
    // ui must be constructed before them and destroyed after them.
    CArchiveUi ui;
    ArchiveModule::ClassRegistrations classes { ui };
};

Library &library()
{
    // Built on the first call, so an export called early still gets a finished object, and later
    // calls share the same one.
    static Library instance;
    return instance;
}

// The library joins its classes to its widget half as soon as it loads.
[[maybe_unused]] const bool g_installed = [] {
    // Nobody needs the value; the initialiser is there for its side effect, which runs with the
    // library's static initialisation.
    InstallArchiveUi();
    return true;
}();
} // namespace

void CArchiveUi::waitCursor(bool on)
{
    // Qt keeps override cursors on a stack, so each call with true must be matched by one with
    // false. Without a widget application there is no cursor to change and both calls do nothing.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void CArchiveUi::beep(unsigned type)
{
    ui::messageBeep(type);
}

int CArchiveUi::duplicatesDialog(QWidget *owner, const QString &archivePath, ALEntryList &list)
{
    CDuplicateEntryDialog dialog(archivePath, list, owner);
    // When start() returns false the modal loop is skipped and the caller gets the same IDOK as
    // after an accepted dialog.
    if (!dialog.start())
        return ui::IDOK;
    return ui::execModal(&dialog) == QDialog::Accepted ? ui::IDOK : ui::IDCANCEL;
}

bool CArchiveUi::askPassword(QString *password)
{
    CPasswordPrompt prompt(QApplication::activeWindow());
    // On cancel *password is left untouched, so callers must go by the return value and not by the
    // text.
    if (ui::execModal(&prompt) != QDialog::Accepted)
        return false;
    *password = prompt.password();
    return true;
}

HResult CArchiveUi::makeView(CArchiveFolder *folder, const Guid &iid, void **out)
{
    // Done before the object exists, so that the library's icons can already be looked up when the
    // view first asks for one.
    registerPictures();
    // When memory runs out, the nothrow form hands answerNewObject a null pointer instead of
    // throwing across the HResult interface.
    return pf::answerNewObject(new (std::nothrow) CArchiveShellView(folder), iid, out);
}

HResult CArchiveUi::makeShellExt(const Guid &iid, void **out)
{
    return pf::answerNewObject(new (std::nothrow) CArchiveShellExt(*this), iid, out);
}

int CArchiveUi::extractSheet(QWidget *owner, const QString &archivePath, ALEntryList &list, bool spanned,
    int type, QString *target, QString *password)
{
    // The extract and context pages point at the caller's entry list, which must therefore outlive
    // DoModal. The extract page is read after DoModal returns, so it has to exist until the
    // results are copied out.
    ui::PropertySheet sheet(QString(), owner);
    auto *page = new CPP_ArchiveExtract;
    // "/home/u/a.zip" is split into the directory "/home/u" and the name "a.zip"; a relative path
    // is first resolved against the current directory.
    page->m_strDirectory = QFileInfo(archivePath).absolutePath();
    page->m_strArchiveName = QFileInfo(archivePath).fileName();
    page->m_nMultiVolume = spanned;
    page->m_nArchiveType = type;
    page->m_pEntries = &list;
    auto *content = new CPP_ArchiveContext;
    content->m_pEntries = &list;
    sheet.AddPage(page);
    sheet.AddPage(content);
    sheet.AddPage(new CPP_About);
    // The target and password outputs are written only after OK; any other ending leaves the
    // caller's strings as they were.
    if (sheet.DoModal() != ui::IDOK)
        return ui::IDCANCEL;
    *target = page->m_strTargetDirectory;
    *password = page->m_strPassword;
    return ui::IDOK;
}

void CArchiveUi::itemProperties(QWidget *owner, CArchiveFolder *folder, const QList<shell::IdList> &items)
{
    ShowArchiveItemProperties(owner, folder, items);
}

int CArchiveUi::runOperation(QWidget *owner, CArchiveOperation &operation)
{
    // The operation itself says whether its dialog is modeless, so SetModeless has to be called
    // before the operation is run.
    return CArchiveProgressDialog::Run(owner, operation, operation.modeless());
}

QWidget *CArchiveUi::widgetOf(QObject *owner)
{
    // Gives null for an owner that is null or not a widget.
    return qobject_cast<QWidget *>(owner);
}

QMimeData *CArchiveUi::clipboardData()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    // The clipboard keeps ownership of the data. The cast only fits the interface: callers must
    // not change or delete the object, nor hold it past the next clipboard change.
    return app ? const_cast<QMimeData *>(QGuiApplication::clipboard()->mimeData()) : nullptr;
}

bool CArchiveUi::setClipboard(dnd::IDataObject *object)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()) || !object)
        return false;
    // The clipboard takes ownership of the exported mime data.
    QGuiApplication::clipboard()->setMimeData(dnd::exportMimeData(object));
    return true;
}

void CArchiveUi::extractWholeArchive(QWidget *owner, const QString &archivePath)
{
    // The encoded name is a temporary that ends with this statement, so its pointer is good only
    // during the call.
    CArchiveShellExt::DecompressFile(*this, owner, QFile::encodeName(archivePath.left(259)).constData());
}

void CArchiveUi::emptyClipboard()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::clipboard()->clear();
}

int CArchiveUi::confirmDelete(
    QWidget *owner, const QString &archivePath, const QString &first, int count, bool folder)
{
    CArchiveDeleteDlg dialog(owner, archivePath, first, count, folder);
    // Closing the dialog in any way other than accepting it counts as IDCANCEL.
    return ui::execModal(&dialog) == QDialog::Accepted ? ui::IDOK : ui::IDCANCEL;
}

void CArchiveUi::markCut(QWidget *owner)
{
    // The cut is noted by the view that belongs to the owner window; an owner without a view is
    // passed over.
    if (CArchiveShellView *view = CArchiveShellView::ViewOfWindow(owner))
        view->EnterClipboardChain();
}

int CArchiveUi::execute(const QString &target, const QString &verb, const QString &args, const QString &dir)
{
    // The argument string is split the way a command line is: -a "b c" becomes the two arguments
    // -a and b c.
    return shell::execute(target, verb, QProcess::splitCommand(args), dir, &m_prompts);
}

QString CArchiveUi::askNewFolderName(QWidget *owner, CArchiveFolder *folder)
{
    CArchiveNewFolderDlg dialog(owner, folder);
    // An empty string stands for cancel, and CArchiveShellView::NewFolder creates nothing when it
    // gets one.
    return ui::execModal(&dialog) == QDialog::Accepted ? dialog.name() : QString();
}

HResult CArchiveUi::makeItemIcon(const QString &name, int kind, const Guid &iid, void **out)
{
    registerPictures();
    return pf::answerNewObject(new (std::nothrow) CArchiveItemIcon(name, kind), iid, out);
}

void InstallArchiveUi()
{
    // May be called again at no cost, since library() builds its object only once.
    library();
}

#define VR_EXPORT __attribute__((visibility("default")))

extern "C" {

VR_EXPORT int AppendToArchive(QObject *owner, const char *archivePath, QMimeData *data, int move)
{
    if (!archivePath || !*archivePath || !data)
        return 0;
    try {
        QString list;
        int kind = 0;
        // The COM wrapper lives only for this statement; kind and list carry the result out of it.
        // Without a data object kind stays 0 and the call ends below.
        if (const auto object = pf::ComPtr<dnd::IDataObject>::adopt(dnd::dataObjectFor(data)))
            kind = dnd::GetDroppedFileList(object.get(), 1, &list);
        QList<QByteArray> sources;
        // Names are separated by null characters. "/a", null, "/b", null, null gives two sources,
        // because the empty parts made by the closing nulls are skipped.
        for (const QString &n : list.split(QChar(0), Qt::SkipEmptyParts))
            sources.push_back(QFile::encodeName(n));
        if (kind == 0 || sources.isEmpty())
            return 0;
        auto op = std::make_unique<CCompressOperation>(library().ui);
        if (!op->SetupAdd(kind, sources, QByteArray(), QFile::decodeName(archivePath), QString(), move != 0))
            return 0;
        // Has to come before the next line, which moves the operation away.
        op->SetModeless(true);
        return StartArchiveOperation(owner, std::move(op)) ? 1 : 0;
    } catch (const std::exception &) {
        // No exception may leave through a C entry point, so it becomes the same 0 as refused
        // input.
        return 0;
    }
}

VR_EXPORT int ExtractFromArchive(QObject *owner, const char *archivePath, const char *items,
    const char *baseFolder, const char *destination, int move)
{
    try {
        auto op = std::make_unique<CExtractOperation>(library().ui);
        QList<QByteArray> names;
        if (items)
            for (const char *p = items; *p; p += std::strlen(p) + 1)
                names.push_back(QByteArray(p));
        // Null items and an empty list are kept apart: null passes no list at all, while a string
        // that starts with its closing null passes a list with no names.
        if (!op->SetupExtract(archivePath ? QFile::decodeName(archivePath) : QString(),
                items ? &names : nullptr, QString(), 1, baseFolder ? QByteArray(baseFolder) : QByteArray(),
                destination ? QFile::decodeName(destination) : QString(), move != 0))
            return 1;
        op->SetModeless(true);
        StartArchiveOperation(owner, std::move(op));
        return 1;
    } catch (const std::exception &) {
        return 0;
    }
}

// The typed password, UTF-8, in a buffer of the library that the next call
// overwrites; null when the user cancelled.
VR_EXPORT const char *TestPassword()
{
    static char buffer[128];
    // Clearing first removes the previous password even if the user cancels now, and it supplies
    // the closing null, as at most 127 bytes are copied in.
    std::memset(buffer, 0, sizeof buffer);
    try {
        QString text;
        if (!library().ui.askPassword(&text))
            return nullptr;
        QByteArray bytes = text.toUtf8();
        // At most 127 bytes, never half a character.
        qsizetype n = text.size();
        // Shortens by characters and encodes again until the bytes fit. 64 letters of two bytes
        // each make 128 bytes; one pass leaves 63 letters in 126 bytes.
        while (bytes.size() > qsizetype(sizeof buffer) - 1 && n > 0) {
            --n;
            // A character outside the basic plane takes two UTF-16 units. When its second unit has
            // been dropped the first must go too: 32 such characters are 64 units and 128 bytes,
            // and one pass leaves 62 units in 124 bytes.
            if (n > 0 && text.at(n - 1).isHighSurrogate())
                --n;
            bytes = text.left(n).toUtf8();
        }
        std::memcpy(buffer, bytes.constData(), size_t(bytes.size()));
        return buffer;
    } catch (const std::exception &) {
        return nullptr;
    }
}

// The entry that stands for rundll32's.
VR_EXPORT void UnZIPFile(QWidget *owner, void *, const char *commandLine, int)
{
    // The unnamed parameters are ignored and only keep the shape of the entry.
    try {
        CArchiveShellExt::DecompressFile(library().ui, owner, commandLine);
    } catch (const std::exception &) {
        // Nothing crosses the entry point.
    }
}

} // extern "C"
