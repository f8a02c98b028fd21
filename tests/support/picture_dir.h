#pragma once

// Where a test keeps a picture for people to look at: in the folder that IVRA_PICTURES_DIR names (made
// when missing), so that one run gathers a set in one place, else beside the test program.
//
// savePicture writes the picture and checks what it must show: a picture nobody looks at closely would
// otherwise pass blank or half drawn. The test names the widgets the picture is about (the page's
// content, its title, the control in question); each must be shown in the window, lie at least partly
// inside it (not clipped away by a scroll area or the window's edge), and be drawn there: its part of
// the picture holds more than one colour. The whole picture must not be one colour either.

#include "dialogs/modal_frame.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <QtMath>


inline QString picturePath(const QString& name) {
    QString folder = qEnvironmentVariable("IVRA_PICTURES_DIR");
    if (folder.isEmpty()) folder = QCoreApplication::applicationDirPath();
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name + QStringLiteral(".png");
}

namespace detail_picture {

// Whether `area` of `image` (in device pixels) holds more than one colour.
inline bool hasTwoColours(const QImage& image, const QRect& area) {
    const QRect inside = area & image.rect();
    if (inside.isEmpty()) return false;
    const QRgb first = image.pixel(inside.topLeft());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (image.pixel(x, y) != first) return true;
    return false;
}

inline std::string describe(const QWidget* widget) {
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty()) name += QStringLiteral(" \"%1\"").arg(widget->objectName());
    return name.toStdString();
}

// The part of `widget` the window shows, in the window's coordinates: its rectangle cut by every
// ancestor's up to the window (a scroll area's viewport hides what is scrolled away).
inline QRect shownPart(const QWidget& window, const QWidget* widget) {
    if (widget == &window) return window.rect();  // the window may be a child of another widget
    QRect shown(widget->mapTo(&window, QPoint(0, 0)), widget->size());
    for (const QWidget* up = widget->parentWidget(); up && up != &window; up = up->parentWidget())
        shown &= QRect(up->mapTo(&window, QPoint(0, 0)), up->size());
    return shown & window.rect();
}

}  // namespace detail_picture

// The title in the app bar of `page` (null when it has none), to name among what a picture shows.
inline const QWidget* pageTitle(const QWidget* page) {
    return page ? page->findChild<QWidget*>(QStringLiteral("appBarTitle")) : nullptr;
}

// The card of the dialog or sheet open last over `window` (null when none is), to name among what a
// picture shows.
inline const QWidget* openDialogCard(const QWidget& window) {
    const QWidget* card = nullptr;
    for (ModalFrame* frame : window.findChildren<ModalFrame*>())
        if (frame->isVisible()) card = frame->card();
    return card;
}

// What `window`'s picture shows: success when it is not blank and each of `shows` is a shown, drawn
// widget of the window with a part inside it; else a failure naming what is missing.
inline testing::AssertionResult pictureShows(QWidget& window, const QImage& picture, const QList<const QWidget*>& shows) {
    using namespace detail_picture;
    if (!hasTwoColours(picture, picture.rect())) return testing::AssertionFailure() << "the picture is blank (one colour)";
    const qreal scale = picture.width() / qreal(qMax(1, window.width()));
    int index = 0;
    for (const QWidget* widget : shows) {
        ++index;
        if (!widget) return testing::AssertionFailure() << "widget " << index << " the picture must show does not exist";
        if (widget != &window && !window.isAncestorOf(widget))
            return testing::AssertionFailure() << describe(widget) << " is not in the window";
        if (widget != &window && !widget->isVisibleTo(&window))
            return testing::AssertionFailure() << describe(widget) << " is hidden";
        const QRect shown = shownPart(window, widget);
        if (shown.isEmpty()) return testing::AssertionFailure() << describe(widget) << " lies outside the window";
        const QRect pixels(QPoint(qFloor(shown.left() * scale), qFloor(shown.top() * scale)),
                           QPoint(qCeil((shown.right() + 1) * scale) - 1, qCeil((shown.bottom() + 1) * scale) - 1));
        if (!hasTwoColours(picture, pixels)) return testing::AssertionFailure() << describe(widget) << " is blank in the picture";
    }
    return testing::AssertionSuccess();
}

// Writes the picture of `window` as `name` (picturePath) and checks that it shows each of `shows`.
inline testing::AssertionResult savePicture(QWidget& window, const QString& name, const QList<const QWidget*>& shows) {
    QCoreApplication::processEvents();
    const QImage picture = window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QString path = picturePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());  // a name may hold a folder of the set
    if (!picture.save(path)) return testing::AssertionFailure() << "the picture " << name.toStdString() << " was not written";
    testing::AssertionResult shows_ = pictureShows(window, picture, shows);
    if (!shows_) shows_ << " (picture " << name.toStdString() << ")";
    return shows_;
}
