#pragma once

// dEditName2: one line of text (a name, a number, a phone number, a threshold) in a dialog over the
// root navigator, with the caller's own check.

#include "dialogs/dialog_card.h"
#include "platform/task.h"
#include "wids/keyboard_type.h"
#include "wids/text_bounds.h"

#include <QString>

#include <functional>
#include <optional>

class AppButton;
class QLabel;
class QLineEdit;

// The text dialog's optional settings; fixed for the dialog's life.
struct EditName2Options {
    QString hint;                                  // the grey hint while the field is empty
    QString initialName;                           // the starting text
    std::optional<KeyboardType> keyboardType;      // none: ordinary text; number and decimal show large, centred digits
    QString prefixIcon;                            // a symbol before the title; empty: none
    std::optional<Qt::LayoutDirection> textDirection;  // none: the interface's direction
    TextValidator validator;                       // called with the untrimmed text; none: only emptiness is checked
    int maxLength = TextBounds::name;              // typing and pasting stop here; a longer initial name is kept whole
};

// The text dialog's card: header (badge, title, close cross), the field with its clear button and
// error text, then "Cancel" and "Confirm". The field holds the live text and selection.
class TextDialog : public DialogCard {
    Q_OBJECT
public:
    TextDialog(const QString& title, EditName2Options options, QWidget* parent = nullptr);

    QLineEdit* field() const { return field_; }
    QLabel* errorLabel() const { return error_; }
    AppButton* confirmButton() const { return confirm_; }
    bool clearButtonShown() const;
    // Whether the field has the large, bold, monospaced, centred look of numeric keyboards.
    bool numericLook() const { return numeric_; }
    // Confirms as the button and the done key do: nothing while the text is blank or refused.
    void submit();

    static constexpr int kMaxWidth = 420;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    std::optional<QString> errorFor(const QString& text) const;

    EditName2Options options_;
    QLineEdit* field_;
    QAction* clear_;
    QLabel* error_;
    AppButton* confirm_;
    bool numeric_;
};

// Asks for one line of text: exactly what the field holds when confirmed (not trimmed), or none when
// the dialog was closed in any other way or there is no page to open it on yet.
Task<std::optional<QString>> dEditName2(QString title, EditName2Options options = {});
