/*
 * Runs the start-up task behind a progress page, then swaps that page once for the built shell or
 * the failure page. start() leads through run() to showReady() or showFailure(), and stage names
 * arrive through _setStage() on the way.
 */
#include "app_bootstrap.h"

#include "startup.h"
#include "startup_screens.h"
#include "theme/app_fonts.h"
#include "utils/log_a.h"

#include <QStackedLayout>

AppBootstrap::AppBootstrap(Initialize initialize, Builder builder, OnError onError, QWidget* parent)
    : QWidget(parent),
      initialize_(std::move(initialize)),
      builder_(std::move(builder)),
      onError_(std::move(onError)),
      pages_(new QStackedLayout(this)),
      progress_(new StartupProgress) {
    pages_->setContentsMargins(0, 0, 0, 0);
    pages_->addWidget(progress_);
    progress_->setStage(stage_);
}

void AppBootstrap::start() {
    if (started_) return;
    started_ = true;
    detach(run(QPointer<AppBootstrap>(this), initialize_, onError_), "AppBootstrap::start");
}

// Static and with its own copies of the callbacks, because the widget may be destroyed while the
// task waits. A failure then still reaches onError; only the drawing is skipped.
Task<> AppBootstrap::run(QPointer<AppBootstrap> self, Initialize initialize, OnError onError) {
    std::exception_ptr failure;
    StageCallback onStage = [self](const QString& stage) {
        if (self) self->_setStage(stage);
    };
    try {
        co_await initialize(std::move(onStage));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && isFinishingPendingWork()) {
        LogA::i(QStringLiteral("Start-up ended: the app is closing"));
        co_return;
    }
    if (failure) {
        onError(failure);
        if (self) self->showFailure(failure);
        co_return;
    }
    if (self) self->showReady();
}

void AppBootstrap::_setStage(const QString& stage) {
    // Late stages are dropped: showReady() sets progress_ to null, and after a failure stage_ must
    // stay the one that failed.
    if (stage == stage_ || ready_ || failed_) return;
    stage_ = stage;
    progress_->setStage(stage);
    emit stageChanged(stage);
}

void AppBootstrap::showReady() {
    ready_ = true;
    registerBundledFonts();  // the faces the start-up screen did not draw
    QWidget* shell = builder_(this);
    pages_->addWidget(shell);
    pages_->setCurrentWidget(shell);
    progress_->deleteLater();
    progress_ = nullptr;
    emit startupReady();
}

void AppBootstrap::showFailure(std::exception_ptr error) {
    failed_ = true;
    registerBundledFonts();  // its title is bold
    // stage_ still holds the last announced stage, which tells the failure page how far the start
    // got.
    auto* failure = new StartupFailure(stage_, error);
    pages_->addWidget(failure);
    pages_->setCurrentWidget(failure);
    emit startupFailed();
}
