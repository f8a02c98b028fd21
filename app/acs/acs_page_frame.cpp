/*
 * Builds the common frame of a page: a scaffold that fills it, an app bar with a single icon
 * button, and a scrolling column. It returns the scaffold, the button and the column, and the
 * caller adds its content to the column.
 */
#include "acs/acs_page_frame.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "wids/c_scaffold.h"

#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

AcsPageFrame::Built AcsPageFrame::build(QWidget* page, const QString& icon, const QString& objectName, const QString& label,
                                        std::function<void()> onClick, int spacing) {
    auto* scaffold = new CScaffold(page);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold);
    scaffold->setAppBar(new CAppBar2);

    auto* action = new QToolButton;
    action->setObjectName(objectName);
    action->setAutoRaise(true);
    action->setIconSize({24, 24});
    action->setFixedSize(44, 44);
    action->setIcon(AppIcons::icon(icon, AppTheme::current()[ColorRole::onSurface]));
    action->setToolTip(label);
    action->setAccessibleName(label);
    // With the page as context, the connection ends when the page is destroyed.
    QObject::connect(action, &QToolButton::clicked, page, std::move(onClick));
    scaffold->appBar()->setActions({action});

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(spacing);
    auto* scroll = new QScrollArea;
    // The content follows the viewport's width, so the page scrolls only vertically.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(content);
    // Must follow setWidget(), which turns this property on for the widget it takes.
    content->setAutoFillBackground(false);
    scaffold->setBody(scroll);
    return {scaffold, action, column};
}

