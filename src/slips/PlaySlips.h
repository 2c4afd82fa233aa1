#pragma once

#include "domain/Expected.h"
#include "domain/GameRules.h"
#include "domain/Ticket.h"

#include <QDate>
#include <QList>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <array>

class QPagedPaintDevice;

namespace lumo {

// Play slips: a ticket set laid out to be copied at a counter, five tickets
// (rows A to E) to a slip with the drawing dates and a label on every slip, or
// as a plain list of one line per ticket. The layout is a value in points
// (1/72 inch) measured from the top left of the page, so that tests check it
// without painting; RenderPlaySlips paints it on any paged device.

enum class SlipMode
{
    Slips,    // five tickets to a slip, the numbers in circles
    PlainList // one line per ticket: its number, its mains and its bonus numbers (Lumoria's Lumo Ball)
};

inline constexpr int TicketsPerSlip = 5;
// A ticket without a Lumo Ball (bonus 0, as a ticket file may hold it) is
// printed with "any" where the Lumo Ball goes: the player leaves that choice
// to the counter's quick pick or marks one at will.
inline constexpr int NoLumoBall = 0;
// The most drawings one set of slips is played for.
inline constexpr int MaxSlipDrawings = 104;
// The margin of a PDF page, in points (half an inch).
inline constexpr double DefaultSlipMargin = 36;

struct PlaySlipsRequest
{
    QList<Pick> tickets;
    // The first drawing played and how many drawings from it on (the game's
    // drawing days); no date: the slips show no dates.
    QDate firstDate;
    int drawings = 0;
    QString label; // a syndicate's name; may be empty
    SlipMode mode = SlipMode::Slips;
    // The game the tickets are of: its main numbers, and a box for each bonus
    // number its tickets pick (none for a bonus from the main drum).
    GameRules rules;
};

// Why a request cannot be printed (no tickets, a ticket that is none, a first
// date that is no drawing day, a number of drawings out of range); empty when
// it can.
QString PlaySlipsProblem(const PlaySlipsRequest& request);

// The drawing day of rules count drawings after first (first itself for 1):
// the last drawing played. first must be a drawing day and drawings at least 1.
QDate LastDrawingPlayed(QDate first, int drawings, const GameRules& rules = GameRules::Lumoria());
// The drawing dates as printed on a slip, such as "Tue 15 Dec 2026 to Fri 8 Jan
// 2027: 8 drawings"; empty without a first date.
QString DrawingDatesText(const PlaySlipsRequest& request);

// A text in a box: painted inside rect (clipped to it), in pointSize points.
struct SlipText
{
    QRectF rect;
    QString text;
    double pointSize = 10;
    bool bold = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

// One ticket on a slip: its row letter and a circle for each number, the
// numbers in them.
struct SlipRow
{
    int ticket = -1; // index in the request's tickets
    SlipText letter;
    QList<SlipText> mains;
    QList<SlipText> bonus; // Lumoria's Lumo Ball; "any" for a ticket without its bonus numbers
};

struct Slip
{
    QRectF rect;
    QList<SlipText> heading; // the label, the slip's number, the drawing dates, the column captions
    QList<SlipRow> rows;     // up to five; the last slip may hold fewer
};

// One line of the plain list: the ticket's number, its mains and its bonus numbers.
struct ListLine
{
    int ticket = -1;
    QRectF rect;
    QList<SlipText> cells;
};

struct SlipsPage
{
    QList<SlipText> heading; // the list's heading (plain list only)
    QList<Slip> slips;
    QList<ListLine> lines;
    SlipText footer; // "Page n of m"
};

struct PlaySlipsLayout
{
    QRectF page;             // the whole sheet
    QRectF printable;        // inside the margins: everything is laid out in it
    double ballDiameter = 0; // of the circles on a slip
    QList<SlipsPage> pages;
};

// The layout on a page of pageSize (portrait) with margins of marginPoints on
// every side. The request must have no problem (PlaySlipsProblem).
PlaySlipsLayout LayOutPlaySlips(const PlaySlipsRequest& request, const QPageSize& pageSize,
                                double marginPoints = DefaultSlipMargin);
// As above, inside printable (in points on a page of pageRect), as a printer's
// page layout gives it.
PlaySlipsLayout LayOutPlaySlips(const PlaySlipsRequest& request, const QRectF& pageRect,
                                const QRectF& printable);

// Paints the slips on device, laid out for its page size and margins. False
// (with why) when the request has a problem or the device cannot be painted on.
Status RenderPlaySlips(const PlaySlipsRequest& request, QPagedPaintDevice* device);

// Why a PDF must not be written at path: it is a folder, or it is named as the
// history file or its backup (the program finds the history by its name without
// regard to case, so a PDF of that name could be taken for it); empty when it may be.
QString SlipsTargetProblem(const QString& path);

// Writes the slips as a PDF of pageSize at path, replacing a file there only
// once the whole PDF is written, and never one that SlipsTargetProblem or
// CheckOutputTarget refuses. The number of pages, or why nothing was written.
Expected<int> SavePlaySlipsPdf(const PlaySlipsRequest& request, const QPageSize& pageSize,
                               const QString& path);

} // namespace lumo
