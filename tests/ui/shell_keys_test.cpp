// The desktop keyboard of the shell and the kit: Escape, Alt+Left and Ctrl+Q; Tab, Space and Enter on
// cards, rows and buttons with the focus ring; and a screen that cannot be opened, in every language.

#include "picture_dir.h"
#include "dialogs/app_dialog.h"
#include "dialogs/modal_frame.h"
#include "l10n/app_localizations.h"
#include "my_app.h"
#include "fake_clock.h"
#include "platform/registry.h"
#include "run_task.h"
#include "views/workspace/workspace_prefs.h"
#include "theme/app_theme.h"
#include "utils/app_notice.h"
#include "views/screen_routes.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/key_activation.h"
#include "wids/settings_section_card.h"
#include "logged.h"
#include "views/route_args.h"
#include "print_qstring.h"
#include "shell_fixture.h"
#include "shown_window.h"
#include "unopenable.h"
#include "wids/app_notice_host.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace detail_shell_keys_test {

using namespace std::chrono_literals;

class ShellKeys : public shell_fixture::Shell {
protected:
    MyApp* startShell() {
        app_ = Shell::startShell(1000, 700);
        QApplication::setActiveWindow(window_.get());
        QCoreApplication::processEvents();  // the first frame (and the first-start language page)
        return app_;
    }

    // Presses `key` where the keyboard is now, as a user does.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window_.get();
        QTest::keyClick(target, key, modifiers);
        QCoreApplication::processEvents();
    }

    QList<QWidget*> openDialogs() const {
        QList<QWidget*> open;
        for (QWidget* w : window_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if ((qobject_cast<ModalFrame*>(w) || qobject_cast<DialogOverlay*>(w)) && w->isVisible()) open.append(w);
        return open;
    }

    ModalFrame* openSheet(const char* name) {
        auto* card = new QWidget;
        card->setObjectName(QString::fromLatin1(name));
        card->setMinimumSize(200, 120);
        ModalFrame::Options options;
        options.placement = ModalFrame::Placement::bottomSheet;
        return ModalFrame::openOnRoot(card, options);
    }

    MyApp* app_ = nullptr;
};

TEST_F(ShellKeys, EscapeClosesOnlyTheTopDialogOrSheet) {
    startShell();
    const int pages = app_->pageCount();
    QPointer<ModalFrame> lower = openSheet("lower");
    std::optional<std::optional<bool>> answer;
    auto ask = [&]() -> QCoro::Task<> { answer = co_await AppDialog::confirm(app_, QStringLiteral("Delete?"), QStringLiteral("Gone."), QStringLiteral("Delete")); };
    QCoro::Task<> asking = ask();
    QPointer<ModalFrame> upper = openSheet("upper");
    ASSERT_EQ(openDialogs().size(), 3);

    // Each Escape takes the top one away, from wherever the focus is, and nothing else.
    press(Qt::Key_Escape);
    EXPECT_TRUE(!upper || !upper->isVisible());
    ASSERT_TRUE(lower);
    EXPECT_TRUE(lower->isVisible());
    EXPECT_EQ(openDialogs().size(), 2);
    press(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000));
    EXPECT_EQ(*answer, std::nullopt) << "dismissed, as a tap outside";
    ASSERT_TRUE(lower);
    EXPECT_TRUE(lower->isVisible());
    press(Qt::Key_Escape);
    EXPECT_TRUE(openDialogs().isEmpty());
    EXPECT_EQ(app_->pageCount(), pages) << "closing a dialog leaves the page where it is";
}

TEST_F(ShellKeys, EscapeClosesTheSlidingNavigation) {
    startShell();
    auto* page = new QWidget;
    auto* scaffold = new CScaffold(page);
    (new QVBoxLayout(page))->addWidget(scaffold);
    scaffold->setNavigationPanel(new QWidget);
    app_->push(page);
    ASSERT_EQ(app_->currentPage(), page);
    scaffold->openNavigationPanel();
    ASSERT_TRUE(scaffold->isNavigationPanelOpen());
    press(Qt::Key_Escape);
    EXPECT_FALSE(scaffold->isNavigationPanelOpen());
    EXPECT_EQ(app_->currentPage(), page) << "the page stays under the closed navigation";
}

// A screen whose save was accepted closes itself and nothing else: wherever it stands, and not at all
// once it is gone or when it is the home page.
TEST_F(ShellKeys, ClosePageTakesOffOnlyThatPage) {
    startShell();
    while (app_->canPop()) app_->pop();
    QCoreApplication::processEvents();
    QWidget* home = app_->currentPage();
    auto* list = new QWidget;
    auto* editor = new QWidget;
    auto* field = new QLabel(editor);
    auto* above = new QWidget;
    const QPointer<QWidget> closed = editor;
    app_->push(list);
    app_->push(editor);
    app_->push(above);
    ASSERT_EQ(app_->pageCount(), 4);

    Navigator::closePage(field);  // a widget of a covered page closes its page, the top stays
    QCoreApplication::processEvents();
    EXPECT_EQ(app_->pageCount(), 3);
    EXPECT_EQ(app_->currentPage(), above);
    Navigator::closePage(closed.data());  // already taken off: a second answer closes nothing
    Navigator::closePage(nullptr);
    Navigator::closePage(home);
    EXPECT_EQ(app_->pageCount(), 3);
    Navigator::closePage(above);
    QCoreApplication::processEvents();
    EXPECT_EQ(app_->currentPage(), list);
}

// Alt+Left and Escape both go back a page; Escape first closes what stands above the page.
TEST_F(ShellKeys, AltLeftAndEscapeGoBackAPageButNotFromUnderADialogNorPastTheHome) {
    struct Back {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const Back& back : {Back{Qt::Key_Left, Qt::AltModifier}, Back{Qt::Key_Escape, Qt::NoModifier}}) {
        SCOPED_TRACE(back.key == Qt::Key_Escape ? "Escape" : "Alt+Left");
        startShell();
        while (app_->canPop()) app_->pop();
        QCoreApplication::processEvents();
        app_->pushNamed(QStringLiteral("NotificationsV"));
        app_->pushNamed(QStringLiteral("DeviceInvitesV"));
        ASSERT_EQ(app_->pageCount(), 3);

        QPointer<ModalFrame> sheet = openSheet("sheet");
        press(back.key, back.modifiers);
        EXPECT_EQ(app_->pageCount(), 3) << "a dialog belongs to its page";
        if (sheet) sheet->dismiss();
        QCoreApplication::processEvents();

        press(back.key, back.modifiers);
        EXPECT_EQ(app_->pageCount(), 2);
        EXPECT_EQ(app_->currentPage()->objectName(), "NotificationsV");
        press(back.key, back.modifiers);
        press(back.key, back.modifiers);
        EXPECT_EQ(app_->pageCount(), 1);
        EXPECT_EQ(app_->currentPage()->objectName(), app_->homeScreen());
    }
}

TEST_F(ShellKeys, CtrlQClosesTheWindow) {
    startShell();
    ASSERT_TRUE(window_->isVisible());
    press(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window_->isVisible());
}

// Cards, rows and buttons: Tab reaches each in order, Space and Enter run it, a ring shows the focus
// only while the keyboard put it there.
TEST_F(ShellKeys, TabReachesEveryTappableAndSpaceOrEnterRunsIt) {
    QStringList ran;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* card = new AppCard(new QLabel(QStringLiteral("Garden")), {.onTap = [&] { ran << QStringLiteral("card"); }});
    auto* longOnly = new AppCard(new QLabel(QStringLiteral("Input")), {.onLongPress = [&] { ran << QStringLiteral("long"); }});
    auto* inert = new AppCard(new QLabel(QStringLiteral("Text")));
    auto* row = new SettingsRow(QStringLiteral("home"), Qt::blue, QStringLiteral("Row"), [&] { ran << QStringLiteral("row"); });
    auto* button = new AppButton(QStringLiteral("Go"), [&] { ran << QStringLiteral("button"); });
    for (QWidget* w : {static_cast<QWidget*>(card), static_cast<QWidget*>(longOnly), static_cast<QWidget*>(inert),
                       static_cast<QWidget*>(row), static_cast<QWidget*>(button)})
        column->addWidget(w);
    window_ = shownWindow(content, 500, 500);
    QApplication::setActiveWindow(window_.get());
    QCoreApplication::processEvents();

    card->setFocus(Qt::TabFocusReason);
    QList<QWidget*> reached{card};
    for (int i = 0; i < 3; ++i) {
        press(Qt::Key_Tab);
        reached.append(QApplication::focusWidget());
        EXPECT_TRUE(FocusRing::on(reached.last())) << i;
    }
    EXPECT_EQ(reached, (QList<QWidget*>{card, longOnly, row, button})) << "a card without a tap is no stop";

    struct Case {
        QWidget* target;
        Qt::Key key;
        const char* runs;
    };
    for (const Case& c : {Case{card, Qt::Key_Space, "card"}, Case{card, Qt::Key_Return, "card"}, Case{longOnly, Qt::Key_Enter, "long"},
                          Case{row, Qt::Key_Space, "row"}, Case{row, Qt::Key_Return, "row"}, Case{button, Qt::Key_Space, "button"},
                          Case{button, Qt::Key_Return, "button"}}) {
        ran.clear();
        c.target->setFocus(Qt::TabFocusReason);
        press(c.key);
        EXPECT_EQ(ran, QStringList{QString::fromLatin1(c.runs)}) << c.runs << " key " << c.key;
    }

    // Focus that no Tab key gave (the mouse, a closed dialog handing it on) shows no ring; a click
    // focuses no card at all.
    card->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(FocusRing::on(card));
    button->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(FocusRing::on(button));
    EXPECT_EQ(card->focusPolicy(), Qt::TabFocus);
}

// A card's long press is also the right click on its face and the menu key: each runs the long press
// once and never the tap; a card without a long press leaves the event to what holds it, and a right
// click on the margin around the face is no press of the card.
TEST_F(ShellKeys, ARightClickOrTheMenuKeyIsACardsLongPress) {
    QStringList ran;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* both = new AppCard(new QLabel(QStringLiteral("Garden")),
                             {.onTap = [&] { ran << QStringLiteral("tap"); }, .onLongPress = [&] { ran << QStringLiteral("long"); }}, {16, 16, 16, 16},
                             {10, 10, 10, 10});
    auto* tapOnly = new AppCard(new QLabel(QStringLiteral("Kitchen")), {.onTap = [&] { ran << QStringLiteral("tap"); }});
    column->addWidget(both);
    column->addWidget(tapOnly);
    window_ = shownWindow(content, 500, 500);
    QCoreApplication::processEvents();

    struct Case {
        const char* what;
        AppCard* card;
        QContextMenuEvent::Reason reason;
        QPoint at;
        QStringList runs;
        bool accepted;
    };
    const QPoint middle = both->rect().center();
    for (const Case& c : {Case{"right click on the face", both, QContextMenuEvent::Mouse, middle, {"long"}, true},
                          Case{"menu key", both, QContextMenuEvent::Keyboard, middle, {"long"}, true},
                          Case{"right click on the margin", both, QContextMenuEvent::Mouse, QPoint(3, 3), {}, false},
                          Case{"right click, no long press", tapOnly, QContextMenuEvent::Mouse, tapOnly->rect().center(), {}, false},
                          Case{"menu key, no long press", tapOnly, QContextMenuEvent::Keyboard, tapOnly->rect().center(), {}, false}}) {
        ran.clear();
        QContextMenuEvent event(c.reason, c.at, c.card->mapToGlobal(c.at));
        event.ignore();
        QCoreApplication::sendEvent(c.card, &event);
        EXPECT_EQ(ran, c.runs) << c.what;
        EXPECT_EQ(event.isAccepted(), c.accepted) << c.what;
    }
}

// A screen that cannot be opened (no such name, or no module for a module's screen) leaves the user
// on the page they were on, with a notice in their language; the error is logged.
TEST_F(ShellKeys, AScreenThatCannotBeOpenedKeepsThePreviousPageAndSaysSo) {
    QString english;
    for (const char* language : {"en", "fa", "de", "ar"}) {
        SCOPED_TRACE(language);
        installAppLanguage(QString::fromLatin1(language));
        startShell();
        while (app_->pageCount() > 1) app_->pop();  // the first-start language page
        QWidget* before = app_->currentPage();
        for (const QString& name : {QStringLiteral("SomeFutureV"), QStringLiteral("GroupsV")}) {
            ExpectUnopenable unopenable;
            AppNotice::resetDuplicateGuard();
            if (name == QLatin1String("GroupsV")) Navigator::pushNamed(name, RouteArgs{});
            else Navigator::pushNamed(name);
            QCoreApplication::processEvents();
            EXPECT_EQ(unopenable.messages.size(), 1) << name.toStdString();
            EXPECT_EQ(app_->pageCount(), 1);
            EXPECT_EQ(app_->currentPage(), before);
            ASSERT_TRUE(app_->notices()->currentCard());
            const QString text = app_->notices()->currentCard()->text();
            if (QLatin1String(language) == "en") {
                EXPECT_EQ(text, QStringLiteral("This page could not be opened"));
                english = text;
            } else {
                EXPECT_NE(text, english) << "not translated";
            }
        }
        EXPECT_GE(logged(QStringLiteral("Screen SomeFutureV could not be opened")), 1);
        window_.reset();
    }
}

}  // namespace detail_shell_keys_test

namespace detail_shell_keys_test {

// Pictures of a page with a notice over it, in Persian and Arabic, for people to look at.
TEST_F(ShellKeys, GrabsOfAPageWithANotice) {
    for (const char* language : {"fa", "ar"}) {
        installAppLanguage(QString::fromLatin1(language));
        startShell();
        app_->pushNamed(QStringLiteral("NotificationsV"));
        AppNotice::resetDuplicateGuard();
        AppNotice::info(QCoreApplication::translate("HomeCloud", "Connected to cloud"));
        clock_.advance(1ms);
        QCoreApplication::processEvents();
        QTest::qWait(50);
        ASSERT_TRUE(savePicture(*window_, QStringLiteral("newcomer_grabs/page_notice_%1").arg(QString::fromLatin1(language)),
                                {app_->currentPage(), pageTitle(app_->currentPage()), window_->findChild<QWidget*>(QStringLiteral("appNoticeText"))}));
        window_.reset();
    }
}

}  // namespace detail_shell_keys_test
