#pragma once

// An engine for starting the app inside a test process: a window to draw into, the channels and the
// plugin registrars. The app's widgets go first, then the plugins, then the channels.

#include "engine/binary_messenger.h"
#include "engine/engine_context.h"
#include "engine/engine_project.h"
#include "engine/plugin_registrar.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

class TestEngine final : public EngineContext {
public:
    TestEngine() {
        auto* layout = new QVBoxLayout(&window_);
        layout->setContentsMargins(0, 0, 0, 0);
        window_.resize(1280, 720);
    }

    void setRootWidget(QWidget* root) override {
        delete root_;
        root_ = root;
        window_.layout()->addWidget(root);
        window_.show();
    }
    QWidget* rootWidget() const override { return root_; }
    BinaryMessenger& messenger() override { return messenger_; }
    const EngineProject& project() const override { return project_; }

    PluginRegistry& plugins() { return plugins_; }
    QWidget& window() { return window_; }

private:
    BinaryMessenger messenger_;
    PluginRegistry plugins_{messenger_};
    EngineProject project_;
    QWidget window_;
    QPointer<QWidget> root_;
};
