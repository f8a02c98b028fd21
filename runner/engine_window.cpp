#include "runner/engine_window.h"

#include "engine/engine_view.h"
#include "engine/view_controller.h"
#include "runner/plugins/register_all_plugins.h"

#include <QVBoxLayout>

#include <cstdio>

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
    setWindowTitle(title);
    setGeometry(QRect(origin, size));
    if (!onWindowCreated()) return false;
    show();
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
