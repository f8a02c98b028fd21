#pragma once

// One choice of a set (a chip of a list of choices, a pill of a segmented row) that shows whether it
// is the chosen one: outlined on the surface while it is not; tinted with its accent and outlined in
// it, its label bold, while it is. The set decides which one is chosen (setChecked); a click on the
// chosen one leaves it chosen. Follows the theme when the palette changes.

#include "theme/app_theme.h"
#include "theme/color_scheme.h"

#include <QEvent>
#include <QPushButton>

class ChoiceButton : public QPushButton {
public:
    explicit ChoiceButton(const QString& label, ColorRole accent = ColorRole::primary, QWidget* parent = nullptr)
        : QPushButton(label, parent), accent_(accent) {
        setCheckable(true);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        restyle();
    }
    ColorRole accent() const { return accent_; }

    // The look of a chosen and of an unchosen one in `scheme`, for the style sheet and for tests.
    static QColor chosenFill(const ColorScheme& scheme, ColorRole accent) { return withOpacity(scheme[accent], 0.16); }

protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::PaletteChange) restyle();
        QPushButton::changeEvent(event);
    }
    // The set keeps its choice: a click on the chosen one does not unchoose it.
    void nextCheckState() override {
        if (!isChecked()) setChecked(true);
    }

private:
    void restyle() {
        const ColorScheme& s = AppTheme::current();
        const QString sheet =
            QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %2; border-radius: 18px;"
                           " padding: 8px 14px; font-weight: 500; }"
                           "QPushButton:hover { background: %3; }"
                           "QPushButton:checked { background: %4; color: %1; border: 2px solid %5; padding: 7px 13px; font-weight: 700; }"
                           "QPushButton:focus { border: 2px solid %6; padding: 7px 13px; }"
                           "QPushButton:disabled { color: %7; border-color: %7; }")
                .arg(s[ColorRole::onSurface].name(), s[ColorRole::outline].name(), withOpacity(s[ColorRole::onSurface], 0.06).name(QColor::HexArgb),
                     chosenFill(s, accent_).name(QColor::HexArgb), s[accent_].name(), s[ColorRole::primary].name(),
                     withOpacity(s[ColorRole::onSurface], 0.38).name(QColor::HexArgb));
        if (sheet != styleSheet()) setStyleSheet(sheet);
    }

    ColorRole accent_;
};
