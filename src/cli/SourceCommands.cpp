// lumoria-cli source and download: a history's results source on the web, and
// its download checked and stored as an import is.
#include "CliSupport.h"
#include "Commands.h"
#include "platform/QtDownloadService.h"
#include "results/ResultsImport.h"

#include <QEventLoop>

namespace lumo::cli {

namespace {

// An empty columns or date form is found from the content, as an import finds it.
QString orAuto(const QString& text)
{
    // The word auto is for the printed line only; the source itself keeps its empty text.
    return text.isEmpty() ? QStringLiteral("auto") : text;
}

// Prints the source as the store holds it. WriteSource ends here too, so setting and clearing
// answer in the same form as a plain query.
int PrintSource(HistoryStore& store)
{
    const auto source = store.readSource();
    if (!source) {
        err() << source.error() << Qt::endl;
        return ExitError;
    }
    // Having no source is a normal state of a history, so it is printed as none and the command
    // succeeds.
    if (!source->isSet()) {
        out() << "source\tnone\n" << Qt::flush;
        return ExitOk;
    }
    out() << "source\t" << source->address << '\t' << SourceFormatText(source->format) << '\t'
          << orAuto(source->columns) << '\t' << orAuto(source->dateForm) << '\n'
          << Qt::flush;
    return ExitOk;
}

// Stores a source and prints the result. Clearing takes this path as well, with a default
// ResultsSource in place of a filled one.
int WriteSource(HistoryStore& store, const ResultsSource& source)
{
    const Status written = store.setSource(source);
    // Notes are taken before the result is tested, so that a failed write does not swallow them.
    if (const QString notes = store.takeNotes(); !notes.isEmpty())
        err() << notes << Qt::endl;
    if (!written) {
        err() << written.error() << Qt::endl;
        return ExitError;
    }
    // The source is read back from the store instead of printing the one passed in, so the line
    // shows what was really kept.
    return PrintSource(store);
}

// Why bytes cannot be a results file before the reader looks at them: nothing
// came, or a web page did.
QString BodyProblem(const DownloadResult& result, const QString& address)
{
    // The first 512 bytes are enough to tell a page from data. Trimming and lower case let a start
    // such as a blank line and then <!DOCTYPE HTML> match the tests below.
    const QByteArray start = result.body.left(512).trimmed().toLower();
    if (start.isEmpty())
        return QStringLiteral("The address %1 gave an empty answer.").arg(address);
    // The declared type is compared by its beginning, because it may carry a suffix, as in
    // text/html; charset=utf-8. The content is tested as well, which catches a page sent under
    // another type.
    if (result.contentType.toLower().startsWith("text/html") || start.startsWith("<!doctype html") ||
        start.startsWith("<html"))
        return QStringLiteral("%1: the address gave a web page, not a results file.").arg(address);
    return {};
}

} // namespace

int RunSourceCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Prints the history's results source (source<TAB>address<TAB>format<TAB>columns<TAB>date form, or "
        "source<TAB>none). \"source set ADDRESS\" keeps an http or https address as the source, \"source "
        "clear\" forgets it; both make a backup first, so undo takes them back."));
    parser.addPositionalArgument(QStringLiteral("action"), QStringLiteral("Nothing, set ADDRESS or clear."),
                                 QStringLiteral("[set ADDRESS | clear]"));
    parser.addOption({QStringLiteral("format"), QStringLiteral("csv, json or auto (the default)."),
                      QStringLiteral("FORMAT")});
    parser.addOption(
        {QStringLiteral("columns"),
         QStringLiteral("date=<name or number>,mains=<names or numbers, or one name>,bonus=<names, "
                        "numbers, or last>; found from the headers when not given."),
         QStringLiteral("FIELDS")});
    parser.addOption({QStringLiteral("date-form"),
                      QStringLiteral("M/D/YYYY, YYYY-MM-DD, DD/MM/YYYY or DD-Mon-YYYY; found from the dates "
                                     "when not given."),
                      QStringLiteral("FORM")});
    AddDatabaseOption(parser);
    int exitCode = ExitOk;
    if (!ParseArguments(parser, QStringLiteral("source"), arguments, exitCode))
        return exitCode;
    const QStringList positional = parser.positionalArguments();
    // These options have a meaning only with set. Noting their presence sends a line such as
    // source --format csv to the usage message, where it would otherwise print the source and
    // silently ignore the option.
    const bool readingOptions = parser.isSet(QStringLiteral("format")) ||
                                parser.isSet(QStringLiteral("columns")) ||
                                parser.isSet(QStringLiteral("date-form"));
    HistoryStore store = StoreFromOptions(parser);

    if (positional.isEmpty() && !readingOptions)
        return PrintSource(store);
    if (positional.size() == 1 && positional.constFirst() == QLatin1String("clear") && !readingOptions)
        return WriteSource(store, ResultsSource());
    // What is left must be set with exactly one address. This also turns away clear combined with
    // a reading option, and it makes the access to the second positional argument below valid.
    if (positional.size() != 2 || positional.constFirst() != QLatin1String("set")) {
        err()
            << "source takes nothing, \"set ADDRESS [--format F] [--columns FIELDS] [--date-form FORM]\" or "
               "\"clear\", not \""
            << positional.join(u' ') << "\"." << Qt::endl;
        return ExitError;
    }
    ResultsSource source;
    source.address = positional.at(1).trimmed();
    // The checks run as a chain in which the first problem stops the later ones, so the user gets
    // one message. The source being filled is a local object, and the store sees it only once the
    // whole chain has passed.
    QString problem = SourceAddressProblem(source.address);
    if (problem.isEmpty() && parser.isSet(QStringLiteral("format")))
        problem = ReadSourceFormat(parser.value(QStringLiteral("format")), source.format);
    if (problem.isEmpty()) {
        source.columns = parser.value(QStringLiteral("columns")).trimmed();
        problem = SourceColumnsProblem(source.columns);
    }
    if (problem.isEmpty()) {
        source.dateForm = parser.value(QStringLiteral("date-form")).trimmed();
        problem = SourceDateFormProblem(source.dateForm);
    }
    if (!problem.isEmpty()) {
        err() << problem << " The results source was not changed." << Qt::endl;
        return ExitError;
    }
    return WriteSource(store, source);
}

// Fetches the source, checks the answer, plans the import and then stores it. The time and
// validators of a download are recorded only after an unchanged answer or a completed import, so a
// run that fails or is refused before that can be repeated at once.
int RunDownloadCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Downloads the history's results source and imports it with the checks of import: prints "
        "fetched<TAB>bytes<TAB>HTTP status, then the import's report. At most one download an hour unless "
        "--force is given; an unchanged source (304) is nothing new. Exits with 0 when stored or nothing is "
        "new, 1 when lines were refused (nothing is stored unless --skip-bad is given), 2 for a failed or "
        "refused download, with nothing written."));
    parser.addOption({QStringLiteral("dry-run"), QStringLiteral("Prints the report and writes nothing.")});
    parser.addOption({QStringLiteral("skip-bad"),
                      QStringLiteral("Stores the good rows even when some lines are refused.")});
    parser.addOption({QStringLiteral("force"), QStringLiteral("Downloads even within an hour of the last.")});
    parser.addOption({QStringLiteral("timeout"),
                      QStringLiteral("Seconds to wait for the connection and between two reads (30)."),
                      QStringLiteral("S"), QStringLiteral("30")});
    AddDatabaseOption(parser);
    int exitCode = ExitOk;
    if (!ParseArguments(parser, QStringLiteral("download"), arguments, exitCode))
        return exitCode;
    if (!NoArgumentsBesidesOptions(parser, QStringLiteral("download")))
        return ExitError;
    bool numeric = false;
    const int timeout = parser.value(QStringLiteral("timeout")).toInt(&numeric);
    // A text that is not a whole number, such as 1.5, fails the conversion and is refused along
    // with values out of range.
    if (!numeric || timeout < 1 || timeout > 3600) {
        err() << "--timeout takes whole seconds from 1 to 3600, not \""
              << parser.value(QStringLiteral("timeout")) << "\"." << Qt::endl;
        return ExitError;
    }

    HistoryStore store = StoreFromOptions(parser);
    const auto source = store.readSource();
    if (!source) {
        err() << source.error() << Qt::endl;
        return ExitError;
    }
    if (!source->isSet()) {
        err() << "The history has no results source: \"lumoria-cli source set ADDRESS\" gives it one."
              << Qt::endl;
        return ExitError;
    }
    const bool dryRun = parser.isSet(QStringLiteral("dry-run"));
    // One time serves both the hour limit and the record made at the end, so the hour counts from
    // before the download began.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The limit applies only to a past time. If the clock was set back, the last download lies in
    // the future and its distance is negative, which would count as under 3600 and block downloads
    // until the clock caught up. After 3599 seconds the download is still held back, after 3600 it
    // runs.
    if (!parser.isSet(QStringLiteral("force")) && source->lastDownload.isValid() &&
        source->lastDownload <= now && source->lastDownload.secsTo(now) < 3600) {
        err() << "The source was downloaded less than an hour ago (at "
              << source->lastDownload.toString(Qt::ISODate) << "); --force downloads it again." << Qt::endl;
        out() << "added\t0\n" << Qt::flush;
        return ExitOk;
    }

    DownloadRequest request;
    request.url = QUrl(source->address);
    // The validators of the last recorded download go along, so the server can answer that nothing
    // changed instead of sending the file again.
    request.etag = source->etag;
    request.lastModified = source->lastModified;
    request.timeoutSeconds = timeout;
    QtDownloadService service(QStringLiteral(LUMORIA_VERSION));
    DownloadResult result;
    QEventLoop loop;
    // The callback writes to local variables by reference and ends the loop that waits for it. It
    // must therefore run while the loop is running: a quit before exec has no effect, and exec
    // would then go on waiting.
    const auto job = service.start(request, {}, [&](const DownloadResult& done) {
        result = done;
        loop.quit();
    });
    loop.exec();

    const QString address = source->address;
    if (result.outcome == DownloadResult::Outcome::NotModified) {
        out() << "fetched\t0\t" << result.status << '\n';
        err() << "Nothing new at " << address << ": it is as it was at the last download." << Qt::endl;
        if (!dryRun) {
            // The old validators are written back with the new time, so an unchanged answer starts
            // a new hour. A failure to record is only reported, since there was nothing to import.
            const Status recorded = store.recordDownload(source->etag, source->lastModified, now);
            if (!recorded)
                err() << recorded.error() << Qt::endl;
        }
        out() << "added\t0\n" << Qt::flush;
        return ExitOk;
    }
    if (result.outcome != DownloadResult::Outcome::Fetched) {
        err() << result.error << " Nothing was stored." << Qt::endl;
        return ExitError;
    }
    // The bytes are kept whatever the checks find, so the user can see what the site sent.
    if (!dryRun) {
        // A failure to keep the bytes is reported but does not stop the import, which works from
        // the copy in memory.
        if (const Status kept = store.keepDownload(result.body); !kept)
            err() << kept.error() << Qt::endl;
    }
    if (const QString problem = BodyProblem(result, address); !problem.isEmpty()) {
        err() << problem << " Nothing was stored." << Qt::endl;
        return ExitError;
    }

    const auto stored = store.readStoredRows();
    if (!stored) {
        err() << stored.error() << Qt::endl;
        return ExitError;
    }
    const auto eras = ReadStoreEras(store);
    if (!eras)
        return ExitError;
    // The one place a download is read as a results file.
    const auto plan = PlanImportOf(address, result.body, *source, *stored, QDate::currentDate(), *eras);
    if (!plan) {
        err() << plan.error() << Qt::endl;
        return ExitError;
    }

    for (const RefusedLine& line : plan->skipped)
        err() << "Line " << line.line << " was skipped: it " << line.reason << " (\"" << line.text << "\")."
              << Qt::endl;
    // An invalid date sorts before a valid one, so the maximum is the latest stored date, or stays
    // invalid for an empty history. In that case neither of the notices below is printed.
    QDate lastStored;
    for (const StoredDrawing& row : *stored)
        lastStored = std::max(lastStored, row.drawing.GameDate);
    // Both notices are hints that leave the exit code alone. The second is for new drawings that
    // only fill gaps: with a history up to 2024-06-28 and a last new drawing of 2024-03-05, it
    // names both dates. It asks for added drawings first, because back needs a list that is not
    // empty.
    if (lastStored.isValid() && plan->added() == 0)
        err() << "The download holds nothing newer than the history (its last drawing is of "
              << lastStored.toString(Qt::ISODate) << ")." << Qt::endl;
    else if (lastStored.isValid() && plan->added() > 0 &&
             QDate::fromJulianDay(plan->newDrawings.back().day) < lastStored)
        err() << "The download ends before the history does: its last new drawing is of "
              << QDate::fromJulianDay(plan->newDrawings.back().day).toString(Qt::ISODate)
              << ", the history's of " << lastStored.toString(Qt::ISODate)
              << " (a feed that stopped, or one cut to a page?)." << Qt::endl;

    out() << "fetched\t" << result.body.size() << '\t' << result.status << '\n';
    // The report is shared by the refusal and the normal end. It is printed after the write, so a
    // failed write shows the fetched line but no count of added drawings.
    const auto printReport = [&plan] {
        out() << "added\t" << plan->added() << '\n';
        out() << "present\t" << plan->present << '\n';
        out() << "refused\t" << plan->refused.size() << '\n';
        for (const RefusedLine& line : plan->refused)
            out() << "line\t" << line.line << '\t' << line.reason << '\t' << line.text << '\n';
        out() << Qt::flush;
    };
    // One refused line holds back the whole import unless --skip-bad is given, in a dry run too.
    // Returning here also skips the record of the download, so a second run with --skip-bad is
    // neither stopped by the hour limit nor answered as unchanged on account of this one.
    if (!plan->refused.isEmpty() && !parser.isSet(QStringLiteral("skip-bad"))) {
        printReport();
        err() << "Nothing was stored: " << plan->refused.size()
              << " line(s) were refused (--skip-bad stores the others)." << Qt::endl;
        return ExitRefused;
    }
    // A dry run that would add drawings asks whether the store can be written, so it can fail
    // where the real import would. With nothing to add it does not ask.
    const Status written = !dryRun             ? StoreImport(store, *plan)
                           : plan->added() > 0 ? store.checkWritable()
                                               : Status();
    if (const QString notes = store.takeNotes(); !notes.isEmpty())
        err() << notes << Qt::endl;
    if (!written) {
        err() << written.error() << Qt::endl;
        return ExitError;
    }
    if (!dryRun) {
        // The new validators are recorded only once the import has succeeded. Recorded earlier,
        // they could make the next download come back as unchanged although its drawings were
        // never stored.
        if (const Status recorded = store.recordDownload(result.etag, result.lastModified, now); !recorded)
            err() << recorded.error() << Qt::endl;
    }
    printReport();
    return ExitOk;
}

} // namespace lumo::cli
