// Pictures for people to look at: the rule list, the rule editor and each action editor, in English
// and Persian.

#include "iftt/ift_page_link.h"
#include "picture_dir.h"
#include "iftt/ift_routes.h"
#include "iftt/iftt_details_v.h"
#include "iftt/iftt_home_v.h"
#include "iftt/thens_views/iftt_then_call_v.h"
#include "iftt/thens_views/iftt_then_message_v.h"
#include "iftt/thens_views/iftt_then_select_type_v.h"
#include "iftt/thens_views/iftt_then_switch_v.h"
#include "l10n/app_localizations.h"
#include "page_host.h"
#include "services/home_modules.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <nlohmann/json.hpp>

namespace detail_iftt_grabs_test {

using namespace std::chrono_literals;

// Builds the same module in either language, with different names. The rules refer to outputs 0
// and 1 and input 0, which are all defined here, so the pictures can show names in place of
// numbers.
ModuleVM gardenModule(bool persian) {
    ModuleVM m;
    m.mid = QStringLiteral("G1");
    m.schema = 1;
    m.v = QStringLiteral("4.105+600");
    m.remote_transport = 2;
    m.config_flags = ConfigFlags(1 | 32 | 4096 | 0x100000);
    m.name = persian ? QStringLiteral("باغ") : QStringLiteral("Garden");
    ModuleDOut pump;
    pump.id = 0;
    pump.name = persian ? QStringLiteral("پمپ") : QStringLiteral("Pump");
    ModuleDOut light;
    light.id = 1;
    light.name = persian ? QStringLiteral("چراغ") : QStringLiteral("Light");
    m.douts = QList<ModuleDOut>{pump, light};
    ModuleDIn motion;
    motion.id = 0;
    motion.name = persian ? QStringLiteral("حرکت") : QStringLiteral("Motion");
    m.dins = {motion};
    // Both texts hold the same two rules apart from `n`. The first has two condition groups and
    // two actions, the second has one of each and `e` set to 0, so the list shows two different
    // cards. A change to one text has to be repeated in the other.
    const Json items = parseJson(persian ? R"([
        {"i":1,"n":"آبیاری عصر","e":1,"ifs":[[{"t":50,"st":64800,"et":68400,"dw":127}],[{"t":40,"v":0}]],"thens":[{"t":1,"i":0,"s":1,"dur":600},{"t":2,"dyn":1}]},
        {"i":2,"n":"چراغ حرکت","e":0,"ifs":[[{"t":1,"i":0,"v":1}]],"thens":[{"t":1,"i":1,"s":1,"dur":120}]}])"
                                         : R"([
        {"i":1,"n":"Evening watering","e":1,"ifs":[[{"t":50,"st":64800,"et":68400,"dw":127}],[{"t":40,"v":0}]],"thens":[{"t":1,"i":0,"s":1,"dur":600},{"t":2,"dyn":1}]},
        {"i":2,"n":"Motion light","e":0,"ifs":[[{"t":1,"i":0,"v":1}]],"thens":[{"t":1,"i":1,"s":1,"dur":120}]}])");
    m.iftts = QList<IFTTM>();
    for (const Json& item : items) m.iftts->append(IFTTM::fromMap(item));
    return m;
}

class IftGrabs : public testing::Test {
protected:
    // The language and the module list are shared by the whole process and would otherwise leak
    // into later tests.
    void TearDown() override {
        installAppLanguage(QStringLiteral("en"));
        HomeModules::setModules({});
    }
    // The pause lets the page settle before the picture is taken. A failed assertion leaves this
    // function alone, so the remaining pictures are still made.
    static void save(QWidget* window, const QString& name, const QList<const QWidget*>& shows) {
        settle(50ms);
        ASSERT_TRUE(savePicture(*window, name, shows));
    }
    // Opens a page through the link, builds it and photographs the whole window. `Given` has to be
    // the exact type the route expects, since it travels inside a `std::any`. The window is local,
    // so each picture starts from a new one.
    template <typename Given>
    void grab(const QString& route, const ModuleVM& module, Given given, const QString& file) {
        PageHost host(420, 860);
        // No page is saved here, so the answer is thrown away.
        IftPageLink::open(route, module, std::any(std::move(given)), &opener_, [](std::any) {});
        const PageHost::Opened opened = host.opened.takeLast();
        QWidget* page = IftRoutes::build(opened.name, opened.args);
        ASSERT_NE(page, nullptr);
        host.hold(page);
        save(&host, file, {page, pageTitle(page)});
    }
    QObject opener_;
};

TEST_F(IftGrabs, ListEditorAndActionEditorsInEnglishAndPersian) {
    for (const char* code : {"en", "fa"}) {
        const QString language = QString::fromLatin1(code);
        const bool persian = language == QLatin1String("fa");
        // The language comes before the module and the pages, which take their wording as they are
        // built.
        installAppLanguage(language);
        const ModuleVM module = gardenModule(persian);
        HomeModules::setModules({module});
        {
            PageHost host(420, 860);
            // The list is built directly because it is where a visit starts: it has no opener to
            // answer.
            auto* screen = host.hold(new IFTTHomeV(module));
            save(&host, QStringLiteral("iftt_list_") + language, {screen, pageTitle(screen)});
        }
        // The first rule has two groups, so the picture includes the separator between them.
        grab(IftRoutes::kIFTTDetailsV, module, module.iftts->at(0), QStringLiteral("iftt_editor_") + language);
        grab(IftRoutes::kIFTT_thenSelectTypeV, module, std::monostate(), QStringLiteral("iftt_chooser_") + language);
        // Duration and delay are both set, so that the preview shows its full text.
        grab(IftRoutes::kIFTT_thenSwitchV, module, ThenBase(ThenSwitch{0, 1, 600, 5}), QStringLiteral("iftt_switch_") + language);
        grab(IftRoutes::kIFTT_thenNotifyV, module,
             IftActionEdit{ThenBase(ThenNotify{persian ? QStringLiteral("آبیاری شروع شد") : QStringLiteral("Watering started"), false}), true},
             QStringLiteral("iftt_notify_") + language);
        grab(IftRoutes::kIFTT_thenSmsV, module, IftActionEdit{ThenBase(ThenSms{QStringLiteral("+98 912 345 6789"), std::nullopt, true}), true},
             QStringLiteral("iftt_sms_") + language);
        // This is the same route as the picture before, but the action is a cloud message, which
        // brings up the other form. The separate file name keeps the two pictures apart.
        grab(IftRoutes::kIFTT_thenSmsV, module, IftActionEdit{ThenBase(ThenCloudSms{QStringLiteral("+1 555 123 4567")}), true},
             QStringLiteral("iftt_cloud_sms_") + language);
        // A ring time other than 0 opens the missed call mode, with its ring field in view.
        grab(IftRoutes::kIFTT_thenCallV, module, ThenBase(ThenCall{QStringLiteral("(0912) 345-6789"), 30}), QStringLiteral("iftt_call_") + language);
    }
}

}  // namespace detail_iftt_grabs_test
