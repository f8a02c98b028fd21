#pragma once

// What a user sees of the combo boxes on a page: each shown box's current text against the field
// the box's style (the app's style sheet, when applied) leaves for it beside the arrow, on which side
// the arrow stands, and whether it is drawn at all.

#include <QComboBox>
#include <QFontMetrics>
#include <QImage>
#include <QSignalBlocker>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>

struct ComboFit {
    QString name;
    QString text;
    int needed = 0;     // the text's width, with its icon
    int has = 0;        // the width of the box's text field
    bool arrowAtEnd = true;  // the arrow on the trailing side of the field (right in left to right)
    bool arrowDrawn = true;  // something other than the field's ground is painted where the arrow stands
};

// Whether anything but the ground is painted in the middle of `area` of `box` as it is drawn now: the
// ground is read at the middle of the area's leading edge, clear of the field's rounded corners.
inline bool paintedIn(QComboBox* box, const QRect& area) {
    const QImage image = box->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    const QPoint centre = area.center() * ratio;
    const int reach = qMax(2, qRound(qMin(area.width(), area.height()) * ratio / 4));
    const QRect middle = QRect(centre - QPoint(reach, reach), centre + QPoint(reach, reach)).intersected(image.rect());
    const QPoint groundAt(qRound((area.left() + 1) * ratio), centre.y());
    if (middle.isEmpty() || !image.rect().contains(groundAt)) return false;
    const QColor ground = image.pixelColor(groundAt);
    for (int y = middle.top(); y <= middle.bottom(); ++y)
        for (int x = middle.left(); x <= middle.right(); ++x) {
            const QColor here = image.pixelColor(x, y);
            if (qAbs(here.red() - ground.red()) + qAbs(here.green() - ground.green()) + qAbs(here.blue() - ground.blue()) > 90) return true;
        }
    return false;
}

inline ComboFit comboFit(QComboBox* box) {
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    option.currentText = box->currentText();
    option.currentIcon = box->itemIcon(box->currentIndex());
    option.iconSize = box->iconSize();
    option.subControls = QStyle::SC_All;
    QStyle* style = box->style();
    const QRect field = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    const QRect arrow = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
    ComboFit fit;
    fit.name = box->objectName();
    fit.text = box->currentText();
    fit.needed = box->fontMetrics().horizontalAdvance(fit.text) + (option.currentIcon.isNull() ? 0 : option.iconSize.width() + 4);
    fit.has = field.width();
    const bool arrowRight = arrow.center().x() > field.center().x();
    fit.arrowAtEnd = box->layoutDirection() == Qt::RightToLeft ? !arrowRight : arrowRight;
    fit.arrowDrawn = paintedIn(box, arrow);
    return fit;
}

// The shown combo boxes under `root` whose text is cut or whose arrow is missing or on the wrong
// side, one line each, with each of its choices shown in turn (the current one is put back); empty
// when every choice of every box reads whole.
inline QStringList comboFaults(const QWidget* root) {
    QStringList faults;
    for (QComboBox* box : root->findChildren<QComboBox*>()) {
        if (!box->isVisibleTo(root)) continue;
        const QSignalBlocker quiet(box);
        const int current = box->currentIndex();
        for (int i = 0; i < box->count(); ++i) {
            box->setCurrentIndex(i);
            const ComboFit fit = comboFit(box);
            if (fit.needed > fit.has)
                faults.append(QStringLiteral("%1 \"%2\" needs %3 px, has %4").arg(fit.name, fit.text).arg(fit.needed).arg(fit.has));
            if (i == 0 && !fit.arrowAtEnd) faults.append(QStringLiteral("%1: the arrow stands at the start").arg(fit.name));
            if (i == 0 && !fit.arrowDrawn) faults.append(QStringLiteral("%1: no arrow is drawn").arg(fit.name));
        }
        box->setCurrentIndex(current);
    }
    return faults;
}

// How many combo boxes under `root` are shown with a text.
inline int shownCombos(const QWidget* root) {
    int count = 0;
    for (const QComboBox* box : root->findChildren<QComboBox*>())
        if (box->isVisibleTo(root) && !box->currentText().isEmpty()) ++count;
    return count;
}
