#pragma once

#include <QString>

class QFrame;
class QLabel;

namespace lumo {

// Where the name, logo, icon, version and maker's notice stand inside the frame
// of the splash and About windows (twips, relative to the frame).
struct BrandPanelLayout
{
    struct Box
    {
        int left, top, width, height;
    };
    Box logo, name, product, icon, appName, version, notice1, notice2;
};

// Fills frame with the product's name, logo, icon, title and version text and
// the maker's notice. Returns the version label.
QLabel* BuildBrandPanel(QFrame* frame, const BrandPanelLayout& layout, const QString& versionText);

QString ApplicationTitle(); // "Lumoria", as every message box is titled
QString ShortVersionText(); // "Version 2.1"
QString AboutVersionText(); // "Version 2.1g"

} // namespace lumo
