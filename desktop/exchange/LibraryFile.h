#pragma once
// The library file (".tmx", "Tamrix Library"): zero-terminated header texts
// (format name, "1 0", description, a second text), int32 protected flag,
// books, chapters, pages, int32 128 and a 128-byte reserved block, then int32
// plain length, int32 cipher length and the enciphered, compressed XML text
// (with its terminating zero), and the file's 32-bit byte sum.
//
// The key is the password when the file is protected, else the key text of
// the setting "Library File Key" (its default the program's own text). The
// compressed content is the compressed-file coder's block form; a content
// that does not expand that way is tried as one coded run, as other
// programs write it.
//
// Errors: Save answers 1 or 0, Load 0 or a negative code; lastError() holds
// the message for the caller to show. Untrusted input: the header texts are
// read up to the bytes the file holds, the cipher length is bounded by the
// bytes left and the plain length by a fixed multiple of it, so no length
// field sizes an allocation on its own.
//
// Threading: one object, one thread.

#include <QByteArray>
#include <QString>

#include <functional>

class CChecksumFile;
class CProgressSink;

namespace pf {
class IUserPrompts;
}

class CLibraryFile
{
public:
    static constexpr const char *formatName = "Tamrix Library";
    static constexpr int blockLength = 128;
    // A plain text never expands from fewer than this many cipher bytes per
    // plain byte; anything claiming more is damaged.
    static constexpr int maxExpansion = 16;

    // Asks for the password of a protected file: the prompt text in, the
    // password out; false when the user cancelled.
    using PasswordAsker = std::function<bool(const QString &prompt, QString *password)>;

    CLibraryFile() = default;

    int Save(const QString &path, CProgressSink *progress, const QByteArray &text);
    int Load(const QString &path, CProgressSink *progress, bool headerOnly);

    // The built-in key text (the setting, or its default).
    static QString builtInKeyText();

    QString description;
    QString secondText;
    QString password;
    int protectedFlag = 0;
    int versionMajor = 1;
    int versionMinor = 0;
    int books = 0;
    int chapters = 0;
    int pages = 0;
    QByteArray reservedBlock = QByteArray(blockLength, '\0');

    // The XML text as stored (ours end with a zero byte; other writers' may not).
    const QByteArray &content() const { return m_content; }
    const QString &lastError() const { return m_lastError; }

    void setPasswordAsker(PasswordAsker asker) { m_asker = std::move(asker); }
    void setPrompts(pf::IUserPrompts *prompts) { m_prompts = prompts; }

private:
    void writeHeader(CChecksumFile &file) const;
    bool readHeader(CChecksumFile &file);
    bool decipher(const QByteArray &data, const QString &key, QByteArray *plain) const;
    int fail(int code, const QString &message);

    QByteArray m_content;
    QString m_lastError;
    PasswordAsker m_asker;
    pf::IUserPrompts *m_prompts = nullptr;
};

// The import wizard's summary: a header-only load.
bool ReadLibraryFileInfo(const QString &path, QString *description, int *books, int *chapters, int *pages);
