#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace lumo::test {

// What a run of lumoria-cli left: exitCode stays -1 when it did not end by
// itself (err then says why).
struct CliOutcome
{
    int exitCode = -1;
    QString out;
    QString err;
    QStringList lines() const { return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
};

// Names and values of environment variables.
using EnvironmentVariables = QList<std::pair<QString, QString>>;

// Runs lumoria-cli in workingDirectory as a user's script would, and waits for
// it. The test's own locale variables (LC_*, LANG, LANGUAGE) are dropped, so
// that it runs under the C locale unless told which locale variables to set;
// variables are set besides.
CliOutcome RunCli(const QStringList& arguments, const QString& workingDirectory,
                  const EnvironmentVariables& locale = {{QStringLiteral("LC_ALL"), QStringLiteral("C")}},
                  const EnvironmentVariables& variables = {});

} // namespace lumo::test
