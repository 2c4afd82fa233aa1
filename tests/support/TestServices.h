#pragma once

#include "platform/PlatformServices.h"

#include <QList>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace lumo::test {

// Today is whatever the test says.
class FakeClock final : public Clock
{
public:
    explicit FakeClock(QDate today = QDate(2026, 12, 15)) : m_today(today) {}
    QDate today() const override { return m_today; }
    void setToday(QDate today) { m_today = today; }

private:
    QDate m_today;
};

// Records every message and answers it without showing anything: Yes/No
// questions take the next queued answer (Yes when none is queued).
class RecordingMessages final : public MessageService
{
public:
    Answer show(const Message& message) override
    {
        shown.append(message);
        if (onShow)
            onShow(message);
        if (message.buttons == Buttons::Ok)
            return Answer::Ok;
        return answers.isEmpty() ? Answer::Yes : answers.takeFirst();
    }
    QStringList texts() const
    {
        QStringList result;
        for (const Message& message : shown)
            result.append(message.text);
        return result;
    }
    QString lastText() const { return shown.isEmpty() ? QString() : shown.constLast().text; }
    // The window each message was shown over (null: none named).
    QList<QObject*> windows() const
    {
        QList<QObject*> result;
        for (const Message& message : shown)
            result.append(message.window);
        return result;
    }

    QList<Message> shown;
    QList<Answer> answers;
    // Runs while the "box" is up (e.g. to check what the window shows meanwhile).
    std::function<void(const Message&)> onShow;
};

class RecordingBrowser final : public BrowserService
{
public:
    bool open(const QUrl& address) override
    {
        opened.append(address);
        return succeed;
    }
    QList<QUrl> opened;
    bool succeed = true;
};

// Counts the sounds instead of playing them.
class SilentSound final : public SoundService
{
public:
    void PlayWave(const QString& fileName) override
    {
        played.append(fileName);
        if (onPlay)
            onPlay(fileName);
    }
    QStringList played;
    std::function<void(const QString&)> onPlay;
};

// A machine without a printer unless name is set: records every job printed
// on the default printer (failing with failure when it is set), and answers
// the print dialog through choose (cancelled when none is set).
class RecordingPrinter final : public PrinterService
{
public:
    QString defaultPrinterName() const override { return name; }
    QString printOnDefaultPrinter(const PrintJob& job) override
    {
        printed.append(job);
        return failure;
    }
    bool choosePrinter(QPrinter& printer, const QString& caption, QObject* window) override
    {
        chooserCaptions.append(caption);
        chooserWindows.append(window);
        return choose && choose(printer);
    }
    QStringList printedTexts() const
    {
        QStringList result;
        for (const PrintJob& job : printed)
            result.append(job.text);
        return result;
    }

    QString name;
    QString failure;
    QList<PrintJob> printed;
    std::function<bool(QPrinter&)> choose;
    QStringList chooserCaptions;
    QList<QObject*> chooserWindows;
};

// Answers file choosers from queued paths (empty: the user cancelled) and
// records what was asked, where it started, and over which window.
class ScriptedFileDialogs final : public FileDialogService
{
public:
    QString openFileName(const QString& caption, const QString& startPath, const QString&,
                         QObject* window = nullptr) override
    {
        asked.append(caption);
        startPaths.append(startPath);
        windows.append(window);
        return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    }
    QString saveFileName(const QString& caption, const QString& startPath, const QString&,
                         QObject* window = nullptr) override
    {
        asked.append(caption);
        startPaths.append(startPath);
        windows.append(window);
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    // Answers with the next save answer and the next filter (none when none is queued).
    SaveChoice chooseSaveFile(const QString& caption, const QString& startPath, const QString& filter,
                              QObject* window) override
    {
        return {saveFileName(caption, startPath, filter, window),
                saveFilters.isEmpty() ? QString() : saveFilters.takeFirst()};
    }
    QStringList openAnswers;
    QStringList saveAnswers;
    QStringList saveFilters;
    QStringList asked;
    QStringList startPaths;
    QList<QObject*> windows; // the window each chooser was asked over (null: none named)
};

// All five doubles together, handed out as Services.
struct TestServices
{
    FakeClock clock;
    RecordingMessages messages;
    RecordingBrowser browser;
    SilentSound sound;
    RecordingPrinter printer;
    Services services() { return {clock, messages, browser, sound, printer}; }
};

} // namespace lumo::test
