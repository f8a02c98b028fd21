#pragma once

// Fixed vertical space in a form: no width, the given height.

#include <QWidget>

class WSpacer : public QWidget {
    Q_OBJECT
public:
    explicit WSpacer(int height, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {0, height_}; }

private:
    int height_;
};

WSpacer* AW_Spacer16();
WSpacer* AW_Spacer32();
