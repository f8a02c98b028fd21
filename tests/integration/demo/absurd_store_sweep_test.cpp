// The sample modules' stored records with every number in them (configuration, outputs, inputs,
// schedules, rules, scenes, groups, controllers, sensors, link statistics and the state) replaced by
// one boundary number, then every registered screen opened through the app's navigator with the
// stored module: its Save pressed unchanged, each of its pickers moved once, every dialog that opens
// closed. A sanitizer report ends the process, so a green shard means none; and nothing a user did
// not change may be written back: the stored records stay as they were stored. The sample is given
// what it lacks for the screens that need it (absurd_store_reach.h): a group, a flow meter and a
// virtual sensor, a legacy module, and the cloud's IR code library and a member, with the same number.
//
// One shard per two boundary numbers, so CTest runs them side by side.

#include "demo_world.h"

#include "acs/acs_list_support.h"
#include "absurd_store_openers.h"
#include "absurd_store_reach.h"
#include "absurd_records.h"
#include "acs/acs_routes.h"
#include "boundary_numbers.h"
#include "models/automatic_control.h"
#include "models/scene.h"
#include "models/schedule.h"
#include "schedule/sched_edit_link.h"
#include "views/device_details/groups_scenes_routes.h"
#include "views/device_details/module_routes.h"
#include "db/idb.h"
#include "dialogs/modal_frame.h"
#include "models/module_state.h"
#include "my_app.h"
#include "services/demo_sample_data.h"
#include "services/ws/ws_hub.h"
#include "shown_window.h"
#include "theme/theme_controller.h"
#include "unopenable.h"
#include "views/route_args.h"
#include "views/screen_routes.h"
#include "wait_until.h"
#include "wids/app_button.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPointer>
#include <QSet>
#include <QTest>

#include <cstdio>
#include <map>

namespace detail_absurd_store_sweep_test {

using namespace demo_world;

// The stored records of the sample modules, by store key, as they are now.
using Stored = std::map<std::string, Json>;

class AbsurdStoreSweep : public DemoWorld {
protected:
    // Writes every sample record kind with `number` in each numeric field, over what the demo
    // sign-in stored, and answers what was written.
    Stored storeAbsurd(const Json& number, Round round) {
        Stored written;
        for (const QString& mid : DemoSampleData::moduleIds()) {
            for (const DemoSampleDocument& document : absurd_store_reach::sweptDocuments(mid, clock_.now())) {
                const QString key = mid + QLatin1Char('-') + document.kind;
                Json doc = absurdRecord(document.kind, document.doc, number, round);
                if (document.kind == QStringLiteral("sensors") && round == Round::allButKindsAndIds)
                    doc = absurd_store_reach::withSensorKindsOf(document.doc, std::move(doc));
                runTask(DataDao::I().set(doc, key), 10s);
                written[key.toStdString()] = doc;
            }
            const Json state = absurdRecord(QStringLiteral("state"), DemoSampleData::state(mid, clock_.now()), number, round);
            runTask(IDb::I().setData(QStringLiteral("states"), state, mid, false), 10s);
        }
        // The legacy module: its configuration in the store of configurations, read by its own reader.
        using absurd_store_reach::kLegacyMid;
        const Json legacy = absurd_store_reach::absurdLegacyConfig(number, round);
        runTask(IDb::I().setData(QStringLiteral("configs"), legacy, kLegacyMid, false), 10s);
        written[(QStringLiteral("configs/") + kLegacyMid).toStdString()] = legacy;
        const Json legacyState = absurdRecord(QStringLiteral("state"), absurd_store_reach::legacyState(clock_.now()), number, round);
        runTask(IDb::I().setData(QStringLiteral("states"), legacyState, kLegacyMid, false), 10s);
        return written;
    }

    // The sweep's additions to the sample (absurd_store_reach.h) stored as they are, after the demo
    // sign-in stored the sample: the records the screens open on before the numbers are replaced.
    void storeAdditions() {
        for (const DemoSampleDocument& document : absurd_store_reach::sweptDocuments(kLivingRoom, clock_.now()))
            runTask(DataDao::I().set(document.doc, kLivingRoom + QLatin1Char('-') + document.kind), 10s);
        using absurd_store_reach::kLegacyMid;
        runTask(IDb::I().setData(QStringLiteral("configs"), absurd_store_reach::legacyConfig(), kLegacyMid, false), 10s);
        runTask(IDb::I().setData(QStringLiteral("states"), absurd_store_reach::legacyState(clock_.now()), kLegacyMid, false), 10s);
        HomeModules::setModules(runTask(HomeModuleListService::calcModuleVms(), 10s));
    }

    // The stored document of a key of `written`: "store/key", or a key of the module records alone.
    static std::optional<Json> storedNow(const std::string& key) {
        const QString name = QString::fromStdString(key);
        const qsizetype slash = name.indexOf(QLatin1Char('/'));
        if (slash < 0) return runTask(IDb::I().doc(QStringLiteral("datas"), name), 10s);
        return runTask(IDb::I().doc(name.left(slash), name.mid(slash + 1)), 10s);
    }

    // Whether the store's reader still reads the record `doc` of `kind` ("state" for the state).
    static bool readable(const QString& kind, const Json& doc) {
        try {
            if (kind == QStringLiteral("state")) return StateM::fromMap(doc).mid.size() > 0;
            if (kind == QStringLiteral("config")) return !DataDao::configsIn({doc}).isEmpty();
            if (kind == QStringLiteral("bstat")) return !DataDao::bstatsIn({doc}).isEmpty();
            return !DataDao::collectionsIn<RawMap>({doc}, kind).isEmpty();
        } catch (const FormatError&) {
            return false;
        }
    }

    // The record with its numbers replaced; in the second round field by field, each only where the
    // record is still read with it (the items inside a collection are read one by one and skipped
    // alone, so theirs are all replaced).
    static Json absurdRecord(const QString& kind, const Json& doc, const Json& number, Round round) {
        if (round == Round::everyNumber) return withNumber(doc, number, round);
        Json out = doc;
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            Json tried = out;
            tried[it.key()] = kept(it.key(), round) && it.value().is_number() ? it.value() : withNumber(it.value(), number, round);
            if (readable(kind, tried)) out = std::move(tried);
        }
        return out;
    }

    // The top-level fields of `now` that differ from `was`, each as it was and as it is.
    static QString fieldsChanged(const Json& was, const Json& now) {
        if (!was.is_object() || !now.is_object()) return QString::fromUtf8(printJson(now));
        QStringList fields;
        for (auto it = now.begin(); it != now.end(); ++it)
            if (!was.contains(it.key()) || !sameJson(was[it.key()], it.value(), NumberMatch::byValue))
                fields << QString::fromStdString(it.key()) + QStringLiteral(" ") +
                              (was.contains(it.key()) ? QString::fromUtf8(printJson(was[it.key()])) : QStringLiteral("(absent)")) +
                              QStringLiteral(" -> ") + QString::fromUtf8(printJson(it.value()));
        for (auto it = was.begin(); it != was.end(); ++it)
            if (!now.contains(it.key())) fields << QString::fromStdString(it.key()) + QStringLiteral(" removed");
        return fields.join(QStringLiteral(", "));
    }

    // The records of `written` as the store holds them now, those that differ named.
    QStringList changedSince(const Stored& written) {
        QStringList changed;
        for (const auto& [key, doc] : written) {
            std::optional<Json> now = storedNow(key);
            // A collection is written with its version "_v" as null, which nothing reads: the same record.
            if (now && now->contains("_v") && (*now)["_v"].is_null() && !doc.contains("_v")) now->erase("_v");
            // The link statistics are the app's own record of when it last heard the module.
            if (QString::fromStdString(key).endsWith(QStringLiteral("-bstat"))) continue;
            // By value: a real field holding a whole number comes back written as a real (3 as 3.0).
            if (!now || !sameJson(*now, doc, NumberMatch::byValue))
                changed.append(QString::fromStdString(key) + QStringLiteral(": ") + (now ? fieldsChanged(doc, *now) : QStringLiteral("gone")));
        }
        return changed;
    }

    static void closeDialogs(MyApp* app) { ::closeDialogs(app->window()); }

    // Each picker of the page moved once to another entry.
    static int movePickers(QWidget* page) {
        QList<QPointer<QComboBox>> pickers;
        for (QComboBox* combo : page->findChildren<QComboBox*>())
            if (combo->isVisible() && combo->isEnabled() && combo->count() > 1) pickers.append(combo);
        int moved = 0;
        for (const QPointer<QComboBox>& combo : pickers) {
            if (!combo || !combo->isEnabled() || combo->count() < 2) continue;
            combo->setCurrentIndex((combo->currentIndex() + 1) % combo->count());
            ++moved;
            settle(10ms);
        }
        return moved;
    }

    // The first item of the living room's stored `kind` that its reader still reads.
    template <typename Item>
    std::optional<Item> firstStored(const QString& kind) {
        const std::optional<Json> doc = runTask(IDb::I().doc(QStringLiteral("datas"), kLivingRoom + QLatin1Char('-') + kind), 10s);
        if (!doc || !doc->contains("items") || !(*doc)["items"].is_array()) return std::nullopt;
        for (const Json& item : (*doc)["items"]) {
            try {
                return Item::fromMap(item);
            } catch (const FormatError&) {
            }
        }
        return std::nullopt;
    }

    // One screen opened by `open` (given `given`): its Save pressed as it stands, the stored records
    // compared with what was written, each picker moved once, then closed; a line of `table` says so.
    // `knownChange`, when not empty, names why an unchanged save is known to rewrite a stored record
    // here: the row is kept in the table as known-failing instead of failing the shard.
    bool exercise(MyApp* app, const QString& name, const QString& given, Stored& written, QStringList& table,
                  const std::function<void()>& open, const QString& knownChange = QString()) {
        SCOPED_TRACE(name.toStdString() + " with " + given.toStdString());
        ExpectUnopenable unopenable;
        const int before = app->pageCount();
        open();
        waitUntil([&] { return app->pageCount() > before || !unopenable.messages.isEmpty(); }, 1s);
        settle(60ms);
        if (app->pageCount() <= before) {
            closeDialogs(app);
            table.append(QStringLiteral("  %1: not opened with %2 (%3)").arg(name, given, unopenable.messages.join(QStringLiteral("; "))));
            return false;
        }
        QPointer<QWidget> page = app->currentPage();
        const QString shown = page ? page->objectName() : QString();
        int saves = 0;
        notices_.shown.clear();
        AppNotice::resetDuplicateGuard();
        if (page) saves = pressSave(page);
        closeDialogs(app);
        const QStringList changedBySave = changedSince(written);
        // What a refused save said: a save refused with a message is told as refused, not as unchanged.
        QStringList refusals = notices_.texts();
        refusals.removeAll(QStringLiteral("Saved"));
        refusals.removeDuplicates();
        // After a known-failing row, the rows after it are held to the store as that row left it.
        if (!knownChange.isEmpty() && !changedBySave.isEmpty()) {
            for (auto& [key, doc] : written)
                if (std::optional<Json> now = storedNow(key)) doc = *now;
        }
        if (knownChange.isEmpty()) {
            EXPECT_TRUE(changedBySave.isEmpty()) << "an unchanged save wrote: " << changedBySave.join(QStringLiteral("; ")).toStdString();
        }
        int moved = 0;
        if (page && app->pageCount() > before) moved = movePickers(page);
        closeDialogs(app);
        while (app->pageCount() > before) app->pop();
        // A moved language picker changed the app's language: back to English for the next page.
        if (Registry::find<ThemeController>().locale() != std::optional<QString>(QStringLiteral("en")))
            runTask(Registry::find<ThemeController>().setLocale(QStringLiteral("en")), 10s);
        settle(20ms);
        table.append(QStringLiteral("  %1 with %2: %3 on top, %4 save(s) pressed unchanged, %5 picker(s) moved, stored records %6")
                         .arg(name, given, shown)
                         .arg(saves)
                         .arg(moved)
                         .arg(!changedBySave.isEmpty() ? (knownChange.isEmpty() ? QStringLiteral("CHANGED")
                                                                                : QStringLiteral("CHANGED, known-failing: ") + knownChange)
                              : refusals.isEmpty() ? QStringLiteral("unchanged")
                                                   : QStringLiteral("not written: the save was REFUSED with ") + refusals.join(QStringLiteral("; "))));
        return shown == name;
    }

    // The whole walk for one boundary number: every registered screen with the stored module.
    void sweep(int numberIndex) {
        signInDemoWithHomeStores();
        storeAdditions();
        const QList<ModuleVM> seeded = HomeModules::modules();
        for (const Round round : {Round::everyNumber, Round::allButKindsAndIds}) {
            walk(boundaryNumbers()[numberIndex], round, seeded);
            if (HasFatalFailure()) return;
        }
    }

    void walk(const Json& number, Round round, const QList<ModuleVM>& seeded) {
        const QString roundName = round == Round::everyNumber ? QStringLiteral("every number") : QStringLiteral("all but kinds and ids");
        SCOPED_TRACE((QString::fromUtf8(printJson(number)) + QStringLiteral(", ") + roundName).toStdString());
        Stored written = storeAbsurd(number, round);
        HomeModules::setModules(runTask(HomeModuleListService::calcModuleVms(), 10s));

        // The living room's module as the store now gives it; when its configuration no longer reads,
        // the one shown before the store changed (the screens read the stored records themselves).
        ModuleVM module;
        bool fromStore = false;
        for (const ModuleVM& vm : HomeModules::modules())
            if (vm.mid == kLivingRoom) {
                module = vm;
                fromStore = true;
            }
        if (!fromStore)
            for (const ModuleVM& vm : seeded)
                if (vm.mid == kLivingRoom) module = vm;
        ASSERT_EQ(module.mid, kLivingRoom);
        // The legacy module as the home lists it: none when its stored configuration is not read.
        std::optional<ModuleVM> legacy;
        for (const ModuleVM& vm : HomeModules::modules())
            if (vm.mid == absurd_store_reach::kLegacyMid) legacy = vm;
        // What only the cloud holds, with the number in it: the IR code library.
        absurd_store_reach::serveLibrary(cloud_.irCatalog(), number, round);

        // English chosen already, so the shell does not open its first-start language page.
        runTask(Registry::find<ThemeController>().setLocale(QStringLiteral("en")), 10s);
        auto* app = new MyApp;
        std::unique_ptr<QWidget> window = shownWindow(app, 1280, 800);
        QCoreApplication::processEvents();
        ASSERT_EQ(app->pageCount(), 1);
        EXPECT_TRUE(changedSince(written).isEmpty()) << "changed at start: " << changedSince(written).join(QStringLiteral("; ")).toStdString();

        QStringList names = ScreenRoutes::registeredNames();
        names.sort();
        QStringList table;
        table.append(QStringLiteral("boundary number %1 in %2, module %3").arg(QString::fromUtf8(printJson(number)), roundName,
                                                                        fromStore ? QStringLiteral("read from the store")
                                                                                  : QStringLiteral("unreadable in the store, the one shown before")));
        QSet<QString> opened;
        for (const QString& name : names) {
            // The module, and its id for the screens that take only that.
            if (exercise(app, name, QStringLiteral("the module alone"), written, table,
                         [&] { app->pushNamedWith(name, RouteArgs{module, module.mid, Json()}); }))
                opened.insert(name);
        }
        // The screens that need more than the module, with what their openers hand over.
        absurd_store_openers::HandedBack back;
        QSet<QString> sweptInModuleHalf;
        for (const absurd_store_openers::HandedOpener& opener :
             absurd_store_openers::handedOpeners(module, number, back) + absurd_store_reach::reachOpeners(module, legacy, absurd_store_reach::sweptMember(number))) {
            if (!opener.open && opener.sweptInModuleHalf) {
                table.append(QStringLiteral("  %1: swept in the module half, it needs %2").arg(opener.screen, opener.given));
                sweptInModuleHalf.insert(opener.screen);
                continue;
            }
            if (!opener.open) {
                table.append(QStringLiteral("  %1: not opened, it needs %2").arg(opener.screen, opener.given));
                continue;
            }
            // Said as it opens: a page that never comes back is named in the log of a stopped shard.
            std::printf("opening %s with %s\n", opener.screen.toLocal8Bit().constData(), opener.given.toLocal8Bit().constData());
            std::fflush(stdout);
            if (exercise(app, opener.screen, opener.given, written, table, [&] { opener.open(app); }, opener.knownChange)) opened.insert(opener.screen);
        }
        // The record editors, opened on the first stored record of theirs that is still read, as their
        // lists open them.
        if (const std::optional<SceneM> scene = firstStored<SceneM>(QStringLiteral("scenes")))
            if (exercise(app, ModuleRoutes::kSceneEditV, QStringLiteral("a stored scene"), written, table,
                         [&] { app->pushNamedWith(ModuleRoutes::kSceneEditV, SceneEditArgs{module, *scene}.toRoute()); }))
                opened.insert(ModuleRoutes::kSceneEditV);
        if (const std::optional<AutomaticControlM> controller = firstStored<AutomaticControlM>(QStringLiteral("acs"))) {
            // Every stored controller goes back as stored, a type code without a constant too.
            if (exercise(app, AcsRoutes::kACEditV, QStringLiteral("a stored controller"), written, table,
                         [&] { app->pushNamedWith(AcsRoutes::kACEditV, RouteArgs{module, QString(), AcsListSupport::toRoute(*controller)}); }))
                opened.insert(AcsRoutes::kACEditV);
        }
        if (const std::optional<ScheduleM> schedule = firstStored<ScheduleM>(QStringLiteral("scheds")))
            if (exercise(app, SchedEditLink::kSchedEditV, QStringLiteral("a stored schedule"), written, table,
                         [&] {
                             // The list sends what the editor hands back: an unchanged save hands back the schedule given.
                             SchedEditLink::open(module, *schedule, app, [&back, given = *schedule](ScheduleM saved) {
                                 if (!sameJson(saved.toMap(), given.toMap(), NumberMatch::byValue))
                                     back.changed << QStringLiteral("schedule %1 as %2").arg(QString::fromUtf8(printJson(given.toMap())),
                                                                                          QString::fromUtf8(printJson(saved.toMap())));
                             });
                         }))
                opened.insert(SchedEditLink::kSchedEditV);
        EXPECT_TRUE(back.changed.isEmpty()) << "an unchanged save handed back: " << back.changed.join(QStringLiteral("; ")).toStdString();
        back.known.removeDuplicates();
        for (const QString& known : back.known) table.append(QStringLiteral("  known-failing: ") + known);
        table.append(QStringLiteral("opened %1 of the %2 registered screens, %3 more swept in the module half: %4 covered")
                         .arg(opened.size())
                         .arg(names.size())
                         .arg((sweptInModuleHalf - opened).size())
                         .arg((opened | sweptInModuleHalf).size()));
        {
            EXPECT_TRUE(changedSince(written).isEmpty()) << "changed by the walk: " << changedSince(written).join(QStringLiteral("; ")).toStdString();
        }
        std::printf("%s\n", table.join(QLatin1Char('\n')).toLocal8Bit().constData());
        // The hub's reset ends the LAN scan the workspace started.
        window.reset();
        runTask(WsHub::I().reset(), 10s);
        settle(200ms);
    }
};

// Two boundary numbers a shard, one test each (each test starts on fresh ground), so that a shard
// stays near a minute and a half.
#define ABSURD_STORE_SHARD(shard, a, b)                                     \
    class AbsurdStoreSweep##shard : public AbsurdStoreSweep {};             \
    TEST_F(AbsurdStoreSweep##shard, Number##a) { sweep(a); }                \
    TEST_F(AbsurdStoreSweep##shard, Number##b) { sweep(b); }

ABSURD_STORE_SHARD(A, 0, 1)
ABSURD_STORE_SHARD(B, 2, 3)
ABSURD_STORE_SHARD(C, 4, 5)
ABSURD_STORE_SHARD(D, 6, 7)
ABSURD_STORE_SHARD(E, 8, 9)
ABSURD_STORE_SHARD(F, 10, 11)
ABSURD_STORE_SHARD(G, 12, 13)
ABSURD_STORE_SHARD(H, 14, 15)
ABSURD_STORE_SHARD(I, 16, 17)
ABSURD_STORE_SHARD(J, 18, 19)

class AbsurdStoreSweepK : public AbsurdStoreSweep {};
TEST_F(AbsurdStoreSweepK, Number20) { sweep(20); }

#undef ABSURD_STORE_SHARD

TEST(AbsurdStoreSweepShards, CoverTheWholeBoundaryTable) { EXPECT_EQ(boundaryNumbers().size(), 21); }

}  // namespace detail_absurd_store_sweep_test
