/*
 * Stores and reloads viewer state as plain bytes, and gives viewers their default answers and
 * shared helpers. The archive carries no names or types, so a viewer must load its values in the
 * order it stored them. The frame and the owner are borrowed pointers that may be null, and the
 * helpers test them before use.
 */
#include "view/previewer/ContentViewer.h"

#include "platform/ui/menu/Menu.h"
#include "view/previewer/Previewer.h"

#include <QtEndian>

#include <cstring>

void CStateArchive::Write(const void *data, qsizetype n)
{
    m_out.append(static_cast<const char *>(data), n);
}

bool CStateArchive::Read(void *data, qsizetype n)
{
    // Compares with what is left rather than adding to the position, which could overflow. A
    // failure sticks: in a 6-byte block the first 4-byte value loads, the second finds 2 bytes and
    // fails, and each later read yields zeros too.
    if (!m_ok || n > m_size - m_pos) {
        m_ok = false;
        std::memset(data, 0, size_t(n));
        return false;
    }
    std::memcpy(data, m_data + m_pos, size_t(n));
    m_pos += n;
    return true;
}

CStateArchive &CStateArchive::operator<<(pf::u32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    Write(b, 4);
    return *this;
}

CStateArchive &CStateArchive::operator>>(pf::u32 &v)
{
    char b[4];
    Read(b, 4);
    v = qFromLittleEndian<pf::u32>(b);
    return *this;
}

CStateArchive &CStateArchive::operator<<(float v)
{
    // Copies the bit pattern into an integer, so floats share its fixed byte order on any machine.
    pf::u32 bits;
    std::memcpy(&bits, &v, 4);
    return *this << bits;
}

CStateArchive &CStateArchive::operator>>(float &v)
{
    pf::u32 bits = 0;
    *this >> bits;
    std::memcpy(&v, &bits, 4);
    return *this;
}

CContentViewer::~CContentViewer() = default;

int CContentViewer::CanShow(const QString &address, int *)
{
    return address.isEmpty() ? 2 : 0;
}

void CContentViewer::ExecMenuItem(int, int) { }

std::unique_ptr<pf::ui::Menu> CContentViewer::GetMenu()
{
    return nullptr;
}

int CContentViewer::Paint(QPainter *, const QRect &)
{
    return 0;
}

bool CContentViewer::QueryCommandState(int, int *, int *)
{
    return false;
}

std::unique_ptr<pf::ui::Menu> CContentViewer::GetExtraMenu(int)
{
    return nullptr;
}

bool CContentViewer::QueryMenuItemState(int, int, int *, int *)
{
    return false;
}

QString CContentViewer::GetTitle()
{
    return QString();
}

void CContentViewer::Deactivate()
{
    if (m_frame)
        m_frame->Invalidate();
}

int CContentViewer::SetHomePage(const QString &)
{
    return 0;
}

void CContentViewer::Move(int, int, int, int, bool) { }
void CContentViewer::ExecCommand(int) { }

bool CContentViewer::Create()
{
    return false;
}

void CContentViewer::Serialize(CStateArchive &) { }
void CContentViewer::LoadOldState(CStateArchive &) { }

int CContentViewer::ShowFile(const QString &, int *)
{
    return 0;
}

void CContentViewer::ContextMenu(QWidget *, int, int) { }
void CContentViewer::Destroy() { }

bool CContentViewer::Close()
{
    return false;
}

int CContentViewer::TranslateAccelerator(void *)
{
    return 1;
}

void CContentViewer::ReleaseStatusBar() { }
void CContentViewer::SetupStatusBar() { }
void CContentViewer::ShowViewerWindow(int) { }

void CContentViewer::SetFrame(IViewerFrame *frame)
{
    m_frame = frame;
}

IPreviewerStatusBar *CContentViewer::statusBar() const
{
    return m_frame ? m_frame->StatusBar() : nullptr;
}

QString CContentViewer::ownerAddress() const
{
    return m_owner ? m_owner->currentAddress() : QString();
}

void CContentViewer::RunContextMenu(std::unique_ptr<pf::ui::Menu> menu, QWidget *window, int x, int y)
{
    if (!menu)
        return;
    // (-1, -1) is what a menu opened from the keyboard reports. With the frame at (100, 50) the
    // menu opens at (102, 52).
    if (x == -1 && y == -1 && m_frame) {
        m_frame->ScreenOrigin(&x, &y);
        x += 2;
        y += 2;
    }
    const pf::u32 id
        = pf::ui::trackPopupMenu(*menu, pf::ui::tpm::RIGHTBUTTON | pf::ui::tpm::RETURNCMD, x, y, window);
    // The menu is destroyed before the command runs; only the number is needed from here.
    menu.reset();
    // Zero means the menu was dismissed without a choice.
    if (id != 0)
        ExecCommand(int(id));
}
