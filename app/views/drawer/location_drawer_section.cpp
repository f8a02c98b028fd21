/*
 * Builds the drawer's location block from a copy of the preferences taken at construction: a
 * header with two buttons over one tappable row per scope. Taps, key presses and menu choices
 * leave through the functions in actions_, and no code here changes preferences_, so a new
 * selection or order shows only in a newly built section. The texts are registered in texts_ as
 * functions, which a language change runs again on the same widgets. Sorting takes one step more:
 * the menu is awaited in a coroutine and its answer goes through chooseSortItem, which also serves
 * callers that bypass the menu.
 */
#include "views/drawer/location_drawer_section.h"
#include "platform/page_guard.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/utils.h"
#include "views/home/home_location_labels.h"
#include "wids/in_place_setters.h"
#include "wids/key_activation.h"
#include "wids/plain_label.h"
#include "wids/tap_release.h"
#include "wids/value_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace detail_location_drawer_section {

// One scope row: icon, label, and on the current one a check mark on a tinted background.
class ScopeRow : public QWidget {
public:
    // Whether the row is current is fixed for its life: icon color, font weight, text color and
    // check mark are all settled here. onTap is called without a test, so it must hold a function.
    ScopeRow(const QString& icon, const QString& label, bool current, std::function<void()> onTap) : current_(current), onTap_(std::move(onTap)) {
        const ColorScheme& s = AppTheme::current();
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(12);
        auto* glyph = new QLabel;
        glyph->setPixmap(AppIcons::pixmap(icon, current ? s[ColorRole::primary] : s[ColorRole::onSurfaceVariant], 22, devicePixelRatioF()));
        row->addWidget(glyph);
        text_ = plainLabel(label, TextStyles::bodyMedium + 1, current ? QFont::DemiBold : QFont::Normal,
                                  current ? ColorRole::primary : ColorRole::onSurface, false);
        text_->setObjectName(QStringLiteral("scopeLabel"));
        alignToStart(text_);
        // The stretch gives the label all spare width, which keeps the check mark at the far end
        // of the row.
        row->addWidget(text_, 1);
        if (current) {
            auto* check = new QLabel;
            check->setObjectName(QStringLiteral("scopeCheck"));
            check->setPixmap(AppIcons::pixmap(QStringLiteral("check"), s[ColorRole::primary], 20, devicePixelRatioF()));
            row->addWidget(check);
        }
        setCursor(Qt::PointingHandCursor);
        // Keys run the same function as a tap, so the row can be used without a mouse.
        enableKeyActivation(this, [this] { onTap_(); }, 12);
    }
    bool isCurrent() const { return current_; }
    QLabel* label() const { return text_; }

protected:
    // Rows that are not current paint nothing of their own. The tint is pulled in by one pixel at
    // top and bottom, so in a row 40 high it covers 1 to 39 and does not touch its neighbors.
    void paintEvent(QPaintEvent*) override {
        if (!current_) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(AppTheme::current()[ColorRole::primary], 0.12));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0, 1, 0, -1), 12, 12);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (isTapRelease(*this, *event)) onTap_();
    }

private:
    bool current_;
    std::function<void()> onTap_;
    QLabel* text_;
};

// The tip is taken as a function, not as text, so that texts can ask for it again in the new
// language. It also becomes the accessible name, because the button shows only an icon.
QToolButton* drawerIconButton(InPlaceSetters& texts, const QString& icon, std::function<QString()> tip, const QString& name) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setFixedSize(36, 36);
    button->setIcon(AppIcons::icon(icon, AppTheme::current()[ColorRole::onSurfaceVariant], 20));
    texts.with<QToolButton>(button, [tip = std::move(tip)](QToolButton* b) {
        b->setToolTip(tip());
        b->setAccessibleName(tip());
    });
    return button;
}

}  // namespace detail_location_drawer_section

LocationDrawerSection::LocationDrawerSection(HomeLocationsPrefs preferences, Actions actions, QWidget* parent)
    : QWidget(parent), preferences_(std::move(preferences)), actions_(std::move(actions)) {
    using namespace detail_location_drawer_section;
    setObjectName(QStringLiteral("drawer-location-section"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 4, 8, 4);
    column->setSpacing(2);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(8, 0, 0, 0);
    QLabel* title = plainLabel(QString(), TextStyles::bodyMedium, QFont::Bold, ColorRole::onSurfaceVariant, false);
    texts_.text(title, [] { return tr("Locations"); });
    alignToStart(title);
    header->addWidget(title, 1);
    sort_ = drawerIconButton(texts_, QStringLiteral("sort"), [] { return tr("Sort modules"); }, QStringLiteral("drawer-sort"));
    // A click handler cannot await the menu, so the task is handed to detach under a name of its
    // own.
    connect(sort_, &QToolButton::clicked, this, [this] { detach(openSortMenu(), "LocationDrawerSection::sort"); });
    header->addWidget(sort_);
    QToolButton* manage = drawerIconButton(texts_, QStringLiteral("settings"), [] { return tr("Manage locations"); }, QStringLiteral("drawer-manage-locations"));
    connect(manage, &QToolButton::clicked, this, [this] {
        // An action left unset makes the click do nothing; the other actions are tested in the
        // same way before their call.
        if (actions_.openLocationsManager) actions_.openLocationsManager();
    });
    header->addWidget(manage);
    // The title and both buttons were made without a parent. Adding the header to the section's
    // column makes them children of the section, which then owns them.
    column->addLayout(header);

    // The sort menu and chooseSortItem ask for this same effective id, so the highlighted row is
    // also the scope that sorting acts on.
    const QString current = preferences_.effectiveSelectedLocationId();
    QStringList scopes = {HomeLocationScope::all};
    // With locations a and b in that order the rows are all, a, b, unassigned; with no locations
    // the two fixed rows remain.
    for (const HomeLocation& location : preferences_.orderedLocations()) scopes.append(location.id());
    scopes.append(HomeLocationScope::unassigned);
    for (const QString& scope : scopes) {
        QString icon;
        // Only a real location has a filled variant for the current state. The two fixed scopes
        // keep one icon and show it by color, weight, check mark and tint.
        if (scope == HomeLocationScope::all) icon = QStringLiteral("apps");
        else if (scope == HomeLocationScope::unassigned) icon = QStringLiteral("location_off");
        else icon = scope == current ? QStringLiteral("location_on-fill") : QStringLiteral("location_on");
        // The scope is captured by value, since the loop variable is gone by the time of a tap.
        auto* row = new ScopeRow(icon, homeLocationScopeLabel(preferences_, scope), scope == current, [this, scope] {
            if (actions_.chooseScope) actions_.chooseScope(scope);
        });
        row->setObjectName(QStringLiteral("drawer-location-") + scope);
        // The label is worked out again from preferences_ on a language change, because the names
        // of the fixed scopes are translated too.
        texts_.text(row->label(), [this, scope] { return homeLocationScopeLabel(preferences_, scope); });
        column->addWidget(row);
    }
}

void LocationDrawerSection::changeEvent(QEvent* event) {
    // The rows stay, so a focused row and a press are kept.
    if (event->type() == QEvent::LanguageChange) texts_.apply();
    QWidget::changeEvent(event);
}

// "manualOrder" is a command, not a mode: it opens the order editor and returns before any mode is
// set. "manual" does not match it and goes on to setSortMode like "name", "type" and "status".
void LocationDrawerSection::chooseSortItem(const QString& value) {
    const QString scope = preferences_.effectiveSelectedLocationId();
    if (value == QLatin1String("manualOrder")) {
        if (actions_.openManualOrder) actions_.openManualOrder(scope);
        return;
    }
    // fromStored takes a JSON value, so the text is wrapped, not parsed: name becomes the JSON
    // string "name".
    if (actions_.setSortMode) actions_.setSortMode(scope, HomeLocationSortMode::fromStored(Json(value.toStdString())));
}

// The guard is made before the wait because the section can be destroyed while the menu is open.
// After the wait, members may be reached only through self, and only once it has been tested.
Task<> LocationDrawerSection::openSortMenu() {
    const PageGuard self(this);
    const ColorScheme& s = AppTheme::current();
    const HomeLocationSortMode mode = preferences_.sortModeForScope(preferences_.effectiveSelectedLocationId());
    const QColor ink = s[ColorRole::onSurface];
    QList<MenuEntry> entries;
    const std::pair<QString, HomeLocationSortMode> modes[] = {{tr("Manual"), HomeLocationSortMode::manual},
                                                              {tr("Name"), HomeLocationSortMode::name},
                                                              {tr("Type"), HomeLocationSortMode::type},
                                                              {tr("Status"), HomeLocationSortMode::status}};
    // Each entry carries its mode's text() as value, the form chooseSortItem turns back into a
    // mode. The mode in force gets the check icon, the other three the sort icon.
    for (const auto& [label, entry] : modes)
        entries.append(MenuEntry{label, entry.text(), AppIcons::icon(mode == entry ? QStringLiteral("check") : QStringLiteral("sort"), ink)});
    entries.append(MenuEntry{});
    entries.append(MenuEntry{tr("Edit manual order"), QStringLiteral("manualOrder"), AppIcons::icon(QStringLiteral("drag_indicator"), ink)});
    // The button's bottom left corner is mapped to window coordinates, so the menu opens right
    // below the button.
    const std::optional<QVariant> chosen = co_await Utils::show_menu(entries, self->sort_->mapTo(self->sort_->window(), self->sort_->rect().bottomLeft()));
    // Without a section or a choice there is nothing to apply, and the sort mode stays as it was.
    if (!self || !chosen) co_return;
    self->chooseSortItem(chosen->toString());
}
