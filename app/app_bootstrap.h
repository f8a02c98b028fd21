#pragma once

#include "services/locator.h"
#include "platform/task.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>

class QStackedLayout;
class StartupFailure;
class StartupProgress;

// The root of the window while the app starts: it runs the start-up stages behind the progress
// screen, then shows what `builder` makes (the app shell), built in place under the given parent: a
// tree moved under a new parent has the app's style sheet applied to each of its widgets again. When a
// stage fails, the failure screen stays for the rest of the process. The move happens once: to ready
// or to failed.
class AppBootstrap : public QWidget {
    Q_OBJECT
public:
    using Initialize = std::function<Task<>(StageCallback onStage)>;
    using Builder = std::function<QWidget*(QWidget* parent)>;
    using OnError = std::function<void(std::exception_ptr error)>;

    AppBootstrap(Initialize initialize, Builder builder, OnError onError, QWidget* parent = nullptr);

    // Starts the stages (once); the first stage is announced before this returns.
    void start();

    const QString& stage() const { return stage_; }
    bool isReady() const { return ready_; }
    bool hasFailed() const { return failed_; }

signals:
    void stageChanged(const QString& stage);
    void startupReady();
    void startupFailed();

private:
    static Task<> run(QPointer<AppBootstrap> self, Initialize initialize, OnError onError);
    void _setStage(const QString& stage);
    void showReady();
    void showFailure(std::exception_ptr error);

    Initialize initialize_;
    Builder builder_;
    OnError onError_;
    QString stage_ = QStringLiteral("startup");
    bool started_ = false;
    bool ready_ = false;
    bool failed_ = false;
    QStackedLayout* pages_;
    StartupProgress* progress_;
};
