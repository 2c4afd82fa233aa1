// make_history: writes the sample drawing history that ships with Lumoria.
//
//   make_history [--force] <output file>
//
// One drawing for every Tuesday and Friday from 6 September 1996 through
// 11 December 2026, in date order. The numbers come from a fixed seed, so the
// file is the same on every run: it is built in a temporary file beside the
// target, filled in one transaction by the history-file writer the tests use,
// compacted with VACUUM and then renamed into place. An existing file is only
// replaced with --force.

#include "HistoryFixture.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QTemporaryFile>
#include <QTextStream>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

namespace lumo {
namespace {

constexpr std::uint64_t HistorySeed = 0x4C756D6F72696121ULL; // "Lumoria!"
constexpr int MainNumbers = 5;
constexpr int MainHighest = 56;
constexpr int BonusHighest = 52;

// First and last drawing of the sample history (both Fridays).
const QDate FirstDrawing(1996, 9, 6);
const QDate LastDrawing(2026, 12, 11);

// A number from 1 to n, every value equally likely. std::mt19937_64's output
// sequence is fixed by the C++ standard; the reduction is done here by hand
// (rejecting the lowest 2^64 mod n raw values) so that the result does not
// depend on the standard library's distribution classes.
class Draw
{
public:
    explicit Draw(std::uint64_t seed) : m_engine(seed) {}

    int upTo(int n)
    {
        const auto range = static_cast<std::uint64_t>(n);
        const std::uint64_t rejectBelow = (0 - range) % range; // 2^64 mod n
        std::uint64_t raw = m_engine();
        while (raw < rejectBelow)
            raw = m_engine();
        return static_cast<int>(raw % range) + 1;
    }

private:
    std::mt19937_64 m_engine;
};

struct Drawing
{
    std::array<int, MainNumbers> main{};
    int bonus = 0;
};

Drawing drawOne(Draw& draw)
{
    Drawing drawing;
    for (int p = 0; p < MainNumbers; ++p) {
        bool repeated = true;
        while (repeated) {
            drawing.main[p] = draw.upTo(MainHighest);
            repeated = false;
            for (int q = 0; q < p; ++q) {
                if (drawing.main[q] == drawing.main[p]) {
                    repeated = true;
                    break;
                }
            }
        }
    }
    drawing.bonus = draw.upTo(BonusHighest);
    return drawing;
}

bool isDrawingDay(QDate date)
{
    return date.dayOfWeek() == Qt::Tuesday || date.dayOfWeek() == Qt::Friday;
}

void complain(const QString& message)
{
    QTextStream(stderr) << "make_history: " << message << Qt::endl;
}

// Fills the (empty) database file at path. Returns the number of drawings
// written, or -1 on failure.
int fillDatabase(const QString& path)
{
    QList<DrawingRecord> drawings;
    Draw draw(HistorySeed);
    for (QDate date = FirstDrawing; date <= LastDrawing; date = date.addDays(1)) {
        if (!isDrawingDay(date))
            continue;
        const Drawing drawing = drawOne(draw);
        drawings.append(DrawingRecord::lumoria(date, drawing.main[0], drawing.main[1], drawing.main[2],
                                               drawing.main[3], drawing.main[4], drawing.bonus));
    }
    fixture::HistoryFileOptions options;
    options.compact = true;
    if (const QString failure = fixture::WriteHistoryFile(path, drawings, options); !failure.isEmpty()) {
        complain(QStringLiteral("the drawings could not be stored in %1: %2").arg(path, failure));
        return -1;
    }
    return int(drawings.size());
}

int generate(const QString& target, bool force)
{
    const QFileInfo targetInfo(target);
    if (targetInfo.exists() && !force) {
        complain(QStringLiteral("%1 already exists; use --force to replace it").arg(target));
        return 2;
    }
    if (targetInfo.isDir()) {
        complain(QStringLiteral("%1 is a folder").arg(target));
        return 2;
    }

    const QDir folder = targetInfo.absoluteDir();
    if (!folder.exists()) {
        complain(QStringLiteral("the folder %1 does not exist").arg(folder.path()));
        return 2;
    }

    QTemporaryFile temporary(folder.filePath(QStringLiteral(".make_history-XXXXXX")));
    if (!temporary.open()) {
        complain(QStringLiteral("cannot create a temporary file in %1: %2")
                     .arg(folder.path(), temporary.errorString()));
        return 1;
    }
    const QString temporaryPath = temporary.fileName();
    temporary.close(); // SQLite takes the empty file over; the object removes it on failure.

    const int drawings = fillDatabase(temporaryPath);
    if (drawings < 0)
        return 1;

    // Replaces the target in one step (rename over an existing file).
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(temporaryPath).toStdString(),
                            QFile::encodeName(targetInfo.absoluteFilePath()).toStdString(), error);
    if (error) {
        complain(QStringLiteral("cannot rename %1 to %2: %3")
                     .arg(temporaryPath, target, QString::fromLocal8Bit(error.message())));
        return 1;
    }
    temporary.setAutoRemove(false);
    QFile::setPermissions(targetInfo.absoluteFilePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                             QFileDevice::ReadGroup | QFileDevice::ReadOther);

    QTextStream(stdout) << "make_history: wrote " << drawings << " drawings ("
                        << FirstDrawing.toString(Qt::ISODate) << " to " << LastDrawing.toString(Qt::ISODate)
                        << ") to " << target << Qt::endl;
    return 0;
}

} // namespace
} // namespace lumo

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("make_history"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes the sample Lumoria drawing history (an SQLite file with the table GameData)."));
    parser.addHelpOption();
    const QCommandLineOption forceOption(QStringLiteral("force"),
                                         QStringLiteral("Replace an existing file."));
    parser.addOption(forceOption);
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("The database file to write."));
    parser.process(app);

    const QStringList arguments = parser.positionalArguments();
    if (arguments.size() != 1) {
        QTextStream(stderr) << parser.helpText();
        return 2;
    }
    return lumo::generate(arguments.constFirst(), parser.isSet(forceOption));
}
