/*
 * Plays wave files to their end while a local event loop keeps events running. The length is first
 * read from the file's chunks; 0 ms means no playable sound and ends the call early. A loaded
 * effect is kept under its file name for later plays, and the length also bounds the wait, so an
 * effect that never reports its end cannot hold the caller.
 */
#include "SoundPlayer.h"

#include <QAudioDevice>
#include <QDataStream>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace lumo {

using namespace std::chrono_literals;

std::chrono::milliseconds WaveDuration(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return 0ms;
    QDataStream in(&file);
    in.setByteOrder(QDataStream::LittleEndian);
    char tag[4];
    quint32 size = 0;
    if (in.readRawData(tag, 4) != 4 || qstrncmp(tag, "RIFF", 4) != 0)
        return 0ms;
    in >> size;
    if (in.readRawData(tag, 4) != 4 || qstrncmp(tag, "WAVE", 4) != 0)
        return 0ms;
    quint32 byteRate = 0;
    while (!in.atEnd()) {
        if (in.readRawData(tag, 4) != 4)
            return 0ms;
        in >> size;
        if (in.status() != QDataStream::Ok)
            return 0ms;
        if (qstrncmp(tag, "fmt ", 4) == 0 && size >= 16) {
            quint16 format = 0, channels = 0;
            quint32 sampleRate = 0;
            in >> format >> channels >> sampleRate >> byteRate;
            // 12 bytes of the chunk are already read; a 16-byte one leaves 4 to skip.
            in.skipRawData(static_cast<int>(size - 12));
        } else if (qstrncmp(tag, "data", 4) == 0) {
            if (byteRate == 0)
                return 0ms;
            // The header may promise more than the file holds, so the smaller size counts.
            // Multiplying before dividing keeps short sounds: 11025 bytes at 44100 a second give
            // 250 ms, not 0.
            const qint64 available = qMin<qint64>(size, file.size() - file.pos());
            return std::chrono::milliseconds(available * 1000 / byteRate);
        } else {
            // RIFF chunks are padded to an even length: size 5 skips 6 bytes.
            in.skipRawData(static_cast<int>(size + (size & 1)));
        }
    }
    return 0ms;
}

struct SoundPlayer::Loaded
{
    std::unique_ptr<QSoundEffect> effect;
    std::chrono::milliseconds duration{0};
};

SoundPlayer::SoundPlayer() = default;
SoundPlayer::~SoundPlayer() = default;

bool SoundPlayer::hasAudioOutput()
{
    return !QMediaDevices::audioOutputs().isEmpty();
}

bool SoundPlayer::isLoaded(const QString& fileName) const
{
    return m_loaded.contains(fileName);
}

void SoundPlayer::PlayWave(const QString& fileName)
{
    // A file that is missing or no sound is not remembered as such: it is looked
    // at again at the next play, so a sound put in place later is heard.
    std::shared_ptr<Loaded> loaded = m_loaded.value(fileName);
    if (!loaded) {
        const std::chrono::milliseconds duration = WaveDuration(fileName);
        if (duration <= 0ms)
            return;
        loaded = std::make_shared<Loaded>();
        loaded->duration = duration;
        loaded->effect = std::make_unique<QSoundEffect>();
        loaded->effect->setSource(QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()));
        m_loaded.insert(fileName, loaded);
    }
    // Checked after loading, so without an output device the effect is still kept but the call
    // does not wait.
    if (!hasAudioOutput())
        return;
    QSoundEffect* effect = loaded->effect.get();

    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    // loop is the context object, so these connections end with it; the kept effect outlives the
    // call and must not run lambdas that refer to its locals.
    QObject::connect(effect, &QSoundEffect::playingChanged, &loop, [&] {
        if (!effect->isPlaying())
            loop.quit();
    });
    QObject::connect(effect, &QSoundEffect::statusChanged, &loop, [&] {
        if (effect->status() == QSoundEffect::Error)
            loop.quit();
        else if (effect->status() == QSoundEffect::Ready && !effect->isPlaying())
            effect->play();
    });
    if (effect->status() != QSoundEffect::Error) {
        // An effect that is already Ready sends no statusChanged, so it is started here; one still
        // loading is started by the handler above.
        if (effect->status() == QSoundEffect::Ready)
            effect->play();
        // Loading and playing together never take longer than this.
        limit.start(loaded->duration + Margin);
        loop.exec();
    }
    // A file that could not be decoded is tried afresh next time.
    if (effect->status() == QSoundEffect::Error)
        m_loaded.remove(fileName);
}

} // namespace lumo
