/*
 * Edits a table of distance and percent points through two entry fields and a list of lazily built
 * rows. points_ is the one source of truth, kept sorted by distance, and editIndex_ says which
 * point the fields will replace, or is empty when they add a new one. Each action changes this
 * state first, then calls rebuildTable to bring buttons, messages and rows into line with it, and
 * a change of points ends in _publish, which hands the owner the whole table. Rows know their
 * point only by index, so they read points_ afresh whenever they are filled.
 */
#include "views/qelvo/level_lookup_editor.h"
#include "platform/page_guard.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "views/qelvo/qelvo_fields.h"
#include "views/qelvo/qelvo_number_text.h"
#include "wids/app_button.h"
#include "wids/lazy_rows.h"
#include "wids/plain_label.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace detail_level_lookup_editor {

// Sorted by x in the total order of reals, where NaN ranks above every number.
bool byDistanceFirst(const LevelLookupEditor::Point& a, const LevelLookupEditor::Point& b) {
    // A plain a.x < b.x is false both ways for NaN, which would make NaN equal to every number and
    // break the strict weak ordering that the sort requires. Here 2, NaN, 1 sorts to 1, 2, NaN,
    // and two NaNs count as equal.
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

// Takes the initial table, sorts it if needed and builds the widgets with empty texts. The owner's
// handler is not called from here; a table that had to be sorted is only marked for showEvent to
// publish.
LevelLookupEditor::LevelLookupEditor(std::optional<LutData> initial, std::function<void(const LutData&)> onChanged, bool enabled,
                                     QWidget* parent)
    : QWidget(parent), onChanged_(std::move(onChanged)), enabled_(enabled) {
    setObjectName(QStringLiteral("levelLookupEditor"));
    const QList<double> xs = initial && initial->x ? *initial->x : QList<double>();
    const QList<double> ys = initial && initial->y ? *initial->y : QList<double>();
    // Lists of unequal length lose nothing: the shorter one is filled up with NaN. With x of 1, 2,
    // 3 and y of 10, 20 the third point becomes (3, NaN).
    const qsizetype count = std::max(xs.size(), ys.size());
    for (qsizetype k = 0; k < count; ++k)
        points_.append({k < xs.size() ? xs[k] : std::nan(""), k < ys.size() ? ys[k] : std::nan("")});
    // Testing first means a table already in order is not published back to its owner as if it had
    // changed. The stable sort keeps points of equal distance in the order they were given.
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
    // Enter takes the same path as the add button, so both get the same checks.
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

    // The points: a header and the rows below it, each row built only as it scrolls into view, so a
    // table of thousands of points opens as fast as one of ten. The rows scroll on their own past ten
    // (and sideways on a narrow window), under a header that stays.
    table_ = new QWidget;
    table_->setObjectName(QStringLiteral("lookupTable"));
    // A fixed direction keeps X to the left of Y, in the header and the rows alike, under
    // right-to-left languages too.
    table_->setLayoutDirection(Qt::LeftToRight);
    auto* tableColumn = new QVBoxLayout(table_);
    tableColumn->setContentsMargins(0, 0, 0, 0);
    tableColumn->setSpacing(0);
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("lookupHeader"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(8, 4, 8, 4);
    xHeader_ = plainLabel(QString(), TextStyles::bodySmall, QFont::DemiBold, ColorRole::onSurfaceVariant, false);
    QLabel* yHeader = plainLabel(QStringLiteral("Y (%)"), TextStyles::bodySmall, QFont::DemiBold, ColorRole::onSurfaceVariant, false);
    headerRow->addWidget(xHeader_, 1);
    headerRow->addWidget(yHeader, 1);
    headerRow->addSpacing(2 * 30);  // over the row icons
    tableColumn->addWidget(header);
    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("lookupRows"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* content = new QWidget;
    // The scroll area stretches the content to its own width but not below this minimum, so a
    // narrower view gets the horizontal bar instead of squeezed cells.
    content->setMinimumWidth(260);
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    rows_ = new LazyRows(scroll_);
    contentColumn->addWidget(rows_);
    scroll_->setWidget(content);
    tableColumn->addWidget(scroll_);
    empty_ = plainLabel(QString(), TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant);
    empty_->setObjectName(QStringLiteral("lookupEmpty"));
    column->addWidget(table_);
    column->addWidget(empty_);

    // Fills the labels created empty above and, through rebuildTable, makes the first set of rows,
    // so it must come after every widget exists.
    retranslate();
    setEditorEnabled(enabled);
}

QToolButton* LevelLookupEditor::editIcon(int row) const { return findChild<QToolButton*>(QStringLiteral("lookup-edit-%1").arg(row)); }
QToolButton* LevelLookupEditor::deleteIcon(int row) const { return findChild<QToolButton*>(QStringLiteral("lookup-delete-%1").arg(row)); }

// Reaches only the row icons that are built now. Rows built later take their state from enabled_
// in fillRow, which is why the member is set as well.
void LevelLookupEditor::setEditorEnabled(bool enabled) {
    enabled_ = enabled;
    for (QWidget* w : {static_cast<QWidget*>(xField_), static_cast<QWidget*>(yField_), static_cast<QWidget*>(add_), static_cast<QWidget*>(cancel_)})
        w->setEnabled(enabled);
    for (QToolButton* icon : table_->findChildren<QToolButton*>()) icon->setEnabled(enabled);
}

// Only the first show counts; shown_ keeps later shows from publishing the sorted table again.
void LevelLookupEditor::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;
    shown_ = true;
    if (!publishOnShow_) return;
    // Once the first frame is drawn: the owner learns the sorted table.
    QTimer::singleShot(0, this, [self = PageGuard(this)] {
        // By the time the timer fires the editor may be destroyed or hidden, and then nothing is
        // published.
        if (self && self->isVisible()) self->_publish();
    });
}

void LevelLookupEditor::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

// Ends in rebuildTable because the button texts are set there, and the rows' tooltips are set by
// the fill functions it hands on.
void LevelLookupEditor::retranslate() {
    title_->setText(tr("Lookup table points"));
    help_->setText(tr("X is measured distance in metres; Y is fill percentage. Add at least two points; distances are sorted."));
    xLabel_->setText(tr("Distance (m)"));
    yLabel_->setText(tr("Y value (% level)"));
    empty_->setText(tr("No points added yet. Add some points to create your lookup table."));
    xHeader_->setText(tr("X (m)"));
    rebuildTable();
}

// Redraws all that depends on points_, editIndex_ and the two messages. Callers change that state
// first and call this last.
void LevelLookupEditor::rebuildTable() {
    add_->setText(editIndex_ ? tr("Update point") : tr("Add point"));
    cancel_->setText(tr("Cancel"));
    // Cancel is offered only while a point is being edited; when adding there is no edit to leave.
    cancel_->setVisible(editIndex_.has_value());
    QelvoFields::showError(xError_, xMessage_);
    QelvoFields::showError(yError_, yMessage_);

    // A row keeps its place by index: a new point or a deletion hands the rows from there on their new
    // data in place, and the rows out of view are only counted.
    QList<LazyRowPlan> plans;
    plans.reserve(points_.size());
    for (int row = 0; row < points_.size(); ++row) {
        LazyRowPlan plan;
        plan.key = QString::number(row);
        plan.spacing = 0;
        plan.estimatedHeight = kRowHeight;
        // Both functions capture the index, not the point, so they show whatever points_ holds
        // when they run.
        plan.cells.append(LazyCell{QStringLiteral("p%1").arg(row), [this, row] { return buildRow(row); },
                                   [this, row](QWidget* built) { fillRow(built, row); }});
        plans.append(plan);
    }
    rows_->setRows(plans);
    // The view is as tall as its rows up to the cap: 4 points take 144 pixels, while 25 would need
    // 900 and get 360. The product is taken in 64 bits so that a huge table cannot overflow it. A
    // visible horizontal bar gets its own height on top, so it does not cover the last row.
    scroll_->setFixedHeight(std::min<qint64>(qint64(points_.size()) * kRowHeight, kMaxRowsHeight) +
                            (scroll_->horizontalScrollBar()->isVisible() ? scroll_->horizontalScrollBar()->height() : 0));
    table_->setVisible(!points_.isEmpty());
    empty_->setVisible(points_.isEmpty());
}

// Makes the widgets of one row and leaves the data to fillRow. The icon names and click handlers
// are bound to the index for the life of the row, which fits the index keys given out in
// rebuildTable: the data under a row may change, its index does not.
QWidget* LevelLookupEditor::buildRow(int row) {
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("lookup-row"));
    // builtRowTexts reads this property to put the rows in order.
    line->setProperty("row", row);
    line->setFixedHeight(kRowHeight);
    auto* cells = new QHBoxLayout(line);
    cells->setContentsMargins(8, 0, 8, 0);
    cells->setSpacing(2);
    QLabel* x = plainLabel(QString(), TextStyles::bodyMedium, QFont::Normal, std::nullopt, false);
    x->setObjectName(QStringLiteral("lookup-x-text"));
    QLabel* y = plainLabel(QString(), TextStyles::bodyMedium, QFont::Normal, std::nullopt, false);
    y->setObjectName(QStringLiteral("lookup-y-text"));
    cells->addWidget(x, 1);
    cells->addWidget(y, 1);
    QToolButton* edit = lookupRowIcon(QStringLiteral("lookup-edit-%1").arg(row), QStringLiteral("edit"));
    // Queued: the rows are given new data, the pressed icon's included.
    connect(edit, &QToolButton::clicked, this, [this, row] { _edit(row); }, Qt::QueuedConnection);
    QToolButton* remove = lookupRowIcon(QStringLiteral("lookup-delete-%1").arg(row), QStringLiteral("delete"));
    connect(remove, &QToolButton::clicked, this, [this, row] { _delete(row); }, Qt::QueuedConnection);
    cells->addWidget(edit);
    cells->addWidget(remove);
    fillRow(line, row);
    return line;
}

// Writes the current point into a row already built, so that a row can be reused after an insert,
// a deletion or a language change without making new widgets.
void LevelLookupEditor::fillRow(QWidget* built, int row) {
    // A row built earlier may have an index past the end once points were deleted.
    if (row >= points_.size()) return;
    const auto set = [built](const QString& name, const QString& text) {
        // Setting a label only when its text differs avoids needless layout and repaint.
        if (auto* label = built->findChild<QLabel*>(name); label && label->text() != text) label->setText(text);
    };
    set(QStringLiteral("lookup-x-text"), QelvoNumberText::shortest(points_[row].x));
    set(QStringLiteral("lookup-y-text"), QelvoNumberText::shortest(points_[row].y));
    for (QToolButton* icon : built->findChildren<QToolButton*>()) {
        const bool edit = icon->objectName().startsWith(QLatin1String("lookup-edit-"));
        icon->setToolTip(edit ? tr("Edit") : tr("Delete"));
        icon->setAccessibleName(icon->toolTip());
        icon->setEnabled(enabled_);
    }
}

// The children may have been built in any order as the user scrolled, so the map, which sorts by
// key, puts them back in row order. Hidden rows are left out.
QStringList LevelLookupEditor::builtRowTexts() const {
    QMap<int, QString> byRow;
    for (const QWidget* built : rows_->findChildren<QWidget*>(QStringLiteral("lookup-row")))
        if (!built->isHidden())
            byRow.insert(built->property("row").toInt(), built->findChild<QLabel*>(QStringLiteral("lookup-x-text"))->text() + QLatin1Char('/') +
                                                         built->findChild<QLabel*>(QStringLiteral("lookup-y-text"))->text());
    return byRow.values();
}

// Clears only the stored messages; the error labels follow at the next rebuildTable, which both
// callers run afterwards.
void LevelLookupEditor::clearMessages() {
    xMessage_.reset();
    yMessage_.reset();
}

// Checks both fields, then either replaces the point being edited or adds a new one. On success
// the form is emptied and the new table published; on failure the points, the edit in progress and
// the typed texts stay as they are.
void LevelLookupEditor::_addOrUpdate() {
    if (!enabled_) return;
    const std::optional<double> x = QelvoNumberText::parse(xField_->text());
    const std::optional<double> y = QelvoNumberText::parse(yField_->text());
    // The edited point is left out of the comparison, so it may keep its own distance. With
    // distances 1, 2, 3 and index 1 being edited, the others are 1 and 3 and 2 is accepted; when
    // adding, 2 is compared with all three.
    QList<double> others;
    for (int k = 0; k < points_.size(); ++k)
        if (!editIndex_ || k != *editIndex_) others.append(points_[k].x);
    const bool xOk = x && LutData::validDistance(others, *x);
    // Both ends count: 0 and 100 pass, 100.1 does not.
    const bool yOk = y && std::isfinite(*y) && *y >= 0 && *y <= 100;
    // Both messages are set anew on each try, so a corrected field loses its message even while
    // the other still fails.
    xMessage_ = xOk ? std::nullopt : std::optional<QString>(tr("Enter a unique distance in metres of zero or more."));
    yMessage_ = yOk ? std::nullopt : std::optional<QString>(tr("Enter a percentage from 0 to 100."));
    if (!xOk || !yOk) {
        rebuildTable();
        return;
    }
    const Point point{*x, *y};
    if (editIndex_ && *editIndex_ < points_.size()) points_[*editIndex_] = point;
    else points_.append(point);
    // A changed distance can move the point: setting the first of 1, 2, 3 to 2.5 gives 2, 2.5, 3.
    // editIndex_ may then name another point, so _cancel must follow to reset it.
    std::stable_sort(points_.begin(), points_.end(), byDistanceFirst);
    // The editor is back to a consistent state before the owner's handler runs, so a handler that
    // reads it sees the new points and no edit in progress.
    _cancel();
    _publish();
}

// Empties the form and leaves edit mode without touching points_. It also serves as the closing
// step after a successful entry or a deletion.
void LevelLookupEditor::_cancel() {
    xField_->clear();
    yField_->clear();
    clearMessages();
    editIndex_.reset();
    rebuildTable();
}

void LevelLookupEditor::_edit(int row) {
    // The click arrives queued, so the row may be gone or the editor disabled by the time this
    // runs.
    if (!enabled_ || row < 0 || row >= points_.size()) return;
    clearMessages();
    editIndex_ = row;
    const Point& p = points_[row];
    // A missing coordinate opens as an empty field for the user to fill in.
    xField_->setText(std::isfinite(p.x) ? QelvoNumberText::shortest(p.x) : QString());
    yField_->setText(std::isfinite(p.y) ? QelvoNumberText::shortest(p.y) : QString());
    rebuildTable();
    xField_->setFocus();
}

// Any edit in progress ends here, even of another row, because the indexes after the removed point
// shift down: with index 3 being edited, deleting row 1 would leave editIndex_ on a different
// point.
void LevelLookupEditor::_delete(int row) {
    if (!enabled_ || row < 0 || row >= points_.size()) return;
    points_.removeAt(row);
    _cancel();
    _publish();
}

// Splits the points into two lists of equal length, where position k in both belongs to the same
// point. Missing coordinates go out as NaN, and after the last point is deleted the owner gets two
// empty lists.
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
    // An empty handler is allowed; the editor then just keeps its points.
    if (onChanged_) onChanged_(table);
}
