// render_ico SVG ICO: draws the program's icon at the seven sizes the Windows program carries (16 to
// 256 pixels, 32-bit colour) and writes them as one icon file whose images are PNG-compressed.

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>

#include <cstdio>

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};

QByteArray renderPng(QSvgRenderer& renderer, int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

void append16(QByteArray& out, quint16 value) {
    value = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&value), 2);
}

void append32(QByteArray& out, quint32 value) {
    value = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&value), 4);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: render_ico SVG ICO\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "render_ico: cannot read %s\n", argv[1]);
        return 1;
    }

    constexpr int count = static_cast<int>(std::size(kSizes));
    QList<QByteArray> images;
    for (int size : kSizes) images.append(renderPng(renderer, size));

    // ICONDIR, then one 16-byte ICONDIRENTRY per image, then the images; 256 is written as 0.
    QByteArray ico;
    append16(ico, 0);
    append16(ico, 1);
    append16(ico, count);
    quint32 offset = 6 + 16 * count;
    for (int i = 0; i < count; ++i) {
        const int size = kSizes[i];
        ico.append(char(size == 256 ? 0 : size));
        ico.append(char(size == 256 ? 0 : size));
        ico.append(char(0));  // no palette
        ico.append(char(0));
        append16(ico, 1);     // planes
        append16(ico, 32);    // bits per pixel
        append32(ico, quint32(images[i].size()));
        append32(ico, offset);
        offset += quint32(images[i].size());
    }
    for (const QByteArray& image : images) ico.append(image);

    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly) || file.write(ico) != ico.size()) {
        std::fprintf(stderr, "render_ico: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
