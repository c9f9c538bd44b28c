/*
 * Registers substitute font files with the running GUI application and maps each designed family
 * name to the family those files actually register as. A static table lists candidate paths for
 * each family. registerFace adds the first existing file of each style, records the family in a
 * shared map with lowercase keys, and installs a QFont substitution when the names differ. A
 * property on the application object marks the work as done. Each public lookup calls
 * registerWithApplication first, and a new application object triggers a fresh registration.
 */
#include "core/report/design_fonts.h"

#include <QGuiApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QVariant>

namespace nexor::report {

namespace {

struct DesignedFace {
    QString designedFamily;
    QStringList files;  // the first one installed of each style is registered
};

// Each style lists where Debian puts it, newest package first.
QStringList styles(const QStringList &folders, const QStringList &fileNames) {
    // Paths are ordered style by style, each style tried in every folder in turn: two folders and
    // four files give eight paths, with liberation2's Regular first and liberation's Regular
    // second.
    QStringList paths;
    for (const QString &name : fileNames)
        for (const QString &folder : folders) paths << folder + u'/' + name;
    return paths;
}

const QList<DesignedFace> &designedFaces() {
    static const QStringList liberation{QStringLiteral("/usr/share/fonts/truetype/liberation2"),
                                        QStringLiteral("/usr/share/fonts/truetype/liberation")};
    static const QList<DesignedFace> faces{
        {QStringLiteral("Arial"),
         styles(liberation, {QStringLiteral("LiberationSans-Regular.ttf"), QStringLiteral("LiberationSans-Bold.ttf"),
                             QStringLiteral("LiberationSans-Italic.ttf"), QStringLiteral("LiberationSans-BoldItalic.ttf")})},
        {QStringLiteral("Times New Roman"),
         styles(liberation, {QStringLiteral("LiberationSerif-Regular.ttf"), QStringLiteral("LiberationSerif-Bold.ttf"),
                             QStringLiteral("LiberationSerif-Italic.ttf"), QStringLiteral("LiberationSerif-BoldItalic.ttf")})},
        {QStringLiteral("Courier New"),
         styles(liberation, {QStringLiteral("LiberationMono-Regular.ttf"), QStringLiteral("LiberationMono-Bold.ttf"),
                             QStringLiteral("LiberationMono-Italic.ttf"), QStringLiteral("LiberationMono-BoldItalic.ttf")})},
        {QStringLiteral("Tahoma"), styles({QStringLiteral("/usr/share/wine/fonts")},
                                          {QStringLiteral("tahoma.ttf"), QStringLiteral("tahomabd.ttf")})},
    };
    return faces;
}

// The registered face of each designed family, for the application that registered them.
QHash<QString, QString> &registeredFaces() {
    static QHash<QString, QString> faces;
    return faces;
}

// A dynamic property lives on one application object, so a new QGuiApplication starts without it.
const char kRegisteredProperty[] = "nexorDesignFontsRegistered";

void registerFace(const DesignedFace &face) {
    QString family;
    QStringList registeredStyles;
    for (const QString &path : face.files) {
        const QString style = QFileInfo(path).fileName();
        // Skips a style already registered from an earlier folder, which is how the first
        // installed copy wins. The style key is the bare file name.
        if (registeredStyles.contains(style) || !QFileInfo::exists(path)) continue;
        const int id = QFontDatabase::addApplicationFont(path);
        // A negative id means Qt refused the file; a later folder's copy of the same style may
        // still register.
        if (id < 0) continue;
        registeredStyles << style;
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        // Only the family reported by the first file that registers is kept.
        if (family.isEmpty() && !families.isEmpty()) family = families.first();
    }
    // With no file registered the designed name stays unmapped, so faceFor returns it unchanged
    // and isInstalled reports false.
    if (family.isEmpty()) return;
    registeredFaces().insert(face.designedFamily.toLower(), family);
    // A substitution is added only when the registered family differs from the designed one, e.g.
    // when the Arial files register under another family name.
    if (family.compare(face.designedFamily, Qt::CaseInsensitive) != 0)
        QFont::insertSubstitution(face.designedFamily, family);
}

} // namespace

void DesignFonts::registerWithApplication() {
    // Fonts need a GUI application. They belong to one application object; a later one
    // registers them again.
    auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    // Without a QGuiApplication nothing is registered, and lookups fall back to the designed
    // names.
    if (!application || application->property(kRegisteredProperty).toBool()) return;
    // Drops mappings made for a previous application object before filling the map for this one.
    registeredFaces().clear();
    for (const DesignedFace &face : designedFaces()) registerFace(face);
    application->setProperty(kRegisteredProperty, true);
}

QString DesignFonts::faceFor(const QString &designedFamily) {
    registerWithApplication();
    // Keys are lowercased on insert and on lookup, so "arial" and "Arial" resolve alike; an
    // unknown family returns itself.
    return registeredFaces().value(designedFamily.toLower(), designedFamily);
}

bool DesignFonts::isInstalled(const QString &designedFamily) {
    registerWithApplication();
    return registeredFaces().contains(designedFamily.toLower());
}

QFont DesignFonts::resolved(QFont font) {
    font.setFamily(faceFor(font.family()));
    font.setKerning(false);
    return font;
}

} // namespace nexor::report
