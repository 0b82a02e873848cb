#pragma once
// The flat node record of old links data files and of the lists that
// readers of other formats make: one node without children, placed in the
// tree by the backslash path of its parent folder (beginning with the
// root's name).
//
// Stored as the archive class "CNodeObj", schema 1. Records of versions
// 0x00 to 0x09 are read; version 0x09 is written. In lists the first record
// carries the class tag (0xFFFF, schema 1, length 8, "CNodeObj") and later
// ones the class reference 0x8001; the list starts with its count.
//
// Errors: a record that ends early or holds a length larger than the bytes
// left throws the archive's exception (pf::ArchiveException); nothing is
// allocated by a stored length before the bytes are known to be there.

#include "links/core/NodeTypes.h"
#include "platform/core/Guid.h"
#include "platform/serial/Serializable.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class CNodeObj : public pf::Serializable
{
    PF_DECLARE_RUNTIME_CLASS(CNodeObj)

public:
    // Version word 0x0900 (type 0), empty texts, a new node GUID, zero icon
    // and login GUIDs, all three dates now, no data block.
    CNodeObj();

    void Serialize(pf::Archive &ar) override;

    pf::u16 type() const { return links::typeOf(m_wType); }

    pf::u16 m_wType = 0x0900;
    QString m_strPath;
    QString m_strName;
    QString m_strComment;
    QString m_strLocation;
    QString m_strScript;
    QString m_strTitle;
    QString m_strFeedText;
    // Carried by records, read by no operation.
    QString m_strExtra1;
    QString m_strExtra2;
    pf::Guid m_guidNode;
    pf::Guid m_guidIcon;
    pf::Guid m_guidLogin;
    double m_dtCreated = 0;
    double m_dtModified = 0;
    double m_dtThird = 0;
    // Counted from the path on reading; not stored.
    pf::u16 m_nLevel = 0;
    QByteArray m_data;
};

using NodeRecordList = std::vector<std::unique_ptr<CNodeObj>>;

// Writes the list as an archive object list (count, then the records).
void WriteNodeRecordList(pf::Archive &ar, const NodeRecordList &list);
// Reads an object list of records and appends them. A null element is
// passed over; an element that repeats an earlier object, or of another
// class, is an archive error.
void ReadNodeRecordList(pf::Archive &ar, NodeRecordList &list);

// The number of backslashes that are followed by a further character.
int CountPathLevels(const QString &text);
// The location from the first "javascript:" (exact case) to the end; empty
// when it has none.
QString GetJavascriptPart(const QString &text);
// The location without its script part and the separator before it.
QString StripJavascript(const QString &text);
// 1 when the text, leading white space removed, begins with "javascript:".
bool IsJavascriptLocation(const QString &text);

class ITreeProgress;
// Appends a record to a list, with checkIcon first clearing an icon GUID
// whose icon file is not in the icon cache folder; the tree's progress
// dialog (when one runs) counts it. True (the list takes the record).
bool AddNodeRecordToList(std::unique_ptr<CNodeObj> record, NodeRecordList &list, bool checkIcon);
