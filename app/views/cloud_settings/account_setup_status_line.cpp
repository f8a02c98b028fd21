/*
 * Draws one account-setup state as a mark beside a sentence, with a row of text buttons below when
 * the state offers some. The constructor stores the state, the callbacks and the busy flag, and
 * build() then lays everything out once from them, so showing another state takes a new widget.
 * spins() picks between the turning arc and a still icon, and sentence() supplies the text. A
 * click runs a copy of one of the stored callbacks.
 */
#include "views/cloud_settings/account_setup_status_line.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "wids/app_button.h"
#include "wids/shown_gate.h"

#include <QAccessible>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace detail_account_setup_status_line {

// Side in pixels of both the spinner and the still icon, so the sentence starts at the same place
// whichever mark is shown.
constexpr int kMark = 18;

// A turning arc in the place of the mark while a run is under way.
class Spinner : public QWidget {
public:
    // The animation only supplies an angle that runs from 0 to 360 and repeats without end. Each
    // new value asks for a repaint, and paintEvent() reads the angle back.
    explicit Spinner(QWidget* parent = nullptr) : QWidget(parent), turn_(new QVariantAnimation(this)) {
        setFixedSize(kMark, kMark);
        turn_->setStartValue(0);
        turn_->setEndValue(360);
        turn_->setDuration(900);
        turn_->setLoopCount(-1);
        connect(turn_, &QVariantAnimation::valueChanged, this, [this] { update(); });
        runWhileShown(turn_, this, ShownGate::Motion::ignores);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(AppTheme::current()[ColorRole::onSurfaceVariant], 2.0);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        // Qt counts arc angles counterclockwise from three o'clock, so subtracting makes the arc
        // turn clockwise: at 0 it starts at 90 (twelve o'clock), at 90 it starts at 0 (three
        // o'clock).
        const int start = 90 - turn_->currentValue().toInt();
        // drawArc takes sixteenths of a degree, hence the factor 16. The inset leaves a 14 by 14
        // box, and the 2-pixel pen reaches 1 pixel beyond it, still inside the widget.
        painter.drawArc(QRectF(2, 2, kMark - 4, kMark - 4), start * 16, 270 * 16);
    }

private:
    QVariantAnimation* turn_;
};

}  // namespace detail_account_setup_status_line

AccountSetupStatusLine::AccountSetupStatusLine(AccountSetupViewState state, Actions actions, bool busy, QWidget* parent)
    : QWidget(parent), state_(state), actions_(std::move(actions)), busy_(busy) {
    setObjectName(QStringLiteral("account-setup-status-line"));
    build();
    // Wrapped text reports its height only for a width; the buttons below it must never be cut.
    setMinimumHeight(sizeHint().height());
}

bool AccountSetupStatusLine::spins(AccountSetupViewState state) {
    using S = AccountSetupViewState;
    return state == S::checking || state == S::upgrading || state == S::retrying;
}

QString AccountSetupStatusLine::sentence(AccountSetupViewState state) {
    using S = AccountSetupViewState;
    // Without a default case the compiler can warn when a new state has no sentence; the empty
    // string below is only for values outside the list.
    switch (state) {
    case S::checking: return tr("Checking account access…");
    case S::upgrading: return tr("Upgrading cloud access…");
    case S::retrying: return tr("Couldn’t verify account access. Retrying…");
    case S::owned: return tr("Added to your account");
    case S::shared: return tr("Shared with you");
    case S::unclaimed: return tr("Not added to your account");
    case S::otherOwner: return tr("This device belongs to another account. Ask its owner to share access.");
    case S::ownerRequired: return tr("The device owner needs to complete the cloud upgrade.");
    case S::supportRequired: return tr("This device needs help from support.");
    case S::localRequired: return tr("Connect to the device locally to verify account access.");
    case S::locked: return tr("Unlock the device to verify account access.");
    case S::unavailable: return tr("Couldn’t verify account access. Check your internet connection.");
    case S::pending: return tr("Account setup pending");
    }
    return {};
}

QList<AppButton*> AccountSetupStatusLine::buttons() const {
    // buttonRow_ stays null when the state offers nothing, which gives an empty list here.
    return buttonRow_ ? buttonRow_->findChildren<AppButton*>(QString(), Qt::FindDirectChildrenOnly) : QList<AppButton*>();
}

void AccountSetupStatusLine::build() {
    using namespace detail_account_setup_status_line;
    using S = AccountSetupViewState;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 4, 16, 8);
    column->setSpacing(4);

    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("account-setup-status"));
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(8);
    QWidget* mark = nullptr;
    if (spins(state_)) {
        mark = new Spinner;
        mark->setObjectName(QStringLiteral("account-setup-spinner"));
    } else {
        auto* icon = new QLabel;
        const bool done = state_ == S::owned || state_ == S::shared;
        const QString name = done ? QStringLiteral("check_circle") : QStringLiteral("info");
        // The pixmap is drawn for the screen's pixel ratio, so the mark stays sharp on a
        // high-density display.
        icon->setPixmap(AppIcons::pixmap(name, AppTheme::current()[ColorRole::onSurfaceVariant], kMark, devicePixelRatioF()));
        icon->setFixedSize(kMark, kMark);
        icon->setObjectName(QStringLiteral("account-setup-mark"));
        icon->setProperty("icon", name);
        mark = icon;
    }
    rowLayout->addWidget(mark, 0, Qt::AlignTop);
    sentence_ = new QLabel(sentence(state_));
    sentence_->setObjectName(QStringLiteral("account-setup-sentence"));
    sentence_->setWordWrap(true);
    sentence_->setTextFormat(Qt::PlainText);
    QFont small = sentence_->font();
    small.setPixelSize(TextStyles::bodySmall);
    sentence_->setFont(small);
    rowLayout->addWidget(sentence_, 1);
    // A screen reader hears each new state: the row names itself after its sentence.
    row->setAccessibleName(sentence_->text());
    column->addWidget(row);

    struct Offer {
        QString label;
        // Points into actions_, a member that outlives this local list; the callback itself is
        // copied further down.
        const std::function<void()>* action;
        bool alwaysEnabled;
    };
    QList<Offer> offers;
    switch (state_) {
    case S::unclaimed: offers.append({tr("Add to my account"), &actions_.addToAccount, false}); break;
    case S::supportRequired: offers.append({tr("Contact support"), &actions_.contactSupport, false}); break;
    case S::localRequired:
    case S::unavailable: offers.append({tr("Retry"), &actions_.retry, false}); break;
    case S::locked: offers.append({tr("Unlock"), &actions_.retry, false}); break;
    case S::pending:
        offers.append({tr("Retry"), &actions_.retry, false});
        offers.append({tr("Cancel"), &actions_.cancel, true});
        break;
    default: break;
    }
    // States such as checking, owned or otherOwner offer no button and get no empty row.
    if (offers.isEmpty()) return;
    buttonRow_ = new QWidget;
    buttonRow_->setObjectName(QStringLiteral("account-setup-buttons"));
    auto* buttons = new QHBoxLayout(buttonRow_);
    buttons->setContentsMargins(18, 0, 0, 0);
    buttons->setSpacing(8);
    for (const Offer& offer : offers) {
        // The copy lets the click handler work without referring to this widget or to the local
        // list, and an unset callback makes the click do nothing.
        const std::function<void()> action = *offer.action;
        auto* button = new AppButton(offer.label, [action] {
            if (action) action();
        }, AppButtonVariant::text);
        // Busy blocks all but Cancel: a pending setup shown while busy has Retry disabled and
        // Cancel enabled.
        button->setEnabled(offer.alwaysEnabled || !busy_);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    column->addWidget(buttonRow_);
}

void AccountSetupStatusLine::changeEvent(QEvent* event) {
    // A label keeps the string it was given, so the sentence is looked up again from state_ in the
    // new language.
    if (event->type() == QEvent::LanguageChange && sentence_) sentence_->setText(sentence(state_));
    QWidget::changeEvent(event);
}
