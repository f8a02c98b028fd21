#pragma once

// dPicker: choose one of many options, with an optional search, in a dialog over the root navigator.

#include "dialogs/dialog_card.h"
#include "platform/task.h"

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

// One option of the picker; `value` is what choosing it returns.
template <typename T>
struct PickerOption {
    T value;
    QString label;
    std::optional<QString> subtitle;
    std::optional<QString> icon;             // a symbol name, drawn in the leading circle
    std::function<QWidget*()> leading;       // drawn in the leading circle instead of the icon
    std::optional<QColor> colour;            // the circle's accent; the theme's primary when absent
};

// An option as the dialog shows it, whatever its value type.
struct PickerEntry {
    QString label;
    std::optional<QString> subtitle;
    std::optional<QString> icon;
    std::function<QWidget*()> leading;
    std::optional<QColor> colour;
};

// One row of the picker: the leading circle, the label with its subtitle, and a chevron to the end.
class PickerRow : public QAbstractButton {
    Q_OBJECT
public:
    explicit PickerRow(const PickerEntry& entry, QWidget* parent = nullptr);
    QWidget* leading() const { return leading_; }
    QString chevron() const { return chevron_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void restyle();
    PickerEntry entry_;
    QLabel* label_;
    QWidget* leading_;
    QLabel* chevronLabel_;
    QString chevron_;
};

// The picker's card: header with the title and a close cross, the search field (when searchable and
// holding more than 5 options), a divider, and the options that pass the search. A tapped row
// finishes the dialog with that option's index.
class PickerDialog : public DialogCard {
    Q_OBJECT
public:
    PickerDialog(QList<PickerEntry> entries, const QString& title, bool searchable, QWidget* parent = nullptr);

    // The indices of `entries` that the search text `query` keeps, in their order: all of them for a
    // blank query, else those whose label or subtitle contains the trimmed query in any case.
    static QList<int> filter(const QList<PickerEntry>& entries, const QString& query);

    QLineEdit* searchField() const { return search_; }
    // The rows shown now, in order.
    QList<PickerRow*> rows() const { return rows_; }
    QLabel* emptyLabel() const { return empty_; }

    static constexpr int kMaxWidth = 480;
    static constexpr int kMaxHeight = 520;

private:
    void refilter();

    QList<PickerEntry> entries_;
    QLineEdit* search_ = nullptr;
    QVBoxLayout* list_;
    QWidget* scroll_;
    QLabel* empty_;
    QList<PickerRow*> rows_;
};

namespace detail_d_picker {

// Opens the picker's card and waits for the index of the chosen option (none when it was closed
// without a choice or could not open).
Task<std::optional<int>> pickIndex(QList<PickerEntry> entries, QString title, bool searchable);

}  // namespace detail_d_picker

// Asks the user to choose one of `options`; their value, or none when the dialog was closed without
// a choice or there is no page to open it on yet. Callers treat none as a cancellation.
template <typename T>
Task<std::optional<T>> dPicker(QList<PickerOption<T>> options, QString title, bool searchable = false) {
    QList<PickerEntry> entries;
    entries.reserve(options.size());
    for (const PickerOption<T>& o : options) entries.append({o.label, o.subtitle, o.icon, o.leading, o.colour});
    const std::optional<int> index = co_await detail_d_picker::pickIndex(std::move(entries), std::move(title), searchable);
    if (!index || *index < 0 || *index >= options.size()) co_return std::nullopt;
    co_return options[*index].value;
}
