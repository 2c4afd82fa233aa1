// The wheel search on every "t if t" case of the table of smallest known
// coverings with v <= 20 (k = 5) and on a few of six-number tickets, and the
// coverage odds of 100 tickets:
//   bench_wheels [--seconds S] [--threads T] [--seed S] [--only V/T] [--odds-only] [--game K/N+B/M]
// (the odds for Lumoria, a 6/49 game with a same-drum bonus and a 5/50+2/12
// game; --game names the one game to time)
#include "wheels/CoverageOdds.h"
#include "wheels/WheelBounds.h"
#include "wheels/WheelProof.h"
#include "wheels/WheelSearch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <atomic>
#include <chrono>
#include <thread>

using namespace lumo;

namespace {

// What one timed search gave. SearchCase fills it and the tables in main print one row from each.
struct Run
{
    int size = 0;
    bool proven = false;
    // Wall time of the SearchWheel call alone; the proof comes after the clock has been read.
    double seconds = 0;
    // When the watcher first saw a size no larger than the final one, or the whole wall time if it
    // saw none.
    double secondsToFinal = 0;
};

// Searches one wheel over the numbers 1 to v while a second thread polls the shared progress, then
// proves the result. Without rules given, the case is played by Lumoria's.
Run SearchCase(int v, int t, double seconds, int threads, quint64 seed,
               const GameRules& rules = GameRules::Lumoria())
{
    WheelRequest wheelRequest;
    wheelRequest.rules = rules;
    for (int n = 1; n <= v; ++n)
        wheelRequest.pool.append(n);
    wheelRequest.guarantee = {t, t};
    WheelSearchOptions options;
    options.seed = seed;
    options.threads = threads;
    // The budget is passed as an amount of work, so the measured wall time can differ from the
    // seconds asked for.
    options.work = SearchWorkForSeconds(seconds);
    WheelSearchProgress progress;
    // Watches the best size so far, to time when each size was first reached.
    std::atomic<bool> done{false};
    // Written by the watcher alone while it runs and read here only after the join, so it needs no
    // lock.
    QList<QPair<int, double>> sizes;
    QElapsedTimer clock;
    clock.start();
    std::thread watcher([&] {
        int last = 0;
        while (!done.load()) {
            // With last starting at 0, nothing is noted until a best size other than 0 shows up.
            const int now = progress.bestSize.load();
            if (now != last) {
                sizes.append({now, static_cast<double>(clock.nsecsElapsed()) / 1e9});
                last = now;
            }
            // Polling twice a millisecond makes each noted time late by about that much, and a
            // size replaced between two polls is not noted at all.
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    });
    const WheelSearchResult result = SearchWheel(wheelRequest, options, &progress);
    Run run;
    // Read before the watcher is told to stop, so that its last sleep is not counted as search
    // time.
    run.seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    done = true;
    watcher.join();
    run.size = static_cast<int>(result.tickets.size());
    run.proven = ProveWheel(wheelRequest, result.tickets).holds();
    run.secondsToFinal = run.seconds;
    // Takes the first entry that is small enough. With 30 at 0.1 s, 25 at 0.4 s, 22 at 1.3 s and a
    // final size of 22, the answer is 1.3 s. If the last improvement fell after the last poll, no
    // entry fits and the full wall time stands.
    for (const auto& [size, at] : sizes)
        if (size <= run.size) {
            run.secondsToFinal = at;
            break;
        }
    return run;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    // Gives the argument that follows the name, or the fallback if the name is absent or stands
    // last. The conversions below turn text that is not a number into 0.
    auto value = [&](const char* name, const QString& fallback) {
        const qsizetype at = args.indexOf(QLatin1String(name));
        return at >= 0 && at + 1 < args.size() ? args[at + 1] : fallback;
    };
    const double seconds = value("--seconds", QString::number(DefaultSearchSeconds)).toDouble();
    const int threads = value("--threads", QStringLiteral("2")).toInt();
    const quint64 seed = value("--seed", QStringLiteral("1")).toULongLong();
    // Holds one case as V/T, such as 20/3. Left empty, it lets through all the five-number cases
    // and also the six-number ones further down.
    const QString only = value("--only", QString());

    if (!args.contains(QLatin1String("--odds-only"))) {
        out << "Wheel search, k = 5, " << seconds << " s budget, " << threads << " threads, seed " << seed
            << "\n";
        out << "v\tt\tfound\tsmallest-known\tlower-bound\tgap\ttime-to-final-s\twall-s\tproven\n";
        for (const KnownCovering& known : SmallestKnownCoverings()) {
            if (known.k != SmallestKnownTicketSize || known.v > 20)
                continue;
            if (!only.isEmpty() && only != QStringLiteral("%1/%2").arg(known.v).arg(known.t))
                continue;
            const Run run = SearchCase(known.v, known.t, seconds, threads, seed);
            // Percent above the smallest known size: 22 tickets found against 20 known gives 10.0.
            // A negative figure would mean a smaller wheel than the table holds.
            const double gap = 100.0 * (run.size - known.size) / known.size;
            // Qt::endl flushes, so each row can be seen as soon as its case is done, which matters
            // when a case takes many seconds.
            out << known.v << '\t' << known.t << '\t' << run.size << '\t' << known.size << '\t'
                << SchoenheimBound(known.v, known.k, known.t) << '\t' << QString::number(gap, 'f', 1) << "%\t"
                << QString::number(run.secondsToFinal, 'f', 2) << '\t' << QString::number(run.seconds, 'f', 2)
                << '\t' << (run.proven ? "yes" : "NO") << Qt::endl;
        }
    }

    // Six-number tickets (a 6/49 game), for which no smallest known size is
    // kept: the size found beside the lower bound.
    if (!args.contains(QLatin1String("--odds-only")) && only.isEmpty()) {
        GameRules six;
        ReadGameShape(QStringLiteral("6/49+1same"), six);
        out << "Wheel search, k = 6, " << seconds << " s budget, " << threads << " threads, seed " << seed
            << "\n";
        out << "v\tt\tfound\tlower-bound\ttime-to-final-s\twall-s\tproven\n";
        for (const auto& [v, t] : {std::pair{10, 3}, std::pair{12, 3}, std::pair{14, 3}, std::pair{12, 4}}) {
            const Run run = SearchCase(v, t, seconds, threads, seed, six);
            out << v << '\t' << t << '\t' << run.size << '\t' << SchoenheimBound(v, 6, t) << '\t'
                << QString::number(run.secondsToFinal, 'f', 2) << '\t' << QString::number(run.seconds, 'f', 2)
                << '\t' << (run.proven ? "yes" : "NO") << Qt::endl;
        }
    }

    // The proof of a 20-number "3 if 3" wheel: the full wheel (15,504 tickets) and the searched one.
    {
        WheelRequest wheelRequest;
        for (int n = 1; n <= 20; ++n)
            wheelRequest.pool.append(n);
        wheelRequest.guarantee = {3, 3};
        const QList<NumberSet> full = FullWheel(wheelRequest);
        WheelSearchOptions options;
        // Seed, threads and budget are fixed here, so the command line does not change this part.
        // It also runs with --odds-only.
        options.seed = 1;
        options.threads = 2;
        options.work = SearchWorkForSeconds(1);
        const QList<NumberSet> searched = SearchWheel(wheelRequest, options).tickets;
        for (const auto& [name, wheel] :
             {std::pair{"full wheel", full}, std::pair{"searched wheel", searched}}) {
            QElapsedTimer clock;
            clock.start();
            // Only the proof is timed; both wheels were built before the loop.
            const WheelProof proof = ProveWheel(wheelRequest, wheel);
            out << "proof of the 20-number \"3 if 3\" " << name << " (" << wheel.size()
                << " tickets): " << QString::number(clock.nsecsElapsed() / 1e6, 'f', 2) << " ms, "
                << (proof.holds() ? "holds" : "FAILS") << Qt::endl;
        }
    }

    // Coverage odds of 100 tickets over every drawing: Lumoria's C(56,5) x 52,
    // then a game with a same-drum bonus and one with two bonus numbers.
    const QStringList games = args.contains(QLatin1String("--game"))
                                  ? QStringList{value("--game", QString())}
                                  : QStringList{GameShapeText(GameRules::Lumoria()),
                                                QStringLiteral("6/49+1same"), QStringLiteral("5/50+2/12")};
    for (const QString& shape : games) {
        GameRules rules;
        // Lumoria's own shape text is not parsed: the rules stay as constructed. Any other shape
        // is read into them, and one that cannot be read ends the program with code 1, after the
        // parts above have already printed.
        if (shape != GameShapeText(GameRules::Lumoria()))
            if (const QString problem = ReadGameShape(shape, rules); !problem.isEmpty()) {
                out << problem << Qt::endl;
                return 1;
            }
        QList<Pick> tickets;
        // The state starts afresh for each game and ignores --seed, so a game is timed on the same
        // tickets in every run.
        quint64 state = 12345;
        while (tickets.size() < 100) {
            Pick ticket;
            NumberSet set;
            for (int i = 0; i < rules.mainCount; ++i) {
                int n = 0;
                // Draws again while the number is already on the ticket, so its main numbers
                // differ. This ends only if the main range holds at least mainCount numbers.
                do {
                    // A linear congruential step that relies on unsigned wrap-around at 64 bits.
                    // The shift keeps the upper 31 bits, because the low bits of such a generator
                    // repeat after short periods.
                    state = state * 6364136223846793005ull + 1442695040888963407ull;
                    n = static_cast<int>((state >> 33) % static_cast<quint64>(rules.mainRange())) +
                        rules.mainLow;
                } while (set.contains(n));
                set.add(n);
                ticket.main.push_back(n);
            }
            // Bonus numbers walk through their range in turn, with tickets.size() as the index of
            // the ticket being made. With two per ticket from a range of 12, ticket 0 takes
            // offsets 0 and 1, ticket 5 takes 10 and 11, and ticket 6 starts again at 0.
            for (int i = 0; i < rules.ticketBonusCount(); ++i)
                ticket.bonus.push_back(
                    rules.bonusLow +
                    static_cast<int>((tickets.size() * rules.ticketBonusCount() + i) % rules.bonusRange()));
            tickets.append(ticket);
        }
        const bool lumoria = rules.isLumoria();
        // Lumoria is timed three times with a line for each, so the spread between runs shows;
        // another game is timed once.
        for (int run = 0; run < (lumoria ? 3 : 1); ++run) {
            QElapsedTimer clock;
            clock.start();
            const CoverageOdds odds = ComputeCoverageOdds(rules, tickets, DefaultPrizes(rules));
            out << "coverage odds, 100 tickets" << (lumoria ? QString() : QStringLiteral(" of ") + shape)
                << ": " << QString::number(clock.nsecsElapsed() / 1e6, 'f', 1)
                << " ms (at least 3 mains: " << QString::number(odds.atLeastThree, 'f', 6)
                << ", some prize: " << QString::number(odds.anyPrize, 'f', 10) << ")" << Qt::endl;
        }
    }
    return 0;
}
