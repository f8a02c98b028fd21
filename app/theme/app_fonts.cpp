#include "theme/app_fonts.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QResource>

namespace detail_app_fonts {

// The faces are stored uncompressed in the program's resources: handed over as they lie there, the
// font database and the font engine read them in place. Registered by name, each face was read into
// the heap twice (by the database, then by the engine), about 0.5 MB for the two.
bool registerFace(const char* file) {
    const QResource resource(QString::fromLatin1(file));
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression && resource.data()) {
        const QByteArray inPlace = QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size());
        return QFontDatabase::addApplicationFontFromData(inPlace) >= 0;
    }
    return QFontDatabase::addApplicationFont(QString::fromLatin1(file)) >= 0;
}

void useFamily() {
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Vazirmatn")});
    QApplication::setFont(font);
}

}  // namespace detail_app_fonts

void registerFirstFrameFont() {
    static const bool registered = detail_app_fonts::registerFace(":/fonts/Vazirmatn-Regular.ttf");
    if (registered) detail_app_fonts::useFamily();
}

void registerBundledFonts() {
    registerFirstFrameFont();
    // The face joins the family the application's font names already.
    static const bool registered = detail_app_fonts::registerFace(":/fonts/Vazirmatn-Bold.ttf");
    Q_UNUSED(registered);
}
