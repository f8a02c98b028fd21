/*
 * Turns a rule screen's name into its page. The list needs only a module; each other page first
 * fetches what its opener left under the route id and is built only when that is present and of
 * the right type, otherwise the result is null. A name added to names() needs a branch in build()
 * as well.
 */
#include "iftt/ift_routes.h"

#include "iftt/ift_if_v.h"
#include "iftt/ift_page_link.h"
#include "iftt/iftt_details_v.h"
#include "iftt/iftt_home_v.h"
#include "iftt/thens_views/iftt_then_call_v.h"
#include "iftt/thens_views/iftt_then_message_v.h"
#include "iftt/thens_views/iftt_then_select_type_v.h"
#include "iftt/thens_views/iftt_then_switch_v.h"
#include "utils/log_a.h"
#include "views/device_details/module_routes.h"
#include "views/route_args.h"

#include <QAbstractButton>

QStringList IftRoutes::names() {
    return {ModuleRoutes::kIFTTHomeV, kIFTTDetailsV, kIFT_ifV, kIFTT_thenSelectTypeV, kIFTT_thenSwitchV, kIFTT_thenNotifyV, kIFTT_thenSmsV, kIFTT_thenCallV};
}

QWidget* IftRoutes::build(const QString& name, const RouteArgs& args) {
    if (!args.module) {
        LogA::w(name + QStringLiteral(" opened without a module"));
        return nullptr;
    }
    const ModuleVM& module = *args.module;
    if (name == ModuleRoutes::kIFTTHomeV) return new IFTTHomeV(module);
    // The others edit what their opener gave; without it (the opener is gone) they cannot be opened.
    if (name == kIFTTDetailsV) {
        const std::optional<IFTTM> rule = IftPageLink::givenAs<IFTTM>(args.id);
        return rule ? new IFTTDetailsV(*rule, module, args.id) : nullptr;
    }
    if (name == kIFT_ifV) {
        const std::optional<QList<IfBase>> group = IftPageLink::givenAs<QList<IfBase>>(args.id);
        return group ? new IFT_ifV(*group, module, args.id) : nullptr;
    }
    // The chooser gets no record, so only the presence of the opener's entry is tested.
    if (name == kIFTT_thenSelectTypeV) return IftPageLink::given(args.id) ? new IFTT_thenSelectTypeV(module, args.id) : nullptr;
    if (name == kIFTT_thenSwitchV) {
        const std::optional<ThenBase> action = IftPageLink::givenAs<ThenBase>(args.id);
        // as() gives null when the action is of another kind, so a call action sent to the switch
        // screen yields no page rather than a bad dereference.
        return action && action->as<ThenSwitch>() ? new IFTT_thenSwitchV(*action->as<ThenSwitch>(), module, args.id) : nullptr;
    }
    if (name == kIFTT_thenCallV) {
        const std::optional<ThenBase> action = IftPageLink::givenAs<ThenBase>(args.id);
        return action && action->as<ThenCall>() ? new IFTT_thenCallV(*action->as<ThenCall>(), args.id) : nullptr;
    }
    if (name == kIFTT_thenNotifyV || name == kIFTT_thenSmsV) {
        const std::optional<IftActionEdit> edit = IftPageLink::givenAs<IftActionEdit>(args.id);
        if (!edit) return nullptr;
        const bool notify = edit->action.as<ThenNotify>() != nullptr;
        // Action and screen name must agree: a ThenSms opened as kIFTT_thenNotifyV has `notify`
        // false against a true name test, and is refused.
        if (notify != (name == kIFTT_thenNotifyV)) return nullptr;
        // Past the test above, a false `notify` means the SMS screen, which takes either kind of
        // SMS action.
        if (!notify && !edit->action.as<ThenSms>() && !edit->action.as<ThenCloudSms>()) return nullptr;
        return new IFTT_thenMessageV(edit->action, edit->autoMessageOffered, args.id);
    }
    return nullptr;
}
