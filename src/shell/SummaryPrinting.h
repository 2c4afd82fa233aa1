#pragma once

#include "SummaryDocument.h"
#include "domain/Expected.h"
#include "platform/PlatformServices.h"
#include "stats/HistoryTables.h"

#include <QString>

namespace lumo {

// Writes the document as a PDF file at path (replacing it only once the whole
// file is written).
Status SaveSummaryPdf(const SummaryDocument& document, const QString& path);

// "Winning Number Summary.pdf" in the user's documents folder.
QString ProposedSummaryPdfPath();

// The summary as the printer receives it.
PrintJob SummaryPrintJob(SummaryDocument document);

// The File menu's print command: asks first, then prints on the default
// printer; with no printer it offers to save the same document as a PDF, in a
// file chosen through fileDialogs. Every failure is told and changes nothing.
void PrintWinningNumberSummary(const HistoryTables& tables, MessageService& messages, PrinterService& printer,
                               FileDialogService& fileDialogs);

} // namespace lumo
