// Every window's texts fit their controls and stay readable: the captions of
// every view (the simulator's ten-digit count among them), every label,
// button, frame title, list cell and ball box of each window, with the light
// palette and with a dark Fusion palette. CTest runs this at scale factors 1,
// 1.5 and 2 (QT_SCALE_FACTOR), on the offscreen platform's screen of a small
// laptop: 1366×768, or 1600×1000 at scale 2, on which every window but the
// main one opens whole, and no control a layout places is drawn over another,
// as opened or made as small as the window lets itself be.
// With LUMORIA_GRAB_DIR set, it also saves a picture of each window it checked
// there.
#include "AppFixture.h"
#include "HistoryFixture.h"
#include "RecordingPacer.h"
#include "mainwindow/frmNewHistory.h"
#include "results/frmCheckHistory.h"
#include "results/frmImportResults.h"
#include "shell/LumoriaApp.h"
#include "shell/frmSplash1.h"
#include "slips/PlaySlipsDialog.h"
#include "tickets/PrizesDialog.h"
#include "widgets/BallShape.h"
#include "widgets/FormLayout.h"
#include "widgets/FormPalette.h"
#include "widgets/FormWidgets.h"

#include <QCalendarWidget>
#include <QChartView>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QGraphicsTextItem>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTreeWidget>
#include <cmath>
#include <fstream>
#include <memory>

using namespace lumo;
using lumo::fixture::Drawing;

namespace {

// Relative luminance as WCAG defines it, from 0 for black to 1 for white. Each channel is first
// taken out of sRGB's gamma and then weighted by how bright the eye finds it, green most of all.
// The weights add up to 1.
double Luminance(const QColor& color)
{
    // sRGB is linear close to black and follows a power curve above that, hence the two branches.
    // A channel of 0.5 gives (0.555 / 1.055) to the power of 2.4, about 0.214, far less than half
    // the light.
    auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = color.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

// The contrast ratio of two colours, 1 (none) to 21 (black on white).
double Contrast(const QColor& a, const QColor& b)
{
    // Larger over smaller, so it makes no difference which colour is the text and which the
    // ground. The 0.05 keeps the divisor above zero and sets the range: white on black is 1.05 /
    // 0.05 = 21, and two equal colours give 1. Alpha plays no part.
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// The ball circle a control stands on, if any.
const BallShape* ShapeUnder(const QWidget* widget)
{
    // The circle is a sibling of the number drawn on it, not its parent, so the search goes
    // through the parent's direct children. Both geometries are then in the parent's coordinates
    // and compare without mapping. The widget must have a parent.
    const QWidget* parent = widget->parentWidget();
    const QPoint centre = widget->geometry().center();
    for (const BallShape* shape : parent->findChildren<BallShape*>(Qt::FindDirectChildrenOnly)) {
        // isVisibleTo asks whether the shape would show once its parent does, so this also works
        // on a window that has not been shown. The control's centre decides, so a number box may
        // stick out of its circle and still count as standing on it.
        if (shape->isVisibleTo(parent) && shape->geometry().contains(centre))
            return shape;
    }
    return nullptr;
}

// The colour actually seen behind a control's text. Labels are asked with the Window role and line
// edits with Base. Reading the palette alone would measure a ball's number against the window's
// colour instead of its circle's.
QColor BackgroundOf(const QWidget* widget, QPalette::ColorRole ownRole)
{
    // A label that does not fill its background lets the circle through whatever its Window colour
    // says. A line edit paints its Base, so the circle counts there only when Base is fully
    // transparent. In every other case the control's own palette colour is the answer.
    if (const BallShape* shape = ShapeUnder(widget); shape && !widget->autoFillBackground()) {
        const QColor own = widget->palette().color(ownRole);
        if (ownRole == QPalette::Window || own.alpha() == 0)
            return shape->fill();
    }
    return widget->palette().color(ownRole);
}

// A caption as it is shown: the ampersand before a mnemonic letter is not drawn.
QString Shown(QString caption)
{
    // The letter after the ampersand is kept, and a doubled ampersand becomes a single one:
    // "&Open" is measured as "Open", and "A && B" as "A & B".
    static const QRegularExpression mnemonic(QStringLiteral("&(.)"));
    return caption.replace(mnemonic, QStringLiteral("\\1"));
}

// Where the widgets a layout item places stand in the window, all together
// (empty when it shows none).
QRect PlacedArea(QLayoutItem* item, const QWidget* window)
{
    // A widget item answers with its rectangle mapped into the window's coordinates, so that items
    // from different parents can be compared. Hidden widgets and those that are windows of their
    // own take no room here.
    if (QWidget* widget = item->widget()) {
        if (!widget->isVisibleTo(window) || widget->isWindow())
            return {};
        return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
    }
    // A nested layout answers with the union of what its items show, found by recursion. Uniting
    // with an empty rectangle changes nothing, so hidden items and spacers, which have neither
    // widget nor layout, drop out.
    QRect area;
    if (QLayout* inner = item->layout())
        for (int index = 0; index < inner->count(); ++index)
            area |= PlacedArea(inner->itemAt(index), window);
    return area;
}

// A name for the problem messages only. A widget without an object name goes by its class, and a
// nested layout by the first item in it that has a name. An item with nothing to name, such as a
// spacer, gives an empty string.
QString ItemName(QLayoutItem* item)
{
    if (const QWidget* widget = item->widget())
        return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                              : widget->objectName();
    if (const QLayout* inner = item->layout()) {
        for (int index = 0; index < inner->count(); ++index)
            if (const QString name = ItemName(inner->itemAt(index)); !name.isEmpty())
                return QStringLiteral("the layout of ") + name;
    }
    return QString();
}

// How wide a label's text is drawn, its markup (bold and all) as shown.
double ShownWidth(const QLabel* label)
{
    // The same test QLabel makes for itself: automatic text format counts as rich text when the
    // text looks like markup. Measuring the raw string would count the tags as letters and miss
    // the width that bold adds.
    if (label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()))) {
        QTextDocument document;
        document.setDefaultFont(label->font());
        // A text document has a margin by default. It would be added to the ideal width and make a
        // label that fits look too narrow.
        document.setDocumentMargin(0);
        document.setHtml(label->text());
        return document.idealWidth();
    }
    // The label is passed as the paint device so that the metrics use its resolution, which
    // matters at scale factors other than 1.
    return QFontMetricsF(label->font(), label).horizontalAdvance(Shown(label->text()));
}

// One finding: where is "window/control" by object name, what is the measurement that failed.
// Findings are collected instead of asserted, so that one run reports everything wrong with all
// the windows.
struct Problem
{
    QString where;
    QString what;
};

// Every text of the window that is cut off or too faint to read.
QList<Problem> CheckWindow(QWidget* window, double minimumContrast)
{
    QList<Problem> problems;
    auto report = [&](const QWidget* widget, const QString& what) {
        problems.append({window->objectName() + QLatin1Char('/') + widget->objectName(), what});
    };

    // Nothing a window shows may stick out of it (what a scroll area scrolls aside).
    auto scrolled = [](const QWidget* widget) {
        // Climbs the parents up to the top and looks for the viewport of a QScrollArea. The cast
        // matters: lists and tables have viewports of the same name, but they are not QScrollArea,
        // so what stands in them is still checked.
        for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
            if (up->objectName() == QLatin1String("qt_scrollarea_viewport") &&
                qobject_cast<const QScrollArea*>(up->parentWidget()))
                return true;
        return false;
    };
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // Separate windows, among them dialogs that are children of this one, are left to their
        // own check, since their coordinates have nothing to do with this window's rectangle.
        // Menus and hidden widgets are passed over too.
        if (!widget->isVisibleTo(window) || widget->isWindow() || widget->inherits("QMenu") ||
            scrolled(widget))
            continue;
        // The position is mapped to the window, so a control nested in frames is judged by where
        // it really ends up. The whole rectangle has to lie inside; one pixel over the edge is a
        // finding.
        const QRect place(widget->mapTo(window, QPoint(0, 0)), widget->size());
        if (!window->rect().contains(place))
            report(widget, QStringLiteral("stands at %1,%2 %3x%4, outside the window")
                               .arg(place.x())
                               .arg(place.y())
                               .arg(place.width())
                               .arg(place.height()));
    }
    // What a layout places never overlaps: a window squeezed below what its
    // word-wrapped texts need draws one control over another.
    for (const QLayout* layout : window->findChildren<QLayout*>()) {
        // Only items of the same layout are compared with each other. A nested layout counts as
        // one area here and has its own items compared when the outer loop reaches it, since
        // findChildren returns nested layouts as well.
        QList<std::pair<QString, QRect>> placed;
        for (int index = 0; index < layout->count(); ++index) {
            const QRect area = PlacedArea(layout->itemAt(index), window);
            if (!area.isEmpty())
                placed.append({ItemName(layout->itemAt(index)), area});
        }
        // Starting at one + 1 takes each pair once and never an item with itself. Rectangles that
        // merely touch do not intersect: pixels 0 to 9 beside 10 to 19 pass.
        for (int one = 0; one < placed.size(); ++one)
            for (int other = one + 1; other < placed.size(); ++other)
                if (placed[one].second.intersects(placed[other].second)) {
                    const QRect both = placed[one].second.intersected(placed[other].second);
                    problems.append({window->objectName() + QLatin1Char('/') + placed[one].first,
                                     QStringLiteral("overlaps %1 by %2x%3 px")
                                         .arg(placed[other].first)
                                         .arg(both.width())
                                         .arg(both.height())});
                }
    }
    for (QLabel* label : window->findChildren<QLabel*>()) {
        // The width of a single line says nothing about a label that wraps. When such a text needs
        // more height than it gets, the overlap check above is the one to notice.
        if (!label->isVisibleTo(window) || label->text().trimmed().isEmpty() || label->wordWrap())
            continue;
        const QFontMetricsF metrics(label->font(), label);
        const QRect room = label->contentsRect();
        const double width = ShownWidth(label);
        // Font metrics are fractional while widgets have whole pixels, so half a pixel is allowed:
        // 100.4 px of text in 100 px passes, 100.6 px does not. The height below gets one pixel
        // for the same reason.
        if (width > room.width() + 0.5)
            report(label, QStringLiteral("text %1 px wide in %2 px").arg(width).arg(room.width()));
        if (metrics.ascent() + metrics.descent() > room.height() + 1)
            report(label,
                   QStringLiteral("text %1 px high in %2 px").arg(metrics.height()).arg(room.height()));
        // foregroundRole is the palette role the label really draws its text with, which code may
        // have changed from the default WindowText.
        const double contrast =
            Contrast(label->palette().color(label->foregroundRole()), BackgroundOf(label, QPalette::Window));
        if (contrast < minimumContrast)
            report(label, QStringLiteral("contrast %1:1").arg(contrast, 0, 'f', 2));
    }
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (!button->isVisibleTo(window))
            continue;
        // The style needs room around a button's caption for its frame, so the margin counts as
        // part of the caption's width.
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        const double width = QFontMetricsF(button->font(), button).horizontalAdvance(Shown(button->text()));
        if (width + margin > button->width())
            report(button,
                   QStringLiteral("caption %1 px wide in %2 px").arg(width + margin).arg(button->width()));
    }
    for (QGroupBox* frame : window->findChildren<QGroupBox*>()) {
        const double width = QFontMetricsF(frame->font(), frame).horizontalAdvance(Shown(frame->title()));
        if (width > frame->width())
            report(frame, QStringLiteral("title %1 px wide in %2 px").arg(width).arg(frame->width()));
    }
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        // The line edit inside a spin box is laid out by the spin box itself and is not one of the
        // window's number boxes.
        if (!box->isVisibleTo(window) || box->parentWidget()->inherits("QAbstractSpinBox"))
            continue;
        const QFontMetricsF metrics(box->font(), box);
        // Measured with a sample instead of the box's own text, so that an empty box is checked
        // for the room it will need once a number is typed in.
        if (metrics.horizontalAdvance(QStringLiteral("56")) > box->width())
            report(box, QStringLiteral("two digits do not fit %1 px").arg(box->width()));
        const double contrast =
            Contrast(box->palette().color(QPalette::Text), BackgroundOf(box, QPalette::Base));
        if (contrast < minimumContrast)
            report(box, QStringLiteral("contrast %1:1").arg(contrast, 0, 'f', 2));
    }
    for (QTreeWidget* list : window->findChildren<QTreeWidget*>()) {
        const QFontMetricsF metrics(list->font(), list);
        // length() is the width of all the columns together. The viewport is what remains of the
        // list beside its vertical scroll bar, so a list long enough to scroll has less room for
        // its columns.
        const QHeaderView* header = list->header();
        // The columns end before the scroll bar: nothing is scrolled out of sight.
        if (header->length() > list->viewport()->width())
            report(list, QStringLiteral("columns %1 px wide in %2 px")
                             .arg(header->length())
                             .arg(list->viewport()->width()));
        for (int column = 0; column < list->columnCount(); ++column) {
            // The style keeps its header margin free on both sides of the title. With a margin of
            // 4 px, a column of 100 px leaves 92 px for the text.
            const int room =
                list->columnWidth(column) - 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin);
            if (metrics.horizontalAdvance(list->headerItem()->text(column)) > room)
                report(list, QStringLiteral("header %1 cut").arg(list->headerItem()->text(column)));
            // The lists are flat, one top-level item for each row, so there are no children to
            // visit. The cells are allowed the column's width less 4 px for their own margins.
            for (int row = 0; row < list->topLevelItemCount(); ++row) {
                const QString text = list->topLevelItem(row)->text(column);
                if (metrics.horizontalAdvance(text) > list->columnWidth(column) - 4)
                    report(list, QStringLiteral("cell \"%1\" cut in column %2").arg(text).arg(column));
            }
        }
    }
    // A table of items shows each cell whole (the rows may scroll).
    for (QTableWidget* table : window->findChildren<QTableWidget*>()) {
        if (!table->isVisibleTo(window))
            continue;
        const QFontMetricsF metrics(table->font(), table);
        // Qt's item delegate leaves the focus frame margin plus one pixel on either side of a
        // cell's text. With a frame margin of 2 px that takes 2 * (2 + 1) = 6 px from the column.
        const int margin =
            2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
        for (int row = 0; row < table->rowCount(); ++row)
            for (int column = 0; column < table->columnCount(); ++column) {
                const QTableWidgetItem* item = table->item(row, column);
                // A cell that never had an item set returns null and has nothing to cut.
                if (item && metrics.horizontalAdvance(item->text()) + margin > table->columnWidth(column))
                    report(table,
                           QStringLiteral("cell \"%1\" cut in column %2").arg(item->text()).arg(column));
            }
    }
    // Qt Charts ends a title, label or legend entry it has no room for with "...".
    for (QChartView* chart : window->findChildren<QChartView*>()) {
        if (!chart->isVisibleTo(window) || !chart->scene())
            continue;
        // The chart's texts are items of its scene, not widgets, so none of the loops above sees
        // them. Since the three dots are the only sign of a cut, a chart text that is meant to end
        // in "..." would be reported as well.
        for (const QGraphicsItem* item : chart->scene()->items()) {
            const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
            if (text && text->isVisible() && text->toPlainText().endsWith(QLatin1String("...")))
                report(chart, QStringLiteral("\"%1\" cut").arg(text->toPlainText()));
        }
    }
    return problems;
}

// The height a window manager's title bar and a desktop panel take of a real
// screen; the offscreen one has neither.
constexpr int TitleBarAndPanel = 64;

// Where a window stands beyond the screen's room for windows, or leaves no room
// for a title bar and a panel.
QString OffScreen(const QWidget* window)
{
    // The frame is compared in the screen's logical pixels. On a screen 768 px high a window may
    // be at most 768 - 64 = 704 px high; at a scale factor of 1.5 the same screen has 512 logical
    // pixels, which leaves 448.
    const QRect room = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    if (room.contains(frame) && frame.height() + TitleBarAndPanel <= room.height())
        return QString();
    return QStringLiteral("%1 stands at %2,%3 %4x%5 on a screen of %6x%7, less a title bar and a panel")
        .arg(window->objectName())
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height())
        .arg(room.width())
        .arg(room.height());
}

// A small history in date order. The last drawing has the highest numbers, and its date is the one
// everyWindowFitsAndReads searches for, so changing it here means changing it there.
QList<DrawingRecord> FixtureDrawings()
{
    return {
        Drawing(QDate(2005, 1, 7), 1, 2, 3, 4, 5, 7),
        Drawing(QDate(2005, 1, 11), 6, 7, 8, 9, 10, 8),
        Drawing(QDate(2005, 11, 18), 56, 55, 54, 53, 52, 52),
    };
}

} // namespace

// Each test builds its own running program with makeApp, brings its windows into the states to be
// checked and collects what CheckWindow and OffScreen find. Style and palette belong to the whole
// application, so init and cleanup save and restore them around each test and data row.
class TestWindowFit : public QObject, public test::AppFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void captionsFitTheirLabels_data();
    void captionsFitTheirLabels();
    void everyWindowFitsAndReads_data();
    void everyWindowFitsAndReads();
    void playWindowsOpenWholeOnTheScreen_data();
    void playWindowsOpenWholeOnTheScreen();
    void everyOtherWindowOpensWholeOnTheScreen_data();
    void everyOtherWindowOpensWholeOnTheScreen();
    void ballsKeepTheirColoursOnADarkPalette();
    void darkPaletteOnlyWhenAskedFor_data();
    void darkPaletteOnlyWhenAskedFor();

private:
    void makeApp(bool dark);
    void grab(QWidget* window, const QString& name);
    // What is wrong with window, opened on the laptop's screen: where it stands
    // beyond the screen, and what CheckWindow finds.
    QStringList openedWhole(QWidget* window, const QString& name, bool dark);
    LumoForm& form() { return m_app->mainWindow(); }

    QPalette m_startPalette;
    QString m_startStyle;
    // The running program holds pointers to these two through m_overrides, so they have to outlive
    // it. cleanup stops the program while they still exist.
    test::ScriptedFileDialogs m_fileDialogs;
    test::RecordingPacer m_pacer;
};

void TestWindowFit::init()
{
    m_startPalette = QApplication::palette();
    m_startStyle = QApplication::style()->name();
}

void TestWindowFit::cleanup()
{
    // Qt Test runs cleanup after a failed test too, so a dark test that stops early does not leave
    // its colours to the next one. The program is stopped before the look changes under it, and
    // the palette is set after the style so that the saved palette has the last word.
    stopApp();
    QApplication::setStyle(m_startStyle);
    QApplication::setPalette(m_startPalette);
}

void TestWindowFit::makeApp(bool dark)
{
    // The look has to be in place before startApp builds the windows, because they take their
    // colours from the application's palette. As in cleanup, the style goes first and the palette
    // after it.
    if (dark) {
        QApplication::setStyle(QStringLiteral("fusion"));
        QApplication::setPalette(DarkFusionPalette());
    }
    QVERIFY(writeHistory(FixtureDrawings()));
    // A fixed day shortly after the last fixture drawing, so that what the windows show does not
    // change with the day the test runs.
    m_services->clock.setToday(QDate(2005, 12, 1));
    m_overrides.pacer = &m_pacer;
    // A fresh object drops any answers an earlier test scripted. Like the other overrides it must
    // be set before startApp.
    m_fileDialogs = test::ScriptedFileDialogs();
    m_overrides.fileDialogs = &m_fileDialogs;
    // The ticket book lies in the fixture's folder. everyOtherWindowOpensWholeOnTheScreen adds a
    // ticket to it by the path the program reports.
    m_overrides.ticketBookPath = m_dir->filePath(QStringLiteral("tickets.db"));
    QVERIFY(startApp());
}

void TestWindowFit::grab(QWidget* window, const QString& name)
{
    const QString folder = qEnvironmentVariable("LUMORIA_GRAB_DIR");
    if (folder.isEmpty())
        return;
    // The scale factor is part of the file's name, so that the runs at 1, 1.5 and 2 do not
    // overwrite each other's pictures: the dark history window at 1.5 is saved as
    // grab-x1.5-dark-history.png.
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
    QDir().mkpath(folder);
    window->grab().save(QDir(folder).filePath(QStringLiteral("grab-x%1-%2.png").arg(scale, name)));
}

void TestWindowFit::captionsFitTheirLabels_data()
{
    QTest::addColumn<MainCaption>("caption");
    QTest::addColumn<QString>("text");
    // The ten-digit count makes the widest caption of this label; the next row has a four-digit
    // count from the same function, so both ends of the simulator's captions are covered.
    QTest::newRow("games-simulations-maximum")
        << MainCaption::GameCount << SimulationPresenter::progressCaption(2100000001);
    QTest::newRow("games-simulations-short")
        << MainCaption::GameCount << SimulationPresenter::progressCaption(1000);
    QTest::newRow("games-history") << MainCaption::GameCount << QStringLiteral("History Games: 3159");
    QTest::newRow("games-game-number") << MainCaption::GameCount << QStringLiteral("Game #:");
    QTest::newRow("games-super-pick") << MainCaption::GameCount << QStringLiteral("Super Pick");
    // The text is part of the row's name, so a failure tells which caption did not fit.
    for (const char* text :
         {"Top Lumoria Numbers Picked", "Top Previous Lumoria Winners", "Numbers and LB Most Overdue",
          "Here are your Quick Picks!", "Here are your SuperPicks!", "Top Numbers from Simulated Games"})
        QTest::newRow(qPrintable(QStringLiteral("label7 %1").arg(QLatin1String(text))))
            << MainCaption::Heading << QString::fromLatin1(text);
    for (const char* text :
         {"Click Load History to get started", "Previous Winners by Most Picked", "Overdue Numbers History",
          "Quick Pick Numbers History", "SuperPick Numbers History", "Numbers sorted by most picked"})
        QTest::newRow(qPrintable(QStringLiteral("label8 %1").arg(QLatin1String(text))))
            << MainCaption::ListCaption << QString::fromLatin1(text);
}

void TestWindowFit::captionsFitTheirLabels()
{
    QFETCH(MainCaption, caption);
    QFETCH(QString, text);
    makeApp(false);
    const char* name = caption == MainCaption::Heading       ? "Label7"
                       : caption == MainCaption::ListCaption ? "Label8"
                                                             : "Games";
    auto* label = form().findChild<QLabel*>(QLatin1String(name));
    QVERIFY(label);
    // Taken before setCaption, because the test is about what the call leaves alone: the label's
    // place, and the size, weight and family of its font. Only the stretch may change.
    const QRect before = label->geometry();
    const QFont startFont = label->font();

    form().setCaption(caption, text);
    QCOMPARE(label->text(), text);
    QCOMPARE(label->geometry(), before); // the place stays as it is
    const double width = QFontMetricsF(label->font(), label).horizontalAdvance(text);
    QVERIFY2(width <= label->contentsRect().width(),
             qPrintable(QStringLiteral("%1 px in %2 px").arg(width).arg(label->contentsRect().width())));
    // It fits by narrower letters, not smaller ones.
    QCOMPARE(label->font().pointSizeF(), startFont.pointSizeF());
    QCOMPARE(label->font().bold(), startFont.bold());
    QCOMPARE(QFontInfo(label->font()).family(), QFontInfo(startFont).family());

    // A short caption after a long one gets the full-width letters back.
    form().setCaption(caption, QStringLiteral("Game #:"));
    QCOMPARE(label->font().stretch(), startFont.stretch());
    // The short caption has just replaced the long one, so the long one is set again for the
    // picture. More than 20 characters leaves out the history row, whose "History Games: 3159" has
    // 19.
    if (caption == MainCaption::GameCount && text.size() > 20) {
        form().setCaption(caption, text);
        grab(&form(), QStringLiteral("simulations"));
    }
}

void TestWindowFit::everyWindowFitsAndReads_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<double>("minimumContrast");
    // The light palette keeps the red "LB" it was drawn with (3.5:1 on grey);
    // on the dark one every text reaches the usual 4.5:1.
    QTest::newRow("light") << false << 3.0;
    QTest::newRow("dark") << true << 4.5;
}

void TestWindowFit::everyWindowFitsAndReads()
{
    QFETCH(bool, dark);
    QFETCH(double, minimumContrast);
    makeApp(dark);
    const QString look = dark ? QStringLiteral("dark") : QStringLiteral("light");
    QList<Problem> problems;
    auto check = [&](QWidget* window, const QString& name) {
        QVERIFY(window);
        QCoreApplication::processEvents(); // pending layouts, as before any painting
        problems += CheckWindow(window, minimumContrast);
        grab(window, look + QLatin1Char('-') + name);
    };

    // The main window is taken through its views one after another, and each check sees the state
    // the steps before it left. Moving a step changes what the later pictures and checks are
    // about.
    check(&form(), QStringLiteral("start"));
    QTest::mouseClick(form().commandButton(MainCommand::History), Qt::LeftButton);
    check(&form(), QStringLiteral("history"));
    form().setCaption(MainCaption::GameCount, SimulationPresenter::progressCaption(2100000001));
    check(&form(), QStringLiteral("simulations"));
    // The ranking at the simulator's maximum: nine-digit counts beside the dates.
    auto ranking = [](int numbers) {
        // Rows from the highest number down to 1, all with the same wide count and date, so every
        // row puts the columns to the test. The lists get 56 and 52 rows, the highest numbers in
        // the fixture's last drawing.
        QList<ListRow> rows;
        for (int n = numbers; n >= 1; --n)
            rows.append({QString::number(n), QStringLiteral("187500000"), QStringLiteral("12/28/2024")});
        return rows;
    };
    form().setListRows(ranking(56), ranking(52));
    check(&form(), QStringLiteral("simulated"));
    QTest::mouseClick(form().commandButton(MainCommand::QuickPick), Qt::LeftButton);
    check(&form(), QStringLiteral("quick-pick"));
    // The widest row of balls a game can draw: eight and two, named at length.
    GameRules wide;
    QCOMPARE(ReadGameShape(QStringLiteral("8/90+2/20"), wide), QString());
    wide.gameName = QStringLiteral("Grand Eight Jackpot");
    wide.bonusName = QStringLiteral("Super Star");
    form().startOver(wide);
    // Counting down from 88 keeps two digits in every ball: with ten balls the last one shows 79.
    for (int k = 0; k < form().ballCount(); ++k)
        form().setBallText(k, QString::number(88 - k));
    check(&form(), QStringLiteral("wide-game"));
    // Back to the standard game before the history is loaded again, since the fixture's drawings
    // belong to that game and not to the wide one.
    form().startOver(GameRules::Lumoria());

    QTest::mouseClick(form().commandButton(MainCommand::History), Qt::LeftButton);
    auto* list = form().findChild<QTreeWidget*>(QStringLiteral("ListView1"));
    // The viewer opens from the keyboard, as for a user: a row has to be current before Return
    // means anything to the list.
    list->setCurrentItem(list->topLevelItem(0));
    QTest::keyClick(list, Qt::Key_Return);
    check(form().drawingViewer(), QStringLiteral("viewer"));

    m_app->showEnterResults();
    check(m_app->enterResultsWindow(), QStringLiteral("enter-results"));
    m_app->showSearch();
    frmSearchResults* search = m_app->searchWindow();
    auto* calendar = search->findChild<QCalendarWidget*>(QStringLiteral("MonthView1"));
    calendar->setSelectedDate(QDate(2005, 11, 18));
    // Setting the date from code does not emit clicked, which QCalendarWidget sends only for a
    // real mouse click. It is emitted by hand so that the window reacts as it does to a user's
    // choice.
    Q_EMIT calendar->clicked(QDate(2005, 11, 18));
    QTest::mouseClick(search->findChild<QPushButton*>(QStringLiteral("SearchDB")), Qt::LeftButton);
    check(search, QStringLiteral("search"));
    m_app->showDownloadResults();
    check(m_app->downloadWindow(), QStringLiteral("download-results"));
    m_app->showAbout();
    check(m_app->aboutWindow(), QStringLiteral("about"));
    // The splash is not shown here. CheckWindow asks what would be visible within the window, and
    // grab can render a hidden widget, so neither needs it on the screen.
    frmSplash1 splash;
    check(&splash, QStringLiteral("splash"));

    // A message on the way would mean that some step was refused and that the windows were checked
    // in another state than intended.
    QVERIFY(m_services->messages.shown.isEmpty());
    // Written out before the comparison, because QCOMPARE reports only the two counts and ends the
    // test.
    for (const Problem& problem : problems)
        qWarning("%s: %s", qPrintable(problem.where), qPrintable(problem.what));
    QCOMPARE(problems.size(), 0);
}

// Returns its findings instead of asserting, so a window that does not open costs one line in the
// list and the windows after it are still checked. A null window is an accepted argument for that
// reason.
QStringList TestWindowFit::openedWhole(QWidget* window, const QString& name, bool dark)
{
    if (!window)
        return {name + QStringLiteral(" did not open")};
    // Where a window stands and how large its frame is are settled only once it is on the screen,
    // so OffScreen has to wait for this.
    if (!QTest::qWaitForWindowExposed(window))
        return {name + QStringLiteral(" is not shown")};
    QCoreApplication::processEvents();
    QStringList problems;
    if (const QString off = OffScreen(window); !off.isEmpty())
        problems += off;
    for (const Problem& problem : CheckWindow(window, dark ? 4.5 : 3.0))
        problems += problem.where + QStringLiteral(": ") + problem.what;
    grab(window, (dark ? QStringLiteral("dark-") : QStringLiteral("light-")) + name);
    // Made as small as it lets itself be, its wrapped texts on more lines.
    const QSize opened = window->size();
    // The second pass looks for overlaps that appear only when there is little room: a narrower
    // window breaks its wrapped texts over more lines, which then need more height. The events
    // processed next let the layouts settle before anything is measured.
    window->resize(window->minimumSize());
    QCoreApplication::processEvents();
    for (const Problem& problem : CheckWindow(window, dark ? 4.5 : 3.0))
        problems += problem.where + QStringLiteral(" at its smallest: ") + problem.what;
    // The window gets its opening size back, as the caller may go on using it.
    window->resize(opened);
    return problems;
}

void TestWindowFit::playWindowsOpenWholeOnTheScreen_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void TestWindowFit::playWindowsOpenWholeOnTheScreen()
{
    QFETCH(bool, dark);
    makeApp(dark);
    const QString look = dark ? QStringLiteral("dark") : QStringLiteral("light");
    // The laptop's screen in device pixels, give or take the rounding of a fractional scale.
    const QSizeF screen = QSizeF(QGuiApplication::primaryScreen()->size()) *
                          QGuiApplication::primaryScreen()->devicePixelRatio();
    auto near = [&](QSizeF size) {
        return qAbs(screen.width() - size.width()) <= 2 && qAbs(screen.height() - size.height()) <= 2;
    };
    // The test stops here on any other screen, because whether a window fits says something only
    // for the screen sizes it is meant for.
    QVERIFY2(near(QSizeF(1366, 768)) || near(QSizeF(1600, 1000)),
             qPrintable(QStringLiteral("a screen of %1x%2").arg(screen.width()).arg(screen.height())));
    QStringList problems;
    auto check = [&](QWidget* window, const QString& name) {
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCoreApplication::processEvents();
        // OffScreen returns an empty string for a window that fits. It is added all the same, and
        // the empty entries are removed before the count at the end.
        problems += OffScreen(window);
        for (const Problem& problem : CheckWindow(window, dark ? 4.5 : 3.0))
            problems += problem.where + QStringLiteral(": ") + problem.what;
        grab(window, look + QLatin1Char('-') + name);
    };
    QTest::mouseClick(form().commandButton(MainCommand::History), Qt::LeftButton);

    m_app->showWheels();
    check(m_app->wheelsWindow(), QStringLiteral("wheels"));
    m_app->showTicketBook();
    check(m_app->ticketBookWindow(), QStringLiteral("my-tickets"));
    m_app->showAnalysis();
    frmAnalysis* analysis = m_app->analysisWindow();
    auto* tabs = analysis->findChild<QTabWidget*>();
    QVERIFY(tabs);
    // Only the current page of a tab widget is visible, and CheckWindow passes over hidden
    // controls, so each page has to be brought to the front for a check of its own.
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        check(analysis, QStringLiteral("analysis-%1").arg(tab));
    }

    problems.removeAll(QString());
    for (const QString& problem : problems)
        qWarning("%s", qPrintable(problem));
    QCOMPARE(problems.size(), 0);
}

void TestWindowFit::everyOtherWindowOpensWholeOnTheScreen_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// The small windows of the main window and every dialog of the menus and of
// the play windows, each as the program opens it.
void TestWindowFit::everyOtherWindowOpensWholeOnTheScreen()
{
    QFETCH(bool, dark);
    makeApp(dark);
    // Written before showTicketBook opens the book further down, so that the ticket is in the file
    // by then and the window and its slips have something to show.
    QVERIFY(TicketBookFile(m_app->ticketBookPath())
                .addTickets({BookTicket{0, Pick{{3, 14, 25, 36, 47}, {9}}, QDate(2005, 11, 18), 4,
                                        QStringLiteral("Office syndicate")}}));
    QStringList problems;
    QTest::mouseClick(form().commandButton(MainCommand::History), Qt::LeftButton);
    auto* list = form().findChild<QTreeWidget*>(QStringLiteral("ListView1"));
    list->setCurrentItem(list->topLevelItem(0));
    QTest::keyClick(list, Qt::Key_Return);
    problems += openedWhole(form().drawingViewer(), QStringLiteral("viewer"), dark);
    m_app->showEnterResults();
    problems += openedWhole(m_app->enterResultsWindow(), QStringLiteral("enter-results"), dark);
    m_app->showSearch();
    problems += openedWhole(m_app->searchWindow(), QStringLiteral("search"), dark);
    m_app->showDownloadResults();
    problems += openedWhole(m_app->downloadWindow(), QStringLiteral("download-results"), dark);
    m_app->showAbout();
    problems += openedWhole(m_app->aboutWindow(), QStringLiteral("about"), dark);
    frmSplash1 splash;
    // Shown here, unlike in everyWindowFitsAndReads, because openedWhole waits for the window to
    // appear on the screen.
    splash.show();
    problems += openedWhole(&splash, QStringLiteral("splash"), dark);

    form().checkAction()->trigger();
    problems += openedWhole(m_app->historyFileActions().checkWindow(), QStringLiteral("check-history"), dark);
    // The import's report, with refused lines and without.
    const QString withRefused = m_dir->filePath(QStringLiteral("refused.csv"));
    const QString allGood = m_dir->filePath(QStringLiteral("good.csv"));
    // Both files begin with the same drawing. refused.csv has two more lines, the last with a 99
    // among its numbers, so that its report also has refused lines to list.
    for (const auto& [path, text] :
         {std::pair{withRefused, QByteArray("Draw Date,Winning Numbers,Lumo Ball\n"
                                            "01/12/2024,11 21 31 41 51,12\n"
                                            "01/10/2024,1 2 3 4 5,6\n"
                                            "01/16/2024,1 2 3 4 99,6\n")},
          std::pair{allGood,
                    QByteArray("Draw Date,Winning Numbers,Lumo Ball\n01/12/2024,11 21 31 41 51,12\n")}}) {
        // The file object lives for one turn of the loop, and its destructor flushes and closes
        // the file before the import below reads it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(text), text.size());
    }
    for (const QString& path : {withRefused, allGood}) {
        // The answer has to be in place before the action is triggered, because the import takes
        // its path from the scripted file dialog.
        m_fileDialogs.openAnswers = {path};
        form().importAction()->trigger();
        // The guarded pointer turns null when the report is deleted. Waiting for that after reject
        // makes sure that the next turn gets the report of its own import and not the one just
        // closed.
        QPointer<frmImportResults> report = m_app->historyFileActions().importReport();
        problems += openedWhole(report, QFileInfo(path).baseName() + QStringLiteral("-import"), dark);
        if (report)
            report->reject();
        QTRY_VERIFY(!report);
    }

    m_app->showFilters();
    problems += openedWhole(m_app->filtersWindow(), QStringLiteral("filters"), dark);
    m_app->showTicketValue();
    problems += openedWhole(m_app->ticketValueWindow(), QStringLiteral("ticket-value"), dark);
    m_app->showTicketBook();
    frmTicketBook* book = m_app->ticketBookWindow();
    QVERIFY(book);
    // My Tickets asks for the prizes in a modal dialog: this one is shown over it alike.
    PrizesDialog prizes(TicketBook{}, m_services->clock.today(), book);
    // show() returns at once, where exec() would block the test until someone closed the dialog.
    // This dialog and the New History one live on the stack although they have parents, so they
    // must be gone before cleanup stops the program, and they are, when the function returns.
    prizes.show();
    problems += openedWhole(&prizes, QStringLiteral("prizes"), dark);
    prizes.close();
    // File > New History… is shown over the main window alike.
    frmNewHistory newHistory(m_services->messages, m_fileDialogs, m_dir->path(), {}, &form());
    newHistory.show();
    problems += openedWhole(&newHistory, QStringLiteral("new-history"), dark);
    newHistory.close();
    // The click leaves the slips dialog open as a child of the book, where findChild picks it up.
    // If none opened, openedWhole receives null and reports it.
    QTest::mouseClick(book->findChild<QPushButton*>(QStringLiteral("PrintSlips")), Qt::LeftButton);
    problems += openedWhole(book->findChild<PlaySlipsDialog*>(), QStringLiteral("print-slips"), dark);

    QVERIFY(m_services->messages.shown.isEmpty());
    for (const QString& problem : problems)
        qWarning("%s", qPrintable(problem));
    QCOMPARE(problems.size(), 0);
}

void TestWindowFit::ballsKeepTheirColoursOnADarkPalette()
{
    makeApp(true);
    QTest::mouseClick(form().commandButton(MainCommand::History), Qt::LeftButton);
    // The first five balls are navy on white and the sixth black on light yellow, whatever the
    // palette. The circle is looked up through ShapeUnder, so the test also fails when a number no
    // longer stands on one.
    for (int k = 0; k < 6; ++k) {
        auto* ball = form().findChild<QLabel*>(QStringLiteral("Label1_%1").arg(k));
        QCOMPARE(ball->palette().color(QPalette::WindowText), k == 5 ? QColor(Qt::black) : Navy());
        const BallShape* shape = ShapeUnder(ball);
        QVERIFY(shape);
        QCOMPARE(shape->fill(), k == 5 ? LightYellow() : QColor(Qt::white));
    }
    m_app->showSearch();
    // The search boxes are numbered from 1, so here the sixth ball is k == 6, where the main
    // window's labels, counted from 0, have it at 5.
    for (int k = 1; k <= 6; ++k) {
        auto* box = m_app->searchWindow()->findChild<QLineEdit*>(QStringLiteral("Text%1").arg(k));
        QCOMPARE(box->palette().color(QPalette::Text), k == 6 ? QColor(Qt::black) : Navy());
        QCOMPARE(BackgroundOf(box, QPalette::Base), k == 6 ? LightYellow() : QColor(Qt::white));
    }
}

void TestWindowFit::darkPaletteOnlyWhenAskedFor_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("gtkTheme");
    QTest::addColumn<bool>("alreadyDark");
    QTest::addColumn<bool>("wanted");
    // The dark palette is wanted only when three things come together: the Fusion style in any
    // spelling of its case, a GTK theme that asks for dark, and a palette that is not dark yet.
    // Each of the other rows breaks one of them.
    QTest::newRow("fusion-dark-theme")
        << QStringLiteral("Fusion") << QStringLiteral("Adwaita:dark") << false << true;
    QTest::newRow("fusion-light-theme")
        << QStringLiteral("fusion") << QStringLiteral("Adwaita") << false << false;
    QTest::newRow("fusion-no-theme") << QStringLiteral("fusion") << QString() << false << false;
    QTest::newRow("other-style-dark-theme")
        << QStringLiteral("Windows") << QStringLiteral("Adwaita:dark") << false << false;
    QTest::newRow("palette-already-dark")
        << QStringLiteral("fusion") << QStringLiteral("Adwaita:dark") << true << false;
}

void TestWindowFit::darkPaletteOnlyWhenAskedFor()
{
    QFETCH(QString, style);
    QFETCH(QString, gtkTheme);
    QFETCH(bool, alreadyDark);
    QFETCH(bool, wanted);
    // The window colour is set explicitly, so that the light case does not depend on the palette
    // the test happens to run with. Only functions of their arguments are tested here, so no
    // program is started.
    QPalette light;
    light.setColor(QPalette::Window, QColor(239, 239, 239));
    QCOMPARE(WantsDarkFusionPalette(style, gtkTheme, alreadyDark ? DarkFusionPalette() : light), wanted);
    QVERIFY(IsDarkPalette(DarkFusionPalette()));
    QVERIFY(!IsDarkPalette(light));
}

// The offscreen platform's screen is that of a small laptop: 1366×768, or
// 1600×1000 when the desktop asks for twice the scale (QT_SCALE_FACTOR).
int main(int argc, char* argv[])
{
    // Declared before the application, so the folder with the screen description is removed only
    // after the application is gone.
    QTemporaryDir screens;
    // Only the plain offscreen platform gets the laptop's screen. Any other value, such as one
    // that already names a configuration, is left as it is.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        // An unset factor reads as 0, so it gets the 1366×768 screen, as 1 and 1.5 do.
        const bool doubled = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() >= 2;
        const QString path = screens.filePath(QStringLiteral("screen.json"));
        // The stream is a temporary that closes at the end of this statement, so the description
        // is complete on disk before the platform plugin reads it.
        std::ofstream(path.toStdString())
            << R"({"screens": [{"name": "Laptop", "x": 0, "y": 0, "width": )" << (doubled ? 1600 : 1366)
            << R"(, "height": )" << (doubled ? 1000 : 768) << R"(, "logicalDpi": 96, "dpr": 1}]})";
        // QApplication's constructor loads the platform plugin, so the variable has to be set
        // before it. That is why the test has a main of its own instead of QTEST_MAIN.
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + path.toLocal8Bit());
    }
    QApplication app(argc, argv);
    // Fixes the resolution fonts are measured at, as QTEST_MAIN does, so that text widths do not
    // depend on the machine's screen settings.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestWindowFit test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_window_fit.moc"
