#pragma once

#include <QList>
#include <QString>

// The compact JSON text of a list of ids ("[5,7]"), as queries and forms carry them.
inline QString idListText(const QList<qint64>& ids)
{
    QString text = QStringLiteral("[");
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        text += QString::number(ids.at(i));
    }
    return text + QLatin1Char(']');
}
