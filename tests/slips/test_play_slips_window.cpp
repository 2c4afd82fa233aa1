// The Print Slips dialog, opened from the Wheels window for its ticket set:
// saved as a PDF through the file chooser, printed through a printer the test
// chooses, and the input and printer failures it tells about.
#include "AppFixture.h"
#include "WidgetDriving.h"
#include "domain/DateText.h"
#include "domain/GameRules.h"
#include "shell/LumoriaApp.h"
#include "slips/PlaySlipsDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <memory>

using namespace lumo;
using test::Child;

namespace {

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

class TestPlaySlipsWindow : public QObject, public test::AppFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void savedFromTheWheelsWindow();
    void refusedDateWritesNothing();
    void firstDrawingIsReadAsTyped_data();
    void firstDrawingIsReadAsTyped();
    void anotherGamesDaysAreItsOwn();
    void printedAndPrinterFailure();
    void escapeClosesOnlyTheDialog();

private:
    // The full wheel of 1 to 8 (56 tickets) in the Wheels window, and its Print Slips dialog.
    PlaySlipsDialog* openDialog();

    test::ScriptedFileDialogs m_fileDialogs;
};

void TestPlaySlipsWindow::init()
{
    QVERIFY(writeHistory(QList<DrawingRecord>{{QDate(2026, 12, 8), 1, 2, 3, 4, 5, 6}}));
    // A Wednesday: the first drawing offered is Friday 18 December.
    m_services->clock.setToday(QDate(2026, 12, 16));
    m_fileDialogs = test::ScriptedFileDialogs();
    m_settings.helpPage = path("nyqvhelp.htm");
    m_overrides.fileDialogs = &m_fileDialogs;
    QVERIFY(startApp());
}

void TestPlaySlipsWindow::cleanup()
{
    stopApp();
}

PlaySlipsDialog* TestPlaySlipsWindow::openDialog()
{
    pressOnMainWindow(Qt::Key_W, Qt::ControlModifier);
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
    QCOMPARE(Child<QLineEdit>(dialog, QStringLiteral("FirstDrawing"))->text(),
             ShortDateText(QDate(2026, 12, 18)));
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
    Child<QLineEdit>(dialog, QStringLiteral("FirstDrawing"))
        ->setText(ShortDateText(QDate(2026, 12, 21))); // a Monday
    QVERIFY(Child<QLabel>(dialog, QStringLiteral("SlipsSummary"))
                ->text()
                .contains(QStringLiteral("not a Tuesday")));
    m_fileDialogs.saveAnswers = {path("slips.pdf")};
    QTest::mouseClick(Child<QPushButton>(dialog, QStringLiteral("SaveSlipsPdf")), Qt::LeftButton);
    QVERIFY(m_services->messages.lastText().contains(QStringLiteral("not a Tuesday or a Friday")));
    QVERIFY(!QFile::exists(path("slips.pdf")));
    // A file named as the history is refused, and the history is left as it was.
    Child<QLineEdit>(dialog, QStringLiteral("FirstDrawing"))->setText(ShortDateText(QDate(2026, 12, 22)));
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

void TestPlaySlipsWindow::firstDrawingIsReadAsTyped_data()
{
    test::TypedFirstDrawingRows();
}

void TestPlaySlipsWindow::firstDrawingIsReadAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QDate, read);
    QFETCH(QString, refusal);
    PlaySlipsDialog dialog({Pick{{1, 2, 3, 4, 5}, {6}}}, m_services->services(), m_fileDialogs);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* date = dialog.findChild<QWidget*>(QStringLiteral("FirstDrawing"));
    QVERIFY(date);
    // The user selects the date and types another over it (or deletes it), the
    // way that once read 12/22/2026 as 1/22/2026.
    test::TypeOver(date, typed);
    auto* summary = Child<QLabel>(&dialog, QStringLiteral("SlipsSummary"));
    m_fileDialogs.saveAnswers = {path("slips.pdf")};
    QTest::mouseClick(Child<QPushButton>(&dialog, QStringLiteral("SaveSlipsPdf")), Qt::LeftButton);

    if (read.isValid()) {
        QCOMPARE(dialog.request().firstDate, read);
        QCOMPARE(summary->text(), QStringLiteral("1 ticket on 1 slip, 1 page."));
        QVERIFY(QFile::exists(path("slips.pdf")));
    } else {
        // Refused, not printed without dates: the summary and the message say why, nothing
        // is written, and the date is selected for retyping.
        QVERIFY2(summary->text().contains(refusal), qPrintable(summary->text()));
        QVERIFY2(m_services->messages.lastText().contains(refusal),
                 qPrintable(m_services->messages.lastText()));
        QVERIFY(!QFile::exists(path("slips.pdf")));
        QCOMPARE(QApplication::focusWidget(), date);
        auto* field = qobject_cast<QLineEdit*>(date);
        QVERIFY(field);
        QCOMPARE(field->selectedText(), field->text());
    }
}

void TestPlaySlipsWindow::anotherGamesDaysAreItsOwn()
{
    // A game drawn on Saturdays: a typed Tuesday is refused in the game's
    // words, a Saturday is taken.
    GameRules rules;
    QCOMPARE(ReadGameShape(QStringLiteral("6/49+1same"), rules), QString());
    QCOMPARE(ReadDrawDays(QStringLiteral("sat"), rules.drawDays), QString());
    rules.gameName = QStringLiteral("Saturday Six");
    PlaySlipsDialog dialog(rules, {Pick{{1, 2, 3, 4, 5, 6}, {}}}, m_services->services(), m_fileDialogs);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* date = dialog.findChild<QWidget*>(QStringLiteral("FirstDrawing"));
    QVERIFY(date);
    test::TypeOver(date, ShortDateText(QDate(2026, 12, 22))); // a Tuesday
    m_fileDialogs.saveAnswers = {path("slips.pdf")};
    QTest::mouseClick(Child<QPushButton>(&dialog, QStringLiteral("SaveSlipsPdf")), Qt::LeftButton);
    QVERIFY2(
        m_services->messages.lastText().contains(QStringLiteral("not a drawing day of Saturday Six (sat)")),
        qPrintable(m_services->messages.lastText()));
    QVERIFY(!QFile::exists(path("slips.pdf")));
    test::TypeOver(date, ShortDateText(QDate(2026, 12, 26))); // a Saturday
    m_fileDialogs.saveAnswers = {path("slips.pdf")};
    QTest::mouseClick(Child<QPushButton>(&dialog, QStringLiteral("SaveSlipsPdf")), Qt::LeftButton);
    QCOMPARE(dialog.request().firstDate, QDate(2026, 12, 26));
    QVERIFY(QFile::exists(path("slips.pdf")));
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
