/*
 * Lets the user pick a drawing date, type its numbers and store them in the history. The
 * constructor reads the history's rules first, because they decide between the six fixed boxes and
 * a row sized for another game; one of the two sets is filled, and m_lumoria tells the other
 * methods which. A click on the calendar passes through a date reaction, which enables "Enter
 * Results"; pressing that hands the selected date and the raw texts to EnterDrawing. Its outcome
 * either leads back to the boxes or offers the next drawing day. Keyboard and mouse handling for
 * the boxes, the day grid and the picture goes through one event filter.
 */
#include "frmEnterResults.h"

#include "ResultsEntry.h"
#include "domain/DisplayText.h"
#include "domain/GameRules.h"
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
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

namespace lumo {

namespace {

// The type is tested before the cast, since the event is a QKeyEvent only for key events. Both the
// main Return key and the keypad's Enter count, and the release that follows a press is ignored,
// so one press acts once.
bool IsEnterKey(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Acts on the release, so a box is emptied after the press has already given it the focus.
bool IsLeftClick(const QEvent* event)
{
    return event->type() == QEvent::MouseButtonRelease &&
           static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton;
}

} // namespace

// The store is kept by reference and has to outlive the window. m_messages is declared before
// m_services and so exists when WithMessages builds the services around it; swapping the two
// members would hand over an object not yet constructed.
frmEnterResults::frmEnterResults(const HistoryStore& store, Services services, QUrl lotteryHomePage,
                                 QWidget* parent)
    : QWidget(parent, SmallWindowFlags()), m_store(store), m_messages(services.messages, this),
      m_services(WithMessages(services, m_messages)), m_lotteryHomePage(std::move(lotteryHomePage))
{
    setObjectName(QStringLiteral("frmEnterResults"));
    CloseOnEscape(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // A history whose rules cannot be read is entered as Lumoria's: its store
    // refuses the drawing with the reason.
    if (const auto eras = HistoryStore::forFile(store.databasePath()).readEras(); eras)
        m_eras = *eras;
    // Both conditions matter: a history with two eras gets the variable row even if its current
    // era is Lumoria's, because the earlier era may need other boxes. This has to be settled
    // before buildControls, which lays out the window by it.
    m_lumoria = m_eras.count() == 1 && m_eras.current().isLumoria();
    setWindowTitle(m_lumoria ? QStringLiteral("Enter Drawing Results - Lumoria")
                             : QStringLiteral("Enter Drawing Results - %1").arg(m_eras.current().gameName));
    setWindowIcon(QIcon(QStringLiteral(":/lumoria/lumoria.svg")));
    setFont(FormFont(QStringLiteral("MS Sans Serif"), 8.25));
    // The outer size less the small window's title bar and borders.
    setFixedSize(Px(8640 - 90), Px(3915 - 330));
    // The controls come first and the tab order second, as that order is worked out from where the
    // controls have been placed.
    buildControls();
    SetTabOrderByPlace(this);

    // Load: nothing to store yet, the calendar on today, the focus on "Cancel".
    m_updateDB->setEnabled(false);
    // Selecting a date in code does not emit clicked, so the button stays disabled until the user
    // clicks a day or presses Enter on it.
    m_calendar->setSelectedDate(m_services.clock.today());
    m_quitform->setFocus();

    PlaceOnScreen(this, 4185, 4020);
}

// Creates and places the controls in twips, for either kind of history. Every pointer that the
// slots and the event filter use without a null test is set here, apart from the box set that the
// current game does not use.
void frmEnterResults::buildControls()
{
    const QFont headingFont = FormFont(QStringLiteral("Tahoma"), 9.75, true);
    auto* label1 = MakeLabel(this, "Label1", QStringLiteral("Click on date of drawing below"), headingFont,
                             Qt::AlignHCenter);
    PlaceTwips(label1, 300, 360, 2535, 255);
    auto* label2 =
        MakeLabel(this, "Label2",
                  m_lumoria ? QStringLiteral("Enter Winning Lumoria Numbers below")
                            : QStringLiteral("Enter Winning %1 Numbers below").arg(m_eras.current().gameName),
                  headingFont, Qt::AlignHCenter);
    PlaceTwips(label2, 3960, 360, 3975, 255);

    m_calendar = MakeMonthCalendar(this, QStringLiteral("Date of drawing"));
    PlaceTwips(m_calendar, 180, 960, 2700, 2370);
    connect(m_calendar, &QCalendarWidget::clicked, this, &frmEnterResults::onDateClicked);
    // Enter on the calendar counts as a click on the selected date.
    m_calendarDays = m_calendar->findChild<QTableView*>();
    // The day grid is an inner widget of the calendar and is looked up by type. Were it not found,
    // the mouse would still work and only the Enter key would lose its effect.
    if (m_calendarDays)
        m_calendarDays->installEventFilter(this);

    if (!m_lumoria)
        buildNumberBoxes(label2);
    // Neighbouring balls lie 840 twips apart, from 3480 to 7680; buildNumberBoxes repeats these
    // figures to fill the same width, so a change here belongs there too.
    static constexpr BallRowLayout balls{
        {3480, 4320, 5160, 6000, 6840, 7680}, 840, {3600, 4440, 5280, 6120, 6960, 7800}, 960};
    if (m_lumoria)
        m_boxes = MakeBallRow(this, balls, false);
    if (m_lumoria) {
        for (QLineEdit* box : m_boxes) {
            box->setMaxLength(static_cast<int>(BallTextMaxLength));
            box->setText(UnsetBallText());
            box->installEventFilter(this);
        }

        static constexpr const char* ballLabels[] = {"Label3", "Label4", "Label5", "Label10", "Label11"};
        // Five captions for the main numbers, each over the left edge of its ball; the sixth box
        // gets its caption from MakeLumoBallCaption.
        for (int k = 0; k < 5; ++k) {
            auto* label = MakeLabel(this, ballLabels[k], BallCaption(k), headingFont, Qt::AlignRight);
            PlaceTwips(label, balls.shapeLefts[static_cast<std::size_t>(k)], 1560, 615, 255);
            label->setBuddy(m_boxes[static_cast<std::size_t>(k)]);
        }
        MakeLumoBallCaption(this, balls, 1560, m_boxes[5]);
    }

    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("Image1"));
    m_image->setToolTip(QStringLiteral("Click here to go to the NY Lottery Home Page"));
    m_image->setAccessibleName(QStringLiteral("Lottery Home Page"));
    m_image->setCursor(Qt::PointingHandCursor);
    m_image->setAlignment(Qt::AlignCenter);
    m_image->setPixmap(QIcon(QStringLiteral(":/lumoria/logo.svg")).pixmap(QSize(Px(1200), Px(720))));
    // Without a usable picture the label shows a word instead, so there is still something to
    // click.
    if (m_image->pixmap().isNull())
        m_image->setText(QStringLiteral("Lottery"));
    PlaceTwips(m_image, 3600, 2040, 1200, 720);
    // A QLabel has no clicked signal, so the click is caught in eventFilter.
    m_image->installEventFilter(this);

    auto* label7 = MakeLabel(this, "Label7", QStringLiteral("Drawing Date: "), font(), Qt::AlignRight);
    PlaceTwips(label7, 5340, 2280, 1095, 255);

    m_dateBox = MakeDateBox(this);
    PlaceTwips(m_dateBox, 6540, 2280, 1455, 255);

    m_updateDB = new QPushButton(QStringLiteral("Enter Results"), this);
    m_updateDB->setObjectName(QStringLiteral("UpdateDB"));
    PlaceTwips(m_updateDB, 4200, 3120, 1215, 375);
    connect(m_updateDB, &QPushButton::clicked, this, &frmEnterResults::onEnterResults);

    m_quitform = new QPushButton(QStringLiteral("Cancel"), this);
    m_quitform->setObjectName(QStringLiteral("quitform"));
    PlaceTwips(m_quitform, 6240, 3120, 1095, 375);
    connect(m_quitform, &QPushButton::clicked, this, &QWidget::close);

    // Enter presses the focused button, as it does in every window of the program.
    for (QPushButton* button : {m_updateDB, m_quitform})
        button->setAutoDefault(true);

    // The picture is left out because it keeps the size it was given. The captions made by
    // buildNumberBoxes are labels of this window as well and are fitted here with today's names.
    for (QLabel* label : findChildren<QLabel*>()) {
        if (label != m_image)
            FitToWidth(label);
    }
}

// Returning true ends the event here; anything else goes on to QWidget and then to the watched
// widget. The picture and the day grid are tested first, then the box set in use, where the place
// in the row is what handleBoxEvent needs.
bool frmEnterResults::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_image && IsLeftClick(event)) {
        openLotteryHomePage();
        return true;
    }
    if (watched == m_calendarDays && IsEnterKey(event)) {
        onDateClicked();
        return true;
    }
    for (int k = 0; k < BallBoxCount; ++k) {
        // With another game the entries of m_boxes are null, hence the test of m_lumoria;
        // m_numberBoxes is simply empty for Lumoria.
        if (m_lumoria && watched == m_boxes[static_cast<std::size_t>(k)])
            return handleBoxEvent(k, event) || QWidget::eventFilter(watched, event);
    }
    for (int k = 0; k < m_numberBoxes.size(); ++k) {
        if (watched == m_numberBoxes.at(k))
            return handleBoxEvent(k, event) || QWidget::eventFilter(watched, event);
    }
    return QWidget::eventFilter(watched, event);
}

// The boxes: a click empties the box; the focus arriving in Text2 .. Text6
// empties it (Text1 keeps its text); Enter moves on to the next box, and from
// Text6 to "Enter Results" once a date has been accepted.
bool frmEnterResults::handleBoxEvent(int index, QEvent* event)
{
    // For another game the count is that of the boxes shown, not of those built. With seven built
    // and six shown, Enter in the box at index 5 finds 6 < 6 false and goes to the button instead
    // of a hidden box.
    const int count = m_lumoria ? BallBoxCount : m_numbersShown;
    QLineEdit* text = m_lumoria ? m_boxes[static_cast<std::size_t>(index)] : m_numberBoxes.at(index);
    // False lets the line edit see the release too, so its own mouse handling is completed.
    if (IsLeftClick(event)) {
        text->clear();
        return false;
    }
    // Index 0 is exempt: the first box is emptied by a date reaction or by a click. m_keepBoxText
    // exempts a refused box, whose text the user is to correct.
    if (event->type() == QEvent::FocusIn && index > 0 && !m_keepBoxText) {
        switch (static_cast<QFocusEvent*>(event)->reason()) {
        case Qt::MouseFocusReason:
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
        // Focus set from code arrives with this reason, including the step made by Enter below, so
        // moving on with Enter empties the next box just as Tab does.
        case Qt::OtherFocusReason:
            text->clear();
            break;
        default: // the window coming back to the front keeps what the box holds
            break;
        }
        return false;
    }
    if (IsEnterKey(event)) {
        if (index + 1 < count) {
            (m_lumoria ? m_boxes[static_cast<std::size_t>(index + 1)] : m_numberBoxes.at(index + 1))
                ->setFocus(Qt::OtherFocusReason);
            return true;
        }
        // A disabled button cannot take the focus; in that case Enter is left to the line edit and
        // the focus stays in the last box.
        if (m_updateDB->isEnabled()) {
            m_updateDB->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}

// Runs for a mouse click, for Enter on the day grid and, called directly, after a stored drawing
// when the next day is chosen.
void frmEnterResults::onDateClicked()
{
    if (m_lumoria) {
        applyDateReaction(
            ReactToDateClick(DateWindow::EnterResults, m_calendar->selectedDate(), m_services.clock));
        return;
    }
    // The row is switched to the era of the clicked date before the reaction moves the focus, and
    // numberTexts later reads as many boxes as this leaves showing.
    showNumbersFor(m_calendar->selectedDate());
    applyDateReaction(ReactToDateClick(DateWindow::EnterResults, m_calendar->selectedDate(),
                                       m_services.clock.today(), m_eras));
}

// Carries out what ReactToDateClick decided; the rules about dates are not repeated here. Parts
// that are not set leave the window as it is: an absent dateText keeps the old date on show, while
// one that is present but empty blanks it.
void frmEnterResults::applyDateReaction(const DateClickReaction& reaction)
{
    if (!reaction.message.isEmpty())
        m_services.messages.inform(DisplayText(reaction.message), MessageService::Icon::None);
    if (reaction.dateText)
        m_dateBox->setText(*reaction.dateText);
    // Needed because the focus arriving in the first box does not empty it, unlike the others.
    if (reaction.clearFirstBall)
        firstBox()->clear();
    // Comes before the focus is moved: a button that is still disabled would not accept it.
    if (reaction.actionButton != ButtonChange::Keep)
        m_updateDB->setEnabled(reaction.actionButton == ButtonChange::Enable);
    switch (reaction.focus) {
    case DateFocus::FirstBall:
        firstBox()->setFocus(Qt::OtherFocusReason);
        break;
    case DateFocus::ActionButton:
        m_updateDB->setFocus(Qt::OtherFocusReason);
        break;
    case DateFocus::Cancel:
        m_quitform->setFocus(Qt::OtherFocusReason);
        break;
    }
}

// Makes one attempt to store and then branches on the outcome. The three outcomes other than
// Stored return early, so what follows the switch runs for a stored drawing alone.
void frmEnterResults::onEnterResults()
{
    const EntryOutcome outcome =
        m_lumoria ? EnterDrawing(m_store, m_calendar->selectedDate(), ballTexts(), m_services.clock)
                  : EnterDrawing(m_store, m_calendar->selectedDate(), numberTexts(), m_services.clock.today(),
                                 m_eras);
    // What tidying the leftovers of an interrupted change found, before the outcome.
    if (const QString notes = m_store.takeNotes(); !notes.isEmpty())
        m_services.messages.inform(notes, MessageService::Icon::Warning);
    switch (outcome.result) {
    case EntryOutcome::Result::Refused:
        // For another game the faulty number is told by its place in the row, counted from 0:
        // position 2 is the box named Text3. The range test sends an outcome without a usable
        // position to refuseEntry, which then just shows the message.
        if (!m_lumoria && outcome.check.problem == EntryProblem::Ball && outcome.position >= 0 &&
            outcome.position < m_numberBoxes.size()) {
            m_services.messages.inform(DisplayText(outcome.check.message), MessageService::Icon::None);
            QLineEdit* refused = m_numberBoxes.at(outcome.position);
            // The flag has to surround setFocus, whose FocusIn event would otherwise empty a box
            // at index 1 or higher and leave selectAll nothing to select.
            m_keepBoxText = true;
            refused->setFocus(Qt::OtherFocusReason);
            m_keepBoxText = false;
            refused->selectAll();
            return;
        }
        refuseEntry(outcome.check);
        return;
    case EntryOutcome::Result::NotStored:
        // Nothing was written: the history is as loaded and everything typed stays.
        m_services.messages.inform(DisplayText(outcome.message), MessageService::Icon::Critical);
        return;
    case EntryOutcome::Result::AlreadyStored:
        m_services.messages.inform(DisplayText(outcome.message), MessageService::Icon::Information);
        return;
    case EntryOutcome::Result::Stored:
        break;
    }

    // The callback is optional, and calling an empty std::function would throw.
    if (historyChanged)
        historyChanged();
    if (m_services.messages.askYesNo(DisplayText(outcome.message), MessageService::Icon::None)) {
        // Another drawing: a history that is behind is caught up in date order,
        // so the next drawing day (up to today) comes next.
        if (m_lumoria) {
            setBallTexts(NextEntryBallTexts());
        } else {
            // All boxes get the unset text and the first is then emptied by hand, ready for
            // typing, as the focus alone would not do it.
            for (QLineEdit* box : std::as_const(m_numberBoxes))
                box->setText(UnsetBallText());
            m_numberBoxes.constFirst()->clear();
        }
        // The end is the day after today so that a drawing held today is still offered. With
        // drawings on Tuesday and Friday, Tuesday just stored and today Friday, the search runs up
        // to Saturday and finds Friday.
        const QList<QDate> next =
            m_eras.rulesOn(m_calendar->selectedDate())
                .drawingDaysBetween(m_calendar->selectedDate(), m_services.clock.today().addDays(1));
        if (!next.isEmpty()) {
            // setSelectedDate alone would leave the date box, the button and the row of numbers at
            // the previous drawing, so the click is carried out by hand.
            m_calendar->setSelectedDate(next.constFirst());
            onDateClicked();
        }
        // Comes last and overrides the focus chosen by the date reaction; with no further drawing
        // day it still brings the user back to the first box.
        firstBox()->setFocus(Qt::OtherFocusReason);
    } else {
        close();
    }
}

// Shows the reason and then prepares the window for the correction. A duplicate changes nothing
// further: the texts and the focus stay as they are.
void frmEnterResults::refuseEntry(const EntryCheck& check)
{
    m_services.messages.inform(DisplayText(check.message), MessageService::Icon::None);
    switch (check.problem) {
    case EntryProblem::Date: {
        DateClickReaction reaction =
            ReactToDateClick(DateWindow::EnterResults, m_calendar->selectedDate(), m_services.clock);
        // An empty message makes applyDateReaction skip its message box and apply just the date
        // text, the button and the focus.
        reaction.message.clear(); // already shown
        applyDateReaction(reaction);
        break;
    }
    case EntryProblem::Ball: {
        // The refused box takes the focus and keeps its text, selected for retyping.
        if (!m_lumoria)
            break; // told by the number's place (onEnterResults), or a count the boxes cannot break
        QLineEdit* refused = box(check.box);
        m_keepBoxText = true;
        refused->setFocus(Qt::OtherFocusReason);
        m_keepBoxText = false;
        refused->selectAll();
        break;
    }
    case EntryProblem::Duplicate:
    case EntryProblem::None:
        break;
    }
}

// Tells the user the address when no browser could be started, so that it can be opened by hand.
void frmEnterResults::openLotteryHomePage()
{
    if (!m_services.browser.open(m_lotteryHomePage))
        m_services.messages.inform(
            QStringLiteral("Could not open %1 in your web browser.").arg(m_lotteryHomePage.toDisplayString()),
            MessageService::Icon::Information);
}

// For Lumoria alone, as the six pointers are null with another game. The texts are passed on
// unchecked, in the order of the boxes.
BallTexts frmEnterResults::ballTexts() const
{
    BallTexts texts;
    for (std::size_t k = 0; k < texts.size(); ++k)
        texts[k] = m_boxes[k]->text();
    return texts;
}

void frmEnterResults::setBallTexts(const BallTexts& texts)
{
    for (std::size_t k = 0; k < texts.size(); ++k)
        m_boxes[k]->setText(texts[k]);
}

// BoxNumber counts from 1 and the array from 0, so box 6 is found at index 5; at() throws for a
// number outside the row.
QLineEdit* frmEnterResults::box(BallBox which) const
{
    return m_boxes.at(static_cast<std::size_t>(BoxNumber(which) - 1));
}

// The variable row must have been built with at least one box, since constFirst needs a list that
// is not empty.
QLineEdit* frmEnterResults::firstBox() const
{
    return m_lumoria ? box(BallBox::Ball1) : m_numberBoxes.constFirst();
}

// Builds the row once, for the needs of every era, so that a change of date merely shows or hides
// boxes. At least one era has to draw a number, because the width is divided by the count.
void frmEnterResults::buildNumberBoxes(QLabel* heading)
{
    Q_UNUSED(heading);
    int mains = 0, bonus = 0;
    // The two maxima are taken separately: eras of 6 + 0 and 5 + 1 numbers give 6 + 1 = 7 boxes,
    // although neither shows more than six.
    for (const RuleEra& era : m_eras.eras()) {
        mains = std::max(mains, era.rules.mainCount);
        bonus = std::max(bonus, era.rules.bonusCount);
    }
    // The boxes share the width of Lumoria's six, from the first box's left to the last one's right.
    const int count = mains + bonus;
    const int left = 3480, width = 7680 + 840 - 3480;
    // The width is 5040 twips: seven boxes get a step of 720 and are 600 wide after the margins of
    // 60 on each side. Eight get 630, which is why the fonts shrink above seven.
    const int step = width / count;
    const QFont ballFont = FormFont(QStringLiteral("Arial"), count > 7 ? 12 : 14, true);
    const QFont captionFont = FormFont(QStringLiteral("Tahoma"), count > 7 ? 7 : 8.25, true);
    for (int k = 0; k < count; ++k) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text%1").arg(k + 1));
        box->setAlignment(Qt::AlignCenter);
        box->setMaxLength(static_cast<int>(BallTextMaxLength));
        box->setFont(ballFont);
        box->setText(UnsetBallText());
        box->installEventFilter(this);
        PlaceTwips(box, left + k * step + 60, 960, step - 120, 480);
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("BallCaption%1").arg(k + 1));
        label->setFont(captionFont);
        label->setAlignment(Qt::AlignHCenter);
        label->setBuddy(box);
        PlaceTwips(label, left + k * step, 1560, step, 255);
        m_numberBoxes.append(box);
        m_numberLabels.append(label);
    }
    // Gives the new captions their names and hides the surplus; today is also the date the
    // constructor selects afterwards.
    showNumbersFor(m_services.clock.today());
}

// Shows the first boxes of the row and hides the rest. Names are set anew each time because the
// same box can stand for a main number in one era and a bonus number in another: index 5 is the
// sixth main of 6 + 0 but the bonus of 5 + 1.
void frmEnterResults::showNumbersFor(QDate date)
{
    const GameRules& rules = m_eras.rulesOn(date);
    m_numbersShown = rules.mainCount + rules.bonusCount;
    for (int k = 0; k < m_numberBoxes.size(); ++k) {
        const QString name = DrawingNumberName(rules, k);
        m_numberBoxes.at(k)->setVisible(k < m_numbersShown);
        m_numberLabels.at(k)->setVisible(k < m_numbersShown);
        m_numberBoxes.at(k)->setAccessibleName(name);
        m_numberLabels.at(k)->setText(name);
    }
}

// Stops at the boxes shown, so a text left in a hidden box never reaches EnterDrawing.
DrawingTexts frmEnterResults::numberTexts() const
{
    DrawingTexts texts;
    for (int k = 0; k < m_numbersShown; ++k)
        texts << m_numberBoxes.at(k)->text();
    return texts;
}

} // namespace lumo
