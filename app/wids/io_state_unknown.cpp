#include "wids/io_state_unknown.h"

#include "wids/veil_overlay.h"

#include <QEvent>
#include <QVBoxLayout>

IoStateUnknown::IoStateUnknown(bool unknown, QWidget* child, QWidget* parent) : QWidget(parent), unknown_(unknown), child_(child) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    apply();
}

void IoStateUnknown::setUnknown(bool unknown) {
    unknown_ = unknown;
    apply();
}

void IoStateUnknown::apply() {
    if (unknown_) {
        // A veil over the child, not an opacity effect on it: an output tile carries a shadow of its own.
        if (!veil_) veil_ = new VeilOverlay(this, 0.5);
        const QString hint = tr("Not reachable: state unknown");
        setToolTip(hint.toHtmlEscaped());
        setAccessibleDescription(hint);
    } else {
        delete veil_;
        veil_ = nullptr;
        setToolTip({});
        setAccessibleDescription({});
    }
}

void IoStateUnknown::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) apply();
    QWidget::changeEvent(event);
}
