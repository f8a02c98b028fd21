/*
 * Lets the user pick the app's language from a column of cards, with one preselected from the
 * platform's locale. A click on a card runs _on_set_locale, which moves the mark and passes the
 * code to the ThemeController, and "Confirm" runs _onDone, which waits for the same call and then
 * closes the page. selected_ holds the current choice for both paths, and the cards are matched to
 * it by their object names. The page's own texts are set in retranslate(), which runs again when
 * the language changes.
 */
#include "views/settings/language_init_v.h"
#include "platform/page_guard.h"

#include "platform/navigator.h"
#include "platform/registry.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/theme_controller.h"
#include "utils/log_a.h"
#include "views/settings/settings_v.h"
#include "wids/adaptive.h"
#include "wids/app_button.h"
#include "wids/c_scaffold.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QVBoxLayout>

QString LanguageCard::_nativeName(const QString& code) { return SettingsV::languageName(code); }

// Any code without a branch here, "en" included, is called English, and _flag() falls back the
// same way. A language added to SettingsV::languages() needs a branch in both, or its card shows
// its own native name beside an English label and flag.
QString LanguageCard::_englishName(const QString& code) {
    if (code == QLatin1String("fa")) return QStringLiteral("Persian");
    if (code == QLatin1String("de")) return QStringLiteral("German");
    if (code == QLatin1String("ar")) return QStringLiteral("Arabic");
    return QStringLiteral("English");
}

QString LanguageCard::_flag(const QString& code) {
    if (code == QLatin1String("fa")) return QStringLiteral("🇮🇷");
    if (code == QLatin1String("de")) return QStringLiteral("🇩🇪");
    if (code == QLatin1String("ar")) return QStringLiteral("🇸🇦");
    return QStringLiteral("🇬🇧");
}

LanguageCard::LanguageCard(const QString& code, QWidget* parent) : QAbstractButton(parent), code_(code), check_(new QLabel) {
    // More than a label for tests or styles: _on_set_locale finds the chosen card by comparing
    // this name with "language-" plus the code.
    setObjectName(QStringLiteral("language-") + code);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The button has no text of its own, as its names sit in child labels, so assistive tools need
    // this one.
    setAccessibleName(_nativeName(code));
    setMinimumHeight(68);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    auto* flag = new QLabel(_flag(code));
    flag->setObjectName(QStringLiteral("languageFlag"));
    flag->setAlignment(Qt::AlignCenter);
    flag->setFixedSize(44, 44);
    QFont big = flag->font();
    big.setPixelSize(24);
    flag->setFont(big);
    row->addWidget(flag);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* native = new QLabel(_nativeName(code));
    // alignNames() and setSelected() look the labels up by these object names. After a rename here
    // they would find nothing and silently do nothing.
    native->setObjectName(QStringLiteral("nativeName"));
    QFont semi = native->font();
    semi.setWeight(QFont::DemiBold);
    native->setFont(semi);
    texts->addWidget(native);
    auto* english = new QLabel(_englishName(code));
    english->setObjectName(QStringLiteral("englishName"));
    english->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(AppTheme::current()[ColorRole::onSurfaceVariant].name()));
    texts->addWidget(english);
    row->addLayout(texts, 1);
    check_->setPixmap(AppIcons::pixmap(QStringLiteral("check_circle"), AppTheme::current()[ColorRole::primary], 24, devicePixelRatioF()));
    check_->hide();
    row->addWidget(check_);
    // Sets the alignment for the direction the card has now; a later change of direction arrives
    // through changeEvent().
    alignNames();
}

// AlignAbsolute matters because Qt otherwise swaps left and right for text that runs right to
// left, so a plain AlignRight on "فارسی" would land on the left.
void LanguageCard::alignNames() {
    // A label aligns its text by the text's own direction: "فارسی" aligned to the start would stand at
    // the far edge of a left-to-right page, and "Persian" at the far edge of a right-to-left one. Both
    // names stand at the page's start edge, beside the flag, whichever way their script runs.
    const Qt::Alignment start = (isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter;
    for (const QString& name : {QStringLiteral("nativeName"), QStringLiteral("englishName")})
        if (auto* label = findChild<QLabel*>(name)) label->setAlignment(start);
}

void LanguageCard::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange) alignNames();
    QAbstractButton::changeEvent(event);
}

// An empty style sheet gives the name its normal colour back. update() is needed because the fill
// and the border are painted from selected_ and are not child widgets.
void LanguageCard::setSelected(bool selected) {
    selected_ = selected;
    check_->setVisible(selected);
    if (auto* native = findChild<QLabel*>(QStringLiteral("nativeName")))
        native->setStyleSheet(selected ? QStringLiteral("color: %1;").arg(AppTheme::current()[ColorRole::primary].name()) : QString());
    update();
}

void LanguageCard::paintEvent(QPaintEvent*) {
    const ColorScheme& s = AppTheme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = selected_ ? s[ColorRole::primaryContainer] : s[ColorRole::surface];
    // The selected fill is a quarter opaque, so the page behind shows through it.
    if (selected_) fill.setAlphaF(0.25);
    painter.setBrush(fill);
    painter.setPen(QPen(selected_ ? s[ColorRole::primary] : s[ColorRole::outlineVariant], selected_ ? 2 : 1));
    // The pen is centred on the outline, so the inset of 1 leaves room for half of the 2-pixel
    // border. On a card 68 high the outline runs from 1 to 67 and the stroke fills 0 to 68 without
    // being cut off.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 14, 14);
    if (hasFocus()) {
        painter.setPen(QPen(s[ColorRole::primary], 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        // The focus ring lies 3 further in than the border, and its radius is smaller by the same
        // 3 (14 to 11), so the two corners stay parallel.
        painter.drawRoundedRect(QRectF(rect()).adjusted(4, 4, -4, -4), 11, 11);
    }
}

namespace detail_language_init_v {

QWidget* logo() {
    auto* frame = new QLabel;
    frame->setObjectName(QStringLiteral("languageLogo"));
    frame->setFixedSize(110, 110);
    frame->setAlignment(Qt::AlignCenter);
    const qreal ratio = frame->devicePixelRatioF();
    QSvgRenderer renderer(QStringLiteral(":/assets/icon/201_ivra_logo.svg"));
    if (renderer.isValid()) {
        // The pixmap is sized in device pixels: at a ratio of 2 it holds 220 by 220. Setting the
        // ratio before the painter opens lets the drawing below keep using coordinates from 0 to
        // 110.
        QPixmap image(QSize(110, 110) * ratio);
        image.setDevicePixelRatio(ratio);
        // A new pixmap's content is undefined, so the corners outside the circle must be cleared
        // first.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath round;
        round.addEllipse(QRectF(0, 0, 110, 110));
        painter.setClipPath(round);
        painter.fillPath(round, AppTheme::current()[ColorRole::surfaceContainerHigh]);
        // 15 + 80 + 15 = 110, which centres the drawing in the circle.
        renderer.render(&painter, QRectF(15, 15, 80, 80));
        frame->setPixmap(image);
    } else {
        // If the image cannot be loaded, an icon takes its place, so the frame is never empty.
        frame->setPixmap(AppIcons::pixmap(QStringLiteral("power_settings_new"), AppTheme::current()[ColorRole::onSurfaceVariant], 56, ratio));
    }
    return frame;
}

}  // namespace detail_language_init_v

LanguageInitV::LanguageInitV(const QLocale& platform, QWidget* parent)
    : QWidget(parent), scaffold_(new CScaffold(this)), welcome_(new QLabel), subtitle_(new QLabel) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 32, 0, 16);
    column->setSpacing(12);
    column->addWidget(detail_language_init_v::logo(), 0, Qt::AlignHCenter);
    QFont headline = welcome_->font();
    headline.setPixelSize(26);
    headline.setBold(true);
    welcome_->setFont(headline);
    welcome_->setAlignment(Qt::AlignCenter);
    column->addWidget(welcome_);
    subtitle_->setAlignment(Qt::AlignCenter);
    subtitle_->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::current()[ColorRole::onSurfaceVariant].name()));
    column->addWidget(subtitle_);
    // Only the language code of the platform's locale counts (de_AT is German).
    const QString platformCode = QLocale::languageToCode(platform.language());
    // A platform language that is not offered falls back to English; de_AT gives "de" and selects
    // the German card.
    selected_ = SettingsV::languages().contains(platformCode) ? platformCode : QStringLiteral("en");
    for (const QString& code : SettingsV::languages()) {
        auto* card = new LanguageCard(code);
        // The card is marked directly, without _on_set_locale, so the preselection alone applies
        // and stores nothing.
        card->setSelected(code == selected_);
        // The code is captured by value, because the loop variable is gone by the time of a click.
        connect(card, &QAbstractButton::clicked, this, [this, code] { _on_set_locale(code); });
        cards_.append(card);
        column->addWidget(card);
    }
    column->addStretch(1);
    scaffold_->setBody(adaptivePageScroll(content, 560, 560, 560));
    auto* bar = new QWidget;
    auto* barRow = new QVBoxLayout(bar);
    barRow->setContentsMargins(16, 10, 16, 16);
    confirm_ = new AppButton(QString(), [this] { detach(_onDone(), "LanguageInitV::confirm"); }, AppButtonVariant::primary, {}, true);
    confirm_->setObjectName(QStringLiteral("language-confirm"));
    confirm_->setMinimumHeight(52);
    barRow->addWidget(confirm_);
    scaffold_->setBottomArea(bar);
    // Must follow the creation of confirm_, whose text is empty until this call fills it.
    retranslate();
}

void LanguageInitV::_on_set_locale(const QString& code) {
    // Set before the controller is called, so a "Confirm" right after the tap already uses the new
    // code. Without a registered controller the tap changes the page's own choice only.
    selected_ = code;
    for (LanguageCard* card : cards_) card->setSelected(card->objectName() == QStringLiteral("language-") + code);
    if (auto* controller = Registry::tryFind<ThemeController>()) detach(controller->setLocale(code), "LanguageInitV::setLocale");
}

Task<> LanguageInitV::_onDone() {
    // A second press while the language is being stored ends here, so the page is not closed
    // twice.
    if (closing_) co_return;
    closing_ = true;
    const PageGuard self(this);
    // Copied before the wait, so this call keeps the language that was chosen when "Confirm" was
    // pressed.
    const QString code = selected_;
    try {
        // Stores and applies the language; the whole window redraws in it.
        if (auto* controller = Registry::tryFind<ThemeController>()) co_await controller->setLocale(code);
    } catch (const std::exception& e) {
        // A failure to store is logged and does not hold the user here: the page closes all the
        // same.
        LogA::w(QStringLiteral("language not stored: ") + QString::fromUtf8(e.what()));
    }
    // The page may have gone during the wait, so its members are touched only after this test.
    if (!self) co_return;
    self->closing_ = false;
    Navigator::closePage(self.get());
}

void LanguageInitV::retranslate() {
    welcome_->setText(tr("Welcome!"));
    subtitle_->setText(tr("Language"));
    confirm_->setText(tr("Confirm"));
}

void LanguageInitV::changeEvent(QEvent* event) {
    // Qt sends this event to widgets when a translator is installed or removed, which is how the
    // page's texts follow a tap on a card.
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}
