// The longest stall of the event loop while a long text reaches the window: a 2 ms timer's greatest
// lag, taken from the moment the input arrives until the window has settled. Inputs: the support
// conversation opened with twenty 100,000-character messages, 300 messages of 13,000 characters, one
// message of a megabyte and 1,000 attachments (FakeCloud's desk on loopback, a signed-in user); and a
// 1 MB and a 10 MB paste into each kind of text field: a name's line edit, the support reply and the
// new request's description. Reported: the longest stall in milliseconds (goal: under 100).

#include "api/cloud_http_interceptor.h"
#include "services/cloud_http_client.h"
#include "services/rpc_remote_service.h"
#include "views/support/support_ticket_v.h"
#include "wids/text_bounds.h"

#include "app_look.h"
#include "world_main.h"
#include "bench_world.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

namespace detail_bench_text_stall {

using bench::finish;
using bench::waitFor;

// The greatest lag of a 2 ms timer while `run` starts the input and `done` tells it has arrived,
// and for `settle` milliseconds after, in milliseconds.
double longestStall(const std::function<void()>& run, const std::function<bool()>& done, int settle = 300) {
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    beat.setInterval(2);
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 worst = 0;
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        worst = std::max(worst, now - last - 2'000'000);
        last = now;
    });
    clock.start();
    beat.start();
    QTimer::singleShot(0, run);
    waitFor(done);
    QElapsedTimer after;
    after.start();
    waitFor([&] { return after.elapsed() >= settle; });
    beat.stop();
    return double(std::max<qint64>(0, worst)) / 1e6;
}

struct World : bench::CloudWorld {
    World() {
        useCloud();
        signIn();
        auto client = std::make_unique<CloudHttpClient>();
        client->addInterceptor(std::make_unique<CloudHttpInterceptor>());
        Registry::put(std::move(client));
        Registry::put(std::make_unique<RPC_Remote_Service>(CloudHttpClient::I()));
        const auto ticket = [this](const char* id, int messages, qsizetype length, int attachments) {
            Json detail = FakeCloudSupport::sampleTicket(QString::fromLatin1(id), QStringLiteral("open"), QStringLiteral("none"), messages);
            for (Json& message : detail["messages"]) message["body"] = std::string(size_t(length), 'w');
            Json list = Json::array();
            for (int i = 0; i < attachments; ++i)
                list.push_back(Json::object({{"id", 100 + i}, {"filename", "log-" + std::to_string(i) + ".pdf"}, {"mimeType", "application/pdf"},
                                             {"byteSize", 2048}, {"messageId", 1 + i % std::max(1, messages)}}));
            detail["attachments"] = std::move(list);
            cloud.support().addTicket(std::move(detail));
        };
        ticket("twenty", 20, 100000, 0);
        ticket("three-hundred", 300, 13000, 0);
        ticket("megabyte", 1, 1 << 20, 0);
        ticket("attachments", 4, 200, 1000);
        window = std::make_unique<QWidget>();
        layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        window->resize(1280, 900);
        window->show();
        QApplication::processEvents();
    }
    std::unique_ptr<QWidget> window;
    QVBoxLayout* layout = nullptr;
};

World* world = nullptr;

void OpenConversation(benchmark::State& state) {
    static const char* kTickets[] = {"twenty", "three-hundred", "megabyte", "attachments"};
    const QString id = QString::fromLatin1(kTickets[state.range(0)]);
    double worst = 0;
    for (auto _ : state) {
        SupportTicketV* page = nullptr;
        const double stall = longestStall(
            [&] {
                page = new SupportTicketV(id);
                world->layout->addWidget(page);
            },
            [&] { return page && !page->isLoading() && !page->bubbles().isEmpty(); });
        state.SetIterationTime(stall / 1000);
        worst = std::max(worst, stall);
        delete page;
        QApplication::processEvents();
    }
    state.counters["longest_stall_ms"] = worst;
}

// The field of each kind in the window, focused; its text after a paste.
struct Field {
    QWidget* widget;
    std::function<qsizetype()> length;
};

Field makeField(int kind) {
    if (kind == 0) {
        auto* edit = boundTextField(new QLineEdit, TextBounds::name);
        return {edit, [edit] { return edit->text().size(); }};
    }
    auto* editor = new BoundedPlainTextEdit(kind == 1 ? 100000 : 10000);
    return {editor, [editor] { return editor->document()->characterCount() - 1; }};
}

void Paste(benchmark::State& state) {
    const int kind = int(state.range(0));
    const QString text(qsizetype(state.range(1)) << 20, QLatin1Char('p'));
    double worst = 0;
    for (auto _ : state) {
        const Field field = makeField(kind);
        world->layout->addWidget(field.widget);
        field.widget->setFocus();
        QApplication::processEvents();
        QGuiApplication::clipboard()->setText(text);
        bool pasted = false;
        const double stall = longestStall(
            [&] {
                if (auto* edit = qobject_cast<QLineEdit*>(field.widget)) edit->paste();
                else static_cast<QPlainTextEdit*>(field.widget)->paste();
                pasted = true;
            },
            [&] { return pasted && field.length() > 0; });
        state.SetIterationTime(stall / 1000);
        worst = std::max(worst, stall);
        delete field.widget;
        QApplication::processEvents();
    }
    state.counters["longest_stall_ms"] = worst;
}

}  // namespace detail_bench_text_stall

// 0: twenty 100,000-character messages; 1: 300 of 13,000; 2: one of a megabyte; 3: 1,000 attachments.
BENCHMARK(detail_bench_text_stall::OpenConversation)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
// The field (0: a name's line edit, 1: the support reply, 2: the request's description) and the
// paste's size in megabytes.
BENCHMARK(detail_bench_text_stall::Paste)
    ->ArgsProduct({{0, 1, 2}, {1, 10}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Its own main: the account and the desk are built once.
int main(int argc, char** argv) { return bench::runWithWorld(argc, argv, detail_bench_text_stall::world); }
