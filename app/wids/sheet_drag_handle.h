#pragma once

// The grip at the top of a bottom sheet: a 32 × 4 rounded bar in the muted text colour, centred in a
// strip 20 high ("sheetDragHandle").

#include <QWidget>

class SheetDragHandle : public QWidget {
    Q_OBJECT
public:
    explicit SheetDragHandle(QWidget* parent = nullptr);

    static constexpr int kHeight = 20;
    static constexpr int kBarWidth = 32;
    static constexpr int kBarHeight = 4;

protected:
    void paintEvent(QPaintEvent* event) override;
};
