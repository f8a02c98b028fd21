#pragma once

// Whether the app may animate its drawings. The least form: a plain flag, on by default, that a test
// or a setting can switch; the desktop's own accessibility setting is read by its fuller form.

#include <QObject>

class AnimationSetting : public QObject {
    Q_OBJECT
public:
    static AnimationSetting& I();
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);

signals:
    void changed(bool enabled);

private:
    bool enabled_ = true;
};
