// scribent: the setting document of a project.
#include <QApplication>

#include "scribent/scribent_app.h"
#include "ui/screen_dialog_host.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    CScreenDialogHost host;
    CScribentApp app(host);
    return app.Run();
}
