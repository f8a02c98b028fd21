#pragma once

// dEditDuration: hours, minutes and seconds on three wheels in a sheet from the bottom edge.

#include "dialogs/dialog_card.h"
#include "platform/task.h"

#include <QString>

#include <chrono>
#include <optional>

class AppButton;
class QLabel;
class QVariantAnimation;

// One wheel: the values 0 to `maximum` in steps of one, the chosen one in the middle row with its
// neighbours above and below. The mouse wheel, a drag, a tap on a neighbour or the arrow keys turn it;
// it runs round from the last value to the first.
class DurationWheel : public QWidget {
    Q_OBJECT
public:
    DurationWheel(int maximum, int value, QWidget* parent = nullptr);
    int value() const { return value_; }
    void setValue(int value);
    // Turns by `steps` rows (negative: back).
    void turn(int steps);
    QSize sizeHint() const override { return {72, 5 * kRow}; }

    static constexpr int kRow = 34;

signals:
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int maximum_;
    int value_;
    std::optional<int> dragY_;
    bool dragged_ = false;
    int wheelRest_ = 0;
};

// The duration sheet: handle, header (timer, title, close cross), the read-out, the three wheels
// (always left to right), then "Zero" at the start and "Cancel" and "Confirm" at the end.
class DurationSheet : public DialogCard {
    Q_OBJECT
public:
    DurationSheet(std::chrono::seconds initial, const std::optional<QString>& title, QWidget* parent = nullptr);

    std::chrono::seconds value() const { return value_; }
    QLabel* readOut() const { return readOut_; }
    DurationWheel* hours() const { return hours_; }
    DurationWheel* minutes() const { return minutes_; }
    DurationWheel* seconds() const { return seconds_; }

    // "01:05:09": whole hours (not limited to 24), minutes and seconds, each at least two digits.
    static QString format(std::chrono::seconds value);

    static constexpr int kMaxWidth = 560;

private:
    void wheelTurned();

    std::chrono::seconds value_;
    QLabel* readOut_;
    DurationWheel* hours_;
    DurationWheel* minutes_;
    DurationWheel* seconds_;
};

// Asks for a duration starting at `initial`: the live value on "Confirm", zero on "Zero", none when
// the sheet was closed in any other way or there is no page to open it on yet. A starting value of a
// day or more is read out whole and returned unchanged unless a wheel is turned (the hour wheel
// reaches 23).
Task<std::optional<std::chrono::seconds>> dEditDuration(std::chrono::seconds initial, std::optional<QString> title = std::nullopt);
