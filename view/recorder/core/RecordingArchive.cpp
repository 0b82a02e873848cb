#include "view/recorder/core/RecordedAction.h"

#include "platform/core/Exception.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"

#include <QtEndian>

namespace recording_archive {

namespace {

void writeAction(pf::Archive &ar, const CRecordedAction &a)
{
    ar << pf::i32(a.version) << pf::i32(a.kind);
    ar.WriteStringBytes(a.text);
    ar.WriteStringBytes(a.framePath);
    ar.WriteStringBytes(a.formIndex);
    ar.WriteStringBytes(a.linkText);
    ar << pf::i32(a.linkTextKind) << pf::i32(a.fields.size());
    for (const CRecordedField &f : a.fields) {
        ar << pf::i32(f.version) << pf::i32(f.elementIndex);
        ar.WriteStringBytes(f.name);
        ar.WriteStringBytes(f.type);
        ar.WriteStringBytes(f.value);
        ar << pf::i32(f.number);
    }
}

int readInt(pf::Archive &ar)
{
    pf::i32 v = 0;
    ar >> v;
    return v;
}

// A count read from the data: never more records than the bytes left hold.
int readCount(pf::Archive &ar, pf::u64 smallestRecord)
{
    const int n = readInt(ar);
    if (n < 0)
        throw pf::ArchiveException(pf::ArchiveException::genericException);
    ar.requireBytes(pf::u64(n), smallestRecord);
    return n;
}

CRecordedAction readAction(pf::Archive &ar)
{
    CRecordedAction a;
    a.version = readInt(ar);
    if (a.version != 0)
        return a;
    a.kind = readInt(ar);
    a.text = ar.ReadStringBytes();
    a.framePath = ar.ReadStringBytes();
    a.formIndex = ar.ReadStringBytes();
    a.linkText = ar.ReadStringBytes();
    a.linkTextKind = readInt(ar);
    const int fields = readCount(ar, 4);
    for (int i = 0; i < fields; ++i) {
        CRecordedField f;
        f.version = readInt(ar);
        if (f.version == 0) {
            f.elementIndex = readInt(ar);
            f.name = ar.ReadStringBytes();
            f.type = ar.ReadStringBytes();
            f.value = ar.ReadStringBytes();
            f.number = readInt(ar);
        }
        a.fields.append(std::move(f));
    }
    return a;
}

} // namespace

QByteArray write(const RecordedActionList &list)
{
    pf::MemFile file;
    {
        pf::Archive ar(&file, pf::Archive::store);
        ar << pf::i32(list.archiveWord) << pf::i32(list.actions.size());
        for (const CRecordedAction &a : list.actions)
            writeAction(ar, a);
        ar.Close();
    }
    const QByteArray body = file.Detach();
    QByteArray out(4, '\0');
    qToLittleEndian(pf::u32(body.size()), out.data());
    return out + body;
}

std::optional<RecordedActionList> read(const QByteArray &plain)
{
    if (plain.size() < 4)
        return std::nullopt;
    const pf::u32 length = qFromLittleEndian<pf::u32>(plain.constData());
    if (length == 0 || length > pf::u32(plain.size() - 4))
        return std::nullopt;
    pf::MemFile file;
    file.Attach(plain.mid(4, qsizetype(length)));
    try {
        pf::Archive ar(&file, pf::Archive::load);
        RecordedActionList list;
        list.archiveWord = readInt(ar);
        const int count = readCount(ar, 4);
        for (int i = 0; i < count; ++i)
            list.actions.append(readAction(ar));
        ar.Close();
        return list;
    } catch (const pf::Exception &) {
        return std::nullopt;
    }
}

RecordedActionList withoutPasswords(RecordedActionList list)
{
    for (CRecordedAction &a : list.actions)
        for (CRecordedField &f : a.fields)
            if (f.isPassword())
                f.value.clear();
    return list;
}

bool holdsPasswords(const RecordedActionList &list)
{
    for (const CRecordedAction &a : list.actions)
        for (const CRecordedField &f : a.fields)
            if (f.isPassword() && !f.value.isEmpty())
                return true;
    return false;
}

} // namespace recording_archive
