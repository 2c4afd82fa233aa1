// The Print Slips dialog, opened from the Wheels window for its ticket set:
// saved as a PDF through the file chooser, printed through a printer the test
// chooses, and the input and printer failures it tells about.
#include "HistoryFixture.h"
#include "TestServices.h"
#include "shell/LumoriaApp.h"
#include "slips/PlaySlipsDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <memory>

using namespace lumo;

namespace {

template <typename T> T* Child(QWidget* window, const QString& name)
{
    T* widget = window->findChild<T*>(name);
    if (!widget)
        qFatal("%s has no child named %s", qPrintable(window->objectName()), qPrintable(name));
    return widget;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int PdfPageCount(const QByteArray& pdf)
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return static_cast<int>(QString::fromLatin1(pdf).count(page));
}

} // namespace

class TestPlaySlipsWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void savedFromTheWheelsWindow();
    void refusedDateWritesNothing();
    void printedAndPrinterFailure();
    void escapeClosesOnlyTheDialog();

private:
    // The full wheel of 1 to 8 (56 tickets) in the Wheels window, and its Print Slips dialog.
    PlaySlipsDialog* openDialog();
    QString path(const char* name) const { return m_dir->filePath(QLatin1String(name)); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::TestServices> m_services;
    test::ScriptedFileDialogs m_fileDialogs;
    std::unique_ptr<LumoriaApp> m_app;
};

void TestPlaySlipsWindow::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QCOMPARE(fixture::WriteHistoryFile(path("NY-Lumo.mdb"),
                                       QList<DrawingRecord>{{QDate(2026, 12, 8), 1, 2, 3, 4, 5, 6}}),
             QString());
    m_services = std::make_unique<test::TestServices>();
    // A Wednesday: the first drawing offered is Friday 18 December.
    m_services->clock.setToday(QDate(2026, 12, 16));
    m_fileDialogs = test::ScriptedFileDialogs();
    LumoForm::Settings settings;
    settings.helpPage = path("nyqvhelp.htm");
    settings.seedRandomFromClock = false;
    LumoriaApp::Overrides overrides;
    overrides.fileDialogs = &m_fileDialogs;
    m_app = std::make_unique<LumoriaApp>(m_services->services(), settings, QDir(m_dir->path()), overrides);
    m_app->mainWindow().show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_app->mainWindow()));
}

void TestPlaySlipsWindow::cleanup()
{
    m_app.reset();
    m_services.reset();
    m_dir.reset();
}

PlaySlipsDialog* TestPlaySlipsWindow::openDialog()
{
    m_app->mainWindow().activateWindow();
    if (!QTest::qWaitForWindowActive(&m_app->mainWindow()))
        qWarning("the main window did not become active");
    QTest::keyClick(&m_app->mainWindow(), Qt::Key_W, Qt::ControlModifier);
    frmWheels* window = m_app->wheelsWindow();
    if (!window || !QTest::qWaitForWindowExposed(window))
        return nullptr;
    for (int n = 1; n <= 8; ++n)
        QTest::mouseClick(Child<QToolButton>(window, QStringLiteral("PoolNumber_%1").arg(n)), Qt::LeftButton);
    auto* printSlips = Child<QPushButton>(window, QStringLiteral("PrintSlips"));
    if (printSlips->isEnabled())
        qWarning("Print Slips is enabled before there are tickets");
    QTest::mouseClick(Child<QPushButton>(window, QStringLiteral("FullWheel")), Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return !window->job().isRunning() && window->outcome().has_value(); }, 60000))
        return nullptr;
    QTest::mouseClick(printSlips, Qt::LeftButton);
    auto* dialog = window->findChild<PlaySlipsDialog*>();
    if (dialog && !QTest::qWaitForWindowExposed(dialog))
        qWarning("the Print Slips dialog was not shown");
    return dialog;
}

void TestPlaySlipsWindow::savedFromTheWheelsWindow()
{
    PlaySlipsDialog* dialog = openDialog();
    QVERIFY(dialog);
    const auto tickets = dialog->request().tickets;
    QCOMPARE(tickets.size(), 56);
    QCOMPARE(tickets, m_app->wheelsWindow()->outcome()->tickets);
    QCOMPARE(Child<QDateEdit>(dialog, QStringLiteral("FirstDrawing"))->date(), QDate(2026, 12, 18));
    Child<QLineEdit>(dialog, QStringLiteral("SlipLabel"))->setText(QStringLiteral("Friday Club"));
    Child<QSpinBox>(dialog, QStringLiteral("Drawings"))->setValue(8);
    auto* paper = Child<QComboBox>(dialog, QStringLiteral("PaperSize"));
    paper->setCurrentIndex(paper->findText(QStringLiteral("A4")));
    // 56 tickets: 12 slips, six to a page.
    QCOMPARE(Child<QLabel>(dialog, QStringLiteral("SlipsSummary"))->text(),
             QStringLiteral("56 tickets on 12 slips, 2 pages."));

    m_fileDialogs.saveAnswers = {path("slips.pdf")};
    QTest::mouseClick(Child<QPushButton>(dialog, QStringLiteral("SaveSlipsPdf")), Qt::LeftButton);
    QCOMPARE(m_fileDialogs.asked.last(), QStringLiteral("Save Play Slips as PDF"));
    QCOMPARE(m_fileDialogs.windows.last(), dialog);
    const QByteArray pdf = FileBytes(path("slips.pdf"));
    QVERIFY(pdf.startsWith("%PDF-"));
    QCOMPARE(PdfPageCount(pdf), 2);
    QVERIFY2(m_services->messages.lastText().contains(QStringLiteral("slips.pdf\" (2 pages)")),
             qPrintable(m_services->messages.lastText()));
    QCOMPARE(m_services->messages.shown.last().window, dialog);

    // The plain list of the same tickets: one page.
    auto* mode = Child<QComboBox>(dialog, QStringLiteral("SlipMode"));
    mode->setCurrentIndex(mode->findData(static_cast<int>(SlipMode::PlainList)));
    QCOMPARE(Child<QLabel>(dialog, QStringLiteral("SlipsSummary"))->text(),
             QStringLiteral("56 tickets on 1 page."));
    m_fileDialogs.saveAnswers = {path("list.pdf")};
    QTest::mouseClick(Child<QPushButton>(dialog, QStringLiteral("SaveSlipsPdf")), Qt::LeftButton);
    QCOMPARE(PdfPageCount(FileBytes(path("list.pdf"))), 1);

    // A chooser that is cancelled writes nothing and says nothing.
    const auto messages = m_services->messages.shown.size();
    QTest::mouseClick(Child<QPushButton>(dialog, QStringLiteral("SaveSlipsPdf")), Qt::LeftButton);
    QCOMPARE(m_services->messages.shown.size(), messages);
}

void TestPlaySlipsWindow::refusedDateWritesNothing()
{
    PlaySlipsDialog* dialog = openDialog();
    QVERIFY(dialog);
    Child<QDateEdit>(dialog, QStringLiteral("FirstDrawing"))->setDate(QDate(2026, 12, 21)); // a Monday
    QVERIFY(Child<QLabel>(dialog, QStringLiteral("SlipsSummary"))
                ->text()
                .contains(QStringLiteral("not a Tuesday")));
    m_fileDialogs.saveAnswers = {path("slips.pdf")};
    QTest::mouseClick(Child<QPushButton>(dialog, QStringLiteral("SaveSlipsPdf")), Qt::LeftButton);
    QVERIFY(m_services->messages.lastText().contains(QStringLiteral("not a Tuesday or a Friday")));
    QVERIFY(!QFile::exists(path("slips.pdf")));
    // A file named as the history is refused, and the history is left as it was.
    Child<QDateEdit>(dialog, QStringLiteral("FirstDrawing"))->setDate(QDate(2026, 12, 22));
    const QByteArray history = FileBytes(path("NY-Lumo.mdb"));
    m_fileDialogs.saveAnswers = {path("NY-Lumo.mdb")};
    QTest::mouseClick(Child<QPushButton>(dialog, QStringLiteral("SaveSlipsPdf")), Qt::LeftButton);
    QVERIFY(m_services->messages.lastText().contains(QStringLiteral("named as the history file")));
    QCOMPARE(FileBytes(path("NY-Lumo.mdb")), history);
    // So is a link to it under a PDF's name.
    QVERIFY(QFile::link(path("NY-Lumo.mdb"), path("club.pdf")));
    m_fileDialogs.saveAnswers = {path("club.pdf")};
    QTest::mouseClick(Child<QPushButton>(dialog, QStringLiteral("SaveSlipsPdf")), Qt::LeftButton);
    QVERIFY2(m_services->messages.lastText().contains(QStringLiteral("is a database")),
             qPrintable(m_services->messages.lastText()));
    QCOMPARE(FileBytes(path("NY-Lumo.mdb")), history);
}

void TestPlaySlipsWindow::printedAndPrinterFailure()
{
    PlaySlipsDialog* dialog = openDialog();
    QVERIFY(dialog);
    QString output = path("printed.pdf");
    int chosen = 0;
    m_services->printer.choose = [&](QPrinter& printer) {
        ++chosen;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(output);
        return true;
    };
    auto* print = Child<QPushButton>(dialog, QStringLiteral("PrintSlipsNow"));
    QTest::mouseClick(print, Qt::LeftButton);
    QCOMPARE(chosen, 1);
    QCOMPARE(m_services->printer.chooserCaptions, QStringList{QStringLiteral("Print Slips")});
    QCOMPARE(m_services->printer.chooserWindows, QList<QObject*>{dialog});
    QVERIFY(FileBytes(output).startsWith("%PDF-"));
    QVERIFY(m_services->messages.shown.isEmpty());

    // A printer that cannot print: a message, and the dialog and window go on.
    output = path("missing/folder/printed.pdf");
    QTest::mouseClick(print, Qt::LeftButton);
    QCOMPARE(chosen, 2);
    QVERIFY2(
        m_services->messages.lastText().startsWith(QStringLiteral("The play slips could not be printed")),
        qPrintable(m_services->messages.lastText()));
    QVERIFY(dialog->isVisible());
    QVERIFY(m_app->wheelsWindow()->isVisible());

    // Printed to a file that is the history under a PDF's name: refused, the history kept.
    const QByteArray history = FileBytes(path("NY-Lumo.mdb"));
    output = path("history.pdf");
    QVERIFY(QFile::link(path("NY-Lumo.mdb"), output));
    QTest::mouseClick(print, Qt::LeftButton);
    QCOMPARE(chosen, 3);
    QVERIFY2(m_services->messages.lastText().contains(QStringLiteral("is a database")),
             qPrintable(m_services->messages.lastText()));
    QCOMPARE(FileBytes(path("NY-Lumo.mdb")), history);

    // Cancelled: nothing printed, nothing said.
    const auto messages = m_services->messages.shown.size();
    m_services->printer.choose = [&](QPrinter&) { return false; };
    QTest::mouseClick(print, Qt::LeftButton);
    QCOMPARE(m_services->messages.shown.size(), messages);
}

void TestPlaySlipsWindow::escapeClosesOnlyTheDialog()
{
    QPointer<PlaySlipsDialog> dialog = openDialog();
    QVERIFY(dialog);
    // (Qt counts a window as active while its parent is the focus window.)
    dialog->windowHandle()->requestActivate();
    QTRY_COMPARE(QApplication::activeWindow(), dialog.data());
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog.data(),
                    Qt::Key_Escape);
    QVERIFY(!dialog || dialog->isHidden());
    // The Wheels window under it has an Esc of its own, which this one does not reach.
    QVERIFY(m_app->wheelsWindow());
    QVERIFY(m_app->wheelsWindow()->isVisible());
}

QTEST_MAIN(TestPlaySlipsWindow)
#include "test_play_slips_window.moc"
