/*
 * Covers the two ends of the program's life: the staged start and the last turns of the event loop
 * before it ends. The start reports a stage name, waits for the first frame, opens two preference
 * stores one after the other and then hands over to setupLocators. Stage names and errors are also
 * turned into a short support code and a one-line text. A single flag tells other code that
 * pending work is being wound up.
 */
#include "startup.h"

#include "platform/channel_client.h"
#include "platform/frame_wait.h"
#include "platform/licenses.h"
#include "platform/preference_store.h"
#include "platform/with_timeout.h"
#include "utils/log_a.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

using namespace std::chrono_literals;

namespace detail_startup {

// Counted in QString units, without the ellipsis that is added after a cut.
constexpr qsizetype kMaxDetails = 240;

QString smartIrLicense() {
    return QStringLiteral(
        "MIT License\n\n"
        "Copyright (c) the SmartIR contributors\n\n"
        "Permission is hereby granted, free of charge, to any person obtaining a copy of this software and associated "
        "documentation files (the \"Software\"), to deal in the Software without restriction, including without "
        "limitation the rights to use, copy, modify, merge, publish, distribute, sublicense, and/or sell copies of the "
        "Software, and to permit persons to whom the Software is furnished to do so, subject to the following "
        "conditions:\n\n"
        "The above copyright notice and this permission notice shall be included in all copies or substantial portions "
        "of the Software.\n\n"
        "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, INCLUDING BUT NOT LIMITED "
        "TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL "
        "THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF "
        "CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER "
        "DEALINGS IN THE SOFTWARE.\n");
}

}  // namespace detail_startup

void configureLogging() {
    // A level name that is not recognised falls back to warning.
    LogA::configure(LogA::levelFromName(QStringLiteral(IVRA_LOG_LEVEL)).value_or(Level::warning));
}

void registerLicenses() { Licenses::add(QStringLiteral("SmartIR"), &detail_startup::smartIrLicense); }

Task<> initializeApplication(StageCallback onStage, LanguageRegistration registerLanguage) {
    onStage(QStringLiteral("preferences"));
    // The window draws its first frame (the progress screen) before the stages' work (files opened,
    // the store created and synced) begins, so that work never holds that frame back.
    co_await framePainted();
    // Each store has ten seconds of its own. They open in turn, so the second begins only after
    // the first is open.
    co_await withTimeout(PreferenceStore::I().open(PreferenceStore::kDefault), 10s, QStringLiteral("Opening the preferences"),
                         GiveUp::failsTheStart());
    co_await withTimeout(PreferenceStore::I().open(QStringLiteral("dev")), 10s, QStringLiteral("Opening the \"dev\" preferences"),
                         GiveUp::failsTheStart());

    onStage(QStringLiteral("firebase"));
    LogA::i(QStringLiteral("main started production ") + QString(40, QLatin1Char('*')));
    // Code that uses a default-constructed QLocale now formats numbers and dates in the English
    // way, whatever the system language is.
    QLocale::setDefault(QLocale(QLocale::English));

    // Both callbacks are moved away here, so they must not be used after this call.
    co_await setupLocators(std::move(onStage), std::move(registerLanguage));
}

QString startupSupportCode(const QString& stage) {
    static const QRegularExpression others(QStringLiteral("[^A-Z0-9]+"));
    QString code = stage.trimmed().toUpper();
    // A whole run of other characters becomes one hyphen. Example: " open_db: v2 " gives
    // "STARTUP-OPEN-DB-V2", while "--" shrinks to nothing and gives "STARTUP-UNKNOWN".
    code.replace(others, QStringLiteral("-"));
    while (code.startsWith(QLatin1Char('-'))) code.remove(0, 1);
    while (code.endsWith(QLatin1Char('-'))) code.chop(1);
    return QStringLiteral("STARTUP-") + (code.isEmpty() ? QStringLiteral("UNKNOWN") : code);
}

QString startupErrorDetails(const QString& text, const QString& typeName) {
    // Redacted before it is cut, so that a cut never leaves part of a secret unmatched.
    const QString redacted = LogA::sanitize(text);
    static const QRegularExpression lineEnd(QStringLiteral("[\r\n]"));
    // Only the first line is kept. If it is blank, for instance because the text begins with a
    // line break, the type name stands in.
    QString details = redacted.section(lineEnd, 0, 0).trimmed();
    if (details.isEmpty()) details = typeName;
    // A line of 250 characters becomes its first 240 plus the ellipsis, 241 in all; one of exactly
    // 240 stays whole.
    if (details.size() > detail_startup::kMaxDetails) details = details.left(detail_startup::kMaxDetails) + QChar(0x2026);
    return details;
}

QString startupErrorDetails(std::exception_ptr error) {
    const ErrorDescription description = describeError(error);
    return startupErrorDetails(description.text, description.typeName);
}

namespace detail_startup {

bool finishing = false;

}  // namespace detail_startup

bool isFinishingPendingWork() { return detail_startup::finishing; }

void finishPendingWork() {
    // Set before the first cancellation, so that code resumed by it can already ask
    // isFinishingPendingWork.
    detail_startup::finishing = true;
    // The cancelled waits resume from the event loop; a few turns let their coroutines unwind (and end
    // any call that one of them makes on its way out).
    for (int turn = 0; turn < 10; ++turn) {
        // Repeated on every turn, because a coroutine that unwinds may start a new call, which
        // must be cancelled as well. The fixed number of turns keeps such calls from holding up
        // the end forever.
        Channels::cancelPending();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    detail_startup::finishing = false;
}
