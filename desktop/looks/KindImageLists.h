#pragma once
// The two program-wide image lists of object kinds: small pictures of
// 16 x 16 from strip 609 and large ones of 22 x 22 from strip 654, 40 each,
// 24-bit with a mask made from magenta. An object's GetImageIndex is its
// kind's index in both. The base object cannot hold them itself (the object
// tree links QtCore only), so they live here with the other pictures.
//
// Lifetime: made once by LoadKindImageLists, kept until the program ends.
// Threading: the UI thread.

namespace pf::image {
class ImageList;
}

// Makes both lists when they do not exist yet; true.
bool LoadKindImageLists();
// The lists; null before LoadKindImageLists.
const pf::image::ImageList *KindImageList(bool small);
