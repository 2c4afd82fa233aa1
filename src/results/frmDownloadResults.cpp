/*
 * Lets the user edit where results are downloaded from, try the source out, and turn a download
 * into an import plan. Test and Download both go through start(), which hands a request to the
 * download service; showProgress() follows the bytes, and finished() takes the answer, reads the
 * body and either lists rows or passes the plan to showReport. m_source holds the source as last
 * kept, while source() merges it with the fields. m_job is set while a download is under way, and
 * start() does nothing until finished() has released it.
 */
#include "frmDownloadResults.h"

#include "store/HistoryStore.h"
#include "widgets/FormLayout.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace lumo {

namespace {

using Icon = MessageService::Icon;

// The rows Test shows: enough to see that the columns were read right.
constexpr int TestRows = 10;

// These strings are both the stored values and, apart from the first, the texts of the date form
// box. The constructor shows the entry without characters as "Found from the dates" but still
// keeps it as the item's data.
const char* const DateForms[] = {"", "M/D/YYYY", "YYYY-MM-DD", "DD/MM/YYYY", "DD-Mon-YYYY"};

// Puts a drawing on one line with its date in ISO form whatever the locale, as in "2024-05-01  3
// 14 22 35 41  + 7". Each further bonus number adds its own "  + n".
QString DrawingText(const DrawingRecord& drawing)
{
    QStringList numbers;
    for (int n : drawing.main)
        numbers << QString::number(n);
    QString text = drawing.GameDate.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("  ") +
                   numbers.join(QLatin1Char(' '));
    for (int n : drawing.bonus)
        text += QStringLiteral("  + %1").arg(n);
    return text;
}

// The traditional format counts in steps of 1024, so 1536 bytes come out as 1.5 kilobytes, in line
// with the division by 1024 in showProgress().
QString BytesText(qint64 bytes)
{
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

} // namespace

// The download service and the store are held by reference and must outlive the dialog. saveSource
// and showReport are set by the caller after construction; both are tested before use, so either
// may be left unset.
frmDownloadResults::frmDownloadResults(DownloadService& downloads, HistoryStore& store, Services services,
                                       ResultsSource source, QWidget* parent)
    : QDialog(parent), m_downloads(downloads), m_store(store), m_services(services),
      m_messages(services.messages, this), m_source(std::move(source))
{
    setObjectName(QStringLiteral("frmDownloadResults"));
    setWindowTitle(QStringLiteral("Download Results - Lumoria"));
    setWindowIcon(QIcon(QStringLiteral(":/lumoria/lumoria.svg")));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_address = new QLineEdit(m_source.address, this);
    m_address->setObjectName(QStringLiteral("AddressEdit"));
    m_address->setPlaceholderText(QStringLiteral("https://…"));
    m_address->setMinimumWidth(420);
    form->addRow(QStringLiteral("&Address:"), m_address);
    m_format = new QComboBox(this);
    m_format->setObjectName(QStringLiteral("FormatBox"));
    m_format->addItem(QStringLiteral("Told by the content"), int(ResultsSource::Format::Auto));
    m_format->addItem(QStringLiteral("CSV"), int(ResultsSource::Format::Csv));
    m_format->addItem(QStringLiteral("JSON"), int(ResultsSource::Format::Json));
    // The format is found by the enum value kept as item data, not by position, so the items can
    // be reordered without changing what is selected here or read back in source().
    m_format->setCurrentIndex(m_format->findData(int(m_source.format)));
    form->addRow(QStringLiteral("&Format:"), m_format);
    m_columns = new QLineEdit(m_source.columns, this);
    m_columns->setObjectName(QStringLiteral("ColumnsEdit"));
    m_columns->setPlaceholderText(QStringLiteral("found from the headers, e.g. date=Draw Date,mains=Winning "
                                                 "Numbers,bonus=last"));
    form->addRow(QStringLiteral("&Columns:"), m_columns);
    m_dateForm = new QComboBox(this);
    m_dateForm->setObjectName(QStringLiteral("DateFormBox"));
    for (const char* dateForm : DateForms)
        m_dateForm->addItem(*dateForm ? QString::fromLatin1(dateForm)
                                      : QStringLiteral("Found from the dates"),
                            QString::fromLatin1(dateForm));
    // A stored form that is not in the table leaves the first entry selected.
    if (const int at = m_dateForm->findData(m_source.dateForm); at >= 0)
        m_dateForm->setCurrentIndex(at);
    form->addRow(QStringLiteral("&Date form:"), m_dateForm);
    layout->addLayout(form);

    auto* sourceButtons = new QHBoxLayout;
    sourceButtons->addStretch(1);
    m_save = new QPushButton(QStringLiteral("&Save Source"), this);
    m_save->setObjectName(QStringLiteral("SaveButton"));
    m_test = new QPushButton(QStringLiteral("&Test"), this);
    m_test->setObjectName(QStringLiteral("TestButton"));
    sourceButtons->addWidget(m_save);
    sourceButtons->addWidget(m_test);
    layout->addLayout(sourceButtons);

    auto* progress = new QHBoxLayout;
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("DownloadProgress"));
    m_progress->setAccessibleName(QStringLiteral("Download progress"));
    // A range of 0 to 1 at value 0 draws an empty, still bar. A range of 0 to 0 would make Qt show
    // a moving busy bar, which start() uses on purpose.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_bytes = new QLabel(this);
    m_bytes->setObjectName(QStringLiteral("BytesLabel"));
    // Room for a long text is reserved up front, so the bar beside the label does not change its
    // width as the byte counts grow.
    m_bytes->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000.0 KB of 000.0 KB")));
    m_cancel = new QPushButton(QStringLiteral("Ca&ncel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    progress->addWidget(m_progress, 1);
    progress->addWidget(m_bytes);
    progress->addWidget(m_cancel);
    layout->addLayout(progress);

    m_rows = new QPlainTextEdit(this);
    m_rows->setObjectName(QStringLiteral("RowsView"));
    m_rows->setAccessibleName(QStringLiteral("Rows as read"));
    m_rows->setReadOnly(true);
    m_rows->setTabChangesFocus(true);
    m_rows->setPlaceholderText(QStringLiteral("Test shows the first rows of the address as they are read."));
    m_rows->setMinimumHeight(fontMetrics().lineSpacing() * (TestRows + 3));
    layout->addWidget(m_rows, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_download = new QPushButton(QStringLiteral("&Download"), this);
    m_download->setObjectName(QStringLiteral("DownloadButton"));
    m_download->setDefault(true);
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("CloseButton"));
    buttons->addWidget(m_download);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);

    // Each call places its second widget right after its first, so the pairs form one chain and
    // have to stay in this order. A new control needs its own link in it.
    setTabOrder(m_address, m_format);
    setTabOrder(m_format, m_columns);
    setTabOrder(m_columns, m_dateForm);
    setTabOrder(m_dateForm, m_save);
    setTabOrder(m_save, m_test);
    setTabOrder(m_test, m_cancel);
    setTabOrder(m_cancel, m_rows);
    setTabOrder(m_rows, m_download);
    setTabOrder(m_download, m_close);

    connect(m_save, &QPushButton::clicked, this, [this] {
        if (keepSource())
            m_bytes->setText(QStringLiteral("Source saved"));
    });
    connect(m_test, &QPushButton::clicked, this, [this] { start(Purpose::Test); });
    connect(m_download, &QPushButton::clicked, this, [this] { start(Purpose::Download); });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_job)
            m_job->cancel();
    });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    setBusy(false);
    SizeToLayout(this);
}

frmDownloadResults::~frmDownloadResults()
{
    // A download still under way ends with the window; its answer has nowhere to go.
    if (m_job) {
        // Taking the job out of m_job first means that a finished() called from within cancel()
        // would find m_job empty and not try to release the same job again. The job itself is
        // destroyed at the end of this block.
        auto job = std::move(m_job);
        job->cancel();
    }
}

ResultsSource frmDownloadResults::source() const
{
    // Starts from the kept source so that fields without a control here carry over, such as the
    // etag while the address stays the same.
    ResultsSource source = m_source;
    source.address = m_address->text().trimmed();
    source.format = ResultsSource::Format(m_format->currentData().toInt());
    source.columns = m_columns->text().trimmed();
    source.dateForm = m_dateForm->currentData().toString();
    // What the last download left belongs to the address it came from.
    if (source.address != m_source.address) {
        source.etag.clear();
        source.lastModified.clear();
        source.lastDownload = {};
    }
    return source;
}

// Looks only at the first 512 bytes, trimmed and in lower case, so "\r\n<!DOCTYPE HTML>" is
// recognised as a web page. A body whose first 512 bytes are all white space counts as empty. The
// content type is searched rather than compared, because it may carry a suffix, as in "text/html;
// charset=utf-8".
QString frmDownloadResults::BodyProblem(const DownloadResult& result, const QString& address)
{
    const QByteArray start = result.body.left(512).trimmed().toLower();
    if (start.isEmpty())
        return QStringLiteral("%1 gave an empty answer: there is nothing to read.").arg(address);
    if (result.contentType.toLower().contains("text/html") || start.startsWith("<!doctype") ||
        start.startsWith("<html") || start.startsWith("<head") || start.startsWith("<body"))
        return QStringLiteral("%1 gave a web page, not a results file.").arg(address);
    return {};
}

// Without this branch QDialog would answer Escape by calling reject(), which closes the window.
// m_job stays set until finished() takes it, so Escape reaches QDialog only after the download has
// ended.
void frmDownloadResults::keyPressEvent(QKeyEvent* event)
{
    // Esc during a download stops the download first; the next one closes.
    if (event->key() == Qt::Key_Escape && m_job) {
        m_job->cancel();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Cancelling before closing raises no message box, since finished() answers a cancelled outcome
// only with a label text.
void frmDownloadResults::reject()
{
    if (m_job)
        m_job->cancel();
    QDialog::reject();
}

void frmDownloadResults::tell(const QString& text, Icon icon)
{
    m_messages.inform(text, icon);
}

// Checks the address, then the columns, and saves only if both pass; each refusal puts the focus
// on the field at fault. An empty address is accepted here, so a source can be cleared, whereas
// start() refuses it.
bool frmDownloadResults::keepSource()
{
    const ResultsSource source = this->source();
    if (!source.address.isEmpty()) {
        if (const QString problem = SourceAddressProblem(source.address); !problem.isEmpty()) {
            tell(problem, Icon::Warning);
            m_address->setFocus();
            return false;
        }
    }
    if (const QString problem = SourceColumnsProblem(source.columns); !problem.isEmpty()) {
        tell(problem, Icon::Warning);
        m_columns->setFocus();
        return false;
    }
    if (saveSource) {
        if (const Status saved = saveSource(source); !saved) {
            tell(saved.error(), Icon::Critical);
            return false;
        }
    }
    // Set only after a successful save, because source() compares the typed address with this one
    // to decide whether the etag and dates still apply.
    m_source = source;
    return true;
}

// Close is left out of the list so that the window can be closed during a download. The enabled
// state of Cancel also tells start() whether finished() has already run, so Cancel must be
// switched here in both directions.
void frmDownloadResults::setBusy(bool busy)
{
    for (QWidget* control :
         {static_cast<QWidget*>(m_address), static_cast<QWidget*>(m_format), static_cast<QWidget*>(m_columns),
          static_cast<QWidget*>(m_dateForm), static_cast<QWidget*>(m_save), static_cast<QWidget*>(m_test),
          static_cast<QWidget*>(m_download)})
        control->setEnabled(!busy);
    m_cancel->setEnabled(busy);
    if (busy)
        m_cancel->setFocus();
}

void frmDownloadResults::start(Purpose purpose)
{
    if (m_job)
        return;
    const ResultsSource source = this->source();
    if (const QString problem = SourceAddressProblem(source.address); !problem.isEmpty()) {
        tell(source.address.isEmpty() ? QStringLiteral("Type the web address of the results first.")
                                      : problem,
             Icon::Warning);
        m_address->setFocus();
        return;
    }
    DownloadRequest request;
    request.url = QUrl(source.address);
    // Test wants the rows whatever the last download was; a download of an
    // unchanged source costs nothing.
    if (purpose == Purpose::Download) {
        request.etag = source.etag;
        request.lastModified = source.lastModified;
    }
    request.limit = ImportFileMaxBytes;
    m_progress->setRange(0, 0);
    m_progress->setValue(0);
    m_bytes->setText(QStringLiteral("Connecting…"));
    if (purpose == Purpose::Test)
        m_rows->clear();
    // Must come before the service is called: an answer given at once runs finished(), whose
    // setBusy(false) would otherwise be undone here and leave the fields locked.
    setBusy(true);
    // The callbacks hold a QPointer, which turns null when the dialog is destroyed, so an answer
    // that comes later is dropped instead of reaching a deleted window.
    QPointer<frmDownloadResults> self(this);
    auto job = m_downloads.start(
        request,
        [self](qint64 received, qint64 total) {
            if (self)
                self->showProgress(received, total);
        },
        [self, purpose](const DownloadResult& result) {
            if (self)
                self->finished(purpose, result);
        });
    // A service that answered at once has already finished.
    if (m_cancel->isEnabled())
        m_job = std::move(job);
}

void frmDownloadResults::showProgress(qint64 received, qint64 total)
{
    // A total of 1,536,000 bytes gives a range of 1500, and 768,000 received puts the bar at 750.
    // A total below 1024 would divide to 0 and turn the bar into the busy display, hence the
    // minimum of 1; the smaller of received and total keeps the value within the range.
    if (total > 0) {
        // In KiB, so that large bodies stay within an int.
        m_progress->setRange(0, int(std::max<qint64>(1, total / 1024)));
        m_progress->setValue(int(std::min(received, total) / 1024));
        m_bytes->setText(QStringLiteral("%1 of %2").arg(BytesText(received), BytesText(total)));
    } else {
        m_progress->setRange(0, 0);
        m_bytes->setText(BytesText(received));
    }
}

// Ends a download whatever its outcome: the controls are freed first, then only a fetched body
// goes on to be read. The job moves into a zero timer, so it lives until control is back in the
// event loop; the shared_ptr keeps the lambda copyable, which a unique_ptr capture would not.
void frmDownloadResults::finished(Purpose purpose, const DownloadResult& result)
{
    // The job may be running its own callback: let it go after it returns.
    if (m_job)
        QTimer::singleShot(0, this, [job = std::shared_ptr<DownloadJob>(std::move(m_job))] {});
    m_progress->setRange(0, 1);
    m_progress->setValue(result.outcome == DownloadResult::Outcome::Fetched ? 1 : 0);
    setBusy(false);
    // The address field was disabled during the download, so it still holds the address that was
    // asked for.
    const QString address = m_address->text().trimmed();
    m_bytes->setText(result.outcome == DownloadResult::Outcome::Fetched ? BytesText(result.body.size())
                                                                        : QString());

    switch (result.outcome) {
    case DownloadResult::Outcome::Cancelled:
        m_bytes->setText(QStringLiteral("Cancelled"));
        m_download->setFocus();
        return;
    case DownloadResult::Outcome::Failed:
        // The address is put in front only when the error does not already name it, so that it is
        // not told twice.
        tell(result.error.contains(address) ? result.error
                                            : QStringLiteral("%1: %2").arg(address, result.error),
             Icon::Critical);
        return;
    case DownloadResult::Outcome::NotModified:
        m_bytes->setText(QStringLiteral("Nothing new"));
        tell(QStringLiteral("Nothing new at %1: the results are as they were at the last download.")
                 .arg(address),
             Icon::Information);
        return;
    case DownloadResult::Outcome::Fetched:
        break;
    }
    if (const QString problem = BodyProblem(result, address); !problem.isEmpty()) {
        tell(problem, Icon::Critical);
        return;
    }
    const auto stored = m_store.readStoredRows();
    const auto eras = stored ? m_store.readEras() : Expected<GameEras>(GameEras());
    if (!stored || !eras) {
        tell(!stored ? stored.error() : eras.error(), Icon::Critical);
        return;
    }
    // Read as the source says: its format, columns and date form.
    auto plan = PlanImportOf(address, result.body, source(), *stored, m_services.clock.today(), *eras);
    if (!plan) {
        tell(plan.error(), Icon::Critical);
        return;
    }
    // Test ends here, before anything is recorded or kept. Up to ten additions and up to ten
    // refused rows follow the summary: 25 additions and 3 refusals give 10 and 3 lines.
    if (purpose == Purpose::Test) {
        QStringList lines;
        lines << ImportSummaryText(*plan);
        const QList<DrawingRecord> rows = plan->additions();
        for (qsizetype i = 0; i < rows.size() && i < TestRows; ++i)
            lines << DrawingText(rows.at(i));
        for (qsizetype i = 0; i < plan->refused.size() && i < TestRows; ++i)
            lines << QStringLiteral("line %1 refused: %2")
                         .arg(plan->refused.at(i).line)
                         .arg(plan->refused.at(i).reason);
        m_rows->setPlainText(lines.join(QLatin1Char('\n')));
        m_test->setFocus();
        return;
    }
    // The download is done: what it left is kept so that the next one of an
    // unchanged source costs nothing.
    // It is recorded without a backup (the backup stays the one that undoes
    // the last real change) and only for the source the history keeps; the
    // bytes are kept beside the history for the user to see what came.
    ResultsSource kept = source();
    kept.etag = result.etag;
    kept.lastModified = result.lastModified;
    kept.lastDownload = QDateTime::currentDateTimeUtc();
    // The source is read again from the store because the user may have downloaded from an address
    // typed but never saved; its etag must not be recorded against the saved address. m_source
    // follows only if the recording succeeded.
    const auto keptInFile = m_store.readSource();
    if (keptInFile && keptInFile->address == kept.address &&
        m_store.recordDownload(kept.etag, kept.lastModified, kept.lastDownload))
        m_source = kept;
    // Only the short cut of the next download or the copy of its bytes is lost
    // when these fail; the report still comes.
    m_store.keepDownload(result.body);
    // accept() closes the dialog, but Qt puts off the deletion until the event loop runs again, so
    // showReport, a member of this object, can still be called after it. The plan is moved out and
    // must not be read afterwards.
    if (showReport) {
        accept();
        showReport(std::move(plan.value()));
    }
}

} // namespace lumo
