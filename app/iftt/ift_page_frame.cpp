/*
 * Supplies the building blocks of rule pages: the page shell with its optional Save action, a
 * tinted preview card, labels and input fields. Nothing is kept between calls. A label from
 * errorLabel starts hidden and is shown through setError, phoneField is filteredField with more
 * characters let in, and readSeconds turns typed text into a checked number.
 */
#include "iftt/ift_page_frame.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "wids/adaptive.h"
#include "wids/app_button.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/page_frame.h"
#include "wids/plain_label.h"
#include "wids/text_bounds.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <limits>

IftPageFrame IftPageFrame::build(QWidget* page, const QString& title, std::function<void()> onSave, QMargins margins, int spacing) {
    IftPageFrame frame;
    QList<QWidget*> actions;
    // An empty function leaves `save` null and the action list empty, so test `save` before using
    // it.
    if (onSave) {
        frame.save = new AppButton(tr("Save"), std::move(onSave), AppButtonVariant::text, QStringLiteral("check"));
        frame.save->setObjectName(QStringLiteral("thenSave"));
        actions.append(frame.save);
    }
    const PageFrame::Built built = PageFrame::build(page, title, actions, margins, spacing, std::array<double, 3>{840, 1080, 1160});
    frame.scaffold = built.scaffold;
    frame.column = built.column;
    return frame;
}

// `body` must not be null: it receives the layout that already holds the header, so what the page
// adds lands below it. The theme colours are read once, when the card is built.
QWidget* IftPageFrame::previewCard(const QString& icon, const QString& header, QVBoxLayout** body) {
    const ColorScheme& scheme = AppTheme::current();
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("thenPreview"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The selector must match the object name set above; it keeps the background off the child
    // labels. HexArgb carries the alpha, which the default colour name drops.
    card->setStyleSheet(QStringLiteral("QWidget#thenPreview { background: %1; border-radius: 16px; }")
                            .arg(withOpacity(scheme[ColorRole::primary], 0.10).name(QColor::HexArgb)));
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(16, 14, 16, 14);
    rows->setSpacing(6);
    auto* top = new QHBoxLayout;
    auto* glyph = new QLabel;
    glyph->setObjectName(QStringLiteral("thenPreviewIcon"));
    glyph->setPixmap(AppIcons::pixmap(icon, scheme[ColorRole::primary], 24));
    top->addWidget(glyph);
    top->addWidget(plainLabel(header, TextStyles::bodySmall, QFont::Bold, ColorRole::primary), 1);
    rows->addLayout(top);
    *body = rows;
    return card;
}

QLabel* IftPageFrame::sectionLabel(const QString& text) { return plainLabel(text, TextStyles::bodyMedium, QFont::Bold); }

QLabel* IftPageFrame::errorLabel(const QString& objectName) {
    QLabel* label = plainLabel(QString(), TextStyles::bodySmall, QFont::Normal, ColorRole::error);
    label->setObjectName(objectName);
    label->hide();
    return label;
}

void IftPageFrame::setError(QLabel* label, const QString& text) {
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

QLineEdit* IftPageFrame::filteredField(const QString& objectName, const QString& allowed) {
    auto* field = new QLineEdit;
    boundTextField(field, TextBounds::shortText);
    field->setObjectName(objectName);
    field->setLayoutDirection(Qt::LeftToRight);
    // Digits 0 to 9 are kept whatever `allowed` holds, so callers list only the extra characters.
    QObject::connect(field, &QLineEdit::textChanged, field, [field, allowed](const QString& text) {
        QString kept;
        for (QChar c : text)
            if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (!allowed.isEmpty() && allowed.contains(c))) kept.append(c);
        // setText emits textChanged again, but the nested call finds nothing to drop and ends
        // there. It also moves the cursor to the end, so the place is worked out first: an "a"
        // typed in the middle of "1234" leaves the cursor at 3, one character goes, and it returns
        // to 2.
        if (kept != text) {
            const int cursor = field->cursorPosition() - int(text.size() - kept.size());
            field->setText(kept);
            field->setCursorPosition(std::max(0, cursor));
        }
    });
    return field;
}

IftPageFrame::Seconds IftPageFrame::readSeconds(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return {};
    bool ok = false;
    // Parsed in 64 bits so that the range test sees the real value: 2147483647 passes, while
    // 2147483648 and -1 come back invalid with no value.
    const qint64 value = trimmed.toLongLong(&ok);
    // The module counts seconds in a signed 32-bit number: a larger one would be cut, not kept.
    if (!ok || value < 0 || value > std::numeric_limits<qint32>::max()) return {std::nullopt, false};
    return {value, true};
}

QLabel* IftPageFrame::previewNumber(const QString& objectName, int pixelSize) {
    QLabel* number = plainLabel(QString(), pixelSize, QFont::Bold);
    number->setObjectName(objectName);
    // setFont replaces the whole font, so weight and size are set again here.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setBold(true);
    font.setPixelSize(pixelSize);
    number->setFont(font);
    number->setLayoutDirection(Qt::LeftToRight);
    return number;
}

QLineEdit* IftPageFrame::phoneField(const QString& objectName, const QString& text) {
    QLineEdit* field = filteredField(objectName, QStringLiteral(" +-()"));
    field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    field->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    field->setPlaceholderText(QStringLiteral("+1 555 123 4567"));
    field->addAction(AppIcons::icon(QStringLiteral("call"), AppTheme::current()[ColorRole::onSurfaceVariant]), QLineEdit::LeadingPosition);
    // Set after the filter is connected, so a stored number is filtered too: "+1.555" becomes
    // "+1555".
    field->setText(text);
    return field;
}

