#pragma once

// The frame every rule page shares (the app's page frame, wids/page_frame.h): the scaffold with its
// title and, when the page saves, a "Save" text button with a check icon in the app bar, and a
// scrolling column for the content. Also the
// pieces the action pages' previews and fields share.

#include "theme/color_scheme.h"

#include <QCoreApplication>
#include <QMargins>
#include <QString>

#include <functional>
#include <optional>

class AppButton;
class CScaffold;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;

struct IftPageFrame {
    CScaffold* scaffold = nullptr;
    AppButton* save = nullptr;   // null without `onSave`
    QVBoxLayout* column = nullptr;

    static IftPageFrame build(QWidget* page, const QString& title, std::function<void()> onSave, QMargins margins = {16, 16, 16, 24},
                              int spacing = 10);

    // A tinted preview card: an icon and a header, then whatever the page adds to `body`.
    static QWidget* previewCard(const QString& icon, const QString& header, QVBoxLayout** body);
    // A section label ("Output", "Phone number").
    static QLabel* sectionLabel(const QString& text);
    // The small error text under a field, hidden while empty.
    static QLabel* errorLabel(const QString& objectName);
    static void setError(QLabel* label, const QString& text);
    // A one-line field that drops every typed or pasted character outside `allowed` (ASCII digits
    // when empty), always laid out left to right.
    static QLineEdit* filteredField(const QString& objectName, const QString& allowed = {});
    // The number in a preview: monospaced, bold, `pixelSize`, always left to right.
    static QLabel* previewNumber(const QString& objectName, int pixelSize);
    // The phone field of the SMS and call pages: digits, blanks, "+", "-", "(" and ")" only, left to
    // right and monospaced, with a phone icon and the hint "+1 555 123 4567".
    static QLineEdit* phoneField(const QString& objectName, const QString& text);
    // A whole number of seconds from a field: none for a blank field; `valid` false for text that is
    // not a number that fits a signed 32-bit count.
    struct Seconds {
        std::optional<qint64> value;
        bool valid = true;
    };
    static Seconds readSeconds(const QString& text);

    Q_DECLARE_TR_FUNCTIONS(IftPageFrame)
};
