// Left-to-right fragments inside Persian lines, checked as drawn: the pixels
// of a real message box hold the fragment in its own order, also on a line
// that word wrap made.
#include "data/left_to_right.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMessageBox>

#include <optional>

namespace {

// Ink as a grid of booleans: what a reader sees, without anti-aliasing.
struct Ink {
    int width = 0, height = 0;
    std::vector<bool> dots;
    bool at(int x, int y) const { return dots[static_cast<std::size_t>(y * width + x)]; }
};

Ink inkOf(const QImage& image) {
    Ink ink{image.width(), image.height(), {}};
    ink.dots.resize(static_cast<std::size_t>(ink.width * ink.height));
    for (int y = 0; y < ink.height; ++y)
        for (int x = 0; x < ink.width; ++x)
            ink.dots[static_cast<std::size_t>(y * ink.width + x)] = qGray(image.pixel(x, y)) < 128;
    return ink;
}

// The smallest rectangle that holds all the ink.
QRect inkBounds(const Ink& ink) {
    QRect bounds;
    for (int y = 0; y < ink.height; ++y)
        for (int x = 0; x < ink.width; ++x)
            if (ink.at(x, y)) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Whether the fragment, drawn alone from left to right, stands somewhere in
// the picture: at some place, at most a tenth of its dots differ.
bool contains(const Ink& picture, const Ink& fragment, const QRect& part) {
    int inked = 0;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            inked += fragment.at(x, y);
    const int allowed = inked / 10;
    for (int oy = 0; oy + part.height() <= picture.height; ++oy) {
        for (int ox = 0; ox + part.width() <= picture.width; ++ox) {
            int differing = 0;
            for (int y = 0; y < part.height() && differing <= allowed; ++y)
                for (int x = 0; x < part.width() && differing <= allowed; ++x)
                    differing += picture.at(ox + x, oy + y) != fragment.at(part.left() + x, part.top() + y);
            if (differing <= allowed) return true;
        }
    }
    return false;
}

QImage drawnAlone(const QString& fragment, const QFont& font) {
    QLabel label(fragment);
    label.setFont(font);
    label.setLayoutDirection(Qt::LeftToRight);
    label.adjustSize();
    return label.grab().toImage();
}

// The message box of the program, as the operator sees it, with the fragment
// inside a paragraph long enough to be wrapped; and the font it drew with.
QImage drawnInABox(const QString& fragment, QFont* font = nullptr) {
    QMessageBox box(
        QMessageBox::Critical, QString(),
        QStringLiteral("پوشهٔ داده‌های برنامه آماده نشد و برای کار در پوشهٔ دیگری، برنامه "
                       "را "
                       "با "
                       "گزینهٔ ") +
            fragment +
            QStringLiteral(" یا متغیری که نام آن را می‌دانید دوباره اجرا "
                           "کنید."));
    box.setLayoutDirection(Qt::RightToLeft);
    // Large enough that each glyph is many dots: the order is then plain.
    QFont large = QApplication::font();
    large.setPixelSize(32);
    box.setFont(large);
    box.show();
    QApplication::processEvents();
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label) return QImage();
    if (font) *font = label->font();
    return label->grab().toImage();
}

TEST(LeftToRight, FragmentsKeepTheirOrderInAWrappedLineOfARealBox) {
    // Fragments of Latin letters only: digits beside Persian text may be drawn
    // in the Persian font, which no left-to-right drawing alone matches.
    for (const QString& fragment : {QStringLiteral("--folder"), QStringLiteral("PENTARIX_FOLDER")}) {
        SCOPED_TRACE(fragment.toStdString());
        QFont font;
        const QImage boxed = drawnInABox(pentarix::leftToRight(fragment), &font);
        ASSERT_FALSE(boxed.isNull());
        // Drawn alone on a left-to-right line, marks and all: its own order.
        const Ink alone = inkOf(drawnAlone(pentarix::leftToRight(fragment), font));
        const QRect part = inkBounds(alone);
        ASSERT_FALSE(part.isEmpty());
        EXPECT_TRUE(contains(inkOf(boxed), alone, part)) << "the fragment is not drawn in its own order";
        // The same fragment without its marks is drawn out of order: the
        // check tells the two apart.
        if (fragment.startsWith(QLatin1Char('-'))) {
            EXPECT_FALSE(contains(inkOf(drawnInABox(fragment)), alone, part)) << "the check cannot tell";
        }
    }
}

TEST(LeftToRight, APathOnALineOfItsOwnIsARightToLeftLineWithThePathWhole) {
    const QString line = pentarix::shownPath(QStringLiteral("/tmp/x.mdb"));
    EXPECT_TRUE(line.isRightToLeft());
    // Whole, as the system writes it (on Windows, on the current drive with
    // backslashes).
    const QString whole =
        QDir::toNativeSeparators(QFileInfo(QStringLiteral("/tmp/x.mdb")).absoluteFilePath());
    EXPECT_TRUE(line.contains(whole)) << line.toStdString();
    EXPECT_TRUE(pentarix::leftToRight(QStringLiteral("--folder")).isRightToLeft());
}

} // namespace
