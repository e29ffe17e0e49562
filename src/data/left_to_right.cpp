#include "data/left_to_right.h"

#include <QDir>
#include <QFileInfo>

namespace pentarix {

namespace {

const QString kOpen = QStringLiteral("\u200F\u2066");
const QString kClose = QStringLiteral("\u2069");
constexpr char16_t kWordJoiner = u'\u2060';

// Word wrap may cut a line after a hyphen: "--folder" would lose its
// dashes to the line above. Spaces stay places to wrap, so that long
// words of an engine still fit the box.
bool isBreakAfter(QChar c) { return c == u'-'; }

} // namespace

QString leftToRight(const QString& text) {
    QString kept = kOpen;
    kept.reserve(kOpen.size() + 2 * text.size() + kClose.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        kept += text[i];
        if (i + 1 < text.size() && isBreakAfter(text[i])) kept += kWordJoiner;
    }
    return kept + kClose;
}

QString shownPath(const QString& path) {
    return kOpen + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()) + kClose;
}

} // namespace pentarix
