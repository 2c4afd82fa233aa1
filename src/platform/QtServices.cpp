/*
 * Carries out the platform services with Qt's own dialogs, desktop services and printing classes.
 * The modal calls share one pattern: a FocusKeeper notes the focused control, ParentFor picks the
 * window to stand over, the dialog runs until it is closed, and the keeper then restores the
 * focus. Printing and PDF output both hand a paint device to the job's paint function, so the same
 * page code serves either.
 */
#include "QtServices.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWindow>

namespace lumo {

namespace {

// The control that has the focus while a modal box or chooser is up; it gets
// the focus back, and its window becomes the active one again, when the box
// goes. (Qt activates the box's parent, which need not be that window.)
class FocusKeeper
{
public:
    FocusKeeper() : m_focus(QApplication::focusWidget()) {}
    ~FocusKeeper()
    {
        // The control may have been deleted or hidden while the box was up; the focus then stays
        // where Qt puts it.
        if (!m_focus || !m_focus->isVisible())
            return;
        // Straight to the window: activateWindow() does nothing while the box
        // that has just closed still counts as the focus window, being its child.
        if (QWindow* window = m_focus->window()->windowHandle())
            window->requestActivate();
        // Activation is only requested above and may come later; Qt remembers this control and
        // gives it the focus once its window is active.
        m_focus->setFocus(Qt::ActiveWindowFocusReason);
    }
    // A copy would restore the focus a second time, at the end of its own life.
    FocusKeeper(const FocusKeeper&) = delete;
    FocusKeeper& operator=(const FocusKeeper&) = delete;

private:
    QPointer<QWidget> m_focus;
};

// Goes up to the top-level window, so a caller may pass any control inside it. Null, or an object
// that is no widget, gives fallback.
QWidget* ParentFor(QObject* window, QWidget* fallback)
{
    auto* widget = qobject_cast<QWidget*>(window);
    return widget ? widget->window() : fallback;
}

} // namespace

// Only builds the box and does not show it, so its text, icon and buttons can be examined without
// a modal loop.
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
        // Has to follow setIcon, which gives the icon label its picture. The object name is the
        // one Qt uses for that label and finds it even without a pixmap.
        if (!label->pixmap().isNull() || label->objectName() == QLatin1String("qt_msgboxex_icon_label"))
            label->setAccessibleName(iconName);
    }
    if (message.buttons == MessageService::Buttons::YesNo) {
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Sets what Enter presses: a question whose defaultAnswer is No needs a deliberate choice
        // of Yes.
        box->setDefaultButton(message.defaultAnswer == MessageService::Answer::No ? QMessageBox::No
                                                                                  : QMessageBox::Yes);
    } else {
        box->setStandardButtons(QMessageBox::Ok);
    }
    return box;
}

MessageService::Answer QtMessageService::show(const Message& message)
{
    // Declared before the box, so destroyed after it: the focus is restored once the box is gone.
    // The other order would restore it while the box still exists.
    const FocusKeeper focus;
    const std::unique_ptr<QMessageBox> box = MakeMessageBox(message, ParentFor(message.window, m_parent));
    const int pressed = box->exec();
    // Whatever is not Yes counts as No, including a box closed without pressing a button.
    if (message.buttons == Buttons::YesNo)
        return pressed == QMessageBox::Yes ? Answer::Yes : Answer::No;
    return Answer::Ok;
}

bool DesktopBrowser::open(const QUrl& address)
{
    // An invalid address, such as an empty one, gives false without asking the desktop.
    return address.isValid() && QDesktopServices::openUrl(address);
}

QWidget* QtFileDialogService::parentFor(QObject* window) const
{
    return ParentFor(window, m_parent);
}

QString QtFileDialogService::openFileName(const QString& caption, const QString& startPath,
                                          const QString& filter, QObject* window)
{
    const FocusKeeper focus;
    return QFileDialog::getOpenFileName(parentFor(window), caption, startPath, filter);
}

QString QtFileDialogService::saveFileName(const QString& caption, const QString& startPath,
                                          const QString& filter, QObject* window)
{
    const FocusKeeper focus;
    return QFileDialog::getSaveFileName(parentFor(window), caption, startPath, filter);
}

FileDialogService::SaveChoice QtFileDialogService::chooseSaveFile(const QString& caption,
                                                                  const QString& startPath,
                                                                  const QString& filter, QObject* window)
{
    const FocusKeeper focus;
    SaveChoice choice;
    // Qt writes the chosen filter into choice.filter. It is empty beforehand, so no filter is
    // preselected; a cancelled chooser leaves path empty.
    choice.path = QFileDialog::getSaveFileName(parentFor(window), caption, startPath, filter, &choice.filter);
    return choice;
}

QString QtPrinterService::defaultPrinterName() const
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // The null test turns a machine without a default printer into the empty name that callers
    // look for.
    return info.isNull() ? QString() : info.printerName();
}

QString QtPrinterService::printOnDefaultPrinter(const PrintJob& job)
{
    QPrinter printer(QPrinterInfo::defaultPrinter());
    printer.setDocName(job.title);
    // The printer is tested first, so paint does not run on an invalid one. paint has to be set,
    // as calling an empty std::function throws.
    if (!printer.isValid() || !job.paint(printer))
        return QStringLiteral("The printer \"%1\" could not print the %2.")
            .arg(printer.printerName(), job.title);
    return QString();
}

bool QtPrinterService::choosePrinter(QPrinter& printer, const QString& caption, QObject* window)
{
    const FocusKeeper focus;
    // This service keeps no window of its own, so without a usable window the dialog has no
    // parent. The dialog works on the caller's printer, which holds the chosen settings
    // afterwards.
    QPrintDialog dialog(&printer, ParentFor(window, nullptr));
    dialog.setWindowTitle(caption);
    return dialog.exec() == QDialog::Accepted;
}

bool WritePdf(const PrintJob& job, QIODevice& file)
{
    QPdfWriter writer(&file);
    writer.setTitle(job.title);
    writer.setCreator(QStringLiteral("Lumoria"));
    // Set before paint runs, since the pages are laid out by the device's size.
    writer.setPageSize(QPageSize(QPageSize::Letter));
    // Tells only whether the pages were painted, not whether file took all the bytes.
    return job.paint(writer);
}

} // namespace lumo
