/*
 * Handles share calls by saving files one at a time where the user chooses, or by copying a text
 * to the clipboard when there are no files. The handler first reads every file into a shared Job,
 * so a bad entry fails the whole call before the user is asked anything. After that saveNext takes
 * the first file off the list, asks for a path through the installed chooser or the built-in
 * dialog, writes the file and calls itself until the list is empty. The Job carries the one
 * MethodResult and the paths saved so far from step to step.
 */
#include "runner/plugins/share_plugin.h"

#include "engine/plugin_registrar.h"
#include "runner/plugins/channel_arguments.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QStandardPaths>

#include <nlohmann/json.hpp>

namespace detail_share_plugin {

struct SharedFile {
    QString name;
    QString mimeType;
    QByteArray bytes;
};

// One chooser serves the whole process, across all plugin instances. It is empty until one is
// installed, and empty means the built-in dialog.
SharePlugin::SaveLocationChooser& installedChooser() {
    static SharePlugin::SaveLocationChooser chooser;
    return chooser;
}

// The save dialog, open without blocking the event loop.
void askWithDialog(const QString& suggestedName, const QString& mimeType, std::function<void(QString)> done) {
    Q_UNUSED(mimeType);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    auto* dialog = new QFileDialog(QApplication::activeWindow(), QObject::tr("Save"), QDir(folder).filePath(suggestedName));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Both handlers below share this one callback. Saving emits finished as well as fileSelected,
    // so whichever comes first takes the callback out and leaves an empty one behind, and `done`
    // runs once. The code relies on fileSelected coming first; otherwise a chosen path would be
    // reported as a refusal.
    auto answer = std::make_shared<std::function<void(QString)>>(std::move(done));
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [answer](const QString& path) {
        if (auto call = std::exchange(*answer, {})) call(path);
    });
    // Cancelling or closing the dialog emits no fileSelected, so the callback is still there and
    // gets the empty path that stands for a refusal.
    QObject::connect(dialog, &QDialog::finished, dialog, [answer](int) {
        if (auto call = std::exchange(*answer, {})) call(QString());
    });
    dialog->open();
}

QString text(const ChannelValue& object, const char* key) {
    const auto found = object.find(key);
    // A value of the wrong type is treated like a missing one, so a numeric "name" gives an empty
    // name and no error.
    return found != object.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

// Reads one entry of "files"; on failure returns none and says why.
std::optional<SharedFile> readFile(const ChannelValue& entry, QString* error) {
    if (!entry.is_object()) {
        *error = QStringLiteral("each file must be an object");
        return std::nullopt;
    }
    SharedFile file{text(entry, "name"), text(entry, "mimeType"), {}};
    const auto data = entry.find("data");
    const auto path = entry.find("path");
    // The two sides are equal when both keys are missing or both are present, so exactly one must
    // be there. A null still counts as present: {"data": null, "path": "/a"} is rejected.
    if ((data == entry.end()) == (path == entry.end())) {
        *error = QStringLiteral("a file needs either \"data\" or \"path\"");
        return std::nullopt;
    }
    if (data != entry.end()) {
        if (!data->is_string()) {
            *error = QStringLiteral("\"data\" must be base64 text");
            return std::nullopt;
        }
        // Without the abort option Qt skips invalid characters, and damaged input would be saved
        // as wrong bytes instead of being refused.
        auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(data->get<std::string>()),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            *error = QStringLiteral("\"data\" is not valid base64");
            return std::nullopt;
        }
        file.bytes = std::move(*decoded);
        return file;
    }
    const QString source = path->is_string() ? QString::fromStdString(path->get<std::string>()) : QString();
    QFile input(source);
    // A "path" that is not a text has become an empty source and fails here, as does a folder.
    if (source.isEmpty() || !QFileInfo(source).isFile() || !input.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the file \"%1\"").arg(source);
        return std::nullopt;
    }
    // The whole content is held in memory from here on, so a later change to the source file does
    // not affect what is saved.
    file.bytes = input.readAll();
    if (file.name.isEmpty()) file.name = QFileInfo(source).fileName();
    return file;
}

}  // namespace detail_share_plugin

// State of one share call, kept alive by the callbacks that hold it. `files` shrinks as `saved`
// grows.
struct SharePlugin::Job {
    MethodResult result;
    QList<detail_share_plugin::SharedFile> files;
    // Starts as an empty list and not as null, so a refusal of the first file still reports
    // "paths" as [].
    ChannelValue saved = ChannelValue::array();
};

SharePlugin::SaveLocationChooser SharePlugin::setSaveLocationChooser(SaveLocationChooser chooser) {
    return std::exchange(detail_share_plugin::installedChooser(), std::move(chooser));
}

QString SharePlugin::suggestedFileName(const QString& name, const QString& mimeType) {
    QString plain = name;
    // Backslashes count as separators too: "C:\docs\.report.txt" is cut to ".report.txt" and ends
    // as "report.txt". A name such as "../.." is left with nothing and takes the fallback at the
    // end.
    plain.replace(QLatin1Char('\\'), QLatin1Char('/'));
    plain = plain.section(QLatin1Char('/'), -1);
    // The format category includes the invisible marks that reverse text direction, which could
    // make a name look different from what it is.
    plain.removeIf([](QChar c) { return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format; });
    plain = plain.trimmed();
    while (plain.startsWith(QLatin1Char('.'))) plain.remove(0, 1);
    plain.truncate(200);
    if (!plain.isEmpty()) return plain;
    // With no usable name the type supplies the ending: "image/png" gives "file.png", while an
    // unknown type has no suffix and gives "file".
    const QString suffix = QMimeDatabase().mimeTypeForName(mimeType).preferredSuffix();
    return suffix.isEmpty() ? QStringLiteral("file") : QStringLiteral("file.") + suffix;
}

void SharePlugin::registerWithRegistrar(PluginRegistrar& registrar) {
    registrar.addPlugin(std::make_unique<SharePlugin>(registrar.messenger()));
}

SharePlugin::SharePlugin(BinaryMessenger& messenger) : channel_(messenger, QString::fromLatin1(kChannel)) {
    channel_.setMethodCallHandler([this](const MethodCall& call, MethodResult result) { handle(call, std::move(result)); });
}

void SharePlugin::handle(const MethodCall& call, MethodResult result) {
    using namespace detail_share_plugin;
    if (call.method() != QLatin1String("share")) return result.notImplemented();
    const ChannelValue& arguments = call.arguments();
    if (!arguments.is_object()) return result.error(QStringLiteral("bad_args"), QStringLiteral("the arguments must be an object"));

    // The result moves into the job here, so every later reply must go through `job->result`.
    auto job = std::make_shared<Job>(Job{std::move(result), {}});
    if (const auto files = arguments.find("files"); files != arguments.end() && !files->is_null()) {
        if (!files->is_array()) return job->result.error(QStringLiteral("bad_args"), QStringLiteral("\"files\" must be a list"));
        for (const ChannelValue& entry : *files) {
            QString error;
            std::optional<SharedFile> file = readFile(entry, &error);
            if (!file) return job->result.error(QStringLiteral("bad_args"), error);
            job->files.append(std::move(*file));
        }
    }
    // Files take precedence: a text sent along with them is not used. An empty or null list falls
    // through to the text.
    if (!job->files.isEmpty()) return saveNext(std::move(job));

    const std::optional<QString> text = textArgument(call, "text");
    if (!text || text->isEmpty()) return job->result.error(QStringLiteral("bad_args"), QStringLiteral("nothing to share"));
    // The clipboard needs a QGuiApplication; in a process with a plain QCoreApplication the cast
    // gives null.
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application) return job->result.error(QStringLiteral("unavailable"), QStringLiteral("no clipboard"));
    QGuiApplication::clipboard()->setText(*text);
    job->result.success({{"status", "copied"}});
}

void SharePlugin::saveNext(std::shared_ptr<Job> job) {
    using namespace detail_share_plugin;
    if (job->files.isEmpty()) return job->result.success({{"status", "saved"}, {"paths", job->saved}});
    const SharedFile file = job->files.takeFirst();
    // The dialog does not belong to the plugin and can outlive it, so the callback checks this
    // guarded pointer before using the plugin.
    QPointer<SharePlugin> self(this);
    auto done = [self, job, bytes = file.bytes](QString path) mutable {
        if (!self) return;  // the result of a plugin that is gone reports that it was dropped
        if (path.isEmpty()) return job->result.success({{"status", "dismissed"}, {"paths", job->saved}});
        QSaveFile out(path);
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write leaves an existing file as it was. Files saved earlier in the same call stay in
        // place.
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
            return job->result.error(QStringLiteral("failed"), QStringLiteral("cannot save \"%1\": %2").arg(path, out.errorString()));
        job->saved.push_back(path.toStdString());
        // The next file is asked for only after this one is written. A chooser that answers at
        // once makes this a nested call, one level deeper for each file.
        self->saveNext(std::move(job));
    };
    const SaveLocationChooser& chooser = installedChooser();
    const QString suggested = suggestedFileName(file.name, file.mimeType);
    if (chooser)
        chooser(suggested, file.mimeType, std::move(done));
    else
        askWithDialog(suggested, file.mimeType, std::move(done));
}
