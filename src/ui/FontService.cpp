#include "ui/FontService.h"

#include "model/FaceTwins.h"

#include <QFontDatabase>
#include <QHash>
#include <QSet>

#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace mimosa::ui {

namespace {

struct FamilyName {
    QString name;
    QString lang;
};

// Qt lists a family carried by several foundries as "Name [foundry]"; the
// bare name selects it as well.
QString withoutFoundry(const QString& family) {
    const qsizetype bracket = family.indexOf(QLatin1String(" ["));
    return bracket > 0 && family.endsWith(QLatin1Char(']')) ? family.left(bracket) : family;
}

struct FontCatalog {
    QStringList families;               // shown to the user
    QHash<QString, QString> qtFamilyOf; // any family name, case-folded -> Qt's name

    FontCatalog() {
        // Qt registers each font under the family name of the current
        // locale; that is the name QFont matches exactly.
        QHash<QString, QString> qtKnown;
        for (const QString& f : QFontDatabase::families()) {
            const QString bare = withoutFoundry(f);
            qtKnown.insert(bare.toCaseFolded(), bare);
        }

        QSet<QString> shown;
        // The configuration Qt itself has loaded.
        if (FcInit()) {
            FcPattern* pattern = FcPatternCreate();
            FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, nullptr);
            if (FcFontSet* set = FcFontList(nullptr, pattern, objects)) {
                for (int i = 0; i < set->nfont; ++i)
                    addFont(set->fonts[i], qtKnown, shown);
                FcFontSetDestroy(set);
            }
            FcObjectSetDestroy(objects);
            FcPatternDestroy(pattern);
        }
        // Fonts Qt knows that fontconfig did not report (application fonts).
        for (auto it = qtKnown.cbegin(); it != qtKnown.cend(); ++it) {
            if (!qtFamilyOf.contains(it.key()) && !isGenericAlias(it.value())) {
                qtFamilyOf.insert(it.key(), it.value());
                if (!shown.contains(it.key())) {
                    shown.insert(it.key());
                    families << it.value();
                }
            }
        }
        std::sort(families.begin(), families.end(), [](const QString& a, const QString& b) {
            const int c = a.compare(b, Qt::CaseInsensitive);
            return c != 0 ? c < 0 : a < b;
        });
    }

    static bool isGenericAlias(const QString& f) {
        return f == QLatin1String("Sans Serif") || f == QLatin1String("Serif") ||
               f == QLatin1String("Monospace");
    }

    void addFont(FcPattern* font, const QHash<QString, QString>& qtKnown, QSet<QString>& shown) {
        QList<FamilyName> names;
        FcChar8* value = nullptr;
        for (int k = 0; FcPatternGetString(font, FC_FAMILY, k, &value) == FcResultMatch; ++k) {
            FamilyName n{QString::fromUtf8(reinterpret_cast<const char*>(value)), {}};
            if (FcPatternGetString(font, FC_FAMILYLANG, k, &value) == FcResultMatch)
                n.lang = QString::fromUtf8(reinterpret_cast<const char*>(value));
            if (!n.name.isEmpty())
                names << n;
        }
        if (names.isEmpty())
            return;

        // The name Qt matches this font by: the first of its names Qt lists.
        QString qtName;
        for (const FamilyName& n : names) {
            if (const auto it = qtKnown.constFind(n.name.toCaseFolded()); it != qtKnown.cend()) {
                qtName = it.value();
                break;
            }
        }
        if (qtName.isEmpty())
            qtName = names.first().name;

        QStringList display;
        for (const FamilyName& n : names) {
            const QString key = n.name.toCaseFolded();
            // A name Qt lists as a family of its own (a subfamily such as
            // "DejaVu Sans Condensed") keeps it; other names are aliases.
            const auto known = qtKnown.constFind(key);
            if (!qtFamilyOf.contains(key) || known != qtKnown.cend())
                qtFamilyOf.insert(key, known != qtKnown.cend() ? known.value() : qtName);
            if (n.lang.startsWith(QLatin1String("ja")) && display.isEmpty())
                display << n.name;
        }
        if (display.isEmpty()) {
            for (const FamilyName& n : names)
                if (qtKnown.contains(n.name.toCaseFolded()))
                    display << n.name;
        }
        if (display.isEmpty())
            display << names.first().name;
        for (const QString& d : display) {
            const QString key = d.toCaseFolded();
            if (!shown.contains(key)) {
                shown.insert(key);
                families << d;
            }
        }
    }
};

const FontCatalog& catalog() {
    static const FontCatalog c;
    return c;
}

} // namespace

QStringList InstalledFamilies() {
    return catalog().families;
}

QString ResolveFace(const QString& face) {
    const QString key = face.trimmed().toCaseFolded();
    if (key.isEmpty())
        return QString();
    return catalog().qtFamilyOf.value(key);
}

QString DrawnFamily(const QString& face) {
    const QString family = ResolveFace(face);
    if (!family.isEmpty())
        return family;
    const std::string_view twin = model::MetricTwinOf(face.trimmed().toStdString());
    return twin.empty() ? QString()
                        : ResolveFace(QString::fromUtf8(twin.data(), qsizetype(twin.size())));
}

QFont MakeFont(const QString& face, double pointSize, bool bold, bool italic) {
    const QString family = DrawnFamily(face);
    QFont font;
    font.setFamily(family.isEmpty() ? face : family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

} // namespace mimosa::ui
