/*
 * Builds the labels that show the program's name, pictures, version and notices inside a frame,
 * and makes the version strings they can carry. BuildBrandPanel adds eight labels as children of
 * the frame, each at a box given in twips, with one helper for text and one for pictures. Both
 * version strings come from the same parse of LUMORIA_VERSION, so the short text and the About
 * text cannot disagree.
 */
#include "BrandPanel.h"

#include "widgets/FormLayout.h"

#include <QApplication>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QVersionNumber>

namespace lumo {

namespace {

QVersionNumber ApplicationVersion()
{
    return QVersionNumber::fromString(QStringLiteral(LUMORIA_VERSION));
}

QLabel* AddLabel(QFrame* frame, const char* name, const QString& text, const QFont& font,
                 const BrandPanelLayout::Box& box, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* label = new QLabel(text, frame);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    label->setAlignment(alignment);
    PlaceTwips(label, box.left, box.top, box.width, box.height);
    return label;
}

QLabel* AddPicture(QFrame* frame, const char* name, const QString& resource, const BrandPanelLayout::Box& box)
{
    auto* picture = new QLabel(frame);
    picture->setObjectName(QLatin1String(name));
    picture->setAlignment(Qt::AlignCenter);
    PlaceTwips(picture, box.left, box.top, box.width, box.height);
    // The picture is rendered at the label's own size, so the label has to be placed before this
    // line runs.
    picture->setPixmap(QIcon(resource).pixmap(picture->size()));
    return picture;
}

} // namespace

QString ApplicationTitle()
{
    return QStringLiteral("Lumoria");
}

QString ShortVersionText()
{
    // Only the first two parts are shown: "2.1.4" gives "Version 2.1". Text without a leading
    // number parses to a null version, whose parts read as 0.
    const QVersionNumber version = ApplicationVersion();
    return QStringLiteral("Version %1.%2").arg(version.majorVersion()).arg(version.minorVersion());
}

QString AboutVersionText()
{
    return ShortVersionText() + QLatin1Char('g');
}

QLabel* BuildBrandPanel(QFrame* frame, const BrandPanelLayout& layout, const QString& versionText)
{
    const QFont title = FormFont(QStringLiteral("Verdana Ref"), 18, true);
    AddPicture(frame, "imgLogo", QStringLiteral(":/lumoria/splash.svg"), layout.logo)
        ->setAccessibleName(QStringLiteral("Lumoria logo"));
    AddLabel(frame, "Label2", QStringLiteral("Lumoria"), title, layout.name);
    AddLabel(frame, "lblWarning", QStringLiteral("Quorvex"), title, layout.product,
             Qt::AlignRight | Qt::AlignVCenter);
    QLabel* icon = AddPicture(frame, "Image1", QStringLiteral(":/lumoria/lumoria.svg"), layout.icon);
    icon->setAccessibleName(QStringLiteral("Lumoria"));
    AddLabel(frame, "lblAppName", ApplicationTitle(), FormFont(QStringLiteral("Arial"), 9.75, true),
             layout.appName);
    QLabel* version = AddLabel(frame, "lblVersion", versionText, FormFont(QStringLiteral("Arial"), 9, true),
                               layout.version);
    // The layout's box still fixes the top left corner, but its width and height are replaced
    // here. Changing the text later needs another adjustSize.
    version->adjustSize(); // sizes itself to its text
    const QFont notice = FormFont(QStringLiteral("Arial"), 8.25);
    AddLabel(frame, "lblNotice1", QStringLiteral("Lumoria, for players of the game"), notice, layout.notice1);
    AddLabel(frame, "lblNotice2", QStringLiteral("\u00A9 2026 The Lumoria Project"), notice, layout.notice2);
    return version;
}

} // namespace lumo
