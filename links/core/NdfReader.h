#pragma once
// The reader of ".ndf" link lists: a line-oriented text of channels
// ("~**:*********" then "~CH:name"), groups ("~**:- - -"), folders of pages
// ("~FO:", then "~PN:" name and "~PU:" address pairs) and single favourites
// ("~FN:" and "~FU:"). Each channel, folder, page and favourite becomes a
// flat node record whose backslash path describes the nesting; lines that do
// not belong where they stand are passed over. Read only.
//
// Errors: a file that cannot be opened or closed is shown with the file
// error's text (ShowErrorMessage); ReadNodes is true at the end of the file.
// A binary file is read as lines like any other and yields what matches.

#include "links/core/NodeObj.h"

#include <QFile>
#include <QString>

#include <memory>
#include <optional>

class QWidget;

class CNdfReader
{
public:
    CNdfReader() = default;
    ~CNdfReader();

    // Mode 2 reads; fails when a file is open or the path is empty.
    bool Open(QWidget *owner, const QString &path, int mode = 2);
    bool ReadNodes(NodeRecordList &records);
    bool Close();

private:
    bool readLine();
    bool append(NodeRecordList &records, const QString &path, const QString &name, const QString &location,
        std::optional<pf::u16> type);

    int m_mode = 0;
    QWidget *m_owner = nullptr;
    std::unique_ptr<QFile> m_file;
    QString m_line;
};
