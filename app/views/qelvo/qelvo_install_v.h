#pragma once

// The live installation check of a level sensor: the distance it reads now, its signal quality and
// the steadiness of the reading over 30 s, the findings with advice, the editor of the tank's full
// (F) and empty (E) distances, and the preparation of an installation report for a new support
// request. Its readings come from QelvoInstallFeed; minimising or hiding the window pauses the feed,
// showing it again resumes it.

#include "models/module_vm.h"
#include "models/sensor_config.h"
#include "platform/completion.h"
#include "platform/task.h"
#include "services/qelvo_findings.h"
#include "views/qelvo/qelvo_install_diagrams.h"
#include "views/qelvo/qelvo_install_feed.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class DeviceLinkStatus;
class CScaffold;

class QScrollArea;
class QVBoxLayout;

class QELvoInstallV : public QWidget {
    Q_OBJECT
public:
    using OnTankSaved = std::function<void(double full, double empty)>;

    QELvoInstallV(ModuleVM module, qint64 sensorId, std::optional<qint64> tankType, OnTankSaved onTankSaved = {},
                  QWidget* parent = nullptr);
    ~QELvoInstallV() override;

    QelvoInstallFeed* feed() const { return feed_; }
    LiveTankDiagram* diagram() const { return diagram_; }

    // What one rebuild derives from the feed.
    struct View {
        bool statusOk = false;
        bool near = false;
        std::optional<double> shownDistance;
        std::optional<double> shownPercent;
        std::optional<double> shownVolume;
        std::optional<int> quality;
        QList<QelvoInstallFinding> errors;
        QList<QelvoInstallFinding> warnings;
        std::optional<double> spread;
    };
    View view() const;

    // The texts as shown: the distance ("1.25 m" or "—"), the stability ("±2.5 cm" or "—"), the level
    // and volume handed to the tank drawing.
    QString distanceText() const;
    QString stabilityText() const;
    std::optional<QString> levelText() const;
    std::optional<QString> volumeText() const;
    // Which parts the page shows now.
    bool showsLookupCard() const;
    bool showsWarningsCard() const;
    bool showsTip() const;
    // The LoRa note: none, the watch-ended note with "Keep live readings", or the old-firmware note.
    enum class LoraNote { none, watchEnded, oldFirmware };
    LoraNote loraNote() const;
    // Whether F and E can be edited now.
    bool limitsEditable() const;

    // A typed distance in metres (read as QelvoNumberText::parse reads it) above 0.
    static std::optional<double> _parseMeters(const QString& text);
    // The dialog's check of a typed value against the other stored distance; none when it is fine.
    static std::optional<QString> _limitError(const QString& text, bool isFull, double other);

    Task<> _editDistance(bool isFull);
    Task<> _saveTank(double empty, double full);
    bool saving() const { return saving_; }

    // The report preparation.
    void _openReportPrep();
    void _closeReportPrep();
    bool reportPrepOpen() const { return reportPrepOpen_; }
    // The readiness items as (text, done); the confirmation texts with their ticks.
    QList<QPair<QString, bool>> readiness() const;
    QList<QPair<QString, bool>> confirmations() const;
    void setConfirmed(int index, bool on);
    bool canContinueReport() const;
    Task<> _report();
    bool reporting() const { return reporting_; }

    void _showProblems();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void scheduleRebuild();
    // What decides the page's parts; the same parts are updated in place.
    QString shownRows(const View& v) const;
    void updateInPlace(const View& v);
    // The preparation card's countdown, done marks, ticks and Continue, where they stand.
    void updatePrepCard();
    std::function<void()> continueAction();
    LiveTankDiagram::Inputs diagramInputs(const View& v);
    QWidget* _readingCard(const View& v);
    // The card of the errors or of the warnings, without its findings' lines.
    QWidget* _findingsCard(bool errors);
    // Shows the findings of `v` in the two cards: a finding's line comes and goes alone, its text
    // changes in place, and a card shows while it has something to say.
    void syncFindings(const View& v);
    QWidget* _lookupCard();
    QWidget* _reportPrepCard(const View& v);
    void followWindow();

    QelvoInstallFeed* feed_;
    OnTankSaved onTankSaved_;
    DeviceLinkStatus* linkStatus_ = nullptr;  // the module's transport chips in the app bar
    CScaffold* scaffold_;
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QPointer<QWidget> window_;
    QPointer<QWidget> prepCard_;
    QPointer<QWidget> errorsCard_;
    QPointer<QWidget> warningsCard_;
    QPointer<LiveTankDiagram> diagram_;
    bool rebuildPending_ = false;
    QString drawnRows_;
    bool saving_ = false;
    bool reporting_ = false;
    bool covered_ = false;                     // another page stands over this one
    std::shared_ptr<Completion<>> uncovered_;  // completes when this page is on top again
    bool reportPrepOpen_ = false;
    bool confirmMounted_ = false;
    bool confirmCompared_ = false;
    bool confirmPowered_ = false;
};
