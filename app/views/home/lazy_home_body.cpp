/*
 * Turns the home's content into keyed row plans for the kit's lazy rows and keeps the column that
 * holds them centred at the page width. setContent describes the rows and hands the plans to
 * LazyRows; refreshSection later swaps the data of one section under the same "section:" key, so
 * both must spell that key alike. placeColumn derives the side margins from the viewport's width
 * and runs on construction, on new content and on resize. The two small widgets at the end are a
 * progress line and an empty-location card, which redraws its icon, title and colours when the
 * language or palette changes.
 */
#include "views/home/lazy_home_body.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "wids/adaptive.h"
#include "wids/app_card.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

LazyHomeBody::LazyHomeBody(QWidget* parent)
    : QScrollArea(parent), column_(new QWidget), layout_(new QVBoxLayout(column_)), rows_(new LazyRows(this)) {
    setObjectName(QStringLiteral("homeBody"));
    // The column follows the viewport's width; with the horizontal bar off, a wider column would
    // be cut at the edge with no bar to reach it.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    column_->setAutoFillBackground(false);
    column_->setObjectName(QStringLiteral("homeBodyColumn"));
    layout_->setSpacing(0);
    layout_->addWidget(rows_);
    layout_->addSpacing(8);  // the end space
    // Takes the height left over when the rows are shorter than the viewport, so that they stay at
    // the top.
    layout_->addStretch(1);
    setWidget(column_);
    placeColumn();
}

double LazyHomeBody::pageWidthFor(double width) { return AdaptiveBreakpoints::pageMaxWidthForWidth(width, 1120, 1280, 960); }
double LazyHomeBody::gutterFor(double width) { return AdaptiveBreakpoints::gutterForWidth(width); }
// The gutter comes off both sides after the page limit is applied. placeColumn rounds its margins
// down, so the real column can be up to 2 px wider than this.
double LazyHomeBody::contentWidthFor(double width) { return std::min(width, pageWidthFor(width)) - 2 * gutterFor(width); }

void LazyHomeBody::setContent(Content content) {
    // Stored before the plans are made, because topCardsPerRow() reads wideContent from it.
    content_ = std::move(content);
    const auto row = [](QString key, QList<HomeBodyPart> cells, int perRow, QMargins margins) {
        return LazyRowPlan{std::move(key), std::move(cells), perRow, margins, 12, kEstimatedRowHeight};
    };
    QList<LazyRowPlan> plans;
    if (content_.loading) plans.append(row(QStringLiteral("loading"), {*content_.loading}, 1, {4, 20, 4, 4}));
    if (content_.nothingFound) plans.append(row(QStringLiteral("nothing-found"), {*content_.nothingFound}, 1, {4, 20, 4, 4}));
    const int perRow = topCardsPerRow();
    // Rounds up: 3 cards at 2 a row give (3 + 1) / 2 = 2 rows, and no cards give (0 + 1) / 2 = 0,
    // so no row at all.
    const qsizetype topRows = (content_.topCards.size() + perRow - 1) / perRow;
    for (qsizetype r = 0; r < topRows; ++r) {
        // The first row has 8 px above it, rows stand 12 px apart and the last has 8 px below. An
        // odd last card makes a row with a single cell, still planned for two.
        LazyRowPlan plan = row(QStringLiteral("top:%1").arg(perRow), content_.topCards.mid(r * perRow, perRow), perRow,
                               QMargins(0, r == 0 ? 8 : 0, 0, r + 1 < topRows ? 12 : 8));
        // The key names the row's cards, as in "top:2,a,b". A row whose cards change, move or
        // regroup thus gets a new key and is not taken for the old row.
        for (const HomeBodyPart& cell : std::as_const(plan.cells)) plan.key += QLatin1Char(',') + cell.key;
        plans.append(plan);
    }
    for (qsizetype i = 0; i < content_.sections.size(); ++i) {
        const HomeBodyPart& section = content_.sections[i];
        plans.append(row(QStringLiteral("section:") + section.key, {section}, 1, {0, 0, 0, i + 1 < content_.sections.size() ? 12 : 0}));
    }
    if (content_.locationEmpty) plans.append(row(QStringLiteral("location-empty"), {*content_.locationEmpty}, 1, {}));
    placeColumn();
    rows_->setRows(plans);
}

void LazyHomeBody::refreshSection(const HomeBodyPart& section) {
    // The stored content is brought up to date too, so that it matches what the cell shows. A key
    // that no section has changes nothing here.
    for (HomeBodyPart& part : content_.sections)
        if (part.key == section.key) part = section;
    rows_->refreshCell(QStringLiteral("section:") + section.key, section);
}

void LazyHomeBody::placeColumn() {
    const double w = viewport()->width();
    const double page = std::min(w, pageWidthFor(w));
    // For a page of 1120 px in a viewport of 1400 px, each side gets 140 px plus the gutter. The
    // same rounded value on both sides keeps the column centred.
    const int side = int(std::floor((w - page) / 2 + gutterFor(w)));
    layout_->setContentsMargins(side, 0, side, 12);
}

void LazyHomeBody::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // A scroll area gets its viewport's resize here, so the margins also follow when the vertical
    // scroll bar comes or goes.
    placeColumn();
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
    // Gives the icon and the title their first content, which the constructor leaves empty.
    restyle();
}

void LocationEmptyState::setScopeLabel(const QString& scopeLabel) { subtitle_->setText(scopeLabel); }

// The pixmap, the translated title and the subtitle's colour are fixed once set, so all of them
// are made again here. The scope label is not: a new one has to come through setScopeLabel.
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
