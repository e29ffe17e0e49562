// The delivered booklet read back with the PDF engine the program loads as a
// module.
#include "support/app_folder.h"

#include <gtest/gtest.h>

#include <QPdfDocument>
#include <QRegularExpression>

using pentarix::test::AppFolder;

namespace {

// Compares texts as a PDF gives them back: without blanks, joiners and the
// marks whose order the extraction may change.
QString comparable(QString text) {
    text.remove(QRegularExpression(QStringLiteral("[\\s\\x{200C}\\x{064B}-\\x{065F}\\x{0670}]")));
    return text;
}

TEST(Booklet, DeliveredHoldsTheFiftyItemsInOrder) {
    AppFolder folder;
    QPdfDocument booklet;
    ASSERT_EQ(booklet.load(QStringLiteral(PENTARIX_BOOKLET)), QPdfDocument::Error::None);
    QString all;
    for (int page = 0; page < booklet.pageCount(); ++page)
        all += booklet.getAllText(page).text();
    all = comparable(all);
    qsizetype from = 0;
    for (int item = 1; item <= 50; ++item) {
        const QString text =
            comparable(folder.scalar(QStringLiteral("SELECT QU FROM QU WHERE ID = %1").arg(item)));
        ASSERT_FALSE(text.isEmpty());
        const qsizetype at = all.indexOf(QString::number(item) + text, from);
        EXPECT_GE(at, 0) << "item " << item;
        if (at >= 0) from = at + text.size();
    }
}

} // namespace
