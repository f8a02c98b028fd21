// The boundary numbers arriving from a module: FakeModule W1, on its verified local link, holds its
// configuration, outputs, sensors, LoRa links and state with one boundary number in every numeric
// field (but those that say what a record is, and the capability word that says which screens it
// has), the app stores them as the module's pushes do, and every screen the local walk reaches is
// opened over them, its Save pressed unchanged. A sanitizer report ends the process, so a green shard
// means none; and what an unchanged save sends the module holds already.

#include "absurd_records.h"
#include "boundary_numbers.h"
#include "local_screen_openers.h"
#include "unopenable.h"

#include "services/packet_router.h"

#include <gtest/gtest-spi.h>

#include <nlohmann/json.hpp>

#include <cstdio>

namespace detail_absurd_module_sweep_test {

using namespace local_screen_openers;

// The fields of `sent` that differ from what `held` has under the same key.
QStringList differing(const Json& sent, const Json& held) {
    QStringList fields;
    if (!sent.is_object()) return fields;
    for (auto it = sent.begin(); it != sent.end(); ++it) {
        // The caller's tag, the module's id, the app's count of its own saves and the restart the save
        // asks for are the request's, not fields the module holds.
        if (it.key() == "_ac" || it.key() == "mid" || it.key() == "v_c" || it.key() == "reset") continue;
        const bool same = held.is_object() && held.contains(it.key()) && sameJson(held[it.key()], it.value(), NumberMatch::byValue);
        if (!same) fields << QString::fromStdString(it.key()) + QStringLiteral(" ") + QString::fromUtf8(printJson(it.value()));
    }
    return fields;
}

// Screens whose unchanged save is known to send the module what it does not hold, with the cause;
// still swept and shown in the table, not asserted. Each is taken off once its cause is mended.
const QMap<QString, QString>& knownSends() {
    static const QMap<QString, QString> known{};
    return known;
}

class AbsurdModuleSweep : public LocalWalkWorld {
protected:
    // W1 with `number` in its records, on the module and in the store; its view model as read before.
    ModuleVM absurdModule(const Json& number) {
        const ModuleVM before = localModule();
        withSensors();
        const auto absurd = [&](const Json& value) {
            Json out = withNumber(value, number, Round::allButKindsAndIds);
            // The capability word stays: it says which screens the module has, which the sweep opens.
            if (value.is_object() && value.contains("cf")) out["cf"] = value["cf"];
            return out;
        };
        const Json config = absurd(fake_->config().document());
        fake_->config().setDocument(config);
        runTask(DataDao::I().upsertConfig(config, ConfigTransport::local), 10s);
        fake_->network().setDocument(absurd(fake_->network().document()));
        config_ = config;
        network_ = fake_->network().document();
        fake_->sensors().items = absurd(walkSensors());
        fake_->lora().links = absurd(fake_->lora().links);
        runTask(DataDao::I().set(Json::object({{"t", "sensors"}, {"mid", kMid.toStdString()}, {"_c", 1}, {"items", fake_->sensors().items}})), 10s);
        runTask(DataDao::I().set(absurd(Json::object({{"t", "douts"}, {"mid", kMid.toStdString()}, {"_c", 1},
                                                      {"items", Json::array({Json::object({{"i", 0}, {"n", "Pump"}})})}}))),
                10s);
        Json state = absurd(Json::object({{"douts", 0}, {"uptime", 100}, {"tmpr", 21.5}, {"rssi", -60}}));
        state["mid"] = kMid.toStdString();
        state["uat"] = (clock_.now() - 1min).toIsoUtc().toStdString();
        // Stored as a push of the module is, or refused as the router refuses it.
        try {
            runTask(PacketRouter::storeIncomingStateMap(state, false, kMid), 10s);
        } catch (const FormatError&) {
            // Refused as a whole: the state stored before stays.
        }
        try {
            return vmOf(kMid);
        } catch (const std::runtime_error&) {
            return before;  // not read with these numbers: the screens read the stored records themselves
        }
    }

    void sweep(int index) {
        const Json number = boundaryNumbers()[index];
        SCOPED_TRACE(printJson(number).toStdString());
        const ModuleVM vm = absurdModule(number);
        HomeModules::setModules({vm});
        putLibrary(RoutingWorld::cloud_.irCatalog());
        drain();
        QStringList table{QStringLiteral("boundary number %1 from FakeModule:").arg(QString::fromUtf8(printJson(number)))};
        int opened = 0, screens = 0;
        for (const LocalOpener& opener : localOpeners()) {
            if (opener.mid != kLocalMid) continue;
            ++screens;
            SCOPED_TRACE(opener.screen.toStdString());
            ShellHost shell(1280, 800);
            ExpectUnopenable unopenable;
            const qsizetype before = fake_->rpc().received().size();
            // A screen the boundary numbers keep from being reached (a row or card they leave out) is
            // listed, not failed: what the opener expected on the way is kept here.
            bool reached = false;
            {
                ::testing::TestPartResultArray onTheWay;
                const ::testing::ScopedFakeTestPartResultReporter quiet(::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                                                                        &onTheWay);
                reached = opener.open(shell, vm) && shell.top()->objectName() == opener.screen;
            }
            // Whatever the opener left open closes before the next screen, reached or not: an opener that
            // waits for its page's close (the module card's tap) hears it and finishes here, not after the
            // last event loop of the test.
            const auto closeAll = [this, &shell] {
                while (shell.pageCount() > 1) shell.shell()->pop();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                drain();
            };
            if (!reached) {
                table << QStringLiteral("  %1: not reached").arg(opener.screen);
                closeAll();
                continue;
            }
            ++opened;
            drain();
            const int saves = pressSave(shell.top());
            closeDialogs(shell.window());
            drain();
            // What the unchanged save sent: each field as the module holds it.
            QStringList sent;
            const QList<ReceivedRequest>& received = fake_->rpc().received();
            for (qsizetype i = before; i < received.size(); ++i) {
                const Json request = parseJson(received[i].body);
                const std::string method = request.value("method", std::string());
                const Json params = request.value("params", Json());
                QStringList fields;
                if (method == "config.set") fields = differing(params, config_);
                else if (method == "lconfig.set") fields = differing(params, network_);
                else continue;
                if (!fields.isEmpty()) sent << QString::fromStdString(method) + QStringLiteral(": ") + fields.join(QStringLiteral(", "));
            }
            const QString known = knownSends().value(opener.screen);
            if (known.isEmpty()) EXPECT_TRUE(sent.isEmpty()) << "an unchanged save sent: " << sent.join(QStringLiteral("; ")).toStdString();
            else if (!sent.isEmpty()) sent << QStringLiteral("(known: ") + known + QLatin1Char(')');
            table << QStringLiteral("  %1: %2 save(s) pressed unchanged, %3").arg(opener.screen).arg(saves).arg(sent.isEmpty() ? QStringLiteral("nothing sent the module does not hold") : QStringLiteral("SENT ") + sent.join(QStringLiteral("; ")));
            closeAll();
        }
        table << QStringLiteral("opened %1 of the %2 screens the local walk reaches on W1").arg(opened).arg(screens);
        std::printf("%s\n", table.join(QLatin1Char('\n')).toLocal8Bit().constData());
    }

    // What the module held before the saves (set by the sweep's records).
    Json config_;
    Json network_;
};

// One boundary number a shard: each opens some twenty screens over FakeModule in a minute or so.
#define ABSURD_MODULE_SHARD(shard, n)                                      \
    class AbsurdModuleSweep##shard : public AbsurdModuleSweep {};          \
    TEST_F(AbsurdModuleSweep##shard, Number##n) { sweep(n); }

ABSURD_MODULE_SHARD(A, 0)
ABSURD_MODULE_SHARD(B, 1)
ABSURD_MODULE_SHARD(C, 2)
ABSURD_MODULE_SHARD(D, 3)
ABSURD_MODULE_SHARD(E, 4)
ABSURD_MODULE_SHARD(F, 5)
ABSURD_MODULE_SHARD(G, 6)
ABSURD_MODULE_SHARD(H, 7)
ABSURD_MODULE_SHARD(I, 8)
ABSURD_MODULE_SHARD(J, 9)
ABSURD_MODULE_SHARD(K, 10)
ABSURD_MODULE_SHARD(L, 11)
ABSURD_MODULE_SHARD(M, 12)
ABSURD_MODULE_SHARD(N, 13)
ABSURD_MODULE_SHARD(O, 14)
ABSURD_MODULE_SHARD(P, 15)
ABSURD_MODULE_SHARD(Q, 16)
ABSURD_MODULE_SHARD(R, 17)
ABSURD_MODULE_SHARD(S, 18)
ABSURD_MODULE_SHARD(T, 19)
ABSURD_MODULE_SHARD(U, 20)

#undef ABSURD_MODULE_SHARD

}  // namespace detail_absurd_module_sweep_test
