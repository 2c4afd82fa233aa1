/*
 * Answers the platform interfaces with Qt's own dialogs and desktop services. Message boxes are
 * built in one function and run in another, so a box can be examined without being shown. Message
 * boxes and the save chooser that takes a window go over that window if it is a widget, otherwise
 * over the service's own parent, which may be none.
 */
#include "QtServices.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>

namespace lumo {

std::unique_ptr<QMessageBox> MakeMessageBox(const MessageService::Message& message, QWidget* parent)
{
    using Icon = MessageService::Icon;
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(message.title);
    box->setText(message.text);
    QString iconName;
    switch (message.icon) {
    case Icon::None:
        box->setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Information:
        box->setIcon(QMessageBox::Information);
        iconName = QStringLiteral("Information");
        break;
    case Icon::Warning:
        box->setIcon(QMessageBox::Warning);
        iconName = QStringLiteral("Warning");
        break;
    case Icon::Critical:
        box->setIcon(QMessageBox::Critical);
        iconName = QStringLiteral("Error");
        break;
    case Icon::Question:
        box->setIcon(QMessageBox::Question);
        iconName = QStringLiteral("Question");
        break;
    }
    // The icon is a picture without text: a screen reader says what kind of message it marks.
    for (QLabel* label : box->findChildren<QLabel*>()) {
        // The pixmap test finds the icon label by its content; the object name finds it even when
        // it has no pixmap.
        if (!label->pixmap().isNull() || label->objectName() == QLatin1String("qt_msgboxex_icon_label"))
            label->setAccessibleName(iconName);
    }
    if (message.buttons == MessageService::Buttons::YesNo) {
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Enter presses the default button, so a question asked with Answer::No needs a deliberate
        // Yes.
        box->setDefaultButton(message.defaultAnswer == MessageService::Answer::No ? QMessageBox::No
                                                                                  : QMessageBox::Yes);
    } else {
        box->setStandardButtons(QMessageBox::Ok);
    }
    return box;
}

MessageService::Answer QtMessageService::show(const Message& message)
{
    // The cast gives null for no window and for an object that is not a widget; both fall back to
    // m_parent, a QPointer that turns null once its widget is deleted.
    auto* window = qobject_cast<QWidget*>(message.window);
    const std::unique_ptr<QMessageBox> box = MakeMessageBox(message, window ? window : m_parent.data());
    const int pressed = box->exec();
    // Whatever closes the box other than Yes, such as Escape, counts as No.
    if (message.buttons == Buttons::YesNo)
        return pressed == QMessageBox::Yes ? Answer::Yes : Answer::No;
    return Answer::Ok;
}

bool DesktopBrowser::open(const QUrl& address)
{
    // An invalid address is refused before the desktop is asked; true means the address was handed
    // over, not that a page has loaded.
    return address.isValid() && QDesktopServices::openUrl(address);
}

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
    // The dialog writes the filter in use to choice.filter; a cancelled dialog leaves path empty.
    choice.path = QFileDialog::getSaveFileName(parent ? parent : m_parent.data(), caption, startPath, filter,
                                               &choice.filter);
    return choice;
}

} // namespace lumo
