// The loader: projects of setting data, transfers to and from sensors, image windows.
#include <cstdio>
#include <cstdlib>

#include <QApplication>

#include "loader/loader_app.h"
#include "loader/session_end.h"
#include "ui/screen_dialog_host.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    CScreenDialogHost host;
    CLoaderApp app(host);
    // SIGTERM and SIGINT end every wait and leave by the way out, which stops the link threads.
    CSessionEnd sessionEnd;

    const int code = app.Run();
    // A link thread that did not end in time still uses what the program holds: end the
    // process here, without destroying anything.
    if (app.ThreadsStillRunning()) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
