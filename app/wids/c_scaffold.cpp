/*
 * Stacks a page in two ways: the navigation column, app bar, body and bottom parts sit in nested
 * layouts inside one row widget, while the scrim, drawer, busy cover and floating button are
 * placed by hand above it. Showing, resizing or changing the panel runs relayout, which picks the
 * fixed column or the drawer and then calls placeOverlays for geometry and stacking. A slide
 * animation feeds placeDrawer between those calls. The setters for parts delete the previous
 * widget, and QPointer fields turn null if a part is destroyed elsewhere.
 */
#include "wids/c_scaffold.h"

#include "theme/app_theme.h"
#include "wids/busy_indicator.h"
#include "wids/c_app_bar2.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QVariantAnimation>

namespace detail_c_scaffold {

// A plain rectangle in a scheme colour, following the theme.
class Fill : public QWidget {
public:
    Fill(ColorRole role, QWidget* parent, double opacity = 1.0) : QWidget(parent), role_(role), opacity_(opacity) {}
    void setRole(ColorRole role) { role_ = role; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), withOpacity(AppTheme::current()[role_], opacity_));
    }

private:
    ColorRole role_;
    double opacity_;
};

// Takes every press, so nothing below it can be reached.
class Barrier : public QWidget {
public:
    // The attribute stops mouse events from travelling up to the parent widget, in addition to the
    // handlers that accept them.
    Barrier(QColor colour, QWidget* parent) : QWidget(parent), colour_(colour) { setAttribute(Qt::WA_NoMousePropagation); }
    std::function<void()> onTap;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), colour_);
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    // The tap acts on release, so the press is already swallowed here. Without a callback, as on
    // the busy cover, the release is simply consumed.
    void mouseReleaseEvent(QMouseEvent* event) override {
        event->accept();
        if (onTap) onTap();
    }
    void wheelEvent(QWheelEvent* event) override { event->accept(); }

private:
    QColor colour_;
};

}  // namespace detail_c_scaffold

// Sibling widgets stack in creation order, so the scrim, drawer and busy cover start out above the
// row. The scaffold itself has no layout: placeOverlays must size these children.
CScaffold::CScaffold(QWidget* parent)
    : QWidget(parent),
      row_(new QWidget(this)),
      panelBox_(new detail_c_scaffold::Fill(ColorRole::surface, row_)),
      divider_(new detail_c_scaffold::Fill(ColorRole::outlineVariant, row_)),
      main_(new QWidget(row_)),
      mainLayout_(new QVBoxLayout(main_)),
      bodyBox_(new QWidget(main_)),
      bodyLayout_(new QVBoxLayout(bodyBox_)),
      scrim_(new detail_c_scaffold::Barrier(QColor(0, 0, 0, 82), this)),
      drawer_(new detail_c_scaffold::Fill(ColorRole::surfaceContainerLow, this)),
      busy_(new detail_c_scaffold::Barrier(QColor(128, 128, 128, 77), this)),
      slide_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("cScaffold"));
    setAttribute(Qt::WA_StyledBackground, false);
    auto* row = new QHBoxLayout(row_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    panelBox_->setFixedWidth(kPanelWidth);
    new QVBoxLayout(panelBox_);
    panelBox_->layout()->setContentsMargins(0, 0, 0, 0);
    divider_->setFixedWidth(1);
    row->addWidget(panelBox_);
    row->addWidget(divider_);
    row->addWidget(main_, 1);
    mainLayout_->setContentsMargins(0, 0, 0, 0);
    mainLayout_->setSpacing(0);
    mainLayout_->addWidget(bodyBox_, 1);
    bodyLayout_->setContentsMargins(0, 0, 0, 0);
    panelBox_->hide();
    divider_->hide();

    drawer_->setObjectName(QStringLiteral("cscaffold-sliding-navigation"));
    new QVBoxLayout(drawer_);
    drawer_->layout()->setContentsMargins(0, 0, 0, 0);
    scrim_->hide();
    drawer_->hide();
    // The cast holds because the initializer list creates scrim_ as a Barrier; the field is typed
    // as a plain QWidget.
    static_cast<detail_c_scaffold::Barrier*>(scrim_)->onTap = [this] { closeNavigationPanel(); };

    busy_->setObjectName(QStringLiteral("cscaffold-busy"));
    auto* busyLayout = new QVBoxLayout(busy_);
    busyLayout->addWidget(new BusyIndicator(busy_), 0, Qt::AlignCenter);
    busy_->hide();

    slide_->setDuration(220);
    slide_->setEasingCurve(QEasingCurve::OutCubic);
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { placeDrawer(v.toDouble()); });
    // A slide that is stopped midway does not emit finished, so the drawer is hidden only after a
    // closing run reaches its end. The flag check keeps it shown after an opening run.
    connect(slide_, &QVariantAnimation::finished, this, [this] {
        if (!drawerOpen_) {
            drawer_->hide();
            scrim_->hide();
        }
    });
    connect(&AppTheme::notifier(), &AppTheme::changed, this, qOverload<>(&QWidget::update));
    relayout();
}

void CScaffold::setAppBar(CAppBar2* appBar) {
    delete appBar_;
    appBar_ = appBar;
    if (appBar) mainLayout_->insertWidget(0, appBar);
    // A bar set after setGradient takes over the current state here; setGradient itself updates a
    // bar that is already present.
    if (appBar) appBar->setTransparent(gradient_);
}

void CScaffold::setBody(QWidget* body) {
    delete body_;
    body_ = body;
    if (body) bodyLayout_->addWidget(body);
}

void CScaffold::setBodyPadding(QMargins padding) { bodyLayout_->setContentsMargins(padding); }

void CScaffold::setBottomArea(QWidget* area) {
    delete bottomArea_;
    bottomArea_ = area;
    // Inserting right after the body keeps the area above the bottom bar whichever is set first.
    // With an app bar at index 0 and the body at 1, the area goes in at 2 and pushes a bottom bar
    // to 3.
    if (area) mainLayout_->insertWidget(mainLayout_->indexOf(bodyBox_) + 1, area);
}

void CScaffold::setBottomBar(QWidget* bar) {
    delete bottomBar_;
    bottomBar_ = bar;
    if (bar) mainLayout_->addWidget(bar);
}

void CScaffold::setFloatingActionButton(QWidget* button) {
    delete fab_;
    fab_ = button;
    if (button) {
        button->setParent(this);
        button->show();
        placeOverlays();
    }
}

QWidget* CScaffold::navigationPanelHost() const { return panelBox_; }

void CScaffold::setNavigationPanel(QWidget* panel) {
    delete panel_;
    panel_ = panel;
    if (panel && !isVisible()) {
        // Held hidden in the fixed column until the scaffold is shown (relayout): on a wide window it
        // stays there, so it is styled once, rows and all, instead of once more when it is placed.
        panelBox_->layout()->addWidget(panel);
        panel->hide();
    }
    // For a shown scaffold this moves the panel into the column or the drawer; with a null panel
    // it closes the drawer and hides the column.
    relayout();
}

void CScaffold::setBackgroundColor(std::optional<QColor> color) {
    background_ = color;
    update();
}

void CScaffold::setGradient(bool gradient) {
    gradient_ = gradient;
    if (appBar_) appBar_->setTransparent(gradient);
    update();
}

void CScaffold::setLoading(bool loading) {
    loading_ = loading;
    busy_->setVisible(loading);
    if (loading) busy_->raise();
}

// Uses the width class stored by the last relayout, not the current width.
bool CScaffold::hasFixedPanel() const { return wide_ && panel_; }

void CScaffold::openNavigationPanel() {
    // Without a panel there is nothing to slide in, and a fixed panel is already in view. A
    // repeated call must not restart the slide.
    if (!panel_ || hasFixedPanel() || drawerOpen_) return;
    drawerOpen_ = true;
    scrim_->show();
    drawer_->show();
    // The order matters: the scrim covers the page, the drawer lies over the scrim, and a busy
    // cover stays above both so that loading still blocks input.
    scrim_->raise();
    drawer_->raise();
    if (loading_) busy_->raise();
    slide_->stop();
    slide_->setStartValue(0.0);
    slide_->setEndValue(1.0);
    slide_->start();
}

void CScaffold::closeNavigationPanel() {
    if (!drawerOpen_) return;
    drawerOpen_ = false;
    slide_->stop();
    slide_->setStartValue(1.0);
    slide_->setEndValue(0.0);
    slide_->start();
}

void CScaffold::relayout() {
    const bool wide = width() >= kWide;
    wide_ = wide;
    const bool fixed = wide && panel_;
    row_->setObjectName(fixed ? QStringLiteral("cscaffold-permanent-navigation") : QStringLiteral("cscaffold-content"));
    // The panel goes to its place once the scaffold is shown: before, its width is not the window's (a
    // page is built before it is placed), and a panel placed in the sliding drawer then would move to the
    // fixed column on placing, styled anew, rows and all.
    if (panel_ && isVisible()) {
        QWidget* home = fixed ? panelBox_ : drawer_;
        // Adding the panel to the other layout also reparents it; the parent check avoids that,
        // and the new styling it brings, on every resize.
        if (panel_->parentWidget() != home) home->layout()->addWidget(panel_);
        // Undoes the hiding done by setNavigationPanel before the first show.
        if (panel_->isHidden()) panel_->show();
    }
    panelBox_->setVisible(fixed);
    divider_->setVisible(fixed);
    // Widening the window past the limit while the drawer is open shuts it at once, without a
    // slide, since the panel has just moved to the column.
    if (fixed || !panel_) {
        drawerOpen_ = false;
        slide_->stop();
        drawer_->hide();
        scrim_->hide();
    }
    placeOverlays();
}

void CScaffold::placeDrawer(double openness) {
    // At most 304 wide, and at least 56 of the page stays uncovered: a scaffold 320 wide gives
    // 264, one 400 wide gives 304. Openness 0 puts the 264 drawer at x -264, 0.5 at -132 and 1 at
    // 0; visualRect mirrors this for right-to-left.
    const int w = std::min(kPanelWidth + 24, std::max(0, width() - 56));
    const int x = static_cast<int>(-w + openness * w);
    drawer_->setGeometry(QStyle::visualRect(layoutDirection(), rect(), QRect(x, 0, w, height())));
    scrim_->setGeometry(rect());
}

void CScaffold::placeOverlays() {
    row_->setGeometry(rect());
    // Only the two end positions are set here; a slide still running places the drawer again on
    // its next step.
    placeDrawer(drawerOpen_ ? 1.0 : 0.0);
    busy_->setGeometry(rect());
    if (fab_) {
        const QSize size = fab_->sizeHint();
        const int bottom = bottomBar_ ? bottomBar_->height() : 0;
        // Keeps 16 from the end edge and from the bottom bar. In a 400 by 800 scaffold with a 60
        // high bar, a 56 square button lands at x 328, y 668, or x 16 when mirrored.
        const QRect r(width() - size.width() - 16, height() - bottom - size.height() - 16, size.width(), size.height());
        fab_->setGeometry(QStyle::visualRect(layoutDirection(), rect(), r));
        fab_->raise();
    }
    // Raising the button put it above everything, so an open drawer and its scrim, then the busy
    // cover, are raised over it again.
    if (drawer_->isVisible()) {
        scrim_->raise();
        drawer_->raise();
    }
    if (loading_) busy_->raise();
}

void CScaffold::resizeEvent(QResizeEvent*) { relayout(); }

void CScaffold::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The widget already counts as visible here, so relayout can now place and show a panel that
    // was held back.
    relayout();
}

bool CScaffold::eventFilter(QObject* watched, QEvent* event) { return QWidget::eventFilter(watched, event); }

void CScaffold::changeEvent(QEvent* event) {
    // The box layouts mirror themselves; the hand-placed drawer and button need new geometry.
    if (event->type() == QEvent::LayoutDirectionChange) placeOverlays();
    QWidget::changeEvent(event);
}

void CScaffold::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const ColorScheme& s = AppTheme::current();
    // The gradient takes precedence over a colour given to setBackgroundColor, which is kept and
    // shows again once the gradient is off.
    if (gradient_) {
        // From the top-right corner to the bottom centre.
        QLinearGradient gradient(QPointF(width(), 0), QPointF(width() / 2.0, height()));
        gradient.setColorAt(0, AppSurfaces::pageTop(s));
        gradient.setColorAt(1, AppSurfaces::pageBottom(s));
        painter.fillRect(rect(), gradient);
    } else {
        painter.fillRect(rect(), background_.value_or(s[ColorRole::surface]));
    }
}
