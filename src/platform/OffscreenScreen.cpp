/*
 * Describes one screen of the given size in a temporary file and points Qt's offscreen platform at
 * it.
 */
#include "OffscreenScreen.h"

#include <QFile>

namespace platform {

OffscreenScreen::OffscreenScreen(int width, int height)
{
    const QString path = m_dir.filePath(QStringLiteral("screen.json"));
    QFile f(path);
    if (!m_dir.isValid() || !f.open(QIODevice::WriteOnly))
        return;
    f.write(QStringLiteral("{\"screens\": [{\"name\": \"screen\", \"x\": 0, \"y\": 0, \"width\": %1, \"height\": %2, "
                           "\"logicalDpi\": 96, \"dpr\": 1}]}")
                .arg(width)
                .arg(height)
                .toUtf8());
    f.close();
    // Qt reads this while the application object is built; the folder goes with this object, which
    // must outlive that moment.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(path));
    m_ok = true;
}

} // namespace platform
