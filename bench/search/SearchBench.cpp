// The desktop search at size (offscreen, a real desktop in its panels):
// a kind-1 search over 100,000 sections (read on the user-interface thread,
// matched on the worker) with memory over repeated runs, and a headline
// result of 2,000 rows filled into the page's list.
//   bin/search_bench [repeats]
// Prints the median and the worst time of each against its target and the
// resident memory before and after the runs.

#include "bench/support/BenchSections.h"
#include "bench/support/ProcStatus.h"

#include "desktop/app/DesktopManagerDocument.h"
#include "desktop/app/ZR_MainFrame.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/search/SearchHeadlines.h"
#include "desktop/search/ZRO_SearchManager.h"
#include "desktop/search/ui/SearchFrame.h"
#include "platform/ui/MessageBoxPrompts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void report(const char *what, std::vector<double> times, double limit)
{
    std::sort(times.begin(), times.end());
    std::printf("%s: median %.1f ms, worst %.1f ms (target under %.0f ms)\n", what, times[times.size() / 2],
        times.back(), limit);
}

// Headline results without a panel: the job hands out the blocks.
class BlockHost : public ISearchHost
{
public:
    std::vector<QByteArray> blocks;
    SearchJob PrepareSearch(const SearchCriteria &) override
    {
        return [this](const std::atomic<int> &, SearchResultBlock &out) {
            out.kind = SearchCriteria::Headlines;
            out.headlines = blocks;
            return pf::S_OK;
        };
    }
    pf::HResult RemovePage(CSearchPage *) override { return pf::S_OK; }
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    CZR_MainFrame frame(nullptr);
    CDesktopManagerDocument doc(nullptr, &frame);
    CZRO_DesktopManager *dm = doc.manager();
    CZRO_CabinetManager *cabinets = dm->GetCabinetManager();
    cabinets->Clear(nullptr);
    for (int c = 0; c < 100; ++c)
        bench::addCabinet(cabinets, c + 1, 10, 100);
    frame.resize(1200, 900);
    frame.show();
    dm->ShowPanels();
    QApplication::processEvents();
    CZR_PanelApp *panel = dm->firstPanel();

    SearchCriteria criteria;
    criteria.setText(QStringLiteral("\"Section 5-50\""));
    std::vector<double> kind1;
    int found = 0;
    const long before = bench::statusKb("VmRSS:");
    for (int r = 0; r < repeats; ++r) {
        QElapsedTimer t;
        t.start();
        SearchJob job = panel->PrepareSearch(criteria);
        SearchRun run;
        run.start(std::move(job));
        run.join();
        found = run.takeResults().count();
        kind1.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    const long after = bench::statusKb("VmRSS:");
    report("kind-1 search over 100,000 sections", kind1, 500);
    std::printf(
        "  found %d; resident memory %ld kB before, %ld kB after %d runs\n", found, before, after, repeats);

    BlockHost host;
    for (int i = 0; i < 2000; ++i) {
        CSearchHeadline h;
        h.title() = QStringLiteral("Headline number %1 of the bench feed").arg(i);
        h.link() = QStringLiteral("https://example.org/%1").arg(i);
        h.flags = i % 3 ? 0x100 : 0x2;
        h.received.setNow();
        const QString location = QStringLiteral("\\Feeds\\Bench");
        host.blocks.push_back(h.PackHeadline(QStringLiteral("utf-8"), &location));
    }
    CZRO_SearchManager manager;
    manager.ApplyOptions({ 1, 4, 2000, 0, 1 });
    pf::ui::MessageBoxPrompts prompts;
    std::vector<double> rows;
    for (int r = 0; r < repeats; ++r) {
        auto *page = new CSearchPage(&host, &manager, prompts);
        CWnd_SearchFrame searchFrame(page);
        page->Release();
        searchFrame.resize(1000, 700);
        searchFrame.show();
        SearchCriteria headlines;
        headlines.kind = SearchCriteria::Headlines;
        headlines.unreadOnly = 1;
        QElapsedTimer t;
        t.start();
        page->Search(headlines);
        QApplication::processEvents();
        rows.push_back(double(t.nsecsElapsed()) / 1e6);
        if (!searchFrame.headlineList() || searchFrame.headlineList()->topLevelItemCount() != 2000)
            std::printf("  the headline list is short\n");
    }
    report("2,000 headline rows filled", rows, 200);
    return 0;
}
