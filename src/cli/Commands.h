#pragma once

#include <QStringList>

namespace lumo::cli {

// Exit statuses of every command.
inline constexpr int ExitOk = 0;
inline constexpr int ExitNotFound = 1;
inline constexpr int ExitError = 2;
// import: lines were refused and nothing was stored; check: problems were found.
inline constexpr int ExitRefused = 1;
// The command did its work, but what it printed could not be written (a full
// disk, a closed standard output): whatever it did, such as storing a drawing,
// is done. Given only in place of ExitOk: a command that failed or refused
// keeps its own status, which says more.
inline constexpr int ExitOutputLost = 3;

// Each command takes the arguments after its own name.
int RunHistoryCommand(const QStringList& arguments);
int RunOverdueCommand(const QStringList& arguments);
int RunFindCommand(const QStringList& arguments);
int RunSimulateCommand(const QStringList& arguments);
int RunPickCommand(const QStringList& arguments);
int RunAddCommand(const QStringList& arguments);
int RunFairnessCommand(const QStringList& arguments);
int RunTicketCommand(const QStringList& arguments);
int RunBacktestCommand(const QStringList& arguments);
int RunImportCommand(const QStringList& arguments);
int RunSourceCommand(const QStringList& arguments);
int RunDownloadCommand(const QStringList& arguments);
int RunExportCommand(const QStringList& arguments);
int RunCheckCommand(const QStringList& arguments);
int RunUndoCommand(const QStringList& arguments);
int RunNewCommand(const QStringList& arguments);
int RunRulesCommand(const QStringList& arguments);
int RunWheelCommand(const QStringList& arguments);
int RunCoverageCommand(const QStringList& arguments);
int RunFilterCommand(const QStringList& arguments);
int RunValueCommand(const QStringList& arguments);
int RunTicketsCommand(const QStringList& arguments);
// Paints: needs a QGuiApplication.
int RunSlipsCommand(const QStringList& arguments);

} // namespace lumo::cli
