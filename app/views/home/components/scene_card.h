#pragma once

// The tile of one scene of a module: whether the outputs its switching steps set are in those states
// now (the scene is "active"), and its name. Screens that place it give it their own tap handling.

#include "models/module_vm.h"
#include "models/scene.h"
#include "services/commands_in_flight.h"

#include <QWidget>

class AppCard;
class AppIconAvatar;
class ElidedLabel;
class QVariantAnimation;

class WSceneCard : public QWidget {
    Q_OBJECT
public:
    WSceneCard(const SceneM& scene, const ModuleVM& module, QWidget* parent = nullptr);

    // True when the scene has switching steps (IR and RF sends do not count), the module has outputs,
    // and each switching step's output exists and holds the state the step sets.
    static bool sceneIsActive(const SceneM& scene, const ModuleVM& module);
    bool isActive() const { return active_; }

    // New data for the same tile.
    void setData(const SceneM& scene, const ModuleVM& module);
    QString title() const;
    AppCard* card() const { return card_; }
    // A run of this scene is on its way (the registry of commands in flight keeps it).
    bool isBusy() const;

    // The heights a tile is drawn at, whatever its width.
    static constexpr int kMinHeight = 70;
    static constexpr int kMaxHeight = 90;
    // In an unbounded row (no width given by the parent): w = clamp(window width / 2 - 16, 160, 260)
    // wide and clamp(w / 2, kMinHeight, kMaxHeight) high.
    static QSize unboundedSize(int windowWidth);
    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void showBusy();
    QString titleText() const;
    SceneM scene_;
    bool active_ = false;
    std::optional<CommandsInFlight::Item> item_;
    QWidget* busy_;
    AppCard* card_;
    AppIconAvatar* avatar_;
    ElidedLabel* title_;
    QVariantAnimation* scaleIn_;
};
