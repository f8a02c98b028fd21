#pragma once

#include "wids/c_app_bar2.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <optional>

class QVariantAnimation;
class QVBoxLayout;

// The frame of every page: background (plain or gradient), app bar, padded body, optional bottom
// area, bottom bar and floating action button, a blocking busy overlay, and the side navigation of
// the home screens. From a width of 1100 the navigation stands as a fixed 280-wide panel at the start
// edge; below it slides in from the start edge when the page opens it.
class CScaffold : public QWidget {
    Q_OBJECT
public:
    explicit CScaffold(QWidget* parent = nullptr);

    void setAppBar(CAppBar2* appBar);
    CAppBar2* appBar() const { return appBar_; }
    void setBody(QWidget* body);
    void setBodyPadding(QMargins padding);
    void setBottomArea(QWidget* area);
    void setBottomBar(QWidget* bar);
    void setFloatingActionButton(QWidget* button);
    void setNavigationPanel(QWidget* panel);
    // Where a navigation panel is best built: handed to setNavigationPanel from there, it stays in
    // place on a wide window, so it is styled once, rows and all, rather than again on each move.
    QWidget* navigationPanelHost() const;
    void setBackgroundColor(std::optional<QColor> color);
    void setGradient(bool gradient);
    void setLoading(bool loading);
    bool isLoading() const { return loading_; }

    static constexpr int kWide = 1100;
    static constexpr int kPanelWidth = 280;

    // Whether the navigation panel stands fixed now (wide, with a panel).
    bool hasFixedPanel() const;
    // Opens or closes the sliding panel (below 1100 wide).
    void openNavigationPanel();
    void closeNavigationPanel();
    bool isNavigationPanelOpen() const { return drawerOpen_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void relayout();
    void placeOverlays();
    void placeDrawer(double openness);

    QWidget* row_;           // "cscaffold-permanent-navigation" when the panel stands fixed
    QWidget* panelBox_;
    QWidget* divider_;
    QWidget* main_;
    QVBoxLayout* mainLayout_;
    QWidget* bodyBox_;
    QVBoxLayout* bodyLayout_;
    QPointer<CAppBar2> appBar_;
    QPointer<QWidget> body_;
    QPointer<QWidget> bottomArea_;
    QPointer<QWidget> bottomBar_;
    QPointer<QWidget> fab_;
    QPointer<QWidget> panel_;
    QWidget* scrim_;         // behind the sliding panel
    QWidget* drawer_;        // "cscaffold-sliding-navigation"
    QWidget* busy_;          // the overlay while loading
    QVariantAnimation* slide_;
    std::optional<QColor> background_;
    bool gradient_ = false;
    bool loading_ = false;
    bool drawerOpen_ = false;
    bool wide_ = false;
};
