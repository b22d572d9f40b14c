// Pulsewick: signal commands to a sensor over a serial port.
#include <QApplication>

#include "Pulsewick/pulsewick_app.h"
#include "ui/screen_dialog_host.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    CScreenDialogHost host;
    CPulsewickApp app(host);
    return app.Run();
}
