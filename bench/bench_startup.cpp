// Cold start of IVRA to its first painted page, beside a minimal Qt Widgets window started the same
// way. Each program reports the steady-clock time of its first frame and closes; the time counts from
// just before the process is started. Reported: both times and their ratio.
//
// StartupToFirstFrame: each run of either program gets fresh, empty XDG folders (configuration, data,
// cache, state), as on a first start: nothing stored from an earlier run is read.
//
// StartupToInteractiveHome: IVRA started by a signed-in user with 200 modules stored, to the first
// frame in which the home's rows are painted and take input: with the argument 0 the classic home and
// its module sections, with 1 the device workspace (the home a new installation opens) and its card of
// the chosen module. The folders are filled once
// by the app's own code (home_start_folders, then one untimed start of IVRA) and copied fresh before
// each run to the same place (the keyring's entry is named after the app-data folder), so every run
// starts alike. The session lives in a keyring of the benchmark's own: a private session bus with an
// unlocked keyring in a temporary folder, never the user's. The stored cloud address is a loopback
// port where nothing listens. The home's network scan runs as a user's would; the benchmark refuses to
// start anything while a network other than loopback is reachable (scripts/bench runs it fenced off).

#include <benchmark/benchmark.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QNetworkInterface>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace detail_bench_startup {

constexpr char kXdgFolders[][16] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"};

// The four XDG folders under `root`.
void placeFolders(QProcessEnvironment& environment, const QString& root) {
    for (const char* name : kXdgFolders)
        environment.insert(QString::fromLatin1(name), root + QLatin1Char('/') + QString::fromLatin1(name).toLower());
}

// Runs `program` until it closes after its first frame; milliseconds from just before it started.
double millisecondsToFirstFrame(const QString& program, QProcessEnvironment environment, const QStringList& probe = {}) {
    environment.insert(QStringLiteral("IVRA_ENGINE_FIRST_FRAME"), (QStringList{"print", "close"} + probe).join(QLatin1Char(',')));
    QProcess process;
    process.setProcessEnvironment(environment);
    const auto started = std::chrono::steady_clock::now().time_since_epoch();
    process.start(program, {});
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        throw std::runtime_error("the program did not close after its first frame: " +
                                 process.readAllStandardError().right(2000).toStdString());
    }
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        if (!line.startsWith("first-frame ")) continue;
        const qint64 frameNs = line.mid(12).toLongLong();
        return double(frameNs - std::chrono::duration_cast<std::chrono::nanoseconds>(started).count()) / 1e6;
    }
    throw std::runtime_error("the program reported no first frame: " + process.readAllStandardError().right(2000).toStdString());
}

// A first start: fresh, empty folders.
double millisecondsToFirstFrame(const QString& program) {
    QTemporaryDir folders;
    if (!folders.isValid()) throw std::runtime_error("no temporary folder");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    placeFolders(environment, folders.path());
    return millisecondsToFirstFrame(program, environment);
}

// Runs `figure` and the minimal window's first start by turns; reports the mean of each (`name` and
// "minimal_ms") and their ratio.
void besideMinimalWindow(benchmark::State& state, const std::string& name, const std::function<double()>& figure) {
    double figureTotal = 0;
    double minimalTotal = 0;
    for (auto _ : state) {
        const double ms = figure();
        const double minimal = millisecondsToFirstFrame(QStringLiteral(MINIMAL_WINDOW_PROGRAM));
        state.SetIterationTime(ms / 1000.0);
        figureTotal += ms;
        minimalTotal += minimal;
    }
    const double runs = double(state.iterations());
    state.counters[name] = figureTotal / runs;
    state.counters["minimal_ms"] = minimalTotal / runs;
    state.counters["ratio"] = figureTotal / minimalTotal;
}

void StartupToFirstFrame(benchmark::State& state) {
    besideMinimalWindow(state, "ivra_ms", [] { return millisecondsToFirstFrame(QStringLiteral(IVRA_PROGRAM)); });
}

bool onlyLoopback() {
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        if (!interface.flags().testFlag(QNetworkInterface::IsLoopBack)) return false;
    }
    return true;
}

void copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    if (!QDir().mkpath(to)) throw std::runtime_error("cannot create " + to.toStdString());
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        const QFileInfo info = it.fileInfo();
        const bool done = info.isDir() ? QDir().mkpath(target) : QFile::copy(path, target);
        if (!done) throw std::runtime_error("cannot copy " + path.toStdString());
        QFile::setPermissions(target, QFile::permissions(path));
    }
}

void waitUntil(const std::function<bool()>& done, const char* what) {
    for (int i = 0; i < 500; ++i) {
        if (done()) return;
        QThread::msleep(10);
    }
    throw std::runtime_error(what);
}

// A session bus with an unlocked keyring, both with their folders in `world`, for as long as it lives.
class PrivateKeyring {
public:
    explicit PrivateKeyring(const QString& world) {
        const QString runtime = world + QStringLiteral("/runtime");
        if (!QDir().mkpath(runtime) || !QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            throw std::runtime_error("no runtime folder");
        address_ = QStringLiteral("unix:path=") + runtime + QStringLiteral("/bus");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), world + QStringLiteral("/keyring-home"));
        placeFolders(environment, world + QStringLiteral("/keyring-home"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        bus_.setProcessEnvironment(environment);
        // Both die with the benchmark, however it ends.
        bus_.start(QStringLiteral("setpriv"), {QStringLiteral("--pdeathsig"), QStringLiteral("KILL"), QStringLiteral("--"),
                                              QStringLiteral("dbus-daemon"), QStringLiteral("--session"), QStringLiteral("--nofork"),
                                              QStringLiteral("--nopidfile"), QStringLiteral("--nosyslog"), QStringLiteral("--address=") + address_});
        const QString socket = runtime + QStringLiteral("/bus");
        waitUntil([&socket] { return QFile::exists(socket); }, "the private session bus did not start");
        keyring_.setProcessEnvironment(environment);
        keyring_.start(QStringLiteral("setpriv"),
                       {QStringLiteral("--pdeathsig"), QStringLiteral("KILL"), QStringLiteral("--"), QStringLiteral("gnome-keyring-daemon"),
                        QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets"),
                        QStringLiteral("--control-directory=") + runtime + QStringLiteral("/keyring")});
        // The password only guards this throwaway keyring.
        if (!keyring_.waitForStarted()) throw std::runtime_error("gnome-keyring-daemon did not start");
        keyring_.write("bench\n");
        keyring_.waitForBytesWritten();
        keyring_.closeWriteChannel();
        waitUntil([this] { return owned(QStringLiteral("org.freedesktop.secrets")); }, "the private keyring did not start");
    }
    ~PrivateKeyring() {
        for (QProcess* process : {&keyring_, &bus_}) {
            process->kill();
            process->waitForFinished();
        }
    }
    PrivateKeyring(const PrivateKeyring&) = delete;
    PrivateKeyring& operator=(const PrivateKeyring&) = delete;

    const QString& address() const { return address_; }

private:
    bool owned(const QString& name) const {
        QProcess ask;
        ask.start(QStringLiteral("dbus-send"), {QStringLiteral("--bus=") + address_, QStringLiteral("--print-reply"),
                                               QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                               QStringLiteral("org.freedesktop.DBus.NameHasOwner"), QStringLiteral("string:") + name});
        ask.waitForFinished();
        return ask.readAllStandardOutput().contains("boolean true");
    }

    QString address_;
    QProcess bus_;
    QProcess keyring_;
};

// The signed-in user's folders and keyring: `run` is where each run's copy goes.
class SignedInStart {
public:
    // The probe's word for the rows of either home.
    static QString rowsOf(bool workspace) {
        return workspace ? QStringLiteral("wait=workspace-device-card") : QStringLiteral("wait=module-section-");
    }

    explicit SignedInStart(bool workspace) : keyring_(world_.path()), rows_(rowsOf(workspace)) {
        if (!world_.isValid()) throw std::runtime_error("no temporary folder");
        run_ = world_.path() + QStringLiteral("/run");
        prepared_ = world_.path() + QStringLiteral("/prepared");
        QProcess fill;
        fill.setProcessEnvironment(environment());
        fill.start(QStringLiteral(HOME_START_FOLDERS_PROGRAM),
                   {QStringLiteral("http://127.0.0.1:9"), workspace ? QStringLiteral("workspace") : QStringLiteral("classic")});
        if (!fill.waitForFinished(120000) || fill.exitStatus() != QProcess::NormalExit || fill.exitCode() != 0)
            throw std::runtime_error("the folders were not filled: " + fill.readAllStandardError().right(2000).toStdString());
        // What the app itself keeps from a start (the hub's list, notices seen) is part of the state.
        millisecondsToFirstFrame(QStringLiteral(IVRA_PROGRAM), environment(), {rows_});
        copyTree(run_, prepared_);
    }

    double millisecondsToHome() {
        if (!QDir(run_).removeRecursively()) throw std::runtime_error("cannot clear the run's folders");
        copyTree(prepared_, run_);
        return millisecondsToFirstFrame(QStringLiteral(IVRA_PROGRAM), environment(), {rows_});
    }

private:
    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        placeFolders(environment, run_);
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), keyring_.address());
        return environment;
    }

    QTemporaryDir world_;
    PrivateKeyring keyring_;
    QString rows_;
    QString run_;
    QString prepared_;
};

void StartupToInteractiveHome(benchmark::State& state) {
    if (!onlyLoopback()) {
        state.SkipWithError("a network other than loopback is reachable: run it fenced off (scripts/bench)");
        return;
    }
    SignedInStart start(state.range(0) == 1);
    besideMinimalWindow(state, "home_ms", [&start] { return start.millisecondsToHome(); });
}

}  // namespace detail_bench_startup

BENCHMARK(detail_bench_startup::StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(detail_bench_startup::StartupToInteractiveHome)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
