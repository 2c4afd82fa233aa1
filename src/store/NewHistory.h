#pragma once

#include "domain/Expected.h"
#include "domain/GameEras.h"

#include <QString>

namespace lumo {

// Makes an empty history file at path for a game whose rules are era's from
// its first date on: table GameData with GameDate, Ball1 .. BallK and the bonus
// columns (LumoBall for the first, Bonus2 for a second), and table GameRules
// holding the era (FirstDate, Game as its rules text such as "6/49+1same",
// Days, GameName, BonusName). A history of Lumoria's rules from every date is
// Lumoria's own file, without rules of its own. Refuses, writing nothing, when
// path names an existing file or the rules are not sound; a failure leaves no
// file behind.
Status createHistoryFile(const QString& path, const RuleEra& era);

} // namespace lumo
