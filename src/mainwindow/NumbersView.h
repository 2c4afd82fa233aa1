#pragma once

#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace lumo {

// One row of the main window's lists: the number, its times drawn ("Won") and
// its last-drawn text.
struct ListRow
{
    QString number;
    QString won;
    QString lastDate;
    friend bool operator==(const ListRow&, const ListRow&) = default;
};

// What a view puts on the main window: captions (nullopt = left as they are),
// the six ball numbers and the rows of both lists.
struct NumbersView
{
    std::optional<QString> heading;     // over the balls
    std::optional<QString> listCaption; // over the lists
    std::optional<QString> gameCount;   // under the lists
    int gameCountIndent = 0;            // gameCount starts that many blanks' width in
    std::array<QString, 6> balls;
    QList<ListRow> mainRows;
    QList<ListRow> bonusRows;
    friend bool operator==(const NumbersView&, const NumbersView&) = default;
};

} // namespace lumo
