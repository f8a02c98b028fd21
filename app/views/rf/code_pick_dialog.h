#pragma once

// The dialog behind both stored-code pickers: the title, an optional header (the IR picker's number
// of sends), then the code area: "Loading…" with a spinner while the module's list loads, the failure
// text in the error colour, the empty text in a muted colour, or one row per code. A row that can be
// picked finishes the dialog with its index; "Cancel" finishes it with none.

#include "dialogs/dialog_card.h"
#include "dialogs/modal_frame.h"
#include "platform/task.h"

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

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

    // Opens `dialog` on the root page at the pickers' size; null when there is no page to open it on.
    static QPointer<ModalFrame> openOnRoot(CodePickDialog* dialog);

private:
    void clearArea();

    QString emptyText_;
    QVBoxLayout* area_;
    QLabel* state_ = nullptr;
    QList<CodeRow*> rows_;
    QWidget* cancel_;
};

// The code of the row the user picked in `frame`, from `codes` as the dialog's rows show them; none when
// the dialog was cancelled or dismissed, or the row is not in `codes`.
template <typename Code>
Task<std::optional<Code>> pickedCode(QPointer<ModalFrame> frame, std::shared_ptr<QList<Code>> codes) {
    const std::optional<QVariant> chosen = co_await ModalFrame::result(frame);
    if (!chosen) co_return std::nullopt;
    const int index = chosen->toInt();
    if (index < 0 || index >= codes->size()) co_return std::nullopt;
    co_return codes->at(index);
}
