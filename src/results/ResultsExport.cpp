#include "ResultsExport.h"

#include <QDir>
#include <QSaveFile>

namespace lumo {

QByteArray ExportCsv(const QList<DrawingRecord>& drawings)
{
    QByteArray csv;
    csv.reserve(qsizetype(sizeof ExportHeader) + drawings.size() * 32);
    csv.append(ExportHeader).append('\n');
    for (const DrawingRecord& drawing : drawings) {
        if (drawing.GameDate.isValid())
            csv.append(drawing.GameDate.toString(Qt::ISODate).toLatin1());
        for (int ball : drawing.mainBalls())
            csv.append(',').append(QByteArray::number(ball));
        csv.append(',').append(QByteArray::number(drawing.LumoBall)).append('\n');
    }
    return csv;
}

Status WriteExport(const QString& path, const QList<DrawingRecord>& drawings)
{
    QSaveFile file(path);
    auto failed = [&](const QString& reason) {
        file.cancelWriting();
        return Status::failure(QStringLiteral("Could not write the export file \"%1\": %2")
                                   .arg(QDir::toNativeSeparators(path), reason));
    };
    if (!file.open(QIODevice::WriteOnly))
        return failed(file.errorString());
    const QByteArray csv = ExportCsv(drawings);
    if (file.write(csv) != csv.size())
        return failed(file.errorString());
    if (!file.commit())
        return Status::failure(QStringLiteral("Could not write the export file \"%1\": %2")
                                   .arg(QDir::toNativeSeparators(path), file.errorString()));
    return Status();
}

} // namespace lumo
