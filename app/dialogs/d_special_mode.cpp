/*
 * Shows the dialog for demo or offline mode and answers taps on the cloud indicator. The open call
 * drops the request when a modal frame is already visible; otherwise it puts the card into a frame
 * on the root window, and both buttons close that frame. Signing in also starts the caller's
 * sign-out task, detached, because the dialog may be gone before it ends. In demo mode the card
 * holds a switch that keeps no state of its own: it reads and writes through the caller's
 * callbacks, and a saving flag shuts out a second change while one is being stored.
 */
#include "dialogs/d_special_mode.h"
#include "platform/page_guard.h"

#include "dialogs/modal_frame.h"
#include "platform/task.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/app_notice.h"
#include "utils/log_a.h"
#include "wids/app_button.h"
#include "wids/plain_label.h"
#include "wids/w_toggle.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace detail_d_special_mode {

// The colours of the header's mode badges.
const QColor kDemoOrange(0xFF, 0x98, 0x00);
const QColor kOfflineBlue(0x21, 0x96, 0xF3);

// The symbol's label is fixed at 20 px and followed by 10 px of spacing, so the texts of stacked
// rows start at the same place. The row has no parent until the caller adds it to a layout.
QWidget* featureRow(const QString& icon, const QString& label) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("special-mode-feature"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(10);
    auto* mark = new QLabel;
    mark->setPixmap(AppIcons::pixmap(icon, AppTheme::current()[ColorRole::primary], 20, row->devicePixelRatioF()));
    mark->setFixedSize(20, 20);
    layout->addWidget(mark);
    QLabel* text = plainLabel(label, TextStyles::bodyMedium, QFont::Normal, std::nullopt, true, row);
    layout->addWidget(text, 1);
    return row;
}

// `leave` is taken by value so that it lives in the coroutine while it is awaited, after the
// button that held it may be gone. Nobody waits for this task, so a std::exception ends in the
// log; an empty `leave` completes at once.
Task<> signOut(std::function<Task<>()> leave) {
    try {
        if (leave) co_await leave();
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("special mode: sign-out failed: ") + QString::fromUtf8(e.what()));
    }
}

// Scrolls only when the window is too low: it asks for the whole height of its content.
class FittingScroll : public QScrollArea {
public:
    // The stock hint of a scroll area is capped, which would make a long card scroll even in a
    // window with room for it. The height is therefore measured from the content at the card's
    // full width, since wrapped text gets taller as it gets narrower.
    QSize sizeHint() const override {
        QWidget* content = widget();
        if (!content) return QScrollArea::sizeHint();
        const int width = SpecialModeDialog::kMaxWidth;
        const int height = content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
        return {width, height};
    }
};

// The visibility test matters because a finished frame is hidden at once but deleted only later:
// without it, a dialog that has just closed would still count as open. With no root window there
// is nothing open.
bool dialogOpen() {
    QWidget* host = ModalFrame::rootHost();
    if (!host) return false;
    for (ModalFrame* frame : host->findChildren<ModalFrame*>())
        if (frame->isVisible()) return true;
    return false;
}

}  // namespace detail_d_special_mode

// Without a getter the switch starts as off.
SampleDevicesToggle::SampleDevicesToggle(SpecialModeActions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("sample-devices-toggle"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* title = new QWidget;
    auto* titleColumn = new QVBoxLayout(title);
    titleColumn->setContentsMargins(0, 0, 0, 0);
    titleColumn->setSpacing(2);
    titleColumn->addWidget(plainLabel(tr("Show sample devices"), TextStyles::bodyMedium, QFont::DemiBold, std::nullopt, true, title));
    titleColumn->addWidget(plainLabel(tr("Optional simulated devices for exploring the app. Real devices always receive real commands."),
                                      TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, true, title));
    // The switch's callback holds this guard instead of a bare `this`, so a change reported after
    // the guard has lapsed is ignored.
    const PageGuard self(this);
    const bool shown = actions_.showSampleDevices && actions_.showSampleDevices();
    toggle_ = new WToggle(shown, QStringLiteral("show_sample_devices"), title, QMargins(0, 0, 0, 0),
                          [self](bool on) {
                              if (self) self->flip(on);
                          });
    column->addWidget(toggle_);
    // This comes last because redraw() needs `toggle_`, should the callback run straight away. It
    // captures `this` bare and so relies on `followSampleDevices` ending its calls with the life
    // of the context passed here.
    if (actions_.followSampleDevices) actions_.followSampleDevices(this, [this] { redraw(); });
}

// Shows what the getter reports, not what was last tapped. After a failed store this puts the
// switch back to the value still in force.
void SampleDevicesToggle::redraw() {
    const bool on = actions_.showSampleDevices && actions_.showSampleDevices();
    // Keeps setChecked() from emitting its signals, which could otherwise come back through flip()
    // as if the user had tapped.
    const QSignalBlocker quiet(toggle_->switchButton());
    toggle_->switchButton()->setChecked(on);
    toggle_->setFieldEnabled(!saving_);
}

// The redraw right after setting the flag disables the switch and returns it to the reported value
// until the store ends. Example: samples are off and the user taps; while the getter still says
// off, the switch shows off and disabled, and the redraw at the end of store() turns it on.
void SampleDevicesToggle::flip(bool on) {
    if (saving_) return;
    saving_ = true;
    redraw();
    detach(store(PageGuard<SampleDevicesToggle>(this), actions_.setShowSampleDevices, on), "SampleDevicesToggle::flip");
}

// The guard and the callback are parameters by value, so they outlast the widget. After the await,
// members are reached only through `self`, never through `this`.
Task<> SampleDevicesToggle::store(PageGuard<SampleDevicesToggle> self, std::function<Task<>(bool on)> change, bool on) {
    std::exception_ptr failure;
    try {
        if (change) co_await change(on);
    } catch (...) {
        // Catching everything, not just std::exception, makes sure the code below runs and clears
        // `saving_`; otherwise the switch would stay disabled.
        failure = std::current_exception();
    }
    if (failure) {
        LogA::w(QStringLiteral("sample devices: the change was not stored"));
        Snackbars::error(SampleDevicesToggle::tr("Error saving changes"));
    }
    // The error notice above is shown even when the toggle has gone, as it needs no widget of this
    // dialog; only the members need the check.
    if (!self) co_return;
    self->saving_ = false;
    self->redraw();
}

// `actions` is not kept by the dialog: the toggle and the sign-in button each take a copy of what
// they need.
SpecialModeDialog::SpecialModeDialog(bool isDemo, SpecialModeActions actions, QWidget* parent)
    : DialogCard(20, false, parent), isDemo_(isDemo) {
    using namespace detail_d_special_mode;
    setObjectName(QStringLiteral("specialModeDialog"));
    const QString word = modeWord(isDemo);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new FittingScroll;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Neither the viewport nor the content fills its background, so the rounded card painted by
    // DialogCard shows through, corners included.
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(12);

    auto* badge = new DialogBadge(isDemo ? QStringLiteral("science") : QStringLiteral("wifi_off"), isDemo ? kDemoOrange : kOfflineBlue,
                                  64, 32, content);
    badge->setObjectName(QStringLiteral("special-mode-badge"));
    column->addWidget(badge, 0, Qt::AlignHCenter);
    QLabel* title = dialogTitleLabel(tr("%1 mode active").arg(word), TextStyles::titleLarge);
    title->setObjectName(QStringLiteral("special-mode-title"));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    const QString description =
        isDemo ? tr("Use real devices on your local Wi-Fi without SMS sign-in. Device passwords still apply. Cloud access requires a "
                    "signed-in account.")
               : tr("You are currently in %1 mode.").arg(word);
    QLabel* text = plainLabel(description, TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant, true, content);
    text->setObjectName(QStringLiteral("special-mode-description"));
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    // In offline mode `samples_` stays null, so users of sampleDevices() must expect that.
    if (isDemo) {
        samples_ = new SampleDevicesToggle(actions);
        column->addWidget(samples_);
    }

    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("specialModeFeatures"));
    // The selector names this one box; a bare border rule would also be inherited by the labels
    // inside it.
    box->setStyleSheet(QStringLiteral("#specialModeFeatures { border: 1px solid %1; border-radius: 12px; }")
                           .arg(AppTheme::current()[ColorRole::outlineVariant].name()));
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(14, 12, 14, 12);
    boxColumn->setSpacing(6);
    boxColumn->addWidget(plainLabel(tr("To enable cloud features:"), TextStyles::bodyMedium, QFont::DemiBold, std::nullopt, true, box));
    boxColumn->addWidget(featureRow(QStringLiteral("cloud"), tr("Remote access from anywhere")));
    boxColumn->addWidget(featureRow(QStringLiteral("schedule"), tr("Schedule synchronization")));
    boxColumn->addWidget(featureRow(QStringLiteral("notifications"), tr("Push notifications")));
    boxColumn->addWidget(featureRow(QStringLiteral("history"), tr("Event history")));
    column->addWidget(box);

    QLabel* note = plainLabel(tr("Sign in with your phone number to unlock all features."), TextStyles::bodySmall, QFont::Normal,
                              ColorRole::onSurfaceVariant, true, content);
    QFont italic = note->font();
    italic.setItalic(true);
    note->setFont(italic);
    note->setAlignment(Qt::AlignCenter);
    column->addWidget(note);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    stay_ = new AppButton(tr("Stay in %1").arg(word), [this] { ModalFrame::finishFrom(this, false); }, AppButtonVariant::secondary, {}, true);
    stay_->setObjectName(QStringLiteral("special-mode-stay"));
    signIn_ = new AppButton(tr("Sign in"), [this, leave = actions.signOut] {
        std::function<Task<>()> leaving = leave;  // the button may go with the dialog
        // The frame is finished before the sign-out starts, so the dialog is already hidden when
        // `signOut` runs, as SpecialModeActions promises.
        ModalFrame::finishFrom(this, true);
        detach(signOut(std::move(leaving)), "SpecialModeDialog: sign in");
    }, AppButtonVariant::primary, QStringLiteral("login"), true);
    signIn_->setObjectName(QStringLiteral("special-mode-sign-in"));
    buttons->addWidget(stay_, 1);
    buttons->addWidget(signIn_, 1);
    column->addLayout(buttons);

    // Handed over once its layout is complete; from here the scroll area owns the content.
    scroll->setWidget(content);
    outer->addWidget(scroll);
}

QString SpecialModeDialog::modeWord(bool isDemo) { return isDemo ? tr("Demo") : tr("Offline"); }

void showSpecialModeDialog(bool isDemo, SpecialModeActions actions) {
    if (detail_d_special_mode::dialogOpen()) return;
    ModalFrame::Options options;
    options.maxWidth = SpecialModeDialog::kMaxWidth;
    // This only concerns taps beside the card; Escape goes through the frame's separate
    // dismissible flag.
    options.barrierDismissible = false;
    ModalFrame::openOnRoot(new SpecialModeDialog(isDemo, std::move(actions)), options);
}

// A status other than connected or connecting counts as a lost link. The notice comes before the
// request, so the user gets an answer even when the link declines it or no callback was given.
void onCloudIconTap(WSReconnectStatus status, const std::function<void()>& requestCloudLink) {
    if (status == WSReconnectStatus::connected) {
        Snackbars::info(QCoreApplication::translate("HomeCloud", "Connected to cloud"));
    } else if (status == WSReconnectStatus::connecting) {
        Snackbars::info(QCoreApplication::translate("HomeCloud", "Connecting…"));
    } else {
        Snackbars::info(QCoreApplication::translate("HomeCloud", "Reconnecting to cloud…"));
        if (requestCloudLink) requestCloudLink();
    }
}
