// The form components: sections in form or list mode, labelled text fields, switch rows in a form,
// spacers and the text controller that outlives a rebuild.

#include "dialog_fixture.h"
#include "wids/app_form.h"
#include "wids/app_labeled_field.h"
#include "wids/dialog_text_controller.h"
#include "wids/text_controller.h"
#include "wids/w_custom_text_form_field.h"
#include "wids/w_section.h"
#include "wids/w_spacer.h"
#include "wids/w_tile.h"
#include "wids/w_toggle.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace detail_form_components_test {

// Makes a text field with only a name and perhaps a label, for tests that don't care about the
// rest. It has no parent: whoever calls this must put it in a layout or section or delete it.
WCustomTextFormField* textField(const QString& name, const QString& label = {}) {
    WCustomTextFormField::Params p;
    p.name = name;
    p.label = label;
    return new WCustomTextFormField(p);
}

// Puts one more plain container around a child, so that a form control is no longer a direct child
// of the section. The layout makes the child a child of the box, which then deletes it.
QWidget* padded(QWidget* child) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(child);
    return box;
}

using FormComponents = DialogTest;

// The section looks for form controls at any depth below its children. In form mode it draws no
// dividers; in list mode it draws one between neighbours, so n children have n - 1.
TEST_F(FormComponents, ASectionIsInFormModeWhenAChildHoldsAFormControl) {
    struct Case {
        const char* what;
        // A function rather than a finished list, so a case's widgets are made only when its round
        // begins.
        std::function<QList<QWidget*>()> children;
        bool formMode;
        int dividers;
    };
    // Three rows give 2 dividers, two plain widgets 1, a single row none. A bare QCheckBox in a
    // row doesn't count as a form control, while a WToggle does, so rows with check boxes stay in
    // list mode.
    const Case cases[] = {
        {"padding around a text field", [] { return QList<QWidget*>{padded(textField(QStringLiteral("host")))}; }, true, 0},
        {"deep inside plain containers", [] { return QList<QWidget*>{padded(padded(new AppLabeledField(new QLineEdit, QStringLiteral("Port"))))}; }, true, 0},
        {"a toggle", [] { return QList<QWidget*>{new WToggle(true, QStringLiteral("on"), QStringLiteral("Enabled"))}; }, true, 0},
        {"rows only", [] {
             return QList<QWidget*>{new Wtile(QStringLiteral("A"), new QCheckBox), new Wtile(QStringLiteral("B"), new QCheckBox),
                                    new Wtile(QStringLiteral("C"), nullptr)};
         }, false, 2},
        {"one row", [] { return QList<QWidget*>{new Wtile(QStringLiteral("A"), new QCheckBox)}; }, false, 0},
        {"an empty padding", [] { return QList<QWidget*>{new QWidget, new QLabel(QStringLiteral("x"))}; }, false, 1},
    };
    for (const Case& c : cases) {
        WSection section(QStringLiteral("MQTT"), c.children());
        EXPECT_EQ(section.isFormMode(), c.formMode) << c.what;
        EXPECT_EQ(section.dividerCount(), c.dividers) << c.what;
        EXPECT_EQ(section.titleLabel()->text(), "MQTT");
    }
    // No title means no title label, and the direction passed in replaces the one of the
    // application.
    WSection untitled(std::nullopt, {new Wtile(QStringLiteral("A"), nullptr)}, Qt::RightToLeft);
    EXPECT_FALSE(untitled.titleLabel());
    EXPECT_EQ(untitled.layoutDirection(), Qt::RightToLeft);
}

// The text field puts the section in form mode, and its constructor then changes the rows it was
// given. Only a row still on the default padding is set to zero; one that was given its own
// margins keeps them.
TEST_F(FormComponents, RowsInAFormSectionLoseTheDefaultPaddingOnly) {
    auto* plain = new Wtile(QStringLiteral("Plain"), new QCheckBox);
    auto* own = new Wtile(QStringLiteral("Own"), new QCheckBox, QMargins(4, 0, 4, 0));
    auto* toggle = new WToggle(std::nullopt, QStringLiteral("t"), QStringLiteral("Toggle"));
    // Read before the section exists, because building the section changes this value.
    EXPECT_EQ(plain->contentPadding(), Wtile::defaultPadding());
    WSection section(QStringLiteral("S"), {textField(QStringLiteral("a")), plain, own, toggle});
    ASSERT_TRUE(section.isFormMode());
    EXPECT_EQ(plain->contentPadding(), QMargins());
    EXPECT_EQ(own->contentPadding(), QMargins(4, 0, 4, 0));
    // WToggle hands its inner row margins of its own, so the section treats them like any others
    // set on purpose.
    EXPECT_EQ(toggle->tile()->contentPadding(), QMargins(16, 0, 12, 0));  // the toggle's own default
}

TEST_F(FormComponents, TheLabelOfATextFieldStandsAboveIt) {
    // Without a label the field stands alone, with no AppLabeledField around the line edit.
    WCustomTextFormField* bare = textField(QStringLiteral("host"));
    EXPECT_FALSE(bare->labelAbove());
    EXPECT_FALSE(bare->findChild<AppLabeledField*>());
    WCustomTextFormField* labelled = textField(QStringLiteral("host"), QStringLiteral("Broker <host>"));
    ASSERT_TRUE(labelled->labelAbove());
    EXPECT_EQ(labelled->labelAbove()->text(), "Broker <host>");
    // As rich text, "<host>" would be taken for an unknown tag and vanish from the label.
    EXPECT_EQ(labelled->labelAbove()->textFormat(), Qt::PlainText);
    WCustomTextFormField::Params p;
    p.name = QStringLiteral("port");
    p.label = QStringLiteral("ignored");
    // When both are given, the label in the decoration wins over `label`; its second text becomes
    // the placeholder.
    p.decoration = InputDecoration{QStringLiteral("Port"), QStringLiteral("1883")};
    WCustomTextFormField decorated(p);
    EXPECT_EQ(decorated.labelAbove()->text(), "Port");
    EXPECT_EQ(decorated.lineEdit()->placeholderText(), "1883");
    // Neither field was given a parent, so nothing else would delete them. `decorated` lives on
    // the stack and goes by itself.
    delete bare;
    delete labelled;

    AppLabeledField none(new QLineEdit, QString());
    EXPECT_FALSE(none.label());
    // Declared before the field that points to it: locals are destroyed in reverse order, so the
    // controller outlives the field.
    TextController controller(QStringLiteral("abc"));
    int changes = 0;
    AppTextField field(&controller, QStringLiteral("Name"), KeyboardType::text, [&changes](const QString&) { ++changes; });
    EXPECT_EQ(field.lineEdit()->text(), "abc");
    EXPECT_EQ(field.lineEdit()->echoMode(), QLineEdit::Normal);
    QTest::keyClicks(field.lineEdit(), QStringLiteral("d"));
    EXPECT_EQ(controller.text(), "abcd");
    // One key, one call: filling the field with the controller's "abc" did not count as a change.
    EXPECT_EQ(changes, 1);
}

// Follows one form through its life: initial values, changes, a failed and a passed validation, a
// disabled field and a reset. Fields report under their names, and the form keeps their
// transformed values under the same names.
TEST_F(FormComponents, TheFormCollectsValidatesAndTransforms) {
    AppForm form;
    auto* column = new QVBoxLayout(&form);
    WCustomTextFormField::Params port;
    port.name = QStringLiteral("port");
    port.initialValue = QStringLiteral("1883");
    // The validator works on the text as typed. toInt() clears `ok` for anything that isn't a
    // number, so letters and an empty field are refused as well as numbers out of range.
    port.validator = [](const QString& text) -> std::optional<QString> {
        bool ok = false;
        const int n = text.toInt(&ok);
        if (!ok || n < 1 || n > 65535) return QStringLiteral("Enter a port from 1 to 65535");
        return std::nullopt;
    };
    // Turns the text into a number for the form's values, so the map holds the integer 1883 and
    // not the string.
    port.valueTransformer = [](const QString& text) { return QVariant(text.toInt()); };
    QStringList changed;
    QObject::connect(&form, &AppForm::changed, &form, [&changed](const QString& name) { changed << name; });
    // Optional, so that "never called" can be told from "called with false".
    std::optional<bool> seen;
    auto* absent = new WToggle(std::nullopt, QStringLiteral("tls"), QStringLiteral("TLS"), QMargins(16, 0, 12, 0),
                               [&seen](bool on) { seen = on; }, [](bool on) { return QVariant(on ? 1 : 0); });
    auto* portField = new WCustomTextFormField(port);
    column->addWidget(new WSection(QStringLiteral("Broker"), {portField, absent, AW_Spacer16()}));
    // The form has to be shown: the checks with isVisible() below are true only when every parent
    // is visible too.
    form.show();

    // An absent toggle shows off and the form holds no value for it until it is moved.
    EXPECT_FALSE(absent->switchButton()->isChecked());
    // The key "tls" is missing altogether, not present with 0, so a setting the user never touched
    // isn't sent as switched off.
    EXPECT_EQ(form.values(), (QVariantMap{{"port", 1883}}));
    QTest::mouseClick(absent->switchButton(), Qt::LeftButton);
    EXPECT_EQ(seen, true);
    EXPECT_EQ(form.values(), (QVariantMap{{"port", 1883}, {"tls", 1}}));
    // Exactly one entry: the port's initial value was not reported as a change.
    EXPECT_EQ(changed, QStringList{"tls"});

    // Selects "1883" so that the typed digits replace it instead of being added to it.
    portField->lineEdit()->selectAll();
    QTest::keyClicks(portField->lineEdit(), QStringLiteral("70000"));
    EXPECT_EQ(changed.last(), "port");
    // 70000 is above 65535. One invalid field makes the whole result none, even though the toggle
    // is fine, and its message appears below the field.
    EXPECT_EQ(form.saveAndValidate(), std::nullopt);
    EXPECT_EQ(portField->errorLabel()->text(), "Enter a port from 1 to 65535");
    EXPECT_TRUE(portField->errorLabel()->isVisible());
    portField->lineEdit()->setText(QStringLiteral("8883"));
    EXPECT_EQ(form.saveAndValidate(), (QVariantMap{{"port", 8883}, {"tls", 1}}));
    // A validation that passes also takes the earlier message away.
    EXPECT_FALSE(portField->errorLabel()->isVisible());

    // A disabled field's switch does not react; reset brings the initial values back.
    absent->setFieldEnabled(false);
    QTest::mouseClick(absent->switchButton(), Qt::LeftButton);
    // The click on the disabled switch changed nothing, yet the field's value still belongs to the
    // form.
    EXPECT_EQ(form.values().value("tls"), 1);
    form.reset();
    // Reset brings the port back to 1883 and removes "tls" again, since that toggle started
    // without a value.
    EXPECT_EQ(form.values(), (QVariantMap{{"port", 1883}}));
}

TEST_F(FormComponents, SpacersHaveHeightAndNoWidth) {
    // The spacers come without a parent, so the test owns them.
    std::unique_ptr<WSpacer> s16(AW_Spacer16()), s32(AW_Spacer32());
    EXPECT_EQ(s16->sizeHint(), QSize(0, 16));
    EXPECT_EQ(s32->height(), 32);
}

// The host owns the controller and calls the builder again on each rebuild. The text lives in the
// controller, so a new line edit bound to it takes up where the old one stopped.
TEST_F(FormComponents, DialogTextControllerKeepsTheTextAcrossRebuildsAndGoesOnce) {
    int builds = 0;
    auto* host = new DialogTextController(QStringLiteral("12"), [&builds](QWidget*, TextController* controller) {
        ++builds;
        auto* edit = new QLineEdit;
        controller->bind(edit);
        return edit;
    });
    TextController* controller = host->controller();
    int disposed = 0;
    // The lambda writes to a local, which is sound because the host, and the controller with it,
    // is deleted before the test returns.
    QObject::connect(controller, &QObject::destroyed, [&disposed] { ++disposed; });
    auto* edit = qobject_cast<QLineEdit*>(host->content());
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->text(), "12");
    QTest::keyClicks(edit, QStringLiteral("0"));
    host->rebuild();
    // One build when the host was made or first asked for its content, one for the rebuild.
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(host->controller(), controller);
    // Fetched again, because the old `edit` belongs to the content that was replaced. "12" and the
    // typed "0" must be there as "120".
    auto* rebuilt = qobject_cast<QLineEdit*>(host->content());
    EXPECT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->text(), "120");
    delete host;
    EXPECT_EQ(disposed, 1);
}

}  // namespace detail_form_components_test
