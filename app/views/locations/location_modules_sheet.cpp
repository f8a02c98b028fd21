/*
 * Shows modules with check boxes for one location and gives back the ids left ticked. The ticks
 * live in selection_ as normalized ids, not in the boxes, because drawRows destroys and rebuilds
 * the rows whenever the search text changes. "Save" sends selection_ through the modal frame as a
 * string list, and showLocationModulesSheet makes it a set again for its caller.
 */
#include "views/locations/location_modules_sheet.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "views/locations/home_locations_shared.h"
#include "wids/app_button.h"
#include "wids/clear_layout.h"
#include "wids/plain_label.h"
#include "wids/tap_release.h"
#include "wids/value_text.h"
#include "wids/text_bounds.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace detail_location_modules_sheet {

// A row of the sheet: a click anywhere on it toggles its check box.
class CheckRow : public QWidget {
public:
    explicit CheckRow(QCheckBox* box) : box_(box) {}

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // A click that the check box takes itself does not reach the row, so it toggles once.
        // Toggling here emits the same signal as a click on the box, so selection_ follows either
        // way.
        if (isTapRelease(*this, *event)) box_->toggle();
    }

private:
    QCheckBox* box_;
};

QLabel* centredText(const QString& text, const QString& name) {
    QLabel* label = plainLabel(text, TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setContentsMargins(0, 24, 0, 24);
    return label;
}

}  // namespace detail_location_modules_sheet

_LocationModulesSheet::_LocationModulesSheet(HomeLocationsPrefs prefs, HomeLocation location, QList<WorkspacePickerEntry> entries,
                                             QSet<QString> selection, QWidget* parent)
    : LocationSheetCard(parent),
      prefs_(std::move(prefs)),
      location_(std::move(location)),
      entries_(std::move(entries)),
      selection_(std::move(selection)) {
    setObjectName(QStringLiteral("locationModulesSheet"));
    const ColorScheme& s = AppTheme::current();
    column()->addWidget(locationSheetHeader(location_.name(), tr("Assign modules")));
    // Without modules there is nothing to search, and drawRows shows the empty text alone.
    if (!entries_.isEmpty()) {
        search_ = new QLineEdit;
        boundTextField(search_, TextBounds::search);
        search_->setObjectName(QStringLiteral("location-assign-search"));
        search_->setPlaceholderText(tr("Search by name, ID or type"));
        search_->setMinimumHeight(40);
        search_->addAction(AppIcons::icon(QStringLiteral("search"), s[ColorRole::onSurfaceVariant], 20), QLineEdit::LeadingPosition);
        // Each edit of the text filters from the full entry list again, so deleting characters
        // brings rows back with their ticks.
        connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
            query_ = text;
            drawRows();
        });
        column()->addWidget(search_);
    }
    column()->addWidget(locationSheetDivider());
    rows_ = new QWidget;
    rowsLayout_ = new QVBoxLayout(rows_);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(2);
    column()->addWidget(new FittingScrollArea(rows_), 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new AppButton(tr("Cancel"), [this] { ModalFrame::finishFrom(this, {}); }, AppButtonVariant::text);
    cancel->setObjectName(QStringLiteral("sheetCancel"));
    // Sends the whole selection, including ticked modules that the search hides at the moment. The
    // order of the ids has no meaning.
    auto* save = new AppButton(tr("Save"), [this] { ModalFrame::finishFrom(this, QStringList(selection_.values())); });
    save->setObjectName(QStringLiteral("sheetSave"));
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    column()->addLayout(buttons);
    // Comes last because it fills rowsLayout_, which has to exist by then.
    drawRows();
}

void _LocationModulesSheet::drawRows() {
    using namespace detail_location_modules_sheet;
    clearLayout(rowsLayout_);
    if (entries_.isEmpty()) {
        rowsLayout_->addWidget(centredText(tr("No modules available"), QStringLiteral("location-assign-empty")));
    } else {
        QList<WorkspacePickerEntry> matching;
        for (const WorkspacePickerEntry& entry : entries_)
            if (workspaceEntryMatches(entry, query_)) matching.append(entry);
        // With no match the loop below has nothing to add, so this text stands alone.
        if (matching.isEmpty()) {
            rowsLayout_->addWidget(centredText(tr("No device matches \"%1\".").arg(query_.trimmed()), QStringLiteral("location-assign-nomatch")));
        }
        for (const WorkspacePickerEntry& entry : matching) {
            // The key for looking up and changing selection_. The raw id could miss a tick that
            // was stored under its normalized form.
            const QString mid = HomeLocationsPrefs::normalizeMid(entry.mid);
            auto* box = new QCheckBox;
            // Set before the signal is connected, so restoring a tick does not run the handler
            // that edits selection_.
            box->setChecked(selection_.contains(mid));
            // The box has no text of its own, the label being a separate widget, so a screen
            // reader needs the name given here.
            box->setAccessibleName(entry.label);
            connect(box, &QCheckBox::toggled, this, [this, mid](bool on) {
                if (on)
                    selection_.insert(mid);
                else
                    selection_.remove(mid);
            });
            auto* row = new CheckRow(box);
            row->setObjectName(QStringLiteral("location-assign-") + entry.mid);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(4, 6, 4, 6);
            line->setSpacing(12);
            line->addWidget(box);
            line->addWidget(new WorkspaceDeviceAvatar(entry.reachable, 36, false));
            auto* texts = new QVBoxLayout;
            texts->setSpacing(1);
            QLabel* label = plainLabel(entry.label, TextStyles::bodyMedium + 1, QFont::Medium, ColorRole::onSurface, false);
            label->setObjectName(QStringLiteral("entryLabel"));
            alignToStart(label);
            texts->addWidget(label);
            // This location is left out because the check box already shows it: on the sheet for
            // Home, a module in Home and Work lists Work.
            const QString details = homeLocationEntryDetails(prefs_, entry, location_.id());
            if (!details.isEmpty()) {
                QLabel* detail = plainLabel(details, TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, false);
                detail->setObjectName(QStringLiteral("entryDetails"));
                alignToStart(detail);
                texts->addWidget(detail);
            }
            line->addLayout(texts, 1);
            rowsLayout_->addWidget(row);
        }
    }
    rowsLayout_->addStretch(1);
    // The number of rows may have changed, so the content is resized to fit them and the
    // surrounding layout is told to ask for the sheet's size again.
    rows_->adjustSize();
    updateGeometry();
}

Task<std::optional<QSet<QString>>> showLocationModulesSheet(HomeLocationsPrefs prefs, HomeLocation location,
                                                            QList<WorkspacePickerEntry> entries, QSet<QString> selection) {
    auto* sheet = new _LocationModulesSheet(std::move(prefs), std::move(location), std::move(entries), std::move(selection));
    const std::optional<QVariant> chosen = co_await ModalFrame::open(sheet, locationSheetOptions());
    // None and an empty set are different answers: none means that nothing was chosen and the
    // caller leaves things as they are, while an empty set means that no module stays ticked.
    if (!chosen) co_return std::nullopt;
    const QStringList ids = chosen->toStringList();
    co_return QSet<QString>(ids.begin(), ids.end());
}
