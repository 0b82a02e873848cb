/*
 * Builds the folder as a playback node and cuts the script part off its start address.
 */
#include "links/core/SF_Play.h"

#include "links/core/NodeObj.h"

CSF_Play::CSF_Play()
    : CSF_Folder(links::nodePlayback)
{
}

QString CSF_Play::StartAddress() const
{
    return StripJavascript(m_strLocation);
}
