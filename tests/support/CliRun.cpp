/*
 * Starts the command-line program with a controlled environment and turns its end into a
 * CliOutcome. The inherited locale variables are removed first, then the caller's are added, so
 * the output does not depend on the machine's language settings. Exit code and output are read
 * only after a normal exit.
 */
#include "CliRun.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace lumo::test {

// Long enough for any command on a loaded machine; it only bounds a hung one.
constexpr int CliTimeLimitMs = 120000;

CliOutcome RunCli(const QStringList& arguments, const QString& workingDirectory,
                  const EnvironmentVariables& locale, const EnvironmentVariables& variables)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : environment.keys()) {
        if (name.startsWith(QLatin1String("LC_")) || name == QLatin1String("LANG") ||
            name == QLatin1String("LANGUAGE"))
            environment.remove(name);
    }
    // variables come last, so a name given in both lists takes its value from there.
    for (const auto& [name, value] : locale + variables)
        environment.insert(name, value);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingDirectory);
    process.start(QStringLiteral(LUMORIA_CLI_PATH), arguments);
    CliOutcome outcome;
    // Covers a failed start, a timeout and a crash alike.
    if (!process.waitForFinished(CliTimeLimitMs) || process.exitStatus() != QProcess::NormalExit) {
        outcome.err = process.errorString();
        return outcome;
    }
    outcome.exitCode = process.exitCode();
    outcome.out = QString::fromUtf8(process.readAllStandardOutput());
    outcome.err = QString::fromUtf8(process.readAllStandardError());
    return outcome;
}

} // namespace lumo::test
