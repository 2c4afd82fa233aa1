// render_icon: draws an SVG picture into square PNG files, one per size.
//
//   render_icon <picture.svg> <output folder> <size>...
//
// Writes <output folder>/<size>x<size>.png for every size, the picture scaled
// to fill the square with a transparent background. The desktop's icon theme
// wants bitmaps beside the scalable icon; they are drawn from the same SVG at
// build time so that the two never disagree.
//
// Fails (exit 1) when the picture cannot be read, a size is not a number from
// 16 to 1024, a file cannot be written, or a drawing comes out fully
// transparent, so that a broken picture stops the build instead of installing
// empty icons.

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

namespace {

QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

bool HasVisiblePixel(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    // Shapes and gradients only: no fonts, so no window system is needed.
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() < 3) {
        err() << "Usage: render_icon <picture.svg> <output folder> <size>..." << Qt::endl;
        return 1;
    }
    QSvgRenderer renderer(arguments.at(0));
    if (!renderer.isValid()) {
        err() << "Cannot read the picture " << arguments.at(0) << Qt::endl;
        return 1;
    }
    const QDir folder(arguments.at(1));
    if (!folder.mkpath(QStringLiteral("."))) {
        err() << "Cannot create the folder " << arguments.at(1) << Qt::endl;
        return 1;
    }
    for (const QString& sizeText : arguments.mid(2)) {
        bool ok = false;
        const int size = sizeText.toInt(&ok);
        if (!ok || size < 16 || size > 1024) {
            err() << "Not an icon size from 16 to 1024: " << sizeText << Qt::endl;
            return 1;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            renderer.render(&painter, QRectF(0, 0, size, size));
        }
        if (!HasVisiblePixel(image)) {
            err() << "The picture drew nothing at " << size << " pixels" << Qt::endl;
            return 1;
        }
        const QString file = folder.filePath(QStringLiteral("%1x%1.png").arg(size));
        if (!image.save(file, "PNG")) {
            err() << "Cannot write " << file << Qt::endl;
            return 1;
        }
    }
    return 0;
}
