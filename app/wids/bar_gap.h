#pragma once

// A fixed gap between app-bar actions: the bar places its actions by their size hints.

#include <QSize>
#include <QWidget>

class BarGap : public QWidget {
public:
    explicit BarGap(int width, QWidget* parent = nullptr) : QWidget(parent), width_(width) { setFixedWidth(width); }
    QSize sizeHint() const override { return {width_, 1}; }

private:
    int width_;
};
