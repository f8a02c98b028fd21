// The IR code library's three screens against FakeCloud's files and FakeModule's IR code store on
// FakeClock: the brands and their counts, search and "Nothing found", the models' search box from
// the ninth model on, the preselection and the refused tick, trying a code on a busy module, saving
// with the module's library running full, what each request carries, and the result handed back
// through all three screens to the IR remotes screen.

#include "ir_library_world.h"

#include "page_host.h"
#include "views/page_link.h"
#include "services/jrpc.h"
#include "views/device_details/module_routes.h"
#include "views/ir/ir_preset_brand_v.h"
#include "views/ir/ir_preset_catalog_v.h"
#include "views/ir/ir_preset_model_v.h"
#include "views/ir/ir_preset_parts.h"
#include "views/ir/ir_remotes_v.h"
#include "wids/c_scaffold.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace detail_ir_library_screens_test {

using namespace ir_library_world;

// The pages the screens open, built from their routes; closePage records the page it was asked for.
class LibraryHost : public PageHost {
public:
    using PageHost::PageHost;
    // Only the name is recorded and the page stays alive, so a test has to delete it to let the
    // screen below carry on. A null page is recorded as an empty name.
    void closePage(QObject* page) override { closed.append(page ? page->objectName() : QString()); }
    QStringList closed;
};

class IrLibraryScreens : public IrLibraryWorld {
protected:
    // The page the screens asked for last, built from its route and held by the host.
    template <typename Page>
    Page* openedPage(LibraryHost& host) {
        // These checks do not stop a test, so the function returns null after a failure and the
        // caller has to assert the pointer before using it.
        EXPECT_FALSE(host.opened.isEmpty());
        if (host.opened.isEmpty()) return nullptr;
        const PageHost::Opened opened = host.opened.last();
        // Built from the route's name and arguments alone, so an argument the route fails to carry
        // shows up in the test. A page of another type gives null.
        auto* page = qobject_cast<Page*>(IrPresetRoutes::build(opened.name, opened.args));
        EXPECT_TRUE(page) << opened.name.toStdString();
        return page ? host.hold(page) : nullptr;
    }
    // Opens the library as the app does, through its route, and leaves the call running: its
    // result arrives in catalogResult_ once the catalog has closed. The wait ends on an index or
    // on an error, so tests of a failing index can use it too.
    IrPresetCatalogV* openCatalog(LibraryHost& host, const ModuleVM& vm, int freeSlots, QList<IrBlasterM> blasters = {}) {
        // The running coroutine is kept in watchers_, because the open call does not finish before
        // the test has closed the screens.
        watchers_.push_back(watchResult(openIrPresetCatalog(vm, freeSlots, std::move(blasters))));
        auto* page = openedPage<IrPresetCatalogV>(host);
        EXPECT_TRUE(page && waitUntil([&] { return page->index() || page->error(); }));
        return page;
    }
    // Goes straight to a model page without the catalog and brand screens, so no caller waits for
    // its result. An id that is not in the index gives a failure listing the ids there are, and
    // null.
    IrPresetModelV* openModel(LibraryHost& host, const ModuleVM& vm, const char* id, int freeSlots, QList<IrBlasterM> blasters = {}) {
        IrPresetInputs inputs{vm, freeSlots, std::move(blasters)};
        const IrCatalogIndex index = runTask(IrCatalogService::I().index(), 10s);
        for (const IrCatalogModelM& model : index.models)
            if (model.id == QString::fromLatin1(id)) {
                auto* page = host.hold(new IrPresetModelV(inputs, model, 0));
                EXPECT_TRUE(waitUntil([&] { return page->device() || page->error(); }));
                return page;
            }
        QStringList ids;
        for (const IrCatalogModelM& model : index.models) ids.append(model.id);
        ADD_FAILURE() << id << " not in " << ids.join(QLatin1Char(',')).toStdString();
        return nullptr;
    }
    // The task is taken by value so that it lives in this coroutine's frame for as long as the
    // library is open.
    QCoro::Task<> watchResult(Task<bool> result) {
        catalogResult_ = co_await std::move(result);
    }
    // A QSet has no fixed order, so keys are sorted before they are compared with a list.
    static QStringList sorted(const QSet<QString>& keys) {
        QStringList list(keys.cbegin(), keys.cend());
        list.sort();
        return list;
    }

    // Empty while the library is still open, which is different from false.
    std::optional<bool> catalogResult_;
};

TEST_F(IrLibraryScreens, BrandsCountsSearchAndModels) {
    const ModuleVM vm = addModule(QStringLiteral("L1"), 70);
    LibraryHost host(700, 900);
    IrPresetCatalogV* library = openCatalog(host, vm, 10);
    ASSERT_TRUE(library);
    EXPECT_EQ(host.openedNames(), QStringList{"IrPresetCatalogV"});
    // The brands are ordered without regard to case, which puts daikin before Gree. The hint about
    // learning is a row of its own after them.
    EXPECT_EQ(library->list()->texts(), (QStringList{"daikin | 1 models", "Gree | 8 models", "LG | 9 models", "Samsung | 3 models",
                                                     "Not listed? Learn the codes from the remote instead."}));
    // The type's segments switch the list; the search text stays and filters as it is typed.
    QTest::keyClicks(library->searchField(), QStringLiteral(" s"));
    // The leading space typed above is ignored and case does not matter, so " s" leaves the one
    // brand with an s in it.
    EXPECT_EQ(library->list()->titles(), (QStringList{"Samsung"}));
    library->typeButtons()[1]->click();
    EXPECT_EQ(library->list()->titles(), (QStringList{"Sony"}));
    EXPECT_EQ(library->searchField()->text(), QStringLiteral(" s"));
    // Adds to the text already there, making " sx", which no brand matches. The hint stays below
    // "Nothing found".
    QTest::keyClicks(library->searchField(), QStringLiteral("x"));
    EXPECT_EQ(library->list()->texts(), (QStringList{"Nothing found", "Not listed? Learn the codes from the remote instead."}));
    // Search and type go back to where they began, because the rows counted below are those of the
    // full list of air conditioners.
    library->searchField()->clear();
    library->typeButtons()[0]->click();

    // The arrow keys walk the brands and Enter opens one, with everything the brand screen needs.
    library->list()->setFocus();
    // One Down lands on Gree, the second brand, and the next one further below on LG, the third.
    QTest::keyClick(library->list(), Qt::Key_Down);
    QTest::keyClick(library->list(), Qt::Key_Return);
    // The catalog page itself was the first page opened, so the brand is the second.
    ASSERT_EQ(host.opened.size(), 2);
    EXPECT_EQ(host.opened.last().name, IrPresetRoutes::kIrPresetBrandV);
    auto* gree = openedPage<IrPresetBrandV>(host);
    ASSERT_TRUE(gree);
    EXPECT_EQ(gree->title(), QStringLiteral("Gree AC"));
    EXPECT_EQ(gree->searchField(), nullptr);  // 8 models: no search box
    EXPECT_EQ(gree->list()->texts().first(), QStringLiteral("G1 | 1 code"));

    QTest::keyClick(library->list(), Qt::Key_Down);
    QTest::keyClick(library->list(), Qt::Key_Enter);
    auto* lg = openedPage<IrPresetBrandV>(host);
    ASSERT_TRUE(lg && lg->searchField());  // 9 models: a search box
    EXPECT_EQ(lg->shownModels().size(), 9);
    QTest::keyClicks(lg->searchField(), QStringLiteral("ARTC"));
    EXPECT_EQ(lg->list()->titles(), (QStringList{"Artcool9"}));
    // The field now reads "ARTCz". Unlike the catalog, the brand screen has no hint about learning
    // under "Nothing found".
    QTest::keyClicks(lg->searchField(), QStringLiteral("z"));
    EXPECT_EQ(lg->list()->texts(), (QStringList{"Nothing found"}));

    // A model without names is listed by its id; choosing it hands the model on.
    library->list()->setCurrentRow(3);
    QTest::keyClick(library->list(), Qt::Key_Return);
    auto* samsung = openedPage<IrPresetBrandV>(host);
    ASSERT_TRUE(samsung);
    EXPECT_EQ(samsung->list()->texts(), (QStringList{"AR09, AR12 | 20 codes", "AR18 | 1 code", "sam/3 | 4 codes"}));
    samsung->list()->setFocus();
    samsung->list()->setCurrentRow(2);
    QTest::keyClick(samsung->list(), Qt::Key_Return);
    EXPECT_EQ(host.opened.last().name, IrPresetRoutes::kIrPresetModelV);
    // The file has to be in place before the page is built, since the page fetches its codes
    // without being asked.
    catalog().setJson("sam%2F3.json", modelFile({"off", "cool:24"}));
    auto* model = openedPage<IrPresetModelV>(host);
    ASSERT_TRUE(model && waitUntil([&] { return model->device().has_value(); }));
    EXPECT_EQ(model->title(), QStringLiteral("Samsung sam/3"));
    EXPECT_EQ(model->deviceName()->text(), QStringLiteral("Samsung AC"));
    // The id keeps its slash in the title, but in the request it is escaped and stays part of the
    // file name.
    EXPECT_EQ(RoutingWorld::cloud_.irCatalog().receivedPaths().last(), "/static/ir-catalog/sam%2F3.json");
}

TEST_F(IrLibraryScreens, AFailedIndexShowsRetryAndKeepsTheBrands) {
    const ModuleVM vm = addModule(QStringLiteral("L2"), 71);
    LibraryHost host(700, 900);
    // Set before the page opens, so the very first load fails and there are no brands to fall back
    // on.
    catalog().setStatus("index.json", 500);
    IrPresetCatalogV* page = openCatalog(host, vm, 10);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->error(), QStringLiteral("Connection error"));
    // A failed load must also end the loading state, or the page would look busy beside its error.
    EXPECT_FALSE(page->scaffold()->isLoading());
    catalog().setStatus("index.json", 0);
    auto* retry = page->findChild<QPushButton*>(QStringLiteral("irPresetRetry"));
    ASSERT_TRUE(retry);
    retry->click();
    ASSERT_TRUE(waitUntil([&] { return page->index().has_value(); }));
    EXPECT_EQ(page->list()->titles().size(), 4);
    // A later failure keeps the brands below the error row.
    catalog().setFile("index.json", "{broken");
    // The text is not valid JSON, so this forced reload fails after the file has arrived and not
    // on its status.
    runTask(page->load(true), 10s);
    EXPECT_EQ(page->error(), QStringLiteral("Connection error"));
    EXPECT_EQ(page->list()->titles().size(), 4);
}

TEST_F(IrLibraryScreens, PreselectionFollowsTheFreeSlots) {
    const ModuleVM vm = addModule(QStringLiteral("L3"), 72);
    LibraryHost host(700, 900);
    {
        IrPresetModelV* none = openModel(host, vm, "sam-1", 0);
        ASSERT_TRUE(none);
        EXPECT_TRUE(none->selected().isEmpty());
        // With no free slot the tick is taken back at once and a notice gives the number of slots,
        // so the selection can never outgrow the room.
        none->checkBox(QStringLiteral("off"))->click();
        EXPECT_EQ(takeNotices(), QStringList{"Only 0 library slots are free"});
        EXPECT_FALSE(none->checkBox(QStringLiteral("off"))->isChecked());
        EXPECT_FALSE(none->saveButton()->isEnabled());
        delete none;
    }
    IrPresetModelV* three = openModel(host, vm, "sam-1", 3);
    ASSERT_TRUE(three);
    // The preselection stops at the free slots: three of this model's twenty codes are ticked.
    EXPECT_EQ(sorted(three->selected()), (QStringList{"cool:16", "cool:17", "off"}));
    EXPECT_EQ(three->saveButton()->text(), QStringLiteral("Save 3 codes"));
    EXPECT_EQ(three->lines(), (QStringList{"Room for about 3 more codes (at most 48 in all)", "Codes from SmartIR (MIT licence)"}));
    // A fourth tick is refused in the same way, and the three codes chosen before stay as they
    // are.
    three->checkBox(QStringLiteral("cool:20"))->click();
    EXPECT_EQ(takeNotices(), QStringList{"Only 3 library slots are free"});
    EXPECT_EQ(three->selected().size(), 3);
    three->checkBox(QStringLiteral("cool:16"))->click();  // clearing one makes room for another
    three->checkBox(QStringLiteral("cool:20"))->click();
    EXPECT_TRUE(takeNotices().isEmpty());
    EXPECT_EQ(sorted(three->selected()), (QStringList{"cool:17", "cool:20", "off"}));
    delete three;
    // A TV preselects only its basic keys.
    IrPresetModelV* tv = openModel(host, vm, "sony-1", 48);
    ASSERT_TRUE(tv);
    // All 48 slots are free here, so it is the choice of basic keys that limits the selection and
    // not the room.
    EXPECT_EQ(sorted(tv->selected()), (QStringList{"mute", "power", "volumeUp"}));
}

TEST_F(IrLibraryScreens, ATryRetriesABusyModuleFiveTimesThenKeepsQuiet) {
    const ModuleVM vm = addModule(QStringLiteral("L4"), 73);
    LibraryHost host(700, 900);
    IrPresetModelV* page = openModel(host, vm, "sony-1", 10, {{0, QStringLiteral("Built-in")}, {2, QStringLiteral("Blaster 2")}});
    ASSERT_TRUE(page);
    const IrCatalogCodeM power = page->device()->codes[0];
    // Stays in force until it is cleared, so each attempt meets a busy module.
    fake_->irCodes().failWith.insert(QStringLiteral("ir.send"), 409);
    auto trying = start(page->tryCode(power));
    // With 300 ms between attempts the sends fall at 0, 300, 600, 900 and 1200 ms on the fake
    // clock. Each round first waits for its own send, then shows that 299 ms bring no further one,
    // and the last millisecond sets off the next.
    for (int attempt = 1; attempt <= 5; ++attempt) {
        ASSERT_TRUE(waitUntil([&] { return paramsOf("ir.send").size() == attempt; })) << attempt;
        settle(100ms);  // the reply reaches the screen, which starts its wait (the fifth ends the try)
        if (attempt < 5) {
            EXPECT_EQ(page->trying(), QStringLiteral("power"));
            // While one code is being tried the buttons of the others are disabled, so two tries
            // cannot overlap.
            EXPECT_FALSE(page->tryButton(QStringLiteral("mute"))->isEnabled());
        }
        clock_.advance(299ms);
        settle(20ms);
        EXPECT_EQ(paramsOf("ir.send").size(), attempt);  // not before 300 ms
        clock_.advance(1ms);
    }
    ASSERT_TRUE(waitUntil([&] { return trying->done; }));
    // More than three further pauses pass without a sixth send, and the try ends without a notice.
    clock_.advance(1s);
    settle(30ms);
    EXPECT_EQ(paramsOf("ir.send").size(), 5);
    EXPECT_TRUE(takeNotices().isEmpty());
    EXPECT_FALSE(page->trying());
    // A success is silent; another error is shown; the blaster chosen goes with the try.
    fake_->irCodes().failWith.clear();
    page->setBlaster(2);
    runTask(page->tryCode(power), 10s);
    EXPECT_TRUE(takeNotices().isEmpty());
    // The code's own fields go out with a repeat count of 1, and the chosen blaster is added as
    // bl.
    EXPECT_EQ(printJson(paramsOf("ir.send").last()), QByteArray(R"({"pt":"NEC","v":1,"rep":1,"bl":2})"));
    fake_->irCodes().failWith.insert(QStringLiteral("ir.send"), 500);
    runTask(page->tryCode(power), 10s);
    // An error other than busy is shown to the user with the text the module sent.
    EXPECT_EQ(takeNotices(), QStringList{"failed"});
    page->setBlaster(0);
    fake_->irCodes().failWith.clear();
    runTask(page->tryCode(power), 10s);
    // Blaster 0 is the built-in one and is left out of the request, so bl appears only for another
    // blaster.
    EXPECT_EQ(printJson(paramsOf("ir.send").last()), QByteArray(R"({"pt":"NEC","v":1,"rep":1})"));
}

TEST_F(IrLibraryScreens, SavingStopsAtAFullLibraryAndClosesEveryScreenWithTrue) {
    const ModuleVM vm = addModule(QStringLiteral("L5"), 74);
    // Starts from an empty store, so the count further down is exactly what this save has added.
    fake_->irCodes().codes = Json::array();
    catalog().setJson("gree-5.json", modelFile({"off", "cool:20", "cool:22", "cool:24", "cool:26"}));
    LibraryHost host(700, 900);
    IrPresetCatalogV* catalogPage = openCatalog(host, vm, 10);
    ASSERT_TRUE(catalogPage);
    // Opening a brand does not finish until that screen has closed, so the call is left to run by
    // itself; waiting for it here would never end. The same holds for the model below.
    detach(catalogPage->openBrand(QStringLiteral("Gree")), "test");
    auto* brand = openedPage<IrPresetBrandV>(host);
    ASSERT_TRUE(brand);
    detach(brand->openModel(brand->shownModels()[4]), "test");
    auto* model = openedPage<IrPresetModelV>(host);
    ASSERT_TRUE(model && waitUntil([&] { return model->device().has_value(); }));
    // Ten slots are free and the file has five codes, so all five are preselected.
    EXPECT_EQ(model->selected().size(), 5);
    // Answers are used up in order: the first two codes are stored and the third is refused
    // because the library is full.
    fake_->irCodes().nextOutcomes.insert(QStringLiteral("ir.set"), {0, 0, 507});
    runTask(model->save(), 10s);
    EXPECT_EQ(fake_->irCodes().codes.size(), 2u);
    // The save stops at the refusal: three requests were sent, two codes were stored, and the last
    // two codes were never tried.
    EXPECT_EQ(paramsOf("ir.set").size(), 3);
    EXPECT_EQ(takeNotices(), (QStringList{"The device's IR library is full", "2 codes saved"}));
    // Two stored codes are enough to count as saved, so the screen closes with true although the
    // rest did not fit.
    EXPECT_TRUE(model->saved());
    EXPECT_EQ(host.closed, QStringList{"IrPresetModelV"});
    // The screens below close in turn once the one above has gone.
    delete model;
    // The brand screen waits for the page above it to be gone and not just asked to close, so
    // deleting the model page is what moves it on.
    ASSERT_TRUE(waitUntil([&] { return host.closed.size() == 2; }));
    EXPECT_EQ(host.closed.last(), QStringLiteral("IrPresetBrandV"));
    delete brand;
    ASSERT_TRUE(waitUntil([&] { return host.closed.size() == 3; }));
    EXPECT_EQ(host.closed.last(), QStringLiteral("IrPresetCatalogV"));
    delete catalogPage;
    ASSERT_TRUE(waitUntil([&] { return catalogResult_.has_value(); }));
    // The true from the model page has passed through the brand and catalog screens to whoever
    // opened the library.
    EXPECT_TRUE(*catalogResult_);
}

TEST_F(IrLibraryScreens, AFailedFirstCodeKeepsTheScreen) {
    const ModuleVM vm = addModule(QStringLiteral("L6"), 75);
    LibraryHost host(700, 900);
    IrPresetModelV* page = openModel(host, vm, "sony-1", 10);
    ASSERT_TRUE(page);
    const QSet<QString> before = page->selected();
    fake_->irCodes().failWith.insert(QStringLiteral("ir.set"), 500);
    runTask(page->save(), 10s);
    EXPECT_EQ(takeNotices(), QStringList{"failed"});
    EXPECT_TRUE(host.closed.isEmpty());
    // Nothing was stored, so the page neither closes nor reports a save. The selection and the
    // button stay usable for another attempt.
    EXPECT_FALSE(page->saved());
    EXPECT_FALSE(page->isSaving());
    EXPECT_EQ(page->selected(), before);
    EXPECT_TRUE(page->saveButton()->isEnabled());
}

TEST_F(IrLibraryScreens, WhatEachStoredCodeCarries) {
    // Besides its key, protocol and value this code carries fields such as del, id, learn and bl
    // that would mean something to the module. Only pt and v may be taken from the file; the rest
    // of a request comes from the app.
    const Json hostile = parseJson(R"({"codes":[{"k":"power","pt":"NEC","v":"0x10","del":1,"id":3,"learn":1,"last":1,"n":"X","dev":"Y","ky":"z","bl":9,"rep":7,"i":2,"hash":1,"h":2}]})");
    // The key field ky is sent from build 492 on and left out at 491. The device name is trimmed
    // and cut when it is too long, an empty one is still sent, and bl is the blaster chosen on the
    // page, so 3 and never the file's 9.
    const struct {
        const char* firmware;
        int blaster;
        QString deviceName;
        const char* expected;
    } cases[] = {
        {"4.105+491", 0, QStringLiteral("Living room"), R"({"pt":"NEC","v":"0x10","n":"Power","dev":"Living room"})"},
        {"4.105+492", 0, QStringLiteral("  Living room  "), R"({"pt":"NEC","v":"0x10","n":"Power","dev":"Living room","ky":"power"})"},
        {"4.105+600", 3, QString(40, QLatin1Char('a')),
         R"({"pt":"NEC","v":"0x10","n":"Power","dev":"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa","ky":"power","bl":3})"},
        {"4.105+600", 0, QString(), R"({"pt":"NEC","v":"0x10","n":"Power","dev":"","ky":"power"})"},
    };
    // Gives each round a module with its own name and number, since the firmware belongs to the
    // module.
    int n = 80;
    for (const auto& c : cases) {
        const ModuleVM vm = addModule(QStringLiteral("W%1").arg(n), n, c.firmware);
        ++n;
        fake_->irCodes().codes = Json::array();
        // The index entry for sony-1 stays as it was; only the model file behind it is replaced,
        // and that has to happen before the page opens.
        catalog().setJson("sony-1.json", hostile);
        LibraryHost host(700, 900);
        IrPresetModelV* page = openModel(host, vm, "sony-1", 10, {{0, QStringLiteral("Built-in")}, {3, QStringLiteral("Blaster 3")}});
        ASSERT_TRUE(page);
        page->setBlaster(c.blaster);
        page->deviceName()->setText(c.deviceName);
        runTask(page->save(), 10s);
        ASSERT_EQ(paramsOf("ir.set").size(), 1) << c.firmware;
        // Compared as printed text, so an extra field fails the test just as a missing or wrong
        // one does.
        EXPECT_EQ(printJson(paramsOf("ir.set").last()), QByteArray(c.expected)) << c.firmware;
        // The module stored a new code and learned nothing.
        EXPECT_EQ(fake_->irCodes().codes.size(), 1u);
        // The file's learn field would show here if it had reached the module.
        EXPECT_FALSE(fake_->irCodes().learning);
        takeNotices();
        delete page;
    }
}

TEST_F(IrLibraryScreens, TheRemotesScreenReloadsWhenTheLibrarySaved) {
    const ModuleVM vm = addModule(QStringLiteral("L7"), 76);
    LibraryHost host(900, 800);
    auto* remotes = host.hold(new IRRemotesV(vm));
    // The screen's own first read has to be over before reads are counted, or a late one would
    // pass for the reload.
    ASSERT_TRUE(waitUntil([&] { return !remotes->isBusy() && !paramsOf("ir.get").isEmpty(); }));
    settle(30ms);
    // Runs the unsaved case first: coming back with false must cause no read, and coming back with
    // true must cause one.
    for (const bool saved : {false, true}) {
        const qsizetype reads = paramsOf("ir.get").size();
        auto opening = start(remotes->openPresets());
        ASSERT_TRUE(waitUntil([&] { return !host.opened.isEmpty() && host.opened.last().name == ModuleRoutes::kIrPresetCatalogV; }));
        // Taken off the list so that the next round waits for its own page; left there, the old
        // entry would end that wait at once and the answer would go to the wrong id.
        const PageHost::Opened opened = host.opened.takeLast();
        EXPECT_EQ(opened.args.extra["freeSlots"], 48);
        // Answers the route directly without building the catalog page, because only the handling
        // of the result matters here.
        PageLink::handBack(opened.args.id, saved);
        ASSERT_TRUE(waitUntil([&] { return opening->done; }));
        settle(50ms);
        // Tests both directions at once: a read after true, and none after false.
        EXPECT_EQ(paramsOf("ir.get").size() > reads, saved);
    }
}

TEST(IrRpcResultTest, RepliesAndReportedErrorsReadAsOutcomes) {
    const struct {
        const char* reply;     // "none": no reply
        const char* reported;  // the error the router reported, "none" when it reported none
        // Code 0 means success and -1 an error without a usable code. A code may come as a number
        // or as digits in a string, so "507" reads as 507, while 0 and 409.5 inside an error both
        // become -1.
        IrRpcResult expected;
    } cases[] = {
        {"none", "none", {-1, std::nullopt}},
        {R"({"params":{"sent":true}})", "none", {0, std::nullopt}},
        {R"({"error":null,"params":{}})", "none", {0, std::nullopt}},
        {R"({"error":{"code":409,"msg":"busy"}})", "none", {409, QStringLiteral("busy")}},
        {R"({"error":{"code":"507","message":"full"}})", "none", {507, QStringLiteral("full")}},
        {R"({"error":{"code":0,"msg":"zero"}})", "none", {-1, QStringLiteral("zero")}},
        {R"({"error":{"code":409.5}})", "none", {-1, std::nullopt}},
        {R"({"error":{"msg":"no code"}})", "none", {-1, QStringLiteral("no code")}},
        {R"({"error":"timeout","ip":"127.0.0.1"})", "none", {-1, QStringLiteral("timeout")}},
        {R"({"payload":{"error":{"code":409}}})", "none", {409, std::nullopt}},
        {"none", R"({"code":"409","msg":"busy"})", {409, QStringLiteral("busy")}},
        {R"({"params":{}})", R"({"code":507})", {507, std::nullopt}},
    };
    for (const auto& c : cases) {
        // The text is made a std::string first because comparing two char pointers with == would
        // compare addresses and not characters.
        const std::optional<Json> reply = std::string(c.reply) == "none" ? std::nullopt : std::optional<Json>(parseJson(QByteArray(c.reply)));
        const std::optional<Json> reported =
            std::string(c.reported) == "none" ? std::nullopt : std::optional<Json>(parseJson(QByteArray(c.reported)));
        // An error the router reported counts even when the reply itself looks fine: a reply with
        // empty params and a reported 507 gives 507. With neither reply nor error the outcome is
        // -1 and no message.
        const IrRpcResult result = irRpcResultOf(reply, reported);
        EXPECT_EQ(result.code, c.expected.code) << c.reply << " " << c.reported;
        // The message comes from msg or message, or from the error itself when that is a plain
        // string such as "timeout".
        EXPECT_EQ(result.message, c.expected.message) << c.reply << " " << c.reported;
    }
}

}  // namespace detail_ir_library_screens_test
