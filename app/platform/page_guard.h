#pragma once

// The one way a page, dialog, card or tile reaches itself after a wait. A coroutine of such an object
// takes the guard before its first co_await:
//
//     const PageGuard self(this);
//     const Json reply = co_await RestService::I().jrpc_config_get(vm);
//     if (!self) co_return;           // the page was closed while the reply was on its way
//     self->showConfig(reply);
//
// and from then on reaches its members only through `self`, never through `this`: the user may have
// closed the page (Escape, Alt+Left, the drawer, a notification tap, a sign-out) while the coroutine
// waited, and its frame outlives the page. Reaching a closed page through the guard ends the
// coroutine with PageClosed instead of touching freed memory. Work that must finish whatever the page
// does (a deletion, a save the module already took) belongs in a service, not behind a guard.

#include "platform/errors.h"

#include <QObject>
#include <QPointer>

// The page a coroutine waited for has closed meanwhile.
class PageClosed : public Cancelled {
public:
    PageClosed() : Cancelled("the page was closed") {}
};

template <typename T>
class PageGuard {
public:
    // Taken from the page itself before the first wait; a coroutine that takes a guard as a parameter
    // is called with `this`.
    PageGuard(T* page) noexcept : page_(page) {}  // NOLINT(google-explicit-constructor)
    PageGuard(const QPointer<T>& page) noexcept : page_(page) {}  // NOLINT(google-explicit-constructor)

    // The page, or null once it has closed: `if (!self) co_return;`, or to hand it on.
    operator T*() const noexcept { return page_.data(); }  // NOLINT(google-explicit-constructor)
    T* get() const noexcept { return page_.data(); }
    bool alive() const noexcept { return !page_.isNull(); }

    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }

private:
    T* checked() const {
        if (page_.isNull()) throw PageClosed();
        return page_.data();
    }

    QPointer<T> page_;
};
