#pragma once

// The dialogs open on the real root navigator: the app shell in a window, as the engine hosts it.

#include "picture_dir.h"
#include "dialogs/modal_frame.h"
#include "l10n/app_localizations.h"
#include "my_app.h"
#include "fake_clock.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "platform/task.h"
#include "theme/app_theme.h"
#include "shown_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace detail_dialog_fixture {

template <typename T>
Task<> collect(Task<T> task, std::shared_ptr<std::optional<T>> out) {
    T value = co_await std::move(task);
    out->emplace(std::move(value));
}

inline Task<> collectVoid(Task<> task, std::shared_ptr<bool> done) {
    co_await std::move(task);
    *done = true;
}

}  // namespace detail_dialog_fixture

// A dialog's answer while it is open: empty until the entry function has returned.
template <typename T>
using Answer = std::shared_ptr<std::optional<T>>;

// Starts a dialog entry function and returns where its answer arrives.
template <typename T>
Answer<T> ask(Task<T> task) {
    auto out = std::make_shared<std::optional<T>>();
    detach(detail_dialog_fixture::collect<T>(std::move(task), out), "dialog test");
    return out;
}

inline std::shared_ptr<bool> askVoid(Task<> task) {
    auto done = std::make_shared<bool>(false);
    detach(detail_dialog_fixture::collectVoid(std::move(task), done), "dialog test");
    return done;
}

template <typename T>
bool answered(const Answer<T>& answer) {
    return QTest::qWaitFor([&answer] { return answer->has_value(); }, 5000);
}

class DialogTest : public testing::Test {
protected:
    void SetUp() override { startShell(); }
    void TearDown() override {
        window_.reset();
        Registry::reset();
        installAppLanguage(QStringLiteral("en"));
        AppTheme::apply(ThemeMode::light);
    }

    void startShell(int width = 900, int height = 700) {
        app_ = new MyApp;
        window_ = shownWindow(app_, width, height);
        QCoreApplication::processEvents();
        while (app_->canPop()) app_->pop();  // the first-start language screen
        QCoreApplication::processEvents();
    }

    // The dialog open now (null when none is).
    ModalFrame* frame() const {
        if (!window_) return nullptr;
        for (ModalFrame* f : window_->findChildren<ModalFrame*>())
            if (f->isVisible()) return f;  // a finished one is hidden until it is deleted
        return nullptr;
    }
    // A widget of the open dialog, laid out.
    template <typename W>
    W* inFrame(const QString& name) const {
        QCoreApplication::processEvents();
        ModalFrame* f = frame();
        return f ? f->findChild<W*>(name) : nullptr;
    }
    void tapOutside() { QTest::mouseClick(frame(), Qt::LeftButton, {}, QPoint(3, 3)); }
    void pressEscape() { QTest::keyClick(frame(), Qt::Key_Escape); }

    // Saves a picture of the window for people to look at, checking that it shows the open dialog's
    // card (when one is open) and each of `shows` drawn.
    void grab(const QString& name, QList<const QWidget*> shows = {}) {
        QCoreApplication::processEvents();
        if (ModalFrame* f = frame()) shows.prepend(f->card());
        ASSERT_FALSE(shows.isEmpty()) << name.toStdString() << ": the picture names nothing it must show";
        ASSERT_TRUE(savePicture(*window_, name, shows));
    }

    std::unique_ptr<QWidget> window_;
    MyApp* app_ = nullptr;
    FakeClock clock_;
    ScopedClock installed_{clock_};
};

// Runs with no navigator at all, as very early in start-up.
class NoNavigator {
public:
    NoNavigator() : previous_(Navigator::install(nullptr)) {}
    ~NoNavigator() { Navigator::install(previous_); }

private:
    NavigatorHooks* previous_;
};
