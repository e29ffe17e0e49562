#include "platform/pictures.h"

#include <QImageReader>

namespace pentarix::platform {

QPixmap picture(const QString& name) {
    // Named as the PNG it is: Qt reads it itself and never loads every image
    // plugin to ask which one knows it, which would lengthen the start.
    QImageReader reader(QStringLiteral(":/pictures/%1.png").arg(name), QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

} // namespace pentarix::platform
