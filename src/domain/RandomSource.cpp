/*
 * Seeds the generator and maps its fractions to whole numbers.
 */
#include "RandomSource.h"

#include <QDateTime>

namespace lumo {

void RandomSource::seedFromClock()
{
    seed(static_cast<quint64>(QDateTime::currentMSecsSinceEpoch()) ^
         (static_cast<quint64>(std::random_device{}()) << 32));
}

int RandomBetween(int low, int high, RandomSource& random)
{
    Q_ASSERT(low <= high);
    // Truncating before low is added keeps negative ranges even.
    return static_cast<int>((high - low + 1) * random.next()) + low;
}

} // namespace lumo
