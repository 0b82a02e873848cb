#pragma once
// Node type codes of the links tree (the low byte of a node word; in stored
// records the high byte is the record version, in memory it is 0) and the
// limits every node obeys.

#include "platform/core/Types.h"

namespace links {

enum NodeType : pf::u16 {
    nodeLinkFolder = 0,
    nodeFeed = 1,
    nodeContainer = 2,
    nodeVirtualFolder = 3,
    nodeReadAsLink = 4, // flat records only: read as 0
    nodeForeignItem = 5, // run time only, never stored
    nodeDesktopShortcut = 6,
    nodePlayback = 7,
    nodeRoot = 8,
    nodeLoginFolder = 9,
    nodeNewsQuery = 10,
    nodeNewsQueryOld = 12,
    nodeFeedSide = 0x40, // the bit of the feed-side twins
};

// The root's name, whatever a record says.
inline constexpr char16_t rootName[] = u"Velunor Bookmark";
// Node names hold 1 to 64 characters.
inline constexpr int maxNameLength = 64;
// Folder levels below the root.
inline constexpr int maxTreeDepth = 30;

inline constexpr pf::u16 typeOf(pf::u16 nodeWord)
{
    return pf::u16(nodeWord & 0xFF);
}
inline constexpr bool isFeedSideType(pf::u16 type)
{
    return (type & nodeFeedSide) != 0;
}
inline constexpr bool isFeedType(pf::u16 type)
{
    return type == 1 || type == 10 || type == 65 || type == 74;
}
inline constexpr bool isContainerType(pf::u16 type)
{
    return type == 2 || type == 66;
}
inline constexpr bool isVirtualType(pf::u16 type)
{
    return type == nodeVirtualFolder || type == nodeDesktopShortcut;
}
// The types a link folder object stands for.
inline constexpr bool isLinkFolderType(pf::u16 type)
{
    return type == 0 || type == 1 || type == 2 || type == 9 || type == 10 || type == 64 || type == 65
        || type == 66 || type == 74;
}

} // namespace links
