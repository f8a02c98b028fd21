// The drawing half of Utils: the pop-up menu and the spinner (they need Widgets, which the core has not).

#include "utils/utils.h"

#include "platform/completion.h"
#include "platform/navigator.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <memory>

namespace detail_utils_ui {

// The window of the root navigator; the active window while the shell has not been built.
QWidget* appWindow() {
    if (auto* root = dynamic_cast<QWidget*>(Navigator::hooks())) return root->window();
    return QApplication::activeWindow();
}

class CircularProgress : public QWidget {
public:
    explicit CircularProgress(QWidget* parent) : QWidget(parent) {
        setFixedSize(32, 32);
        setAttribute(Qt::WA_TranslucentBackground);
        spin_.setStartValue(0.0);
        spin_.setEndValue(360.0);
        spin_.setDuration(1200);  // the toolkit's animation, not a specified time
        spin_.setLoopCount(-1);
        connect(&spin_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            angle_ = value.toDouble();
            update();
        });
    }

protected:
    void showEvent(QShowEvent*) override { spin_.start(); }
    void hideEvent(QHideEvent*) override { spin_.stop(); }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(QColor(0xFF2196F3));
        pen.setWidthF(3);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        const QRectF ring = QRectF(rect()).adjusted(3, 3, -3, -3);
        painter.drawArc(ring, qRound(-angle_ * 16), 270 * 16);
    }

private:
    QVariantAnimation spin_;
    double angle_ = 0;
};

}  // namespace detail_utils_ui

Task<std::optional<QVariant>> Utils::show_menu(QList<MenuEntry> entries, QPoint position) {
    QWidget* window = detail_utils_ui::appWindow();
    if (!window || entries.isEmpty()) co_return std::nullopt;
    auto* menu = new QMenu(window);
    menu->setObjectName(QStringLiteral("popupMenu"));
    for (const MenuEntry& entry : entries) {
        if (entry.label.isEmpty() && !entry.value.isValid()) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(entry.icon, entry.label);
        action->setData(entry.value);
        action->setEnabled(entry.enabled);
    }
    auto answer = std::make_shared<Completion<std::optional<QVariant>>>();
    auto chosen = std::make_shared<std::optional<QVariant>>();
    QObject::connect(menu, &QMenu::triggered, menu, [chosen](QAction* action) { *chosen = action->data(); });
    // QMenu hides before it triggers the chosen action: the answer waits for the next turn.
    QObject::connect(menu, &QMenu::aboutToHide, menu, [menu, answer, chosen] {
        QMetaObject::invokeMethod(menu, [menu, answer, chosen] {
            answer->succeed(*chosen);
            menu->deleteLater();
        }, Qt::QueuedConnection);
    });
    // The window went away with the menu open.
    QObject::connect(menu, &QObject::destroyed, [answer] { answer->succeed(std::nullopt); });
    // At the tap itself (the menu's corner on the point), moved only as far as the screen needs.
    menu->popup(window->mapToGlobal(position));
    co_return co_await Completion<std::optional<QVariant>>::wait(answer);
}

QWidget* Utils::circularProgress(QWidget* parent) {
    auto* spinner = new detail_utils_ui::CircularProgress(parent);
    spinner->setObjectName(QStringLiteral("circularProgress"));
    return spinner;
}
