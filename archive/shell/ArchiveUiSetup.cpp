// The widget half of the library joins the model when the library loads:
// message boxes, the wait cursor, the duplicates dialog, views and icons.
#include "archive/engine/ALEntryList.h"
#include "archive/shell/ArchiveAboutPage.h"
#include "archive/shell/ArchiveContentPage.h"
#include "archive/shell/ArchiveDeleteDlg.h"
#include "archive/shell/ArchiveExtractPage.h"
#include "archive/shell/ArchiveFolder.h"
#include "archive/shell/ArchiveItemIcon.h"
#include "archive/shell/ArchiveItemPropertiesPage.h"
#include "archive/shell/ArchiveNewFolderDlg.h"
#include "archive/shell/ArchiveOperation.h"
#include "archive/shell/ArchiveProgressDialog.h"
#include "archive/shell/ArchiveShellExt.h"
#include "archive/shell/ArchiveShellView.h"
#include "archive/shell/ArchiveUiHooks.h"
#include "archive/shell/DuplicateEntryDialog.h"
#include "archive/shell/PasswordPrompt.h"
#include "platform/com/ComPtr.h"
#include "platform/dnd/ForeignData.h"
#include "platform/shell/FileIcons.h"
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

#include <new>

using namespace pf;

namespace {
// The library's own pictures: folder, open folder, error, read error.
QIcon drawIcon(int index)
{
    // Coordinates are given on a 16-unit grid and scaled by s, so one set of numbers serves both
    // sizes. At size 32, s is 2 and the folder tab that starts at 3 * s lies 6 pixels down. Index
    // 4 and 5 draw a folder, 11 a cross, and any other index an exclamation mark.
    QIcon icon;
    for (int size : { 16, 32 }) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal s = size / 16.0;
        if (index == 4 || index == 5) {
            p.setPen(QPen(QColor(0x8a, 0x6d, 0x1c), s));
            p.setBrush(QColor(0xf2, 0xc9, 0x4c));
            QPainterPath tab;
            tab.addRoundedRect(QRectF(1 * s, 3 * s, 6 * s, 3 * s), s, s);
            p.drawPath(tab);
            if (index == 5) {
                p.drawRect(QRectF(1 * s, 5 * s, 13 * s, 8 * s));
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
            p.setPen(QPen(Qt::white, 2 * s, Qt::SolidLine, Qt::RoundCap));
            if (index == 11) {
                p.drawLine(QPointF(5 * s, 5 * s), QPointF(11 * s, 11 * s));
                p.drawLine(QPointF(11 * s, 5 * s), QPointF(5 * s, 11 * s));
            } else {
                p.drawLine(QPointF(8 * s, 4 * s), QPointF(8 * s, 9 * s));
                p.drawPoint(QPointF(8 * s, 12 * s));
            }
        }
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

void registerPictures()
{
    // The flag is set after the application test, so a call made before a QGuiApplication exists
    // leaves the work to a later call. QPixmap can't be used without one.
    static bool done = false;
    if (done || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    done = true;
    const QString module = CArchiveItemIcon::modulePath();
    for (int index : { 4, 5, 10, 11 })
        shell::FileIcons::instance().registerModuleIcon(module, index, drawIcon(index));
}

// Ties the hooks to one object's lifetime: the constructor fills the shared ArchiveUiHooks and the
// destructor empties it again. The lambdas capture nothing, so they hold no state of this object.
struct Install
{
    Install()
    {
        ArchiveUiHooks &h = archiveUiHooks();
        // This static finishes construction before the enclosing Install object does, so it is
        // destroyed after it. The hooks therefore drop their pointer while the prompts still
        // exist.
        static ui::MessageBoxPrompts prompts;
        h.prompts = &prompts;
        h.beep = [](unsigned type) { ui::messageBeep(type); };
        // Qt stacks override cursors, so a call with true must be matched by one with false or the
        // wait cursor stays. Without a QApplication there is no cursor to change and the call does
        // nothing.
        h.waitCursor = [](bool on) {
            if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
                return;
            if (on)
                QApplication::setOverrideCursor(Qt::WaitCursor);
            else
                QApplication::restoreOverrideCursor();
        };
        h.duplicatesDialog = [](QWidget *owner, const QString &archivePath, ALEntryList &list) {
            CDuplicateEntryDialog dialog(archivePath, list, owner);
            // When start() returns false, no dialog is shown and the caller gets IDOK, the same
            // answer as an accepted dialog.
            if (!dialog.start())
                return ui::IDOK;
            return ui::execModal(&dialog) == QDialog::Accepted ? ui::IDOK : ui::IDCANCEL;
        };
        // The caller's string is written after acceptance alone; a canceled prompt leaves it as it
        // was.
        h.askPassword = [](QString *password) {
            CPasswordPrompt prompt(QApplication::activeWindow());
            if (ui::execModal(&prompt) != QDialog::Accepted)
                return false;
            *password = prompt.password();
            return true;
        };
        h.makeView = [](CArchiveFolder *folder, const Guid &iid, void **out) -> HResult {
            // The pictures are registered when a view or an icon is first asked for, not in the
            // constructor, because the library may load before the application object exists.
            registerPictures();
            return pf::answerNewObject(new (std::nothrow) CArchiveShellView(folder), iid, out);
        };
        h.makeShellExt = [](const Guid &iid, void **out) -> HResult {
            return pf::answerNewObject(new (std::nothrow) CArchiveShellExt(), iid, out);
        };
        // The extract and content pages both point at the caller's list, so what one page changes
        // there the other sees, and the list must outlive the sheet. The results are read while
        // the sheet is still in scope, and on cancel neither target nor password is touched.
        h.extractSheet = [](QWidget *owner, const QString &archivePath, ALEntryList &list, bool spanned,
                             int type, QString *target, QString *password) {
            ui::PropertySheet sheet(QString(), owner);
            auto *page = new CPP_ArchiveExtract;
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
            if (sheet.DoModal() != ui::IDOK)
                return ui::IDCANCEL;
            *target = page->m_strTargetDirectory;
            *password = page->m_strPassword;
            return ui::IDOK;
        };
        h.itemProperties = [](QWidget *owner, CArchiveFolder *folder, const QList<shell::IdList> &items) {
            ShowArchiveItemProperties(owner, folder, items);
        };
        h.runOperation = [](QWidget *owner, CArchiveOperation &operation) {
            return CArchiveProgressDialog::Run(owner, operation, operation.modeless());
        };
        h.widgetOf = [](QObject *owner) { return qobject_cast<QWidget *>(owner); };
        // The hook's type wants a non-const pointer, hence the cast. The object still belongs to
        // the clipboard, so callers must neither change nor delete it, nor keep it once the
        // clipboard's content changes.
        h.clipboardData = []() -> QMimeData * {
            auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
            return app ? const_cast<QMimeData *>(QGuiApplication::clipboard()->mimeData()) : nullptr;
        };
        // Returns false without a GUI application or for a null object, and leaves the clipboard
        // alone then. Otherwise the clipboard takes ownership of the exported mime object.
        h.setClipboard = [](dnd::IDataObject *object) {
            if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()) || !object)
                return false;
            QGuiApplication::clipboard()->setMimeData(dnd::exportMimeData(object));
            return true;
        };
        h.extractWholeArchive = [](QWidget *owner, const QString &archivePath) {
            UnZIPFile(owner, nullptr, QFile::encodeName(archivePath.left(259)).constData(), 0);
        };
        h.emptyClipboard = [] {
            if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
                QGuiApplication::clipboard()->clear();
        };
        h.confirmDelete
            = [](QWidget *owner, const QString &archivePath, const QString &first, int count, bool folder) {
                  CArchiveDeleteDlg dialog(owner, archivePath, first, count, folder);
                  return ui::execModal(&dialog) == QDialog::Accepted ? ui::IDOK : ui::IDCANCEL;
              };
        // A window without an archive view gives null here, and the cut then goes unmarked.
        h.markCut = [](QWidget *owner) {
            if (CArchiveShellView *view = CArchiveShellView::ViewOfWindow(owner))
                view->EnterClipboardChain();
        };
        // An empty string stands for a canceled dialog, so callers test the name and need no
        // separate result.
        h.askNewFolderName = [](QWidget *owner, CArchiveFolder *folder) {
            CArchiveNewFolderDlg dialog(owner, folder);
            return ui::execModal(&dialog) == QDialog::Accepted ? dialog.name() : QString();
        };
        h.makeItemIcon = [](const QString &name, int kind, const Guid &iid, void **out) -> HResult {
            registerPictures();
            return pf::answerNewObject(new (std::nothrow) CArchiveItemIcon(name, kind), iid, out);
        };
    }
    // Assigning a fresh ArchiveUiHooks puts all hooks back to empty, so later callers find the
    // state of a library without its widget half.
    ~Install() { archiveUiHooks() = ArchiveUiHooks(); }
};
} // namespace

// The first call builds the static object and so fills the hooks; further calls change nothing.
// Its destructor runs at program exit.
void InstallArchiveUi()
{
    static Install install;
}
