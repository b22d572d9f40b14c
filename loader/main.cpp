// The loader: projects of setting data, transfers to and from sensors, image windows.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include "loader/loader_app.h"
#include "ui/screen_dialog_host.h"

namespace {

int signalPipe[2] = {-1, -1};

void OnTerminate(int)
{
    const char byte = 'T';
    (void)!::write(signalPipe[1], &byte, 1);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    CScreenDialogHost host;
    CLoaderApp app(host);

    // The end of the session (SIGTERM, SIGINT) closes the main window as the user would, so
    // that the link threads are stopped on the way out.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) == 0) {
        auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &application);
        QObject::connect(notifier, &QSocketNotifier::activated, &application, [&app] {
            char byte = 0;
            (void)!::read(signalPipe[0], &byte, 1);
            if (app.m_pMainWnd)
                app.m_pMainWnd->close();
            else
                QApplication::quit();
        });
        struct sigaction action {};
        action.sa_handler = OnTerminate;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGTERM, &action, nullptr);
        ::sigaction(SIGINT, &action, nullptr);
    }

    const int code = app.Run();
    // A link thread that did not end in time still uses what the program holds: end the
    // process here, without destroying anything.
    if (app.ThreadsStillRunning()) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
