#include "links/core/DataFile.h"

#include "desktop/file/ChecksumFile.h"
#include "links/core/HostStorage.h"
#include "links/core/IconFiles.h"
#include "links/core/LinkFileHeader.h"
#include "links/core/LinkModule.h"
#include "links/core/LinkText.h"
#include "links/core/LinkUtilities.h"
#include "links/core/NodeData.h"
#include "links/core/SF_Node.h"
#include "platform/core/SystemError.h"
#include "platform/serial/Archive.h"
#include "platform/serial/DiskFile.h"
#include "strings/VrLink.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace {

constexpr int bufferSize = 4096;
constexpr pf::u32 codeMissing = 0x80070001;
constexpr pf::u32 codeNotOpened = 0x80070002;
constexpr pf::u32 codeUnreadable = 0x80070003;
constexpr pf::u32 codeVersion = 0x80070005;
constexpr pf::u32 codeCorrupted = 0x80070006;

void say(QString *message, int textId, const QString &path)
{
    if (message)
        *message = links::linkString(textId, { path });
}

void sayText(QString *message, const QString &text)
{
    if (message)
        *message = text;
}

} // namespace

// A file without a header is read only when it begins as a record list:
// a count, then the class tag of "CNodeObj" (or the count 0 and no more).
bool DataFileBeginsAsRecordList(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 contentLength = file.size() - 4;
    const QByteArray head = file.read(24);
    qsizetype at = 2;
    if (head.size() < 2)
        return false;
    pf::u32 count = qFromLittleEndian<pf::u16>(head.constData());
    if (count == 0xFFFF) {
        if (head.size() < 6)
            return false;
        count = qFromLittleEndian<pf::u32>(head.constData() + 2);
        at = 6;
    }
    if (count == 0)
        return contentLength == at;
    static const QByteArray tag = QByteArray::fromHex("FFFF01000800") + QByteArray("CNodeObj");
    return head.mid(at, tag.size()) == tag;
}

pf::u32 ValidateDataFile(const QString &path, QString *message)
{
    if (message)
        message->clear();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isDir()) {
        say(message, IDS_FILE_DOES_NOT_EXIST, path);
        return codeMissing;
    }
    CChecksumFile file;
    pf::FileException error(pf::FileException::none);
    if (!file.Open(path, pf::DiskFile::modeRead | pf::DiskFile::shareDenyNone, &error)) {
        sayText(message, error.message());
        return codeNotOpened;
    }
    if (file.GetLength() < 12) {
        file.Abort();
        return 1;
    }
    pf::u32 words[3] = {};
    try {
        pf::u8 bytes[12];
        if (file.Read(bytes, 12) != 12)
            throw pf::FileException(pf::FileException::endOfFile, 0, path);
        for (int i = 0; i < 3; ++i)
            words[i] = qFromLittleEndian<pf::u32>(bytes + 4 * i);
    } catch (const pf::Exception &e) {
        file.Abort();
        sayText(message, e.message());
        return codeUnreadable;
    }
    if (words[0] != CLinkFileHeader::kMagic && words[0] != CLinkFileHeader::kExportMagic) {
        file.Abort();
        say(message, IDS_FILE_INCORRECT_VERSION, path);
        return 1;
    }
    bool sumRight = false;
    try {
        sumRight = file.VerifyFileChecksum();
    } catch (const pf::Exception &) {
        sumRight = false;
    }
    file.Abort();
    if (!sumRight) {
        say(message, IDS_FILE_CORRUPTED, path);
        return codeCorrupted;
    }
    const pf::u32 version = words[1];
    const pf::u32 flags = words[2];
    if ((version == 0 && flags <= 1) || ((version == 1 || version == 2) && flags == 0))
        return 0;
    say(message, IDS_FILE_INCORRECT_VERSION, path);
    return codeVersion;
}

pf::u32 CreateDataFile(const QString &path, QString *message)
{
    if (message)
        message->clear();
    if (QFileInfo::exists(path)) {
        say(message, IDS_FILE_ALREADY_EXISTS, path);
        return codeMissing;
    }
    CLinkFileHeader header;
    if (header.SetDescription(IDS_DATA_FILE_DESCRIPTION) != 0)
        return codeNotOpened;
    CChecksumFile file;
    pf::FileException error(pf::FileException::none);
    if (!file.Open(path, pf::DiskFile::modeCreate | pf::DiskFile::modeWrite | pf::DiskFile::shareDenyWrite,
            &error)) {
        sayText(message, error.message());
        return codeNotOpened;
    }
    try {
        pf::Archive ar(&file, pf::Archive::store, bufferSize);
        header.Serialize(ar);
        ar.WriteCount(0);
        ar.Close();
        file.Close();
    } catch (const pf::Exception &e) {
        file.Abort();
        // The file did not exist before: no half-made file is left.
        QFile::remove(path);
        sayText(message, e.message());
        return codeNotOpened;
    }
    return 0;
}

bool ReadDataFileRecords(const QString &path)
{
    LinkModule *module = LinkModule::current();
    if (!module)
        return false;
    module->recordList.clear();
    QString message;
    const pf::u32 validation = ValidateDataFile(path, &message);
    if (pf::i32(validation) < 0) {
        const int textId = validation == codeMissing ? IDS_FILE_DOES_NOT_EXIST
            : validation == codeCorrupted            ? IDS_FILE_CORRUPTED
            : validation == codeVersion              ? IDS_FILE_INCORRECT_VERSION
                                                     : 0;
        ShowErrorMessage(nullptr, -1, message, textId);
        return false;
    }
    pf::DiskFile file;
    pf::FileException error(pf::FileException::none);
    if (!file.Open(path, pf::DiskFile::modeRead | pf::DiskFile::shareDenyNone, &error)) {
        if (error.cause() == pf::FileException::fileNotFound || error.cause() == pf::FileException::badPath)
            return true;
        ShowErrorMessage(nullptr, error.osError(), links::linkString(IDS_CANNOT_OPEN_FILE, { path }),
            IDS_CANNOT_OPEN_FILE);
        return false;
    }
    if (validation == 1 && !DataFileBeginsAsRecordList(path)) {
        ShowErrorMessage(
            nullptr, -1, links::linkString(IDS_FILE_INCORRECT_VERSION, { path }), IDS_FILE_INCORRECT_VERSION);
        return false;
    }
    try {
        pf::Archive ar(&file, pf::Archive::load, bufferSize);
        if (validation == 0) {
            CLinkFileHeader header;
            header.Serialize(ar);
        }
        ReadNodeRecordList(ar, module->recordList);
        ar.Close();
    } catch (const pf::Exception &e) {
        module->recordList.clear();
        ShowErrorMessage(nullptr, -1, e.message());
        return false;
    }
    return true;
}

pf::HResult ConvertToStreamVersion(const QString &dataFilePath, const QString &iconFolder, IHostBrowser *host)
{
    LinkModule *module = LinkModule::current();
    NodeData *root = module ? module->root() : nullptr;
    if (!root)
        return pf::E_FAIL;
    if (!host)
        host = module->g_pHostBrowser;
    // The tree about to be written is the whole of what the user converts.
    module->saveRefused = false;
    if (dataFilePath.isEmpty()) {
        root->RemoveAllChildren(true);
        const bool saved = SaveTreeToHostStorage(nullptr, host);
        module->g_bTreeDirty = true;
        return saved ? pf::S_OK : pf::E_FAIL;
    }
    if (!ReadDataFileRecords(dataFilePath) && QFileInfo::exists(dataFilePath))
        return pf::E_FAIL;
    root->RemoveAllChildren(true);
    const bool built = root->CreateNodesFromList(module->recordList, nullptr, nullptr);
    module->recordList.clear();
    if (!built)
        return pf::E_FAIL;
    // The root's kept item IDs name the nodes just replaced.
    if (CSF_Node *top = CSF_Node::fromData(root))
        top->ForgetItemList();
    if (!SaveTreeToHostStorage(nullptr, host))
        return pf::E_FAIL;
    module->g_bTreeDirty = true;
    if (!iconFolder.isEmpty() && QFileInfo(iconFolder).isDir() && !StoreIconFiles(host, iconFolder))
        return pf::E_FAIL;
    if (!ExtractIconFiles(host))
        return pf::E_FAIL;
    return pf::S_OK;
}
