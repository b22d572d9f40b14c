// gleanor: the result server that keeps what the sensors push, with its display.
#include <cstdio>
#include <cstdlib>

#include <QApplication>

#include "harvmon/app/gleanor_app.h"
#include "ui/screen_dialog_host.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    CScreenDialogHost host;
    CGleanorApp app(host);
    const int code = app.Run();
    // A link thread that did not end in time still uses what the program holds: the
    // process ends here without destroying it.
    if (app.LinkThreadsLeftRunning()) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
