#pragma once

// A column of rows inside a scroll area, each row built only when it scrolls into view (or near it);
// until then it holds its place with an estimated height (a spacer, no widget). A built row that lies far out of view is
// released back to a placeholder of its height, so the widgets alive stay bounded however far the
// user scrolls; a row holding the focus is kept. Rows are kept by key across redraws, so a redraw
// hands new data to the widgets already built, and one cell can be given new data alone.
//
// The column may stand anywhere inside the scroll area's widget (below a header, say): the band it
// builds is the scroll area's visible part, taken from the column's own place. A column not on screen
// (its page still being built, or covered) builds nothing; the rows in view come when it is shown,
// before the frame that shows it.

#include "platform/page_guard.h"
#include "platform/task.h"

#include <QHash>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QScrollArea;
class QVBoxLayout;

// One cell: its key, how to build it, and how to hand new data to a built one (none: rebuild it
// when its data changed, which its key then tells).
struct LazyCell {
    QString key;
    std::function<QWidget*()> build;
    std::function<void(QWidget*)> update;
};

// One row: its key, its cells laid side by side in `perRow` cells of one width (a missing cell stays
// empty and keeps the width), the margins around it, the gap between cells and the height it holds
// until it is built.
struct LazyRowPlan {
    QString key;
    QList<LazyCell> cells;
    int perRow = 1;
    QMargins margins;
    int spacing = 12;
    int estimatedHeight = 160;
};

class LazyRows : public QWidget {
    Q_OBJECT
public:
    explicit LazyRows(QScrollArea* scroll, QWidget* parent = nullptr);
    ~LazyRows() override;

    // The rows in order: a row whose key stays keeps its widgets and takes the new cells' data.
    void setRows(const QList<LazyRowPlan>& rows);
    // New data for one cell of a row already placed: only that cell is updated.
    void refreshCell(const QString& rowKey, const LazyCell& cell);

    int rowCount() const { return int(order_.size()); }
    int builtRowCount() const;
    QStringList rowKeys() const { return order_; }
    bool isBuilt(const QString& rowKey) const;
    // The built widget of a cell; null while it is not built or not there.
    QWidget* builtCell(const QString& key) const;

    // Builds the rows in or near view and releases those far from it; also run on scroll and resize.
    // Rows newly in view are built first and drawn, and those near the view right after that frame.
    void buildVisibleRows();
    void scheduleBuild();
    // The rows near the view still wait for the frame that shows the rows in view.
    bool nearRowsPending() const { return nearAwaited_; }

    // Rows whose estimated place lies within this much beyond the visible part are built too (after the
    // frame that shows the rows in view, when those had to be built).
    static constexpr int kCacheExtent = 250;
    // Built rows whose place lies more than this beyond the built band are released: about a screen,
    // so a row scrolled back into view soon after is still there, while the widgets alive stay few.
    static constexpr int kReleaseExtent = 600;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Row;
    int topInScroll() const;
    // Every item out of the column, from the end: the rows' spacers (of `more` and of the rows held)
    // stay theirs, the other items go.
    void emptyColumn(const QHash<QString, Row*>& more);
    // Builds the unbuilt rows whose place lies between top and bottom and, with `release`, releases
    // the built ones far outside; the first row it built, or null.
    QWidget* buildBand(int top, int bottom, bool release);
    // Shown in a window that is on screen: a frame will come.
    bool onScreen() const;
    // After the next frame that paints `shown` (a row just built), the rows near the view.
    void buildNearAfterFrame(QWidget* shown);
    static Task<> _afterFrame(PageGuard<LazyRows> self, QPointer<QObject> shown);

    QPointer<QScrollArea> scroll_;
    const QObject* viewport_ = nullptr;  // compared with, never reached: it may be going
    QVBoxLayout* layout_;
    QHash<QString, Row*> rows_;
    QStringList order_;
    bool buildScheduled_ = false;
    bool nearAwaited_ = false;  // the rows near the view wait for the next frame
};
