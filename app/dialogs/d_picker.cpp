/*
 * Shows a list of entries, optionally with a search field, and returns the position of the one
 * clicked. PickerDialog keeps the full list; refilter() asks filter() for the matching positions
 * and rebuilds the rows from them. Each row remembers its position in the full list, so the answer
 * is the same however the list was narrowed. A click closes the surrounding ModalFrame with that
 * position, which pickIndex() passes on to its caller.
 */
#include "dialogs/d_picker.h"

#include "dialogs/modal_frame.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "wids/plain_label.h"
#include "wids/value_text.h"
#include "wids/text_bounds.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace detail_d_picker {

constexpr int kCircle = 36;

// The leading circle: the accent at 12 % with the leading component, the icon or a hollow circle.
class LeadingCircle : public QWidget {
public:
    // The entry's leading member is a factory, called once for each circle built. Since rows are
    // rebuilt on every filter run, it is called again then and has to cope with that. The widget
    // it returns becomes a child of the circle, which then owns it; a null result leaves just the
    // tinted disc.
    LeadingCircle(const PickerEntry& entry, QWidget* parent) : QWidget(parent), entry_(entry) {
        setObjectName(QStringLiteral("pickerLeading"));
        setFixedSize(kCircle, kCircle);
        if (entry.leading) {
            QWidget* child = entry.leading();
            if (child) {
                child->setParent(this);
                child->setObjectName(child->objectName().isEmpty() ? QStringLiteral("pickerLeadingComponent") : child->objectName());
                // A child's own size limits hold against setGeometry(): a fixed 24 pixel icon
                // stays 24 and is then moved to (36 - 24) / 2 = 6, while one that takes the full
                // 36 stays at 0.
                child->setGeometry(rect());  // a component that can take the circle fills it
                // One of a fixed size (an icon) stands in the circle's centre.
                child->move((width() - child->width()) / 2, (height() - child->height()) / 2);
            }
        }
    }
    QString symbol() const { return entry_.icon.value_or(QStringLiteral("radio_button_unchecked")); }

protected:
    void paintEvent(QPaintEvent*) override {
        const QColor accent = entry_.colour.value_or(AppTheme::current()[ColorRole::primary]);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(accent, 0.12));
        painter.drawEllipse(rect());
        // With a factory present, the child widget paints itself over the disc, so no symbol is
        // drawn.
        if (entry_.leading) return;
        // An 18 pixel symbol in the 36 pixel circle starts at 9 on both axes.
        painter.drawPixmap((width() - 18) / 2, (height() - 18) / 2, AppIcons::pixmap(symbol(), accent, 18, devicePixelRatioF()));
    }

private:
    PickerEntry entry_;
};

// A scroll area as tall as its content, so the dialog is no taller than its rows need.
class FittingScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // QScrollArea limits its own size hint, which would make a long list ask for less height than
    // its rows need.
    QSize sizeHint() const override {
        const QSize content = widget() ? widget()->sizeHint() : QSize();
        return {content.width(), content.height() + 2 * frameWidth()};
    }
    // A zero minimum lets the layout squeeze the area below its content's height, and that is when
    // it scrolls instead of pushing the dialog past its limit.
    QSize minimumSizeHint() const override { return {0, 0}; }
};

// The thin divider between rows, indented 56 at the start edge.
class RowDivider : public QWidget {
public:
    explicit RowDivider(int indent) : indent_(indent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QRect line = rect();
        // With a width of 300 and an indent of 56, the line covers x 56 to 299 from left to right,
        // and 0 to 243 from right to left.
        if (layoutDirection() == Qt::RightToLeft) line.setRight(line.right() - indent_);
        else line.setLeft(indent_);
        painter.fillRect(line, withOpacity(AppTheme::current()[ColorRole::outlineVariant], 0.6));
    }

private:
    int indent_;
};

// The entries are moved into the dialog and only a position comes back, counted in the list as it
// was passed in. Position 0 is a valid choice, so callers must test the optional itself.
Task<std::optional<int>> pickIndex(QList<PickerEntry> entries, QString title, bool searchable) {
    ModalFrame::Options options;
    options.maxWidth = PickerDialog::kMaxWidth;
    options.maxHeight = PickerDialog::kMaxHeight;
    const std::optional<QVariant> chosen = co_await ModalFrame::open(new PickerDialog(std::move(entries), title, searchable), options);
    if (!chosen) co_return std::nullopt;
    co_return chosen->toInt();
}

}  // namespace detail_d_picker

PickerRow::PickerRow(const PickerEntry& entry, QWidget* parent) : QAbstractButton(parent), entry_(entry) {
    setObjectName(QStringLiteral("pickerRow"));
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 8, 8);
    row->setSpacing(10);
    leading_ = new detail_d_picker::LeadingCircle(entry, this);
    row->addWidget(leading_, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // Cut to one line when the row has its width.
    QLabel* label = label_ = plainLabel(entry.label, TextStyles::bodyMedium + 1, QFont::DemiBold, ColorRole::onSurface, false, this);
    label->setObjectName(QStringLiteral("pickerLabel"));
    label->setToolTip(entry.label.toHtmlEscaped());
    // Ignoring the width hint keeps a long label from widening the row. It also stops the
    // shortened text set in resizeEvent() from influencing the width it was cut to.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    alignToStart(label);
    texts->addWidget(label);
    if (entry.subtitle) {
        QLabel* subtitle = plainLabel(*entry.subtitle, TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, true, this);
        subtitle->setObjectName(QStringLiteral("pickerSubtitle"));
        subtitle->setMaximumHeight(subtitle->fontMetrics().lineSpacing() * 2 + 2);  // at most two lines
        subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        alignToStart(subtitle, Qt::AlignTop);
        texts->addWidget(subtitle);
    }
    row->addLayout(texts, 1);
    chevronLabel_ = new QLabel(this);
    chevronLabel_->setObjectName(QStringLiteral("pickerChevron"));
    chevronLabel_->setFixedSize(20, 20);
    row->addWidget(chevronLabel_, 0, Qt::AlignVCenter);
    // The chevron's colour is baked into its pixmap, so a theme change needs a new one.
    connect(&AppTheme::notifier(), &AppTheme::changed, this, &PickerRow::restyle);
    restyle();
}

QSize PickerRow::sizeHint() const { return layout()->sizeHint(); }

void PickerRow::restyle() {
    const ColorScheme& s = AppTheme::current();
    // Layouts mirror positions but not pixmaps, so the arrow that points onward is chosen by
    // direction.
    chevron_ = layoutDirection() == Qt::RightToLeft ? QStringLiteral("chevron_left") : QStringLiteral("chevron_right");
    chevronLabel_->setPixmap(AppIcons::pixmap(chevron_, s[ColorRole::onSurfaceVariant], 20, 2.0));
}

// Draws only the tint behind the row; the child widgets draw the content. A row at rest paints
// nothing, and a pressed row gets the stronger tint even while hovered or focused.
void PickerRow::paintEvent(QPaintEvent*) {
    if (!underMouse() && !isDown() && !hasFocus()) return;
    QPainter painter(this);
    painter.fillRect(rect(), withOpacity(AppTheme::current()[ColorRole::onSurface], isDown() ? 0.10 : 0.06));
}

void PickerRow::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    // One line, cut with an ellipsis to the room the row leaves it.
    layout()->activate();
    // Cuts from the entry's full label each time, not from the text on display, so a row that
    // grows wider gets its letters back.
    label_->setText(label_->fontMetrics().elidedText(entry_.label, Qt::ElideRight, std::max(0, label_->width())));
}

// A change of direction need not bring a theme change or a new row, so the chevron is renewed
// here.
void PickerRow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange) restyle();
    QAbstractButton::changeEvent(event);
}

PickerDialog::PickerDialog(QList<PickerEntry> entries, const QString& title, bool searchable, QWidget* parent)
    : DialogCard(16, false, parent), entries_(std::move(entries)) {
    setObjectName(QStringLiteral("pickerDialog"));
    const ColorScheme& s = AppTheme::current();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 8);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 0, 8, 8);
    QLabel* titleLabel = dialogTitleLabel(title, TextStyles::titleMedium);
    alignToStart(titleLabel);
    header->addWidget(titleLabel, 1);
    header->addWidget(dialogCloseButton(), 0, Qt::AlignTop);
    column->addLayout(header);

    // Five entries get no search field and six do. refilter() treats a missing field as an empty
    // query.
    if (searchable && entries_.size() > 5) {
        search_ = new QLineEdit(this);
        boundTextField(search_, TextBounds::search);
        search_->setObjectName(QStringLiteral("pickerSearch"));
        search_->setPlaceholderText(tr("Search"));
        search_->addAction(AppIcons::icon(QStringLiteral("search"), s[ColorRole::onSurfaceVariant], 18), QLineEdit::LeadingPosition);
        search_->setStyleSheet(QStringLiteral("QLineEdit { padding: 6px 8px; border-radius: 10px; }"));
        auto* searchRow = new QHBoxLayout;
        searchRow->setContentsMargins(16, 0, 16, 10);
        searchRow->addWidget(search_);
        column->addLayout(searchRow);
        connect(search_, &QLineEdit::textChanged, this, &PickerDialog::refilter);
    }

    auto* divider = new QWidget(this);
    divider->setObjectName(QStringLiteral("pickerDivider"));
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette dividerPalette = divider->palette();
    dividerPalette.setColor(QPalette::Window, s[ColorRole::outlineVariant]);
    divider->setPalette(dividerPalette);
    column->addWidget(divider);

    auto* scroll = new detail_d_picker::FittingScrollArea(this);
    scroll_ = scroll;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because setWidget() below hands it to the scroll area, which then
    // owns it.
    auto* listHost = new QWidget;
    list_ = new QVBoxLayout(listHost);
    list_->setContentsMargins(0, 4, 0, 4);
    list_->setSpacing(0);
    scroll->setWidget(listHost);
    column->addWidget(scroll, 1);

    // The empty-list text is the same English in every language.
    empty_ = new QLabel(QStringLiteral("Nothing here."), this);
    empty_->setObjectName(QStringLiteral("pickerEmpty"));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setContentsMargins(0, 24, 0, 24);
    QPalette emptyPalette = empty_->palette();
    emptyPalette.setColor(QPalette::WindowText, s[ColorRole::onSurfaceVariant]);
    empty_->setPalette(emptyPalette);
    column->addWidget(empty_);
    // Fills the list for the first time. It uses list_, scroll_ and empty_, so it must stay after
    // their creation.
    refilter();
}

// Returns positions in `entries`, in ascending order, for a case-insensitive match anywhere in the
// label or subtitle. With the labels "Pump 1", "Valve" and "Main pump", the query " PUMP " gives 0
// and 2. A blank query keeps everything, and a missing subtitle counts as empty text.
QList<int> PickerDialog::filter(const QList<PickerEntry>& entries, const QString& query) {
    const QString q = query.trimmed().toLower();
    QList<int> kept;
    for (int i = 0; i < entries.size(); ++i) {
        const PickerEntry& e = entries[i];
        if (q.isEmpty() || e.label.toLower().contains(q) || e.subtitle.value_or(QString()).toLower().contains(q)) kept.append(i);
    }
    return kept;
}

void PickerDialog::refilter() {
    // takeAt() gives up the layout item but does not delete the widget it holds, so both are
    // deleted here. rows_ is cleared next because its pointers are dead from then on.
    while (QLayoutItem* item = list_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    rows_.clear();
    const QList<int> kept = filter(entries_, search_ ? search_->text() : QString());
    for (int index : kept) {
        // Dividers go between rows, so the first row has none above it. In a left-to-right row, 56
        // is the margin of 10, the circle of 36 and the gap of 10, which lines the divider up with
        // the text.
        if (!rows_.isEmpty()) list_->addWidget(new detail_d_picker::RowDivider(56));
        auto* row = new PickerRow(entries_[index]);
        // Captures the position in the full list: if a search leaves only entry 4, clicking the
        // single visible row returns 4 and not 0.
        connect(row, &QAbstractButton::clicked, this, [this, index] { ModalFrame::finishFrom(this, index); });
        list_->addWidget(row);
        rows_.append(row);
    }
    // The list and the "Nothing here." label take turns, so exactly one of them is set visible
    // after each run.
    scroll_->setVisible(!kept.isEmpty());
    empty_->setVisible(kept.isEmpty());
    // Tells the surrounding layout that the preferred size may have changed with the number of
    // rows.
    updateGeometry();
}
