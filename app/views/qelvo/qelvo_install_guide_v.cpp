/*
 * Builds the guide's pages as data, each a title, a text and a function that makes its drawing,
 * and hands them to one GuideWalkthrough that fills the widget. When the walkthrough ends it calls
 * back into finish(), where the mode chosen at construction decides between closing the page and
 * putting the live check in its place. The module, sensor id, tank type and save callback are kept
 * here just to be passed on to that check. The static open functions push the pages and fix the
 * mode.
 */
#include "views/qelvo/qelvo_install_guide_v.h"

#include "platform/navigator.h"
#include "views/qelvo/qelvo_align_v.h"
#include "views/qelvo/qelvo_guide_drawings.h"
#include "views/qelvo/qelvo_install_diagrams.h"
#include "views/qelvo/qelvo_install_v.h"
#include "wids/guide_walkthrough.h"

#include <QVBoxLayout>


QELvoInstallGuideV::QELvoInstallGuideV(ModuleVM module, qint64 sensorId, std::optional<qint64> tankType, OnTankSaved onTankSaved,
                                       bool startLive, QWidget* parent)
    : QWidget(parent),
      module_(std::move(module)),
      sensorId_(sensorId),
      tankType_(tankType),
      onTankSaved_(std::move(onTankSaved)),
      startLive_(startLive) {
    setObjectName(QStringLiteral("QELvoInstallGuideV"));
    QList<GuideStep> steps = {
        {tr("Try it before you install"),
         tr("+Power the device and point the sensor at a wall or the floor about half of its range away, for example 50 cm for a 1 m "
            "sensor.\n+Check that the distance shown makes sense.\n+Move the sensor and watch the distance and quality change, so you "
            "know how it behaves before it is on the tank."),
         [] { return new SensorTestDiagram(tr("half the range")); }},
        {tr("Choose the right spot"),
         tr("+Mount it where the beam reaches the liquid freely (1).\n-Not above the inlet stream (2).\n-Not near ladders, pipes, "
            "mixers, foam or the tank wall.\n-Never put two ultrasonic sensors in one tank."),
         [] { return new SensorLocationDiagram; }},
        {tr("Mount it straight and secure"),
         tr("+Mount it level, pointing straight down at the liquid.\n+Tighten the connector by hand only, never with a wrench or "
            "pliers.\n+Clamp the cable with some slack so it is never under tension.\n!The best time to mount it is when the tank is "
            "fairly low, so the alignment covers every level."),
         [] { return new SensorMountDiagram; }},
        {tr("Keep the display dry"),
         tr("+Install the display under cover, in an enclosure, in a dry and ventilated place.\n-If the display is not waterproof, "
            "never leave it in the rain.\n+Use the supplied power adapter.\nOptional, only if you use the relay output: leave 220 V "
            "wiring to an electrician."),
         [] { return new DisplayShelterDiagram; }},
        {tr("Enter the tank distances"),
         tr("F: from the sensor to the liquid when the tank is full.\nE: from the sensor to the liquid when the tank is empty.\n+F must "
            "be smaller than E. Enter both in meters in the sensor settings.\nExample: the sensor is 30 cm above the full level and "
            "the tank is 2 m deep, so F = 0.30 and E = 2.30."),
         [] {
             // The drawing uses the numbers of the example text, F = 0.30 and E = 2.30, so change
             // both together. A distance of 1.2 m lies between them: (2.3 - 1.2) / (2.3 - 0.3)
             // puts the liquid at 55 % of the usable depth.
             LiveTankDiagram::Inputs in;
             in.distanceM = 1.2;
             in.fullM = 0.3;
             in.emptyM = 2.3;
             return new LiveTankDiagram(in);
         }},
    };
    walkthrough_ = new GuideWalkthrough(tr("Installation guide"), steps, tr("Start live check"), [this] { finish(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(walkthrough_);
}

// Runs from the walkthrough's callback, which holds a plain pointer to this widget; the
// walkthrough sits in this widget's layout and so belongs to it.
void QELvoInstallGuideV::finish() {
    if (!startLive_) {
        Navigator::closePage(this);
        return;
    }
    // The members are copied into the check rather than moved, so this object stays whole until
    // the navigator has dealt with it.
    Navigator::replaceTop(new QELvoInstallV(module_, sensorId_, tankType_, onTankSaved_));
}

void QELvoInstallGuideV::openQelvoInstall(const ModuleVM& module, qint64 sensorId, std::optional<qint64> tankType,
                                          std::function<void(double full, double empty)> onTankSaved) {
    Navigator::pushPage(new QELvoInstallGuideV(module, sensorId, tankType, std::move(onTankSaved), true));
}

void QELvoInstallGuideV::openReadOnly(const ModuleVM& module, qint64 sensorId) {
    // The empty tank type and callback are never read in this mode, since finish() closes the page
    // before it reaches them.
    Navigator::pushPage(new QELvoInstallGuideV(module, sensorId, std::nullopt, {}, false));
}

void QELvoInstallGuideV::openAlign() { Navigator::pushPage(new QELvoAlignV); }
