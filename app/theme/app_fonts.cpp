#include "theme/app_fonts.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

namespace detail_app_fonts {

bool registerFace(const char* file) { return QFontDatabase::addApplicationFont(QString::fromLatin1(file)) >= 0; }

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
