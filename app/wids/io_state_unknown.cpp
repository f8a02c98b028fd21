#include "wids/io_state_unknown.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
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
        if (!veil_) {
            veil_ = new QGraphicsOpacityEffect(child_);
            veil_->setOpacity(0.5);
            child_->setGraphicsEffect(veil_);  // the child owns it
        }
        const QString hint = tr("Not reachable: state unknown");
        setToolTip(hint.toHtmlEscaped());
        setAccessibleDescription(hint);
    } else {
        if (veil_) child_->setGraphicsEffect(nullptr);
        veil_ = nullptr;
        setToolTip({});
        setAccessibleDescription({});
    }
}

void IoStateUnknown::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) apply();
    QWidget::changeEvent(event);
}
