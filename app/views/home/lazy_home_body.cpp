#include "views/home/lazy_home_body.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "wids/adaptive.h"
#include "wids/app_card.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// One row of cells: a placeholder of the estimated height until it is built.
class LazyHomeBody::Row : public QWidget {
public:
    Row(QList<HomeBodyPart> cells, int cellsPerRow, QMargins margins, QWidget* parent)
        : QWidget(parent), cells_(std::move(cells)), perRow_(cellsPerRow), margins_(margins) {
        setFixedHeight(kEstimatedRowHeight + margins_.top() + margins_.bottom());
    }

    bool built() const { return built_; }

    void build() {
        if (built_) return;
        built_ = true;
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(margins_);
        layout->setSpacing(12);
        for (int i = 0; i < perRow_; ++i) {
            QWidget* cell = i < cells_.size() ? cells_[i].build() : new QWidget;  // an empty cell keeps the width
            if (i < cells_.size()) widgets_.insert(cells_[i].key, cell);
            layout->addWidget(cell, 1, Qt::AlignTop);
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
    void refresh(const QList<HomeBodyPart>& cells, QMargins margins) {
        cells_ = cells;
        if (margins != margins_) {
            margins_ = margins;
            if (built_)
                layout()->setContentsMargins(margins_);
            else
                setFixedHeight(kEstimatedRowHeight + margins_.top() + margins_.bottom());
        }
        if (!built_) return;
        for (const HomeBodyPart& cell : cells_) {
            QWidget* widget = widgets_.value(cell.key);
            if (widget && cell.update) cell.update(widget);
        }
    }

    QWidget* cell(const QString& key) const { return widgets_.value(key); }

    // New data for one cell of the row.
    void refreshCell(const HomeBodyPart& part) {
        for (HomeBodyPart& cell : cells_) {
            if (cell.key == part.key) cell = part;
        }
        QWidget* widget = widgets_.value(part.key);
        if (built_ && widget && part.update) part.update(widget);
    }

private:
    QList<HomeBodyPart> cells_;
    int perRow_;
    QMargins margins_;
    bool built_ = false;
    QHash<QString, QPointer<QWidget>> widgets_;
};

LazyHomeBody::LazyHomeBody(QWidget* parent) : QScrollArea(parent), column_(new QWidget), layout_(new QVBoxLayout(column_)) {
    setObjectName(QStringLiteral("homeBody"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    column_->setAutoFillBackground(false);
    column_->setObjectName(QStringLiteral("homeBodyColumn"));
    layout_->setSpacing(0);
    layout_->addStretch(1);
    setWidget(column_);
}

double LazyHomeBody::pageWidthFor(double width) { return AdaptiveBreakpoints::pageMaxWidthForWidth(width, 1120, 1280, 960); }
double LazyHomeBody::gutterFor(double width) { return AdaptiveBreakpoints::gutterForWidth(width); }
double LazyHomeBody::contentWidthFor(double width) { return std::min(width, pageWidthFor(width)) - 2 * gutterFor(width); }

void LazyHomeBody::setContent(Content content) {
    content_ = std::move(content);
    struct RowPlan {
        QString key;
        QList<HomeBodyPart> cells;
        int perRow;
        QMargins margins;
    };
    QList<RowPlan> plans;
    if (content_.loading) plans.append(RowPlan{QStringLiteral("loading"), {*content_.loading}, 1, {4, 20, 4, 4}});
    if (content_.nothingFound) plans.append(RowPlan{QStringLiteral("nothing-found"), {*content_.nothingFound}, 1, {4, 20, 4, 4}});
    const int perRow = topCardsPerRow();
    const qsizetype topRows = (content_.topCards.size() + perRow - 1) / perRow;
    for (qsizetype r = 0; r < topRows; ++r) {
        RowPlan plan{QStringLiteral("top:%1").arg(perRow), content_.topCards.mid(r * perRow, perRow), perRow, {}};
        for (const HomeBodyPart& cell : plan.cells) plan.key += QLatin1Char(',') + cell.key;
        plan.margins = QMargins(0, r == 0 ? 8 : 0, 0, r + 1 < topRows ? 12 : 8);
        plans.append(plan);
    }
    for (qsizetype i = 0; i < content_.sections.size(); ++i) {
        const HomeBodyPart& section = content_.sections[i];
        plans.append(RowPlan{QStringLiteral("section:") + section.key, {section}, 1, {0, 0, 0, i + 1 < content_.sections.size() ? 12 : 0}});
    }
    if (content_.locationEmpty) plans.append(RowPlan{QStringLiteral("location-empty"), {*content_.locationEmpty}, 1, {}});

    QHash<QString, Row*> kept;
    QStringList order;
    for (const RowPlan& plan : plans) {
        Row* row = rows_.take(plan.key);
        if (row) {
            row->refresh(plan.cells, plan.margins);
        } else {
            row = new Row(plan.cells, plan.perRow, plan.margins, column_);
        }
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
    // The rows in their order, then the end space and the stretch that keeps them at the top.
    while (QLayoutItem* item = layout_->takeAt(0)) delete item;  // the rows stay children of the column
    for (const QString& key : std::as_const(order_)) layout_->addWidget(rows_.value(key));
    layout_->addSpacing(8);
    layout_->addStretch(1);
    placeColumn();
    buildVisibleRows();
    scheduleBuild();
}

void LazyHomeBody::refreshSection(const HomeBodyPart& section) {
    Row* row = rows_.value(QStringLiteral("section:") + section.key);
    if (!row) return;
    for (HomeBodyPart& part : content_.sections) {
        if (part.key == section.key) part = section;
    }
    row->refreshCell(section);
}

int LazyHomeBody::builtRowCount() const {
    int count = 0;
    for (const Row* row : rows_) count += row->built() ? 1 : 0;
    return count;
}

QWidget* LazyHomeBody::builtCell(const QString& key) const {
    for (const Row* row : rows_) {
        if (QWidget* cell = row->cell(key)) return cell;
    }
    return nullptr;
}

void LazyHomeBody::placeColumn() {
    const double w = viewport()->width();
    const double page = std::min(w, pageWidthFor(w));
    const int side = int(std::floor((w - page) / 2 + gutterFor(w)));
    layout_->setContentsMargins(side, 0, side, 12);
}

void LazyHomeBody::buildVisibleRows() {
    // The places the rows take in the column, from their heights now (an unbuilt row holds its
    // estimate): the laid-out geometry may still be that of an earlier, shorter column.
    const int top = verticalScrollBar()->value() - kCacheExtent;
    const int bottom = verticalScrollBar()->value() + viewport()->height() + kCacheExtent;
    const int keepTop = top - kReleaseExtent;
    const int keepBottom = bottom + kReleaseExtent;
    const int width = std::max(1, viewport()->width() - layout_->contentsMargins().left() - layout_->contentsMargins().right());
    int y = layout_->contentsMargins().top();
    bool builtAny = false;
    for (const QString& key : std::as_const(order_)) {
        Row* row = rows_.value(key);
        const int height = row->built() ? (row->hasHeightForWidth() ? row->heightForWidth(width) : row->sizeHint().height())
                                        : row->minimumHeight();
        if (!row->built() && y + height >= top && y <= bottom) {
            row->build();
            builtAny = true;
        } else if (row->built() && (y + height < keepTop || y > keepBottom)) {
            row->release();  // far out of view: its widgets go, its place stays
        }
        y += row->built() ? (row->hasHeightForWidth() ? row->heightForWidth(width) : row->sizeHint().height()) : row->minimumHeight();
    }
    // A built row may be shorter than its estimate and bring the next ones into view.
    if (builtAny) scheduleBuild();
}

void LazyHomeBody::scheduleBuild() {
    if (buildScheduled_) return;
    buildScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        buildScheduled_ = false;
        buildVisibleRows();
    });
}

void LazyHomeBody::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    placeColumn();
    scheduleBuild();
}

void LazyHomeBody::scrollContentsBy(int dx, int dy) {
    QScrollArea::scrollContentsBy(dx, dy);
    scheduleBuild();
}

HomeLoadingIndicator::HomeLoadingIndicator(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("homeLoading"));
    auto* bar = new QProgressBar;
    bar->setObjectName(QStringLiteral("homeLoadingBar"));
    bar->setRange(0, 0);  // no end known: it runs until the list is there
    bar->setTextVisible(false);
    bar->setFixedHeight(4);
    bar->setMaximumWidth(240);
    bar->setAccessibleName(tr("Loading devices"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 24, 0, 24);
    layout->addWidget(bar, 0, Qt::AlignHCenter);
}

LocationEmptyState::LocationEmptyState(const QString& scopeLabel, QWidget* parent)
    : QWidget(parent), icon_(new QLabel), title_(new QLabel), subtitle_(new QLabel(scopeLabel)) {
    setObjectName(QStringLiteral("homeLocationEmpty"));
    subtitle_->setObjectName(QStringLiteral("homeLocationEmptyScope"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 12, 0, 0);
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_->setWordWrap(true);
    subtitle_->setWordWrap(true);
    texts->addWidget(title_);
    texts->addWidget(subtitle_);
    row->addWidget(icon_, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    outer->addWidget(new AppCard(inner, {}, {12, 12, 12, 12}));
    restyle();
}

void LocationEmptyState::setScopeLabel(const QString& scopeLabel) { subtitle_->setText(scopeLabel); }

void LocationEmptyState::restyle() {
    const ColorScheme& s = AppTheme::current();
    icon_->setPixmap(AppIcons::pixmap(QStringLiteral("location_on"), s[ColorRole::onSurfaceVariant], 24, devicePixelRatioF()));
    title_->setText(tr("No modules in this location"));
    QFont font = title_->font();
    font.setPixelSize(TextStyles::titleMedium);
    font.setWeight(QFont::DemiBold);
    title_->setFont(font);
    subtitle_->setStyleSheet(QStringLiteral("color: %1;").arg(s[ColorRole::onSurfaceVariant].name()));
}

void LocationEmptyState::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange) restyle();
    QWidget::changeEvent(event);
}
