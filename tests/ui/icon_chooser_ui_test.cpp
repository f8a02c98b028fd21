// The icon catalogue drawn and the "Edit Card" icon chooser, offscreen, on widget state and pixels of
// the drawings; grabs of the dialog in English and Persian for people to look at.

#include "picture_dir.h"
#include "dialogs/modal_frame.h"
#include "dialogs/d_edit_icon.h"
#include "l10n/app_localizations.h"
#include "models/c_icon.h"
#include "platform/navigator.h"
#include "run_task.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/icon_service.h"
#include "wids/text_bounds.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QSvgRenderer>
#include <QTest>

namespace detail_icon_chooser_ui_test {

// --- drawing ---------------------------------------------------------------------------------------

QImage imageOf(const IconDrawing& drawing) { return drawing.pixmap.toImage().convertToFormat(QImage::Format_ARGB32); }

// The distinct colours of an image's opaque pixels (edges blend with the background and are left out).
QSet<QRgb> inks(const QImage& image) {
    // Only fully opaque pixels count. QColor::rgb() sets the top byte to 0xFF and the mask clears
    // it, so a pixel of colour (0x12, 0x34, 0x56) is stored as 0x123456 and can be compared with a
    // plain hex literal.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() == 255) colours.insert(pixel.rgb() & 0xFFFFFF);
        }
    }
    return colours;
}

// One pixel with an alpha above 0 is enough, however faint, and the scan stops there. An image
// without pixels gives false.
bool anyVisible(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) return true;
    return false;
}

// Walks the catalogue plus toggle1, which is appended by hand, and checks both image paths of each
// entry as SVG files and then both looks as drawings.
TEST(IconDrawing, EveryCatalogueImageIsCarriedAndReadable) {
    QList<CIcon> entries = CIcon::values();
    entries << CIcon::toggle1();
    for (const CIcon& entry : entries) {
        for (const std::optional<QString>& path : {entry.firstAsset, entry.secondAsset}) {
            // Fatal, because the path is dereferenced in the next step and an entry without one
            // would be undefined behaviour there.
            ASSERT_TRUE(path) << entry.id;
            QSvgRenderer renderer(IconService::resourcePath(*path));
            EXPECT_TRUE(renderer.isValid()) << path->toStdString();
        }
        // Both looks draw something visible.
        for (const bool first : {true, false}) {
            // The label has to be the entry's name in both looks, so it does not tell on from off.
            const IconDrawing drawing = IconService::draw(entry, {.color = Qt::black, .firstIndex = first}, 1.0);
            EXPECT_EQ(drawing.label, entry.name);
            EXPECT_TRUE(anyVisible(imageOf(drawing))) << entry.id << " first " << first;
        }
    }
    // The on and off looks of a two-image entry differ (filled and outlined).
    const CIcon lamp = CIcon::fromInt(30);
    // A look that leaves firstIndex out is the first one, so only the second drawing has to name
    // it.
    EXPECT_NE(imageOf(IconService::draw(lamp, {.color = Qt::black}, 1.0)), imageOf(IconService::draw(lamp, {.color = Qt::black, .firstIndex = false}, 1.0)));
    // One image for both looks.
    const CIcon motion = CIcon::fromInt(91);
    // The same comparison turned round: an entry that uses one image for both looks has to give
    // equal pixels, colour and size being the same.
    EXPECT_EQ(imageOf(IconService::draw(motion, {.color = Qt::black}, 1.0)), imageOf(IconService::draw(motion, {.color = Qt::black, .firstIndex = false}, 1.0)));
}

// `size` sets both sides and is 24 when left out; `width` or `height` then replaces its own side
// only. So width 40 with size 32 gives 40 x 32, and height 10 alone gives 24 x 10.
TEST(IconDrawing, SizesFollowWidthHeightAndSize) {
    const CIcon lamp = CIcon::fromInt(30);
    struct Case {
        IconLook look;
        QSize expected;
    };
    const Case cases[] = {
        {{}, {24, 24}},
        {{.size = 32}, {32, 32}},
        {{.width = 40, .size = 32}, {40, 32}},
        {{.height = 10}, {24, 10}},
        {{.width = 48, .height = 20}, {48, 20}},
    };
    for (const Case& c : cases) {
        // At ratio 2 the pixmap holds twice the pixels on each side while its device independent
        // size stays as asked: a look of 40 x 32 is stored as 80 x 64.
        const IconDrawing drawing = IconService::draw(lamp, c.look, 2.0);
        EXPECT_EQ(drawing.pixmap.deviceIndependentSize().toSize(), c.expected);
        EXPECT_EQ(drawing.pixmap.size(), c.expected * 2);  // sharp on a screen of ratio 2
    }
    // A glyph is drawn at `size` whatever the width and height.
    EXPECT_EQ(IconService::draw(CIcon::unknown(), {.width = 40, .height = 50}, 1.0).pixmap.size(), QSize(24, 24));
    // The width of 40 is ignored for a glyph, and size 30 gives a square of 30.
    EXPECT_EQ(IconService::draw(CIcon::unknown(), {.width = 40, .size = 30}, 1.0).pixmap.size(), QSize(30, 30));
    QLabel* label = IconService::getIcon(lamp, {.width = 40, .size = 32});
    EXPECT_EQ(label->size(), QSize(40, 32));
    EXPECT_EQ(label->accessibleName(), "lamp");
    // The label was asked for without a parent, so no other widget deletes it and the test has to.
    delete label;
}

TEST(IconDrawing, ColourMakesASilhouetteWithoutItTheImageKeepsItsOwn) {
    const CIcon logo = CIcon::fromInt(201);
    const QSet<QRgb> own = inks(imageOf(IconService::draw(logo, {.size = 64}, 1.0)));
    // The untinted drawing must have at least three opaque colours. Without that, the single
    // colour found after tinting would prove nothing, since the image might have had just one from
    // the start.
    EXPECT_GT(own.size(), 2);
    const QSet<QRgb> tinted = inks(imageOf(IconService::draw(logo, {.color = QColor(0x12, 0x34, 0x56), .size = 64}, 1.0)));
    EXPECT_EQ(tinted, QSet<QRgb>({0x123456}));
    // The shape is kept: transparency is the same with and without the colour.
    const QImage a = imageOf(IconService::draw(logo, {.size = 64}, 1.0));
    const QImage b = imageOf(IconService::draw(logo, {.color = Qt::red, .size = 64}, 1.0));
    // Counts the pixels that are fully transparent in one image and not in the other; each
    // comparison adds 0 or 1. Two different alphas above 0 count as the same, so the check is on
    // the outline of the shape and not on the smoothing of its edges.
    int differing = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) differing += (qAlpha(a.pixel(x, y)) == 0) != (qAlpha(b.pixel(x, y)) == 0);
    EXPECT_EQ(differing, 0);
}

// The first look of the unknown entry also serves as the reference picture of the question mark:
// the fallbacks further down are compared with it pixel by pixel, at the same colour and size.
TEST(IconDrawing, EntriesWithoutImagesDrawTheirGlyphs) {
    const IconDrawing outline = IconService::draw(CIcon::unknown(), {.color = Qt::black}, 1.0);
    const IconDrawing filled = IconService::draw(CIcon::unknown(), {.color = Qt::black, .firstIndex = false}, 1.0);
    EXPECT_EQ(outline.label, "unknown");
    EXPECT_EQ(filled.label, "unknown");
    EXPECT_NE(imageOf(outline), imageOf(filled));
    // The filled one covers more of the square.
    const auto coverage = [](const QImage& image) {
        // A pixel counts as covered when it is more than about half opaque (alpha above 128), so
        // thin smoothed edges hardly affect the comparison of the two looks.
        int visible = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) visible += qAlpha(image.pixel(x, y)) > 128;
        return visible;
    };
    EXPECT_GT(coverage(imageOf(filled)), coverage(imageOf(outline)));
    EXPECT_EQ(IconService::draw(CIcon::input(), {.color = Qt::black}, 1.0).label, "input");
    EXPECT_TRUE(anyVisible(imageOf(IconService::draw(CIcon::input(), {.color = Qt::black}, 1.0))));

    // No image and no glyph: the question mark, labelled "unknown_icon". Another kind of file: the
    // question mark with the entry's name.
    CIcon bare{.name = QStringLiteral("bare"), .id = 500};
    // The picture is the same for both fallbacks, and the label tells them apart: an entry with
    // nothing to draw loses its name "bare", while one whose file is of another kind keeps its
    // name "gif".
    const IconDrawing question = IconService::draw(bare, {.color = Qt::black}, 1.0);
    EXPECT_EQ(question.label, "unknown_icon");
    EXPECT_EQ(imageOf(question), imageOf(outline));
    CIcon other{.firstAsset = QStringLiteral("assets/icon/30_lamp.gif"), .name = QStringLiteral("gif"), .id = 501};
    const IconDrawing gif = IconService::draw(other, {.color = Qt::black}, 1.0);
    EXPECT_EQ(gif.label, "gif");
    EXPECT_EQ(imageOf(gif), imageOf(outline));
}

TEST(IconDrawing, AGlyphWithoutANameIsTheQuestionMark) {
    const QImage help = AppIcons::pixmap(QStringLiteral("help"), Qt::black, 24).toImage();
    // Two null images compare equal, so without this check the comparison below would also pass if
    // neither symbol could be drawn.
    ASSERT_FALSE(help.isNull());
    // An empty symbol name and an unknown one are treated differently: the empty one gives the
    // "help" symbol, the unknown one a null pixmap.
    EXPECT_EQ(AppIcons::pixmap(QString(), Qt::black, 24).toImage(), help);
    EXPECT_TRUE(AppIcons::pixmap(QStringLiteral("no-such-symbol"), Qt::black, 24).isNull());
    // This entry does have a glyph, but one with an empty name, so it takes the glyph path in the
    // service and still has to end at the question mark.
    const CIcon nameless{.name = QStringLiteral("nameless"), .id = 502, .firstGlyph = IconGlyph{QString(), false}};
    const IconDrawing drawn = IconService::draw(nameless, {.color = Qt::black}, 1.0);
    EXPECT_EQ(imageOf(drawn), imageOf(IconService::draw(CIcon::unknown(), {.color = Qt::black}, 1.0)));
}

// --- the chooser -----------------------------------------------------------------------------------

// The root navigator as a window of its own, showing a page once `hasPage`.
class RootWindow : public QWidget, public NavigatorHooks {
public:
    // Installs itself as the navigator's hooks as soon as it is built and keeps what install()
    // returns, which the destructor puts back. Windows that overlap in life must therefore be
    // destroyed in reverse order of creation, or the wrong hooks stay installed.
    explicit RootWindow(QSize size = {1280, 720}) : previous_(Navigator::install(this)) {
        resize(size);
        show();
    }
    ~RootWindow() override { Navigator::install(previous_); }
    // A test clears hasPage to act as an app that has no page yet; dEditIcon then has to answer
    // with nothing and open no dialog.
    bool hasContext() const override { return hasPage; }
    void pushNamed(const QString&) override {}
    bool canPop() const override { return false; }
    void pop() override {}
    Task<std::optional<bool>> confirm(ConfirmRequest) override { co_return std::nullopt; }

    bool hasPage = true;

private:
    NavigatorHooks* previous_;
};

// One open chooser and its answer.
struct Opened {
    // The two layers mean different things. The outer one is empty until dEditIcon has returned;
    // the inner one is empty when the dialog closed without a confirmation. wait() looks at the
    // outer layer and hands out the inner one.
    std::optional<std::optional<EditCardResult>> answer;
    QCoro::Task<> task;
    EditCardDialog* card = nullptr;
    ModalFrame* overlay = nullptr;

    // Starts the chooser and looks up its widgets in the window. The pointers do not own them:
    // they dangle once the dialog or the window is gone. Callers that test for a missing dialog
    // call dEditIcon directly instead.
    void open(QWidget& window, std::optional<CIcon> current, std::optional<QString> name, std::optional<QList<CIcon>> icons,
              dEditCardType_t type) {
        // A QCoro task starts running at once, so run() has already reached the wait inside
        // dEditIcon when it returns here. That is why the dialog can be looked up on the next
        // lines without turning the event loop.
        task = run(std::move(current), std::move(name), std::move(icons), type);
        overlay = window.findChild<ModalFrame*>();
        card = window.findChild<EditCardDialog*>();
    }
    // Writes to a member after the wait, so the Opened object must stay alive and in place until
    // the answer has come. The tests see to this by calling wait() before it leaves its scope.
    QCoro::Task<> run(std::optional<CIcon> current, std::optional<QString> name, std::optional<QList<CIcon>> icons, dEditCardType_t type) {
        answer = co_await dEditIcon(std::move(current), std::move(name), std::move(icons), type);
    }
    std::optional<EditCardResult> wait() {
        // Turns the event loop until the answer is there, for at most five seconds. On a timeout
        // the expectation fails and the result is empty, just as after a cancel.
        EXPECT_TRUE(QTest::qWaitFor([this] { return answer.has_value(); }, 5000));
        // Several tests open one dialog after another in the same window, and open() searches by
        // type, so a closed dialog left there could be found in place of the new one. After this
        // line card and overlay must not be used.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed dialog goes
        return answer ? *answer : std::nullopt;
    }
    void click(const char* name) { QTest::mouseClick(card->findChild<QAbstractButton*>(QString::fromLatin1(name)), Qt::LeftButton); }
    // Null when the icon is not offered, which the tests use to check that an id has no tile.
    QAbstractButton* tile(int id) { return card->findChild<QAbstractButton*>(QStringLiteral("iconTile-%1").arg(id)); }
    // Compares the id of the card's selected icon with the ids in the tiles' object names. The
    // list is empty when nothing is selected or the selected icon has no tile.
    QList<int> selectedTiles() {
        QList<int> ids;
        for (QAbstractButton* button : card->findChildren<QAbstractButton*>()) {
            if (button->objectName().startsWith("iconTile-") && card->selected() &&
                button->objectName() == QStringLiteral("iconTile-%1").arg(card->selected()->id))
                ids << card->selected()->id;
        }
        return ids;
    }
};

class IconChooser : public testing::Test {
protected:
    // Language and theme are set for the whole process, so they go back to English and light after
    // each test, also after one that stopped at a fatal assertion.
    void TearDown() override {
        installAppLanguage(QStringLiteral("en"));
        AppTheme::apply(ThemeMode::light);
    }
};

// Runs each way of ending the dialog in a fresh window. Only the confirm button may give a result,
// here the name and icon the dialog was opened with; the other ways give an empty answer but still
// have to end the wait.
TEST_F(IconChooser, ConfirmCancelCloseOutsideEscapeAndAGoneWindow) {
    struct Case {
        const char* action;
        bool confirmed;
    };
    for (const Case& c : {Case{"editCardConfirm", true}, Case{"editCardCancel", false}, Case{"editCardClose", false},
                          Case{"outside", false}, Case{"escape", false}, Case{"escapeInField", false}, Case{"windowGone", false}}) {
        SCOPED_TRACE(c.action);
        // Held by a pointer so that the "windowGone" case can destroy the window while the dialog
        // is open.
        auto window = std::make_unique<RootWindow>();
        Opened dialog;
        dialog.open(*window, CIcon::fromInt(30), QStringLiteral("Porch"), std::nullopt, dEditCardType_t::name_and_icon);
        ASSERT_TRUE(dialog.card && dialog.overlay);
        const QString action = QString::fromLatin1(c.action);
        // The point (4, 4) lies in the corner of the overlay, away from the card. Escape is sent
        // once to the overlay and once to the name field, since a focused field gets the key
        // first. Actions not named in this chain are object names of buttons.
        if (action == "outside") QTest::mouseClick(dialog.overlay, Qt::LeftButton, {}, QPoint(4, 4));
        else if (action == "escape") QTest::keyClick(dialog.overlay, Qt::Key_Escape);
        else if (action == "escapeInField") QTest::keyClick(dialog.card->findChild<QLineEdit*>("editCardName"), Qt::Key_Escape);
        else if (action == "windowGone") window.reset();
        else dialog.click(c.action);
        const std::optional<EditCardResult> result = dialog.wait();
        if (c.confirmed) {
            ASSERT_TRUE(result);
            EXPECT_EQ(result->name, "Porch");
            EXPECT_EQ(result->icon, CIcon::fromInt(30));
        } else {
            EXPECT_FALSE(result);
        }
    }
}

TEST_F(IconChooser, BeforeAnyPageThereIsNoDialog) {
    RootWindow window;
    window.hasPage = false;
    EXPECT_EQ(runTask(dEditIcon(CIcon::fromInt(30))), std::nullopt);
    EXPECT_FALSE(window.findChild<EditCardDialog*>());
    // Now there are no hooks at all, even though the window still exists. Its destructor
    // afterwards installs the earlier ones again.
    Navigator::install(nullptr);
    EXPECT_EQ(runTask(dEditIcon(CIcon::fromInt(30))), std::nullopt);
}

TEST_F(IconChooser, TheNameIsCutTo16UnitsUntrimmedAndNeverInsideASurrogatePair) {
    struct Case {
        QString typed;
        QString expected;
    };
    const QString grin = QString::fromUtf8("😀");  // two UTF-16 units
    // The limit counts UTF-16 units. "Greenhouse pump number 2" keeps 16 units, the last being a
    // space. Fifteen letters and the emoji make 17, and a cut at 16 would split the pair, so the
    // whole emoji goes. Fourteen letters and the emoji are exactly 16, so only the "z" is dropped.
    const Case cases[] = {
        {QStringLiteral("Greenhouse pump number 2"), QStringLiteral("Greenhouse pump ")},
        {QStringLiteral("  lamp  "), QStringLiteral("  lamp  ")},
        {QString(), QString()},
        {QStringLiteral("abcdefghijklmnop"), QStringLiteral("abcdefghijklmnop")},
        {QStringLiteral("abcdefghijklmno") + grin, QStringLiteral("abcdefghijklmno")},
        {QStringLiteral("abcdefghijklmn") + grin + QStringLiteral("z"), QStringLiteral("abcdefghijklmn") + grin},
        {QString::fromUtf8("پمپ گلخانه شماره دو"), QString::fromUtf8("پمپ گلخانه شماره")},
    };
    RootWindow window;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Opened dialog;
        dialog.open(window, std::nullopt, QStringLiteral("old"), std::nullopt, dEditCardType_t::name_only);
        auto* field = dialog.card->findChild<QLineEdit*>("editCardName");
        ASSERT_TRUE(field);
        EXPECT_EQ(field->text(), "old");
        EXPECT_EQ(field->placeholderText(), "Enter name");
        // Typing goes past the 16 units kept at Save; only a paste of pages stops at a name's bound.
        EXPECT_EQ(field->maxLength(), TextBounds::name);
        // The field still holds "old", and the typed text would otherwise be added to it.
        field->clear();
        // Typed as a keyboard delivers it (one event may carry a whole composed text).
        QKeyEvent typing(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, c.typed);
        QCoreApplication::sendEvent(field, &typing);
        // The field shows the full text as typed; the cut is seen only in the result after
        // confirming.
        EXPECT_EQ(field->text(), c.typed);
        dialog.click("editCardConfirm");
        const std::optional<EditCardResult> result = dialog.wait();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->name, c.expected);
        EXPECT_LE(result->name->size(), 16);
    }
}

TEST_F(IconChooser, TypesShowTheirSectionsAndResults) {
    RootWindow window;
    {
        Opened dialog;  // icon only: no name section, the result holds only the icon
        dialog.open(window, CIcon::fromInt(82), QStringLiteral("Gate"), CIcon::dins(), dEditCardType_t::icon_only);
        EXPECT_FALSE(dialog.card->findChild<QLineEdit*>());
        // The grid holds just the list passed in, here the six icons of CIcon::dins(), and not the
        // whole catalogue.
        EXPECT_EQ(dialog.card->findChildren<QAbstractButton*>(QRegularExpression("^iconTile-")).size(), 6);
        QTest::mouseClick(dialog.tile(87), Qt::LeftButton);
        dialog.click("editCardConfirm");
        const std::optional<EditCardResult> result = dialog.wait();
        ASSERT_TRUE(result);
        // The name "Gate" was passed in, yet the result has no name at all, which is not the same
        // as an empty one.
        EXPECT_EQ(*result, (EditCardResult{std::nullopt, CIcon::fromInt(87)}));
    }
    {
        Opened dialog;  // name only: no grid, the current icon is carried through
        dialog.open(window, CIcon::fromInt(121), QStringLiteral("Well"), std::nullopt, dEditCardType_t::name_only);
        EXPECT_FALSE(dialog.card->findChild<QWidget*>("editCardIcons"));
        EXPECT_EQ(dialog.card->columns(), 0);
        dialog.click("editCardConfirm");
        EXPECT_EQ(dialog.wait(), (EditCardResult{QStringLiteral("Well"), CIcon::fromInt(121)}));
    }
    {
        Opened dialog;  // no current icon, none chosen: the icon stays absent; no current name: empty
        dialog.open(window, std::nullopt, std::nullopt, std::nullopt, dEditCardType_t::name_and_icon);
        EXPECT_EQ(dialog.card->findChild<QLineEdit*>("editCardName")->text(), "");
        dialog.click("editCardConfirm");
        // The name is present but empty, because the field was shown and left blank. QString
        // compares null and empty as equal, so this does not tell those two apart.
        EXPECT_EQ(dialog.wait(), (EditCardResult{QString(), std::nullopt}));
    }
}

TEST_F(IconChooser, TheGridOffersTheChooserListAndHighlightsOneTile) {
    RootWindow window;
    Opened dialog;
    dialog.open(window, CIcon::fromInt(30), QStringLiteral("Lamp"), std::nullopt, dEditCardType_t::name_and_icon);
    const QList<QAbstractButton*> tiles = dialog.card->findChildren<QAbstractButton*>(QRegularExpression("^iconTile-"));
    EXPECT_EQ(tiles.size(), 49);  // the catalogue without "toggle0" and "ivralogo"
    EXPECT_FALSE(dialog.tile(0));
    EXPECT_FALSE(dialog.tile(201));
    // Tiles in catalogue order: 30 before 31, 41 (last in the catalogue) at the end.
    const QRect first = dialog.tile(30)->geometry(), second = dialog.tile(31)->geometry();
    EXPECT_EQ(first.top(), second.top());
    EXPECT_LT(first.left(), second.left());
    EXPECT_EQ(dialog.tile(30)->width(), dialog.tile(30)->height());
    // QRect::right() is the last column inside the rectangle, hence the extra 1. A tile from 0
    // with width 60 has right() 59, and with the next one at 68 the gap is 68 - 59 - 1 = 8.
    EXPECT_EQ(second.left() - first.right() - 1, 8);
    EXPECT_EQ(dialog.selectedTiles(), QList<int>({30}));
    // Two lamps share the name "dlamp": a tap selects by id.
    QTest::mouseClick(dialog.tile(37), Qt::LeftButton);
    EXPECT_EQ(dialog.card->selected(), CIcon::fromInt(37));
    QTest::mouseClick(dialog.tile(35), Qt::LeftButton);
    dialog.click("editCardConfirm");
    const std::optional<EditCardResult> result = dialog.wait();
    ASSERT_TRUE(result);
    // The second tap replaced the first choice, so the result holds 35 and not 37, although both
    // carry the same name.
    EXPECT_EQ(result->icon->id, 35);
    EXPECT_EQ(result->icon->name, "dlamp");
}

// The current icon 121 is not in the list offered. Confirming without a tap has to hand it back
// rather than drop it or take the first tile.
TEST_F(IconChooser, ACurrentIconNotOfferedIsHighlightedNowhereAndReturnedUnchanged) {
    RootWindow window;
    Opened dialog;
    dialog.open(window, CIcon::fromInt(121), std::nullopt, CIcon::dins(), dEditCardType_t::icon_only);
    for (QAbstractButton* tile : dialog.card->findChildren<QAbstractButton*>(QRegularExpression("^iconTile-"))) {
        EXPECT_NE(tile->objectName(), "iconTile-121");
    }
    dialog.click("editCardConfirm");
    EXPECT_EQ(dialog.wait(), (EditCardResult{std::nullopt, CIcon::fromInt(121)}));
}

TEST_F(IconChooser, SevenColumnsInAWideWindowFourInATallOne) {
    // The shape of the window decides, not its width alone: 1280 x 720 is wider than tall and gets
    // seven columns, while the square 700 x 700 counts with the tall ones and gets four.
    for (const auto& [size, columns] : {std::pair{QSize(1280, 720), 7}, std::pair{QSize(600, 900), 4}, std::pair{QSize(700, 700), 4}}) {
        RootWindow window(size);
        Opened dialog;
        dialog.open(window, std::nullopt, std::nullopt, std::nullopt, dEditCardType_t::icon_only);
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog.card->columns(), columns) << size.width() << "x" << size.height();
        EXPECT_LE(dialog.card->width(), 480);
        EXPECT_LE(dialog.card->height(), 640);
        // Row by row: the tile after the last of a row starts the next row.
        const QRect first = dialog.tile(30)->geometry();
        // Tile 30 is entry 1 of the catalogue. With seven columns the first row holds entries 1 to
        // 7, so entry 8 has to start the second row; with four columns it is entry 5.
        const QRect nextRow = dialog.tile(CIcon::values()[columns + 1].id)->geometry();  // +1: "toggle0" is not offered
        EXPECT_EQ(nextRow.left(), first.left());
        EXPECT_GT(nextRow.top(), first.top());
        dialog.click("editCardCancel");
        dialog.wait();
    }
    // The window turning changes the columns of an open dialog.
    RootWindow window(QSize(1280, 720));
    Opened dialog;
    dialog.open(window, std::nullopt, std::nullopt, std::nullopt, dEditCardType_t::icon_only);
    QCoreApplication::processEvents();
    window.resize(600, 900);
    // Lets the resize and the new layout take effect before the column count is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.card->columns(), 4);
    dialog.click("editCardCancel");
    dialog.wait();
}

TEST_F(IconChooser, TextsInEachLanguageAndMirroredInPersianAndArabic) {
    struct Case {
        const char* language;
        const char* title;
        const char* nameLabel;
        const char* confirm;
    };
    const Case cases[] = {{"en", "Edit Card", "CUSTOM NAME", "Confirm"},
                          {"fa", "ویرایش کارت", "نام دلخواه", "تأیید"},
                          {"de", "Karte bearbeiten", "EIGENER NAME", "Bestätigen"},
                          {"ar", "تعديل البطاقة", "اسم مخصص", "تأكيد"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Set before the window and the dialog are built, so that both are created in this
        // language.
        installAppLanguage(QString::fromLatin1(c.language));
        RootWindow window;
        Opened dialog;
        dialog.open(window, std::nullopt, std::nullopt, std::nullopt, dEditCardType_t::name_and_icon);
        EXPECT_EQ(dialog.card->findChild<QLabel*>("editCardTitle")->text(), QString::fromUtf8(c.title));
        // The label above the name field is looked up by its text among all labels of the card, so
        // one match is enough.
        bool labelFound = false;
        for (QLabel* label : dialog.card->findChildren<QLabel*>()) labelFound |= label->text() == QString::fromUtf8(c.nameLabel);
        EXPECT_TRUE(labelFound);
        EXPECT_EQ(dialog.card->findChild<QPushButton*>("editCardConfirm")->text(), QString::fromUtf8(c.confirm));
        const bool rtl = QString::fromLatin1(c.language) == "fa" || QString::fromLatin1(c.language) == "ar";
        EXPECT_EQ(dialog.card->layoutDirection(), rtl ? Qt::RightToLeft : Qt::LeftToRight);
        QCoreApplication::processEvents();
        // The grid flows from the start edge.
        const QRect first = dialog.tile(30)->geometry(), second = dialog.tile(31)->geometry();
        // Tile 31 follows tile 30, so it stands to the right of it in English and German and to
        // the left in Persian and Arabic.
        EXPECT_EQ(first.left() > second.left(), rtl);
        dialog.click("editCardCancel");
        dialog.wait();
    }
}

// --- grabs for people to look at ------------------------------------------------------------------

TEST_F(IconChooser, Grabs) {
    // Two languages, two themes and two window sizes give eight pictures.
    for (const char* language : {"en", "fa"}) {
        installAppLanguage(QString::fromLatin1(language));
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            AppTheme::apply(mode);
            for (const QSize size : {QSize(1280, 720), QSize(420, 860)}) {
                RootWindow window(size);
                Opened dialog;
                dialog.open(window, CIcon::fromInt(123), QString::fromUtf8(QString::fromLatin1(language) == "en" ? "Front lawn" : "چمن جلو"),
                            std::nullopt, dEditCardType_t::name_and_icon);
                QCoreApplication::processEvents();
                // The first arg() call fills %1 and %2 together and the second fills %3, giving
                // names such as icon_chooser_en_dark_420. The width alone tells the two sizes
                // apart.
                const QString name = QStringLiteral("icon_chooser_%1_%2_%3")
                                         .arg(language, mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light"))
                                         .arg(size.width());
                EXPECT_TRUE(savePicture(window, name, {openDialogCard(window)}));
                dialog.click("editCardCancel");
                dialog.wait();
            }
        }
    }
    // Every offered icon, on and off, tinted and in its own colours, at 48.
    AppTheme::apply(ThemeMode::light);
    QList<CIcon> all = CIcon::values();
    all << CIcon::toggle1() << CIcon::input() << CIcon::unknown();
    // Five entries to a row with two drawings each make ten cells of 56 pixels. Adding 4 before
    // the division rounds the rows up: 11 entries need (11 + 4) / 5 = 3 rows, so 168 pixels.
    QImage sheet(10 * 56, ((all.size() + 4) / 5) * 56, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (int i = 0; i < all.size(); ++i) {
        for (const bool first : {true, false}) {
            // Both drawings are tinted, the first look green and the second grey.
            const IconDrawing drawing = IconService::draw(all[i], {.color = first ? QColor(0x1B6B50) : QColor(0x555555), .firstIndex = first, .size = 48}, 1.0);
            // The two looks of an entry stand side by side, and the 4 pixels centre a drawing of
            // 48 in its cell of 56. For entry 7 the second look is at x = (2 * 2 + 1) * 56 + 4 =
            // 284 and y = 1 * 56 + 4 = 60.
            painter.drawPixmap(((i % 5) * 2 + (first ? 0 : 1)) * 56 + 4, (i / 5) * 56 + 4, drawing.pixmap);
        }
    }
    // Finishes the drawing before the image is written to disk.
    painter.end();
    // The sheet goes into the folder of the test program, and a failed write fails the test.
    EXPECT_TRUE(sheet.save(QCoreApplication::applicationDirPath() + QStringLiteral("/icon_catalogue.png")));
}

}  // namespace detail_icon_chooser_ui_test
