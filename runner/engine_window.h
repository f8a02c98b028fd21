#pragma once

#include "engine/engine_project.h"

#include <QWidget>

#include <memory>

class ViewController;

// The program's one top-level window: it creates the engine and its view, registers the native
// plugins, lets the application draw into the view and keeps the view filling the window.
class EngineWindow : public QWidget {
    Q_OBJECT
public:
    explicit EngineWindow(EngineProject project);
    ~EngineWindow() override;

    // Sizes and origin are logical pixels; the toolkit scales them for the monitor. False when the
    // engine, its view or the application cannot be created.
    bool openWindow(const QString& title, QPoint origin, QSize size);

    // Closing the window ends the program only when this is set.
    void setQuitWhenClosed(bool quit);

private:
    bool onWindowCreated();

    EngineProject project_;
    std::unique_ptr<ViewController> controller_;
};
