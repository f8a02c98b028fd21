/*
 * Draws the tile of one scene: an avatar with the scene glyph, the title beside it and a spinner
 * while a run is on its way. The constructor builds the widgets, settles the first active state
 * and then hands over to setData, which also takes later data for the same tile. The spinner has a
 * second trigger, the registry of commands in flight, so it can come and go without new data. A
 * change of the active state plays a short scaling of the glyph.
 */
#include "views/home/components/scene_card.h"

#include "l10n/local_number.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "views/home/components/device_card.h"
#include "wids/app_card.h"
#include "wids/app_icon_avatar.h"
#include "wids/elided_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>

namespace detail_scene_card {

// The scene glyph on the avatar: the on-container colour when active, the primary colour at 55 %
// when not; a change scales the new look in.
class SceneAvatar : public AppIconAvatar {
public:
    SceneAvatar() : AppIconAvatar(QString(), SchemeTone::primary, false, true, true) {}
    double scale = 1;

protected:
    void paintEvent(QPaintEvent* event) override {
        AppIconAvatar::paintEvent(event);
        QPainter glyph(this);
        // Scales around the glyph's centre: at scale 0.5 the square from 9 to 33 is drawn from 15
        // to 27. Without the two moves it would grow out of the avatar's top left corner.
        glyph.translate(21, 21);
        glyph.scale(scale, scale);
        glyph.translate(-21, -21);
        const ColorScheme& s = AppTheme::current();
        const QColor colour = isActive() ? s[ColorRole::onPrimaryContainer] : withOpacity(s[ColorRole::primary], 0.55);
        glyph.drawPixmap(QRect(9, 9, 24, 24), AppIcons::pixmap(QStringLiteral("auto_awesome_motion"), colour, 24, devicePixelRatioF()));
    }
};

}  // namespace detail_scene_card

WSceneCard::WSceneCard(const SceneM& scene, const ModuleVM& module, QWidget* parent)
    : QWidget(parent), scaleIn_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("sceneCard"));
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    avatar_ = new detail_scene_card::SceneAvatar;
    title_ = new ElidedLabel(QString(), TextStyles::titleMedium, QFont::Bold, ColorRole::onSurface);
    title_->setObjectName(QStringLiteral("title"));
    layout->addWidget(avatar_);
    layout->addWidget(title_, 1);
    // A run of the scene on its way (sent from this card or any other tile) shows as a small spinner.
    busy_ = new _PendingIndicator;
    // Hidden explicitly, since Qt would otherwise show it together with the card.
    busy_->hide();
    layout->addWidget(busy_);
    connect(&CommandsInFlight::I(), &CommandsInFlight::changed, this, [this] { showBusy(); });
    card_ = new AppCard(row, {}, QMargins(12, 8, 12, 8));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card_);
    scaleIn_->setDuration(250);
    scaleIn_->setStartValue(0.0);
    scaleIn_->setEndValue(1.0);
    connect(scaleIn_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        // The cast holds because avatar_ is set only once, to the SceneAvatar made above.
        static_cast<detail_scene_card::SceneAvatar*>(avatar_)->scale = value.toDouble();
        avatar_->update();
    });
    // Settled before setData, which then finds no difference and plays no animation for a new
    // tile.
    active_ = sceneIsActive(scene, module);
    avatar_->setActive(active_);
    setData(scene, module);
}

bool WSceneCard::sceneIsActive(const SceneM& scene, const ModuleVM& module) {
    QList<SceneOutputM> switching;
    for (const SceneOutputM& step : scene.o)
        if (step.isSwitch()) switching.append(step);
    // all_of over an empty list is true, so a scene without switching steps has to be turned away
    // here.
    if (switching.isEmpty() || !module.douts || module.douts->isEmpty()) return false;
    return std::all_of(switching.begin(), switching.end(), [&module](const SceneOutputM& step) {
        if (!step.i) return false;
        const std::optional<ModuleDOut> output = module.getSwichById(*step.i);
        return output && step.v && output->state == *step.v;
    });
}

bool WSceneCard::isBusy() const {
    return item_.has_value() && CommandsInFlight::busy(*item_);
}

void WSceneCard::showBusy() {
    const bool busy = isBusy();
    // isVisibleTo(this) ignores whether the card itself is on screen; isVisible would be false for
    // each spinner in a hidden card.
    if (busy_->isVisibleTo(this) != busy) busy_->setVisible(busy);
}

void WSceneCard::setData(const SceneM& scene, const ModuleVM& module) {
    // A scene without a number leaves item_ empty and so is never busy. This comes before
    // showBusy, which reads item_.
    item_.reset();
    if (scene.i) item_ = CommandsInFlight::Item{module.mid, CommandsInFlight::Kind::scene, *scene.i};
    showBusy();
    const bool active = sceneIsActive(scene, module);
    if (active != active_) {
        active_ = active;
        avatar_->setActive(active);
        if (isVisible()) scaleIn_->start();
    }
    scene_ = scene;
    title_->setText(titleText());
}

// The scene's name, or its number in the current language when it has none.
QString WSceneCard::titleText() const {
    return scene_.n ? *scene_.n : tr("Scene %1").arg(scene_.i ? localNumber(*scene_.i) : QStringLiteral("null"));
}

void WSceneCard::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) title_->setText(titleText());
    QWidget::changeEvent(event);
}

QString WSceneCard::title() const { return title_->text(); }

QSize WSceneCard::unboundedSize(int windowWidth) {
    // A window 360 wide gives a tile of 164 by 82; one 1000 wide gives 484, cut to 260, and a
    // height of 130, cut to 90.
    const int w = std::clamp(windowWidth / 2 - 16, 160, 260);
    return {w, std::clamp(w / 2, kMinHeight, kMaxHeight)};
}

QSize WSceneCard::sizeHint() const {
    // A tile that is its own window passes 0, not its own width, and gets 160 by 80.
    const QWidget* w = window();
    return unboundedSize(w && w != this ? w->width() : 0);
}
