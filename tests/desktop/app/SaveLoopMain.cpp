// A desktop program that saves its desktop again and again, for the crash
// tests: "save-loop <ini> [step]" opens the desktop the .ini names and saves
// generation 1, 2, ... (printing "saved <n>" after each); with a step name it
// kills itself with SIGKILL the first time the save reaches that step; with
// "-" in its place it prints each step it reaches ("step <name>"), so that a
// test can strike at a moment of its choosing.

#include "tests/desktop/app/TestDocument.h"

#include "desktop/app/DesktopApp.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"

#include <QApplication>

#include <csignal>
#include <cstdio>
#include <cstring>

QByteArray generationPayload(int n)
{
    QByteArray p = "generation " + QByteArray::number(n) + ";";
    p += QByteArray(256 * 1024, char('a' + n % 26));
    return p;
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    if (argc < 2)
        return 2;
    // Any question would mean the save went wrong: answer it and say so.
    pf::ui::ModalResponderScope answers([](const pf::ui::ModalRequest &r) {
        std::fprintf(stderr, "asked: %s\n", r.text.toUtf8().constData());
        return pf::ui::IDOK;
    });
    const QByteArray step = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    auto doc = std::make_unique<TestDocument>();
    TestDocument *d = doc.get();
    DesktopAppEnvironment env;
    env.splashAllowed = false;
    env.saveStepHook = [&step](const char *reached) {
        if (step == "-") {
            std::printf("step %s\n", reached);
            std::fflush(stdout);
        } else if (!step.isEmpty() && step == reached) {
            std::raise(SIGKILL);
        }
    };
    CDesktopApp app(
        { QStringLiteral("-i"), QString::fromLocal8Bit(argv[1]) }, std::move(doc), std::move(env));
    if (!app.InitInstance())
        return 3;
    for (int n = 1;; ++n) {
        d->payload = generationPayload(n);
        d->setModified(true);
        if (!app.SaveDesktopFile({}, true, false))
            return 4;
        std::printf("saved %d\n", n);
        std::fflush(stdout);
    }
}
