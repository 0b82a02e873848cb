#pragma once
// The alias records of the Alias Manager: a user alias names a folder; a
// removable-medium alias names one medium by its volume serial and stands
// for the root of wherever the medium is mounted now. The id pool records
// which user-alias ids are taken (it is stored and read unchanged).
//
// Alias record: byte 1; name; comment; value; byte 1; a removable medium
// then adds its label and its u32 serial. A base version other than 1
// skips the three strings, a kind version other than 1 the medium's fields.
// Pool: byte 1; i32 size; the byte array as a count and its bytes.
//
// Threading: the main thread only. Errors: pf::ArchiveException.

#include "platform/core/Types.h"

#include <QByteArray>
#include <QString>

namespace pf {
class Archive;
}

class CZRO_AliasManager;

class CZR_Alias
{
public:
    explicit CZR_Alias(CZRO_AliasManager *owner)
        : m_owner(owner)
    {
    }
    virtual ~CZR_Alias() = default;
    // The text the alias stands for now.
    virtual QString GetValue();
    virtual void Serialize(pf::Archive &ar);
    virtual bool isRemovable() const = 0;

    CZRO_AliasManager *m_owner;
    QString m_name;
    QString m_comment;
    int m_usage = 0;
    QString m_value;
};

class CZR_UserAlias : public CZR_Alias
{
public:
    using CZR_Alias::CZR_Alias;
    bool isRemovable() const override { return false; }
    bool m_exists = false;
};

class CZR_RemovableMediaAlias : public CZR_Alias
{
public:
    using CZR_Alias::CZR_Alias;
    // The drive root while mounted, else empty.
    QString GetValue() override;
    void Serialize(pf::Archive &ar) override;
    bool isRemovable() const override { return true; }
    // The root, or "Not mounted".
    QString mountedAsText() const;

    pf::u32 m_serial = 0;
    QString m_label;
    bool m_mounted = false;
};

class CZR_AliasIdPool
{
public:
    // Refused once the pool has a size; byte 0 is reserved.
    bool Size(int ids);
    void Clear();
    // The first free id from 1, without taking it; -1 when none.
    int FirstFree() const;
    void Serialize(pf::Archive &ar);
    int size() const { return m_count; }
    const QByteArray &bytes() const { return m_bytes; }

private:
    pf::i32 m_count = 0;
    QByteArray m_bytes;
};
