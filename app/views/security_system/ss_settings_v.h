#pragma once

// "Security settings": the siren duration, the hold-back time of a second notice from the same
// sensor, and whether a trigger sounds the siren. Save sends only these three settings with
// "config.set" (never the rest of the stored configuration, which may be older than the module's)
// and closes the page once the module accepts; the stored configuration follows with the module's
// next report.

#include "models/module_config.h"
#include "models/module_vm.h"
#include "platform/json.h"
#include "platform/task.h"

#include <QWidget>

#include <nlohmann/json.hpp>

#include <optional>

class AppButton;
class CScaffold;
class WCustomTextFormField;
class WToggle;

class SSSettingsV : public QWidget {
    Q_OBJECT
public:
    SSSettingsV(std::optional<ConfigM> config, ModuleVM module, QWidget* parent = nullptr);

    // A whole number from 0 to 65535, blanks around it allowed; an empty text is `empty`; none for
    // anything else.
    static std::optional<qint64> readSeconds(const QString& text, qint64 empty);
    // The request for these values: {"ssc": {...}, "reset": false}. The settings go over `held`, the
    // module's "ssc" as stored (none: it has none), with only the values that differ from `shown`
    // (what the form started from) put in; so the siren output "is" and "ic", which the form does not
    // edit, and every value left as shown go back as the module gave them. Without settings held or
    // shown, all three values go.
    static Json request(qint64 ad, bool ae, qint64 tc, std::optional<Json> held = std::nullopt, Json shown = Json::object());

    WCustomTextFormField* durationField() const { return ad_; }
    WCustomTextFormField* timeoutField() const { return tc_; }
    WToggle* sirenToggle() const { return ae_; }
    AppButton* saveButton() const { return save_; }
    bool isSaving() const { return saving_; }

    Task<> _onDone();

private:
    std::optional<ConfigM> config_;
    ModuleVM module_;
    CScaffold* scaffold_ = nullptr;
    WCustomTextFormField* ad_ = nullptr;
    WCustomTextFormField* tc_ = nullptr;
    WToggle* ae_ = nullptr;
    AppButton* save_ = nullptr;
    bool saving_ = false;
};
