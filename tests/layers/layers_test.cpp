// The layers of the source tree, checked on every include: the support
// library (hbQDSupport/, its core helpers and statement builder included)
// under common/, common/
// under the programs, the main program's shell under its feature folders,
// and no program reaching into another's folder.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace {

// The headers through which one feature folder of the main program reaches
// another: slots the program's start fills, nothing else.
const QSet<QString> DeclaredHooks{
    QStringLiteral("app/contacts/ContactSends.h"),
    QStringLiteral("app/contacts/ContactListing.h"),
    QStringLiteral("app/campaigns/CampaignSends.h"),
    QStringLiteral("app/import/ImportHooks.h"),
    QStringLiteral("app/contacts/ContactMessages.h"),
};

// Feature folders built on another one, each pair one way only: the data
// sources feed the import's preview and commit, the import never names a source.
const QSet<std::pair<QString, QString>> FeatureFoundations{
    {QStringLiteral("sources"), QStringLiteral("import")},
};

// The folders whose code is checked, and the programs' own folders.
const QStringList CheckedFolders{QStringLiteral("hbQDSupport"), QStringLiteral("common"),
                                 QStringLiteral("app"),         QStringLiteral("editor"),
                                 QStringLiteral("single"),      QStringLiteral("extension"),
                                 QStringLiteral("hbqdHTMLSupport")};
// Folders of separate programs: a quoted include from one into another is refused, and common/,
// extension/ and hbqdHTMLSupport/ may not include any of them, while a program may include those
// libraries.
const QStringList ProgramFolders{QStringLiteral("app"), QStringLiteral("editor"), QStringLiteral("single")};

// The first path segment, e.g. "common/ui/DialogFrame.cpp" gives "common"; a path with no slash
// comes back whole.
QString topFolder(const QString &path)
{
    return path.section(u'/', 0, 0);
}

// The trailing slash keeps a sibling folder whose name merely starts with hbQDSupport from
// counting as the library.
bool isSupportLibrary(const QString &path)
{
    return path.startsWith(QLatin1String("hbQDSupport/"));
}

// The feature folder of a path in app/ ("contacts"), or nothing for the
// shell and the program's own start.
std::optional<QString> featureOf(const QString &path)
{
    // "app/contacts/frmContact.h" splits into three parts and yields "contacts"; "app/Startup.cpp"
    // has only two, so the start belongs to no feature and may include any of them, as an allowed
    // case in the table shows.
    const QStringList parts = path.split(u'/');
    if (parts.size() < 3 || parts[0] != QLatin1String("app") || parts[1] == QLatin1String("shell"))
        return std::nullopt;
    return parts[1];
}

// The Qt Widgets headers, as the installed module names them.
const QSet<QString> &widgetsHeaders()
{
    // Built once, on first use. "QtWidgets" is seeded so the module-wide header counts too; the
    // rest are the file names in the Widgets include folder the build passes in. If that folder
    // cannot be listed, only the seed remains and bare names such as QWidget are not caught.
    static const QSet<QString> names = [] {
        QSet<QString> found{QStringLiteral("QtWidgets")};
        const QDir dir(QStringLiteral(HBQD_QTWIDGETS_INCLUDE_DIR));
        const QStringList entries = dir.entryList(QDir::Files);
        for (const QString &entry : entries)
            found.insert(entry);
        return found;
    }();
    return names;
}

// Why the include breaks a layer rule; nothing when it keeps them. `file`
// and a quoted `include` are paths from the source root.
std::optional<QString> layerViolation(const QString &file, const QString &include, bool angled)
{
    // An angle-bracket include can only break the support library's rule; everywhere else system
    // and Qt headers are free, which is why common/ may include QWidget.
    if (angled) {
        // A module-qualified name such as "QtWidgets/QDialog" is folded to "QtWidgets", which the
        // header set always holds, so it is caught without listing the subfolder.
        const QString name = include.startsWith(QLatin1String("QtWidgets/")) ? QStringLiteral("QtWidgets") : include;
        if (isSupportLibrary(file) && widgetsHeaders().contains(name))
            return QStringLiteral("the support library includes a Widgets header");
        return std::nullopt;
    }
    // Quoted includes are compared by top folder; the checks run in order and the first one that
    // fails supplies the reason.
    const QString from = topFolder(file);
    const QString to = topFolder(include);
    // The support library may include only itself, so "hbQDSupport/records/ContactQueries.cpp"
    // including "app/contacts/frmContact.h" reports "app/ above it".
    if (isSupportLibrary(file) && !isSupportLibrary(include))
        return QStringLiteral("the support library includes ") + to + QStringLiteral("/ above it");
    if (from == QLatin1String("common") && ProgramFolders.contains(to))
        return QStringLiteral("common/ includes a program's folder");
    // The from != to test lets a program include files in its own folder.
    if (ProgramFolders.contains(from) && ProgramFolders.contains(to) && from != to)
        return QStringLiteral("one program includes another's folder");
    if ((from == QLatin1String("extension") || from == QLatin1String("hbqdHTMLSupport")) && ProgramFolders.contains(to))
        return QStringLiteral("a library includes a program's folder");
    // The shell may reach no feature folder, not even through a declared hook; includes of
    // app/shell/ itself or of the program's start have no feature and pass.
    if (file.startsWith(QLatin1String("app/shell/")) && featureOf(include))
        return QStringLiteral("the shell includes a feature folder");
    const std::optional<QString> fromFeature = featureOf(file);
    const std::optional<QString> toFeature = featureOf(include);
    // Two different features meet only through a header listed as a hook, matched by exact path,
    // or through a pair in FeatureFoundations, which is ordered: sources including import passes,
    // but app/import/frmImportPreview.cpp including app/sources/ is refused.
    if (fromFeature && toFeature && *fromFeature != *toFeature && !DeclaredHooks.contains(include)
        && !FeatureFoundations.contains({*fromFeature, *toFeature}))
        return QStringLiteral("a feature folder includes another one outside a declared hook");
    return std::nullopt;
}

// One include directive: the file it sits in, the text between its delimiters, and whether those
// were angle brackets.
struct Include {
    QString file;
    QString path;
    bool angled;
};

QList<Include> includesOf(const QString &root, const QString &file)
{
    // MultilineOption lets ^ match at each line start, so one pass finds every directive; capture
    // 1 is the opening delimiter and capture 2 the path. A directive inside an #if 0 block, or on
    // a line of a block comment, is matched as well.
    static const QRegularExpression line(QStringLiteral(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"),
                                         QRegularExpression::MultilineOption);
    QFile source(root + u'/' + file);
    // An unreadable file contributes no includes; the walk still counts it in its file total.
    if (!source.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(source.readAll());
    QList<Include> found;
    for (auto it = line.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        found.append({file, match.captured(2), match.captured(1) == QLatin1String("<")});
    }
    return found;
}

} // namespace

// Checks layerViolation alone against paths that need not exist: each case in the first group must
// break a rule, each case after the comment must pass.
TEST(Layers, TheRulesCatchEachWrongInclude)
{
    struct Case {
        const char *file;
        const char *include;
        bool angled;
        bool wrong;
    };
    const Case cases[] = {
        {"hbQDSupport/engine/qdMessage.cpp", "QWidget", true, true},
        {"hbQDSupport/engine/qdMessage.cpp", "QtWidgets/QDialog", true, true},
        {"hbQDSupport/core/Settings.cpp", "QMessageBox", true, true},
        {"hbQDSupport/engine/qdMessage.cpp", "common/GeneralModule.h", false, true},
        {"hbQDSupport/engine/qdMessage.cpp", "common/ui/DialogSeam.h", false, true},
        {"hbQDSupport/core/Settings.cpp", "common/ApplicationContext.h", false, true},
        {"hbQDSupport/sql/SQLStatement.cpp", "common/GeneralModule.h", false, true},
        {"hbQDSupport/records/ContactQueries.cpp", "app/contacts/frmContact.h", false, true},
        {"common/ui/DialogFrame.cpp", "app/shell/frmQDMain.h", false, true},
        {"common/GeneralModule.cpp", "single/frmSingle1.h", false, true},
        {"app/shell/frmQDMain.cpp", "app/campaigns/CampaignCommands.h", false, true},
        {"app/sending/frmBulkSend.cpp", "app/campaigns/CampaignMessageSequence.h", false, true},
        {"app/campaigns/frmContactCampaignHistory.cpp", "app/sending/SingleSendOpener.h", false, true},
        {"single/frmSingle1.cpp", "app/sending/SingleSendOpener.h", false, true},
        {"editor/frmMDI.cpp", "app/shell/hbQDModule.h", false, true},
        {"editor/frmMDI.cpp", "single/frmSingle1.h", false, true},
        {"app/shell/frmQDMain.cpp", "editor/frmMDI.h", false, true},
        {"extension/hbqdcust/hbqdcustDefault.cpp", "app/lists/frmqdRemove.h", false, true},
        {"app/import/frmImportPreview.cpp", "app/sources/frmqdImportExcel.h", false, true},
        // What the layers allow.
        {"hbQDSupport/engine/qdMessage.cpp", "QString", true, false},
        {"hbQDSupport/engine/qdMessage.cpp", "hbQDSupport/core/Settings.h", false, false},
        {"hbQDSupport/sql/SQLStatement.cpp", "hbQDSupport/db/Recordset.h", false, false},
        {"common/ui/DialogFrame.cpp", "QWidget", true, false},
        {"common/ui/CampaignChoiceList.cpp", "hbQDSupport/records/CampaignList.h", false, false},
        {"app/contacts/frmContact.cpp", "common/ui/CommandTable.h", false, false},
        {"app/sending/SendingCommands.cpp", "app/contacts/ContactSends.h", false, false},
        {"app/sources/frmqdImportExcel.cpp", "app/import/ImportReader.h", false, false},
        {"app/Startup.cpp", "app/sending/SendingCommands.h", false, false},
        {"single/frmSingle1.cpp", "common/ui/frmqdCatalogSelect.h", false, false},
        {"editor/frmMDI.cpp", "hbqdHTMLSupport/hbqdhtml.h", false, false},
    };
    // Only whether a reason comes back is compared; the streamed pair names the failing case.
    for (const Case &c : cases)
        EXPECT_EQ(layerViolation(QLatin1String(c.file), QLatin1String(c.include), c.angled).has_value(), c.wrong)
            << c.file << " -> " << c.include;
}

TEST(Layers, TheTreeKeepsThem)
{
    // The source root comes from the build, so the walk reads the real tree.
    const QString root = QStringLiteral(HBQD_SOURCE_DIR);
    QStringList broken;
    int files = 0;
    for (const QString &folder : CheckedFolders) {
        // Each checked folder is walked recursively for .h and .cpp files; other kinds of file are
        // not read.
        QDirIterator it(root + u'/' + folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            // Made relative to the root, so paths take the "app/contacts/x.cpp" form the rules
            // compare.
            const QString file = QDir(root).relativeFilePath(it.next());
            ++files;
            for (const Include &include : includesOf(root, file))
                if (const std::optional<QString> why = layerViolation(file, include.path, include.angled))
                    broken << file + QStringLiteral(" -> ") + include.path + QStringLiteral(": ") + *why;
        }
    }
    // Guards against a wrong root or an empty walk, under which no include would be read and the
    // next check would pass with nothing checked.
    EXPECT_GT(files, 100);
    // Every break found is reported at once, one "file -> include: reason" per line.
    EXPECT_TRUE(broken.isEmpty()) << broken.join(u'\n').toStdString();
}
