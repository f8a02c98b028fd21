#include "platform/animation_setting.h"

AnimationSetting& AnimationSetting::I() {
    static AnimationSetting* instance = new AnimationSetting;  // lives as long as the process
    return *instance;
}

void AnimationSetting::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    emit changed(on);
}
