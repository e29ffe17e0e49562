/*
 * Exercises RecordView, a view over one table of the store's file at DataStore::defaultPath(), by
 * opening views in a fresh AppFolder, moving, filtering, editing and saving through them, then
 * checking both what the view shows and what the file holds through folder.scalar. Edits stay
 * pending in the view until Save or Update writes them, and Refresh drops them and rereads. Views
 * of one table keep separate copies, so a write through one reaches another only when that one
 * refreshes. Filters take a Field='value' condition, and refusals surface as DataError carrying a
 * kind.
 */
#include "data/data_error.h"
#include "data/data_store.h"
#include "data/record_view.h"
#include "support/app_folder.h"

#include <gtest/gtest.h>

#include <memory>

using pentarix::DataError;
using pentarix::DataStore;
using pentarix::RecordView;
using pentarix::test::AppFolder;

namespace {

// Each test gets its own AppFolder, which adds rows and queries the file directly; view() opens a
// new RecordView on every call, so two calls give two independent views of the same table.
class RecordViewTest : public ::testing::Test {
protected:
    std::unique_ptr<RecordView> view(const QString& table) {
        return std::make_unique<RecordView>(DataStore::defaultPath(), table);
    }
    AppFolder folder;
};

// Listener that only counts: moved for each viewMoved, fields for each fieldChanged; the filter
// test compares moved with the moves it caused.
struct Recorder : pentarix::ViewListener {
    int moved = 0;
    int fields = 0;
    void viewMoved(RecordView&) override { ++moved; }
    void fieldChanged(RecordView&, int) override { ++fields; }
};

// An empty table leaves the view with no current row: BOF is true, and currentText returns an
// empty string rather than throwing. AddNew makes a blank pending row that counts in RecordCount
// and becomes current; Refresh discards it without writing, so IDE still holds 0 rows.
TEST_F(RecordViewTest, EmptyTableOpensWithoutCurrentRowAndAddNewCountsThePendingRow) {
    auto ide = view(QStringLiteral("IDE"));
    EXPECT_EQ(ide->RecordCount(), 0);
    EXPECT_TRUE(ide->BOF());
    EXPECT_EQ(ide->currentText(ide->columnIndex(QStringLiteral("Code"))), QString());

    ide->AddNew();
    EXPECT_EQ(ide->RecordCount(), 1);
    EXPECT_FALSE(ide->BOF());
    EXPECT_TRUE(ide->hasPendingChange());
    EXPECT_EQ(ide->Fields(QStringLiteral("Code")), QString());

    ide->Refresh();
    EXPECT_EQ(ide->RecordCount(), 0);
    EXPECT_FALSE(ide->hasPendingChange());
    EXPECT_EQ(folder.scalar(QStringLiteral("SELECT count(*) FROM IDE")), QStringLiteral("0"));
}

// Theme and QU come filled in the delivered file: one settings row whose TH lies in 1..11, and 50
// items. The journal check expects SQLite's rollback journal in delete mode, not a write-ahead
// log.
TEST_F(RecordViewTest, DeliveredTablesHoldTheSettingsRowAndFiftyItems) {
    auto theme = view(QStringLiteral("Theme"));
    auto qu = view(QStringLiteral("QU"));
    EXPECT_EQ(theme->RecordCount(), 1);
    EXPECT_FALSE(theme->Fields(QStringLiteral("Name")).isEmpty());
    EXPECT_FALSE(theme->Fields(QStringLiteral("Adress")).isEmpty());
    const int th = theme->Fields(QStringLiteral("TH")).toInt();
    EXPECT_GE(th, 1);
    EXPECT_LE(th, 11);
    ASSERT_EQ(qu->RecordCount(), 50);
    for (int i = 0; i < 50; ++i) {
        // text(row, column) reads any row without moving; item i sits at row i-1, so row 0 holds
        // ID 1 and row 49 holds ID 50.
        EXPECT_EQ(qu->text(i, qu->columnIndex(QStringLiteral("ID"))), QString::number(i + 1));
        EXPECT_FALSE(qu->text(i, qu->columnIndex(QStringLiteral("QU"))).trimmed().isEmpty());
    }
    EXPECT_EQ(folder.scalar(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("delete"));
}

// reader is opened before the write and keeps its empty copy until Refresh; after that, Fields
// matches the name without regard to case, so 'code' finds the Code column.
TEST_F(RecordViewTest, SavedRowStaysInvisibleToAnotherViewUntilItRefreshes) {
    auto writer = view(QStringLiteral("IDE"));
    auto reader = view(QStringLiteral("IDE"));
    writer->AddNew();
    writer->setField(QStringLiteral("Code"), QStringLiteral("k1"));
    writer->setField(QStringLiteral("Group"), QStringLiteral("B"));
    writer->Save();
    EXPECT_FALSE(writer->hasPendingChange());

    EXPECT_EQ(reader->RecordCount(), 0);
    reader->Refresh();
    ASSERT_EQ(reader->RecordCount(), 1);
    EXPECT_EQ(reader->Fields(QStringLiteral("code")), QStringLiteral("k1"));
    EXPECT_EQ(reader->Fields(QStringLiteral("Group")), QStringLiteral("B"));
}

// A view that has not read its rows, narrowed after this process changed the
// table, shows the rows as they were at its version, whichever way it reads
// them: a row renamed since still matches its old name, a row added since is
// not there.
TEST_F(RecordViewTest, FilterOfAViewOlderThanItsTableShowsTheRowsOfItsVersion) {
    // After these rows the writer renames code 1 to another last name and adds code 4 under the
    // shared one, so the file holds the shared name on 3 and 4, while older's version holds it on
    // 1 and 3.
    folder.addExaminee(QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("علی"), QStringLiteral("احمدی"));
    folder.addExaminee(QStringLiteral("2"), QStringLiteral("A"), QStringLiteral("مریم"), QStringLiteral("رضایی"));
    folder.addExaminee(QStringLiteral("3"), QStringLiteral("B"), QStringLiteral("سارا"), QStringLiteral("احمدی"));
    auto older = view(QStringLiteral("IDE"));
    auto writer = view(QStringLiteral("IDE"));
    // Filter also moves to the first match, so the setField below edits the row with code 1
    // without a separate move.
    writer->Filter(QStringLiteral("Code='1'"));
    writer->setField(QStringLiteral("LName"), QStringLiteral("کریمی"));
    writer->Save();
    // Refresh clears the filter before AddNew, so the new row joins the whole table rather than a
    // narrowed view.
    writer->Refresh();
    writer->AddNew();
    writer->setField(QStringLiteral("Code"), QStringLiteral("4"));
    writer->setField(QStringLiteral("LName"), QStringLiteral("احمدی"));
    writer->Save();
    // Collects the Code of each visible row in order, through text(), which needs no current row.
    const auto codes = [&](RecordView& v) {
        QStringList out;
        for (int row = 0; row < v.RecordCount(); ++row) out << v.text(row, v.columnIndex(QStringLiteral("Code")));
        return out;
    };
    older->Filter(QStringLiteral("LName='احمدی'"));
    EXPECT_EQ(codes(*older), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    older->Filter(QStringLiteral("LName='کریمی'"));
    EXPECT_TRUE(codes(*older).isEmpty());
    // Refresh brings older up to the file's version: row 1 drops out of the shared name and row 4
    // appears after row 3, in row order.
    older->Refresh();
    older->Filter(QStringLiteral("LName='احمدی'"));
    EXPECT_EQ(codes(*older), (QStringList{QStringLiteral("3"), QStringLiteral("4")}));
}

// Code uniqueness ignores Latin letter case, so 'a7' collides with the stored 'A7'. Update throws
// DuplicateCode, the file keeps its single row with its first name unchanged, and the view keeps
// the pending row with its edits; correcting only the code and saving then stores that same row.
TEST_F(RecordViewTest, DuplicateCodeIsRefusedAndTheChangeStaysPending) {
    folder.addExaminee(QStringLiteral("A7"));
    auto ide = view(QStringLiteral("IDE"));
    ide->AddNew();
    ide->setField(QStringLiteral("Code"), QStringLiteral("a7")); // letter case does not make a new code
    ide->setField(QStringLiteral("FName"), QStringLiteral("دوم"));
    try {
        ide->Update();
        FAIL() << "duplicate stored";
    } catch (const DataError& e) {
        EXPECT_EQ(e.kind(), DataError::Kind::DuplicateCode);
    }
    EXPECT_TRUE(ide->hasPendingChange());
    EXPECT_EQ(ide->Fields(QStringLiteral("FName")), QStringLiteral("دوم"));
    EXPECT_EQ(folder.scalar(QStringLiteral("SELECT count(*) FROM IDE")), QStringLiteral("1"));
    EXPECT_EQ(folder.scalar(QStringLiteral("SELECT FName FROM IDE")), QStringLiteral("علی"));

    // Correcting the code stores the same pending row.
    ide->setField(QStringLiteral("Code"), QStringLiteral("A8"));
    ide->Save();
    EXPECT_EQ(folder.scalar(QStringLiteral("SELECT count(*) FROM IDE")), QStringLiteral("2"));
}

// Codes are stored and compared as typed, blanks included: '5', ' 5', '5 ' and a code of two
// blanks save as four rows, and a filter for ' 5' finds only that one, while the field name in the
// filter matches in any case.
TEST_F(RecordViewTest, CodesDifferingOnlyInSurroundingBlanksAreDistinct) {
    auto ide = view(QStringLiteral("IDE"));
    for (const QString& code : {QStringLiteral("5"), QStringLiteral(" 5"), QStringLiteral("5 "), QStringLiteral("  ")}) {
        ide->AddNew();
        ide->setField(QStringLiteral("Code"), code);
        // The code is streamed into the failure message so a throw names which code caused it.
        EXPECT_NO_THROW(ide->Save()) << code.toStdString();
    }
    EXPECT_EQ(folder.scalar(QStringLiteral("SELECT count(*) FROM IDE")), QStringLiteral("4"));
    ide->Filter(QStringLiteral("code=' 5'"));
    ASSERT_EQ(ide->RecordCount(), 1);
    EXPECT_EQ(ide->Fields(QStringLiteral("Code")), QStringLiteral(" 5"));
}

// One filter run on one table: name becomes the case's suffix, expected is the row count it must
// leave.
struct FilterCase {
    const char* name;
    QString filter;
    int expected;
};

class RecordViewFilterTest : public RecordViewTest, public ::testing::WithParamInterface<FilterCase> {};

// Rows: a1 in group A, a2 and x'1 in group B; two share a first name, two share a last name, and
// an apostrophe sits in one last name and one code. A filter beginning with ID= goes to the
// 50-item QU view, any other to IDE, and BOF must be true exactly when nothing matched.
TEST_P(RecordViewFilterTest, MatchesRowsOfItsOwnCopy) {
    folder.addExaminee(QStringLiteral("a1"), QStringLiteral("A"), QStringLiteral("مریم"), QStringLiteral("احمدی"));
    folder.addExaminee(QStringLiteral("a2"), QStringLiteral("B"), QStringLiteral("مریم"), QStringLiteral("O'Neil"));
    folder.addExaminee(QStringLiteral("x'1"), QStringLiteral("B"), QStringLiteral("سارا"), QStringLiteral("احمدی"));
    auto ide = view(QStringLiteral("IDE"));
    auto qu = view(QStringLiteral("QU"));
    // The table is picked from the filter text, so a case reaches QU just by naming ID.
    RecordView& target = QString(GetParam().filter).startsWith(QLatin1String("ID=")) ? *qu : *ide;
    target.Filter(GetParam().filter);
    EXPECT_EQ(target.RecordCount(), GetParam().expected);
    EXPECT_EQ(target.BOF(), GetParam().expected == 0);
}

// The field name and the Latin letters of a value match in any case; a quote inside the value
// needs no doubling, the last quote closing it; a trailing blank is part of the value; ID compares
// as a number, so '07' finds item 7, while '51' and 'x' find nothing.
INSTANTIATE_TEST_SUITE_P(
    Filters, RecordViewFilterTest,
    ::testing::Values(FilterCase{"code_any_case", QStringLiteral("CODE='a1'"), 1},
                      FilterCase{"value_ignores_latin_case", QStringLiteral("code='A2'"), 1},
                      FilterCase{"group", QStringLiteral("Group='B'"), 2},
                      FilterCase{"persian_name", QStringLiteral("FName='مریم'"), 2},
                      FilterCase{"same_last_name", QStringLiteral("LName='احمدی'"), 2},
                      FilterCase{"apostrophe_in_value", QStringLiteral("LName='O'Neil'"), 1},
                      FilterCase{"apostrophe_in_code", QStringLiteral("Code='x'1'"), 1},
                      FilterCase{"no_match", QStringLiteral("Code='zz'"), 0},
                      FilterCase{"blank_is_content", QStringLiteral("Code='a1 '"), 0},
                      FilterCase{"item_number", QStringLiteral("ID='7'"), 1},
                      FilterCase{"item_number_leading_zero", QStringLiteral("ID='07'"), 1},
                      FilterCase{"item_beyond_range", QStringLiteral("ID='51'"), 0},
                      FilterCase{"item_not_a_number", QStringLiteral("ID='x'"), 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A name typed on a Persian keyboard and the same name stored with the
// Arabic forms of its letters (or the other way round) are one name; what
// else tells two texts apart still does, and codes compare as their
// uniqueness does. Each case is checked through a view that asks the file
// and through one that has read its rows.
struct NameFormCase {
    // name labels the case, field is the IDE column, stored is the text put in the file, typed is
    // the text in the filter, and same tells whether the filter must find the row.
    const char* name;
    const char* field;
    const char* stored;
    const char* typed;
    bool same;
};

class NameForms : public RecordViewTest, public ::testing::WithParamInterface<NameFormCase> {};

// A second row with code other and different names gives each filter a row it must not match, so a
// count of 1 means exactly the row under test matched. Each case runs on a new view twice: once
// filtering straight against the file, once after readRows() has loaded the copy, so both paths
// must fold the same letter forms.
TEST_P(NameForms, AreOneNameInEveryFilter) {
    const NameFormCase& c = GetParam();
    const QString field = QString::fromUtf8(c.field);
    const QString stored = QString::fromUtf8(c.stored);
    // A Code case stores only the code; FName and LName cases get code n1 and group A, with the
    // name not under test left at addExaminee's default or a fixed first name.
    if (field == QLatin1String("Code")) {
        folder.addExaminee(stored);
    } else if (field == QLatin1String("FName")) {
        folder.addExaminee(QStringLiteral("n1"), QStringLiteral("A"), stored);
    } else {
        folder.addExaminee(QStringLiteral("n1"), QStringLiteral("A"), QStringLiteral("علی"), stored);
    }
    folder.addExaminee(QStringLiteral("other"), QStringLiteral("A"), QStringLiteral("سارا"),
                       QStringLiteral("احمدی"));
    // Builds Field='typed' as a caller would write it; no quote escaping is needed, as the filter
    // cases show.
    const QString filter = field + QStringLiteral("='") + QString::fromUtf8(c.typed) + QLatin1Char('\'');
    for (const bool readFirst : {false, true}) {
        SCOPED_TRACE(readFirst ? "rows read" : "asks the file");
        auto ide = view(QStringLiteral("IDE"));
        if (readFirst) ide->readRows();
        ide->Filter(filter);
        EXPECT_EQ(ide->RecordCount(), c.same ? 1 : 0);
        // hasCurrentRow guards Fields, which throws with no current row; a match must show the
        // stored spelling, not the typed one.
        if (c.same && ide->hasCurrentRow()) {
            EXPECT_EQ(ide->Fields(field), stored) << "shown as stored";
        }
    }
}

// The true cases cover letter forms folded together, the tatweel, both encodings of heh with yeh
// above, Arabic-Indic digits and Latin case; the false cases keep teh marbuta, the zero-width
// non-joiner, blanks, prefixes and hamza significant, and a Code keeps distinct letter forms apart
// just as its uniqueness check does.
INSTANTIATE_TEST_SUITE_P(
    Filters, NameForms,
    ::testing::Values(NameFormCase{"ArabicYehFoundByPersianYeh", "FName", "علي", "علی", true},
                      NameFormCase{"PersianYehFoundByArabicYeh", "FName", "علی", "علي", true},
                      NameFormCase{"AlefMaksuraIsYeh", "FName", "مصطفى", "مصطفی", true},
                      NameFormCase{"ArabicKafFoundByPersianKaf", "LName", "كريمي", "کریمی", true},
                      NameFormCase{"MixedFormsInOneName", "LName", "کريمی", "كریمي", true},
                      NameFormCase{"TatweelIsNoLetter", "FName", "مـــريم", "مریم", true},
                      NameFormCase{"HehWithYehAboveInEitherEncoding", "LName", "زادۀ", "زادهٔ", true},
                      NameFormCase{"ArabicIndicDigitsAreTheDigits", "LName", "احمدی ٢", "احمدی ۲", true},
                      NameFormCase{"LatinCaseStillIgnored", "LName", "O'Neil", "o'neil", true},
                      NameFormCase{"TehMarbutaIsNotHeh", "FName", "فاطمة", "فاطمه", false},
                      NameFormCase{"ZeroWidthNonJoinerStillCounts", "LName", "نیک‌نام", "نیکنام",
                                   false},
                      NameFormCase{"BlankStillCounts", "FName", "علی ", "علی", false},
                      NameFormCase{"BeginningOfANameIsNotTheName", "FName", "علیرضا", "علی", false},
                      NameFormCase{"HamzaStillCounts", "LName", "رئیسی", "رییسی", false},
                      NameFormCase{"CodeComparesAsItsUniqueness", "Code", "كد1", "کد1", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Filter on group C lands on code 2, the first of the two C rows; a filter with no match leaves no
// current row, so Fields throws DataError. Refresh clears the filter and returns to code 1; the
// test expects three viewMoved notifications for these three calls.
TEST_F(RecordViewTest, FilterMovesToFirstMatchAndRefreshShowsAllAgain) {
    folder.addExaminee(QStringLiteral("1"), QStringLiteral("A"));
    folder.addExaminee(QStringLiteral("2"), QStringLiteral("C"));
    folder.addExaminee(QStringLiteral("3"), QStringLiteral("C"));
    auto ide = view(QStringLiteral("IDE"));
    Recorder recorder;
    ide->addListener(&recorder);

    ide->Filter(QStringLiteral("Group='C'"));
    EXPECT_EQ(ide->Fields(QStringLiteral("Code")), QStringLiteral("2"));
    ide->Filter(QStringLiteral("Group='Z'"));
    EXPECT_TRUE(ide->BOF());
    EXPECT_EQ(ide->RecordCount(), 0);
    EXPECT_THROW(ide->Fields(QStringLiteral("Code")), DataError);
    ide->Refresh();
    EXPECT_EQ(ide->RecordCount(), 3);
    EXPECT_TRUE(ide->filter().isEmpty());
    EXPECT_EQ(ide->Fields(QStringLiteral("Code")), QStringLiteral("1"));
    EXPECT_EQ(recorder.moved, 3);
    // recorder is declared after ide and so destroyed first; removing it keeps ide from holding a
    // dangling listener.
    ide->removeListener(&recorder);
}

// Each bad filter lacks something the parser needs: quotes around the value, a closing quote, a
// field name, or a known column; setField on an unknown column throws as well.
TEST_F(RecordViewTest, MalformedFiltersAndUnknownFieldsFail) {
    auto ide = view(QStringLiteral("IDE"));
    for (const QString& bad : {QStringLiteral("Code=1"), QStringLiteral("Code='1"), QStringLiteral("='1'"),
                               QStringLiteral("Nope='1'")}) {
        EXPECT_THROW(ide->Filter(bad), DataError) << bad.toStdString();
    }
    EXPECT_THROW(ide->setField(QStringLiteral("Nope"), QString()), DataError);
}

// E, A, C, ES and O are numeric columns: text is converted on saving, so ' 34 ' is stored as
// integer 34 with its blanks dropped, '2.5' as a real, and empty text as NULL, and the view then
// shows the stored form '34'. 'abc' is refused with NotNumber, the change stays pending, and O in
// the file stays NULL.
TEST_F(RecordViewTest, NumericFieldsStoreNumbersAndRefuseOtherText) {
    folder.addExaminee(QStringLiteral("s1"));
    auto ide = view(QStringLiteral("IDE"));
    // No move is made: a view that opens on a table with rows stands on its first row, here the
    // only one.
    ide->setField(QStringLiteral("E"), QStringLiteral("30"));
    ide->setField(QStringLiteral("A"), QStringLiteral(" 34 "));
    ide->setField(QStringLiteral("C"), QStringLiteral("2.5"));
    ide->setField(QStringLiteral("ES"), QString());
    ide->Save();
    EXPECT_EQ(folder.scalar(QStringLiteral("SELECT typeof(E) || ':' || E FROM IDE")), QStringLiteral("integer:30"));
    EXPECT_EQ(folder.scalar(QStringLiteral("SELECT typeof(A) || ':' || A FROM IDE")), QStringLiteral("integer:34"));
    EXPECT_EQ(folder.scalar(QStringLiteral("SELECT typeof(C) || ':' || C FROM IDE")), QStringLiteral("real:2.5"));
    EXPECT_EQ(folder.scalar(QStringLiteral("SELECT typeof(ES) FROM IDE")), QStringLiteral("null"));
    EXPECT_EQ(ide->Fields(QStringLiteral("A")), QStringLiteral("34"));

    ide->setField(QStringLiteral("O"), QStringLiteral("abc"));
    try {
        ide->Save();
        FAIL() << "text stored in a numeric field";
    } catch (const DataError& e) {
        EXPECT_EQ(e.kind(), DataError::Kind::NotNumber);
    }
    EXPECT_TRUE(ide->hasPendingChange());
    EXPECT_EQ(folder.scalar(QStringLiteral("SELECT typeof(O) FROM IDE")), QStringLiteral("null"));
}

// Answer columns are named by item number. Edits to several fields collect in one pending change
// that Refresh drops whole, so field 1 reads empty again; the second round saves fields 1 and 50,
// and their concatenation '51' shows both reached the row.
TEST_F(RecordViewTest, EditsOfSeveralFieldsAccumulateUntilSaveAndRefreshDropsThem) {
    folder.addExaminee(QStringLiteral("t1"));
    auto answers = view(QStringLiteral("Answer"));
    answers->setField(QStringLiteral("1"), QStringLiteral("5"));
    answers->setField(QStringLiteral("2"), QStringLiteral("4"));
    answers->Refresh();
    EXPECT_EQ(answers->Fields(QStringLiteral("1")), QString());

    answers->setField(QStringLiteral("1"), QStringLiteral("5"));
    answers->setField(QStringLiteral("50"), QStringLiteral("1"));
    answers->Save();
    answers->Save(); // nothing pending: nothing happens
    EXPECT_EQ(folder.scalar(QStringLiteral("SELECT \"1\" || \"50\" FROM Answer")), QStringLiteral("51"));
}

// Delete removes the current row, d2 as chosen by the filter, from view and file; the filtered
// view is then empty, so a second Delete has no current row and throws.
TEST_F(RecordViewTest, DeleteRemovesTheCurrentRowFromViewAndFile) {
    folder.addExaminee(QStringLiteral("d1"));
    folder.addExaminee(QStringLiteral("d2"));
    auto ide = view(QStringLiteral("IDE"));
    ide->Filter(QStringLiteral("Code='d2'"));
    ide->Delete();
    EXPECT_EQ(ide->RecordCount(), 0);
    EXPECT_EQ(folder.scalar(QStringLiteral("SELECT group_concat(Code) FROM IDE")), QStringLiteral("d1"));
    EXPECT_THROW(ide->Delete(), DataError);
}

// second deletes the only row while first still holds it in its copy; first's edit is accepted
// locally, but Update finds no row in the file and must throw RowMissing instead of reporting
// success.
TEST_F(RecordViewTest, RowRemovedByAnotherViewCannotBeUpdated) {
    folder.addExaminee(QStringLiteral("r1"));
    auto first = view(QStringLiteral("IDE"));
    auto second = view(QStringLiteral("IDE"));
    second->Delete();
    first->setField(QStringLiteral("FName"), QStringLiteral("x"));
    try {
        first->Update();
        FAIL() << "update of a vanished row reported as done";
    } catch (const DataError& e) {
        EXPECT_EQ(e.kind(), DataError::Kind::RowMissing);
    }
}

// A refresh may keep the view's copy when only the view itself has written
// the table since it read it; the copy must then equal a fresh read.
TEST_F(RecordViewTest, RefreshAfterOwnWritesMatchesAFreshRead) {
    // Five rows f0..f4; the view deletes f1, edits f3 and adds f9, all saved, then leaves an edit
    // and a new row pending before Refresh.
    for (int i = 0; i < 5; ++i) folder.addExaminee(QStringLiteral("f%1").arg(i));
    auto ide = view(QStringLiteral("IDE"));
    ide->Filter(QStringLiteral("Code='f1'"));
    ide->Delete();
    ide->Filter(QStringLiteral("Code='f3'"));
    ide->setField(QStringLiteral("E"), QStringLiteral("41"));
    ide->setField(QStringLiteral("FName"), QStringLiteral("stored"));
    ide->Save();
    ide->AddNew();
    ide->setField(QStringLiteral("Code"), QStringLiteral("f9"));
    ide->Save();
    // Pending changes that the refresh must drop.
    ide->Filter(QStringLiteral("Code='f4'"));
    // 3000 overwrites of one field with numbers repeated 30 times build a large pending change
    // that Refresh must still discard.
    for (int i = 0; i < 3000; ++i) ide->setField(QStringLiteral("LName"), QString::number(i).repeated(30));
    ide->AddNew();
    ide->setField(QStringLiteral("Code"), QStringLiteral("never"));
    ide->Refresh();

    // fresh is opened after the refresh and reads the file; comparing every cell through text()
    // checks row order as well as content.
    auto fresh = view(QStringLiteral("IDE"));
    ASSERT_EQ(ide->RecordCount(), fresh->RecordCount());
    for (int row = 0; row < fresh->RecordCount(); ++row) {
        for (int column = 0; column < fresh->columnCount(); ++column) {
            EXPECT_EQ(ide->text(row, column), fresh->text(row, column)) << row << "," << column;
        }
    }
    EXPECT_FALSE(ide->hasPendingChange());

    // A write by another view of the process is read on the next refresh.
    fresh->setField(QStringLiteral("Sen"), QStringLiteral("77"));
    fresh->Save();
    ide->Refresh();
    EXPECT_EQ(ide->Fields(QStringLiteral("Sen")), QStringLiteral("77"));
}

// A view may take its first copy from another open view of the table whose
// copy is known to equal the file; what it shows must be what the file holds.
TEST_F(RecordViewTest, ViewOpenedBesideAnotherShowsWhatTheFileHolds) {
    // first deletes s2, edits s0 and adds s9, saving each, so its copy ends equal to the file with
    // no pending change.
    for (int i = 0; i < 4; ++i) folder.addExaminee(QStringLiteral("s%1").arg(i));
    auto first = view(QStringLiteral("IDE"));
    first->Filter(QStringLiteral("Code='s2'"));
    first->Delete();
    first->Filter(QStringLiteral("Code='s0'"));
    first->setField(QStringLiteral("FName"), QStringLiteral("saved"));
    first->Save();
    first->AddNew();
    first->setField(QStringLiteral("Code"), QStringLiteral("s9"));
    first->Save();

    // listing refreshes the view and joins Code/FName of each row; the query beside it builds the
    // same string from the file in rowid order, the order the view must show.
    const auto listing = [](RecordView& v) {
        QStringList rows;
        v.Refresh();
        for (int r = 0; r < v.RecordCount(); ++r) {
            rows << v.text(r, v.columnIndex(QStringLiteral("Code"))) + QLatin1Char('/') +
                        v.text(r, v.columnIndex(QStringLiteral("FName")));
        }
        return rows.join(QLatin1Char(' '));
    };
    // ifnull keeps a row with no first name in the string, since concatenating NULL would yield
    // NULL and group_concat would skip that row.
    const QString file = folder.scalar(QStringLiteral("SELECT group_concat(Code || '/' || ifnull(FName, ''), ' ') "
                                                      "FROM (SELECT Code, FName FROM IDE ORDER BY rowid)"));
    auto second = view(QStringLiteral("IDE"));
    EXPECT_EQ(listing(*second), file);

    // A view with a pending edit is no source for another.
    first->Refresh();
    first->setField(QStringLiteral("FName"), QStringLiteral("pending"));
    // second is closed, leaving first, which now holds an unsaved edit, as the only open view;
    // third must still show s0's saved name.
    second.reset();
    auto third = view(QStringLiteral("IDE"));
    EXPECT_EQ(third->Fields(QStringLiteral("FName")), QStringLiteral("saved"));

    // Nor is one written behind its back by another program.
    first->Refresh();
    // folder.exec writes through its own connection, outside every view, so first's refreshed copy
    // no longer equals the file and fourth must show the outside write.
    folder.exec(QStringLiteral("UPDATE IDE SET FName = 'outside' WHERE Code = 's0'"));
    auto fourth = view(QStringLiteral("IDE"));
    EXPECT_EQ(fourth->Fields(QStringLiteral("FName")), QStringLiteral("outside"));
}

// 2000 rounds cycle through items 1..50, forty times each, with values 1..5 repeated 40
// characters. The last write to item n comes in round 1950+n-1, whose value is that round mod 5
// plus 1: for item 1, round 1950 gives 0 + 1, so forty ones.
TEST_F(RecordViewTest, ManyEditsKeepTheViewsCopyConsistent) {
    folder.addExaminee(QStringLiteral("m1"));
    auto answers = view(QStringLiteral("Answer"));
    for (int round = 0; round < 2000; ++round) {
        answers->setField(QString::number(round % 50 + 1), QString::number(round % 5 + 1).repeated(40));
    }
    answers->Save();
    answers->Refresh();
    for (int item = 1; item <= 50; ++item) {
        const int lastRound = 1950 + item - 1;
        EXPECT_EQ(answers->Fields(QString::number(item)), QString::number(lastRound % 5 + 1).repeated(40));
    }
}

} // namespace
