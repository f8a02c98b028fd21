#pragma once

// ShellHost: the app's own shell (MyApp) in a shown window, the root navigator for a test that goes
// from page to page as a user does: pages open by name and close through the shell, dialogs open
// over its window, and the test presses the real buttons of the page on top.

#include "dialogs/modal_frame.h"
#include "my_app.h"
#include "shown_window.h"
#include "wait_until.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

class ShellHost {
public:
    // The shell on its first page (the first-start language page, when it comes, is closed).
    ShellHost(int width, int height) : shell_(new MyApp), window_(shownWindow(shell_, width, height)) {
        QCoreApplication::processEvents();
        while (shell_->pageCount() > 1) shell_->pop();
    }

    MyApp* shell() const { return shell_; }
    QWidget* window() const { return window_.get(); }
    QWidget* top() const { return shell_->currentPage(); }
    // What stands on top in the window: the card of the last sheet or dialog shown over the shell,
    // else the page on top. Its name (ScreenRoutes::screenName) is the name the walks give it.
    QWidget* topScreen() const { return topScreenOf(shell_); }
    static QWidget* topScreenOf(MyApp* shell) {
        QWidget* top = nullptr;
        for (ModalFrame* frame : shell->window()->findChildren<ModalFrame*>())
            if (frame->isVisible() && frame->card()) top = frame->card();
        return top ? top : shell->currentPage();
    }
    int pageCount() const { return shell_->pageCount(); }

    // The page of type Page once it stands on top of the shell; null when it never comes.
    template <typename Page>
    Page* onTop(std::chrono::milliseconds limit = std::chrono::seconds(10)) const {
        Page* page = nullptr;
        waitUntil([&] { return (page = qobject_cast<Page*>(shell_->currentPage())) != nullptr; }, limit);
        return page;
    }
    // The card of the newest visible dialog of type Card over the shell; null when none comes.
    template <typename Card>
    Card* dialog(std::chrono::milliseconds limit = std::chrono::seconds(10)) const {
        Card* found = nullptr;
        waitUntil(
            [&] {
                const QList<ModalFrame*> frames = window_->findChildren<ModalFrame*>();
                for (auto it = frames.rbegin(); it != frames.rend() && !found; ++it)
                    if (auto* card = qobject_cast<Card*>((*it)->card()); card && (*it)->isVisible()) found = card;
                return found != nullptr;
            },
            limit);
        return found;
    }
    // Clicks the button, card or row named `name` on `page` (the page on top when null), as a user
    // taps it; false when there is none.
    bool press(const QString& name, QWidget* page = nullptr) const {
        QWidget* in = page ? page : shell_->currentPage();
        QWidget* target = in ? in->findChild<QWidget*>(name) : nullptr;
        EXPECT_NE(target, nullptr) << name.toStdString() << " on " << (in ? in->objectName().toStdString() : "no page");
        if (!target) return false;
        QTest::mouseClick(target, Qt::LeftButton);
        return true;
    }

private:
    MyApp* shell_;
    std::unique_ptr<QWidget> window_;
};
