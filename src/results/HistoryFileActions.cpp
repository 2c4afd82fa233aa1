/*
 * Carries out the import, export, check and undo commands by joining the file dialogs, the message
 * boxes, the store and the functions that do the work. A command reads what it needs, stops with a
 * message at the first failure, and otherwise acts and shows the outcome. An import has two
 * halves: a plan is built and shown in a report, and accepting the report stores that same plan.
 * After an import that added drawings or an undo, historyChanged runs first, then the reload, then
 * the closing message.
 */
#include "HistoryFileActions.h"

#include "EntryChecks.h"
#include "HistoryCheck.h"
#include "HistoryUndo.h"
#include "ResultsExport.h"
#include "ResultsImport.h"
#include "domain/DisplayText.h"
#include "frmCheckHistory.h"
#include "frmImportResults.h"
#include "store/HistoryStore.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace lumo {

namespace {

using Icon = MessageService::Icon;

const QString CsvFilter = QStringLiteral("CSV files (*.csv *.txt);;All files (*)");

QString Drawings(qsizetype n)
{
    return n == 1 ? QStringLiteral("1 drawing") : QStringLiteral("%1 drawings").arg(QLocale().toString(n));
}

} // namespace

// The window becomes the parent and so deletes this object. The store and the file dialogs are
// held by reference and have to outlive it.
HistoryFileActions::HistoryFileActions(HistoryStore& store, Services services, FileDialogService& fileDialogs,
                                       QWidget* window)
    : QObject(window), m_store(store), m_services(services), m_fileDialogs(fileDialogs), m_window(window)
{
}

frmImportResults* HistoryFileActions::importReport() const
{
    return m_importReport;
}

frmCheckHistory* HistoryFileActions::checkWindow() const
{
    return m_checkWindow;
}

bool HistoryFileActions::reload()
{
    // An unset callback counts as a failed reload, so the closing messages do not claim that the
    // statistics were refreshed.
    return reloadHistory && reloadHistory();
}

QString HistoryFileActions::startFolder() const
{
    // Import and export share the remembered folder, which lasts as long as this object.
    return m_lastFolder.isEmpty() ? QDir::homePath() : m_lastFolder;
}

void HistoryFileActions::importResults()
{
    // A second import while a report is open brings that report forward instead of asking for
    // another file, so the plan waiting there is kept.
    if (m_importReport) {
        m_importReport->raise();
        m_importReport->activateWindow();
        return;
    }
    const QString path =
        m_fileDialogs.openFileName(QStringLiteral("Import Results"), startFolder(), CsvFilter);
    if (path.isEmpty())
        return;
    // Remembered before the file is read, so the chooser opens here again even if the import
    // fails.
    m_lastFolder = QFileInfo(path).absolutePath();

    const auto stored = m_store.readStoredRows();
    if (!stored) {
        m_services.messages.inform(stored.error(), Icon::Critical);
        return;
    }
    const auto eras = m_store.readEras();
    if (!eras) {
        m_services.messages.inform(eras.error(), Icon::Critical);
        return;
    }
    // The file is read once, here; the report and the import use this plan.
    auto plan = PlanImport(path, *stored, m_services.clock.today(), *eras);
    if (!plan) {
        m_services.messages.inform(plan.error(), Icon::Critical);
        return;
    }
    reportImport(std::move(plan.value()));
}

void HistoryFileActions::reportImport(ImportPlan plan)
{
    // Unlike importResults, a plan handed in from elsewhere replaces an open report. Closing a
    // dialog does not accept it, so the earlier plan is dropped without being stored.
    if (m_importReport)
        m_importReport->close();
    auto* report = new frmImportResults(std::move(plan), m_window);
    m_importReport = report;
    // With this as the context, the connection ends when this object is deleted. The captured
    // report is the sender itself, so it exists while the signal is delivered.
    connect(report, &QDialog::accepted, this, [this, report] { storeImport(report); });
    // open() returns at once; the storing happens later, when the user accepts.
    report->open();
}

void HistoryFileActions::storeImport(frmImportResults* report)
{
    const ImportPlan& plan = report->plan();
    const Status stored = StoreImport(m_store, plan);
    // Notes come before the result is looked at, so they are shown after a failed import too.
    showNotes();
    if (!stored) {
        m_services.messages.inform(DisplayText(stored.error()), Icon::Critical);
        return;
    }
    // A plan that adds nothing ends here without a message, a callback or a reload.
    if (plan.added() == 0)
        return;
    if (historyChanged)
        historyChanged();
    const QString added = QStringLiteral("%1 added to the history.")
                              .arg(plan.added() == 1 ? QStringLiteral("1 drawing was")
                                                     : Drawings(plan.added()) + QStringLiteral(" were"));
    // reload() runs while the argument is being built, so the statistics are read again before the
    // message appears, and its result picks the wording.
    m_services.messages.inform(reload() ? added + QStringLiteral(" The statistics now include them.") : added,
                               Icon::Information);
}

void HistoryFileActions::showNotes()
{
    if (const QString notes = m_store.takeNotes(); !notes.isEmpty())
        m_services.messages.inform(notes, Icon::Warning);
}

void HistoryFileActions::exportResults()
{
    const QString suggested = QDir(startFolder()).filePath(QStringLiteral("lumoria-results.csv"));
    const QString path = m_fileDialogs.saveFileName(QStringLiteral("Export Results"), suggested, CsvFilter);
    if (path.isEmpty())
        return;
    m_lastFolder = QFileInfo(path).absolutePath();
    // Comes before the store is read, so a refused target ends the export with nothing written by
    // WriteExport.
    if (const Status target = CheckExportTarget(path, m_store); !target) {
        m_services.messages.inform(target.error(), Icon::Critical);
        return;
    }
    const auto drawings = m_store.readStoredRows();
    if (!drawings) {
        m_services.messages.inform(drawings.error(), Icon::Critical);
        return;
    }
    const auto eras = m_store.readEras();
    if (!eras) {
        m_services.messages.inform(eras.error(), Icon::Critical);
        return;
    }
    if (const Status written = WriteExport(path, *drawings, *eras); !written) {
        m_services.messages.inform(written.error(), Icon::Critical);
        return;
    }
    m_services.messages.inform(QStringLiteral("%1 exported to \"%2\".")
                                   .arg(Drawings(drawings->size()), QDir::toNativeSeparators(path)),
                               Icon::Information);
}

void HistoryFileActions::checkHistory()
{
    const auto report = CheckStoredHistory(m_store, m_services.clock.today());
    if (!report) {
        m_services.messages.inform(report.error(), Icon::Critical);
        return;
    }
    // A hidden window counts as closed and gives way to a new one; a window still on screen is
    // kept and shows the new report in place of the old.
    if (!m_checkWindow || m_checkWindow->isHidden())
        m_checkWindow = new frmCheckHistory(m_window);
    m_checkWindow->showReport(*report);
    m_checkWindow->show();
    m_checkWindow->raise();
    m_checkWindow->activateWindow();
}

void HistoryFileActions::undoLastChange()
{
    // An undo killed earlier may have left its copy beside the files; put right
    // first, so that the question shows what the undo will do.
    const Status tidied = m_store.tidyInterruptedChanges();
    showNotes();
    // A failed tidy stops the undo before the preview, which would otherwise describe files in an
    // unsettled state.
    if (!tidied) {
        m_services.messages.inform(DisplayText(tidied.error()), Icon::Critical);
        return;
    }
    const auto preview = PreviewUndo(m_store);
    if (!preview) {
        m_services.messages.inform(DisplayText(preview.error()), Icon::Warning);
        return;
    }
    // Ends before the question, since swapping equal contents would have no effect.
    if (preview->changesNothing()) {
        m_services.messages.inform(
            QStringLiteral("The backup holds the same drawings as the history: there is nothing to undo."),
            Icon::Information);
        return;
    }
    // No is the default: a Yes replaces the history.
    if (!m_services.messages.askYesNo(UndoQuestion(*preview), Icon::Question, MessageService::Answer::No))
        return;
    // The answer was given to the preview; the swap itself is a separate call to the store and can
    // still fail, in which case neither callback runs.
    const Status undone = UndoLastChange(m_store);
    showNotes();
    if (!undone) {
        m_services.messages.inform(DisplayText(undone.error()), Icon::Critical);
        return;
    }
    if (historyChanged)
        historyChanged();
    m_services.messages.inform(reload() ? QStringLiteral("The last change was undone, and the statistics now "
                                                         "show the history as it is. Undoing once more "
                                                         "redoes the change.")
                                        : QStringLiteral("The last change was undone. Undoing once more "
                                                         "redoes the change."),
                               Icon::Information);
}

} // namespace lumo
