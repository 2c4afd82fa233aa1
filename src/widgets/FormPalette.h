#pragma once

#include <QPalette>

namespace lumo {

// A dark palette for the Fusion style, for desktops that ask for dark colours.
QPalette DarkFusionPalette();

// True when the palette's window background is dark, so text drawn straight on
// it must be light.
bool IsDarkPalette(const QPalette& palette);

// Whether to put the dark palette on: the Fusion style is in use (chosen with
// -style fusion or QT_STYLE_OVERRIDE), the desktop asks for a dark theme the
// way GTK desktops do (GTK_THEME such as "Adwaita:dark"), and the palette the
// platform gave is not dark already.
bool WantsDarkFusionPalette(const QString& styleName, const QString& gtkTheme, const QPalette& current);

} // namespace lumo
