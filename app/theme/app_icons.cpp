/*
 * Renders bundled SVG symbols in a given colour and keeps the finished pixmaps for the life of the
 * process. icon() is built on pixmap(), so both share the cache.
 */
#include "theme/app_icons.h"

#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

QPixmap AppIcons::pixmap(const QString& name, const QColor& color, int size, qreal devicePixelRatio) {
    // An icon asked for without a name is drawn as the question mark, not looked up as ":/icons/.svg".
    const QString symbol = name.isEmpty() ? QStringLiteral("help") : name;
    static QHash<QString, QPixmap> cache;
    // The key holds every input that changes the image, alpha included, such as
    // "help|#ff000000|24|2".
    const QString key = QStringLiteral("%1|%2|%3|%4").arg(symbol, color.name(QColor::HexArgb)).arg(size).arg(devicePixelRatio);
    if (auto found = cache.constFind(key); found != cache.constEnd()) return *found;
    QSvgRenderer renderer(QStringLiteral(":/icons/%1.svg").arg(symbol));
    // A failed load is not cached.
    if (!renderer.isValid()) return {};
    const int pixels = qRound(size * devicePixelRatio);
    QPixmap image(pixels, pixels);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, pixels, pixels));
        // The symbols are drawn black: keep their shape, take the colour.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), color);
    }
    // Set only after painting, which used device pixels: size 24 at ratio 2 is painted as 48 x 48.
    image.setDevicePixelRatio(devicePixelRatio);
    cache.insert(key, image);
    return image;
}

QIcon AppIcons::icon(const QString& name, const QColor& color, int size) {
    QIcon icon;
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    icon.addPixmap(pixmap(name, color, size, ratio));
    // A second image for screens at double density. Null pixmaps are ignored, so an unknown name
    // gives a null icon.
    if (ratio != 2.0) icon.addPixmap(pixmap(name, color, size, 2.0));
    return icon;
}
