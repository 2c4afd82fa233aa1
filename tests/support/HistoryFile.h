#pragma once

#include "DrawingRecord.h"

#include <QList>
#include <QString>

namespace lumo::test {

// Writes a history database at path with the program's GameData table and the
// given drawings in order. Returns false (and fails no test itself) on error.
bool WriteHistoryFile(const QString& path, const QList<DrawingRecord>& drawings);

DrawingRecord Drawing(QDate date, int b1, int b2, int b3, int b4, int b5, int lumoBall);

} // namespace lumo::test
