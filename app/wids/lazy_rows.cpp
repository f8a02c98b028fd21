#include "wids/lazy_rows.h"

#include "platform/frame_wait.h"
#include "platform/memory_trim.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

// One row of cells. Until it is built it holds its place with a spacer of the estimated height, not a
// widget: a widget, even an empty one, is polished under the app's style sheet and keeps several
// kilobytes of style data, which a list of hundreds of rows paid for every row out of view. Built, it is
// a widget of its own in the column, which release() deletes again.
class LazyRows::Row {
public:
    Row(LazyRowPlan plan, QVBoxLayout* column) : plan_(std::move(plan)), column_(column), spacer_(new QSpacerItem(0, 0)) {
        holdEstimate();
    }
    ~Row() {
        discardWidget();
        if (column_->indexOf(spacer_) < 0) delete spacer_;  // otherwise the column's layout owns it
    }
    Row(const Row&) = delete;
    Row& operator=(const Row&) = delete;

    bool built() const { return widget_ != nullptr; }
    // The built row's widgets, its own included.
    qsizetype widgetCount() const { return widget_ ? widget_->findChildren<QWidget*>().size() + 1 : 0; }

    QWidget* build(QWidget* owner) {
        if (widget_) return widget_;
        widget_ = new QWidget(owner);
        auto* layout = new QHBoxLayout(widget_);
        layout->setContentsMargins(plan_.margins);
        layout->setSpacing(plan_.spacing);
        for (int i = 0; i < std::max(1, plan_.perRow); ++i) {
            QWidget* cell = i < plan_.cells.size() ? plan_.cells[i].build() : new QWidget;  // an empty cell keeps the width
            if (i < plan_.cells.size()) widgets_.insert(plan_.cells[i].key, cell);
            layout->addWidget(cell, 1, Qt::AlignTop);
            // A layout measures a hidden widget as nothing: the row would seem to be its margins
            // alone, and every row below it would come into view and be built in the same pass.
            // The cell is shown with the row, unless it hid itself.
            if (!cell->testAttribute(Qt::WA_WState_ExplicitShowHide)) cell->setVisible(true);
        }
        const int at = column_->indexOf(spacer_);
        if (at >= 0) {
            column_->takeAt(at);
            column_->insertWidget(at, widget_);
        }
        widget_->show();
        return widget_;
    }

    // Back to a spacer of the height the row had: its widgets go, and the next build makes them anew
    // from the row's current data. A row holding the focus is kept. The widgets that went.
    qsizetype release() {
        if (!widget_) return 0;
        const QWidget* focus = QApplication::focusWidget();
        if (focus && widget_->isAncestorOf(focus)) return 0;
        const qsizetype freed = widgetCount();
        const int height = std::max(1, widget_->height());
        const int at = column_->indexOf(widget_);
        discardWidget(false);
        spacer_->changeSize(0, height, QSizePolicy::Minimum, QSizePolicy::Fixed);
        if (at >= 0) column_->insertItem(at, spacer_);
        column_->invalidate();
        return freed;
    }

    // Out of the column: a row that goes, or one placed again in a new order.
    void takeOut() {
        if (widget_) column_->removeWidget(widget_);
        else if (const int at = column_->indexOf(spacer_); at >= 0) column_->takeAt(at);
    }
    void putBack() {
        if (widget_) {
            column_->addWidget(widget_);
            widget_->show();
        } else {
            column_->addItem(spacer_);
        }
    }
    // A row that goes: its widget is deleted once the events under way are done with it. The widgets
    // that go.
    qsizetype drop() {
        takeOut();
        const qsizetype freed = widgetCount();
        if (widget_) {
            widget_->hide();
            widget_->deleteLater();
            widget_ = nullptr;
        }
        return freed;
    }

    // New data for the same cells.
    void refresh(const LazyRowPlan& plan) {
        const bool placed = plan.margins != plan_.margins || plan.spacing != plan_.spacing;
        plan_.cells = plan.cells;
        plan_.margins = plan.margins;
        plan_.spacing = plan.spacing;
        plan_.estimatedHeight = plan.estimatedHeight;
        if (!widget_) {
            if (placed) holdEstimate();
            return;
        }
        if (placed) {
            widget_->layout()->setContentsMargins(plan_.margins);
            widget_->layout()->setSpacing(plan_.spacing);
        }
        for (const LazyCell& cell : std::as_const(plan_.cells)) {
            QWidget* widget = widgets_.value(cell.key);
            if (widget && cell.update) cell.update(widget);
        }
    }

    QWidget* cell(const QString& key) const { return widgets_.value(key); }
    const QSpacerItem* spacer() const { return spacer_; }

    void refreshCell(const LazyCell& part) {
        for (LazyCell& cell : plan_.cells)
            if (cell.key == part.key) cell = part;
        QWidget* widget = widgets_.value(part.key);
        if (widget_ && widget && part.update) part.update(widget);
    }

    // The height the row takes in a column of `width`.
    int heightIn(int width) const {
        if (!widget_) return spacer_->sizeHint().height();
        return widget_->hasHeightForWidth() ? widget_->heightForWidth(width) : widget_->sizeHint().height();
    }

private:
    void holdEstimate() {
        spacer_->changeSize(0, std::max(1, plan_.estimatedHeight + plan_.margins.top() + plan_.margins.bottom()),
                            QSizePolicy::Minimum, QSizePolicy::Fixed);
        column_->invalidate();
    }
    void discardWidget(bool later = true) {
        if (!widget_) return;
        column_->removeWidget(widget_);
        widgets_.clear();
        if (later) {
            widget_->hide();
            widget_->deleteLater();
        } else {
            delete widget_;
        }
        widget_ = nullptr;
    }

    LazyRowPlan plan_;
    QVBoxLayout* column_;
    QSpacerItem* spacer_;
    QWidget* widget_ = nullptr;
    QHash<QString, QPointer<QWidget>> widgets_;
};

LazyRows::LazyRows(QScrollArea* scroll, QWidget* parent) : QWidget(parent), scroll_(scroll), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->addStretch(1);
    installEventFilter(this);
    if (scroll_) {
        viewport_ = scroll_->viewport();
        scroll_->viewport()->installEventFilter(this);
        connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, &LazyRows::scheduleBuild);
    }
}

LazyRows::~LazyRows() {
    emptyColumn({});
    qDeleteAll(rows_);
}

void LazyRows::emptyColumn(const QHash<QString, Row*>& more) {
    QSet<const QLayoutItem*> spacers;
    spacers.reserve(more.size() + rows_.size());
    for (const Row* row : more) spacers.insert(row->spacer());
    for (const Row* row : std::as_const(rows_)) spacers.insert(row->spacer());
    for (int at = layout_->count() - 1; at >= 0; --at) {
        QLayoutItem* item = layout_->takeAt(at);
        if (!spacers.contains(item)) delete item;
    }
}

void LazyRows::setRows(const QList<LazyRowPlan>& plans) {
    QHash<QString, Row*> kept;
    QStringList order;
    for (const LazyRowPlan& plan : plans) {
        if (kept.contains(plan.key)) continue;  // one row a key
        Row* row = rows_.take(plan.key);
        if (row) row->refresh(plan);
        else row = new Row(plan, layout_);
        kept.insert(plan.key, row);
        order.append(plan.key);
    }
    // Every item out of the column at once, from the end (a row taken out one by one looks itself up
    // in the column: thousands of rows made that quadratic). A row's spacer is the row's own; a built
    // row's item only wraps its widget; the end stretch goes. Then the rows that go are deleted, and
    // the rows are put back in their order with the stretch that keeps them at the top.
    emptyColumn(kept);
    qsizetype freed = 0;
    for (Row* gone : std::as_const(rows_)) {
        freed += gone->drop();
        delete gone;
    }
    rows_ = kept;
    order_ = order;
    for (const QString& key : std::as_const(order_)) rows_.value(key)->putBack();
    layout_->addStretch(1);
    buildVisibleRows();
    scheduleBuild();
    trimFreedMemorySoon(freed);
}

void LazyRows::refreshCell(const QString& rowKey, const LazyCell& cell) {
    if (Row* row = rows_.value(rowKey)) row->refreshCell(cell);
}

int LazyRows::builtRowCount() const {
    int count = 0;
    for (const Row* row : rows_) count += row->built() ? 1 : 0;
    return count;
}

bool LazyRows::isBuilt(const QString& rowKey) const {
    const Row* row = rows_.value(rowKey);
    return row && row->built();
}

QWidget* LazyRows::builtCell(const QString& key) const {
    for (const Row* row : rows_)
        if (QWidget* cell = row->cell(key)) return cell;
    return nullptr;
}

int LazyRows::topInScroll() const {
    const QWidget* content = scroll_ ? scroll_->widget() : nullptr;
    if (!content || !content->isAncestorOf(this)) return 0;
    return mapTo(content, QPoint(0, 0)).y();
}

void LazyRows::buildVisibleRows() {
    // A column not on screen yet (its page still being built, or held before it is placed) builds
    // nothing: its rows would be styled under the app's style sheet and measured while the page has no
    // place, and styled and measured all over again once the page is placed in the window. Its first
    // rows are built once it is shown (eventFilter).
    if (!scroll_ || !isVisible()) return;
    // The places the rows take in the column, from their heights now (an unbuilt row holds its
    // estimate): the laid-out geometry may still be that of an earlier, shorter column.
    const int scrolled = scroll_->verticalScrollBar()->value() - topInScroll();
    const int viewBottom = scrolled + scroll_->viewport()->height();
    // The rows in view come first. When some of them had to be built, the rows near the view wait for
    // the frame that shows these (passes on the way, after a layout, say, build only what is in view):
    // building them now would hold that frame back and add nothing to it.
    if (onScreen()) {
        QWidget* built = buildBand(scrolled, viewBottom, false);
        if (built) buildNearAfterFrame(built);
        if (built || nearAwaited_) return;
    }
    // A built row may be shorter than its estimate and bring the next ones into view.
    if (buildBand(scrolled - kCacheExtent, viewBottom + kCacheExtent, true)) scheduleBuild();
}

QWidget* LazyRows::buildBand(int top, int bottom, bool release) {
    const int keepTop = top - kReleaseExtent;
    const int keepBottom = bottom + kReleaseExtent;
    const int columnWidth = std::max(1, width());
    int y = 0;
    QWidget* firstBuilt = nullptr;
    qsizetype released = 0;
    for (const QString& key : std::as_const(order_)) {
        Row* row = rows_.value(key);
        const int height = row->heightIn(columnWidth);
        if (!row->built() && y + height >= top && y <= bottom) {
            QWidget* built = row->build(this);
            if (!firstBuilt) firstBuilt = built;
        } else if (release && row->built() && (y + height < keepTop || y > keepBottom)) {
            released += row->release();  // far out of view: its widgets go, its place stays
        }
        y += row->heightIn(columnWidth);
    }
    trimFreedMemorySoon(released);
    return firstBuilt;
}

bool LazyRows::onScreen() const {
    const QWindow* shown = window()->windowHandle();
    return isVisible() && shown && shown->isExposed();
}

void LazyRows::buildNearAfterFrame(QWidget* shown) {
    if (nearAwaited_) return;
    nearAwaited_ = true;
    const QPointer<QObject> row = shown;
    detach(_afterFrame(this, row), "LazyRows::afterFrame");
}

Task<> LazyRows::_afterFrame(PageGuard<LazyRows> self, QPointer<QObject> shown) {
    // The row's own paint: the column may be painted before the new rows are laid out in it.
    co_await framePaintedWithin(shown);
    if (!self) co_return;
    self->nearAwaited_ = false;
    self->buildVisibleRows();
}

void LazyRows::scheduleBuild() {
    if (buildScheduled_) return;
    buildScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        buildScheduled_ = false;
        buildVisibleRows();
    });
}

bool LazyRows::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == this && type == QEvent::Show) {
        // The rows in view once the showing is done and every part has its size, and before the frame
        // that shows the column (its first, or the one after a page above it closed, rows whose data
        // came meanwhile included): a posted call comes before the window's paint, which is posted at
        // a lower priority (a timer's would not).
        QMetaObject::invokeMethod(this, &LazyRows::buildVisibleRows, Qt::QueuedConnection);
    } else if ((watched == this && (type == QEvent::Resize || type == QEvent::Move)) ||
               (watched == viewport_ && type == QEvent::Resize)) {
        scheduleBuild();
    }
    return QWidget::eventFilter(watched, event);
}
