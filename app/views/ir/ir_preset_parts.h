#pragma once

// Pieces the IR code library's screens share: the search box, the error row with Retry, and the list
// of brands or models that the arrow keys walk and Enter (or a click) opens.

#include <QList>
#include <QListWidget>
#include <QString>

#include <functional>

class QLineEdit;

// A single-line search box with a search icon and `hint`, calling `onChange` on every edit.
QLineEdit* irPresetSearchField(const QString& hint, std::function<void(const QString&)> onChange);
// An error icon, `text` and the button "Retry".
QWidget* irPresetErrorRow(const QString& text, std::function<void()> onRetry);

class IrPresetList : public QListWidget {
    Q_OBJECT
public:
    struct Row {
        QString title;
        QString subtitle;
    };
    explicit IrPresetList(QWidget* parent = nullptr);
    // Rows that open (reported by their place), then the notes: entries that open nothing.
    void setRows(const QList<Row>& rows, const QStringList& notes);
    // The titles of the rows that open, in order.
    QStringList titles() const;
    // The texts of every entry: a row's title and subtitle joined by " | ", a note's text.
    QStringList texts() const;

signals:
    void chosen(int row);

private:
    QList<Row> rows_;
    QStringList notes_;
};
