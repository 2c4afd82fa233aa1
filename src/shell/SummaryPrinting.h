#pragma once

#include "SummaryDocument.h"
#include "domain/Expected.h"
#include "platform/PlatformServices.h"
#include "stats/HistoryTables.h"

#include <QString>

namespace lumo {

// The printer as the summary printout sees it; tests replace it.
class PrinterService
{
public:
    virtual ~PrinterService() = default;
    // The name of the default printer; empty when the machine has none.
    virtual QString defaultPrinterName() const = 0;
    // Prints the document on the default printer in its default font.
    virtual Status printOnDefaultPrinter(const SummaryDocument& document) = 0;
    // Asks where to save a PDF, proposing proposedPath; empty when cancelled.
    virtual QString choosePdfPath(const QString& proposedPath) = 0;
};

// The real printer (QPrinter) and a save dialog (QFileDialog).
class QtPrinterService final : public PrinterService
{
public:
    explicit QtPrinterService(QWidget* dialogParent = nullptr) : m_parent(dialogParent) {}
    QString defaultPrinterName() const override;
    Status printOnDefaultPrinter(const SummaryDocument& document) override;
    QString choosePdfPath(const QString& proposedPath) override;

private:
    QWidget* m_parent;
};

// Writes the document as a PDF file at path (replacing it only once the whole
// file is written).
Status SaveSummaryPdf(const SummaryDocument& document, const QString& path);

// "Winning Number Summary.pdf" in the user's documents folder.
QString ProposedSummaryPdfPath();

// The File menu's print command: asks first, then prints on the default
// printer; with no printer it offers to save the same document as a PDF.
// Every failure is told and changes nothing.
void PrintWinningNumberSummary(const HistoryTables& tables, MessageService& messages,
                               PrinterService& printer);

} // namespace lumo
