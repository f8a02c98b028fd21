/*
 * Builds the parts that the support pages share: framed sections, ticket cards, counters, the call
 * to action, the consent tile and a two-panel layout. The parts take their data when built and
 * report taps or changes through callbacks. Colours and tinted icons are set inside followTheme
 * callbacks, so they can be applied again when the theme changes, while changeEvent overrides
 * renew the texts and pictures that depend on language or direction. Some labels are built with
 * object names so that a page can find them and set their words itself. The two-panel layout works
 * without a QLayout and computes its height and the panel positions with the same arithmetic.
 */
#include "views/support/support_page_components.h"

#include <QEvent>

#include "l10n/app_localizations.h"
#include "l10n/local_number.h"
#include "services/support/support_texts.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/bidi_isolate.h"
#include "views/support/support_conversation_components.h"
#include "wids/app_card.h"
#include "wids/elided_label.h"
#include "wids/follow_theme.h"
#include "wids/plain_label.h"
#include "wids/value_text.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGuiApplication>
#include <QTransform>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

// The style rule selects by object name because a QLabel is a QFrame too: a plain QFrame rule
// would draw the border and background around the labels inside as well. Adding content to the
// column makes the card its parent.
SupportSectionCard::SupportSectionCard(QWidget* content, QWidget* parent) : QFrame(parent), content_(content) {
    setObjectName(QStringLiteral("support-section-card"));
    followTheme<QFrame>(this, [](QFrame* card) {
        const ColorScheme& scheme = AppTheme::current();
        card->setStyleSheet(QStringLiteral("QFrame#support-section-card{background:%1;border:1px solid %2;border-radius:16px;}")
                                .arg(AppSurfaces::card(scheme).name(), scheme[ColorRole::outlineVariant].name()));
    });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->addWidget(content);
}

QString SupportDiagnosticsConsentTile::explanation() {
    return tr("Includes app/platform details; configuration, state, and telemetry for all known devices; recent app, packet, "
              "command, and connection logs; and account-setup outcomes from the last seven days. A report from the level "
              "meter check also carries short sensor signal recordings. Credentials and raw packet contents are removed.");
}

// An empty onChanged makes the tile read-only: the box still shows the value, but the whole tile
// is disabled and nothing is connected.
SupportDiagnosticsConsentTile::SupportDiagnosticsConsentTile(bool value, std::function<void(bool)> onChanged, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(10);
    box_ = new QCheckBox(this);
    box_->setObjectName(QStringLiteral("support-diagnostics-consent"));
    // The value is set before toggled is connected below, so building the tile does not report a
    // change.
    box_->setChecked(value);
    box_->setEnabled(bool(onChanged));
    box_->setAccessibleName(tr("Share diagnostics with support"));
    row->addWidget(box_, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_ = plainLabel(tr("Share diagnostics with support"), TextStyles::bodyMedium + 1, QFont::DemiBold, std::nullopt, true, this);
    texts->addWidget(title_);
    text_ = plainLabel(explanation(), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, true, this);
    texts->addWidget(text_);
    row->addLayout(texts, 1);
    if (onChanged) connect(box_, &QCheckBox::toggled, this, [onChanged](bool on) { onChanged(on); });
    setEnabled(bool(onChanged));
}

// Only the words are set again; the box keeps its check mark, so no toggled signal goes out on a
// language switch.
void SupportDiagnosticsConsentTile::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange) return;
    box_->setAccessibleName(tr("Share diagnostics with support"));
    title_->setText(tr("Share diagnostics with support"));
    text_->setText(explanation());
}

// A device named "Tank" with mid "a1" gives "Tank · a1"; without a name the result is just "a1".
// The mid is isolated as left-to-right text in the joined form, so that a right-to-left name
// beside it does not reorder its characters.
QString supportDeviceOptionText(const SupportDeviceOption& option) {
    const std::optional<QString> name = option.displayName();
    if (!name) return option.mid;
    return *name + QStringLiteral(" \u00B7 ") + ltrIsolate(option.mid);
}

// bare is true when the text is the mid alone. Only then is the alignment set here; a named device
// keeps the label's own.
ElidedLabel* supportDeviceOptionLabel(const SupportDeviceOption& option, QWidget* parent) {
    const bool bare = !option.displayName();
    auto* label = new ElidedLabel(supportDeviceOptionText(option), TextStyles::bodyMedium, QFont::Normal, std::nullopt, bare, parent);
    if (bare) label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// The card is a picture of the ticket at the time of building. Only the date and the chevron are
// refreshed later, so a changed ticket needs a new card.
SupportTicketCard::SupportTicketCard(const SupportTicket& ticket, std::function<void()> onTap, QWidget* parent) : QWidget(parent) {
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    accent_ = new QWidget(inner);
    accent_->setObjectName(QStringLiteral("support-ticket-accent"));
    const bool waiting = ticket.needsCustomerReply();
    // The role is also kept as a property, so the choice of accent can be read without parsing the
    // style sheet.
    accent_->setProperty("accentRole", waiting ? QStringLiteral("tertiary") : QStringLiteral("primary"));
    accent_->setFixedWidth(4);
    accent_->setMinimumHeight(44);
    // waiting is captured by value: the callback may run on a later theme change, when the ticket
    // reference is no longer valid.
    followTheme<QWidget>(accent_, [waiting](QWidget* accent) {
        accent->setStyleSheet(QStringLiteral("background:%1;border-radius:2px;")
                                  .arg(AppTheme::current()[waiting ? ColorRole::tertiary : ColorRole::primary].name()));
    });
    row->addWidget(accent_);
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    column->addWidget(plainLabel(ticket.subject, TextStyles::titleMedium, QFont::Bold, std::nullopt, true, inner));
    auto* facts = new QHBoxLayout;
    facts->setSpacing(10);
    auto* number = new ValueText(ticket.ticketNumber, inner);
    followTheme<ValueText>(number, [](ValueText* number) {
        number->setStyleSheet(QStringLiteral("color:%1;").arg(AppTheme::current()[ColorRole::onSurfaceVariant].name()));
    });
    facts->addWidget(number);
    facts->addWidget(new SupportStatusChip(ticket.status, inner));
    // The time is kept, not just its text, so that changeEvent() can format it again for another
    // language.
    lastActivity_ = ticket.lastActivityAt.toLocalDateTime();
    date_ = plainLabel(supportDate(lastActivity_, l10n().localeName()), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, false, inner);
    facts->addWidget(date_);
    facts->addStretch(1);
    column->addLayout(facts);
    row->addLayout(column, 1);
    chevron_ = new QLabel(inner);
    chevron_->setAlignment(Qt::AlignCenter);
    // The callback paints into chevron_, so it is registered only after that label exists.
    followTheme<SupportTicketCard>(this, [](SupportTicketCard* card) { card->paintChevron(); });
    row->addWidget(chevron_);
    card_ = new AppCard(inner, {std::move(onTap), {}, {}}, QMargins(14, 14, 14, 14));
    card_->setObjectName(QStringLiteral("support-ticket-card"));
    followTheme<AppCard>(card_, [](AppCard* card) { card->setBorder(QPen(AppTheme::current()[ColorRole::outlineVariant], 1)); });
    // Without margins the card fills this widget, and the spacing between cards is left to the
    // page that lists them.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card_);
}

// The direction is expressed by choosing another icon, so this runs again after a change of layout
// direction as well as from the theme callback.
void SupportTicketCard::paintChevron() {
    const QString name = layoutDirection() == Qt::RightToLeft ? QStringLiteral("chevron_left") : QStringLiteral("chevron_right");
    chevron_->setPixmap(AppIcons::pixmap(name, AppTheme::current()[ColorRole::onSurfaceVariant], 22, devicePixelRatioF()));
}

// The subject and the ticket number are data and need no new wording; the date depends on the
// locale and the chevron on the direction.
void SupportTicketCard::changeEvent(QEvent* event) {
    // The card stays, so a focused or pressed card is kept through a language switch.
    if (event->type() == QEvent::LanguageChange) date_->setText(supportDate(lastActivity_, l10n().localeName()));
    else if (event->type() == QEvent::LayoutDirectionChange) paintChevron();
    QWidget::changeEvent(event);
}

// The digits are formatted again from the stored number. The label's words belong to the owner,
// which rewords them through label().
void SupportMetric::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) count_->setText(localNumber(count_value_));
    QWidget::changeEvent(event);
}

// The count is kept as a number beside its text, because the text is already localized and could
// not simply be formatted again.
SupportMetric::SupportMetric(const QString& label, qint64 count, QWidget* parent) : QWidget(parent), count_value_(count) {
    auto* column = new QVBoxLayout(this);
    column->setSpacing(2);
    count_ = new ValueText(localNumber(count), this);
    count_->setObjectName(QStringLiteral("support-metric-count"));
    QFont big = count_->font();
    big.setPixelSize(28);
    big.setBold(true);
    count_->setFont(big);
    count_->setAlignment(Qt::AlignCenter);
    column->addWidget(count_);
    label_ = plainLabel(label, TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, true, this);
    label_->setObjectName(QStringLiteral("support-metric-label"));
    label_->setAlignment(Qt::AlignCenter);
    column->addWidget(label_);
    // Expanding lets metrics in one row share its width; with equal stretch, as on the hub, they
    // get equal parts.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QString SupportMetric::countText() const { return count_->text(); }

// There is one arrow icon, so right-to-left is made by scaling x by -1, which flips it to point
// left. The direction comes from the application, not from the label. It is called on theme
// changes and by the owner of the card when the direction changes.
void paintSupportActionArrow(QLabel* arrow) {
    QPixmap forward = AppIcons::pixmap(QStringLiteral("arrow_forward"), AppTheme::current()[ColorRole::primary], 22, arrow->devicePixelRatioF());
    if (QGuiApplication::layoutDirection() == Qt::RightToLeft) forward = forward.transformed(QTransform().scale(-1, 1));
    arrow->setPixmap(forward);
}

// Title and text may be empty at first: the labels carry object names so that the caller can find
// and fill them, as the hub does. Renaming one here breaks that lookup.
AppCard* supportActionCard(const QString& title, const QString& text, std::function<void()> onTap, QWidget* parent) {
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    auto* badge = followTheme<QLabel>(new QLabel(inner), [](QLabel* badge) {
        const ColorScheme& scheme = AppTheme::current();
        badge->setPixmap(AppIcons::pixmap(QStringLiteral("chat_bubble"), scheme[ColorRole::onPrimary], 22, badge->devicePixelRatioF()));
        badge->setStyleSheet(QStringLiteral("background:%1;border-radius:10px;").arg(scheme[ColorRole::primary].name()));
    });
    badge->setAlignment(Qt::AlignCenter);
    // The 22 pixel icon is centred in a 42 pixel box, which leaves 10 pixels of the coloured badge
    // on each side.
    badge->setFixedSize(42, 42);
    row->addWidget(badge, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    QLabel* titleLabel = plainLabel(title, TextStyles::titleMedium, QFont::Bold, ColorRole::onPrimaryContainer, true, inner);
    titleLabel->setObjectName(QStringLiteral("support-action-title"));
    column->addWidget(titleLabel);
    QLabel* textLabel = plainLabel(text, TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, true, inner);
    textLabel->setObjectName(QStringLiteral("support-action-text"));
    column->addWidget(textLabel);
    row->addLayout(column, 1);
    auto* arrow = new QLabel(inner);
    arrow->setAlignment(Qt::AlignCenter);
    arrow->setObjectName(QStringLiteral("support-action-arrow"));
    followTheme<QLabel>(arrow, [](QLabel* arrow) { paintSupportActionArrow(arrow); });
    row->addWidget(arrow);
    auto* card = new AppCard(inner, {std::move(onTap), {}, {}}, QMargins(16, 16, 16, 16), {}, parent);
    card->setObjectName(QStringLiteral("support-action-card"));
    followTheme<AppCard>(card, [](AppCard* card) {
        const ColorScheme& scheme = AppTheme::current();
        card->setFillColor(scheme[ColorRole::primaryContainer]);
        // The border is the primary colour at a quarter of full opacity, so it stays fainter than
        // the badge.
        card->setBorder(QPen(withOpacity(scheme[ColorRole::primary], 0.25), 1));
    });
    return card;
}

// As with the action card, the labels are named so that a page can pass empty strings and set the
// words later.
QWidget* supportPageIntro(const QString& title, const QString& text, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(6);
    QLabel* titleLabel = plainLabel(title, 26, QFont::Bold, std::nullopt, true, box);
    titleLabel->setObjectName(QStringLiteral("support-intro-title"));
    column->addWidget(titleLabel);
    auto* body = plainLabel(text, TextStyles::titleMedium, QFont::Normal, ColorRole::onSurfaceVariant, true, box);
    body->setObjectName(QStringLiteral("support-intro-text"));
    // Only the text is limited, to keep its lines short on a wide page; the title may use the full
    // width.
    body->setMaximumWidth(680);
    column->addWidget(body);
    return box;
}

// Both panels become children of the pair, which places them itself. The height-for-width flag
// makes a surrounding layout ask heightForWidth(), without which it would not learn that the
// height depends on the width.
SupportAdaptivePair::SupportAdaptivePair(QWidget* main, QWidget* side, QWidget* parent) : QWidget(parent), main_(main), side_(side) {
    main->setParent(this);
    side->setParent(this);
    setObjectName(QStringLiteral("support-wide-layout"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Must use the same split as place(), or the reserved height would not fit the panels. Side by
// side the taller panel decides; stacked, panels of 400 and 200 give 600 plus kGap. A panel that
// no longer exists counts as height 0.
int SupportAdaptivePair::heightForWidth(int width) const {
    const auto hfw = [](QWidget* w, int at) { return w ? (w->hasHeightForWidth() ? w->heightForWidth(at) : w->sizeHint().height()) : 0; };
    if (width >= kWide) {
        // Integer division rounds down and the side panel takes the remainder: 1001 pixels after
        // the gap become 700 and 301, so no pixel is lost.
        const int mainWidth = (width - kGap) * 7 / 10;
        return std::max(hfw(main_, mainWidth), hfw(side_, width - kGap - mainWidth));
    }
    return hfw(main_, width) + kGap + hfw(side_, width);
}

// The preferred width is kWide whatever the present width, while the height is worked out for the
// present width, or for kWide when that is 0.
QSize SupportAdaptivePair::sizeHint() const { return {kWide, heightForWidth(width() > 0 ? width() : kWide)}; }
// A zero minimum allows widths below kWide, where the panels are stacked.
QSize SupportAdaptivePair::minimumSizeHint() const { return {0, 0}; }

// The pair has no QLayout to react when a panel's size hint changes, so the request reaches it as
// this event and is handled here.
bool SupportAdaptivePair::event(QEvent* event) {
    // A panel whose height changed (rows built or released as they scroll by) asks again: the pair
    // takes its new height and places both panels anew.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        place(width());
    }
    return QWidget::event(event);
}

// The width is taken from the event and passed on, so the panels are placed for the new size at
// once.
void SupportAdaptivePair::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place(event->size().width());
}

// Positions both panels for the given width and can be called repeatedly: with the same width and
// panel heights it gives the same result.
void SupportAdaptivePair::place(int width) {
    const auto hfw = [](QWidget* w, int at) { return w->hasHeightForWidth() ? w->heightForWidth(at) : w->sizeHint().height(); };
    const bool wide = width >= kWide;
    // The object name tells which arrangement is in use and is rewritten only when the width
    // crosses kWide or the name is empty.
    if (wide != wide_ || objectName().isEmpty()) {
        wide_ = wide;
        setObjectName(wide ? QStringLiteral("support-wide-layout") : QStringLiteral("support-phone-layout"));
    }
    // The height helper in this method does not test for null, so a missing panel ends the work
    // here, after the name has been updated.
    if (!main_ || !side_) return;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    if (wide) {
        const int mainWidth = (width - kGap) * 7 / 10;
        const int sideWidth = width - kGap - mainWidth;
        // With 1000 pixels after the gap, left-to-right puts the main panel at 0 and the side
        // panel at 700 + kGap; right-to-left puts the side panel at 0 and the main panel at 300 +
        // kGap. Each keeps its own height and is not stretched to match the other.
        const QRect mainRect(rtl ? sideWidth + kGap : 0, 0, mainWidth, hfw(main_, mainWidth));
        const QRect sideRect(rtl ? 0 : mainWidth + kGap, 0, sideWidth, hfw(side_, sideWidth));
        main_->setGeometry(mainRect);
        side_->setGeometry(sideRect);
    } else {
        const int mainHeight = hfw(main_, width);
        main_->setGeometry(0, 0, width, mainHeight);
        side_->setGeometry(0, mainHeight + kGap, width, hfw(side_, width));
    }
    // The parent is asked for a new height only when the present one does not fit, so the requests
    // stop once the height is right.
    if (height() != heightForWidth(width)) updateGeometry();
}
