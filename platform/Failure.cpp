#include "platform/Failure.h"

#include "platform/Services.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFailure, "vede.failure")

namespace Dispatch {

void unhandledFailure(const QString &what)
{
    qCCritical(lcFailure).noquote() << "unhandled failure:" << what;
    // Telling the user must not fail in its turn.
    try {
        Services::dialogs().warning(QStringLiteral("An error occurred: ") + what);
    } catch (...) {
    }
}

void caughtFailure(const QString &what)
{
    qCWarning(lcFailure).noquote() << "handler ended on a failure:" << what;
}

} // namespace Dispatch
