#pragma once

#include <QFont>

namespace nexor::report {

// Reports are designed in "Arial", "Times New Roman", "Courier New" and "Tahoma". They are
// drawn with free faces of the same widths that scripts/setup.sh installs (Liberation Sans,
// Serif and Mono; Wine's Tahoma), registered with the application, so that a listing lays
// out the same on every machine whatever fontconfig would pick for the designed name.
class DesignFonts {
public:
    // Registers the installed faces with the running application and resolves the designed
    // names to them for every font the application asks for. Safe to call more than once.
    static void registerWithApplication();

    // The font as reports draw it: the designed family replaced by its registered face,
    // without kerning, so that a line's width is the sum of its glyphs' widths.
    static QFont resolved(QFont font);

    // The face that draws a designed family; the family itself when it has none installed.
    static QString faceFor(const QString &designedFamily);
    static bool isInstalled(const QString &designedFamily);
};

} // namespace nexor::report
