/*
 * Looks up the drawing of one date in the history and shows its numbers. A click on the calendar
 * runs through ReactToDateClick, which decides whether "Get Drawing" is enabled; pressing it
 * searches the store and disables the button again, so date and search alternate. Lumoria's
 * numbers go into the fixed row of six balls. Another game's numbers replace that row with boxes
 * laid out anew for each drawing found, as their count can differ between eras.
 */
#include "frmSearchResults.h"

#include "ResultsSearch.h"
#include "domain/DisplayText.h"
#include "store/HistoryStore.h"
#include "widgets/BallBoxes.h"
#include "widgets/FormKeyboard.h"
#include "widgets/FormLayout.h"
#include "widgets/FormWidgets.h"

#include <QCalendarWidget>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

namespace lumo {

// The store is held by reference and has to outlive the window. The eras are read before
// buildControls, which words the line about drawing days from them; when they cannot be read,
// m_eras keeps its default value.
frmSearchResults::frmSearchResults(const HistoryStore& store, Services services, QWidget* parent)
    : QWidget(parent, SmallWindowFlags()), m_store(store), m_messages(services.messages, this),
      m_services(WithMessages(services, m_messages))
{
    setObjectName(QStringLiteral("frmSearchResults"));
    CloseOnEscape(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Search History for Winners by Date"));
    if (const auto eras = HistoryStore::forFile(store.databasePath()).readEras(); eras)
        m_eras = *eras;
    // A history with more than one era counts as another game here even if the current one is
    // Lumoria's, since older drawings may follow other rules.
    m_lumoria = m_eras.count() == 1 && m_eras.current().isLumoria();
    setWindowIcon(QIcon(QStringLiteral(":/lumoria/lumoria.svg")));
    setFont(FormFont(QStringLiteral("MS Sans Serif"), 8.25));
    // The outer size less the small window's title bar and borders.
    setFixedSize(Px(8745 - 90), Px(5115 - 330));
    buildControls();
    SetTabOrderByPlace(this);

    // Load: nothing to search yet, the calendar on today, the focus on "Cancel".
    m_searchDB->setEnabled(false);
    // Setting the date in code emits no clicked signal, so today is marked but not yet accepted
    // for a search.
    m_calendar->setSelectedDate(m_services.clock.today());
    m_quitform->setFocus();

    PlaceOnScreen(this, 4185, 4020);
}

// Builds the fixed controls for both kinds of history. The boxes for another game's numbers are
// left to showNumbers, as their count is known only once a drawing is found.
void frmSearchResults::buildControls()
{
    auto* label12 = MakeLabel(this, "Label12", QStringLiteral("Search for Winning Numbers by Date"),
                              FormFont(QStringLiteral("MS Sans Serif"), 12, true), Qt::AlignHCenter);
    PlaceTwips(label12, 2160, 300, 4815, 375);

    // Kept as a member because onGetDrawing goes back to it before fitting each new caption.
    m_captionFont = FormFont(QStringLiteral("Arial"), 9.75, true);
    auto* label1 =
        MakeLabel(this, "Label1", QStringLiteral("Click on date to search"), m_captionFont, Qt::AlignHCenter);
    PlaceTwips(label1, 360, 1320, 2535, 255);
    m_caption = MakeLabel(this, "Label2", SearchCaption(), m_captionFont, Qt::AlignHCenter);
    PlaceTwips(m_caption, 3600, 1320, 4755, 255);

    m_calendar = MakeMonthCalendar(this, QStringLiteral("Date to search"));
    PlaceTwips(m_calendar, 240, 1800, 2700, 2370);
    connect(m_calendar, &QCalendarWidget::clicked, this, &frmSearchResults::onDateClicked);
    // Enter on the calendar counts as a click on the selected date.
    m_calendarDays = m_calendar->findChild<QTableView*>();
    if (m_calendarDays)
        m_calendarDays->installEventFilter(this);

    static constexpr BallRowLayout balls{
        {3480, 4320, 5160, 6000, 6840, 7680}, 1800, {3600, 4440, 5280, 6120, 6960, 7800}, 1920};
    // The helpers below create more widgets than they return, so the direct children are listed
    // before and after, and the difference is the whole ball row. Anything created between the two
    // listings would be hidden along with it by showNumbers.
    const QList<QWidget*> before = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    m_boxes = MakeBallRow(this, balls, true);
    for (QLineEdit* box : m_boxes)
        box->setText(UnsetBallText());
    MakeLumoBallCaption(this, balls, 2580, m_boxes[5]);
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!before.contains(child))
            m_lumoriaRow.append(child);
    }

    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setFrameShape(QFrame::Box);
    image->setAccessibleName(QStringLiteral("Lumoria logo"));
    image->setAlignment(Qt::AlignCenter);
    // The picture is 2 pixels smaller each way than the label, one for the frame line on either
    // side.
    image->setPixmap(QIcon(QStringLiteral(":/lumoria/logo.svg")).pixmap(QSize(Px(1230) - 2, Px(750) - 2)));
    PlaceTwips(image, 3720, 2880, 1230, 750);

    auto* label7 = MakeLabel(this, "Label7", QStringLiteral("Drawing Date: "), font(), Qt::AlignRight);
    PlaceTwips(label7, 5520, 3120, 1095, 255);

    m_dateBox = MakeDateBox(this);
    PlaceTwips(m_dateBox, 6720, 3060, 1455, 315);

    QStringList days;
    // Qt numbers the days from Monday = 1 to Sunday = 7, and each is tested against the current
    // era's bit set. The C locale keeps the names English like the rest of the window: bits for
    // Wednesday and Saturday give "Wed, Sat".
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day) {
        if (m_eras.current().drawDays & DrawDayBit(day))
            days << QLocale::c().dayName(day, QLocale::ShortFormat);
    }
    auto* label9 =
        MakeLabel(this, "Label9",
                  m_lumoria ? QStringLiteral("Drawings held on Tue and Fri")
                            : QStringLiteral("Drawings held on %1").arg(days.join(QStringLiteral(", "))),
                  font(), Qt::AlignLeft);
    PlaceTwips(label9, 480, 4380, 2295, 255);

    m_searchDB = new QPushButton(QStringLiteral("Get Drawing"), this);
    m_searchDB->setObjectName(QStringLiteral("SearchDB"));
    PlaceTwips(m_searchDB, 4380, 4260, 1215, 375);
    connect(m_searchDB, &QPushButton::clicked, this, &frmSearchResults::onGetDrawing);

    m_quitform = new QPushButton(QStringLiteral("Cancel"), this);
    m_quitform->setObjectName(QStringLiteral("quitform"));
    PlaceTwips(m_quitform, 6420, 4260, 1095, 375);
    connect(m_quitform, &QPushButton::clicked, this, &QWidget::close);

    // Enter presses the focused button, as it does in every window of the program.
    for (QPushButton* button : {m_searchDB, m_quitform})
        button->setAutoDefault(true);

    // The logo keeps its set size; the other labels have their text fitted to the width just
    // given.
    for (QLabel* label : findChildren<QLabel*>()) {
        if (label != image)
            FitToWidth(label);
    }
}

// Only the day grid is watched. Enter is consumed, so the calendar does not act on it as well; all
// other keys, such as the arrows, go through to it.
bool frmSearchResults::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_calendarDays && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            onDateClicked();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Applies the reaction to a clicked or confirmed date. There is no box to type in, so
// clearFirstBall is not looked at.
void frmSearchResults::onDateClicked()
{
    const DateClickReaction reaction =
        m_lumoria ? ReactToDateClick(DateWindow::SearchResults, m_calendar->selectedDate(), m_services.clock)
                  : ReactToDateClick(DateWindow::SearchResults, m_calendar->selectedDate(),
                                     m_services.clock.today(), m_eras);
    if (!reaction.message.isEmpty())
        m_services.messages.inform(DisplayText(reaction.message), MessageService::Icon::None);
    if (reaction.dateText)
        m_dateBox->setText(*reaction.dateText);
    // The button is enabled before it is given the focus, which it could not take while disabled.
    if (reaction.actionButton != ButtonChange::Keep)
        m_searchDB->setEnabled(reaction.actionButton == ButtonChange::Enable);
    // Any target other than the action button, the first ball included, ends at "Cancel", the one
    // other control that this window offers for it.
    if (reaction.focus == DateFocus::ActionButton)
        m_searchDB->setFocus(Qt::OtherFocusReason);
    else
        m_quitform->setFocus(Qt::OtherFocusReason);
}

// Searches for the selected date. Only a drawing that is found changes the caption and the
// numbers; after the other two outcomes those of the previous search stay on show.
void frmSearchResults::onGetDrawing()
{
    const SearchOutcome outcome = m_lumoria ? SearchDrawing(m_store, m_calendar->selectedDate())
                                            : SearchDrawing(m_store, m_calendar->selectedDate(), m_eras);
    // Every search needs a new click on the calendar.
    m_searchDB->setEnabled(false);
    switch (outcome.result) {
    case SearchOutcome::Result::Found:
        // The font is reset first so that fitting starts from the full size again, whatever an
        // earlier and longer caption needed.
        m_caption->setFont(m_captionFont);
        m_caption->setText(outcome.caption);
        FitToWidth(m_caption);
        if (m_lumoria) {
            for (std::size_t k = 0; k < m_boxes.size(); ++k)
                m_boxes[k]->setText(outcome.boxes[k]);
        } else {
            showNumbers(outcome.drawing, outcome.rules);
        }
        break;
    case SearchOutcome::Result::NotFound:
        m_services.messages.inform(DisplayText(outcome.message), MessageService::Icon::Information);
        break;
    case SearchOutcome::Result::Failed:
        m_services.messages.inform(DisplayText(outcome.message), MessageService::Icon::Critical);
        break;
    }
}

// Shows a drawing of any size by reusing a growing set of read-only boxes. Lumoria's row is hidden
// for good, as no other method shows it again. The rules come with the found drawing, so the bonus
// number is named as in that era.
void frmSearchResults::showNumbers(const DrawingRecord& drawing, const GameRules& rules)
{
    for (QWidget* widget : std::as_const(m_lumoriaRow))
        widget->setVisible(false);
    // The numbers share the width of Lumoria's six balls.
    const int count = int(drawing.main.size() + drawing.bonus.size());
    // The width is 5040 twips, so six numbers get a step of 840 and five get 1008. The lower bound
    // of 1 avoids a division by zero for a drawing without numbers, after which every box is
    // simply hidden.
    const int left = 3480, width = 7680 + 840 - 3480, step = width / std::max(count, 1);
    // Creates just what is lacking: after a drawing of six, one of seven adds a single pair of box
    // and caption, and a smaller one adds none.
    while (m_numbers.size() < count) {
        auto* number = new QLineEdit(this);
        number->setObjectName(QStringLiteral("Number%1").arg(m_numbers.size() + 1));
        number->setReadOnly(true);
        number->setAlignment(Qt::AlignCenter);
        number->setFont(FormFont(QStringLiteral("Arial"), 14, true));
        auto* caption = new QLabel(this);
        caption->setFont(FormFont(QStringLiteral("Tahoma"), 8.25, true));
        caption->setAlignment(Qt::AlignHCenter);
        m_numbers.append(number);
        m_numberCaptions.append(caption);
    }
    // Runs over all boxes ever made, not just those needed, so that the surplus of a larger
    // earlier drawing disappears.
    for (int k = 0; k < m_numbers.size(); ++k) {
        m_numbers.at(k)->setVisible(k < count);
        m_numberCaptions.at(k)->setVisible(k < count);
        if (k >= count)
            continue;
        const bool main = k < drawing.main.size();
        // Main numbers come first and the bonus numbers follow: with five mains, k = 5 reads the
        // bonus at index 0.
        const int value = main ? drawing.main[k] : drawing.bonus[k - int(drawing.main.size())];
        const QString name = NumberName(k, drawing.main.size(), drawing.bonus.size(), rules.bonusName);
        QLineEdit* number = m_numbers.at(k);
        number->setText(QString::number(value));
        // A screen reader gets the name and the value together, since the caption is a separate
        // label.
        number->setAccessibleName(QStringLiteral("%1: %2").arg(name).arg(value));
        // Placed anew on every call because the step depends on the count. With six numbers the
        // box at k = 1 starts at 3480 + 840 + 40 = 4360 and is 760 wide, which leaves 80 twips
        // between neighbours.
        PlaceTwips(number, left + k * step + 40, 1920, step - 80, 480);
        QLabel* caption = m_numberCaptions.at(k);
        caption->setText(name);
        PlaceTwips(caption, left + k * step, 2580, step, 255);
    }
}

} // namespace lumo
