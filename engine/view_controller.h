#pragma once

#include "engine/engine.h"
#include "engine/engine_export.h"
#include "engine/engine_project.h"

#include <QPointer>
#include <QSize>

#include <memory>

class EngineView;

// Creates the engine and its view for a window. When the engine cannot be created (the application
// library is missing, unreadable or lacks its entry point), engine() is none and the reason has been
// written to standard error.
class ENGINE_EXPORT ViewController {
public:
    static std::unique_ptr<ViewController> create(QSize size, EngineProject project);
    ~ViewController();

    Engine* engine() const { return engine_.get(); }
    EngineView* view() const { return view_; }

private:
    ViewController() = default;

    std::unique_ptr<Engine> engine_;
    QPointer<EngineView> view_;  // owned by the window once attached, by us until then
};
