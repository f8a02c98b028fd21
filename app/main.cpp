// The application library's entry point: the engine calls it once its window and view exist.

#include "engine/engine_context.h"
#include "platform/qt_messages.h"
#include "theme/app_fonts.h"

#include <QLabel>

extern "C" Q_DECL_EXPORT int appMain(EngineContext& engine, QStringList args) {
    Q_UNUSED(args);  // the app defines no command-line options
    installQtMessageHandler();
    registerBundledFonts();

    auto* page = new QLabel(QStringLiteral("IVRA"));
    page->setObjectName(QStringLiteral("IVRA"));
    page->setAlignment(Qt::AlignCenter);
    QFont title = page->font();
    title.setPointSize(28);
    title.setBold(true);
    page->setFont(title);
    engine.setRootWidget(page);
    return 0;
}
