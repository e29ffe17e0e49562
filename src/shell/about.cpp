/*
 * Shows the program's credits window. Four right-aligned labels scroll upward through a list of
 * credit lines, and one label at a time is moved from the top back to the bottom. A read-only line
 * edit builds a sentence on screen by deleting blanks and then turning periods into blanks. Four
 * timers drive it all: the constructor builds and connects the controls and starts the colour,
 * caption and scroll timers. Form_Load starts the sentence timer and fills in the sentence, the
 * find/replace pair, lines_ and slot_ that the ticks read, and Form_Unload stops all four timers.
 */
#include "shell/about.h"
#include "data/left_to_right.h"

#include "platform/controls.h"
#include "platform/fonts.h"
#include "platform/handlers.h"
#include "platform/pictures.h"
#include "platform/twips.h"
#include "shell/about_texts.h"
#include "shell/contact.h"
#include "shell/shell_fonts.h"

#include <QColor>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <random>

namespace pentarix {

namespace texts = about_texts;

namespace {

// The classic 16-colour console palette; the colour steps use its even entries.
const std::array<QColor, 16> kPalette = {
    QColor(0, 0, 0),       QColor(0, 0, 128),     QColor(0, 128, 0),     QColor(0, 128, 128),
    QColor(128, 0, 0),     QColor(128, 0, 128),   QColor(128, 128, 0),   QColor(192, 192, 192),
    QColor(128, 128, 128), QColor(0, 0, 255),     QColor(0, 255, 0),     QColor(0, 255, 255),
    QColor(255, 0, 0),     QColor(255, 0, 255),   QColor(255, 255, 0),   QColor(255, 255, 255)};

// Blanks spread after each character of the stored sentence (0: none); 35
// runs of 1 to 22 blanks.
constexpr std::array<int, 42> kBlankRuns = {12, 18, 1, 0, 0,  15, 0,  5, 2,  0,  1,  12, 13, 1,
                                            8,  1,  18, 13, 1,  15, 0, 1, 5,  19, 20, 0,  17, 1,
                                            17, 15, 12, 1,  7,  1,  0, 15, 1, 7,  12, 3,  17, 3};

// The ticks of the sentence assembly are meant to be watched: they come at
// the pace of a desktop's system timer, not as fast as the machine allows.
constexpr int kAssemblyInterval = 16;

// Never seeded: every run of the program draws the same colours.
std::mt19937& colourDraws() {
    // A function-local static gives one generator shared by every tick, built on first use with
    // the default seed.
    static std::mt19937 generator;
    return generator;
}

// Copies the widget's palette and changes only its WindowText role, so the label keeps its other
// palette colours.
void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

// Makes a credit label 1005 by 360 twips at the given spot; setCredit later widens it for longer
// text while keeping its right edge.
QLabel* creditLabel(QWidget* parent, const char* name, int left, int top) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(shell_fonts::arial(15.75));
    // A credit line grows to the left from its right edge.
    controls::align(label, Qt::AlignRight | Qt::AlignVCenter);
    twips::place(label, left, top, 1005, 360);
    return label;
}

// Creates a timer owned by parent with its interval in milliseconds and leaves it stopped; the
// caller decides when it starts.
QTimer* timer(QObject* parent, const char* name, int interval) {
    auto* t = new QTimer(parent);
    t->setObjectName(QLatin1String(name));
    t->setInterval(interval);
    return t;
}

// Latin contact data keeps its own reading order inside a Persian line.
QString isolated(const QString& latin) { return leftToRight(latin); }

} // namespace

// buildControls must run before wire, which connects the buttons and timers that buildControls
// creates.
About::About() {
    setObjectName(QStringLiteral("About"));
    buildControls();
    wire();
    // These three run from the moment the window exists; the assembly waits
    // for the load step.
    Timer1->start();
    Timer2->start();
    Timer10->start();
}

About::~About() = default;

void About::buildControls() {
    setWindowTitle(texts::kCaption);
    twips::setClientSize(this, 8430, 7200);
    background_ = platform::picture(QStringLiteral("about_background"));

    Command1 = controls::button(this, "Command1", texts::kCommand1Caption, 7200, 180, 795, 495);

    Label1 = creditLabel(this, "Label1", 6600, 1920);
    Label2 = creditLabel(this, "Label2", 6630, 2640);
    Label3 = creditLabel(this, "Label3", 6645, 3240);
    Label4 = creditLabel(this, "Label4", 6630, 3840);
    const std::array<QLabel*, 4> labels = {Label1, Label2, Label3, Label4};
    // Records each label's right edge as first placed. setCredit keeps every later width change on
    // these edges, so this order must match the label array in setCredit.
    for (std::size_t i = 0; i < labels.size(); ++i) rightEdge_[i] = labels[i]->geometry().right();
    // Bright starting colours on the dark sky; Label1 and Label3 change with the steps.
    setTextColour(Label1, QColor(255, 255, 255));
    setTextColour(Label2, QColor(255, 214, 140));
    setTextColour(Label3, QColor(190, 225, 255));
    setTextColour(Label4, QColor(255, 214, 140));

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFont(fonts::arial(9, false));
    Text1->setLayoutDirection(Qt::LeftToRight);
    Text1->setAlignment(Qt::AlignCenter);
    Text1->setReadOnly(true);
    Text1->setStyleSheet(QStringLiteral("QLineEdit { color: rgb(0, 0, 192); background-color: #ffffff; }"));
    twips::place(Text1, 2040, 6600, 4095, 285);

    // Intervals are in milliseconds: colours every 700, caption and scroll every 55.
    Timer1 = timer(this, "Timer1", 700);
    Timer2 = timer(this, "Timer2", 55);
    Timer3 = timer(this, "Timer3", kAssemblyInterval);
    Timer10 = timer(this, "Timer10", 55);
}

void About::wire() {
    connectHandler(Command1, &QPushButton::clicked, this, &About::Command1_Click);
    connectHandler(Timer1, &QTimer::timeout, this, &About::Timer1_Timer);
    connectHandler(Timer2, &QTimer::timeout, this, &About::Timer2_Timer);
    connectHandler(Timer3, &QTimer::timeout, this, &About::Timer3_Timer);
    connectHandler(Timer10, &QTimer::timeout, this, &About::Timer10_Timer);
}

QStringList About::creditLines() {
    return {texts::kSlot1Label,
            QStringLiteral(" ") + contact::kFullName,
            texts::kSlot3Label + QStringLiteral(" ") + contact::kTeam,
            texts::kSlot4Label + QStringLiteral(" ") + isolated(contact::kTelephone) + QStringLiteral(" "),
            texts::kSlot5Label + QStringLiteral(" ") + isolated(contact::kEmail) + QStringLiteral("  "),
            texts::kSlot6Label + QStringLiteral(" ") + isolated(contact::kMainSiteShown),
            contact::kSecondSiteLabel + QStringLiteral(" ") + isolated(contact::kSecondSiteShown),
            QString(),
            QString()};
}

// Interleaves the stored words with kBlankRuns: after character i come kBlankRuns[i] blanks, and
// characters past the 42nd get none. For the words "ab" the result is a, twelve blanks, b,
// eighteen blanks.
QString About::creditSentence() {
    const QString& words = texts::kCreditWords;
    QString sentence;
    for (qsizetype i = 0; i < words.size(); ++i) {
        sentence += words[i];
        if (i < static_cast<qsizetype>(kBlankRuns.size())) {
            sentence += QString(kBlankRuns[static_cast<std::size_t>(i)], QLatin1Char(' '));
        }
    }
    return sentence;
}

void About::Form_Load() {
    Timer3->start();
    Text1->setText(creditSentence());
    // setText leaves the cursor at the end, which scrolls a long line to its tail; moving the
    // cursor to 0 brings the start back into view.
    Text1->setCursorPosition(0);
    // The first phase deletes one blank per tick; Timer3_Timer switches to the second phase
    // itself.
    find_ = QStringLiteral(" ");
    replace_ = QString();
    twips::moveWindow(this, 1100, 1200);
    lines_ = creditLines();
    setCredit(Label1, lines_[0]);
    setCredit(Label2, lines_[1]);
    setCredit(Label3, lines_[2]);
    setCredit(Label4, lines_[3]);
    slot_ = 4;
}

void About::Form_Unload() {
    // No tick may reach the window between its unload and its deletion.
    for (QTimer* t : {Timer1, Timer2, Timer3, Timer10}) t->stop();
}

void About::Command1_Click() { close(); }

void About::Timer1_Timer() {
    // Walks the even palette entries. When colour_ is 14, the tick shows kPalette[14] and colour_
    // becomes 16; the next tick wraps it to 0, so Label1 cycles through eight colours.
    if (colour_ > 15) colour_ = 0;
    setTextColour(Label1, kPalette[static_cast<std::size_t>(colour_)]);
    colour_ += 2;
    // Each colour component is a draw in [0, 1) scaled by 255 and rounded, so Label3 gets a new
    // random colour of 0 to 255 per channel on every tick.
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double r1 = unit(colourDraws());
    const double r2 = unit(colourDraws());
    const double r3 = unit(colourDraws());
    setTextColour(Label3, QColor(static_cast<int>(std::lround(r1 * 255)), static_cast<int>(std::lround(r2 * 255)),
                                 static_cast<int>(std::lround(r3 * 255))));
}

void About::Timer2_Timer() {
    const QString caption = windowTitle();
    // Compares in twips. Once the caption is wider than the window less 1700 twips, the title
    // starts shrinking; when it is down to six characters, it starts growing again. Between those
    // two points direction_ keeps its last value, so the title keeps moving the same way.
    if (twips::fromPx(width()) - 1700 < twips::fromPx(fontMetrics().horizontalAdvance(caption))) {
        direction_ = QStringLiteral("B");
    } else if (caption.size() == 6) {
        direction_ = QStringLiteral("T");
    }
    // Growing adds a leading blank and shrinking drops the first character, so the visible text
    // shifts by one blank per tick.
    if (direction_ == QLatin1String("T")) setWindowTitle(QStringLiteral(" ") + caption);
    else if (direction_ == QLatin1String("B")) setWindowTitle(caption.mid(1));
}

void About::Timer3_Timer() {
    // An empty find_ (before Form_Load) or a pair that would change nothing makes the tick do
    // nothing.
    if (find_.isEmpty() || find_ == replace_) return;
    QString text = Text1->text();
    // One replacement per tick, at the first match, so the sentence closes up visibly: a run of
    // twelve blanks takes twelve ticks, about 192 ms at 16 ms a tick.
    const qsizetype at = text.indexOf(find_);
    if (at >= 0) {
        text.replace(at, find_.size(), replace_);
        Text1->setText(text);
        Text1->setCursorPosition(0);
        return;
    }
    // With no match left, the timer switches to the second phase and turns each period into a
    // blank. Once no period remains, later ticks find nothing and set the same pair again.
    find_ = QStringLiteral(".");
    replace_ = QStringLiteral(" ");
}

void About::Timer10_Timer() {
    // At most one label is moved per tick: the first in this order whose top is at 1000 twips or
    // less. It jumps to 1500 twips above the frame's bottom and takes the next line.
    const std::array<QLabel*, 4> labels = {Label1, Label2, Label3, Label4};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        QLabel* label = labels[i];
        if (twips::fromPx(label->y()) > 1000) continue;
        label->move(label->x(), twips::px(twips::fromPx(frameGeometry().height()) - 1500));
        ++slot_;
        // lines_.value gives an empty string for an index out of range, so a label moved before
        // Form_Load fills lines_ goes blank. The two empty entries at the end of lines_ leave a
        // gap in the scroll.
        setCredit(label, lines_.value(slot_ - 1));
        break;
    }
    // After the load's 4, slot_ runs 5 to 9; at 9 it wraps to 0, so the next label moved takes
    // lines_[0] and the credits repeat.
    if (slot_ == 9) slot_ = 0;
    // Every label rises 15 twips each tick, including the one just moved.
    for (QLabel* label : labels) label->move(label->x(), label->y() - twips::px(15));
}

void About::setCredit(QLabel* label, const QString& line) {
    const std::array<QLabel*, 4> labels = {Label1, Label2, Label3, Label4};
    // label must be one of the four; its index picks the right edge recorded in buildControls.
    std::size_t index = 0;
    while (labels[index] != label) ++index;
    label->setText(line);
    // The width is the text's advance plus 8 pixels, but never less than the 1005-twip width the
    // label was placed with.
    const int width = std::max(twips::px(1005), label->fontMetrics().horizontalAdvance(line) + 8);
    const int right = rightEdge_[index];
    // QRect::right is left plus width minus one, so left = right − width + 1 keeps the edge. For
    // example, right 500 and width 120 give left 381, spanning 381 to 500. A line too wide for the
    // space left of the edge is clamped at x 0.
    label->setGeometry(std::max(0, right - width + 1), label->y(), width, label->height());
}

void About::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The dark fill shows wherever the picture, drawn at its own size from the top left, does not
    // reach.
    painter.fillRect(rect(), QColor(8, 14, 42));
    painter.drawPixmap(0, 0, background_);
}

} // namespace pentarix
