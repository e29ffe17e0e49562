/*
 * Exercises the examinee lookup window FrmCode against five examinees made by AppFolder, with a
 * ScriptedModal answering every message box from a queued list. Most tests open the form, drive
 * its group combo, its first- and last-name DataCombos, the code box and the delete or print
 * buttons, then read the grid's first column and the table counts. Each selector narrows the grid
 * on its own and clears the others, a deletion removes an examinee's IDE and Answer rows together,
 * and a refused deletion leaves both tables as they were. LargeLookup swaps in more rows than two
 * of the grid's reading slices, so the grid fills between window events. The fixture discards
 * every loaded form when a test ends, so each test starts with a fresh window.
 */
#include "examinees/frm_code.h"
#include "examinees/frm_code_texts.h"
#include "platform/view_models.h"
#include "shell/frm1.h"
#include "support/app_folder.h"
#include "support/scripted_modal.h"
#include "support/shots.h"
#include "support/typing.h"

using pentarix::test::typeText;

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using pentarix::FrmCode;
using pentarix::test::AppFolder;
using pentarix::test::ScriptedModal;
namespace strings = pentarix::frm_code_texts;
namespace answer = pentarix::platform::answer;

namespace {

// Tests write their expected texts as UTF-8 literals.
template <class... T>
QStringList texts(const T&... items) {
    // Expands each UTF-8 literal into a QString, so expected lists can be written as plain quoted
    // text in their displayed order.
    return QStringList{QString::fromUtf8(items)...};
}

class Lookup : public ::testing::Test {
protected:
    // Two examinees share the first name علی (1 and 3) and two share the last name احمدی (1 and
    // 4), so the name lists must keep duplicates. Groups B holds 2 and 3, and the code o'k with
    // the name O'Neil carries apostrophes into every query.
    Lookup() {
        folder.addExaminee(QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("علی"), QStringLiteral("احمدی"));
        folder.addExaminee(QStringLiteral("2"), QStringLiteral("B"), QStringLiteral("مریم"), QStringLiteral("رضایی"));
        folder.addExaminee(QStringLiteral("3"), QStringLiteral("B"), QStringLiteral("علی"), QStringLiteral("کریمی"));
        folder.addExaminee(QStringLiteral("4"), QStringLiteral("C"), QStringLiteral("سارا"), QStringLiteral("احمدی"));
        folder.addExaminee(QStringLiteral("o'k"), QStringLiteral("D"), QStringLiteral("Jo"), QStringLiteral("O'Neil"));
    }
    // Discards every form loaded during the test, so the next test's form<FrmCode>() does not
    // reuse this window or its selections.
    ~Lookup() override { pentarix::FormSlotBase::discardAll(); }

    // Returns the form instance shown, ready for clicks and typing.
    FrmCode& open() {
        FrmCode& w = pentarix::form<FrmCode>();
        w.show();
        return w;
    }
    // Reads column 0, the code, of each grid row, in the grid's own order.
    static QStringList gridCodes(FrmCode& w) {
        QStringList codes;
        auto* model = w.DataGrid1->model();
        for (int row = 0; row < model->rowCount(); ++row) codes << model->index(row, 0).data().toString();
        return codes;
    }
    // syncList is called first so the entries read are those the combo offers at this moment, not
    // an earlier list.
    static QStringList listEntries(pentarix::DataCombo* combo) {
        combo->syncList();
        QStringList entries;
        for (int row = 0; row < combo->count(); ++row) entries << combo->itemText(row);
        return entries;
    }
    // The ASSERT ends only this helper when the text is not in the list, leaving the combo
    // untouched.
    static void choose(QComboBox* combo, const QString& text) {
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        // Qt emits activated only for user choices, not for setCurrentIndex, so it is emitted by
        // hand to reach the form's handler as a real pick would.
        Q_EMIT combo->activated(index);
    }
    // Only literal table names are passed, so the name can be joined straight into the query.
    QString count(const char* table) const {
        return folder.scalar(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table));
    }

    AppFolder folder;
    ScriptedModal modal;
};

TEST_F(Lookup, OpensWithEveryExamineeAndEveryNameDuplicatesIncluded) {
    FrmCode& w = open();
    EXPECT_EQ(w.windowTitle(), strings::kCaption);
    EXPECT_EQ(w.size(), QSize(682, 537));
    // Every examinee shows before any selector is used, in the order stored.
    EXPECT_EQ(gridCodes(w), texts("1", "2", "3", "4", "o'k"));
    // The name lists keep one entry per examinee, so علی and احمدی each appear twice.
    EXPECT_EQ(listEntries(w.DataCombo6), texts("علی", "مریم", "علی", "سارا", "Jo"));
    EXPECT_EQ(listEntries(w.DataCombo1), texts("احمدی", "رضایی", "کریمی", "احمدی", "O'Neil"));
    EXPECT_EQ(w.DataGrid1->model()->headerData(2, Qt::Horizontal).toString(), strings::kColumnLName);
    EXPECT_EQ(w.DataGrid1->columnWidth(0), 61);
    EXPECT_TRUE(w.Combo3->currentText().isEmpty());
    // The grid is read-only: even its first cell is not editable.
    EXPECT_FALSE(w.DataGrid1->model()->flags(w.DataGrid1->model()->index(0, 0)) & Qt::ItemIsEditable);
    pentarix::test::saveShot(&w, QStringLiteral("lookup-all"));
}

TEST_F(Lookup, SelectorsReplaceOneAnother) {
    FrmCode& w = open();
    typeText(w.DataCombo6, QStringLiteral("علی"));
    // The typed first name alone narrows the grid to examinees 1 and 3.
    EXPECT_EQ(gridCodes(w), texts("1", "3"));

    choose(w.Combo3, QStringLiteral("B"));
    // Choosing group B replaces the first-name narrowing rather than adding to it, and empties
    // both name boxes.
    EXPECT_EQ(gridCodes(w), texts("2", "3"));
    EXPECT_TRUE(w.DataCombo6->currentText().isEmpty());
    EXPECT_TRUE(w.DataCombo1->currentText().isEmpty());
    // After a group is chosen, the last-name list holds only that group's names, here those of 2
    // and 3.
    EXPECT_EQ(listEntries(w.DataCombo1), texts("رضایی", "کریمی"));
    pentarix::test::saveShot(&w, QStringLiteral("lookup-group"));

    // A last name after a group lists everyone of that name, whatever the group.
    w.Combo3->setCurrentIndex(-1);
    // Clears the group first so that choosing A is a change the form acts on.
    choose(w.Combo3, QStringLiteral("A"));
    w.DataCombo1->syncList();
    choose(w.DataCombo1, QStringLiteral("احمدی"));
    // The last name narrows over all groups, 1 being in A and 4 in C, and the group box is
    // emptied.
    EXPECT_EQ(gridCodes(w), texts("1", "4"));
    EXPECT_TRUE(w.Combo3->currentText().isEmpty());
    EXPECT_EQ(w.DataCombo1->currentText(), QStringLiteral("احمدی"));
}

TEST_F(Lookup, TypedTextThatMatchesNothingEmptiesTheGridAndStays) {
    FrmCode& w = open();
    // A last name that matches nobody leaves the grid empty but keeps the typed text.
    typeText(w.DataCombo1, QStringLiteral("ناشناس"));
    EXPECT_TRUE(gridCodes(w).isEmpty());
    EXPECT_EQ(w.DataCombo1->currentText(), QStringLiteral("ناشناس"));
    // Re-reading the list does not wipe the unmatched text either.
    w.DataCombo1->syncList();
    EXPECT_EQ(w.DataCombo1->currentText(), QStringLiteral("ناشناس"));
    // A lower-case d selects group D, giving o'k alone, and clears the last-name box.
    typeText(w.Combo3, QStringLiteral("d"));
    EXPECT_EQ(gridCodes(w), texts("o'k"));
    EXPECT_TRUE(w.DataCombo1->currentText().isEmpty());
}

TEST_F(Lookup, NamesWithApostrophesAreFound) {
    FrmCode& w = open();
    // The apostrophe in the typed name must reach the query as part of the text.
    typeText(w.DataCombo1, QStringLiteral("O'Neil"));
    EXPECT_EQ(gridCodes(w), texts("o'k"));
}

TEST_F(Lookup, DeletingRemovesBothRowsAndListsTheRest) {
    FrmCode& w = open();
    // Group B is chosen before deleting, so the checks below show what a deletion does to that
    // selection.
    choose(w.Combo3, QStringLiteral("B"));
    typeText(w.Text5, QStringLiteral("2"));
    modal.messageAnswers = {answer::kYes};
    w.Command2->click();
    // The question first, then the confirmation; Yes was queued for the question.
    ASSERT_EQ(modal.messages(), (QStringList{strings::kQuestion, strings::kDeleted}));
    EXPECT_EQ(modal.calls[0].style, 4);
    EXPECT_TRUE(modal.calls[0].title.isEmpty()) << "the application's title";
    // The code box is emptied and given focus, ready for the next code.
    EXPECT_TRUE(w.Text5->text().isEmpty());
    EXPECT_EQ(w.focusWidget(), w.Text5);
    // After a deletion the grid lists everyone left, not only group B, though the group box still
    // shows B.
    EXPECT_EQ(gridCodes(w), texts("1", "3", "4", "o'k"));
    EXPECT_EQ(w.Combo3->currentText(), QStringLiteral("B"));
    // Both the IDE row and the Answer row of code 2 are gone.
    EXPECT_EQ(folder.scalar(QStringLiteral("SELECT count(*) FROM IDE WHERE Code = '2'")), QStringLiteral("0"));
    EXPECT_EQ(folder.scalar(QStringLiteral("SELECT count(*) FROM Answer WHERE Code = '2'")), QStringLiteral("0"));
    EXPECT_EQ(count("IDE"), QStringLiteral("4"));
}

// One refused case: the code in the box, the answer queued for a question if one comes, and the
// exact boxes expected.
struct RefusedDeletion {
    const char* name;
    QString code;
    int answerToQuestion;
    QStringList messages;
};

class LookupRefusal : public Lookup, public ::testing::WithParamInterface<RefusedDeletion> {};

TEST_P(LookupRefusal, DeletesNothing) {
    FrmCode& w = open();
    // Group B is typed first; whatever is refused, the five examinees remain in both tables.
    typeText(w.Combo3, QStringLiteral("B"));
    // setText puts the code in directly, so an empty or blank-ended code reaches the button
    // unchanged.
    w.Text5->setText(GetParam().code);
    modal.messageAnswers = {GetParam().answerToQuestion};
    w.Command2->click();
    EXPECT_EQ(modal.messages(), GetParam().messages);
    EXPECT_EQ(w.Text5->text(), GetParam().code);
    EXPECT_EQ(count("IDE"), QStringLiteral("5"));
    EXPECT_EQ(count("Answer"), QStringLiteral("5"));
    // Only after a No is the grid checked to still list all five.
    if (GetParam().answerToQuestion == answer::kNo) {
        EXPECT_EQ(gridCodes(w).size(), 5);
    }
}

// An empty code gets only kNoCode; 99 is not found; "2 " is not found either, its trailing blank
// not being trimmed; and a No leaves the question as the only box.
INSTANTIATE_TEST_SUITE_P(
    Cases, LookupRefusal,
    ::testing::Values(RefusedDeletion{"empty_code", QString(), answer::kYes, {strings::kNoCode}},
                      RefusedDeletion{"unknown_code", QStringLiteral("99"), answer::kYes, {strings::kNotFound}},
                      RefusedDeletion{"code_with_blank", QStringLiteral("2 "), answer::kYes, {strings::kNotFound}},
                      RefusedDeletion{"answered_no", QStringLiteral("3"), answer::kNo, {strings::kQuestion}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lookup, CodesWithApostrophesOrSurroundingBlanksLoseBothRows) {
    // A sixth examinee whose code carries a blank on both sides; the deletion must match it
    // exactly as stored.
    folder.addExaminee(QStringLiteral(" 77 "));
    FrmCode& w = open();
    for (const QString& code : {QStringLiteral("o'k"), QStringLiteral(" 77 ")}) {
        // Each deletion starts with no recorded calls, so its own two boxes can be compared.
        modal.clear();
        w.Text5->setText(code);
        modal.messageAnswers = {answer::kYes};
        w.Command2->click();
        EXPECT_EQ(modal.messages(), (QStringList{strings::kQuestion, strings::kDeleted})) << code.toStdString();
    }
    // From six rows in each table, the two deletions leave four.
    EXPECT_EQ(count("IDE"), QStringLiteral("4"));
    EXPECT_EQ(count("Answer"), QStringLiteral("4"));
}

TEST_F(Lookup, ExamineeWithoutAnswerSheetIsDeletedAndTheFailureShown) {
    // Examinee 4 now has an IDE row and no Answer row.
    folder.exec(QStringLiteral("DELETE FROM Answer WHERE Code = '4'"));
    FrmCode& w = open();
    w.Text5->setText(QStringLiteral("4"));
    modal.messageAnswers = {answer::kYes};
    w.Command2->click();
    // Two calls: the question, then an error box with the error title rather than the usual
    // confirmation.
    ASSERT_EQ(modal.calls.size(), 2u);
    EXPECT_EQ(modal.calls[1].title, strings::kErrorTitle);
    EXPECT_EQ(modal.calls[1].style, 1048624);
    EXPECT_FALSE(modal.calls[1].text.isEmpty());
    // The IDE row goes even though the Answer removal failed.
    EXPECT_EQ(folder.scalar(QStringLiteral("SELECT count(*) FROM IDE WHERE Code = '4'")), QStringLiteral("0"));
}

TEST_F(Lookup, PrintByGroupNeedsAGroup) {
    FrmCode& w = open();
    // Printing by group with no group chosen shows kNoGroup.
    w.Command1->click();
    EXPECT_EQ(modal.messages(), QStringList{strings::kNoGroup});
    // A first name is not a group: the same box comes again.
    typeText(w.DataCombo6, QStringLiteral("علی"));
    modal.clear();
    w.Command1->click();
    EXPECT_EQ(modal.messages(), QStringList{strings::kNoGroup});
}

TEST_F(Lookup, PrintByGroupListsExactlyTheGroupAfterADeletion) {
    FrmCode& w = open();
    choose(w.Combo3, QStringLiteral("B"));
    w.Text5->setText(QStringLiteral("1"));
    modal.messageAnswers = {answer::kYes};
    // Deleting 1, which is in group A, while group B is chosen.
    w.Command2->click();
    // The grid lists the four left, whatever the chosen group.
    EXPECT_EQ(gridCodes(w).size(), 4);
    w.Command1->click();
    // Printing by group narrows the grid back to exactly group B.
    EXPECT_EQ(gridCodes(w), texts("2", "3"));
}

TEST_F(Lookup, MainWindowHidesWhileTheLookupIsOpen) {
    pentarix::Frm1& main = pentarix::form<pentarix::Frm1>();
    main.show();
    // Command4 on the main window opens the lookup and hides the main window.
    main.Command4->click();
    ASSERT_TRUE(pentarix::isLoaded<FrmCode>());
    FrmCode& w = pentarix::form<FrmCode>();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(main.isVisible());
    // Command6 closes and unloads the lookup, and the main window shows again.
    w.Command6->click();
    EXPECT_FALSE(pentarix::isLoaded<FrmCode>());
    EXPECT_TRUE(pentarix::form<pentarix::Frm1>().isVisible());
}

TEST_F(Lookup, RowsStoredElsewhereAppearOnlyAfterARefresh) {
    FrmCode& w = open();
    // Added straight into the database, behind the open form's back.
    folder.addExaminee(QStringLiteral("new"));
    EXPECT_EQ(gridCodes(w).size(), 5);
    // Refresh on Adodc2 reads the table again; before it the grid keeps its five rows.
    w.Adodc2->Refresh();
    EXPECT_EQ(gridCodes(w).size(), 6);
}

// The file refuses the answer sheet's removal after the examinee's row went.
TEST_F(Lookup, ASecondRemovalRefusedKeepsBothRows) {
    // The trigger aborts any deletion from Answer; the deletion of the IDE row must then be undone
    // as well.
    folder.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON Answer BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"));
    FrmCode& w = open();
    w.Text5->setText(QStringLiteral("2"));
    modal.messageAnswers = {answer::kYes};
    // Code 2, Yes queued; the second call must be the error box.
    w.Command2->click();
    ASSERT_EQ(modal.calls.size(), 2u);
    EXPECT_EQ(modal.calls[1].title, strings::kErrorTitle);
    EXPECT_EQ(count("IDE"), QStringLiteral("5"));
    EXPECT_EQ(count("Answer"), QStringLiteral("5"));
    EXPECT_EQ(gridCodes(w).size(), 5);

    // With the trigger gone, the same code, still in the box, is deleted at the second try.
    folder.exec(QStringLiteral("DROP TRIGGER refuse"));
    modal.clear();
    modal.messageAnswers = {answer::kYes};
    // The code box kept 2 after the failure, so the button is pressed again without retyping.
    w.Command2->click();
    EXPECT_EQ(modal.messages(), (QStringList{strings::kQuestion, strings::kDeleted}));
    EXPECT_EQ(folder.scalar(QStringLiteral("SELECT count(*) FROM IDE WHERE Code = '2'")), QStringLiteral("0"));
    EXPECT_EQ(folder.scalar(QStringLiteral("SELECT count(*) FROM Answer WHERE Code = '2'")), QStringLiteral("0"));
}

// Names stored with Arabic letter forms (older text, another keyboard) are
// found by the same names typed on a Persian keyboard, in both name lists.
TEST_F(Lookup, NamesTypedOnAPersianKeyboardFindTheirArabicLetterForms) {
    // k1's names differ from 3's only in their letter forms; k2 has the last name typed below and
    // a first name stored in another letter form.
    folder.addExaminee(QStringLiteral("k1"), QStringLiteral("E"), QStringLiteral("علي"),
                       QStringLiteral("كريمي"));
    folder.addExaminee(QStringLiteral("k2"), QStringLiteral("F"), QStringLiteral("مصطفى"),
                       QStringLiteral("کریمی"));
    FrmCode& w = open();
    typeText(w.DataCombo6, QStringLiteral("علی"));
    // The typed first name matches 1 and 3 as typed and k1 in its stored form.
    EXPECT_EQ(gridCodes(w), texts("1", "3", "k1"));
    typeText(w.DataCombo1, QStringLiteral("کریمی"));
    // The typed last name matches 3, k2 as typed and k1 in its stored form, and clears the
    // first-name box.
    EXPECT_EQ(gridCodes(w), texts("3", "k1", "k2"));
    EXPECT_TRUE(w.DataCombo6->currentText().isEmpty());
    // The list offers the names as they are stored.
    EXPECT_EQ(listEntries(w.DataCombo1), texts("کریمی", "كريمي", "کریمی"));
    // Empties the last-name box before the first name is typed.
    w.DataCombo1->clearQuietly();
    // The typed first name finds k2 by its stored letter form.
    typeText(w.DataCombo6, QStringLiteral("مصطفی"));
    EXPECT_EQ(gridCodes(w), texts("k2"));
}

// The deletion question keeps its words; beneath them it names the examinee
// that would go, so that a mistyped code is seen before Yes.
struct DeletionNamed {
    const char* name;
    const char* code;
    const char* firstName;
    const char* lastName;
};

class DeletionQuestion : public Lookup, public ::testing::WithParamInterface<DeletionNamed> {};

TEST_P(DeletionQuestion, NamesTheExamineeThatWouldGo) {
    FrmCode& w = open();
    w.Text5->setText(QString::fromUtf8(GetParam().code));
    // No answer is queued, so the question is answered No and nothing is deleted.
    w.Command2->click(); // No
    ASSERT_EQ(modal.count(ScriptedModal::Call::Kind::Message), 1);
    const ScriptedModal::Call& question = modal.calls.front();
    EXPECT_EQ(question.text, strings::kQuestion);
    EXPECT_EQ(question.style, 4);
    // The detail under the question must carry the code and both names of that examinee.
    for (const char* part : {GetParam().code, GetParam().firstName, GetParam().lastName}) {
        EXPECT_TRUE(question.detail.contains(QString::fromUtf8(part)))
            << part << " in " << question.detail.toStdString();
    }
    // مریم is examinee 2's first name; the detail must name only the examinee asked about.
    EXPECT_FALSE(question.detail.contains(QStringLiteral("مریم"))) << "only the examinee asked about";
    EXPECT_EQ(count("IDE"), QStringLiteral("5"));
}

INSTANTIATE_TEST_SUITE_P(Examinees, DeletionQuestion,
                         ::testing::Values(DeletionNamed{"PersianName", "3", "علی", "کریمی"},
                                           DeletionNamed{"LatinNameAndApostrophe", "o'k", "Jo", "O'Neil"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A click on a row of the grid puts that examinee's code in the code box.
TEST_F(Lookup, ClickingARowPutsItsCodeInTheCodeBox) {
    FrmCode& w = open();
    typeText(w.DataCombo1, QStringLiteral("احمدی"));
    ASSERT_EQ(gridCodes(w), texts("1", "4"));
    // Row 1 is examinee 4 once the last name narrows the grid to 1 and 4; column 2 is the last
    // name.
    w.DataGrid1->scrollTo(w.DataGrid1->model()->index(1, 2));
    const QRect cell = w.DataGrid1->visualRect(w.DataGrid1->model()->index(1, 2));
    // The click lands on the last-name cell, yet the code of that row goes into the code box.
    QTest::mouseClick(w.DataGrid1->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(w.Text5->text(), QStringLiteral("4"));
    modal.messageAnswers = {answer::kYes};
    w.Command2->click();
    EXPECT_EQ(modal.messages(), (QStringList{strings::kQuestion, strings::kDeleted}));
    EXPECT_EQ(folder.scalar(QStringLiteral("SELECT count(*) FROM IDE WHERE Code = '4'")),
              QStringLiteral("0"));
}

// A clinic larger than one slice of the grid's reading: the window shows at
// once and the grid fills between window events.
class LargeLookup : public Lookup {
protected:
    // Two whole slices and 100 more rows, so at least three reads are needed and the last is
    // partial.
    static constexpr int kRows = 2 * pentarix::RecordViewTableModel::kSliceRows + 100;
    LargeLookup() {
        // The fixture's five examinees are removed and replaced by the generated rows.
        folder.exec(QStringLiteral("DELETE FROM IDE"));
        folder.exec(QStringLiteral("INSERT INTO IDE (Code, FName, LName, \"Group\") "
                                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                   "SELECT 'L' || i, CASE i % 3 WHEN 0 THEN 'علی' WHEN 1 THEN 'مریم' ELSE 'سارا' END, "
                                   "CASE i % 7 WHEN 0 THEN 'احمدی' ELSE 'رضایی' END, 'A' FROM n")
                        .arg(kRows));
    }
    // Codes Lfrom through Lto, leaving out Lskipped; its default of 0 leaves nothing out, the
    // codes starting at 1.
    static QStringList codes(int from, int to, int skipped = 0) {
        QStringList out;
        for (int i = from; i <= to; ++i) {
            if (i != skipped) out << QStringLiteral("L%1").arg(i);
        }
        return out;
    }
    static void letTheGridFill(FrmCode& w) {
        // Up to 10000 passes of the event loop, ending early once every row has been read.
        for (int round = 0; round < 10000 && !w.DataGrid1Rows->isFilled(); ++round) QCoreApplication::processEvents();
        ASSERT_TRUE(w.DataGrid1Rows->isFilled());
    }
};

TEST_F(LargeLookup, ShowsEveryRowAtOnceAndFillsThemInOrderBetweenWindowEvents) {
    FrmCode& w = open();
    auto* model = w.DataGrid1->model();
    // The row count is known as soon as the window shows, before the rows themselves are read.
    ASSERT_EQ(model->rowCount(), kRows);
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("L1"));
    // isFilled false right after showing means the rows are still being read.
    EXPECT_FALSE(w.DataGrid1Rows->isFilled()) << "the whole table was read before the window showed";
    // A row not yet read shows as an empty value.
    EXPECT_EQ(model->index(kRows - 1, 0).data().toString(), QString()) << "a row still to come is drawn empty";
    letTheGridFill(w);
    EXPECT_EQ(gridCodes(w), codes(1, kRows));
    const QStringList names = listEntries(w.DataCombo1);
    ASSERT_EQ(names.size(), kRows);
    // names[6] is L7, the first row with i % 7 == 0, so it has the last name احمدی.
    EXPECT_EQ(names[6], QStringLiteral("احمدی"));
    // The last row is i = kRows; its last name depends on whether kRows divides by 7.
    EXPECT_EQ(names[kRows - 1], kRows % 7 == 0 ? QStringLiteral("احمدی") : QStringLiteral("رضایی"));
}

TEST_F(LargeLookup, ANarrowingWhileTheGridFillsShowsExactlyTheMatchingRows) {
    FrmCode& w = open();
    ASSERT_FALSE(w.DataGrid1Rows->isFilled());
    // Setting the edit text narrows at once, even while rows are still being read.
    w.DataCombo1->setEditText(QStringLiteral("احمدی"));
    QStringList expected;
    // Every seventh row, L7, L14 and so on, has the last name احمدی.
    for (int i = 7; i <= kRows; i += 7) expected << QStringLiteral("L%1").arg(i);
    EXPECT_EQ(gridCodes(w), expected);
    letTheGridFill(w);
    EXPECT_EQ(gridCodes(w), expected);
    // Clears the last name, then chooses group A, the group of every generated row, so all rows
    // return.
    w.DataCombo1->setEditText(QString());
    choose(w.Combo3, QStringLiteral("A"));
    letTheGridFill(w);
    EXPECT_EQ(gridCodes(w), codes(1, kRows));
}

TEST_F(LargeLookup, ADeletionWhileTheGridFillsLeavesEveryOtherRowInOrder) {
    FrmCode& w = open();
    ASSERT_FALSE(w.DataGrid1Rows->isFilled());
    // Near the end of the table, in a part not yet read when the deletion runs.
    const int victim = kRows - 5;
    // The generated rows were inserted into IDE alone; this Answer row lets the deletion end with
    // the plain confirmation rather than the error box.
    folder.exec(QStringLiteral("INSERT INTO Answer (Code) VALUES ('L%1')").arg(victim));
    typeText(w.Text5, QStringLiteral("L%1").arg(victim));
    modal.messageAnswers = {answer::kYes};
    w.Command2->click();
    ASSERT_EQ(modal.messages(), (QStringList{strings::kQuestion, strings::kDeleted}));
    // The row count drops by one at once, before the reading completes.
    EXPECT_EQ(w.DataGrid1->model()->rowCount(), kRows - 1);
    letTheGridFill(w);
    EXPECT_EQ(gridCodes(w), codes(1, kRows, victim));
}

// An operator who leaves the window before its grid is filled is told
// nothing: the grid stops reading the rows of a view that closed.
TEST_F(LargeLookup, LeavingWhileTheGridFillsShowsNoBox) {
    FrmCode& w = open();
    ASSERT_FALSE(w.DataGrid1Rows->isFilled());
    // Command6 leaves the window while the rows are still being read.
    w.Command6->click();
    // Gives the remaining reads their chance to run; none of them may raise a box.
    for (int round = 0; round < 200; ++round) QCoreApplication::processEvents();
    EXPECT_EQ(modal.messages(), QStringList());
}

} // namespace
