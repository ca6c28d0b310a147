#include "platform/QuitRequests.h"

#include "platform/PlatformLog.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace QuitRequests {

namespace {

// Written by the handler, read by the event loop.
int wakeFds[2] = {-1, -1};

void onSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a request.
    [[maybe_unused]] const ssize_t written = ::write(wakeFds[1], &byte, 1);
    errno = saved;
}

} // namespace

void install(std::function<bool()> quit)
{
    Q_ASSERT(qGuiApp && wakeFds[0] < 0);
    if (::pipe2(wakeFds, O_NONBLOCK | O_CLOEXEC) != 0) {
        qCWarning(lcPlatform) << "no pipe for the quit signals; they end the program at once";
        return;
    }
    auto *notifier = new QSocketNotifier(wakeFds[0], QSocketNotifier::Read, qGuiApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qGuiApp, [quit] {
        char bytes[64];
        while (::read(wakeFds[0], bytes, sizeof bytes) > 0) {
        }
        // From the loop itself, not from the notifier's handler: the questions run their own
        // loops, in which a further signal is read again and finds the sequence running.
        QTimer::singleShot(0, qGuiApp, [quit] { quit(); });
    });

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);

    // At logout: the same questions; a "Cancel" cancels the logout.
    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, qGuiApp, [quit](QSessionManager &manager) {
        if (!manager.allowsInteraction())
            return;
        const bool ending = quit();
        manager.release();
        if (!ending)
            manager.cancel();
    });
}

} // namespace QuitRequests
