#pragma once

// "Edit schedule": the full-screen editor of one schedule of one module. It edits its own copy (name,
// type, weekdays and start times, or period, first start and time ranges; output steps; resume after
// power loss; seasonal scaling; sensor conditions). "Save" checks the copy and hands it back to the
// list, which sends it; leaving any other way hands back nothing. While open it watches the module
// clock: the clock strip shows when the clock needs attention, and the page redraws by itself the
// moment the last reading turns stale.
//
// Output steps and sensor conditions are addressed by their position in the lists, never by output id
// or by value: two steps on one output, or two equal conditions, are edited and removed on their own.

#include "models/module_vm.h"
#include "models/schedule.h"
#include "platform/clock.h"
#include "platform/task.h"
#include "utils/refresh_notifier.h"
#include "wids/in_place_setters.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <array>
#include <optional>
#include <tuple>
#include <utility>

class CScaffold;
class QLineEdit;
class QComboBox;
class AppButton;
class AppCard;
class QVBoxLayout;
class ScheduleClockRead;
class ScheduleClockStrip;
class ScheduleTimelinePreview;
struct RouteArgs;

enum class PeriodDisplayUnit { seconds = 0, minutes = 1, hours = 2, days = 3 };

class SchedEditV : public QWidget {
    Q_OBJECT
public:
    // `key` is the list's hand-back key (SchedEditLink).
    SchedEditV(ScheduleM schedule, ModuleVM module, QString key, QWidget* parent = nullptr);
    ~SchedEditV() override;
    // The page as the list opens it by name; null without a module or a schedule.
    static QWidget* fromRoute(const RouteArgs& args);

    static qint64 _periodMultiplier(PeriodDisplayUnit unit);
    // A period field's text: a whole number above 0 whose seconds (times `multiplier`) fit a signed
    // 32-bit number; anything else none.
    static std::optional<qint64> parsePeriodText(const QString& text, qint64 multiplier);
    // A condition value: a finite decimal number ("nan" and "inf" are not); anything else none.
    static std::optional<double> parseConditionValue(const QString& text);

    // State, for the sections and for tests.
    const ScheduleM& schedule() const { return schedule_; }
    const ModuleVM& module() const { return module_; }
    PeriodDisplayUnit periodUnit() const { return periodUnit_; }
    qint64 periodValue() const { return periodValue_; }
    std::array<qint64, 3> countdown() const { return {inDays_, inHours_, inMinutes_}; }
    const QDateTime& renderTime() const { return renderTime_; }
    bool refreshInFlight() const;
    bool expiryArmed() const;
    std::optional<qint64> nameBudget() const { return nameBudget_; }
    ScheduleClockStrip* strip() const { return strip_; }
    ScheduleTimelinePreview* timeline() const { return timeline_; }
    AppButton* saveButton() const { return save_; }
    QLineEdit* periodField() const { return periodField_; }
    QComboBox* periodUnitList() const { return periodUnitList_; }
    // A drawn part by its object name (null when not shown now).
    QWidget* part(const QString& name) const;
    // The countdown line and the first start as the card shows them ("—" when it never runs).
    QString countdownText() const;
    QString firstStartText() const;

    // What the sections report.
    Task<> _onEditName();
    void _onTypeChanged(SchedIntervalType type);
    void setWeekdays(const QList<bool>& days);
    Task<> _onAddStartTime();
    Task<> _onEditStartTime(int index);
    void removeStartTime(int index);
    void onPeriodValue(qint64 value);
    void onPeriodUnit(PeriodDisplayUnit unit);
    Task<> _onPickStartEpoch();
    Task<> _onUpsertRange(std::optional<int> index);
    void removeRange(int index);
    Task<> _onAddZone();
    void _onZoneTap(int position);
    Task<> removeZone(int position);
    void _onZoneReorder(int oldIndex, int newIndex);
    void setResumeAfterPowerLoss(bool on);
    Task<> _onSeasonalAdjustEdit();
    Task<> _onAddCondition();
    void removeCondition(int position);
    // Checks and, when nothing is wrong, hands the copy back and closes; true when it did.
    Task<bool> _onDone();
    Task<> _refreshClock();
    Task<> _syncClock();
    void onAppResumed();

    std::optional<qint64> _timelineStartSecondOfDay() const;
    QString _formatDuration(qint64 seconds) const;

protected:
    void changeEvent(QEvent* event) override;

private:
    // What the form shows of the module (the outputs' and sensors' names, the features it offers, the
    // clock strip): a refresh that leaves it as it is keeps the form and its focus as they are.
    struct ShownModule {
        QList<std::pair<qint64, std::optional<QString>>> outputs;
        QList<std::tuple<qint64, std::optional<QString>, std::optional<qint64>>> sensors;
        int schema = 0;
        bool powerLoss = false;
        std::optional<qint64> nameBudget;
        // The kind of clock strip: drawn, icon, action, tone (its texts are shown in place).
        std::tuple<bool, QString, int, int> strip;
        bool operator==(const ShownModule&) const = default;
    };
    ShownModule shownModule() const;
    void lookUpModule();
    void redraw();
    // The texts, the reading direction's chevrons, the clock strip and the timeline in the new language,
    // in the widgets drawn now: what the user edited, the focus and a press stay.
    void retranslate();
    // `card`'s title and subtitle made again on each change of language, its chevron turned anew.
    AppCard* inPlace(AppCard* card, std::function<QString()> title, std::function<QString()> subtitle = {});
    // A time pill's text made by `text` and its remove mark's name, now and on each change of language.
    QWidget* inPlacePill(QWidget* pill, std::function<QString()> text);
    // `button`'s accessible name made by `make`, now and on each change of language.
    void nameInPlace(QWidget* button, std::function<QString()> make);
    void _refreshIntervalState();
    void _scheduleClockExpiry();
    Task<bool> _validateWeeklyV0();
    QString outputName(qint64 outputId, bool emptyStays) const;

    // The sections.
    QWidget* nameCard();
    QWidget* typePicker();
    QWidget* dayChips();
    QWidget* startTimesEditor();
    QWidget* periodPicker();
    QWidget* startEpochCard();
    QWidget* rangeEditor();
    QWidget* outputsCard();
    QWidget* powerLossCard();
    QWidget* seasonalRow();
    QWidget* conditionsCard();

    ScheduleM schedule_;
    ModuleVM module_;
    QString key_;
    PeriodDisplayUnit periodUnit_ = PeriodDisplayUnit::days;
    qint64 periodValue_ = 1;
    qint64 inDays_ = 0;
    qint64 inHours_ = 0;
    qint64 inMinutes_ = 0;
    QDateTime renderTime_;
    std::optional<qint64> nameBudget_;
    ScheduleClockRead* clockRead_ = nullptr;
    ClockTimer expiry_;
    RefreshSubscription refresh_;

    CScaffold* scaffold_ = nullptr;
    AppButton* save_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QPointer<ScheduleClockStrip> strip_;
    ScheduleTimelinePreview* timeline_ = nullptr;   // kept across redraws (its scroll position too)
    QWidget* periodBox_ = nullptr;                  // kept across redraws (the text as typed)
    QLineEdit* periodField_ = nullptr;
    QComboBox* periodUnitList_ = nullptr;
    std::optional<qint64> shownPeriodValue_;
    std::optional<ShownModule> drawnModule_;
    InPlaceSetters texts_;  // the drawn form's texts; cleared whenever the form is drawn anew
};
