#pragma once

// "MQTT settings" of one module: the client on or off, its broker, user and password, edited in a
// copy of the local configuration that was read. Save hands the whole copy to the on-save action and
// closes the form once that reports the module took it; otherwise the form stays with what was
// entered.

#include "models/lconfig.h"
#include "platform/task.h"

#include <QWidget>

#include <functional>

class AppButton;
class CScaffold;
class QToolButton;
class QWidget;
class WCustomTextFormField;
class WToggle;

class MQTTEV : public QWidget {
    Q_OBJECT
public:
    // True once the module took the configuration.
    using OnSave = std::function<Task<bool>(LConfigM)>;

    MQTTEV(LConfigM config, OnSave onSave, QWidget* parent = nullptr);
    // The secrets of the copy and the password field are emptied.
    ~MQTTEV() override;

    const LConfigM& edited() const { return copy_; }
    WToggle* enabledSwitch() const { return enabled_; }
    WCustomTextFormField* field(const QString& key) const;
    QToolButton* passwordEye() const { return eye_; }
    AppButton* saveButton() const { return save_; }
    bool isBusy() const { return busy_; }

    // Save: one at a time; the busy ring stands in the button's place meanwhile.
    void _onSubmit();
    Task<> submit();

private:
    void setBusy(bool busy);

    LConfigM copy_;
    OnSave onSave_;
    CScaffold* scaffold_;
    WToggle* enabled_ = nullptr;
    WCustomTextFormField* server_ = nullptr;
    WCustomTextFormField* user_ = nullptr;
    WCustomTextFormField* password_ = nullptr;
    QToolButton* eye_ = nullptr;
    AppButton* save_ = nullptr;
    QWidget* ring_ = nullptr;
    bool busy_ = false;
};
