#include "theme/icon_service.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"

#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>

namespace detail_icon_service {

constexpr double kDefaultSide = 24;

// A glyph of the bundled symbols; a glyph with no colour takes the text colour of the current look.
IconDrawing glyph(const IconGlyph& glyph, const QString& label, const IconLook& look, qreal ratio) {
    const int side = qRound(look.size.value_or(kDefaultSide));
    const QColor color = look.color.value_or(AppTheme::current()[ColorRole::onSurface]);
    const QString name = glyph.filled ? glyph.symbol + QStringLiteral("-fill") : glyph.symbol;
    return {AppIcons::pixmap(name, color, side, ratio), label};
}

IconDrawing questionMark(const QString& label, const IconLook& look, qreal ratio) {
    return glyph(IconGlyph{QStringLiteral("help"), false}, label, look, ratio);
}

QPixmap canvas(QSize logical, qreal ratio) {
    QPixmap image(std::max(1, qRound(logical.width() * ratio)), std::max(1, qRound(logical.height() * ratio)));
    image.fill(Qt::transparent);
    return image;
}

// Every visible pixel takes `color`; transparency is kept.
void tint(QPainter& painter, const QPixmap& image, const std::optional<QColor>& color) {
    if (!color) return;
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRect(QPoint(0, 0), image.size()), *color);
}

// `inner` scaled to fit inside `outer` without distortion, centred.
QRectF fitted(QSizeF inner, QSizeF outer) {
    if (inner.isEmpty()) return QRectF(QPointF(0, 0), outer);
    const QSizeF scaled = inner.scaled(outer, Qt::KeepAspectRatio);
    return QRectF(QPointF((outer.width() - scaled.width()) / 2, (outer.height() - scaled.height()) / 2), scaled);
}

std::optional<QPixmap> vector(const QString& resource, QSize logical, const std::optional<QColor>& color, qreal ratio) {
    // Drawn once per picture: a redrawn tile asks again for the same few icons, and parsing and
    // rendering the file each time is most of a tile's cost. The key set is bounded by the icons
    // the app carries times the colours and sizes it draws them in.
    static QHash<QString, QPixmap> drawn;
    const QString key = resource + QLatin1Char('|') + QString::number(logical.width()) + QLatin1Char('x') +
                        QString::number(logical.height()) + QLatin1Char('|') +
                        (color ? color->name(QColor::HexArgb) : QString()) + QLatin1Char('|') + QString::number(ratio);
    if (const auto found = drawn.constFind(key); found != drawn.constEnd()) return *found;
    QSvgRenderer renderer(resource);
    if (!renderer.isValid()) return std::nullopt;
    QPixmap image = canvas(logical, ratio);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, fitted(renderer.viewBoxF().size(), QSizeF(image.size())));
        tint(painter, image, color);
    }
    image.setDevicePixelRatio(ratio);
    drawn.insert(key, image);
    return image;
}

std::optional<QPixmap> raster(const QString& resource, QSize logical, const std::optional<QColor>& color, qreal ratio) {
    const QImage source(resource);
    if (source.isNull()) return std::nullopt;
    QPixmap image = canvas(logical, ratio);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(fitted(QSizeF(source.size()), QSizeF(image.size())), source);
        tint(painter, image, color);
    }
    image.setDevicePixelRatio(ratio);
    return image;
}

}  // namespace detail_icon_service

QString IconService::resourcePath(const QString& assetPath) { return QStringLiteral(":/") + assetPath; }

IconDrawing IconService::draw(const CIcon& entry, const IconLook& look, std::optional<qreal> devicePixelRatio) {
    using namespace detail_icon_service;
    const qreal ratio = devicePixelRatio.value_or(qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
    const std::optional<QString>& path = look.firstIndex ? entry.firstAsset : entry.secondAsset;
    if (!path) {
        const std::optional<IconGlyph>& picked = look.firstIndex ? entry.firstGlyph : entry.secondGlyph;
        if (picked) return glyph(*picked, entry.name, look, ratio);
        return questionMark(QStringLiteral("unknown_icon"), look, ratio);
    }
    const QSize logical(qRound(look.width.value_or(look.size.value_or(kDefaultSide))),
                        qRound(look.height.value_or(look.size.value_or(kDefaultSide))));
    const QString lower = path->toLower();
    std::optional<QPixmap> image;
    if (lower.endsWith(QLatin1String(".svg"))) image = vector(resourcePath(*path), logical, look.color, ratio);
    else if (lower.endsWith(QLatin1String(".png"))) image = raster(resourcePath(*path), logical, look.color, ratio);
    // Another kind of file, or an image the app does not carry: the question mark in its place.
    if (!image) return questionMark(entry.name, look, ratio);
    return {*image, entry.name};
}

QLabel* IconService::getIcon(const CIcon& entry, const IconLook& look, QWidget* parent) {
    const IconDrawing drawing = draw(entry, look);
    auto* label = new QLabel(parent);
    label->setPixmap(drawing.pixmap);
    label->setFixedSize(drawing.pixmap.deviceIndependentSize().toSize());
    label->setAccessibleName(drawing.label);
    return label;
}
