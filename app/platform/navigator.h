#pragma once

// The root navigator as the core sees it. Services that must open a screen or a dialog, or show a
// notice, call these entry functions; the UI installs the hooks behind them when the shell is built,
// and a test installs its own. Nothing here draws: the core links no Widgets.

#include "platform/json.h"
#include "platform/task.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

struct RouteArgs;

// What the generic confirmation shows.
struct ConfirmRequest {
    QString title;
    QString message;
    QString confirmLabel;
};

// What the information dialog shows: an optional title, the message and one "Confirm" button.
struct InfoRequest {
    std::optional<QString> title;
    QString message;
};

// What the local password dialog of a module shows, and what its primary button does. `submit` takes
// the typed password and answers none when it was accepted (the dialog then closes with true), else
// the error text to show under the field (the dialog stays open).
struct LocalPasswordRequest {
    QString targetLabel;  // the module's name (and id), else "Device " and the id, else the host
    QString details;      // "ID: <id> | IP: <host>"
    std::function<Task<std::optional<QString>>(QString password)> submit;
};

// The UI side of the root navigator.
class NavigatorHooks {
public:
    virtual ~NavigatorHooks() = default;
    // True once a page is shown (the navigator has a current context).
    virtual bool hasContext() const = 0;
    // Opens the screen registered under `name` on top of the current page.
    virtual void pushNamed(const QString& name) = 0;
    // The same with the screen's arguments; a navigator that cannot hand them on opens the screen
    // without them.
    virtual void pushNamedWith(const QString& name, const RouteArgs& args);
    virtual bool canPop() const = 0;
    virtual void pop() = 0;
    // Takes `page` (or the page holding it) off the stack wherever it stands; the pages above it
    // stay. Nothing when it is not on the stack or is the first page.
    virtual void closePage(QObject* page);
    // Opens a page made by the caller (a QWidget) on top; the navigator owns it from then on. Without
    // a page stack of the UI's own the page is deleted.
    virtual void pushPage(QObject* page);
    // Puts `page` in place of the top page, which closes; the pages below stay. Without a page stack
    // of the UI's own: as pushPage.
    virtual void replaceTop(QObject* page);
    // The generic confirmation: true = confirmed, false = cancelled, none = dismissed.
    virtual Task<std::optional<bool>> confirm(ConfirmRequest request) = 0;
    // The information dialog; completes when it is closed. Without a dialog of the UI's own: nothing.
    virtual Task<> info(InfoRequest request);
    // The local password dialog; true only when it closed after an accepted password. Without a
    // dialog of the UI's own: false, as for a cancelled one.
    virtual Task<bool> localPassword(LocalPasswordRequest request);
};

namespace Navigator {

// `hooks` serves the entry functions below until another is installed (null: none). Returns the one
// it replaces, for a caller that puts it back before anything else changes.
NavigatorHooks* install(NavigatorHooks* hooks);
NavigatorHooks* hooks();
// For hooks that are objects (the shell, a host window): `attach` installs `hooks` until `withdraw`.
// Such objects come and go in any order (a second window, a host replaced by the next), so whichever
// goes, none that is gone is ever put back.
void attach(NavigatorHooks* hooks);
void withdraw(NavigatorHooks* hooks);

bool hasContext();
// Without hooks: nothing happens (logged).
void pushNamed(const QString& name);
void pushNamed(const QString& name, const RouteArgs& args);
bool canPop();
void pop();
// What a screen calls once the save it asked for was accepted: closes that screen only, and only
// while it is open, so a double click, or a user who already left it, never closes the page below.
void closePage(QObject* page);
// A page the caller made, pushed or put in place of the top page; without hooks it is deleted.
void pushPage(QObject* page);
void replaceTop(QObject* page);
// Without hooks the answer is none, as for a dismissed dialog.
Task<std::optional<bool>> confirm(ConfirmRequest request);
// Without hooks: completes at once.
Task<> info(InfoRequest request);
// Without hooks: false.
Task<bool> localPassword(LocalPasswordRequest request);

}  // namespace Navigator

// One notice as the messenger shows it; the kind follows AppNoticeType's order.
struct NoticeRequest {
    QString text;
    int kind = 0;
    std::chrono::milliseconds duration{0};
};

// The app's one notice messenger (the floating notice over every page), installed by the shell.
class NoticeMessenger {
public:
    virtual ~NoticeMessenger() = default;
    // False while the window is being built or laid out: a notice then waits for the next frame.
    virtual bool canShowNow() const = 0;
    // The logical width of the window the notice floats over.
    virtual double windowWidth() const = 0;
    // Removes the visible notice at once and shows this one in its place.
    virtual void replaceWith(const NoticeRequest& request) = 0;
    // Calls `fn` once right after the next frame has been drawn.
    virtual void afterNextFrame(std::function<void()> fn) = 0;
};

// Pages tell it when they are covered by another page or uncovered again; screens subscribe with
// their page to hear it.
class RouteObserver : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // `onCovered` runs when another page opens above `page`, `onUncovered` when `page` is on top
    // again; both until `page` is destroyed.
    void subscribe(QObject* page, std::function<void()> onCovered, std::function<void()> onUncovered);
    void unsubscribe(QObject* page);

    // Called by the navigator.
    void didPush(QObject* page, QObject* previous);
    void didPop(QObject* page, QObject* uncovered);

private:
    struct Subscriber {
        QPointer<QObject> page;
        std::function<void()> onCovered;
        std::function<void()> onUncovered;
    };
    void notify(QObject* page, bool covered);
    QList<Subscriber> subscribers_;
};

// The shell's one route observer.
RouteObserver& appRouteObserver();
