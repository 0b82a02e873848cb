// Fuzz target for the library-file loader (".tmx"). The first input byte
// chooses whether the file's byte sum is made right (so the damage reaches
// the header and the content) and which password the asker gives. A load
// either gives content (other writers' files may lack our terminating
// zero), or a known failure code, a message and no content; a header-only
// load never fails where the full one worked.

#include "desktop/exchange/LibraryFile.h"
// The check macro comes last: Qt's headers use the name.
#include "fuzz/exchange/ExchangeFuzz.h"

#include <string>

namespace {

void makeSeeds(const QString &folder)
{
    const QByteArray xml("<LIBRARY><BOOK TITLE=\"Work\"><CHAPTER TITLE=\"News\"><PAGE TITLE=\"A\" "
                         "URL=\"http://127.0.0.1/\"/></CHAPTER></BOOK></LIBRARY>");
    QByteArray text = xml;
    text.append('\0');
    struct Seed
    {
        const char *name;
        const char *password;
    };
    for (const Seed &s : { Seed { "plain", "" }, Seed { "protected", "pass1" } }) {
        CLibraryFile file;
        file.description = QStringLiteral("Seed");
        file.password = QString::fromLatin1(s.password);
        file.protectedFlag = file.password.isEmpty() ? 0 : 1;
        file.books = 1;
        file.chapters = 1;
        file.pages = 1;
        const QString path = folder + QLatin1String("/tmp.tmx");
        if (file.Save(path, nullptr, text) != 1)
            continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // The first byte: 0 keeps the file as it is, the password "pass1".
        writeSeed(folder, QString::fromLatin1(s.name), QByteArray(1, '\0') + f.readAll());
        f.close();
        QFile::remove(path);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    return exchangeFuzzSetUp(argc, argv, makeSeeds);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    const std::uint8_t mode = data[0];
    QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    if ((mode & 1) && bytes.size() >= 4) {
        quint32 sum = 0;
        for (qsizetype i = 0; i + 4 < bytes.size(); ++i)
            sum += quint8(bytes[i]);
        for (int i = 0; i < 4; ++i)
            bytes[bytes.size() - 4 + i] = char((sum >> (8 * i)) & 0xFF);
    }
    static const std::string path = "/dev/shm/vr-libfuzz-" + std::to_string(::getpid()) + ".tmx";
    {
        QFile f(QString::fromStdString(path));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(bytes);
    }
    int asked = 0;
    CLibraryFile file;
    // A wrong password first when bit 1 is set, then the right one, then Cancel.
    file.setPasswordAsker([&asked, mode](const QString &, QString *password) {
        ++asked;
        if (asked == 1 && (mode & 2)) {
            *password = QStringLiteral("wrong");
            return true;
        }
        if (asked <= 2) {
            *password = QStringLiteral("pass1");
            return true;
        }
        return false;
    });
    const int code = file.Load(QString::fromStdString(path), nullptr, false);
    check(asked <= 3);
    if (code == 0) {
        check(!file.content().isEmpty());
        CLibraryFile header;
        check(header.Load(QString::fromStdString(path), nullptr, true) == 0);
    } else {
        check(code == -2 || code == -4 || code == -5 || code == -9 || code == -15);
        check(file.content().isEmpty());
        check(!file.lastError().isEmpty());
    }
    return 0;
}
