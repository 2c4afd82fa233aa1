#pragma once

#include "domain/DrawingChecks.h"

#include <QString>
#include <cstddef>

namespace lumo::test {

// The six box texts, Ball1 .. Ball5 and the Lumo Ball, as typed.
inline BallTexts Texts(const char* b1, const char* b2, const char* b3, const char* b4, const char* b5,
                       const char* b6)
{
    return {QString::fromUtf8(b1), QString::fromUtf8(b2), QString::fromUtf8(b3),
            QString::fromUtf8(b4), QString::fromUtf8(b5), QString::fromUtf8(b6)};
}

// A valid set of boxes with box (1 .. 6) replaced by text.
inline BallTexts ValidWith(int box, const char* text)
{
    BallTexts texts = Texts("7", "12", "23", "34", "45", "9");
    texts[static_cast<std::size_t>(box - 1)] = QString::fromUtf8(text);
    return texts;
}

} // namespace lumo::test
