#pragma once
// The command images of the bars: the groups of command ids whose images
// are loaded in order (a command named by several groups ends with the last
// group's image), the image-less commands, and the strips of our own
// drawing for a group: colour, grey (the colour one desaturated), in the
// small (16 x 15) and big (22 x 20) sizes.

#include <QImage>
#include <QSize>

#include <span>
#include <vector>

namespace cmdimages {

// A slot bound to no command.
constexpr unsigned unusedSlot = 65262;

std::span<const std::vector<unsigned>> groups();
std::span<const unsigned> imagelessCommands();
// One strip of images for the ids, each `size`, side by side.
QImage drawStrip(std::span<const unsigned> ids, QSize size, bool grey);

} // namespace cmdimages
