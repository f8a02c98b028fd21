#pragma once

// An indeterminate circular progress indicator, 40 by 40, spinning while it is shown.

#include <QColor>
#include <QWidget>

class QVariantAnimation;

class BusyIndicator : public QWidget {
    Q_OBJECT
public:
    explicit BusyIndicator(QWidget* parent = nullptr);
    // The start-up frame's primary green: the indicator is drawn before any theme exists.
    static inline const QColor kColor{0x23, 0x7a, 0x57};
    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* spin_;
    qreal angle_ = 0;
};
