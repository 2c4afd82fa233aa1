/*
 * Builds a dark palette and decides whether it is needed. The decision compares the style and
 * theme names without regard to case and then tests the current palette, so once the dark palette
 * is in force the answer is no.
 */
#include "FormPalette.h"

namespace lumo {

QPalette DarkFusionPalette()
{
    const QColor window(53, 53, 53);
    const QColor base(35, 35, 35);
    const QColor text(230, 230, 230);
    const QColor dimmed(127, 127, 127);
    const QColor highlight(42, 130, 218);

    QPalette palette;
    // Setting a role without a group sets it for the active, inactive and disabled groups alike,
    // so the disabled overrides further down have to come last.
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, dimmed);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::red);
    palette.setColor(QPalette::Light, QColor(80, 80, 80));
    palette.setColor(QPalette::Midlight, QColor(66, 66, 66));
    palette.setColor(QPalette::Mid, QColor(40, 40, 40));
    palette.setColor(QPalette::Dark, QColor(25, 25, 25));
    palette.setColor(QPalette::Shadow, QColor(10, 10, 10));
    palette.setColor(QPalette::Link, highlight.lighter(130));
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, dimmed);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(80, 80, 80));
    return palette;
}

bool IsDarkPalette(const QPalette& palette)
{
    // Lightness runs from 0 to 255 and 128 splits it: the window grey of 53 above counts as dark,
    // a white window at 255 does not.
    return palette.color(QPalette::Window).lightness() < 128;
}

bool WantsDarkFusionPalette(const QString& styleName, const QString& gtkTheme, const QPalette& current)
{
    return styleName.compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0 &&
           gtkTheme.endsWith(QLatin1String(":dark"), Qt::CaseInsensitive) && !IsDarkPalette(current);
}

} // namespace lumo
