#include "runner/engine_window.h"

#include "engine/engine_view.h"
#include "engine/view_controller.h"
#include "runner/plugins/register_all_plugins.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace detail_engine_window {

// Room kept for the frame the window manager draws around the window (its borders and title bar),
// which is not known before the window is shown.
constexpr QSize kFrameAllowance(16, 48);

// The available area (the screen without panels and docks) of the screen under `origin`, else of the
// primary screen; empty when there is no screen.
QRect availableAreaAt(QPoint origin) {
    const QScreen* screen = QGuiApplication::screenAt(origin);
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// `wanted` moved and cut down to lie inside `area`.
QRect fitInside(const QRect& wanted, const QRect& area) {
    const QSize size = wanted.size().boundedTo(area.size());
    return {QPoint(std::clamp(wanted.x(), area.left(), area.left() + area.width() - size.width()),
                   std::clamp(wanted.y(), area.top(), area.top() + area.height() - size.height())),
            size};
}

}  // namespace detail_engine_window

EngineWindow::EngineWindow(EngineProject project) : project_(std::move(project)) {
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

EngineWindow::~EngineWindow() {
    // The view and the application's widgets go first, then the engine.
    controller_.reset();
}

bool EngineWindow::openWindow(const QString& title, QPoint origin, QSize size) {
    using namespace detail_engine_window;
    setWindowTitle(title);
    // The window opens where it is asked to when it fits, with its frame, inside the screen's available
    // area; a smaller screen gets it filling that area (maximised, so the window manager fits the
    // frame), never with an edge and the controls there cut off.
    const QRect wanted(origin, size);
    const QRect area = availableAreaAt(origin);
    const bool fits = area.isEmpty() || area.contains(QRect(wanted.topLeft(), wanted.size() + kFrameAllowance));
    setGeometry(fits ? wanted : fitInside(wanted, area));
    if (!onWindowCreated()) return false;
    if (fits) show();
    else showMaximized();
    return true;
}

void EngineWindow::setQuitWhenClosed(bool quit) { setAttribute(Qt::WA_QuitOnClose, quit); }

bool EngineWindow::onWindowCreated() {
    controller_ = ViewController::create(size(), project_);
    if (!controller_->engine() || !controller_->view()) return false;
    registerAllPlugins(controller_->engine()->plugins());
    layout()->addWidget(controller_->view());
    controller_->view()->setFocus();
    const int result = controller_->engine()->run(controller_->view());
    if (result != 0) {
        std::fprintf(stderr, "IVRA engine: the application did not start (code %d)\n", result);
        return false;
    }
    return true;
}
