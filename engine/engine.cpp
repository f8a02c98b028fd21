/*
 * Turns a project description into a running application. load() resolves the library path, opens
 * the library and finds its entry function, and creates the Engine only when all of that worked;
 * run() then calls the function with the engine itself as context. Root widget calls are passed on
 * to the view given to run().
 */
#include "engine/engine.h"

#include "engine/data_path.h"
#include "engine/engine_view.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

QString Engine::resolve(const QString& relativePath) {
    const std::filesystem::path folder(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
    const std::filesystem::path resolved = resolveDataPath(folder, QFile::encodeName(relativePath).toStdString());
    return QFile::decodeName(QByteArray::fromStdString(resolved.string()));
}

std::unique_ptr<Engine> Engine::load(EngineProject project, QString* error) {
    const QString libraryPath = resolve(project.appLibraryPath);
    // An empty path is how resolveDataPath() refuses one, so this must come before the file check.
    if (libraryPath.isEmpty()) {
        *error = QStringLiteral("the application library path %1 does not lie in the program's folder").arg(project.appLibraryPath);
        return nullptr;
    }
    if (!QFileInfo(libraryPath).isFile()) {
        *error = QStringLiteral("the application library %1 is missing").arg(libraryPath);
        return nullptr;
    }
    // The library stays loaded until the process ends: code of it may still be referenced by
    // objects that outlive the window (queued calls, static destructors), so it is never unloaded.
    QLibrary library(libraryPath);
    // Binds all symbols at load, so a missing one fails here with a message and not later in the
    // middle of a call.
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    const QByteArray entryName = project.entryPoint.isEmpty() ? QByteArray(kDefaultAppEntry) : project.entryPoint;
    // resolve() loads the library if needed, so a null entry means either a failed load or a
    // missing symbol; errorString() tells which.
    auto entry = reinterpret_cast<AppEntry>(library.resolve(entryName.constData()));
    if (!entry) {
        *error = QStringLiteral("cannot start the application library %1: %2").arg(libraryPath, library.errorString());
        return nullptr;
    }
    return std::unique_ptr<Engine>(new Engine(std::move(project), entry));
}

Engine::Engine(EngineProject project, AppEntry entry) : project_(std::move(project)), entry_(entry) {}

Engine::~Engine() = default;

int Engine::run(EngineView* view) {
    // Set before the entry point runs, since setRootWidget() does nothing without a view.
    view_ = view;
    return entry_(*this, project_.entryArguments);
}

void Engine::setRootWidget(QWidget* root) {
    if (view_) view_->setRootWidget(root);
}

QWidget* Engine::rootWidget() const { return view_ ? view_->rootWidget() : nullptr; }
