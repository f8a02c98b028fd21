// Loaded into the real IVRA (LD_PRELOAD) by the start-up test of scripts/run-app, it walks the app's
// own screens as a user would: it chooses English when asked for the language, waits for the sign-in
// screen, types the demo number, confirms, and waits for the home, the device workspace, with its
// two sample modules: it pages through them with the device bar's next button, and counts those whose
// card says when they were last seen (the unreachable ones). It reports each step on standard output
// as a line starting "driver:" and closes the window once the home is judged, or after 60 s without it.

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace detail_startup_driver {

void report(const QString& line) {
    std::printf("driver: %s\n", qUtf8Printable(line));
    std::fflush(stdout);
}

// The visible widgets of the application's windows with that object name.
QList<QWidget*> shown(const QString& name) {
    QList<QWidget*> found;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) continue;
        if (window->objectName() == name) found.append(window);
        for (QWidget* child : window->findChildren<QWidget*>(name))
            if (child->isVisible()) found.append(child);
    }
    return found;
}

class Walk : public QObject {
public:
    Walk() {
        clock_.start();
        connect(&tick_, &QTimer::timeout, this, &Walk::step);
        tick_.start(100);
    }

private:
    enum class Stage { signIn, home, settle, done };

    void step() {
        if (clock_.elapsed() > 60000) {
            // What the app shows instead: the classes and names of its visible pages.
            QStringList showing;
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->isVisible())
                    for (QWidget* child : window->findChildren<QWidget*>())
                        if (child->isVisible() && !child->objectName().isEmpty() && !child->objectName().startsWith(QLatin1String("qt_")))
                            showing.append(QString::fromLatin1(child->metaObject()->className()) + QLatin1Char('#') + child->objectName());
            report(QStringLiteral("gave up waiting at stage %1; showing %2").arg(int(stage_)).arg(showing.mid(0, 40).join(u' ')));
            finish();
            return;
        }
        // A first start asks for the language once, on top of whatever page is showing by then (on a
        // slow machine the sign-in screen may already have been answered).
        if (const QList<QWidget*> english = shown(QStringLiteral("language-en")); !english.isEmpty() && !languageChosen_) {
            report(QStringLiteral("language chosen"));
            languageChosen_ = true;
            QTest::mouseClick(qobject_cast<QAbstractButton*>(english.first()), Qt::LeftButton);
            if (const QList<QWidget*> confirm = shown(QStringLiteral("language-confirm")); !confirm.isEmpty())
                QTest::mouseClick(qobject_cast<QAbstractButton*>(confirm.first()), Qt::LeftButton);
            return;
        }
        switch (stage_) {
        case Stage::signIn: {
            const QList<QWidget*> fields = shown(QStringLiteral("phoneField"));
            const QList<QWidget*> confirms = shown(QStringLiteral("phoneConfirm"));
            if (fields.isEmpty() || confirms.isEmpty()) return;
            report(QStringLiteral("sign-in screen shown"));
            auto* field = qobject_cast<QLineEdit*>(fields.first());
            if (!field) return;
            field->setFocus();
            QTest::keyClicks(field, QStringLiteral("+1 999 888 7766"));
            QTest::mouseClick(qobject_cast<QAbstractButton*>(confirms.first()), Qt::LeftButton);
            stage_ = Stage::home;
            return;
        }
        case Stage::home: {
            // The page of the module shown is named "workspace-" and its id, inside the swipe area.
            QString page;
            for (QWidget* swipe : shown(QStringLiteral("workspace-swipe")))
                for (QWidget* child : swipe->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                    if (child->isVisible() && child->objectName().startsWith(QLatin1String("workspace-"))) page = child->objectName();
            if (page.isEmpty() || seen_.contains(page)) return;
            seen_.append(page);
            // The bar's card tells its module's name and details to assistive technology.
            for (QWidget* card : shown(QStringLiteral("workspace-device-switcher")))
                if (card->accessibleDescription().contains(QLatin1String("Last seen"))) ++unreachable_;
            const QList<QWidget*> next = shown(QStringLiteral("workspace-device-next"));
            if (!next.isEmpty() && next.first()->isEnabled()) {
                QTest::mouseClick(qobject_cast<QAbstractButton*>(next.first()), Qt::LeftButton);
                return;
            }
            report(QStringLiteral("home shown"));
            settleFrom_ = clock_.elapsed();
            stage_ = Stage::settle;
            return;
        }
        case Stage::settle:
            // The link chips follow the hub's first answers: judge them once the home has stood a moment.
            if (clock_.elapsed() - settleFrom_ < 3000) return;
            report(QStringLiteral("home shows %1 modules, %2 unreachable").arg(seen_.size()).arg(unreachable_));
            finish();
            return;
        case Stage::done: return;
        }
    }

    void finish() {
        stage_ = Stage::done;
        tick_.stop();
        QApplication::closeAllWindows();
    }

    QTimer tick_;
    QElapsedTimer clock_;
    qint64 settleFrom_ = 0;
    bool languageChosen_ = false;
    QStringList seen_;  // the workspace pages met, in order
    int unreachable_ = 0;
    Stage stage_ = Stage::signIn;
};

void startWalk() {
    // The walk begins once the event loop runs; it lives as long as the application.
    QTimer::singleShot(0, qApp, [] { new Walk; });
}

Q_COREAPP_STARTUP_FUNCTION(startWalk)

}  // namespace detail_startup_driver
