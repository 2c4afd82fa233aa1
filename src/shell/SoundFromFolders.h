#pragma once

#include "platform/PlatformServices.h"

#include <QStringList>

namespace lumo {

// Plays a sound named by a bare file name from the first of folders that holds
// it, so the sound is found beside the history or among the shipped files.
// Other names go to the player as they are.
class SoundFromFolders final : public SoundService
{
public:
    SoundFromFolders(SoundService& player, QStringList folders);
    void PlayWave(const QString& fileName) override;

private:
    SoundService& m_player;
    QStringList m_folders;
};

} // namespace lumo
