/*
 * Builds and runs the scoring window. The constructor opens six record views, lays out the
 * identity panel, the row of five factor scores, a grid of fifty answer boxes, the buttons and the
 * help panel in twips, then connects the buttons and binds the boxes to view fields.
 * Command1_Click narrows the answer view Adodc2 and the identity view Adodc3 to a typed code,
 * refuses a missing or incomplete sheet, sums the answers per factor and stores them in Adodc5's
 * row, remembering the code in Text5 and scoredCode_. The print and profile handlers first put the
 * views back on that code.
 */
#include "scoring/frmk_lid.h"

#include "common/messages.h"
#include "common/theme.h"
#include "common/val.h"
#include "data/data_error.h"
#include "data/value_text.h"
#include "platform/controls.h"
#include "platform/data_binding.h"
#include "platform/fonts.h"
#include "platform/handlers.h"
#include "platform/long_work.h"
#include "platform/modal.h"
#include "platform/skin_engine.h"
#include "platform/twips.h"
#include "scoring/data_r1.h"
#include "scoring/data_r_print.h"
#include "figures/clinic_figures.h"
#include "scoring/data_r_profile.h"
#include "scoring/frmk_lid_texts.h"
#include "scoring/profile_texts.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace pentarix {

namespace texts = frmk_lid_texts;

namespace {

// AlignAbsolute makes AlignRight mean the right edge even in a right-to-left layout, where plain
// AlignRight would be mirrored to the left.
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignAbsolute;

// Places a label in twips and picks its font: from 11 points it steps down by half a point while
// the trimmed text plus kGap pixels is wider than the place, and it stops at 9 points even if the
// text still overflows. A text measuring 70 px at 11 points in a 70 px place needs 74 px, so it
// drops to 10.5 and is measured again.
QLabel* caption(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height,
                Qt::Alignment alignment = kRight) {
    SkinLabel* label = controls::label(parent, name, text, alignment, left, top, width, height);
    // A caption as wide as its place would touch the box at its left: it is
    // set a little smaller to keep a few pixels off it.
    constexpr int kGap = 4; // pixels
    QFont font = fonts::nazanin(11);
    // The width is given in twips, so it is converted to pixels before it is compared with the
    // measured advance.
    while (font.pointSizeF() > 9 && QFontMetrics(font).horizontalAdvance(text.trimmed()) + kGap > twips::px(width)) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    label->setFont(font);
    return label;
}

// The boxes only show: what the window stores it computes itself.
QLineEdit* shownBox(QWidget* parent, const char* name, Qt::Alignment alignment, int left, int top, int width,
                    int height, const QFont& font = fonts::nazanin(11)) {
    QLineEdit* box = controls::textBox(parent, name, alignment, left, top, width, height);
    box->setReadOnly(true);
    // NoFocus keeps the boxes out of the tab order and click focus, so the read-only boxes never
    // take the caret.
    box->setFocusPolicy(Qt::NoFocus);
    box->setFont(font);
    return box;
}

} // namespace

// The order matters: the views must exist before bindViews binds to them, and the controls must
// exist before wire and bindViews use their pointers.
FrmkLID::FrmkLID() {
    setObjectName(QStringLiteral("FrmkLID"));
    openViews();
    buildControls();
    wire();
    bindViews();
}

FrmkLID::~FrmkLID() = default;

// Two views over Answer and three over IDE keep separate filters. Adodc2 and Adodc3 follow each
// lookup, and Adodc5 stays on the row last scored. Nothing in this window filters Adodc6, so it
// lists everyone.
void FrmkLID::openViews() {
    Adodc1 = openView(QStringLiteral("Theme"));
    Adodc2 = openView(QStringLiteral("Answer"));
    Adodc3 = openView(QStringLiteral("IDE"));
    Adodc4 = openView(QStringLiteral("Answer"));
    Adodc5 = openView(QStringLiteral("IDE"));
    Adodc6 = openView(QStringLiteral("IDE"));
}

void FrmkLID::buildControls() {
    setWindowTitle(texts::kCaption);
    // Client area in twips; every place below is given in the same unit.
    twips::setClientSize(this, 10170, 6240);
    buildIdentityPanel();
    buildFactorRow();
    buildAnswerGrid();

    // The first five buttons sit on a 600-twip pitch, each 555 high. Command8 at 5700 is 495 high,
    // so it ends at 6195, inside the 6240-twip client height.
    Command1 = controls::button(this, "Command1", texts::kCommand1Caption, 6960, 2700, 2910, 555);
    Command6 = controls::button(this, "Command6", texts::kCommand6Caption, 6960, 3300, 2910, 555);
    Command3 = controls::button(this, "Command3", texts::kCommand3Caption, 6960, 3900, 2910, 555);
    Command2 = controls::button(this, "Command2", texts::kCommand2Caption, 6960, 4500, 2910, 555);
    Command4 = controls::button(this, "Command4", texts::kCommand4Caption, 6960, 5100, 2910, 555);
    // Under the column of buttons, in the strip the window leaves free.
    Command8 = controls::button(this, "Command8", profile_texts::kTitle, 6960, 5700, 2910, 495);

    // Built after the buttons, so as a later sibling the help panel lies above them;
    // Command2_Click also raises it.
    buildHelpPanel();

    // Never placed, these boxes only carry bound values; Form_Load, the print handlers and the
    // profile read some of them.
    Text1 = controls::hiddenBox(this, "Text1");
    Text13 = controls::hiddenBox(this, "Text13");
    Text16 = controls::hiddenBox(this, "Text16");
    Text19 = controls::hiddenBox(this, "Text19");
    Text20 = controls::hiddenBox(this, "Text20");
    Text5 = controls::hiddenBox(this, "Text5");
    // Form_Load applies the theme through this engine, so it must exist before the window loads.
    Skin1 = new SkinEngine(this);
}

void FrmkLID::buildIdentityPanel() {
    Frame1 = controls::panel(this, "Frame1");
    // Shown explicitly here, while Frame2, made by the same call, is shown only by Command2_Click.
    Frame1->show();
    twips::place(Frame1, 120, 90, 9930, 1110);
    // First row, right to left: each box with its caption at its right.
    Label1 = caption(Frame1, "Label1", texts::kLabelCode, 9360, 165, 450, 375);
    Text15 = shownBox(Frame1, "Text15", Qt::AlignCenter, 8280, 150, 1050, 405);
    Label2 = caption(Frame1, "Label2", texts::kLabelFName, 7590, 165, 450, 375);
    // Only element 3 of Text3 is ever created; the other three stay null, and bindViews binds just
    // this one.
    Text3[3] = shownBox(Frame1, "Text3_3", kRight, 6160, 150, 1400, 405);
    Label3 = caption(Frame1, "Label3", texts::kLabelLName, 4690, 165, 1230, 375);
    Text12 = shownBox(Frame1, "Text12", kRight, 3060, 150, 1600, 405);
    Label4 = caption(Frame1, "Label4", texts::kLabelJens, 2310, 165, 510, 375);
    Text10 = shownBox(Frame1, "Text10", Qt::AlignCenter, 1500, 150, 780, 405);
    Label5 = caption(Frame1, "Label5", texts::kLabelSen, 840, 165, 420, 375);
    Text6 = shownBox(Frame1, "Text6", Qt::AlignCenter, 210, 150, 600, 405);
    // Second row.
    Label6 = caption(Frame1, "Label6", texts::kLabelTaahol, 8760, 645, 1050, 375);
    Text11 = shownBox(Frame1, "Text11", Qt::AlignCenter, 7730, 630, 1000, 405);
    Label7 = caption(Frame1, "Label7", texts::kLabelTahsil, 6290, 645, 1260, 375);
    Text7 = shownBox(Frame1, "Text7", kRight, 4010, 630, 2250, 405);
    Label8 = caption(Frame1, "Label8", texts::kLabelDate, 3230, 645, 600, 375);
    Text8 = shownBox(Frame1, "Text8", Qt::AlignCenter, 2050, 630, 1150, 405);
    Label9 = caption(Frame1, "Label9", texts::kLabelTime, 1270, 645, 600, 375);
    Text9 = shownBox(Frame1, "Text9", Qt::AlignCenter, 190, 630, 1050, 405);
}

void FrmkLID::buildFactorRow() {
    // Right to left E, A, C, ES, O, each box under its factor's caption.
    const QFont score = fonts::nazanin(18);
    const Qt::Alignment centre = Qt::AlignCenter;
    // Each caption is 1500 twips wide on a 1920-twip pitch (8175, 6255, ...). Its 915-wide box
    // starts 292 twips further right, which is (1500 - 915) / 2 rounded down, so box and caption
    // share a centre.
    Label10 = caption(this, "Label10", texts::kCaptionE, 8175, 1350, 1500, 375, centre);
    Text2 = shownBox(this, "Text2", centre, 8467, 1755, 915, 750, score);
    Label11 = caption(this, "Label11", texts::kCaptionA, 6255, 1350, 1500, 375, centre);
    Text4 = shownBox(this, "Text4", centre, 6547, 1755, 915, 750, score);
    Label12 = caption(this, "Label12", texts::kCaptionC, 4335, 1350, 1500, 375, centre);
    Text14 = shownBox(this, "Text14", centre, 4627, 1755, 915, 750, score);
    Label13 = caption(this, "Label13", texts::kCaptionES, 2415, 1350, 1500, 375, centre);
    Text17 = shownBox(this, "Text17", centre, 2707, 1755, 915, 750, score);
    Label14 = caption(this, "Label14", texts::kCaptionO, 495, 1350, 1500, 375, centre);
    Text18 = shownBox(this, "Text18", centre, 787, 1755, 915, 750, score);
}

void FrmkLID::buildAnswerGrid() {
    // Five rows of ten on a 600-twip pitch; item 10k + 1 at the left end.
    const QFont answer = fonts::nazanin(12);
    // Item 23, for example, gives row 2 and column 2, so its box is at 360 + 1200 = 1560 and 2700
    // + 1200 = 3900. The 555-wide boxes leave 45 twips between neighbours, and the last column
    // ends at 6315, left of the buttons at 6960.
    for (int item = 1; item <= 50; ++item) {
        const int row = (item - 1) / 10;
        const int column = (item - 1) % 10;
        const QByteArray name = "Txt3_" + QByteArray::number(item);
        QLineEdit* box = shownBox(this, name.constData(), Qt::AlignCenter, 360 + 600 * column, 2700 + 600 * row, 555,
                                  555, answer);
        // The tooltip shows the item number, which the box itself does not.
        box->setToolTip(QString::number(item));
        Txt3[static_cast<std::size_t>(item)] = box;
    }
}

void FrmkLID::buildHelpPanel() {
    Frame2 = controls::panel(this, "Frame2");
    // A filled background lets the panel hide the factor row and grid it is later placed over.
    Frame2->setAutoFillBackground(true);
    Text21 = controls::make<QPlainTextEdit>(Frame2, "Text21");
    Text21->setReadOnly(true);
    Text21->setFont(fonts::nazanin(12));
    Text21->document()->setDefaultTextOption(QTextOption(Qt::AlignRight | Qt::AlignAbsolute));
    // Every line, the last included, ends with a carriage return and line feed.
    Text21->setPlainText(texts::kHelpLine1 + QStringLiteral("\r\n") + texts::kHelpLine2 + QStringLiteral("\r\n") +
                         texts::kHelpLine3 + QStringLiteral("\r\n") + texts::kHelpLine4 + QStringLiteral("\r\n") +
                         texts::kHelpLine5 + QStringLiteral("\r\n") + texts::kHelpLine6 + QStringLiteral("\r\n") +
                         texts::kHelpLine7 + QStringLiteral("\r\n"));
    // Placed inside Frame2. The panel itself gets its place only in Form_Load, at 7635 by 4935,
    // which also holds Command7 ending at 4665.
    twips::place(Text21, 240, 240, 7155, 3765);
    Command7 = controls::button(Frame2, "Command7", texts::kCommand7Caption, 3225, 4170, 1185, 495);
}

void FrmkLID::wire() {
    connectHandler(Command1, &QPushButton::clicked, this, &FrmkLID::Command1_Click);
    connectHandler(Command6, &QPushButton::clicked, this, &FrmkLID::Command6_Click);
    connectHandler(Command3, &QPushButton::clicked, this, &FrmkLID::Command3_Click);
    connectHandler(Command2, &QPushButton::clicked, this, &FrmkLID::Command2_Click);
    connectHandler(Command4, &QPushButton::clicked, this, &FrmkLID::Command4_Click);
    // Command7 sits in the help panel and only hides it.
    connectHandler(Command7, &QPushButton::clicked, this, &FrmkLID::Command7_Click);
    connectHandler(Command8, &QPushButton::clicked, this, &FrmkLID::Command8_Click);
}

// Only the five score bindings are kept, in factor order E, A, C, ES, O, so
// ShowScoresOnlyBesideTheirExaminee can refresh or blank them; the results of the other bindings
// are dropped.
void FrmkLID::bindViews() {
    bind(Text1, Adodc1, QStringLiteral("TH"));
    bind(Text13, Adodc1, QStringLiteral("Name"));
    bind(Text16, Adodc1, QStringLiteral("Adress"));
    bind(Text19, Adodc2, QStringLiteral("Code"));
    for (int item = 1; item <= 50; ++item) {
        // Answer box i is bound to the Answer field named by the number i, from 1 to 50.
        bind(Txt3[static_cast<std::size_t>(item)], Adodc2, QString::number(item));
    }
    bind(Text15, Adodc3, QStringLiteral("Code"));
    bind(Text3[3], Adodc3, QStringLiteral("FName"));
    bind(Text12, Adodc3, QStringLiteral("LName"));
    bind(Text10, Adodc3, QStringLiteral("Jens"));
    bind(Text6, Adodc3, QStringLiteral("Sen"));
    bind(Text11, Adodc3, QStringLiteral("Taahol"));
    bind(Text7, Adodc3, QStringLiteral("Tahsil"));
    bind(Text8, Adodc3, QStringLiteral("Date"));
    bind(Text9, Adodc3, QStringLiteral("Time"));
    bind(Text20, Adodc5, QStringLiteral("Code"));
    scoreBindings_ = {bind(Text2, Adodc5, QStringLiteral("E")), bind(Text4, Adodc5, QStringLiteral("A")),
                      bind(Text14, Adodc5, QStringLiteral("C")), bind(Text17, Adodc5, QStringLiteral("ES")),
                      bind(Text18, Adodc5, QStringLiteral("O"))};
}

void FrmkLID::Form_Load() {
    twips::moveWindow(this, 2340, 765);
    // The theme key comes from Text1, which the constructor bound to Adodc1's TH field.
    ApplyTheme(this, *Skin1, Text1->text());
    // The help panel gets its place only here, over the factor row and the grid.
    twips::place(Frame2, 1380, 1080, 7635, 4935);
    // shared_from_this requires the store to be owned by a std::shared_ptr; otherwise it throws
    // std::bad_weak_ptr.
    profile::readFiguresAhead(this, Adodc5->store().shared_from_this());
}

// Closing this window brings the main window back.
void FrmkLID::Form_Unload() { showMainWindow(); }

void FrmkLID::Command1_Click() {
    // An empty code leaves every view and box as it was.
    const QString code = platform::modal().inputBox(this, texts::kInputPrompt, texts::kInputTitle, QString());
    if (code.isEmpty()) {
        ShowTimedMessage(this, texts::kNoCode);
        return;
    }
    const QString filter = codeFilter(code);
    // Kept so that a failed store can put back the code the print button works on.
    const QString scoredBefore = Text5->text();
    // Whatever the lookup ends in, one examinee's sums never stand beside
    // another's identity.
    const auto matchScores = qScopeGuard([this] { ShowScoresOnlyBesideTheirExaminee(); });
    try {
        // The answer view is read again before narrowing, so the lookup sees the sheets as they
        // are now; the identity view is only narrowed.
        Adodc2->Refresh();
        Adodc2->Filter(filter);
        Adodc3->Filter(filter);
        // Matched right away so the messages below never appear beside the previous examinee's
        // sums; the scope guard repeats this on the way out.
        ShowScoresOnlyBesideTheirExaminee();
        // With no sheet, the identity boxes are already on the typed code and show that examinee,
        // if registered, with empty scores.
        if (Adodc2->RecordCount() == 0) {
            ShowTimedMessage(this, texts::kNotFound);
            return;
        }
        // An answer sheet without its examinee row (a code registered with
        // blanks around it is kept trimmed in one table and as typed in the
        // other) has nowhere to store its scores.
        if (Adodc3->RecordCount() == 0) {
            MessageBox(this, texts::kNoExamineeRow, texts::kIncompleteTitle,
                       platform::style::kIconExclamation | platform::style::kRightToLeftReading);
            return;
        }
        // Each of the fifty items needs a non-empty answer box; a single empty one stops the
        // scoring and its number is listed.
        const QString unanswered = UnansweredItems();
        if (!unanswered.isEmpty()) {
            MessageBox(this, texts::kIncomplete + QStringLiteral("\r\n\r\n") + unanswered, texts::kIncompleteTitle,
                       platform::style::kIconExclamation);
            return;
        }
        // Adodc5 moves to the typed code only after every check has passed, so a refused lookup
        // leaves it on the examinee scored before.
        Adodc3->Filter(filter);
        Adodc5->Filter(filter);
        // Set before storing, because the catch below restores the previous code if storing fails.
        Text5->setText(code);
        // ShowScores must run first, because StoreScores writes what the score boxes show.
        ShowScores();
        StoreScores();
        // Set only after the store succeeded, so a failure never has to undo it.
        scoredCode_ = code;
    } catch (const DataError& e) {
        // Nothing was stored: the scores not stored are dropped, and the
        // examinee scored before stays the one in view and in print.
        Text5->setText(scoredBefore);
        // Refresh re-reads Adodc5 and drops what StoreScores set but could not store. The filter
        // is put back only when a code was scored before. Errors in this recovery are swallowed so
        // the first error is still shown.
        try {
            Adodc5->Refresh();
            if (!scoredBefore.isEmpty()) Adodc5->Filter(codeFilter(scoredBefore));
        } catch (const DataError&) {
        }
        ShowScoresOnlyBesideTheirExaminee();
        MessageBox(this, e.description(), texts::kIncompleteTitle,
                   platform::style::kIconExclamation | platform::style::kRightToLeftReading);
        return;
    }
    // Reached only when the scores were stored.
    ShowTimedMessage(this, texts::kScored);
}

// Only a box whose text is exactly empty counts as unanswered; with items 4 and 17 empty the
// result is " 4   17  ".
QString FrmkLID::UnansweredItems() const {
    QString list;
    for (int item = 1; item <= 50; ++item) {
        if (Txt3[static_cast<std::size_t>(item)]->text().isEmpty()) {
            list += QLatin1Char(' ') + QString::number(item) + QStringLiteral("  ");
        }
    }
    return list;
}

void FrmkLID::ShowScores() {
    std::array<double, 5> sums{};
    for (int item = 1; item <= 50; ++item) {
        // factorOfItem cycles every five items, so item 12 goes to factor (12 - 1) % 5 = 1, A.
        // Each factor gets ten items; E gets items 1, 6, ..., 46.
        sums[static_cast<std::size_t>(factorOfItem(item))] += Val(Txt3[static_cast<std::size_t>(item)]->text());
    }
    Text2->setText(formatReal(sums[0]));
    Text4->setText(formatReal(sums[1]));
    Text14->setText(formatReal(sums[2]));
    Text17->setText(formatReal(sums[3]));
    Text18->setText(formatReal(sums[4]));
}

void FrmkLID::StoreScores() {
    // Writes the trimmed box texts into Adodc5's current row, which Command1_Click has just
    // narrowed to the code scored.
    Adodc5->setField(QStringLiteral("E"), Text2->text().trimmed());
    Adodc5->setField(QStringLiteral("A"), Text4->text().trimmed());
    Adodc5->setField(QStringLiteral("C"), Text14->text().trimmed());
    Adodc5->setField(QStringLiteral("ES"), Text17->text().trimmed());
    Adodc5->setField(QStringLiteral("O"), Text18->text().trimmed());
    Adodc5->Save();
    Adodc5->Update();
}

void FrmkLID::ShowScoredExaminee(const QString& code) {
    const QString filter = codeFilter(code);
    // Re-reads and re-narrows only when either view has moved off the code; otherwise the views
    // are left as they are.
    if (Adodc3->filter() != filter || Adodc2->filter() != filter) {
        Adodc2->Refresh();
        Adodc2->Filter(filter);
        Adodc3->Filter(filter);
    }
    ShowScoresOnlyBesideTheirExaminee();
}

void FrmkLID::ShowScoresOnlyBesideTheirExaminee() {
    const int identity = Adodc3->columnIndex(QStringLiteral("Code"));
    const int scored = Adodc5->columnIndex(QStringLiteral("Code"));
    // Both views need a current row and the Code texts must be exactly equal. A code stored with
    // blanks in one table never matches its trimmed form in the other.
    const bool same = Adodc3->hasCurrentRow() && Adodc5->hasCurrentRow() &&
                      Adodc3->currentText(identity) == Adodc5->currentText(scored);
    for (FieldBinding* box : scoreBindings_) {
        if (same) {
            box->refresh();
        } else {
            box->showNothing();
        }
    }
}

void FrmkLID::Command6_Click() {
    // Text5 is empty before any scoring and again after each printed sheet, so each print needs a
    // fresh scoring.
    if (Text5->text().isEmpty()) {
        ShowTimedMessage(this, texts::kPrintGuard, 2000);
        return;
    }
    try {
        // A lookup that failed after the scoring has moved the identity
        // boxes to another code; the sheet is that of the examinee scored.
        ShowScoredExaminee(Text5->text());
    } catch (const DataError& e) {
        MessageBox(this, texts::kPrintFailed + QLatin1Char('\n') + e.description(), texts::kIncompleteTitle,
                   platform::style::kIconExclamation | platform::style::kRightToLeftReading);
        return;
    }
    // The sheet takes its rows from the identity view, now on the scored code, and its labels from
    // the boxes, so blanked score boxes print blank.
    DataR1& report = dataR1();
    report.setRowSource(*Adodc3);
    const QString section = QStringLiteral("Section1");
    report.setLabelText(section, QStringLiteral("Label15"), Text15->text());
    // Beside its caption "group" the sheet shows the group, which the
    // window's boxes do not hold.
    report.setLabelText(section, QStringLiteral("Label16"),
                        Adodc3->hasCurrentRow() ? Adodc3->Fields(QStringLiteral("Group")) : QString());
    report.setLabelText(section, QStringLiteral("Label19"), Text6->text());
    report.setLabelText(section, QStringLiteral("Label20"), Text10->text());
    report.setLabelText(section, QStringLiteral("Label21"), Text11->text());
    report.setLabelText(section, QStringLiteral("Label22"), Text7->text());
    report.setLabelText(section, QStringLiteral("Label23"), Text2->text());
    report.setLabelText(section, QStringLiteral("Label24"), Text4->text());
    report.setLabelText(section, QStringLiteral("Label25"), Text14->text());
    report.setLabelText(section, QStringLiteral("Label26"), Text17->text());
    report.setLabelText(section, QStringLiteral("Label27"), Text18->text());
    // Label29 gets the clinic's address from the hidden Text16.
    report.setLabelText(section, QStringLiteral("Label29"), Text16->text());
    // The proposed file name is built from the examinee's code.
    report.proposeFileNameFor(Text15->text());
    report.Show();
    // Emptied after the sheet is shown; scoredCode_ keeps the code for the profile.
    Text5->clear();
}

void FrmkLID::Command3_Click() {
    // Each step goes on whatever the one before it did. The score view keeps
    // its narrowing, so the examinee scored stays in view.
    DataRPrint& report = dataRPrint();
    // catch (...) takes every exception type, not only DataError. Each step is tried once and
    // shows no message when it fails.
    try {
        Adodc6->Refresh();
    } catch (...) {
    }
    try {
        report.setRowSource(*Adodc6);
    } catch (...) {
    }
    try {
        // The list's headings get the clinic's name and address from the hidden boxes.
        report.setLabelText(QStringLiteral("Section4"), QStringLiteral("Label9"), Text13->text());
        report.setLabelText(QStringLiteral("Section5"), QStringLiteral("Label14"), Text16->text());
    } catch (...) {
    }
    try {
        report.Show();
    } catch (...) {
    }
}

void FrmkLID::Command2_Click() {
    Frame2->show();
    // raise puts the panel above its siblings, so neither the grid nor the buttons cover it.
    Frame2->raise();
}

void FrmkLID::Command4_Click() { close(); }

void FrmkLID::Command7_Click() { Frame2->hide(); }

void FrmkLID::Command8_Click() {
    // The examinee whose scores the window computed last, also after the
    // result sheet was printed (which empties Text5). The profile leaves the
    // selection for printing as it is, so the sheet can still be printed
    // after it.
    if (scoredCode_.isEmpty()) {
        ShowTimedMessage(this, profile_texts::kGuard, 2000);
        return;
    }
    std::optional<ProfilePage> page;
    try {
        // Puts the views back on the scored code first, so ShownScores reads that examinee's sums
        // rather than blank boxes.
        ShowScoredExaminee(scoredCode_);
        // Figures not read yet are read with the windows going on.
        platform::LongWork work(this, profile_texts::kReadingFigures, 0);
        page = profilePageOf(Adodc5->store(), scoredCode_, ShownScores(), Text13->text());
        // Cancelling the reading ends here without a message, and the page read so far is dropped.
        if (work.cancelled()) return;
    } catch (const DataError& e) {
        MessageBox(this, profile_texts::kFailed + QLatin1Char('\n') + e.description(), texts::kIncompleteTitle,
                   platform::style::kIconExclamation | platform::style::kRightToLeftReading);
        return;
    }
    // An empty page means the examinee was not found, and the message gives that as its reason.
    if (!page) {
        MessageBox(this, profile_texts::kFailed + QLatin1Char('\n') + profile_texts::kNotRegistered,
                   texts::kIncompleteTitle, platform::style::kIconExclamation | platform::style::kRightToLeftReading);
        return;
    }
    DataRProfile& report = dataRProfile();
    report.setPage(*page);
    report.Show();
}

profile::Scores FrmkLID::ShownScores() const {
    profile::Scores scores{};
    const QLineEdit* boxes[] = {Text2, Text4, Text14, Text17, Text18};
    // The cast truncates toward zero, so a shown 37.9 gives 37.
    for (std::size_t f = 0; f < scores.size(); ++f) scores[f] = static_cast<int>(Val(boxes[f]->text()));
    return scores;
}

} // namespace pentarix
