/*
 * Tests the questionnaire window and the key that turns a chosen option into a stored value.
 * Covered here are the key's two directions, the window's layout and its two screens, answering by
 * click and by keyboard, moving with the item number box, the answered count, leaving with or
 * without saving, a store that refuses writes, and the way in from the main window. The TestWindow
 * fixture adds one examinee and opens the window the way the main window does, with ScriptedModal
 * taking the place of message boxes, beeps and input boxes: it records every call and answers
 * inputs from inputAnswers. stored() reads the 50 item fields through the folder's own query, so
 * checks see what was committed rather than what a view holds. kReversedItems states the key a
 * second time, independently, so the program's table can be compared against it.
 */
#include "data/value_text.h"
#include "platform/skin_engine.h"
#include "platform/twips.h"
#include "shell/frm1.h"
#include "support/app_folder.h"
#include "support/scripted_modal.h"
#include "support/typing.h"
#include "testing/frm_test.h"
#include "testing/frm_test_texts.h"
#include "figures/item_key.h"
#include "testing/option_keys.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QGroupBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <ostream>
#include <set>

using pentarix::FrmTest;
using pentarix::ItemKey;
using pentarix::test::AppFolder;
using pentarix::test::ScriptedModal;
namespace texts = pentarix::frm_test_texts;
using Kind = ScriptedModal::Call::Kind;

namespace {

// The key as the questionnaire's manual gives it, written out independently
// of the program's own table.
const std::set<int> kReversedItems = {2,  4,  6,  8,  10, 12, 14, 16, 18, 20, 22, 24,
                                      26, 28, 30, 32, 34, 36, 38, 39, 44, 46, 49};

// For a reversed item the stored value is 6 minus the option, so option 1 on item 2 stores "5",
// while on forward item 1 it stores "1"; option 3 stores "3" either way.
QString keyed(int item, int option) {
    return QString::number(kReversedItems.count(item) ? 6 - option : option);
}

// Hand-written queries further down also spell this code out as '101', so a change here must be
// made there too.
const QString kCode = QStringLiteral("101");

class TestWindow : public ::testing::Test {
protected:
    TestWindow() { folder.addExaminee(kCode); }
    // Runs after every test so that a window loaded through pentarix::form is not left over for
    // the next one.
    ~TestWindow() override { pentarix::FormSlotBase::discardAll(); }

    // What the main window does before it shows the window, without the
    // modal loop, so that a test can drive the window directly.
    FrmTest& open(const QString& code = kCode) {
        // The same loaded window is returned on each call while it stays loaded; the opening-road
        // test relies on this when it opens a second examinee.
        FrmTest& w = pentarix::form<FrmTest>();
        // Both views are refreshed before filtering so they see the examinee the fixture just
        // wrote through its own connection.
        w.Adodc2->Refresh();
        w.Adodc3->Refresh();
        // One filter goes to both the answer view and the identification view, so the row being
        // answered and the name shown belong to the same examinee.
        const QString filter = pentarix::codeFilter(code);
        w.Adodc2->Filter(filter);
        w.Adodc3->Filter(filter);
        // show() rather than a modal run, so the test keeps control and can click controls
        // directly.
        w.show();
        return w;
    }
    FrmTest& start(const QString& code = kCode) {
        FrmTest& w = open(code);
        // Command1 is the start button; it switches to the item screen showing item 1.
        w.Command1->click();
        // Clears the recorded dialog calls, so each test checks only the calls its own steps
        // cause.
        modal.clear();
        return w;
    }

    // The 50 item fields of the examinee's stored answer row.
    QStringList stored(const QString& code = kCode) const {
        // Each value comes from a fresh query on the file, so a choice that is still pending in
        // the view reads as empty here.
        QStringList values;
        for (int item = 1; item <= 50; ++item) {
            // The code is pasted into the SQL as it is, so a caller whose code holds an apostrophe
            // passes it doubled, as the opening-road test does.
            values << folder.scalar(QStringLiteral("SELECT \"%1\" FROM Answer WHERE Code='%2'").arg(item).arg(code));
        }
        return values;
    }
    QString itemText(int item) const {
        return folder.scalar(QStringLiteral("SELECT QU FROM QU WHERE ID=%1").arg(item));
    }
    // 1 .. 5 for the selected option, 0 for none.
    static int selected(const FrmTest& w) {
        // Returns the first checked option in order Option1..Option5, or 0 when none is checked.
        for (int k = 0; k < 5; ++k) {
            if (w.options()[static_cast<std::size_t>(k)]->isChecked()) return k + 1;
        }
        return 0;
    }
    // Three places must agree on the item shown: the frame's title, the current ID of the item
    // view and the big label's text, which must equal Lbl1's.
    static void expectItemShown(FrmTest& w, int item) {
        EXPECT_EQ(w.Frame2->title(), QString::number(item));
        EXPECT_EQ(w.Adodc6->Fields(QStringLiteral("ID")), QString::number(item));
        EXPECT_EQ(w.SkinLbl5->text(), w.Lbl1->text());
    }

    // The app folder with the database the window opens; tests also use it for direct SQL reads
    // and writes.
    AppFolder folder;
    // Records every dialog, beep and input call the window makes, with its kind, title, text and
    // owner.
    ScriptedModal modal;
};

// --- The key itself.

TEST(ItemKeyTable, DirectionsAreTheManualsLists) {
    // Both lists are copied into sets so order and duplicates do not matter in the comparison.
    std::set<int> forward(ItemKey::forwardItems().begin(), ItemKey::forwardItems().end());
    std::set<int> reversed(ItemKey::reversedItems().begin(), ItemKey::reversedItems().end());
    EXPECT_EQ(reversed, kReversedItems);
    for (int item = 1; item <= 50; ++item) {
        // Set counts are 0 or 1, so requiring them to differ means each item sits in exactly one
        // of the two lists.
        EXPECT_NE(forward.count(item), reversed.count(item)) << "item " << item << " in exactly one list";
        // isReversed must match the independent list for all 50 items, not only those in the
        // table.
        EXPECT_EQ(ItemKey::isReversed(item), kReversedItems.count(item) == 1) << "item " << item;
    }
}

TEST(ItemKeyTable, OptionsAndValuesMapBothWays) {
    using D = ItemKey::Direction;
    // Each row gives an option and its value in both directions: forward keeps the number,
    // reversed gives 6 minus it, and option 3 is 3 either way.
    const struct {
        int option;
        int forward;
        int reversed;
    } table[] = {{1, 1, 5}, {2, 2, 4}, {3, 3, 3}, {4, 4, 2}, {5, 5, 1}};
    for (const auto& row : table) {
        EXPECT_EQ(ItemKey::valueOf(row.option, D::Forward), row.forward);
        EXPECT_EQ(ItemKey::valueOf(row.option, D::Reversed), row.reversed);
        // optionOf must invert valueOf in both directions, so reading a stored value back selects
        // the option that wrote it.
        EXPECT_EQ(ItemKey::optionOf(row.forward, D::Forward), row.option);
        EXPECT_EQ(ItemKey::optionOf(row.reversed, D::Reversed), row.option);
    }
    // Values outside 1..5, and any value that is not whole, name no option: 0, 6, 2.5 and -1 all
    // give an empty result.
    for (double value : {0.0, 6.0, 2.5, -1.0}) {
        EXPECT_FALSE(ItemKey::optionOf(value, D::Forward).has_value()) << value;
        EXPECT_FALSE(ItemKey::optionOf(value, D::Reversed).has_value()) << value;
    }
}

TEST(ItemKeyTable, OnlyWholeNumbersOneToFiftyNameAnItem) {
    // Both ends of 1..50 count as items; 0, 51, negative numbers and fractions do not.
    for (double n : {1.0, 2.0, 49.0, 50.0}) EXPECT_TRUE(ItemKey::isItem(n)) << n;
    for (double n : {0.0, -1.0, 51.0, 2.5, 0.5}) EXPECT_FALSE(ItemKey::isItem(n)) << n;
}

// --- The window's look.

TEST_F(TestWindow, ControlsStandAtTheirPositionsWithTheirTexts) {
    FrmTest& w = open();
    EXPECT_EQ(w.windowTitle(), texts::kCaption);
    EXPECT_EQ(w.size(), QSize(681, 585));
    EXPECT_EQ(w.pos(), QPoint(156, 51));
    // Each expected rectangle is given in twips as x, y, width and height, and converted to pixels
    // the same way the window converts them.
    const struct {
        QWidget* control;
        QRect twips;
    } places[] = {
        {w.SkinLabel3, {1200, 400, 7635, 1515}}, {w.SkinLabel4, {600, 1500, 9075, 4095}},
        {w.SkinLabel6, {600, 5340, 9075, 1335}}, {w.Frame1, {360, 480, 9495, 2115}},
        {w.SkinLbl5, {8640, 3300, 375, 615}},    {w.Text6, {9120, 3420, 615, 495}},
        {w.Frame2, {3960, 4560, 2595, 2955}},    {w.CmdBack, {2100, 5700, 1455, 975}},
        {w.CmdNext, {6960, 5700, 1455, 975}},    {w.Command1, {5040, 7980, 975, 555}},
        {w.Command5, {5040, 7980, 1575, 555}},   {w.Command2, {3840, 7980, 975, 555}},
        {w.Text1, {8040, 180, 675, 435}},        {w.Text3, {5880, 180, 1515, 435}},
        {w.Text4, {3000, 180, 1635, 435}},       {w.Text10, {1680, 180, 675, 435}},
        {w.Text5, {180, 180, 675, 435}},         {w.Text11, {7200, 900, 975, 435}},
        {w.Text7, {4260, 840, 1455, 435}},       {w.Text8, {2220, 840, 1455, 435}},
        {w.Text9, {120, 840, 1455, 435}},
    };
    for (const auto& [control, t] : places) {
        // Compares against the converted pixel rectangle, so any rounding in twips::rect applies
        // on both sides alike.
        const QRect px(pentarix::twips::rect(t.x(), t.y(), t.width(), t.height()));
        EXPECT_EQ(control->geometry(), px) << control->objectName().toStdString();
    }
    for (int k = 0; k < 5; ++k) {
        // The five options live inside Frame2, stacked 540 twips apart from a top of 240: option
        // 3's top is 240 + 2 × 540 = 1320.
        QRadioButton* option = w.options()[static_cast<std::size_t>(k)];
        EXPECT_EQ(option->parentWidget(), w.Frame2);
        EXPECT_EQ(option->geometry(), pentarix::twips::rect(120, 240 + 540 * k, 2355, 435));
        EXPECT_EQ(option->objectName(), QStringLiteral("Option%1").arg(k + 1));
    }
    EXPECT_EQ(w.Option1->text(), texts::kOption1Caption);
    // The trailing blanks of the caption are part of its text and are expected as they stand.
    EXPECT_TRUE(w.Option1->text().endsWith(QStringLiteral("       ")));
    EXPECT_EQ(w.Option3->text(), texts::kOption3Caption);
    EXPECT_EQ(w.Option5->text(), texts::kOption5Caption);
    EXPECT_EQ(w.Command1->text(), texts::kCommand1Caption);
    EXPECT_EQ(w.Command5->text(), texts::kCommand5Caption);
    EXPECT_EQ(w.Command2->text(), texts::kCommand2Caption);
    EXPECT_EQ(w.CmdBack->text(), texts::kCmdBackCaption);
    EXPECT_EQ(w.CmdNext->text(), texts::kCmdNextCaption);
    EXPECT_TRUE(w.CmdNext->isDefault());
    // Uses contains, because the label may hold more than the instructions text.
    EXPECT_TRUE(w.SkinLabel4->text().contains(texts::kInstructions)) << "blanks and letters as they stand";
    EXPECT_EQ(w.SkinLabel6->text(), texts::kLegend);
    EXPECT_TRUE(w.SkinLabel3->text().endsWith(texts::kTitleSecondLine));
    EXPECT_EQ(w.SkinLbl->text(), texts::kSkinLblCaption);
    EXPECT_EQ(w.SkinLabel2[6]->text(), texts::kSkinLabel2Caption6);
    EXPECT_EQ(w.SkinLbl5->font().family(), QStringLiteral("FreeFarsi"));
    EXPECT_DOUBLE_EQ(w.SkinLbl5->font().pointSizeF(), 15.75);
    EXPECT_DOUBLE_EQ(w.SkinLabel3->font().pointSizeF(), 26.25);
    EXPECT_DOUBLE_EQ(w.SkinLabel4->font().pointSizeF(), 14.25);
    EXPECT_DOUBLE_EQ(w.Text6->font().pointSizeF(), 15.75);
    EXPECT_DOUBLE_EQ(w.CmdNext->font().pointSizeF(), 14.25);
    EXPECT_EQ(w.Command2->font().family(), QStringLiteral("Nazli"));
    EXPECT_TRUE(w.Command2->font().bold());
    EXPECT_TRUE(w.Text1->isReadOnly());
    EXPECT_EQ(w.Text5->maxLength(), 3);
    // The theme must be applied once the window is open.
    EXPECT_TRUE(w.Skin1->hasSkin()) << "the delivered theme is applied";
}

TEST_F(TestWindow, FirstStartScreenThenTheItemScreen) {
    FrmTest& w = open();
    // On the start screen only the title, instructions, legend, start button and leave button are
    // visible.
    for (QWidget* shown : {static_cast<QWidget*>(w.SkinLabel3), static_cast<QWidget*>(w.SkinLabel4),
                           static_cast<QWidget*>(w.SkinLabel6), static_cast<QWidget*>(w.Command1),
                           static_cast<QWidget*>(w.Command2)}) {
        EXPECT_TRUE(shown->isVisible()) << shown->objectName().toStdString();
    }
    // The item controls, the identification frame and the hidden text boxes stay hidden until
    // start.
    for (QWidget* hidden : {static_cast<QWidget*>(w.Frame1), static_cast<QWidget*>(w.Frame2),
                            static_cast<QWidget*>(w.Text6), static_cast<QWidget*>(w.Command5),
                            static_cast<QWidget*>(w.CmdBack), static_cast<QWidget*>(w.CmdNext),
                            static_cast<QWidget*>(w.Text12), static_cast<QWidget*>(w.Text2)}) {
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    }
    // The item box already reads "1" before start, which the next step must still turn into item 1
    // being shown.
    EXPECT_EQ(w.Text6->text(), QStringLiteral("1"));

    // Clicking start swaps the two screens: every control visible before is hidden afterwards, and
    // the other way round.
    w.Command1->click();
    for (QWidget* shown : {static_cast<QWidget*>(w.Frame1), static_cast<QWidget*>(w.Frame2),
                           static_cast<QWidget*>(w.Text6), static_cast<QWidget*>(w.SkinLbl5),
                           static_cast<QWidget*>(w.CmdBack), static_cast<QWidget*>(w.CmdNext),
                           static_cast<QWidget*>(w.Command5), static_cast<QWidget*>(w.Command2)}) {
        EXPECT_TRUE(shown->isVisible()) << shown->objectName().toStdString();
    }
    for (QWidget* hidden : {static_cast<QWidget*>(w.SkinLabel3), static_cast<QWidget*>(w.SkinLabel4),
                            static_cast<QWidget*>(w.SkinLabel6), static_cast<QWidget*>(w.Command1)}) {
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    }
    // "شروع" shows item 1 although the box already held "1".
    EXPECT_EQ(w.Text6->text(), QStringLiteral("1"));
    expectItemShown(w, 1);
    EXPECT_EQ(w.SkinLbl5->text(), itemText(1));
    // On the item screen the big label takes a much larger rectangle than the small one it has in
    // the layout test.
    EXPECT_EQ(w.SkinLbl5->geometry(), pentarix::twips::rect(480, 3360, 8535, 1455));
    EXPECT_EQ(w.Text1->text(), kCode);
    EXPECT_EQ(w.Text3->text(), QStringLiteral("علی"));
    EXPECT_EQ(w.Text14->text(), kCode);
    // Focus goes to the code box after start, the place where keyboard answers are tested from.
    EXPECT_EQ(w.focusWidget(), w.Text1);
    // Start shows no dialog at all.
    EXPECT_TRUE(modal.calls.empty());
}

// --- Keying through the window.

struct ChoiceCase {
    // The item shown, the option clicked, and the text expected both in Text12 and in the stored
    // field.
    int item;
    int option;
    const char* stored;
};

// Lets gtest print a case readably in failure output.
void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << "item " << c.item << ", Option" << c.option << " -> " << c.stored;
}

class Choice : public TestWindow, public ::testing::WithParamInterface<ChoiceCase> {};

// A choice shows its keyed value in Text12 at once, but the file keeps the field empty until Next
// saves it.
TEST_P(Choice, StoresTheKeyedValueOfTheOption) {
    const ChoiceCase c = GetParam();
    FrmTest& w = start();
    w.Text6->setText(QString::number(c.item));
    // Options are clicked by their zero-based index in options(), so option 1 is index 0.
    w.options()[static_cast<std::size_t>(c.option - 1)]->click();
    EXPECT_EQ(w.Text12->text(), QLatin1String(c.stored));
    EXPECT_TRUE(stored()[c.item - 1].isEmpty()) << "a choice is pending until the next save";
    w.CmdNext->click();
    EXPECT_EQ(stored()[c.item - 1], QLatin1String(c.stored));
}

// Cases pair items of both directions on the same option: option 4 gives "2" on reversed item 39
// and "4" on forward item 40; option 3 gives "3" on items 1 and 2.
INSTANTIATE_TEST_SUITE_P(Directions, Choice,
                         ::testing::Values(ChoiceCase{2, 1, "5"}, ChoiceCase{1, 1, "1"}, ChoiceCase{39, 4, "2"},
                                           ChoiceCase{40, 4, "4"}, ChoiceCase{1, 3, "3"}, ChoiceCase{2, 3, "3"},
                                           ChoiceCase{49, 5, "1"}, ChoiceCase{50, 5, "5"},
                                           ChoiceCase{44, 2, "4"}, ChoiceCase{43, 2, "2"}),
                         [](const auto& info) {
                             // Builds the test name from the item and option, for example
                             // item2_option1.
                             return "item" + std::to_string(info.param.item) + "_option" +
                                    std::to_string(info.param.option);
                         });

TEST_F(TestWindow, AWholeSheetThroughTheWindowStoresEveryKeyedValue) {
    FrmTest& w = start();
    QStringList expected;
    for (int item = 1; item <= 50; ++item) {
        // (item × 7) % 5 + 1 runs 3, 5, 2, 4, 1 over items 1 to 5, so every option is used within
        // five items and on items of both directions.
        const int option = (item * 7) % 5 + 1; // every option on items of both directions
        expected << keyed(item, option);
        // Each Next moves the box on by exactly one, so before item N is answered the box reads N.
        EXPECT_EQ(w.Text6->text(), QString::number(item));
        w.options()[static_cast<std::size_t>(option - 1)]->click();
        w.CmdNext->click();
    }
    EXPECT_EQ(stored(), expected);
    // The Next on item 50 saves and shows the after-last message once; the box stays at 50.
    EXPECT_EQ(modal.messages(), QStringList{texts::kAfterLast});
    EXPECT_EQ(w.Text6->text(), QStringLiteral("50"));
}

TEST_F(TestWindow, StoredValuesComeBackAsTheirOptionsOnEveryItem) {
    // Two sheets, so that every item comes back from a value other than the
    // middle one, which reads alike in both directions.
    for (int shift : {0, 2}) {
        // Labels failures with the shift, since each item check runs twice.
        SCOPED_TRACE(shift);
        QString sets;
        std::vector<int> expected;
        for (int item = 1; item <= 50; ++item) {
            // With shift 0 item 3 gets 3 % 5 + 1 = 4, with shift 2 it gets 5 % 5 + 1 = 1; an item
            // gets the middle value 3 in at most one of the two sheets.
            const int value = (item + shift) % 5 + 1;
            // Builds one SET list such as "1"='2',"2"='3', quoting the numeric column names.
            sets += QStringLiteral("%1\"%2\"='%3'").arg(sets.isEmpty() ? QString() : QStringLiteral(",")).arg(item).arg(value);
            // The option expected on screen for a stored value: reversed items show 6 minus the
            // value.
            expected.push_back(kReversedItems.count(item) ? 6 - value : value);
        }
        // Written directly into the file, bypassing the window, as another session would leave it.
        folder.exec(QStringLiteral("UPDATE Answer SET %1 WHERE Code='%2'").arg(sets, kCode));
        const QStringList before = stored();

        // A new window is loaded for each sheet, because Command5 in the previous round unloaded
        // the window.
        FrmTest& w = start();
        for (int item = 1; item <= 50; ++item) {
            EXPECT_EQ(selected(w), expected[static_cast<std::size_t>(item - 1)]) << "item " << item;
            // Selecting from the routine writes back the value just read: nothing changes.
            EXPECT_FALSE(w.Adodc2->hasPendingChange()) << "item " << item;
            w.CmdNext->click();
        }
        // Save and leave stores the view; comparing with the values read before shows the round
        // trip changed nothing.
        w.Command5->click();
        EXPECT_EQ(stored(), before);
    }
}

TEST_F(TestWindow, AnUnansweredItemShowsNoOptionInEitherDirection) {
    // Items 1, 2 and 5 are answered; items 3 and 4 are not, each coming right after an answered
    // item.
    folder.exec(QStringLiteral("UPDATE Answer SET \"1\"='5', \"2\"='5', \"5\"='2' WHERE Code='101'"));
    FrmTest& w = start();
    // Item 1 is forward, so the stored 5 selects option 5.
    EXPECT_EQ(selected(w), 5);   // item 1, forward
    w.CmdNext->click();
    // Item 2 is reversed, so the stored 5 selects option 1.
    EXPECT_EQ(selected(w), 1);   // item 2, reversed
    w.CmdNext->click();
    // The selection of the item before is not carried over onto an unanswered item.
    EXPECT_EQ(selected(w), 0);   // item 3 (forward) unanswered after item 2
    w.Text6->setText(QStringLiteral("5"));
    EXPECT_EQ(selected(w), 2);
    w.Text6->setText(QStringLiteral("4"));
    EXPECT_EQ(selected(w), 0);   // item 4 (reversed) unanswered after item 5
    // No keyed value is shown for an unanswered item.
    EXPECT_TRUE(w.Text12->text().isEmpty());
}

TEST_F(TestWindow, AStoredValueTheTestNeverWritesShowsNoOption) {
    // 7 is not a value the key ever writes, so item 2 has no option to select.
    folder.exec(QStringLiteral("UPDATE Answer SET \"1\"='4', \"2\"='7' WHERE Code='101'"));
    FrmTest& w = start();
    EXPECT_EQ(selected(w), 4);
    w.CmdNext->click();
    EXPECT_EQ(selected(w), 0);
    // Showing the item leaves the foreign value stored untouched.
    EXPECT_EQ(stored()[1], QStringLiteral("7")) << "only a choice replaces it";
}

// --- Answering by keyboard.

QString answeredCount(int answered) { return texts::kAnsweredCount.arg(answered).arg(50); }

// A key as the keyboard sends it: its key code, modifiers and typed text,
// pressed and released where the focus is.
void press(QWidget* focus, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    // A null focus ends the helper here with a failure instead of sending a key to nowhere.
    ASSERT_NE(focus, nullptr);
    // Click sends both the press and the release, with the given text and modifiers.
    QTest::sendKeyEvent(QTest::Click, focus, static_cast<Qt::Key>(key), text, modifiers);
}

// The rows show that the text decides when it is present: Persian digits U+06F1..U+06F5 and
// Arabic-Indic U+0661..U+0665 choose 1..5, while Key_3 with text "#" or "33" chooses nothing.
TEST(OptionKeys, TheDigitsOneToFiveOfEveryScriptChooseTheirOption) {
    const struct {
        int key;
        const char16_t* text;
        int option;
    } table[] = {
        {Qt::Key_1, u"1", 1},           {Qt::Key_5, u"5", 5},          {Qt::Key_unknown, u"\u06F1", 1},
        {Qt::Key_3, u"\u06F3", 3},      {0x06F5, u"\u06F5", 5},       {Qt::Key_unknown, u"\u0661", 1},
        {Qt::Key_unknown, u"\u0665", 5}, {Qt::Key_2, u"", 2},           {Qt::Key_0, u"0", 0},
        {Qt::Key_6, u"6", 0},           {Qt::Key_6, u"\u06F6", 0},     {Qt::Key_unknown, u"\u06F0", 0},
        {Qt::Key_unknown, u"\u0666", 0}, {Qt::Key_3, u"#", 0},          {Qt::Key_A, u"a", 0},
        {Qt::Key_unknown, u"\u0628", 0}, {Qt::Key_3, u"33", 0},         {Qt::Key_6, u"", 0},
        {Qt::Key_Return, u"\r", 0},     {Qt::Key_F3, u"", 0},
    };
    for (const auto& row : table) {
        // The table's UTF-16 literals are read into QString, the same form the keyboard events
        // carry.
        const QString text = QString::fromUtf16(row.text);
        EXPECT_EQ(pentarix::optionOfKey(row.key, text), row.option) << "key " << row.key << " text " << text.toStdString();
    }
}

struct KeyCase {
    const char* name;
    int key;
    // The keypad and Control cases differ from the plain digit only in this field.
    Qt::KeyboardModifiers modifiers;
    const char16_t* text;
    // An option of 0 means the key must select nothing and store nothing.
    int option; // 0: the key chooses nothing
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyAnswer : public TestWindow, public ::testing::WithParamInterface<KeyCase> {};

// Item 2 is reversed, so the stored value is the key's, not the option's
// number; item 4, reversed too, is answered by a click for comparison.
TEST_P(KeyAnswer, ChoosesTheOptionAsAClickDoes) {
    const KeyCase c = GetParam();
    FrmTest& w = start();
    // Moves to item 2, which is reversed, so a stored value that matched the key's digit would
    // show the key had not been keyed.
    w.CmdNext->click();
    EXPECT_EQ(w.LblAnswered->text(), answeredCount(0));

    // The key goes to whatever holds the focus after start, not to a chosen control.
    press(w.focusWidget(), c.key, c.modifiers, QString::fromUtf16(c.text));
    EXPECT_EQ(selected(w), c.option);
    EXPECT_EQ(w.Text6->text(), QStringLiteral("2")) << "a key never moves to another item";
    // The count rises to 1 only when the key chose an option, before anything is saved.
    EXPECT_EQ(w.LblAnswered->text(), answeredCount(c.option ? 1 : 0));
    EXPECT_TRUE(modal.calls.empty()) << "no beep, no message";

    // Enter acts as Next: it saves item 2 and moves to item 3.
    press(w.focusWidget(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")); // Enter: next
    EXPECT_EQ(w.Text6->text(), QStringLiteral("3"));
    // The stored value is the keyed one, for example key 1 on item 2 stores "5", and empty when
    // the key chose nothing.
    EXPECT_EQ(stored()[1], c.option ? keyed(2, c.option) : QString());
    if (c.option == 0) return;

    // Item 4, also reversed, is answered by a real mouse click on the same option, so the two
    // stored fields can be compared directly.
    w.Text6->setText(QStringLiteral("4"));
    QTest::mouseClick(w.options()[static_cast<std::size_t>(c.option - 1)], Qt::LeftButton);
    w.CmdNext->click();
    EXPECT_EQ(stored()[1], stored()[3]) << "the key stores what a click stores";
    // Two items answered: item 2 by key and item 4 by click.
    EXPECT_EQ(w.LblAnswered->text(), answeredCount(2));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyAnswer,
    ::testing::Values(KeyCase{"latin_top_row", Qt::Key_1, Qt::NoModifier, u"1", 1},
                      KeyCase{"keypad", Qt::Key_5, Qt::KeypadModifier, u"5", 5},
                      KeyCase{"persian_digits", Qt::Key_unknown, Qt::NoModifier, u"\u06F2", 2},
                      KeyCase{"persian_digit_with_its_key_code", 0x06F4, Qt::NoModifier, u"\u06F4", 4},
                      KeyCase{"persian_digit_on_the_digit_key", Qt::Key_3, Qt::NoModifier, u"\u06F3", 3},
                      KeyCase{"persian_keypad", Qt::Key_1, Qt::KeypadModifier, u"\u06F1", 1},
                      KeyCase{"arabic_indic_digits", Qt::Key_unknown, Qt::NoModifier, u"\u0665", 5},
                      KeyCase{"key_6_does_nothing", Qt::Key_6, Qt::NoModifier, u"6", 0},
                      KeyCase{"key_0_does_nothing", Qt::Key_0, Qt::KeypadModifier, u"0", 0},
                      KeyCase{"letter_does_nothing", Qt::Key_A, Qt::NoModifier, u"a", 0},
                      KeyCase{"ctrl_digit_does_nothing", Qt::Key_3, Qt::ControlModifier, u"3", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TestWindow, KeysAnswerFromTheOptionsAndButtonsToo) {
    FrmTest& w = start();
    // Digits answer with the focus on an option button too.
    w.Option1->setFocus();
    press(w.focusWidget(), Qt::Key_4, Qt::NoModifier, QStringLiteral("4"));
    EXPECT_EQ(selected(w), 4);
    // And on a push button, whose own handling of the key must not swallow the digit.
    w.CmdBack->setFocus();
    press(w.focusWidget(), Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
    EXPECT_EQ(selected(w), 2);
    EXPECT_EQ(w.Text12->text(), QStringLiteral("2"));
}

TEST_F(TestWindow, DigitsTypedIntoABoxStayWithTheBox) {
    FrmTest& w = start();
    w.Text6->setFocus();
    w.Text6->selectAll();
    // Typing into the item number box edits the box; with its text selected, "3" replaces it and
    // shows item 3.
    press(w.Text6, Qt::Key_3, Qt::NoModifier, QStringLiteral("3"));
    EXPECT_EQ(w.Text6->text(), QStringLiteral("3"));
    expectItemShown(w, 3);
    // The item box refuses a Persian digit, beeping and showing the digits-only message, and the
    // text stays "3".
    press(w.Text6, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u06F2"));
    EXPECT_EQ(w.Text6->text(), QStringLiteral("3"));
    EXPECT_EQ(modal.count(Kind::Beep), 1) << "the item number box refuses a Persian digit as before";
    EXPECT_EQ(modal.messages(), QStringList{texts::kDigitsOnly});

    w.Text3->setFocus();
    // Puts the cursor at the end of the text, so the typed digit is appended to the name.
    w.Text3->end(false);
    press(w.Text3, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
    EXPECT_EQ(w.Text3->text(), QStringLiteral("علی2"));
    // A digit typed into a text box is text only: nothing is selected, shown in Text12 or made
    // pending, and the count stays at 0.
    EXPECT_EQ(selected(w), 0);
    EXPECT_TRUE(w.Text12->text().isEmpty());
    EXPECT_FALSE(w.Adodc2->hasPendingChange());
    EXPECT_EQ(w.LblAnswered->text(), answeredCount(0));
}

TEST_F(TestWindow, KeysChooseNothingOnTheStartScreen) {
    FrmTest& w = open();
    w.Command1->setFocus();
    // On the start screen a digit key does not answer the hidden first item.
    press(w.Command1, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    EXPECT_EQ(selected(w), 0);
    EXPECT_TRUE(w.Text12->text().isEmpty());
    EXPECT_FALSE(w.Adodc2->hasPendingChange());
}

// --- The count of answered items.

TEST_F(TestWindow, TheAnsweredCountFollowsTheSheetOnScreen) {
    // Items 1, 2 and 30 are stored before the window opens, so the count starts at 3.
    folder.exec(QStringLiteral("UPDATE Answer SET \"1\"='5', \"2\"='5', \"30\"='2' WHERE Code='101'"));
    FrmTest& w = open();
    // The counter is hidden on the start screen and shown once start is clicked.
    EXPECT_TRUE(w.LblAnswered->isHidden()) << "item screen only";
    w.Command1->click();
    EXPECT_FALSE(w.LblAnswered->isHidden());
    EXPECT_EQ(w.LblAnswered->text(), answeredCount(3)) << "the sheet as it was left";
    // Re-answering an item that is already answered does not raise the count.
    w.Option2->click(); // item 1 answered again
    EXPECT_EQ(w.LblAnswered->text(), answeredCount(3));
    w.CmdNext->click();
    w.CmdNext->click();
    w.Option3->click(); // item 3
    // Item 3 had no answer, so the count goes to 4 as soon as it is chosen.
    EXPECT_EQ(w.LblAnswered->text(), answeredCount(4)) << "the choice counts before it is saved";
    w.CmdBack->click();
    w.CmdBack->click();
    // Moving back saves and changes screens but keeps the count.
    EXPECT_EQ(w.LblAnswered->text(), answeredCount(4));
    // 51 saves and shows item 50, which was unanswered; choosing there makes 5.
    w.Text6->setText(QStringLiteral("51")); // past the last item: saved, item 50
    w.Option1->click();
    EXPECT_EQ(w.LblAnswered->text(), answeredCount(5));
}

// Our own label keeps to free space: it covers no control of either screen.
TEST_F(TestWindow, TheAnsweredCountCoversNothing) {
    FrmTest& w = open();
    const QRect counter = w.LblAnswered->geometry();
    // Both screens are checked with the same counter rectangle, the second one after start.
    for (bool itemScreen : {false, true}) {
        if (itemScreen) w.Command1->click();
        // Only direct children are compared, since their geometries are in the window's
        // coordinates, as the counter's is.
        for (QWidget* control : w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Controls hidden on the current screen may share the counter's space.
            if (control == w.LblAnswered || !control->isVisibleTo(&w)) continue;
            EXPECT_FALSE(control->geometry().intersects(counter)) << control->objectName().toStdString();
        }
    }
    // The counter must also lie wholly inside the window.
    EXPECT_TRUE(QRect(QPoint(0, 0), w.size()).contains(counter));
}

// --- Navigation and the item step.

TEST_F(TestWindow, BackOnTheFirstItemRestsAndAnotherBackStartsAgain) {
    FrmTest& w = start();
    w.Option2->click();
    // Back on item 1 first saves the choice, then sets the box to "0" while the screen keeps item
    // 1.
    w.CmdBack->click();
    EXPECT_EQ(stored()[0], QStringLiteral("2")) << "back saves first";
    EXPECT_EQ(w.Text6->text(), QStringLiteral("0"));
    expectItemShown(w, 1); // the screen keeps the last item
    EXPECT_EQ(w.Text12->text(), QStringLiteral("2"));

    // With the box at "0" there is no item to record into, so the click leaves Text12 and the
    // pending state as they were.
    w.Option5->click(); // at the rest value a click records nothing
    EXPECT_EQ(w.Text12->text(), QStringLiteral("2"));
    EXPECT_FALSE(w.Adodc2->hasPendingChange());

    // A second Back shows the before-first message and puts the box back at "1", with item 1's
    // stored choice selected.
    w.CmdBack->click();
    EXPECT_EQ(modal.messages(), QStringList{texts::kBeforeFirst});
    EXPECT_EQ(w.Text6->text(), QStringLiteral("1"));
    expectItemShown(w, 1);
    EXPECT_EQ(selected(w), 2);
    EXPECT_EQ(stored()[0], QStringLiteral("2"));

    // A third Back returns to the rest value; its calls are cleared so only Next's calls are
    // checked.
    w.CmdBack->click();
    modal.clear();
    w.CmdNext->click(); // from the rest value to item 1
    EXPECT_EQ(w.Text6->text(), QStringLiteral("1"));
    expectItemShown(w, 1);
    EXPECT_TRUE(modal.calls.empty());
}

TEST_F(TestWindow, NextOnTheLastItemSavesSaysTheEndAndStays) {
    FrmTest& w = start();
    w.Text6->setText(QStringLiteral("50"));
    // Option 4 on forward item 50 stores "4".
    w.Option4->click();
    w.CmdNext->click();
    EXPECT_EQ(stored()[49], QStringLiteral("4"));
    EXPECT_EQ(modal.messages(), QStringList{texts::kAfterLast});
    // The after-last message is owned by the test window, not by the main window.
    EXPECT_EQ(modal.calls.front().owner, &w);
    EXPECT_EQ(w.Text6->text(), QStringLiteral("50"));
    expectItemShown(w, 50);
    EXPECT_EQ(selected(w), 4);
}

TEST_F(TestWindow, TypingSevenThenZeroShowsSevenThenSavesAndEndsOnFifty) {
    FrmTest& w = start();
    w.Text6->setFocus();
    w.Text6->selectAll();
    // Typing with the text selected replaces it with "7" and shows item 7.
    pentarix::test::typeText(w.Text6, QStringLiteral("7"));
    EXPECT_EQ(w.Text6->text(), QStringLiteral("7"));
    expectItemShown(w, 7);
    w.Option1->click();
    // Typing a number moves to the item without saving the choice on it.
    EXPECT_TRUE(stored()[6].isEmpty()) << "typing takes no save";

    // Typing "0" after "7" makes 70: above 50 the view is saved, the after-last message shows, and
    // the box is set to 50.
    pentarix::test::typeText(w.Text6, QStringLiteral("0"));
    EXPECT_EQ(stored()[6], QStringLiteral("1")) << "above 50 the answer view is saved";
    EXPECT_EQ(modal.messages(), QStringList{texts::kAfterLast});
    EXPECT_EQ(w.Text6->text(), QStringLiteral("50"));
    expectItemShown(w, 50);
}

struct BoxCase {
    const char* name;
    const char* text;   // written into the item number box while item 3 is shown
    int shown;          // the item on screen afterwards
    const char* box;    // the box's text afterwards
    const char* message; // the message shown, if any
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ItemBox : public TestWindow, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(ItemBox, ShowsTheItemTheTextNames) {
    const BoxCase c = GetParam();
    FrmTest& w = start();
    // A choice is made on item 3 and left pending, so the case can check whether the new text
    // saves it.
    w.Text6->setText(QStringLiteral("3"));
    w.Option3->click();
    // Only messages caused by the new box text are checked.
    modal.clear();

    w.Text6->setText(QString::fromUtf8(c.text));
    EXPECT_EQ(w.Text6->text(), QString::fromUtf8(c.box));
    expectItemShown(w, c.shown);
    EXPECT_EQ(w.SkinLbl5->text(), itemText(c.shown));
    // An empty message field in a case means no message at all is expected.
    const QStringList messages = *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{};
    EXPECT_EQ(modal.messages(), messages);
    // Only the step above 50 saves; the choice on item 3 is otherwise still pending.
    EXPECT_EQ(stored()[2], QString::fromUtf8(c.shown == 50 && *c.message ? "3" : ""));
}

// "0" keeps item 3 on screen with the box at "0"; empty text, letters and "7.5" show item 1 and
// set the box to "1"; "-3" shows item 1 with a message; 51 and 70 save, show item 50 and give the
// after-last message.
INSTANTIATE_TEST_SUITE_P(
    Texts, ItemBox,
    ::testing::Values(BoxCase{"plain_number", "7", 7, "7", ""}, BoxCase{"leading_zero", "05", 5, "05", ""},
                      BoxCase{"empty", "", 1, "1", ""}, BoxCase{"letters", "abc", 1, "1", ""},
                      BoxCase{"fraction", "7.5", 1, "1", ""}, BoxCase{"zero", "0", 3, "0", ""},
                      BoxCase{"last_item", "50", 50, "50", ""}, BoxCase{"negative", "-3", 1, "1", "شروع"},
                      BoxCase{"one_past_the_last", "51", 50, "50", "پايان"},
                      BoxCase{"far_past_the_last", "70", 50, "50", "پايان"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TestWindow, LeadingZerosNameTheItemsField) {
    FrmTest& w = start();
    // "05" names item 5: the choice goes into field 5 and Next moves on to item 6.
    w.Text6->setText(QStringLiteral("05"));
    w.Option1->click();
    EXPECT_EQ(w.Text12->text(), QStringLiteral("1"));
    w.CmdNext->click();
    EXPECT_EQ(stored()[4], QStringLiteral("1"));
    EXPECT_EQ(w.Text6->text(), QStringLiteral("6"));
}

TEST_F(TestWindow, EnterPressesNext) {
    FrmTest& w = open();
    // On the start screen Enter presses nothing: the box stays "1" and the start button stays
    // visible.
    QTest::keyClick(&w, Qt::Key_Return);
    EXPECT_EQ(w.Text6->text(), QStringLiteral("1")) << "no default button on the start screen";
    EXPECT_TRUE(w.Command1->isVisible());

    w.Command1->click();
    w.Option2->click();
    // From the item box, an option and the code box alike, Enter moves on one item and saves.
    QTest::keyClick(w.Text6, Qt::Key_Return);
    EXPECT_EQ(w.Text6->text(), QStringLiteral("2"));
    EXPECT_EQ(stored()[0], QStringLiteral("2"));
    QTest::keyClick(w.Option3, Qt::Key_Enter);
    EXPECT_EQ(w.Text6->text(), QStringLiteral("3"));
    QTest::keyClick(w.Text1, Qt::Key_Return);
    EXPECT_EQ(w.Text6->text(), QStringLiteral("4"));
    // A button that has the focus takes Enter itself, as on every window.
    QTest::keyClick(w.CmdBack, Qt::Key_Return);
    EXPECT_EQ(w.Text6->text(), QStringLiteral("3"));
    EXPECT_TRUE(modal.messages().isEmpty());
}

// Both number boxes get the same treatment: the item box and the three-digit Text5.
TEST_F(TestWindow, TheNumberBoxesTakeDigitsBackspaceAndEnterOnly) {
    FrmTest& w = start();
    for (QLineEdit* box : {w.Text6, w.Text5}) {
        SCOPED_TRACE(box->objectName().toStdString());
        modal.clear();
        box->setFocus();
        box->selectAll();
        // With "1" accepted, the letter, the Persian letter and the minus sign are each refused
        // with a beep and a digits-only message, three of each.
        pentarix::test::typeText(box, QStringLiteral("1"));
        pentarix::test::typeText(box, QStringLiteral("a"));
        pentarix::test::typeText(box, QStringLiteral("ب"));
        pentarix::test::typeText(box, QStringLiteral("-"));
        EXPECT_EQ(box->text(), QStringLiteral("1"));
        EXPECT_EQ(modal.count(Kind::Beep), 3);
        EXPECT_EQ(modal.messages(),
                  (QStringList{texts::kDigitsOnly, texts::kDigitsOnly, texts::kDigitsOnly}));
        // Backspace empties the box; an emptied item box reads "1" again, while Text5 stays empty.
        QTest::keyClick(box, Qt::Key_Backspace);
        EXPECT_EQ(box->text(), box == w.Text6 ? QStringLiteral("1") : QString()) << "an empty item box reads 1";
    }
    modal.clear();
    // Text5's limit of 3 cuts "12345" to "123" without a beep or message.
    pentarix::test::typeText(w.Text5, QStringLiteral("12345"));
    EXPECT_EQ(w.Text5->text(), QStringLiteral("123"));
    EXPECT_EQ(modal.count(Kind::Beep), 0);
}

// --- Leaving.

TEST_F(TestWindow, LeaveDropsWhatWasNotSavedAndTheNextTestShowsWhatWas) {
    FrmTest& w = start();
    QStringList expected;
    for (int item = 1; item <= 10; ++item) {
        w.Option4->click();
        w.CmdNext->click();
        expected << keyed(item, 4);
    }
    // The choice on item 11 and the changed name are never saved.
    w.Option1->click(); // item 11, never saved
    w.Text3->setText(QStringLiteral("مریم"));
    // Command2 leaves without saving: the window unloads, items 11 to 50 stay empty and the name
    // keeps its stored value.
    w.Command2->click();
    EXPECT_FALSE(pentarix::isLoaded<FrmTest>());
    for (int item = 11; item <= 50; ++item) expected << QString();
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(folder.scalar(QStringLiteral("SELECT FName FROM IDE WHERE Code='101'")), QStringLiteral("علی"));

    // Runs pending deferred deletions before start() loads the window again.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FrmTest& again = start();
    for (int item = 1; item <= 10; ++item) {
        EXPECT_EQ(selected(again), 4) << "item " << item;
        again.CmdNext->click();
    }
    // Item 11 comes back unanswered, showing the choice made there was dropped.
    EXPECT_EQ(selected(again), 0) << "item 11";
}

TEST_F(TestWindow, SaveAndLeaveStoresTheChoiceShownAndTheIdentification) {
    FrmTest& w = start();
    w.Text6->setText(QStringLiteral("2"));
    // Option 1 on reversed item 2 stores "5".
    w.Option1->click();
    w.Text3->setText(QStringLiteral("مریم"));
    w.Text5->setText(QStringLiteral("41"));
    // Command5 saves the answer row and the identification fields, name into FName and Text5 into
    // Sen, then unloads the window.
    w.Command5->click();
    EXPECT_FALSE(pentarix::isLoaded<FrmTest>());
    EXPECT_EQ(stored()[1], QStringLiteral("5"));
    EXPECT_EQ(folder.scalar(QStringLiteral("SELECT FName || '/' || Sen FROM IDE WHERE Code='101'")),
              QStringLiteral("مریم/41"));
}

TEST_F(TestWindow, TheCloseBoxSavesNothing) {
    FrmTest& w = start();
    w.Option1->click();
    w.Text3->setText(QStringLiteral("مریم"));
    modal.clear();
    // Closing by the close box unloads the window with no save and no dialog.
    w.close();
    EXPECT_FALSE(pentarix::isLoaded<FrmTest>());
    EXPECT_TRUE(stored()[0].isEmpty());
    EXPECT_EQ(folder.scalar(QStringLiteral("SELECT FName FROM IDE WHERE Code='101'")), QStringLiteral("علی"));
    EXPECT_TRUE(modal.calls.empty());
}

// --- A store that refuses to write.

class RefusingStore : public TestWindow {
protected:
    void refuse() const {
        // The trigger aborts every update of Answer with the message 'disk refused', so saves fail
        // inside the engine while reads still work.
        folder.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Answer "
                                   "BEGIN SELECT RAISE(ABORT, 'disk refused'); END"));
    }
    // Removes the trigger, so the next save succeeds.
    void accept() const { folder.exec(QStringLiteral("DROP TRIGGER refuse")); }
    // Only message calls with the error title count, leaving out beeps and ordinary messages.
    QStringList errors() const {
        QStringList shown;
        for (const auto& call : modal.calls) {
            if (call.kind == Kind::Message && call.title == texts::kErrorTitle) shown << call.text;
        }
        return shown;
    }
};

TEST_F(RefusingStore, NextKeepsTheItemAndTheStoredAnswersAndSaysWhy) {
    FrmTest& w = start();
    w.Option2->click();
    w.CmdNext->click();
    w.Option3->click();
    refuse();
    // The save of item 2 fails: one error shows, starting with the save-failed text and holding
    // the engine's message.
    w.CmdNext->click();
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors().front().startsWith(texts::kSaveFailed));
    EXPECT_TRUE(errors().front().contains(QStringLiteral("disk refused")));
    // The item does not move on, item 1's saved value stays, and the choice on item 2 remains
    // pending for another try.
    EXPECT_EQ(w.Text6->text(), QStringLiteral("2")) << "the item stays for another try";
    EXPECT_EQ(stored()[0], QStringLiteral("2"));
    EXPECT_TRUE(w.Adodc2->hasPendingChange());

    accept();
    // Once writes are accepted, the same Next stores the pending choice and moves on.
    w.CmdNext->click();
    EXPECT_EQ(stored()[1], QStringLiteral("3"));
    EXPECT_EQ(w.Text6->text(), QStringLiteral("3"));
}

TEST_F(RefusingStore, SaveAndLeaveStaysOpenSoNothingIsDropped) {
    FrmTest& w = start();
    w.Option5->click();
    refuse();
    // A refused save keeps the window loaded, so the pending choice is not lost with it.
    w.Command5->click();
    EXPECT_EQ(errors().size(), 1);
    ASSERT_TRUE(pentarix::isLoaded<FrmTest>());
    accept();
    w.Command5->click();
    EXPECT_FALSE(pentarix::isLoaded<FrmTest>());
    EXPECT_EQ(stored()[0], QStringLiteral("5"));
}

TEST_F(RefusingStore, AboveFiftyTheRefusedSaveIsReportedAndTheChoiceStaysPending) {
    FrmTest& w = start();
    w.Text6->setText(QStringLiteral("50"));
    w.Option2->click();
    refuse();
    // 51 tries to save: the error is shown, then the after-last message, and the box stays at 50
    // with the choice still shown.
    w.Text6->setText(QStringLiteral("51"));
    EXPECT_EQ(errors().size(), 1);
    EXPECT_EQ(modal.messages().last(), texts::kAfterLast);
    EXPECT_EQ(w.Text6->text(), QStringLiteral("50"));
    EXPECT_EQ(w.Text12->text(), QStringLiteral("2"));
    accept();
    // Save and leave stores the choice that stayed pending.
    w.Command5->click();
    EXPECT_EQ(stored()[49], QStringLiteral("2"));
}

// --- The road from the main window.

class OpeningRoad : public TestWindow {
protected:
    pentarix::Frm1& mainWindow() {
        pentarix::Frm1& window = pentarix::form<pentarix::Frm1>();
        window.show();
        return window;
    }
    // Runs the action on the test window once it is shown modally; the action
    // must close it.
    void whenTestShown(std::function<void(FrmTest&)> action) {
        // Command2_Click runs the test window modally and returns only once it closes, so the
        // action must come from a timer that polls every 5 ms.
        auto* poll = new QTimer(qApp);
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, qApp, [poll, action] {
            auto* w = qobject_cast<FrmTest*>(QApplication::activeModalWidget());
            // Waits until the test window is the active modal widget and visible.
            if (!w || !w->isVisible()) return;
            // Stops and schedules the timer's deletion before the action, so the action runs once.
            poll->stop();
            poll->deleteLater();
            action(*w);
        });
        poll->start();
    }
};

TEST_F(OpeningRoad, AsksForTheCodeAndRefusesWhatItCannotFind) {
    pentarix::Frm1& m = mainWindow();
    const struct {
        QString typed;
        QString message;
    } cases[] = {
        {QString(), texts::kCodeMissing},             // empty or cancelled
        {QStringLiteral("999"), texts::kCodeNotFound},
        {QStringLiteral(" 101"), texts::kCodeNotFound}, // the code is used as typed
    };
    for (const auto& c : cases) {
        modal.clear();
        modal.inputAnswers = {c.typed};
        m.Command2_Click();
        // Each attempt makes exactly two calls: the input box, then one message; both are owned by
        // the main window.
        ASSERT_EQ(modal.calls.size(), 2u) << c.typed.toStdString();
        EXPECT_EQ(modal.calls[0].kind, Kind::Input);
        EXPECT_EQ(modal.calls[0].text, texts::kCodeBoxPrompt);
        EXPECT_EQ(modal.calls[0].title, texts::kCodeBoxTitle);
        EXPECT_EQ(modal.calls[0].owner, &m);
        EXPECT_EQ(modal.calls[1].text, c.message);
        EXPECT_EQ(modal.calls[1].owner, &m);
        // The test window is loaded before the code is asked for, and stays hidden after a
        // refusal.
        ASSERT_TRUE(pentarix::isLoaded<FrmTest>()) << "loaded before the code is asked";
        EXPECT_FALSE(pentarix::form<FrmTest>().isVisible());
    }
}

TEST_F(OpeningRoad, WithoutAnyAnswerSheetNothingHappens) {
    folder.exec(QStringLiteral("DELETE FROM Answer"));
    pentarix::Frm1& m = mainWindow();
    // Refreshes the main window's view so it sees the emptied Answer table.
    m.Adodc3->Refresh();
    m.Command2_Click();
    // With no answer rows there is no input box and no message, and the test window is not loaded.
    EXPECT_TRUE(modal.calls.empty());
    EXPECT_FALSE(pentarix::isLoaded<FrmTest>());
}

// The start screen every later examinee meets, hidden until the window opens:
// the instructions and the identification panel, no title, no item.
void expectNextExamineesStartScreen(const FrmTest& next) {
    EXPECT_FALSE(next.isVisible());
    EXPECT_FALSE(next.SkinLabel4->isHidden());
    EXPECT_FALSE(next.SkinLabel6->isHidden());
    // A later examinee sees the instructions and the identification frame but not the title.
    EXPECT_TRUE(next.SkinLabel3->isHidden());
    EXPECT_FALSE(next.Frame1->isHidden());
    EXPECT_FALSE(next.SkinLbl5->isHidden());
    // The big label is back at its start-screen rectangle with a single blank as text, and the
    // item box reads "0".
    EXPECT_EQ(next.SkinLbl5->geometry(), pentarix::twips::rect(8640, 3300, 375, 615));
    EXPECT_EQ(next.SkinLbl5->text(), QStringLiteral(" "));
    EXPECT_FALSE(next.Command1->isHidden());
    EXPECT_FALSE(next.Command2->isHidden());
    EXPECT_TRUE(next.CmdBack->isHidden());
    EXPECT_TRUE(next.CmdNext->isHidden());
    EXPECT_EQ(next.Text6->text(), QStringLiteral("0"));
}

TEST_F(OpeningRoad, ARunThroughTheModalWindowThenTheNextExamineesStartScreen) {
    // A second examinee whose code holds an apostrophe.
    folder.addExaminee(QStringLiteral("O'Neil"), QStringLiteral("B"), QStringLiteral("سارا"));
    pentarix::Frm1& m = mainWindow();
    m.Adodc3->Refresh();

    modal.inputAnswers = {kCode};
    bool ran = false;
    whenTestShown([&](FrmTest& w) {
        ran = true;
        EXPECT_TRUE(w.SkinLabel3->isVisible()) << "the first run shows the title";
        EXPECT_FALSE(w.Frame1->isVisible());
        EXPECT_EQ(w.windowModality(), Qt::ApplicationModal);
        // Option 1 on item 1 stores "1", Next saves it, option 1 on reversed item 2 stores "5",
        // and Command5 saves that and leaves; item 3 stays empty.
        w.Command1->click();
        w.Option1->click();
        w.CmdNext->click();
        w.Option1->click();
        w.Command5->click();
    });
    m.Command2_Click();
    ASSERT_TRUE(ran);
    EXPECT_EQ(stored().mid(0, 3), (QStringList{QStringLiteral("1"), QStringLiteral("5"), QString()}));

    // The window was reloaded, hidden, and prepared for the next examinee.
    ASSERT_TRUE(pentarix::isLoaded<FrmTest>());
    // After the run the window is loaded again but hidden, ready for the next examinee.
    FrmTest& next = pentarix::form<FrmTest>();
    expectNextExamineesStartScreen(next);

    // The second examinee meets that start screen, with an apostrophe in the code.
    modal.inputAnswers = {QStringLiteral("O'Neil")};
    ran = false;
    whenTestShown([&](FrmTest& w) {
        ran = true;
        // The second opening shows the reloaded window itself, not a new one.
        EXPECT_EQ(&w, &next) << "opening again does not reload the window";
        EXPECT_FALSE(w.SkinLabel3->isVisible());
        EXPECT_TRUE(w.SkinLabel4->isVisible());
        EXPECT_TRUE(w.Frame1->isVisible());
        EXPECT_EQ(w.Text1->text(), QStringLiteral("O'Neil"));
        EXPECT_EQ(w.Text3->text(), QStringLiteral("سارا"));
        w.Command1->click();
        expectItemShown(w, 1);
        w.Option2->click();
        // Next saves item 1 as "2" before Command2 leaves without saving further.
        w.CmdNext->click();
        w.Command2->click();
    });
    m.Command2_Click();
    ASSERT_TRUE(ran);
    // The apostrophe is doubled because stored() pastes the code into SQL.
    EXPECT_EQ(stored(QStringLiteral("O''Neil"))[0], QStringLiteral("2"));
    // The first examinee's answers are untouched by the second's.
    EXPECT_EQ(stored()[0], QStringLiteral("1"));
}

TEST_F(OpeningRoad, TheRealCodeBoxOpensTheWindowAndItsCloseBoxSavesNothing) {
    pentarix::Frm1& m = mainWindow();
    m.Adodc3->Refresh();
    // For this run the real input box and dialogs are shown, so the timer must find and answer
    // them itself.
    pentarix::platform::setModalHost(nullptr); // the real dialogs for this run

    // Answer the real input box, then close the test window by its close box.
    bool asked = false, closed = false;
    auto* poll = new QTimer(&m);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, &m, [&] {
        QWidget* active = QApplication::activeModalWidget();
        // Answers the input box once with the fixture's code; the flags make each branch run only
        // once.
        if (auto* box = qobject_cast<QInputDialog*>(active); box && box->isVisible() && !asked) {
            asked = true;
            EXPECT_EQ(box->windowTitle(), texts::kCodeBoxTitle);
            EXPECT_EQ(box->labelText(), texts::kCodeBoxPrompt);
            box->setTextValue(kCode);
            box->accept();
        } else if (auto* w = qobject_cast<FrmTest*>(active); w && w->isVisible() && !closed) {
            closed = true;
            w->Command1->click();
            w->Option3->click();
            // Chooses an option on item 1, then closes by the close box instead of a button.
            w->close();
        }
    });
    poll->start();
    m.Command2_Click();
    poll->stop();
    // Puts the recording host back so the calls of later steps are captured again.
    pentarix::platform::setModalHost(&modal);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(closed);
    // The option chosen before the close box was never saved.
    EXPECT_TRUE(stored()[0].isEmpty()) << "the close box saves nothing";
}

} // namespace
