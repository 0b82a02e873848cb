// The pop-up blocker at size: a new-window check against lists of 10,000
// wildcard patterns each, a list file of 100,000 lines read, and the memory
// of 10,000 kills (the log keeps 100). Prints each figure with its target.
#include "desktop/web/ZRO_PopupManager.h"

#include "bench/support/BenchServices.h"
#include "bench/support/ProcStatus.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace popup;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    CZRO_PopupManager manager { bench::printingServices() };
    // The checks are timed without the log, so that only the matching counts. The manager for the
    // kills below is a separate one, because there the log is what is measured.
    manager.setLogEnabled(false);
    for (int kind : { UrlBlackList, UrlExclusions, TitleBlackList, TitleExclusions }) {
        PopupFilterList list;
        list.reserve(10000);
        // The number makes each pattern different, and the wildcards at both ends and in the
        // middle make each one a real search through the text.
        for (int i = 0; i < 10000; ++i)
            list.push_back({ true, QStringLiteral("*.site%1.example/*ad?.htm*").arg(i) });
        manager.setList(kind, list);
    }
    // A window that matches nothing walks every list: the worst case.
    const QString title = QStringLiteral("A page title of ordinary length");
    const QString url = QStringLiteral("http://www.nothing-here.test/some/path/page.html?q=1");
    const int checks = 20;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < checks; ++i) {
        manager.CheckBars(title, url, false, false);
        manager.CheckTitle(title, url);
        manager.CheckUrl(title, url);
    }
    // Nanoseconds to milliseconds, then per round. The three checks of a round count as one
    // window: 10 ms for all 20 rounds would give 0.5 ms.
    const double perWindow = double(clock.nsecsElapsed()) / 1e6 / checks;
    std::printf("new-window check, 4 x 10000 patterns: %.3f ms (target < 1 ms)\n", perWindow);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.zrp"));
    {
        // The inner scope closes the file, which writes out what is still buffered before the file
        // is read back.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        QByteArray text = "[URL_Black_List=1]\r\n";
        for (int i = 0; i < 100000; ++i)
            text += "1 *.host" + QByteArray::number(i) + ".example/*\r\n";
        f.write(text);
    }
    clock.restart();
    const CZRO_PopupManager::ListRead read = CZRO_PopupManager::readListFile(path);
    const double readMs = double(clock.nsecsElapsed()) / 1e6;
    std::printf("list file of 100000 lines read: %.1f ms, %zu entries (target < 200 ms)\n", readMs,
        read.lists.urlBlack.size());

    CZRO_PopupManager killer { bench::printingServices() };
    // With the loop below this makes 1,001 kills, more than the 100 records the log keeps, so it
    // is already full at the first memory reading.
    killer.CheckEvent(EventWhileLoading);
    for (int i = 0; i < 1000; ++i)
        killer.CheckEvent(EventWhileLoading);
    const long before = bench::statusKb("VmRSS:");
    for (int i = 0; i < 10000; ++i)
        killer.CheckEvent(EventAutomatic);
    const long after = bench::statusKb("VmRSS:");
    std::printf("10000 kills: log %zu records, resident memory %ld kB -> %ld kB (target: flat)\n",
        killer.log().size(), before, after);
    // The memory figures and the number of entries read are only printed; the two times and the
    // length of the log decide the exit code.
    return perWindow < 1.0 && readMs < 200 && killer.log().size() == 100 ? 0 : 1;
}
