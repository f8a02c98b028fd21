#pragma once

// Pieces the two location sheets share: the sheet card with its drag handle, a header, a list area
// whose height follows its rows, and the frame options that let a sheet grow to 82 % of the window.

#include "dialogs/dialog_card.h"
#include "dialogs/modal_frame.h"

#include <QScrollArea>
#include <QString>
#include <QWidget>

class QLayout;
class QVBoxLayout;

// A bottom sheet's card: the drag handle on top, then the content column.
class LocationSheetCard : public DialogCard {
    Q_OBJECT
public:
    explicit LocationSheetCard(QWidget* parent = nullptr);
    QVBoxLayout* column() const { return column_; }

private:
    QVBoxLayout* column_;
};


// A scrolling area as high as its content wants, so that the sheet around it follows its rows until
// the frame's height limit squeezes it.
class FittingScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit FittingScrollArea(QWidget* content, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, 48}; }
};

// The place icon, a title and a second line below it.
QWidget* locationSheetHeader(const QString& title, const QString& subtitle);
// A thin line across the sheet.
QWidget* locationSheetDivider();
// A bottom sheet at most 560 wide and 82 % of the window high.
ModalFrame::Options locationSheetOptions();

// A scrolling page body: `content` at the top centre, as wide as the window's size class allows.
QScrollArea* locationPageScroll(QWidget* content, double tabletWidth, double desktopWidth, double largeDesktopWidth);
