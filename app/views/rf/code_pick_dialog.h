#pragma once

// The dialog behind both stored-code pickers: the title, an optional header (the IR picker's number
// of sends), then the code area: "Loading…" with a spinner while the module's list loads, the failure
// text in the error colour, the empty text in a muted colour, or one row per code. A row that can be
// picked finishes the dialog with its index; "Cancel" finishes it with none.

#include "dialogs/dialog_card.h"

#include <QAbstractButton>
#include <QList>
#include <QString>

class QLabel;
class QVBoxLayout;

// One code as its row shows it.
struct CodeRowOptions {
    QString icon;      // a symbol name, drawn in the primary colour
    QString title;     // one line, cut with an ellipsis
    QString subtitle;  // one line under the title; empty: none
    bool selected = false;
    bool enabled = true;
};

class CodeRow : public QAbstractButton {
    Q_OBJECT
public:
    explicit CodeRow(CodeRowOptions options, QWidget* parent = nullptr);
    const CodeRowOptions& options() const { return options_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Enter and Return pick the row, as Space does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    CodeRowOptions options_;
};

class CodePickDialog : public DialogCard {
    Q_OBJECT
public:
    CodePickDialog(const QString& title, QString emptyText, QWidget* header = nullptr, QWidget* parent = nullptr);

    void showLoading();
    void showError(const QString& text);
    // The rows, or the empty text when there are none.
    void showRows(const QList<CodeRowOptions>& rows);

    // The text of the code area now ("Loading…", the failure, the empty text), empty while rows show.
    QString stateText() const;
    QList<CodeRow*> rows() const { return rows_; }
    QWidget* cancelButton() const { return cancel_; }

    static constexpr int kMaxWidth = 460;
    static constexpr int kMaxHeight = 560;

private:
    void clearArea();

    QString emptyText_;
    QVBoxLayout* area_;
    QLabel* state_ = nullptr;
    QList<CodeRow*> rows_;
    QWidget* cancel_;
};
