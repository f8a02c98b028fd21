#pragma once

#include <QColor>
#include <QMargins>
#include <QPen>
#include <QWidget>

#include <functional>
#include <optional>

// A card with corners of radius 16: the child inside the inner padding; the whole card (inside the
// outer margin) one tap target reporting tap-down, tap and long press. A card with a tap or a long
// press is a stop of the Tab chain and taps on Space, Enter and Return (a card with only a long press
// runs that). The desktop's long press is also the right click and the menu key.
class AppCard : public QWidget {
    Q_OBJECT
public:
    struct Handlers {
        std::function<void()> onTap;
        std::function<void()> onLongPress;
        std::function<void()> onTapDown;
    };
    explicit AppCard(QWidget* child, Handlers handlers = {}, QMargins padding = {16, 16, 16, 16}, QMargins margin = {},
                     QWidget* parent = nullptr);
    // Replaces what the card does on tap-down, tap and long press.
    void setHandlers(Handlers handlers);
    // Default: the theme's card surface.
    void setFillColor(std::optional<QColor> color);
    // Default: none.
    void setBorder(std::optional<QPen> border);
    // The colour the card's face shows now: its fill, under the hover's veil while hovered.
    QColor faceColor() const;
    // What `widget` has behind it when it lies on the face of its nearest enclosing card with nothing
    // between them that paints a background of its own: the card's face colour, if that is opaque. Lets
    // an animated widget paint its own background and repaint alone.
    static std::optional<QColor> faceBehind(const QWidget* widget);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRectF cardRect() const;
    bool veiled() const;
    void followHandlers();
    Handlers handlers_;
    QMargins margin_;
    std::optional<QColor> fill_;
    std::optional<QPen> border_;
    qint64 pressedAt_ = -1;
    bool hovered_ = false;
};
