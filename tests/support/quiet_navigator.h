#pragma once

// QuietNavigator: navigator hooks for tests that only need some of them. There is always a context,
// a page pushed by name goes nowhere, nothing can be popped, and a confirmation is dismissed; the
// information and password dialogs keep the defaults of NavigatorHooks. Override what a test plays.

#include "platform/navigator.h"

#include <QString>

#include <optional>

class QuietNavigator : public NavigatorHooks {
public:
    bool hasContext() const override { return true; }
    void pushNamed(const QString&) override {}
    bool canPop() const override { return false; }
    void pop() override {}
    Task<std::optional<bool>> confirm(ConfirmRequest) override { co_return std::nullopt; }
};
