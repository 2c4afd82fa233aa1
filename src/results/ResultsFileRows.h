#pragma once

// The columns of a results file and the check of one of its rows: what a header
// names, what a line above the header or the first drawing is, and whether a
// row is a drawing that may be stored.

#include "ResultsFileText.h"
#include "ResultsImport.h"
#include "domain/GameRules.h"
#include "domain/ResultsSource.h"

#include <QDate>
#include <QString>
#include <array>

namespace lumo::importing {

// Where a row's date, main numbers and bonus numbers stand.
struct Columns
{
    enum class Shape
    {
        Seven,         // date, then the numbers the era of the date draws (Lumoria's seven columns)
        NumbersColumn, // the main numbers in one column, separated by blanks
        BallColumns,   // one column for each main number
    };
    Shape shape = Shape::Seven;
    bool headed = false; // Seven under a header: a row has exactly as many fields
    qsizetype date = 0;
    qsizetype numbers = -1;
    std::array<qsizetype, MaxMainCount> balls{1, 2, 3, 4, 5, -1, -1, -1};
    std::array<qsizetype, MaxBonusCount> bonus{6, -1};
    qsizetype needed = 7;   // fields a row must have
    bool bonusLast = false; // NumbersColumn: the bonus numbers end the column's numbers
    DateForm dateForm = DateForm::Auto;

    // The positional columns of a history of eras: Seven when every era
    // draws as many numbers.
    static Columns forEras(const GameEras& eras);
};

// The columns a header names; an empty message when they are usable.
// bonusMayBeLast: a column of numbers with no bonus column beside it ends with
// the bonus numbers (as results given as JSON often write them).
QString ColumnsFromHeader(const Fields& fields, const GameEras& eras, Columns& columns,
                          bool bonusMayBeLast = false);

// Whether a row is the header a source's columns name: it holds every name
// they give (any case).
bool NamesSourceColumns(const Fields& fields, const SourceColumns& source);
// The columns a source names, their names found in header (null when the
// columns are all numbers); an empty message when they are usable.
QString ColumnsFromSource(const SourceColumns& source, const Fields* header, const GameEras& eras,
                          Columns& columns);

// What a line above the header or the first drawing is.
enum class Leading
{
    Header,
    Drawing, // or a row meant as one: it is checked and refused when it is not
    Title,   // neither: one name, or text without a date or a ball's number
};
Leading Classify(const Fields& fields, const GameEras& eras, DateForm form = DateForm::Auto);

// At most this many title lines are skipped; a file that starts with more is
// read from its first line.
constexpr int MaxTitleLines = 10;

// Checks one row as the entry window checks a drawing: the date, the five main
// numbers, the Lumo Ball, then repeated main numbers. An empty message when it
// passes; row gets the date and the balls.
// Checks against the era of the row's date among eras.
QString CheckRow(const Fields& fields, const Columns& columns, QDate today, const GameEras& eras,
                 PackedDrawing& row);

} // namespace lumo::importing
