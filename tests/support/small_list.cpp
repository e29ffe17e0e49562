/*
 * Builds a one-page report whose detail band holds one text box, txtCode, bound to Code, in the
 * nazanin font at 10.
 */
#include "support/small_list.h"

#include "platform/fonts.h"

#include <QRect>

namespace pentarix::test {

report::ReportDocument smallList() {
    report::ReportDocument doc;
    doc.title = QStringLiteral("فهرست");
    doc.page.paperWidth = 8000;
    doc.page.paperHeight = 6000;
    doc.page.leftMargin = doc.page.rightMargin = doc.page.topMargin = doc.page.bottomMargin = 500;
    // Paper width less both margins: 8000 - 500 - 500 = 7000, wide enough for the box spanning
    // 1000 to 4000.
    doc.page.bodyWidth = 7000;
    report::TextStyle text;
    text.font = pentarix::fonts::nazanin(10);
    doc.detail().setHeight(1000);
    doc.detail().addTextBox(QStringLiteral("txtCode"), QRect(1000, 0, 3000, 900), QStringLiteral("Code"),
                            text);
    return doc;
}

} // namespace pentarix::test
