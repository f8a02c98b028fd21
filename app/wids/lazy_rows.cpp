#include "wids/lazy_rows.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

// One row of cells: a placeholder of the estimated height until it is built.
class LazyRows::Row : public QWidget {
public:
    Row(LazyRowPlan plan, QWidget* parent) : QWidget(parent), plan_(std::move(plan)) { holdEstimate(); }

    bool built() const { return built_; }

    void build() {
        if (built_) return;
        built_ = true;
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(plan_.margins);
        layout->setSpacing(plan_.spacing);
        for (int i = 0; i < std::max(1, plan_.perRow); ++i) {
            QWidget* cell = i < plan_.cells.size() ? plan_.cells[i].build() : new QWidget;  // an empty cell keeps the width
            if (i < plan_.cells.size()) widgets_.insert(plan_.cells[i].key, cell);
            layout->addWidget(cell, 1, Qt::AlignTop);
            // Added to a row on screen, a cell stays hidden until a queued call shows it, and a
            // layout measures a hidden widget as nothing: the row would seem to be its margins
            // alone, and every row below it would come into view and be built in the same pass.
            // The cell is shown now, unless it hid itself.
            if (!cell->testAttribute(Qt::WA_WState_ExplicitShowHide)) cell->setVisible(true);
        }
    }

    // Back to a placeholder of the height the row had: its widgets go, and the next build makes them
    // anew from the row's current data. A row holding the focus is kept.
    bool release() {
        if (!built_) return false;
        const QWidget* focus = QApplication::focusWidget();
        if (focus && isAncestorOf(focus)) return false;
        const int height = this->height();
        delete layout();
        qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
        widgets_.clear();
        built_ = false;
        setFixedHeight(std::max(1, height));
        return true;
    }

    // New data for the same cells.
    void refresh(const LazyRowPlan& plan) {
        const bool placed = plan.margins != plan_.margins || plan.spacing != plan_.spacing;
        plan_.cells = plan.cells;
        plan_.margins = plan.margins;
        plan_.spacing = plan.spacing;
        plan_.estimatedHeight = plan.estimatedHeight;
        if (!built_) {
            if (placed) holdEstimate();
            return;
        }
        if (placed) {
            layout()->setContentsMargins(plan_.margins);
            layout()->setSpacing(plan_.spacing);
        }
        for (const LazyCell& cell : std::as_const(plan_.cells)) {
            QWidget* widget = widgets_.value(cell.key);
            if (widget && cell.update) cell.update(widget);
        }
    }

    QWidget* cell(const QString& key) const { return widgets_.value(key); }

    void refreshCell(const LazyCell& part) {
        for (LazyCell& cell : plan_.cells)
            if (cell.key == part.key) cell = part;
        QWidget* widget = widgets_.value(part.key);
        if (built_ && widget && part.update) part.update(widget);
    }

    // The height the row takes in a column of `width`.
    int heightIn(int width) const {
        if (!built_) return minimumHeight();
        return hasHeightForWidth() ? heightForWidth(width) : sizeHint().height();
    }

private:
    void holdEstimate() { setFixedHeight(std::max(1, plan_.estimatedHeight + plan_.margins.top() + plan_.margins.bottom())); }

    LazyRowPlan plan_;
    bool built_ = false;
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

void LazyRows::setRows(const QList<LazyRowPlan>& plans) {
    QHash<QString, Row*> kept;
    QStringList order;
    for (const LazyRowPlan& plan : plans) {
        if (kept.contains(plan.key)) continue;  // one row a key
        Row* row = rows_.take(plan.key);
        if (row) row->refresh(plan);
        else row = new Row(plan, this);
        kept.insert(plan.key, row);
        order.append(plan.key);
    }
    for (Row* gone : std::as_const(rows_)) {
        layout_->removeWidget(gone);
        gone->hide();
        gone->deleteLater();
    }
    rows_ = kept;
    order_ = order;
    // The rows in their order, then the stretch that keeps them at the top.
    while (QLayoutItem* item = layout_->takeAt(0)) delete item;  // the rows stay children of the column
    for (const QString& key : std::as_const(order_)) {
        layout_->addWidget(rows_.value(key));
        rows_.value(key)->show();
    }
    layout_->addStretch(1);
    buildVisibleRows();
    scheduleBuild();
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
    if (!scroll_) return;
    // The places the rows take in the column, from their heights now (an unbuilt row holds its
    // estimate): the laid-out geometry may still be that of an earlier, shorter column.
    const int scrolled = scroll_->verticalScrollBar()->value() - topInScroll();
    const int top = scrolled - kCacheExtent;
    const int bottom = scrolled + scroll_->viewport()->height() + kCacheExtent;
    const int keepTop = top - kReleaseExtent;
    const int keepBottom = bottom + kReleaseExtent;
    const int columnWidth = std::max(1, width());
    int y = 0;
    bool builtAny = false;
    for (const QString& key : std::as_const(order_)) {
        Row* row = rows_.value(key);
        const int height = row->heightIn(columnWidth);
        if (!row->built() && y + height >= top && y <= bottom) {
            row->build();
            builtAny = true;
        } else if (row->built() && (y + height < keepTop || y > keepBottom)) {
            row->release();  // far out of view: its widgets go, its place stays
        }
        y += row->heightIn(columnWidth);
    }
    // A built row may be shorter than its estimate and bring the next ones into view.
    if (builtAny) scheduleBuild();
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
    if ((watched == this && (type == QEvent::Resize || type == QEvent::Move || type == QEvent::Show)) ||
        (watched == viewport_ && type == QEvent::Resize))
        scheduleBuild();
    return QWidget::eventFilter(watched, event);
}
