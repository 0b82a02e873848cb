// The desktop search at size (offscreen, a real desktop in its panels):
// a kind-1 search over 100,000 sections (read on the user-interface thread,
// matched on the worker) with memory over repeated runs, a headline result
// of 2,000 rows filled into the page's list, and headlines chosen one after
// another in that list until the web engine has shown each one's page.
//   bin/search_bench [repeats]
// Prints the median and the worst time of each against its target and the
// resident memory before and after the runs.

#include "bench/support/BenchSections.h"
#include "bench/support/ProcStatus.h"

#include "bench/support/BenchServices.h"
#include "desktop/app/DesktopManagerDocument.h"
#include "desktop/app/ZR_MainFrame.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/search/ZRO_SearchManager.h"
#include "desktop/search/headlines/SearchHeadlines.h"
#include "desktop/search/ui/SearchHeadlineView.h"
#include "desktop/search/ui/Wnd_SearchFrame.h"
#include "platform/ui/MessageBoxPrompts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <ctime>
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
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QStandardPaths::setTestModeEnabled(true);
    // The headline pages' web views need it before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    CZR_MainFrame frame(nullptr);
    CDesktopManagerDocument doc(nullptr, &frame, bench::printingServices());
    CZRO_DesktopManager *dm = doc.manager();
    CZRO_CabinetManager *cabinets = dm->GetCabinetManager();
    cabinets->Clear(nullptr);
    for (int c = 0; c < 100; ++c)
        bench::addCabinet(cabinets, c + 1, 10, 100);
    frame.resize(1200, 900);
    frame.show();
    dm->panelSide().ShowPanels();
    QApplication::processEvents();
    CZR_PanelApp *panel = dm->firstPanel();

    SearchCriteria criteria;
    criteria.setText(QStringLiteral("\"Section 5-50\""));
    std::vector<double> kind1;
    int found = 0;
    const long before = bench::statusKb("VmRSS:");
    long afterFirst = before;
    for (int r = 0; r < repeats; ++r) {
        QElapsedTimer t;
        t.start();
        SearchJob job = panel->PrepareSearch(criteria);
        SearchRun run;
        run.start(std::move(job));
        run.join();
        found = run.takeResults().count();
        kind1.push_back(double(t.nsecsElapsed()) / 1e6);
        if (r == 0)
            afterFirst = bench::statusKb("VmRSS:");
    }
    const long after = bench::statusKb("VmRSS:");
    report("kind-1 search over 100,000 sections", kind1, 500);
    std::printf(
        "  found %d; resident memory %ld kB before, %ld kB after the first run, %ld kB after %d runs\n",
        found, before, afterFirst, after, repeats);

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
    CZRO_SearchManager manager { bench::printingServices() };
    manager.ApplyOptions({ 1, 4, 2000, 0, 1 });
    pf::ui::MessageBoxPrompts prompts;
    std::vector<double> rows, rowsCpu;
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
        const std::clock_t cpu = std::clock();
        page->Search(headlines);
        QApplication::processEvents();
        rows.push_back(double(t.nsecsElapsed()) / 1e6);
        rowsCpu.push_back(double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC);
        if (!searchFrame.headlineList() || searchFrame.headlineList()->topLevelItemCount() != 2000)
            std::printf("  the headline list is short\n");
        if (r + 1 < repeats)
            continue;
        // The last page's rows chosen one after another: from the choice to
        // the web engine's end of loading that headline's page. The first
        // page also starts the engine's renderer and is told apart.
        QTreeWidget *list = searchFrame.headlineList();
        CSearchHeadlineView *view = searchFrame.headlineView();
        if (!list || !view)
            break;
        auto shown = [&](int before) {
            if (view->pagesFinished() > before)
                return true;
            QEventLoop loop;
            QTimer limit;
            limit.setSingleShot(true);
            QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
            QObject::connect(view, &CSearchHeadlineView::pageFinished, &loop, &QEventLoop::quit);
            limit.start(10000);
            loop.exec();
            return view->pagesFinished() > before;
        };
        shown(0); // the first row's page, shown with the list
        std::vector<double> pages;
        double first = 0;
        const int choices = std::min(101, list->topLevelItemCount() - 1);
        for (int i = 1; i <= choices; ++i) {
            const int before = view->pagesFinished();
            QElapsedTimer t;
            t.start();
            list->setCurrentItem(list->topLevelItem(i));
            if (!shown(before)) {
                std::printf("  headline %d was not shown in 10 s\n", i);
                break;
            }
            const double ms = double(t.nsecsElapsed()) / 1e6;
            if (i == 1)
                first = ms;
            else
                pages.push_back(ms);
        }
        if (!pages.empty()) {
            report("each headline shown (choice to the page loaded)", pages, 100);
            std::printf(
                "  %zu headlines; the first after the list's own page %.1f ms\n", pages.size(), first);
        }
    }
    report("2,000 headline rows filled", rows, 200);
    // The processor time of the program alone, whatever else the machine runs.
    report("  the same in processor time", rowsCpu, 200);
    return 0;
}
