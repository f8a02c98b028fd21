#pragma once

// The device components on their own, offscreen: a window to place them in, the app's language and
// look, a FakeClock for every timed rule, and module view models built for each case.

#include "l10n/app_localizations.h"
#include "models/module_vm.h"
#include "platform/clock.h"
#include "fake_clock.h"
#include "platform/registry.h"
#include "theme/app_theme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <chrono>
#include <memory>

namespace components_fixture {

using namespace std::chrono_literals;

class ComponentsTest : public testing::Test {
protected:
    void SetUp() override { openWindow(900, 700); }
    void TearDown() override {
        window_.reset();
        Registry::reset();
        installAppLanguage(QStringLiteral("en"));
        AppTheme::apply(ThemeMode::light);
    }

    void openWindow(int width, int height) {
        window_ = std::make_unique<QWidget>();
        window_->setObjectName(QStringLiteral("componentsWindow"));
        layout_ = new QVBoxLayout(window_.get());
        layout_->setContentsMargins(16, 16, 16, 16);
        window_->resize(width, height);
        window_->show();
        QCoreApplication::processEvents();
    }
    // Places `widget` in the window, laid out.
    template <typename W>
    W* place(W* widget) {
        layout_->addWidget(widget);
        QCoreApplication::processEvents();
        return widget;
    }

    // A module seen now: its cloud status observed and received a moment ago.
    ModuleVM module(const QString& mid = QStringLiteral("M1")) const {
        ModuleVM vm;
        vm.mid = mid;
        vm.schema = 1;
        vm.v = QStringLiteral("4.110+500");
        vm.observedAt = clock_.now() - 5s;
        vm.receivedAt = clock_.now() - 5s;
        return vm;
    }

    FakeClock clock_;
    ScopedClock installed_{clock_};
    std::unique_ptr<QWidget> window_;
    QVBoxLayout* layout_ = nullptr;
};

}  // namespace components_fixture
