/*
 * Carries out the program's message, browser and file chooser services with Qt's own dialogs and
 * desktop functions. A message is turned into a box by MakeMessageBox, and QtMessageService::show
 * runs it and translates the pressed button back into an Answer. Dialogs belong to the window the
 * caller names where one can be given, and otherwise to the service's m_parent.
 */
#include "QtServices.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>

namespace lumo {

// Only builds the box, without showing it; the caller owns it and decides when to run it.
std::unique_ptr<QMessageBox> MakeMessageBox(const MessageService::Message& message, QWidget* parent)
{
    using Icon = MessageService::Icon;
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(message.title);
    box->setText(message.text);
    switch (message.icon) {
    case Icon::None:
        box->setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Information:
        box->setIcon(QMessageBox::Information);
        break;
    case Icon::Warning:
        box->setIcon(QMessageBox::Warning);
        break;
    case Icon::Critical:
        box->setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box->setIcon(QMessageBox::Question);
        break;
    }
    if (message.buttons == MessageService::Buttons::YesNo) {
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Enter answers Yes. Escape answers No, since Qt takes the single No button as the escape
        // button.
        box->setDefaultButton(QMessageBox::Yes);
    } else {
        box->setStandardButtons(QMessageBox::Ok);
    }
    return box;
}

MessageService::Answer QtMessageService::show(const Message& message)
{
    // The cast gives null for a missing window or an object that is not a widget, and m_parent
    // then steps in.
    auto* window = qobject_cast<QWidget*>(message.window);
    const std::unique_ptr<QMessageBox> box = MakeMessageBox(message, window ? window : m_parent.data());
    const int pressed = box->exec();
    // Anything other than the Yes button counts as No.
    if (message.buttons == Buttons::YesNo)
        return pressed == QMessageBox::Yes ? Answer::Yes : Answer::No;
    return Answer::Ok;
}

bool DesktopBrowser::open(const QUrl& address)
{
    // True means the desktop accepted the address, not that the page was loaded.
    return address.isValid() && QDesktopServices::openUrl(address);
}

// A cancelled chooser returns an empty string, here and in the two save functions.
QString QtFileDialogService::openFileName(const QString& caption, const QString& startPath,
                                          const QString& filter)
{
    return QFileDialog::getOpenFileName(m_parent, caption, startPath, filter);
}

QString QtFileDialogService::saveFileName(const QString& caption, const QString& startPath,
                                          const QString& filter)
{
    return QFileDialog::getSaveFileName(m_parent, caption, startPath, filter);
}

FileDialogService::SaveChoice QtFileDialogService::chooseSaveFile(const QString& caption,
                                                                  const QString& startPath,
                                                                  const QString& filter, QObject* window)
{
    auto* parent = qobject_cast<QWidget*>(window);
    SaveChoice choice;
    // Qt writes the name filter the user selected into choice.filter, so the caller can tell which
    // format was meant.
    choice.path = QFileDialog::getSaveFileName(parent ? parent : m_parent.data(), caption, startPath, filter,
                                               &choice.filter);
    return choice;
}

} // namespace lumo
