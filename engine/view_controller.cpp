/*
 * Loads the engine first and creates the view only if that worked, so after a failed load both
 * accessors return null and callers must check before using them.
 */
#include "engine/view_controller.h"

#include "engine/engine_view.h"
#include "engine/first_frame_probe.h"

#include <cstdio>

std::unique_ptr<ViewController> ViewController::create(QSize size, EngineProject project) {
    std::unique_ptr<ViewController> controller(new ViewController);
    QString error;
    controller->engine_ = Engine::load(std::move(project), &error);
    if (!controller->engine_) {
        std::fprintf(stderr, "IVRA engine: %s\n", qUtf8Printable(error));
        return controller;
    }
    controller->view_ = new EngineView;
    controller->view_->resize(size);
    FirstFrameProbe::installFromEnvironment(controller->view_);
    return controller;
}

// The QPointer is null if the window has already deleted the view, which makes this delete a
// no-op.
ViewController::~ViewController() {
    // The view goes before the engine: the application's widgets may hold the engine's channels.
    delete view_;
}
