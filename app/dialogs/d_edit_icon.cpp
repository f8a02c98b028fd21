/*
 * Lets the user rename a card, pick its icon from a grid, or both, and returns the outcome to an
 * awaiting caller. dEditIcon gathers the icons, opens an EditCardDialog in a modal frame and reads
 * the result from a box that the confirm callback fills. A tapped tile leads to select(), which
 * stores the icon in selected_ and has the grid update its marks, so the tiles mirror the choice
 * and do not own it. The window's shape sets the column count, and with it the height that
 * heightForWidth reports.
 */
#include "dialogs/d_edit_icon.h"

#include "dialogs/modal_frame.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/icon_service.h"
#include "wids/app_button.h"
#include "wids/text_bounds.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QResizeEvent>
#include <QShowEvent>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace detail_d_edit_icon {

constexpr int kGap = 8;
constexpr int kIconSize = 26;
constexpr int kPadding = 20;

// One icon of the grid: a square tile, tinted and bordered in the primary colour while selected.
class IconTile : public QAbstractButton {
public:
    IconTile(CIcon icon, QWidget* parent) : QAbstractButton(parent), icon_(std::move(icon)) {
        setObjectName(QStringLiteral("iconTile-%1").arg(icon_.id));
        setAccessibleName(icon_.name);
        setCursor(Qt::PointingHandCursor);
        // A click must not toggle the tile by itself; the mark changes through setSelected once
        // the dialog has taken the choice.
        setCheckable(false);
    }

    const CIcon& icon() const { return icon_; }
    bool selected() const { return selected_; }
    void setSelected(bool selected) {
        if (selected_ == selected) return;
        selected_ = selected;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ColorScheme& s = AppTheme::current();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double border = selected_ ? 1.6 : 1.0;
        // A pen draws centred on its path, so the box is pulled in by half the border; otherwise
        // the outer half of the stroke would be cut off at the widget's edge.
        const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
        QColor fill = selected_ ? withOpacity(s[ColorRole::primary], 0.14) : withOpacity(s[ColorRole::onSurface], 0.04);
        painter.setBrush(fill);
        painter.setPen(QPen(selected_ ? s[ColorRole::primary] : s[ColorRole::outlineVariant], border));
        painter.drawRoundedRect(box, 12, 12);
        const QColor ink = selected_ ? s[ColorRole::primary] : s.isDark() ? s[ColorRole::onSurface] : s[ColorRole::onSurfaceVariant];
        // The drawing is cached and made again only when the ink changes, through selection or a
        // new theme, or when there is none yet. One that came out null is tried again at the next
        // paint.
        if (ink != ink_ || drawing_.isNull()) {
            drawing_ = IconService::draw(icon_, {.color = ink, .size = kIconSize}).pixmap;
            ink_ = ink;
        }
        // The size in layout units, not in pixels: on a pixmap with a ratio of 2 the raw width is
        // twice as large and would push the icon off centre.
        const QSizeF size = drawing_.deviceIndependentSize();
        painter.drawPixmap(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), drawing_);
    }

private:
    CIcon icon_;
    bool selected_ = false;
    QColor ink_;
    QPixmap drawing_;
};

// The offered icons in list order, in square tiles with gaps of 8; as high as its rows (the dialog's
// body scrolls, not the grid).
class IconGrid : public QWidget {
public:
    IconGrid(const QList<CIcon>& icons, std::function<void(const CIcon&)> onTap, QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("editCardIcons"));
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        for (const CIcon& icon : icons) {
            auto* tile = new IconTile(icon, this);
            // Both the callback and the icon are captured by copy, so the connection does not
            // depend on the caller's list, which may be gone by the time of a click.
            connect(tile, &QAbstractButton::clicked, this, [onTap, icon] { onTap(icon); });
            tiles_.append(tile);
        }
    }

    int columns() const { return columns_; }
    // `columns` must be at least 1, since the row and side calculations divide by it.
    void setColumns(int columns) {
        if (columns_ == columns) return;
        columns_ = columns;
        // The height for a given width has changed, so the parent layout is told. place() follows
        // directly because no resize event comes if the grid's size stays the same.
        updateGeometry();
        place();
    }
    void showSelected(const std::optional<CIcon>& selected) {
        // With no selection every tile is cleared. A selected icon that is not among the tiles
        // marks none of them.
        for (IconTile* tile : tiles_) tile->setSelected(selected && tile->icon() == *selected);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        // Rounds up to whole rows: 15 icons in 7 columns give 21 / 7 = 3. At a width of 320 the
        // side is 272 / 7 = 38, so the height is 3 * 38 + 2 * 8 = 130. No icons give 0 rows, which
        // is handled apart so that the gap term does not turn negative.
        const int rows = (static_cast<int>(tiles_.size()) + columns_ - 1) / columns_;
        return rows == 0 ? 0 : rows * side(width) + (rows - 1) * kGap;
    }
    QSize sizeHint() const override { return {320, heightForWidth(320)}; }
    // Room for tiles of 24 pixels: 216 wide with 7 columns, 120 with 4.
    QSize minimumSizeHint() const override { return {columns_ * 24 + (columns_ - 1) * kGap, 0}; }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    // Held at 1 or more, because a width smaller than the gaps would give a zero or negative side.
    // Pixels left over by the division stay empty at the end of the row.
    int side(int width) const { return std::max(1, (width - (columns_ - 1) * kGap) / columns_); }

    void place() {
        // The same side() as in heightForWidth, so the rows fill exactly the height that was asked
        // for.
        const int s = side(width());
        for (int i = 0; i < tiles_.size(); ++i) {
            const QRect logical((i % columns_) * (s + kGap), (i / columns_) * (s + kGap), s, s);
            // Positions are worked out from left to right and mirrored for right-to-left
            // languages. With 7 columns and a side of 38, tile 8 sits at x 46, y 46; mirrored in a
            // width of 320 its x is 320 - 46 - 38 = 236.
            tiles_[i]->setGeometry(QStyle::visualRect(layoutDirection(), rect(), logical));
        }
    }

    QList<IconTile*> tiles_;
    int columns_ = 7;
};

// An unchecked cast, valid because the constructor puts an IconGrid into grid_. A dialog that
// edits just the name has no grid, so callers test grid_ first.
IconGrid* gridOf(QWidget* grid) { return static_cast<IconGrid*>(grid); }

}  // namespace detail_d_edit_icon

EditCardDialog::EditCardDialog(std::optional<CIcon> currentIcon, std::optional<QString> currentName, QList<CIcon> icons,
                               dEditCardType_t type, QWidget* parent)
    : QWidget(parent), selected_(std::move(currentIcon)), type_(type) {
    using namespace detail_d_edit_icon;
    setObjectName(QStringLiteral("editCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, kPadding, 0, 16);
    column->setSpacing(12);
    header_ = header();
    column->addWidget(header_);

    body_ = new QWidget;
    body_->setObjectName(QStringLiteral("editCardBody"));
    auto* sections = new QVBoxLayout(body_);
    sections->setContentsMargins(kPadding, 4, kPadding, 4);
    sections->setSpacing(10);
    // The type decides which parts exist: no name field for icon_only, no grid for name_only. Code
    // that uses name_ or grid_ later has to respect that.
    if (type != dEditCardType_t::icon_only) {
        sections->addWidget(sectionLabel(tr("Custom Name"), QStringLiteral("label")));
        name_ = new QLineEdit(currentName.value_or(QString()));
        boundTextField(name_, TextBounds::name);
        name_->setObjectName(QStringLiteral("editCardName"));
        name_->setPlaceholderText(tr("Enter name"));
        name_->addAction(AppIcons::icon(QStringLiteral("text_fields"), AppTheme::current()[ColorRole::onSurfaceVariant], 20),
                         QLineEdit::LeadingPosition);
        name_->setMinimumHeight(48);
        const ColorScheme& s = AppTheme::current();
        name_->setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: none; border-bottom: 1px solid %2;"
                                            " border-top-left-radius: 8px; border-top-right-radius: 8px; padding: 0 8px; }"
                                            "QLineEdit:focus { border-bottom: 2px solid %3; }")
                                 .arg(s[ColorRole::surfaceContainerHighest].name(), s[ColorRole::onSurfaceVariant].name(),
                                      s[ColorRole::primary].name()));
        sections->addWidget(name_);
    }
    if (type != dEditCardType_t::name_only) {
        if (type == dEditCardType_t::name_and_icon) sections->addSpacing(10);
        sections->addWidget(sectionLabel(tr("Select Icon"), QStringLiteral("grid_view")));
        auto* grid = new IconGrid(icons, [this](const CIcon& icon) { select(icon); }, body_);
        grid_ = grid;
        sections->addWidget(grid);
        grid->showSelected(selected_);
    }
    sections->addStretch(1);
    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("editCardScroll"));
    // The body takes the width of the viewport, so the grid is laid out for the visible width and
    // the scrolling is vertical.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidget(body_);
    // Must come after setWidget, which switches the body's background filling on; the card's own
    // rounded background is meant to show through.
    body_->setAutoFillBackground(false);
    scroll_->viewport()->setAutoFillBackground(false);
    scroll_->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    // The one stretching item in the column, so when the card is lower than its content the body
    // scrolls while header and footer stay in place.
    column->addWidget(scroll_, 1);
    footer_ = footer();
    column->addWidget(footer_);
}

// The limit counts UTF-16 units, and a character outside the basic plane, such as an emoji, takes
// two. If the cut falls between them, the first half is dropped too, and the result is one unit
// shorter than the limit. Shorter text comes back as it is.
QString EditCardDialog::cutName(const QString& text) {
    QString cut = text.left(kNameLength);
    if (cut.size() == kNameLength && cut.back().isHighSurrogate()) cut.chop(1);
    return cut;
}

EditCardResult EditCardDialog::result() const {
    EditCardResult result;
    if (type_ != dEditCardType_t::icon_only) result.name = cutName(name_->text());
    // Set for every type: a name-only dialog hands back the icon it was opened with, and so does a
    // grid in which nothing was tapped, even if that icon was not on offer.
    result.icon = selected_;
    return result;
}

void EditCardDialog::select(const CIcon& icon) {
    selected_ = icon;
    if (grid_) detail_d_edit_icon::gridOf(grid_)->showSelected(selected_);
}

void EditCardDialog::setColumns(int columns) {
    if (grid_) detail_d_edit_icon::gridOf(grid_)->setColumns(columns);
}

void EditCardDialog::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The enclosing window is looked up at show time, because the card is built without a parent
    // by dEditIcon and placed in a window afterwards. If it has moved to another window, the
    // filter moves with it.
    if (watched_ != window()) {
        if (watched_) watched_->removeEventFilter(this);
        watched_ = window();
        // Installed after the dialog's frame, so it sees a resize of the window first: the columns
        // are right before the frame asks for the card's height.
        watched_->installEventFilter(this);
    }
    // The filter reports later resizes only, so the first column count is set here.
    followWindow();
}

bool EditCardDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watched_ && event->type() == QEvent::Resize) followWindow();
    // The resize is observed, not consumed: the base class returns false, and the window handles
    // the event as usual.
    return QWidget::eventFilter(watched, event);
}

void EditCardDialog::followWindow() {
    // A window of 1200 by 800 gets 7 columns, one of 600 by 900 gets 4. A square one counts as
    // upright, since the comparison is strict.
    if (watched_) setColumns(watched_->width() > watched_->height() ? 7 : 4);
}

int EditCardDialog::columns() const { return grid_ ? detail_d_edit_icon::gridOf(grid_)->columns() : 0; }

// Adds up the column by hand, because a scroll area's own size hint does not report the full
// height its content needs at this width. Margins and spacing make 20 + 12 + 12 + 16 = 60, plus
// header, body and footer. A widget added to the column in the constructor has to be added here as
// well.
int EditCardDialog::heightForWidth(int width) const {
    const QMargins margins = layout()->contentsMargins();
    const int spacing = layout()->spacing();
    // The width is passed on unreduced because the column has no side margins; the padding lies
    // inside the body's layout. Without a part whose height depends on width, the plain size hint
    // is enough.
    const int bodyHeight = body_->layout()->hasHeightForWidth() ? body_->layout()->totalHeightForWidth(width)
                                                                 : body_->sizeHint().height();
    return margins.top() + header_->sizeHint().height() + spacing + bodyHeight + spacing + footer_->sizeHint().height() +
           margins.bottom();
}

void EditCardDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 20, 20);
    // Painted here since the scroll area and body are transparent; the corners outside the
    // rounding are left unpainted.
    painter.fillPath(path, AppTheme::current()[ColorRole::surfaceContainerHigh]);
}

QWidget* EditCardDialog::header() {
    using namespace detail_d_edit_icon;
    const ColorScheme& s = AppTheme::current();
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(kPadding, 0, 12, 0);
    row->setSpacing(12);
    auto* badge = new QLabel;
    badge->setObjectName(QStringLiteral("editCardBadge"));
    badge->setFixedSize(36, 36);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(AppIcons::pixmap(QStringLiteral("edit"), s[ColorRole::primary], 20, devicePixelRatioF()));
    // HexArgb keeps the opacity in the colour text. The default format drops it, and the 12
    // percent tint would turn into solid primary. The radius is half of the 36 pixel side, which
    // makes the badge a circle.
    badge->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 18px; }")
                             .arg(withOpacity(s[ColorRole::primary], 0.12).name(QColor::HexArgb)));
    row->addWidget(badge);
    auto* title = new QLabel(tr("Edit Card"));
    title->setObjectName(QStringLiteral("editCardTitle"));
    title->setTextFormat(Qt::PlainText);
    QFont font = title->font();
    font.setPixelSize(TextStyles::headline7);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    row->addWidget(title, 1);
    auto* close = new QToolButton;
    close->setObjectName(QStringLiteral("editCardClose"));
    close->setAutoRaise(true);
    close->setIcon(AppIcons::icon(QStringLiteral("close"), s[ColorRole::onSurfaceVariant], 22));
    close->setIconSize({22, 22});
    close->setAccessibleName(tr("Close"));
    // The callback is looked up at the click, because dEditIcon assigns it after the constructor
    // has built this button. The test is needed since calling an empty std::function throws.
    connect(close, &QToolButton::clicked, this, [this] {
        if (onClose) onClose();
    });
    row->addWidget(close);
    return header;
}

QWidget* EditCardDialog::sectionLabel(const QString& text, const QString& icon) {
    const QColor ink = AppTheme::current()[ColorRole::onSurfaceVariant];
    auto* label = new QWidget;
    auto* row = new QHBoxLayout(label);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* symbol = new QLabel;
    symbol->setPixmap(AppIcons::pixmap(icon, ink, 16, devicePixelRatioF()));
    row->addWidget(symbol);
    auto* words = new QLabel(text.toUpper());
    words->setTextFormat(Qt::PlainText);
    QFont font = words->font();
    font.setPixelSize(TextStyles::bodySmall);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    words->setFont(font);
    QPalette palette = words->palette();
    palette.setColor(QPalette::WindowText, ink);
    words->setPalette(palette);
    words->setStyleSheet(QStringLiteral("color: %1;").arg(ink.name()));
    row->addWidget(words, 1);
    return label;
}

QWidget* EditCardDialog::footer() {
    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(detail_d_edit_icon::kPadding, 0, detail_d_edit_icon::kPadding, 0);
    row->setSpacing(8);
    row->addStretch(1);
    auto* cancel = new AppButton(tr("Cancel"), [this] {
        if (onClose) onClose();
    }, AppButtonVariant::text);
    cancel->setObjectName(QStringLiteral("editCardCancel"));
    // result() is collected at the click, so it carries the name and icon as they stand then.
    auto* confirm = new AppButton(tr("Confirm"), [this] {
        if (onConfirm) onConfirm(result());
    }, AppButtonVariant::primary, QStringLiteral("check"));
    confirm->setObjectName(QStringLiteral("editCardConfirm"));
    row->addWidget(cancel);
    row->addWidget(confirm);
    return footer;
}

Task<std::optional<EditCardResult>> dEditIcon(std::optional<CIcon> currentIcon, std::optional<QString> currentName,
                                              std::optional<QList<CIcon>> icons, dEditCardType_t type) {
    QList<CIcon> offered;
    // A given list is used as it is, hidden icons included, and an empty one gives an empty grid.
    // The filter below applies just when no list was passed.
    if (icons) {
        offered = *icons;
    } else {
        for (const CIcon& icon : CIcon::values()) {
            if (!icon.hidden) offered.append(icon);
        }
    }
    auto* card = new EditCardDialog(std::move(currentIcon), std::move(currentName), std::move(offered), type);
    // The result travels in this box while the frame's variant carries a bare true. The callback
    // and this coroutine share ownership, so neither relies on the other still being alive.
    auto confirmed = std::make_shared<std::optional<EditCardResult>>();
    card->onConfirm = [card, confirmed](EditCardResult result) {
        *confirmed = std::move(result);
        // Comes after the box is filled, because finishing may resume the waiting coroutine, which
        // reads the box next.
        ModalFrame::finishFrom(card, true);
    };
    card->onClose = [card] { ModalFrame::finishFrom(card, QVariant()); };
    const std::optional<QVariant> closed =
        co_await ModalFrame::open(card, {.maxWidth = EditCardDialog::kMaxWidth, .maxHeight = EditCardDialog::kMaxHeight});
    if (!closed) co_return std::nullopt;
    // The box is filled by onConfirm alone, so a close that reports a value without a confirmation
    // still yields none.
    co_return *confirmed;
}
