#pragma once

#include <QString>
#include <stdexcept>
#include <type_traits>

// A failure raised by the program itself (a missing window or control, a missing resource).
class Failure : public std::runtime_error
{
public:
    explicit Failure(const QString &what) : std::runtime_error(what.toStdString()) {}
};

namespace Dispatch {

// Logs a failure that nothing caught to stderr and tells the user; the program goes on.
void unhandledFailure(const QString &what);

// Runs an event or menu handler so that no exception crosses the Qt event loop.
// A failure goes to unhandledFailure and the handler's result is the default value.
template <class F>
auto guarded(F &&handler) -> std::invoke_result_t<F>
{
    using R = std::invoke_result_t<F>;
    try {
        return handler();
    } catch (const std::exception &e) {
        unhandledFailure(QString::fromUtf8(e.what()));
    } catch (...) {
        unhandledFailure(QStringLiteral("unknown failure"));
    }
    if constexpr (!std::is_void_v<R>)
        return R{};
}

// One line in the log for a failure that a handler ends on without telling the user.
void caughtFailure(const QString &what);

// For the handlers that end quietly at their first failing step; the log still gets a line.
template <class F>
void catchAll(F &&handler)
{
    try {
        handler();
    } catch (const std::exception &e) {
        caughtFailure(QString::fromUtf8(e.what()));
    } catch (...) {
        caughtFailure(QStringLiteral("unknown failure"));
    }
}

} // namespace Dispatch
