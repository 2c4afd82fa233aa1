#pragma once

#include "domain/DrawingChecks.h"
#include "domain/GameEras.h"
#include "domain/RandomSource.h"
#include "domain/Ticket.h"
#include "stats/HistoryTables.h"
#include "store/HistoryStore.h"

#include <QCommandLineParser>
#include <QString>
#include <QTextStream>
#include <optional>

namespace lumo::cli {

QTextStream& out();
QTextStream& err();

// Adds --help and --db to parser.
void AddDatabaseOption(QCommandLineParser& parser);
// Parses "lumoria-cli <command> ..." arguments. Returns false (after printing
// help or the error) when the command must stop; exitCode says how.
bool ParseArguments(QCommandLineParser& parser, const QString& command, const QStringList& arguments,
                    int& exitCode);
// False (after saying so) when the command was given positional arguments.
bool NoArgumentsBesidesOptions(const QCommandLineParser& parser, const QString& command);
// Checks at the end of the program that everything printed reached standard
// output; when it did not, says so on standard error and gives ExitOutputLost
// in place of ExitOk (any other status stands).
int FinishOutput(int exitCode);
// The store named by --db, or else NY-Lumo.mdb in the working directory found as
// the program finds it, or else the one in the user's data folder (the sample
// history is copied there when it has none, as the program does on first start).
HistoryStore StoreFromOptions(const QCommandLineParser& parser);
// Reads the store and loads its statistics into tables, telling standard error
// about skipped rows. False (after printing the error) when the store cannot be read.
bool LoadStoreHistory(HistoryStore& store, HistoryTables& tables, RandomSource& random);
// The same for the era --era names (the current era by default), after
// reading the history's eras. False (after saying why) when the store cannot
// be read or --era names no era.
bool LoadStoreHistory(const QCommandLineParser& parser, HistoryStore& store, HistoryTables& tables,
                      RandomSource& random);
// Adds --era YYYY-MM-DD: the era of the history's rules, named by its first date.
void AddEraOption(QCommandLineParser& parser);
// The history's eras; nothing (after printing the error) when they cannot be read.
std::optional<GameEras> ReadStoreEras(HistoryStore& store);
// The era --era names among eras, or the current era when it is not given.
// Nothing (after saying why and which eras there are) when the text is no
// date or names no era.
// A history without rules of its own has one era, named by its first stored
// drawing's date, firstStored.
std::optional<int> EraFromOptions(const QCommandLineParser& parser, const GameEras& eras,
                                  QDate firstStored = QDate());
// The earliest valid date among stored, invalid when none has one.
QDate FirstStoredDate(const QList<DrawingRecord>& stored);
// "YYYY-MM-DD<TAB>b1<TAB>...<TAB>bK<TAB>bonus..." on standard output: the
// date, the main numbers, then the bonus numbers ("lumoball" for Lumoria).
void PrintDrawing(const DrawingRecord& drawing);
// The six texts "b1 b2 b3 b4 b5 lumoball" that follow the first `before`
// positional arguments; nothing (after printing usage, which says what the
// command needs) when the command was given any other number of arguments.
std::optional<BallTexts> TicketTexts(const QStringList& positional, qsizetype before, const QString& usage);
// The ticket six ball texts stand for, checked as the entry window checks a
// drawing's balls: each against its range, then the main numbers for a
// duplicate. Nothing (after printing the first refusal) when they are refused.
std::optional<Pick> TicketFromTexts(const BallTexts& texts);
// For a game of rules: the count texts after the first `before` positional
// arguments (count = its main numbers and the bonus numbers a player picks).
std::optional<QStringList> TicketTexts(const QStringList& positional, qsizetype before, const QString& usage,
                                       int count);
// The ticket the texts stand for under rules, checked as TicketFromTexts does.
std::optional<Pick> TicketFromTexts(const QStringList& texts, const GameRules& rules);
// "five main numbers and the Lumo Ball", "six main numbers": what a ticket of rules holds.
QString TicketNumbersText(const GameRules& rules);
// Reads a YYYY-MM-DD date; invalid when the text is not one.
QDate ParseIsoDate(const QString& text);
// An amount of money as the command line prints it: two decimals, no grouping.
QString AmountText(double amount);
// Reads a drawing date typed as YYYY-MM-DD or as history prints it, M/D/YYYY
// (leading zeros allowed); invalid when the text is neither.
QDate ParseDrawingDateText(const QString& text);
// The forms ParseDrawingDateText reads, for the messages.
inline constexpr const char* DrawingDateForms = "YYYY-MM-DD or M/D/YYYY";
// Reads a --seed value: decimal, or hexadecimal with 0x, 0 to 2^64-1. Prints the
// error and returns nullopt when the text is not one.
std::optional<quint64> ParseSeed(const QString& text);
// Seeds random from --seed when it is set, else from the clock. False (after
// printing the error) when --seed is not a valid seed.
bool SeedFromOptions(const QCommandLineParser& parser, RandomSource& random);

} // namespace lumo::cli
