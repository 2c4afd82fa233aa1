#pragma once

#include <QString>
#include <QStringList>

namespace lumo {

// The histories the program opened, the latest first, kept in the user's
// settings (or in the settings file a test names) from one run to the next.
class RecentHistories
{
public:
    static constexpr int Kept = 8;

    // settingsFile: an INI file of its own; empty: the user's settings of the program.
    explicit RecentHistories(QString settingsFile = {});

    QStringList paths() const;
    // The latest history that is still there; empty when none is.
    QString last() const;
    // path becomes the latest (made absolute; once in the list).
    void add(const QString& path);

private:
    QString m_settingsFile;
};

} // namespace lumo
