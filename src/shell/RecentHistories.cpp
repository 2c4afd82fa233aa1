/*
 * Keeps the recent list under a single settings key: add() reads it through paths(), reorders it
 * and writes it back, while last() walks it for a file that still exists. Nothing is cached in the
 * object, as each read or write opens the settings anew.
 */
#include "RecentHistories.h"

#include <QFileInfo>
#include <QSettings>
#include <memory>

namespace lumo {

namespace {

constexpr auto Key = "histories/recent";

std::unique_ptr<QSettings> Open(const QString& file)
{
    if (file.isEmpty())
        return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                           QStringLiteral("lumoria"), QStringLiteral("lumoria"));
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

} // namespace

RecentHistories::RecentHistories(QString settingsFile) : m_settingsFile(std::move(settingsFile)) {}

QStringList RecentHistories::paths() const
{
    return Open(m_settingsFile)->value(QLatin1String(Key)).toStringList();
}

QString RecentHistories::last() const
{
    for (const QString& path : paths()) {
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

void RecentHistories::add(const QString& path)
{
    if (path.isEmpty())
        return;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList list = paths();
    // Taking the path out first keeps it in the list once: with A, B, C stored, adding C gives C,
    // A, B. The comparison is by text, hence the absolute form.
    list.removeAll(absolute);
    list.prepend(absolute);
    while (list.size() > Kept)
        list.removeLast();
    const auto settings = Open(m_settingsFile);
    settings->setValue(QLatin1String(Key), list);
    settings->sync();
}

} // namespace lumo
