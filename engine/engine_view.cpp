/*
 * Shows one root widget at a time in a layout without margins.
 */
#include "engine/engine_view.h"

#include <QVBoxLayout>

EngineView::EngineView(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void EngineView::setRootWidget(QWidget* root) {
    // Without this check, setting the current root again would delete it and then add the dangling
    // pointer.
    if (root_ == root) return;
    delete root_;
    root_ = root;
    if (root) layout()->addWidget(root);
}
