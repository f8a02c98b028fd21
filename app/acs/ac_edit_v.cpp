/*
 * Draws the form for one controller, lets the user change it and sends it off. What it shows comes
 * from `copy_` and `module_`: a tap on a row starts a coroutine that waits for a dialog, writes
 * the answer into `copy_` and calls rebuild(), which drops the body and draws it again. The
 * widgets therefore hold nothing that must survive an edit. The title and the body's texts are
 * registered in `texts_`, so a language switch rewords them in place without a rebuild. The page
 * can go away while a dialog or a request is open, so code after an await tests its PageGuard
 * before touching a member.
 */
#include "acs/ac_edit_v.h"
#include "l10n/local_number.h"
#include "platform/page_guard.h"

#include "acs/acs_list_support.h"
#include "dialogs/d_edit_duration.h"
#include "dialogs/d_edit_name2.h"
#include "dialogs/d_picker.h"
#include "platform/checked_number.h"
#include "platform/navigator.h"
#include "services/handlers.h"
#include "theme/app_theme.h"
#include "utils/log_a.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/clear_layout.h"
#include "wids/key_activation.h"
#include "wids/plain_label.h"
#include "wids/w_section.h"
#include "wids/page_frame.h"
#include "wids/tap_release.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

// One direction card: two lines, highlighted when it is the active direction; a tap chooses it.
class AcDirectionCard : public QWidget {
public:
    // `active` is fixed for the card's life; a change of direction makes new cards. `onTap` must
    // be callable, since both the key and the mouse path run it without a test.
    AcDirectionCard(const QString& first, const QString& second, bool active, std::function<void()> onTap)
        : active_(active), onTap_(std::move(onTap)) {
        setObjectName(QStringLiteral("ac-direction"));
        auto* rows = new QVBoxLayout(this);
        rows->setContentsMargins(14, 12, 14, 12);
        rows->setSpacing(4);
        for (int i = 0; i < 2; ++i) {
            auto* label = new QLabel;
            label->setTextFormat(Qt::RichText);
            label->setWordWrap(true);
            rows->addWidget(label);
            labels_.append(label);
        }
        setLines(first, second);
        enableKeyActivation(this, [this] { onTap_(); });
        setCursor(Qt::PointingHandCursor);
    }
    // Stores the plain lines for lines() and shows each as rich text split at its first space. "ON
    // when the value is below 20.0" splits at 2: "ON" goes in bold and " when the value is below
    // 20.0" follows, keeping its blank.
    void setLines(const QString& first, const QString& second) {
        const ColorScheme& scheme = AppTheme::current();
        const QString strong = active_ ? scheme[ColorRole::primary].name() : scheme[ColorRole::onSurface].name();
        lines_ = QStringList{first, second};
        for (int i = 0; i < 2; ++i) {
            // The "ON"/"OFF" word in bold (and in the primary colour when active), the rest plain.
            const QString& line = lines_[i];
            const qsizetype space = line.indexOf(QLatin1Char(' '));
            // Both parts are escaped because the label reads its text as HTML. The three arguments
            // go into one arg() call, which replaces them in a single pass, so a "%1" inside a
            // line is not taken for a placeholder.
            labels_[i]->setText(QStringLiteral("<b style=\"color:%1\">%2</b>%3")
                                    .arg(strong, line.left(space).toHtmlEscaped(), line.mid(space).toHtmlEscaped()));
            // The label's own text holds markup, so assistive tools get the plain line instead.
            labels_[i]->setAccessibleName(line);
        }
    }
    bool isActive() const { return active_; }
    QStringList lines() const { return lines_; }

protected:
    void paintEvent(QPaintEvent*) override {
        const ColorScheme& scheme = AppTheme::current();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = active_ ? scheme[ColorRole::primary] : scheme[ColorRole::surfaceContainerLow];
        // Only the fill turns translucent; the outline below reads the primary colour afresh and
        // stays opaque.
        if (active_) fill.setAlphaF(0.10);
        painter.setBrush(fill);
        painter.setPen(QPen(active_ ? scheme[ColorRole::primary] : scheme[ColorRole::outlineVariant], active_ ? 2 : 1));
        // The outline is centred on the rectangle's edge, so half of the 2 wide pen lies outside
        // it; the inset of 1 keeps that half within the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // A tap leads to rebuild(), which clears the layout this card stands in, so nothing here
        // may use the card after the call.
        if (isTapRelease(*this, *event)) onTap_();
    }

private:
    bool active_;
    std::function<void()> onTap_;
    QStringList lines_;
    QList<QLabel*> labels_;
};

namespace detail_ac_edit_v {

// The lowest firmware for which hasFailsafe() holds. It decides both the defaults set in the
// constructor and whether rebuild() draws the fail-safe section.
const QString kFailsafeFirmware = QStringLiteral("4.105+522");

// A row of the form: title, optional subtitle, the value at the end; a tap runs `onTap` (none: the
// row is not tappable).
class AcRow : public QWidget {
public:
    AcRow(const QString& key, const QString& title, const QString& subtitle, const QString& value, std::function<void()> onTap)
        : onTap_(std::move(onTap)) {
        // ACEditV::row() finds a row by this name, so keys must be unique within the page. "value"
        // cannot be a key: the value label below already uses that name.
        setObjectName(QStringLiteral("ac-row-") + key);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 10, 16, 10);
        row->setSpacing(12);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        title_ = plainLabel(title, TextStyles::bodyMedium, QFont::DemiBold);
        texts->addWidget(title_);
        // A row built without a subtitle never gets a label for one; `subtitle_` stays null and
        // setTexts() relies on that.
        if (!subtitle.isEmpty()) {
            subtitle_ = plainLabel(subtitle, TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant);
            texts->addWidget(subtitle_);
        }
        // The stretch gives the spare width to the texts, which pushes the value to the row's end.
        row->addLayout(texts, 1);
        value_ = plainLabel(value, TextStyles::bodyMedium, QFont::Normal, ColorRole::primary, false);
        value_->setObjectName(QStringLiteral("ac-row-value"));
        row->addWidget(value_, 0, Qt::AlignVCenter);
        texts_ = QStringList{title, subtitle, value};
        if (onTap_) {
            enableKeyActivation(this, [this] { onTap_(); });
            setCursor(Qt::PointingHandCursor);
        }
    }
    QStringList texts() const { return texts_; }
    // The same row in other words (a row drawn with a subtitle keeps its place for one).
    void setTexts(const QString& title, const QString& subtitle, const QString& value) {
        title_->setText(title);
        if (subtitle_) subtitle_->setText(subtitle);
        value_->setText(value);
        // A subtitle passed to a row that has no label for it is left out, so texts() reports what
        // is on screen.
        texts_ = QStringList{title, subtitle_ ? subtitle : QString(), value};
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (onTap_ && isTapRelease(*this, *event)) onTap_();
    }

private:
    std::function<void()> onTap_;
    QStringList texts_;
    QLabel* title_;
    QLabel* subtitle_ = nullptr;
    QLabel* value_;
};

// The threshold as the dialog starts with it: full precision, a whole number with ".0".
QString fullPrecision(std::optional<double> value) {
    if (!value) return QString();
    // A whole number keeps one decimal: 20 becomes "20.0". From 1e15 on, the shortest form below
    // is used instead of a long run of digits.
    if (std::trunc(*value) == *value && std::abs(*value) < 1e15) return QString::number(*value, 'f', 1);
    // The shortest text that reads back as the same double, so 20.25 gives "20.25" and no digits
    // are lost or invented.
    return QString::number(*value, 'g', QLocale::FloatingPointShortest);
}

// A decimal number with an optional sign, blanks around it allowed; "nan", "inf" and exponents are
// not numbers here.
std::optional<double> decimalOf(const QString& text) {
    // Accepts "5", "5.", ".5" and "-12.5"; refuses ".", "1e3" and "12,5", as the separator must be
    // a point. `\z` matches at the very end only, where `$` would also match before a final line
    // break.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)\\z"));
    const QString trimmed = text.trimmed();
    if (!pattern.match(trimmed).hasMatch()) return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    // The pattern sets no limit on the number of digits, so a text of several hundred can exceed
    // the range of a double; such input counts as no number.
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace detail_ac_edit_v

using namespace detail_ac_edit_v;

ACEditV::ACEditV(AutomaticControlM controller, ModuleVM module, QWidget* parent)
    : QWidget(parent), copy_(controller.copyWith()), module_(std::move(module)) {
    // On firmware that knows them, both fields are sent: absent ones start as off and no limit.
    if (hasFailsafe()) {
        if (!copy_.failsafe) copy_.failsafe = 0;
        if (!copy_.max_on_min) copy_.max_on_min = 0;
    }
    QToolButton* action = PageFrame::iconAction(this, QStringLiteral("save"), QStringLiteral("ac-save"), tr("Save"), [this] { detach(save(), "ACEditV::save"); });
    // The title stays empty here because rebuild() sets it. The left and right margins of 12 make
    // up the 24 that placeDirections() takes off the width, so the two must change together.
    const PageFrame::Built frame = PageFrame::build(this, QString(), {action}, QMargins(12, 12, 12, 12), 12);
    scaffold_ = frame.scaffold;
    save_ = action;
    column_ = frame.column;
    // Comes last: rebuild() needs `scaffold_` for the title and `column_` for the body.
    rebuild();
}

bool ACEditV::hasFailsafe() const { return module_.firmwareAtLeast(kFailsafeFirmware); }

std::optional<SensorValueVM> ACEditV::watched() const {
    // pickSensor() sets both ids together; with either one absent no sensor value can be looked
    // up, and rebuild() shows the "Select measured value" row.
    if (!copy_.i1 || !copy_.i2) return std::nullopt;
    return module_.getSensorById(*copy_.i1, *copy_.i2);
}

std::optional<ModuleDOut> ACEditV::output() const {
    if (!copy_.oid) return std::nullopt;
    return module_.getSwichById(*copy_.oid);
}

// Only an absent name gives "New controller"; an empty one is shown as it is.
QString ACEditV::title() const { return copy_.name ? *copy_.name : AcsTexts::newController(); }

QString ACEditV::outputSectionTitle() const {
    const std::optional<ModuleDOut> out = output();
    if (!out) return tr("Turn the output on and off");
    // Unlike AcsTexts::outputLabel(), an empty name also falls through to the number here, since
    // it would leave a gap in the sentence.
    if (out->name && !out->name->isEmpty()) return tr("Turn %1 on and off").arg(*out->name);
    // The inner text is translated in the context of AcsTexts, so it is the same entry that
    // outputLabel() uses. An unnamed output with id 2 gives "Turn Output 3 on and off".
    return tr("Turn %1 on and off").arg(AcsTexts::tr("Output %1").arg(localOneBased(out->id)));
}

// Redraws the whole body from `copy_`; the scaffold, its app bar and the save button stay. Every
// change to `copy_` must be followed by this call, because the rows keep the values they were
// drawn with.
void ACEditV::rebuild() {
    clearLayout(column_);
    // The old setters belong to the widgets just cleared. Without this they would pile up with
    // each rebuild.
    texts_.clear();
    texts_.with<CAppBar2>(scaffold_->appBar(), [this](CAppBar2* bar) { bar->setTitle(title()); });
    for (qsizetype i = 0; i < messages_.size(); ++i) {
        QLabel* label = plainLabel(QString(), TextStyles::bodyMedium, QFont::Normal, ColorRole::error);
        label->setObjectName(QStringLiteral("ac-message"));
        // The label keeps the index, not the text: changeEvent() replaces `messages_` and the
        // setter then reads the new wording. value() gives an empty string for an index that is
        // out of range.
        texts_.text(label, [this, i] { return messages_.value(i); });
        column_->addWidget(label);
    }
    const PageGuard self(this);
    // Turns a member coroutine without arguments into a tap handler. The guard is tested when the
    // tap comes, not when the row is made.
    const auto run = [self](Task<> (ACEditV::*action)()) {
        return [self, action] {
            if (self) detach((self.get()->*action)(), "ACEditV row");
        };
    };
    // A row whose title, subtitle and value are worded again on a language switch.
    const auto row = [this](const QString& key, std::function<QStringList()> words, std::function<void()> onTap) {
        // value() gives an empty string past the end of the list, so a row may supply its title
        // alone. The words are asked for here, before the function is moved into the setter.
        const QStringList now = words();
        auto* made = new AcRow(key, now.value(0), now.value(1), now.value(2), std::move(onTap));
        texts_.with<AcRow>(made, [words = std::move(words)](AcRow* row) {
            const QStringList again = words();
            row->setTexts(again.value(0), again.value(1), again.value(2));
        });
        return made;
    };
    const auto section = [this](std::function<QString()> title, QList<QWidget*> children) {
        // title() has to run before the next line moves the function away.
        auto* made = new WSection(title(), std::move(children));
        texts_.text(made->titleLabel(), std::move(title));
        return made;
    };

    const std::optional<SensorValueVM> value = watched();
    const std::optional<ModuleDOut> out = output();
    // The values are copied into the rows' lambdas, so a language switch formats the same values
    // again without reading `copy_`.
    const QString name = copy_.name.value_or(QString());
    const std::optional<AC_t> type = copy_.type;
    // This section has no title, so it is made directly and registers no title setter. The type
    // row gets an empty handler: the type is shown but cannot be changed here.
    column_->addWidget(new WSection(
        std::nullopt,
        {row(QStringLiteral("name"), [name] { return QStringList{tr("Name"), QString(), name}; }, run(&ACEditV::editName)),
         row(QStringLiteral("type"), [type] { return QStringList{tr("Controller Type"), QString(), type ? type->toLocalizedString() : QString()}; }, {}),
         value ? row(QStringLiteral("sensor"),
                     [value] {
                         return QStringList{tr("Measured value"), AcsTexts::sensorLabel(*value) + QStringLiteral(" - ") + AcsTexts::valueTypeName(*value),
                                            QString()};
                     },
                     run(&ACEditV::pickSensor))
               : row(QStringLiteral("sensor"), [] { return QStringList{tr("Select measured value")}; }, run(&ACEditV::pickSensor)),
         out ? row(QStringLiteral("output"), [out] { return QStringList{tr("Output"), QString(), AcsTexts::outputLabel(*out)}; }, run(&ACEditV::pickOutput))
             : row(QStringLiteral("output"), [] { return QStringList{tr("Select output")}; }, run(&ACEditV::pickOutput))}));

    const std::optional<double> lowerValue = copy_.lower();
    const std::optional<double> upperValue = copy_.upper();
    // An unset threshold leaves the value blank instead of the default "-". These two rows have
    // handlers of their own because editThreshold() takes an argument, which `run` does not pass.
    column_->addWidget(section(
        [] { return tr("Thresholds"); },
        {row(QStringLiteral("lower"), [lowerValue] { return QStringList{tr("Lower threshold"), QString(), AcsTexts::threshold(lowerValue, QString())}; },
             [self] { if (self) detach(self->editThreshold(false), "ACEditV lower"); }),
         row(QStringLiteral("upper"), [upperValue] { return QStringList{tr("Upper threshold"), QString(), AcsTexts::threshold(upperValue, QString())}; },
             [self] { if (self) detach(self->editThreshold(true), "ACEditV upper"); })}));

    // The two directions, side by side from 520 wide (placeDirections follows the width).
    const bool onBelow = copy_.output_inverted == 1;
    // Exactly one card is active: the first when `output_inverted` is 1, otherwise the second. The
    // order matters elsewhere, as directionCard(), placeDirections() and the setter below take
    // index 0 for ON below. Both start with empty lines, which the setter fills.
    cards_ = {new AcDirectionCard(QString(), QString(), onBelow, [self] { if (self) self->setDirection(true); }),
              new AcDirectionCard(QString(), QString(), !onBelow, [self] { if (self) self->setDirection(false); })};
    // With thresholds 20 and 25 the first card reads ON below 20.0 and OFF above 25.0, the second
    // ON above 25.0 and OFF below 20.0. Between the two values neither line applies. The QPointers
    // turn null when a card is deleted, so the setter never reaches a dead one.
    texts_.add([cards = QList<QPointer<AcDirectionCard>>{cards_[0], cards_[1]}, lowerValue, upperValue] {
        const QString lower = AcsTexts::threshold(lowerValue, QString());
        const QString upper = AcsTexts::threshold(upperValue, QString());
        if (cards[0]) cards[0]->setLines(tr("ON when the value is below %1").arg(lower), tr("OFF when the value is above %1").arg(upper));
        if (cards[1]) cards[1]->setLines(tr("ON when the value is above %1").arg(upper), tr("OFF when the value is below %1").arg(lower));
    });
    // Both cards share one object name; this property tells them apart.
    cards_[0]->setProperty("direction", QStringLiteral("on-below"));
    cards_[1]->setProperty("direction", QStringLiteral("on-above"));
    auto* directions = new QWidget;
    directions->setObjectName(QStringLiteral("ac-directions"));
    directions_ = new QGridLayout(directions);
    directions_->setContentsMargins(0, 0, 0, 0);
    directions_->setSpacing(8);
    // Puts the cards into the grid for the first time, which also gives them their parent. It
    // needs `directions_` and `cards_` from this same pass.
    placeDirections();
    column_->addWidget(section([this] { return outputSectionTitle(); }, {directions}));

    const std::optional<qint64> stable = copy_.stable_time_s;
    column_->addWidget(section(
        [] { return tr("Sensor filtering"); },
        {row(QStringLiteral("stable"),
             [stable] {
                 return QStringList{tr("Stable time"), tr("The sensor condition must stay true before ACS acts. 0 disables this wait."),
                                    AcsTexts::stableTime(stable)};
             },
             run(&ACEditV::editStableTime))}));

    // Neither row is drawn on older firmware, and row() then returns null for "failsafe" and
    // "maxon".
    if (hasFailsafe()) {
        const auto failsafe = copy_.failsafe;
        const auto maxOn = copy_.max_on_min;
        column_->addWidget(section(
            [] { return tr("Fail-safe"); },
            {row(QStringLiteral("failsafe"),
                 [failsafe] {
                     return QStringList{tr("On sensor error"), tr("When the sensor has no valid reading for 30 seconds, or the stable time if longer."),
                                        acFailsafeShortLabel(failsafe)};
                 },
                 run(&ACEditV::pickFailsafe)),
             row(QStringLiteral("maxon"),
                 [maxOn] {
                     return QStringList{tr("Maximum ON time"),
                                        tr("If the output stays on longer, the controller turns it off. It turns it on again only after the value has "
                                           "come back between the thresholds."),
                                        AcsTexts::minutes(maxOn)};
                 },
                 run(&ACEditV::editMaxOn))}));
    }
    // Takes up the spare height, so on a tall page the sections stay at the top instead of
    // spreading out.
    column_->addStretch(1);
}

void ACEditV::placeDirections() {
    // A resize can arrive before rebuild() has made the grid and the cards.
    if (!directions_ || cards_.size() != 2) return;
    // The room beside the body's margins; before the page has a size it counts as unbounded.
    const int available = width() - 24;
    // The switch comes at a page width of 544: 544 - 24 = 520 puts the cards side by side, while
    // 543 leaves 519 and stacks them.
    const bool side = width() <= 0 || available >= 520;
    // Both cards leave the grid first, so that each has exactly one cell afterwards. On the first
    // call they are not in it yet and the removal does nothing.
    directions_->removeWidget(cards_[0]);
    directions_->removeWidget(cards_[1]);
    directions_->addWidget(cards_[0], 0, 0);
    directions_->addWidget(cards_[1], side ? 0 : 1, side ? 1 : 0);
    directions_->setColumnStretch(0, 1);
    // When stacked, the second column is empty and its stretch must return to 0, or it would still
    // take half of the width.
    directions_->setColumnStretch(1, side ? 1 : 0);
}

bool ACEditV::directionsSideBySide() const {
    if (!directions_ || cards_.size() != 2) return false;
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    directions_->getItemPosition(directions_->indexOf(cards_[1]), &row, &column, &rowSpan, &columnSpan);
    // The first card is always in row 0, so the second card's row alone tells the arrangement.
    return row == 0;
}

QWidget* ACEditV::directionCard(bool onBelow) const { return cards_.size() == 2 ? cards_[onBelow ? 0 : 1] : nullptr; }

QWidget* ACEditV::row(const QString& key) const { return findChild<QWidget*>(QStringLiteral("ac-row-") + key); }

QStringList ACEditV::rowTexts(const QString& key) const {
    // AcRow has no Q_OBJECT macro, so qobject_cast cannot be used on it. A row that is not shown
    // gives null here and an empty list below.
    const auto* found = dynamic_cast<const AcRow*>(row(key));
    return found ? found->texts() : QStringList();
}

void ACEditV::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool before = directionsSideBySide();
    placeDirections();
    // Stacked cards need more height than cards side by side, so the parent layout is told only
    // when the arrangement flips, not on each resize.
    if (before != directionsSideBySide()) updateGeometry();
}

void ACEditV::changeEvent(QEvent* event) {
    // The rows stay, so a focused row and a press are kept; the shown messages are worded anew.
    if (event->type() == QEvent::LanguageChange) {
        if (save_) {
            save_->setToolTip(tr("Save"));
            save_->setAccessibleName(tr("Save"));
        }
        // The labels are bound to messages by index, so a new list is taken only when it has the
        // same length. After edits the count can differ from the last save attempt; the shown
        // messages then keep their wording. This must come before apply(), whose setters read
        // `messages_`.
        if (const QStringList now = validate(); now.size() == messages_.size()) messages_ = now;
        texts_.apply();
    }
    QWidget::changeEvent(event);
}

Task<> ACEditV::editName() {
    const PageGuard self(this);
    EditName2Options options;
    options.initialName = copy_.name.value_or(QString());
    const std::optional<QString> name = co_await dEditName2(tr("Controller Name"), options);
    // A closed dialog gives no name. An empty name is stored as it is; validate() refuses it at
    // save.
    if (!self || !name) co_return;
    self->copy_ = self->copy_.copyWith(*name);
    self->rebuild();
}

Task<> ACEditV::pickSensor() {
    const PageGuard self(this);
    QList<PickerOption<SensorValueVM>> options;
    for (const SensorValueVM& value : module_.sensors_value_vms())
        options.append({value, AcsTexts::sensorLabel(value), AcsTexts::valueTypeName(value), QStringLiteral("sensors"), {}, std::nullopt});
    const std::optional<SensorValueVM> picked = co_await dPicker(options, tr("Select measured value"));
    if (!self || !picked) co_return;
    self->copy_.i1 = picked->id;
    self->copy_.i2 = picked->index;
    // Only missing values are filled, so choosing another sensor keeps thresholds already set. A
    // first pick that reads 21.5 gives setpoint 21.5 and hysteresis 1.0; without a reading the
    // setpoint is 0.0, the same defaults as in AcsListSupport::newController().
    if (!self->copy_.hysteresis) self->copy_.hysteresis = 1.0;
    if (!self->copy_.setpoint) self->copy_.setpoint = picked->value.value_or(0.0);
    self->rebuild();
}

Task<> ACEditV::pickOutput() {
    const PageGuard self(this);
    QList<PickerOption<qint64>> options;
    // The picker returns the output's id, not its place in the list. A module without an output
    // list opens an empty picker.
    for (const ModuleDOut& out : module_.douts.value_or(QList<ModuleDOut>()))
        options.append({out.id, out.name ? *out.name : AcsTexts::tr("Output %1").arg(localOneBased(out.id)), std::nullopt,
                        QStringLiteral("toggle_on"), {}, std::nullopt});
    const std::optional<qint64> picked = co_await dPicker(options, tr("Select output"));
    if (!self || !picked) co_return;
    self->copy_.oid = *picked;
    self->rebuild();
}

Task<> ACEditV::editThreshold(bool upper) {
    const PageGuard self(this);
    EditName2Options options;
    // The row shows one decimal, but the dialog starts with the full value, so confirming 20.25
    // unchanged does not round it.
    options.initialName = fullPrecision(upper ? copy_.upper() : copy_.lower());
    options.keyboardType = KeyboardType::signedDecimal;
    options.hint = QStringLiteral("-12.5");
    // Keeps the minus sign in front of the digits in a right-to-left language.
    options.textDirection = Qt::LeftToRight;
    const std::optional<QString> text = co_await dEditName2(upper ? tr("Upper threshold") : tr("Lower threshold"), options);
    if (!self || !text) co_return;
    self->applyThreshold(upper, *text);
}

void ACEditV::applyThreshold(bool upper, const QString& text) {
    const std::optional<double> value = decimalOf(text);
    if (!value) return;
    // Both thresholds are set together, so an absent partner is placed one unit away: an upper
    // value of 25 alone gives 24 and 25, a lower value of 20 alone gives 20 and 21. The order of
    // the two is not checked here; validate() does that at save.
    if (upper) {
        const double lowerValue = copy_.lower().value_or(*value - 1);
        copy_.setThresholds(lowerValue, *value);
    } else {
        const double upperValue = copy_.upper().value_or(*value + 1);
        copy_.setThresholds(*value, upperValue);
    }
    rebuild();
}

void ACEditV::setDirection(bool onBelow) {
    copy_.output_inverted = onBelow ? 1 : 0;
    rebuild();
}

Task<> ACEditV::editStableTime() {
    const PageGuard self(this);
    // A negative stored time opens the dialog at 0 but stays in `copy_` until the dialog gives a
    // value, which is why validate() tests for it.
    const std::optional<std::chrono::seconds> picked =
        co_await dEditDuration(std::chrono::seconds(std::max<qint64>(0, self->copy_.stable_time_s.value_or(0))), tr("Stable time"));
    if (!self || !picked) co_return;
    self->copy_.stable_time_s = static_cast<qint64>(picked->count());
    self->rebuild();
}

Task<> ACEditV::pickFailsafe() {
    const PageGuard self(this);
    // An absent code counts as 0. A stored code outside 0 to 2 matches no choice, so no option is
    // shown as checked.
    const qint64 current = copy_.failsafe.value_or(0);
    QList<PickerOption<qint64>> options;
    const QList<std::pair<qint64, QString>> choices = {{0, tr("Turn the output off (recommended)")},
                                                      {1, tr("Turn the output on")},
                                                      {2, tr("Leave the output as it is")}};
    for (const auto& [code, label] : choices)
        options.append({code, label, std::nullopt,
                        code == current ? QStringLiteral("check_circle-fill") : QStringLiteral("radio_button_unchecked"), {}, std::nullopt});
    const std::optional<qint64> picked = co_await dPicker(options, tr("On sensor error"));
    if (!self || !picked) co_return;
    self->copy_.failsafe = *picked;
    self->rebuild();
}

Task<> ACEditV::editMaxOn() {
    const PageGuard self(this);
    // The field holds minutes and the dialog works in seconds. The range ends at 1439 minutes,
    // 23:59, so a stored 2000 opens as 1439.
    const qint64 start = std::clamp<qint64>(copy_.max_on_min.value_or(0), 0, 1439);
    const std::optional<std::chrono::seconds> picked = co_await dEditDuration(std::chrono::seconds(start * 60), tr("Maximum ON time"));
    // Rounding up keeps a short time from becoming 0, which means no limit: 1 s gives (1 + 59) /
    // 60 = 1 minute, 90 s gives 2, and 0 s stays 0. A pick of 23:59:59 rounds to 1440 and is
    // clamped to 1439.
    if (!self || !picked) co_return;
    // Seconds round up to whole minutes.
    self->copy_.max_on_min = std::clamp<qint64>((static_cast<qint64>(picked->count()) + 59) / 60, 0, 1439);
    self->rebuild();
}

QStringList ACEditV::validate() const {
    QStringList found;
    if (!copy_.name || copy_.name->isEmpty()) found.append(tr("Controller name cannot be empty"));
    if (!copy_.i1 || !copy_.i2) found.append(tr("Sensor not selected"));
    const std::optional<double> lowerValue = copy_.lower();
    const std::optional<double> upperValue = copy_.upper();
    if (!lowerValue) found.append(tr("Enter the lower threshold"));
    if (!upperValue) found.append(tr("Enter the upper threshold"));
    // Equal thresholds are refused too. The comparison needs both values, so a missing one is
    // reported once by the lines above and not again here.
    if (lowerValue && upperValue && *lowerValue >= *upperValue) found.append(tr("The lower threshold must be less than the upper threshold"));
    if (copy_.stable_time_s.value_or(0) < 0) found.append(tr("Stable time cannot be negative"));
    return found;
}

Task<> ACEditV::save() {
    // The disabled button stops clicks only; save() is public, and this flag ends a second call
    // while a request runs.
    if (saving_) co_return;
    messages_ = validate();
    // Runs for a valid copy as well, so that messages from an earlier attempt disappear.
    rebuild();
    if (!messages_.isEmpty()) co_return;
    LogA::d(copy_.toString() + QStringLiteral("=") + QString::fromUtf8(printJson(copy_.toMap())));
    const PageGuard self(this);
    saving_ = true;
    save_->setEnabled(false);
    const bool saved = co_await Handlers::acs_upsert(self->module_, self->copy_);
    // When the page is gone its members are gone too, so the flag and the button are left alone.
    if (!self) co_return;
    // Reset on failure as well, so the user can try again from the same form.
    self->saving_ = false;
    self->save_->setEnabled(true);
    // Stays last, since the page may not outlive its closing.
    if (saved) Navigator::closePage(self);
}
