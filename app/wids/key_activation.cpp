#include "wids/key_activation.h"

#include "theme/app_theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace detail_key_activation {

constexpr const char* kRadius = "focusRingRadius";
constexpr const char* kOwnFocus = "drawsOwnFocus";

bool isActivationKey(const QKeyEvent* key) {
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier || key->isAutoRepeat()) return false;
    return key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// Runs a widget's action on the activation keys.
class Activator : public QObject {
public:
    Activator(QWidget* target, std::function<void()> onActivate) : QObject(target), onActivate_(std::move(onActivate)) {
        setObjectName(QStringLiteral("keyActivator"));
        target->installEventFilter(this);
    }
    void setAction(std::function<void()> onActivate) { onActivate_ = std::move(onActivate); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || watched != parent()) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!isActivationKey(key) || !onActivate_) return false;
        // A key a control inside left unhandled (Enter in a text field) is not meant for the widget.
        auto* target = static_cast<QWidget*>(parent());
        if (QWidget* focus = QApplication::focusWidget(); focus && focus != target && target->isAncestorOf(focus)) return false;
        // The action may close the page that holds the widget: run it on a copy.
        const std::function<void()> action = onActivate_;
        action();
        return true;
    }

private:
    std::function<void()> onActivate_;
};

Activator* activatorOf(QWidget* target) {
    for (QObject* child : target->children())
        if (child->objectName() == QLatin1String("keyActivator")) return static_cast<Activator*>(child);
    return nullptr;
}

// The fields the style sheet gives a focused border (app_theme.cpp).
bool styledField(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QSpinBox*>(w) || qobject_cast<const QComboBox*>(w);
}

bool wantsRing(const QWidget* w) {
    if (qobject_cast<const QAbstractButton*>(w) || w->property(kRadius).isValid()) return true;
    return (w->focusPolicy() & Qt::TabFocus) && !styledField(w) && !w->property(kOwnFocus).toBool();
}

// Shows the ring on the control the keyboard focused, keeps it in place, and lets a focused button run on
// Enter and Return.
class Watcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::FocusIn: {
            auto* w = qobject_cast<QWidget*>(watched);
            if (!w || !wantsRing(w)) break;
            drop();
            // Focus the keyboard gave keeps its ring when the window or a pop-up gives it back.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            const bool returned = (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) && w == keyboardFocus_;
            // Qt also moves the focus "as Tab does" when the focused widget goes away: only a Tab the
            // user pressed counts.
            const bool tabbed = (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && tabbing_;
            tabbing_ = false;
            if (tabbed || reason == Qt::ShortcutFocusReason || returned) {
                ring_ = new FocusRing(w);
                keyboardFocus_ = w;
            } else {
                keyboardFocus_ = nullptr;
            }
            break;
        }
        case QEvent::FocusOut:
            if (ring_ && watched == ring_->parent()) drop();
            break;
        case QEvent::Resize:
            if (ring_ && watched == ring_->parent()) ring_->setGeometry(static_cast<QWidget*>(watched)->rect());
            break;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            tabbing_ = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
            auto* button = qobject_cast<QAbstractButton*>(watched);
            if (button && button->hasFocus() && button->isEnabled() && isActivationKey(key) && key->key() != Qt::Key_Space) {
                button->click();
                return true;
            }
            break;
        }
        default: break;
        }
        return false;
    }

private:
    void drop() {
        if (ring_) {
            ring_->hide();
            ring_->deleteLater();
        }
        ring_ = nullptr;
    }
    QPointer<FocusRing> ring_;
    QPointer<QWidget> keyboardFocus_;
    bool tabbing_ = false;  // a Tab or Backtab was pressed and has not moved the focus yet
};

// One step of a widget's place below its parent: its name, or its index among the parent's widgets
// that are not hidden (a replaced one waits hidden for its deletion beside the new one).
QString stepOf(const QWidget* widget) {
    if (!widget->objectName().isEmpty()) return widget->objectName();
    const QWidget* parent = widget->parentWidget();
    int index = 0;
    for (const QWidget* sibling : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (sibling == widget) break;
        if (!sibling->isHidden() && !qobject_cast<const FocusRing*>(sibling)) ++index;
    }
    return QLatin1Char('#') + QString::number(index);
}

}  // namespace detail_key_activation

void enableKeyActivation(QWidget* target, std::function<void()> onActivate, qreal radius) {
    using namespace detail_key_activation;
    FocusRing::installWatcher();
    target->setProperty(kRadius, radius);
    // Tab only: a click runs the action at once and leaves no ring behind.
    target->setFocusPolicy(Qt::TabFocus);
    if (Activator* activator = activatorOf(target)) activator->setAction(std::move(onActivate));
    else new Activator(target, std::move(onActivate));
}

void disableKeyActivation(QWidget* target) {
    using namespace detail_key_activation;
    target->setFocusPolicy(Qt::NoFocus);
    target->setProperty(kRadius, QVariant());
    delete activatorOf(target);
}

void drawsOwnFocus(QWidget* target) { target->setProperty(detail_key_activation::kOwnFocus, true); }

FocusRing::FocusRing(QWidget* target) : QWidget(target) {
    setObjectName(QStringLiteral("focusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(target->rect());
    raise();
    show();
}

void FocusRing::installWatcher() {
    static QPointer<QObject> watcher;
    if (watcher || !qApp) return;
    watcher = new detail_key_activation::Watcher(qApp);
    qApp->installEventFilter(watcher);
}

FocusRing* FocusRing::on(const QWidget* target) {
    for (QObject* child : target->children())
        if (auto* ring = qobject_cast<FocusRing*>(child); ring && ring->isVisible()) return ring;
    return nullptr;
}

void FocusRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QVariant asked = parentWidget()->property(detail_key_activation::kRadius);
    const qreal radius = asked.isValid() ? asked.toReal() : 12;
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius, radius);
    painter.setPen(QPen(AppTheme::current()[ColorRole::primary], 2));
    painter.drawPath(path);
}

FocusPlace FocusPlace::of(const QWidget* root) {
    FocusPlace place;
    QWidget* focus = QApplication::focusWidget();
    if (!root || !focus || !root->isAncestorOf(focus)) return place;
    for (const QWidget* step = focus; step && step != root; step = step->parentWidget())
        place.path_.prepend(detail_key_activation::stepOf(step));
    place.keyboard_ = FocusRing::on(focus) != nullptr;
    return place;
}

bool FocusPlace::restore(QWidget* root) const {
    if (!root || path_.isEmpty()) return false;
    QWidget* node = root;
    for (const QString& step : path_) {
        QWidget* next = nullptr;
        for (QWidget* child : node->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->isHidden() && detail_key_activation::stepOf(child) == step) {
                next = child;
                break;
            }
        if (!next) return false;
        node = next;
    }
    if (node->focusPolicy() == Qt::NoFocus || !node->isVisible()) return false;
    node->setFocus(keyboard_ ? Qt::ShortcutFocusReason : Qt::OtherFocusReason);
    return true;
}
