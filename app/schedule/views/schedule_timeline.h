#pragma once

// The preview of one run of a schedule: one lane per output step on a common compressed time axis
// (ScheduleTimelineLayout), in a horizontal scroll area whose bar stays visible while the lanes are
// wider than the view. Lanes belong to step positions, so two steps on one output are two lanes.

#include "models/module_vm.h"
#include "models/schedule.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QScrollArea;

using DurationFormatter = std::function<QString(qint64 seconds)>;

// One lane, 44 high: the track, the delay bar, the step's bar with its label and the time texts.
class ScheduleTimelineLane : public QWidget {
    Q_OBJECT
public:
    ScheduleTimelineLane(const ZoneM& step, QString label, double left, double barWidth, QStringList timeTexts, QColor colour,
                         std::function<void()> onTap, QWidget* parent = nullptr);

    QString label() const { return label_; }
    // The step's name and time texts again (a change of language), the lane and its focus kept.
    void setTexts(QString label, QStringList timeTexts);
    // The lane drawn again for another step, place or width, the lane and its focus kept.
    void reshape(const ZoneM& step, QString label, double left, double barWidth, QStringList timeTexts, QColor colour);
    // One text (centred) or two (start and end) under the bar.
    QStringList timeTexts() const { return texts_; }
    bool openEnded() const { return step_.duration == 0; }
    QColor colour() const { return colour_; }
    double barLeft() const { return left_; }
    double barWidth() const { return width_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ZoneM step_;
    QString label_;
    double left_;
    double width_;
    QStringList texts_;
    QColor colour_;
    std::function<void()> onTap_;
};

// The card: header (timeline symbol, "Timing", the total) and the scrolling lanes.
class ScheduleTimelinePreview : public QWidget {
    Q_OBJECT
public:
    ScheduleTimelinePreview(QWidget* parent = nullptr);

    // Redraws with the steps; `clockBase` is the second of the day the schedule starts at, if known.
    // `onTap` gets the step's position.
    void setSteps(QList<ZoneM> steps, ModuleVM module, std::optional<qint64> clockBase, DurationFormatter format,
                  std::function<void(int)> onTap);

    QString totalText() const;
    QList<ScheduleTimelineLane*> lanes() const;
    QScrollArea* scrollArea() const { return scroll_; }

    // "23:50:00", "+1d 00:10:00"; without a clock base the formatter's text.
    static QString clockLabel(qint64 seconds, std::optional<qint64> clockBase, const DurationFormatter& format);
    // Lanes under 190 wide, and open-ended ones, show one text.
    static constexpr double kTwoTextsWidth = 190;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void relayout();
    // The title, the total and every lane's texts in the language and direction of the moment.
    void retranslate();
    QString total() const;
    QString laneLabel(const ZoneM& step) const;
    QStringList laneTimes(const ZoneM& step, double barWidth) const;

    QList<ZoneM> steps_;
    ModuleVM module_;
    std::optional<qint64> clockBase_;
    DurationFormatter format_;
    std::function<void(int)> onTap_;
    QLabel* title_;
    QLabel* total_;
    QScrollArea* scroll_;
    QWidget* area_;
    int laidOutFor_ = -1;
};
