#pragma once

#include "ResultsImport.h"
#include "platform/PlatformServices.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace lumo {

class HistoryStore;
class frmCheckHistory;
class frmImportResults;

// The main window's commands on the history file as a whole: import from a
// results file, export, check and undo of the last change. Every change is
// told as soon as it is stored (historyChanged) and has the statistics read
// again at once (reloadHistory).
class HistoryFileActions final : public QObject
{
    Q_OBJECT
public:
    HistoryFileActions(HistoryStore& store, Services services, FileDialogService& fileDialogs,
                       QWidget* window);

    // File > Import Results...: a file chooser, the report, then the import on
    // "Import N Drawings".
    void importResults();
    // The import's report of a plan read elsewhere (a download), then the
    // import on "Import N Drawings", as for a file.
    void reportImport(ImportPlan plan);
    // File > Export Results...: a save chooser, then the whole history as CSV.
    void exportResults();
    // Search > Check History...: the check's findings in their own window.
    void checkHistory();
    // File > Undo Last Change...: shows what would change, asks, swaps the
    // history and its backup.
    void undoLastChange();

    // Called as soon as an import or an undo has changed the history file,
    // before anything else is shown.
    std::function<void()> historyChanged;
    // Reads the history again into the statistics and shows them; false when
    // it could not (the user was told why). Called after every change.
    std::function<bool()> reloadHistory;

    // The import report and the check window while they are open.
    frmImportResults* importReport() const;
    frmCheckHistory* checkWindow() const;

private:
    void storeImport(frmImportResults* report);
    // What the store has to tell besides success or failure, in a message.
    void showNotes();
    bool reload();
    QString startFolder() const;

    HistoryStore& m_store;
    Services m_services;
    FileDialogService& m_fileDialogs;
    QWidget* m_window;
    QString m_lastFolder;
    QPointer<frmImportResults> m_importReport;
    QPointer<frmCheckHistory> m_checkWindow;
};

} // namespace lumo
