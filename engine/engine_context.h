#pragma once

#include "engine/engine_project.h"

#include <QStringList>

class BinaryMessenger;
class QWidget;

// What the application library receives from the engine: a place to draw and the channels to the
// native plugins. The engine owns both for as long as the window lives.
class EngineContext {
public:
    virtual ~EngineContext() = default;

    // Shows `root` as the whole content of the window; the engine takes ownership.
    virtual void setRootWidget(QWidget* root) = 0;
    virtual QWidget* rootWidget() const = 0;
    virtual BinaryMessenger& messenger() = 0;
    virtual const EngineProject& project() const = 0;
};

// The application's entry point, exported by the application library under this name.
using AppEntry = int (*)(EngineContext& engine, QStringList args);
inline constexpr char kDefaultAppEntry[] = "appMain";
