#pragma once

#include "engine/binary_messenger.h"
#include "engine/engine_context.h"
#include "engine/engine_export.h"
#include "engine/plugin_registrar.h"

#include <QLibrary>
#include <QPointer>

#include <memory>

class EngineView;

// The running application: the loaded application library, its entry point and the channels to the
// plugins. Created by the view controller; lives until the window is destroyed.
class ENGINE_EXPORT Engine final : public EngineContext {
public:
    // Loads the application library named by the project; on failure returns none and says why.
    static std::unique_ptr<Engine> load(EngineProject project, QString* error);
    ~Engine() override;

    // Runs the application's entry point with the project's arguments, drawing into `view`.
    // Returns the entry point's result: 0 when the application started.
    int run(EngineView* view);

    void setRootWidget(QWidget* root) override;
    QWidget* rootWidget() const override;
    BinaryMessenger& messenger() override { return messenger_; }
    const EngineProject& project() const override { return project_; }

    // The native plugins' registrars; they live as long as the engine.
    PluginRegistry& plugins() { return plugins_; }

    // The program's folder, against which the project's relative paths are resolved.
    static QString resolve(const QString& relativePath);

private:
    Engine(EngineProject project, AppEntry entry);

    EngineProject project_;
    AppEntry entry_;
    BinaryMessenger messenger_;
    PluginRegistry plugins_{messenger_};  // declared after the messenger: the plugins go first
    QPointer<EngineView> view_;
};
