#pragma once

#include "app_lifecycle.h"
#include "platform/navigator.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class AppNoticeHost;
class QStackedLayout;

// The root of the running app once start-up has finished: it follows the theme mode and the language
// of ThemeController, hosts the root navigator (the home page and the pages opened above it) and the
// notice messenger, chooses the home page from the signed-in user, and turns the window's life cycle
// into the resume and suspend work: minimised or hidden is the background, coming back from it
// resumes; a mere change of focus is neither. Its keys: Escape closes the top dialog or sheet,
// Alt+Left goes back a page, Ctrl+Q quits.
class MyApp : public QWidget, public NavigatorHooks {
    Q_OBJECT
public:
    explicit MyApp(QWidget* parent = nullptr);
    ~MyApp() override;

    // The screen name of the home page: LoginGetPhoneV, DeviceWorkspaceV or HomeView.
    QString homeScreen() const { return homeScreen_; }
    // The page on top of the navigator (the required update page while that stands in its place).
    QWidget* currentPage() const;
    int pageCount() const;
    AppNoticeHost* notices() const { return notices_; }

    // What the resume and suspend work reach (the registered services unless a test gives its own).
    void setLifecycleSteps(std::function<LifecycleSteps()> steps) { steps_ = std::move(steps); }
    // Where the home selector reads the signed-in user's id (Auth unless a test gives its own).
    void setUserReader(std::function<std::optional<QString>()> reader) { userReader_ = std::move(reader); }
    // Chooses the home page again, as on every change of the signed-in user.
    void selectHome();

    // Runs the work of `state` as the window's life cycle does.
    void didChangeAppLifecycleState(AppLifecycleState state);

    // NavigatorHooks
    bool hasContext() const override;
    void pushNamed(const QString& name) override;
    void pushNamedWith(const QString& name, const RouteArgs& args) override;
    bool canPop() const override;
    void pop() override;
    void closePage(QObject* page) override;
    void pushPage(QObject* page) override;
    void replaceTop(QObject* page) override;
    Task<std::optional<bool>> confirm(ConfirmRequest request) override;
    Task<> info(InfoRequest request) override;

    // Opens a page built already; like every page it stands inside the update gate.
    void push(QWidget* page);

    // What the app's keys do.
    void closeTop();
    void goBack();
    void quit();

signals:
    void homeChanged(const QString& screen);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void _init();
    // Deletes a page that left the stack, and hands what it held back to the system once it is gone.
    static void letGo(QWidget* page);
    void pushGated(QWidget* gate);
    void openNamed(std::function<QWidget*()> build);
    // A dialog or sheet is open over the pages.
    bool dialogOpen() const;
    void rebuildFrame();
    void watchWindow();
    void installKeys();

    QStackedLayout* pages_;
    AppNoticeHost* notices_;
    QString homeScreen_;
    QPointer<QWidget> watchedWindow_;
    std::unique_ptr<LifecycleEventHandler> lifecycle_;
    std::function<LifecycleSteps()> steps_ = &LifecycleSteps::fromRegistry;
    std::function<std::optional<QString>()> userReader_;
    bool languagePromptScheduled_ = false;
    bool away_ = false;  // minimised or hidden
};
