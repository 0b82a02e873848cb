/*
 * Tests a name with CSF_Node::IsValidName and, when it fails, shows the error over the given sheet
 * before returning false.
 */
#include "links/views/NodeNameCheck.h"

#include "links/core/LinkUtilities.h"
#include "links/core/SF_Node.h"
#include "strings/VrLink.h"

#include <QString>

namespace {
constexpr int kInvalidName = IDS_INVALID_NAME;
}

bool CheckNodeName(QWidget *sheet, const QString &name)
{
    if (CSF_Node::IsValidName(name))
        return true;
    ShowErrorMessage(sheet, -1, LoadResString(kInvalidName), kInvalidName);
    return false;
}
