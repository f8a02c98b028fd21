/*
 * Builds the widgets that show an update decision: a banner, a card, a full page, and the barrier
 * that dims and covers the app behind the card. Each builder takes its texts from the decision or
 * its own defaults, and wires the caller's callbacks to its buttons. The update gate gives the
 * results their place and parent and shows them. Texts and colours are read while building, so a
 * new language or theme needs new widgets, which the gate makes.
 */
#include "views/app_update/app_update_surfaces.h"

#include "dialogs/dialog_card.h"
#include "l10n/app_localizations.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/bidi_isolate.h"
#include "wids/app_button.h"
#include "wids/cached_shadow.h"
#include "wids/plain_label.h"
#include "wids/value_text.h"

#include <QCalendar>
#include <QDateTime>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace detail_app_update_surfaces {

// The language the app's texts are in now.
QString language() { return l10n().localeName(); }

// The decision's own title and body, else the surface's.
std::pair<QString, QString> texts(const AppUpdateDecision& decision, const QString& title, const QString& body) {
    // Title and body fall back separately: a message with a title and an empty body keeps its
    // title above the surface's default body.
    if (!decision.message) return {title, body};
    return {decision.message->title.isEmpty() ? title : decision.message->title,
            decision.message->body.isEmpty() ? body : decision.message->body};
}

// Gives the same label back, so a call can stand inside addWidget. An empty alignment leaves the
// label's own untouched.
QLabel* named(QLabel* label, const char* name, Qt::Alignment alignment = {}) {
    label->setObjectName(QString::fromLatin1(name));
    if (alignment) label->setAlignment(alignment);
    return label;
}

// The colour is drawn into the picture here and does not follow a later theme change.
QLabel* symbol(const QString& name, ColorRole colour, int size) {
    auto* icon = new QLabel;
    icon->setFixedSize(size, size);
    icon->setPixmap(AppIcons::pixmap(name, AppTheme::current()[colour], size, icon->devicePixelRatioF()));
    return icon;
}

// "Update now": opens the link, disabled without one.
AppButton* updateButton(const AppUpdateDecision& decision, const QString& label, AppUpdateSurfaces::Action update,
                        AppButtonVariant variant, bool fullWidth) {
    // The gate hands over a callback even when the decision has no link, so updateUrl decides
    // here, not whether `update` is set.
    std::function<void()> press;
    if (decision.updateUrl) press = std::move(update);
    auto* button = new AppButton(label, std::move(press), variant, QStringLiteral("open_in_new"), fullWidth);
    button->setObjectName(QStringLiteral("update-now"));
    button->setMinimumHeight(48);
    return button;
}

// A column `maxWidth` wide at most, centred in a scrolling area that fills its parent.
QScrollArea* centredScroll(QWidget* content, int maxWidth) {
    // The content's stretch of 1000 against 1 on each side gives it nearly the whole width until
    // its maximum; the sides then share the rest. With a maximum of 460 in an area 800 wide, the
    // margins leave 768, the content takes 460 and each side gets 154. The alignment is vertical
    // only: a horizontal one would hold the content at its size hint's width.
    auto* holder = new QWidget;
    holder->setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(16, 16, 16, 16);
    content->setMaximumWidth(maxWidth);
    row->addStretch(1);
    row->addWidget(content, 1000, Qt::AlignVCenter);
    row->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Stretches the holder to the visible area, which lets short content stand in the middle;
    // taller content scrolls.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets what lies behind show around the content: the barrier's shade, or the required page's
    // surface colour.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    scroll->setWidget(holder);
    return scroll;
}

}  // namespace detail_app_update_surfaces

using namespace detail_app_update_surfaces;

// The gate calls this once the banner is a child of `host` and has been raised.
void AppUpdateSurfaces::shadeBanner(QWidget* banner, QWidget* host) {
    // A kept picture below the banner, not an effect on it: the banner floats over the home, whose
    // gauges and pulses would blur the whole banner again at each of their frames.
    CachedShadow::under(banner, host, {16, 18, QPoint(0, 3), withOpacity(AppTheme::current()[ColorRole::shadow], 0.28)},
                        CachedShadow::Stack::belowTarget);
}

// Lays out an icon, the text column with the update button under it, and a close button; only the
// column stretches. The click calls `dismiss` directly, so callers have to pass one.
QWidget* AppUpdateSurfaces::recommendedBanner(const AppUpdateDecision& decision, Action update, Action dismiss) {
    const ColorScheme& s = AppTheme::current();
    auto* card = new DialogCard(16, false, nullptr, ColorRole::surfaceContainerHigh);
    card->setObjectName(QStringLiteral("update-banner"));

    const auto [title, body] = texts(decision, tr("A newer IVRA is available"),
                                     tr("Update for the latest reliability and security improvements."));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 12, 8, 12);
    row->setSpacing(12);
    row->addWidget(symbol(QStringLiteral("update"), ColorRole::primary, 28), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    // The cloud's texts may begin with a name in Latin letters: they still start at the reading edge.
    const Qt::Alignment edge = Qt::AlignAbsolute | (QGuiApplication::layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    // AlignAbsolute in `edge` keeps Qt from mirroring the side again, so under a right-to-left
    // layout the text stands at the right whatever letters it begins with.
    column->addWidget(named(plainLabel(title, TextStyles::titleMedium, QFont::Bold), "update-title", edge));
    column->addWidget(named(plainLabel(body, TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant), "update-body", edge));
    auto* update_ = updateButton(decision, tr("Update now"), std::move(update), AppButtonVariant::text, false);
    column->addWidget(update_, 0, Qt::AlignLeading);
    row->addLayout(column, 1);
    auto* close = new QToolButton;
    close->setObjectName(QStringLiteral("update-remind-later"));
    close->setToolTip(tr("Remind me later"));
    // The button shows only an icon, so this is the text a screen reader gets.
    close->setAccessibleName(tr("Remind me later"));
    close->setAutoRaise(true);
    close->setIcon(AppIcons::icon(QStringLiteral("close"), s[ColorRole::onSurfaceVariant], 20));
    close->setIconSize(QSize(20, 20));
    // A tool button takes focus by Tab alone by default; this adds focus by click.
    close->setFocusPolicy(Qt::StrongFocus);
    // The click may lead the gate to drop this very banner. The gate deletes it with deleteLater,
    // so the button outlives its own click handler.
    QObject::connect(close, &QToolButton::clicked, card, [dismiss = std::move(dismiss)] { dismiss(); });
    row->addWidget(close, 0, Qt::AlignTop);
    return card;
}

// Expects an instant within the calendar, which persistentDialog checks first. The day is the
// local one: 22:00 UTC falls on the next day at UTC+3:30. The calendar is passed explicitly
// because QLocale would otherwise write a Persian date in the Gregorian calendar.
QString AppUpdateSurfaces::enforcementLine(const Instant& startsAt) {
    const QString code = language();
    const QDate date = startsAt.toLocalDateTime().date();
    const QCalendar calendar = code == QLatin1String("fa") ? QCalendar(QCalendar::System::Jalali) : QCalendar();
    const QString text = QLocale(code).toString(date, QLocale::LongFormat, calendar);
    return tr("This update becomes required after %1.").arg(text);
}

// Returns the card alone; UpdateBarrier centres it, limits its width and shades what is behind.
QWidget* AppUpdateSurfaces::persistentDialog(const AppUpdateDecision& decision, Action update, Action continueForNow) {
    auto* card = new DialogCard(24, false, nullptr, ColorRole::surfaceContainerHigh);
    card->setObjectName(QStringLiteral("update-persistent"));
    const auto [title, body] = texts(decision, tr("Important update available"),
                                     tr("Please update IVRA soon. You can continue for now."));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);
    column->addWidget(symbol(QStringLiteral("update"), ColorRole::primary, 48), 0, Qt::AlignHCenter);
    column->addWidget(named(plainLabel(title, TextStyles::titleLarge, QFont::ExtraBold), "update-title", Qt::AlignHCenter));
    column->addWidget(named(plainLabel(body, TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant), "update-body",
                            Qt::AlignHCenter));
    // A start past the calendar shows as a missing one.
    if (decision.enforcementStartsAt && decision.enforcementStartsAt->withinCalendar())
        column->addWidget(named(plainLabel(enforcementLine(*decision.enforcementStartsAt), TextStyles::bodySmall,
                                           QFont::Normal, ColorRole::onSurfaceVariant),
                                "update-enforcement", Qt::AlignHCenter));
    // Comes on top of the column's spacing of 12, so the buttons stand 16 below the texts.
    column->addSpacing(4);
    column->addWidget(updateButton(decision, tr("Update now"), std::move(update), AppButtonVariant::primary, true));
    auto* later = new AppButton(tr("Continue for now"), std::move(continueForNow), AppButtonVariant::text);
    // The gate looks the button up by this name to give it the keyboard focus; under another name
    // the focus would silently stay elsewhere.
    later->setObjectName(QStringLiteral("update-continue"));
    column->addWidget(later, 0, Qt::AlignHCenter);
    return card;
}

// Builds an opaque page that scrolls when the window is too low, so its buttons stay within reach.
QWidget* AppUpdateSurfaces::requiredSurface(const AppUpdateDecision& decision, const QString& installedVersion,
                                            Action update, Action support) {
    const ColorScheme& s = AppTheme::current();
    auto* surface = new QWidget;
    surface->setObjectName(QStringLiteral("update-required"));
    // A plain child widget paints no background of its own; this fills it with the palette's
    // Window colour set below.
    surface->setAutoFillBackground(true);
    QPalette palette = surface->palette();
    palette.setColor(QPalette::Window, s[ColorRole::surface]);
    surface->setPalette(palette);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    // The 8 at the sides adds to the 16 from centredScroll, 24 in all in a narrow window.
    column->setContentsMargins(8, 24, 8, 24);
    column->setSpacing(14);
    auto* badge = new DialogBadge(QStringLiteral("gpp_maybe"), s[ColorRole::error], 88, 44);
    badge->setObjectName(QStringLiteral("update-badge"));
    column->addWidget(badge, 0, Qt::AlignHCenter);
    const auto [title, body] = texts(decision, tr("IVRA must be updated"),
                                     tr("This version can no longer be used safely. Install the latest release to continue."));
    column->addWidget(named(plainLabel(title, 24, QFont::Black), "update-title", Qt::AlignHCenter));
    column->addWidget(named(plainLabel(body, TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant), "update-body",
                            Qt::AlignHCenter));
    // Without a latest version there is nothing to compare, and the whole pill is left out.
    if (decision.latestVersion) {
        // Both versions go into one arg call, so a percent sign in the first is not taken for a
        // placeholder. The isolation keeps their digits and dots in order inside right-to-left
        // text.
        QLabel* pill = plainLabel(tr("Installed %1 · Latest %2").arg(ltrIsolate(installedVersion), ltrIsolate(*decision.latestVersion)),
                                  TextStyles::bodySmall, QFont::DemiBold, ColorRole::onSurfaceVariant, false);
        pill->setObjectName(QStringLiteral("update-version-pill"));
        pill->setContentsMargins(14, 6, 14, 6);
        // The selector has to match the object name set above, or the pill loses its background.
        pill->setStyleSheet(QStringLiteral("QLabel#update-version-pill { background: %1; border-radius: 14px; }")
                                .arg(s[ColorRole::surfaceContainerHighest].name()));
        column->addWidget(pill, 0, Qt::AlignHCenter);
    }
    column->addSpacing(6);
    column->addWidget(updateButton(decision, tr("Update now"), std::move(update), AppButtonVariant::primary, true));
    // Does not depend on updateUrl, so the page still offers a way on when the update button is
    // disabled.
    auto* contact = new AppButton(tr("Contact support"), std::move(support), AppButtonVariant::text,
                                  QStringLiteral("support_agent"));
    contact->setObjectName(QStringLiteral("update-support"));
    column->addWidget(contact, 0, Qt::AlignHCenter);

    auto* layout = new QVBoxLayout(surface);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(centredScroll(content, 520));
    return surface;
}

// The card becomes a descendant of the barrier through the scroll area, and so is deleted with it.
// The scroll area gets its parent before the barrier is first shown and therefore appears along
// with it.
UpdateBarrier::UpdateBarrier(QWidget* card, QWidget* parent) : QWidget(parent), scroll_(centredScroll(card, 460)) {
    setObjectName(QStringLiteral("update-barrier"));
    scroll_->setParent(this);
}

void UpdateBarrier::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), withOpacity(QColor(Qt::black), 0.54));
}

// Accepting the events ends them here. A press beside the card, which the widgets above let
// through, would otherwise travel on to the barrier's parent.
void UpdateBarrier::mousePressEvent(QMouseEvent* event) { event->accept(); }
void UpdateBarrier::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
// No layout manages the scroll area, so it is fitted to the barrier by hand at each resize.
void UpdateBarrier::resizeEvent(QResizeEvent*) { scroll_->setGeometry(rect()); }
