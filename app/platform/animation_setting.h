#pragma once

// Whether the desktop asks for animations. Qt has no API for this setting, so the app, once at start
// (followDesktopAnimationSetting), reads it from the desktop's settings portal over the session bus
// (the "enable-animations" key of the desktop interface settings) and again whenever the portal
// reports a change. Animations count as on while nothing has answered, and when nothing answers at
// all. Tests never reach for the bus: they set it directly.

#include <QDBusVariant>
#include <QObject>

class AnimationSetting : public QObject {
    Q_OBJECT
public:
    static AnimationSetting& I();

    bool enabled() const { return enabled_; }
    // Tests set it directly; the portal's answers set it too. Emits changed() only on a change.
    void setEnabled(bool on);

signals:
    void changed(bool enabled);

private:
    friend void followDesktopAnimationSetting();
    AnimationSetting() = default;
    void readFromDesktop();
    // A value of the portal (a variant, possibly wrapped once more in a variant).
    void takePortalValue(const QVariant& value);
    Q_SLOT void onPortalChange(const QString& group, const QString& key, const QDBusVariant& value);

    bool enabled_ = true;
};

// Starts following the desktop's setting (the app's start calls it once).
void followDesktopAnimationSetting();
