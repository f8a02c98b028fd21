#pragma once

#include <QPushButton>
#include <QString>

#include <functional>

enum class AppButtonVariant { primary, secondary, text };

// A filled, outlined or text button; with an icon before its label, beside it in either reading
// direction (on its right in Persian and Arabic). Without a press handler it is disabled.
class AppButton : public QPushButton {
    Q_OBJECT
public:
    AppButton(const QString& label, std::function<void()> onPressed, AppButtonVariant variant = AppButtonVariant::primary,
              const QString& icon = {}, bool fullWidth = false, QWidget* parent = nullptr);
    AppButtonVariant variant() const { return variant_; }
    // The name of the icon drawn before the label (empty without one).
    const QString& icon() const { return icon_; }
    // Another icon of the catalogue (a chevron that follows the reading direction).
    void setIconName(const QString& icon);
    void setOnPressed(std::function<void()> onPressed);
    QSize sizeHint() const override;
    // Where the icon and the label are drawn (empty without an icon).
    QRect iconRect() const;
    QRect labelRect() const;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();
    // The icon's and the label's places, centred together in the button's contents.
    std::pair<QRect, QRect> contentRects() const;
    std::function<void()> onPressed_;
    AppButtonVariant variant_;
    QString icon_;
};

// The save button at the foot of settings forms: 44 high, its own green, white bold label.
class CEButton : public QPushButton {
    Q_OBJECT
public:
    CEButton(const QString& label, std::function<void()> onPressed, QWidget* parent = nullptr);
    void setOnPressed(std::function<void()> onPressed);

private:
    std::function<void()> onPressed_;
};
