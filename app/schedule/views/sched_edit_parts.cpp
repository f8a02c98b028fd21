/*
 * Builds the widgets the schedule editors are put together from and hands them over without
 * setting a parent, so the caller must place them in a layout or give them an owner. Nothing is
 * kept between calls. symbol() supplies the pixmap for tintedSymbol() and hint(), while framed()
 * and rowCard() wrap their content in an AppCard, and rowCard() closes its line with chevron().
 * Colours drawn into pixmaps or written into style sheets are fixed at that moment, so such a
 * widget has to be built again, or passed to pointChevron(), to follow a change.
 */
#include "schedule/views/sched_edit_parts.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/plain_label.h"
#include "wids/value_text.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPen>
#include <QToolButton>
#include <QVBoxLayout>

QLabel* SchedEditParts::sectionLabel(const QString& text) {
    QLabel* label = plainLabel(text.toUpper(), TextStyles::labelSmall, QFont::Bold, ColorRole::onSurfaceVariant, false);
    // Letter spacing has no place in plainLabel()'s arguments, so the label's font is copied,
    // changed and set back; changing the copy alone would have no effect.
    QFont font = label->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    label->setFont(font);
    label->setContentsMargins(4, 8, 4, 0);
    alignToStart(label);
    return label;
}

QLabel* SchedEditParts::symbol(const QString& icon, const QColor& colour, int size) {
    auto* label = new QLabel;
    label->setFixedSize(size, size);
    label->setPixmap(AppIcons::pixmap(icon, colour, size, qApp->devicePixelRatio()));
    return label;
}

// symbol() fixes the label at the icon's size, so the larger size must be set afterwards. With the
// defaults a 22 px icon sits centred in a 40 px label, leaving 9 px on each side.
QWidget* SchedEditParts::tintedSymbol(const QString& icon, const QColor& colour, int diameter, int size) {
    QLabel* label = symbol(icon, colour, size);
    label->setFixedSize(diameter, diameter);
    label->setAlignment(Qt::AlignCenter);
    // HexArgb keeps the opacity in the colour's name; the plain form would drop it and paint a
    // solid circle. Half the diameter as radius makes the circle: 40 gives 20.
    label->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;").arg(withOpacity(colour, 0.14).name(QColor::HexArgb)).arg(diameter / 2));
    return label;
}

QWidget* SchedEditParts::framed(QWidget* content, std::optional<QColor> outline) {
    auto* card = new AppCard(content, {}, QMargins(12, 12, 12, 12));
    card->setBorder(QPen(outline.value_or(AppTheme::current()[ColorRole::outlineVariant]), 1));
    return card;
}

QLabel* SchedEditParts::chevron() {
    auto* label = new QLabel;
    label->setFixedSize(20, 20);
    label->setObjectName(QStringLiteral("chevron"));
    pointChevron(label);
    return label;
}

void SchedEditParts::pointChevron(QLabel* chevron) {
    const bool rtl = QApplication::layoutDirection() == Qt::RightToLeft;
    chevron->setPixmap(AppIcons::pixmap(rtl ? QStringLiteral("chevron_left") : QStringLiteral("chevron_right"),
                                        AppTheme::current()[ColorRole::onSurfaceVariant], 20, qApp->devicePixelRatio()));
}

// Either side widget may be null and is then left out. The subtitle label exists whenever the
// optional holds a string, even an empty one, so a caller that fills the text in later passes
// QString() and not nullopt.
AppCard* SchedEditParts::rowCard(QWidget* leading, const QString& title, const std::optional<QString>& subtitle, QWidget* trailing,
                                 std::function<void()> onTap, const QString& objectName, std::optional<QColor> outline) {
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    if (leading) row->addWidget(leading);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* titleLabel = plainLabel(title, TextStyles::titleMedium - 1, QFont::DemiBold);
    titleLabel->setObjectName(QStringLiteral("rowTitle"));
    alignToStart(titleLabel);
    texts->addWidget(titleLabel);
    if (subtitle) {
        QLabel* sub = plainLabel(*subtitle, TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant);
        sub->setObjectName(QStringLiteral("rowSubtitle"));
        alignToStart(sub);
        texts->addWidget(sub);
    }
    // The texts take all the spare width, which pushes the trailing widget and the chevron to the
    // end of the line.
    row->addLayout(texts, 1);
    if (trailing) row->addWidget(trailing);
    row->addWidget(chevron());
    auto* card = new AppCard(body, AppCard::Handlers{std::move(onTap), {}, {}}, QMargins(14, 12, 14, 12));
    card->setObjectName(objectName);
    if (outline) card->setBorder(QPen(*outline, 1.5));
    return card;
}

QWidget* SchedEditParts::hint(const QString& text, const QColor& colour, const QString& objectName) {
    auto* box = new QFrame;
    box->setObjectName(objectName);
    // The rule names the box because QLabel is itself a QFrame: a bare QFrame selector would also
    // give the symbol and the text inside their own tint and rounded corners.
    box->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border-radius: 12px; }").arg(objectName, withOpacity(colour, 0.12).name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    row->addWidget(symbol(QStringLiteral("warning"), colour, 20));
    QLabel* label = new QLabel(text);
    // Plain text keeps markup characters in the message from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QStringLiteral("hintText"));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    label->setWordWrap(true);
    row->addWidget(label, 1);
    return box;
}

// Both functions are called without a test, so neither may be empty. The fixed size policy keeps
// the pill as wide as its text when the layout around it has room to spare.
QWidget* SchedEditParts::timePill(const QString& text, const QString& objectName, std::function<void()> onTap, std::function<void()> onRemove) {
    const ColorScheme& s = AppTheme::current();
    auto* pill = new QWidget;
    pill->setObjectName(objectName);
    pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(pill);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* main = new QToolButton(pill);
    main->setObjectName(QStringLiteral("pillText"));
    main->setText(text);
    main->setIcon(QIcon(AppIcons::pixmap(QStringLiteral("schedule"), s[ColorRole::primary], 16, qApp->devicePixelRatio())));
    main->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    main->setStyleSheet(QStringLiteral("QToolButton { background: %1; color: %2; font-weight: bold; font-family: monospace; border-radius: 14px; padding: 4px 8px; }")
                            .arg(withOpacity(s[ColorRole::primary], 0.12).name(QColor::HexArgb), s[ColorRole::primary].name()));
    QObject::connect(main, &QToolButton::clicked, pill, [onTap] { onTap(); });
    auto* remove = new QToolButton(pill);
    remove->setObjectName(QStringLiteral("pillRemove"));
    remove->setText(QStringLiteral("×"));
    // A namespace has no tr(), so the translation context is named by hand. The accessible name
    // gives screen readers a word in place of the bare multiplication sign.
    remove->setAccessibleName(QCoreApplication::translate("SchedEditV", "Remove"));
    remove->setAutoRaise(true);
    QObject::connect(remove, &QToolButton::clicked, pill, [onRemove] { onRemove(); });
    row->addWidget(main);
    row->addWidget(remove);
    return pill;
}

AppButton* SchedEditParts::addRowButton(const QString& label, const QString& objectName, std::function<void()> onPress) {
    auto* button = new AppButton(label, std::move(onPress), AppButtonVariant::secondary, QStringLiteral("add"), true);
    button->setObjectName(objectName);
    return button;
}

QLabel* SchedEditParts::muted(const QString& text, const QString& objectName) {
    QLabel* label = plainLabel(text, TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    return label;
}
