#pragma once

#include <QString>

namespace lumo::assets {

// Resource paths of the pictures compiled into the program (assets.qrc).
QString logoPath();       // main window logo, drawn for 80 x 48 pixels
QString splashLogoPath(); // splash and About logo, drawn for 81 x 79 pixels
QString iconPath();       // application icon, square

// File name of the help page that lies beside the executables.
QString helpPageName();

} // namespace lumo::assets
