#include "theme/app_fonts.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

void registerBundledFonts() {
    static const bool registered = [] {
        bool ok = true;
        for (const char* file : {":/fonts/Vazirmatn-Regular.ttf", ":/fonts/Vazirmatn-Bold.ttf"})
            ok = QFontDatabase::addApplicationFont(QString::fromLatin1(file)) >= 0 && ok;
        return ok;
    }();
    if (registered) {
        QFont font = QApplication::font();
        font.setFamilies({QStringLiteral("Vazirmatn")});
        QApplication::setFont(font);
    }
}
