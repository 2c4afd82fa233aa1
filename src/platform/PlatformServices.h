#pragma once

#include <QDate>
#include <QString>
#include <QUrl>
#include <functional>

class QObject;
class QPagedPaintDevice;
class QPrinter;

namespace lumo {

// Today's date; tests replace it.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;
};

class SystemClock final : public Clock
{
public:
    QDate today() const override { return QDate::currentDate(); }
};

// Modal message boxes, all titled with the application title unless told otherwise.
// Tests answer them without showing anything.
class MessageService
{
public:
    enum class Icon
    {
        None,
        Information,
        Warning,
        Critical,
        Question
    };
    enum class Buttons
    {
        Ok,
        YesNo
    };
    enum class Answer
    {
        Ok,
        Yes,
        No
    };

    struct Message
    {
        QString text;
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
        QString title = QStringLiteral("Lumoria");
        // The window the box belongs to (it stays over it, and the focus comes
        // back to the control that had it); none: the window the service was made for.
        QObject* window = nullptr;
        // The button Enter presses in a Yes/No question.
        Answer defaultAnswer = Answer::Yes;
    };

    virtual ~MessageService() = default;
    virtual Answer show(const Message& message) = 0;

    void inform(const QString& text, Icon icon = Icon::None) { show({text, icon, Buttons::Ok}); }
    bool askYesNo(const QString& text, Icon icon = Icon::Question, Answer defaultAnswer = Answer::Yes)
    {
        Message question{text, icon, Buttons::YesNo};
        question.defaultAnswer = defaultAnswer;
        return show(question) == Answer::Yes;
    }
};

// Opens an address in the user's browser; false when nothing could be opened.
class BrowserService
{
public:
    virtual ~BrowserService() = default;
    virtual bool open(const QUrl& address) = 0;
};

// Plays a wave file and returns when it has finished; every failure is ignored.
class SoundService
{
public:
    virtual ~SoundService() = default;
    virtual void PlayWave(const QString& fileName) = 0;
};

// File choosers for opening and saving. filter is a Qt name filter such as
// "CSV files (*.csv)"; an empty result means the user cancelled. A chooser
// stands over window (none: the window the service was made for).
class FileDialogService
{
public:
    virtual ~FileDialogService() = default;
    virtual QString openFileName(const QString& caption, const QString& startPath, const QString& filter,
                                 QObject* window = nullptr) = 0;
    virtual QString saveFileName(const QString& caption, const QString& startPath, const QString& filter,
                                 QObject* window = nullptr) = 0;

    // A file to save to, and the filter the user chose it with (empty when not known).
    struct SaveChoice
    {
        QString path;
        QString filter;
    };
    virtual SaveChoice chooseSaveFile(const QString& caption, const QString& startPath, const QString& filter,
                                      QObject* window)
    {
        return {saveFileName(caption, startPath, filter, window), QString()};
    }
};

// A document for a printer or a PDF file: its name, what it says and how its
// pages are painted.
struct PrintJob
{
    QString title; // its name in the print queue and a PDF's title
    QString text;  // what its pages say, as plain text
    // Paints every page on device, starting each page after the first itself;
    // false when the pages could not be painted.
    std::function<bool(QPagedPaintDevice& device)> paint;
};

// The printers of the machine; tests replace them.
class PrinterService
{
public:
    virtual ~PrinterService() = default;
    // The name of the default printer; empty when the machine has none.
    virtual QString defaultPrinterName() const = 0;
    // Prints job on the default printer: empty when printed, else what to tell the user.
    virtual QString printOnDefaultPrinter(const PrintJob& job) = 0;
    // Lets the user choose the printer and its settings for printer (the print
    // dialog, titled caption, over window); false when the user cancels.
    virtual bool choosePrinter(QPrinter& printer, const QString& caption, QObject* window) = 0;
};

// The message boxes of one window: a message that names no window of its own
// stands over this one, so that closing it gives the focus back there and not
// to the main window.
class WindowMessages final : public MessageService
{
public:
    WindowMessages(MessageService& messages, QObject* window) : m_messages(messages), m_window(window) {}
    Answer show(const Message& message) override
    {
        Message over = message;
        if (!over.window)
            over.window = m_window;
        return m_messages.show(over);
    }

private:
    MessageService& m_messages;
    QObject* m_window;
};

// The file choosers of one window, as WindowMessages its message boxes.
class WindowFileDialogs final : public FileDialogService
{
public:
    WindowFileDialogs(FileDialogService& dialogs, QObject* window) : m_dialogs(dialogs), m_window(window) {}
    QString openFileName(const QString& caption, const QString& startPath, const QString& filter,
                         QObject* window = nullptr) override
    {
        return m_dialogs.openFileName(caption, startPath, filter, window ? window : m_window);
    }
    QString saveFileName(const QString& caption, const QString& startPath, const QString& filter,
                         QObject* window = nullptr) override
    {
        return m_dialogs.saveFileName(caption, startPath, filter, window ? window : m_window);
    }
    SaveChoice chooseSaveFile(const QString& caption, const QString& startPath, const QString& filter,
                              QObject* window) override
    {
        return m_dialogs.chooseSaveFile(caption, startPath, filter, window ? window : m_window);
    }

private:
    FileDialogService& m_dialogs;
    QObject* m_window;
};

// The platform services a window needs, handed in by whoever builds it.
struct Services
{
    Clock& clock;
    MessageService& messages;
    BrowserService& browser;
    SoundService& sound;
    PrinterService& printer;
};

// services with their messages shown through messages (a window's own WindowMessages).
inline Services WithMessages(Services services, MessageService& messages)
{
    return {services.clock, messages, services.browser, services.sound, services.printer};
}

} // namespace lumo
