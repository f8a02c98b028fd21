// Pictures for people to look at: the workspace on a module, with the picker open, in setup and in
// an empty location, and the review sheet of modules found on the LAN; English and Persian, light and
// dark, 400 and 1280 wide.

#include "picture_dir.h"
#include "workspace_world.h"
#include "page_host.h"

#include "services/ws/ws_hub.h"
#include "views/workspace/workspace_picker.h"

#include <QLocale>

namespace detail_workspace_grabs_test {

using namespace workspace_world;

class WorkspaceGrabs : public WorkspaceWorld {
protected:
    // The picture shows the workspace, or the dialog open over it.
    void save(const QString& name) {
        settle(80ms);
        const QWidget* dialog = openDialogCard(*window_);
        ASSERT_TRUE(savePicture(*window_, QStringLiteral("workspace-") + name, {dialog ? dialog : workspace_}));
    }

    // A current module with outputs, a scene, a group and a sensor, as the grabs show it.
    static ModuleVM rich(const ModuleVM& base, bool persian) {
        ModuleVM vm = base;
        const auto out = [](qint64 id, const QString& name, int state) {
            ModuleDOut o;
            o.id = id;
            o.name = name;
            o.state = state;
            return o;
        };
        vm.douts = QList<ModuleDOut>{out(0, persian ? QStringLiteral("پمپ آب") : QStringLiteral("Water pump"), 1),
                                     out(1, persian ? QStringLiteral("چراغ حیاط") : QStringLiteral("Yard light"), 0),
                                     out(2, persian ? QStringLiteral("شیر برقی") : QStringLiteral("Valve"), 0)};
        SceneM night;
        night.i = 1;
        night.n = persian ? QStringLiteral("شب") : QStringLiteral("Night");
        vm.scenes = QList<SceneM>{night};
        SensorVM1 probe;
        probe.id = 7;
        probe.name = persian ? QStringLiteral("دماسنج") : QStringLiteral("Probe");
        probe.values = {SensorValue{}};
        probe.values[0].t = SensorType_t::Temperature;
        probe.values[0].v = 22.5;
        vm.sensors_v1 = QList<SensorVM1>{probe};
        vm.config_flags = ConfigFlags(4 | 64 | 128);
        return vm;
    }
};

TEST_F(WorkspaceGrabs, StatesAndThePickerInTwoLanguagesTwoThemesTwoWidths) {
    for (int i = 0; i < 3; ++i) addModule({QStringLiteral("GR%1").arg(i), QStringLiteral("Greenhouse %1").arg(i + 1)});
    for (const char* language : {"en", "fa"}) {
        installAppLanguage(QString::fromLatin1(language));
        QLocale::setDefault(QLocale(QString::fromLatin1(language)));  // as the app's language change does
        const bool persian = QLatin1String(language) == "fa";
        for (const ThemeMode theme : {ThemeMode::light, ThemeMode::dark}) {
            AppTheme::apply(theme);
            for (const int width : {400, 1280}) {
                const QString tag = QStringLiteral("%1-%2-%3").arg(QString::fromLatin1(language), theme == ThemeMode::dark ? "dark" : "light").arg(width);
                window_.reset();
                openWorkspace(width, 820);
                QList<ModuleVM> modules = HomeView::modules();
                ASSERT_FALSE(modules.isEmpty());
                modules[0] = rich(modules[0], persian);
                HomeModules::setModules(modules);
                workspace_->build();
                save(QStringLiteral("device-") + tag);
                shell()->_openPicker();
                settle(50ms);
                save(QStringLiteral("picker-") + tag);
                ModalFrame::dismissTop(window_.get());
            }
        }
    }
    installAppLanguage(QStringLiteral("en"));
    QLocale::setDefault(QLocale(QStringLiteral("en")));
    AppTheme::apply(ThemeMode::light);
    HomeModules::setModules({});
    window_.reset();
    for (const int width : {400, 1280}) {
        openWorkspace(width, 820);
        HomeModules::setModules({});
        workspace_->build();
        save(QStringLiteral("setup-en-light-%1").arg(width));
        window_.reset();
    }
    // An empty location, its two buttons side by side or wrapped, in both directions.
    runTask(HomeModules::rebuild(), 10s);
    HomeLocationsPrefs prefs;
    prefs = prefs.upsertLocation(HomeLocation(QStringLiteral("shed"), QStringLiteral("Shed"), 0, 1, 1), 1).withSelectedLocation(QStringLiteral("shed"));
    setPrefs(prefs.normalized());
    for (const char* language : {"en", "fa"}) {
        installAppLanguage(QString::fromLatin1(language));
        QLocale::setDefault(QLocale(QString::fromLatin1(language)));  // as the app's language change does
        for (const int width : {400, 1280}) {
            openWorkspace(width, 820);
            save(QStringLiteral("location-empty-%1-light-%2").arg(QString::fromLatin1(language)).arg(width));
            window_.reset();
        }
    }
    installAppLanguage(QStringLiteral("en"));
    QLocale::setDefault(QLocale(QStringLiteral("en")));
}

// The review sheet of two modules found on the LAN, with its drag handle, over the workspace.
TEST_F(WorkspaceGrabs, TheReviewSheetInTwoLanguagesTwoWidths) {
    addModule({QStringLiteral("GR0"), QStringLiteral("Greenhouse 1")});
    AppTheme::apply(ThemeMode::light);  // the app's style sheet draws the buttons
    for (const char* language : {"en", "fa"}) {
        installAppLanguage(QString::fromLatin1(language));
        for (const int width : {400, 1280}) {
            PageHost host(width, 820);
            auto* screen = host.hold(new DeviceWorkspaceV);
            ASSERT_TRUE(waitUntil([&] { return screen->isReady(); }, 10s));
            for (const char* mid : {"N1", "N2"}) WsHub::I().testing_putDevice(newDevice(QString::fromLatin1(mid), clock_.now()));
            settle(50ms);
            screen->_reviewPending();
            QWidget* sheet = nullptr;
            ASSERT_TRUE(waitUntil([&] {
                sheet = host.findChild<QWidget*>(QStringLiteral("workspace-pending-review-sheet"));
                return sheet && sheet->isVisible();
            }, 5s));
            EXPECT_TRUE(sheet->findChild<QWidget*>(QStringLiteral("sheetDragHandle")));
            settle(80ms);
            const QString name = QStringLiteral("workspace-review-%1-light-%2").arg(QString::fromLatin1(language)).arg(width);
            ASSERT_TRUE(savePicture(host, name, {sheet, sheet->findChild<QWidget*>(QStringLiteral("sheetDragHandle"))}));
            ModalFrame::dismissTop(&host);
            settle(50ms);
        }
    }
    installAppLanguage(QStringLiteral("en"));
}

}  // namespace detail_workspace_grabs_test
