#pragma once

#include <QDate>
#include <QString>
#include <QUrl>

class QObject;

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
        // back to it); none: the window the service was made for.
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
// "CSV files (*.csv)"; an empty result means the user cancelled.
class FileDialogService
{
public:
    virtual ~FileDialogService() = default;
    virtual QString openFileName(const QString& caption, const QString& startPath, const QString& filter) = 0;
    virtual QString saveFileName(const QString& caption, const QString& startPath, const QString& filter) = 0;

    // A file to save to, and the filter the user chose it with (empty when not known).
    struct SaveChoice
    {
        QString path;
        QString filter;
    };
    // As saveFileName, over window (none: the window the service was made for).
    virtual SaveChoice chooseSaveFile(const QString& caption, const QString& startPath, const QString& filter,
                                      QObject* window)
    {
        Q_UNUSED(window);
        return {saveFileName(caption, startPath, filter), QString()};
    }
};

// The platform services a window needs, handed in by whoever builds it.
struct Services
{
    Clock& clock;
    MessageService& messages;
    BrowserService& browser;
    SoundService& sound;
};

} // namespace lumo
