// The Wheels window's outputs of the wheel found: a CSV file, a printout (or
// a PDF where no printer is installed) and play slips.
#include "domain/TicketFile.h"
#include "frmWheels.h"
#include "platform/QtServices.h"
#include "slips/PlaySlipsDialog.h"
#include "store/OutputTarget.h"

#include <QDir>
#include <QSaveFile>
#include <QTextDocument>
#include <functional>

namespace lumo {

namespace {

// Saves the wheel as path, a file the user chose, unless it is one no output
// may replace (a history, a pipe): write fills the file and gives why it
// failed, or nothing. Tells the user what became of it.
void SaveWheel(MessageService& messages, const QString& path, const std::function<QString(QSaveFile&)>& write)
{
    if (const Status refused = CheckOutputTarget(path); !refused) {
        messages.inform(refused.error(), MessageService::Icon::Warning);
        return;
    }
    if (const QString failure = SaveOutput(path, write); !failure.isEmpty()) {
        messages.inform(QStringLiteral("The wheel could not be saved as \"%1\": %2")
                            .arg(QDir::toNativeSeparators(path), failure),
                        MessageService::Icon::Warning);
        return;
    }
    messages.inform(QStringLiteral("The wheel was saved as \"%1\".").arg(QDir::toNativeSeparators(path)),
                    MessageService::Icon::Information);
}

// The wheel's report in a small typewriter font, as printed or saved as a PDF.
PrintJob WheelPrintJob(const WheelOutcome& outcome)
{
    PrintJob job;
    job.title = QStringLiteral("Wheel");
    job.text = WheelReportLines(outcome).join(QLatin1Char('\n'));
    job.paint = [text = job.text](QPagedPaintDevice& device) {
        QTextDocument document;
        QFont font(QStringLiteral("Monospace"));
        font.setStyleHint(QFont::TypeWriter);
        font.setPointSize(9);
        document.setDefaultFont(font);
        document.setPlainText(text);
        document.print(&device);
        return true;
    };
    return job;
}

} // namespace

void frmWheels::saveCsv()
{
    if (!m_outcome)
        return;
    const QString path = m_fileDialogs.saveFileName(QStringLiteral("Save Wheel as CSV"),
                                                    QDir::home().filePath(QStringLiteral("wheel.csv")),
                                                    QStringLiteral("CSV files (*.csv)"));
    if (path.isEmpty())
        return;
    const QByteArray bytes = TicketsCsv(m_outcome->tickets, m_rules).toUtf8();
    SaveWheel(m_services.messages, path, [&bytes](QSaveFile& file) { return WriteOutput(file, bytes); });
}

void frmWheels::print()
{
    if (!m_outcome)
        return;
    const PrintJob job = WheelPrintJob(*m_outcome);
    if (!m_services.printer.defaultPrinterName().isEmpty()) {
        if (const QString failure = m_services.printer.printOnDefaultPrinter(job); !failure.isEmpty())
            m_services.messages.inform(failure, MessageService::Icon::Warning);
        return;
    }
    if (!m_services.messages.askYesNo(QStringLiteral("No printer is installed on this computer.\n"
                                                     "Do you want to save the wheel as a PDF file instead?")))
        return;
    const QString path = m_fileDialogs.saveFileName(QStringLiteral("Save Wheel as PDF"),
                                                    QDir::home().filePath(QStringLiteral("Wheel.pdf")),
                                                    QStringLiteral("PDF documents (*.pdf)"));
    if (path.isEmpty())
        return;
    SaveWheel(m_services.messages, path, [&job](QSaveFile& file) {
        return WritePdf(job, file) ? QString() : QStringLiteral("the wheel could not be drawn");
    });
}

void frmWheels::printSlips()
{
    if (!m_outcome)
        return;
    auto* dialog = new PlaySlipsDialog(m_rules, m_outcome->tickets, m_services, m_fileDialogs, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}
} // namespace lumo
