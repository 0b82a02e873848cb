// A second process on the same hive files: the registry tests run it to see
// what another program sees and to change the hives behind their back.
//
//   registry_peer [--as-nobody] [--file-size-limit BYTES] FOLDER
//
// Commands come on standard input, one per line, fields separated by tabs;
// each prints one line, its Win32 result first:
//   set-string KEY NAME TEXT       -> "R"
//   set-binary KEY NAME SIZE       -> "R"  (SIZE bytes 0, 1, 2, ...)
//   set-dwords KEY PREFIX COUNT    -> "R"  (PREFIX0 = 0, PREFIX1 = 1, ...; first failure)
//   get KEY NAME                   -> "R TYPE HEX"
//   count KEY                      -> "R N"
// Keys are below HKEY_CURRENT_USER. A damage report prints "damage\tMESSAGE".

#include "platform/core/HResult.h"
#include "platform/registry/Registry.h"

#include <QByteArray>
#include <QString>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <grp.h>
#include <iostream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

using namespace pf;

namespace {

QString arg(const std::string &s)
{
    return QString::fromStdString(s);
}

void print(const QString &line)
{
    std::cout << line.toStdString() << std::endl;
}

// Root ignores folder permissions; the read-only cases run as nobody.
bool dropToNobody()
{
    if (::geteuid() != 0)
        return true;
    return ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0;
}

bool limitFileSize(rlim_t bytes)
{
    std::signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails with EFBIG
    struct rlimit limit;
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return false;
    limit.rlim_cur = bytes;
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

u32 openForWrite(Registry &registry, const QString &key, RegistryKey *k)
{
    return registry.createKey(RegistryRoot::CurrentUser, key, k);
}

QString run(Registry &registry, const QStringList &f)
{
    const QString &cmd = f.value(0);
    RegistryKey key;
    if (cmd == QLatin1String("set-string") && f.size() == 4) {
        u32 r = openForWrite(registry, f[1], &key);
        if (r == 0)
            r = key.setString(f[2], f[3]);
        return QString::number(r);
    }
    if (cmd == QLatin1String("set-binary") && f.size() == 4) {
        QByteArray data(f[3].toInt(), '\0');
        for (qsizetype i = 0; i < data.size(); ++i)
            data[i] = char(i);
        u32 r = openForWrite(registry, f[1], &key);
        if (r == 0)
            r = key.setBinary(f[2], data);
        return QString::number(r);
    }
    if (cmd == QLatin1String("set-dwords") && f.size() == 4) {
        u32 r = openForWrite(registry, f[1], &key);
        for (int i = 0; r == 0 && i < f[3].toInt(); ++i)
            r = key.setDword(f[2] + QString::number(i), u32(i));
        return QString::number(r);
    }
    if (cmd == QLatin1String("get") && f.size() == 3) {
        u32 r = registry.openKey(RegistryRoot::CurrentUser, f[1], RegistryAccess::Read, &key);
        RegistryValue v;
        if (r == 0)
            r = key.queryValue(f[2], &v);
        if (r != 0)
            return QString::number(r);
        return QStringLiteral("0 %1 %2").arg(v.type).arg(QString::fromLatin1(v.data.toHex()));
    }
    if (cmd == QLatin1String("count") && f.size() == 2) {
        const u32 r = registry.openKey(RegistryRoot::CurrentUser, f[1], RegistryAccess::Read, &key);
        if (r != 0)
            return QString::number(r);
        u32 n = 0;
        RegistryValue v;
        while (key.enumValue(n, &v) == 0)
            ++n;
        return QStringLiteral("0 %1").arg(n);
    }
    return QStringLiteral("bad command");
}

} // namespace

int main(int argc, char **argv)
{
    int i = 1;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
        if (std::strcmp(argv[i], "--as-nobody") == 0) {
            if (!dropToNobody()) {
                std::perror("registry_peer: cannot become nobody");
                return 2;
            }
        } else if (std::strcmp(argv[i], "--file-size-limit") == 0 && i + 1 < argc) {
            if (!limitFileSize(rlim_t(std::stoll(argv[++i])))) {
                std::perror("registry_peer: cannot limit the file size");
                return 2;
            }
        } else {
            std::cerr << "registry_peer: unknown option " << argv[i] << '\n';
            return 2;
        }
    }
    if (i + 1 != argc) {
        std::cerr << "usage: registry_peer [--as-nobody] [--file-size-limit BYTES] FOLDER\n";
        return 2;
    }
    Registry registry(QString::fromLocal8Bit(argv[i]));
    registry.setDamageHandler([](const QString &message) { print(QLatin1String("damage\t") + message); });
    std::string line;
    while (std::getline(std::cin, line))
        print(run(registry, arg(line).split(QLatin1Char('\t'))));
    return 0;
}
