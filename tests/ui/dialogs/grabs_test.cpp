// Pictures of every dialog, the walkthrough and a form, in English and Persian, for people to look at.

#include "dialog_fixture.h"
#include "dialogs/d_confirmation.h"
#include "dialogs/d_edit_duration.h"
#include "dialogs/d_edit_name2.h"
#include "dialogs/d_picker.h"
#include "wids/app_form.h"
#include "wids/guide_walkthrough.h"
#include "wids/w_custom_text_form_field.h"
#include "wids/w_section.h"
#include "wids/w_tile.h"
#include "wids/w_toggle.h"

#include <QLabel>
#include <QLineEdit>

namespace detail_grabs_test {

// Takes pictures in one pass per language: it installs the language, starts a shell, opens a
// dialog, hands it to grab under a name made from the dialog and the language, and presses Escape
// before the next one opens. textsFor supplies the wording, so the same code drives both passes.
// The handles a1 to a7 are kept until the last dialog has closed and are then checked for an
// answer. The walkthrough and the form follow as pages pushed on app_.
struct Texts {
    // The initializers in textsFor are positional, so a member added or moved here must be added
    // or moved in both of them. outputs needs seven entries because the picker loop reads indexes
    // 0 to 6.
    QString question, title, message, name, pick, outputs[7], guide, finish, points;
};

// Any language other than "fa" falls through to the English texts. In both versions points holds
// one line per point, with the leading +, - or ! at the same places, so both walkthroughs show the
// same kinds of marker.
Texts textsFor(const QString& language) {
    if (language == "fa")
        return {QStringLiteral("ماژول راه‌اندازی مجدد شود؟"), QStringLiteral("راه‌اندازی مجدد"),
                QStringLiteral("ماژول چند ثانیه در دسترس نخواهد بود."), QStringLiteral("نام خروجی"), QStringLiteral("انتخاب خروجی"),
                {QStringLiteral("پمپ باغ"), QStringLiteral("چمن جلو"), QStringLiteral("چمن پشت"), QStringLiteral("گلخانه"),
                 QStringLiteral("فواره"), QStringLiteral("پرچین"), QStringLiteral("گل‌ها")},
                QStringLiteral("راهنمای نصب"), QStringLiteral("شروع نصب"),
                QStringLiteral("+حسگر را صاف نگه دارید\n-روی آن را نپوشانید\n!اول آن را آزمایش کنید\nیک بوق کوتاه می‌زند")};
    return {QStringLiteral("Reboot the module?"), QStringLiteral("Reboot"), QStringLiteral("The module is unreachable for a few seconds."),
            QStringLiteral("Output name"), QStringLiteral("Choose an output"),
            {QStringLiteral("Garden pump"), QStringLiteral("Front lawn"), QStringLiteral("Back lawn"), QStringLiteral("Greenhouse"),
             QStringLiteral("Fountain"), QStringLiteral("Hedge"), QStringLiteral("Roses")},
            QStringLiteral("Install guide"), QStringLiteral("Start installation"),
            QStringLiteral("+Hold the sensor upright\n-Do not cover it\n!Test it first\nIt beeps once")};
}

using Grabs = DialogTest;

// Besides the pictures, the test checks that Escape gave an answer for all seven dialogs.
TEST_F(Grabs, EveryDialogInEnglishAndPersian) {
    for (const char* code : {"en", "fa"}) {
        const QString language = QString::fromLatin1(code);
        // The language goes in before the shell starts, so the widgets of this pass are all built
        // under it.
        installAppLanguage(language);
        startShell(900, 700);
        const Texts t = textsFor(language);
        // Picture names join the two parts, so "picker" in the Persian pass becomes
        // dialog_picker_fa and the passes do not overwrite each other.
        const auto shot = [&](const char* what, QList<const QWidget*> shows = {}) {
            grab(QStringLiteral("dialog_%1_%2").arg(QString::fromLatin1(what), language), shows);
        };

        ConfirmationOptions plain;
        plain.title = t.title;
        auto a1 = ask(dConfirmation(t.question, plain));
        shot("confirmation");
        // Each dialog has to be closed before the next is asked for, or the next picture would
        // have two of them open.
        pressEscape();
        ConfirmationOptions destructive;
        destructive.destructive = true;
        auto a2 = ask(dConfirmation(t.message, destructive));
        shot("confirmation_destructive");
        pressEscape();
        auto a3 = askVoid(dInfo(t.message, t.title));
        shot("info");
        pressEscape();
        EditName2Options nameOptions;
        // Three names joined make a text that is too long on purpose: 11 + 10 + 9 = 30 bytes in
        // English and 13 + 13 + 13 = 39 in Persian, both over the 20 the validator below allows.
        nameOptions.initialName = t.outputs[0] + t.outputs[1] + t.outputs[2];
        nameOptions.prefixIcon = QStringLiteral("toggle_on");
        nameOptions.validator = [](const QString& text) -> std::optional<QString> {
            // The limit counts UTF-8 bytes, not characters. A Persian letter takes two bytes, so
            // ten such letters already fill it.
            if (text.toUtf8().size() > 20) return QStringLiteral("At most 20 bytes");
            return std::nullopt;
        };
        auto a4 = ask(dEditName2(t.name, nameOptions));
        shot("edit_name");
        pressEscape();
        EditName2Options number;
        number.keyboardType = KeyboardType::number;
        number.initialName = QStringLiteral("1883");
        auto a5 = ask(dEditName2(t.name, number));
        shot("edit_name_number");
        pressEscape();
        // 3909 seconds are 1 hour, 5 minutes and 9 seconds, so hours, minutes and seconds are all
        // different and none is zero.
        auto a6 = ask(dEditDuration(std::chrono::seconds(3909)));
        shot("edit_duration");
        pressEscape();
        QList<PickerOption<int>> options;
        // The rows differ so that one picture covers several looks: row 0 has an icon, rows 1, 3
        // and 5 have a subtitle ("Output 2", "Output 4", "Output 6"), and rows 2, 4 and 6 have a
        // label alone.
        for (int i = 0; i < 7; ++i) {
            PickerOption<int> o{i, t.outputs[i]};
            if (i % 2) o.subtitle = QStringLiteral("Output %1").arg(i + 1);
            if (i == 0) o.icon = QStringLiteral("toggle_on");
            options << o;
        }
        auto a7 = ask(dPicker(options, t.pick, true));
        shot("picker", {inFrame<QLineEdit>(QStringLiteral("pickerSearch"))});
        // No label or subtitle in either language contains "zzz", so the list empties and the next
        // picture shows the dialog without rows.
        inFrame<QLineEdit>(QStringLiteral("pickerSearch"))->setText(QStringLiteral("zzz"));
        shot("picker_nothing", {inFrame<QLineEdit>(QStringLiteral("pickerSearch"))});
        pressEscape();
        // For the picker, has_value says that the dialog has answered, not that something was
        // chosen. dInfo has no result to hand over, so *a3 is already a plain bool.
        for (bool done : {a1->has_value(), a2->has_value(), *a3, a4->has_value(), a5->has_value(), a6->has_value(), a7->has_value()})
            EXPECT_TRUE(done) << code;

        // The walkthrough and a form, as pages of the shell.
        QList<GuideStep> steps;
        for (int i = 0; i < 3; ++i) {
            GuideStep step;
            step.title = t.outputs[i];
            step.points = t.points;
            // The lambda makes a new label on each call and captures nothing, so it can still be
            // called after this loop has ended.
            step.illustration = [] {
                auto* drawing = new QLabel(QStringLiteral("340 × 200"));
                drawing->setAlignment(Qt::AlignCenter);
                drawing->setStyleSheet(QStringLiteral("font-size: 40px; color: #557;"));
                return drawing;
            };
            steps << step;
        }
        auto* walkthrough = new GuideWalkthrough(t.guide, steps, t.finish, [] {});
        app_->push(walkthrough);
        // Gives the event loop 50 ms to lay out and paint the pushed page before its picture is
        // taken.
        QTest::qWait(50);
        shot("walkthrough", {walkthrough, pageTitle(walkthrough)});
        // The walkthrough comes off first, so the form is not stacked on top of it.
        app_->pop();
        auto* form = new AppForm;
        auto* column = new QVBoxLayout(form);
        WCustomTextFormField::Params host;
        host.name = QStringLiteral("host");
        host.label = t.name;
        host.initialValue = QStringLiteral("broker.example");
        column->addWidget(new WSection(t.title, {new WCustomTextFormField(host), new WToggle(true, QStringLiteral("tls"), t.outputs[3])}));
        column->addWidget(new WSection(t.pick, {new Wtile(t.outputs[4], new WSwitch), new Wtile(t.outputs[5], new WSwitch)}));
        // The stretch takes the spare height, which keeps the two sections together at the top.
        column->addStretch(1);
        app_->push(form);
        shot("form", {form, form->findChild<WCustomTextFormField*>(), form->findChild<WToggle*>()});
    }
}

}  // namespace detail_grabs_test
