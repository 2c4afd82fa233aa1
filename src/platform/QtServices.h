#pragma once

#include "PlatformServices.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QIODevice;
class QMessageBox;

namespace lumo {

// The box QtMessageService shows for message: its title, text (what a screen
// reader reads out), icon and buttons.
std::unique_ptr<QMessageBox> MakeMessageBox(const MessageService::Message& message,
                                            QWidget* parent = nullptr);

// Message boxes shown with QMessageBox over the message's window, or else the
// given one. When a box closes, the focus goes back to the control that had it.
class QtMessageService final : public MessageService
{
public:
    explicit QtMessageService(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParentWindow(QWidget* parent) { m_parent = parent; }
    Answer show(const Message& message) override;

private:
    QPointer<QWidget> m_parent;
};

// Addresses opened in the user's browser through QDesktopServices.
class DesktopBrowser final : public BrowserService
{
public:
    bool open(const QUrl& address) override;
};

// QFileDialog's own choosers over the window asked for, or else the given one;
// the focus goes back as after a message box.
class QtFileDialogService final : public FileDialogService
{
public:
    explicit QtFileDialogService(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParentWindow(QWidget* parent) { m_parent = parent; }
    QString openFileName(const QString& caption, const QString& startPath, const QString& filter,
                         QObject* window = nullptr) override;
    QString saveFileName(const QString& caption, const QString& startPath, const QString& filter,
                         QObject* window = nullptr) override;
    SaveChoice chooseSaveFile(const QString& caption, const QString& startPath, const QString& filter,
                              QObject* window) override;

private:
    QWidget* parentFor(QObject* window) const;

    QPointer<QWidget> m_parent;
};

// The machine's printers through QPrinter, and the print dialog (QPrintDialog).
class QtPrinterService final : public PrinterService
{
public:
    QString defaultPrinterName() const override;
    QString printOnDefaultPrinter(const PrintJob& job) override;
    bool choosePrinter(QPrinter& printer, const QString& caption, QObject* window) override;
};

// Writes job to file as a PDF on Letter paper, titled with its title; false
// when its pages could not be painted. The caller checks the file's target,
// and commits or drops what was written.
bool WritePdf(const PrintJob& job, QIODevice& file);

} // namespace lumo
