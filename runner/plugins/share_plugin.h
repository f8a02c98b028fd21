#pragma once

#include "engine/method_channel.h"

#include <QObject>
#include <QPointer>

#include <functional>

class PluginRegistrar;

// Sharing on the desktop: files are saved where the user chooses, a text alone is copied to the
// clipboard.
// Channel "ivra/share":
//   "share" {"text"?, "title"?, "files"?: [{"name"?, "mimeType"?, "data"? (base64) | "path"?}]}
//     files present  → each one saved, in order, to a place the user picks:
//                      {"status": "saved", "paths": [...]} or, when the user declines one,
//                      {"status": "dismissed", "paths": [the ones saved before]}
//     text alone     → {"status": "copied"}
//   The title has no use here: there is no sheet to put it on.
// Errors: "bad_args" (nothing to share, a file without its bytes, bad base64, a missing source file),
// "failed" (a file cannot be written), "unavailable" (no clipboard in this process).
class SharePlugin : public QObject {
    Q_OBJECT
public:
    static constexpr char kRegistrationName[] = "SharePlugin";
    static constexpr char kChannel[] = "ivra/share";

    // Asks the user where to save one file; `done`, now or later, gets the chosen path, or an empty
    // text when the user declined.
    using SaveLocationChooser =
        std::function<void(const QString& suggestedName, const QString& mimeType, std::function<void(QString path)> done)>;
    // Installs `chooser` (empty: the save dialog again) and returns the one it replaces.
    static SaveLocationChooser setSaveLocationChooser(SaveLocationChooser chooser);

    // A plain file name for the save dialog: no folders, no control characters, not hidden, never empty.
    static QString suggestedFileName(const QString& name, const QString& mimeType);

    static void registerWithRegistrar(PluginRegistrar& registrar);

    explicit SharePlugin(BinaryMessenger& messenger);

private:
    struct Job;

    void handle(const MethodCall& call, MethodResult result);
    void saveNext(std::shared_ptr<Job> job);

    MethodChannel channel_;
};
