#pragma once

// The editor of one output step of a schedule: how long the command stays applied, how long after
// the schedule's start it is applied, and the command (On or Off), with a preview that tells in
// numbered sentences what the step will do. It edits its own copy; "Save" hands the copy back and
// closes the page, leaving it any other way hands back nothing. It sends nothing to the module.

#include "models/schedule.h"
#include "platform/task.h"
#include "wids/in_place_setters.h"

#include <QStringList>
#include <QWidget>

class CScaffold;
class AppButton;
class QVBoxLayout;
struct RouteArgs;

// What the step editor is opened with by name (SchedOutputEditV::kName), handed over through the page
// link: the step and its output's name.
struct SchedOutputEditArgs {
    ZoneM step;
    QString outputName;
};

class SchedOutputEditV : public QWidget {
    Q_OBJECT
public:
    static inline const QString kName = QStringLiteral("SchedOutputEditV");

    // `onSave` gets the copy when the user saves (the page then closes).
    SchedOutputEditV(ZoneM step, QString outputName, std::function<void(ZoneM)> onSave, QWidget* parent = nullptr);
    // The page as the schedule editor opens it by name: what it handed over under the key (the id).
    static QWidget* fromRoute(const RouteArgs& args);
    // How the schedule editor opens it: `onResult` runs only when the user saves.
    static void open(const ZoneM& step, const QString& outputName, QObject* context, std::function<void(ZoneM)> onResult);

    const ZoneM& step() const { return copy_; }
    bool advancedExpanded() const { return expanded_; }
    // The preview's numbered sentences, in order.
    QStringList previewSteps() const;
    // The texts shown on the duration and delay rows.
    QString durationText() const;
    QString delayText() const;
    bool zeroDurationShown() const;
    AppButton* saveButton() const { return save_; }

    // What the rows and choices do.
    Task<> _onDuration();
    Task<> _onDelay();
    void setCommand(qint64 command);
    void toggleAdvanced();
    void save();

    // Total hours (at least two digits, not wrapped at 24), minutes and seconds; the readable text in
    // a right-to-left language.
    static QString formatDuration(qint64 seconds, bool rtl);

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    qint64 effectiveCommand() const { return copy_.cmd.value_or(1); }

    ZoneM copy_;
    QString name_;
    std::function<void(ZoneM)> onSave_;
    bool expanded_;
    CScaffold* scaffold_ = nullptr;
    AppButton* save_ = nullptr;
    // The texts of the rows drawn, set again on a language switch.
    InPlaceSetters texts_;
    QVBoxLayout* column_ = nullptr;
};
