/*
 * Satisfies the common registration call while leaving the registrar it receives untouched.
 */
#include "runner/plugins/push_core_plugin.h"

#include "engine/plugin_registrar.h"

void PushCorePlugin::registerWithRegistrar(PluginRegistrar& registrar) { Q_UNUSED(registrar); }
