/*
 * Gathers the choices for printing a ticket set and hands them on to be painted or saved. The
 * controls hold the state: request() reads them afresh into a PlaySlipsRequest each time, so no
 * second copy has to be kept in step. refreshSummary() uses that request to show below the form
 * either what stops it or how many slips and pages it makes. Printing and saving both pass through
 * checkedRequest() first, so neither the print dialog nor the file chooser opens for a request
 * that has a problem.
 */
#include "PlaySlipsDialog.h"

#include "domain/DateText.h"
#include "domain/GameRules.h"
#include "store/OutputTarget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace lumo {

namespace {

} // namespace

PlaySlipsDialog::PlaySlipsDialog(QList<Pick> tickets, Services services, FileDialogService& fileDialogs,
                                 QWidget* parent)
    : PlaySlipsDialog(GameRules::Lumoria(), std::move(tickets), services, fileDialogs, parent)
{
}

// m_services is built from m_messages, so m_messages has to stay declared before it in the class:
// members are initialized in declaration order, not in the order written here. The body reads
// m_rules because the rules parameter has been moved from by then.
PlaySlipsDialog::PlaySlipsDialog(GameRules rules, QList<Pick> tickets, Services services,
                                 FileDialogService& fileDialogs, QWidget* parent)
    : QDialog(parent), m_rules(std::move(rules)), m_tickets(std::move(tickets)),
      m_messages(services.messages, this), m_services(WithMessages(services, m_messages)),
      m_fileDialogs(fileDialogs, this)
{
    setObjectName(QStringLiteral("frmPlaySlips"));
    setWindowTitle(QStringLiteral("Print Slips"));

    m_mode = new QComboBox(this);
    m_mode->setObjectName(QStringLiteral("SlipMode"));
    // Each item carries its SlipMode as data, and request() reads that data and not the index, so
    // items can be reordered without changing what they select.
    m_mode->addItem(QStringLiteral("Play slips, five tickets to a slip"), static_cast<int>(SlipMode::Slips));
    m_mode->addItem(QStringLiteral("Plain list, one line per ticket"), static_cast<int>(SlipMode::PlainList));
    m_label = new QLineEdit(this);
    m_label->setObjectName(QStringLiteral("SlipLabel"));
    m_label->setMaxLength(80);
    m_label->setPlaceholderText(QStringLiteral("such as a syndicate's name"));
    m_dates = new QCheckBox(QStringLiteral("Print the &drawing dates"), this);
    m_dates->setObjectName(QStringLiteral("SlipDates"));
    m_dates->setChecked(true);
    // Written with ShortDateText because request() reads the text back with TypedDate; the
    // proposed date is a drawing day of the game at hand.
    m_firstDate = new QLineEdit(ShortDateText(m_rules.nextDrawingDay(services.clock.today())), this);
    m_firstDate->setObjectName(QStringLiteral("FirstDrawing"));
    m_firstDate->setPlaceholderText(ShortDateFormat());
    m_firstDate->setAccessibleName(QStringLiteral("The first drawing's date"));
    m_drawings = new QSpinBox(this);
    m_drawings->setObjectName(QStringLiteral("Drawings"));
    m_drawings->setRange(1, MaxSlipDrawings);
    m_drawings->setValue(1);
    m_paper = new QComboBox(this);
    m_paper->setObjectName(QStringLiteral("PaperSize"));
    m_paper->addItem(QStringLiteral("Letter"), static_cast<int>(QPageSize::Letter));
    m_paper->addItem(QStringLiteral("A4"), static_cast<int>(QPageSize::A4));
    // Letter, at index 0, stays selected only under the US measurement system; the other systems,
    // the UK's imperial one included, start with A4.
    if (QLocale::system().measurementSystem() != QLocale::ImperialUSSystem)
        m_paper->setCurrentIndex(1);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Layout:"), m_mode);
    form->addRow(QStringLiteral("La&bel:"), m_label);
    form->addRow(QString(), m_dates);
    form->addRow(QStringLiteral("&First drawing:"), m_firstDate);
    form->addRow(QStringLiteral("&Number of drawings:"), m_drawings);
    form->addRow(QStringLiteral("P&aper:"), m_paper);

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("SlipsSummary"));
    m_summary->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(this);
    // An action role neither accepts nor rejects the dialog, so it stays open after printing or
    // saving and the same tickets can be put out again in another form.
    auto* printButton = buttons->addButton(QStringLiteral("&Print…"), QDialogButtonBox::ActionRole);
    printButton->setObjectName(QStringLiteral("PrintSlipsNow"));
    auto* saveButton = buttons->addButton(QStringLiteral("&Save as PDF…"), QDialogButtonBox::ActionRole);
    saveButton->setObjectName(QStringLiteral("SaveSlipsPdf"));
    auto* closeButton = buttons->addButton(QDialogButtonBox::Close);
    closeButton->setObjectName(QStringLiteral("CloseSlips"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_summary);
    layout->addWidget(buttons);

    connect(printButton, &QPushButton::clicked, this, &PlaySlipsDialog::print);
    connect(saveButton, &QPushButton::clicked, this, &PlaySlipsDialog::savePdf);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The two date fields count only while the box is ticked: request() leaves both out otherwise,
    // so they are disabled to show it.
    connect(m_dates, &QCheckBox::toggled, this, [this](bool on) {
        m_firstDate->setEnabled(on);
        m_drawings->setEnabled(on);
        refreshSummary();
    });
    connect(m_mode, &QComboBox::currentIndexChanged, this, &PlaySlipsDialog::refreshSummary);
    connect(m_paper, &QComboBox::currentIndexChanged, this, &PlaySlipsDialog::refreshSummary);
    connect(m_firstDate, &QLineEdit::textChanged, this, &PlaySlipsDialog::refreshSummary);
    // The starting values were set before the signals were connected, so the first summary has to
    // be asked for.
    refreshSummary();
}

// An invalid firstDate unticks the dates and leaves the typed date as it was, ready if the user
// ticks the box again. The number of drawings is clamped to the spin box's range: 0 becomes 1 and
// 300 becomes 104.
void PlaySlipsDialog::setPlay(const QString& label, QDate firstDate, int drawings)
{
    m_label->setText(label);
    m_dates->setChecked(firstDate.isValid());
    if (firstDate.isValid())
        m_firstDate->setText(ShortDateText(firstDate));
    m_drawings->setValue(std::clamp(drawings, 1, MaxSlipDrawings));
    refreshSummary();
}

// With the dates unticked, firstDate stays null and drawings 0, which is how a request asks for
// slips without dates. A typed text that is no date gives a null firstDate too; requestProblem()
// tells the two apart by the check box.
PlaySlipsRequest PlaySlipsDialog::request() const
{
    PlaySlipsRequest request;
    request.rules = m_rules;
    request.tickets = m_tickets;
    request.mode = static_cast<SlipMode>(m_mode->currentData().toInt());
    request.label = m_label->text().trimmed();
    if (m_dates->isChecked()) {
        request.firstDate = TypedDate(m_firstDate->text());
        request.drawings = m_drawings->value();
    }
    return request;
}

QPageSize PlaySlipsDialog::pageSize() const
{
    return QPageSize(static_cast<QPageSize::PageSizeId>(m_paper->currentData().toInt()));
}

QString PlaySlipsDialog::requestProblem() const
{
    const PlaySlipsRequest wanted = request();
    // Without a date the request would print slips without dates.
    if (m_dates->isChecked() && !wanted.firstDate.isValid())
        return TypedDrawingDateProblem(m_firstDate->text(), m_rules);
    return PlaySlipsProblem(wanted);
}

void PlaySlipsDialog::refreshSummary()
{
    const PlaySlipsRequest wanted = request();
    if (const QString problem = requestProblem(); !problem.isEmpty()) {
        m_summary->setText(problem);
        return;
    }
    // LayOutPlaySlips needs a request without a problem, so this must stay below the early return
    // above. The pages are counted from a real layout for the chosen paper, not estimated.
    const auto pages = LayOutPlaySlips(wanted, pageSize()).pages.size();
    const auto tickets = wanted.tickets.size();
    const QString ticketText =
        tickets == 1 ? QStringLiteral("1 ticket") : QStringLiteral("%1 tickets").arg(tickets);
    const QString pageText = pages == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(pages);
    if (wanted.mode == SlipMode::Slips) {
        // Rounds up, so that a partly filled slip counts: 11 tickets give (11 + 4) / 5 = 3 slips,
        // and 10 give 14 / 5 = 2.
        const auto slips = (tickets + TicketsPerSlip - 1) / TicketsPerSlip;
        m_summary->setText(QStringLiteral("%1 on %2 %3, %4.")
                               .arg(ticketText)
                               .arg(slips)
                               .arg(slips == 1 ? QStringLiteral("slip") : QStringLiteral("slips"), pageText));
    } else {
        m_summary->setText(QStringLiteral("%1 on %2.").arg(ticketText, pageText));
    }
}

std::optional<PlaySlipsRequest> PlaySlipsDialog::checkedRequest()
{
    const PlaySlipsRequest wanted = request();
    if (const QString problem = requestProblem(); !problem.isEmpty()) {
        m_services.messages.inform(problem, MessageService::Icon::Warning);
        // Only a date that could not be read takes the user back to its field, with the text
        // selected for retyping. Other problems, such as a date that is no drawing day, are told
        // without moving the focus.
        if (!wanted.firstDate.isValid() && m_dates->isChecked()) {
            m_firstDate->setFocus();
            m_firstDate->selectAll();
        }
        return std::nullopt;
    }
    return wanted;
}

void PlaySlipsDialog::print()
{
    const auto wanted = checkedRequest();
    if (!wanted)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Play Slips"));
    // Set before the print dialog so that it starts from the paper chosen here. If the user
    // changes the paper there, the slips follow, since RenderPlaySlips lays them out for the
    // device's own page size.
    printer.setPageSize(pageSize());
    if (!m_services.printer.choosePrinter(printer, QStringLiteral("Print Slips"), this))
        return;
    // Printing to a file writes it as any output does.
    if (const QString file = printer.outputFileName(); !file.isEmpty()) {
        if (const Status refused = CheckOutputTarget(file); !refused) {
            m_services.messages.inform(refused.error(), MessageService::Icon::Warning);
            return;
        }
    }
    const Status printed = RenderPlaySlips(*wanted, &printer);
    // Painting can succeed while the printer itself ends in an error state, so both are looked at.
    // printed.error() is read only when printed holds a failure.
    if (!printed || printer.printerState() == QPrinter::Error) {
        m_services.messages.inform(
            QStringLiteral("The play slips could not be printed: %1")
                .arg(printed ? QStringLiteral("the printer reported an error.") : printed.error()),
            MessageService::Icon::Warning);
    }
}

void PlaySlipsDialog::savePdf()
{
    const auto wanted = checkedRequest();
    if (!wanted)
        return;
    const QString path = m_fileDialogs.saveFileName(QStringLiteral("Save Play Slips as PDF"),
                                                    QDir::home().filePath(QStringLiteral("Play slips.pdf")),
                                                    QStringLiteral("PDF documents (*.pdf)"));
    // An empty path means that the chooser was cancelled, so nothing is reported.
    if (path.isEmpty())
        return;
    const auto pages = SavePlaySlipsPdf(*wanted, pageSize(), path);
    if (!pages) {
        m_services.messages.inform(pages.error(), MessageService::Icon::Warning);
        return;
    }
    // Both values go in with one arg call: a path that happens to contain "%2" is then not taken
    // for the second place marker.
    m_services.messages.inform(
        QStringLiteral("The play slips were saved as \"%1\" (%2).")
            .arg(QDir::toNativeSeparators(path),
                 *pages == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(*pages)),
        MessageService::Icon::Information);
}

} // namespace lumo
