#include "PrintFonts.h"

#include <QFont>
#include <QFontDatabase>

namespace PrintFonts {

namespace {
struct Substitute {
    const char* name;
    const char* with;
};
constexpr Substitute kSubstitutes[] = {
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
};
} // namespace

void useMetricCompatibleFonts()
{
    // The static's initialiser runs once, even when several threads call together.
    static const bool done = [] {
        for (const Substitute& s : kSubstitutes)
            QFont::insertSubstitution(QLatin1String(s.name), QLatin1String(s.with));
        return true;
    }();
    (void)done;
}

QStringList families()
{
    useMetricCompatibleFonts();
    QStringList list = QFontDatabase::families();
    for (const Substitute& s : kSubstitutes)
        if (!list.contains(QLatin1String(s.name), Qt::CaseInsensitive) &&
            list.contains(QLatin1String(s.with), Qt::CaseInsensitive))
            list << QLatin1String(s.name);
    list.sort(Qt::CaseInsensitive);
    list.removeDuplicates();
    return list;
}

} // namespace PrintFonts
