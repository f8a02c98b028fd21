#pragma once

// The "Edit Card" dialog: a custom name, a catalogue icon, or both, for an output or input tile. It
// only collects the choice; the caller stores it and sends it to the module.

#include "models/c_icon.h"
#include "platform/task.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QScrollArea;

// What the dialog edits.
enum class dEditCardType_t { icon_only, name_and_icon, name_only };

// A confirmed choice. `name` is absent for icon_only: else the field's text, not trimmed, cut to 16
// UTF-16 units (never inside a surrogate pair). `icon` is the selected icon, absent when none was ever
// selected.
struct EditCardResult {
    std::optional<QString> name;
    std::optional<CIcon> icon;

    bool operator==(const EditCardResult&) const = default;
};

// The dialog's card: header, the name field and the icon grid (as the type asks), Cancel and Confirm.
class EditCardDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 480;
    static constexpr int kMaxHeight = 640;
    static constexpr int kNameLength = 16;

    EditCardDialog(std::optional<CIcon> currentIcon, std::optional<QString> currentName, QList<CIcon> icons,
                   dEditCardType_t type, QWidget* parent = nullptr);

    // The first `kNameLength` UTF-16 units of `text`, one fewer when the cut would split a surrogate pair.
    static QString cutName(const QString& text);

    EditCardResult result() const;
    std::optional<CIcon> selected() const { return selected_; }
    void select(const CIcon& icon);
    // Columns of the icon grid: 7 while the window is wider than high, 4 otherwise.
    void setColumns(int columns);
    int columns() const;

    // Called by Confirm (with the result) and by Cancel and the close button.
    std::function<void(EditCardResult)> onConfirm;
    std::function<void()> onClose;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followWindow();
    QWidget* header();
    QWidget* sectionLabel(const QString& text, const QString& icon);
    QWidget* footer();

    std::optional<CIcon> selected_;
    dEditCardType_t type_;
    QLineEdit* name_ = nullptr;
    QWidget* grid_ = nullptr;
    QWidget* header_ = nullptr;
    QWidget* body_ = nullptr;
    QWidget* footer_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QPointer<QWidget> watched_;  // the window whose shape sets the columns
};

// Opens the dialog over the root navigator's window with the current icon (may be absent), the
// current name (empty when none) and the icons offered (every catalogue icon the chooser may offer
// when none). None when closed without Confirm, when no page is shown yet, or when the window goes
// away while it is open.
Task<std::optional<EditCardResult>> dEditIcon(std::optional<CIcon> currentIcon, std::optional<QString> currentName = std::nullopt,
                                              std::optional<QList<CIcon>> icons = std::nullopt,
                                              dEditCardType_t type = dEditCardType_t::name_and_icon);
