#pragma once
// The download cache of feeds: one raw copy (".oif") per downloaded address
// in $XDG_CACHE_HOME/Velunor/VrLink_RSS (mode 0700), and the index
// "RSS_URLFiles.ors" mapping a key (address with its account) to its copy,
// in the archive format the desktop program also reads: a count (16 bits,
// or 0xFFFF and 32 bits), then per entry the key and the path, each a
// length (8 bits, or 0xFF and 16 bits, or 0xFF 0xFFFF and 32 bits) and
// its bytes.
//
// The map is process-wide, loaded once by the first feed store and written
// back after each download that changes it; every access, the index file's
// reading and writing included, is under the feed cache lock, which is taken
// alone. A damaged index leaves the map empty or partly filled, silently.

#include <QString>
#include <QStringList>

// The cache folder; with create, made when missing (empty on failure).
QString FeedCacheFolder(bool create);
QString FeedCacheIndexPath();

// The address alone without credentials; else the user name, "::" and the
// password's SHA-256 as 64 lower-case hexadecimal digits when a password is
// given, "@" and the address.
QString MakeFeedFileKey(const QString &address, const QString &user, const QString &password);

// The first call reads the index; later calls do nothing.
void EnsureFeedFileMapLoaded();
// Reads the index into the map (entries whose file is gone are dropped) and
// clears what killed downloads left: transfer and probe files past the
// transfer time limit, validators of copies that are gone.
void LoadFeedFileMap();
// Writes the map to the index; false when the file could not be written
// (the old index then stays).
bool SaveFeedFileMap();
// Forgets the map; the next EnsureFeedFileMapLoaded reads the index again.
void ResetFeedFileMap();

// The path of the key's entry when its file exists and is not empty.
QString FeedCacheLookup(const QString &key);
// The key's entry path, existing or not (empty without an entry).
QString FeedCacheEntry(const QString &key);
void FeedCacheSet(const QString &key, const QString &path);
// The keys of the map (any order).
QStringList FeedCacheKeys();

// The cache file name of an address (without folder): host and object path
// with / \ : * < > ? " | as "_", at most 100 characters, "www." dropped,
// "." as "_", ".oif". An address the address parser rejects gives its host
// part only.
QString FeedCacheFileName(const QString &address);
// The cache path for a key that has no entry yet: the address's name, or,
// when another key's entry already uses that name, the name with 8
// hexadecimal digits of the key's SHA-256 before ".oif".
QString FeedCachePathForNewKey(const QString &key, const QString &address);
