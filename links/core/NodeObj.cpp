#include "links/core/NodeObj.h"

#include "desktop/text/Guid.h"
#include "links/core/LinkLibrary.h"
#include "links/core/LinkModule.h"
#include "links/core/LinkText.h"
#include "links/core/LinkUtilities.h"
#include "links/core/TreeProgress.h"
#include "platform/core/OleDate.h"
#include "platform/serial/Archive.h"
#include "strings/VrLink.h"

#include <QFileInfo>
#include <QSet>

PF_IMPLEMENT_SERIAL(CNodeObj, pf::Serializable, 1)

namespace {

constexpr QLatin1StringView javascriptPrefix("javascript:");
constexpr pf::u16 writtenVersion = 0x09;

void readData(pf::Archive &ar, QByteArray &data)
{
    pf::u32 length = 0;
    ar >> length;
    // A length beyond the bytes left is damage, not a reason to allocate.
    data = ar.readBytes(length);
    if (data.size() != qsizetype(length))
        throw pf::ArchiveException(pf::ArchiveException::endOfFile);
}

} // namespace

CNodeObj::CNodeObj()
    : m_guidNode(pf::Guid::createNew())
{
    m_dtCreated = m_dtModified = m_dtThird = pf::oleDateNow();
}

void CNodeObj::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        const pf::u16 t = type();
        ar << pf::u16((writtenVersion << 8) | t);
        ar << m_strPath << m_strName << m_strComment;
        links::writeLocation(ar, t, m_strLocation);
        ar << m_strScript << m_strTitle << m_strFeedText << m_strExtra1 << m_strExtra2;
        links::writeGuid(ar, m_guidNode);
        links::writeGuid(ar, m_guidIcon);
        links::writeGuid(ar, m_guidLogin);
        ar << m_dtCreated << m_dtModified << m_dtThird;
        ar << pf::u32(m_data.size());
        ar.Write(m_data.constData(), pf::u32(m_data.size()));
        return;
    }

    pf::u16 word = 0;
    ar >> word;
    const int version = word >> 8;
    pf::u16 t = links::typeOf(word);
    if (t == links::nodeReadAsLink)
        t = links::nodeLinkFolder;
    m_wType = t;
    ar >> m_strPath >> m_strName >> m_strComment;
    m_strLocation = links::readLocation(ar, t);

    const auto readGuidsAndDates = [&](bool withLogin) {
        links::readGuid(ar, m_guidNode);
        links::readGuid(ar, m_guidIcon);
        if (withLogin)
            links::readGuid(ar, m_guidLogin);
        ar >> m_dtCreated >> m_dtModified >> m_dtThird;
    };
    switch (version) {
    case 0x00:
        m_guidNode = pf::Guid::createNew();
        m_guidIcon = pf::Guid();
        m_dtCreated = m_dtModified = m_dtThird = pf::oleDateNow();
        break;
    case 0x01:
        readGuidsAndDates(false);
        m_strScript = GetJavascriptPart(m_strLocation);
        m_strLocation = StripJavascript(m_strLocation);
        break;
    case 0x02:
        ar >> m_strScript >> m_strTitle;
        m_strTitle.clear();
        readGuidsAndDates(false);
        break;
    case 0x05:
        ar >> m_strScript >> m_strTitle;
        readGuidsAndDates(false);
        break;
    case 0x06:
    case 0x07:
    case 0x08:
    case 0x09:
        ar >> m_strScript >> m_strTitle >> m_strFeedText >> m_strExtra1 >> m_strExtra2;
        if (version == 0x08)
            (void)ar.ReadString(); // a tenth text, dropped
        readGuidsAndDates(version == 0x09);
        if (version >= 0x07)
            readData(ar, m_data);
        break;
    default: // 0x03, 0x04 and 0x0A on carry nothing more
        break;
    }
    m_nLevel = pf::u16(CountPathLevels(m_strPath));
    // A path of old files names the root "VelunorTree".
    static const QString oldRoot = QStringLiteral("VelunorTree");
    if (m_strPath.startsWith(oldRoot)
        && (m_strPath.size() == oldRoot.size() || m_strPath.at(oldRoot.size()) == u'\\'))
        m_strPath = QString::fromUtf16(links::rootName) + m_strPath.mid(oldRoot.size());
}

void WriteNodeRecordList(pf::Archive &ar, const NodeRecordList &list)
{
    ar.WriteCount(pf::u32(list.size()));
    for (const auto &record : list)
        ar.WriteObject(record.get());
}

void ReadNodeRecordList(pf::Archive &ar, NodeRecordList &list)
{
    const pf::u32 count = ar.ReadCount();
    // Each element takes at least its 16-bit tag.
    ar.requireBytes(count, 2);
    QSet<const pf::Serializable *> seen;
    for (pf::u32 i = 0; i < count; ++i) {
        pf::Serializable *object = ar.ReadObject(&CNodeObj::classInfo);
        if (!object)
            continue;
        // A repeated object would be owned twice.
        if (seen.contains(object))
            throw pf::ArchiveException(pf::ArchiveException::badIndex);
        seen.insert(object);
        list.emplace_back(static_cast<CNodeObj *>(object));
    }
}

int CountPathLevels(const QString &text)
{
    int levels = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) == u'\\')
            ++levels;
    }
    return levels;
}

QString GetJavascriptPart(const QString &text)
{
    const qsizetype at = text.indexOf(javascriptPrefix);
    return at < 0 ? QString() : text.mid(at);
}

QString StripJavascript(const QString &text)
{
    const qsizetype at = text.indexOf(javascriptPrefix);
    if (at < 0)
        return text;
    return at == 0 ? QString() : text.left(at - 1);
}

bool IsJavascriptLocation(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return QStringView(text).mid(i).startsWith(javascriptPrefix);
}

bool AddNodeRecordToList(std::unique_ptr<CNodeObj> record, NodeRecordList &list, bool checkIcon)
{
    if (!record)
        return false;
    if (checkIcon && !record->m_guidIcon.isNull()) {
        const QString folder = GetIconCacheFolder();
        const QString key = CGuid(record->m_guidIcon).Format();
        if (folder.isEmpty() || !QFileInfo::exists(folder + u'/' + key + QStringLiteral(".ico")))
            record->m_guidIcon = pf::Guid();
    }
    const pf::Guid login = record->m_guidLogin;
    list.push_back(std::move(record));
    LinkModule *module = LinkModule::current();
    if (ITreeProgress *progress = module ? module->progress : nullptr) {
        if (progress->GetMode() == ITreeProgress::countedExport) {
            if (progress->GetPos() >= progress->GetUpper())
                progress->SetRange(progress->GetLower(), progress->GetUpper());
            progress->SetPos(progress->GetPos() + 1);
        } else if (progress->GetMode() == ITreeProgress::countedImport) {
            progress->SetInfoText(links::formatNumbers(
                links::linkString(IDS_ITEMS_IMPORTED), { progress->GetPos(), progress->GetUpper() }));
        }
    }
    if (module && &list == &module->recordList)
        TellLoginUse(login, true);
    return true;
}
