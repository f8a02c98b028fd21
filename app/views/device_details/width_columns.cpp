/*
 * Fills a grid row by row, taking the column count from the measured widget's width when a child
 * is added or that widget is resized.
 */
#include "views/device_details/width_columns.h"

#include <QEvent>
#include <QGridLayout>

#include <algorithm>

WidthColumns::WidthColumns(QWidget* measured, std::function<int(int width)> columnsFor, int spacing, QWidget* parent)
    : QWidget(parent), measured_(measured), columnsFor_(std::move(columnsFor)), grid_(new QGridLayout(this)) {
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(spacing);
    grid_->setVerticalSpacing(spacing);
    if (measured_) measured_->installEventFilter(this);
}

void WidthColumns::addWidget(QWidget* child) {
    children_.append(child);
    // Zero never matches a computed count, which is at least 1, so relayout() cannot return early.
    columns_ = 0;  // lay everything out again
    relayout();
}

bool WidthColumns::eventFilter(QObject* watched, QEvent* event) {
    if (watched == measured_ && event->type() == QEvent::Resize) relayout();
    return QWidget::eventFilter(watched, event);
}

void WidthColumns::relayout() {
    const int width = measured_ ? measured_->width() : this->width();
    const int columns = std::max(1, columnsFor_(width));
    if (columns == columns_) return;
    const int before = std::max(columns_, grid_->columnCount());
    columns_ = columns;
    for (QWidget* child : std::as_const(children_)) grid_->removeWidget(child);
    // Going from 3 columns to 2, the emptied third would otherwise keep its stretch of 1 and still
    // take width.
    for (int column = 0; column < before; ++column) grid_->setColumnStretch(column, 0);
    // With 2 columns, index 3 lands in row 1, column 1.
    for (int index = 0; index < children_.size(); ++index) grid_->addWidget(children_[index], index / columns, index % columns);
    for (int column = 0; column < columns; ++column) grid_->setColumnStretch(column, 1);
}
