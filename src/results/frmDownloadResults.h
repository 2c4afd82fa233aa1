#pragma once

#include "ResultsImport.h"
#include "domain/ResultsSource.h"
#include "platform/DownloadService.h"
#include "platform/PlatformServices.h"

#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace lumo {

class HistoryStore;

// File > Download Results...: the history's results source, editable; Test
// downloads it and shows the first rows as read; Download downloads it and
// hands the plan to the import's report (the same report, question and store
// path as Import Results). Nothing is written here but the source itself.
class frmDownloadResults final : public QDialog
{
    Q_OBJECT
public:
    frmDownloadResults(DownloadService& downloads, HistoryStore& store, Services services,
                       ResultsSource source, QWidget* parent = nullptr);
    ~frmDownloadResults() override;

    // Keeps the source with the history; failure is told and the window stays.
    std::function<Status(const ResultsSource&)> saveSource;
    // Shows the import report of a downloaded plan (the import's own path).
    std::function<void(ImportPlan)> showReport;

    // The source as the fields give it, with what the last download left.
    ResultsSource source() const;
    bool downloading() const { return m_job != nullptr; }

    // What a downloaded body cannot be read as (a web page, nothing), naming
    // the address; empty when it may be results.
    static QString BodyProblem(const DownloadResult& result, const QString& address);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    enum class Purpose
    {
        Test,
        Download,
    };
    void start(Purpose purpose);
    void finished(Purpose purpose, const DownloadResult& result);
    void showProgress(qint64 received, qint64 total);
    void setBusy(bool busy);
    bool keepSource();
    void tell(const QString& text, MessageService::Icon icon);

    DownloadService& m_downloads;
    HistoryStore& m_store;
    Services m_services;
    WindowMessages m_messages;
    ResultsSource m_source;
    std::unique_ptr<DownloadJob> m_job;

    QLineEdit* m_address = nullptr;
    QComboBox* m_format = nullptr;
    QLineEdit* m_columns = nullptr;
    QComboBox* m_dateForm = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_test = nullptr;
    QPushButton* m_download = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_bytes = nullptr;
    QPushButton* m_cancel = nullptr;
    QPlainTextEdit* m_rows = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace lumo
