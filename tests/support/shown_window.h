#pragma once

// shownWindow(content, width, height): a top-level window of that size holding `content` edge to edge,
// shown (offscreen under the test main). The window owns the content.

#include <QVBoxLayout>
#include <QWidget>

#include <memory>

inline std::unique_ptr<QWidget> shownWindow(QWidget* content, int width, int height) {
    auto window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    window->resize(width, height);
    window->show();
    return window;
}
