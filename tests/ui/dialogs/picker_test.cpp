// dPicker: the choice, the ways of closing without one, the search and its empty text.

#include "dialog_fixture.h"
#include "dialogs/d_picker.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace detail_picker_test {

// Opens dPicker through ask, reaches the open dialog with inFrame, acts on it with clicks, typed
// text or Escape, and reads the result from the answer. The answer has two layers: the outer
// optional is filled once the dialog has closed, and the inner one holds the chosen value or
// nothing. The option values start at 100, so a returned value cannot be mistaken for a row index.
// shownLabels reads back which rows are left after filtering.
QList<PickerOption<int>> options(int count) {
    static const char* const labels[] = {"Garden pump", "Front lawn", "Back lawn", "Greenhouse", "Fountain", "Hedge", "Roses"};
    QList<PickerOption<int>> list;
    for (int i = 0; i < count; ++i) {
        PickerOption<int> o;
        o.value = 100 + i;
        // Labels repeat after seven entries while the values go on: option 7 is "Garden pump"
        // again, with the value 107. This is how a list of 40 can be built.
        o.label = QString::fromLatin1(labels[i % 7]);
        // Gives "Fountain" a subtitle with a word that its label lacks, so that a search can find
        // it by subtitle alone. Lists shorter than five do not have it.
        if (i == 4) o.subtitle = QStringLiteral("Output 5 · GARDEN side");
        list.append(o);
    }
    return list;
}

// Returns the texts in row order as the labels hold them. A label too long for its row holds the
// cut text, so comparisons need short labels.
QStringList shownLabels(PickerDialog* dialog) {
    QStringList labels;
    for (PickerRow* row : dialog->rows()) labels << row->findChild<QLabel*>(QStringLiteral("pickerLabel"))->text();
    return labels;
}

using Picker = DialogTest;

TEST_F(Picker, ATappedRowGivesItsValueAndEveryOtherWayOfClosingNone) {
    for (const char* how : {"row", "close", "outside", "escape", "windowGone"}) {
        // The "windowGone" way destroys window_, so any way listed after it needs a new shell.
        if (!window_) startShell();
        Answer<std::optional<int>> answer = ask(dPicker(options(3), QStringLiteral("Output"), false));
        auto* dialog = inFrame<PickerDialog>(QStringLiteral("pickerDialog"));
        ASSERT_TRUE(dialog) << how;
        const QString action = QString::fromLatin1(how);
        if (action == "row") QTest::mouseClick(dialog->rows().at(1), Qt::LeftButton);
        else if (action == "close") QTest::mouseClick(dialog->findChild<QToolButton*>(QStringLiteral("dialogClose")), Qt::LeftButton);
        else if (action == "outside") tapOutside();
        else if (action == "escape") pressEscape();
        else window_.reset();  // the window goes away with the dialog open
        // Checked before the double dereference below, which needs the outer optional to be
        // filled.
        ASSERT_TRUE(answered(answer)) << how;
        // The click went to row 1, whose value is 100 + 1 = 101.
        EXPECT_EQ(**answer, action == "row" ? std::optional<int>(101) : std::nullopt) << how;
    }
}

TEST_F(Picker, WithoutAPageItGivesNoneAtOnce) {
    // Stays in scope until the test ends, so it covers the call to dPicker as well as the checks.
    NoNavigator early;
    Answer<std::optional<QString>> answer =
        ask(dPicker(QList<PickerOption<QString>>{{QStringLiteral("a"), QStringLiteral("A")}}, QStringLiteral("Choose")));
    ASSERT_TRUE(answer->has_value());  // no turn of the event loop needed
    EXPECT_EQ(**answer, std::nullopt);
    EXPECT_FALSE(frame());
}

TEST_F(Picker, TheSearchFieldComesFromSixOptionsAndFiltersAsTyped) {
    // Each tuple is the option count, whether search is asked for, and whether the field is
    // expected. Five and six sit on both sides of the limit, and seven without the request shows
    // that the count alone is not enough.
    for (const auto& [count, searchable, shown] : {std::tuple{5, true, false}, std::tuple{6, true, true}, std::tuple{7, false, false}}) {
        Answer<std::optional<int>> answer = ask(dPicker(options(count), QStringLiteral("Output"), searchable));
        auto* dialog = inFrame<PickerDialog>(QStringLiteral("pickerDialog"));
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->searchField() != nullptr, shown) << count;
        EXPECT_EQ(dialog->rows().size(), count);
        pressEscape();
        ASSERT_TRUE(answered(answer));
    }

    Answer<std::optional<int>> answer = ask(dPicker(options(7), QStringLiteral("Output"), true));
    auto* dialog = inFrame<PickerDialog>(QStringLiteral("pickerDialog"));
    QLineEdit* search = dialog->searchField();
    // Blanks around and capitals: label or subtitle, any case, in the given order.
    QTest::keyClicks(search, QStringLiteral("  GARDEN "));
    // "Garden pump" matches by its label and "Fountain" by its subtitle "Output 5 · GARDEN side".
    EXPECT_EQ(shownLabels(dialog), QStringList({"Garden pump", "Fountain"}));
    // isVisibleTo asks whether the label would show along with the dialog, so the result does not
    // depend on the window being on screen.
    EXPECT_FALSE(dialog->emptyLabel()->isVisibleTo(dialog));
    search->setText(QStringLiteral("LAWN"));
    EXPECT_EQ(shownLabels(dialog), QStringList({"Front lawn", "Back lawn"}));
    // A choice from the filtered list gives that option's own value.
    search->setText(QStringLiteral("xyz"));
    EXPECT_TRUE(dialog->rows().isEmpty());
    EXPECT_TRUE(dialog->emptyLabel()->isVisibleTo(dialog));
    search->clear();
    EXPECT_EQ(shownLabels(dialog), QStringList({"Garden pump", "Front lawn", "Back lawn", "Greenhouse", "Fountain", "Hedge", "Roses"}));
    search->setText(QStringLiteral("hedge"));
    // "Hedge" is row 0 of the filtered list but was option 5, so the answer has to be 105 and not
    // 100. The rows are fetched again because the filter has changed them.
    QTest::mouseClick(dialog->rows().at(0), Qt::LeftButton);
    ASSERT_TRUE(answered(answer));
    EXPECT_EQ(**answer, 105);
}

TEST_F(Picker, AnEmptyListSaysNothingHereInEveryLanguage) {
    for (const char* language : {"en", "fa", "de", "ar"}) {
        installAppLanguage(QString::fromLatin1(language));
        Answer<std::optional<int>> answer = ask(dPicker(QList<PickerOption<int>>{}, QStringLiteral("Sensor"), true));
        auto* dialog = inFrame<PickerDialog>(QStringLiteral("pickerDialog"));
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->emptyLabel()->isVisibleTo(dialog));
        // The expected text is the same English one in all four languages.
        EXPECT_EQ(dialog->emptyLabel()->text(), "Nothing here.") << language;
        // Search was asked for, but an empty list is below the limit of six options.
        EXPECT_FALSE(dialog->searchField());
        pressEscape();
        ASSERT_TRUE(answered(answer));
        EXPECT_EQ(**answer, std::nullopt);
    }
}

TEST_F(Picker, RowsShowTheirLeadingComponentAndPointToTheEndEdge) {
    QList<PickerOption<QString>> list;
    PickerOption<QString> both{QStringLiteral("t"), QStringLiteral("Temperature")};
    both.icon = QStringLiteral("thermostat");
    // This option sets both an icon and a leading component, and the check below looks for the
    // component's label in the row.
    both.leading = [] {
        auto* l = new QLabel(QStringLiteral("T"));
        l->setObjectName(QStringLiteral("custom"));
        return l;
    };
    // An icon of fixed size, as the output pickers give, smaller than the circle.
    PickerOption<QString> icon{QStringLiteral("i"), QStringLiteral("Pump")};
    icon.leading = [] {
        auto* l = new QLabel;
        l->setObjectName(QStringLiteral("fixedIcon"));
        l->setFixedSize(18, 18);
        return l;
    };
    // The checks below rely on this order: row 0 has the custom component, row 1 the markup, row 2
    // a label of 220 characters, and row 3 the fixed-size icon.
    list << both << PickerOption<QString>{QStringLiteral("<b>h</b>"), QStringLiteral("<b>Humidity</b>")}
         << PickerOption<QString>{QStringLiteral("long"), QStringLiteral("Irrigation ").repeated(20)} << icon;
    // The list is shared by both passes, so the leading functions run again and make new labels
    // for each dialog.
    for (const char* language : {"en", "ar"}) {
        installAppLanguage(QString::fromLatin1(language));
        Answer<std::optional<QString>> answer = ask(dPicker(list, QStringLiteral("Sensor")));
        auto* dialog = inFrame<PickerDialog>(QStringLiteral("pickerDialog"));
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->rows().at(0)->leading()->findChild<QLabel*>(QStringLiteral("custom")));
        // The fixed-size icon stands in the centre of its circle, not in its corner.
        QWidget* circle = dialog->rows().at(3)->leading();
        const QLabel* fixed = circle->findChild<QLabel*>(QStringLiteral("fixedIcon"));
        ASSERT_TRUE(fixed);
        // geometry() is relative to the parent, so the two centres can be compared only while the
        // icon sits directly in the circle.
        EXPECT_EQ(fixed->geometry().center(), circle->rect().center()) << language;
        EXPECT_EQ(dialog->rows().at(0)->chevron(), QString::fromLatin1(language) == "en" ? "chevron_right" : "chevron_left");
        // Option texts are shown as they are, never as markup.
        EXPECT_EQ(dialog->rows().at(1)->findChild<QLabel*>(QStringLiteral("pickerLabel"))->textFormat(), Qt::PlainText);
        EXPECT_LE(dialog->width(), PickerDialog::kMaxWidth);
        // A long label keeps to one line, cut with an ellipsis.
        QLabel* longLabel = dialog->rows().at(2)->findChild<QLabel*>(QStringLiteral("pickerLabel"));
        EXPECT_TRUE(longLabel->text().endsWith(QChar(0x2026))) << longLabel->text().toStdString();
        // The ellipsis alone does not prove a fit, so the shortened text is also measured in the
        // label's own font.
        EXPECT_LE(longLabel->fontMetrics().horizontalAdvance(longLabel->text()), longLabel->width());
        QTest::mouseClick(dialog->rows().at(1), Qt::LeftButton);
        ASSERT_TRUE(answered(answer));
        // The answer is the option's value, not its label "<b>Humidity</b>".
        EXPECT_EQ(**answer, "<b>h</b>");
    }
}

TEST_F(Picker, ALongListScrollsInsideAtMost520High) {
    Answer<std::optional<int>> answer = ask(dPicker(options(40), QStringLiteral("Output"), true));
    auto* dialog = inFrame<PickerDialog>(QStringLiteral("pickerDialog"));
    ASSERT_TRUE(dialog);
    QCoreApplication::processEvents();
    EXPECT_LE(dialog->height(), PickerDialog::kMaxHeight);
    // The lower bound catches a dialog that stays under the maximum only because its list has
    // collapsed.
    EXPECT_GT(dialog->height(), 300);
    pressEscape();
    ASSERT_TRUE(answered(answer));
}

}  // namespace detail_picker_test
