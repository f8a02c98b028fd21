#pragma once

// The alignment help of the level sensor: a looping 10 s drawing of the search for the best tilt
// (forward and back until the quality peaks, then left and right), two numbered steps and a note.
// With animations off the drawing stands still at 1.5 s; the loop runs only while the drawing can be seen.

#include <QPointF>
#include <QSize>
#include <QWidget>

#include <utility>

class QVariantAnimation;

// The keyframes of the 10 s loop; t in seconds.
struct AlignTimeline {
    // Smoothstep between the keys (time, value), held before the first and after the last.
    static double track(const QList<std::pair<double, double>>& keys, double t);
    // (left-right, forward-back) tilt; (0.75, 0.7) is the starting tilt, (0, 0) level.
    static std::pair<double, double> tilt(double t);
    // The quality shown at t (it lags the tilt by 0.4 s): 0, 20 … 100.
    static int quality(double t);
    // How many step markers are reached (1, 2 or 3).
    static int reached(double t);
    // Whether the guide arrow shows, and along which direction (true: forward-back).
    static bool arrowShown(double t) { return t >= 1 && t < 8.2; }
    static bool aligned(double t) { return t >= 8.2 && t < 9.6; }
    // The opacity of the whole drawing (below 1 only while it resets, lowest at 9.8 s).
    static double opacity(double t);
};

class SensorAlignAnimation : public QWidget {
    Q_OBJECT
public:
    explicit SensorAlignAnimation(QWidget* parent = nullptr);

    // The loop's position, 0 to 1.
    double progress() const { return progress_; }
    bool animating() const;
    QSize sizeHint() const override { return {300, 124}; }

    static constexpr QSize kBox{300, 124};

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void followAnimationSetting(bool run);

    QVariantAnimation* loop_;
    double progress_ = 0;
};

class QELvoAlignV : public QWidget {
    Q_OBJECT
public:
    explicit QELvoAlignV(QWidget* parent = nullptr);
    SensorAlignAnimation* animation() const { return animation_; }

private:
    SensorAlignAnimation* animation_;
};
