/*
 * Names the four tables and, for each, the field names its windows bind to. The answer table is
 * Code followed by item fields "1" through kItemCount. holdsName matches the IDE table's two name
 * fields in any letter case. requiredFields, by contrast, matches table names exactly.
 */
#include "data/schema.h"

namespace pentarix::schema {

QStringList tables() { return {kIde, kAnswer, kTheme, kQu}; }

QStringList requiredFields(const QString& table) {
    if (table == kIde) {
        return {QStringLiteral("Code"),  QStringLiteral("FName"),  QStringLiteral("LName"),
                QStringLiteral("Jens"),  QStringLiteral("Sen"),    QStringLiteral("Taahol"),
                QStringLiteral("Tahsil"), QStringLiteral("Group"), QStringLiteral("Date"),
                QStringLiteral("Time"),  QStringLiteral("E"),      QStringLiteral("A"),
                QStringLiteral("C"),     QStringLiteral("ES"),     QStringLiteral("O")};
    }
    if (table == kAnswer) {
        QStringList fields{QStringLiteral("Code")};
        // With kItemCount at 50, this gives 51 names: Code, then "1" .. "50".
        for (int i = 1; i <= kItemCount; ++i) fields << itemField(i);
        return fields;
    }
    if (table == kTheme) return {QStringLiteral("TH"), QStringLiteral("Name"), QStringLiteral("Adress")};
    if (table == kQu) return {QStringLiteral("ID"), QStringLiteral("QU")};
    // A table name that matches none above, including one with different letter case, gets an
    // empty list.
    return {};
}

bool holdsName(const QString& table, const QString& field) {
    return table.compare(kIde, Qt::CaseInsensitive) == 0 &&
           (field.compare(QLatin1String("FName"), Qt::CaseInsensitive) == 0 ||
            field.compare(QLatin1String("LName"), Qt::CaseInsensitive) == 0);
}

} // namespace pentarix::schema
