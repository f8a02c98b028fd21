/*
 * Supplies the pieces the library screens share: a search field, an error row with Retry, and a
 * list of two-line rows followed by plain notes. The two functions return widgets without a
 * parent, which the caller places in a layout, and report through the callback they were given.
 * The list keeps a copy of the rows and notes last set, draws each row as a widget on its item,
 * and answers a choice with the row's position in that list.
 */
#include "views/ir/ir_preset_parts.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "wids/app_button.h"
#include "wids/plain_label.h"
#include "wids/text_bounds.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

QLineEdit* irPresetSearchField(const QString& hint, std::function<void(const QString&)> onChange) {
    auto* field = new QLineEdit;
    boundTextField(field, TextBounds::search);
    field->setObjectName(QStringLiteral("irPresetSearch"));
    field->setPlaceholderText(hint);
    field->setClearButtonEnabled(true);
    field->setMinimumHeight(44);
    field->addAction(AppIcons::icon(QStringLiteral("search"), AppTheme::current()[ColorRole::onSurfaceVariant]), QLineEdit::LeadingPosition);
    // textChanged also fires when code sets the text or the clear button empties it, so onChange
    // hears of these as well. The field is the context object, so the connection ends with it.
    QObject::connect(field, &QLineEdit::textChanged, field, [onChange = std::move(onChange)](const QString& text) { onChange(text); });
    return field;
}

QWidget* irPresetErrorRow(const QString& text, std::function<void()> onRetry) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("irPresetError"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    auto* icon = new QLabel;
    icon->setPixmap(AppIcons::pixmap(QStringLiteral("error"), AppTheme::current()[ColorRole::error], 24, icon->devicePixelRatioF()));
    layout->addWidget(icon);
    layout->addWidget(plainLabel(text, 14, QFont::Normal, ColorRole::error), 1);
    // A free function has no translation context of its own, so the text is looked up under that
    // of IrPresetList.
    auto* retry = new AppButton(IrPresetList::tr("Retry"), std::move(onRetry), AppButtonVariant::text);
    retry->setObjectName(QStringLiteral("irPresetRetry"));
    layout->addWidget(retry);
    return row;
}

IrPresetList::IrPresetList(QWidget* parent) : QListWidget(parent) {
    setObjectName(QStringLiteral("irPresetList"));
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Only real rows carry a position under UserRole. A note has none, so it yields an invalid
    // value and no signal.
    const auto open = [this](QListWidgetItem* item) {
        const QVariant place = item ? item->data(Qt::UserRole) : QVariant();
        if (place.isValid()) emit chosen(place.toInt());
    };
    // Activation brings in the Enter key; the click handler below opens a row on a single click,
    // also where the platform activates only on a double click.
    connect(this, &QListWidget::itemActivated, this, open);
    connect(this, &QListWidget::itemClicked, this, open);
}

// Replaces the whole content. The position sent by chosen counts in the rows passed here, so the
// receiver must look it up in that same list and not in an unfiltered one.
void IrPresetList::setRows(const QList<Row>& rows, const QStringList& notes) {
    rows_ = rows;
    notes_ = notes;
    clear();
    const ColorScheme& scheme = AppTheme::current();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        auto* item = new QListWidgetItem(this);
        item->setData(Qt::UserRole, int(i));
        // The visible texts sit in labels on top of the item, which has no text itself, so a
        // screen reader gets them from here.
        item->setData(Qt::AccessibleTextRole, rows[i].title + QStringLiteral(", ") + rows[i].subtitle);
        auto* cell = new QWidget;
        auto* line = new QHBoxLayout(cell);
        line->setContentsMargins(16, 8, 12, 8);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        // A Latin brand in a right-to-left page still starts where the page's texts start.
        const bool rtl = layoutDirection() == Qt::RightToLeft || QGuiApplication::layoutDirection() == Qt::RightToLeft;
        // AlignAbsolute stops Qt from mirroring left and right by itself, so the side chosen from
        // rtl is the one used.
        const Qt::Alignment start = Qt::AlignAbsolute | Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft);
        for (QLabel* label : {plainLabel(rows[i].title, 15, QFont::DemiBold, std::nullopt, false),
                              plainLabel(rows[i].subtitle, 13, QFont::Normal, ColorRole::onSurfaceVariant, false)}) {
            label->setAlignment(start);
            texts->addWidget(label);
        }
        line->addLayout(texts, 1);
        auto* arrow = new QLabel;
        QPixmap forward = AppIcons::pixmap(QStringLiteral("chevron_right"), scheme[ColorRole::onSurfaceVariant], 20, devicePixelRatioF());
        // The horizontal flip makes the arrow point left, the forward direction of a right-to-left
        // page.
        if (rtl) forward = forward.transformed(QTransform().scale(-1, 1));
        arrow->setPixmap(forward);
        line->addWidget(arrow);
        // An item does not take its size from the widget set on it, so the height the labels need
        // is handed over explicitly.
        item->setSizeHint(cell->sizeHint());
        setItemWidget(item, cell);
    }
    for (const QString& note : notes) {
        auto* item = new QListWidgetItem(note, this);
        // Without flags a note can be neither selected nor activated.
        item->setFlags(Qt::NoItemFlags);
        item->setForeground(scheme[ColorRole::onSurfaceVariant]);
        item->setSizeHint(QSize(0, 44));
    }
    // The first row becomes current so that the arrow keys and Enter have a starting point, while
    // NoUpdate keeps it from looking selected.
    if (!rows.isEmpty()) setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

QStringList IrPresetList::titles() const {
    QStringList list;
    for (const Row& row : rows_) list.append(row.title);
    return list;
}

// Rows come first as "title | subtitle", then the notes, in the order they stand on screen.
QStringList IrPresetList::texts() const {
    QStringList list;
    for (const Row& row : rows_) list.append(row.title + QStringLiteral(" | ") + row.subtitle);
    return list + notes_;
}
