#pragma once

// What the subcommands of lumoria-cli tickets share: the --book option, the
// reading of the book, of a drawing date and of an amount the user types, and
// the telling of a change to the book.
#include "tickets/TicketBook.h"
#include "tickets/TicketBookFile.h"

#include <QCommandLineParser>
#include <QDate>
#include <optional>

namespace lumo::cli::book {

QString IsoText(QDate date);

const QCommandLineOption& BookOption();
// The game of the history --db names: Lumoria's single era for a history
// without rules of its own and for one that does not exist yet. Nothing (after
// printing why) when its rules cannot be read.
std::optional<GameEras> ReadHistoryEras(const QCommandLineParser& parser);
// The book --book names, or the history's own (TicketBookForHistory), for the
// history's current rules; nothing (after printing why) when they cannot be read.
std::optional<TicketBookFile> BookFromOptions(const QCommandLineParser& parser);

// Prints the error and gives nothing when the book cannot be read.
std::optional<TicketBook> ReadBook(const TicketBookFile& file);

// A drawing date typed for a ticket or a jackpot: YYYY-MM-DD, a drawing day
// of rules (Lumoria's Tuesday or Friday), from FirstDrawingYear to
// LastTicketYear. Prints why and gives an invalid date when not.
QDate ReadDrawingDate(const QString& text, const GameRules& rules = GameRules::Lumoria());

// An amount typed by the user: a finite number from 0 to BookAmountMax.
std::optional<double> ReadAmount(const QString& text, const QString& what);

// A subcommand's parser with --help, --book and --db. Every subcommand takes
// --db, so that a script names the history and the book once for all of them;
// only those that check tickets against the drawings read it.
bool ParseSub(QCommandLineParser& parser, const QString& name, const QStringList& arguments, int& exitCode);

// Says what the book's changes had to tell besides success or failure.
void PrintNotes(const TicketBookFile& file);

// Tells the notes of a change to the book, and its error when it failed.
bool Changed(const TicketBookFile& file, const Status& change);

// The subcommands that stand in files of their own.
int RunAdd(const QStringList& arguments);
int RunImport(const QStringList& arguments);
int RunPrizes(const QStringList& arguments);
int RunJackpot(const QStringList& arguments);

} // namespace lumo::cli::book
