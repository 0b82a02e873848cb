#pragma once
// The section service of the Duzeved Oruzoza, for code outside the desktop's
// own windows (the links library, the web login recorder): the section the
// user looks at, the default look of a new section, and adding a recording
// section. It shares the Duzeved Oruzoza's reference count. Its records are
// plain structs here (they were blocks of 32-bit pointers).

#include "desktop/objects/IDesktopObject.h"
#include "desktop/text/Guid.h"

#include <QByteArray>
#include <QString>

// {EB82B284-6F59-11D2-BBD3-00A0247CA574}
inline constexpr pf::Guid IID_IDesktopSectionService { 0xEB82B284, 0x6F59, 0x11D2, 0xBB, 0xD3, 0x00, 0xA0,
    0x24, 0x7C, 0xA5, 0x74 };

struct DefaultSectionLook
{
    pf::i32 syncCaption = 0;
    pf::i32 syncTooltip = 0;
    CGuid icon;
};

struct NewSectionRecord
{
    QString name;
    QString caption;
    QString comment;
    QString tooltip;
    QString recordingName;
    CGuid icon;
    QByteArray recording; // empty: no memory block
    pf::i32 protectedFlag = 0;
};

class IDesktopSectionService : public pf::IUnknown
{
public:
    // Borrowed interfaces; E_INVALIDARG for a null out, E_FAIL without an
    // active panel showing a section.
    virtual pf::HResult GetCurrentSection(
        IDesktopObject **cabinet, IDesktopObject **drawer, IDesktopObject **section)
        = 0;
    virtual pf::HResult GetDefaultSectionLook(DefaultSectionLook *look) = 0;
    // position: -65535 first, -65534 last, or a section of the drawer (the
    // new one goes after it); anything else last, 0 refused.
    virtual pf::HResult AddSection(
        IDesktopObject *cabinet, IDesktopObject *drawer, qintptr position, const NewSectionRecord *record)
        = 0;

protected:
    ~IDesktopSectionService() = default;
};
