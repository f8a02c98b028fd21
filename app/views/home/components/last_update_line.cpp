/*
 * Turns a module's last report time into a line of text and keeps its age current. setModule
 * stores the two fields the line needs; redraw packs them into a blank ModuleVM and passes it to
 * lineFor with the clock's present time. The gate's callback starts and stops the repeating timer,
 * which also ends in redraw.
 */
#include "views/home/components/last_update_line.h"

#include "platform/clock.h"
#include "theme/app_theme.h"
#include "views/home/components/relative_time.h"
#include "wids/shown_gate.h"

#include <QEvent>

#include <chrono>

WLastUpdate::WLastUpdate(const ModuleVM& module, int pixelSize, ColorRole colour, QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("lastUpdate"));
    setTextFormat(Qt::PlainText);
    QFont f = font();
    f.setPixelSize(pixelSize);
    setFont(f);
    const auto recolour = [this, colour] {
        QPalette p = palette();
        p.setColor(QPalette::WindowText, AppTheme::current()[colour]);
        setPalette(p);
    };
    recolour();
    connect(&AppTheme::notifier(), &AppTheme::changed, this, recolour);
    // The age ticks only while the line can be seen; coming back into view it is redrawn at once.
    gate_ = new ShownGate(
        this,
        [this](bool open) {
            // Opening and closing both drop the running timer first, so two openings in a row
            // still leave one timer.
            ticker_.cancel();
            ticker_ = ClockTimer();
            if (!open) return;
            redraw();
            ticker_ = Clock::I().every(std::chrono::seconds(30), this, [this] {
                if (gate_->checkOnScreen()) redraw();
            });
        },
        ShownGate::Motion::ignores);
    setModule(module);
}

WLastUpdate::~WLastUpdate() { ticker_.cancel(); }

bool WLastUpdate::ticking() const { return ticker_.isActive(); }

void WLastUpdate::setModule(const ModuleVM& module) {
    uat_ = module.uat;
    timedOut_ = module.timedOut.value_or(false);
    redraw();
}

// Without a usable time the result is empty even when timedOut is set, because the return comes
// before the failure text is added.
QString WLastUpdate::lineFor(const ModuleVM& module, Instant now) {
    if (!module.uat || !module.uat->withinCalendar()) return {};  // a time past the calendar is a missing one
    QString line = tr("Updated %1").arg(relativeTimeAgo(*module.uat, now));
    if (module.timedOut.value_or(false)) line += QStringLiteral(" - ") + tr("Update failed");
    return line;
}

void WLastUpdate::redraw() {
    ModuleVM shown;
    shown.uat = uat_;
    shown.timedOut = timedOut_;
    setText(lineFor(shown, Clock::I().now()));
}

void WLastUpdate::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) redraw();
    QLabel::changeEvent(event);
}
