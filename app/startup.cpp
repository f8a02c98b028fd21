#include "startup.h"

#include "platform/channel_client.h"
#include "platform/clock.h"
#include "platform/completion.h"
#include "platform/licenses.h"
#include "platform/preference_store.h"
#include "platform/with_timeout.h"
#include "utils/log_a.h"

#include <QGuiApplication>
#include <QEvent>
#include <QLocale>
#include <QRegularExpression>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <memory>

using namespace std::chrono_literals;

namespace detail_startup {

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

// Ends when the window has drawn its first frame (the progress screen), so that the stages' work
// (files opened, the store created and synced) never holds that frame back. Without a shown window
// (nothing will be drawn) it ends on the next turn, and a window that is never exposed (on a hidden
// desktop) waits at most kFirstFrameWait.
class FirstFrameWait : public QObject {
public:
    static constexpr std::chrono::milliseconds kFirstFrameWait{500};

    explicit FirstFrameWait(std::shared_ptr<Completion<>> done) : QObject(qApp), done_(std::move(done)) {
        qApp->installEventFilter(this);
        QMetaObject::invokeMethod(this, [this] {
                if (!anyWindowShown()) finish();
            }, Qt::QueuedConnection);
        fallback_ = Clock::I().after(kFirstFrameWait, this, [this] { finish(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Ended from a zero timer: the paint pass ends first, and with it the frame reaches the screen.
        if (!painted_ && event->type() == QEvent::Paint && (watched->isWidgetType() || watched->isWindowType())) {
            painted_ = true;
            QTimer::singleShot(0, this, [this] { finish(); });
        }
        return false;
    }

private:
    static bool anyWindowShown() {
        const QWindowList windows = QGuiApplication::topLevelWindows();
        return std::any_of(windows.begin(), windows.end(), [](const QWindow* w) { return w->isVisible(); });
    }
    void finish() {
        if (done_->done()) return;
        qApp->removeEventFilter(this);
        fallback_.cancel();
        done_->succeed();
        deleteLater();
    }

    std::shared_ptr<Completion<>> done_;
    ClockTimer fallback_;
    bool painted_ = false;
};

Task<> firstFrameDrawn() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) co_return;
    auto done = std::make_shared<Completion<>>();
    new FirstFrameWait(done);
    co_await Completion<>::wait(done);
}

}  // namespace detail_startup

void configureLogging() {
    LogA::configure(LogA::levelFromName(QStringLiteral(IVRA_LOG_LEVEL)).value_or(Level::warning));
}

void registerLicenses() { Licenses::add(QStringLiteral("SmartIR"), &detail_startup::smartIrLicense); }

Task<> initializeApplication(StageCallback onStage, LanguageRegistration registerLanguage) {
    onStage(QStringLiteral("preferences"));
    co_await detail_startup::firstFrameDrawn();
    co_await withTimeout(PreferenceStore::I().open(PreferenceStore::kDefault), 10s, QStringLiteral("Opening the preferences"));
    co_await withTimeout(PreferenceStore::I().open(QStringLiteral("dev")), 10s, QStringLiteral("Opening the \"dev\" preferences"));

    onStage(QStringLiteral("firebase"));
    LogA::i(QStringLiteral("main started production ") + QString(40, QLatin1Char('*')));
    QLocale::setDefault(QLocale(QLocale::English));

    co_await setupLocators(std::move(onStage), std::move(registerLanguage));
}

QString startupSupportCode(const QString& stage) {
    static const QRegularExpression others(QStringLiteral("[^A-Z0-9]+"));
    QString code = stage.trimmed().toUpper();
    code.replace(others, QStringLiteral("-"));
    while (code.startsWith(QLatin1Char('-'))) code.remove(0, 1);
    while (code.endsWith(QLatin1Char('-'))) code.chop(1);
    return QStringLiteral("STARTUP-") + (code.isEmpty() ? QStringLiteral("UNKNOWN") : code);
}

QString startupErrorDetails(const QString& text, const QString& typeName) {
    // Redacted before it is cut, so that a cut never leaves part of a secret unmatched.
    const QString redacted = LogA::sanitize(text);
    static const QRegularExpression lineEnd(QStringLiteral("[\r\n]"));
    QString details = redacted.section(lineEnd, 0, 0).trimmed();
    if (details.isEmpty()) details = typeName;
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
    detail_startup::finishing = true;
    // The cancelled waits resume from the event loop; a few turns let their coroutines unwind (and end
    // any call that one of them makes on its way out).
    for (int turn = 0; turn < 10; ++turn) {
        Channels::cancelPending();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    detail_startup::finishing = false;
}
