#pragma once

// Counts the paint events of one widget and everything inside it but `old` (the content it showed
// before), from an application-wide event filter: a section whose content is replaced is painted
// through its new children. With `from`, a paint counts only once `from()` holds (the widget shows
// the new data), so a widget updated in place is not counted for a paint of its old state.

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace bench {

class PaintWatch : public QObject {
public:
    PaintWatch() { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }

    void watch(QWidget* widget, QWidget* old = nullptr, std::function<bool()> from = {}) {
        watched_ = widget;
        old_ = old;
        from_ = std::move(from);
        paints_ = 0;
    }
    int paints() const { return paints_; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched_ && object->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(object);
            const bool inside = widget == watched_ || watched_->isAncestorOf(widget);
            const bool stale = old_ && (widget == old_ || old_->isAncestorOf(widget));
            if (inside && !stale && (!from_ || from_())) ++paints_;
        }
        return false;
    }

private:
    QPointer<QWidget> watched_;
    QPointer<QWidget> old_;
    std::function<bool()> from_;
    int paints_ = 0;
};

}  // namespace bench
