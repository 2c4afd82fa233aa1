/*
 * Looks up a bare file name in the folder list and hands the result to the wrapped player, which
 * is held by reference and must outlive this object.
 */
#include "SoundFromFolders.h"

#include "store/AppFolders.h"

#include <QFileInfo>

namespace lumo {

SoundFromFolders::SoundFromFolders(SoundService& player, QStringList folders)
    : m_player(player), m_folders(std::move(folders))
{
}

void SoundFromFolders::PlayWave(const QString& fileName)
{
    if (QFileInfo(fileName).isRelative() && !fileName.contains(QLatin1Char('/'))) {
        const QString found = FindInFolders(m_folders, fileName);
        // A name found in no folder still reaches the player unchanged.
        m_player.PlayWave(found.isEmpty() ? fileName : found);
        return;
    }
    m_player.PlayWave(fileName);
}

} // namespace lumo
