#include "loader/session_end.h"

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

#include "platform/files.h"

namespace {

// The handler only writes a byte; the event loop does the rest.
int g_signalPipe[2] = {-1, -1};
struct sigaction g_previousTerm {};
struct sigaction g_previousInt {};

void OnTerminate(int)
{
    const int cause = errno; // the code the signal interrupted reads its own errno
    WriteAll(g_signalPipe[1], "T");
    errno = cause;
}

} // namespace

CSessionEnd::CSessionEnd(QObject* parent) : QObject(parent)
{
    if (g_signalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
        return;
    notifier_ = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { OnSignal(); });
    struct sigaction action {};
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &g_previousTerm);
    ::sigaction(SIGINT, &action, &g_previousInt);
}

CSessionEnd::~CSessionEnd()
{
    if (!notifier_)
        return;
    ::sigaction(SIGTERM, &g_previousTerm, nullptr);
    ::sigaction(SIGINT, &g_previousInt, nullptr);
    delete notifier_;
    ::close(g_signalPipe[0]);
    ::close(g_signalPipe[1]);
    g_signalPipe[0] = g_signalPipe[1] = -1;
}

void CSessionEnd::OnSignal()
{
    char byte = 0;
    (void)!::read(g_signalPipe[0], &byte, 1);
    // Leaves every event loop of the thread, the nested ones of modal dialogs and message
    // boxes included; a loop begun afterwards on the way out returns at once.
    QCoreApplication::exit(0);
}
