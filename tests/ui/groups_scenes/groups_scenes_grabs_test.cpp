// Pictures for people to look at: the group and scene lists, their editors and the two code pickers,
// in English and Persian.

#include "picture_dir.h"
#include "page_host.h"
#include "wait_until.h"

#include "dialogs/modal_frame.h"
#include "l10n/app_localizations.h"
#include "services/home_modules.h"
#include "views/device_details/groups/group_edit_v.h"
#include "views/device_details/groups/groups_v.h"
#include "views/device_details/scenes/scene_edit_v.h"
#include "views/device_details/scenes/scenes_v.h"
#include "views/rf/code_pick_dialog.h"
#include "views/ir/ir_code_picker.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>

namespace detail_groups_scenes_grabs_test {

using namespace std::chrono_literals;

// Makes one module by hand and saves pictures of the screens that show it, once per language. The
// test installs a language, builds the sample with names in that language, and puts each page or
// picker on a host of its own, which is saved under a name ending in the language code. The
// language has to be installed before the widgets are built. No module is contacted: rows are
// filled in directly and the editors' save callbacks just answer false.
ModuleVM sample(bool fa) {
    ModuleVM vm;
    vm.mid = QStringLiteral("G-7");
    vm.type = ModuleType::TZ5;
    vm.schema = 1;
    vm.v = QStringLiteral("4.105+600");
    vm.config_flags = ConfigFlags(4096 | 0x100000 | 64);
    const auto out = [](qint64 id, const QString& name, int state) {
        ModuleDOut o;
        o.id = id;
        o.name = name;
        o.state = state;
        return o;
    };
    vm.douts = QList<ModuleDOut>{out(0, fa ? QStringLiteral("پمپ آب") : QStringLiteral("Water pump"), 1),
                                 out(1, fa ? QStringLiteral("چراغ حیاط") : QStringLiteral("Yard light"), 0),
                                 out(2, fa ? QStringLiteral("شیر برقی") : QStringLiteral("Valve"), 1)};
    ModuleDIn door;
    door.id = 0;
    door.name = fa ? QStringLiteral("در") : QStringLiteral("Door");
    vm.dins = {door};
    GroupM garden;
    garden.i = 1;
    garden.n = fa ? QStringLiteral("باغ") : QStringLiteral("Garden");
    // Ids are counted per kind, so `a` and `c` may both have id 0: kind 1 is an output and kind 2
    // an input. The group therefore holds the pump, the valve and the door.
    GroupItemM a;
    a.i = 0;
    a.t = 1;
    GroupItemM b;
    b.i = 2;
    b.t = 1;
    GroupItemM c;
    c.i = 0;
    c.t = 2;
    garden.items = {a, b, c};
    // Yard gets no items, so the list picture also shows a group without members.
    GroupM yard;
    yard.i = 2;
    yard.n = fa ? QStringLiteral("حیاط") : QStringLiteral("Yard");
    vm.groups = QList<GroupM>{garden, yard};
    SceneM night = SceneM::fromMap(parseJson(R"({"i":1,"e":1,"o":[{"i":0,"v":1},{"i":2,"v":1},{"i":7,"t":13,"v":3},{"i":5,"t":14}]})"));
    // The JSON carries no name; it is set afterwards so that the steps are identical in both
    // languages.
    night.n = fa ? QStringLiteral("شب") : QStringLiteral("Night");
    SceneM away = SceneM::fromMap(parseJson(R"({"i":2,"e":1,"o":[{"i":1,"v":0}]})"));
    away.n = fa ? QStringLiteral("خروج") : QStringLiteral("Away");
    vm.scenes = QList<SceneM>{night, away};
    RFCodeM gate;
    gate.rid = 5;
    gate.n = fa ? QStringLiteral("درب پارکینگ") : QStringLiteral("Garage gate");
    vm.rfcodes = QList<RFCodeM>{gate};
    return vm;
}

class GroupsScenesGrabs : public testing::Test {
protected:
    // The language and the module list outlive the fixture, so both are put back for whichever
    // test runs next in the process.
    void TearDown() override {
        installAppLanguage(QStringLiteral("en"));
        HomeModules::setModules({});
    }
    // A failed ASSERT_TRUE leaves only this helper: the failure is recorded and the caller goes on
    // to the next picture. The pause lets layout and painting finish first.
    static void save(QWidget* window, const QString& name, const QList<const QWidget*>& shows) {
        settle(50ms);
        ASSERT_TRUE(savePicture(*window, name, shows));
    }
};

TEST_F(GroupsScenesGrabs, ListsEditorsAndPickersInEnglishAndPersian) {
    for (const char* code : {"en", "fa"}) {
        const QString language = QString::fromLatin1(code);
        const bool fa = language == QLatin1String("fa");
        installAppLanguage(language);
        const ModuleVM vm = sample(fa);
        // Each call has its own host, which is gone when the lambda returns, so no page shows up
        // in the next picture. "groups-list" in Persian is saved as "groups-list-fa".
        const auto page = [&](QWidget* widget, const QString& name) {
            PageHost host(760, 620);
            // Set on the host before the page is added, because child widgets inherit the layout
            // direction from their parent.
            host.setLayoutDirection(fa ? Qt::RightToLeft : Qt::LeftToRight);
            host.hold(widget);
            save(&host, name + QLatin1Char('-') + language, {widget, pageTitle(widget)});
        };
        page(new GroupsV(vm), QStringLiteral("groups-list"));
        page(new GroupEditV(vm.groups->first(), vm, [](GroupM) -> Task<bool> { co_return false; }), QStringLiteral("group-editor"));
        page(new ScenesV(vm), QStringLiteral("scenes-list"));
        page(new SceneEditV(vm.scenes->first(), vm, [](SceneM) -> Task<bool> { co_return false; }), QStringLiteral("scene-editor"));
        // Works on a copy, since `vm` is still needed for the pickers. reset() leaves no scene
        // list at all, which is not the same as a list with nothing in it.
        ModuleVM empty = vm;
        empty.scenes.reset();
        page(new ScenesV(empty), QStringLiteral("scenes-empty"));

        // The pickers as they show a module's codes.
        for (bool ir : {false, true}) {
            // The host must exist before openOnRoot, as it is the root the dialog opens on. It
            // stays without a page, so the picture holds the dialog alone.
            PageHost host(760, 620);
            host.setLayoutDirection(fa ? Qt::RightToLeft : Qt::LeftToRight);
            auto* dialog = new CodePickDialog(ir ? QCoreApplication::translate("IrCodePicker", "Select IR code")
                                                 : QCoreApplication::translate("RfCodePicker", "Select RF code"),
                                              QString(), ir ? irTimesToSendRow(std::make_shared<int>(3)) : nullptr);
            ModalFrame::Options options;
            options.maxWidth = CodePickDialog::kMaxWidth;
            options.maxHeight = CodePickDialog::kMaxHeight;
            ASSERT_TRUE(ModalFrame::openOnRoot(dialog, options));
            // The rows are handed over directly. The second IR row repeats its code as the title,
            // as a code without a name would look; the first RF row takes its name from the
            // sample, which always sets one.
            if (ir)
                dialog->showRows({{QStringLiteral("settings_remote"), fa ? QStringLiteral("تلویزیون روشن") : QStringLiteral("TV on"),
                                   QStringLiteral("NEC - 32 bits"), true, true},
                                  {QStringLiteral("settings_remote"), QStringLiteral("0x000000FF"), QStringLiteral("0x000000FF"), false, false}});
            else
                dialog->showRows({{QStringLiteral("sensors"), vm.rfcodes->first().n.value(), QString(), true, true},
                                  {QStringLiteral("sensors"), fa ? QStringLiteral("ریموت ۲") : QStringLiteral("Remote 2"),
                                   fa ? QStringLiteral("دزدگیر") : QStringLiteral("Alarm"), false, true}});
            save(&host, QStringLiteral("%1-picker-%2").arg(ir ? QStringLiteral("ir") : QStringLiteral("rf"), language), {dialog});
        }
    }
}

}  // namespace detail_groups_scenes_grabs_test
