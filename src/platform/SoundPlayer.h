#pragma once

#include "PlatformServices.h"

#include <QHash>
#include <chrono>
#include <memory>

class QSoundEffect;

namespace lumo {

// Length of a PCM wave file from its header; zero when the file is not one.
std::chrono::milliseconds WaveDuration(const QString& fileName);

// PlayWave through QtMultimedia. Each sound file is loaded once it is found; a
// missing one is looked for again at every play. Returns at once when there is
// no audio output; never waits past the sound's length plus a margin,
// because on some systems the effect reports "playing" forever.
class SoundPlayer final : public SoundService
{
public:
    SoundPlayer();
    ~SoundPlayer() override;
    void PlayWave(const QString& fileName) override;
    // Whether fileName has been loaded (it is a sound file and was found).
    bool isLoaded(const QString& fileName) const;
    // Whether the system offers an audio output at all.
    static bool hasAudioOutput();

    static constexpr std::chrono::milliseconds Margin{250};

private:
    struct Loaded;
    QHash<QString, std::shared_ptr<Loaded>> m_loaded;
};

} // namespace lumo
