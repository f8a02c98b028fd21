#include "views/qelvo/level_lookup_editor.h"
#include "platform/page_guard.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "views/qelvo/qelvo_fields.h"
#include "views/qelvo/qelvo_number_text.h"
#include "wids/app_button.h"
#include "wids/plain_label.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace detail_level_lookup_editor {

// Sorted by x in the total order of reals, where NaN ranks above every number.
bool byDistanceFirst(const LevelLookupEditor::Point& a, const LevelLookupEditor::Point& b) {
    if (std::isnan(a.x)) return false;
    if (std::isnan(b.x)) return true;
    return a.x < b.x;
}

QToolButton* lookupRowIcon(const QString& name, const QString& icon) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(AppIcons::icon(icon, AppTheme::current()[ColorRole::onSurfaceVariant], 20));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

}  // namespace detail_level_lookup_editor

using namespace detail_level_lookup_editor;

LevelLookupEditor::LevelLookupEditor(std::optional<LutData> initial, std::function<void(const LutData&)> onChanged, bool enabled,
                                     QWidget* parent)
    : QWidget(parent), onChanged_(std::move(onChanged)), enabled_(enabled) {
    setObjectName(QStringLiteral("levelLookupEditor"));
    const QList<double> xs = initial && initial->x ? *initial->x : QList<double>();
    const QList<double> ys = initial && initial->y ? *initial->y : QList<double>();
    const qsizetype count = std::max(xs.size(), ys.size());
    for (qsizetype k = 0; k < count; ++k)
        points_.append({k < xs.size() ? xs[k] : std::nan(""), k < ys.size() ? ys[k] : std::nan("")});
    if (!std::is_sorted(points_.begin(), points_.end(), byDistanceFirst)) {
        std::stable_sort(points_.begin(), points_.end(), byDistanceFirst);
        publishOnShow_ = true;
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    title_ = plainLabel(QString(), TextStyles::titleMedium, QFont::DemiBold);
    help_ = plainLabel(QString(), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant);
    column->addWidget(title_);
    column->addWidget(help_);

    auto* form = new QGridLayout;
    form->setContentsMargins(0, 0, 0, 0);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(4);
    xLabel_ = plainLabel(QString(), TextStyles::bodySmall, QFont::DemiBold, ColorRole::onSurfaceVariant);
    yLabel_ = plainLabel(QString(), TextStyles::bodySmall, QFont::DemiBold, ColorRole::onSurfaceVariant);
    xField_ = QelvoFields::numberField(QStringLiteral("lookup-x"));
    yField_ = QelvoFields::numberField(QStringLiteral("lookup-y"));
    xError_ = QelvoFields::errorLabel(QStringLiteral("lookup-x-error"));
    yError_ = QelvoFields::errorLabel(QStringLiteral("lookup-y-error"));
    for (QLabel* label : {xError_, yError_}) label->setMaximumHeight(label->fontMetrics().lineSpacing() * 3 + 2);  // up to three lines
    form->addWidget(xLabel_, 0, 0);
    form->addWidget(yLabel_, 0, 1);
    form->addWidget(xField_, 1, 0);
    form->addWidget(yField_, 1, 1);
    form->addWidget(xError_, 2, 0, Qt::AlignTop);
    form->addWidget(yError_, 2, 1, Qt::AlignTop);
    form->setColumnStretch(0, 1);
    form->setColumnStretch(1, 1);
    column->addLayout(form);
    for (QLineEdit* field : {xField_, yField_}) connect(field, &QLineEdit::returnPressed, this, [this] { _addOrUpdate(); });

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    add_ = new AppButton(QString(), [this] { _addOrUpdate(); }, AppButtonVariant::secondary);
    add_->setObjectName(QStringLiteral("lookupAdd"));
    cancel_ = new AppButton(QString(), [this] { _cancel(); }, AppButtonVariant::text);
    cancel_->setObjectName(QStringLiteral("lookupCancel"));
    buttons->addWidget(add_);
    buttons->addWidget(cancel_);
    buttons->addStretch(1);
    column->addLayout(buttons);

    table_ = new QTableWidget(0, 3);
    table_->setObjectName(QStringLiteral("lookupTable"));
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setFocusPolicy(Qt::NoFocus);  // Tab goes to the row icons, not the cells
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setLayoutDirection(Qt::LeftToRight);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    empty_ = plainLabel(QString(), TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant);
    empty_->setObjectName(QStringLiteral("lookupEmpty"));
    column->addWidget(table_);
    column->addWidget(empty_);

    retranslate();
    setEditorEnabled(enabled);
}

QToolButton* LevelLookupEditor::editIcon(int row) const { return findChild<QToolButton*>(QStringLiteral("lookup-edit-%1").arg(row)); }
QToolButton* LevelLookupEditor::deleteIcon(int row) const { return findChild<QToolButton*>(QStringLiteral("lookup-delete-%1").arg(row)); }

void LevelLookupEditor::setEditorEnabled(bool enabled) {
    enabled_ = enabled;
    for (QWidget* w : {static_cast<QWidget*>(xField_), static_cast<QWidget*>(yField_), static_cast<QWidget*>(add_), static_cast<QWidget*>(cancel_)})
        w->setEnabled(enabled);
    for (QToolButton* icon : table_->findChildren<QToolButton*>()) icon->setEnabled(enabled);
}

void LevelLookupEditor::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;
    shown_ = true;
    if (!publishOnShow_) return;
    // Once the first frame is drawn: the owner learns the sorted table.
    QTimer::singleShot(0, this, [self = PageGuard(this)] {
        if (self && self->isVisible()) self->_publish();
    });
}

void LevelLookupEditor::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

void LevelLookupEditor::retranslate() {
    title_->setText(tr("Lookup table points"));
    help_->setText(tr("X is measured distance in metres; Y is fill percentage. Add at least two points; distances are sorted."));
    xLabel_->setText(tr("Distance (m)"));
    yLabel_->setText(tr("Y value (% level)"));
    empty_->setText(tr("No points added yet. Add some points to create your lookup table."));
    table_->setHorizontalHeaderLabels({tr("X (m)"), QStringLiteral("Y (%)"), QString()});
    rebuildTable();
}

void LevelLookupEditor::rebuildTable() {
    add_->setText(editIndex_ ? tr("Update point") : tr("Add point"));
    cancel_->setText(tr("Cancel"));
    cancel_->setVisible(editIndex_.has_value());
    QelvoFields::showError(xError_, xMessage_);
    QelvoFields::showError(yError_, yMessage_);

    table_->setRowCount(0);
    table_->setRowCount(int(points_.size()));
    for (int row = 0; row < points_.size(); ++row) {
        table_->setItem(row, 0, new QTableWidgetItem(QelvoNumberText::shortest(points_[row].x)));
        table_->setItem(row, 1, new QTableWidgetItem(QelvoNumberText::shortest(points_[row].y)));
        auto* cell = new QWidget;
        auto* icons = new QHBoxLayout(cell);
        icons->setContentsMargins(0, 0, 0, 0);
        icons->setSpacing(2);
        QToolButton* edit = lookupRowIcon(QStringLiteral("lookup-edit-%1").arg(row), QStringLiteral("edit"));
        edit->setToolTip(tr("Edit"));
        edit->setAccessibleName(tr("Edit"));
        // Queued: the table is rebuilt, and the pressed icon with it.
        connect(edit, &QToolButton::clicked, this, [this, row] { _edit(row); }, Qt::QueuedConnection);
        QToolButton* remove = lookupRowIcon(QStringLiteral("lookup-delete-%1").arg(row), QStringLiteral("delete"));
        remove->setToolTip(tr("Delete"));
        remove->setAccessibleName(tr("Delete"));
        connect(remove, &QToolButton::clicked, this, [this, row] { _delete(row); }, Qt::QueuedConnection);
        edit->setEnabled(enabled_);
        remove->setEnabled(enabled_);
        icons->addWidget(edit);
        icons->addWidget(remove);
        icons->addStretch(1);
        table_->setCellWidget(row, 2, cell);
    }
    const int height = table_->horizontalHeader()->sizeHint().height() + table_->verticalHeader()->length() + 2 * table_->frameWidth() +
                       (table_->horizontalScrollBar()->isVisible() ? table_->horizontalScrollBar()->height() : 0);
    table_->setFixedHeight(height);
    table_->setVisible(!points_.isEmpty());
    empty_->setVisible(points_.isEmpty());
}

void LevelLookupEditor::clearMessages() {
    xMessage_.reset();
    yMessage_.reset();
}

void LevelLookupEditor::_addOrUpdate() {
    if (!enabled_) return;
    const std::optional<double> x = QelvoNumberText::parse(xField_->text());
    const std::optional<double> y = QelvoNumberText::parse(yField_->text());
    QList<double> others;
    for (int k = 0; k < points_.size(); ++k)
        if (!editIndex_ || k != *editIndex_) others.append(points_[k].x);
    const bool xOk = x && LutData::validDistance(others, *x);
    const bool yOk = y && std::isfinite(*y) && *y >= 0 && *y <= 100;
    xMessage_ = xOk ? std::nullopt : std::optional<QString>(tr("Enter a unique distance in metres of zero or more."));
    yMessage_ = yOk ? std::nullopt : std::optional<QString>(tr("Enter a percentage from 0 to 100."));
    if (!xOk || !yOk) {
        rebuildTable();
        return;
    }
    const Point point{*x, *y};
    if (editIndex_ && *editIndex_ < points_.size()) points_[*editIndex_] = point;
    else points_.append(point);
    std::stable_sort(points_.begin(), points_.end(), byDistanceFirst);
    _cancel();
    _publish();
}

void LevelLookupEditor::_cancel() {
    xField_->clear();
    yField_->clear();
    clearMessages();
    editIndex_.reset();
    rebuildTable();
}

void LevelLookupEditor::_edit(int row) {
    if (!enabled_ || row < 0 || row >= points_.size()) return;
    clearMessages();
    editIndex_ = row;
    const Point& p = points_[row];
    xField_->setText(std::isfinite(p.x) ? QelvoNumberText::shortest(p.x) : QString());
    yField_->setText(std::isfinite(p.y) ? QelvoNumberText::shortest(p.y) : QString());
    rebuildTable();
    xField_->setFocus();
}

void LevelLookupEditor::_delete(int row) {
    if (!enabled_ || row < 0 || row >= points_.size()) return;
    points_.removeAt(row);
    _cancel();
    _publish();
}

void LevelLookupEditor::_publish() {
    QList<double> xs;
    QList<double> ys;
    for (const Point& p : points_) {
        xs.append(p.x);
        ys.append(p.y);
    }
    LutData table;
    table.x = xs;
    table.y = ys;
    if (onChanged_) onChanged_(table);
}
