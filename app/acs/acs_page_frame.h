#pragma once

// The frame both controller pages share: the scaffold with its title and one action in the app bar,
// and a scrolling column that the page redraws whole.

#include <QString>

#include <functional>

class CScaffold;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace AcsPageFrame {

// Puts a scaffold filling `page` with the app bar action `icon` (named `objectName`, labelled
// `label`, running `onClick`) and a scrolling body; gives the scaffold, the action and the column.
struct Built {
    CScaffold* scaffold;
    QToolButton* action;
    QVBoxLayout* column;
};
Built build(QWidget* page, const QString& icon, const QString& objectName, const QString& label, std::function<void()> onClick,
            int spacing);

}  // namespace AcsPageFrame
