#include "DocNumbers.h"

SqlCond sameDocNumberIn(const QString& column, const typednumber::DocNumber& number, int maxLength)
{
    QVariantList forms;
    for (const QString& f : typednumber::Forms(number, maxLength))
        forms << f;
    return SqlCond(QStringLiteral("UPPER(TRIM(%1)) IN (").arg(column)
                       + QStringList(forms.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')'),
                   forms);
}

bool SerialTooBig(const QString& typed) { return typednumber::Split(typed).serialTooBig(); }

QString SerialTooBigMessage(const QString& caption)
{
    return QStringLiteral("%1 is too big: its serial can have at most %2 digits.")
        .arg(caption)
        .arg(QString::number(typednumber::MaxSerial).size());
}
