/*
 * Provides the invites card and a plain dashboard page for the home. The card writes its text in
 * one place, retranslate, which runs on construction, on a new count and on a language change, so
 * number and wording stay in step. The dashboard arranges the widgets it is given once, in its
 * constructor.
 */
#include "views/stand_ins/home_stand_ins.h"

#include "platform/navigator.h"
#include "views/workspace/workspace_prefs.h"
#include "wids/app_card.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

DeviceInvitesCard::DeviceInvitesCard(int count, QWidget* parent) : QWidget(parent), count_(count), text_(new QLabel) {
    setObjectName(QStringLiteral("deviceInvitesCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    text_->setWordWrap(true);
    // The tap handler captures nothing and opens the route by name, so it does not depend on the
    // card's state.
    layout->addWidget(new AppCard(text_, {.onTap = [] { Navigator::pushNamed(HomeRoutes::kDeviceInvitesV); }}, {16, 12, 16, 12}));
    retranslate();
}

void DeviceInvitesCard::setCount(int count) {
    count_ = count;
    retranslate();
}

void DeviceInvitesCard::retranslate() { text_->setText(tr("Pending device invites: %1").arg(count_)); }

void DeviceInvitesCard::changeEvent(QEvent* event) {
    // The event is still passed to QWidget afterwards, so its own handling is kept.
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

HomeDashboardV::HomeDashboardV(QList<ModuleVM> modules, QList<QWidget*> topCards, QList<QWidget*> classicSections, bool wideLayout,
                               double tileWidth, std::function<void()> onRefresh, QWidget* parent)
    : QWidget(parent), modules_(std::move(modules)), onRefresh_(std::move(onRefresh)) {
    Q_UNUSED(wideLayout);
    Q_UNUSED(tileWidth);
    setObjectName(QStringLiteral("homeDashboard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(12);
    auto* note = new QLabel(tr("Dashboard preview"));
    note->setObjectName(QStringLiteral("homeDashboardNote"));
    column->addWidget(note);
    // Adding a card or section to the layout makes it a child of this page, which then deletes it.
    // The top cards come first, and both lists keep their order.
    for (QWidget* card : topCards) column->addWidget(card);
    for (QWidget* section : classicSections) column->addWidget(section);
    // Takes up the spare height, so that the content stays at the top.
    column->addStretch(1);
}
