// The information windows: the questionnaire introduction, the item booklet
// and the about window with its timers.
#include "platform/launcher.h"
#include "platform/pdf_viewer.h"
#include "platform/skin_engine.h"
#include "platform/twips.h"
#include "shell/about.h"
#include "shell/about_texts.h"
#include "shell/frm1.h"
#include "shell/frmq.h"
#include "shell/frmq_texts.h"
#include "shell/frmravansanji.h"
#include "shell/frmravansanji_texts.h"
#include "support/app_folder.h"
#include "support/scripted_modal.h"
#include "support/shots.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <functional>
#include <set>

using pentarix::About;
using pentarix::Frm1;
using pentarix::FrmQ;
using pentarix::Frmravansanji;
using pentarix::test::AppFolder;
using pentarix::test::ScriptedModal;

namespace {

class InformationTest : public ::testing::Test {
protected:
    // Discarding every loaded form after each test keeps windows from one test out of the next, so
    // the isLoaded checks start from nothing.
    ~InformationTest() override { pentarix::FormSlotBase::discardAll(); }

    // The main window is fetched through the form accessor and shown, because the tests reach
    // every other window by clicking its buttons.
    Frm1& loadMain() {
        Frm1& window = pentarix::form<Frm1>();
        window.show();
        return window;
    }
    // Clicks a button that opens a modal window, looks at the window while it
    // is open, then closes it.
    template <class Window>
    void whileOpen(QPushButton* opener, const std::function<void(Window&)>& look) {
        // The zero-delay timer only fires once an event loop runs. The modal window's own loop
        // runs while click() has not returned, so the lambda sees the window open, and close()
        // ends that loop and lets click() return. If the click opens no modal loop, looked is
        // still false when click() returns.
        bool looked = false;
        QTimer::singleShot(0, [&] {
            Window* window = pentarix::formSlot<Window>().peek();
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(window->isVisible());
            EXPECT_TRUE(window->isModal());
            look(*window);
            looked = true;
            window->close();
        });
        opener->click();
        EXPECT_TRUE(looked);
        // Once closed, the window must no longer be loaded, not merely hidden.
        EXPECT_FALSE(pentarix::isLoaded<Window>());
    }

    // The application folder and the scripted modal live for the whole test. The modal's recorded
    // calls are checked where a test expects no message at all.
    AppFolder folder;
    ScriptedModal modal;
};

TEST_F(InformationTest, IntroductionShowsTitlesPictureAndTheTheme) {
    // The theme value is written before the main window loads, so the introduction opened later
    // takes its skin from it; the test expects Paper.skn for this value.
    folder.exec(QStringLiteral("UPDATE Theme SET TH = 9"));
    Frm1& main = loadMain();
    // Command9 is clicked first so Frame8 is shown; the check after the window closes needs it
    // still visible.
    main.Command9->click();
    whileOpen<Frmravansanji>(main.Command11, [](Frmravansanji& w) {
        EXPECT_EQ(w.windowTitle(), pentarix::frmravansanji_texts::kCaption);
        EXPECT_EQ(w.size(), QSize(865, 691));
        EXPECT_EQ(w.pos(), QPoint(156, 13));
        EXPECT_EQ(w.Frame1->geometry(), QRect(16, 16, 829, 657));
        EXPECT_EQ(w.Picture1->parentWidget(), w.Frame1);
        EXPECT_EQ(w.Picture1->pixmap().size(), QSize(778, 512));
        EXPECT_EQ(w.SkinLabel2->text(), pentarix::frmravansanji_texts::kPersianTitle);
        EXPECT_EQ(w.SkinLabel3->text(), pentarix::frmravansanji_texts::kEnglishTitle);
        // The titles name the scale and the scholar it is called after, each on its one line.
        EXPECT_TRUE(w.SkinLabel2->text().contains(QStringLiteral("گلدبرگ")));
        EXPECT_TRUE(w.SkinLabel3->text().contains(QStringLiteral("Goldberg")));
        // Each title's text, measured in its own font, must fit within the label's contents width,
        // so neither title wraps onto a second line nor is cut off.
        for (QLabel* title : {w.SkinLabel2, w.SkinLabel3}) {
            EXPECT_LE(title->fontMetrics().horizontalAdvance(title->text()), title->contentsRect().width())
                << title->objectName().toStdString();
        }
        EXPECT_EQ(w.Command1->text(), pentarix::frmravansanji_texts::kCommand1Caption);
        EXPECT_EQ(w.Skin1->loadedFileName(), QStringLiteral("Paper.skn"));
        EXPECT_FALSE(w.styleSheet().isEmpty());
    });
    EXPECT_TRUE(main.Frame8->isVisible()) << "the introduction leaves the panels alone";

    // Its own exit button closes it too.
    bool closed = false;
    // A second opening is ended through the window's own Command1 rather than close(), and the
    // window must again end up unloaded.
    QTimer::singleShot(0, [&] {
        pentarix::formSlot<Frmravansanji>().peek()->Command1->click();
        closed = true;
    });
    main.Command11->click();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(pentarix::isLoaded<Frmravansanji>());
}

TEST_F(InformationTest, BookletIsShownFromTheApplicationFolder) {
    // The booklet is copied from the build-defined path into the application folder under the
    // exact name the window looks for.
    ASSERT_TRUE(QFile::copy(QStringLiteral(PENTARIX_BOOKLET), folder.filePath(pentarix::frmq_texts::kBookletFile)));
    Frm1& main = loadMain();
    whileOpen<FrmQ>(main.Command13, [&](FrmQ& w) {
        EXPECT_EQ(w.windowTitle(), pentarix::frmq_texts::kCaption);
        EXPECT_EQ(w.size(), QSize(691, 603));
        ASSERT_NE(w.viewer(), nullptr);
        EXPECT_EQ(w.viewer()->widget(), w.WebBrowser1);
        EXPECT_EQ(w.WebBrowser1->geometry(), QRect(12, 20, 657, 557));
        // At least two pages must be loaded, and the note in Label1 stays hidden when the booklet
        // is readable.
        EXPECT_GE(w.viewer()->pageCount(), 2);
        EXPECT_FALSE(w.Label1->isVisible());
        pentarix::test::saveShot(&w, QStringLiteral("booklet"));
    });
}

TEST_F(InformationTest, MissingBookletStillOpensTheWindowWithANote) {
    Frm1& main = loadMain();
    whileOpen<FrmQ>(main.Command13, [](FrmQ& w) {
        ASSERT_NE(w.viewer(), nullptr);
        EXPECT_EQ(w.viewer()->pageCount(), 0);
        EXPECT_TRUE(w.Label1->isVisible());
        EXPECT_TRUE(w.Label1->text().contains(pentarix::frmq_texts::kBookletMissing));
        EXPECT_TRUE(w.Label1->text().contains(pentarix::frmq_texts::kBookletFile));
        pentarix::test::saveShot(&w, QStringLiteral("booklet-missing"));
    });
    // Not a PDF at all: the same note, no crash.
    QFile fake(folder.filePath(pentarix::frmq_texts::kBookletFile));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("not a booklet");
    fake.close();
    whileOpen<FrmQ>(main.Command13, [](FrmQ& w) {
        EXPECT_TRUE(w.Label1->isVisible());
        EXPECT_EQ(w.viewer()->pageCount(), 0);
    });
    // Neither the missing nor the invalid booklet may raise a modal message; the note in the
    // window is the only report.
    EXPECT_TRUE(modal.calls.empty());
}

// --- About.

class AboutTest : public InformationTest {
protected:
    // The window is loaded directly and its four timers are stopped, so the state only advances
    // when a test calls a timer slot itself.
    About& open() {
        About& w = pentarix::form<About>();
        // The tests tick the timers themselves.
        for (QTimer* t : {w.Timer1, w.Timer2, w.Timer3, w.Timer10}) t->stop();
        return w;
    }
    // The four scrolling labels, in the order the slot checks index them.
    static std::array<QLabel*, 4> labels(About& w) { return {w.Label1, w.Label2, w.Label3, w.Label4}; }
};

TEST_F(AboutTest, OpensFromTheMainWindowAfterHidingItsPanels) {
    Frm1& main = loadMain();
    main.Command9->click();
    whileOpen<About>(main.Command12, [&](About& w) {
        EXPECT_FALSE(main.Frame8->isVisible());
        EXPECT_EQ(w.windowTitle(), pentarix::about_texts::kCaption);
        EXPECT_EQ(w.size(), QSize(562, 480));
        EXPECT_EQ(w.pos(), QPoint(73, 80));
        EXPECT_TRUE(w.styleSheet().isEmpty()) << "the about window carries no skin";
        // Opened from the main window, the timers keep their intervals and all four run, unlike in
        // open(), which stops them.
        EXPECT_EQ(w.Timer1->interval(), 700);
        EXPECT_EQ(w.Timer10->interval(), 55);
        for (QTimer* t : {w.Timer1, w.Timer2, w.Timer3, w.Timer10}) EXPECT_TRUE(t->isActive());
    });
}

TEST_F(AboutTest, CreditSentenceAssemblesOneChangePerTickThenStays) {
    About& w = open();
    // The starting sentence is fixed: 353 characters with 8 full stops, and with every blank
    // removed it equals kCreditWords.
    const QString start = About::creditSentence();
    EXPECT_EQ(w.Text1->text(), start);
    EXPECT_EQ(start.size(), 353);
    EXPECT_EQ(start.count(QLatin1Char('.')), 8);
    QString joined = start;
    joined.remove(QLatin1Char(' '));
    EXPECT_EQ(joined, pentarix::about_texts::kCreditWords);

    // One change per blank plus one per full stop. With b blanks, changes is b + 8, and at tick
    // index b the text equals the sentence without blanks. The loop runs one tick past changes so
    // the last change has happened before the final text is checked.
    const int changes = static_cast<int>(start.count(QLatin1Char(' ')) + start.count(QLatin1Char('.')));
    QString previous = w.Text1->text();
    for (int tick = 0; tick < changes + 1; ++tick) {
        w.Timer3_Timer();
        const QString now = w.Text1->text();
        if (tick == changes - 8) {
            // The blank-removal pass has just switched over to the full stops.
            EXPECT_EQ(now, joined);
        }
        if (now != previous) {
            // In the blank-removal pass each tick that changes the text drops exactly one
            // character; after the switch to full stops, changes keep the length.
            EXPECT_EQ(now.size(), previous.size() - (tick < changes - 8 ? 1 : 0));
        }
        previous = now;
    }
    const QString final = QStringLiteral("This program was created by Pentarix  Team ");
    EXPECT_EQ(w.Text1->text(), final);
    // Fifty more ticks leave the finished text as it is.
    for (int tick = 0; tick < 50; ++tick) w.Timer3_Timer();
    EXPECT_EQ(w.Text1->text(), final);
}

TEST_F(AboutTest, ScrollerCyclesThroughTheNineSlots) {
    About& w = open();
    const QStringList lines = About::creditLines();
    ASSERT_EQ(lines.size(), 9);
    EXPECT_TRUE(lines[7].isEmpty());
    EXPECT_TRUE(lines[8].isEmpty());
    EXPECT_EQ(lines[0], pentarix::about_texts::kSlot1Label);
    EXPECT_TRUE(lines[4].startsWith(pentarix::about_texts::kSlot5Label + QLatin1Char(' ')));
    EXPECT_TRUE(lines[4].endsWith(QLatin1String("  ")));
    // At the start the first four lines sit on the four labels, and the slot counter is 4, the
    // index of the next line to be brought in.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(labels(w)[static_cast<std::size_t>(i)]->text(), lines[i]);
    EXPECT_EQ(w.slotCounter(), 4);

    auto tops = [&] {
        std::array<int, 4> t{};
        // Pixel tops are converted to twips so they compare with the twip positions the scroller
        // works in.
        for (std::size_t i = 0; i < 4; ++i) t[i] = pentarix::twips::fromPx(labels(w)[i]->y());
        return t;
    };
    EXPECT_EQ(tops(), (std::array<int, 4>{1920, 2640, 3240, 3840}));
    // A label that has gone past the top returns to this height, frame height in twips minus 1500,
    // and the same tick moves it up by the usual 15, hence comeback - 15 below.
    const int comeback = pentarix::twips::fromPx(w.frameGeometry().height()) - 1500;

    // Which slot's line each returning label brings, in order.
    QStringList shown;
    std::array<QString, 4> before{};
    // The loop stops once twelve returns are recorded, with 2000 ticks as the limit.
    for (int tick = 0; tick < 2000 && shown.size() < 12; ++tick) {
        const auto was = tops();
        for (std::size_t i = 0; i < 4; ++i) before[i] = labels(w)[i]->text();
        w.Timer10_Timer();
        const auto now = tops();
        int returned = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            // A top that rose marks a return. It may only happen from 1000 twips or higher, at
            // most one label returns per tick, and every other label moves up exactly 15 twips and
            // keeps its text.
            if (now[i] > was[i]) {
                ++returned;
                EXPECT_LE(was[i], 1000);
                EXPECT_EQ(now[i], comeback - 15);
                shown << labels(w)[i]->text();
            } else {
                EXPECT_EQ(now[i], was[i] - 15);
                EXPECT_EQ(labels(w)[i]->text(), before[i]);
            }
        }
        EXPECT_LE(returned, 1);
        EXPECT_GE(w.slotCounter(), 0);
        // The counter stays within the nine slot indices 0 to 8.
        EXPECT_LE(w.slotCounter(), 8);
    }
    const QStringList expected = {lines[4], lines[5], lines[6], lines[7], lines[8], lines[0],
                                  lines[1], lines[2], lines[3], lines[4], lines[5], lines[6]};
    EXPECT_EQ(shown, expected);
}

TEST_F(AboutTest, ColourStepsCycleEightEntriesAndDrawRandomColours) {
    About& w = open();
    // Label1 steps through these eight colours in order, one per tick; 24 ticks cover the cycle
    // three times.
    const std::vector<QColor> expected = {QColor(0, 0, 0),       QColor(0, 128, 0),     QColor(128, 0, 0),
                                          QColor(128, 128, 0),   QColor(128, 128, 128), QColor(0, 255, 0),
                                          QColor(255, 0, 0),     QColor(255, 255, 0)};
    std::set<QRgb> label3;
    for (int tick = 0; tick < 24; ++tick) {
        w.Timer1_Timer();
        EXPECT_EQ(w.Label1->palette().color(QPalette::WindowText), expected[static_cast<std::size_t>(tick % 8)])
            << "tick " << tick;
        label3.insert(w.Label3->palette().color(QPalette::WindowText).rgb());
    }
    // Of 24 random draws more than 20 distinct colours are required, so a colour repeated or left
    // unchanged fails.
    EXPECT_GT(label3.size(), 20u) << "Label3 takes a fresh random colour each step";
}

TEST_F(AboutTest, OpeningAgainStartsTheCreditsAfresh) {
    {
        About& w = open();
        for (int tick = 0; tick < 100; ++tick) {
            w.Timer3_Timer();
            w.Timer10_Timer();
        }
        ASSERT_NE(w.Text1->text(), About::creditSentence());
        w.Command1->click();
    }
    EXPECT_FALSE(pentarix::isLoaded<About>());
    // A fresh open resets the sentence, the slot counter to 4, the colour counter to 0, Label1 to
    // the first line and Label4's top to 3840 twips.
    About& again = open();
    EXPECT_EQ(again.Text1->text(), About::creditSentence());
    EXPECT_EQ(again.slotCounter(), 4);
    EXPECT_EQ(again.colourCounter(), 0);
    EXPECT_EQ(again.Label1->text(), About::creditLines()[0]);
    EXPECT_EQ(pentarix::twips::fromPx(again.Label4->y()), 3840);
}

TEST_F(AboutTest, CaptionFitsAndNeverSlides) {
    About& w = open();
    // Twenty ticks of Timer2 leave the caption unchanged and no slide direction set.
    for (int tick = 0; tick < 20; ++tick) w.Timer2_Timer();
    EXPECT_EQ(w.windowTitle(), pentarix::about_texts::kCaption);
    EXPECT_TRUE(w.slideDirection().isEmpty());
}

} // namespace
