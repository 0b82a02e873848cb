#pragma once
// The recorder's built-in pages: the progress page of a silent playback and
// the three message pages shown when a playback halts or finishes, with the
// pseudo-addresses they are shown under.
// Threading: none.

#include <QString>

namespace recorder_page {
inline constexpr int Playback = 141;
inline constexpr int PasswordError = 142;
inline constexpr int Finished = 143;
inline constexpr int Cancelled = 144;
} // namespace recorder_page

inline constexpr char kAboutPlayback[] = "about:playback";
inline constexpr char kAboutPasswordError[] = "about:passerr";
inline constexpr char kAboutFinish[] = "about:finish";
inline constexpr char kAboutCancelled[] = "about:cancelled";
// The progress page's form, whose submit stops a silent playback.
inline constexpr char kPlaybackFormName[] = "recorder_playback";

// The page's HTML; empty for an unknown id.
QString recorderPageHtml(int id);
// The page shown under a pseudo-address (0 when none).
int recorderPageForAddress(const QString &address);
bool isRecorderPseudoAddress(const QString &address);
