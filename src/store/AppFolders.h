#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace lumo {

// The user's own folder for the history: $LUMORIA_DATA_DIR when it is set,
// else "lumoria" in the XDG data home (~/.local/share/lumoria). That is
// QStandardPaths' AppDataLocation of an application named "lumoria", computed
// here so that lumoria and lumoria-cli, whatever their application names,
// share one folder; run.sh uses the same one.
QString UserDataFolder();

// The player's ticket book in that folder (its backup beside it, as every kept
// file's: HistoryStore::backupPathFor).
inline constexpr auto TicketBookName = "Lumoria-Tickets.db";
// The ticket book of a history that keeps its own game's rules: beside the
// history, named after it ("Euro.mdb" keeps its tickets in "Euro-Tickets.db"),
// so that every game has a book of its own.
inline QString HistoryTicketBookPath(const QString& historyPath)
{
    const QFileInfo history(historyPath);
    return history.dir().filePath(history.completeBaseName() + QStringLiteral("-Tickets.db"));
}

// The folders of the files installed with the program, most specific first:
// the executable's own folder (the build tree keeps the help page there) and
// the data folder of the install prefix (<prefix>/share/lumoria, reached from
// <prefix>/bin), which the build tree mirrors.
QStringList ShippedFolders();

// The path of name in the first of folders that holds it; empty when none does.
QString FindInFolders(const QStringList& folders, const QString& name);

// Where a program's history lives, and what putting it there did.
struct HistoryFolder
{
    QDir folder;
    QString copiedTo; // the sample history was copied to this file just now
    QString problem;  // why no history could be put in place; empty when none
};

// The working directory when it holds a history file (its name matched without
// regard to case); else dataFolder, made when missing, with sampleFile copied
// in when the folder holds no history file. An existing history is never
// replaced, and a failed copy leaves no partial file behind.
HistoryFolder ChooseHistoryFolder(const QDir& workingDirectory, const QString& dataFolder,
                                  const QString& sampleFile);
// The same for the working directory, the user's data folder and the shipped sample.
HistoryFolder ChooseHistoryFolder();

// path with the user's home folder written as "~", for short messages.
QString HomeRelativePath(const QString& path);

} // namespace lumo
