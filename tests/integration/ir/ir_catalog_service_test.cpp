// The IR code library service against FakeCloud's static files on FakeClock: the index cache and its
// reload, the model file names, every failure a fetch can meet (with the cached index kept), the
// bases it refuses to fetch from, and that no credential ever goes with a request.

#include "ir_library_world.h"

#include "platform/preference_store.h"

namespace detail_ir_catalog_service_test {

using namespace ir_library_world;

// Runs the one IrCatalogService instance against the fake cloud's static files and judges it by
// three things: what a call returns, the requests the fake has recorded, and the index the service
// still holds. The tests change or break a file on the fake and then call index() or device(), so
// a result shows whether it came from the cache or from a new fetch. The timeout cases also move
// the fake clock, and only once the request has arrived. Both helpers for requests read the same
// growing record, so counts cover the whole test.
class IrCatalogServiceTest : public IrLibraryWorld {
protected:
    QList<QByteArray> paths() { return RoutingWorld::cloud_.irCatalog().receivedPaths(); }
    qsizetype requests() { return RoutingWorld::cloud_.irCatalog().received().size(); }
    // Builds a model entry from a map, as small as these tests need. The result of fromMap is
    // dereferenced without a check, so an id passed here has to be one that it accepts.
    IrCatalogModelM model(const char* id) { return *IrCatalogModelM::fromMap(Json::object({{"id", id}, {"t", "tv"}, {"b", "Index brand"}})); }
};

TEST_F(IrCatalogServiceTest, TheIndexIsCachedUntilAReloadAsks) {
    IrCatalogService& service = IrCatalogService::I();
    const IrCatalogIndex first = runTask(service.index(), 10s);
    EXPECT_EQ(first.models.size(), 23);
    EXPECT_EQ(paths(), QList<QByteArray>{"/static/ir-catalog/index.json"});
    // The file now holds one model instead of 23, so a fetch behind the cache's back would show in
    // the result as well as in the request count.
    catalog().setJson("index.json", Json::object({{"models", Json::array({Json::object({{"id", "x"}, {"t", "fan"}})})}}));
    EXPECT_EQ(runTask(service.index(false), 10s), first);
    EXPECT_EQ(runTask(service.index(false), 10s), first);  // the cache hands out copies
    EXPECT_EQ(requests(), 1);
    // Passing true goes past the cache: the second request brings the one-model file, and that
    // index then replaces the cached one.
    EXPECT_EQ(runTask(service.index(true), 10s).models.size(), 1);
    EXPECT_EQ(requests(), 2);
    EXPECT_EQ(service.cachedIndex()->models.size(), 1);
}

TEST_F(IrCatalogServiceTest, ModelFilesAreNamedByTheEncodedIdInsideTheFolder) {
    // Each name must stay a single file name in the folder. A slash in an id becomes %2F, so
    // "../x" turns into "..%2Fx.json" and cannot climb out, while marks such as ! ~ * ' ( ) stay
    // as they are.
    const struct {
        const char* id;
        // The first two bytes are one Arabic letter in UTF-8, and each byte gets its own escape. A
        // bare ? or # would start the query or the fragment of the URL and cut the file name
        // short.
        QByteArray name;
    } cases[] = {{"a b", "a%20b.json"}, {"a/b", "a%2Fb.json"}, {"../x", "..%2Fx.json"}, {"m!~*'()-_.", "m!~*'()-_..json"},
                 {"\xd8\xb3?#", "%D8%B3%3F%23.json"}};
    for (const auto& c : cases) {
        EXPECT_EQ(IrCatalogService::modelFileName(QString::fromUtf8(c.id)), c.name) << c.id;
        catalog().setJson(c.name, modelFile({"power"}));
        const IrCatalogDeviceM device = runTask(IrCatalogService::I().device(model(c.id)), 10s);
        // The device keeps the brand of the index entry it was asked for.
        EXPECT_EQ(device.model.brand, QStringLiteral("Index brand")) << c.id;
        ASSERT_EQ(device.codes.size(), 1) << c.id;
        // The recorded path is compared in its escaped form, so an id that was decoded or escaped
        // twice on the way would fail here.
        EXPECT_EQ(paths().last(), "/static/ir-catalog/" + c.name);
    }
    // Model files are fetched every time.
    runTask(IrCatalogService::I().device(model("a b")), 10s);
    // Five cases with one request each, and the repeated "a b", make six.
    EXPECT_EQ(requests(), 6);
}

TEST_F(IrCatalogServiceTest, EveryFailureReachesTheCallerAndTheCacheStays) {
    IrCatalogService& service = IrCatalogService::I();
    // Fills the cache first; each fault below is then a failed reload that has to leave exactly
    // this index in place.
    const IrCatalogIndex cached = runTask(service.index(), 10s);
    enum class Fault { missing, status500, malformed, wrongRoot, slowHead, stalledBody, oversized };
    const struct {
        const char* name;
        Fault fault;
        std::chrono::milliseconds before;  // the clock moves this far with the fetch still waiting
        std::chrono::milliseconds after;   // and this much more ends it
    } cases[] = {
        {"404", Fault::missing, 0ms, 0ms},
        {"500", Fault::status500, 0ms, 0ms},
        {"malformed", Fault::malformed, 0ms, 0ms},
        {"wrong root", Fault::wrongRoot, 0ms, 0ms},
        {"no head within 10 s", Fault::slowHead, 9999ms, 1ms},
        {"body paused 20 s", Fault::stalledBody, 19999ms, 1ms},
        {"over 8 MiB", Fault::oversized, 0ms, 0ms},
    };
    // The intact file is put back at the start of each round, so a round meets its own fault and
    // not the one before it.
    const QByteArray good = printJson(libraryIndex());
    for (const auto& c : cases) {
        catalog().setFile("index.json", good);
        switch (c.fault) {
        case Fault::missing: catalog().removeFile("index.json"); break;
        case Fault::status500: catalog().setStatus("index.json", 500); break;
        // The array and the outer object are never closed, so this does not parse, whereas the
        // next case parses but has an object where the array of models belongs.
        case Fault::malformed: catalog().setFile("index.json", R"({"models":[{"id":"a","t":"ac"})"); break;
        case Fault::wrongRoot: catalog().setFile("index.json", R"({"models":{"id":"a"}})"); break;
        case Fault::slowHead: catalog().holdHead("index.json", true); break;
        case Fault::stalledBody: catalog().stallBody("index.json", true); break;
        // Spaces after a JSON value are still valid JSON, so only the size can make this fail: it
        // is over the limit by the length of the intact file.
        case Fault::oversized: catalog().setFile("index.json", good + QByteArray(IrCatalogService::kMaxIndexBytes, ' ')); break;
        }
        // The count is taken before the reload starts, so the wait below ends on this round's
        // request and not on an earlier one.
        const qsizetype before = requests();
        auto pending = start(service.index(true));
        // The clock may move only after the request has reached the fake; moved earlier, it would
        // not count towards the time limit being tested.
        ASSERT_TRUE(waitUntil([&] { return requests() > before; })) << c.name;
        if (c.before > 0ms) {
            settle(100ms);  // the head (or nothing) arrives
            clock_.advance(c.before);
            settle(50ms);
            // One millisecond before the limit the fetch is still waiting. For the missing head
            // that is 9999 ms, and the 1 ms that follows makes the full 10 s.
            EXPECT_FALSE(pending->done) << c.name;
            clock_.advance(c.after);
        }
        ASSERT_TRUE(waitUntil([&] { return pending->done; })) << c.name;
        EXPECT_TRUE(pending->error) << c.name;
        EXPECT_EQ(service.cachedIndex(), cached) << c.name;
        // Status 0 takes the forced status away again. These three resets run in every round,
        // whichever fault was set, because putting the file back does not undo them.
        catalog().setStatus("index.json", 0);
        catalog().holdHead("index.json", false);
        catalog().stallBody("index.json", false);
    }
    // A model file over 1 MiB is refused too, also without an announced length in reach.
    catalog().setFile("big.json", printJson(modelFile({"power"})) + QByteArray(IrCatalogService::kMaxModelBytes, ' '));
    EXPECT_THROW(runTask(service.device(model("big")), 10s), IrCatalogFetchError);
    // The same padding in a small amount is accepted, which shows that the refusal above comes
    // from the size and not from the trailing spaces.
    catalog().setFile("fits.json", printJson(modelFile({"power"})) + QByteArray(1000, ' '));
    EXPECT_EQ(runTask(service.device(model("fits")), 10s).codes.size(), 1);
}

TEST_F(IrCatalogServiceTest, NoCredentialGoesWithARequest) {
    cloudConnected();  // a signed-in user with a token, and the cloud socket up
    runTask(IrCatalogService::I().index(), 10s);
    runTask(IrCatalogService::I().device(model("sony-1")), 10s);
    // Without this count the loop below would pass on an empty record and prove nothing.
    ASSERT_EQ(requests(), 2);
    for (const FakeCloudIrCatalog::Request& request : RoutingWorld::cloud_.irCatalog().received()) {
        EXPECT_FALSE(request.headers.contains("authorization")) << request.path.toStdString();
        EXPECT_FALSE(request.headers.contains("cookie")) << request.path.toStdString();
    }
}

TEST_F(IrCatalogServiceTest, APlainHttpBaseOffThisComputerIsNeverFetched) {
    PreferenceContainer* dev = PreferenceStore::I().opened(QStringLiteral("dev"));
    ASSERT_TRUE(dev);
    // The fake's own port, but on a host that is not loopback: never asked.
    const QString port = QString::number(RoutingWorld::cloud_.baseUrl().port());
    // One base is a numeric address and the other a host name, so the refusal has to hold for both
    // forms.
    for (const QString& base : {QStringLiteral("http://192.0.2.7:") + port, QStringLiteral("http://ivra.test:") + port}) {
        runTask(dev->write(QStringLiteral("state.server_url"), Json(base)), 2s);
        // Either outcome is accepted here: no URL at all, which reads as an empty host, or a URL
        // on some other host. Only the refused host must not appear.
        EXPECT_NE(IrCatalogService::fileUrl("index.json").value_or(QUrl()).host(), QUrl(base).host());
        auto pending = start(IrCatalogService::I().index(true));
        ASSERT_TRUE(waitUntil([&] { return pending->done; }, 10s)) << base.toStdString();
        EXPECT_TRUE(pending->error);
    }
    EXPECT_EQ(requests(), 0);
    // No fetch has succeeded in this test, so this also relies on the service starting it with an
    // empty cache.
    EXPECT_FALSE(IrCatalogService::I().cachedIndex().has_value());
}

}  // namespace detail_ir_catalog_service_test
