#pragma once
// A text kept compressed: its length as a 32-bit little-endian number, then
// its bytes through the compressed-file coder. The category list of the
// news-search service is cached this way.
//
// Errors: an empty block for empty input; none from a block that is short,
// names a length above kTextBlockLimit or does not expand to its length.

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// A damaged block never asks for more than this.
constexpr qsizetype kTextBlockLimit = 16 * 1024 * 1024;

QByteArray CompressTextBlock(QByteArrayView bytes);
std::optional<QByteArray> ExpandTextBlock(QByteArrayView block);
