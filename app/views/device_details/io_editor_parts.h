#pragma once

// What the output and input editors share: the page frame with a scrolling form column and a
// full-width Save button, and the "Icon" row that opens the icon chooser.

#include "models/c_icon.h"
#include "platform/task.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AppButton;
class AppForm;
class CScaffold;
class QToolButton;
class QVBoxLayout;

// The row "Icon" with the current icon at its end; a tap on the icon (or Space/Enter on it) opens
// the chooser in its icon-only mode over `offered`, and a choice replaces the icon.
class IconChoiceRow : public QWidget {
    Q_OBJECT
public:
    IconChoiceRow(CIcon icon, QList<CIcon> offered, std::function<void(CIcon)> onChosen, QWidget* parent = nullptr);
    CIcon icon() const { return icon_; }
    QToolButton* button() const { return button_; }
    void setIcon(const CIcon& icon);
    Task<> choose();

private:
    CIcon icon_;
    QList<CIcon> offered_;
    std::function<void(CIcon)> onChosen_;
    QToolButton* button_;
};

// The frame of an editor page, the app's page frame (wids/page_frame.h): app bar with `title`, the
// form (its column for the fields) in a scrolling body, and the Save button at its foot running
// `onSave`.
struct EditorFrame {
    CScaffold* scaffold = nullptr;
    AppForm* form = nullptr;
    QVBoxLayout* column = nullptr;
    AppButton* save = nullptr;
};
EditorFrame buildEditorFrame(QWidget* page, const QString& title, const QString& saveLabel, std::function<void()> onSave);
