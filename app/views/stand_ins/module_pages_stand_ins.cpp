/*
 * Builds a page frame with an app bar, a scrolling body and a note card, and fills in its texts
 * separately. The base constructor sets no text: a derived class calls retranslate at the end of
 * its own constructor, and later theme and language changes call it again. An override sets title_
 * first and then lets the base write it to the app bar and the note.
 */
#include "views/stand_ins/module_pages_stand_ins.h"

#include "theme/app_theme.h"
#include "wids/adaptive.h"
#include "wids/app_card.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

ModulePageStandIn::ModulePageStandIn(QString title, QWidget* parent)
    : QWidget(parent), title_(std::move(title)), scaffold_(new CScaffold(this)), note_(new QLabel), column_(nullptr) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);
    // The bar has to be in place before retranslate runs, which uses appBar() without a check.
    scaffold_->setAppBar(new CAppBar2);
    auto* content = new QWidget;
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(0, 16, 0, 0);
    column_->setSpacing(16);
    note_->setObjectName(QStringLiteral("pendingNote"));
    note_->setTextFormat(Qt::PlainText);
    note_->setWordWrap(true);
    note_->setAlignment(Qt::AlignCenter);
    column_->addWidget(new AppCard(note_, {}, {24, 28, 24, 28}));
    // Keeps the note at the top. A widget appended through column() lands after this stretch.
    column_->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(new AdaptivePageBody(content, 840, 1040, 1120));
    scaffold_->setBody(scroll);
    scaffold_->setBodyPadding({0, 8, 0, 0});
    // The virtual call is made when the signal arrives, so it reaches the override of the derived
    // page.
    connect(&AppTheme::notifier(), &AppTheme::changed, this, [this] { retranslate(); });
}

void ModulePageStandIn::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

void ModulePageStandIn::retranslate() {
    scaffold_->appBar()->setTitle(title_);
    // The same words as every screen that is not built yet.
    note_->setText(QCoreApplication::translate("PendingPage", "%1 is on its way. This page will show it once it is ready.").arg(title_));
}

// The title starts empty and is set by retranslate. The call belongs here, since a virtual call
// from the base constructor would not reach this override.
DeviceSettingsV::DeviceSettingsV(ConfigM, bool, ModuleVM, QWidget* parent) : ModulePageStandIn(QString(), parent) { retranslate(); }

void DeviceSettingsV::retranslate() {
    // The title is translated anew each time, because the base only inserts the stored string.
    title_ = tr("Settings");
    ModulePageStandIn::retranslate();
}
