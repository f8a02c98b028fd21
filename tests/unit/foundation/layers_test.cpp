// The layers of the source tree, held by reading every include. Each file under app/, engine/ and
// runner/ belongs to one layer through the folder table below; an include that runs the wrong way
// fails the test with the file, the line, the include and the rule it breaks. A file under app/ in no
// folder of the table fails too, so a new folder is placed in a layer when it is made.
//
// platform < models < store < services < kit < screens; the engine and the host stand apart: the
// engine knows nothing of the app, and the app reaches the host only through method channels.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>
#include <utility>
#include <vector>

namespace detail_layers_test {

enum class Layer { Platform, Models, Store, Services, Kit, Screens, Engine, Host };

QString layerName(Layer layer) {
    switch (layer) {
    case Layer::Platform: return QStringLiteral("platform");
    case Layer::Models: return QStringLiteral("models");
    case Layer::Store: return QStringLiteral("store");
    case Layer::Services: return QStringLiteral("services");
    case Layer::Kit: return QStringLiteral("kit");
    case Layer::Screens: return QStringLiteral("screens");
    case Layer::Engine: return QStringLiteral("engine");
    case Layer::Host: return QStringLiteral("host");
    }
    return QString();
}

// Folder (or, for the files at the top of app/, a file's stem) → layer. The longest entry that starts
// a path decides.
const std::vector<std::pair<QString, Layer>>& layerTable() {
    static const std::vector<std::pair<QString, Layer>> table = {
        {QStringLiteral("app/platform/"), Layer::Platform},
        {QStringLiteral("app/utils/"), Layer::Platform},
        {QStringLiteral("app/l10n/"), Layer::Platform},
        {QStringLiteral("app/globals."), Layer::Platform},
        {QStringLiteral("app/legal_urls."), Layer::Platform},
        {QStringLiteral("app/models/"), Layer::Models},
        {QStringLiteral("app/db/"), Layer::Store},
        {QStringLiteral("app/daos/"), Layer::Store},
        {QStringLiteral("app/services/"), Layer::Services},
        {QStringLiteral("app/api/"), Layer::Services},
        {QStringLiteral("app/app_lifecycle."), Layer::Services},
        {QStringLiteral("app/startup."), Layer::Services},
        {QStringLiteral("app/core_check."), Layer::Services},
        {QStringLiteral("app/wids/"), Layer::Kit},
        {QStringLiteral("app/dialogs/"), Layer::Kit},
        {QStringLiteral("app/theme/"), Layer::Kit},
        {QStringLiteral("app/views/"), Layer::Screens},
        {QStringLiteral("app/iftt/"), Layer::Screens},
        {QStringLiteral("app/acs/"), Layer::Screens},
        {QStringLiteral("app/schedule/"), Layer::Screens},
        // The shell: the widget side's start-up, the root window and the start-up screens.
        {QStringLiteral("app/main."), Layer::Screens},
        {QStringLiteral("app/my_app."), Layer::Screens},
        {QStringLiteral("app/app_bootstrap."), Layer::Screens},
        {QStringLiteral("app/startup_screens."), Layer::Screens},
        {QStringLiteral("engine/"), Layer::Engine},
        {QStringLiteral("runner/"), Layer::Host},
    };
    return table;
}

std::optional<Layer> layerOf(const QString& path) {
    std::optional<Layer> found;
    qsizetype longest = -1;
    for (const auto& [prefix, layer] : layerTable()) {
        if (path.startsWith(prefix) && prefix.size() > longest) {
            found = layer;
            longest = prefix.size();
        }
    }
    return found;
}

bool inApp(Layer layer) {
    return layer != Layer::Engine && layer != Layer::Host;
}

// The rule an include from `from` to `to` breaks; none when the layer may make it.
std::optional<QString> brokenRule(Layer from, Layer to) {
    const auto rule = [&](const char* text) { return std::optional<QString>(QString::fromUtf8(text)); };
    if (from == Layer::Engine && inApp(to)) return rule("the engine knows nothing of the app");
    if (inApp(from) && to == Layer::Host) return rule("the app reaches the host only through channels");
    if (!inApp(from) || !inApp(to)) return std::nullopt;
    switch (from) {
    case Layer::Platform:
        if (to != Layer::Platform) return rule("platform includes nothing above it");
        break;
    case Layer::Models:
        if (to >= Layer::Store) return rule("models include no store, service, kit or screen");
        break;
    case Layer::Store:
        if (to >= Layer::Services) return rule("the store includes no service, kit or screen");
        break;
    case Layer::Services:
        if (to >= Layer::Kit) return rule("services include no kit or screen");
        break;
    case Layer::Kit:
        if (to == Layer::Services || to == Layer::Screens)
            return rule("the kit takes values and handlers: it includes no service or screen");
        break;
    default:
        break;
    }
    return std::nullopt;
}

struct Finding {
    QString text;
};

// Where an include names a file of the tree: beside the including file, from app/, or from the root.
std::optional<QString> resolveInclude(const QDir& root, const QString& file, const QString& include) {
    const QString beside = QFileInfo(file).path() + QLatin1Char('/') + include;
    for (const QString& candidate : QStringList{beside, QStringLiteral("app/") + include, include}) {
        const QString clean = QDir::cleanPath(candidate);
        if (!clean.startsWith(QStringLiteral("../")) && QFileInfo(root.filePath(clean)).isFile()) return clean;
    }
    return std::nullopt;
}

// Every include of every source file under app/, engine/ and runner/ of `rootPath` held against the
// table: one line per wrong include or unplaced file.
QStringList layerViolations(const QString& rootPath) {
    static const QRegularExpression includeLine(QStringLiteral(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])"));
    const QDir root(rootPath);
    QStringList files;
    for (const char* top : {"app", "engine", "runner"}) {
        QDirIterator it(root.filePath(QString::fromUtf8(top)), {"*.h", "*.hpp", "*.cpp", "*.cc"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) files << root.relativeFilePath(it.next());
    }
    files.sort();
    QStringList found;
    for (const QString& file : files) {
        const std::optional<Layer> from = layerOf(file);
        if (!from) {
            found << file + QStringLiteral(": in no layer of the table");
            continue;
        }
        QFile source(root.filePath(file));
        if (!source.open(QIODevice::ReadOnly | QIODevice::Text)) {
            found << file + QStringLiteral(": unreadable");
            continue;
        }
        int lineNumber = 0;
        while (!source.atEnd()) {
            const QString line = QString::fromUtf8(source.readLine());
            ++lineNumber;
            const QRegularExpressionMatch match = includeLine.match(line);
            if (!match.hasMatch()) continue;
            const QString include = match.captured(1);
            const std::optional<QString> target = resolveInclude(root, file, include);
            if (!target) continue;  // the toolkit's, the system's or a library's header
            const std::optional<Layer> to = layerOf(*target);
            if (!to) continue;  // reported as unplaced on its own
            if (const std::optional<QString> rule = brokenRule(*from, *to)) {
                found << QStringLiteral("%1:%2: includes \"%3\" (%4 → %5): %6")
                             .arg(file)
                             .arg(lineNumber)
                             .arg(include, layerName(*from), layerName(*to), *rule);
            }
        }
    }
    return found;
}

void writeFile(const QDir& root, const QString& path, const QByteArray& text) {
    root.mkpath(QFileInfo(path).path());
    QFile file(root.filePath(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

}  // namespace detail_layers_test

using namespace detail_layers_test;

TEST(Layers, EveryIncludeOfTheTreeKeepsToItsLayer) {
    const QStringList found = layerViolations(QStringLiteral(IVRA_SOURCE_DIR));
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

TEST(Layers, AWrongIncludeIsReportedWithTheFileTheIncludeAndTheRule) {
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    const QDir root(tree.path());
    writeFile(root, "app/platform/clock.h", "#pragma once\n");
    writeFile(root, "app/models/module_vm.h", "#pragma once\n#include \"platform/clock.h\"\n");
    writeFile(root, "app/platform/route_args.h", "#pragma once\n#include \"models/module_vm.h\"\n");
    writeFile(root, "app/services/auth.h", "#pragma once\n#include <QString>\n");
    writeFile(root, "app/wids/busy.h", "#pragma once\n");
    writeFile(root, "app/dialogs/d_mode.cpp", "#include \"wids/busy.h\"\n#include \"services/auth.h\"\n");
    writeFile(root, "app/views/home_v.cpp", "#include \"services/auth.h\"\n#include \"runner/command_line.h\"\n");
    writeFile(root, "runner/command_line.h", "#pragma once\n");
    writeFile(root, "engine/engine.cpp", "#include \"engine/engine.h\"\n#include \"views/home_v.h\"\n");
    writeFile(root, "engine/engine.h", "#pragma once\n");
    writeFile(root, "app/views/home_v.h", "#pragma once\n#include \"home_v_parts.h\"\n");
    writeFile(root, "app/views/home_v_parts.h", "#pragma once\n");
    writeFile(root, "app/newarea/thing.cpp", "#include \"platform/clock.h\"\n");

    EXPECT_EQ(layerViolations(tree.path()),
              (QStringList{
                  "app/dialogs/d_mode.cpp:2: includes \"services/auth.h\" (kit → services): the kit takes values "
                  "and handlers: it includes no service or screen",
                  "app/newarea/thing.cpp: in no layer of the table",
                  "app/platform/route_args.h:2: includes \"models/module_vm.h\" (platform → models): platform "
                  "includes nothing above it",
                  "app/views/home_v.cpp:2: includes \"runner/command_line.h\" (screens → host): the app reaches "
                  "the host only through channels",
                  "engine/engine.cpp:2: includes \"views/home_v.h\" (engine → screens): the engine knows nothing "
                  "of the app",
              }));
}

TEST(Layers, EachRuleOfTheTable) {
    struct Case {
        Layer from;
        Layer to;
        bool allowed;
    };
    const Case cases[] = {
        {Layer::Platform, Layer::Platform, true},  {Layer::Platform, Layer::Models, false},
        {Layer::Models, Layer::Platform, true},    {Layer::Models, Layer::Store, false},
        {Layer::Models, Layer::Services, false},   {Layer::Models, Layer::Kit, false},
        {Layer::Store, Layer::Models, true},       {Layer::Store, Layer::Services, false},
        {Layer::Store, Layer::Screens, false},     {Layer::Services, Layer::Store, true},
        {Layer::Services, Layer::Kit, false},      {Layer::Services, Layer::Screens, false},
        {Layer::Kit, Layer::Models, true},         {Layer::Kit, Layer::Services, false},
        {Layer::Kit, Layer::Screens, false},       {Layer::Screens, Layer::Services, true},
        {Layer::Screens, Layer::Kit, true},        {Layer::Screens, Layer::Engine, true},
        {Layer::Screens, Layer::Host, false},      {Layer::Platform, Layer::Engine, true},
        {Layer::Engine, Layer::Platform, false},   {Layer::Engine, Layer::Engine, true},
        {Layer::Host, Layer::Engine, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(!brokenRule(c.from, c.to).has_value(), c.allowed)
            << layerName(c.from).toStdString() << " → " << layerName(c.to).toStdString();
    }
}
