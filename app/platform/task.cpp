/*
 * Logs the exception that ended a detached task, at a level that depends on its type.
 */
#include "platform/task.h"

#include "platform/page_guard.h"
#include "utils/log_a.h"

#include <typeinfo>

void detail_task::logDetachedFailure(const char* where, std::exception_ptr error) {
    try {
        // An exception_ptr can't be inspected directly; rethrowing it lets the handlers below sort
        // it by type. It must not be null.
        std::rethrow_exception(error);
    } catch (const PageClosed&) {
        // Not a failure: the user closed the page the task worked for.
        LogA::i(QStringLiteral("%1 ended: its page was closed").arg(QString::fromUtf8(where)));
    } catch (const std::exception& e) {
        // The type name is that of the thrown object, not of the base class caught here.
        LogA::e(QStringLiteral("%1 failed: %2 (%3)")
                    .arg(QString::fromUtf8(where), QString::fromUtf8(e.what()), QString::fromUtf8(typeid(e).name())));
    } catch (...) {
        LogA::e(QStringLiteral("%1 failed with an unknown exception").arg(QString::fromUtf8(where)));
    }
}
