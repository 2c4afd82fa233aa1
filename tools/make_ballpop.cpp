// make_ballpop: synthesises the short "ball pop" that Lumoria plays as each
// picked ball appears.
//
//   make_ballpop [--force] <output.wav>
//
// The sound is a pitched blip that glides down a little as it dies away, a
// quieter wooden overtone and a tiny noise click at the start, about a fifth of
// a second long. It is written as 16-bit PCM mono RIFF WAVE at 44100 Hz. The
// synthesis takes no outside input and its noise comes from a fixed seed, so
// every run writes the same file.

#include <QByteArray>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace lumo {
namespace {

constexpr int SampleRate = 44100;
constexpr double Seconds = 0.2;
constexpr double PeakLevel = 0.62; // of full scale, leaves head room for the player's mixing

// A small xorshift generator for the click; its sequence is fixed by its definition.
class Noise
{
public:
    explicit Noise(std::uint32_t seed) : m_state(seed) {}

    // A value in [-1, 1).
    double next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<double>(m_state) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t m_state;
};

std::vector<double> synthesise()
{
    constexpr double twoPi = 2.0 * std::numbers::pi;
    const int frames = static_cast<int>(std::lround(Seconds * SampleRate));
    std::vector<double> out(static_cast<std::size_t>(frames));

    Noise noise(0x6C756D6FU);
    double bodyPhase = 0.0;
    double overtonePhase = 0.0;
    double clickState = 0.0;

    const double attack = 0.0015; // s, rise of the blip
    const double decay = 0.032;   // s, time constant of the blip's decay
    const double fadeOut = 0.03;  // s, closing fade so the file ends in silence

    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / SampleRate;

        // Pitch falls from about 1180 Hz towards 620 Hz within the first few milliseconds.
        const double pitch = 620.0 + 560.0 * std::exp(-t / 0.010);
        bodyPhase += twoPi * pitch / SampleRate;
        overtonePhase += twoPi * pitch * 2.71 / SampleRate;

        double envelope = std::exp(-t / decay);
        if (t < attack)
            envelope *= 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
        const double body = std::sin(bodyPhase) * envelope;
        const double overtone =
            std::sin(overtonePhase) * std::exp(-t / 0.009) * (t < attack ? t / attack : 1.0);

        // The click: a couple of milliseconds of softened noise.
        clickState += 0.45 * (noise.next() - clickState);
        const double click = clickState * std::exp(-t / 0.0012);

        double sample = 0.80 * body + 0.22 * overtone + 0.55 * click;
        const double untilEnd = Seconds - t;
        if (untilEnd < fadeOut)
            sample *= 0.5 - 0.5 * std::cos(std::numbers::pi * untilEnd / fadeOut);
        out[static_cast<std::size_t>(i)] = sample;
    }

    double peak = 0.0;
    for (double s : out)
        peak = std::max(peak, std::abs(s));
    if (peak > 0.0) {
        for (double& s : out)
            s *= PeakLevel / peak;
    }
    return out;
}

void putU16(QByteArray& bytes, std::uint16_t value)
{
    bytes.append(static_cast<char>(value & 0xFFU));
    bytes.append(static_cast<char>((value >> 8) & 0xFFU));
}

void putU32(QByteArray& bytes, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(static_cast<char>((value >> shift) & 0xFFU));
}

QByteArray waveFile(const std::vector<double>& samples)
{
    constexpr std::uint16_t channels = 1;
    constexpr std::uint16_t bitsPerSample = 16;
    constexpr std::uint16_t blockAlign = channels * bitsPerSample / 8;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * blockAlign);

    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(44 + dataBytes));
    bytes.append("RIFF", 4);
    putU32(bytes, 36 + dataBytes);
    bytes.append("WAVE", 4);
    bytes.append("fmt ", 4);
    putU32(bytes, 16);
    putU16(bytes, 1); // PCM
    putU16(bytes, channels);
    putU32(bytes, SampleRate);
    putU32(bytes, SampleRate * blockAlign);
    putU16(bytes, blockAlign);
    putU16(bytes, bitsPerSample);
    bytes.append("data", 4);
    putU32(bytes, dataBytes);
    for (double s : samples) {
        const long level = std::clamp(std::lround(s * 32767.0), -32768L, 32767L);
        putU16(bytes, static_cast<std::uint16_t>(static_cast<std::int16_t>(level)));
    }
    return bytes;
}

void complain(const QString& message)
{
    QTextStream(stderr) << "make_ballpop: " << message << Qt::endl;
}

int generate(const QString& target, bool force)
{
    if (QFileInfo::exists(target) && !force) {
        complain(QStringLiteral("%1 already exists; use --force to replace it").arg(target));
        return 2;
    }
    const std::vector<double> samples = synthesise();
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        complain(QStringLiteral("cannot write %1: %2").arg(target, file.errorString()));
        return 1;
    }
    const QByteArray bytes = waveFile(samples);
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        complain(QStringLiteral("cannot write %1: %2").arg(target, file.errorString()));
        return 1;
    }
    QTextStream(stdout) << "make_ballpop: wrote " << samples.size() << " samples ("
                        << static_cast<double>(samples.size()) / SampleRate << " s) to " << target
                        << Qt::endl;
    return 0;
}

} // namespace
} // namespace lumo

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("make_ballpop"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes the ball-pop sound of Lumoria (16-bit PCM mono WAVE)."));
    parser.addHelpOption();
    const QCommandLineOption forceOption(QStringLiteral("force"),
                                         QStringLiteral("Replace an existing file."));
    parser.addOption(forceOption);
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("The wave file to write."));
    parser.process(app);

    const QStringList arguments = parser.positionalArguments();
    if (arguments.size() != 1) {
        QTextStream(stderr) << parser.helpText();
        return 2;
    }
    return lumo::generate(arguments.constFirst(), parser.isSet(forceOption));
}
