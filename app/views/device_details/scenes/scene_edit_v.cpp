/*
 * Edits a private copy of one scene and hands it to a save callback, closing the page when that
 * callback reports success. Every change to the name or the steps goes into scene_ first and is
 * then drawn by rebuild(), which makes all rows anew from scene_, module_ and irNames_. The list
 * keys_ runs parallel to scene_.o, so handlers and pickers can hold on to a step by its key while
 * positions shift. The pickers and the save are coroutines, and each checks its PageGuard after a
 * wait before it touches the editor again. Translated texts are registered in texts_, so a
 * language switch sets them again without a rebuild.
 */
#include "views/device_details/scenes/scene_edit_v.h"
#include "l10n/local_number.h"
#include "platform/page_guard.h"

#include "dialogs/d_picker.h"
#include "platform/checked_number.h"
#include "platform/navigator.h"
#include "services/code_list_reply.h"
#include "services/jrpc.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/bidi_isolate.h"
#include "utils/log_a.h"
#include "utils/utils.h"
#include "views/device_details/groups/editor_parts.h"
#include "views/ir/ir_code_picker.h"
#include "views/rf/rf_code_picker.h"
#include "wids/adaptive.h"
#include "wids/app_card.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/clear_layout.h"
#include "wids/elided_label.h"
#include "wids/plain_label.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace detail_scene_edit_v {

// Flag looked up in module_.config_flags before the IR names are fetched. Without it no fetch is
// started, and the IR steps keep "#" and their id until a code is picked.
constexpr qint64 kIrTransmit = 4096;

// A one pixel line painted through its palette, which needs autoFillBackground to show. The colour
// is read when the line is made, so a later rebuild() picks up the theme current at that time.
QWidget* divider() {
    auto* line = new QWidget;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, AppTheme::current()[ColorRole::outlineVariant]);
    line->setPalette(palette);
    return line;
}

}  // namespace detail_scene_edit_v

// The order matters: save_ must exist before pageFrame() takes it, and scaffold_ and column_ must
// be set before rebuild() draws into them.
SceneEditV::SceneEditV(SceneM scene, ModuleVM module, SaveScene onSave, QWidget* parent)
    : QWidget(parent), scene_(scene.copyWith()), module_(std::move(module)), onSave_(std::move(onSave)) {
    // Gives the existing steps the keys 1 to n, so three steps get 1, 2 and 3 and the next new one
    // gets 4. Keys are not used again after a removal. Zero is never handed out, which matters
    // because keyAt() returns 0 for an index out of range.
    for (int i = 0; i < scene_.o.size(); ++i) keys_.append(nextKey_++);
    save_ = new SaveAction([this] { _onSave(); });
    const PageFrame::Built frame = GroupsScenes::pageFrame(this, QString(), save_);
    scaffold_ = frame.scaffold;
    column_ = frame.column;
    rebuild();
    // The names of the IR steps come from the module once the editor is on screen.
    const bool hasIrStep = std::any_of(scene_.o.begin(), scene_.o.end(), [](const SceneOutputM& s) { return s.t == SceneOutputM::kSendIr; });
    // The queued call runs from the event loop after the constructor has returned. With this as
    // its context object, Qt drops the call if the editor is destroyed first.
    if (hasIrStep && module_.config_flags.has(detail_scene_edit_v::kIrTransmit))
        QMetaObject::invokeMethod(this, [this] { detach(_loadIrNames(), "SceneEditV::irNames"); }, Qt::QueuedConnection);
}

// Draws the whole page from the current state; call it after each change to scene_ or irNames_.
// The setters and row lists are cleared together with the layout, because they refer to widgets of
// the previous drawing.
void SceneEditV::rebuild() {
    clearLayout(column_);
    texts_.clear();
    stepRows_.clear();
    addRows_.clear();
    const bool named = scene_.n && !scene_.n->isEmpty();
    // The app bar outlives the rebuild, but its setter was dropped with texts_.clear(), so it has
    // to be registered again here.
    texts_.with<CAppBar2>(scaffold_->appBar(), [this](CAppBar2* bar) {
        bar->setTitle(scene_.n && !scene_.n->isEmpty() ? *scene_.n : tr("New Scene"));
    });

    auto* trailing = new QWidget;
    auto* trailingRow = new QHBoxLayout(trailing);
    trailingRow->setContentsMargins(0, 0, 0, 0);
    trailingRow->setSpacing(6);
    auto* value = new ElidedLabel(QString(), TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant);
    value->setObjectName(QStringLiteral("sceneNameValue"));
    // The setter holds the name by value, so applying it again only changes the translated
    // "Unnamed". A new name needs a rebuild() to show.
    texts_.text(value, [named, name = scene_.n.value_or(QString())] { return named ? name : tr("Unnamed"); });
    value->setMaximumWidth(260);
    trailingRow->addWidget(value);
    auto* editIcon = new QLabel;
    editIcon->setPixmap(AppIcons::pixmap(QStringLiteral("edit"), AppTheme::current()[ColorRole::onSurfaceVariant], 18, 2.0));
    editIcon->setFixedSize(18, 18);
    editIcon->setScaledContents(true);
    trailingRow->addWidget(editIcon);
    nameRow_ = new EditorRow(QString(), QString(), [this] { detach(_onSceneNameChange(), "SceneEditV::rename"); }, trailing);
    nameRow_->setObjectName(QStringLiteral("sceneNameRow"));
    texts_.with<EditorRow>(nameRow_, [](EditorRow* row) { row->setTitle(tr("Scene Name")); });
    column_->addWidget(new AppCard(nameRow_, {}, QMargins(0, 4, 0, 4)));

    auto* steps = new QWidget;
    auto* list = new QVBoxLayout(steps);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    QLabel* heading = plainLabel(QString(), TextStyles::titleMedium, QFont::Bold, ColorRole::onSurface, false);
    heading->setObjectName(QStringLiteral("sceneStepsHeading"));
    texts_.text(heading, [] { return tr("Scene Outputs"); });
    heading->setContentsMargins(16, 12, 16, 10);
    list->addWidget(heading);
    list->addWidget(detail_scene_edit_v::divider());
    if (scene_.o.isEmpty()) {
        QLabel* none = plainLabel(QString(), TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant);
        none->setObjectName(QStringLiteral("sceneNoSteps"));
        texts_.text(none, [] { return tr("No outputs added yet"); });
        none->setContentsMargins(16, 14, 16, 14);
        list->addWidget(none);
    }
    for (int index = 0; index < scene_.o.size(); ++index) {
        EditorRow* row = scene_.o[index].isSwitch() ? _buildOutputTile(index) : _buildCodeTile(index);
        // A switch step whose output the module no longer has gets no row, yet it stays in
        // scene_.o and is saved with the rest. Positions in stepRows_ can therefore differ from
        // step indexes: with steps 0, 1 and 2 and no output for step 1, stepRows_[1] shows step 2.
        if (!row) continue;
        list->addWidget(row);
        stepRows_.append(row);
    }
    list->addWidget(detail_scene_edit_v::divider());
    // Captures by reference, which holds because it is called only while rebuild() runs. The
    // setter it registers lives longer and so copies the title pointer, which must point to a
    // string literal.
    const auto addRow = [&](const QString& icon, const char* title, const char* name, std::function<void()> run) {
        auto* row = new EditorRow(icon, QString(), std::move(run));
        row->setObjectName(QString::fromLatin1(name));
        // QT_TR_NOOP only marks the text for translation. The lookup happens here, each time the
        // setter is applied.
        texts_.with<EditorRow>(row, [title](EditorRow* row) { row->setTitle(tr(title)); });
        list->addWidget(row);
        addRows_.append(row);
    };
    addRow(QStringLiteral("add"), QT_TR_NOOP("Add Output"), "sceneAddOutput", [this] { detach(_onAddOutput(), "SceneEditV::addOutput"); });
    // The support checks govern only the rows that add a step. Code steps already in the scene are
    // drawn and can be picked again regardless.
    if (module_.supportsSceneIrSend())
        addRow(QStringLiteral("settings_remote"), QT_TR_NOOP("Send IR code"), "sceneAddIr", [this] { detach(_onAddIrCode(), "SceneEditV::addIr"); });
    if (module_.supportsSceneRfSend())
        addRow(QStringLiteral("sensors"), QT_TR_NOOP("Send RF code"), "sceneAddRf", [this] { detach(_onAddRfCode(), "SceneEditV::addRf"); });
    column_->addWidget(new AppCard(steps, {}, QMargins(0, 4, 0, 8)));
    column_->addStretch(1);
}

// Row of a switch step, or null when the step has no id or the module has no output with that id;
// rebuild() skips the null.
EditorRow* SceneEditV::_buildOutputTile(int index) {
    const SceneOutputM step = scene_.o[index];
    const std::optional<ModuleDOut> output = step.i ? module_.getSwichById(*step.i) : std::nullopt;
    if (!output) return nullptr;
    QToolButton* remove = GroupsScenes::iconButton(QStringLiteral("delete"), ColorRole::error, tr("Delete"), [this, step] {
        const qsizetype at = scene_.o.indexOf(step);
        if (at >= 0) removeStep(keys_[at]);
    });
    remove->setObjectName(QStringLiteral("sceneStepDelete"));
    deleteTip(remove);
    auto* row = new EditorRow(QStringLiteral("power_settings_new"), QString(), {}, remove);
    row->setObjectName(QStringLiteral("sceneSwitchStep"));
    // A step without a stored state counts as on, and so does any value other than 0.
    const bool on = step.v.value_or(1) != 0;
    texts_.with<EditorRow>(row, [output = *output, on](EditorRow* row) {
        row->setTitle(output.name && !output.name->isEmpty() ? *output.name : tr("Output %1").arg(localOneBased(output.id)));
        row->setSubtitle(on ? tr("On") : tr("Off"), on ? ColorRole::primary : ColorRole::error, true);
    });
    return row;
}

// Row of an IR or RF step. Unlike a switch step it is always drawn, because the title falls back
// to "#" and the id when no name is known. Tapping the row opens the picker to replace the step in
// its place.
EditorRow* SceneEditV::_buildCodeTile(int index) {
    const SceneOutputM step = scene_.o[index];
    const quint64 key = keys_[index];
    const bool ir = step.t == SceneOutputM::kSendIr;
    // A step without an id is shown as "#null" and can still be replaced or deleted.
    const QString id = step.i ? QString::number(*step.i) : QStringLiteral("null");
    QString title = QStringLiteral("#") + id;
    std::function<QString()> subtitle;
    if (ir) {
        // The names come from _loadIrNames() or from an earlier pick in this editor. The title is
        // fixed when the row is made, so a name that arrives later needs a rebuild().
        if (step.i && irNames_.contains(*step.i)) title = irNames_.value(*step.i);
        // A missing count means one transmission. A count of 3 adds "×3" after the text, while 1
        // adds nothing; the isolate keeps sign and number in order within right-to-left text.
        const qint64 count = step.v.value_or(1);
        subtitle = [count] {
            return count < 2 ? tr("Send IR code") : tr("Send IR code") + QLatin1Char(' ') + ltrIsolate(QStringLiteral("\u00D7") + localNumber(count));
        };
    } else {
        // Two empty optionals compare equal, so the test of step.i keeps a step without an id from
        // matching a stored code without one. The first match gives the title.
        for (const RFCodeM& code : module_.rfcodes.value_or(QList<RFCodeM>()))
            if (step.i && code.rid == step.i) {
                title = rfCodeLabel(code);
                break;
            }
        subtitle = [] { return tr("Send RF code"); };
    }
    // The handlers hold the key instead of the index, as an index would point to another step once
    // one before it is added or removed.
    QToolButton* remove = GroupsScenes::iconButton(QStringLiteral("delete"), ColorRole::error, tr("Delete"), [this, key] { removeStep(key); });
    remove->setObjectName(QStringLiteral("sceneStepDelete"));
    deleteTip(remove);
    auto* row = new EditorRow(ir ? QStringLiteral("settings_remote") : QStringLiteral("sensors"), title,
                              [this, key, ir] {
                                  if (ir)
                                      detach(_onAddIrCode(key), "SceneEditV::repickIr");
                                  else
                                      detach(_onAddRfCode(key), "SceneEditV::repickRf");
                              },
                              remove);
    row->setObjectName(ir ? QStringLiteral("sceneIrStep") : QStringLiteral("sceneRfStep"));
    texts_.with<EditorRow>(row, [subtitle](EditorRow* row) { row->setSubtitle(subtitle(), ColorRole::onSurfaceVariant); });
    return row;
}

// Removes the step and its key at the same index, which keeps the two lists parallel. A key that
// is no longer there does nothing.
void SceneEditV::removeStep(quint64 key) {
    const int at = _indexOf(key);
    if (at < 0) return;
    scene_.o.removeAt(at);
    keys_.removeAt(at);
    rebuild();
}

// Asks for an output, then for its state, and inserts the step only when both were chosen.
// Dismissing either picker leaves the scene as it was.
Task<> SceneEditV::_onAddOutput() {
    const PageGuard self(this);
    QList<ModuleDOut> candidates;
    for (const ModuleDOut& output : module_.visible_douts()) {
        // Only switch steps take an output off the list. Step ids of codes are separate numbers,
        // so an IR step with id 3 does not hide output 3.
        const bool has = std::any_of(scene_.o.begin(), scene_.o.end(), [&](const SceneOutputM& s) { return s.isSwitch() && s.i == output.id; });
        if (!has) candidates.append(output);
    }
    if (candidates.isEmpty()) {
        Utils::toast(tr("No more outputs available"));
        co_return;
    }
    QList<PickerOption<qint64>> outputs;
    for (const ModuleDOut& output : candidates)
        outputs.append({output.id, output.name && !output.name->isEmpty() ? *output.name : tr("Output %1").arg(localOneBased(output.id)), std::nullopt,
                        QStringLiteral("toggle_on"), {}, {}});
    const std::optional<qint64> id = co_await dPicker(outputs, tr("Select output"));
    // The guard is tested first, since the page may have gone while the picker was open.
    if (!self || !id) co_return;
    const QList<PickerOption<qint64>> states = {{1, tr("On"), std::nullopt, QStringLiteral("power_settings_new"), {}, {}},
                                                {0, tr("Off"), std::nullopt, QStringLiteral("power_off"), {}, {}}};
    const std::optional<qint64> state = co_await dPicker(states, tr("Select State"));
    if (!self || !state) co_return;
    // The new switch step goes before the first code step; every step the scene has keeps its place,
    // since the module runs them in the order it holds them.
    SceneOutputM step;
    step.i = *id;
    step.v = *state;
    // Counts the leading switch steps. With switch, switch, IR, switch the new step lands at index
    // 2, and the IR step moves to 3.
    qsizetype at = 0;
    while (at < self->scene_.o.size() && self->scene_.o[at].isSwitch()) ++at;
    self->scene_.o.insert(at, step);
    // The key goes in at the same index as the step; appending it would pair the later steps with
    // the wrong keys.
    self->keys_.insert(at, self->nextKey_++);
    self->rebuild();
}

// Adds an IR step, or replaces the one with the given key. The old step's id and repeat count are
// handed to the picker as its starting values.
Task<> SceneEditV::_onAddIrCode(std::optional<quint64> replace) {
    const PageGuard self(this);
    std::optional<SceneOutputM> replaced;
    // Copied before the wait, so the picker's starting values do not depend on a list that may
    // change meanwhile.
    if (replace && _indexOf(*replace) >= 0) replaced = scene_.o[_indexOf(*replace)];
    const int repeats = int(replaced ? replaced->v.value_or(1) : 1);
    const std::optional<PickedIrCode> picked = co_await pickIrCode(self->module_, repeats, replaced ? replaced->i : std::nullopt);
    if (!self || !picked || !picked->code.id) co_return;
    SceneOutputM step;
    step.i = *picked->code.id;
    step.t = SceneOutputM::kSendIr;
    // A single transmission leaves v unset, which _buildCodeTile() reads as 1.
    if (picked->repeats > 1) step.v = picked->repeats;
    // Stored before _putCode(), whose rebuild() looks the name up for the row title.
    self->irNames_.insert(*picked->code.id, picked->code.displayName());
    self->_putCode(replace, step);
}

// Works like _onAddIrCode() but without a repeat count. No name is kept either, because the row
// finds its label in module_.rfcodes.
Task<> SceneEditV::_onAddRfCode(std::optional<quint64> replace) {
    const PageGuard self(this);
    std::optional<qint64> current;
    if (replace && _indexOf(*replace) >= 0) current = scene_.o[_indexOf(*replace)].i;
    const std::optional<RFCodeM> picked = co_await pickRfCode(self->module_, current);
    if (!self || !picked || !picked->rid) co_return;
    SceneOutputM step;
    step.i = *picked->rid;
    step.t = SceneOutputM::kSendRf;
    self->_putCode(replace, step);
}

// Looks the key up only now, after the picker has closed. If the step was removed in the meantime
// the pick is appended as a new step. A replaced step keeps its key, so later handlers still find
// it.
void SceneEditV::_putCode(std::optional<quint64> replace, SceneOutputM step) {
    const int at = replace ? _indexOf(*replace) : -1;
    if (at >= 0) {
        scene_.o[at] = step;
    } else {
        scene_.o.append(step);
        keys_.append(nextKey_++);
    }
    rebuild();
}

// Fetches the module's IR codes once and redraws the rows with their names. Codes without an id
// are skipped, as no step could refer to them.
Task<> SceneEditV::_loadIrNames() {
    const PageGuard self(this);
    try {
        const QList<IRCodeM> codes = co_await CodeListReply::fetch<IRCodeM>(self->module_, JRPC::ir_codes_get_all(), false, &IRCodeM::fromMap);
        if (!self) co_return;
        for (const IRCodeM& code : codes)
            if (code.id) self->irNames_.insert(*code.id, code.displayName());
        self->rebuild();
    } catch (const std::exception&) {
        // The rows keep "#" and the id.
    }
}

Task<> SceneEditV::_onSceneNameChange() {
    const PageGuard self(this);
    const std::optional<QString> name =
        co_await GroupsScenes::dEditItemName(tr("Scene Name"), self->scene_.n.value_or(QString()), tr("Enter scene name"));
    // An empty name is treated like a cancel, so an existing name cannot be cleared here.
    if (!self || !name || name->isEmpty()) co_return;
    self->scene_.n = *name;
    self->rebuild();
}

// Starts save() without waiting for it; code that needs to know when it ends can await save()
// itself.
void SceneEditV::_onSave() { detach(save(), "SceneEditV::save"); }

// Runs the callback with a copy of the scene and closes the page on true. On false or an exception
// the editor stays open with its edits and can be saved again.
Task<> SceneEditV::save() {
    // The flag is set before the first wait, so a second call during a running save returns at
    // once instead of sending the scene twice.
    if (saving_) co_return;
    const PageGuard self(this);
    saving_ = true;
    save_->setBusy(true);
    bool saved = false;
    try {
        saved = co_await self->onSave_(self->scene_);
    } catch (const std::exception& e) {
        // The save operations report their own failures; one that throws anyway leaves the editor open.
        LogA::w(QStringLiteral("%1 save failed: ").arg(QLatin1String("SceneEditV")) + QString::fromUtf8(e.what()));
        saved = false;
    }
    // The page may be closed while the save runs; then neither the flag nor the button may be
    // touched.
    if (!self) co_return;
    self->saving_ = false;
    self->save_->setBusy(false);
    if (saved) Navigator::closePage(self.get());
}

// Registers the button's texts for language switches. The tooltip is escaped because Qt may read
// tooltip text as rich text, while the accessible name is plain.
void SceneEditV::deleteTip(QToolButton* remove) {
    texts_.with<QToolButton>(remove, [](QToolButton* button) {
        button->setToolTip(tr("Delete").toHtmlEscaped());
        button->setAccessibleName(tr("Delete"));
    });
}

void SceneEditV::changeEvent(QEvent* event) {
    // The rows stay, so a focused row and a press are kept.
    if (event->type() == QEvent::LanguageChange) texts_.apply();
    QWidget::changeEvent(event);
}
