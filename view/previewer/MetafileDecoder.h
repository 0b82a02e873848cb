#pragma once
// Windows metafiles (WMF, placeable or not, and EMF) turned into pictures:
// libwmf and libemf2svg write each as SVG, Qt draws the SVG at the
// picture's own size.
//
// Errors: a null image for a file that is not a metafile, is damaged, or
// would be larger than the decoder's pixel limit; the libraries see only
// files whose header holds together. A picture with text needs a
// QGuiApplication (the fonts); without one it is refused.
// Threading: any thread; no state.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace metafile {

enum class Kind { None, Wmf, Emf };

// What the first bytes say the data is.
Kind kindOf(const QByteArray &data);
// The metafile as SVG text; empty when it cannot be read.
QByteArray toSvg(const QByteArray &data);
// The picture, on white, at the metafile's own size.
QImage decode(const QByteArray &data);
QImage decodeFile(const QString &path);

} // namespace metafile
