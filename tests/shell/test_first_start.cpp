// The program started outside the folder of a history, as from the desktop's
// menu: the history folder is chosen and set up as main() does, the main
// window tells what that did, and Load History reads the chosen history.
#include "HistoryFixture.h"
#include "TestServices.h"
#include "shell/LumoriaApp.h"
#include "store/AppFolders.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace lumo;
using lumo::fixture::Drawing;

namespace {

// Three drawings in the sample, two in a history the user already has.
const QList<DrawingRecord> SampleDrawings = {Drawing(QDate(2005, 1, 7), 1, 2, 3, 4, 5, 7),
                                             Drawing(QDate(2005, 1, 11), 6, 7, 8, 9, 10, 8),
                                             Drawing(QDate(2005, 1, 14), 5, 6, 7, 8, 9, 7)};
const QList<DrawingRecord> OwnDrawings = {Drawing(QDate(2006, 3, 3), 1, 2, 3, 4, 5, 7),
                                          Drawing(QDate(2006, 3, 7), 6, 7, 8, 9, 10, 8)};

enum class Before
{
    FirstStart,       // no data folder yet
    HistoryInData,    // the user's history is already in the data folder
    DataFolderBlocked // a file stands where the data folder should be
};

} // namespace

class TestFirstStart : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void startOutsideTheHistorysFolder_data();
    void startOutsideTheHistorysFolder();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_oldHome;
};

void TestFirstStart::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The note names the data folder from the user's home.
    m_oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(m_dir->path()));
}

void TestFirstStart::cleanup()
{
    qputenv("HOME", m_oldHome);
    m_dir.reset();
}

void TestFirstStart::startOutsideTheHistorysFolder_data()
{
    QTest::addColumn<Before>("before");
    QTest::addColumn<QString>("note");         // the whole note; %1 is the fixture (HOME)
    QTest::addColumn<QString>("games");        // the caption after Load History
    QTest::addColumn<QString>("messageShows"); // of Load History; empty: no message

    QTest::newRow("first start: the sample is copied and the window says so")
        << Before::FirstStart << QStringLiteral("Made-up sample drawings copied to ~/.local/share/lumoria")
        << QStringLiteral("History Games: 3") << QString();
    QTest::newRow("later start: the user's history, nothing said")
        << Before::HistoryInData << QString() << QStringLiteral("History Games: 2") << QString();
    QTest::newRow("no data folder: the window says why")
        << Before::DataFolderBlocked
        << QStringLiteral("Could not create the data folder %1/.local/share/lumoria.")
        << QStringLiteral("History Games:") << QStringLiteral("%1/.local/share/lumoria/NY-Lumo.mdb");
}

void TestFirstStart::startOutsideTheHistorysFolder()
{
    QFETCH(Before, before);
    QFETCH(QString, note);
    QFETCH(QString, games);
    QFETCH(QString, messageShows);
    const QDir root(m_dir->path());
    note = note.arg(root.path());
    messageShows = messageShows.arg(root.path());

    QVERIFY(root.mkpath(QStringLiteral("work")));
    const QString sample = root.filePath(QStringLiteral("shipped/NY-Lumo.mdb"));
    QVERIFY(root.mkpath(QStringLiteral("shipped")));
    QCOMPARE(fixture::WriteHistoryFile(sample, SampleDrawings), QString());
    const QString data = root.filePath(QStringLiteral(".local/share/lumoria"));
    if (before == Before::HistoryInData) {
        QVERIFY(root.mkpath(data));
        QCOMPARE(fixture::WriteHistoryFile(data + QStringLiteral("/NY-Lumo.mdb"), OwnDrawings), QString());
    }
    if (before == Before::DataFolderBlocked) {
        QVERIFY(root.mkpath(QStringLiteral(".local/share")));
        QFile blocker(data);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }

    const HistoryFolder folder =
        ChooseHistoryFolder(QDir(root.filePath(QStringLiteral("work"))), data, sample);
    test::TestServices services;
    LumoForm::Settings settings;
    settings.seedRandomFromClock = false;
    LumoriaOverrides overrides;
    overrides.settingsFile = root.filePath(QStringLiteral("lumoria-settings.ini"));
    LumoriaApp app(services.services(), settings, folder.folder, overrides);
    app.showHistoryFolderNote(folder);
    app.mainWindow().show();
    QVERIFY(QTest::qWaitForWindowExposed(&app.mainWindow()));

    auto* panel = app.mainWindow().findChild<QLabel*>(QStringLiteral("StatusBar1_Panel2"));
    QVERIFY(panel);
    // The note is readable whole, and shown whole or shortened to its panel,
    // before and after the history load widens the panels beside it.
    const auto checkNote = [&] {
        QVERIFY2(panel->fontMetrics().horizontalAdvance(panel->text()) <= panel->contentsRect().width(),
                 qPrintable(panel->text()));
        if (note.isEmpty()) {
            QVERIFY(panel->text().isEmpty());
            return;
        }
        QCOMPARE(panel->accessibleName(), note);
        QVERIFY2(panel->toolTip().startsWith(note), qPrintable(panel->toolTip()));
        QVERIFY(panel->text() == note || panel->text().contains(QChar(0x2026)));
        QVERIFY2(panel->text().startsWith(note.left(10)), qPrintable(panel->text()));
    };
    checkNote();
    if (!folder.copiedTo.isEmpty()) {
        QVERIFY2(panel->toolTip().contains(QDir::toNativeSeparators(folder.copiedTo)),
                 qPrintable(panel->toolTip()));
        QVERIFY2(panel->toolTip().contains(QLatin1String("not any lottery's results")),
                 qPrintable(panel->toolTip()));
    }

    QTest::mouseClick(app.mainWindow().findChild<QPushButton*>(QStringLiteral("History")), Qt::LeftButton);
    QCOMPARE(app.mainWindow().findChild<QLabel*>(QStringLiteral("Games"))->text(), games);
    if (messageShows.isEmpty())
        QVERIFY2(services.messages.shown.isEmpty(), qPrintable(services.messages.lastText()));
    else
        QVERIFY2(services.messages.lastText().contains(messageShows),
                 qPrintable(services.messages.lastText()));
    checkNote();
    // The history the window read is the data folder's, never the working directory's.
    QVERIFY(QDir(root.filePath(QStringLiteral("work"))).isEmpty());
}

QTEST_MAIN(TestFirstStart)
#include "test_first_start.moc"
