#include "SummaryPrinting.h"

#include "store/OutputTarget.h"

#include <QDir>
#include <QFileDialog>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace lumo {

QString QtPrinterService::defaultPrinterName() const
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    return info.isNull() ? QString() : info.printerName();
}

Status QtPrinterService::printOnDefaultPrinter(const SummaryDocument& document)
{
    QPrinter printer(QPrinterInfo::defaultPrinter());
    printer.setDocName(QStringLiteral("Winning Number Summary"));
    if (!printer.isValid() || !RenderSummary(document, &printer))
        return Status::failure(
            QStringLiteral("The printer \"%1\" could not print the Winning Number Summary.")
                .arg(printer.printerName()));
    return Status();
}

QString QtPrinterService::choosePdfPath(const QString& proposedPath)
{
    return QFileDialog::getSaveFileName(m_parent, QStringLiteral("Save Winning Number Summary"), proposedPath,
                                        QStringLiteral("PDF documents (*.pdf)"));
}

Status SaveSummaryPdf(const SummaryDocument& document, const QString& path)
{
    const auto failed = [&](const QString& reason) {
        return Status::failure(QStringLiteral("Could not save the Winning Number Summary as \"%1\": %2")
                                   .arg(QDir::toNativeSeparators(path), reason));
    };
    if (const Status refused = CheckOutputTarget(path); !refused)
        return refused;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failed(OutputFailureReason(file));
    {
        QPdfWriter writer(&file);
        writer.setTitle(QStringLiteral("Winning Number Summary"));
        writer.setCreator(QStringLiteral("Lumoria"));
        writer.setPageSize(QPageSize(QPageSize::Letter));
        if (!RenderSummary(document, &writer)) {
            file.cancelWriting();
            return failed(QStringLiteral("the document could not be drawn"));
        }
    }
    if (const QString reason = CommitOutput(file); !reason.isEmpty())
        return failed(reason);
    return Status();
}

QString ProposedSummaryPdfPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return QDir(folder).filePath(QStringLiteral("Winning Number Summary.pdf"));
}

void PrintWinningNumberSummary(const HistoryTables& tables, MessageService& messages, PrinterService& printer)
{
    if (!messages.askYesNo(PrintSummaryQuestion(), MessageService::Icon::None))
        return;
    const SummaryDocument document = BuildSummaryDocument(tables);

    if (!printer.defaultPrinterName().isEmpty()) {
        if (const Status printed = printer.printOnDefaultPrinter(document); !printed)
            messages.inform(printed.error(), MessageService::Icon::Warning);
        return;
    }

    if (!messages.askYesNo(
            QStringLiteral("No printer is installed on this computer.\n"
                           "Do you want to save the Winning Number Summary as a PDF file instead?"),
            MessageService::Icon::Question))
        return;
    const QString path = printer.choosePdfPath(ProposedSummaryPdfPath());
    if (path.isEmpty())
        return;
    if (const Status saved = SaveSummaryPdf(document, path); !saved) {
        messages.inform(saved.error(), MessageService::Icon::Warning);
        return;
    }
    messages.inform(
        QStringLiteral("The Winning Number Summary was saved as \"%1\".").arg(QDir::toNativeSeparators(path)),
        MessageService::Icon::Information);
}

} // namespace lumo
