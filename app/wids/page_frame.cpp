/*
 * Puts together the common skeleton of a page: a scaffold filling it, an app bar on top, and a
 * scrolling body. The caller gets back the scaffold and the still empty column, and adds its own
 * widgets to that column. The page must not have a layout yet.
 */
#include "wids/page_frame.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "wids/adaptive.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"

#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

PageFrame::Built PageFrame::build(QWidget* page, const QString& title, QList<QWidget*> actions, QMargins margins, int spacing,
                                  std::optional<std::array<double, 3>> widths) {
    Built frame;
    frame.scaffold = new CScaffold(page);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame.scaffold);
    auto* bar = new CAppBar2(title);
    if (!actions.isEmpty()) bar->setActions(actions);
    frame.scaffold->setAppBar(bar);

    auto* content = new QWidget;
    frame.column = new QVBoxLayout(content);
    frame.column->setContentsMargins(margins);
    frame.column->setSpacing(spacing);
    QScrollArea* scroll = nullptr;
    // Given widths go to the adaptive scroll; otherwise a plain one stretches the content to the
    // viewport and never shows a horizontal bar.
    if (widths) {
        scroll = adaptivePageScroll(content, (*widths)[0], (*widths)[1], (*widths)[2]);
    } else {
        scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(content);
    }
    scroll->viewport()->setAutoFillBackground(false);
    // Must follow setWidget(), which turns the content's background filling on; cleared here, what
    // lies behind the scroll area shows through.
    content->setAutoFillBackground(false);
    frame.scaffold->setBody(scroll);
    return frame;
}

QToolButton* PageFrame::iconAction(QWidget* page, const QString& icon, const QString& objectName, const QString& label,
                                   std::function<void()> onClick) {
    auto* action = new QToolButton;
    action->setObjectName(objectName);
    action->setAutoRaise(true);
    action->setIconSize({24, 24});
    action->setFixedSize(44, 44);
    action->setIcon(AppIcons::icon(icon, AppTheme::current()[ColorRole::onSurface]));
    action->setToolTip(label);
    action->setAccessibleName(label);
    // With the page as context, the handler is dropped when the page is destroyed.
    QObject::connect(action, &QToolButton::clicked, page, std::move(onClick));
    return action;
}
