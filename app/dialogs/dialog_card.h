#pragma once

// The parts the app's dialogs are drawn from: the rounded card itself and the circular icon badge at
// the head of a dialog.

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;

#include "theme/color_scheme.h"

// A card in a surface colour of the theme (the high surface container unless told) with rounded
// corners (only the top ones for a sheet from the bottom edge).
class DialogCard : public QWidget {
    Q_OBJECT
public:
    explicit DialogCard(int radius, bool topCornersOnly = false, QWidget* parent = nullptr, ColorRole fill = ColorRole::surfaceContainerHigh);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int radius_;
    bool topOnly_;
    ColorRole fill_;
};

// A circle tinted with `accent` holding the symbol `icon` in that colour.
class DialogBadge : public QWidget {
    Q_OBJECT
public:
    DialogBadge(const QString& icon, const QColor& accent, int diameter, int iconSize, QWidget* parent = nullptr);
    QString icon() const { return icon_; }
    QColor accent() const { return accent_; }
    QSize sizeHint() const override { return {diameter_, diameter_}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString icon_;
    QColor accent_;
    int diameter_;
    int iconSize_;
};

// A bold title label of a dialog (plain text: callers pass module and user texts).
QLabel* dialogTitleLabel(const QString& text, int pixelSize);
// The close cross of a dialog's header; it dismisses the dialog it sits in.
QWidget* dialogCloseButton();
