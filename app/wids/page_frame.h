#pragma once

// The page frame the editor and list pages share: a scaffold filling the page, its app bar with the
// title and the page's actions, and a scrolling column for the content (within the adaptive widths
// when the page asks for them). `clearLayout` (wids/clear_layout.h) empties the column for a redraw.

#include <QList>
#include <QMargins>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class CScaffold;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace PageFrame {

struct Built {
    CScaffold* scaffold = nullptr;
    QVBoxLayout* column = nullptr;
};

// `widths`: the body's widths on tablets, desktops and large desktops; none: the full width.
Built build(QWidget* page, const QString& title, QList<QWidget*> actions, QMargins margins, int spacing,
            std::optional<std::array<double, 3>> widths = std::nullopt);

// An icon action for the app bar: named `objectName`, labelled `label` (tooltip and accessible
// name), running `onClick` while `page` lives.
QToolButton* iconAction(QWidget* page, const QString& icon, const QString& objectName, const QString& label, std::function<void()> onClick);

}  // namespace PageFrame
