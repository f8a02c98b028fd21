#pragma once

// ExpectUnopenable: while it lives, a screen that cannot be opened (an unknown name, missing
// arguments) is kept in `messages` instead of failing the running test, as the test main has it.

#include "views/screen_routes.h"

#include <QStringList>

#include <utility>

class ExpectUnopenable {
public:
    ExpectUnopenable() {
        previous_ = ScreenRoutes::installFailureHook([this](const QString& message) { messages.append(message); });
    }
    ~ExpectUnopenable() { ScreenRoutes::installFailureHook(std::move(previous_)); }
    ExpectUnopenable(const ExpectUnopenable&) = delete;
    ExpectUnopenable& operator=(const ExpectUnopenable&) = delete;

    QStringList messages;

private:
    ScreenRoutes::FailureHook previous_;
};
