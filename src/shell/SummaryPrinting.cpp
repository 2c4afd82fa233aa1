/*
 * Carries the summary from the user's yes to paper or to a PDF file. PrintWinningNumberSummary()
 * builds the document once, then either sends it to the default printer or asks for a path and
 * calls SaveSummaryPdf(). Both ways go through SummaryPrintJob(), so paper and PDF are drawn by
 * the same painting code.
 */
#include "SummaryPrinting.h"

#include "platform/QtServices.h"
#include "store/OutputTarget.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

namespace lumo {

Status SaveSummaryPdf(const SummaryDocument& document, const QString& path)
{
    // Both values go into one arg() call, so a "%2" inside the path is not taken for the place of
    // the reason.
    const auto failed = [&](const QString& reason) {
        return Status::failure(QStringLiteral("Could not save the Winning Number Summary as \"%1\": %2")
                                   .arg(QDir::toNativeSeparators(path), reason));
    };
    // Checked before anything is drawn; a refusal is returned with its own message, without the
    // wording of failed().
    if (const Status refused = CheckOutputTarget(path); !refused)
        return refused;
    // The callback answers with an empty string for success and a reason otherwise, and the result
    // of SaveOutput() is read the same way.
    const QString reason = SaveOutput(path, [&document](QSaveFile& file) {
        return WritePdf(SummaryPrintJob(document), file) ? QString()
                                                         : QStringLiteral("the document could not be drawn");
    });
    if (!reason.isEmpty())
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

PrintJob SummaryPrintJob(SummaryDocument document)
{
    PrintJob job;
    job.title = QStringLiteral("Winning Number Summary");
    // The text has to be made before the next statement moves document into the paint callback.
    // The callback then owns its document, so the job does not depend on the caller's copy.
    job.text = PlainText(document);
    job.paint = [document = std::move(document)](QPagedPaintDevice& device) {
        return RenderSummary(document, &device);
    };
    return job;
}

void PrintWinningNumberSummary(const HistoryTables& tables, MessageService& messages, PrinterService& printer,
                               FileDialogService& fileDialogs)
{
    if (!messages.askYesNo(PrintSummaryQuestion(), MessageService::Icon::None))
        return;
    const SummaryDocument document = BuildSummaryDocument(tables);

    // An empty name is taken to mean that there is no printer. A failed print ends here with a
    // warning and does not lead to the PDF offer.
    if (!printer.defaultPrinterName().isEmpty()) {
        if (const QString failure = printer.printOnDefaultPrinter(SummaryPrintJob(document));
            !failure.isEmpty())
            messages.inform(failure, MessageService::Icon::Warning);
        return;
    }

    if (!messages.askYesNo(
            QStringLiteral("No printer is installed on this computer.\n"
                           "Do you want to save the Winning Number Summary as a PDF file instead?"),
            MessageService::Icon::Question))
        return;
    const QString path =
        fileDialogs.saveFileName(QStringLiteral("Save Winning Number Summary"), ProposedSummaryPdfPath(),
                                 QStringLiteral("PDF documents (*.pdf)"));
    // No path was chosen, so the command ends without a message.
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
