/*
 * Drives the scoring window through its widgets against a scratch application folder, with a
 * scripted modal layer that answers input prompts from a queue and records every message box it is
 * asked to show. Each test registers examinees and writes answer sheets straight into the Answer
 * table with SQL, loads the window and clicks its buttons. It then compares what the window shows
 * with what the IDE table holds. The parameterized suites cover the five factor sums, incomplete
 * sheets and each kind of lookup that scores nobody. The fixture discards every loaded form after
 * each test, so the next one starts with none loaded.
 */
#include "common/messages.h"
#include "platform/report/preview_window.h"
#include "platform/skin_engine.h"
#include "scoring/data_r1.h"
#include "scoring/frmk_lid.h"
#include "scoring/frmk_lid_texts.h"
#include "shell/frm1.h"
#include "support/app_folder.h"
#include "support/scripted_modal.h"
#include "support/shots.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <array>
#include <set>

using pentarix::FrmkLID;
using pentarix::test::AppFolder;
using pentarix::test::ScriptedModal;
namespace texts = pentarix::frmk_lid_texts;
namespace style = pentarix::platform::style;

namespace {

using Sheet = std::array<QString, 51>; // element i: the stored answer of item i; 0 unused

// Fills items 1 to 50 with one value and leaves slot 0 default-constructed; storeSheet and
// gridText never read slot 0.
Sheet allAnswers(const QString& value) {
    Sheet sheet;
    for (int i = 1; i <= 50; ++i) sheet[static_cast<std::size_t>(i)] = value;
    return sheet;
}

// The items whose answers are stored reversed.
const std::set<int> kReversed = {2,  4,  6,  8,  10, 12, 14, 16, 18, 20, 22, 24, 26, 28,
                                 30, 32, 34, 36, 38, 39, 44, 46, 49};

class Scoring : public ::testing::Test {
protected:
    // The destructor body runs before the members are destroyed, so forms are discarded while
    // folder and modal still exist, and every test starts with no form loaded, as the isLoaded
    // checks expect.
    ~Scoring() override { pentarix::FormSlotBase::discardAll(); }

    // Shows the form before returning it, because several checks below rely on isVisible, which is
    // false for a widget never shown.
    FrmkLID& load() {
        FrmkLID& w = pentarix::form<FrmkLID>();
        w.show();
        return w;
    }
    // Stores an answer sheet; empty answers stay NULL, as unanswered items are.
    void storeSheet(const QString& code, const Sheet& sheet) {
        // Builds one SET clause over all fifty item columns, for example "1" = '5', "2" = NULL,
        // with a comma before every pair but the first.
        QString sets;
        for (int i = 1; i <= 50; ++i) {
            const QString& v = sheet[static_cast<std::size_t>(i)];
            sets += QStringLiteral("%1\"%2\" = %3").arg(i == 1 ? QString() : QStringLiteral(", ")).arg(i).arg(
                v.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + v + QLatin1Char('\''));
        }
        // The code goes into the SQL text as it is, so a caller whose code holds an apostrophe
        // passes it doubled, as the apostrophe test does with O''N. An UPDATE touches only an
        // existing Answer row; nothing is inserted when the code has no sheet row.
        folder.exec(QStringLiteral("UPDATE Answer SET %1 WHERE Code = '%2'").arg(sets, code));
    }
    void score(FrmkLID& w, const QString& code) {
        // The code is queued before the click, because clicking Command1 asks for it through the
        // input prompt and takes the next queued answer.
        modal.inputAnswers.push_back(code);
        w.Command1->click();
    }
    QStringList storedScores(const QString& code) {
        QStringList scores;
        // One query per factor, in the same E, A, C, ES, O order as shownScores, so the two lists
        // compare directly; the code is put into the SQL unescaped, as in storeSheet.
        for (const char* f : {"E", "A", "C", "ES", "O"}) {
            scores << folder.scalar(QStringLiteral("SELECT %1 FROM IDE WHERE Code = '%2'").arg(QLatin1String(f), code));
        }
        return scores;
    }
    static QStringList shownScores(const FrmkLID& w) {
        // The boxes are read in factor order E, A, C, ES, O, matching storedScores and the SumCase
        // sums.
        return {w.Text2->text(), w.Text4->text(), w.Text14->text(), w.Text17->text(), w.Text18->text()};
    }
    static QString gridText(const FrmkLID& w) {
        QString all;
        // Concatenates the fifty grid boxes, so an empty result means every box is empty.
        for (int i = 1; i <= 50; ++i) all += w.Txt3[static_cast<std::size_t>(i)]->text();
        return all;
    }

    // The scratch application folder the forms read and write; tests also change its database
    // directly through exec.
    AppFolder folder;
    // Records each message and input call, and answers input prompts from inputAnswers.
    ScriptedModal modal;
};

TEST_F(Scoring, ControlsStandAtTheirPositions) {
    FrmkLID& w = load();
    EXPECT_EQ(w.windowTitle(), texts::kCaption);
    EXPECT_EQ(w.size(), QSize(678, 416));
    EXPECT_EQ(w.pos(), QPoint(156, 51));
    // The score boxes, right to left E, A, C, ES, O, each under its caption.
    const std::vector<std::tuple<QLineEdit*, QLabel*, QString>> factors = {
        {w.Text2, w.Label10, texts::kCaptionE},
        {w.Text4, w.Label11, texts::kCaptionA},
        {w.Text14, w.Label12, texts::kCaptionC},
        {w.Text17, w.Label13, texts::kCaptionES},
        {w.Text18, w.Label14, texts::kCaptionO}};
    // Starts at the window's width, so the first box only has to lie inside the window; each later
    // box must then stand left of the one before, which enforces the right-to-left order.
    int previousLeft = w.width();
    for (const auto& [box, label, text] : factors) {
        EXPECT_EQ(box->size(), QSize(61, 50));
        EXPECT_LT(box->x(), previousLeft);
        previousLeft = box->x();
        EXPECT_EQ(label->text(), text);
        // The label is centred horizontally on its box, and its bottom edge must lie above the
        // box's top.
        EXPECT_EQ(label->geometry().center().x(), box->geometry().center().x());
        EXPECT_LT(label->geometry().bottom(), box->y());
        EXPECT_TRUE(box->isReadOnly());
    }
    // The grid: item 10k + 1 at the left end of row k, on a 600-twip pitch.
    for (int item = 1; item <= 50; ++item) {
        QLineEdit* box = w.Txt3[static_cast<std::size_t>(item)];
        // Worked example: item 50 gives row 4 and column 9, so its box must be at (384, 340); item
        // 11 starts row 1 at (24, 220).
        const int row = (item - 1) / 10;
        const int column = (item - 1) % 10;
        EXPECT_EQ(box->geometry(), QRect(24 + 40 * column, 180 + 40 * row, 37, 37)) << item;
        // Only the horizontal bits are compared, so any vertical alignment passes.
        EXPECT_EQ(box->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        EXPECT_TRUE(box->isReadOnly());
    }
    // Each identity box has its caption at its right.
    const std::vector<std::tuple<QLabel*, QLineEdit*, QString>> identity = {
        {w.Label1, w.Text15, texts::kLabelCode},   {w.Label2, w.Text3[3], texts::kLabelFName},
        {w.Label3, w.Text12, texts::kLabelLName},  {w.Label4, w.Text10, texts::kLabelJens},
        {w.Label5, w.Text6, texts::kLabelSen},     {w.Label6, w.Text11, texts::kLabelTaahol},
        {w.Label7, w.Text7, texts::kLabelTahsil},  {w.Label8, w.Text8, texts::kLabelDate},
        {w.Label9, w.Text9, texts::kLabelTime}};
    for (const auto& [label, box, text] : identity) {
        EXPECT_EQ(label->text(), text);
        // The label's left edge must be at or past the box's right edge, and their vertical
        // centres may differ by at most two pixels.
        EXPECT_GE(label->x(), box->geometry().right());
        EXPECT_LT(std::abs(label->geometry().center().y() - box->geometry().center().y()), 3);
    }
    // Text5 holds the code of the last examinee scored, so it is empty before any scoring.
    EXPECT_EQ(w.Text5->text(), QString());
    for (QWidget* hidden : {static_cast<QWidget*>(w.Text1), static_cast<QWidget*>(w.Text5),
                            static_cast<QWidget*>(w.Text13), static_cast<QWidget*>(w.Text16),
                            static_cast<QWidget*>(w.Text19), static_cast<QWidget*>(w.Text20),
                            static_cast<QWidget*>(w.Frame2)}) {
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    }
    EXPECT_EQ(w.Command1->text(), texts::kCommand1Caption);
    EXPECT_EQ(w.Command6->text(), texts::kCommand6Caption);
    EXPECT_EQ(w.Command3->text(), texts::kCommand3Caption);
    EXPECT_EQ(w.Command2->text(), texts::kCommand2Caption);
    EXPECT_EQ(w.Command4->text(), texts::kCommand4Caption);
    EXPECT_EQ(w.Skin1->loadedFileName(), QStringLiteral("office2007.skn"));
    // The hidden Text13 and Text16 carry the Theme table's Name and Adress, compared here with
    // what the folder's database holds.
    EXPECT_EQ(w.Text13->text(), folder.scalar(QStringLiteral("SELECT Name FROM Theme")));
    EXPECT_EQ(w.Text16->text(), folder.scalar(QStringLiteral("SELECT Adress FROM Theme")));
    pentarix::test::saveShot(&w, QStringLiteral("frmklid_empty"));
}

TEST_F(Scoring, HelpPanelOpensAndClosesWithItsSevenLines) {
    FrmkLID& w = load();
    w.Command2->click();
    EXPECT_TRUE(w.Frame2->isVisible());
    EXPECT_EQ(w.Frame2->geometry(), QRect(92, 72, 509, 329));
    EXPECT_TRUE(w.Text21->isReadOnly());
    // The trailing empty string makes the joined text end with a newline after the seventh line.
    const QStringList lines = {texts::kHelpLine1, texts::kHelpLine2, texts::kHelpLine3, texts::kHelpLine4,
                               texts::kHelpLine5, texts::kHelpLine6, texts::kHelpLine7, QString()};
    EXPECT_EQ(w.Text21->toPlainText(), lines.join(QLatin1Char('\n')));
    EXPECT_EQ(w.Command7->text(), texts::kCommand7Caption);
    pentarix::test::saveShot(&w, QStringLiteral("frmklid_help"));
    w.Command7->click();
    EXPECT_FALSE(w.Frame2->isVisible());
}

TEST_F(Scoring, MainWindowHidesWhileTheScoringWindowIsOpen) {
    pentarix::Frm1& main = pentarix::form<pentarix::Frm1>();
    main.show();
    main.Command3->click(); // nobody registered: nothing happens
    EXPECT_FALSE(pentarix::isLoaded<FrmkLID>());
    EXPECT_TRUE(main.isVisible());

    folder.addExaminee(QStringLiteral("K1"));
    // After registering, the main window's Adodc3 is refreshed before the click; Frame10 is shown
    // first so the test can see the click hide it.
    main.Adodc3->Refresh();
    main.Frame10->show();
    main.Command3->click();
    ASSERT_TRUE(pentarix::isLoaded<FrmkLID>());
    EXPECT_TRUE(pentarix::form<FrmkLID>().isVisible());
    EXPECT_FALSE(main.isVisible());
    EXPECT_FALSE(main.Frame10->isVisible());
    // Command4 unloads the scoring window and brings the main window back, with no dialog shown
    // along the way.
    pentarix::form<FrmkLID>().Command4->click();
    EXPECT_FALSE(pentarix::isLoaded<FrmkLID>());
    EXPECT_TRUE(pentarix::form<pentarix::Frm1>().isVisible());
    EXPECT_TRUE(modal.calls.empty());
}

TEST_F(Scoring, StoreThatCannotBeReadKeepsTheMainWindow) {
    folder.addExaminee(QStringLiteral("K1"));
    pentarix::Frm1& main = pentarix::form<pentarix::Frm1>();
    main.show();
    // With Answer renamed, the scoring window cannot read the answers; the message may carry more
    // after kOpenFailed, hence startsWith.
    folder.exec(QStringLiteral("ALTER TABLE Answer RENAME TO Sheets"));
    main.Command3->click();
    EXPECT_FALSE(pentarix::isLoaded<FrmkLID>());
    EXPECT_TRUE(main.isVisible());
    ASSERT_EQ(modal.messages().size(), 1);
    EXPECT_TRUE(modal.messages().front().startsWith(texts::kOpenFailed));
}

// The five sums of a table of answer sheets: each factor adds its ten items,
// items 1, 6, 11 ... to E, 2, 7, 12 ... to A and so on.
struct SumCase {
    std::string name;
    Sheet sheet;
    QStringList sums; // E, A, C, ES, O
};

// Splits on single blanks, so "30 34 34 22 38" yields five strings in E, A, C, ES, O order.
QStringList scores(const char* fiveScores) { return QString::fromLatin1(fiveScores).split(QLatin1Char(' ')); }

std::vector<SumCase> sumCases() {
    // Each factor adds ten items, so all fives give 50 per factor and all ones give 10.
    std::vector<SumCase> cases = {{"all_5", allAnswers(QStringLiteral("5")), scores("50 50 50 50 50")},
                                  {"all_1", allAnswers(QStringLiteral("1")), scores("10 10 10 10 10")}};
    // All "mostly true": forward items store 5, reversed ones 1.
    Sheet keyed;
    // Worked example: E adds items 1, 6 ... 46, five of which (6, 16, 26, 36, 46) are reversed and
    // store 1, so E = 5 * 5 + 5 * 1 = 30; ES holds seven reversed items, giving 3 * 5 + 7 = 22.
    // The stored values are summed as they are.
    for (int i = 1; i <= 50; ++i) keyed[static_cast<std::size_t>(i)] = QLatin1String(kReversed.count(i) ? "1" : "5");
    cases.push_back({"all_mostly_true", keyed, scores("30 34 34 22 38")});
    // One item apart from the rest, for every item: only its factor moves.
    for (int item = 1; item <= 50; ++item) {
        Sheet sheet = allAnswers(QStringLiteral("2"));
        sheet[static_cast<std::size_t>(item)] = QStringLiteral("5");
        QStringList sums = scores("20 20 20 20 20");
        // Item i counts toward factor (i - 1) % 5; for item 7 that is A, which rises from 20 to 23
        // when its 2 becomes 5.
        sums[(item - 1) % 5] = QStringLiteral("23");
        cases.push_back({"item_" + std::to_string(item) + "_apart", sheet, sums});
    }
    return cases;
}

class FactorSums : public Scoring, public ::testing::WithParamInterface<SumCase> {};

TEST_P(FactorSums, AreShownAndStored) {
    const SumCase& c = GetParam();
    folder.addExaminee(QStringLiteral("S1"));
    storeSheet(QStringLiteral("S1"), c.sheet);
    FrmkLID& w = load();
    score(w, QStringLiteral("S1"));
    // Exactly one message, the kScored one, must come before the scores are compared.
    ASSERT_EQ(modal.messages(), QStringList{texts::kScored});
    EXPECT_EQ(modal.calls.back().title, pentarix::kTimedMessageTitle);
    EXPECT_EQ(shownScores(w), c.sums);
    EXPECT_EQ(storedScores(QStringLiteral("S1")), c.sums);
    // typeof shows the sums were stored as integers, not as the texts shown in the boxes.
    EXPECT_EQ(folder.scalar(QStringLiteral("SELECT typeof(E) FROM IDE WHERE Code = 'S1'")), QStringLiteral("integer"));
    EXPECT_EQ(w.Text5->text(), QStringLiteral("S1"));
}

INSTANTIATE_TEST_SUITE_P(Sheets, FactorSums, ::testing::ValuesIn(sumCases()),
                         [](const auto& info) { return info.param.name; });

TEST_F(Scoring, AskForTheCodeAndRefuseAnEmptyOne) {
    folder.addExaminee(QStringLiteral("S1"));
    FrmkLID& w = load();
    // No input is queued, so the prompt returns as cancelled; there is exactly one prompt, then
    // the kNoCode message, and Text5 stays empty.
    w.Command1->click(); // cancelled
    ASSERT_EQ(modal.count(ScriptedModal::Call::Kind::Input), 1);
    EXPECT_EQ(modal.calls[0].text, texts::kInputPrompt);
    EXPECT_EQ(modal.calls[0].title, texts::kInputTitle);
    EXPECT_EQ(modal.messages(), QStringList{texts::kNoCode});
    EXPECT_EQ(w.Text5->text(), QString());
}

// An incomplete sheet is refused with the unanswered item numbers, each as a
// blank, the number and two blanks; nothing is written.
struct IncompleteCase {
    const char* name;
    std::vector<int> unanswered;
    QString list;
};

class Incomplete : public Scoring, public ::testing::WithParamInterface<IncompleteCase> {};

TEST_P(Incomplete, ListsTheUnansweredItems) {
    const IncompleteCase& c = GetParam();
    folder.addExaminee(QStringLiteral("S1"));
    Sheet sheet = allAnswers(QStringLiteral("3"));
    // A cleared answer is written as NULL by storeSheet, which is how an unanswered item looks.
    for (int item : c.unanswered) sheet[static_cast<std::size_t>(item)].clear();
    storeSheet(QStringLiteral("S1"), sheet);
    FrmkLID& w = load();
    score(w, QStringLiteral("S1"));
    ASSERT_EQ(modal.messages().size(), 1);
    const ScriptedModal::Call& box = modal.calls.back();
    // The list follows the message after two CRLF pairs.
    EXPECT_EQ(box.text, texts::kIncomplete + QStringLiteral("\r\n\r\n") + c.list);
    EXPECT_EQ(box.title, texts::kIncompleteTitle);
    EXPECT_EQ(box.style, style::kIconExclamation);
    // Five empty strings mean no factor column was written for S1.
    EXPECT_EQ(storedScores(QStringLiteral("S1")), QStringList(5, QString()));
    EXPECT_EQ(shownScores(w), QStringList(5, QString()));
    EXPECT_EQ(w.Text5->text(), QString());
    // The identity and the sheet are those of the code asked for.
    EXPECT_EQ(w.Text15->text(), QStringLiteral("S1"));
    // For the "first" case sheet[1] is empty, so this also checks that an unanswered item shows as
    // an empty box.
    EXPECT_EQ(w.Txt3[1]->text(), sheet[1]);
}

QString allFifty() {
    QString list;
    // Each item adds " i  ", so items 1 and 2 give " 1   2  ".
    for (int i = 1; i <= 50; ++i) list += QStringLiteral(" %1  ").arg(i);
    return list;
}

// The "three" case sets items 42, 3 and 17 in that order and expects " 3   17   42  ", so the list
// follows item number rather than the order the items were cleared.
INSTANTIATE_TEST_SUITE_P(Sheets, Incomplete,
                         ::testing::Values(IncompleteCase{"only_50", {50}, QStringLiteral(" 50  ")},
                                           IncompleteCase{"three", {42, 3, 17}, QStringLiteral(" 3   17   42  ")},
                                           IncompleteCase{"first", {1}, QStringLiteral(" 1  ")},
                                           IncompleteCase{"none_answered",
                                                          [] {
                                                              std::vector<int> all;
                                                              for (int i = 1; i <= 50; ++i) all.push_back(i);
                                                              return all;
                                                          }(),
                                                          allFifty()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scoring, CodeNeverRegisteredShowsNothingAndWritesNothing) {
    folder.addExaminee(QStringLiteral("S1"));
    storeSheet(QStringLiteral("S1"), allAnswers(QStringLiteral("4")));
    FrmkLID& w = load();
    EXPECT_EQ(w.Text15->text(), QStringLiteral("S1")); // the window opens on the first row
    score(w, QStringLiteral("S2"));
    EXPECT_EQ(modal.messages(), QStringList{texts::kNotFound});
    EXPECT_EQ(modal.calls.back().title, pentarix::kTimedMessageTitle);
    // A failed lookup clears the identity boxes, the grid and Text5 alike.
    EXPECT_EQ(w.Text15->text(), QString());
    EXPECT_EQ(w.Text3[3]->text(), QString());
    EXPECT_EQ(gridText(w), QString());
    EXPECT_EQ(w.Text5->text(), QString());
    EXPECT_EQ(storedScores(QStringLiteral("S1")), QStringList(5, QString()));
    // A blank around a code is not taken off: the sheet is stored without it.
    modal.clear();
    score(w, QStringLiteral(" S1"));
    EXPECT_EQ(modal.messages(), QStringList{texts::kNotFound});
}

TEST_F(Scoring, ScoringTwiceStoresTheSameScoresAgain) {
    folder.addExaminee(QStringLiteral("S1"));
    storeSheet(QStringLiteral("S1"), allAnswers(QStringLiteral("4")));
    FrmkLID& w = load();
    score(w, QStringLiteral("S1"));
    const QStringList first = storedScores(QStringLiteral("S1"));
    // Ten items of 4 per factor give 40 each.
    EXPECT_EQ(first, QStringList(5, QStringLiteral("40")));
    score(w, QStringLiteral("S1"));
    EXPECT_EQ(modal.messages(), (QStringList{texts::kScored, texts::kScored}));
    EXPECT_EQ(storedScores(QStringLiteral("S1")), first);
    // One IDE row after two scorings: scoring writes into the examinee's existing row instead of
    // adding one.
    EXPECT_EQ(folder.scalar(QStringLiteral("SELECT count(*) FROM IDE")), QStringLiteral("1"));
}

TEST_F(Scoring, AnswersRecordedAfterTheWindowOpenedAreSeen) {
    folder.addExaminee(QStringLiteral("S1"));
    FrmkLID& w = load();
    // The sheet is written after the window loaded, so the scoring has to read the answers when
    // the code is entered.
    storeSheet(QStringLiteral("S1"), allAnswers(QStringLiteral("2")));
    score(w, QStringLiteral("s1")); // Latin letter case does not matter
    EXPECT_EQ(modal.messages(), QStringList{texts::kScored});
    EXPECT_EQ(storedScores(QStringLiteral("S1")), QStringList(5, QStringLiteral("20")));
    // Text5 keeps the code as typed, in lower case, not as it is registered.
    EXPECT_EQ(w.Text5->text(), QStringLiteral("s1"));
}

TEST_F(Scoring, FailedLookupAfterAScoringKeepsThatScoring) {
    folder.addExaminee(QStringLiteral("S1"));
    folder.addExaminee(QStringLiteral("S2"));
    storeSheet(QStringLiteral("S1"), allAnswers(QStringLiteral("5")));
    Sheet incomplete = allAnswers(QStringLiteral("1"));
    // Item 7 is left unanswered, so S2 is refused as incomplete.
    incomplete[7].clear();
    storeSheet(QStringLiteral("S2"), incomplete);
    FrmkLID& w = load();
    score(w, QStringLiteral("S1"));
    score(w, QStringLiteral("S2")); // incomplete
    score(w, QStringLiteral("S9")); // not there
    // Text5 and the hidden Text20 keep S1 through both failed lookups; only the score boxes are
    // cleared.
    EXPECT_EQ(w.Text5->text(), QStringLiteral("S1"));
    // The row scored keeps its sums; they are not shown beside S9's (empty) identity.
    EXPECT_EQ(shownScores(w), QStringList(5, QString()));
    EXPECT_EQ(w.Text20->text(), QStringLiteral("S1"));
    EXPECT_EQ(storedScores(QStringLiteral("S2")), QStringList(5, QString()));
}

TEST_F(Scoring, CodeWithAnApostropheIsScored) {
    folder.addExaminee(QStringLiteral("O'N"));
    // The doubled apostrophe is the SQL literal form that storeSheet needs for the code O'N.
    storeSheet(QStringLiteral("O''N"), allAnswers(QStringLiteral("3")));
    FrmkLID& w = load();
    score(w, QStringLiteral("O'N"));
    EXPECT_EQ(modal.messages(), QStringList{texts::kScored});
    // Ten items of 3 give 30 per factor.
    EXPECT_EQ(storedScores(QStringLiteral("O''N")), QStringList(5, QStringLiteral("30")));
}

// Registered with blanks around the code, the examinee's row keeps them while
// the answer sheet does not: the sheet is found but its row is not.
TEST_F(Scoring, SheetWithoutItsExamineeRowIsNotScoredIntoNothing) {
    folder.addExaminee(QStringLiteral("S1"));
    storeSheet(QStringLiteral("S1"), allAnswers(QStringLiteral("5")));
    folder.addExaminee(QStringLiteral(" B7 "));
    storeSheet(QStringLiteral("B7"), allAnswers(QStringLiteral("4")));
    FrmkLID& w = load();
    score(w, QStringLiteral("S1"));
    // Cleared so that only the messages of the B7 scoring are checked.
    modal.clear();
    score(w, QStringLiteral("B7"));
    ASSERT_EQ(modal.messages(), QStringList{texts::kNoExamineeRow});
    EXPECT_EQ(modal.calls.back().title, texts::kIncompleteTitle);
    // The message box combines the exclamation icon with right-to-left reading.
    EXPECT_EQ(modal.calls.back().style, style::kIconExclamation | style::kRightToLeftReading);
    // Looked up with the blanks the row was registered with: nothing was written there.
    EXPECT_EQ(storedScores(QStringLiteral(" B7 ")), QStringList(5, QString()));
    EXPECT_EQ(storedScores(QStringLiteral("S1")), QStringList(5, QStringLiteral("50")));
    EXPECT_EQ(w.Text5->text(), QStringLiteral("S1"));
    EXPECT_EQ(shownScores(w), QStringList(5, QString())) << "not beside B7's sheet";
}

TEST_F(Scoring, StoreRefusingTheScoresIsReportedNotAnnouncedAsDone) {
    folder.addExaminee(QStringLiteral("S1"));
    folder.addExaminee(QStringLiteral("S2"));
    storeSheet(QStringLiteral("S1"), allAnswers(QStringLiteral("5")));
    storeSheet(QStringLiteral("S2"), allAnswers(QStringLiteral("4")));
    FrmkLID& w = load();
    score(w, QStringLiteral("S1"));
    // The trigger aborts only the update of S2's row, after S1 has already been scored.
    folder.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON IDE WHEN NEW.Code = 'S2' "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    modal.clear();
    score(w, QStringLiteral("S2"));
    ASSERT_EQ(modal.messages().size(), 1);
    // Whatever the error text is, it must not be the success message.
    EXPECT_NE(modal.messages().front(), texts::kScored);
    EXPECT_EQ(modal.calls.back().title, texts::kIncompleteTitle);
    EXPECT_EQ(storedScores(QStringLiteral("S2")), QStringList(5, QString()));
    EXPECT_EQ(w.Text5->text(), QStringLiteral("S1"));
    EXPECT_EQ(shownScores(w), QStringList(5, QString())) << "not beside S2's identity";
}

// After a scoring, every lookup that scores nobody moves the identity boxes to
// the code looked up; the score boxes never go on showing the examinee
// scored beside that other identity. The sheet still prints the one scored.
struct LookupThatScoresNobody {
    const char* name;
    const char* code;
};

class ScoresBesideTheirExaminee : public Scoring,
                                  public ::testing::WithParamInterface<LookupThatScoresNobody> {};

TEST_P(ScoresBesideTheirExaminee, NeverShowTheExamineeScoredBesideAnother) {
    folder.addExaminee(QStringLiteral("S1"));
    storeSheet(QStringLiteral("S1"), allAnswers(QStringLiteral("5")));
    folder.addExaminee(QStringLiteral("S2"));
    Sheet incomplete = allAnswers(QStringLiteral("2"));
    // Item 31 is left unanswered, so S2 is refused as incomplete.
    incomplete[31].clear();
    storeSheet(QStringLiteral("S2"), incomplete);
    folder.addExaminee(QStringLiteral(" B7 "));
    storeSheet(QStringLiteral("B7"), allAnswers(QStringLiteral("4")));
    folder.addExaminee(QStringLiteral("S3"));
    storeSheet(QStringLiteral("S3"), allAnswers(QStringLiteral("3")));
    // The trigger makes the store refuse S3's scores while its sheet is complete.
    folder.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON IDE WHEN NEW.Code = 'S3' "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    FrmkLID& w = load();
    score(w, QStringLiteral("S1"));
    ASSERT_EQ(shownScores(w), QStringList(5, QStringLiteral("50")));
    // Each parameter makes one lookup that scores nobody, right after S1 was scored.
    score(w, QString::fromUtf8(GetParam().code));
    EXPECT_NE(w.Text15->text(), QStringLiteral("S1"));
    EXPECT_EQ(shownScores(w), QStringList(5, QString()));
    // Nothing stored changed, and the examinee scored is still the one in print.
    EXPECT_EQ(storedScores(QStringLiteral("S1")), QStringList(5, QStringLiteral("50")));
    EXPECT_EQ(w.Text5->text(), QStringLiteral("S1"));
    EXPECT_EQ(w.Text20->text(), QStringLiteral("S1"));
    modal.clear();
    // Command6 prints the examinee last scored: no message, the report's Section1 labels show S1
    // and its five sums of 50, and the window's identity and score boxes return to S1.
    w.Command6->click();
    EXPECT_TRUE(modal.messages().isEmpty());
    auto& sheet = pentarix::dataR1().report();
    EXPECT_EQ(sheet.labelText(QStringLiteral("Section1"), QStringLiteral("Label15")), QStringLiteral("S1"));
    for (const char* label : {"Label23", "Label24", "Label25", "Label26", "Label27"}) {
        EXPECT_EQ(sheet.labelText(QStringLiteral("Section1"), QLatin1String(label)), QStringLiteral("50"))
            << label;
    }
    EXPECT_EQ(w.Text15->text(), QStringLiteral("S1"));
    EXPECT_EQ(shownScores(w), QStringList(5, QStringLiteral("50")));
    // The preview is closed when one was opened, so it does not outlast the test.
    if (sheet.preview()) sheet.preview()->close();
}

// The four parameters repeat, after a scoring, the failures the single tests above check on their
// own.
INSTANTIATE_TEST_SUITE_P(Lookups, ScoresBesideTheirExaminee,
                         ::testing::Values(LookupThatScoresNobody{"IncompleteSheet", "S2"},
                                           LookupThatScoresNobody{"CodeNotRegistered", "S9"},
                                           LookupThatScoresNobody{"SheetWithoutItsExamineeRow", "B7"},
                                           LookupThatScoresNobody{"StoreRefusingTheScores", "S3"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
