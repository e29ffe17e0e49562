/*
 * Turns values into the text the windows show and the views filter by: whole or rounded numbers,
 * field='value' filters, and absolute paths isolated for right-to-left lines.
 */
#include "data/value_text.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace pentarix {

QString formatReal(double value) {
    // 3.0 gives "3" and 2.5 gives "2.5". The 1e15 bound keeps the cast to qint64 in range, and NaN
    // or infinity go to the 'g' form.
    if (std::isfinite(value) && std::floor(value) == value && std::fabs(value) < 1e15) {
        return QString::number(static_cast<qint64>(value));
    }
    return QString::number(value, 'g', 15);
}

QString filterText(const QString& field, const QString& value) {
    return field + QStringLiteral("='") + value + QLatin1Char('\'');
}

QString shownPath(const QString& path) {
    return QStringLiteral("\u2066") + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()) +
           QStringLiteral("\u2069");
}

QString codeFilter(const QString& code) { return filterText(QStringLiteral("code"), code); }

} // namespace pentarix
